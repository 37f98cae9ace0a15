#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A row of a `TableView`. The table places it with its lower left corner at
/// the row's offset and tells it its row index; off-screen cells are kept for
/// reuse with the invalid index.
class TableViewCell : public Node {
public:
    static constexpr unsigned int kInvalidIndex = 0xffffffffu;

    static TableViewCell* create();
    bool init() override;

    unsigned int getIdx() const { return idx_; }
    void setIdx(unsigned int idx) { idx_ = idx; }
    /// Forgets the row (called when the cell goes to the reuse queue).
    virtual void reset() { idx_ = kInvalidIndex; }

private:
    unsigned int idx_ = kInvalidIndex;
};

}  // namespace engine
