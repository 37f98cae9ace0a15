/*
 * Settles the language code: a non-empty override wins, then the first environment variable that
 * yields a usable word, then "en".
 */
#include "engine/platform/Language.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
std::string& overrideCode() {
    static std::string code;
    return code;
}

// Keeps the leading letters in lower case, so "de_DE.UTF-8" gives "de"; an empty result sends
// currentLanguageCode on to its next source.
std::string fromLocaleName(const char* name) {
    if (!name || !*name) return {};
    std::string word;
    for (const char* p = name; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p)
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    // "C" and "POSIX" name no language.
    if (word.size() < 2 || word.size() > 3) return {};
    return word;
}
}  // namespace

std::string currentLanguageCode() {
    if (!overrideCode().empty()) return overrideCode();
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string code = fromLocaleName(std::getenv(var));
        if (!code.empty()) return code;
    }
    return "en";
}

void setLanguageCode(const std::string& code) { overrideCode() = code; }

}  // namespace engine
