/*
 * Hands single notification events to handleGameAppNotification and checks their effects: flags
 * and coins in the player's profile, reports among the recorded calls, log lines, and events
 * queued for later delivery. Events that this handler does not act on must leave both the saved
 * profile and the recorded calls as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Classes/GameAppNotifications.h"
#include "Classes/io/IoFixture.h"
#include "libs/kvutil/KvNotificationType.h"

namespace {

class GameAppNotificationsTest : public IoFixture {
protected:
    Player* player() { return Player::sharedPlayer(); }
    // The whole line has to match, whereas callIndex is content with a part of the call.
    bool logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
    /// Index of the first recorded call containing `text`, or -1.
    long callIndex(const std::string& text) const {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].find(text) != std::string::npos) return static_cast<long>(i);
        return -1;
    }
};

TEST_F(GameAppNotificationsTest, RatingIsReportedThenBooked) {
    handleGameAppNotification(KvNotificationEvent(kNotificationAppRated, 0));
    EXPECT_TRUE(player()->getAppRated());
    EXPECT_GE(callIndex("rate-completed"), 0);
}

TEST_F(GameAppNotificationsTest, LikingPaysThePrizeOnceAndIsReported) {
    // The balance is noted first, so the prize is checked as a difference and the starting coins
    // do not matter.
    int coins = player()->getCoins();
    handleGameAppNotification(KvNotificationEvent(kNotificationPageLiked, 3));
    EXPECT_TRUE(player()->getAppLiked());
    EXPECT_EQ(player()->getCoins(), coins + player()->getPrizeForLike());
    EXPECT_GE(callIndex("Liked won"), 0);
    // The prize is announced through the queue, so it reaches the delivered list only after this
    // call.
    deliverQueuedEvents();
    EXPECT_NE(std::find(delivered.begin(), delivered.end(),
                        std::make_pair(int(kNotificationLikePrize), player()->getPrizeForLike())),
              delivered.end());
}

TEST_F(GameAppNotificationsTest, WallPostAndSentRequestAreBooked) {
    // Noted before both events. The final sum contains the notify prize alone, so the wall post
    // must have paid nothing.
    int coins = player()->getCoins();
    handleGameAppNotification(KvNotificationEvent(kNotificationFacebook, kFacebookWallPosted));
    EXPECT_TRUE(player()->getLoggedInToFacebookOnce());
    EXPECT_GE(callIndex("Score shared"), 0);

    // Same event type as the wall post; the second value tells what happened on Facebook.
    handleGameAppNotification(KvNotificationEvent(kNotificationFacebook, kFacebookRequestSent));
    EXPECT_TRUE(player()->getFriendsNotified());
    EXPECT_EQ(player()->getCoins(), coins + player()->getPrizeForNotify());
}

TEST_F(GameAppNotificationsTest, ReadRequestsAndUnknownEventsAreIgnoredHere) {
    // Saves first so that there is a file to compare. Its bytes must be the same after all four
    // events.
    player()->save();
    std::string before = readData(Player::kFileName);
    size_t callsBefore = calls.size();
    handleGameAppNotification(KvNotificationEvent(kNotificationFacebook, kFacebookNotificationsRead));
    // Covers an unknown value of a known type; 12345 below is an unknown type.
    handleGameAppNotification(KvNotificationEvent(kNotificationFacebook, 7));
    handleGameAppNotification(KvNotificationEvent(kNotificationFriendsNotifiedPrize, 2000));
    handleGameAppNotification(KvNotificationEvent(12345, 1));
    EXPECT_EQ(readData(Player::kFileName), before);
    EXPECT_EQ(calls.size(), callsBefore);
}

TEST_F(GameAppNotificationsTest, LeaderboardAcceptanceIsBookedOnlyTheFirstTime) {
    handleGameAppNotification(KvNotificationEvent(kNotificationScoreloopAccepted, 0));
    EXPECT_TRUE(logged("Scoreloop user accepted"));
    EXPECT_TRUE(player()->getAcceptedScoreloop());
    dao::PlayerDao saved;
    // The test never calls save(), so a readable record here shows that the handler wrote the
    // profile.
    ASSERT_TRUE(saved.ParseFromString(readData(Player::kFileName)));
    EXPECT_TRUE(saved.acceptedscoreloop());
    EXPECT_GE(callIndex("Leaderboard-accepted"), 0);

    std::string before = readData(Player::kFileName);
    size_t callsBefore = calls.size();
    // Cleared so that the log line found below can only come from the second acceptance.
    logLines.clear();
    // With the file gone, any save during the second acceptance would show up as a new file, even
    // one with the same content.
    std::remove(dataPath(Player::kFileName).c_str());
    handleGameAppNotification(KvNotificationEvent(kNotificationScoreloopAccepted, 0));
    EXPECT_TRUE(logged("Scoreloop user accepted"));
    EXPECT_FALSE(dataExists(Player::kFileName)) << "a second acceptance writes nothing";
    EXPECT_EQ(calls.size(), callsBefore);
}

}  // namespace
