/*
 * Converts XML text into a tree of PropertyList values that owns its data, so the tinyxml2
 * document can go once parse() returns. parse() finds the top-level element and gives it to
 * readValue(), which handles scalars itself and recurses for containers, through readDictionary()
 * for key and value pairs. The first error ends the whole walk. Afterwards find() and the as...()
 * methods read the tree, converting between types instead of failing.
 */
#include "engine/sprite/PropertyList.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

bool readValue(const tinyxml2::XMLElement* element, PropertyList& out, int depth, std::string* error);

bool readDictionary(const tinyxml2::XMLElement* element, PropertyList& out, int depth, std::string* error) {
    out.type = PropertyList::Type::Dictionary;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (std::strcmp(child->Name(), "key") != 0) continue;  // stray values are skipped
        const char* key = child->GetText();
        const tinyxml2::XMLElement* value = child->NextSiblingElement();
        // A key with nothing after it ends the dictionary without an error; the pairs read so far
        // are kept.
        if (!value) break;
        PropertyList entry;
        if (!readValue(value, entry, depth + 1, error)) return false;
        // A repeated key replaces the earlier value, and an empty key element is stored under "".
        out.dictionary[key ? key : ""] = std::move(entry);
        // Moves on to the value, so the loop's own step lands on the element after it, the next
        // key.
        child = value;
    }
    return true;
}

bool readValue(const tinyxml2::XMLElement* element, PropertyList& out, int depth, std::string* error) {
    // The top-level value has depth 0, so depth 64 is still read and 65 is refused. This bounds
    // the recursion.
    if (depth > PropertyList::kMaxDepth) {
        if (error) *error = "nested too deep";
        return false;
    }
    const char* name = element->Name();
    const char* text = element->GetText();
    if (std::strcmp(name, "dict") == 0) return readDictionary(element, out, depth, error);
    if (std::strcmp(name, "array") == 0) {
        out.type = PropertyList::Type::Array;
        for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            PropertyList item;
            if (!readValue(child, item, depth + 1, error)) return false;
            out.array.push_back(std::move(item));
        }
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out.type = PropertyList::Type::Boolean;
        out.boolean = name[0] == 't';
        return true;
    }
    if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
        out.type = name[0] == 'i' ? PropertyList::Type::Integer : PropertyList::Type::Real;
        // Text that is no number gives 0. The original spelling is kept beside it, so asString()
        // returns "1.50" as written.
        out.number = text ? std::strtod(text, nullptr) : 0.0;
        out.string = text ? text : "";
        return true;
    }
    // string, date, data and anything unknown: kept as text.
    out.type = PropertyList::Type::String;
    out.string = text ? text : "";
    return true;
}

}  // namespace

bool PropertyList::parse(const char* data, size_t size, PropertyList& out, std::string* error) {
    // Drops whatever the caller's object held. If a nested value fails later, `out` may be left
    // partly filled, so use it only after a true result.
    out = PropertyList();
    if (!data || size == 0) {
        if (error) *error = "empty";
        return false;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        if (error) *error = doc.ErrorStr() ? doc.ErrorStr() : "malformed XML";
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    // The plist wrapper is optional: a bare dict at the top is read the same way.
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (!root) {
        if (error) *error = "no value";
        return false;
    }
    return readValue(root, out, 0, error);
}

// The pointer leads into this object's own map, so it must not outlive the tree or the removal of
// that entry.
const PropertyList* PropertyList::find(const std::string& key) const {
    if (type != Type::Dictionary) return nullptr;
    auto it = dictionary.find(key);
    return it == dictionary.end() ? nullptr : &it->second;
}

std::string PropertyList::asString() const {
    if (type == Type::Boolean) return boolean ? "true" : "false";
    // Empty for dictionaries and arrays, whose text is never set by the parser.
    return string;
}

double PropertyList::asNumber() const {
    if (type == Type::Integer || type == Type::Real) return number;
    if (type == Type::Boolean) return boolean ? 1.0 : 0.0;
    if (type == Type::String) return std::strtod(string.c_str(), nullptr);
    return 0.0;
}

// Strings match by exact spelling, numbers by being nonzero: the integer 2 is true, but the string
// "2" is false.
bool PropertyList::asBool() const {
    if (type == Type::Boolean) return boolean;
    if (type == Type::String) return string == "true" || string == "1" || string == "YES";
    return asNumber() != 0.0;
}

}  // namespace engine
