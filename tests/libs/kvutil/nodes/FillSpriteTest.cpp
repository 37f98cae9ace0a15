// The vertical gauge and its action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/StageFixture.h"
#include "libs/kvutil/nodes/FillSprite.h"
#include "libs/kvutil/nodes/FillYTo.h"

namespace {

using skykick::test::StageFixture;

class FillSpriteTest : public StageFixture {
protected:
    // The null check here is an EXPECT because the ASSERT macros return without a value and so
    // only compile in void functions. Each test that uses the gauge therefore repeats the check
    // with ASSERT before touching it.
    FillSprite* gauge() {
        FillSprite* sprite = FillSprite::create("fill-fill.png");
        EXPECT_NE(sprite, nullptr);
        return sprite;
    }
};

// A fill handed to the gauge and the one it must keep: values are held to 0..1, so 1.5 is stored
// as 1 and -2 as 0.
struct FillCase {
    float given;
    float stored;
};

class FillSpriteClampTest : public FillSpriteTest,
                            public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillSpriteClampTest, ShowsTheLowerPartOfThePicture) {
    FillSprite* sprite = gauge();
    ASSERT_NE(sprite, nullptr);
    // The picture's own rectangle: all of its file, or its piece of a sheet.
    const engine::Rect whole = sprite->getPictureRect();
    const engine::Size picture = whole.size;
    EXPECT_EQ(picture, engine::Size(86, 16));
    sprite->setFillY(GetParam().given);
    float f = GetParam().stored;
    EXPECT_FLOAT_EQ(sprite->getFillY(), f);
    engine::Rect rect = sprite->getTextureRect();
    EXPECT_FLOAT_EQ(rect.origin.x, whole.origin.x);
    EXPECT_FLOAT_EQ(rect.size.width, picture.width);
    // The cut is taken off the top: at a fill of 0.25 the 16-high picture starts 16 * 0.75 = 12
    // lower and keeps 16 * 0.25 = 4 of its height.
    EXPECT_FLOAT_EQ(rect.origin.y, whole.origin.y + picture.height * (1.f - f));
    EXPECT_FLOAT_EQ(rect.size.height, picture.height * f);
    EXPECT_FLOAT_EQ(sprite->getContentSize().height, picture.height * f);
}

INSTANTIATE_TEST_SUITE_P(Fills, FillSpriteClampTest,
                         ::testing::Values(FillCase{1.5f, 1.f}, FillCase{1.f, 1.f},
                                           FillCase{0.25f, 0.25f}, FillCase{0.f, 0.f},
                                           FillCase{-2.f, 0.f}));

TEST_F(FillSpriteTest, AMissingPictureGivesAGaugeThatDrawsNothing) {
    FillSprite* sprite = FillSprite::create("no-such-gauge.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    // The fill is kept even with no texture to cut.
    sprite->setFillY(0.5f);
    EXPECT_FLOAT_EQ(sprite->getFillY(), 0.5f);
}

TEST_F(FillSpriteTest, FillYToMovesFromTheStartingFillAndCopiesItself) {
    FillSprite* sprite = gauge();
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    sprite->setFillY(0.2f);
    sprite->runAction(FillYTo::create(1.f, 0.8f));
    for (int i = 0; i < 30; ++i) frame();
    // Half of the one-second action should be done by now: 0.2 + (0.8 - 0.2) / 2 = 0.5. The
    // tolerance absorbs a frame or so of difference in when the action starts counting.
    EXPECT_NEAR(sprite->getFillY(), 0.5f, 0.03f);
    for (int i = 0; i < 40; ++i) frame();
    // With 70 frames run the action is over, so the end value must be met without that tolerance.
    EXPECT_FLOAT_EQ(sprite->getFillY(), 0.8f);

    FillYTo* copy = FillYTo::create(2.f, 0.3f)->clone();
    EXPECT_FLOAT_EQ(copy->getDuration(), 2.f);
    EXPECT_FLOAT_EQ(copy->getEndFill(), 0.3f);
}

TEST_F(FillSpriteTest, FillYToOnAPlainSpriteAssertsAndLeavesItAlone) {
    std::vector<std::string> boxes;
    engine::setMessageBoxObserver(
        [&](const std::string& text, const std::string&) { boxes.push_back(text); });
    engine::Sprite* plain = engine::Sprite::create("fill-fill.png");
    ASSERT_NE(plain, nullptr);
    scene->addChild(plain);
    engine::Rect before = plain->getTextureRect();
    plain->runAction(FillYTo::create(0.1f, 0.f));
    for (int i = 0; i < 10; ++i) frame();
    // The observer refers to the local vector, so it has to be removed before this function
    // returns.
    engine::setMessageBoxObserver(nullptr);
    // One box in ten frames: the assertion is raised once, not again on each frame.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FLOAT_EQ(plain->getTextureRect().size.height, before.size.height);
}

}  // namespace
