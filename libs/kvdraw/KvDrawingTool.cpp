/*
 * Ties a tool to the surface that uses it and shows the tool only during that use; the base touch
 * handlers take no stroke.
 */
#include "libs/kvdraw/KvDrawingTool.h"

void KvDrawingTool::startUsingOnSurface(KvDrawingSurface* surface) {
    surface_ = surface;
    setVisible(true);
}

void KvDrawingTool::endUsingOnSurface(KvDrawingSurface*) {
    // Cleared whichever surface asks; the argument is not compared.
    surface_ = nullptr;
    setVisible(false);
}

bool KvDrawingTool::touchBegan(engine::Touch*, const engine::Point&, float) {
    return false;
}
void KvDrawingTool::touchMoved(engine::Touch*, const engine::Point&, float) {}
void KvDrawingTool::touchEnded(engine::Touch*, const engine::Point&, float) {}
void KvDrawingTool::touchCancelled(engine::Touch*, const engine::Point&, float) {}
