/*
 * Writes, appends to and reads whole files through POSIX calls, reporting failed writes once
 * through the log and failed reads through a ReadOutcome. Replacing a file goes through a
 * temporary beside it that is renamed over the target only after every earlier step succeeded, so
 * the target holds either the old bytes or the new. Appending works on the file in place and has
 * no such guarantee.
 */
#include "engine/platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Distinguishes the temporary files of one process's concurrent writes.
std::atomic<unsigned> temporaryCounter{0};
// Process-wide switch: when false, even a write asked for as Synced skips both fsync calls.
std::atomic<bool> durableWrites{true};
// A stale temporary of that name (left by a process that had the same pid)
// is stepped over; after this many the write gives up.
constexpr int kTemporaryAttempts = 100;

// write may take fewer bytes than offered or be interrupted by a signal, so it continues from
// where it stopped.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A result of zero sets no errno; EIO gives callers something to report, and returning
            // avoids an endless loop.
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// "a/b" gives "a", "/b" gives "/" and "b" gives ".".
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable. A failure here still leaves one whole
// file (the old or the new), so it is not reported.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void setDurableWrites(bool durable) { durableWrites = durable; }

bool writeFileAtomically(const std::string& path, const std::string& bytes, Durability durability) {
    const bool synced = durableWrites && durability == Durability::Synced;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kTemporaryAttempts && fd < 0; ++attempt) {
        // The temporary shares the target's directory because rename cannot cross file systems.
        temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(temporaryCounter++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try with the next counter value; other errors
        // would repeat.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        int failure = errno;
        logWarningOnce("write " + path, "Cannot write %s: %s", path.c_str(), std::strerror(failure));
        return false;
    }
    // The bytes must reach the disk before the rename, or a power loss could leave the new name on
    // incomplete contents.
    bool ok = writeAll(fd, bytes) && (!synced || ::fsync(fd) == 0);
    // Kept at once, since close and unlink may overwrite errno before the message is made.
    int savedErrno = errno;
    // close() is where some file systems first report a full disk.
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        logWarningOnce("write " + path, "Cannot write %s (%s); the old file is kept as it was", path.c_str(),
                       std::strerror(savedErrno));
        return false;
    }
    if (synced) syncDirectory(directoryOf(path));
    return true;
}

// A failure midway can leave part of `bytes` at the end of the file, as nothing is rolled back.
bool appendToFile(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        int failure = errno;
        if (failure == ELOOP)
            logWarningOnce("append " + path, "Not appending to %s: it is a symbolic link, which is not followed",
                           path.c_str());
        else
            logWarningOnce("append " + path, "Cannot append to %s: %s", path.c_str(), std::strerror(failure));
        return false;
    }
    struct stat st {};
    // Checks the opened descriptor, not the path, so the file examined is the one written to.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) errno = EINVAL;
    ok = ok && writeAll(fd, bytes);
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) logWarningOnce("append " + path, "Cannot append to %s: %s", path.c_str(), std::strerror(savedErrno));
    return ok;
}

ReadOutcome readFileBounded(const std::string& path, size_t limit, std::string& bytes, std::string* reason) {
    bytes.clear();
    auto fail = [&](ReadOutcome outcome, int error) {
        if (reason) *reason = std::strerror(error);
        bytes.clear();
        return outcome;
    };
    // Without O_NONBLOCK, opening a named pipe would wait for a writer; the regular-file check
    // below then turns it down.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return fail(ReadOutcome::Missing, errno);
        return fail(ReadOutcome::Unreadable, errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int error = errno;
        ::close(fd);
        return fail(ReadOutcome::Unreadable, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        bytes.clear();
        if (reason) *reason = S_ISDIR(st.st_mode) ? "a folder is in its place" : "not a regular file";
        return ReadOutcome::NotAFile;
    }
    char chunk[65536];
    bool truncated = false;
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            ::close(fd);
            return fail(ReadOutcome::Unreadable, error);
        }
        if (n == 0) break;
        // Cannot go below zero, as no append exceeds the room. With a limit of 100000, a second
        // full chunk finds 34464 left, keeps that much and reports Truncated; a file of exactly
        // the limit still reports Read.
        size_t room = limit - bytes.size();
        if (static_cast<size_t>(n) > room) {
            bytes.append(chunk, room);
            truncated = true;
            break;
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return truncated ? ReadOutcome::Truncated : ReadOutcome::Read;
}

}  // namespace engine
