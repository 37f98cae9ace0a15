/*
 * Writes per-frame counters as JSON lines to a file it owns, from `open` until destruction or the
 * next `open`.
 */
#include "engine/render/FrameStatsLog.h"

#include <cerrno>
#include <cstring>

#include "engine/render/Renderer.h"

namespace engine {

FrameStatsLog::~FrameStatsLog() {
    if (file_) std::fclose(file_);
}

bool FrameStatsLog::open(const std::string& path, std::string& error) {
    // If the new path then fails to open, `file_` is null and `record` writes nothing.
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

void FrameStatsLog::record(long frame, double cpuSeconds, const Renderer& renderer) {
    if (!file_) return;
    // Seconds become microseconds: 0.0001834 is written as 183.4.
    std::fprintf(file_, "{\"frame\":%ld,\"cpu_us\":%.1f,\"draws\":%u,\"binds\":%u,\"vertices\":%lu}\n", frame,
                 cpuSeconds * 1e6, renderer.getDrawCallCount(), renderer.getTextureBindCount(),
                 renderer.getVertexCount());
}

}  // namespace engine
