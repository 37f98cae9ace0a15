#pragma once

// The one list of every resource the asset generator writes, with the sizes
// the game's layout relies on. Sizes are design points, which are the pixels
// of the normal set; the hd set under "hd/" has exactly twice the pixels.

#include <cstddef>

namespace skykick::assetgen {

/// How the game samples a picture. Pictures drawn with repeat wrap must have
/// power-of-two pixel sizes in both sets (OpenGL ES 2.0 repeats only those).
enum class Wrap { Clamp, Repeat };

/// One picture file, written at the root of the resource folder and under hd/.
struct PictureSpec {
    const char* name;
    int width;   ///< points (normal-set pixels)
    int height;  ///< points (normal-set pixels)
    Wrap wrap;
};

/// One frame of the "items.png" atlas, in points of the atlas.
struct FrameSpec {
    const char* name;
    int x;
    int y;
    int width;
    int height;
};

/// Which free font a bitmap font is rasterised from.
enum class FontRole { Marker, Impact, Fallback };

/// How a bitmap font's glyphs are painted.
enum class FontLook {
    InkOutline,  ///< white letters with a dark ink outline (tinted, the outline stays dark)
    FillOnly,    ///< white letters alone, spaced as the outlined fonts are
    Silhouette,  ///< letters and outline in one white shape, to be tinted as an outline
};

/// Which characters a font holds.
enum class FontText {
    AllTexts,     ///< printable ASCII and every character of the game's texts
    ButtonWords,  ///< the letters of the buttons' words (ButtonFaces.h) in every language
};

/// One AngelCode text-format bitmap font; its page is "<stem>.png".
struct FontSpec {
    const char* file;  ///< e.g. "marker-felt-20.fnt"
    FontRole role;
    int pointSize;  ///< em size in normal-set pixels; doubled in hd
    FontLook look = FontLook::InkOutline;
    /// Half the outline's width per pixel of size; 0 = one sixteenth.
    double outlineRatio = 0;
    FontText text = FontText::AllTexts;
};

/// Scale factor and folder of the high-definition set.
inline constexpr int kHdScale = 2;
inline constexpr const char* kHdDirectory = "hd";

/// The atlas picture and its property list.
inline constexpr const char* kAtlasPicture = "items.png";
inline constexpr const char* kAtlasPlist = "items.plist";
inline constexpr int kAtlasWidth = 128;
inline constexpr int kAtlasHeight = 64;

inline constexpr FrameSpec kAtlasFrames[] = {
    {"coin-small.png", 2, 2, 32, 32},
    {"bomb.png", 38, 2, 40, 60},
};

// clang-format off
inline constexpr PictureSpec kPictures[] = {
    // Play field.
    {"ball.png",                          48,  48, Wrap::Clamp},
    {"background.png",                   360, 880, Wrap::Clamp},
    // A vertical gradient, stretched to the screen's width: every column is
    // the same, so a narrow one draws the same pixels.
    {"day-to-space.png",                   2, 1000, Wrap::Clamp},
    {"stars.png",                        256, 256, Wrap::Repeat},
    {"bottom.png",                        64,  32, Wrap::Repeat},
    {"red-line.png",                      32,  16, Wrap::Repeat},
    {"line.png",                          32,  32, Wrap::Repeat},
    {"line-endpoint.png",                 32,  32, Wrap::Clamp},
    {"hand.png",                          56,  64, Wrap::Clamp},
    {"clock.png",                         48,  48, Wrap::Clamp},
    {"rocket.png",                        48,  48, Wrap::Clamp},
    {"coin-small.png",                    32,  32, Wrap::Clamp},
    // The same coin as a sprite (prize badges): packed with the menus, where
    // coin-small.png stays whole for the coin bursts' particles.
    {"coin-small-icon.png",               32,  32, Wrap::Clamp},
    {"coin-medium.png",                   40,  40, Wrap::Clamp},
    {"coin.png",                          64,  64, Wrap::Clamp},
    {"items.png",                        kAtlasWidth, kAtlasHeight, Wrap::Clamp},
    // Particles.
    {"fire.png",                          64,  64, Wrap::Clamp},
    {"smoke.png",                         64,  64, Wrap::Clamp},
    {"star.png",                          32,  32, Wrap::Clamp},
    {"bomb-explosion.png",               128, 128, Wrap::Clamp},
    // HUD.
    // A smooth radial tint, drawn stretched over the whole screen: a
    // quarter of the screen's size holds it to within a level of rounding.
    {"fade-vision.png",                   80, 120, Wrap::Clamp},
    // 52 high: a band of 20 points above the fill's groove for "SUPER KICK".
    {"fill-bck.png",                     120,  52, Wrap::Clamp},
    {"fill-fill.png",                     86,  16, Wrap::Clamp},
    {"super-kick-badge.png",             160,  40, Wrap::Clamp},
    // End-of-game panel.
    {"sun-rays.png",                     320, 320, Wrap::Clamp},
    {"cup.png",                           64,  64, Wrap::Clamp},
    // The end panel hangs this badge 26 points below the feature bar's
    // bottom right corner, beside the New Highscore text of a highscore
    // game: 26 high it just touches the bar, 44 wide it stays right of the
    // text (which ends 105 points right of the middle at 320 wide).
    {"unlock-now.png",                    44,  26, Wrap::Clamp},
    {"unlock-fill-background.png",       200,  18, Wrap::Clamp},
    {"unlock-fill.png",                   32,  16, Wrap::Repeat},
    {"share-highscore-button-small.png", 120,  44, Wrap::Clamp},
    {"share-highscore-button.png",       200,  56, Wrap::Clamp},
    // Menus and buttons.
    {"play-button.png",                  200,  70, Wrap::Clamp},
    {"rate-button.png",                  130,  50, Wrap::Clamp},
    {"like.png",                         130,  50, Wrap::Clamp},
    {"shop-button.png",                  130,  50, Wrap::Clamp},
    {"leaderboard-button.png",           130,  50, Wrap::Clamp},
    // 44 high: a finger needs 40 points; 100 wide: room for "Zurück" or "Retour".
    {"back-btn.png",                     100,  44, Wrap::Clamp},
    {"badge.png",                         28,  28, Wrap::Clamp},
    // 94 high: on a 3:4 tablet the prize badge on its top edge stays below
    // the Shop and Scores buttons; three lines of friends' names still fit.
    {"facebook-panel.png",               260,  94, Wrap::Clamp},
    {"smiley.png",                        32,  32, Wrap::Clamp},
    {"friend-unlock.png",                 64,  64, Wrap::Clamp},
    // The main menu's sound and music switches; the slash marks one that is off.
    {"sound-button.png",                  44,  44, Wrap::Clamp},
    {"music-button.png",                  44,  44, Wrap::Clamp},
    {"switch-off.png",                    44,  44, Wrap::Clamp},
    // Shop.
    // 66 high: the icon square (7, 7, 55, 55) with its margin, and as the end
    // panel's feature bar (60 points below the top) it stays clear of the New
    // Highscore text 30 points above the score row, accents included.
    {"shop-item-background.png",         300,  66, Wrap::Clamp},
    // The price is centred in the tag and the coin sits at its left end: 94
    // wide leaves "2 000" clear of the coin, and the tag, kept on the screen,
    // clear of a row's seventh level hole.
    {"shop-item-coins.png",               94,  28, Wrap::Clamp},
    {"shop-item-level-hole.png",          22,  22, Wrap::Clamp},
    {"shop-item-level-hole-fill.png",     22,  22, Wrap::Clamp},
    {"ball-kick-icon.png",                52,  52, Wrap::Clamp},
    {"ball-bounce-icon.png",              52,  52, Wrap::Clamp},
    {"red-line-icon.png",                 52,  52, Wrap::Clamp},
    // Dialogs.
    {"dialog.png",                       280, 220, Wrap::Clamp},
    {"dialog-ok-button.png",             100,  44, Wrap::Clamp},
    {"dialog-cancel-button.png",         100,  44, Wrap::Clamp},
    {"rating-stars.png",                  90,  18, Wrap::Clamp},
    {"play-rate.png",                    280, 160, Wrap::Clamp},
    {"play-rate-label.png",              110,  28, Wrap::Clamp},
};
// clang-format on

inline constexpr FontSpec kFonts[] = {
    {"marker-felt-20.fnt", FontRole::Marker, 20}, {"marker-felt-24.fnt", FontRole::Marker, 24},
    {"marker-felt-32.fnt", FontRole::Marker, 32}, {"marker-felt-34.fnt", FontRole::Marker, 34},
    {"marker-felt-36.fnt", FontRole::Marker, 36}, {"impact-32.fnt", FontRole::Impact, 32},
    // Button words: the outline font tinted with the face's dark colour, the
    // letters over it in white (ButtonFaces.h gives the outline's width).
    {"button-label.fnt", FontRole::Marker, 36, FontLook::FillOnly, 0.09, FontText::ButtonWords},
    {"button-label-outline.fnt", FontRole::Marker, 36, FontLook::Silhouette, 0.09, FontText::ButtonWords},
};

/// The TrueType/OpenType font the TrueType labels load, copied from a free font.
inline constexpr const char* kTrueTypeFont = "fonts/markerfeltnormal.ttf";

/// Text files, written at the root only (they do not depend on resolution).
inline constexpr const char* kTextFiles[] = {
    "strings.localization", "strings-de.localization", "strings-fr.localization", "strings-es.localization",
    "app.properties",
    "split-3-a.properties", "split-3-b.properties",    "split-3-c.properties",
    "split-3-d.properties",
};

/// One generated sound: 16-bit mono PCM at 44.1 kHz, written at the root only
/// (sound does not depend on the screen). A loop's end runs seamlessly into
/// its start.
struct SoundSpec {
    const char* name;
    double seconds;
    bool loop;
};

// clang-format off
inline constexpr SoundSpec kSounds[] = {
    // Kicks: the game sets gain and pitch from the kick's strength.
    {"kick.wav",            0.35, false},
    {"kick-super.wav",      0.9,  false},
    {"kick-rocket.wav",     1.8,  false},
    {"kick-burst.wav",      0.7,  false},
    // Play field.
    {"coin.wav",            0.45, false},
    {"bomb.wav",            1.5,  false},
    {"clock.wav",           0.8,  false},
    {"slow-motion.wav",     1.3,  false},
    {"red-line.wav",        0.45, false},
    {"fire.wav",            4.0,  true},
    {"fall-in-fire.wav",    1.4,  false},
    // Praise: one step more for each level.
    {"praise-1.wav",        0.9,  false},
    {"praise-2.wav",        1.0,  false},
    {"praise-3.wav",        1.1,  false},
    {"praise-4.wav",        1.2,  false},
    {"praise-5.wav",        1.3,  false},
    {"praise-6.wav",        1.4,  false},
    {"praise-7.wav",        1.5,  false},
    {"praise-8.wav",        1.6,  false},
    // Menus, dialogs, the end panel.
    {"click.wav",           0.08, false},
    {"pop.wav",             0.2,  false},
    {"tick.wav",            0.06, false},
    {"unlock.wav",          1.8,  false},
    {"gift.wav",            1.5,  false},
    // Music: neither repeats within 30 s.
    {"music-menu.wav",      38.4, true},
    {"music-play.wav",      32.0, true},
};
// clang-format on

}  // namespace skykick::assetgen
