#pragma once

#include <cstdio>
#include <string>

namespace engine {

class Renderer;

/// Writes one JSON line per frame to a file: the frame's number, the CPU
/// time its main loop took (microseconds, wall clock on the main thread,
/// presenting excluded), and what the renderer drew in it: draw calls,
/// texture binds and vertices. For `--stats FILE` of the programs:
///
///     {"frame":12,"cpu_us":183.4,"draws":6,"binds":5,"vertices":812}
///
/// Main thread only.
class FrameStatsLog {
public:
    FrameStatsLog() = default;
    ~FrameStatsLog();
    FrameStatsLog(const FrameStatsLog&) = delete;
    FrameStatsLog& operator=(const FrameStatsLog&) = delete;

    /// Opens (truncates) `path`; false with the reason in `error`.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    /// Appends the line of one frame drawn by `renderer`.
    void record(long frame, double cpuSeconds, const Renderer& renderer);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace engine
