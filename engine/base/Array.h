#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace engine {

/// Ordered list of retained objects. Appending retains; removing releases.
class Array : public Ref {
public:
    static Array* create();
    static Array* createWithCapacity(size_t capacity);
    ~Array() override;

    void addObject(Ref* object);
    void addObjectsFromArray(const Array* other);
    void insertObject(Ref* object, size_t index);
    size_t count() const { return objects_.size(); }
    Ref* objectAtIndex(size_t index) const { return index < objects_.size() ? objects_[index] : nullptr; }
    Ref* lastObject() const { return objects_.empty() ? nullptr : objects_.back(); }
    bool containsObject(const Ref* object) const;
    long indexOfObject(const Ref* object) const;
    /// Releases the last object (which dies here if nothing else holds it).
    void removeLastObject();
    void removeObject(Ref* object);
    void removeObjectAtIndex(size_t index);
    void removeAllObjects();

    auto begin() const { return objects_.begin(); }
    auto end() const { return objects_.end(); }
    const std::vector<Ref*>& data() const { return objects_; }

private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
