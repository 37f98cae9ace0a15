#include "platform/desktop-services/ProgramStart.h"

#include "libs/kvutil/KvPlayerNotice.h"
#include "platform/desktop-services/DataDirectory.h"
#include "platform/desktop-services/DataDirectoryLock.h"

bool takeDataDirectory(const std::string& directory, const std::string& program,
                       DataDirectoryLock& lock, std::string& error) {
    if (!prepareDataDirectory(directory, error)) return false;
    if (!lock.acquire(directory, program, error)) return false;
    std::string reason;
    if (!canWriteInDirectory(directory, reason)) {
        std::string shown = directory;
        while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
        KvPlayerNotice::tell(KvPlayerNotice::progressNotSaved(shown, reason));
    }
    return true;
}
