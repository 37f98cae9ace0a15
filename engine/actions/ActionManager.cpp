/*
 * Keeps the list of running actions and steps them in order, while letting callbacks add or remove
 * actions in the middle of a frame. During update() a removal only nulls its entry and an addition
 * goes to pending_, so indexes into entries_ stay valid. compact() then drops the nulled entries
 * and appends the pending ones. Outside update() the removal methods compact at once. Each live
 * entry owns one reference to its action, while pausing is kept per target.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // Retained before removeAction() below, which may release the last other reference when the
    // action is already running.
    action->retain();
    if (paused) {
        pausedTargets_.insert(target);
    }
    // Starting the same action object twice restarts it: drop the older run.
    removeAction(action);
    action->startWithTarget(target);
    Entry e{target, action, false};
    (updating_ ? pending_ : entries_).push_back(e);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto* list : {&entries_, &pending_}) {
        for (auto& e : *list) {
            if (e.action == action) {
                e.action = nullptr;
                action->release();
            }
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (auto* list : {&entries_, &pending_}) {
        for (auto& e : *list) {
            if (e.action && e.target == target && e.action->getTag() == tag) {
                Action* a = e.action;
                // The entry is cleared before the release, so code run by the action's destruction
                // no longer finds it in the list.
                e.action = nullptr;
                a->release();
                break;
            }
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (auto* list : {&entries_, &pending_}) {
        for (auto& e : *list) {
            if (e.action && e.target == target) {
                Action* a = e.action;
                e.action = nullptr;
                a->release();
            }
        }
    }
    // The pause mark goes too, so actions added to this target later run unless it is paused
    // again.
    pausedTargets_.erase(target);
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    for (auto* list : {&entries_, &pending_}) {
        for (auto& e : *list) {
            if (e.action) {
                Action* a = e.action;
                e.action = nullptr;
                a->release();
            }
        }
    }
    pausedTargets_.clear();
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto* list : {&entries_, &pending_})
        for (const auto& e : *list)
            if (e.action && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (const auto* list : {&entries_, &pending_})
        for (const auto& e : *list)
            if (e.action && e.target == target) ++n;
    return n;
}

void ActionManager::pauseTarget(const Node* target) {
    // Marks the target, not its actions, so actions added later wait as well.
    pausedTargets_.insert(target);
}

void ActionManager::resumeTarget(const Node* target) {
    pausedTargets_.erase(target);
}

void ActionManager::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.action == nullptr; }),
                   entries_.end());
    for (auto& e : pending_)
        if (e.action) entries_.push_back(e);
    pending_.clear();
}

void ActionManager::update(float dt) {
    updating_ = true;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Action* action = entries_[i].action;
        if (!action) continue;
        const Node* target = entries_[i].target;
        // Looked up for each entry, so a pause made by one action's callback already holds back
        // later entries in the same frame.
        if (pausedTargets_.contains(target))
            continue;
        // Hold the action while it runs: its own callback may stop it.
        action->retain();
        action->step(dt);
        // If the callback removed the action, the entry is null and its reference already
        // released; finishing it here would release it twice.
        if (entries_[i].action == action && action->isDone()) {
            action->stop();
            entries_[i].action = nullptr;
            action->release();
        }
        // Drops the temporary hold, which may destroy the action, so it must not be used after
        // this.
        action->release();
    }
    updating_ = false;
    compact();
}

}  // namespace engine
