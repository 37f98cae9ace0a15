#pragma once

namespace engine {

/// glibc's allocator keeps freed memory for reuse: its mapping threshold
/// rises to the largest block freed so far (a 16 MB decoded sheet lifts it
/// past every later picture), so pictures, sounds and the GL driver's
/// buffers then land on the heap, and their holes stay resident after they
/// are freed. From the program's start (before main) every block of
/// `kLargeBlockBytes` or more gets its own mapping instead, returned to the
/// system when it is freed. Elsewhere than glibc nothing changes.
inline constexpr int kLargeBlockBytes = 128 * 1024;
/// Free memory at the heap's top kept for reuse rather than given back.
inline constexpr int kKeptHeapTopBytes = 1024 * 1024;

/// Hands the free pages of every heap arena (the main one and the decode
/// threads') back to the system; after loading, or after much was freed.
void releaseFreeHeap();

}  // namespace engine
