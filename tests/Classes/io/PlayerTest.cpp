/*
 * Checks the player's profile: how a finished game changes it, what the rewards and purchases do,
 * and what reaches the disk. A typical test stores a PlayerDao with playerWith(), which drops the
 * shared Player so that the next one loads that record, then acts on player() and compares two
 * views: the live object and stored(), which reads the file again. Comparing both shows whether an
 * action saved by itself or only changed memory. Bridge calls and queued events come from the
 * recordings in IoFixture.
 */
#include <gtest/gtest.h>

#include "Classes/GameState.h"
#include "Classes/io/Player.h"
#include "Classes/io/RecordFile.h"
#include "tests/Classes/io/IoFixture.h"

namespace {

class PlayerTest : public IoFixture {
protected:
    Player* player() { return Player::sharedPlayer(); }

    // The argument names do not match the names in the record: distance ends up as the score and
    // highestKick as the distance, as FinishedGameBooksResults shows.
    static GameState finishedGame(float distance, int highestKick, int coins) {
        GameState state;
        state.setGameStarted(true);
        state.setKicks(1);
        state.setTotalDistance(distance);
        state.setHighestKick(highestKick);
        state.setCoinsPickedUp(coins);
        state.setGameFinished(true);
        return state;
    }

    /// A profile with the given record stored, loaded afresh.
    Player* playerWith(const dao::PlayerDao& record) {
        // The file is written before the shared player is dropped, because the replacement created
        // by player() loads what is on disk at that moment.
        EXPECT_TRUE(serializeToFile(Player::kFileName, record));
        Player::resetSharedPlayerForTesting();
        return player();
    }

