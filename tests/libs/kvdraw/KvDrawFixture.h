#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "libs/kvdraw/KvExtrudedLine.h"

namespace kvdraw_test {

/// Counts failed assertions (the engine's message box) and drains the
/// autorelease pool after each test, as the frame loop would.
class KvDrawFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->setContentScaleFactor(1.f);
        engine::setMessageBoxObserver([this](const std::string& text, const std::string& title) {
            if (title == "Assert error") assertions.push_back(text);
        });
    }
    void TearDown() override {
        engine::setMessageBoxObserver(nullptr);
        engine::Director::getInstance()->setContentScaleFactor(1.f);
        engine::AutoreleasePool::getInstance().drain();
    }

    std::vector<std::string> assertions;
};

/// A plain white texture of the given size in pixels, autoreleased.
inline engine::Texture2D* whiteTexture(int width, int height) {
    return engine::Texture2D::createWithPixels(
        std::vector<uint8_t>(size_t(width) * height * 4, 255), width, height);
}

/// Adds points (x, y, time) to a line, one addPoint each.
struct TimedPoint {
    float x, y, time;
};
inline void addPoints(KvLine* line, const std::vector<TimedPoint>& points) {
    for (const TimedPoint& p : points) line->addPoint(engine::Point(p.x, p.y), p.time);
}

/// Points along the x axis, `spacing` apart, at times `step` apart from 0.
inline std::vector<TimedPoint> straightPoints(int count, float spacing, float step) {
    std::vector<TimedPoint> points;
    for (int i = 0; i < count; ++i) points.push_back({spacing * float(i), 0.f, step * float(i)});
    return points;
}

}  // namespace kvdraw_test
