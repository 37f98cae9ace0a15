/*
 * Writes a crash folder holding the input recording and a backtrace, either from a signal handler
 * or on request. installCrashReport prepares the directory, program name, alternate stack and
 * handlers; after that onCrash and writeCrashReport both go through writeFolder, which makes the
 * folder and then fills it. Paths are built in fixed buffers by put and putNumber, because the
 * signal path must not allocate. A failed assertion takes the ordinary route through
 * writeCrashReport, once per run.
 */
#include "engine/platform/CrashReport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define ENGINE_HAVE_BACKTRACE 1
#endif

#include "engine/base/Log.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/RecordingFormat.h"

namespace engine {

namespace {

// Everything the handler touches is ready before any crash: no allocation there.
char crashDirectory[4096];
char programName[64] = "skykick";
// SA_RESETHAND resets only the signal that fired, so a different one from the list can still enter
// onCrash while the folder is being written. This flag makes that second entry return at once.
volatile sig_atomic_t crashing = 0;
bool assertionReported = false;
constexpr size_t kSignalStackBytes = 64 * 1024;
alignas(16) char signalStack[kSignalStackBytes];

struct SignalName {
    int number;
    const char* name;
};
const SignalName kSignals[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}, {SIGABRT, "SIGABRT"}};

// Copies text in at position `at` and returns the new end, so that calls can be chained. One byte
// is kept for the terminator and longer text is cut: with capacity 4, "crash" becomes "cra" and
// the result is 3. `at` must be below capacity on entry.
size_t put(char* out, size_t at, size_t capacity, const char* text) {
    while (*text && at + 1 < capacity) out[at++] = *text++;
    out[at] = '\0';
    return at;
}

size_t putNumber(char* out, size_t at, size_t capacity, long value, int width) {
    char digits[24];
    size_t n = formatDecimal(value, digits, width);
    for (size_t i = 0; i < n && at + 1 < capacity; ++i) out[at++] = digits[i];
    out[at] = '\0';
    return at;
}

void writeText(int fd, const char* text) {
    size_t size = std::strlen(text);
    while (size > 0) {
        // write may take only part of the text, so the loop goes on from where it stopped; on an
        // error the rest is dropped.
        ssize_t n = ::write(fd, text, size);
        if (n <= 0) return;
        text += n;
        size -= static_cast<size_t>(n);
    }
}

// YYYYMMDD-HHMMSS in UTC, by arithmetic only (gmtime is not async-signal-safe).
size_t putUtcStamp(char* out, size_t at, size_t capacity, std::time_t now) {
    long days = static_cast<long>(now / 86400);
    long seconds = static_cast<long>(now % 86400);
    // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
    long z = days + 719468;
    // Eras are 400 years of 146097 days, and years here begin on 1 March, which puts the leap day
    // last. Day 11016 gives z 730484, era 4, doe 146096, yoe 399 and so year 1999 with doy 365; mp
    // 11 then gives day 29 of month 2. January and February belong to the next civil year, hence
    // the step to 2000: 29 February 2000.
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long year = yoe + era * 400;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    long day = doy - (153 * mp + 2) / 5 + 1;
    long month = mp < 10 ? mp + 3 : mp - 9;
    if (month <= 2) ++year;
    at = putNumber(out, at, capacity, year, 4);
    at = putNumber(out, at, capacity, month, 2);
    at = putNumber(out, at, capacity, day, 2);
    at = put(out, at, capacity, "-");
    at = putNumber(out, at, capacity, seconds / 3600, 2);
    at = putNumber(out, at, capacity, seconds / 60 % 60, 2);
    return putNumber(out, at, capacity, seconds % 60, 2);
}

// Makes crash-<time>[-N] in the crash directory; the path goes to `folder`.
bool makeFolder(char* folder, size_t capacity) {
    size_t base = put(folder, 0, capacity, crashDirectory);
    base = put(folder, base, capacity, "crash-");
    base = putUtcStamp(folder, base, capacity, std::time(nullptr));
    for (int attempt = 1; attempt <= 20; ++attempt) {
        // Each try starts again from the bare stamp, so a suffix replaces the one before: no
        // suffix first, then -2 up to -20. Only a name already taken leads to another try; other
        // errors would just repeat.
        size_t at = base;
        if (attempt > 1) {
            at = put(folder, at, capacity, "-");
            at = putNumber(folder, at, capacity, attempt, 1);
        }
        if (::mkdir(folder, 0755) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

int createIn(const char* folder, const char* name) {
    char path[4200];
    size_t at = put(path, 0, sizeof path, folder);
    at = put(path, at, sizeof path, "/");
    put(path, at, sizeof path, name);
    // O_EXCL refuses a name that already exists, so an earlier file is not overwritten.
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// The folder with the recording so far and a backtrace; async-signal-safe.
bool writeFolder(const char* reason, const char* detail, char* folder, size_t capacity) {
    if (!crashDirectory[0] || !makeFolder(folder, capacity)) return false;
    const InputRecorder* recorder = InputRecorder::getActive();
    if (recorder && !recorder->overflowed()) {
        int fd = createIn(folder, "recording.txt");
        if (fd >= 0) {
            // The order matters: the tail ends in a checksum that carries on from the bytes
            // written here.
            recorder->writeTo(fd);
            recorder->writeCrashTail(fd, reason);
            ::close(fd);
        }
    }
    int fd = createIn(folder, "backtrace.txt");
    if (fd >= 0) {
        writeText(fd, programName);
        writeText(fd, ": ");
        writeText(fd, reason);
        if (detail) {
            writeText(fd, ": ");
            writeText(fd, detail);
        }
        writeText(fd, "\n");
        if (InputRecorder::getActive()) {
            writeText(fd, "replay it with: skykick-headless --replay ");
            writeText(fd, folder);
            writeText(fd, "/recording.txt\n");
        }
#ifdef ENGINE_HAVE_BACKTRACE
        void* frames[128];
        int n = ::backtrace(frames, 128);
        ::backtrace_symbols_fd(frames, n, fd);
#endif
        ::close(fd);
    }
    // The folder alone counts as success, even when a file inside it could not be created.
    return true;
}

void onCrash(int signal) {
    // SA_RESETHAND has put the default action back: a fault inside this
    // handler ends the program at once.
    if (crashing) return;
    crashing = 1;
    const char* name = "signal";
    for (const SignalName& s : kSignals)
        if (s.number == signal) name = s.name;
    char folder[4200];
    writeText(2, programName);
    if (writeFolder(name, nullptr, folder, sizeof folder)) {
        writeText(2, ": crashed (");
        writeText(2, name);
        writeText(2, "); the recording so far and a backtrace are in ");
        writeText(2, folder);
        writeText(2, "\n");
    } else {
        writeText(2, ": crashed (");
        writeText(2, name);
        writeText(2, "); no crash folder could be written\n");
    }
    // A signal sent from outside would otherwise be forgotten on return; a
    // fault comes back at once and ends the program with the default action.
    ::raise(signal);
}

void onAssertion(const char* text) {
    if (assertionReported) return;
    // Set before the report is written, so an assertion that fails during the writing returns at
    // the check above and does not start another report.
    assertionReported = true;
    std::string folder = writeCrashReport("assertion", text);
    if (!folder.empty()) logError("a failed assertion (%s) is written up in %s", text, folder.c_str());
}

}  // namespace

void installCrashReport(const std::string& directory, const std::string& program) {
    std::string dir = directory;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    // A path that doesn't fit with its terminator is not copied. crashDirectory then keeps its
    // former content, and while that is empty writeFolder answers false.
    if (dir.size() < sizeof crashDirectory) std::memcpy(crashDirectory, dir.c_str(), dir.size() + 1);
    // Copies at most 63 characters. The last byte is zero from the array's initialiser and is not
    // touched here, so the name stays terminated.
    std::strncpy(programName, program.c_str(), sizeof programName - 1);
#ifdef ENGINE_HAVE_BACKTRACE
    // The first call loads the unwinder, which may allocate: do it now, not in the handler.
    void* frames[4];
    ::backtrace(frames, 4);
#endif
    // An alternate stack belongs to the thread that sets it, so it covers the thread calling this
    // function and not others.
    stack_t stack{};
    stack.ss_sp = signalStack;
    stack.ss_size = kSignalStackBytes;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_handler = onCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (const SignalName& s : kSignals) ::sigaction(s.number, &action, nullptr);
    setAssertionListener(onAssertion);
}

std::string writeCrashReport(const char* reason, const char* detail) {
    char folder[4200];
    if (!writeFolder(reason, detail, folder, sizeof folder)) return std::string();
    return folder;
}

}  // namespace engine
