#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/OpacityMap.h"

namespace engine {

/// One picture file read into a texture's pixels (RGBA, premultiplied, top
/// row first): from its fast file (PixelFile) when there is a usable one,
/// else from the PNG, decoded and premultiplied. Loading touches nothing
/// shared and logs nothing, so it may run on any thread; what went wrong is
/// kept and said by `logProblems` on the main thread, in the order the
/// pictures are added.
struct PictureLoad {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
    /// The pixels are there.
    bool usable = false;
    /// The PNG could not be read at all (when no fast file stood in for it).
    bool unreadable = false;
    /// Why the PNG did not decode, when it was read but unusable.
    std::string pngError;
    /// Why a fast file beside the PNG was passed over; empty when it was
    /// used or there was none.
    std::string fastFileProblem;
    /// Where the pixels are opaque (`loadMeasured` only).
    std::unique_ptr<OpacityMap> opacity;

    /// Loads the picture file `fullPath` (a full path to a PNG).
    static PictureLoad load(const std::string& fullPath);
    /// Loads it and measures its opaque parts too, off the main thread, for
    /// a new texture (a texture read again keeps what it measured).
    static PictureLoad loadMeasured(const std::string& fullPath);
    /// Writes the log lines of what went wrong (none when all went well).
    void logProblems(const std::string& fullPath) const;
};

}  // namespace engine
