// A new player's first minute, end to end: the headless program is started
// as a device starts the game and is driven by a script of touches. Each
// step runs the program from the first start up to that step on a fresh
// data directory, then checks the saved files and the picture it drew.
// The pictures stay under the build tree for a person to look at.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/io/DaoRecords.h"
#include "Classes/io/SplitTest.h"
#include "engine/render/Image.h"
#include "support/TempDir.h"

#if defined(SKYKICK_HEADLESS_BIN)
#include "platform/headless/ScriptedInput.h"
#endif

#ifndef SKYKICK_SCREENSHOT_DIR
#define SKYKICK_SCREENSHOT_DIR "screenshots"
#endif

extern char** environ;

namespace {

#if defined(SKYKICK_HEADLESS_BIN)

// The script, in frames of 1/60 s and design points (y up). The loading
// screen hands over to the menu in the first frames; the tutorial's coins
// message pops up 1.5 s later.
const char* const kScript =
    "# the coins message: OK\n"
    "200 down 160 172\n"
    "201 up 160 172\n"
    "# the shop button the hand points at\n"
    "240 down 55 175\n"
    "241 up 55 175\n"
    "# the top row, Kick Strength for the 200 start coins, then Yes\n"
    "400 down 100 380\n"
    "401 up 100 380\n"
    "480 down 230 172\n"
    "481 up 230 172\n"
    "# OK on the last word of the shop's tutorial: the first game\n"
    "540 down 160 172\n"
    "541 up 160 172\n"
    "# once the game's own tutorial is over: one swipe up through the ball\n"
    "1600 down 160 130\n"
    "1601 move 160 160\n"
    "1602 move 160 190\n"
    "1603 move 160 220\n"
    "1604 move 160 250\n"
    "1605 move 160 280\n"
    "1606 up 160 280\n"
    "# the ball falls into the fire; after the end panel: touch to continue\n"
    "2900 down 160 100\n"
    "2901 up 160 100\n";

struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};

/// A PNG written by the program, read back; pixels from the top left.
struct Picture {
    engine::Image image;
    bool loaded = false;
    Rgb at(int x, int y) const {
        const auto& d = image.getData();
        size_t i = (static_cast<size_t>(y) * image.getWidth() + x) * 4;
        return Rgb{d[i], d[i + 1], d[i + 2]};
    }
    /// Distinct colours on a coarse grid: a blank or one-colour frame has one.
    size_t colourCount() const {
        std::vector<int> seen;
        for (int y = 0; y < image.getHeight(); y += 8)
            for (int x = 0; x < image.getWidth(); x += 8) {
                Rgb c = at(x, y);
                int key = (c.r / 16) * 256 + (c.g / 16) * 16 + c.b / 16;
                if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
            }
        return seen.size();
    }
};

Picture readPicture(const std::string& file) {
    Picture picture;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    picture.loaded =
        !bytes.empty() &&
        picture.image.initWithPngData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return picture;
}

template <class Record>
bool readRecord(const std::string& file, Record& record) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return record.ParseFromString(bytes);
}

/// Everything one step saw: the files, the picture and the printed lines.
struct StepResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    dao::PlayerDao player;
    bool playerSaved = false;
    dao::OwnedItemsDao owned;
    bool ownedSaved = false;
    Picture picture;
};

class NewPlayerJourneyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { mkdir(SKYKICK_SCREENSHOT_DIR, 0755); }

    /// Runs from the first start until `frame` and keeps the picture of that
    /// frame as `name` (and as each of `copies`) under the screenshots folder.
    StepResult runUntil(long frame, const std::string& name,
                        const std::vector<std::string>& copies = {}) {
        skykick::test::TempDir work;
        const std::string data = work.path() + "data";
        mkdir(data.c_str(), 0700);
        // A split-test variant that offers the tutorial (the draw is random).
        dao::SplitTest variant;
        variant.set_testversion(SplitTest::kTestVersion);
        variant.set_uservariant(0);
        std::ofstream(data + "/" + SplitTest::kFileName, std::ios::binary)
            << variant.SerializeAsString();
        const std::string script = work.path() + "input.txt";
        std::ofstream(script) << kScript;
        const std::string picture = std::string(SKYKICK_SCREENSHOT_DIR) + "/" + name;
        const std::string outFile = work.path() + "out.txt", errFile = work.path() + "err.txt";

        std::vector<std::string> args = {SKYKICK_HEADLESS_BIN,
                                         "--data-dir",
                                         data,
                                         "--frames",
                                         std::to_string(frame + 1),
                                         "--input",
                                         script,
                                         "--screenshot-at",
                                         std::to_string(frame) + ":" + picture};
        for (const std::string& copy : copies) {
            args.push_back("--screenshot-at");
            args.push_back(std::to_string(frame) + ":" + std::string(SKYKICK_SCREENSHOT_DIR) + "/" +
                           copy);
        }
        StepResult result;
        result.exitCode = spawnAndWait(args, outFile, errFile);
        result.out = readText(outFile);
        result.err = readText(errFile);
        result.playerSaved = readRecord(data + "/player.protobuf", result.player);
        result.ownedSaved = readRecord(data + "/ownedItems.proto", result.owned);
        result.picture = readPicture(picture);
        return result;
    }

    static std::string readText(const std::string& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static int spawnAndWait(const std::vector<std::string>& args, const std::string& out,
                            const std::string& err) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static bool greenish(const Rgb& c) { return c.g > c.r + 30 && c.g > c.b + 30; }
};

TEST_F(NewPlayerJourneyTest, FromTheFirstStartThroughTheTutorialsAndTheFirstGameBackToTheMenu) {
    // 1. First start: the main menu over the loading screen, the start coins saved.
    StepResult start = runUntil(60, "new-player-1-first-start.png");
    ASSERT_EQ(start.exitCode, 0) << start.err;
    ASSERT_TRUE(start.playerSaved);
    EXPECT_EQ(start.player.coins(), 200);
    EXPECT_FALSE(start.player.shownmainmenututorial());
    EXPECT_EQ(start.player.totalgamesplayed(), 0);
    ASSERT_TRUE(start.picture.loaded);
    EXPECT_EQ(start.picture.image.getWidth(), 320);
    EXPECT_GT(start.picture.colourCount(), 20u);
    EXPECT_TRUE(greenish(start.picture.at(160, 240))) << "the Play button in the middle";
    Rgb brightSky = start.picture.at(5, 5);

    // 2. The main-menu tutorial: the coins message closed, the screen dimmed
    //    but for the shop button, nothing recorded yet.
    StepResult tutorial = runUntil(230, "new-player-2-menu-tutorial.png");
    ASSERT_EQ(tutorial.exitCode, 0) << tutorial.err;
    EXPECT_FALSE(tutorial.player.shownmainmenututorial());
    EXPECT_EQ(tutorial.player.coins(), 200);
    ASSERT_TRUE(tutorial.picture.loaded);
    EXPECT_LT(tutorial.picture.at(5, 5).sum(), brightSky.sum() - 150) << "dimmed sky";
    Rgb shop = tutorial.picture.at(40, 305);
    EXPECT_GT(shop.r, 200) << "the shop button stays bright";

    // 3. The purchase in the shop: Kick Strength level 1 for all 200 coins,
    //    saved with the tutorial recorded, and the shop's last word open.
    StepResult bought = runUntil(520, "new-player-3-shop-purchase.png");
    ASSERT_EQ(bought.exitCode, 0) << bought.err;
    EXPECT_TRUE(bought.player.shownmainmenututorial());
    EXPECT_EQ(bought.player.coins(), 0);
    ASSERT_TRUE(bought.ownedSaved);
    ASSERT_EQ(bought.owned.owneditems_size(), 1);
    EXPECT_EQ(bought.owned.owneditems(0).type(), 0);
    EXPECT_EQ(bought.owned.owneditems(0).level(), 0);
    ASSERT_TRUE(bought.picture.loaded);
    Rgb box = bought.picture.at(160, 200);
    EXPECT_GT(box.r, 200) << "the dialog's box";
    EXPECT_GT(box.g, 180);
    EXPECT_TRUE(greenish(bought.picture.at(130, 310))) << "its OK button";

    // 4. Straight into the first game, with its own tutorial: the red line
    //    across the screen, no game counted yet.
    StepResult inGame = runUntil(900, "new-player-4-game-tutorial.png");
    ASSERT_EQ(inGame.exitCode, 0) << inGame.err;
    EXPECT_EQ(inGame.player.totalgamesplayed(), 0);
    EXPECT_TRUE(inGame.out.empty()) << inGame.out;
    ASSERT_TRUE(inGame.picture.loaded);
    int redPixels = 0;
    for (int y = 280; y < 350; ++y)
        for (int x = 0; x < 320; x += 4) {
            Rgb c = inGame.picture.at(x, y);
            redPixels += (c.r > 180 && c.g < 90 && c.b < 90) ? 1 : 0;
        }
    EXPECT_GT(redPixels, 20) << "the red line";

    // 5. The end panel: the game booked with its score and coins.
    StepResult ended = runUntil(2880, "new-player-5-end-panel.png");
    ASSERT_EQ(ended.exitCode, 0) << ended.err;
    ASSERT_NE(ended.out.find("\"game\":1"), std::string::npos) << ended.out;
    EXPECT_EQ(ended.player.totalgamesplayed(), 1);
    EXPECT_TRUE(ended.player.playedonegame());
    EXPECT_GT(ended.player.bestscore(), 0);
    size_t won = ended.out.find("\"coinsWon\":");
    ASSERT_NE(won, std::string::npos);
    EXPECT_EQ(ended.player.coins(), std::stoi(ended.out.substr(won + 11)));
    ASSERT_TRUE(ended.picture.loaded);
    EXPECT_LT(ended.picture.at(5, 470).sum(), 150) << "the night sky behind the panel";

    // 6. Back to the menu: now with the leaderboard button beside the shop,
    //    and nothing more saved than at the end of the game.
    StepResult back = runUntil(3099, "new-player-6-back-to-menu.png", {"main-menu.png"});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.player.SerializeAsString(), ended.player.SerializeAsString());
    ASSERT_TRUE(back.picture.loaded);
    EXPECT_TRUE(greenish(back.picture.at(160, 240))) << "the Play button";
    Rgb scores = back.picture.at(280, 300);
    EXPECT_GT(scores.b, scores.g + 40) << "the violet leaderboard button";
}

