/*
 * Drives a menu with simulated touches and checks which item, if any, reacts. Most tests share one
 * stage, where a touch is offered to the menu first and, when no item takes it, to a swallowing
 * layer that claims whatever reaches it. Items and layer write to one log in the order they are
 * called, so comparing the log shows both who got the touch and in what sequence. Tests that press
 * more than once clear the log between steps where they compare it whole. Later tests add other
 * kinds of item to the same menu and count callbacks or senders instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/menu/MenuItemImage.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {

/// An item that logs its reactions, 50 × 50 points, centred where placed.
class LoggingItem : public MenuItem {
public:
    static LoggingItem* make(std::vector<std::string>* log, std::string name, const Vec2& at) {
        auto* item = new LoggingItem();
        item->log_ = log;
        item->name_ = std::move(name);
        // The callback reads the log and name when it runs, not when it is set, and captures the
        // item as a plain pointer because the item itself holds the callback. A test that calls
        // setCallback replaces this one, and then no ".activate" entry is written.
        item->initWithCallback([item](Ref* sender) {
            item->log_->push_back(item->name_ + ".activate");
            item->sender = sender;
        });
        item->setContentSize(Size(50, 50));
        item->setPosition(at);
        // The caller gets no reference of its own: the item has to be added to a parent to outlive
        // the pool.
        item->autorelease();
        return item;
    }
    void selected() override {
        MenuItem::selected();
        log_->push_back(name_ + ".selected");
    }
    void unselected() override {
        MenuItem::unselected();
        log_->push_back(name_ + ".unselected");
    }
    // Stays null until the first activation, then holds what the callback was last given.
    Ref* sender = nullptr;

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

/// The "touch anywhere to continue" layer: priority 0, swallowing, claims all.
class SwallowingLayer : public Layer {
public:
    static SwallowingLayer* make(std::vector<std::string>* log) {
        auto* l = new SwallowingLayer();
        l->init();
        l->log_ = log;
        l->setSwallowsTouches(true);
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    bool touchBegan(Touch*) override {
        log_->push_back("layer.began");
        return true;
    }
    void touchEnded(Touch*) override { log_->push_back("layer.ended"); }

private:
    std::vector<std::string>* log_ = nullptr;
};

using Log = std::vector<std::string>;

class MenuTouches : public skykick::test::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The layer goes on stage first and the menu over it, as in the end
        // panel: without its priority the menu would come after the layer.
        scene->addChild(SwallowingLayer::make(&log));
        panel = Node::create();
        scene->addChild(panel);
        // At 50 points wide, a covers x 75 to 125 and b covers x 175 to 225, both at y 75 to 125.
        // The gap from 125 to 175 is what the tests use as "between the items".
        a = LoggingItem::make(&log, "a", Vec2(100, 100));
        b = LoggingItem::make(&log, "b", Vec2(200, 100));
        menu = Menu::createWithItems({a, b});
        panel->addChild(menu);
    }
    Log log;
    Node* panel = nullptr;
    LoggingItem* a = nullptr;
    LoggingItem* b = nullptr;
    Menu* menu = nullptr;
};

TEST_F(MenuTouches, AMenuBeforeZeroBeatsASwallowingLayerOnlyOnItsItems) {
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    tap(Vec2(110, 90));
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected", "a.activate"}));
    EXPECT_EQ(a->sender, a);
    log.clear();
    tap(Vec2(10, 400));  // no item there: the layer gets it
    EXPECT_EQ(log, (Log{"layer.began", "layer.ended"}));
}

// Three touches in turn: one slides from a to b, one slides off and lifts on empty stage, one is
// cancelled while still over a. Each removes the highlight, but the first alone activates, and
// then only the item under the release, after it has been unselected.
TEST_F(MenuTouches, TheHighlightFollowsTheFingerAndOnlyTheReleaseActivates) {
    touches()->touchBegan(1, Vec2(100, 100));
    touches()->touchMoved(1, Vec2(150, 100));  // between the items
    touches()->touchMoved(1, Vec2(200, 110));
    EXPECT_EQ(menu->getHighlightedItem(), b);
    EXPECT_EQ(menu->getState(), Menu::State::TrackingTouch);
    touches()->touchEnded(1, Vec2(200, 110));
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected", "b.selected", "b.unselected", "b.activate"}));
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);

    log.clear();
    touches()->touchBegan(2, Vec2(100, 100));
    touches()->touchMoved(2, Vec2(10, 400));
    touches()->touchEnded(2, Vec2(10, 400));  // lifted off every item
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected"}));

    log.clear();
    touches()->touchBegan(3, Vec2(100, 100));
    touches()->touchCancelled(3, Vec2(100, 100));
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected"}));
    EXPECT_FALSE(a->isSelected());
}

// Finger 2 lands squarely on b, yet the menu is busy with finger 1, so the touch falls through to
// the layer and b logs nothing. Finger 1 still finishes normally on a.
TEST_F(MenuTouches, ASecondFingerIsRefusedWhileOneIsTracked) {
    touches()->touchBegan(1, Vec2(100, 100));
    touches()->touchBegan(2, Vec2(200, 100));
    touches()->touchEnded(2, Vec2(200, 100));
    touches()->touchEnded(1, Vec2(100, 100));
    EXPECT_EQ(log, (Log{"a.selected", "layer.began", "layer.ended", "a.unselected", "a.activate"}));
}

TEST_F(MenuTouches, ACallbackThatRemovesTheMenuEndsCleanly) {
    // The removal runs from inside the item's own activation, while the menu is still handling the
    // end of the touch.
    a->setCallback([this](Ref*) { panel->removeFromParent(); });
    tap(Vec2(100, 100));
    EXPECT_EQ(panel->getParent(), nullptr);
    tap(Vec2(100, 100));  // gone from the stage: the layer gets the tap
    EXPECT_EQ(log.back(), "layer.ended");
}

TEST_F(MenuTouches, AMenuThatLeavesTheStageMidTouchIsReadyWhenItReturns) {
    // Holds the panel, and with it the menu and items, while it has no parent; released again once
    // the scene has taken it back.
    panel->retain();
    touches()->touchBegan(1, Vec2(100, 100));
    panel->removeFromParentAndCleanup(false);
    touches()->touchEnded(1, Vec2(100, 100));
    EXPECT_FALSE(a->isSelected());
    scene->addChild(panel);
    panel->release();
    // Drops what the interrupted touch wrote, so the comparison below sees the new tap alone.
    log.clear();
    tap(Vec2(100, 100));
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected", "a.activate"}));
}

// Half the scaled side is 50, so after turning by 45 degrees the corners lie about 70.7 from the
// centre along the axes. A tap 65 up is therefore inside, though it would miss the unrotated
// square. A tap 48 right and 48 up is about 67.9 away along a diagonal, where the edge is now at
// 50, so it misses.
TEST_F(MenuTouches, HitsAreTestedInTheItemsOwnSpace) {
    a->setScale(2.f);      // 100 × 100 on screen around (100, 100)
    a->setRotation(45.f);  // the corner of the unrotated square is now outside
    tap(Vec2(100, 165));   // 65 up: inside the rotated square's top corner
    EXPECT_EQ(log.back(), "a.activate");
    log.clear();
    tap(Vec2(148, 148));  // the old corner region: outside after rotating
    EXPECT_EQ(log, (Log{"layer.began", "layer.ended"}));
}

// Each case hides the item from the finger in one way; the tap must fall
// through to the layer below.
struct HiddenCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // A plain function pointer, so the lambdas given here cannot capture; they reach the stage
    // through these arguments.
    void (*hide)(Node* panel, Menu* menu, MenuItem* item);
};

class MenuHidden : public MenuTouches, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(MenuHidden, HitsNothing) {
    GetParam().hide(panel, menu, a);
    // This is the centre of a, the very point an item shrunk to scale 0 collapses onto.
    tap(Vec2(100, 100));
    EXPECT_EQ(log, (Log{"layer.began", "layer.ended"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MenuHidden,
    ::testing::Values(
        // A closed dialog: visible, but its node at scale 0.
        HiddenCase{"DialogAtScaleZero", [](Node* p, Menu*, MenuItem*) { p->setScale(0.f); }},
        HiddenCase{"DialogSquashedFlat", [](Node* p, Menu*, MenuItem*) { p->setScale(1.f, 0.f); }},
        HiddenCase{"AncestorHidden", [](Node* p, Menu*, MenuItem*) { p->setVisible(false); }},
        HiddenCase{"MenuHidden", [](Node*, Menu* m, MenuItem*) { m->setVisible(false); }},
        HiddenCase{"ItemHidden", [](Node*, Menu*, MenuItem* i) { i->setVisible(false); }},
        HiddenCase{"ItemAtScaleZero", [](Node*, Menu*, MenuItem* i) { i->setScale(0.f); }},
        HiddenCase{"MenuDisabled", [](Node*, Menu* m, MenuItem*) { m->setEnabled(false); }}),
    [](const ::testing::TestParamInfo<HiddenCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTouches, ADialogScalingBackUpIsHitAtItsScaledSize) {
    panel->setScale(0.5f);  // mid pop-in: item a is 25 × 25 around (50, 50)
    // At half scale a spans 37.5 to 62.5 on both axes, so this hits; at full size a starts at 75
    // and the tap would miss.
    tap(Vec2(60, 60));
    EXPECT_EQ(log.back(), "a.activate");
}

TEST_F(MenuTouches, ASpriteItemShowsItsSelectedImageWhilePressed) {
    Node* normal = Node::create();
    normal->setContentSize(Size(40, 20));
    Node* pressed = Node::create();
    pressed->setContentSize(Size(40, 20));
    int taps = 0;
    auto* item = MenuItemSprite::create(normal, pressed, [&](Ref*) { ++taps; });
    item->setPosition(Vec2(160, 300));
    menu->addChild(item);
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    touches()->touchBegan(1, Vec2(160, 300));
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    touches()->touchEnded(1, Vec2(160, 300));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_EQ(taps, 1);
    // The opacity has to reach both images, including the one hidden at the moment, or the item
    // would change strength when pressed.
    item->setOpacity(64);
    EXPECT_EQ(normal->getOpacity(), 64);
    EXPECT_EQ(pressed->getOpacity(), 64);
}

/// A target with a member callback, as the screens bind their buttons.
struct Screen : Ref {
    void onBack(Ref* sender) { senders.push_back(sender); }
    // Keeps each sender, so the test can tell one call from several as well as check who sent it.
    std::vector<Ref*> senders;
};

TEST_F(MenuTouches, AnItemBuiltFromATargetCallsItsMemberWithTheItem) {
    Screen screen;
    MenuItem* item = MenuItem::create(&screen, &Screen::onBack);
    // This item has no picture to take a size from, so its hit area is set by hand.
    item->setContentSize(Size(30, 30));
    item->setPosition(Vec2(50, 400));
    menu->addChild(item);
    EXPECT_EQ(item->getTarget(), &screen);
    tap(Vec2(50, 400));
    ASSERT_EQ(screen.senders.size(), 1u);
    EXPECT_EQ(screen.senders[0], item);
}

}  // namespace

namespace {

// With no picture the size stays 0 × 0, so even a tap exactly on the item's position finds no area
// to hit. The empty second name leaves the item without a selected image.
TEST_F(MenuTouches, AnImageItemWithAMissingPictureExistsButHitsNothing) {
    int taps = 0;
    auto* item = MenuItemImage::create("no-such-button.png", "", [&](Ref*) { ++taps; });
    ASSERT_NE(item, nullptr);
    item->setPosition(Vec2(160, 300));
    menu->addChild(item);
    EXPECT_EQ(item->getContentSize(), Size(0, 0));
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    tap(Vec2(160, 300));
    EXPECT_EQ(taps, 0);
}

}  // namespace
