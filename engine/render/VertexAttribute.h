#pragma once

#include <cstddef>

namespace engine {

/// Element `index` of a vertex attribute array that starts at `base`, its
/// elements `stride` bytes apart (0: tightly packed), as `DrawCommand`
/// describes its arrays.
template <class T>
const T& vertexAttribute(const void* base, int stride, size_t index) {
    const size_t step = stride > 0 ? size_t(stride) : sizeof(T);
    return *reinterpret_cast<const T*>(static_cast<const char*>(base) + index * step);
}

}  // namespace engine
