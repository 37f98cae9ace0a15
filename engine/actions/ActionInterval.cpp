/*
 * Turns elapsed seconds into progress and passes it down a tree of actions. ActionInterval::step()
 * keeps the clock and calls update(t) with t between 0 and 1. Sequence, Spawn and Repeat override
 * update() and drive their children through startWithTarget(), update() and stop(), so a child's
 * own step() and clock stay unused there. RepeatForever instead steps its inner action and relies
 * on that action's clock. Containers retain their children when built and release them in the
 * destructor, and startWithTarget() must run before the first step.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// --- Action

void Action::startWithTarget(Node* target) {
    target_ = originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

// With the empty step() below, an action that overrides neither is finished after one step by the
// manager.
bool Action::isDone() const { return true; }

void Action::step(float) {}

void Action::update(float) {}

// --- ActionInterval

bool ActionInterval::initWithDuration(float duration) {
    // Negative durations become 0, so later code only has to tell zero from positive.
    duration_ = duration > 0.f ? duration : 0.f;
    elapsed_ = 0.f;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.f;
    firstTick_ = true;
}

// The firstTick_ test keeps a zero-length action from counting as done before its first step has
// run update(1).
bool ActionInterval::isDone() const { return !firstTick_ && elapsed_ >= duration_; }

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.f;
        // A zero duration has no progress to divide, so it jumps to the end and returns before the
        // clock moves.
        if (duration_ <= 0.f) {
            update(1.f);
            return;
        }
    }
    elapsed_ += dt;
    float t = duration_ > 0.f ? elapsed_ / duration_ : 1.f;
    // The upper clamp makes a late frame land exactly on 1: with a duration of 2 and elapsed_ at
    // 2.1, t is 1 and not 1.05. The lower one covers a negative dt.
    update(t >= 1.f ? 1.f : (t < 0.f ? 0.f : t));
}

// --- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* s = new Sequence();
    if (!s->initWithActions(actions)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create({first, second});
}

// Null entries are skipped. ends_ stays parallel to actions_ and holds running totals, so
// durations 1, 0 and 2 give ends 1, 1 and 3 and a total of 3.
bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        total += a->getDuration();
        ends_.push_back(total);
    }
    return initWithDuration(total);
}

Sequence::~Sequence() {
    for (auto* a : actions_) a->release();
}

// No child is started here. Each one starts in update() when its turn comes, so a MoveTo placed
// second reads the position the first child left behind.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Finishes every child whose end has passed, then updates the one in progress. With durations 1, 0
// and 2 and t = 0.5, now is 1.5: the first two get update(1) and stop(), and the third starts and
// gets (1.5 - 1) / 2 = 0.25. Finished children are not reopened if a later t is smaller.
void Sequence::update(float t) {
    float now = t * duration_;
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        float start = current_ == 0 ? 0.f : ends_[current_ - 1];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        // Testing t itself ends the last child even if rounding leaves now just short of its end.
        bool finished = t >= 1.f || now >= ends_[current_];
        if (!finished) {
            float d = a->getDuration();
            a->update(d > 0.f ? (now - start) / d : 1.f);
            return;
        }
        a->update(1.f);
        a->stop();
        ++current_;
        currentStarted_ = false;
    }
}

// The copies are autoreleased, and the new sequence retains them before they can expire.
Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto* a : actions_) copies.push_back(a->clone());
    return create(copies);
}

// --- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    Spawn* s = new Spawn();
    if (!s->initWithActions(actions)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    // One flag per retained child; null entries were skipped, so the size comes from actions_ and
    // not from the argument.
    finished_.assign(actions_.size(), false);
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    for (auto* a : actions_) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All children start together, so each reads the node's state before any of them has changed
    // it.
    for (auto* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    // Finished children were already stopped in update(), so only the others are stopped here.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

// Rescales the shared time to each child's own length. With durations 1 and 2 and t = 0.75, now is
// 1.5: the first child ends with update(1), the second gets 0.75. A zero-length child finishes on
// the first update.
void Spawn::update(float t) {
    float now = t * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        float d = a->getDuration();
        float local = (d > 0.f && t < 1.f) ? now / d : 1.f;
        if (local >= 1.f) {
            a->update(1.f);
            a->stop();
            finished_[i] = true;
        } else {
            a->update(local);
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto* a : actions_) copies.push_back(a->clone());
    return create(copies);
}

// --- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) return nullptr;
    Repeat* r = new Repeat();
    r->inner_ = action;
    action->retain();
    r->times_ = times;
    r->initWithDuration(action->getDuration() * static_cast<float>(times));
    r->autorelease();
    return r;
}

Repeat::~Repeat() { releaseAndNull(inner_); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

// Counts repetitions instead of comparing times. With times_ at 0 it is done after the first step,
// without running the inner action.
bool Repeat::isDone() const { return completed_ >= times_ && !firstTick_; }

void Repeat::update(float t) {
    if (times_ == 0) return;
    // Progress counted in repetitions; every finished repetition gets its
    // update(1) and the next one starts from where the last left the node.
    double done = t >= 1.f ? static_cast<double>(times_) : static_cast<double>(t) * times_;
    // One long frame may finish several repetitions. With times_ = 3 and t = 0.5, done is 1.5: the
    // first repetition ends, the second starts and gets 0.5 below.
    while (completed_ < times_ && done >= completed_ + 1) {
        inner_->update(1.f);
        inner_->stop();
        ++completed_;
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    if (completed_ < times_) inner_->update(static_cast<float>(done - completed_));
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

// --- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    RepeatForever* r = new RepeatForever();
    r->inner_ = action;
    action->retain();
    r->initWithDuration(action->getDuration());
    r->autorelease();
    return r;
}

RepeatForever::~RepeatForever() { releaseAndNull(inner_); }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Must be stepped directly, because the work happens here and update() is not overridden. Time
// past the end carries into the next round: a 1 second action at 2.5 restarts with 1.5 over, then
// with 0.5, and stays there.
void RepeatForever::step(float dt) {
    firstTick_ = false;
    inner_->step(dt);
    // A zero-length inner action would loop without end within one frame.
    int guard = 0;
    while (inner_->isDone() && guard++ < 1000) {
        float overshoot = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // Uses up the first tick and applies the starting progress, even when no overshoot is left
        // to step.
        inner_->step(0.f);
        if (overshoot <= 0.f || inner_->getDuration() <= 0.f) break;
        inner_->step(overshoot);
    }
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

}  // namespace engine
