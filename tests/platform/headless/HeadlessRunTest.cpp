// The headless program played by its bot, end to end: games are booked in
// "player.protobuf" as a player's would be; bad arguments are refused.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/io/dao.pb.h"
#include "engine/audio/SoundData.h"
#include "platform/headless/HeadlessOptions.h"
#include "support/TempDir.h"
#include "tests/platform/headless/RunHeadless.h"

namespace {

using skykick::test::RunResult;

// Runs the headless game from its command line and judges it by what it leaves behind: the exit
// code, the two text streams, and the files in its data folder. A test hands its arguments to this
// helper, then turns the printed lines into number maps and compares them with the saved player,
// the log, the screenshot or the sound file. State passes from one run to the next only through a
// data folder, so a fresh temporary folder means a first start and a shared one a returning
// player. The argument tests also call the option parser directly and compare its message with the
// program's.
RunResult run(const std::vector<std::string>& args) { return skykick::test::runHeadless(args); }

// The numbers of one JSON line of the runner: {"key":n,...}.
std::map<std::string, long> parseLine(const std::string& line) {
    // Each round takes a quoted key, the integer after its colon, then jumps to the next comma or
    // brace. In {"game":1,"score":2500} the quotes at 1 and 6 give "game", stol reads 1 and stops
    // at the comma at 9, and the search for "score" starts there. Values must be integers: stol
    // throws on a quoted string. A caller asking the map for an absent key gets 0.
    std::map<std::string, long> values;
    size_t i = 0;
    while ((i = line.find('"', i)) != std::string::npos) {
        size_t end = line.find('"', i + 1);
        std::string key = line.substr(i + 1, end - i - 1);
        size_t colon = line.find(':', end);
        values[key] = std::stol(line.substr(colon + 1));
        i = line.find_first_of(",}", colon);
    }
    return values;
}

// Blank lines are dropped, so the size of the result counts real output lines and a closing
// newline adds nothing.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) result.push_back(line);
    return result;
}

