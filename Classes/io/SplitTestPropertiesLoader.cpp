/*
 * Picks the tuning file that belongs to the player's split-test group. The shared instance is made
 * on first use, and the file name is built from the split test's version and variant.
 */
#include "Classes/io/SplitTestPropertiesLoader.h"

#include <cstdio>

#include "Classes/io/SplitTest.h"

namespace {
SplitTestPropertiesLoader*& sharedInstance() {
    static SplitTestPropertiesLoader* instance = nullptr;
    return instance;
}
}  // namespace

SplitTestPropertiesLoader* SplitTestPropertiesLoader::sharedLoader() {
    SplitTestPropertiesLoader*& instance = sharedInstance();
    if (!instance) {
        instance = new SplitTestPropertiesLoader();
        instance->init();
    }
    return instance;
}

void SplitTestPropertiesLoader::resetSharedLoaderForTesting() {
    delete sharedInstance();
    sharedInstance() = nullptr;
}

SplitTestPropertiesLoader::SplitTestPropertiesLoader() { setBaseFileName("split"); }

std::string SplitTestPropertiesLoader::getStringsFilenameWithExtension(const char* extension) {
    SplitTest* test = SplitTest::sharedTest();
    char name[256];
    // Version 3 with variant 2 and extension "properties" gives "split-3-c.properties"; a null
    // extension leaves the name ending in the dot.
    std::snprintf(name, sizeof name, "%s-%d-%c.%s", getBaseFileName().c_str(), test->getTestVersion(),
                  static_cast<char>('a' + test->getUserVariant()), extension ? extension : "");
    return name;
}
