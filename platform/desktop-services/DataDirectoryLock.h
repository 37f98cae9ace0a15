#pragma once

#include <string>

/// One copy of the game per data directory: an advisory lock (flock) on
/// "skykick.lock" in it, held for the life of the program. The system
/// releases it when the program ends in any way, SIGKILL included, so a
/// lock file left behind never blocks the next start. The file names the
/// holder ("PROGRAM PID") so that a second copy can say who it is.
class DataDirectoryLock {
public:
    static constexpr const char* kFileName = "skykick.lock";

    DataDirectoryLock() = default;
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    /// Takes the lock for `program`. False, with a message for the terminal
    /// in `error`, when another copy holds it or the lock file cannot be
    /// used. A directory that cannot be written and has no lock file yet is
    /// not locked (nothing can be saved there anyway), and this answers true.
    bool acquire(const std::string& directory, const std::string& program, std::string& error);
    /// Gives the lock up (also done by the destructor).
    void release();
    bool isHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
