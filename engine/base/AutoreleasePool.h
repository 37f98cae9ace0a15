#pragma once

#include <vector>

namespace engine {

class Ref;

/// Holds objects handed over by `Ref::autorelease()` and releases each once
/// when drained. The director drains the pool after every frame. An object
/// autoreleased while the pool drains goes into the next drain.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    void drain();
    size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

}  // namespace engine
