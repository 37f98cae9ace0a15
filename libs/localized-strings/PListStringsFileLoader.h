#pragma once

#include <string>

#include "libs/localized-strings/StringsLoaderBase.h"

namespace engine {
class Dictionary;
}

/// Localized texts read from a property-list file, "strings-<language>.plist"
/// or else "strings.plist": a top-level dictionary of key and string entries
/// (entries of other kinds are skipped). The game does not use it. The loader
/// holds a reference to its dictionary for its whole life. Main thread.
class PListStringsFileLoader : public StringsLoaderBase {
public:
    /// The process-wide loader, made (and so loaded) on first use.
    static PListStringsFileLoader* sharedLoader();

    /// Reads the dictionary; a missing or malformed file gives an empty one
    /// (and one log line when malformed).
    PListStringsFileLoader();
    ~PListStringsFileLoader() override;

    /// The dictionary's string for `key`, or `key` itself.
    const std::string& getString(const std::string& key) override;

    engine::Dictionary* getDictionary() const { return dictionary_; }

private:
    void readDictionary(const std::string& fileName);

    engine::Dictionary* dictionary_ = nullptr;
};
