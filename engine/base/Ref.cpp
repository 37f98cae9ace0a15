/*
 * Implements reference counting together with the pool that postpones releases: autorelease()
 * queues an object, and drain() later drops one reference for each entry.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

Ref::Ref() : referenceCount_(1) {}

Ref::~Ref() = default;

void Ref::retain() { ++referenceCount_; }

void Ref::release() {
    ENGINE_ASSERT(referenceCount_ > 0, "release of a dead object");
    // The assertion lets execution go on, so without this return the unsigned count would wrap
    // around.
    if (referenceCount_ == 0) return;
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

void Ref::update(float) {}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

// Duplicates are kept: an object added twice is released twice.
void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    // Swap first so releases that autorelease again land in the next drain.
    draining_.swap(objects_);
    for (Ref* object : draining_) object->release();
    draining_.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
    for (const Ref* o : objects_)
        if (o == object) return true;
    return false;
}

}  // namespace engine
