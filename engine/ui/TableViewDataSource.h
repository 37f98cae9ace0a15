#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class TableView;
class TableViewCell;

/// Supplies a table's rows. Not owned by the table; main thread only.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    /// The size of every cell, in points.
    virtual Size cellSizeForTable(TableView* table) = 0;
    /// The cell showing row `index`: a dequeued one (`TableView::dequeueCell`)
    /// or a new autoreleased one. The table retains it.
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned int index) = 0;
    virtual unsigned int numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace engine
