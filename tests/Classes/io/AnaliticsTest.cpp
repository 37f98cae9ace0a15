/*
 * Checks the day counter that analytics keeps on disk and the exact calls its reports send. The
 * fixture writes a profile and a Flurry key; each test then sets the clock or the stored record,
 * calls the shared object, and compares either the saved file or `calls`, where each sent call is
 * one line of text. Resetting the shared object makes it start again from the file, which is how
 * tests imitate a restart. A table runs most reports as tests of their own, and the last tests
 * cover an absent application layer and the splitting of parameters.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Classes/io/Analitics.h"
#include "Classes/io/BallInventory.h"
#include "Classes/io/FlurryAnalytics.h"
#include "Classes/io/Player.h"
#include "Classes/io/RecordFile.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/String.h"
#include "tests/Classes/io/IoFixture.h"

namespace {

using Calls = std::vector<std::string>;

// The profile and key show up in the expected text, as GamesPlayed=7 and as the argument of
// startSession. Changing either here means changing those lines too.
class AnaliticsTest : public IoFixture {
protected:
    void SetUp() override {
        IoFixture::SetUp();
        // A profile with 7 finished games, so "GamesPlayed" shows.
        dao::PlayerDao profile;
        profile.set_totalgamesplayed(7);
        ASSERT_TRUE(serializeToFile(Player::kFileName, profile));
        writeResource("app.properties", "\"FlurryAndroid\" = \"FLURRY-KEY\";");
    }
    Analitics* analitics() { return Analitics::sharedAnalitics(); }
    // Parses the file afresh on each call, so tests see what was saved and not what the object
    // holds in memory. If parsing fails, the test is marked failed but goes on with the record as
    // it is.
    dao::AnalyticsDao stored() {
        dao::AnalyticsDao record;
        EXPECT_TRUE(parseFromFile(Analitics::kFileName, record));
        return record;
    }
};

TEST_F(AnaliticsTest, FirstStartIsDayZero) {
    analitics()->onApplicationLaunch();
    EXPECT_EQ(stored().day(), 0);
    EXPECT_EQ(stored().timeforcurrentday(), kStartTime);
    // The whole list is compared, so a missing, additional or reordered call fails the test.
    EXPECT_EQ(calls, (Calls{"KvFlurry startSession FLURRY-KEY", "GA setCustomDimension 3|Day-0"}));
}

TEST_F(AnaliticsTest, DayAdvancesByOneAfterTwelveHours) {
    analitics();
    // One second short of twelve hours (43200 seconds): neither the day nor its stored start may
    // change.
    engine::fixWallClock(kStartTime + 43199);
    EXPECT_EQ(analitics()->getDay(), "Day-0");
    EXPECT_EQ(stored().timeforcurrentday(), kStartTime);
    engine::fixWallClock(kStartTime + 43200);
    EXPECT_EQ(analitics()->getDay(), "Day-1");
    EXPECT_EQ(stored().day(), 1);
    // The start moves along with the day, so the next twelve hours count from here.
    EXPECT_EQ(stored().timeforcurrentday(), kStartTime + 43200);
    // Three days away still advances by one step only.
    engine::fixWallClock(kStartTime + 43200 + 3 * 86400);
    // Drops the object but not the file: Day-2 below can only come out if the new object picks up
    // the stored Day-1. Three days hold six spans of twelve hours, yet only one is counted.
    Analitics::resetSharedAnaliticsForTesting();
    analitics()->onApplicationEnterForeground();
    EXPECT_EQ(callsStartingWith("GA setCustomDimension 3|").back(), "GA setCustomDimension 3|Day-2");
    // A clock set back never moves the day.
    engine::fixWallClock(kStartTime);
    EXPECT_EQ(analitics()->getDay(), "Day-2");
}

// Stored values at the ends of their range meet the clock: the day moves
// on at most one step, and nothing overflows (the UBSan build aborts on it).
TEST_F(AnaliticsTest, StoredExtremesNeitherOverflowNorJump) {
    // One stored record and the day text expected when it is read at kStartTime.
    struct Case {
        int64_t start;
        int day;
        const char* expected;
    };
    // In the third case exactly twelve hours have passed, so a step is due and INT32_MAX + 1 would
    // overflow. In the fourth no time has passed, so Day-0 comes from replacing the negative
    // count, not from a step.
    const Case cases[] = {
        {INT64_MIN, 3, "Day-4"},          // the difference needs more than 64 bits
        {INT64_MAX, 3, "Day-3"},          // a start in the far future never advances
        {kStartTime - 43200, INT32_MAX, "Day-2147483647"},  // the count saturates
        {kStartTime, -5, "Day-0"},        // a count below 0 is not one the game wrote
    };
    for (const Case& c : cases) {
        // Names the case in a failure, since all of them share the same lines.
        SCOPED_TRACE(c.expected);
        dao::AnalyticsDao record;
        record.set_timeforcurrentday(c.start);
        record.set_day(c.day);
        ASSERT_TRUE(serializeToFile(Analitics::kFileName, record));
        // The order matters: the record is saved first, then the old object is dropped, so that
        // getDay works from this case's values and not from those of the previous one.
        Analitics::resetSharedAnaliticsForTesting();
        EXPECT_EQ(analitics()->getDay(), c.expected);
    }
}

// The items are added before the report, so the one being reported is already among the four in
// OwnedItems=4. Type 2 and level 3 differ, so swapping the two arguments would show.
TEST_F(AnaliticsTest, ItemPurchaseCountsPurchasesAfterThisOne) {
    OwnedItems* owned = BallInventory::sharedInventory()->getOwnedItems();
    owned->addItem(0, 0);
    owned->addItem(1, 0);
    owned->addItem(2, 0);
    owned->addItem(2, 3);
    analitics()->onItemPurchase(2, 3);
    EXPECT_EQ(calls, (Calls{"KvFlurry logEventWithParameters Buy Item|GamesPlayed=7&Level=3&OwnedItems=4&Type=2",
                            "GA sendEvent shop|buy|item|3"}));
}

// Every report with what it sends, Flurry first.
struct ReportCase {
    // Also becomes the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // A plain function pointer, so the table's lambdas can capture nothing; the object arrives as
    // their argument.
    void (*report)(Analitics*);
    // An empty list is an expectation as well: that report must send nothing.
    Calls sent;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside ReportCase;
// without it a failure prints the raw bytes of the case.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

// Adds the table's parameter to the fixture, so each case gets its own SetUp and starts from the
// same files.
class ReportTest : public AnaliticsTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportTest, SendsItsEventsInOrder) {
    // Both shared objects are created first and the list is cleared after that, so calls made
    // while they start up are not taken for the report's own.
    analitics();
    Player::sharedPlayer();
    calls.clear();
    GetParam().report(analitics());
    EXPECT_EQ(calls, GetParam().sent);
}

// Parameters appear as name=value joined by "&", in byte order of their names: capitals come
// first, so GamesPlayed precedes unlockItemIndex. The three help reports use different friend
// counts (3, 2 and 4), so a mix-up between them would show in both services' lines.
INSTANTIATE_TEST_SUITE_P(
    Table, ReportTest,
    ::testing::Values(
        ReportCase{"background", [](Analitics* a) { a->onApplicationWillEnterBackground(); },
                   {"KvFlurry endSession"}},
        ReportCase{"split_test", [](Analitics* a) { a->onSplitTestVariant(3, 1); }, {"GA setCustomDimension 1|3-1"}},
        ReportCase{"game_start", [](Analitics* a) { a->onGameStart(); },
                   {"KvFlurry logEventWithParameters Play|GamesPlayed=7", "GA sendView Game Screen",
                    "GA setCustomDimension 2|7", "GA sendEvent ui_event|press|Play|1", "GA setCustomMetric 1|1"}},
        ReportCase{"game_end", [](Analitics* a) { a->onGameEnd(); }, {}},
        ReportCase{"game_complete", [](Analitics* a) { a->onGameComplete(nullptr); }, {}},
        ReportCase{"tutorial_done", [](Analitics* a) { a->logEvent("Tutorial done"); },
                   {"KvFlurry logEvent Tutorial done"}},
        ReportCase{"asked_help", [](Analitics* a) { a->onAskedFriendsForHelp(3); },
                   {"KvFlurry logEventWithParameters AskedHelp|FriendNum=3&GamesPlayed=7",
                    "GA sendEvent social_event|friends|asked_for_help|3"}},
        ReportCase{"given_help", [](Analitics* a) { a->onGivenHelp(2); },
                   {"KvFlurry logEventWithParameters GivenHelp|FriendNum=2&GamesPlayed=7",
                    "GA sendEvent social_event|friends|given_help|2"}},
        ReportCase{"received_help", [](Analitics* a) { a->onReceivedHelp(4); },
                   {"KvFlurry logEventWithParameters ReceivedHelp|FriendNum=4&GamesPlayed=7",
                    "GA sendEvent social_event|friends|received_help|4"}},
        ReportCase{"buy_unlock", [](Analitics* a) { a->onBuyUnlock(1); },
                   {"KvFlurry logEventWithParameters BuyUnlock|GamesPlayed=7&unlockItemIndex=1",
                    "GA sendEvent ui_event|buy|buy_unlock|0"}},
        ReportCase{"unlocked_feature", [](Analitics* a) { a->onUnlockedFeature(1); },
                   {"KvFlurry logEventWithParameters FeatureUnlocked|FeatureIndex=1&GamesPlayed=7",
                    "GA setCustomDimension 4|1", "GA sendEvent game|unlocked|Feature-Unlocked|1"}},
        ReportCase{"leaderboard", [](Analitics* a) { a->onLeaderboard(); },
                   {"KvFlurry logEventWithParameters Leaderboard-Open|GamesPlayed=7",
                    "GA sendEvent ui_event|press|Leaderboard|1"}},
        ReportCase{"accepted_scoreloop", [](Analitics* a) { a->onAcceptedScoreloop(); },
                   {"KvFlurry logEventWithParameters Leaderboard-Accepted|GamesPlayed=7",
                    "GA sendEvent scoreloop|accepted|Leaderboard-accepted|1"}},
        ReportCase{"shop_start", [](Analitics* a) { a->onShopStart(); },
                   {"KvFlurry logTimedEvent Shop", "GA sendView Shop Screen"}},
        ReportCase{"shop_end", [](Analitics* a) { a->onShopEnd(); }, {"KvFlurry endTimedEvent Shop"}},
        ReportCase{"shop_tutorial_over", [](Analitics* a) { a->onShopTutorialOver(); }, {}},
        ReportCase{"main_menu_tutorial_over", [](Analitics* a) { a->onMainMenuTutorialOver(); },
                   {"GA sendEvent ui_event|press|Tutorial-Main|1"}},
        ReportCase{"score_share_opened", [](Analitics* a) { a->onScoreShareOpened(); },
                   {"KvFlurry logEventWithParameters Score share opened|GamesPlayed=7"}},
        ReportCase{"shared", [](Analitics* a) { a->onShared(); },
                   {"KvFlurry logEventWithParameters Score shared|GamesPlayed=7"}},
        ReportCase{"liked", [](Analitics* a) { a->onLiked(); },
                   {"KvFlurry logEventWithParameters Liked won|GamesPlayed=7"}},
        ReportCase{"rated_opened", [](Analitics* a) { a->onRatedOpened(); },
                   {"KvFlurry logEventWithParameters Rated opened|GamesPlayed=7",
                    "GA sendEvent ui_event|press|rate-opened|1"}},
        ReportCase{"rated_accepted", [](Analitics* a) { a->onRatedAccepted(); },
                   {"KvFlurry logEventWithParameters Rated accepted|GamesPlayed=7",
                    "GA sendEvent ui_event|press|rate-accepted|1"}},
        ReportCase{"rated_app", [](Analitics* a) { a->onRatedApp(); },
                   {"KvFlurry logEventWithParameters Rated|GamesPlayed=7",
                    "GA sendEvent ui_event|complete|rate-completed|1"}}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// The handlers are removed before the shared object is first asked for here, so its creation also
// runs with nobody to answer. Launch, game start and purchase must all get through that without a
// recorded call.
TEST_F(AnaliticsTest, ReportsWithoutTheApplicationLayerAreNoOps) {
    engine::InProcessBridge::getInstance()->unregisterAll();
    analitics()->onApplicationLaunch();
    analitics()->onGameStart();
    analitics()->onItemPurchase(0, 0);
    EXPECT_TRUE(calls.empty());
}

// Uses no fixture, as splitParameters is static and works only on its arguments.
TEST(FlurryAnalyticsParameters, KeysAndValuesPassAsTheyAreInKeyOrder) {
    engine::Dictionary* parameters = engine::Dictionary::create();
    parameters->setObject(engine::String::create("plain"), "z");
    // Both the key and the value contain characters that separate parameters in the text form;
    // they must come out without any escaping.
    parameters->setObject(engine::String::create("a&b=c%"), "k=1");
    // A value that is not a string is dropped together with its key, which keeps the two lists the
    // same length and in step.
    parameters->setObject(engine::Dictionary::create(), "skipped");
    // The old entries prove that the lists are replaced, not added to.
    std::vector<std::string> keys{"stale"}, values{"stale"};
    FlurryAnalytics::splitParameters(parameters, keys, values);
    // "z" was set first but comes second: the order is that of the keys, not of insertion.
    EXPECT_EQ(keys, (std::vector<std::string>{"k=1", "z"}));
    EXPECT_EQ(values, (std::vector<std::string>{"a&b=c%", "plain"}));
    // A null dictionary counts as no parameters and still empties both lists.
    FlurryAnalytics::splitParameters(nullptr, keys, values);
    EXPECT_TRUE(keys.empty() && values.empty());
    // Comes last because `parameters` and its strings came from create() and are left to the pool;
    // they must not be used after the drain.
    engine::AutoreleasePool::getInstance().drain();
}

}  // namespace
