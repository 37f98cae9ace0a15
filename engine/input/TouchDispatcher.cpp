#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace engine {

TouchDispatcher::~TouchDispatcher() {
    for (auto& kv : touches_) kv.second->release();
    for (Touch* t : spareTouches_) t->release();
    for (auto& h : handlers_)
        for (Touch* t : h.claimed) t->release();
}

void TouchDispatcher::sortHandlers() {
    // Orders are unique, so a plain sort keeps equal priorities in the order
    // they were added; it needs no buffer, unlike a stable sort. Modal
    // handlers come first, the newest first: the dialog opened last is on top.
    std::sort(handlers_.begin(), handlers_.end(), [](const Handler& a, const Handler& b) {
        if (a.modal != b.modal) return a.modal;
        if (a.modal) return a.order > b.order;
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.order < b.order;
    });
}

TouchDispatcher::TouchList::iterator TouchDispatcher::findTouch(int id) {
    auto it = std::lower_bound(touches_.begin(), touches_.end(), id,
                               [](const std::pair<int, Touch*>& e, int key) { return e.first < key; });
    return it != touches_.end() && it->first == id ? it : touches_.end();
}

Touch* TouchDispatcher::newTouch(int id) {
    // A finished finger nobody kept is used again: a swipe every few frames
    // then costs no heap allocation.
    if (spareTouches_.empty()) return new Touch(id);
    Touch* touch = spareTouches_.back();
    spareTouches_.pop_back();
    touch->id_ = id;
    return touch;
}

void TouchDispatcher::releaseTouch(Touch* touch) {
    if (touch->getReferenceCount() == 1 && spareTouches_.size() < kMaxSpareTouches) {
        spareTouches_.push_back(touch);
        return;
    }
    touch->release();
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate || hasDelegate(delegate)) return;
    addHandler(Handler{delegate, priority, swallowsTouches, false, nullptr, nextOrder_++, {}, false});
}

void TouchDispatcher::addModalDelegate(TouchDelegate* delegate, KeypadDelegate* backKey) {
    if (!delegate || hasDelegate(delegate)) return;
    addHandler(Handler{delegate, 0, true, true, backKey, nextOrder_++, {}, false});
}

void TouchDispatcher::addHandler(Handler handler) {
    if (dispatchDepth_ > 0) {
        pendingAdds_.push_back(std::move(handler));
        return;
    }
    const bool modal = handler.modal;
    const TouchDelegate* delegate = handler.delegate;
    handlers_.push_back(std::move(handler));
    sortHandlers();
    if (modal) cancelTouchesOfOthers(delegate);
}

void TouchDispatcher::cancelTouchesOfOthers(const TouchDelegate* owner) {
    // A finger already down when a dialog opens ends for whoever held it
    // (a held finger must not keep kicking behind the dialog); its later
    // phases reach nobody.
    ++dispatchDepth_;
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].delegate == owner || handlers_[i].claimed.empty()) continue;
        std::vector<Touch*> taken;
        taken.swap(handlers_[i].claimed);
        for (Touch* t : taken) {
            if (!handlers_[i].dead) handlers_[i].delegate->touchCancelled(t);
            t->release();
        }
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0) flushPending();
}

const TouchDispatcher::Handler* TouchDispatcher::topModal() const {
    // A modal handler added during delivery already owns the Back key.
    const Handler* top = nullptr;
    for (const auto& h : pendingAdds_)
        if (h.modal && !h.dead && (!top || h.order > top->order)) top = &h;
    if (top) return top;
    for (const auto& h : handlers_)
        if (h.modal && !h.dead) return &h;
    return nullptr;
}

bool TouchDispatcher::hasModal() const { return topModal() != nullptr; }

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
    // Every touch phase ends here: with nothing removed or added there is
    // nothing to do (and nothing to sort).
    bool anyDead = false;
    for (const auto& h : handlers_) anyDead = anyDead || h.dead;
    if (!anyDead && pendingAdds_.empty()) return;
    // A handler removed while it held touches gives its references back.
    for (auto& h : handlers_) {
        if (!h.dead) continue;
        for (Touch* t : h.claimed) t->release();
        h.claimed.clear();
    }
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const Handler& h) { return h.dead; }),
                    handlers_.end());
    const TouchDelegate* newModal = nullptr;
    for (auto& h : pendingAdds_) {
        if (h.dead) continue;
        if (h.modal) newModal = h.delegate;
        handlers_.push_back(std::move(h));
    }
    pendingAdds_.clear();
    sortHandlers();
    if (newModal) cancelTouchesOfOthers(newModal);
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
    if (findTouch(id) != touches_.end()) touchCancelled(id, location);  // a lost "up" from the platform
    Touch* touch = newTouch(id);
    touch->setTouchStart(location);
    // Kept in id order, as the fingers are cancelled in that order.
    auto at = std::lower_bound(touches_.begin(), touches_.end(), id,
                               [](const std::pair<int, Touch*>& e, int key) { return e.first < key; });
    touches_.insert(at, std::make_pair(id, touch));
    ++dispatchDepth_;
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].dead) continue;
        TouchDelegate* delegate = handlers_[i].delegate;
        // An open dialog takes the touch even where it has no button.
        const bool modal = handlers_[i].modal;
        bool claimed = delegate->touchBegan(touch) || modal;
        // The handler list is not reallocated during delivery, but the
        // handler may have been removed by its own callback.
        if (claimed && !handlers_[i].dead) {
            handlers_[i].claimed.push_back(touch);
            touch->retain();
            if (handlers_[i].swallows) break;
        }
        if (modal) break;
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
    auto it = findTouch(id);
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
    auto it = findTouch(id);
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
    releaseTouch(touch);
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
    if (dispatchDepth_ == 0) {
        removeAccelerometerDelegate(nullptr);
        flushPending();
    }
}

void TouchDispatcher::backKey() {
    if (!dispatchEvents_) return;
    if (const Handler* modal = topModal()) {
        // The open dialog answers Back; the screen behind never hears it.
        KeypadDelegate* answer = modal->backKey;
        ++dispatchDepth_;
        if (answer) answer->keyBackClicked();
        --dispatchDepth_;
        if (dispatchDepth_ == 0) flushPending();
        return;
    }
    ++dispatchDepth_;
    for (size_t i = 0; i < keypadDelegates_.size(); ++i)
        if (keypadDelegates_[i]) keypadDelegates_[i]->keyBackClicked();
    --dispatchDepth_;
    if (dispatchDepth_ == 0) {
        removeKeypadDelegate(nullptr);
        flushPending();  // a dialog the key opened takes the next touch
    }
}

void TouchDispatcher::menuKey() {
    if (!dispatchEvents_) return;
    ++dispatchDepth_;
    for (size_t i = 0; i < keypadDelegates_.size(); ++i)
        if (keypadDelegates_[i]) keypadDelegates_[i]->keyMenuClicked();
    --dispatchDepth_;
    if (dispatchDepth_ == 0) {
        removeKeypadDelegate(nullptr);
        flushPending();  // a dialog the key opened takes the next touch
    }
}

}  // namespace engine
