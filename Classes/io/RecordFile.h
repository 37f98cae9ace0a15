#pragma once

#include <string>

#include "Classes/io/DaoRecords.h"
#include "engine/base/Log.h"

/// Loading and storing the saved records (the `dao` messages), one record per
/// file directly in the engine's writable directory. A file holds exactly the
/// serialised bytes of its record. Main thread only.

namespace recordfile {

/// The full path of a record file: the writable directory and the file name.
std::string pathForRecordFile(const char* fileName);

/// Reads the whole record file into `bytes`. False when there is no such file
/// or it cannot be read; an unreadable file is moved aside (see
/// keepDamagedFileAside) so that nothing overwrites it.
bool readRecordFile(const char* fileName, std::string& bytes);

/// Replaces the record file with `bytes` atomically: the bytes go to a
/// temporary file in the same folder, which is flushed, synced and renamed
/// over the old file, so a crash or a full disk leaves either the old or the
/// new file whole. False (and one log line) when that fails.
bool writeRecordFile(const char* fileName, const std::string& bytes);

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
