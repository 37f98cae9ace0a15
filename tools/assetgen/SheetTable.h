#pragma once

// Which pictures the asset generator packs into which sheet. Every picture
// of kPictures is packed unless it repeats (Wrap::Repeat) or the game samples
// it whole as a texture (particles, line ends, the items atlas); a picture
// named nowhere below goes to the menus' sheet, so a new picture joins a
// sheet without an entry here. Sheets follow the screens: what a game frame
// shows sits on one sheet, the menus, the shop and the dialogs on the other.

#include <cstring>

namespace skykick::assetgen {

/// The index the game reads: which sheet holds a picture, and where.
inline constexpr const char* kSheetIndex = "picture-sheets.txt";
/// A sheet is at most this wide and high, in points (2048 pixels in hd:
/// what every OpenGL ES 2.0 phone can hold in one texture).
inline constexpr int kSheetMaxSize = 1024;
/// Points left around each picture, filled with its edge pixels so linear
/// filtering at its border never reaches a neighbour.
inline constexpr int kSheetPadding = 2;

struct SheetSpec {
    const char* file;  ///< the sheet's picture, e.g. "sheet-play.png"
};

inline constexpr SheetSpec kSheetPlay{"sheet-play.png"};
inline constexpr SheetSpec kSheetMenus{"sheet-menus.png"};

/// Pictures drawn whole as textures (particle systems and the line's ends
/// map a texture's full 0..1 square): never packed.
inline constexpr const char* kSampledWhole[] = {
    "fire.png", "smoke.png", "star.png", "bomb-explosion.png", "coin-small.png", "line-endpoint.png", "items.png",
};

/// The play field, the HUD and the end panel: one game frame's pictures.
inline constexpr const char* kPlaySheetPictures[] = {
    "background.png", "day-to-space.png", "ball.png", "hand.png", "clock.png", "rocket.png",
    "coin-medium.png", "coin.png", "fade-vision.png", "fill-bck.png", "fill-fill.png", "super-kick-badge.png",
    "sun-rays.png", "cup.png", "unlock-now.png", "unlock-fill-background.png",
    "share-highscore-button-small.png", "share-highscore-button.png",
};

inline bool isSampledWhole(const char* name) {
    for (const char* n : kSampledWhole)
        if (std::strcmp(n, name) == 0) return true;
    return false;
}

inline const SheetSpec& sheetFor(const char* name) {
    for (const char* n : kPlaySheetPictures)
        if (std::strcmp(n, name) == 0) return kSheetPlay;
    return kSheetMenus;
}

}  // namespace skykick::assetgen
