/*
 * Formats log lines and hands them to stderr and to up to two installed sinks, and turns message
 * boxes and failed assertions into error lines. The public log functions forward to write(), which
 * applies the threshold to stderr alone and does its output under one mutex. An assertion goes
 * through messageBox(), so it is logged and shown to the box observer before the assertion
 * listener hears of it.
 */
#include "engine/base/Log.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine {

namespace {
// Like the accessors below, a function-local static made on first use, so a line logged while
// another file's statics are being built finds it ready.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& logSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
std::function<void(LogLevel, const std::string&)>& levelSink() {
    static std::function<void(LogLevel, const std::string&)> sink;
    return sink;
}
std::function<void(const std::string&, const std::string&)>& boxObserver() {
    static std::function<void(const std::string&, const std::string&)> observer;
    return observer;
}

// An unset, empty or unknown value leaves the level at Warning, because parseLogLevel() writes
// `level` only on a match.
LogLevel thresholdFromEnvironment() {
    LogLevel level = LogLevel::Warning;
    const char* env = std::getenv("SKYKICK_LOG");
    if (env && *env) parseLogLevel(env, level);
    return level;
}

// The environment is read once, on the first call; later changes come through setLogThreshold().
// Atomic, as write() reads it before taking the mutex.
std::atomic<int>& threshold() {
    static std::atomic<int> value{static_cast<int>(thresholdFromEnvironment())};
    return value;
}

const char* prefixFor(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

void write(LogLevel level, const char* format, va_list args) {
    bool toStderr = static_cast<int>(level) >= threshold().load(std::memory_order_relaxed);
    // Nothing to do for a hidden line without a sink; the game logs a debug
    // line for every kick and pickup.
    {
        std::lock_guard<std::mutex> lock(logMutex());
        if (!toStderr && !logSink() && !levelSink()) return;
    }
    // Short lines are formatted on the stack: such lines must not touch the
    // heap. A sink gets a copy.
    constexpr size_t kStackLine = 512;
    char stackLine[kStackLine];
    std::vector<char> longLine;
    const char* line = stackLine;
    va_list copy;
    // Formatting uses up a va_list, so the first pass works on a copy and `args` stays fresh for a
    // second pass over a long line.
    va_copy(copy, args);
    int length = std::vsnprintf(stackLine, sizeof stackLine, format, copy);
    va_end(copy);
    // A formatting error still produces a line, with empty text.
    if (length < 0) {
        stackLine[0] = '\0';
        length = 0;
    } else if (static_cast<size_t>(length) >= sizeof stackLine) {
        // The returned length leaves out the terminator: 511 characters still fit the stack
        // buffer, while 512 need a heap buffer of 513 bytes.
        longLine.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(longLine.data(), longLine.size(), format, args);
        line = longLine.data();
    }
    // Held while the sinks run, which keeps lines whole and in one order. The mutex is not
    // recursive, so a sink must neither log nor install a sink itself.
    std::lock_guard<std::mutex> lock(logMutex());
    if (toStderr) std::fprintf(stderr, "skykick: %s%s\n", prefixFor(level), line);
    // Looked up again, since the mutex was free during formatting and a sink may have been set or
    // removed meanwhile.
    if (logSink() || levelSink()) {
        std::string text(line, static_cast<size_t>(length));
        if (logSink()) logSink()(text);
        if (levelSink()) levelSink()(level, text);
    }
}
}  // namespace

// A macro because va_start has to stand in the variadic function itself; it expects that
// function's last named parameter to be called `format`.
#define ENGINE_LOG_AT(level)      \
    va_list args;                 \
    va_start(args, format);       \
    write((level), format, args); \
    va_end(args)

void log(const char* format, ...) {
    ENGINE_LOG_AT(LogLevel::Debug);
}
void logDebug(const char* format, ...) {
    ENGINE_LOG_AT(LogLevel::Debug);
}
void logInfo(const char* format, ...) {
    ENGINE_LOG_AT(LogLevel::Info);
}
void logWarning(const char* format, ...) {
    ENGINE_LOG_AT(LogLevel::Warning);
}
void logError(const char* format, ...) {
    ENGINE_LOG_AT(LogLevel::Error);
}
void logAt(LogLevel level, const char* format, ...) {
    ENGINE_LOG_AT(level);
}

void logWarningOnce(const std::string& key, const char* format, ...) {
    static std::mutex keysMutex;
    static std::vector<std::string> keys;
    bool first;
    {
        // Search and insertion share one lock, so two threads with the same new key cannot both be
        // first. The lock ends before the line is written, and keys stay for the whole run.
        std::lock_guard<std::mutex> lock(keysMutex);
        first = std::find(keys.begin(), keys.end(), key) == keys.end();
        if (first) keys.push_back(key);
    }
    ENGINE_LOG_AT(first ? LogLevel::Warning : LogLevel::Debug);
}

#undef ENGINE_LOG_AT

void setLogThreshold(LogLevel level) {
    threshold() = static_cast<int>(level);
}

LogLevel getLogThreshold() {
    return static_cast<LogLevel>(threshold().load());
}

bool parseLogLevel(const std::string& name, LogLevel& level) {
    static const struct {
        const char* name;
        LogLevel level;
    } kLevels[] = {{"debug", LogLevel::Debug},
                   {"info", LogLevel::Info},
                   {"warning", LogLevel::Warning},
                   {"error", LogLevel::Error}};
    for (const auto& entry : kLevels) {
        if (strcasecmp(name.c_str(), entry.name) == 0) {
            level = entry.level;
            return true;
        }
    }
    return false;
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    logSink() = std::move(sink);
}

void setLevelLogSink(std::function<void(LogLevel, const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    levelSink() = std::move(sink);
}

void messageBox(const char* text, const char* title) {
    // The texts are passed as arguments, not as the format, so a percent sign in them is printed
    // as it stands. Null becomes empty text.
    logError("[%s] %s", title ? title : "", text ? text : "");
    if (boxObserver()) boxObserver()(text ? text : "", title ? title : "");
}

void setMessageBoxObserver(std::function<void(const std::string&, const std::string&)> observer) {
    boxObserver() = std::move(observer);
}

namespace {
void (*assertionListener)(const char* text) = nullptr;
}  // namespace

void assertionFailed(const char* message, const char* function, int line) {
    char text[1024];
    // Cuts the text to 1023 characters. The listener gets a pointer into this stack buffer and
    // must copy whatever it keeps.
    std::snprintf(text, sizeof text, "%s function:%s line:%d", message ? message : "", function,
                  line);
    messageBox(text, "Assert error");
    if (assertionListener) assertionListener(text);
}

void setAssertionListener(void (*listener)(const char* text)) { assertionListener = listener; }

}  // namespace engine
