#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/OpacityMap.h"
#include "engine/render/RenderTypes.h"

namespace engine {

/// A picture in memory, drawn by the backend as a 2D texture.
///
/// Pixels are RGBA with premultiplied alpha, rows from the top. They stay in
/// memory so any GLES2 backend (a window, an offscreen surface) can upload
/// them on first use; the null backend never makes GL objects. The size in
/// points is the size in pixels divided by the Director's content scale
/// factor (an "hd" picture at factor 2 covers as many points as the normal
/// one at factor 1). Reference counted; main thread.
class Texture2D : public Ref {
public:
    /// A texture of `width` × `height` pixels (RGBA premultiplied, top row
    /// first, `width * height * 4` bytes); nullptr for an empty or oversized one.
    static Texture2D* createWithPixels(std::vector<uint8_t> rgba, int width, int height);
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSizeInPixels() const { return Size(float(width_), float(height_)); }
    /// Size in points: pixels / content scale factor.
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return true; }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    /// Replaces the pixels (same size) and marks them for upload again.
    void updatePixels(std::vector<uint8_t> rgba);
    /// Writes `width` × `height` pixels (RGBA premultiplied, top row first)
    /// at (x, y) from the top left, cut to the texture. A backend that holds
    /// the texture already uploads only the rows that changed.
    void updatePixelRect(int x, int y, int width, int height, const uint8_t* rgba);
    /// True when only the rows [begin, end) changed since the last upload
    /// (through `updatePixelRect`); false when all did, or none.
    bool getDirtyRows(int& begin, int& end) const {
        begin = dirtyRowsBegin_, end = dirtyRowsEnd_;
        return pixelsDirty_ && partlyDirty_;
    }

    /// A texture coordinate whose texel and neighbours are opaque white (a
    /// picture sheet's white square): an untextured colour drawn with this
    /// texture there shows its plain colour, so it can join the texture's
    /// draw calls. False when the texture has none.
    void setWhiteTexel(const Tex2F& uv) {
        whiteTexel_ = uv;
        hasWhiteTexel_ = true;
    }
    bool getWhiteTexel(Tex2F& uv) const {
        uv = whiteTexel_;
        return hasWhiteTexel_;
    }

    /// The picture file the pixels were decoded from (set by TextureCache);
    /// empty for textures made in memory.
    void setSourceFile(const std::string& path) { sourceFile_ = path; }
    const std::string& getSourceFile() const { return sourceFile_; }
    /// Decodes the source file again when the pixels are gone (let go after
    /// an upload, or never kept) and marks them for upload. True when the
    /// texture has its pixels afterwards; a file that no longer decodes to
    /// the same size is logged and leaves the texture as it was.
    bool reloadPixels();
    /// Lets go of the decoded pixels of a texture that has a source file (a
    /// GLES2 backend keeps its own copy once uploaded); a new context or a
    /// reader of `getPixels` has them decoded again through `reloadPixels`.
    /// False, keeping them, for a texture made in memory.
    bool dropPixels();

    /// Where the picture is wholly opaque: made from the pixels when first
    /// asked (or handed over by the decoder) and kept when the pixels are
    /// let go. nullptr when nothing is known: a render target's pixels live
    /// in GL only, and pixels that change after they were made are not
    /// measured again.
    const OpacityMap* getOpacityMap();
    void setOpacityMap(std::unique_ptr<OpacityMap> map) { opacity_ = std::move(map); }
    /// The texture is drawn into by the backend: what its pixels say no
    /// longer holds, and its opacity stays unknown.
    void markRenderTarget() {
        opacityUnknown_ = true;
        opacity_.reset();
    }

    /// Filtering and wrap; applied by the backend at the next bind. REPEAT on
    /// ES 2.0 needs power-of-two sizes: other sizes are logged and clamp.
    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return params_; }
    /// LINEAR min/mag filters (the default).
    void setAntiAliasTexParameters();
    /// NEAREST min/mag filters.
    void setAliasTexParameters();
    bool isPowerOfTwo() const;

    /// The GL texture name in the GLES2 backend that last used it; 0 before
    /// that and always 0 on the null backend.
    unsigned int getName() const { return name_; }

    // --- backend bookkeeping (the GLES2 backend only)
    unsigned long getBackendContext() const { return context_; }
    void setBackendHandle(unsigned long context, unsigned int name);
    /// Pixels or parameters changed since the backend last uploaded them.
    bool isPixelsDirty() const { return pixelsDirty_; }
    bool isParamsDirty() const { return paramsDirty_; }
    void clearDirty() { pixelsDirty_ = paramsDirty_ = partlyDirty_ = false; }
    /// GL names of destroyed textures, per backend context, for that backend
    /// to delete when its context is current.
    struct PendingDelete {
        unsigned long context;
        unsigned int name;
    };
    static std::vector<PendingDelete>& pendingDeletes();

private:
    Texture2D() = default;
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    TexParams params_;
    std::string sourceFile_;
    unsigned long context_ = 0;
    unsigned int name_ = 0;
    bool pixelsDirty_ = true;
    bool paramsDirty_ = true;
    bool hasWhiteTexel_ = false;
    Tex2F whiteTexel_;
    // Only the rows [dirtyRowsBegin_, dirtyRowsEnd_) are dirty.
    bool partlyDirty_ = false;
    int dirtyRowsBegin_ = 0;
    int dirtyRowsEnd_ = 0;
    bool warnedRepeat_ = false;
    // Drawn into, or its pixels changed after it was made (a text page):
    // not measured, rather than measured again at every change.
    bool opacityUnknown_ = false;
    std::unique_ptr<OpacityMap> opacity_;
};

}  // namespace engine
