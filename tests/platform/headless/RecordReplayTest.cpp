// A headless run recorded with --record replays with --replay into a fresh
// data directory, without the bot, and ends with the same saved files, the
// same JSON lines and the same final frame; a crash leaves a folder whose
// recording replays up to the fault; a damaged or changed recording is
// refused or reported, never trusted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/RecordingFormat.h"
#include "platform/recording/RunRecording.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;   // -1 when a signal ended it
    int signal = 0;
    std::string out;
    std::string err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program with `args`; `crashAtFrame` >= 0 sets the hidden crash trigger.
Outcome headless(const skykick::test::TempDir& scratch, std::vector<std::string> args, long crashAtFrame = -1) {
    static int runs = 0;
    const std::string outPath = scratch.path() + "out-" + std::to_string(++runs);
    const std::string errPath = outPath + ".err";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=";
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0)
            asan = entry + ":";
        else if (entry.rfind("SKYKICK_TEST_CRASH_AT_FRAME=", 0) != 0)
            env.push_back(entry);
    }
    // Under AddressSanitizer the program's own crash handler must be let in.
    env.push_back(asan + "allow_user_segv_handler=1");
    if (crashAtFrame >= 0) env.push_back("SKYKICK_TEST_CRASH_AT_FRAME=" + std::to_string(crashAtFrame));
    args.insert(args.begin(), SKYKICK_HEADLESS_BIN);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = 0;
    Outcome o;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) return o;
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
    o.out = slurp(outPath);
    o.err = slurp(errPath);
    return o;
}

// Every file a replay must end with as the recorded run did, and the
// analytics lines: those the recorded run added after `analyticsBefore`
// bytes are all the replay writes.
void expectSameFiles(const std::string& recorded, const std::string& replayed, size_t analyticsBefore) {
    for (const std::string& name : skykick::recording::recordedFileNames()) {
        EXPECT_EQ(fs::exists(recorded + name), fs::exists(replayed + name)) << name;
        EXPECT_EQ(slurp(recorded + name), slurp(replayed + name)) << name << " differs";
    }
    const std::string log = skykick::recording::kAnalyticsLogName;
    EXPECT_EQ(slurp(recorded + log).substr(analyticsBefore), slurp(replayed + log));
}

class RecordReplay : public ::testing::Test {
protected:
    skykick::test::TempDir scratch;
    std::string dir(const std::string& name) { return scratch.path() + name + "/"; }
};