dao::PlayerDao readPlayer(const std::string& dir) {
    // The folder paths already end in a slash, as the names appended directly elsewhere show; the
    // doubled slash here still names the same file.
    std::ifstream in(dir + "/player.protobuf", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    dao::PlayerDao player;
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. After a failed parse the caller still gets the message object and its own checks go
    // on.
    EXPECT_TRUE(player.ParseFromString(bytes));
    return player;
}

TEST(HeadlessRun, ABotGameIsBookedInThePlayersFile) {
    skykick::test::TempDir data;
    RunResult first = run({"--data-dir", data.path(), "--autoplay", "--games", "1", "--seed", "1"});
    ASSERT_EQ(first.exitCode, 0);
    auto firstLines = lines(first.out);
    // Must stop the test on failure: the next line indexes the first element.
    ASSERT_EQ(firstLines.size(), 1u) << first.out;
    auto game = parseLine(firstLines[0]);
    EXPECT_EQ(game["game"], 1);
    EXPECT_GT(game["score"], 1000);
    EXPECT_GE(game["kicks"], 1);
    EXPECT_GT(game["frames"], 0);
    dao::PlayerDao afterOne = readPlayer(data.path());
    EXPECT_EQ(afterOne.totalgamesplayed(), 1);
    EXPECT_TRUE(afterOne.playedonegame());
    // Holds because the folder was new: the only game played is also the best one.
    EXPECT_EQ(afterOne.bestscore(), game["score"]);

    // A second run on the same data: one more game and its coins.
    RunResult second = run({"--data-dir", data.path(), "--autoplay", "--seed", "7"});
    ASSERT_EQ(second.exitCode, 0);
    auto secondLines = lines(second.out);
    ASSERT_EQ(secondLines.size(), 1u);
    auto next = parseLine(secondLines[0]);
    dao::PlayerDao afterTwo = readPlayer(data.path());
    EXPECT_EQ(afterTwo.totalgamesplayed(), 2);
    // Without a win above zero, the coin sum below would also hold for a run that booked no coins
    // at all.
    EXPECT_GT(next["coinsWon"], 0);
    EXPECT_EQ(afterTwo.coins(), afterOne.coins() + next["coinsWon"]);
}

TEST(HeadlessRun, SeveralGamesInARowEachPrintOneLine) {
    skykick::test::TempDir data;
    RunResult r = run({"--data-dir", data.path(), "--autoplay", "--games", "3"});
    ASSERT_EQ(r.exitCode, 0);
    auto all = lines(r.out);
    ASSERT_EQ(all.size(), 3u);
    // Games are numbered from 1 within a run, so index 0 must print game 1 and index 2 game 3.
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(parseLine(all[i])["game"], static_cast<long>(i + 1));
    EXPECT_EQ(readPlayer(data.path()).totalgamesplayed(), 3);
}

TEST(HeadlessRun, AFirstStartWithTheSameSeedRepeatsExactly) {
    // The split-test variant, drawn at the first start, follows the seed too:
    // the saved variant and the whole game come out the same.
    auto firstStart = [](const std::string& seed, std::string& variantBytes) {
        // The folder belongs to this call, so every call is a first start that has to draw its
        // variant. The variant file must be read before the return, while the folder is still in
        // scope.
        skykick::test::TempDir data;
        RunResult r = run({"--data-dir", data.path(), "--autoplay", "--seed", seed});
        std::ifstream in(data.path() + "splittest.protobuf", std::ios::binary);
        variantBytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return r.out;
    };
    std::string variantA, variantB;
    std::string a = firstStart("5", variantA);
    std::string b = firstStart("5", variantB);
    // A file that could not be opened reads as empty, and two empty strings would pass the
    // comparison that follows.
    EXPECT_FALSE(variantA.empty());
    EXPECT_EQ(variantA, variantB);
    EXPECT_EQ(a, b);
    // Another seed plays another game, first start included.
    std::string variantC;
    // Only the printed result is compared here; variantC is filled because the helper needs
    // somewhere to put the bytes.
    EXPECT_NE(firstStart("6", variantC), a);
}

TEST(HeadlessRun, AFrameLimitStopsWithoutAGame) {
    skykick::test::TempDir data;
    // No --autoplay, so nobody starts a game: the run ends at its frame limit, counts as a success
    // and prints no game line.
    RunResult r = run({"--data-dir", data.path(), "--frames", "120"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.empty());
}

TEST(HeadlessRun, NoOnTheRateQuestionLeavesTheMenuWhereItIs) {
    // A returning player with a best score: the question's No lies over the
    // Shop button and its Yes over the leaderboard button.
    skykick::test::TempDir data;
    dao::PlayerDao player;
    player.set_totalgamesplayed(3);
    player.set_playedonegame(true);
    player.set_bestscore(1000);
    player.set_shownmainmenututorial(true);
    {
        // The inner block closes the stream, which flushes the bytes to disk before the program is
        // started on them. The script below is written the same way.
        std::ofstream out(data.path() + "player.protobuf", std::ios::binary);
        out << player.SerializeAsString();
    }
    const std::string script = data.path() + "rate-no.txt";
    {
        std::ofstream out(script);
        // Each script line is a frame number, an action and a point; lines starting with # are
        // remarks. A tap is a down and an up one frame apart. The second tap comes 60 frames after
        // the first, and the 400 frames of the run leave time for its effects to reach the log.
        out << "# Rate, once the buttons have slid in\n200 down 245 312\n201 up 245 312\n"
               "# the question's No\n260 down 90 172\n261 up 90 172\n";
    }
    RunResult r = run({"--data-dir", data.path(), "--frames", "400", "--input", script});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(data.path() + "analytics-log.jsonl");
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This check gives the two after it their meaning: it proves that the first tap opened the
    // question. A missing log or a tap beside the button would otherwise satisfy both searches for
    // absent text.
    EXPECT_NE(log.find("rate-opened"), std::string::npos) << log;
    EXPECT_EQ(log.find("sendView"), std::string::npos) << "a screen changed:\n" << log;
    EXPECT_EQ(log.find("Leaderboard-Open"), std::string::npos) << log;
}

// A folder given as the script would read as an empty one and run silently.
TEST(HeadlessRun, InputThatIsAFolderIsRefused) {
    skykick::test::TempDir data, folder;
    // The small frame limit ends the run soon even if the folder were accepted, so that case fails
    // on the exit code instead of hanging.
    RunResult r = run({"--data-dir", data.path(), "--frames", "10", "--input", folder.path()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("skykick-headless: --input '" + folder.path() + "' is not a file"), std::string::npos)
        << r.err;
}

// The parameter is one whole argument list, without the program's name.
class HeadlessBadArguments : public ::testing::TestWithParam<std::vector<std::string>> {};

// Checks the refusal twice: the parser called in this process supplies the message, then the real
// program must print that same message after its name, fail, and leave stdout empty.
TEST_P(HeadlessBadArguments, AreRefusedWithAMessage) {
    skykick::headless::HeadlessOptions options;
    std::vector<std::string> args = GetParam();
    // The name takes the place of argv[0]. It has to go in before the pointers are collected,
    // since inserting moves the strings they point into.
    args.insert(args.begin(), "skykick-headless");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::string error;
    EXPECT_FALSE(skykick::headless::parseHeadlessOptions(static_cast<int>(argv.size()), argv.data(), options, error));
    // An empty message would make the search in stderr below match on the program's name alone.
    EXPECT_FALSE(error.empty());
    // Takes the parameter afresh, because args now begins with the program's name.
    RunResult r = run(GetParam());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("skykick-headless: " + error), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

// Each list becomes a test of its own. Among them are options without their value, numbers with a
// sign, an exponent or trailing text, empty paths, and --games 2, which is refused without
// --autoplay while the option test below accepts a count with it.
INSTANTIATE_TEST_SUITE_P(Headless, HeadlessBadArguments,
                         ::testing::Values(std::vector<std::string>{"--seed"},
                                           std::vector<std::string>{"--seed", "x1"},
                                           std::vector<std::string>{"--seed", "-3"},
                                           std::vector<std::string>{"--frames", "1e3"},
                                           std::vector<std::string>{"--games", "0", "--autoplay"},
                                           std::vector<std::string>{"--games", "2"},
                                           std::vector<std::string>{"--lang", "../x"},
                                           std::vector<std::string>{"--data-dir", ""},
                                           std::vector<std::string>{"--size", "1080"},
                                           std::vector<std::string>{"--size", "8x480"},
                                           std::vector<std::string>{"--size", "1080x2340x"},
                                           std::vector<std::string>{"--size", "+320x480"},
                                           std::vector<std::string>{"--audio-out", ""},
                                           std::vector<std::string>{"--kicks-out"},
                                           std::vector<std::string>{"--bogus"}));

TEST(HeadlessOptions, ReadsEveryOption) {
    // The leading "x" fills the place of the program's name. --autoplay takes no value, so the
    // word after it must be read as the next option; --size fills two fields from one word.
    std::vector<std::string> args = {"x",       "--data-dir", "/tmp/d", "--seed", "42",         "--frames", "10",
                                     "--autoplay", "--games", "4",      "--lang", "de",         "--screenshot", "f.png",
                                     "--size", "1080x2340", "--audio-out", "a.wav", "--kicks-out", "k.txt"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    skykick::headless::HeadlessOptions o;
    std::string error;
    ASSERT_TRUE(skykick::headless::parseHeadlessOptions(static_cast<int>(argv.size()), argv.data(), o, error)) << error;
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed, 42);
    EXPECT_EQ(o.frames, 10);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.games, 4);
    EXPECT_EQ(o.language, "de");
    EXPECT_EQ(o.screenshot, "f.png");
    EXPECT_EQ(o.frameWidth, 1080);
    EXPECT_EQ(o.frameHeight, 2340);
    EXPECT_EQ(o.audioOut, "a.wav");
    EXPECT_EQ(o.kicksOut, "k.txt");
}

// Width and height of a PNG file, from its header.
std::pair<unsigned, unsigned> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Zeroed first, so a missing or short file yields a size of 0 x 0 and not stray memory.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG stores the width at byte 16 and the height at byte 20, highest byte first. A width of
    // 1080 is the bytes 0, 0, 4, 56: 4 * 256 + 56. The casts come before the shifts so that a high
    // top byte doesn't land in the sign of an int.
    auto word = [&](int at) {
        return unsigned(header[at]) << 24 | unsigned(header[at + 1]) << 16 | unsigned(header[at + 2]) << 8 |
               header[at + 3];
    };
    return {word(16), word(20)};
}

TEST(HeadlessRun, SizeGivesTheFrameOfAnyPhone) {
    skykick::test::TempDir data;
    std::string shot = data.path() + "menu.png";
    RunResult r = run({"--data-dir", data.path(), "--frames", "150", "--size", "1080x2340", "--screenshot", shot});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pngSize(shot), std::make_pair(1080u, 2340u));
}

}  // namespace

