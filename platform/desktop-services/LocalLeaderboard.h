#pragma once

#include <string>
#include <vector>

/// The desktop stand-in for the Scoreloop leaderboard: the best scores in the
/// writable directory ("leaderboard.txt"), one score in points a line,
/// highest first, at most `kKeptScores`. Lines that are not a number are
/// dropped at the next write. Main thread.
class LocalLeaderboard {
public:
    static constexpr const char* kFileName = "leaderboard.txt";
    static constexpr size_t kKeptScores = 10;

    explicit LocalLeaderboard(std::string directory);

    /// Adds a score and rewrites the file.
    void submit(int score) const;
    /// The kept scores, highest first.
    std::vector<int> read() const;

private:
    std::string path_;
};
