#include "Classes/io/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "libs/kvutil/KvPlayerNotice.h"
#include "engine/platform/SafeFile.h"

namespace recordfile {

namespace {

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

// Records that are there but could not be read: this run never writes them.
std::set<std::string>& recordsNotSavedSet() {
    static std::set<std::string> names;
    return names;
}

// A record is the bare serialised message, which protobuf reads only up to
// 2 GiB; anything near that is not a record of this game.
constexpr size_t kMaxRecordBytes = static_cast<size_t>(std::numeric_limits<int>::max());

}  // namespace

std::vector<std::string> recordsNotSaved() {
    return std::vector<std::string>(recordsNotSavedSet().begin(), recordsNotSavedSet().end());
}

void forgetRecordsNotSavedForTesting() { recordsNotSavedSet().clear(); }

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
    std::string reason;
    engine::ReadOutcome outcome = engine::readFileBounded(path, kMaxRecordBytes, bytes, &reason);
    if (outcome == engine::ReadOutcome::Read) return true;
    // No file is a first start.
    if (outcome == engine::ReadOutcome::Missing) return false;
    // Something is there that may hold the player's data but cannot be read
    // now (permissions, a folder, an I/O error): it is not damage. It is left
    // as it is and this run does not save over it.
    if (outcome == engine::ReadOutcome::Truncated) reason = "too large to be a record";
    bytes.clear();
    // Said once, to the log and to the player.
    if (recordsNotSavedSet().insert(fileName).second)
        KvPlayerNotice::tell("Record " + path + " could not be read (" + reason + "); saving is off for it");
    return false;
}

bool writeRecordFile(const char* fileName, const std::string& bytes) {
    if (!isPlainFileName(fileName)) {
        engine::logWarning("Refusing record file name '%s'", fileName ? fileName : "(null)");
        return false;
    }
    // Refused quietly: the record was reported when it could not be read.
    if (recordsNotSavedSet().count(fileName)) return false;
    return engine::writeFileAtomically(pathForRecordFile(fileName), bytes);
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
