#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"

namespace engine {

/// Pictures that the resources pack into sheets: one texture holding many
/// pictures, so that what a screen shows is drawn with few textures (and so
/// few draw calls). The index "picture-sheets.txt" beside the pictures
/// names, for each packed picture, its sheet's file and its rectangle in
/// points:
///
///     sheet sheet-play.png 1024 1002
///     background.png 66 0 360 880
///     white 400 0 2 2
///
/// ("white": a square of opaque white in that sheet, which untextured
/// colours sample to join the sheet's draw calls.)
///
/// A picture is drawn from its sheet when the index is found where the
/// picture itself is found (so a folder of other pictures earlier on the
/// search path keeps its own files); `Sprite::create(name)` and
/// `TextureCache::addImage(name)` use it, the game keeps naming pictures by
/// their file names. A process-wide singleton; main thread.
class PictureSheets {
public:
    static constexpr const char* kIndexFile = "picture-sheets.txt";

    struct Piece {
        /// Resource name of the sheet's picture.
        std::string sheet;
        /// Where the picture sits in the sheet, points, y down from its top.
        Rect rect;
    };

    static PictureSheets* getInstance();

    /// The sheet piece that shows the picture `file`, or nullptr when it is
    /// a picture of its own. The index is read on first use and again when
    /// the search path finds another one.
    const Piece* find(const std::string& file);
    /// The white square of the sheet whose picture is `sheetFile` (points,
    /// y down from its top), or nullptr.
    const Rect* whiteSquareOf(const std::string& sheetFile);
    /// Forgets the index (read again on the next `find`).
    void reset();

private:
    PictureSheets() = default;
    void load(const std::string& indexPath);
    // Reads the index the search path finds now, unless it is read already.
    void loadCurrent();
    // Whether the sheet's picture is found beside the index (once a sheet).
    bool sheetBesideIndex(const std::string& sheet);
    std::string indexPath_;
    std::string indexDir_;
    bool loaded_ = false;
    std::unordered_map<std::string, Piece> pieces_;
    std::unordered_map<std::string, Rect> whites_;
    std::unordered_map<std::string, bool> sheetsBeside_;
};

}  // namespace engine
