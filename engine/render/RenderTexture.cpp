/*
 * Redirects the Director's renderer into a texture that this node holds and shows through a child
 * sprite. A successful begin pushes the texture as render target and keeps the renderer in
 * active_, which renderNode needs before it draws anything and end uses to pop the target again.
 * Saving reads the pixels back through the renderer, either in the middle of such a pass or
 * outside one.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    RenderTexture* r = new RenderTexture();
    if (r->initWithSize(width, height)) {
        r->autorelease();
        return r;
    }
    delete r;
    return nullptr;
}

RenderTexture::~RenderTexture() {
    // A pass still open is closed before the texture is released, since the renderer's target
    // stack holds a bare pointer to it.
    if (active_) end();
    releaseAndNull(texture_);
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init() || width <= 0 || height <= 0) return false;
    float scale = Director::getInstance()->getContentScaleFactor();
    // Rounded to whole pixels: 101 points at a scale of 1.5 give 151.5, so 152.
    int pw = int(std::lround(width * scale)), ph = int(std::lround(height * scale));
    Texture2D* texture = Texture2D::createWithPixels(std::vector<uint8_t>(size_t(pw) * size_t(ph) * 4, 0), pw, ph);
    if (!texture) return false;
    assignRetained(texture_, texture);
    pointSize_ = Size(float(width), float(height));
    setContentSize(pointSize_);
    sprite_ = Sprite::createWithTexture(texture_);
    if (!sprite_) return false;
    // GL fills render targets bottom row first; the sprite shows them upright.
    sprite_->setFlipY(true);
    sprite_->setAnchorPoint(Vec2());
    addChild(sprite_);
    return true;
}

bool RenderTexture::begin(const Color4F& clear) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    // A second begin before end is refused, so one pushed target matches one pop.
    if (!renderer || active_) return false;
    if (!renderer->pushRenderTarget(texture_, pointSize_)) return false;
    active_ = renderer;
    renderer->clear(clear);
    return true;
}

void RenderTexture::end() {
    if (!active_) return;
    active_->popRenderTarget();
    active_ = nullptr;
}

void RenderTexture::renderNode(Node* node) {
    if (active_ && node) node->visit(*active_, AffineTransform::identity());
}

bool RenderTexture::saveToFile(const std::string& fileName) {
    // Only a plain file name: the picture always lands in the writable directory.
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName.find("..") != std::string::npos) {
        logWarning("RenderTexture: refusing to save to %s", fileName.c_str());
        return false;
    }
    Renderer* renderer = active_ ? active_ : Director::getInstance()->getRenderer();
    if (!renderer) {
        logWarning("RenderTexture: no renderer to read %s from", fileName.c_str());
        return false;
    }
    // An open pass already has the texture as its target; otherwise it is pushed just for the
    // read, and popped only if that push succeeded.
    bool pushed = !active_ && renderer->pushRenderTarget(texture_, pointSize_);
    std::vector<uint8_t> pixels;
    bool read = renderer->readPixels(0, 0, texture_->getPixelsWide(), texture_->getPixelsHigh(), pixels);
    if (pushed) renderer->popRenderTarget();
    Image image;
    if (!read || !image.initWithRgba(std::move(pixels), texture_->getPixelsWide(), texture_->getPixelsHigh()))
        return false;
    std::string path = FileUtils::getInstance()->getWritablePath() + fileName;
    std::string lower = fileName;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    // The length checks matter: rfind gives npos when nothing is found, and for a three-letter
    // name 3 - 4 wraps round to that same value, which would pass for a match. "Shot.JPG" has 8
    // characters and rfind gives 4, so it is a JPEG.
    bool jpeg = lower.size() > 4 && (lower.rfind(".jpg") == lower.size() - 4 ||
                                     (lower.size() > 5 && lower.rfind(".jpeg") == lower.size() - 5));
    return jpeg ? image.saveToJpeg(path) : image.saveToPng(path);
}

}  // namespace engine
