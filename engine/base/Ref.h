#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace engine {

/// Base of every reference-counted object: nodes, actions, textures, payload
/// wrappers and services that the scheduler drives.
///
/// Ownership: `new` gives a count of 1 held by the caller. `retain()` adds a
/// holder, `release()` drops one and deletes the object at 0. `autorelease()`
/// hands the caller's reference to the current pool, which releases it when it
/// is drained at the end of the frame. Main thread only.
class Ref {
public:
    virtual ~Ref();

    void retain();
    void release();
    /// Puts one release into the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

    /// Per-frame step for scheduler targets, with the elapsed seconds.
    virtual void update(float dt);

protected:
    Ref();
    Ref(const Ref&) : referenceCount_(1) {}
    Ref& operator=(const Ref&) { return *this; }

private:
    unsigned int referenceCount_;
};

/// Retains `next`, releases `current`, stores `next`; a no-op when they are the
/// same object. The setter convention of the whole code base.
template <class T, class U>
void assignRetained(T*& current, U* next) {
    if (current == next) return;
    if (next) next->retain();
    if (current) current->release();
    current = next;
}

template <class T>
void releaseAndNull(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

/// Owning handle for engine-internal code: retains on copy, releases on reset.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { releaseAndNull(p_); }

private:
    T* p_ = nullptr;
};

}  // namespace engine

/// The `create()` convention: allocate, run `init()`, hand back autoreleased,
/// or nullptr when `init()` fails.
#define ENGINE_CREATE_FUNC(Type)                       \
    static Type* create() {                            \
        Type* object = new (std::nothrow) Type();      \
        if (object && object->init()) {                \
            object->autorelease();                     \
            return object;                             \
        }                                              \
        delete object;                                 \
        return nullptr;                                \
    }
