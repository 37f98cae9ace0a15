#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace engine {

void TouchDispatcher::sortHandlers() {
    std::stable_sort(handlers_.begin(), handlers_.end(), [](const Handler& a, const Handler& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.order < b.order;
    });
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate || hasDelegate(delegate)) return;
    Handler h{delegate, priority, swallowsTouches, nextOrder_++, {}, false};
    if (dispatchDepth_ > 0) {
        pendingAdds_.push_back(std::move(h));
        return;
    }
    handlers_.push_back(std::move(h));
    sortHandlers();
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto& h : handlers_) if (h.delegate == delegate) h.dead = true;
    for (auto& h : pendingAdds_) if (h.delegate == delegate) h.dead = true;
    if (dispatchDepth_ == 0) flushPending();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& h : handlers_) h.dead = true;
    pendingAdds_.clear();
    if (dispatchDepth_ == 0) flushPending();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    for (const auto& h : handlers_) if (h.delegate == delegate && !h.dead) return true;
    for (const auto& h : pendingAdds_) if (h.delegate == delegate && !h.dead) return true;
    return false;
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    for (auto& h : handlers_) if (h.delegate == delegate) h.priority = priority;
    if (dispatchDepth_ == 0) sortHandlers();
}

void TouchDispatcher::flushPending() {
    // A handler removed while it held touches gives its references back.
    for (auto& h : handlers_) {
        if (!h.dead) continue;
        for (Touch* t : h.claimed) t->release();
        h.claimed.clear();
    }
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const Handler& h) { return h.dead; }),
                    handlers_.end());
    for (auto& h : pendingAdds_)
        if (!h.dead) handlers_.push_back(std::move(h));
    pendingAdds_.clear();
    sortHandlers();
}

void TouchDispatcher::addAccelerometerDelegate(AccelerometerDelegate* delegate) {
    if (delegate && std::find(accelerometerDelegates_.begin(), accelerometerDelegates_.end(),
                              delegate) == accelerometerDelegates_.end())
        accelerometerDelegates_.push_back(delegate);
}

void TouchDispatcher::removeAccelerometerDelegate(AccelerometerDelegate* delegate) {
    std::replace(accelerometerDelegates_.begin(), accelerometerDelegates_.end(), delegate,
                 static_cast<AccelerometerDelegate*>(nullptr));
    if (dispatchDepth_ == 0)
        accelerometerDelegates_.erase(
            std::remove(accelerometerDelegates_.begin(), accelerometerDelegates_.end(), nullptr),
            accelerometerDelegates_.end());
}

void TouchDispatcher::addKeypadDelegate(KeypadDelegate* delegate) {
    if (delegate &&
        std::find(keypadDelegates_.begin(), keypadDelegates_.end(), delegate) == keypadDelegates_.end())
        keypadDelegates_.push_back(delegate);
}

void TouchDispatcher::removeKeypadDelegate(KeypadDelegate* delegate) {
    std::replace(keypadDelegates_.begin(), keypadDelegates_.end(), delegate,
                 static_cast<KeypadDelegate*>(nullptr));
    if (dispatchDepth_ == 0)
        keypadDelegates_.erase(std::remove(keypadDelegates_.begin(), keypadDelegates_.end(), nullptr),
                               keypadDelegates_.end());
}

void TouchDispatcher::touchBegan(int id, const Vec2& location) {
    if (!dispatchEvents_) return;
    if (touches_.count(id)) touchCancelled(id, location);  // a lost "up" from the platform
    Touch* touch = new Touch(id);
    touch->setTouchStart(location);
    touches_[id] = touch;
    ++dispatchDepth_;
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].dead) continue;
        TouchDelegate* delegate = handlers_[i].delegate;
        bool claimed = delegate->touchBegan(touch);
        // The handler list is not reallocated during delivery, but the
        // handler may have been removed by its own callback.
        if (claimed && !handlers_[i].dead) {
            handlers_[i].claimed.push_back(touch);
            touch->retain();
            if (handlers_[i].swallows) break;
        }
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0) flushPending();
}

void TouchDispatcher::dispatchPhase(Touch* touch, Phase phase) {
    ++dispatchDepth_;
    for (size_t i = 0; i < handlers_.size(); ++i) {
        Handler& h = handlers_[i];
        auto it = std::find(h.claimed.begin(), h.claimed.end(), touch);
        if (it == h.claimed.end()) continue;
        bool swallows = h.swallows;
        bool last = phase != Phase::Moved;
        if (last) {
            h.claimed.erase(it);
            touch->release();  // the touch object itself is still held by touches_
        }
        if (!h.dead) {
            switch (phase) {
                case Phase::Moved: h.delegate->touchMoved(touch); break;
                case Phase::Ended: h.delegate->touchEnded(touch); break;
                case Phase::Cancelled: h.delegate->touchCancelled(touch); break;
            }
        }
        if (swallows) break;
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0) flushPending();
}

void TouchDispatcher::touchMoved(int id, const Vec2& location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second->setTouchMoved(location);
    if (!dispatchEvents_) return;
    dispatchPhase(it->second, Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, const Vec2& location) {
    finishTouch(id, location, Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id, const Vec2& location) {
    finishTouch(id, location, Phase::Cancelled);
}

void TouchDispatcher::finishTouch(int id, const Vec2& location, Phase phase) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Touch* touch = it->second;
    touches_.erase(it);
    touch->setTouchMoved(location);
    dispatchPhase(touch, phase);
    // Handlers removed while they held the touch still hold a reference.
    for (auto& h : handlers_) {
        auto c = std::find(h.claimed.begin(), h.claimed.end(), touch);
        if (c != h.claimed.end()) {
            h.claimed.erase(c);
            touch->release();
        }
    }
    touch->release();
}

void TouchDispatcher::cancelAllTouches() {
    std::vector<std::pair<int, Vec2>> down;
    for (auto& kv : touches_) down.emplace_back(kv.first, kv.second->getLocation());
    for (auto& d : down) touchCancelled(d.first, d.second);
}

void TouchDispatcher::accelerate(const Acceleration& acceleration) {
    if (!dispatchEvents_) return;
    ++dispatchDepth_;
    for (size_t i = 0; i < accelerometerDelegates_.size(); ++i)
        if (accelerometerDelegates_[i]) accelerometerDelegates_[i]->didAccelerate(acceleration);
    --dispatchDepth_;
    if (dispatchDepth_ == 0) removeAccelerometerDelegate(nullptr);
}

void TouchDispatcher::backKey() {
    if (!dispatchEvents_) return;
    ++dispatchDepth_;
    for (size_t i = 0; i < keypadDelegates_.size(); ++i)
        if (keypadDelegates_[i]) keypadDelegates_[i]->keyBackClicked();
    --dispatchDepth_;
    if (dispatchDepth_ == 0) removeKeypadDelegate(nullptr);
}

void TouchDispatcher::menuKey() {
    if (!dispatchEvents_) return;
    ++dispatchDepth_;
    for (size_t i = 0; i < keypadDelegates_.size(); ++i)
        if (keypadDelegates_[i]) keypadDelegates_[i]->keyMenuClicked();
    --dispatchDepth_;
    if (dispatchDepth_ == 0) removeKeypadDelegate(nullptr);
}

}  // namespace engine
