#include "libs/localized-strings/StringsPropertiesLoader.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {
StringsPropertiesLoader*& sharedInstance() {
    static StringsPropertiesLoader* instance = nullptr;
    return instance;
}
}  // namespace

StringsPropertiesLoader* StringsPropertiesLoader::sharedLoader() {
    StringsPropertiesLoader*& instance = sharedInstance();
    if (!instance) {
        instance = new StringsPropertiesLoader();
        instance->init();
    }
    return instance;
}

void StringsPropertiesLoader::resetSharedLoaderForTesting() {
    delete sharedInstance();
    sharedInstance() = nullptr;
}

StringsPropertiesLoader::StringsPropertiesLoader() {
    setBaseFileName("app");
    setExtension("properties");
    setWarnsOfUntranslatedLanguage(false);
}

std::string StringsPropertiesLoader::getString(const std::string& key, const char* defaultValue) {
    const std::string* value = findValue(key);
    if (value) return *value;
    return defaultValue ? defaultValue : "";
}

int StringsPropertiesLoader::getInt(const std::string& key, int defaultValue) {
    const std::string* value = findValue(key);
    if (!value) return defaultValue;
    // atoi's reading (leading number, 0 for none) without its undefined
    // behaviour on out-of-range text.
    long number = std::strtol(value->c_str(), nullptr, 10);
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}

float StringsPropertiesLoader::getFloat(const std::string& key, float defaultValue) {
    const std::string* value = findValue(key);
    if (!value) return defaultValue;
    // A double beyond float's range is not defined as a float: it saturates.
    // Not a number (a "nan" in the file) is no tuning value: the default.
    double number = std::strtod(value->c_str(), nullptr);
    if (std::isnan(number)) return defaultValue;
    if (number > FLT_MAX) return FLT_MAX;
    if (number < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(number);
}
