#pragma once

#include <string>

/// The device's current language, as the engine reports it. A process-wide
/// singleton made on first use and never freed. Main thread.
class Locale {
public:
    static Locale* sharedLocale();
    virtual ~Locale() = default;

    /// The two-letter language code of the device ("en", "de").
    virtual std::string getLanguageCode();
};
