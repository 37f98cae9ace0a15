#include "platform/desktop-services/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace {

// The holder's "PROGRAM PID" line, or empty when it cannot be read.
std::string readHolder(int fd) {
    char buffer[256];
    ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0) return {};
    std::string text(buffer, static_cast<size_t>(n));
    size_t end = text.find('\n');
    if (end != std::string::npos) text.resize(end);
    // Only a program name and a number are shown; anything else in the file
    // is not repeated on the terminal.
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ' ' ||
              c == '.'))
            return {};
    return text;
}

std::string describeHolder(const std::string& holder) {
    size_t space = holder.rfind(' ');
    if (holder.empty() || space == std::string::npos) return "another copy of Skykick";
    return holder.substr(0, space) + " (process " + holder.substr(space + 1) + ")";
}

}  // namespace

DataDirectoryLock::~DataDirectoryLock() {
    release();
}

bool DataDirectoryLock::acquire(const std::string& directory, const std::string& program,
                                std::string& error) {
    release();
    std::string dir = directory;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::string path = dir + "/" + kFileName;
    bool writable = true;
    // O_NOFOLLOW: a lock file that is a link is not followed elsewhere.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        writable = false;
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) return true;
    }
    if (fd < 0) {
        error = "cannot use the lock file '" + path + "': " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int failure = errno;
        std::string holder = readHolder(fd);
        ::close(fd);
        if (failure == EWOULDBLOCK) {
            error = "the data directory '" + dir + "' is in use by " + describeHolder(holder) +
                    "; close it first, or start with another --data-dir";
        } else {
            error = "cannot lock '" + path + "': " + std::strerror(failure);
        }
        return false;
    }
    if (writable) {
        std::string line = program + " " + std::to_string(getpid()) + "\n";
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, line.data(), line.size(), 0) < 0) {
            // The lock holds all the same; only the holder's name is missing.
        }
    }
    fd_ = fd;
    return true;
}

void DataDirectoryLock::release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}
