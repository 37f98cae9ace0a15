#include "engine/label/TextPage.h"

#include <algorithm>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Every page alive (a page leaves the list when the last label lets it go).
std::vector<TextPage*>& livePages() {
    static std::vector<TextPage*> pages;
    return pages;
}

// A slot or shelf this much taller than a bitmap is left to taller ones.
bool fitsHeight(int room, int height) { return room >= height && room <= height + height / 2 + 2; }

}  // namespace

bool TextPage::fits(int width, int height, int side) {
    // The slot holds a one-pixel border around the bitmap.
    return width > 0 && height > 0 && width + 2 <= side && height + 2 <= side / 4;
}

TextPage* TextPage::place(const std::vector<uint8_t>& rgba, int width, int height, int side, Rect& pixels) {
    const int w = width + 2, h = height + 2;
    if (!fits(width, height, side) || rgba.size() != size_t(width) * size_t(height) * 4) return nullptr;
    TextPage* page = nullptr;
    int slot = -1;
    for (TextPage* p : livePages()) {
        if (p->side_ != side) continue;
        slot = p->take(w, h);
        if (slot >= 0) {
            page = p;
            break;
        }
    }
    if (!page) {
        Texture2D* texture = Texture2D::createWithPixels(std::vector<uint8_t>(size_t(side) * size_t(side) * 4, 0),
                                                         side, side);
        if (!texture) return nullptr;
        page = new TextPage(texture, side);
        texture->retain();
        page->autorelease();
        livePages().push_back(page);
        slot = page->take(w, h);
    }
    const Slot& s = page->slots_[size_t(slot)];
    page->write(s, rgba, width, height);
    pixels = Rect(float(s.x + 1), float(s.y + 1), float(width), float(height));
    return page;
}

TextPage::~TextPage() {
    auto& pages = livePages();
    pages.erase(std::remove(pages.begin(), pages.end(), this), pages.end());
    texture_->release();
}

int TextPage::take(int width, int height) {
    // A free slot that fits, the smallest first.
    int best = -1;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.used || s.width < width || !fitsHeight(s.height, height)) continue;
        if (best < 0 || s.width * s.height < slots_[size_t(best)].width * slots_[size_t(best)].height)
            best = int(i);
    }
    if (best < 0) {
        // The end of a shelf of about its height, or a new shelf.
        Shelf* shelf = nullptr;
        for (Shelf& sh : shelves_)
            if (fitsHeight(sh.height, height) && sh.used + width <= side_) {
                shelf = &sh;
                break;
            }
        if (!shelf) {
            const int y = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
            if (y + height > side_) return -1;
            shelves_.push_back({y, height, 0});
            shelf = &shelves_.back();
        }
        slots_.push_back({shelf->used, shelf->y, width, shelf->height, false});
        shelf->used += width;
        best = int(slots_.size()) - 1;
    }
    slots_[size_t(best)].used = true;
    ++usedSlots_;
    return best;
}

void TextPage::write(const Slot& slot, const std::vector<uint8_t>& rgba, int width, int height) {
    // The bitmap inside a border that repeats its edge pixels.
    const int w = width + 2, h = height + 2;
    std::vector<uint8_t> framed(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const int sy = std::clamp(y - 1, 0, height - 1);
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x - 1, 0, width - 1);
            std::copy_n(&rgba[(size_t(sy) * size_t(width) + size_t(sx)) * 4], 4,
                        &framed[(size_t(y) * size_t(w) + size_t(x)) * 4]);
        }
    }
    texture_->updatePixelRect(slot.x, slot.y, w, h, framed.data());
}

void TextPage::giveBack(const Rect& pixels) {
    const int x = int(pixels.origin.x) - 1, y = int(pixels.origin.y) - 1;
    for (Slot& s : slots_) {
        if (!s.used || s.x != x || s.y != y) continue;
        s.used = false;
        if (--usedSlots_ == 0) {
            // Empty: the whole page is room again.
            slots_.clear();
            shelves_.clear();
        }
        return;
    }
}

}  // namespace engine
