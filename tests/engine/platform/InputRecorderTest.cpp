// A run's recording reads back exactly what was recorded, a crash's
// recording replays up to the frame that failed, and a damaged file is
// refused with a message that says why.
#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/CrashReport.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/RecordingFormat.h"
#include "support/TempDir.h"

// Under AddressSanitizer the crash handler tested here must be let in.
extern "C" const char* __asan_default_options() { return "allow_user_segv_handler=1"; }

namespace {

using engine::InputEvent;
using Kind = engine::InputEvent::Kind;

engine::RecordingHeader sampleHeader() {
    engine::RecordingHeader header;
    header.program = "skykick";
    header.version = "1.0.0";
    // The largest value a signed 32-bit integer holds, so a seed that is narrowed or wraps shows
    // when it is read back.
    header.seed = 2147483647;
    header.frameWidth = 1080;
    header.frameHeight = 2340;
    header.language = "de";
    header.clock = 1798097784;
    // The 256 bytes include NUL, newline and space, which would break a line of text if they were
    // written as they are.
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    // Three kinds of record: arbitrary bytes, an empty one, and "ab", which stands in the text as
    // YWI= and is what the damaged-record case alters.
    header.records = {{"player.protobuf", everyByte}, {"leaderboard.txt", ""}, {"social.protobuf", "ab"}};
    return header;
}

// A few frames with every kind of item, floats that print awkwardly included.
void recordSample(engine::InputRecorder& recorder) {
    recorder.start(sampleHeader());
    // 479.99997f is the float just below 480, so a recording that rounds to fewer digits would
    // give back 480 and fail the exact comparison.
    recorder.event(InputEvent::touch(Kind::TouchBegan, 0, {0.1f, 479.99997f}));
    // frameDone closes a frame: what was recorded since the one before belongs to it. The touch
    // above is therefore the single step of frame 0.
    recorder.frameDone(1.f / 60.f);
    recorder.event(InputEvent::touch(Kind::TouchMoved, 0, {-1e-7f, 123.456f}));
    // Two damage cases find this event by its coordinates, "3 4", so other values here would leave
    // them with nothing to damage.
    recorder.event(InputEvent::touch(Kind::TouchEnded, 0, {3.f, 4.f}));
    // One more than the header's clock, so it counts as a change and becomes the third step of
    // frame 1.
    recorder.wallClock(1798097785);
    recorder.frameDone(0.0237483606f);
    engine::Acceleration a;
    a.x = 0.1;
    a.y = -1.0 / 3.0;
    a.z = -1;
    a.timestamp = 12.345678901234;
    recorder.event(InputEvent::accelerate(a));
    recorder.event(InputEvent::of(Kind::Back));
    recorder.event(InputEvent::of(Kind::Background));
    recorder.event(InputEvent::of(Kind::Foreground));
    recorder.event(InputEvent::of(Kind::CancelAllTouches));
    // No touch of finger 7 began in this sample; the recorder takes the event as it comes, and the
    // number must read back unchanged.
    recorder.event(InputEvent::touch(Kind::TouchCancelled, 7, {1.f, 2.f}));
    recorder.frameSize(800, 1280);
    recorder.command("play");
    recorder.wallClock(1798097785);  // unchanged: not recorded again
    recorder.frameDone(0.0237483606f);
}

// Each call records into a recorder of its own, so the texts are independent and equal for equal
// arguments. The lines handed to finish are the ones that come back as the recording's outcome.
std::string recordedText(bool finished) {
    engine::InputRecorder recorder;
    recordSample(recorder);
    if (finished) recorder.finish({"game {\"game\":1}", "pixels 2 2 0123456789abcdef"});
    return recorder.text();
}

// A file that does not open gives an empty string. parseRecording refuses that, so a crash folder
// without its recording fails at the parse.
std::string slurpFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(InputRecorder, ARecordingReadsBackExactly) {
    engine::Recording r;
    std::string error;
    ASSERT_TRUE(engine::parseRecording(recordedText(true), r, error)) << error;
    const engine::RecordingHeader expected = sampleHeader();
    EXPECT_EQ(r.header.program, "skykick");
    EXPECT_EQ(r.header.version, "1.0.0");
    EXPECT_EQ(r.header.seed, expected.seed);
    EXPECT_EQ(r.header.frameWidth, 1080);
    EXPECT_EQ(r.header.frameHeight, 2340);
    EXPECT_EQ(r.header.language, "de");
    EXPECT_EQ(r.header.clock, expected.clock);
    EXPECT_EQ(r.header.records, expected.records);
    EXPECT_EQ(r.frames, 3);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.outcome, (std::vector<std::string>{"game {\"game\":1}", "pixels 2 2 0123456789abcdef"}));