    // Reads the file into a new record and never asks the live player, so it shows what was really
    // saved. The file has to exist: call player() first in a test that starts without a profile.
    dao::PlayerDao stored() {
        dao::PlayerDao record;
        EXPECT_TRUE(parseFromFile(Player::kFileName, record));
        return record;
    }
};

TEST_F(PlayerTest, FirstStartGrantsStartCoinsAndStoresAtOnce) {
    // This first call creates the player, and with no file present it grants the coins and saves
    // them; stored() on the next line depends on that.
    EXPECT_EQ(player()->getCoins(), 200);
    EXPECT_EQ(stored().coins(), 200);
    EXPECT_TRUE(player()->showMainMenuTutorial());
}

// An empty file is a valid record with all fields at their defaults, so it counts as an existing
// player and gets no start coins. Only a missing or damaged file leads to the 200.
TEST_F(PlayerTest, EmptyProfileFileIsAProfileWithNoCoins) {
    writeData(Player::kFileName, "");
    EXPECT_EQ(player()->getCoins(), 0);
}

TEST_F(PlayerTest, DamagedProfileStartsAfreshAndKeepsTheOldBytes) {
    writeData(Player::kFileName, "\xFF\xFF garbage");
    EXPECT_EQ(player()->getCoins(), 200);
    EXPECT_EQ(stored().coins(), 200);
    EXPECT_EQ(readData("player.protobuf.damaged"), "\xFF\xFF garbage");
}

struct EarningCase {
    float distance;
    int highestKick;
    int coinsPickedUp;
    int earned;
};

class PlayerEarningTest : public PlayerTest, public ::testing::WithParamInterface<EarningCase> {};

TEST_P(PlayerEarningTest, CoinsForAFinishedGame) {
    const EarningCase& c = GetParam();
    dao::PlayerDao record;
    // Starting from a stored 1000 keeps the start coins out of the sum.
    record.set_coins(1000);
    playerWith(record);
    GameState state = finishedGame(c.distance, c.highestKick, c.coinsPickedUp);
    player()->onGameFinished(&state);
    EXPECT_EQ(player()->getCoins(), 1000 + c.earned);
    EXPECT_EQ(stored().coins(), 1000 + c.earned) << "the game is stored";
}

// Each full 100 of distance pays 0.65, the highest kick and the picked-up coins are added, and the
// fraction is dropped at the end. For 1234.9 only 12 hundreds count: 7.8 + 57 + 30 = 94.8, so 94.
// Using 12.349 hundreds would give about 95.03 and pay 95.
INSTANTIATE_TEST_SUITE_P(Scores, PlayerEarningTest,
                         ::testing::Values(EarningCase{1234.9f, 57, 30, 94},  // 12 * 0.65 + 57 + 30 = 94.8
                                           EarningCase{99.f, 0, 0, 0},
                                           EarningCase{100.f, 0, 0, 0},       // 0.65 rounds toward zero
                                           EarningCase{200.f, 0, 0, 1},
                                           EarningCase{0.f, 3, 4, 7}));

TEST_F(PlayerTest, FinishedGameBooksResults) {
    dao::PlayerDao record;
    // The two bests sit on either side of the game's results: 300 stays below 500, while 50 beats
    // 40, so one best is kept and the other replaced.
    record.set_bestscore(500);
    record.set_bestdistance(40);
    playerWith(record);
    GameState first = finishedGame(300, 50, 0);
    player()->onGameFinished(&first);
    const dao::PlayerDao& r = player()->getRecord();
    EXPECT_EQ(r.totalgamesplayed(), 1);
    EXPECT_TRUE(r.playedonegame());
    EXPECT_EQ(r.latestscore(), 300);
    EXPECT_EQ(r.latestdistance(), 50);
    EXPECT_EQ(r.bestscore(), 500);
    EXPECT_EQ(r.bestdistance(), 50);
    EXPECT_EQ(r.featureunlockfill(), 1);
    EXPECT_FALSE(player()->showMainMenuTutorial());
}

TEST_F(PlayerTest, NewBestGoesToTheLeaderboardOnlyOnceAccepted) {
    dao::PlayerDao record;
    record.set_bestscore(500);
    record.set_acceptedscoreloop(true);
    playerWith(record);
    GameState equal = finishedGame(500, 0, 0);
    player()->onGameFinished(&equal);
    EXPECT_TRUE(callsStartingWith("KvScoreloop").empty()) << "an equal score is no new best";
    GameState better = finishedGame(501, 0, 0);
    player()->onGameFinished(&better);
    // The calls of both games are still in the list, so exactly one entry proves that the equal
    // score sent nothing.
    EXPECT_EQ(callsStartingWith("KvScoreloop"), (std::vector<std::string>{"KvScoreloop nativeSubmitScore 501|0"}));

    player()->setAcceptedScoreloop(false);
    GameState best = finishedGame(900, 0, 0);
    player()->onGameFinished(&best);
    // 900 is a new best, but acceptance was withdrawn just before, so the count stays at the one
    // earlier submission.
    EXPECT_EQ(callsStartingWith("KvScoreloop").size(), 1u);
}

TEST_F(PlayerTest, ThirtyFifthGameUnlocksRocketKick) {
    dao::PlayerDao record;
    // One game adds 1 to the fill, and the first feature needs 35. 34 + 1 reaches the limit, so
    // the index moves to 1 and the fill starts again at 0.
    record.set_featureunlockfill(34);
    playerWith(record);
    GameState state = finishedGame(100, 1, 0);
    player()->onGameFinished(&state);
    EXPECT_EQ(player()->getFeatureUnlockFill(), 0);
    EXPECT_EQ(player()->getFeatureUnlockIndex(), 1);
    EXPECT_TRUE(player()->isRocketKickUnlocked());
    EXPECT_FALSE(player()->isBulletTimeUnlocked());
    // The game state keeps the full bar for the end screen, although the fill in the profile is
    // already back at 0.
    EXPECT_FLOAT_EQ(state.getFeatureUnlockPercentAtEnd(), 1.0f);
    EXPECT_TRUE(state.getFeatureUnlocked());
    EXPECT_EQ(stored().featureunlockindex(), 1);
    EXPECT_FALSE(callsStartingWith("KvFlurry logEventWithParameters FeatureUnlocked|").empty());

    GameState next = finishedGame(100, 1, 0);
    player()->onGameFinished(&next);
    // The second feature has a limit of 45, so the first game after the unlock fills 1/45 of the
    // new bar.
    EXPECT_FLOAT_EQ(next.getFeatureUnlockPercentAtEnd(), 1.f / 45.f);
    EXPECT_FALSE(next.getFeatureUnlocked());
}

TEST_F(PlayerTest, AllFeaturesUnlockedAddsNoFill) {
    dao::PlayerDao record;
    // Index 2 is past the two features on sale, rocket kick at 0 and bullet time at 1, so games
    // fill nothing and smileys buy nothing, even with 10 in hand.
    record.set_featureunlockindex(2);
    record.set_smilecount(10);
    playerWith(record);
    GameState state = finishedGame(100, 1, 0);
    player()->onGameFinished(&state);
    EXPECT_EQ(player()->getFeatureUnlockFill(), 0);
    EXPECT_EQ(player()->getFeatureUnlockIndex(), 2);
    EXPECT_FLOAT_EQ(state.getFeatureUnlockPercentAtEnd(), 0.f);
    EXPECT_FALSE(player()->buyUnlockWithSmileys(2));
    EXPECT_EQ(player()->getSmileCount(), 10);
}

// storedIndex is the next feature to unlock and index the one asked for. A purchase needs both to
// be equal and enough smileys.
struct BuyCase {
    int index;
    int smileys;
    int storedIndex;
    bool bought;
    int smileysAfter;
};

class BuyUnlockTest : public PlayerTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyUnlockTest, BuysOnlyTheNextFeatureWithEnoughSmileys) {
    const BuyCase& c = GetParam();
    dao::PlayerDao record;
    record.set_smilecount(c.smileys);
    record.set_featureunlockindex(c.storedIndex);
    // Some progress is stored so that the test can see a purchase reset it to 0.
    record.set_featureunlockfill(5);
    playerWith(record);
    EXPECT_EQ(player()->buyUnlockWithSmileys(c.index), c.bought);
    EXPECT_EQ(player()->getSmileCount(), c.smileysAfter);
    EXPECT_EQ(player()->getFeatureUnlockIndex(), c.storedIndex + (c.bought ? 1 : 0));
    EXPECT_EQ(stored().smilecount(), c.smileysAfter);
    // The event is a sign of a completed purchase, so a refused one must not report it.
    EXPECT_EQ(callsStartingWith("GA sendEvent ui_event|buy|buy_unlock|0").size(), c.bought ? 1u : 0u);
    if (c.bought) {
        EXPECT_EQ(player()->getFeatureUnlockFill(), 0);
    }
}

