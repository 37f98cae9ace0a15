#pragma once

#include <string>

#include "libs/localized-strings/PrintfConversions.h"
#include "libs/localized-strings/StringsFileLoader.h"

/// The localized text for `key`, whose English wording is the key itself:
/// the translation from the strings file of the device language, or the key
/// when the file has none. The comment only documents the key for
/// translators. Main thread.
template <class Loader = StringsFileLoader>
std::string LocalizedString(const std::string& key, const char* comment) {
    (void)comment;
    return Loader::sharedLoader()->getString(key);
}

template <class Loader = StringsFileLoader>
std::string LocalizedString(const std::string& key) {
    return LocalizedString<Loader>(key, nullptr);
}

/// The localized text for a printf format key ("Upgrade %s for %s coins?"),
/// to be used as a format. The translation comes from a resource file, so it
/// is used only when it holds the same conversions as the key; otherwise the
/// key itself is the format.
template <class Loader = StringsFileLoader>
std::string LocalizedFormat(const std::string& key, const char* comment = nullptr) {
    std::string translated = LocalizedString<Loader>(key, comment);
    return hasSamePrintfConversions(key, translated) ? translated : key;
}
