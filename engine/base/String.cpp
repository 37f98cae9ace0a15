/*
 * Builds autoreleased strings, reads numbers from them, and keeps a string-keyed map that owns one
 * reference to each object stored in it. Both create functions of the string and that of the map
 * return objects already autoreleased, so a caller that keeps one must retain it. The map retains
 * on insertion and releases on replacement, removal and destruction.
 */
#include "engine/base/String.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {

String* String::create(const std::string& text) {
    String* s = new String(text);
    s->autorelease();
    return s;
}

String* String::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // vsnprintf uses up the list it reads, so the measuring pass takes the copy and the writing
    // pass the original.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    return create(text);
}

// atoi's and atof's readings (the leading number, 0 for none), saturated
// where theirs are undefined (a number beyond the type's range).
int String::intValue() const {
    long long n = std::strtoll(text_.c_str(), nullptr, 10);
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}
float String::floatValue() const {
    double n = std::strtod(text_.c_str(), nullptr);
    if (std::isnan(n)) return 0.f;
    return n > FLT_MAX ? FLT_MAX : n < -FLT_MAX ? -FLT_MAX : static_cast<float>(n);
}

Dictionary* Dictionary::create() {
    Dictionary* d = new Dictionary();
    d->autorelease();
    return d;
}

Dictionary::~Dictionary() { removeAllObjects(); }

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) return;
    // Retained before the old value is released, so storing the same object again under its key
    // cannot destroy it.
    object->retain();
    auto it = objects_.find(key);
    if (it != objects_.end()) {
        it->second->release();
        it->second = object;
    } else {
        objects_.emplace(key, object);
    }
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = objects_.find(key);
    return it == objects_.end() ? nullptr : it->second;
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto it = objects_.find(key);
    if (it == objects_.end()) return;
    Ref* o = it->second;
    // The entry goes before the release, so a destructor run by it no longer finds the object
    // here.
    objects_.erase(it);
    o->release();
}

void Dictionary::removeAllObjects() {
    // Emptied by the swap first, so releases that call back into this dictionary do not disturb
    // the loop.
    std::map<std::string, Ref*> items;
    items.swap(objects_);
    for (auto& kv : items) kv.second->release();
}

}  // namespace engine