    // Each frame keeps its own length, read back bit for bit.
    EXPECT_EQ(r.frameTime(0), 1.f / 60.f);
    EXPECT_EQ(r.frameTime(1), 0.0237483606f);
    EXPECT_EQ(r.frameTime(2), 0.0237483606f);

    // The step counts are asserted before the steps are indexed, as an index past the end would be
    // undefined behaviour and not a failed test.
    ASSERT_EQ(r.stepsAt(0).size(), 1u);
    EXPECT_EQ(r.stepsAt(0)[0].input.point.y, 479.99997f);
    const auto& second = r.stepsAt(1);
    // Moved, ended and the clock: steps of different kinds stay in the order they were recorded
    // within their frame.
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0].input.kind, Kind::TouchMoved);
    EXPECT_EQ(second[0].input.point.x, -1e-7f);
    EXPECT_EQ(second[0].input.point.y, 123.456f);
    EXPECT_EQ(second[2].kind, engine::Recording::Step::Kind::Clock);
    EXPECT_EQ(second[2].clock, 1798097785);

    const auto& third = r.stepsAt(2);
    // Acceleration, back, background, foreground, cancel all, cancelled, frame size and command
    // make eight. The repeated clock value would have been a ninth.
    ASSERT_EQ(third.size(), 8u);
    EXPECT_EQ(third[0].input.kind, Kind::Accelerate);
    EXPECT_EQ(third[0].input.acceleration.y, -1.0 / 3.0);
    EXPECT_EQ(third[0].input.acceleration.timestamp, 12.345678901234);
    EXPECT_EQ(third[1].input.kind, Kind::Back);
    EXPECT_EQ(third[2].input.kind, Kind::Background);
    EXPECT_EQ(third[3].input.kind, Kind::Foreground);
    EXPECT_EQ(third[4].input.kind, Kind::CancelAllTouches);
    EXPECT_EQ(third[5].input.kind, Kind::TouchCancelled);
    EXPECT_EQ(third[5].input.finger, 7);
    EXPECT_EQ(third[6].kind, engine::Recording::Step::Kind::FrameSize);
    EXPECT_EQ(third[6].width, 800);
    EXPECT_EQ(third[6].height, 1280);
    EXPECT_EQ(third[7].kind, engine::Recording::Step::Kind::Command);
    EXPECT_EQ(third[7].command, "play");
}

