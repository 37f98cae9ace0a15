#include "Classes/io/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "libs/kvutil/KvPlayerNotice.h"

namespace recordfile {

namespace {

const char* const kTemporarySuffix = ".tmp";
const char* const kDamagedSuffix = ".damaged";
// Enough distinct names for every damaged file a device will ever see.
const int kMaxDamagedCopies = 1000;

// Record files live directly in the writable directory: a name that could
// leave it (a slash, "." or "..") is refused.
bool isPlainFileName(const char* fileName) {
    if (!fileName || !*fileName) return false;
    if (std::strchr(fileName, '/')) return false;
    return std::strcmp(fileName, ".") != 0 && std::strcmp(fileName, "..") != 0;
}

std::string writableDirectory() {
    std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a failure here leaves a whole file either
// way, so it is not reported.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

enum class MoveResult { Moved, NameTaken, Failed };

// Moves `from` to `to` unless `to` exists. link() refuses an existing target,
// which rename() would silently replace.
MoveResult moveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return MoveResult::Moved;
    }
    if (errno == EEXIST) return MoveResult::NameTaken;
    // A file system without hard links: check, then rename.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return MoveResult::NameTaken;
    return ::rename(from.c_str(), to.c_str()) == 0 ? MoveResult::Moved : MoveResult::Failed;
}

}  // namespace

std::string pathForRecordFile(const char* fileName) {
    return writableDirectory() + "/" + (fileName ? fileName : "");
}

bool readRecordFile(const char* fileName, std::string& bytes) {
    bytes.clear();
    if (!isPlainFileName(fileName)) {
        engine::logWarning("Refusing record file name '%s'", fileName ? fileName : "(null)");
        return false;
    }
    std::string path = pathForRecordFile(fileName);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // No file is a first start. Any other failure means a file that may
        // hold the player's data: keep it away from the next store.
        if (errno != ENOENT) {
            engine::logWarning("Cannot open record file %s: %s", path.c_str(), std::strerror(errno));
            keepDamagedFileAside(fileName);
        }
        return false;
    }
    char chunk[16384];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) {
        engine::logWarning("Cannot read record file %s", path.c_str());
        bytes.clear();
        keepDamagedFileAside(fileName);
        return false;
    }
    return true;
}

bool writeRecordFile(const char* fileName, const std::string& bytes) {
    if (!isPlainFileName(fileName)) {
        engine::logWarning("Refusing record file name '%s'", fileName ? fileName : "(null)");
        return false;
    }
    std::string dir = writableDirectory();
    std::string path = dir + "/" + fileName;
    std::string temporary = path + kTemporarySuffix;

    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        int failure = errno;
        engine::logWarningOnce("store " + path, "Cannot store record file %s: %s", path.c_str(),
                               std::strerror(failure));
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        // The old file is untouched; only the partial temporary goes.
        ::unlink(temporary.c_str());
        engine::logWarningOnce("store " + path, "Cannot store record file %s: %s", path.c_str(),
                               std::strerror(savedErrno));
        return false;
    }
    syncDirectory(dir);
    return true;
}

void keepDamagedFileAside(const char* fileName) {
    if (!isPlainFileName(fileName)) return;
    std::string path = pathForRecordFile(fileName);
    for (int copy = 1; copy <= kMaxDamagedCopies; ++copy) {
        std::string aside = path + kDamagedSuffix;
        if (copy > 1) aside += "-" + std::to_string(copy);
        MoveResult result = moveWithoutReplacing(path, aside);
        if (result == MoveResult::Moved) {
            engine::logWarning("Record file %s is damaged; kept it as %s and started from defaults",
                               path.c_str(), aside.c_str());
            // The player is told where the file went, not only the log.
            KvPlayerNotice::show(KvPlayerNotice::damagedFileKept(aside));
            return;
        }
        if (result == MoveResult::Failed) break;
    }
    engine::logWarning("Record file %s is damaged and could not be kept aside; started from defaults",
                path.c_str());
}

}  // namespace recordfile
