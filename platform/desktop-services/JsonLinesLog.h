#pragma once

#include <string>
#include <utility>
#include <vector>

/// An append-only log of JSON objects, one a line, in the writable directory
/// ("analytics-log.jsonl"): what the desktop Google Analytics and Flurry
/// received. Main thread.
class JsonLinesLog {
public:
    static constexpr const char* kFileName = "analytics-log.jsonl";

    /// A member of the object: the value is written as a JSON string, or as
    /// a number when `number` is set.
    struct Field {
        std::string key;
        std::string value;
        bool number = false;
    };

    explicit JsonLinesLog(std::string directory);

    /// Appends {"time":<seconds>,"service":..,"call":.., fields...}; `nested`
    /// members go into a "parameters" object when not empty.
    void append(const std::string& service, const std::string& call,
                const std::vector<Field>& fields,
                const std::vector<std::pair<std::string, std::string>>& nested = {}) const;

    /// `text` as a JSON string literal, quotes included.
    static std::string quote(const std::string& text);

private:
    std::string path_;
};
