#pragma once

#include <string>
#include <vector>

#include "Classes/io/DaoRecords.h"
#include "engine/base/Log.h"

/// Loading and storing the saved records (the `dao` messages), one record per
/// file directly in the engine's writable directory. A file holds exactly the
/// serialised bytes of its record. Main thread only.

namespace recordfile {

/// The full path of a record file: the writable directory and the file name.
std::string pathForRecordFile(const char* fileName);

/// Reads the whole record file into `bytes`. False when there is no such file
/// (a first start) or when it cannot be read. A record that is there but
/// cannot be read (permission denied, a folder in its place, an I/O error)
/// is not damage: it is left untouched, logged once ("Record ... could not be
/// read (...); saving is off for it") and `writeRecordFile` refuses it for
/// the rest of the run, so the game plays on without saving over it.
bool readRecordFile(const char* fileName, std::string& bytes);

/// Replaces the record file with `bytes` through engine::writeFileAtomically
/// (a temporary file unique to the process, flushed, checked, synced and
/// renamed over the old one, then the folder synced), so a crash or a full
/// disk leaves either the old or the new file whole. False (and one log
/// line) when that fails; false without a line for a record whose saving is
/// off (see readRecordFile).
bool writeRecordFile(const char* fileName, const std::string& bytes);

/// The record files found this run that could not be read, and that the game
/// therefore does not save (a player-facing notice names them). Main thread.
std::vector<std::string> recordsNotSaved();
/// Lets a test start over as a new process would.
void forgetRecordsNotSavedForTesting();

/// Renames a record file that does not parse to "<name>.damaged" (or
/// "<name>.damaged-2", ...), never replacing an earlier one, and logs one line.
void keepDamagedFileAside(const char* fileName);

// Fields unknown to the schema are dropped while reading, so they are not
// written back by the next store.
inline void discardUnknownFields(dao::PlayerDao& r) { r.mutable_unknown_fields()->clear(); }
inline void discardUnknownFields(dao::OwnedItem& r) { r.mutable_unknown_fields()->clear(); }
inline void discardUnknownFields(dao::OwnedItemsDao& r) {
    r.mutable_unknown_fields()->clear();
    for (auto& item : *r.mutable_owneditems()) discardUnknownFields(item);
}
inline void discardUnknownFields(dao::SocialMessage& r) { r.mutable_unknown_fields()->clear(); }
inline void discardUnknownFields(dao::SocialDao& r) {
    r.mutable_unknown_fields()->clear();
    for (auto& message : *r.mutable_message()) discardUnknownFields(message);
}
inline void discardUnknownFields(dao::AnalyticsDao& r) { r.mutable_unknown_fields()->clear(); }
inline void discardUnknownFields(dao::SplitTest& r) { r.mutable_unknown_fields()->clear(); }

}  // namespace recordfile

/// Loads the record file `fileName` into `record`. True when the file was read
/// and parsed (an empty file is a valid, empty record). False when the file is
/// missing or unreadable, or when its bytes do not parse: the record is then
/// cleared to its defaults and a damaged file is kept aside under another name.
template <class T>
bool parseFromFile(const char* fileName, T& record) {
    std::string bytes;
    if (!recordfile::readRecordFile(fileName, bytes)) return false;
    if (!record.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        // Whatever the parser made of damaged bytes is not the player's data:
        // start from defaults, and keep the bytes for a later look.
        record.Clear();
        recordfile::keepDamagedFileAside(fileName);
        return false;
    }
    recordfile::discardUnknownFields(record);
    return true;
}

/// Stores `record` into the record file `fileName`, replacing it atomically.
/// True when the whole file was written; false when the record cannot be
/// serialised (logged as "Failed to save string") or the file not written.
template <class T>
bool serializeToFile(const char* fileName, const T& record) {
    std::string bytes;
    // The runtime aborts on a record that lacks a required field, so that
    // case is checked first and reported like any failed serialisation.
    if (!record.IsInitialized() || !record.SerializeToString(&bytes)) {
        engine::logWarning("Failed to save string");
        return false;
    }
    return recordfile::writeRecordFile(fileName, bytes);
}
