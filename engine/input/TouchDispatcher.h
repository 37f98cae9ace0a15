#pragma once

#include <utility>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

/// Delivers touches to targeted handlers, then accelerometer readings and the
/// Back key to their delegates.
///
/// Modal handlers (an open dialog) own the screen: the newest one is asked
/// first, takes every new touch whatever it answers, and alone hears the Back
/// key; no other handler sees a touch that begins while one is registered.
/// The other handlers are asked in priority order (lower values first; equal
/// priorities in the order they were added). A handler that claims a touch in
/// `touchBegan` gets its later phases; a swallowing handler that claims a
/// touch hides it from every handler after it. Handlers are not retained:
/// they remove themselves before they die. Adding or removing during delivery
/// takes effect after the current event. Main thread only.
class TouchDispatcher {
public:
    TouchDispatcher() = default;
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    /// Registers a modal handler above every other one (and above the modal
    /// handlers registered before it). Fingers other handlers hold are
    /// cancelled for them. `backKey` (may be null: Back then does
    /// nothing) answers the Back key while this is the newest modal handler.
    /// Removed with `removeDelegate`; a touch it took stays with it until the
    /// finger lifts.
    void addModalDelegate(TouchDelegate* delegate, KeypadDelegate* backKey);
    /// Whether a modal handler is registered (or waits to be, during delivery).
    bool hasModal() const;
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const TouchDelegate* delegate) const;
    void setPriority(int priority, TouchDelegate* delegate);

    void addAccelerometerDelegate(AccelerometerDelegate* delegate);
    void removeAccelerometerDelegate(AccelerometerDelegate* delegate);
    void addKeypadDelegate(KeypadDelegate* delegate);
    void removeKeypadDelegate(KeypadDelegate* delegate);

    /// Turns delivery off (during scene transitions) or on.
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    // Input from the platform, in design points. The id names the finger.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    void cancelAllTouches();
    void accelerate(const Acceleration& acceleration);
    void backKey();
    void menuKey();

    /// Fingers currently down.
    size_t getActiveTouchCount() const { return touches_.size(); }

private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        bool modal;
        KeypadDelegate* backKey;  // modal handlers only
        unsigned long order;
        std::vector<Touch*> claimed;
        bool dead;
    };
    enum class Phase { Moved, Ended, Cancelled };
    // Fingers down, in id order (a few at most: a sorted list beats a map
    // and allocates nothing once it has held as many).
    using TouchList = std::vector<std::pair<int, Touch*>>;
    static constexpr size_t kMaxSpareTouches = 4;

    TouchList::iterator findTouch(int id);
    /// A touch for finger `id`: a spare one if there is one, else a new one.
    Touch* newTouch(int id);
    /// Gives up the dispatcher's reference; kept as a spare when nobody
    /// else holds the touch.
    void releaseTouch(Touch* touch);

    void dispatchPhase(Touch* touch, Phase phase);
    /// Ends or cancels a finger: its last phase, then its references go.
    void finishTouch(int id, const Vec2& location, Phase phase);
    void flushPending();
    void sortHandlers();
    void addHandler(Handler handler);
    /// Cancels the touches every handler but `owner` holds (a dialog opens).
    void cancelTouchesOfOthers(const TouchDelegate* owner);
    /// The newest live modal handler, or nullptr.
    const Handler* topModal() const;

    std::vector<Handler> handlers_;
    std::vector<Handler> pendingAdds_;
    std::vector<AccelerometerDelegate*> accelerometerDelegates_;
    std::vector<KeypadDelegate*> keypadDelegates_;
    TouchList touches_;
    std::vector<Touch*> spareTouches_;
    unsigned long nextOrder_ = 0;
    int dispatchDepth_ = 0;
    bool dispatchEvents_ = true;
};

}  // namespace engine
