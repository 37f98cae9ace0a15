#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

/// A reference-counted string, for string values kept in arrays and
/// dictionaries (analytics parameters, "%d" numbers).
class String : public Ref {
public:
    static String* create(const std::string& text);
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const std::string& getString() const { return text_; }
    const char* getCString() const { return text_.c_str(); }
    int intValue() const;
    float floatValue() const;

private:
    explicit String(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

/// Map from string keys to retained objects, kept in key order.
class Dictionary : public Ref {
public:
    static Dictionary* create();
    ~Dictionary() override;

    void setObject(Ref* object, const std::string& key);
    Ref* objectForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    size_t count() const { return objects_.size(); }
    const std::map<std::string, Ref*>& data() const { return objects_; }

private:
    Dictionary() = default;
    std::map<std::string, Ref*> objects_;
};

}  // namespace engine
