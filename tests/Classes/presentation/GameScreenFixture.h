/*
 * Builds the game's scene through the shared director and finds the GameScreen among its children.
 * startScreen must run first, because it fills `screen`, a plain pointer that owns nothing. After
 * that frame() advances the game and counts in `frames`, which framesUntil reads as its clock.
 */
#pragma once

#include <gtest/gtest.h>

#include "Classes/io/Player.h"
#include "Classes/screens/GameScreen.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace skykick::test {

/// A running game screen of 320 × 480 on a fresh profile, stepped frame by
/// frame at 60 Hz. `firstGame` decides whether the tutorial plays.
class GameScreenFixture : public ::testing::Test {
protected:
    void startScreen(bool firstGame) {
        engine::Director* d = engine::Director::getInstance();
        d->setFrameSize(320, 480);
        d->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
        Player::resetSharedPlayerForTesting();
        Player::sharedPlayer()->setPlayedOneGame(!firstGame);
        // Seeded before the scene is built, so random draws made while building it repeat too.
        srand48(42);
        engine::Scene* scene = GameScreen::scene();
        ASSERT_NE(scene, nullptr);
        d->runWithScene(scene);
        for (engine::Node* child : scene->getChildren())
            if (auto* s = dynamic_cast<GameScreen*>(child)) screen = s;
        // A failed assertion leaves only this helper, not the calling test.
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override {
        engine::Director::getInstance()->end();
        engine::AutoreleasePool::getInstance().drain();
    }
    void frame() {
        engine::Director::getInstance()->mainLoop(1.f / 60);
        ++frames;
    }
    // Takes a time since the first frame, not a duration: after 60 frames, framesUntil(1.5f) runs
    // 30 more.
    void framesUntil(float seconds) {
        while (frames < static_cast<long>(seconds * 60 + 0.5f)) frame();
    }
    engine::TouchDispatcher* touches() {
        return engine::Director::getInstance()->getTouchDispatcher();
    }

    GameScreen* screen = nullptr;
    long frames = 0;
};

}  // namespace skykick::test
