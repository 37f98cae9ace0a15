/*
 * Holds a picture's pixels in memory with the flags that tell a renderer what to send to GL.
 * Changes to pixels or parameters only set dirty flags, which the renderer reads and clears when
 * it next prepares the texture. A texture with a source file can let its pixels go and decode them
 * again later, while one made in memory keeps them. Destruction posts the GL name to a shared
 * list, because the context that owns it may not be current at that moment.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>

#include "engine/base/FreeInBackground.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// A power of two has a single bit set: 8 & 7 is 0, while 12 & 11 is 8.
bool isPowerOfTwoValue(int v) { return v > 0 && (v & (v - 1)) == 0; }
}  // namespace

Texture2D* Texture2D::createWithPixels(std::vector<uint8_t> rgba, int width, int height) {
    if (width <= 0 || height <= 0 || width > Image::kMaxDimension || height > Image::kMaxDimension ||
        rgba.size() != size_t(width) * size_t(height) * 4)
        return nullptr;
    Texture2D* t = new Texture2D();
    t->pixels_ = std::move(rgba);
    t->width_ = width;
    t->height_ = height;
    t->autorelease();
    return t;
}

Texture2D::~Texture2D() {
    // With name 0 there is nothing in GL to delete: the texture was never uploaded, or the
    // renderer has released it.
    if (name_ != 0) pendingDeletes().push_back({context_, name_});
}

std::vector<Texture2D::PendingDelete>& Texture2D::pendingDeletes() {
    // Never destroyed: textures held by static objects die at exit, after
    // any static list, and still post their names here.
    static auto* pending = new std::vector<PendingDelete>();
    return *pending;
}

Size Texture2D::getContentSize() const {
    float scale = Director::getInstance()->getContentScaleFactor();
    return Size(float(width_) / scale, float(height_) / scale);
}

void Texture2D::updatePixels(std::vector<uint8_t> rgba) {
    // A buffer of another size is ignored, so width_ and height_ stay true to the pixels.
    if (rgba.size() != pixels_.size()) return;
    pixels_ = std::move(rgba);
    pixelsDirty_ = true;
    // Everything changed, so a row range left from an earlier updatePixelRect would send too
    // little.
    partlyDirty_ = false;
    opacity_.reset();
    opacityUnknown_ = true;
}

void Texture2D::updatePixelRect(int x, int y, int width, int height, const uint8_t* rgba) {
    if (pixels_.empty() || !rgba) return;
    // Cut to the texture: x = -2 with width 5 leaves columns 0 to 2, and x0 - x = 2 skips the two
    // lost pixels at the start of each source row.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row)
        std::memcpy(&pixels_[(size_t(row) * size_t(width_) + size_t(x0)) * 4],
                    rgba + (size_t(row - y) * size_t(width) + size_t(x0 - x)) * 4, size_t(x1 - x0) * 4);
    // A clean texture starts a new row range, and a partly dirty one grows its range over both:
    // rows [2, 4) and [10, 12) become [2, 12). A wholly dirty one stays so, since its full upload
    // covers these rows too.
    if (!pixelsDirty_) {
        partlyDirty_ = true;
        dirtyRowsBegin_ = y0, dirtyRowsEnd_ = y1;
    } else if (partlyDirty_) {
        dirtyRowsBegin_ = std::min(dirtyRowsBegin_, y0), dirtyRowsEnd_ = std::max(dirtyRowsEnd_, y1);
    }
    pixelsDirty_ = true;
    opacity_.reset();
    opacityUnknown_ = true;
}

const OpacityMap* Texture2D::getOpacityMap() {
    if (opacityUnknown_) return nullptr;
    if (!opacity_ && !pixels_.empty()) opacity_ = std::make_unique<OpacityMap>(pixels_.data(), width_, height_);
    return opacity_.get();
}

bool Texture2D::reloadPixels() {
    if (!pixels_.empty()) return true;
    if (sourceFile_.empty()) return false;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!decodePictureFile(sourceFile_, rgba, w, h)) return false;
    if (w != width_ || h != height_) {
        logWarning("Texture2D: %s is now %dx%d, not %dx%d; not reloaded", sourceFile_.c_str(), w, h,
                   width_, height_);
        return false;
    }
    pixels_ = std::move(rgba);
    // The whole picture is marked rather than a range of rows, as a new GL texture has no earlier
    // content to add to.
    pixelsDirty_ = true;
    partlyDirty_ = false;
    return true;
}

bool Texture2D::dropPixels() {
    if (sourceFile_.empty()) return false;
    // The map outlives the pixels; it is made now or never.
    getOpacityMap();
    // Only the pixels go; width_ and height_ stay for size queries and for the check in
    // reloadPixels.
    freeInBackground(std::move(pixels_));
    return true;
}

bool Texture2D::isPowerOfTwo() const { return isPowerOfTwoValue(width_) && isPowerOfTwoValue(height_); }

void Texture2D::setTexParameters(const TexParams& params) {
    TexParams p = params;
    // ES 2.0 samples a non-power-of-two texture as black when it repeats.
    if ((p.wrapS == gl::kRepeat || p.wrapT == gl::kRepeat) && !isPowerOfTwo()) {
        if (!warnedRepeat_)
            logWarning("Texture2D: %dx%d is not a power of two; REPEAT falls back to clamping", width_, height_);
        warnedRepeat_ = true;
        if (p.wrapS == gl::kRepeat) p.wrapS = gl::kClampToEdge;
        if (p.wrapT == gl::kRepeat) p.wrapT = gl::kClampToEdge;
    }
    // Compared after the fallback, so asking again for REPEAT on an unsuitable size does not mark
    // the parameters dirty each time.
    if (p == params_) return;
    params_ = p;
    paramsDirty_ = true;
}

void Texture2D::setAntiAliasTexParameters() {
    TexParams p = params_;
    p.minFilter = p.magFilter = gl::kLinear;
    setTexParameters(p);
}

void Texture2D::setAliasTexParameters() {
    TexParams p = params_;
    p.minFilter = p.magFilter = gl::kNearest;
    setTexParameters(p);
}

void Texture2D::setBackendHandle(unsigned long context, unsigned int name) {
    context_ = context;
    name_ = name;
}

}  // namespace engine
