#pragma once

// The button pictures that carry a word. The asset generator draws each one
// as a plain face (its colour and its icon); the game draws the word over it
// from the strings files (ButtonLabel), so every language gets its own word
// in the same look: white marker letters with an outline of the face's
// colour, darkened, centred in the room right of the icon and shrunk to fit
// it. Plain data shared by the generator and the game.

#include <cstdint>
#include <cstring>

/// One button picture and its word.
struct ButtonFace {
    const char* picture;  ///< file name, as the game names it
    const char* text;     ///< the English word, which is also its strings key
    std::uint32_t color;  ///< 0xRRGGBB of the face
    bool icon;            ///< an icon sits at the left of the face
};

inline constexpr ButtonFace kButtonFaces[] = {
    {"play-button.png", "Play", 0x43C22B, true},
    {"rate-button.png", "Rate", 0xFFB300, true},
    {"like.png", "Like", 0x3B6FD8, true},
    {"shop-button.png", "Shop", 0xFF7A1A, true},
    {"leaderboard-button.png", "Scores", 0x8E5BD6, true},
    {"back-btn.png", "Back", 0x5C6BC0, true},
    {"share-highscore-button-small.png", "Share", 0x29A8F0, true},
    {"share-highscore-button.png", "Share Highscore", 0x29A8F0, true},
};

/// The words ButtonLabel writes besides the faces' (English, also their
/// strings keys): the unlock badge's and the rating panel's title and
/// ribbon. With the faces' words they are every text the buttons' fonts
/// show, so the generator gives those fonts only their letters.
inline constexpr const char* kUnlockNowWord = "Unlock Now!";
inline constexpr const char* kRateUsWord = "Rate us!";
inline constexpr const char* kFiveStarsWord = "5 Stars!";
inline constexpr const char* kButtonWordsBesideFaces[] = {kUnlockNowWord, kRateUsWord, kFiveStarsWord};

/// The face of `picture`, or nullptr when that picture carries no word.
inline const ButtonFace* findButtonFace(const char* picture) {
    for (const ButtonFace& face : kButtonFaces)
        if (picture && std::strcmp(face.picture, picture) == 0) return &face;
    return nullptr;
}

/// The outline is the face's colour times this (60 % towards black).
inline constexpr double kButtonOutlineShade = 0.4;
/// Half the outline's width per point of letter size.
inline constexpr double kButtonOutlineRatio = 0.09;

/// Where a face's word goes, in points of the picture, y down from its top.
struct ButtonTextPlace {
    double left;     ///< where the room for the word starts (right of the icon)
    double centerX;  ///< the middle of the word's room
    double centerY;  ///< the middle of the face (above the button's darker base)
    double room;     ///< the widest the word may be
    double size;     ///< the letters' size before shrinking to the room
    double iconSize; ///< the icon's square, centred at (left edge + 2 + iconSize / 2, centerY)
};

/// The room for the word on a face of w × h points: the face is the button
/// less its darker base at the bottom; the icon takes a square of 0.62 of the
/// face's height at the left; the letters are 0.58 of the face high.
constexpr ButtonTextPlace buttonTextPlace(double w, double h, bool icon) {
    const double base = (h - 2) * 0.08 > 3 ? (h - 2) * 0.08 : 3;
    const double faceH = h - 2 - base;
    const double iconSize = faceH * 0.62;
    const double left = icon ? 8 + iconSize + 6 : 8;
    return {left, (left + w - 8) / 2, 1 + faceH / 2, w - 8 - left - 4, faceH * 0.58, iconSize};
}
