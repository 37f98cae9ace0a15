#pragma once

#include <functional>
#include <string>

namespace engine {

/// Writes one formatted debug line (printf format) to the log: stderr, and the
/// sink tests install. Main thread or any thread (lines are written whole).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Receives every log line without its newline; nullptr restores stderr only.
void setLogSink(std::function<void(const std::string&)> sink);

/// The engine's message box. It never blocks: the text is logged and handed to
/// the message-box observer (tests install one), and execution continues.
void messageBox(const char* text, const char* title);

/// Receives (text, title) of every message box; nullptr removes it.
void setMessageBoxObserver(std::function<void(const std::string&, const std::string&)> observer);

/// Shows the assertion box: title "Assert error", text "%s function:%s line:%d".
void assertionFailed(const char* message, const char* function, int line);

}  // namespace engine

/// A failed assertion shows the message box and execution goes on.
#define ENGINE_ASSERT(condition, message)                                      \
    do {                                                                       \
        if (!(condition)) ::engine::assertionFailed((message), __func__, __LINE__); \
    } while (0)
