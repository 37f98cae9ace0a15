#pragma once

#include <string>

namespace engine {
class RenderTexture;
}

/// Static calls into the application layer's "com/korvanta/kvutil/SupportMenu":
/// rating, liking, wall posts, the exit prompt. Each is a silent no-op when
/// the method is missing. Main thread.
class SupportMenu {
public:
    /// Opens the store's rating page ("showRateApp").
    static void showRateApp();
    /// Opens the Facebook page to like ("showFacebookLike").
    static void showLike();
    /// Posts to the player's wall with a link to the app.
    static void postToFacebookWallWithAppLink(const std::string& appName,
                                              const std::string& caption,
                                              const std::string& description,
                                              const std::string& message);
    /// Shows the exit prompt ("showExit").
    static void showExit();
    /// The application layer's build type ("getBuildType"); 0 when missing.
    static int getStoreType();
    /// Saves `target` as the JPEG "screenshot.jpg" in the writable directory
    /// (skipped when null or when saving fails, with a log line), then tells
    /// the application layer ("saveScreenshot").
    static void saveScreenshot(engine::RenderTexture* target);
    /// Only tells the application layer ("saveScreenshot").
    static void saveScreenshot();

    /// File name the screenshot is saved under, in the writable directory.
    static constexpr const char* kScreenshotFile = "screenshot.jpg";

    SupportMenu() = delete;
};
