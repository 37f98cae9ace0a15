#pragma once

#include <string>

#include "libs/localized-strings/StringsPropertiesLoader.h"

/// The split test's tuning values, read from the file of the player's
/// variant: "split-<version>-<a..d>.properties" (no language-specific file).
/// A missing file leaves every read at its default. Main thread.
class SplitTestPropertiesLoader : public StringsPropertiesLoader {
public:
    /// The one loader; the first call creates the split test if needed and
    /// reads the variant's file.
    static SplitTestPropertiesLoader* sharedLoader();

    SplitTestPropertiesLoader();

    /// "split-%d-%c.%s": the test version, 'a' plus the variant, `extension`.
    std::string getStringsFilenameWithExtension(const char* extension) override;

    /// Test hook: forgets the shared loader. Never called by the game.
    static void resetSharedLoaderForTesting();
};
