#pragma once

#include <string>

#include "libs/localized-strings/StringsFileLoader.h"

/// Tuning values and service keys, read once from "app-<language>.properties"
/// or else "app.properties" (the same quoted format as the strings files) and
/// read by name as text, integer or float. Main thread.
class StringsPropertiesLoader : public StringsFileLoader {
public:
    /// The process-wide loader, made and loaded on first use.
    static StringsPropertiesLoader* sharedLoader();

    StringsPropertiesLoader();

    using StringsFileLoader::getString;
    /// The stored text, or `defaultValue` when the key is missing.
    virtual std::string getString(const std::string& key, const char* defaultValue);
    /// The leading decimal number of the stored text (0 when it has none,
    /// clamped to the int range), or `defaultValue` when the key is missing.
    virtual int getInt(const std::string& key, int defaultValue);
    /// The stored text read as a number and narrowed to float (0 when it is
    /// not a number), or `defaultValue` when the key is missing.
    virtual float getFloat(const std::string& key, float defaultValue);

    /// Test hook: forgets the shared loader so the next use reads the files
    /// again. Never called by the game.
    static void resetSharedLoaderForTesting();
};
