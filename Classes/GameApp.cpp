/*
 * Drives the application's life from launch to background and back. Launch first fits the design
 * resolution and readies the sound, then shows the loading screen, and only afterwards registers
 * for notifications and reports to analytics. Going to the background and returning are mirror
 * images that halt and restart the same three things: frames, director and audio. Notifications
 * received in between are passed straight on to `handleGameAppNotification`.
 */
#include "Classes/GameApp.h"

#include "Classes/DesignResolutionPolicy.h"
#include "Classes/Director.h"
#include "Classes/GameAudio.h"
#include "Classes/ResourceDesignSizes.h"
#include "Classes/GameAppNotifications.h"
#include "Classes/io/Analitics.h"
#include "Classes/io/Player.h"
#include "Classes/io/Social.h"
#include "Classes/screens/LoadingScreen.h"
#include "engine/audio/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "libs/kvutil/KvNotificationCenter.h"

// The width doubles as the threshold between the sets: a frame 320 pixels wide stays with the
// normal pictures, one of 321 takes the hd ones.
const ResourceDescription kSmallResource = {engine::Size(320, 480), "normal"};
// Its width over the design width gives the content scale factor: 640 / 320 = 2.
const ResourceDescription kHdResource = {engine::Size(640, 960), "hd"};
// Keep this below `kSmallResource`: constants in one file are initialized from top to bottom, so
// the size is there to copy.
const engine::Size kDesignResolutionSize = kSmallResource.size;

namespace {
constexpr double kFrameIntervalSeconds = 1.0 / 60.0;
}

GameApp::~GameApp() { KvNotificationCenter::sharedCenter()->removeListener(this); }

void GameApp::prefetchResources(float frameWidthPixels) {
    // The directory goes first, so that the pictures are looked up in the set for this width.
    engine::FileUtils::getInstance()->setResourceDirectory(pictureDirectoryForFrame(frameWidthPixels));
    LoadingScreen::prefetchPictures();
}

std::vector<std::string> GameApp::firstFramePicturePaths() {
    return engine::TextureCache::getInstance()->picturePaths(LoadingScreen::firstFramePictures());
}

bool GameApp::applicationDidFinishLaunching() {
    registerResourceDesignSizes();
    engine::Director* director = engine::Director::getInstance();
    // Has to come before `startApp`, since screens take their layout from the visible size when
    // they are built.
    applyDesignResolutionPolicy(director);
    director->setDepthTest(false);

    director->setAnimationInterval(kFrameIntervalSeconds);
    GameAudio* sound = GameAudio::sharedGameAudio();
    // Read while the loading screen is shown, taken when it preloads them.
    sound->prefetchAll();
    sound->listenToMenusAndDialogs();
    // The player's switches from the last start, before any sound plays.
    sound->applySwitches(Player::sharedPlayer()->getSoundOn(), Player::sharedPlayer()->getMusicOn());
    Director::sharedDirector()->startApp();

    // The queue must come into being on the main thread, before any report.
    KvNotificationCenter* center = KvNotificationCenter::sharedCenter();
    center->onLaunch();
    center->addListener(this);

    Analitics::sharedAnalitics()->onApplicationLaunch();
    engine::FileUtils::getInstance()->setPopupNotify(false);
    Social::sharedSocial()->readNotifications();
    return true;
}

void GameApp::applicationDidEnterBackground() {
    Analitics::sharedAnalitics()->onApplicationWillEnterBackground();
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    director->pause();
    engine::Audio::getInstance()->pause();
}

void GameApp::applicationWillEnterForeground() {
    Analitics::sharedAnalitics()->onApplicationEnterForeground();
    engine::Director* director = engine::Director::getInstance();
    director->startAnimation();
    director->resume();
    engine::Audio::getInstance()->resume();
    Social::sharedSocial()->readNotifications();
}

void GameApp::onNotification(const KvNotificationEvent& event) { handleGameAppNotification(event); }
