/*
 * Keeps the purchase list in a protobuf record that is loaded on construction and rewritten whole
 * after each addition.
 */
#include "Classes/io/OwnedItems.h"

#include <algorithm>

#include "Classes/io/RecordFile.h"

OwnedItems::OwnedItems() : record_(new dao::OwnedItemsDao()) { parseFromFile(kFileName, *record_); }

OwnedItems::~OwnedItems() { delete record_; }

bool OwnedItems::save() { return serializeToFile(kFileName, *record_); }

void OwnedItems::addItem(int type, int level) {
    dao::OwnedItem* item = record_->add_owneditems();
    item->set_type(type);
    item->set_level(level);
    // If the write fails, the purchase stays in memory and the next successful save stores it.
    save();
}

int OwnedItems::getOwnedItemsCount() { return record_->owneditems_size(); }

int OwnedItems::maxOwnedLevelForType(int type) {
    // Starting from -1 also ignores negative levels a damaged list might hold.
    int best = -1;
    for (const dao::OwnedItem& item : record_->owneditems())
        if (item.type() == type) best = std::max(best, item.level());
    // Purchases of levels 0, 1 and 2 give 2.
    return best;
}
