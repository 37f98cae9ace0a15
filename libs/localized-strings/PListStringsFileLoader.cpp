/*
 * Loads a property-list file into a dictionary once, in the constructor, and answers lookups from
 * it. readDictionary reads the file, finds the dictionary element and stores its string entries;
 * on failure it returns early, and getString then falls back to the keys.
 */
#include "libs/localized-strings/PListStringsFileLoader.h"

#include <tinyxml2.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"

PListStringsFileLoader* PListStringsFileLoader::sharedLoader() {
    static PListStringsFileLoader* instance = new PListStringsFileLoader();
    return instance;
}

PListStringsFileLoader::PListStringsFileLoader() {
    dictionary_ = engine::Dictionary::create();
    dictionary_->retain();
    // Called from the constructor, so an override of the file name method in a derived class would
    // not run here.
    readDictionary(getStringsFilenameWithExtension("plist"));
}

PListStringsFileLoader::~PListStringsFileLoader() { engine::releaseAndNull(dictionary_); }

const std::string& PListStringsFileLoader::getString(const std::string& key) {
    auto* text = dynamic_cast<engine::String*>(dictionary_->objectForKey(key));
    return text ? text->getString() : key;
}

void PListStringsFileLoader::readDictionary(const std::string& fileName) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    bool formerPopup = files->isPopupNotify();
    files->setPopupNotify(false);
    std::string xml = files->getStringFromFile(files->fullPathForFilename(fileName));
    files->setPopupNotify(formerPopup);
    if (xml.empty()) return;

    tinyxml2::XMLDocument document;
    // Stays null both when parsing fails and when the root is of another kind, so one warning
    // below covers both.
    tinyxml2::XMLElement* dict = nullptr;
    if (document.Parse(xml.data(), xml.size()) == tinyxml2::XML_SUCCESS) {
        tinyxml2::XMLElement* root = document.RootElement();
        // Steps from the plist element to its first child; a file whose root is the dict itself is
        // accepted too.
        if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
        if (root && std::strcmp(root->Name(), "dict") == 0) dict = root;
    }
    if (!dict) {
        engine::logWarning("Strings file %s is not a property-list dictionary; using the keys", fileName.c_str());
        return;
    }
    // Entries come as <key> followed by its value element.
    for (tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
        tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value || std::strcmp(value->Name(), "string") != 0) continue;
        const char* keyText = key->GetText();
        const char* valueText = value->GetText();
        // GetText returns null for an element without text, so both pointers are replaced before
        // use.
        dictionary_->setObject(engine::String::create(valueText ? valueText : ""), keyText ? keyText : "");
    }
}
