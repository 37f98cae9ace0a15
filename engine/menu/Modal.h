#pragma once

#include <functional>

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

class Menu;

/// Makes its parent (a dialog, a pop-up, a panel) own the screen while open.
///
/// Add it as a child of the node it guards. While it is open and on stage it
/// is the touch dispatcher's newest modal handler: every new touch comes here
/// first and is handed to the menus inside the parent (the topmost first);
/// a touch that lands on none of their buttons is taken anyway and goes
/// nowhere, so nothing behind the dialog ever sees it. Fingers already down
/// when it opens are cancelled for whoever held them. The Back key runs the
/// back action (by default nothing) instead of reaching the screen behind.
/// `close()` gives the screen back from the next touch on. Leaving the stage
/// gives it back too; coming back while still open takes it again.
/// Draws nothing. Main thread only.
class Modal : public Node, public TouchDelegate, public KeypadDelegate {
public:
    ENGINE_CREATE_FUNC(Modal)
    ~Modal() override;

    /// Takes the screen (again on top of any other open modal when already
    /// open) and tells the open listener; call it once the parent is shown.
    /// A parent that is hidden, itself or by an ancestor, cannot be seen:
    /// then nothing is taken and the answer is false.
    bool open();
    /// Gives the screen back; a touch taken stays here until it lifts.
    void close();
    bool isOpen() const { return open_; }

    /// What the Back key does while this is the newest open modal.
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    /// Called with the guarded node each time any modal opens: the one place
    /// where a dialog becomes shown (a sound, a log line). Null to clear.
    static void setOpenListener(std::function<void(Node* owner)> listener);

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void keyBackClicked() override;
    void onEnter() override;
    void onExit() override;

private:
    void registerWithDispatcher();
    void unregisterFromDispatcher();
    /// Drops the menu that tracks a touch (retained while it does).
    void releaseTracked();

    bool open_ = false;
    bool registered_ = false;
    std::function<void()> backAction_;
    Menu* trackingMenu_ = nullptr;
    Touch* trackedTouch_ = nullptr;
};

}  // namespace engine
