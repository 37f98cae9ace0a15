#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/io/Analitics.h"
#include "Classes/io/BallInventory.h"
#include "Classes/io/Player.h"
#include "Classes/io/Social.h"
#include "Classes/io/SplitTest.h"
#include "Classes/io/SplitTestPropertiesLoader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/platform/AppBridge.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "libs/kvutil/KvNotificationQueue.h"
#include "libs/localized-strings/StringsFileLoader.h"
#include "libs/localized-strings/StringsPropertiesLoader.h"
#include "support/TempDir.h"

namespace skykick::test {

/// Finds every static method of the application layer and records each call
/// as "Class method arg|arg", the class without its package.
class RecordingBridge : public engine::AppBridgeBackend {
public:
    bool lookup(engine::StaticMethodInfo&) override { return true; }
    void callVoid(const engine::StaticMethodInfo& info, const std::vector<engine::BridgeArg>& args) override {
        record(info, args);
    }
    int callInt(const engine::StaticMethodInfo& info, const std::vector<engine::BridgeArg>& args) override {
        record(info, args);
        return 0;
    }
    /// The calls whose text starts with `prefix`.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    std::vector<std::string> calls;

private:
    void record(const engine::StaticMethodInfo& info, const std::vector<engine::BridgeArg>& args) {
        std::string cls = info.classPath.substr(info.classPath.rfind('/') + 1);
        std::string line = cls + " " + info.methodName;
        for (size_t i = 0; i < args.size(); ++i) {
            line += i == 0 ? " " : "|";
            line += args[i].kind == engine::BridgeArg::Kind::String ? args[i].text : std::to_string(args[i].value);
        }
        calls.push_back(line);
    }
};

/// A running 320 × 480 stage with fresh services and a fresh writable
/// directory for every test, the generated resources, English texts, a
/// fixed wall clock and every call into the application layer recorded.
class ScreensFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60;

    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedWritable_ = files->getWritablePath();
        files->setWritablePath(data_.path());
        files->setPopupNotify(false);
        engine::setLanguageCode("en");
        engine::fixWallClock(1700000000);
        resetServices();
        engine::AppBridge::setBackend(&bridge);
        engine::Director* d = engine::Director::getInstance();
        d->setFrameSize(320, 480);
        d->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
        d->setContentScaleFactor(1.f);
        d->setResourceDirectory("");
        scene = engine::Scene::create();
        d->runWithScene(scene);
    }

    void TearDown() override {
        engine::Director* d = engine::Director::getInstance();
        d->end();
        d->resume();
        d->startAnimation();
        engine::AutoreleasePool::getInstance().drain();
        // Pictures loaded at another scale or from "hd" must not serve the next test.
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::BMFontConfiguration::purgeCache();
        resetServices();
        engine::AppBridge::setBackend(nullptr);
        engine::unfixWallClock();
        engine::setLanguageCode("");
        engine::FileUtils::getInstance()->setWritablePath(savedWritable_);
    }

    static void resetServices() {
        Social::resetSharedSocialForTesting();
        Player::resetSharedPlayerForTesting();
        BallInventory::resetSharedInventoryForTesting();
        Analitics::resetSharedAnaliticsForTesting();
        SplitTest::resetSharedTestForTesting();
        SplitTestPropertiesLoader::resetSharedLoaderForTesting();
        StringsFileLoader::resetSharedLoaderForTesting();
        StringsPropertiesLoader::resetSharedLoaderForTesting();
    }

    /// Runs whole frames of 1/60 s for about `seconds`.
    void advance(float seconds) {
        int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(kFrame);
    }

    /// A tap at `p`, in world space.
    void tapAt(const engine::Vec2& p) {
        engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
        touches->touchBegan(1, p);
        touches->touchEnded(1, p);
    }
    /// A tap at the middle of `node`, in world space.
    void tapOn(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        tapAt(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    RecordingBridge bridge;
    engine::Scene* scene = nullptr;

private:
    TempDir data_;
    std::string savedWritable_;
};

}  // namespace skykick::test
