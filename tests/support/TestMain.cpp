// Test entry point: every test program runs with a fresh temporary writable
// directory and with the generated resources on the search path. The end of
// each test is the end of a frame: what it autoreleased is released then.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "support/TempDir.h"

namespace {

class DrainPoolAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        engine::AutoreleasePool::getInstance().drain();
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    static skykick::test::TempDir dataDir;
    engine::FileUtils::getInstance()->setWritablePath(dataDir.path());
    if (const char* res = std::getenv("SKYKICK_RESOURCES"))
        engine::FileUtils::getInstance()->addSearchPath(res);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    int result = RUN_ALL_TESTS();
    // Scenes a test left running go before the process ends.
    engine::Director::getInstance()->end();
    engine::AutoreleasePool::getInstance().drain();
    return result;
}
