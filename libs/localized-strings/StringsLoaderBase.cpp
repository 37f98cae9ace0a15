#include "libs/localized-strings/StringsLoaderBase.h"

#include <vector>

#include "engine/platform/FileUtils.h"
#include "libs/localized-strings/Locale.h"

namespace {

// Longest language tag taken into a file name ("pt-BR", "zh_Hant" fit).
const size_t kMaxLanguageCodeLength = 16;

// The language code comes from the environment: only a plain tag may become
// part of a file name, so it can never name another folder.
bool isPlainLanguageCode(const std::string& code) {
    if (code.empty() || code.size() > kMaxLanguageCodeLength) return false;
    for (char c : code) {
        bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '_') return false;
    }
    return true;
}

}  // namespace

bool StringsLoaderBase::fileExists(const char* name) {
    if (!name || !*name) return false;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    bool formerPopup = files->isPopupNotify();
    files->setPopupNotify(false);
    std::vector<unsigned char> data;
    bool read = files->getFileData(files->fullPathForFilename(name), data);
    files->setPopupNotify(formerPopup);
    return read && !data.empty();
}

std::string StringsLoaderBase::getStringsFilenameWithExtension(const char* extension) {
    std::string ext = extension ? extension : "";
    std::string general = baseFileName_ + "." + ext;
    std::string language = Locale::sharedLocale()->getLanguageCode();
    if (!isPlainLanguageCode(language)) return general;
    std::string localized = baseFileName_ + "-" + language + "." + ext;
    return fileExists(localized.c_str()) ? localized : general;
}
