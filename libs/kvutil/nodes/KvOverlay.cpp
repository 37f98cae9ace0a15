/*
 * Asks the director for the overlay on each call instead of caching it, and creates one when none
 * is set.
 */
#include "libs/kvutil/nodes/KvOverlay.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

engine::Node* KvOverlay::shared() {
    engine::Director* director = engine::Director::getInstance();
    if (engine::Node* overlay = director->getOverlayNode()) return overlay;
    engine::Node* overlay = engine::Node::create();
    director->setOverlayNode(overlay);
    return overlay;
}
