#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Whole-file writes, appends and bounded reads that never lose what a file
/// held: the one way the game and its desktop services touch the files of
/// the writable directory. Any thread; each call is independent.

/// Replaces the file at `path` with `bytes`. The bytes go to a temporary
/// file in the same folder whose name is unique to this process and call
/// ("<path>.tmp-<pid>-<n>", created exclusively, never through a link); it
/// is written in full, checked, synced and renamed over `path`, and the
/// folder is synced. A full disk or any other failure leaves the old file
/// as it was, removes the temporary one and returns false; the failure is
/// logged once per file and run (a warning).
///
/// `Durability::Unsynced` keeps the temporary file and the rename (never
/// half a file in place of the old one) but waits for no disk: for a file
/// made again at will, such as a screenshot, whose two syncs would be most
/// of the write's time.
enum class Durability { Synced, Unsynced };
bool writeFileAtomically(const std::string& path, const std::string& bytes,
                         Durability durability = Durability::Synced);

/// Appends `bytes` to the file at `path`, creating it (mode 0644) when
/// missing. A symbolic link at `path` is not followed: the append is refused
/// and logged. False on any failure (logged once per file and run); a short
/// write is reported as a failure.
bool appendToFile(const std::string& path, const std::string& bytes);

/// Whether writes are synced to the disk (the default). Only a fuzz target,
/// which writes thousands of throw-away files a second, turns it off; the
/// temporary-and-rename order is kept either way.
void setDurableWrites(bool durable);

/// What `readFileBounded` found.
enum class ReadOutcome {
    Read,        ///< the whole file is in `bytes`
    Truncated,   ///< the file is longer than the limit: its first `limit` bytes are in `bytes`
    Missing,     ///< there is no file (nor anything else) at the path
    NotAFile,    ///< something other than a regular file is there (a folder, ...)
    Unreadable,  ///< a file is there but cannot be opened or read (permissions, I/O)
};

/// Reads at most `limit` bytes of the regular file at `path` into `bytes`.
/// Logs nothing: the caller knows what the file is and says so. `reason`
/// (when given) receives the system's text for a failure.
ReadOutcome readFileBounded(const std::string& path, size_t limit, std::string& bytes,
                            std::string* reason = nullptr);

}  // namespace engine
