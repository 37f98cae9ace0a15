/*
 * Writes each call as one complete JSON object on a line of its own. append builds the whole line
 * in memory, lets rotateIfFull move a full log aside, and only then adds the line to the file. The
 * file is not kept open, so copies of the object can write to the same log.
 */
#include "platform/desktop-services/JsonLinesLog.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/SafeFile.h"

JsonLinesLog::JsonLinesLog(std::string directory, long maxBytes)
    : path_(std::move(directory)), maxBytes_(maxBytes) {
    if (!path_.empty() && path_.back() != '/') path_ += '/';
    path_ += kFileName;
}

std::string JsonLinesLog::quote(const std::string& text) {
    std::string out = "\"";
    // Read as unsigned, so the bytes of UTF-8 text are not taken for negative values below 0x20;
    // they pass through unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

void JsonLinesLog::append(const std::string& service, const std::string& call,
                          const std::vector<Field>& fields,
                          const std::vector<std::pair<std::string, std::string>>& nested) const {
    std::string line = "{\"time\":" + std::to_string(static_cast<long long>(engine::wallClockNow())) +
                       ",\"service\":" + quote(service) + ",\"call\":" + quote(call);
    // A number's text goes in as it stands, so the caller must supply valid JSON.
    for (const Field& f : fields)
        line += "," + quote(f.key) + ":" + (f.number ? f.value : quote(f.value));
    if (!nested.empty()) {
        line += ",\"parameters\":{";
        for (size_t i = 0; i < nested.size(); ++i)
            line += (i ? "," : "") + quote(nested[i].first) + ":" + quote(nested[i].second);
        line += "}";
    }
    line += "}\n";
    // Must come before the append, with the line break counted in the size.
    rotateIfFull(line.size());
    // A link placed at the log's name is not followed (the append is refused
    // and logged there).
    engine::appendToFile(path_, line);
}

void JsonLinesLog::rotateIfFull(size_t lineBytes) const {
    struct stat st {};
    // Only a plain file of ours is moved; anything else is left to the
    // append, which refuses it.
    if (lstat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return;
    // A line that exactly reaches the limit still fits: with 1048500 bytes in the file and the
    // default limit of 1048576, 76 more stay and 77 move the log.
    if (static_cast<long long>(st.st_size) + static_cast<long long>(lineBytes) <= maxBytes_) return;
    const std::string previous = path_ + kPreviousSuffix;
    // rename replaces the previous file (or a link there) without following it.
    if (std::rename(path_.c_str(), previous.c_str()) != 0)
        engine::logWarning("analytics log: cannot move %s aside: %s", path_.c_str(), std::strerror(errno));
}
