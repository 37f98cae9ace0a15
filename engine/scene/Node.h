#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"

namespace engine {

class Action;
class Renderer;
class Sprite;
class Touch;

/// A node of the scene graph.
///
/// Geometry is in design points with y up. `position` places the anchor point
/// (a fraction of the content size) in the parent's space unless the anchor is
/// ignored for positioning, in which case it places the bottom-left corner.
/// Rotation is clockwise in degrees. Children are retained by their parent and
/// drawn by z-order, ties in the order they were added. A running node (in the
/// running scene) gets its scheduled callbacks and actions; leaving the stage
/// pauses them, clean-up removes them. Main thread only.
class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // --- geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    virtual const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    virtual void setAnchorPoint(const Vec2& anchor);
    virtual const Vec2& getAnchorPoint() const { return anchorPoint_; }
    /// The anchor in points: anchor point × content size.
    const Vec2& getAnchorPointInPoints() const { return anchorInPoints_; }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual float getScale() const;
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    virtual float getScaleX() const { return scaleX_; }
    virtual float getScaleY() const { return scaleY_; }

    /// Clockwise, in degrees.
    virtual void setRotation(float degrees);
    virtual float getRotation() const { return rotation_; }

    /// The node's rectangle in its parent's space.
    Rect getBoundingBox() const;

    // --- appearance
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return visible_; }
    /// True when this node and every ancestor are visible.
    bool isVisibleOnStage() const;

    virtual void setOpacity(uint8_t opacity);
    virtual uint8_t getOpacity() const { return opacity_; }
    /// Own opacity times the displayed opacity of a parent that cascades it.
    uint8_t getDisplayedOpacity() const;
    /// getDisplayedOpacity() for a parent whose displayed opacity is known
    /// (a batch walking its sprites asks for each once).
    uint8_t displayedOpacityUnder(uint8_t parentDisplayed) const;
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return color_; }
    /// Own colour modulated by a parent that cascades its colour.
    Color3B getDisplayedColor() const;
    /// getDisplayedColor() for a parent whose displayed colour is known.
    Color3B displayedColorUnder(const Color3B& parentDisplayed) const;
    /// getDisplayedColor() and getDisplayedOpacity() together, in one climb
    /// up the cascading parents.
    Color4B getDisplayedColorAndOpacity() const;
    /// Whether children draw with this node's opacity / colour multiplied in.
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    /// The children, sorted by z-order and then by the order they were added.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void setParent(Node* parent) { parent_ = parent; }

    virtual void setZOrder(int zOrder);
    int getZOrder() const { return zOrder_; }
    virtual void setTag(int tag) { tag_ = tag; }
    virtual int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

    // --- lifecycle
    /// Called when the node enters the stage; overrides must call the base.
    virtual void onEnter();
    /// Called once a transition into the node's scene has finished.
    virtual void onEnterTransitionDidFinish();
    /// Called when the node leaves the stage; overrides must call the base.
    virtual void onExit();
    /// Stops every action and scheduled callback of the node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- transforms
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// Like convertToNodeSpace, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- scheduling (the director's scheduler; paused while not running)
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /// Calls `callback(elapsed)` every `interval` seconds (0 = every frame).
    void schedule(SchedulerCallback callback, float interval, const std::string& key);
    void schedule(SchedulerCallback callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(SchedulerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    /// Pauses / resumes this node's callbacks and actions.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- actions (the director's action manager)
    /// Starts the action on this node and returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- kept drawings
    /// Marks this node and every ancestor: something that a drawing kept
    /// from an earlier frame of a subtree holding it rests on has changed
    /// (a transform, the visibility, the children or their order, a
    /// sprite's corners or texture). Stops at the first node already
    /// marked: a marked node's ancestors are all marked, an unmarked node's
    /// descendants all unmarked. Colours and opacity are not marked (a
    /// keeper reads them afresh). Every node starts marked; only a keeper
    /// (`SpriteBatchNode`) clears its own subtree.
    void markShapeChanged() {
        for (Node* n = this; n && !n->shapeChanged_; n = n->parent_) n->shapeChanged_ = true;
    }
    bool isShapeChanged() const { return shapeChanged_; }
    /// Clears the mark of this node only (its keeper clears the subtree).
    void clearShapeChanged() { shapeChanged_ = false; }
    /// Clears the mark of this node and of every node below it.
    void clearShapeChangedBelow();

    // --- drawing
    /// Draws the node and its children: children of negative z first.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    /// This node as a sprite, or nullptr: a sprite batch asks of every node
    /// it draws each frame, and a virtual call is far cheaper than a
    /// dynamic_cast.
    virtual Sprite* asSprite() { return nullptr; }
    /// Draws this node alone with the given node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

protected:
    void sortChildrenIfNeeded() const;
    void updateAnchorInPoints();
    /// A transform setter's one step: the kept transform is made again and
    /// kept drawings of the subtree are marked.
    void transformChanged() {
        transformDirty_ = true;
        markShapeChanged();
    }
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchorPoint_;
    Vec2 anchorInPoints_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    int zOrder_ = 0;
    unsigned long orderOfArrival_ = 0;
    int tag_ = -1;
    std::string name_;
    void* userData_ = nullptr;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    bool running_ = false;
    // nodeToParentTransform(), made again when transformDirty_ is set.
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
    // See markShapeChanged().
    bool shapeChanged_ = true;
};

/// Tag value of a node that was never given one.
constexpr int kNodeTagInvalid = -1;

}  // namespace engine
