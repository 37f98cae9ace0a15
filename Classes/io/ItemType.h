#pragma once

#include <utility>
#include <vector>

/// One upgrade type: its id and its ladder of levels in level order. Owns the
/// items and deletes them with itself. Movable, not copyable.
template <class T>
class ItemType {
public:
    explicit ItemType(int typeId) : typeId_(typeId) {}
    ItemType(const ItemType&) = delete;
    ItemType& operator=(const ItemType&) = delete;
    ItemType(ItemType&& other) noexcept : typeId_(other.typeId_), items_(std::move(other.items_)) {
        other.items_.clear();
    }
    ItemType& operator=(ItemType&& other) noexcept {
        if (this != &other) {
            deleteItems();
            typeId_ = other.typeId_;
            items_ = std::move(other.items_);
            other.items_.clear();
        }
        return *this;
    }
    virtual ~ItemType() { deleteItems(); }

    int getTypeId() const { return typeId_; }
    /// The levels, level 0 first.
    const std::vector<T*>& getItems() const { return items_; }
    /// Takes ownership of `item`, appended as the next level.
    void append(T* item) { items_.push_back(item); }

private:
    void deleteItems() {
        for (T* item : items_) delete item;
        items_.clear();
    }

    int typeId_;
    std::vector<T*> items_;
};
