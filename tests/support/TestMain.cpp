// Test entry point: every test program runs with a fresh temporary writable
// directory and with the generated resources on the search path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    static skykick::test::TempDir dataDir;
    engine::FileUtils::getInstance()->setWritablePath(dataDir.path());
    if (const char* res = std::getenv("SKYKICK_RESOURCES"))
        engine::FileUtils::getInstance()->addSearchPath(res);
    return RUN_ALL_TESTS();
}
