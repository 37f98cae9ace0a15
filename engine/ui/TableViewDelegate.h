#pragma once

#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

/// Told of taps on a table's cells, and of its scrolling. Not owned.
class TableViewDelegate : public ScrollViewDelegate {
public:
    /// A tap ended on the cell (the finger did not move in between).
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    /// A finger went down on the cell.
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    /// The finger left the cell without a tap.
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
};

}  // namespace engine
