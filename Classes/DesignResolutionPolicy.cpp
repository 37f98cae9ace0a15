#include "Classes/DesignResolutionPolicy.h"

#include <cstring>
#include <string>

#include "Classes/Director.h"
#include "Classes/GameApp.h"
#include "engine/scene/Director.h"
#include "libs/kvutil/Layout.h"

engine::Size designResolutionForFrame(const engine::Size& frame) {
    const engine::Size design = kDesignResolutionSize;
    if (frame.width <= 0.f || frame.height <= 0.f) return design;
    // Taller than 2:3 when width / height < 320 / 480, compared without division.
    if (frame.width * design.height >= frame.height * design.width) return design;
    return engine::Size(design.width, design.width * frame.height / frame.width);
}

const char* pictureDirectoryForFrame(float widthPixels) {
    return widthPixels > kSmallResource.size.width ? kHdResource.directory : "";
}

void applyDesignResolutionPolicy(engine::Director* director) {
    const engine::Size design = designResolutionForFrame(director->getFrameSize());
    // On a taller frame the design has the frame's own shape, so filling the
    // frame cuts nothing off.
    director->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::NoBorder);

    // Frames wider than the small set take the hd pictures, drawn at twice
    // the resolution of a design point.
    const bool hd = director->getFrameSize().width > kSmallResource.size.width;
    director->setResourceDirectory(pictureDirectoryForFrame(director->getFrameSize().width));
    director->setContentScaleFactor(hd ? kHdResource.size.width / kDesignResolutionSize.width : 1.f);
}

void refitDesignResolution(engine::Director* director, float widthPixels, float heightPixels) {
    const float scale = director->getContentScaleFactor();
    const std::string pictures = director->getResourceDirectory();
    director->setFrameSize(widthPixels, heightPixels);
    applyDesignResolutionPolicy(director);
    director->setContentScaleFactor(scale);
    director->setResourceDirectory(pictures.c_str());
    Layout::refreshVisibleRect();
    // The menus and the shop are laid out again; a game plays on.
    ::Director::sharedDirector()->onFrameResized();
}

namespace {
// A whole decimal number of pixels, digits only.
bool parsePixels(const char* begin, const char* end, int& out) {
    constexpr long kMinPixels = 16, kMaxPixels = 8192;
    if (begin == end || end - begin > 5) return false;
    long n = 0;
    for (const char* c = begin; c != end; ++c) {
        if (*c < '0' || *c > '9') return false;
        n = n * 10 + (*c - '0');
    }
    if (n < kMinPixels || n > kMaxPixels) return false;
    out = static_cast<int>(n);
    return true;
}
}  // namespace

bool parseFrameSize(const char* text, int& width, int& height) {
    if (!text) return false;
    const char* end = text + std::strlen(text);
    const char* x = std::strchr(text, 'x');
    int w = 0, h = 0;
    if (!x || !parsePixels(text, x, w) || !parsePixels(x + 1, end, h)) return false;
    width = w;
    height = h;
    return true;
}
