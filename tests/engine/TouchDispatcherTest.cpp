/*
 * Feeds finger and back-key events to a dispatcher and compares the log of the delegates that
 * received them. A touch begins with an offer to the delegates in priority order; those that claim
 * it get its later phases, and swallowing stops the offer. Modal delegates sit above that order:
 * the newest takes touches and the back key until it is removed. Each test has its own dispatcher,
 * and its delegates live on the stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"

using namespace engine;

namespace {

// The claims flag is the answer to touchBegan and so decides whether the later phases arrive. Both
// locations are copied during the move, while the touch is at hand.
struct Handler : TouchDelegate {
    Handler(std::vector<std::string>* log, std::string name, bool claims)
        : log_(log), name_(std::move(name)), claims_(claims) {}
    bool touchBegan(Touch*) override {
        log_->push_back(name_ + ".began");
        return claims_;
    }
    void touchMoved(Touch* t) override {
        log_->push_back(name_ + ".moved");
        previous = t->getPreviousLocation();
        current = t->getLocation();
    }
    void touchEnded(Touch*) override { log_->push_back(name_ + ".ended"); }
    void touchCancelled(Touch*) override { log_->push_back(name_ + ".cancelled"); }
    std::vector<std::string>* log_;
    std::string name_;
    bool claims_;
    Vec2 previous, current;
};

// The delegates are added out of order to show that priority decides. The menu at -128 is asked
// first, claims and swallows, so the other two never hear of the touch, not even its beginning.
TEST(TouchDispatcher, LowerPriorityFirstAndSwallowingHidesTheTouch) {
    TouchDispatcher d;
    std::vector<std::string> log;
    Handler late(&log, "late", true), menu(&log, "menu", true), control(&log, "control", true);
    d.addTargetedDelegate(&late, 5, false);
    d.addTargetedDelegate(&control, 0, false);
    d.addTargetedDelegate(&menu, -128, true);
    d.touchBegan(1, Vec2(1, 1));
    d.touchEnded(1, Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"menu.began", "menu.ended"}));
}

TEST(TouchDispatcher, OnlyClaimedTouchesGetLaterPhasesWithBothLocations) {
    TouchDispatcher d;
    std::vector<std::string> log;
    Handler refuses(&log, "refuses", false), claims(&log, "claims", true);
    d.addTargetedDelegate(&refuses, 0, false);
    d.addTargetedDelegate(&claims, 0, false);
    d.touchBegan(3, Vec2(10, 10));
    d.touchMoved(3, Vec2(12, 15));
    d.touchCancelled(3, Vec2(12, 15));
    EXPECT_EQ(log, (std::vector<std::string>{"refuses.began", "claims.began", "claims.moved",
                                             "claims.cancelled"}));
    // The move from (10, 10) to (12, 15) must expose both ends.
    EXPECT_EQ(claims.previous, Vec2(10, 10));
    EXPECT_EQ(claims.current, Vec2(12, 15));
    // A cancel finishes the touch just as an end does, so none stays active.
    EXPECT_EQ(d.getActiveTouchCount(), 0u);
}

TEST(TouchDispatcher, AHandlerRemovedDuringDeliveryGetsNothingMore) {
    TouchDispatcher d;
    std::vector<std::string> log;
    Handler a(&log, "a", true), b(&log, "b", true);
    struct Remover : TouchDelegate {
        TouchDispatcher* d;
        TouchDelegate* victim;
        bool touchBegan(Touch*) override {
            // This runs while the began phase is still going through the delegates. The victim, at
            // priority 2, is next in line and must be passed over even though it was registered
            // when the touch started.
            d->removeDelegate(victim);
            return false;
        }
    } remover;
    remover.d = &d;
    remover.victim = &b;
    d.addTargetedDelegate(&a, 0, false);
    d.addTargetedDelegate(&remover, 1, false);
    d.addTargetedDelegate(&b, 2, false);
    d.touchBegan(1, Vec2());
    d.touchEnded(1, Vec2());
    // The remover declined the touch, so only a, whose claim is unaffected by the removal, sees
    // the end.
    EXPECT_EQ(log, (std::vector<std::string>{"a.began", "a.ended"}));
}

}  // namespace

namespace {

TEST(TouchDispatcher, AHandlerRemovedWhileHoldingATouchGivesItBack) {
    TouchDispatcher d;
    struct Keeper : TouchDelegate {
        Touch* kept = nullptr;
        bool touchBegan(Touch* t) override {
            // The retain lets the test look at the touch after the dispatcher has dropped it.
            kept = t;
            t->retain();
            return true;
        }
    } keeper;
    d.addTargetedDelegate(&keeper, 0, false);
    d.touchBegan(1, Vec2());
    // Removal has to give up the claim and the references that went with it; a leftover one would
    // leave the count above 1.
    d.removeDelegate(&keeper);
    d.touchEnded(1, Vec2());
    ASSERT_NE(keeper.kept, nullptr);
    EXPECT_EQ(keeper.kept->getReferenceCount(), 1u);  // only the test's own
    keeper.kept->release();
}

}  // namespace

namespace {

struct BackKey : KeypadDelegate {
    BackKey(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void keyBackClicked() override { log_->push_back(name_ + ".back"); }
    std::vector<std::string>* log_;
    std::string name_;
};

// A modal gets all phases of a touch although it declines it, and the swallowing menu at -128 is
// not asked. The back key likewise reaches only the newest modal's keypad delegate.
TEST(TouchDispatcher, TheNewestModalTakesEveryTouchAndTheBackKey) {
    TouchDispatcher d;
    std::vector<std::string> log;
    // The menu of the screen behind claims; the dialogs claim nothing.
    Handler menu(&log, "menu", true), older(&log, "older", false), newer(&log, "newer", false);
    BackKey screen(&log, "screen"), olderBack(&log, "olderBack"), newerBack(&log, "newerBack");
    d.addTargetedDelegate(&menu, -128, true);
    d.addKeypadDelegate(&screen);
    d.addModalDelegate(&older, &olderBack);
    d.addModalDelegate(&newer, &newerBack);
    EXPECT_TRUE(d.hasModal());
    d.touchBegan(1, Vec2());
    d.touchMoved(1, Vec2(1, 1));
    d.touchEnded(1, Vec2(1, 1));
    d.backKey();
    EXPECT_EQ(log, (std::vector<std::string>{"newer.began", "newer.moved", "newer.ended", "newerBack.back"}));

    // Closed, the older dialog is on top again; with none, the screen's own.
    log.clear();
    // Only the touch delegate is named here, yet its keypad delegate goes with it: the next back
    // key is answered by olderBack.
    d.removeDelegate(&newer);
    d.backKey();
    d.removeDelegate(&older);
    EXPECT_FALSE(d.hasModal());
    d.backKey();
    d.touchBegan(2, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"olderBack.back", "screen.back", "menu.began"}));
}

TEST(TouchDispatcher, AFingerDownWhenAModalOpensEndsForItsHolder) {
    TouchDispatcher d;
    std::vector<std::string> log;
    Handler control(&log, "control", true), dialog(&log, "dialog", false);
    d.addTargetedDelegate(&control, 0, false);
    d.touchBegan(1, Vec2());
    // Opening the modal cancels the touch that control holds, so control is not left waiting for
    // an end. The later move and end go to nobody, since the dialog never saw this touch begin.
    d.addModalDelegate(&dialog, nullptr);
    d.touchMoved(1, Vec2(5, 5));
    d.touchEnded(1, Vec2(5, 5));
    d.backKey();  // a modal without an answer swallows Back
    EXPECT_EQ(log, (std::vector<std::string>{"control.began", "control.cancelled"}));
}

// The modal is added from inside the delivery of the back key. It must be in place once that
// delivery is over, or control would claim the touch that follows.
TEST(TouchDispatcher, AModalOpenedByTheBackKeyTakesTheNextTouch) {
    TouchDispatcher d;
    std::vector<std::string> log;
    Handler control(&log, "control", true), dialog(&log, "dialog", false);
    struct Opener : KeypadDelegate {
        TouchDispatcher* d;
        TouchDelegate* dialog;
        void keyBackClicked() override { d->addModalDelegate(dialog, nullptr); }
    } opener;
    opener.d = &d;
    opener.dialog = &dialog;
    d.addTargetedDelegate(&control, 0, false);
    d.addKeypadDelegate(&opener);
    d.backKey();
    d.touchBegan(1, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"dialog.began"}));
}

}  // namespace
