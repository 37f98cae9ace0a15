#pragma once

#include <vector>

#include "Classes/io/ItemType.h"
#include "Classes/io/OwnedItems.h"

/// The upgrade catalogue (one ladder per type, in type-id order) and the
/// player's purchases. The active element of a type is the highest level
/// bought; the purchasable one is the level after it. Owns the types, their
/// items and the `OwnedItems`. Main thread.
template <class T>
class ItemInventory {
public:
    /// Creates `typeCount` empty types with ids 0 .. typeCount - 1 and loads
    /// the purchases.
    explicit ItemInventory(int typeCount) : ownedItems_(new OwnedItems()) {
        for (int id = 0; id < typeCount; ++id) types_.emplace_back(id);
    }
    ItemInventory(const ItemInventory&) = delete;
    ItemInventory& operator=(const ItemInventory&) = delete;

    /// How many types have a purchasable level priced at most `coins`.
    virtual int getNumberOfBuyableTypesWithCoins(int coins) {
        int count = 0;
        for (const ItemType<T>& type : types_) {
            T* next = getPurchasableElementForType(type.getTypeId());
            if (next && next->getPrice() <= coins) ++count;
        }
        return count;
    }

    virtual ~ItemInventory() { delete ownedItems_; }

    /// The type ids in order (0, 1, 2, 3).
    virtual std::vector<int> getItemTypeList() {
        std::vector<int> ids;
        for (const ItemType<T>& type : types_) ids.push_back(type.getTypeId());
        return ids;
    }

    /// The number of levels of `type` (not the highest index); 0 for an
    /// unknown type.
    virtual int getMaxLevelForItemType(int type) {
        const ItemType<T>* t = findType(type);
        return t ? static_cast<int>(t->getItems().size()) : 0;
    }

    /// The highest level bought of `type`, or nullptr when none was. A stored
    /// level beyond the ladder (a list from another build) gives the top level.
    virtual T* getActiveElementForType(int type) {
        const ItemType<T>* t = findType(type);
        if (!t || t->getItems().empty()) return nullptr;
        int owned = ownedItems_->maxOwnedLevelForType(type);
        if (owned < 0) return nullptr;
        int top = static_cast<int>(t->getItems().size()) - 1;
        return t->getItems()[static_cast<size_t>(owned < top ? owned : top)];
    }

    /// The next level to buy of `type` (level 0 when none is owned), or
    /// nullptr when the top level is owned or the type is unknown.
    virtual T* getPurchasableElementForType(int type) {
        const ItemType<T>* t = findType(type);
        if (!t) return nullptr;
        long next = static_cast<long>(ownedItems_->maxOwnedLevelForType(type)) + 1;
        if (next >= static_cast<long>(t->getItems().size())) return nullptr;
        return t->getItems()[static_cast<size_t>(next)];
    }

    virtual OwnedItems* getOwnedItems() const { return ownedItems_; }

    /// Appends `item` to `type` as its next level, setting the item's type and
    /// level. Takes ownership; an item for an unknown type is deleted.
    virtual void addItemForType(T* item, int type) {
        ItemType<T>* t = findType(type);
        if (!t) {
            delete item;
            return;
        }
        item->setType(type);
        item->setLevel(static_cast<int>(t->getItems().size()));
        t->append(item);
    }

protected:
    ItemType<T>* findType(int type) {
        if (type < 0 || type >= static_cast<int>(types_.size())) return nullptr;
        return &types_[static_cast<size_t>(type)];
    }

    std::vector<ItemType<T>> types_;
    OwnedItems* ownedItems_;
};
