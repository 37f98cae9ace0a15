#pragma once

#include "engine/ui/TableView.h"

/// A table view that forgives a shaky finger: a touch counts as a tap on a
/// row when the finger travelled less than 10 points in all and the content
/// moved less than 1.5 points in its last step, instead of any movement
/// turning the tap into a scroll. The tap is reported to the delegate's
/// `tableCellTouched` when the finger lifts. Main thread.
class KvTableView : public engine::TableView {
public:
    /// A finger that travelled this far (points) is scrolling, not tapping.
    static constexpr float kTapTravelLimit = 10.f;
    /// A last scroll step this long (points) means the content is still moving.
    static constexpr float kTapScrollStepLimit = 1.5f;

    /// A table of `viewSize` points reading its rows from `source`, around
    /// `container` or, when nullptr, a container of its own.
    static KvTableView* create(engine::TableViewDataSource* source, const engine::Size& viewSize,
                               engine::Node* container = nullptr);

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

    /// Points the finger has travelled since the touch began.
    float getTravelled() const { return travelled_; }

private:
    float travelled_ = 0.f;
};
