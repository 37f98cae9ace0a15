/*
 * Hands out one lazily built object that passes language queries to the engine.
 */
#include "libs/localized-strings/Locale.h"

#include "engine/platform/Language.h"

Locale* Locale::sharedLocale() {
    static Locale* instance = new Locale();
    return instance;
}

std::string Locale::getLanguageCode() { return engine::currentLanguageCode(); }
