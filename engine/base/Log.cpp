#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& logSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
std::function<void(const std::string&, const std::string&)>& boxObserver() {
    static std::function<void(const std::string&, const std::string&)> observer;
    return observer;
}
}  // namespace

void log(const char* format, ...) {
    // Short lines are formatted on the stack: the game logs a line for every
    // kick and pickup, and those must not touch the heap. A sink gets a copy.
    constexpr size_t kStackLine = 512;
    char stackLine[kStackLine];
    std::vector<char> longLine;
    const char* line = stackLine;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(stackLine, sizeof stackLine, format, copy);
    va_end(copy);
    if (length < 0) {
        stackLine[0] = '\0';
        length = 0;
    } else if (static_cast<size_t>(length) >= sizeof stackLine) {
        longLine.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(longLine.data(), longLine.size(), format, args);
        line = longLine.data();
    }
    va_end(args);
    std::lock_guard<std::mutex> lock(logMutex());
    std::fprintf(stderr, "skykick: %s\n", line);
    if (logSink()) logSink()(std::string(line, static_cast<size_t>(length)));
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    logSink() = std::move(sink);
}

void messageBox(const char* text, const char* title) {
    log("[%s] %s", title ? title : "", text ? text : "");
    if (boxObserver()) boxObserver()(text ? text : "", title ? title : "");
}

void setMessageBoxObserver(std::function<void(const std::string&, const std::string&)> observer) {
    boxObserver() = std::move(observer);
}

void assertionFailed(const char* message, const char* function, int line) {
    char text[1024];
    std::snprintf(text, sizeof text, "%s function:%s line:%d", message ? message : "", function,
                  line);
    messageBox(text, "Assert error");
}

}  // namespace engine
