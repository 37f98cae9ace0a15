#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "libs/localized-strings/StringsLoaderBase.h"

/// The localized texts: a table read once from "strings-<language>.localization"
/// or else "strings.localization". The key of each text is its English
/// wording, so a missing entry shows the key. Main thread.
class StringsFileLoader : public StringsLoaderBase {
public:
    /// The process-wide loader, made and loaded on first use.
    static StringsFileLoader* sharedLoader();

    StringsFileLoader();

    /// The stored text, or `key` itself when the table has none.
    const std::string& getString(const std::string& key) override;

    /// Reads the table from the chosen file. False when the file is missing
    /// or empty (the table stays empty). An odd number of strings raises the
    /// assertion box and the last one is dropped.
    virtual bool init();

    /// Fills the table from the bytes of a strings file (the step `init()`
    /// runs on the file it reads). Pairs are key then value; a later key
    /// replaces an earlier one.
    bool loadFromData(const char* data, size_t size);

    const std::map<std::string, std::string>& getTable() const { return table_; }
    const std::string& getExtension() const { return extension_; }

    /// Test hook: forgets the shared loader so the next use reads the files
    /// again. Never called by the game.
    static void resetSharedLoaderForTesting();

protected:
    void setExtension(const std::string& extension) { extension_ = extension; }
    /// Whether a language without its own file is worth a warning: true for
    /// texts, false for tuning values, which most languages share.
    void setWarnsOfUntranslatedLanguage(bool warns) { warnsOfUntranslatedLanguage_ = warns; }
    /// The stored value for `key`, or nullptr.
    const std::string* findValue(const std::string& key) const;

private:
    std::string extension_ = "localization";
    bool warnsOfUntranslatedLanguage_ = true;
    std::map<std::string, std::string> table_;
};
