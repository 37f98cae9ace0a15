#pragma once

#include <string>

/// Base of the loaders that read a table of texts from a resource file chosen
/// by the device language: "<base>-<language>.<ext>" when that file exists,
/// else "<base>.<ext>". Main thread.
class StringsLoaderBase {
public:
    StringsLoaderBase() = default;
    StringsLoaderBase(const StringsLoaderBase&) = delete;
    StringsLoaderBase& operator=(const StringsLoaderBase&) = delete;
    virtual ~StringsLoaderBase() = default;

    /// The text for `key`, or the key's own text when the table has none.
    /// The reference stays valid while the loader and `key` live.
    virtual const std::string& getString(const std::string& key) = 0;

    /// Whether the resource file `name` exists and holds at least one byte.
    /// A missing file raises no message box.
    virtual bool fileExists(const char* name);

    /// The resource file to read for `extension` (without its dot).
    virtual std::string getStringsFilenameWithExtension(const char* extension);

    const std::string& getBaseFileName() const { return baseFileName_; }

protected:
    void setBaseFileName(const std::string& name) { baseFileName_ = name; }

private:
    std::string baseFileName_ = "strings";
};
