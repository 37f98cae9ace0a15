#pragma once

#include "engine/base/Array.h"
#include "engine/scene/Node.h"

class KvDrawingAnimationDelegate;
class KvDrawingElement;

/// A finger-drawn picture: a node that keeps an ordered list of elements
/// (lines), runs a clock of its own and draws the elements each frame.
///
/// The clock runs from 0 s when the first element is added to an empty (or
/// cleared) drawing; callers time their points with `getTime()`. A replay
/// animation (`runAnimation`) restarts the clock and lets the active element
/// reveal what was drawn as time passes.
///
/// Ownership: the element array holds a reference to every element; the
/// animation delegate is not owned. Points are in the drawing's own space.
/// Main thread only.
class KvDrawing : public engine::Node {
public:
    /// A new, empty drawing that already asked for its per-frame step; autoreleased.
    static KvDrawing* create();
    ~KvDrawing() override;

    /// Copies another drawing's settings, clock and elements (shared, not copied).
    virtual bool initWithDrawing(KvDrawing* other);
    /// Appends an element and makes it active; restarts the clock of an empty drawing.
    virtual void addElement(KvDrawingElement* element);
    /// Replays the drawing from time 0.
    virtual void runAnimation();
    /// Ends a running replay: everything shows, the clock goes to the end time.
    virtual void stopAnimation();
    /// Drops every element and resets the clock.
    virtual void clear();
    /// A new drawing sharing the elements, with one reference owned by the caller.
    virtual KvDrawing* clone();
    /// Smallest rectangle around every element's bounds; (0, 0, 0, 0) when empty.
    virtual engine::Rect getBoundingBox();
    /// Moves every element by d design points.
    virtual void translateBy(const engine::Point& d);
    int getTag() const override;
    virtual KvDrawingAnimationDelegate* getAnimationDelegate();
    virtual void setAnimationDelegate(KvDrawingAnimationDelegate* delegate);
    /// Clock rate during a replay (1 = real time).
    virtual float getTimeMultiplier();
    virtual void setTimeMultiplier(float multiplier);
    /// The drawing's clock, seconds.
    virtual float getTime();
    virtual void setTime(float time);
    /// The elements in drawing order (`KvDrawingElement`s).
    virtual engine::Array* getElements();
    /// Stops the replay and tells the animation delegate.
    virtual void animationOver();
    /// Stores min(index, count − 1).
    virtual void setActiveElementIndex(int index);
    virtual int getActiveElementIndex();
    /// The element at the active index, or nullptr.
    virtual KvDrawingElement* getActiveElement();

    void setTag(int tag) override;
    /// Per-frame step: advances the clock and the active element.
    void update(float dt) override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override;

    bool isAnimating() const { return animating_; }

protected:
    KvDrawing();
    bool init() override;

private:
    KvDrawingElement* elementAt(int index) const;

    int tag_ = 0;
    KvDrawingAnimationDelegate* animationDelegate_ = nullptr;
    float timeMultiplier_ = 1.f;
    float time_ = 0.f;
    int activeElementIndex_ = -1;
    engine::Array* elements_ = nullptr;
    bool animating_ = false;
};
