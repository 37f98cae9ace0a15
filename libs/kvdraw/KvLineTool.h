#pragma once

#include "libs/kvdraw/KvDrawingTool.h"

class KvLine;
class KvLineFactory;
class KvLineToolDelegate;

/// The drawing tool that turns every stroke into a new line of the surface's
/// drawing. The touch's first location starts the line but is not a point
/// of it; every move adds one.
///
/// Ownership: the tool owns its line factory (deleted when replaced or with
/// the tool) and holds a reference to the line of the current or last
/// stroke; the delegate is not owned. Main thread only.
class KvLineTool : public KvDrawingTool {
public:
    /// A new tool that makes `KvExtrudedLine`s; autoreleased.
    static KvLineTool* create();
    ~KvLineTool() override;

    virtual KvLineFactory* getLineFactory();
    /// Takes ownership of f; the factory held before is deleted (unless it is f).
    virtual void setLineFactory(KvLineFactory* factory);
    virtual KvLineToolDelegate* getLineToolDelegate();
    virtual void setLineToolDelegate(KvLineToolDelegate* delegate);
    /// The factory's line, or a new `KvExtrudedLine` without a factory.
    virtual KvLine* createLine();

    bool touchBegan(engine::Touch* touch, const engine::Point& location, float time) override;
    void touchMoved(engine::Touch* touch, const engine::Point& location, float time) override;
    void touchEnded(engine::Touch* touch, const engine::Point& location, float time) override;
    void touchCancelled(engine::Touch* touch, const engine::Point& location, float time) override;

    /// The line of the current or last stroke, or nullptr.
    KvLine* getCurrentLine() const { return currentLine_; }

protected:
    KvLineTool() = default;
    bool init() override;

private:
    void finishStroke();

    KvLineFactory* lineFactory_ = nullptr;
    KvLineToolDelegate* lineToolDelegate_ = nullptr;
    KvLine* currentLine_ = nullptr;
};
