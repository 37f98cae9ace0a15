#pragma once

#include <string>
#include <utility>
#include <vector>

/// An append-only log of JSON objects, one a line, in the writable directory
/// ("analytics-log.jsonl"): what the desktop Google Analytics and Flurry
/// received. It never grows past its size limit (1 MiB): a line that would
/// take it past the limit first moves the log to "analytics-log.jsonl.1"
/// (replacing the previous one), so at most two files are kept. Main thread.
class JsonLinesLog {
public:
    static constexpr const char* kFileName = "analytics-log.jsonl";
    static constexpr const char* kPreviousSuffix = ".1";
    static constexpr long kDefaultMaxBytes = 1L << 20;

    /// A member of the object: the value is written as a JSON string, or as
    /// a number when `number` is set.
    struct Field {
        std::string key;
        std::string value;
        bool number = false;
    };

    explicit JsonLinesLog(std::string directory, long maxBytes = kDefaultMaxBytes);

    /// Appends {"time":<seconds>,"service":..,"call":.., fields...}; `nested`
    /// members go into a "parameters" object when not empty.
    void append(const std::string& service, const std::string& call,
                const std::vector<Field>& fields,
                const std::vector<std::pair<std::string, std::string>>& nested = {}) const;

    /// `text` as a JSON string literal, quotes included.
    static std::string quote(const std::string& text);

private:
    /// Moves a full log aside before `lineBytes` more are appended.
    void rotateIfFull(size_t lineBytes) const;
    std::string path_;
    long maxBytes_;
};
