#pragma once

#include <string>

namespace engine {

/// When the program crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), the
/// active InputRecorder's recording so far and a backtrace are written into
/// a new folder `crash-<UTC time>/` of `directory` (`recording.txt`,
/// `backtrace.txt`), the folder is named on stderr, and the signal then
/// takes its usual course. The handler only uses async-signal-safe calls
/// (mkdir, open, write, backtrace_symbols_fd) on memory prepared here, and
/// runs on its own stack, so a stack overflow is reported too. The first
/// failed ENGINE_ASSERT of a run writes a folder as well; the game goes on.
/// Main thread, once at start; `program` prefixes the stderr line.
void installCrashReport(const std::string& directory, const std::string& program);

/// Writes a crash folder now (not from a signal handler) for `reason` (one
/// word), with `detail` (a line of text, may be nullptr) in its backtrace
/// file; answers its path, empty when it could not be written.
std::string writeCrashReport(const char* reason, const char* detail = nullptr);

}  // namespace engine
