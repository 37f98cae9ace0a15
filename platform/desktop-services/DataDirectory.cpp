/*
 * Makes the data directory ready at start and probes whether files can be created in it. Both
 * functions report failure as text for the caller.
 */
#include "platform/desktop-services/DataDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Recurses up to the nearest existing ancestor, then creates each level on the way back: for
// "/a/b" with only "/" present, "/a" comes first. `failure` carries the errno value out.
bool makeDirectories(const std::string& path, int& failure) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        failure = S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
        return failure == 0;
    }
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeDirectories(path.substr(0, slash), failure))
        return false;
    // EEXIST counts as success, since another process may have made the directory after the stat.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        failure = errno;
        return false;
    }
    failure = 0;
    return true;
}

}  // namespace

bool prepareDataDirectory(const std::string& directory, std::string& error) {
    std::string path = directory;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        error = "data directory '" + path + "' is not a directory";
        return false;
    }
    int failure = 0;
    if (!makeDirectories(path, failure)) {
        error = "cannot make the data directory '" + path + "': " + std::strerror(failure);
        return false;
    }
    return true;
}

bool canWriteInDirectory(const std::string& directory, std::string& reason) {
    std::string probe = directory;
    if (!probe.empty() && probe.back() != '/') probe += '/';
    probe += ".skykick-write-test-" + std::to_string(getpid());
    // O_EXCL makes the open fail if the name exists, so the unlink below removes only a file
    // created here.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}
