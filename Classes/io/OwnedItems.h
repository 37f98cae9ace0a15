#pragma once

#include "Classes/io/DaoRecords.h"

/// What the player has bought: one entry per purchase, in purchase order,
/// stored in "ownedItems.proto" after each purchase. Main thread.
class OwnedItems {
public:
    static constexpr const char* kFileName = "ownedItems.proto";

    /// Loads the stored purchases; a missing or damaged file gives none.
    OwnedItems();
    OwnedItems(const OwnedItems&) = delete;
    OwnedItems& operator=(const OwnedItems&) = delete;
    virtual ~OwnedItems();

    /// Stores every purchase; false when the file was not written.
    virtual bool save();
    /// Records one purchase and stores the list.
    virtual void addItem(int type, int level);
    /// The number of purchases (not of types).
    virtual int getOwnedItemsCount();
    /// The highest level bought of `type`, or -1 when none was.
    virtual int maxOwnedLevelForType(int type);

    const dao::OwnedItemsDao& getRecord() const { return *record_; }

private:
    dao::OwnedItemsDao* record_;
};
