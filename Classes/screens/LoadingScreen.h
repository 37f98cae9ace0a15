#pragma once

#include <string>
#include <vector>

#include "engine/scene/LayerColor.h"

namespace engine {
class Scene;
}

/// The first screen: black, with the ball and "Loading...". One frame after
/// it is shown it loads every picture into the texture cache, primes every
/// bitmap font, loads the "items.plist" atlas last and hands over to the main
/// menu (`Director::onLoadDone`). Everything loads on the main thread in one
/// frame. A file that cannot be loaded is logged by the engine and skipped.
/// The pictures may be read ahead on helper threads (`prefetchPictures`);
/// they still enter the cache in the same order, in that frame.
class LoadingScreen : public engine::LayerColor {
public:
    /// Seconds before loading starts, so that the screen is drawn once first.
    static constexpr float kLoadDelaySeconds = 0.01f;
    /// The sprite atlas loaded after the pictures and fonts.
    static constexpr const char* kItemsAtlas = "items.plist";

    /// Starts reading every picture this screen loads, and its fonts' pages,
    /// on helper threads (TextureCache::prefetch), the label's page and the
    /// ball first, so that they are ready when it asks. Call once the
    /// picture set is chosen; main thread.
    static void prefetchPictures();
    /// The pictures drawn first: by this screen (its label's page, the
    /// ball) and by the main menu after it (its backdrop and stars). A GL
    /// backend may upload them ahead.
    static std::vector<std::string> firstFramePictures();

    ENGINE_CREATE_FUNC(LoadingScreen)
    /// A scene holding a new loading screen.
    static engine::Scene* scene();

    bool init() override;
    /// Loads the pictures, the fonts and the atlas, in that order, then asks
    /// for the main menu. Run once, by the screen itself.
    virtual void loadResources();

    /// The pictures loaded, in loading order.
    const std::vector<std::string>& getPictures() const { return pictures_; }
    /// The bitmap fonts primed, in loading order.
    const std::vector<std::string>& getFonts() const { return fonts_; }

private:
    std::vector<std::string> pictures_;
    std::vector<std::string> fonts_;
};
