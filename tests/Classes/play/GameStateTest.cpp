// The score, the high-score rule and coins won.
#include <gtest/gtest.h>

#include "Classes/GameState.h"

namespace {

// Checks the sums GameState does on plain values: the score from the distance travelled, the
// high-score flag from the best score at the start, and the coins won from two coin counts. Each
// row sets the inputs through setters and reads the results back, then again from a copy.
struct ScoreCase {
    float distance;
    int bestAtStart;
    int coinsAtStart, coinsAtEnd;
    int score;
    bool highscore;
    int coinsWon;
};

class GameStateScore : public ::testing::TestWithParam<ScoreCase> {};

// The score drops the fraction, and the high score is judged on that whole number: 1234.9 against
// a best of 1234 is no high score. A score of 0 still beats a best of -1.
TEST_P(GameStateScore, FollowsThePathLength) {
    const ScoreCase& c = GetParam();
    GameState s;
    s.setTotalDistance(c.distance);
    s.setBestScoreAtGameStart(c.bestAtStart);
    s.setCoinsAtStart(c.coinsAtStart);
    s.setCoinsAtEnd(c.coinsAtEnd);
    EXPECT_EQ(s.getScore(), c.score);
    EXPECT_EQ(s.isHighscore(), c.highscore);
    EXPECT_EQ(s.getCoinsWon(), c.coinsWon);
    GameState copy = s;  // copied by value, every field
    EXPECT_EQ(copy.getScore(), c.score);
    EXPECT_EQ(copy.getCoinsWon(), c.coinsWon);
}

INSTANTIATE_TEST_SUITE_P(GameState, GameStateScore,
                         ::testing::Values(ScoreCase{1234.9f, 1000, 10, 25, 1234, true, 15},
                                           ScoreCase{1234.9f, 1234, 0, 0, 1234, false, 0},  // equal is no highscore
                                           ScoreCase{0.f, 0, 50, 40, 0, false, -10},        // nothing clamps it
                                           ScoreCase{0.99f, -1, 0, 0, 0, true, 0}));

TEST(GameState, StartsEmptyAndCountsPickups) {
    GameState s;
    EXPECT_FALSE(s.getGameStarted());
    EXPECT_FALSE(s.getGameFinished());
    EXPECT_EQ(s.getKicks(), 0);
    s.addCoinsPickedUp(1);
    s.addCoinsPickedUp(2);
    EXPECT_EQ(s.getCoinsPickedUp(), 3);
}

}  // namespace
