/*
 * Turns touches into lines: a touch that begins makes a line and adds it to the surface's drawing,
 * moves feed it points, and an end or a cancel closes it. All steps share `currentLine_`, which is
 * retained and stays set after the stroke until the next touch replaces it. Lines come from the
 * owned factory if one is set, otherwise from `KvExtrudedLine`.
 */
#include "libs/kvdraw/KvLineTool.h"

#include <new>

#include "libs/kvdraw/KvDrawing.h"
#include "libs/kvdraw/KvDrawingSurface.h"
#include "libs/kvdraw/KvExtrudedLine.h"
#include "libs/kvdraw/KvLineFactory.h"
#include "libs/kvdraw/KvLineToolDelegate.h"

KvLineTool* KvLineTool::create() {
    KvLineTool* tool = new (std::nothrow) KvLineTool();
    if (tool && tool->init()) {
        tool->autorelease();
        return tool;
    }
    delete tool;
    return nullptr;
}

bool KvLineTool::init() {
    return KvDrawingTool::init();
}

KvLineTool::~KvLineTool() {
    delete lineFactory_;
    engine::releaseAndNull(currentLine_);
}

KvLineFactory* KvLineTool::getLineFactory() {
    return lineFactory_;
}

void KvLineTool::setLineFactory(KvLineFactory* factory) {
    // Setting the held factory again must not delete it, or the tool would keep a dangling
    // pointer.
    if (factory == lineFactory_) return;
    delete lineFactory_;
    lineFactory_ = factory;
}

KvLineToolDelegate* KvLineTool::getLineToolDelegate() {
    return lineToolDelegate_;
}
void KvLineTool::setLineToolDelegate(KvLineToolDelegate* delegate) {
    lineToolDelegate_ = delegate;
}

KvLine* KvLineTool::createLine() {
    if (lineFactory_) return lineFactory_->createLine();
    return KvExtrudedLine::create();
}

bool KvLineTool::touchBegan(engine::Touch*, const engine::Point&, float) {
    // Held by reference: a cleared drawing must not leave the stroke dangling.
    engine::assignRetained(currentLine_, createLine());
    // A factory may refuse the stroke with nullptr; returning false then leaves the drawing
    // untouched.
    if (!currentLine_ || !surface_ || !surface_->getDrawing()) return false;
    surface_->getDrawing()->addElement(currentLine_);
    return true;
}

void KvLineTool::touchMoved(engine::Touch*, const engine::Point& location, float time) {
    if (currentLine_) currentLine_->addPoint(location, time);
}

void KvLineTool::touchEnded(engine::Touch*, const engine::Point&, float) {
    finishStroke();
}

// A cancelled stroke ends like a finished one: the line is ended, not taken out of the drawing,
// and the delegate is told.
void KvLineTool::touchCancelled(engine::Touch*, const engine::Point&, float) {
    finishStroke();
}

void KvLineTool::finishStroke() {
    if (!currentLine_) return;
    // This extra reference keeps the line alive through the callback even if the delegate starts a
    // new stroke and so replaces `currentLine_`. The line is ended first, so the delegate receives
    // it finished.
    engine::RefPtr<KvLine> line(currentLine_);
    line->end();
    if (lineToolDelegate_) lineToolDelegate_->onLineEnded(line.get(), this);
}
