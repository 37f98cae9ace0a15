#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Code points of UTF-8 text; each invalid byte becomes U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);
/// The same into `out` (cleared first), which keeps its capacity: no heap
/// allocation once it has held a text as long.
void decodeUtf8(const std::string& text, std::vector<uint32_t>& out);

}  // namespace engine
