#pragma once

#include <vector>

#include "engine/base/FlatPointerSet.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

/// Steps the running actions of every node once per frame.
///
/// Running actions are retained; targets are not (a node removes its actions
/// in its clean-up and destructor). Actions run per target in the order they
/// were started; targets in the order they first got an action. An action
/// added while stepping starts stepping on the next frame. Main thread only.
class ActionManager : public Ref {
public:
    ActionManager() = default;
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt) override;

private:
    struct Entry {
        Node* target;
        Action* action;  // retained; nullptr once removed
        bool paused;
    };
    void compact();
    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    FlatPointerSet<Node> pausedTargets_;
    bool updating_ = false;
};

}  // namespace engine
