#pragma once

#include <string>

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

// The in-game layers place and animate their pictures and labels whatever
// happens to the resource files, so a missing file gives an empty node and a
// log line instead of a null pointer.

/// A sprite of the picture, or an empty sprite when it cannot be loaded. Autoreleased.
engine::Sprite* spriteOrEmpty(const std::string& file);

/// A bitmap-font label with the text; without a loadable font it keeps the
/// text and draws nothing. Autoreleased.
engine::LabelBMFont* bitmapLabel(const std::string& text, const std::string& fntFile,
                                 float width = 0.f);
