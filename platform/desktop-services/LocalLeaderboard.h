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

    /// Adds a score and, when the board changed, rewrites the file through
    /// engine::writeFileAtomically. False when the file could not be read
    /// (it is then left as it is) or not written; both are logged.
    bool submit(int score) const;
    /// The kept scores, highest first (the first 64 KiB of the file only).
    std::vector<int> read() const;

private:
    /// False (logged) when something is there that cannot be read.
    bool readScores(std::vector<int>& scores) const;
    std::string path_;
};
