#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine {

/// One value of an XML property list (Apple's plist format): a string,
/// number, boolean, dictionary or array. Dates and data are kept as text.
struct PropertyList {
    enum class Type { String, Integer, Real, Boolean, Dictionary, Array };

    /// Deepest nesting accepted; deeper documents are refused.
    static constexpr int kMaxDepth = 64;

    Type type = Type::String;
    std::string string;
    double number = 0.0;
    bool boolean = false;
    std::map<std::string, PropertyList> dictionary;
    std::vector<PropertyList> array;

    /// Parses a document held in memory; false (with a reason in `error`)
    /// when it is not well-formed XML, has no top-level value, or nests too deep.
    static bool parse(const char* data, size_t size, PropertyList& out, std::string* error = nullptr);

    /// The entry `key` of a dictionary, or nullptr.
    const PropertyList* find(const std::string& key) const;
    bool isDictionary() const { return type == Type::Dictionary; }
    /// The value as text (numbers and booleans printed), for string fields.
    std::string asString() const;
    double asNumber() const;
    bool asBool() const;
};

}  // namespace engine
