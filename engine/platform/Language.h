#pragma once

#include <string>

namespace engine {

/// The device language as a two-letter code ("en", "de"): the one set by the
/// program's flag, else taken from LC_ALL / LC_MESSAGES / LANG, else "en".
std::string currentLanguageCode();
void setLanguageCode(const std::string& code);

}  // namespace engine
