/*
 * Keeps a list of reference-counted objects, holding one reference for each entry, so an object
 * added twice is retained twice. Null objects are ignored, and removing at an index out of range
 * does nothing.
 */
#include "engine/base/Array.h"

namespace engine {

Array* Array::create() { return createWithCapacity(0); }

Array* Array::createWithCapacity(size_t capacity) {
    Array* a = new Array();
    a->objects_.reserve(capacity);
    // The creation reference goes to the autorelease pool, so a caller that keeps the array past
    // the next drain must retain it.
    a->autorelease();
    return a;
}

Array::~Array() { removeAllObjects(); }

void Array::addObject(Ref* object) {
    if (!object) return;
    object->retain();
    objects_.push_back(object);
}

void Array::addObjectsFromArray(const Array* other) {
    if (!other) return;
    // Copy first: `other` may be this array.
    std::vector<Ref*> items = other->objects_;
    for (Ref* o : items) addObject(o);
}

void Array::insertObject(Ref* object, size_t index) {
    if (!object) return;
    // An index past the end appends.
    if (index > objects_.size()) index = objects_.size();
    object->retain();
    objects_.insert(objects_.begin() + static_cast<long>(index), object);
}

bool Array::containsObject(const Ref* object) const { return indexOfObject(object) >= 0; }

long Array::indexOfObject(const Ref* object) const {
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i] == object) return static_cast<long>(i);
    return -1;
}

void Array::removeLastObject() {
    if (objects_.empty()) return;
    Ref* o = objects_.back();
    objects_.pop_back();
    // Released only once it is off the list, since this may destroy the object and run code that
    // looks at the array.
    o->release();
}

void Array::removeObject(Ref* object) {
    long i = indexOfObject(object);
    if (i >= 0) removeObjectAtIndex(static_cast<size_t>(i));
}

void Array::removeObjectAtIndex(size_t index) {
    if (index >= objects_.size()) return;
    Ref* o = objects_[index];
    objects_.erase(objects_.begin() + static_cast<long>(index));
    o->release();
}

void Array::removeAllObjects() {
    std::vector<Ref*> items;
    // Emptied before the releases, so a destructor that reaches back into this array finds it
    // empty and cannot disturb the loop.
    items.swap(objects_);
    for (Ref* o : items) o->release();
}

}  // namespace engine