// Feature 0 costs 2 smileys and feature 1 costs 3. Index 1 with 5 smileys but stored index 0 is
// refused although the price is covered.
INSTANTIATE_TEST_SUITE_P(Smileys, BuyUnlockTest,
                         ::testing::Values(BuyCase{0, 2, 0, true, 0}, BuyCase{0, 1, 0, false, 1},
                                           BuyCase{1, 5, 0, false, 5},  // not the next feature
                                           BuyCase{1, 3, 1, true, 0}, BuyCase{1, 2, 1, false, 2}));

TEST_F(PlayerTest, OneTimeRewardsPayOnceAndPostTheirEvent) {
    dao::PlayerDao record;
    record.set_coins(0);
    playerWith(record);

    player()->onLikedFacebookPage();
    player()->onLikedFacebookPage();
    player()->onFriendsNotified();
    player()->onFriendsNotified();
    // Four calls but two payments: 1000 for the like and 2000 for the notification. The flags
    // appliked and friendsnotified are stored along with them.
    EXPECT_EQ(player()->getCoins(), 3000);
    EXPECT_TRUE(stored().appliked());
    EXPECT_TRUE(stored().friendsnotified());
    EXPECT_TRUE(delivered.empty()) << "prize events arrive on a later frame";
    deliverQueuedEvents();
    // The pairs are event type and prize, in the order in which the rewards were earned.
    EXPECT_EQ(delivered, (std::vector<std::pair<int, int>>{{78, 1000}, {77, 2000}}));

    player()->onRatedApp();
    EXPECT_TRUE(stored().apprated());
    EXPECT_EQ(player()->getCoins(), 3000) << "rating pays nothing";
    player()->onSharedToFacebook();
    EXPECT_TRUE(stored().loggedintofacebookonce());
}

TEST_F(PlayerTest, FriendsHelped) {
    // Zero helpers still reports an event but adds no smileys, whereas a negative count is dropped
    // before any report.
    player()->onFriendsHelped(0);
    EXPECT_EQ(callsStartingWith("GA sendEvent social_event|friends|received_help|0").size(), 1u);
    player()->onFriendsHelped(-1);
    EXPECT_EQ(player()->getSmileCount(), 0);
    EXPECT_EQ(callsStartingWith("GA sendEvent social_event").size(), 1u) << "a negative count does nothing";
    player()->onFriendsHelped(3);
    EXPECT_EQ(stored().smilecount(), 3);
}

TEST_F(PlayerTest, Constants) {
    EXPECT_EQ(player()->getPrizeForLike(), 1000);
    EXPECT_EQ(player()->getPrizeForNotify(), 2000);
    EXPECT_EQ(player()->getPrizeForRate(), 2000);
    EXPECT_EQ(player()->numberOfSmileysForFeatureUnlock(0), 2);
    EXPECT_EQ(player()->numberOfSmileysForFeatureUnlock(1), 3);
    // Indexes past the known features fall back to a fixed answer: 3 smileys for index 7, a limit
    // of 30 for index 2 and the rocket sprite for index 5.
    EXPECT_EQ(player()->numberOfSmileysForFeatureUnlock(7), 3);
    EXPECT_FLOAT_EQ(player()->getLimitForFeatureUnlockIndex(0), 35.f);
    EXPECT_FLOAT_EQ(player()->getLimitForFeatureUnlockIndex(1), 45.f);
    EXPECT_FLOAT_EQ(player()->getLimitForFeatureUnlockIndex(2), 30.f);
    EXPECT_EQ(player()->spriteNameFromeFeatureIndex(0), "rocket.png");
    EXPECT_EQ(player()->spriteNameFromeFeatureIndex(1), "clock.png");
    EXPECT_EQ(player()->spriteNameFromeFeatureIndex(5), "rocket.png");
}

TEST_F(PlayerTest, SettersDoNotStore) {
    // player() has just created and stored a new profile, so the file holds 200 while memory holds
    // 777 until save() is called.
    player()->setCoins(777);
    EXPECT_EQ(stored().coins(), 200);
    EXPECT_TRUE(player()->save());
    EXPECT_EQ(stored().coins(), 777);
}

}  // namespace
