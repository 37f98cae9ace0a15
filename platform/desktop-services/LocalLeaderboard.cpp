#include "platform/desktop-services/LocalLeaderboard.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <functional>

#include "engine/base/Log.h"
#include "engine/platform/SafeFile.h"

LocalLeaderboard::LocalLeaderboard(std::string directory) : path_(std::move(directory)) {
    if (!path_.empty() && path_.back() != '/') path_ += '/';
    path_ += kFileName;
}

namespace {
// Ten short lines are what the game writes; a file far beyond that was not,
// and only its start is looked at.
constexpr size_t kMaxReadBytes = 64 * 1024;
}  // namespace

std::vector<int> LocalLeaderboard::read() const {
    std::vector<int> scores;
    readScores(scores);
    return scores;
}

bool LocalLeaderboard::readScores(std::vector<int>& scores) const {
    scores.clear();
    std::string text, reason;
    engine::ReadOutcome outcome = engine::readFileBounded(path_, kMaxReadBytes, text, &reason);
    if (outcome == engine::ReadOutcome::Missing) return true;
    if (outcome == engine::ReadOutcome::NotAFile || outcome == engine::ReadOutcome::Unreadable) {
        engine::logWarning("leaderboard: %s could not be read (%s); it is not written", path_.c_str(), reason.c_str());
        return false;
    }
    if (outcome == engine::ReadOutcome::Truncated) {
        engine::logWarning("leaderboard: only the first %zu bytes of %s are read", kMaxReadBytes, path_.c_str());
        text.erase(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1);
    }
    std::istringstream in(text);
    std::string line;
    int ignored = 0;
    while (std::getline(in, line)) {
        errno = 0;
        char* end = nullptr;
        long value = std::strtol(line.c_str(), &end, 10);
        bool whole = end != line.c_str() && (*end == '\0' || *end == '\r');
        if (!whole || errno == ERANGE || value < 0 || value > 0x7fffffffL) {
            if (!line.empty()) ++ignored;
            continue;
        }
        scores.push_back(static_cast<int>(value));
    }
    if (ignored > 0) engine::logWarning("leaderboard: %d lines ignored", ignored);
    std::sort(scores.begin(), scores.end(), std::greater<int>());
    if (scores.size() > kKeptScores) scores.resize(kKeptScores);
    return true;
}

bool LocalLeaderboard::submit(int score) const {
    std::vector<int> scores;
    // A board that is there but cannot be read is the player's: not replaced.
    if (!readScores(scores)) return false;
    std::vector<int> updated = scores;
    updated.push_back(score);
    std::sort(updated.begin(), updated.end(), std::greater<int>());
    if (updated.size() > kKeptScores) updated.resize(kKeptScores);
    // Only a changed board is written.
    if (updated == scores && !scores.empty()) return true;
    std::string text;
    for (int s : updated) text += std::to_string(s) + "\n";
    // Written aside and renamed, so a crash or a full disk never leaves
    // half a board (the writer logs a failure).
    return engine::writeFileAtomically(path_, text);
}
