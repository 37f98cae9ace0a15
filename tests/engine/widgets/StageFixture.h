/*
 * Runs a scene of 320 × 480 under the shared director so tests can send touches and step frames by
 * hand. SetUp sets the sizes before running the scene; TearDown ends the director, so no scene
 * carries over to the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace skykick::test {

/// A running scene of the design size, and fingers to touch it with.
class StageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director* d = engine::Director::getInstance();
        d->setFrameSize(320, 480);
        d->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
        scene = engine::Scene::create();
        d->runWithScene(scene);
    }
    void TearDown() override { engine::Director::getInstance()->end(); }

    engine::TouchDispatcher* touches() {
        return engine::Director::getInstance()->getTouchDispatcher();
    }
    // No frame runs between touch and release, so nothing has time to scroll.
    void tap(const engine::Vec2& p, int finger = 1) {
        touches()->touchBegan(finger, p);
        touches()->touchEnded(finger, p);
    }
    void frame(float dt = 1.f / 60) { engine::Director::getInstance()->mainLoop(dt); }

    engine::Scene* scene = nullptr;
};

}  // namespace skykick::test
