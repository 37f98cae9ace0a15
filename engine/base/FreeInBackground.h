#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Blocks below this size are freed at once by `freeInBackground`.
inline constexpr size_t kFreeInBackgroundBytes = 1 << 20;

/// Gives `bytes` back to the system on a helper thread. Freeing a picture's
/// pixels of many megabytes unmaps them, and the kernel clears each page and
/// tells every core running the program: on the main thread that is a
/// millisecond or more per 16 MB, in the middle of the first frames. Any
/// thread.
void freeInBackground(std::vector<uint8_t>&& bytes);

}  // namespace engine
