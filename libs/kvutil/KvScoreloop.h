#pragma once

/// The Scoreloop leaderboard of the application layer
/// ("com/korvanta/kvutil/KvScoreloop"). No state; a silent no-op when the
/// methods are missing. Main thread.
class KvScoreloop {
public:
    static KvScoreloop* sharedScoreloop();

    /// Submits a score in points; the game passes mode 0.
    void submitScore(int score, int mode);
    /// Opens the leaderboard showing the given best score; mode 0.
    void showLeaderboardWithBestScore(int score, int mode);
    void showLeaderboard();

private:
    KvScoreloop() = default;
};
