#include "platform/desktop-services/LocalLeaderboard.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/base/Log.h"

LocalLeaderboard::LocalLeaderboard(std::string directory) : path_(std::move(directory)) {
    if (!path_.empty() && path_.back() != '/') path_ += '/';
    path_ += kFileName;
}

std::vector<int> LocalLeaderboard::read() const {
    std::vector<int> scores;
    std::ifstream in(path_);
    std::string line;
    while (std::getline(in, line)) {
        errno = 0;
        char* end = nullptr;
        long value = std::strtol(line.c_str(), &end, 10);
        bool whole = end != line.c_str() && (*end == '\0' || *end == '\r');
        if (!whole || errno == ERANGE || value < 0 || value > 0x7fffffffL) {
            if (!line.empty()) engine::logWarningOnce("read " + path_, "leaderboard: a line of %s that is not a score is ignored",
                                       path_.c_str());
            continue;
        }
        scores.push_back(static_cast<int>(value));
    }
    std::sort(scores.begin(), scores.end(), std::greater<int>());
    if (scores.size() > kKeptScores) scores.resize(kKeptScores);
    return scores;
}

void LocalLeaderboard::submit(int score) const {
    std::vector<int> scores = read();
    scores.push_back(score);
    std::sort(scores.begin(), scores.end(), std::greater<int>());
    if (scores.size() > kKeptScores) scores.resize(kKeptScores);
    // Written aside and renamed, so a crash never leaves half a board.
    std::string temporary = path_ + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (int s : scores) out << s << '\n';
        if (!out) {
            engine::logWarningOnce("write " + path_, "leaderboard: cannot write %s", temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), path_.c_str()) != 0)
        engine::logWarningOnce("replace " + path_, "leaderboard: cannot replace %s", path_.c_str());
}
