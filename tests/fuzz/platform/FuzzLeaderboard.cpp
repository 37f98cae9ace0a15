// Any bytes as leaderboard.txt: read, then a score submitted (written back
// atomically) and read again; the board must stay sorted and short.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "platform/desktop-services/LocalLeaderboard.h"
#include "tests/fuzz/support/FuzzGameWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = skykick::fuzz::prepareGameWorld();
    {
        std::ofstream out(dir + LocalLeaderboard::kFileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LocalLeaderboard board(dir);
    std::vector<int> before = board.read();
    board.submit(size > 0 ? data[0] * 1000 : 0);
    std::vector<int> after = board.read();
    if (after.size() > LocalLeaderboard::kKeptScores) std::abort();
    for (size_t i = 1; i < after.size(); ++i)
        if (after[i] > after[i - 1]) std::abort();
    (void)before;
    return 0;
}
