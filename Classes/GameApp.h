#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/Application.h"
#include "libs/kvutil/KvNotificationCenterListener.h"

/// One set of pictures: the screen size it is drawn for and its resource
/// directory (up to 100 characters).
struct ResourceDescription {
    engine::Size size;
    char directory[100];
};

/// The pictures for narrow screens (320 × 480, directory "normal").
extern const ResourceDescription kSmallResource;
/// The high-definition pictures (640 × 960, directory "hd").
extern const ResourceDescription kHdResource;
/// The design resolution every screen is laid out for: the small set's size
/// (taller frames show more height, see `applyDesignResolutionPolicy`).
extern const engine::Size kDesignResolutionSize;

/// The application object the platform starts. On launch it fits the design
/// resolution to the frame and picks the picture set
/// (`applyDesignResolutionPolicy`), runs 60 frames per second, starts the
/// loading screen, starts the notification queue and listens to it, reports
/// the launch and asks for the player's Facebook requests. The device-service results that reach it as
/// notifications go to the profile and analytics. One per process; every
/// callback runs on the main thread.
class GameApp : public engine::Application, public KvNotificationCenterListener {
public:
    GameApp() = default;
    ~GameApp() override;

    /// Starts reading the loading screen's pictures on helper threads for a
    /// frame `frameWidthPixels` wide (choosing its picture set as the launch
    /// will), so that they load while the program opens its window and GL
    /// context. Optional; call once the resources' search path is set,
    /// before `applicationDidFinishLaunching`. Main thread.
    static void prefetchResources(float frameWidthPixels);
    /// The full paths of the pictures the first frames draw (the loading
    /// screen, then the main menu), in the set `prefetchResources` chose:
    /// what a GL program may upload ahead (UploadAhead). Main thread.
    static std::vector<std::string> firstFramePicturePaths();

    bool applicationDidFinishLaunching() override;
    /// Reports the background, stops the frames, pauses the director and
    /// silences the sound.
    void applicationDidEnterBackground() override;
    /// Reports the foreground, starts the frames, resumes the director and
    /// the sound, and reads the player's Facebook requests again.
    void applicationWillEnterForeground() override;
    /// App rated, page liked, score shared, friends notified, leaderboard accepted.
    void onNotification(const KvNotificationEvent& event) override;
};
