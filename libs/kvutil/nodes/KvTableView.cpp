#include "libs/kvutil/nodes/KvTableView.h"

#include <new>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDelegate.h"

KvTableView* KvTableView::create(engine::TableViewDataSource* source, const engine::Size& viewSize,
                                 engine::Node* container) {
    KvTableView* table = new (std::nothrow) KvTableView();
    if (table && table->initWithViewSize(viewSize, container)) {
        table->setDataSource(source);
        table->autorelease();
        return table;
    }
    delete table;
    return nullptr;
}

bool KvTableView::touchBegan(engine::Touch* touch) {
    travelled_ = 0.f;
    return TableView::touchBegan(touch);
}

void KvTableView::touchMoved(engine::Touch* touch) {
    if (containsTouch(touch) && !touches_.empty())
        travelled_ += convertTouchToNodeSpace(touches_.front()).distance(touchPoint_);
    ScrollView::touchMoved(touch);
}

void KvTableView::touchEnded(engine::Touch* touch) {
    // The table's own rule (any movement cancels the tap) is not used; its
    // highlight is dropped so it does not linger.
    unhighlightTouchedCell();
    // A hidden view reports no tap, but the touch still leaves the view:
    // a stale entry would make the next finger a zoom.
    if (isVisibleOnStage() && containsTouch(touch)) {
        float step = getScrollDistance().length();
        engine::log("Scroll [%f,%f]", step, travelled_);
        if (touches_.size() == 1 && travelled_ < kTapTravelLimit && step < kTapScrollStepLimit &&
            container_) {
            engine::Vec2 point = container_->convertTouchToNodeSpace(touch);
            if (getVerticalFillOrder() == FillOrder::TopDown) point.y -= cellSize().height;
            engine::TableViewCell* cell = cellAtOffset(point);
            if (cell && tableDelegate_) {
                // The delegate may reload the rows or leave the screen.
                retain();
                cell->retain();
                tableDelegate_->tableCellTouched(this, cell);
                cell->release();
                release();
            }
        }
    }
    retain();
    ScrollView::touchEnded(touch);
    travelled_ = 0.f;
    release();
}

void KvTableView::touchCancelled(engine::Touch* touch) {
    unhighlightTouchedCell();
    ScrollView::touchCancelled(touch);
    travelled_ = 0.f;
}
