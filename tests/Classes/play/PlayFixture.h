#pragma once

// A game screen in a running scene with a fresh profile, driven frame by
// frame on the null path (no renderer), with a fixed random seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/io/BallInventory.h"
#include "Classes/io/Player.h"
#include "Classes/play/Ball.h"
#include "Classes/screens/GameScreen.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"

class PlayFixture : public ::testing::Test {
public:
    static constexpr float kFrame = 1.f / 60.f;

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kFrame);
    }

protected:

    void SetUp() override {
        std::string dir = engine::FileUtils::getInstance()->getWritablePath();
        std::remove((dir + Player::kFileName).c_str());
        std::remove((dir + "ownedItems.proto").c_str());
        Player::resetSharedPlayerForTesting();
        BallInventory::resetSharedInventoryForTesting();
        engine::Director* d = engine::Director::getInstance();
        d->setFrameSize(320, 480);
        d->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
        d->setRenderer(nullptr);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("items.plist");
        srand48(1);
    }

    void TearDown() override {
        engine::Director::getInstance()->end();
        screen_ = nullptr;
    }

    /// A profile that has played before (no tutorial), with `features`
    /// unlocked (1 rocket kick, 2 also bullet time).
    void veteran(int features = 0) {
        Player* p = Player::sharedPlayer();
        p->setPlayedOneGame(true);
        for (int i = 0; i < features; ++i) p->unlockFeature(i);
        p->save();
    }

    GameScreen* start() {
        engine::Scene* scene = GameScreen::scene();
        engine::Director::getInstance()->runWithScene(scene);
        screen_ = dynamic_cast<GameScreen*>(scene->getChildren().front());
        return screen_;
    }

    Ball* ball() { return screen_->getBall(); }
    b2Vec2 ballVelocity() { return ball()->getBody()->GetLinearVelocity(); }

    /// Kicks straight up through the screen's kick handler, then runs frames
    /// until the ball is at least `height` points up.
    void kickAndClimb(float vy, float height) {
        screen_->onBallHit(engine::Vec2(0, vy));
        for (int i = 0; i < 600 && ball()->getPositionY() < height; ++i) frames(1);
    }

    GameScreen* screen_ = nullptr;
};
