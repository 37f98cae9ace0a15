#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

/// A set of pointers kept as a sorted list: lookups are binary searches, and
/// inserting and erasing allocate nothing once the list has held as many
/// pointers (erasing keeps the capacity). For sets that change every frame
/// in play, such as the paused targets of the scheduler and the action
/// manager (a pooled item paused and resumed each time it leaves and rejoins
/// the tree). Not thread-safe.
template <class T>
class FlatPointerSet {
public:
    /// False when `p` was already there.
    bool insert(const T* p) {
        auto it = std::lower_bound(items_.begin(), items_.end(), p);
        if (it != items_.end() && *it == p) return false;
        items_.insert(it, p);
        return true;
    }
    /// False when `p` was not there.
    bool erase(const T* p) {
        auto it = std::lower_bound(items_.begin(), items_.end(), p);
        if (it == items_.end() || *it != p) return false;
        items_.erase(it);
        return true;
    }
    bool contains(const T* p) const { return std::binary_search(items_.begin(), items_.end(), p); }
    void clear() { items_.clear(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

private:
    std::vector<const T*> items_;
};

}  // namespace engine