// What a signal handler writes with write(2) is a recording that runs
// through the frame that failed.
TEST(InputRecorder, ACrashRecordingRunsThroughTheFrameThatFailed) {
    engine::InputRecorder recorder;
    recordSample(recorder);
    // Recorded after the third frameDone and followed by none, so it belongs to frame 3, which is
    // still running when the crash tail is written.
    recorder.event(InputEvent::touch(Kind::TouchBegan, 1, {5.f, 6.f}));
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    // The order matters: writeTo puts down the recording so far, and the tail then closes it with
    // the reason. Both take a bare descriptor, hence the fileno of a temporary file.
    ASSERT_TRUE(recorder.writeTo(fileno(file)));
    ASSERT_TRUE(recorder.writeCrashTail(fileno(file), "SIGSEGV"));
    std::string text;
    char buffer[4096];
    // The writes left the descriptor's offset at the end, so without this the first read would
    // return nothing.
    lseek(fileno(file), 0, SEEK_SET);
    ssize_t n;
    while ((n = read(fileno(file), buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    fclose(file);

    engine::Recording r;
    std::string error;
    ASSERT_TRUE(engine::parseRecording(text, r, error)) << error << "\n" << text;
    EXPECT_TRUE(r.crashed);
    EXPECT_EQ(r.crashReason, "SIGSEGV");
    EXPECT_EQ(r.frames, 4);  // frames 0..3, the fourth being the one that failed
    ASSERT_EQ(r.stepsAt(3).size(), 1u);
    EXPECT_EQ(r.stepsAt(3)[0].input.finger, 1);
}

TEST(InputRecorder, ARunThatOutgrowsItsCapacityKeepsNoRecordingAndStopsGrowing) {
    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector, so it is taken down again below before the
    // vector goes.
    engine::setLogSink([&](const std::string& line) { warnings.push_back(line); });
    // The capacity must be large enough for the sample, which is asserted next, and far too small
    // for the 2000 frames that follow: they would have about two bytes each.
    engine::InputRecorder recorder(4096);
    recordSample(recorder);
    ASSERT_FALSE(recorder.overflowed());
    // A window's frames: every frame a new length, and a touch now and then.
    for (int frame = 0; frame < 2000; ++frame) {
        if (frame % 10 == 0) recorder.event(InputEvent::touch(Kind::TouchMoved, 0, {1.f * frame, 2.f}));
        // Steps of a millionth are far wider than the spacing of floats near 0.016, so no two
        // frames share a length and none can be stored as a repeat of the one before.
        recorder.frameDone(0.016f + 1e-6f * static_cast<float>(frame));
    }
    // Finishing after the overflow must not bring a text back; the checks below see the recorder
    // in this state.
    recorder.finish({"pixels - - -"});
    engine::setLogSink(nullptr);

    EXPECT_TRUE(recorder.overflowed());
    EXPECT_EQ(recorder.text(), "") << "no partial text stands for the run";
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(recorder.writeTo(fileno(file)));
    EXPECT_FALSE(recorder.writeCrashTail(fileno(file), "SIGSEGV"));
    EXPECT_EQ(lseek(fileno(file), 0, SEEK_END), 0) << "a crash folder gets no recording";
    fclose(file);
    int said = 0;
    // Each comparison adds 0 or 1, so this counts the lines that tell of the overflow. One is
    // expected, although frames went on being recorded long after it.
    for (const std::string& line : warnings) said += line.find("recording outgrew") != std::string::npos;
    EXPECT_EQ(said, 1);
}

// The text with its checksum line made right again, so the damage itself is what is found.
std::string resummed(std::string text) {
    // The last "sum " is taken, since the checksum line ends the text. A text that was cut before
    // it has none, and then the new line is simply added.
    size_t at = text.rfind("sum ");
    if (at != std::string::npos) text.erase(at);
    // Sixteen hex digits for 64 bits and the terminating NUL, which the string concatenation below
    // relies on.
    char hex[17];
    engine::formatHex64(engine::fnv1a(text.data(), text.size()), hex);
    return text + "sum " + hex + "\n";
}

// Changes the first occurrence only. If `from` is not there the text comes back whole, and the
// damage case built from it then fails because the recording parses: a sign that the format and
// the case no longer match.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The text is a std::string because the random bytes contain NULs, at which a C string would end.
// The message is a part of the expected error, not all of it.
struct DamageCase {
    const char* name;
    std::string text;
    const char* message;
};

TEST(InputRecorder, ADamagedRecordingIsRefusedWithAReason) {
    const std::string good = recordedText(true);
    std::string flipped = good;
    // Turns the 'e' of "began" into 'E' and leaves the checksum line alone, so the mismatch must
    // be reported before the unknown event name is.
    flipped[good.find("began") + 1] ^= 0x20;
    std::string garbage;
    // The same bytes in every run: 7919 is odd, so the low byte takes all 256 values in turn,
    // beginning 0, 239, 222.
    for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 7919) & 0xff);
    const std::vector<DamageCase> cases = {
        {"empty", "", "not a Skykick recording"},
        {"random bytes", garbage, "not a Skykick recording"},
        {"cut in half", good.substr(0, good.size() / 2), "cut short"},
        {"a byte changed", flipped, "checksum"},
        {"a newer format", resummed(replaced(good, "skykick-recording 1", "skykick-recording 2")), "format version 2"},
        {"an unknown event", resummed(replaced(good, "0 began", "0 jumped")), "line 10: 'jumped' is not an event"},
        {"frames going back", resummed(replaced(good, "2 back", "0 back")), "comes before"},
        {"a touch without its point", resummed(replaced(good, "3 4", "3")), "two coordinates"},
        {"a coordinate out of range", resummed(replaced(good, "3 4", "3 1e300")), "two coordinates"},
        {"a damaged record", resummed(replaced(good, "record social.protobuf YWI=", "record social.protobuf Y*I=")),
         "bytes of social.protobuf"},
        {"a record with a path", resummed(replaced(good, "record social.protobuf", "record ../x")), "plain file name"},
        {"no end", resummed(good.substr(0, good.find("end "))), "no \"end\""},
    };
    for (const DamageCase& c : cases) {
        // A fresh recording and error for each case, so a message left by an earlier one cannot
        // satisfy the check.
        engine::Recording r;
        std::string error;
        EXPECT_FALSE(engine::parseRecording(c.text, r, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

// The engine's assertion goes on with the game, but the first one of a run
// is written up like a crash, with its text beside the backtrace.
TEST(CrashReport, TheFirstFailedAssertionIsWrittenUpAndPlayGoesOn) {
    skykick::test::TempDir data;
    engine::InputRecorder recorder;
    recordSample(recorder);
    // The crash report finds its recording through this process-wide pointer, so the recorder must
    // outlive its time as the active one.
    engine::InputRecorder::setActive(&recorder);
    engine::installCrashReport(data.path(), "skykick-test");
    ENGINE_ASSERT(1 + 1 == 3, "the ball has no body");
    ENGINE_ASSERT(false, "a second one");
    // Both process-wide hooks are cleared before the recorder and the folder go out of scope, or a
    // later assertion in this process could reach them.
    engine::setAssertionListener(nullptr);
    engine::InputRecorder::setActive(nullptr);

    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) folders.push_back(entry.path());
    // One folder for two failed assertions: the second was not written up. The assertion also
    // guards the index below.
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].filename().string().rfind("crash-", 0), 0u) << folders[0];
    engine::Recording r;
    std::string error;
    ASSERT_TRUE(engine::parseRecording(slurpFile(folders[0] / "recording.txt"), r, error)) << error;
    EXPECT_TRUE(r.crashed);
    EXPECT_EQ(r.crashReason, "assertion");
    // Three finished frames and the one that was running when the assertion failed, though nothing
    // had been recorded in it yet.
    EXPECT_EQ(r.frames, 4);
    EXPECT_NE(slurpFile(folders[0] / "backtrace.txt").find("the ball has no body"), std::string::npos);
}

// Each fatal signal, in a child that dies of it as it would have without
// the report: the folder holds a recording that names the signal.
TEST(CrashReport, EveryFatalSignalLeavesAFolderAndStillEndsTheProgram) {
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case& c : {Case{SIGSEGV, "SIGSEGV"}, Case{SIGABRT, "SIGABRT"}, Case{SIGBUS, "SIGBUS"},
                          Case{SIGFPE, "SIGFPE"}, Case{SIGILL, "SIGILL"}}) {
        skykick::test::TempDir data;
        // The child alone installs the handlers and dies of the signal; the test process keeps its
        // own signal handling for the next case.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::InputRecorder recorder;
            recordSample(recorder);
            engine::InputRecorder::setActive(&recorder);
            engine::installCrashReport(data.path(), "skykick-test");
            if (c.signal == SIGABRT) std::abort();  // as a failed assert() ends
            raise(c.signal);
            // Reached only if the signal did not end the child. The normal exit then fails the
            // WIFSIGNALED check, and _exit keeps the child from running the test program's own
            // exit work.
            _exit(0);
        }
        int status = 0;
        // Waiting for the child's death also means that its crash folder is as complete as it will
        // get before it is read.
        waitpid(child, &status, 0);
        // The report must pass the signal on after writing: a handler that returned or exited by
        // itself would change the status the parent sees.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name << " status " << status;
        std::vector<std::filesystem::path> folders;
        for (const auto& entry : std::filesystem::directory_iterator(data.path())) folders.push_back(entry.path());
        ASSERT_EQ(folders.size(), 1u) << c.name;
        engine::Recording r;
        std::string error;
        EXPECT_TRUE(engine::parseRecording(slurpFile(folders[0] / "recording.txt"), r, error)) << c.name << error;
        EXPECT_EQ(r.crashReason, c.name);
        EXPECT_NE(slurpFile(folders[0] / "backtrace.txt").find(c.name), std::string::npos) << c.name;
    }
}

}  // namespace
