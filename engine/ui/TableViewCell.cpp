/*
 * Builds cells bound to no row yet and anchored at their lower left corner, so that corner lands
 * on the position set.
 */
#include "engine/ui/TableViewCell.h"

#include <new>

namespace engine {

TableViewCell* TableViewCell::create() {
    TableViewCell* cell = new (std::nothrow) TableViewCell();
    if (cell && cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

bool TableViewCell::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    idx_ = kInvalidIndex;
    return true;
}

}  // namespace engine
