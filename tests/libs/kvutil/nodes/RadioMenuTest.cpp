// A menu in which one item is chosen, on release.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Array.h"
#include "engine/menu/MenuItem.h"
#include "engine/widgets/StageFixture.h"
#include "libs/kvutil/nodes/RadioMenu.h"

namespace {

using skykick::test::StageFixture;

/// Three 40 x 40 items side by side at x 20, 80, 140 (y 20), counting their callbacks.
class RadioMenuTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        engine::Array* items = engine::Array::create();
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value, so each item counts in its own slot of calls.
            engine::MenuItem* item =
                engine::MenuItem::create([this, i](engine::Ref*) { ++calls[i]; });
            item->setContentSize(engine::Size(40, 40));
            item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            item->setPosition(engine::Vec2(20.f + 60.f * i, 20.f));
            items->addObject(item);
            // The vector shares its name with the local array, hence the explicit this. It holds
            // plain pointers that do not keep the items alive, so an item removed from the menu
            // should not be read through it.
            this->items.push_back(item);
        }
        menu = RadioMenu::createWithArray(items);
        scene->addChild(menu);
        frame();
    }
    // Repeats the position formula of SetUp and must change with it. Item 1, for example, is
    // centred at x 80 and covers 60 to 100, which leaves gaps of 20 between neighbours.
    engine::Vec2 at(int i) const { return engine::Vec2(20.f + 60.f * i, 20.f); }
    std::vector<bool> shownSelected() const {
        std::vector<bool> shown;
        for (engine::MenuItem* item : items) shown.push_back(item->isSelected());
        return shown;
    }

    RadioMenu* menu = nullptr;
    std::vector<engine::MenuItem*> items;
    int calls[3] = {0, 0, 0};
};

TEST_F(RadioMenuTest, TheFirstItemStartsChosenWithoutItsCallback) {
    EXPECT_EQ(menu->getSelectedItem(), items[0]);
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ(shownSelected(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(calls[0], 0);
}

TEST_F(RadioMenuTest, ATapChoosesOnceAndASecondTapRunsNothing) {
    tap(at(1));
    EXPECT_EQ(menu->getSelectedItem(), items[1]);
    EXPECT_EQ(calls[1], 1);
    EXPECT_EQ(shownSelected(), (std::vector<bool>{false, true, false}));
    tap(at(1));
    // The count stays at 1 because the item was already chosen; choosing it again is no change.
    EXPECT_EQ(calls[1], 1);
    EXPECT_EQ(shownSelected(), (std::vector<bool>{false, true, false}));
}

TEST_F(RadioMenuTest, TheChoiceChangesOnReleaseToTheItemFirstPressed) {
    // Only the press is sent here, without the release that tap would add, so the state in between
    // can be checked.
    touches()->touchBegan(1, at(2));
    // Pressed but not yet chosen: no callback, the old choice still stands.
    EXPECT_EQ(menu->getSelectedItem(), items[0]);
    EXPECT_EQ(calls[2], 0);
    touches()->touchMoved(1, at(1));
    touches()->touchMoved(1, at(0));
    // The highlight stays on the item first touched.
    EXPECT_EQ(shownSelected(), (std::vector<bool>{false, false, true}));
    touches()->touchEnded(1, at(0));
    // The finger lifts over item 0, yet item 2 is chosen: the press decides the item and the
    // release only confirms it.
    EXPECT_EQ(menu->getSelectedItem(), items[2]);
    EXPECT_EQ((std::vector<int>{calls[0], calls[1], calls[2]}), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(shownSelected(), (std::vector<bool>{false, false, true}));
}

TEST_F(RadioMenuTest, ACancelledPressKeepsTheChoice) {
    touches()->touchBegan(1, at(1));
    touches()->touchCancelled(1, at(1));
    EXPECT_EQ(menu->getSelectedItem(), items[0]);
    EXPECT_EQ(calls[1], 0);
    // The highlight has to go back to item 0 as well, or the menu would show one item while
    // another is chosen.
    EXPECT_EQ(shownSelected(), (std::vector<bool>{true, false, false}));
    // The menu takes the next tap normally.
    tap(at(2));
    EXPECT_EQ(menu->getSelectedItem(), items[2]);
}

TEST_F(RadioMenuTest, ATouchOutsideTheItemsIsNotClaimed) {
    tap(engine::Vec2(300, 400));
    EXPECT_EQ(menu->getSelectedItem(), items[0]);
    // A touch that hits no item must not leave the menu tracking it.
    EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);
}

TEST_F(RadioMenuTest, ARemovedChoiceIsForgotten) {
    menu->removeChild(items[0]);
    // No neighbour takes over the choice: it stays null until the next tap.
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    tap(at(1));
    EXPECT_EQ(menu->getSelectedItem(), items[1]);
    EXPECT_EQ(calls[1], 1);
}

}  // namespace
