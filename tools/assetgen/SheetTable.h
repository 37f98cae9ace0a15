#pragma once

// Which pictures the asset generator packs into which sheet. Every picture
// of kPictures is packed unless it repeats (Wrap::Repeat), the game samples
// it whole as a texture (particles, line ends, the items atlas) or its shape
// would waste a sheet's room (the sky). Sheets follow the layers every screen
// draws: the large backdrop at the bottom (the play sheet), and over it the pictures the screens lay their labels
// on, with the glyphs of the fonts those labels use (the screens' sheet:
// the game's HUD, its end panel, the main menu and the shop share it, so
// each of them draws its pictures and words in one or two calls). The
// dialogs' pictures have a sheet of their own, which stays out of GL while
// no dialog is open. A picture named nowhere below goes to the screens'
// sheet, so a new picture joins a sheet without an entry here.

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
/// Points per side of each sheet's square of opaque white ("white" in the
/// index), which untextured colours sample to join the sheet's draw calls.
inline constexpr int kSheetWhiteSize = 2;

struct SheetSpec {
    const char* file;  ///< the sheet's picture, e.g. "sheet-play.png"
};

inline constexpr SheetSpec kSheetPlay{"sheet-play.png"};
inline constexpr SheetSpec kSheetScreens{"sheet-screens.png"};
inline constexpr SheetSpec kSheetDialogs{"sheet-dialogs.png"};
/// Every picture sheet, in the order the generator writes them.
inline constexpr const SheetSpec* kPictureSheets[] = {&kSheetPlay, &kSheetScreens, &kSheetDialogs};

/// Pictures drawn whole as textures (particle systems and the line's ends
/// map a texture's full 0..1 square): never packed.
inline constexpr const char* kSampledWhole[] = {
    "fire.png", "smoke.png", "star.png", "bomb-explosion.png", "coin-small.png", "line-endpoint.png", "items.png",
};

/// Pictures that keep a texture of their own for their shape: the sky, 2
/// points wide and 1000 high, would set the play sheet's height, 120 points
/// above the background's, for 32 KB of texels of its own.
inline constexpr const char* kOwnTexture[] = {
    "day-to-space.png",
};

/// The backdrop: drawn first, under everything else. (The end panel's rays
/// and the HUD's tint, drawn over it, join the screens' sheet.)
inline constexpr const char* kPlaySheetPictures[] = {
    "background.png",
};

/// The dialogs' pictures (and a picture no screen draws yet).
inline constexpr const char* kDialogSheetPictures[] = {
    "dialog.png", "dialog-ok-button.png", "dialog-cancel-button.png", "rating-stars.png", "play-rate.png",
    "play-rate-label.png", "share-highscore-button.png",
};

/// Bitmap fonts whose glyphs go into the free room of a picture sheet, in
/// this order while they fit; the others share the fonts' sheet.
struct FontOnSheet {
    const char* font;
    const SheetSpec* sheet;
};
inline constexpr FontOnSheet kFontsOnPictureSheets[] = {
    // A game's score, its praise and the end panel's figures; the super
    // kick bar's title; the button words.
    {"marker-felt-20.fnt", &kSheetScreens},
    {"marker-felt-36.fnt", &kSheetScreens},
    {"impact-32.fnt", &kSheetScreens},
    {"button-label.fnt", &kSheetScreens},
    {"button-label-outline.fnt", &kSheetScreens},
};

inline bool isSampledWhole(const char* name) {
    for (const char* n : kSampledWhole)
        if (std::strcmp(n, name) == 0) return true;
    return false;
}

/// Whether a picture that does not repeat still stays out of the sheets.
inline bool keepsOwnTexture(const char* name) {
    for (const char* n : kOwnTexture)
        if (std::strcmp(n, name) == 0) return true;
    return isSampledWhole(name);
}

inline const SheetSpec& sheetFor(const char* name) {
    for (const char* n : kPlaySheetPictures)
        if (std::strcmp(n, name) == 0) return kSheetPlay;
    for (const char* n : kDialogSheetPictures)
        if (std::strcmp(n, name) == 0) return kSheetDialogs;
    return kSheetScreens;
}

}  // namespace skykick::assetgen