TEST_F(NewPlayerJourneyTest, TheShopShowsItsFourRows) {
    StepResult shop = runUntil(399, "new-player-shop.png", {"shop.png"});
    ASSERT_EQ(shop.exitCode, 0) << shop.err;
    ASSERT_TRUE(shop.picture.loaded);
    // Four blue rows down the screen.
    for (int row = 0; row < 4; ++row) {
        Rgb c = shop.picture.at(250, 110 + 84 * row);
        EXPECT_GT(c.b, c.r + 60) << row;
    }
}

TEST(ScriptedInputTest, ReadsEveryKindAndSkipsWhatIsNotAnEvent) {
    skykick::headless::ScriptedInput input;
    std::ostringstream err;
    input.parse(
        "# comment\n\n3 down 1 2\n3 move 1.5 -2\n4 up 0 0\n5 back\n6 tilt -0.5\n7 background\r\n"
        "8 foreground\nnine down 1 2\n9 down 1\n9 jump\n9 tilt nan\n9 up 1 2 3\n-1 back\n",
        err);
    EXPECT_EQ(input.size(), 7u);
    ASSERT_EQ(input.eventsAt(3).size(), 2u);
    EXPECT_EQ(input.eventsAt(3)[1].kind, skykick::headless::ScriptedEvent::Kind::Move);
    EXPECT_FLOAT_EQ(input.eventsAt(3)[1].point.y, -2.f);
    EXPECT_DOUBLE_EQ(input.eventsAt(6)[0].tilt, -0.5);
    EXPECT_EQ(input.eventsAt(7)[0].kind, skykick::headless::ScriptedEvent::Kind::Background);
    EXPECT_TRUE(input.eventsAt(9).empty());
    // One line each for the six bad lines, named by number only.
    std::string log = err.str();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 6);
    EXPECT_NE(log.find("line 10 "), std::string::npos);
}

#endif

}  // namespace
