/*
 * Actions that do all their work in a single update() and ignore its progress value. Stepped by
 * the manager, they run through step(), which also marks them done; inside a container, update()
 * is called directly. Each subclass acts on target_, calls a stored function, or both.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    // Set before update(), so a callback that restarts this same action leaves it not done.
    done_ = true;
    update(1.f);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    CallFunc* a = new CallFunc();
    a->function_ = std::move(function);
    a->autorelease();
    return a;
}
void CallFunc::update(float) {
    if (function_) function_();
}
// The copy gets its own std::function, so state captured by value is duplicated.
CallFunc* CallFunc::clone() const { return create(function_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    CallFuncN* a = new CallFuncN();
    a->function_ = std::move(function);
    a->autorelease();
    return a;
}
void CallFuncN::update(float) {
    if (function_) function_(target_);
}
CallFuncN* CallFuncN::clone() const { return create(function_); }

Show* Show::create() {
    Show* a = new Show();
    a->autorelease();
    return a;
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    Hide* a = new Hide();
    a->autorelease();
    return a;
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    Place* a = new Place();
    a->position_ = position;
    a->autorelease();
    return a;
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create() {
    RemoveSelf* a = new RemoveSelf();
    a->autorelease();
    return a;
}
void RemoveSelf::update(float) {
    // Clean-up may remove this very action from the manager, whose temporary retain keeps it alive
    // until step() returns.
    if (target_) target_->removeFromParentAndCleanup(true);
}

}  // namespace engine
