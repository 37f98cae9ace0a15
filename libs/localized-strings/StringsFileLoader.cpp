#include "libs/localized-strings/StringsFileLoader.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "libs/localized-strings/FlexStringFileScannerExtra.h"
#include "libs/localized-strings/Locale.h"
#include "libs/localized-strings/StringsFileScanner.h"

namespace {
StringsFileLoader*& sharedInstance() {
    static StringsFileLoader* instance = nullptr;
    return instance;
}
}  // namespace

StringsFileLoader* StringsFileLoader::sharedLoader() {
    StringsFileLoader*& instance = sharedInstance();
    if (!instance) {
        instance = new StringsFileLoader();
        instance->init();
    }
    return instance;
}

void StringsFileLoader::resetSharedLoaderForTesting() {
    delete sharedInstance();
    sharedInstance() = nullptr;
}

StringsFileLoader::StringsFileLoader() = default;

const std::string* StringsFileLoader::findValue(const std::string& key) const {
    auto it = table_.find(key);
    return it == table_.end() ? nullptr : &it->second;
}

const std::string& StringsFileLoader::getString(const std::string& key) {
    const std::string* value = findValue(key);
    return value ? *value : key;
}

bool StringsFileLoader::init() {
    std::string name = getStringsFilenameWithExtension(extension_.c_str());
    // English is the keys themselves; any other language without its own file
    // (a mistyped --lang, a device language we have no texts for) is shown in
    // English, and the player's engineer should hear of it once.
    const std::string language = Locale::sharedLocale()->getLanguageCode();
    static std::string warnedLanguage;
    if (warnsOfUntranslatedLanguage_ && !language.empty() && language.compare(0, 2, "en") != 0 &&
        language != warnedLanguage &&
        name == getBaseFileName() + "." + extension_) {
        engine::logWarning("language '%s' has no texts; English is shown", language.c_str());
        warnedLanguage = language;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<unsigned char> data;
    // A missing file is normal (no translation for this language): no box.
    bool formerPopup = files->isPopupNotify();
    files->setPopupNotify(false);
    bool read = files->getFileData(files->fullPathForFilename(name), data);
    files->setPopupNotify(formerPopup);
    if (!read || data.empty()) return false;
    const bool loaded = loadFromData(reinterpret_cast<const char*>(data.data()), data.size());
    // A file that is there but gives no quoted pair is damaged (or not a
    // strings file at all): its keys are shown, and somebody should know why.
    if (loaded && table_.empty())
        engine::logWarning("%s holds no quoted texts; its keys are shown as they are", name.c_str());
    return loaded;
}

bool StringsFileLoader::loadFromData(const char* data, size_t size) {
    // The companion is released here rather than autoreleased: loading may
    // run before the first frame drains the pool.
    auto* extra = new FlexStringFileScannerExtra();
    StringsFileScanner scanner;
    bool ready = scanner.init(extra);
    extra->release();
    if (!ready) return false;
    scanner.scanBytes(data, size);

    std::vector<std::string> strings;
    for (int token = scanner.lex(); token != StringsFileScanner::kEnd; token = scanner.lex()) {
        if (token != StringsFileScanner::kString) continue;
        strings.push_back(extra->getString());
        extra->clearString();
    }

    ENGINE_ASSERT(strings.size() % 2 == 0, "strings file holds an odd number of strings");
    for (size_t i = 0; i < strings.size() / 2; ++i) table_[strings[2 * i]] = strings[2 * i + 1];
    return true;
}
