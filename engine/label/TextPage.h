#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

/// A shared texture that TrueType labels draw their text into, so that the
/// labels of a screen sample one texture and join into one draw call.
///
/// A page is a fixed square of pixels cut into shelves (rows of slots). Each
/// slot holds one label's bitmap with a one-pixel border that repeats the
/// bitmap's edge, so a label samples the same colours as from a texture of
/// its own that clamps at its edges. A freed slot is taken again by a
/// bitmap that fits it; a page whose slots are all free starts empty again.
/// A page lives while a label holds it. Bitmaps larger than a quarter of a
/// page get no slot (the label keeps a texture of its own). Main thread.
class TextPage : public Ref {
public:
    /// Pixels per side of a page at content scale 1 (doubled for hd).
    static constexpr int kSideAtScale1 = 256;

    /// Puts `rgba` (`width` × `height`, premultiplied, top row first) in a
    /// page of `side` pixels with room, making one if none has. Out: the
    /// page (not retained: the caller retains it while it uses the slot)
    /// and the bitmap's place in its texture, in pixels. nullptr when the
    /// bitmap is too large for a page.
    static TextPage* place(const std::vector<uint8_t>& rgba, int width, int height, int side, Rect& pixels);
    /// Whether a bitmap of `width` × `height` gets a slot in a page of
    /// `side` pixels (what `place` asks of its size).
    static bool fits(int width, int height, int side);
    /// Gives back the slot whose bitmap lies at `pixels` (as `place` said).
    void giveBack(const Rect& pixels);

    Texture2D* getTexture() const { return texture_; }
    ~TextPage() override;

private:
    struct Slot {
        int x, y, width, height;  // the whole slot, border included
        bool used;
    };
    struct Shelf {
        int y, height, used;  // used: width taken from the left
    };
    explicit TextPage(Texture2D* texture, int side) : texture_(texture), side_(side) {}
    // A slot of at least `width` × `height` pixels, or -1.
    int take(int width, int height);
    void write(const Slot& slot, const std::vector<uint8_t>& rgba, int width, int height);

    Texture2D* texture_;
    int side_;
    std::vector<Shelf> shelves_;
    std::vector<Slot> slots_;
    int usedSlots_ = 0;
};

}  // namespace engine
