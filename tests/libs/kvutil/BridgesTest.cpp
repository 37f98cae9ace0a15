/*
 * Checks that the C++ wrappers for the support menu, ads, Facebook, analytics and Scoreloop reach
 * the right Java-side method with the right arguments. A test registers a handler in
 * InProcessBridge under class, method and signature, calls the wrapper and looks at what the
 * handler received. Each table row runs twice, once with the method registered as expected and
 * once under a signature that does not match. The bridge and the log sink are global to the
 * process, so both have to be reset after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/InProcessBridge.h"
#include "libs/kvutil/KvAds.h"
#include "libs/kvutil/KvFacebook.h"
#include "libs/kvutil/KvGoogleAnalytics.h"
#include "libs/kvutil/KvScoreloop.h"
#include "libs/kvutil/SupportMenu.h"

using engine::BridgeArg;

namespace {

// The class name is appended directly, so the slash at the end is needed.
const char* const kPackage = "com/korvanta/kvutil/";

// Flattens an argument list to one string, so that a table row can state number, order and values
// together: an int 2 and a string "v3" become "2|v3", and no arguments give an empty string. The
// separator is not escaped, so test values must not contain it; "a,b,c" stays a single argument.
std::string describe(const std::vector<BridgeArg>& args) {
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) text += "|";
        text += args[i].kind == BridgeArg::Kind::String ? args[i].text
                                                        : std::to_string(args[i].value);
    }
    return text;
}

// One wrapper call and the bridge call it must lead to. The names and the signature are plain
// strings that no compiler compares with the Java side, so a change there has to be repeated here.
struct BridgeCase {
    const char* name;
    std::function<void()> call;
    const char* className;
    const char* method;
    const char* signature;
    const char* arguments;  // joined with '|'
    const char* logLine;    // nullptr when the operation logs nothing
};

class BridgeCallTest : public ::testing::TestWithParam<BridgeCase> {
protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        engine::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        // The handlers refer to local variables of the test body, which no longer exist at this
        // point; a handler left behind would write through dead references when a later test calls
        // the same method.
        engine::InProcessBridge::getInstance()->unregisterAll();
    }
    // Lines in the order they were logged, so the front is the first one of the call under test.
    std::vector<std::string> log;
};

TEST_P(BridgeCallTest, CallsTheApplicationLayerMethodWithItsArguments) {
    const BridgeCase& c = GetParam();
    std::vector<std::string> calls;
    // Registration has to come before the call, as the wrapper looks the method up by these three
    // strings.
    engine::InProcessBridge::getInstance()->registerStaticMethod(
        std::string(kPackage) + c.className, c.method, c.signature,
        [&](const std::vector<BridgeArg>& args) {
            calls.push_back(describe(args));
            return 0;
        });
    c.call();
    // Exactly one call is required, which also catches a wrapper that reaches the method twice.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], c.arguments);
    // Only the first logged line is compared, and a null entry skips the check altogether.
    if (c.logLine) {
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.logLine);
    }
}

TEST_P(BridgeCallTest, IsASilentNoOpWhenTheMethodIsMissing) {
    const BridgeCase& c = GetParam();
    // Same class and name under another signature: not the method looked for.
    bool called = false;
    // No row of the table uses this signature, so the lookup must fail on the signature alone,
    // with class and method name both matching. The wrapper then has to return normally without
    // running the handler.
    engine::InProcessBridge::getInstance()->registerStaticMethod(
        std::string(kPackage) + c.className, c.method, "(Ljava/lang/Object;)V",
        [&](const std::vector<BridgeArg>&) {
            called = true;
            return 0;
        });
    c.call();
    EXPECT_FALSE(called);
}

// A JNI descriptor: four String parameters in the brackets, and V for a void result.
const char* const kFourStrings =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// The lambdas capture nothing and fetch the shared objects only when a test runs them, not while
// the table is built. C++ and Java names can differ: showLike calls showFacebookLike, and
// postToWall calls PublishToWall. In SendEvent the 12L is passed as a long, while the descriptor
// takes it as I, a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Operations, BridgeCallTest,
    ::testing::Values(
        BridgeCase{"RateApp", [] { SupportMenu::showRateApp(); }, "SupportMenu", "showRateApp",
                   "()V", "", nullptr},
        BridgeCase{"Like", [] { SupportMenu::showLike(); }, "SupportMenu", "showFacebookLike",
                   "()V", "", nullptr},
        BridgeCase{"WallWithAppLink",
                   [] { SupportMenu::postToFacebookWallWithAppLink("Skykick", "cap", "desc", "msg"); },
                   "SupportMenu", "postToFacebookWallWithAppLink", kFourStrings,
                   "Skykick|cap|desc|msg", nullptr},
        BridgeCase{"Exit", [] { SupportMenu::showExit(); }, "SupportMenu", "showExit", "()V", "",
                   nullptr},
        BridgeCase{"Screenshot", [] { SupportMenu::saveScreenshot(); }, "SupportMenu",
                   "saveScreenshot", "()V", "", nullptr},
        BridgeCase{"ShowAds", [] { KvAds::sharedAds()->showAds(); }, "KvAds", "showAds", "()V", "",
                   nullptr},
        BridgeCase{"HideAds", [] { KvAds::sharedAds()->hideAds(); }, "KvAds", "hideAds", "()V", "",
                   nullptr},
        BridgeCase{"SendRequest",
                   [] { KvFacebook::sharedFacebook()->sendRequest("Help me", "ask_help", "a,b,c", 0); },
                   "KvFacebook", "nativeSendRequest",
                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", "Help me|ask_help|a,b,c|0",
                   "sendRequest('Help me','ask_help')"},
        BridgeCase{"ReadNotifications", [] { KvFacebook::sharedFacebook()->readNotifications(); },
                   "KvFacebook", "nativeReadNotifications", "()V", "", nullptr},
        BridgeCase{"PostToWall",
                   [] { KvFacebook::sharedFacebook()->postToWall("1", "2", "3", "4", "5"); },
                   "KvFacebook", "PublishToWall",
                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                   "1|2|3|4|5", nullptr},
        BridgeCase{"SendView", [] { KvGoogleAnalytics::sharedAnalytics()->sendView("Shop"); },
                   "KvGoogleAnalytics", "sendView", "(Ljava/lang/String;)V", "Shop", nullptr},
        BridgeCase{"SendEvent",
                   [] { KvGoogleAnalytics::sharedAnalytics()->sendEvent("c", "a", "l", 12L); },
                   "KvGoogleAnalytics", "sendEvent",
                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", "c|a|l|12", nullptr},
        BridgeCase{"CustomDimension",
                   [] { KvGoogleAnalytics::sharedAnalytics()->setCustomDimension(2, "v3"); },
                   "KvGoogleAnalytics", "setCustomDimension", "(ILjava/lang/String;)V", "2|v3",
                   nullptr},
        BridgeCase{"CustomMetric", [] { KvGoogleAnalytics::sharedAnalytics()->setCustomMetric(4, 9); },
                   "KvGoogleAnalytics", "setCustomMetric", "(II)V", "4|9", nullptr},
        BridgeCase{"Timing",
                   [] { KvGoogleAnalytics::sharedAnalytics()->sendTiming("load", 250, "atlas", "hd"); },
                   "KvGoogleAnalytics", "sendTiming",
                   "(Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V", "load|250|atlas|hd",
                   nullptr},
        BridgeCase{"SubmitScore", [] { KvScoreloop::sharedScoreloop()->submitScore(1234, 0); },
                   "KvScoreloop", "nativeSubmitScore", "(II)V", "1234|0", "onSubmitScore(1234,0)"},
        BridgeCase{"LeaderboardWithBest",
                   [] { KvScoreloop::sharedScoreloop()->showLeaderboardWithBestScore(99, 0); },
                   "KvScoreloop", "nativeShowLeaderboardWithBestScore", "(II)V", "99|0",
                   "showLeaderboardWithBestScore(99,0)"},
        BridgeCase{"Leaderboard", [] { KvScoreloop::sharedScoreloop()->showLeaderboard(); },
                   "KvScoreloop", "nativeShowLeaderboard", "()V", "", "showLeaderboard"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the calls in the table, this one hands back the handler's result, and the Java name it
// looks up is getBuildType. A result of 0 can mean that the method is missing. With no fixture to
// clean up, the test empties the bridge itself, first so that no earlier handler answers and last
// so that its own does not stay behind.
TEST(SupportMenuTest, StoreTypeIsTheMethodsIntOrZeroWhenMissing) {
    engine::InProcessBridge::getInstance()->unregisterAll();
    EXPECT_EQ(SupportMenu::getStoreType(), 0);
    engine::InProcessBridge::getInstance()->registerStaticMethod(
        "com/korvanta/kvutil/SupportMenu", "getBuildType", "()I",
        [](const std::vector<BridgeArg>&) { return 3; });
    EXPECT_EQ(SupportMenu::getStoreType(), 3);
    engine::InProcessBridge::getInstance()->unregisterAll();
}

}  // namespace