TEST_F(RecordReplay, ABotRunReplaysWithoutTheBot) {
    // A player with a history: the recorded run starts from saved files.
    ASSERT_EQ(headless(scratch, {"--autoplay", "--seed", "3", "--data-dir", dir("player")}).exitCode, 0);
    // A tilt, a trip to the background and back, and the Back key on the
    // menu afterwards, beside the bot's swipes.
    std::ofstream(scratch.path() + "script.txt") << "40 tilt 0.25\n90 background\n95 foreground\n";
    const size_t analyticsBefore = slurp(dir("player") + skykick::recording::kAnalyticsLogName).size();
    ASSERT_GT(analyticsBefore, 0u);
    Outcome recorded = headless(scratch, {"--autoplay", "--games", "2", "--seed", "11", "--data-dir", dir("player"),
                                          "--input", scratch.path() + "script.txt", "--record",
                                          scratch.path() + "run.rec", "--screenshot", scratch.path() + "a.png"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    ASSERT_EQ(std::count(recorded.out.begin(), recorded.out.end(), '\n'), 2) << recorded.out;

    const std::string recording = slurp(scratch.path() + "run.rec");
    EXPECT_NE(recording.find("\nrecord player.protobuf "), std::string::npos);
    EXPECT_NE(recording.find(" began 1 "), std::string::npos) << "the bot's finger is recorded";
    EXPECT_NE(recording.find("40 accelerate 0.25 "), std::string::npos);

    Outcome replayed = headless(scratch, {"--replay", scratch.path() + "run.rec", "--data-dir", dir("replay"),
                                          "--screenshot", scratch.path() + "b.png"});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_NE(replayed.err.find("ended as the recorded run did"), std::string::npos) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
    expectSameFiles(dir("player"), dir("replay"), analyticsBefore);
    EXPECT_EQ(slurp(scratch.path() + "a.png"), slurp(scratch.path() + "b.png")) << "the final frames differ";
}

TEST_F(RecordReplay, AReplayThatEndsDifferentlyIsReported) {
    ASSERT_EQ(headless(scratch, {"--autoplay", "--seed", "4", "--data-dir", dir("run"), "--record",
                                 scratch.path() + "run.rec"})
                  .exitCode,
              0);
    // A swipe halfway through the game goes far to the side: a well-formed
    // recording of another game.
    std::string text = slurp(scratch.path() + "run.rec");
    std::vector<size_t> swipes;
    for (size_t at = text.find(" moved 1 "); at != std::string::npos; at = text.find(" moved 1 ", at + 1))
        swipes.push_back(at);
    ASSERT_GT(swipes.size(), 4u);
    text.insert(text.find(' ', swipes[swipes.size() / 2] + 9), "7");
    text.erase(text.rfind("sum "));
    char hex[17];
    engine::formatHex64(engine::fnv1a(text.data(), text.size()), hex);
    std::ofstream(scratch.path() + "changed.rec") << text << "sum " << hex << "\n";

    Outcome replayed = headless(scratch, {"--replay", scratch.path() + "changed.rec"});
    EXPECT_EQ(replayed.exitCode, 1);
    EXPECT_NE(replayed.err.find("the replay ended differently from the recorded run"), std::string::npos)
        << replayed.err;
}

TEST_F(RecordReplay, AFinalFrameMatchesUpToRoundingOnly) {
    // A 100 x 100 frame kept by the window, then frames that differ from it:
    // a few pixels a level or three apart are the two surfaces' rounding; a
    // larger step or many pixels is another picture.
    const int side = 100;
    std::vector<uint8_t> kept(side * side * 4);
    for (size_t i = 0; i < kept.size(); ++i) kept[i] = static_cast<uint8_t>(i * 7 % 251);
    const std::vector<std::string> outcome =
        skykick::recording::describeOutcome(dir("empty"), 0, {}, side, side, kept, true);
    struct Case {
        int pixels;
        int levels;
        bool same;
    } cases[] = {{0, 0, true}, {5, 1, true}, {5, 3, true}, {1, 4, false}, {20, 1, true}, {21, 1, false}};
    for (const Case& c : cases) {
        std::vector<uint8_t> replayed = kept;
        for (int p = 0; p < c.pixels; ++p) {
            uint8_t& red = replayed[static_cast<size_t>(p) * 4 * 37 % kept.size()];
            red = static_cast<uint8_t>(red >= 128 ? red - c.levels : red + c.levels);
        }
        std::string verdict;
        EXPECT_EQ(skykick::recording::sameFrameUpToRounding(outcome, side, side, replayed, verdict), c.same)
            << c.pixels << " pixels " << c.levels << " levels apart: " << verdict;
    }
}

TEST_F(RecordReplay, ACrashLeavesAFolderThatReplaysTheFault) {
    Outcome crashed = headless(scratch, {"--autoplay", "--seed", "6", "--data-dir", dir("player")}, 200);
    EXPECT_EQ(crashed.signal, SIGSEGV);
    const size_t said = crashed.err.find("the recording so far and a backtrace are in ");
    ASSERT_NE(said, std::string::npos) << crashed.err;
    std::string folder = crashed.err.substr(said + 44);
    folder = folder.substr(0, folder.find('\n')) + "/";
    EXPECT_EQ(fs::path(folder).parent_path().parent_path(), fs::path(dir("player")).parent_path());
    EXPECT_EQ(fs::path(folder).parent_path().filename().string().rfind("crash-", 0), 0u) << folder;
    const std::string backtrace = slurp(folder + "backtrace.txt");
    EXPECT_NE(backtrace.find("SIGSEGV"), std::string::npos);
    EXPECT_NE(backtrace.find("crashIfAskedAt"), std::string::npos) << backtrace;

    // Without the trigger the replay runs through the frame that failed and
    // stops there, with the player's files as the crash left them.
    Outcome replayed = headless(scratch, {"--replay", folder + "recording.txt", "--data-dir", dir("replay")});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_NE(replayed.err.find("crashed (SIGSEGV) in frame 200"), std::string::npos) << replayed.err;
    expectSameFiles(dir("player"), dir("replay"), 0);

    // With it, the replay meets the same fault in the same frame.
    Outcome again = headless(scratch, {"--replay", folder + "recording.txt", "--data-dir", dir("again")}, 200);
    EXPECT_EQ(again.signal, SIGSEGV);
    std::string second;
    for (const auto& entry : fs::directory_iterator(dir("again")))
        if (entry.path().filename().string().rfind("crash-", 0) == 0) second = entry.path().string() + "/";
    ASSERT_FALSE(second.empty()) << again.err;
    // The second crash's recording is the first one's, frame for frame.
    std::string first = slurp(folder + "recording.txt"), repeat = slurp(second + "recording.txt");
    auto body = [](const std::string& text) { return text.substr(text.find("\n0 dt ")); };
    EXPECT_EQ(body(first), body(repeat));
}

TEST_F(RecordReplay, ABadReplayIsRefusedAndTouchesNothing) {
    ASSERT_EQ(headless(scratch, {"--autoplay", "--data-dir", dir("player"), "--record", scratch.path() + "run.rec"})
                  .exitCode,
              0);
    const std::string profile = slurp(dir("player") + "player.protobuf");
    const std::string good = slurp(scratch.path() + "run.rec");
    std::ofstream(scratch.path() + "cut.rec") << good.substr(0, good.size() / 3);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"--replay", scratch.path() + "cut.rec"}, 2, "cannot replay"},
        {{"--replay", scratch.path() + "missing.rec"}, 2, "cannot replay"},
        {{"--replay", scratch.path()}, 2, "not a file"},
        // A replay never writes over a player's data.
        {{"--replay", scratch.path() + "run.rec", "--data-dir", dir("player")}, 1, "is not empty"},
        {{"--replay", scratch.path() + "run.rec", "--autoplay"}, 2, "do not go with it"},
        {{"--replay", scratch.path() + "run.rec", "--seed", "2"}, 2, "do not go with it"},
    };
    for (const Case& c : cases) {
        Outcome o = headless(scratch, c.args);
        EXPECT_EQ(o.exitCode, c.exitCode) << c.args[1] << ": " << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
    EXPECT_EQ(slurp(dir("player") + "player.protobuf"), profile);
}

}  // namespace
