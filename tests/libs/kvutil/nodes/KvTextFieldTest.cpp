// A text field that opens the keyboard when tapped, without taking the tap.
#include <gtest/gtest.h>

#include "engine/input/TouchDispatcher.h"
#include "engine/widgets/StageFixture.h"
#include "libs/kvutil/Style.h"
#include "libs/kvutil/nodes/KvTextField.h"

namespace {

using skykick::test::StageFixture;

/// Counts the touches that reach it after the field.
class Witness : public engine::TouchDelegate {
public:
    bool touchBegan(engine::Touch*) override {
        ++began;
        // Returning false leaves the touch unclaimed, so the witness only counts and does not
        // change where the touch goes.
        return false;
    }
    int began = 0;
};

class KvTextFieldTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        field = KvTextField::create("Name", engine::Size(200, 40), engine::TextAlignment::Left,
                                    Style::sharedStyle()->getFont(0), 20);
        ASSERT_NE(field, nullptr);
        field->setAnchorPoint(engine::Vec2(0, 0));
        // Anchored at its lower left corner, the 200 x 40 field spans x 50 to 250 and y 100 to
        // 140. The tests rely on this: (60, 110) is inside and (300, 400) outside.
        field->setPosition(engine::Vec2(50, 100));
        // The field's -10 puts it ahead of the witness at 0, so a touch swallowed by the field
        // would never be counted.
        field->setTouchPriority(-10);
        scene->addChild(field);
        touches()->addTargetedDelegate(&witness, 0, false);
        frame();
    }
    void TearDown() override {
        // The witness is a member of the fixture, so the dispatcher must let go of it before the
        // fixture is destroyed.
        touches()->removeDelegate(&witness);
        StageFixture::TearDown();
    }

    KvTextField* field = nullptr;
    Witness witness;
};

TEST_F(KvTextFieldTest, TapInsideOpensTheKeyboardAndTapOutsideClosesIt) {
    EXPECT_EQ(field->getRect().size.width, field->getContentSize().width);
    tap(engine::Vec2(60, 110));
    EXPECT_TRUE(field->isAttachedWithIME());
    tap(engine::Vec2(300, 400));
    EXPECT_FALSE(field->isAttachedWithIME());
    // Neither tap was taken from the nodes behind the field.
    EXPECT_EQ(witness.began, 2);
}

TEST_F(KvTextFieldTest, LeavingTheStageClosesTheKeyboardAndStopsListening) {
    tap(engine::Vec2(60, 110));
    ASSERT_TRUE(field->isAttachedWithIME());
    // An own reference keeps the field alive once its parent drops it, so its state can still be
    // read; the release at the end balances it.
    field->retain();
    field->removeFromParent();
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_FALSE(touches()->hasDelegate(field));
    field->release();
}

}  // namespace
