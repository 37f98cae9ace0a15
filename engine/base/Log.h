#pragma once

#include <functional>
#include <string>

namespace engine {

/// How much a log line matters. A player's terminal shows warnings and
/// errors; debug and info lines are for developers (--verbose).
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// Writes one formatted debug line (printf format) to the log. Every line
/// goes to the sink tests install; stderr shows it only when its level is at
/// or above the threshold. Any thread (lines are written whole).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// A warning the first time for `key` in this run, a debug line after: a
/// failure that repeats at every save is reported once.
void logWarningOnce(const std::string& key, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

/// The lowest level stderr shows. Warning by default; the environment
/// variable SKYKICK_LOG (debug, info, warning, error) sets it at start.
void setLogThreshold(LogLevel level);
LogLevel getLogThreshold();
/// "debug", "info", "warning" or "error" (any case) into `level`; false otherwise.
bool parseLogLevel(const std::string& name, LogLevel& level);

/// Receives every log line, whatever its level, without its newline;
/// nullptr restores stderr only.
void setLogSink(std::function<void(const std::string&)> sink);
/// The same with the line's level.
void setLevelLogSink(std::function<void(LogLevel, const std::string&)> sink);

/// The engine's message box. It never blocks: the text is logged as an error
/// and handed to the message-box observer (tests install one), and execution
/// continues.
void messageBox(const char* text, const char* title);

/// Receives (text, title) of every message box; nullptr removes it.
void setMessageBoxObserver(std::function<void(const std::string&, const std::string&)> observer);

/// Shows the assertion box: title "Assert error", text "%s function:%s line:%d".
void assertionFailed(const char* message, const char* function, int line);

/// Called with the box's text on every failed assertion (the crash report
/// writes up the first one); nullptr removes it. Main thread.
void setAssertionListener(void (*listener)(const char* text));

}  // namespace engine

/// A failed assertion shows the message box and execution goes on.
#define ENGINE_ASSERT(condition, message)                                           \
    do {                                                                            \
        if (!(condition)) ::engine::assertionFailed((message), __func__, __LINE__); \
    } while (0)