// ---- Sound ---------------------------------------------------------------------

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Root mean square of both channels over sample frames [from, to).
double rms(const std::vector<int16_t>& stereo, long from, long to) {
    // The range may reach past either end of the sound. For a kick at frame 0 the stretch before
    // it is [-882, 0), which shrinks to nothing and gives 0.0 without a division by zero.
    from = std::max(0L, from);
    to = std::min(static_cast<long>(stereo.size() / 2), to);
    // A double, as the squares of two loud 16-bit samples already overflow a 32-bit int. Left and
    // right alternate in the vector, hence the factor 2 on both bounds.
    double sum = 0;
    for (long i = 2 * from; i < 2 * to; ++i) sum += double(stereo[i]) * stereo[i];
    return to > from ? std::sqrt(sum / double(2 * (to - from))) : 0.0;
}

// Two bot games heard through --audio-out: the mix follows the game frame by
// frame (735 sample frames each), every kick the game counted is heard at
// once, loud moments do not clip for long, the same seed gives the same
// bytes, and the printed lines are those of a run without sound output.
TEST(HeadlessRun, ABotGameIsHeardKickByKick) {
    skykick::test::TempDir data;
    const std::string wav = data.path() + "game.wav", kicksFile = data.path() + "kicks.txt";
    // None of the three runs in this test names a seed, so the comparisons at its end need the
    // default start to be the same each time.
    RunResult r = run({"--autoplay", "--games", "2", "--audio-out", wav, "--kicks-out", kicksFile});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("audio:"), std::string::npos) << r.err;

    std::string bytes = readBytes(wav);
    ASSERT_GT(bytes.size(), 44u);
    engine::SoundData sound;
    std::string error;
    ASSERT_TRUE(engine::decodeWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sound, error))
        << error;
    ASSERT_EQ(sound.channels, 2);
    ASSERT_EQ(sound.sampleRate, 44100);
    long gameFrames = 0;
    for (const std::string& line : lines(r.out)) gameFrames += parseLine(line)["frames"];
    EXPECT_GT(sound.frameCount(), gameFrames * 735);  // the games and the menus between them
    // The sound must consist of whole game frames: 44100 / 60 = 735. A remainder would mean that
    // mix and game had drifted apart.
    EXPECT_EQ(sound.frameCount() % 735, 0);
    EXPECT_GT(rms(sound.samples, 0, sound.frameCount()), 1000) << "the run is silent";

    std::vector<long> kicks;
    std::ifstream in(kicksFile);
    for (long frame; in >> frame;) kicks.push_back(frame);
    // Too few kicks would let the loop below pass having checked next to nothing.
    ASSERT_GE(kicks.size(), 10u);
    for (long frame : kicks) {
        const long at = frame * 735;  // the first sample frame mixed after that game frame
        double before = rms(sound.samples, at - 882, at);    // the 20 ms before
        // Kick at frame 100: at is 73500, so 72618 to 73500 is compared with 73500 to 73720. A
        // sound one game frame late would start at 74235, outside this window. With 400 before,
        // the level must exceed 2100; the fixed 1500 keeps faint noise after silence from counting
        // as a kick.
        double after = rms(sound.samples, at, at + 220);     // the first 5 ms after
        // Clearly louder than the moment before, music and earlier sounds included.
        EXPECT_GT(after, 1.5 * before + 1500) << "kick at frame " << frame << ": " << before << " then " << after;
    }

    // Full scale is reached, if ever, for well under a millisecond at a time.
    long topRun = 0, longest = 0, atTop = 0;
    // Walks both channels interleaved, so the limit of 22 values in a row is 11 sample frames,
    // about a quarter of a millisecond. The total may not reach one value in 10000: for a minute
    // of sound, 5292000 values, it must stay below 529.
    for (int16_t v : sound.samples) {
        bool top = v >= 32700 || v <= -32700;
        topRun = top ? topRun + 1 : 0;
        atTop += top;
        longest = std::max(longest, topRun);
    }
    EXPECT_LT(longest, 22);
    EXPECT_LT(atTop, static_cast<long>(sound.samples.size() / 10000));

    RunResult again = run({"--autoplay", "--games", "2", "--audio-out", data.path() + "again.wav"});
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both whole sound files on a
    // mismatch. This run also leaves out --kicks-out, so writing that file must not change the
    // sound.
    EXPECT_TRUE(readBytes(data.path() + "again.wav") == bytes) << "the same seed sounds different";
    RunResult silent = run({"--autoplay", "--games", "2"});
    // Mixing sound must not touch the game: scores, kicks and frame counts are the same without
    // it.
    EXPECT_EQ(silent.out, r.out);
}
