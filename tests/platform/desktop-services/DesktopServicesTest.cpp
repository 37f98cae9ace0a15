#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/InProcessBridge.h"
#include "engine/scene/Director.h"
#include "libs/kvutil/EventRecorder.h"
#include "libs/kvutil/KvAds.h"
#include "libs/kvutil/KvFacebook.h"
#include "libs/kvutil/KvGoogleAnalytics.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationType.h"
#include "libs/kvutil/KvScoreloop.h"
#include "libs/kvutil/ObjectWrapper.h"
#include "libs/kvutil/SupportMenu.h"
#include "libs/kvutil/kvuitil.pb.h"
#include "platform/desktop-services/DesktopServices.h"
#include "platform/desktop-services/FriendsInbox.h"
#include "platform/desktop-services/JsonLinesLog.h"
#include "platform/desktop-services/LocalLeaderboard.h"
#include "platform/desktop-services/QuitQuestion.h"
#include "platform/desktop-services/ScoresPanel.h"
#include "Classes/screens/YesNoDialog.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "engine/input/TouchDispatcher.h"
#include "libs/kvutil/KvPlayerNotice.h"
#include "libs/kvutil/nodes/KvOverlay.h"
#include "libs/kvutil/nodes/KvToastNode.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

using skykick::test::EventRecorder;
using skykick::test::TempDir;
using ListWrapper = ObjectWrapper<kvutil::FBNotificationsList*>;
using ResultWrapper = ObjectWrapper<kvutil::FBRequestResult*>;

namespace {

// A file that cannot be opened reads as an empty string, so a caller that needs the file to exist
// must check for more than equality with "".
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the next line reads it. Binary mode keeps "\r\n" and stray bytes as given.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Googletest builds a new fixture object for each test, so the directory, the recorder and the
// quit count start afresh, while the singletons carry over from one test to the next.
class DesktopServicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KvNotificationCenter::sharedCenter()->onLaunch(); }
    // The order matters: the services are registered first, then the recorder listens, then one
    // frame delivers what registration queued, such as the leaderboard's acceptance. Clearing the
    // events afterwards lets a test count from zero.
    void SetUp() override {
        if (const char* resources = std::getenv("SKYKICK_RESOURCES"))
            engine::FileUtils::getInstance()->addSearchPath(resources);
        // Quitting is replaced by a counter, so a confirmed exit can be checked without ending the
        // test process. The callback holds `this`, which is why the services are unregistered
        // before the fixture goes.
        registerDesktopServices(dir.path(), [this] { ++quits; });
        KvNotificationCenter::sharedCenter()->addListener(&recorder);
        frame();
        recorder.events.clear();
    }
    // The recorder is a member of the fixture, and this runs before members are destroyed. Left in
    // the list, it would be a dangling pointer in a center that outlives the test.
    void TearDown() override {
        KvNotificationCenter::sharedCenter()->removeListener(&recorder);
        engine::InProcessBridge::getInstance()->unregisterAll();
    }
    static void frame() { engine::Director::getInstance()->mainLoop(1.f / 60.f); }
    std::string inboxPath() const { return dir.path() + FriendsInbox::kFileName; }

    // Asks for the inbox through the bridge and runs the one frame that delivers the answer. Null
    // means that the answer was not exactly one event, or that its payload was of another type.
    // Earlier events are dropped first, so finish with any payload taken from them, including a
    // list from a previous call, before calling this again.
    const kvutil::FBNotificationsList* readInbox() {
        recorder.events.clear();
        KvFacebook::sharedFacebook()->readNotifications();
        frame();
        if (recorder.events.size() != 1) return nullptr;
        // An empty list travels as an empty array: the code without data.
        static const kvutil::FBNotificationsList empty;
        if (!recorder.events[0].getData()) return &empty;
        auto* wrapper = dynamic_cast<ListWrapper*>(recorder.events[0].getData());
        return wrapper ? wrapper->getValue() : nullptr;
    }

    TempDir dir;
    EventRecorder recorder;
    int quits = 0;
};

TEST_F(DesktopServicesTest, RatingLikingAndWallPostReportBack) {
    // The list of shown texts is static and may hold entries from earlier tests, so the checks
    // below index from this baseline: the rating is at +0 and the wall post at +2.
    const size_t toastsBefore = KvPlayerNotice::shownTexts().size();
    SupportMenu::showRateApp();
    SupportMenu::showLike();
    SupportMenu::postToFacebookWallWithAppLink("Skykick", "c", "d", "m");
    frame();
    // The three calls are answered within a single frame, in the order they were made.
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[0].type, kNotificationAppRated);
    EXPECT_EQ(recorder.events[1].type, kNotificationPageLiked);
    EXPECT_EQ(recorder.events[2].type, kNotificationFacebook);
    EXPECT_EQ(recorder.events[2].value, kFacebookWallPosted);
    // Each shows the player a short confirmation.
    const std::vector<std::string>& toasts = KvPlayerNotice::shownTexts();
    ASSERT_EQ(toasts.size(), toastsBefore + 3);
    EXPECT_EQ(toasts[toastsBefore], "Thanks for rating Skykick!");
    EXPECT_EQ(toasts[toastsBefore + 2], "Shared on your wall");
    // The second and third texts are already listed, but the shared toast still displays the
    // first.
    EXPECT_EQ(KvToastNode::sharedToast()->getShownText(), "Thanks for rating Skykick!") << "one at a time";
}

// Taps the middle of `node` with a finger, as the player would.
void tap(engine::Node* node) {
    // The bounding box is in the parent's coordinates, so the centre is converted through the
    // parent, which must exist. A box at (10, 20) sized 40 by 30 gives (30, 35) before conversion.
    engine::Rect box = node->getBoundingBox();
    engine::Vec2 centre = node->getParent()->convertToWorldSpace(
        engine::Vec2(box.origin.x + box.size.width / 2.f, box.origin.y + box.size.height / 2.f));
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    // Both calls carry the same touch id, so the dispatcher sees one finger going down and up.
    touches->touchBegan(7, centre);
    touches->touchEnded(7, centre);
}

// Time advances by a fixed step, not by the clock: 40 frames are about 0.67 s of animation and 10
// frames about 0.17 s, however fast the machine is.
void frames(int count) {
    for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
}

TEST_F(DesktopServicesTest, ExitPromptAsksAndQuitsOnlyOnYes) {
    // The ad calls are here for the last check of this test: they must put no event in the
    // recorder.
    KvAds::sharedAds()->showAds();
    KvAds::sharedAds()->hideAds();
    SupportMenu::showExit();
    frames(40);  // the question pops in
    EXPECT_EQ(quits, 0) << "the exit prompt asks first";
    ASSERT_TRUE(QuitQuestion::shared()->isAsking());
    // The cast is unchecked and relies on the assertion above that the question is up. The pointer
    // is used again for the later questions, which works because the same dialog is shown each
    // time.
    auto* dialog = static_cast<YesNoDialog*>(KvOverlay::shared()->getChildByTag(QuitQuestion::kTag));
    EXPECT_EQ(dialog->getLabel(), "Quit Skykick?");

    // Back answers No, and so does the No button.
    engine::Director::getInstance()->getTouchDispatcher()->backKey();
    frames(10);
    EXPECT_FALSE(QuitQuestion::shared()->isAsking());
    SupportMenu::showExit();
    frames(40);
    tap(dialog->getNoItem());
    frames(10);
    EXPECT_FALSE(QuitQuestion::shared()->isAsking());
    EXPECT_EQ(quits, 0);

    SupportMenu::showExit();
    frames(40);
    tap(dialog->getYesItem());
    // Checked before another frame runs: the Yes button calls the quit callback while the touch is
    // being handled. The frame after it would deliver any event queued so far.
    EXPECT_EQ(quits, 1);
    frame();
    EXPECT_TRUE(recorder.events.empty());
}

// The question is made once; asked again after the window changed shape, it
// stands in the middle of the screen as it is then, not as it was.
TEST_F(DesktopServicesTest, TheQuitQuestionStandsInTheMiddleOfTheScreenAsItIsNow) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size frameBefore = director->getFrameSize();
    auto centreOfQuestion = [] {
        auto* dialog = static_cast<YesNoDialog*>(KvOverlay::shared()->getChildByTag(QuitQuestion::kTag));
        engine::Rect box = dialog->getBoundingBox();
        return engine::Vec2(box.origin.x + box.size.width / 2.f, box.origin.y + box.size.height / 2.f);
    };
    // The design size equals the frame size in each round, so no scaling enters the numbers: for
    // 320 by 693 the centre must be at (160, 346.5).
    for (engine::Size frame : {engine::Size(320, 480), engine::Size(320, 693), engine::Size(320, 400)}) {
        director->setFrameSize(frame.width, frame.height);
        director->setDesignResolutionSize(320, frame.height, engine::ResolutionPolicy::NoBorder);
        SupportMenu::showExit();
        frames(40);
        ASSERT_TRUE(QuitQuestion::shared()->isAsking());
        engine::Vec2 centre = centreOfQuestion();
        EXPECT_NEAR(centre.x, 160.f, 0.5f) << frame.height;
        EXPECT_NEAR(centre.y, frame.height / 2.f, 0.5f) << frame.height;
        // The question has to be closed before the next shape, so that the next showExit() asks
        // anew and places the dialog again.
        director->getTouchDispatcher()->backKey();
        frames(10);
    }
    // The director outlives this test, so the frame size is put back and the design size set to
    // 320 by 480 for the tests that follow.
    director->setFrameSize(frameBefore.width, frameBefore.height);
    director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
    EXPECT_EQ(quits, 0);
}

TEST_F(DesktopServicesTest, StarterInboxHasFriendsButNoRequests) {
    // Nothing in this test wrote the file: registering the services in SetUp created it.
    EXPECT_FALSE(readFile(inboxPath()).empty());
    const kvutil::FBNotificationsList* list = readInbox();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->notifications_size(), 0);
    // Friends are not part of the notification list, so they are read through a second inbox
    // object on the same directory.
    FriendsInbox inbox(dir.path());
    ASSERT_EQ(inbox.readFriends().size(), 2u);
}

TEST_F(DesktopServicesTest, EditedRequestsAreReadWithSenderNamesAndBadLinesSkipped) {
    writeFile(inboxPath(),
              "# comment\n"
              "friend 100 Ann Smith\n"
              "request r1 100 ask_help Help me unlock an item!\n"
              "request r2 300 send_help Sending you a gift :)\r\n"
              "request broken\n"
              "frobnicate 1 2 3\n"
              "\n"
              "request r4 100 send_help\n"   // no message: skipped
              "request r3 100 send_help thanks");  // no final line break
    const kvutil::FBNotificationsList* list = readInbox();
    ASSERT_NE(list, nullptr);
    // Five lines start with "request"; r1, r2 and r3 survive. They keep the order of the file, so
    // r3, written after the rejected r4, has index 2.
    ASSERT_EQ(list->notifications_size(), 3);
    EXPECT_EQ(list->notifications(0).id(), "r1");
    EXPECT_EQ(list->notifications(0).from().name(), "Ann Smith");
    EXPECT_EQ(list->notifications(0).message(), "Help me unlock an item!");
    EXPECT_EQ(list->notifications(1).from().name(), "300") << "unknown senders go by their id";
    EXPECT_EQ(list->notifications(1).data(), "send_help");
    EXPECT_EQ(list->notifications(2).id(), "r3");
    EXPECT_EQ(list->notifications(2).message(), "thanks");
}

TEST_F(DesktopServicesTest, BinaryGarbageInboxGivesAnEmptyListWithoutCrashing) {
    // The seed is fixed and this generator's sequence is set by the standard, so the same 4096
    // bytes are tried on every run.
    std::mt19937 random(7u);
    std::string garbage(4096, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    writeFile(inboxPath(), garbage);
    const kvutil::FBNotificationsList* list = readInbox();
    ASSERT_NE(list, nullptr);
    EXPECT_LE(list->notifications_size(), 1);
}

TEST_F(DesktopServicesTest, AskingForHelpReachesEveryFriendAndHelpersSendGifts) {
    // Three things are set up at once: a friend who only receives, a helper who also answers with
    // a gift, and a request that already uses the id desktop-gift-1. The missing final line break
    // makes the next append start its own line.
    writeFile(inboxPath(), "friend 100 Ann\nhelper 200 Ben\nrequest desktop-gift-1 100 ask_help x");
    // An empty recipient list means everybody in the inbox, here 100 and 200.
    KvFacebook::sharedFacebook()->sendRequest("Help me unlock an item!", "ask_help", "", 0);
    frame();
    ASSERT_EQ(recorder.events.size(), 1u);
    auto* result = dynamic_cast<ResultWrapper*>(recorder.events[0].getData());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(recorder.events[0].value, kFacebookRequestSent);
    EXPECT_EQ(result->getValue()->tag(), 0);
    ASSERT_EQ(result->getValue()->user_size(), 2);
    EXPECT_EQ(result->getValue()->user(1), "200");

    const kvutil::FBNotificationsList* list = readInbox();
    ASSERT_NE(list, nullptr);
    // One request was in the file and one is new: Ben answers because he is a helper, while Ann, a
    // plain friend, adds nothing.
    ASSERT_EQ(list->notifications_size(), 2);
    const kvutil::FBNotification& gift = list->notifications(1);
    EXPECT_EQ(gift.data(), "send_help");
    EXPECT_EQ(gift.from().name(), "Ben");
    EXPECT_EQ(gift.id(), "desktop-gift-2") << "a fresh id, not one already in the file";
    // The text searched for begins and ends with a line break, so the record must stand on a line
    // of its own.
    EXPECT_NE(readFile(inboxPath()).find("\nsent 0 100,200 ask_help Help me unlock an item!\n"),
              std::string::npos);
}

TEST_F(DesktopServicesTest, SentRequestTextCannotAddLinesToTheInbox) {
    writeFile(inboxPath(), "friend 100 Ann\n");
    // Each argument tries to break the line format: the message holds a line break followed by a
    // well-formed request, and the data and one recipient hold a space. The break must become a
    // space and the other two underscores, or the next read would find a request or shifted
    // fields.
    KvFacebook::sharedFacebook()->sendRequest("hi\nrequest evil 100 send_help x", "send help",
                                              "100,9 9", 1);
    frame();
    auto* result = dynamic_cast<ResultWrapper*>(recorder.events.at(0).getData());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getValue()->tag(), 1);
    const kvutil::FBNotificationsList* list = readInbox();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->notifications_size(), 0);
    EXPECT_NE(readFile(inboxPath()).find("sent 1 100,9_9 send_help hi request evil"),
              std::string::npos);
}

TEST_F(DesktopServicesTest, LeaderboardKeepsTheBestScoresAndAcceptsThePlayer) {
    writeFile(dir.path() + LocalLeaderboard::kFileName, "500\nnot a score\n-3\n99999999999\n");
    for (int score : {10, 700, 300, 1, 2, 3, 4, 5, 6, 7, 8, 9})
        KvScoreloop::sharedScoreloop()->submitScore(score, 0);
    std::vector<int> scores = LocalLeaderboard(dir.path()).read();
    // 500 and the twelve submitted scores make thirteen. Sorted down they are 700, 500, 300, 10,
    // 9, 8, 7, 6, 5, 4, 3, 2, 1, so keeping ten ends the list at 4.
    ASSERT_EQ(scores.size(), LocalLeaderboard::kKeptScores);
    EXPECT_EQ(scores.front(), 700);
    EXPECT_EQ(scores[1], 500);
    EXPECT_EQ(scores.back(), 4);

    // The panel lists the ten, the best marked; a tap closes it, and so does Back.
    KvScoreloop::sharedScoreloop()->showLeaderboardWithBestScore(500, 0);
    frame();
    ScoresPanel* panel = ScoresPanel::find();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isOpen());
    ASSERT_EQ(panel->getRowTexts().size(), LocalLeaderboard::kKeptScores);
    // Rows are indexed from 0 but numbered from 1 in their text: 500 is second, so it is row 1.
    EXPECT_EQ(panel->getMarkedRow(), 1);
    EXPECT_EQ(panel->getRowTexts()[0], "1.   700");
    EXPECT_NE(panel->getRowTexts()[1].find("your best"), std::string::npos);
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(3, engine::Vec2(20, 20));
    touches->touchEnded(3, engine::Vec2(20, 20));
    EXPECT_FALSE(panel->isOpen());
    KvScoreloop::sharedScoreloop()->showLeaderboardWithBestScore(500, 0);
    EXPECT_TRUE(panel->isOpen());
    touches->backKey();
    EXPECT_FALSE(panel->isOpen());
    EXPECT_TRUE(recorder.events.empty()) << "showing the board reports nothing";
}

TEST_F(DesktopServicesTest, TheLeaderboardIsAcceptedAtStart) {
    // Registers again on top of SetUp, whose own acceptance event was already cleared, so the
    // single event below comes from this call.
    registerDesktopServices(dir.path(), [] {});
    frame();
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].type, kNotificationScoreloopAccepted);
}

TEST_F(DesktopServicesTest, AnalyticsCallsBecomeJsonLines) {
    KvGoogleAnalytics::sharedAnalytics()->sendEvent("game \"one\"", "kick\n", "l\\", 42);
    KvGoogleAnalytics::sharedAnalytics()->setCustomDimension(1, "Day-3");
    // This call goes through the bridge by class, method and signature. Its two string arrays are
    // keys and values matched by position: "GamesPlayed" gets "4" and "Note" gets "a&b=c".
    engine::StaticMethodInfo info;
    ASSERT_TRUE(engine::AppBridge::getStaticMethodInfo(
        info, "com/korvanta/kvutil/KvFlurry", "logEventWithParameters",
        "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V"));
    engine::AppBridge::callStaticVoidMethod(
        info, {engine::BridgeArg::string("Game"), engine::BridgeArg::strings({"GamesPlayed", "Note"}),
               engine::BridgeArg::strings({"4", "a&b=c"})});

    // No frame is run first, so the calls must have written their lines before returning.
    std::string log = readFile(dir.path() + JsonLinesLog::kFileName);
    std::vector<std::string> lines;
    std::stringstream s(log);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    // Three calls give three lines only if the line break inside "kick\n" is escaped; written raw,
    // it would split the first record in two.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(
                  R"("service":"google-analytics","call":"sendEvent","category":"game \"one\"","action":"kick\n","label":"l\\","value":42})"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(R"("index":1,"value":"Day-3")"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(R"("service":"flurry","call":"logEvent","event":"Game","parameters":{"GamesPlayed":"4","Note":"a&b=c"}})"),
              std::string::npos)
        << lines[2];
}

}  // namespace

namespace {

// What the services log while `body` runs.
std::vector<std::string> logDuring(const std::function<void()>& body) {
    // The sink holds a reference to this local vector, so it is taken away again before the
    // function returns; a line logged later would otherwise be written through a dangling
    // reference.
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    body();
    engine::setLogSink(nullptr);
    return lines;
}

bool anyLineHas(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// A real full disk: the board the player had stays whole, and the failure
// is said.
TEST(DesktopFilesTest, LeaderboardOnAFullDiskKeepsWhatThePlayerHad) {
    // Where such a disk cannot be set up, the test is skipped with the reason instead of failing.
    skykick::test::SmallDisk disk(64 * 1024);
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    LocalLeaderboard board(disk.path());
    ASSERT_TRUE(board.submit(500));
    ASSERT_TRUE(board.submit(300));
    const std::string before = readFile(disk.path() + LocalLeaderboard::kFileName);
    disk.fill();
    // With two scores on the board, 400 belongs among the ten kept, so submit() has to write and
    // meets the full disk.
    std::vector<std::string> lines = logDuring([&] { EXPECT_FALSE(board.submit(400)); });
    EXPECT_EQ(readFile(disk.path() + LocalLeaderboard::kFileName), before);
    EXPECT_TRUE(anyLineHas(lines, "No space left")) << (lines.empty() ? "" : lines[0]);
    // The appends of the inbox and of the analytics log fail the same way,
    // without touching what the files held.
    FriendsInbox inbox(disk.path());
    JsonLinesLog log(disk.path());
    ::unlink((disk.path() + "filler").c_str());
    // With the filler removed there is room again for the starter inbox and a first log line.
    // Their contents are what must survive the second fill.
    inbox.createIfMissing();
    log.append("flurry", "logEvent", {});
    const std::string inboxBefore = readFile(inbox.getPath());
    const std::string logBefore = readFile(disk.path() + JsonLinesLog::kFileName);
    disk.fill();
    lines = logDuring([&] {
        inbox.sendRequest("m", "ask_help", "", 0);
        // One short line might still fit in the unused end of the file's last block. 2000 lines of
        // over 50 bytes are more than the whole 65,536-byte disk holds, so an append is bound to
        // fail.
        for (int i = 0; i < 2000; ++i) log.append("flurry", "logEvent", {JsonLinesLog::Field{"event", "Play"}});
    });
    EXPECT_TRUE(anyLineHas(lines, "No space left"));
    // Compares just the earlier length: the file may have gained bytes before the disk ran out,
    // but what it held must be unchanged.
    EXPECT_EQ(readFile(inbox.getPath()).compare(0, inboxBefore.size(), inboxBefore), 0) << "nothing shrank";
    EXPECT_EQ(readFile(disk.path() + JsonLinesLog::kFileName).compare(0, logBefore.size(), logBefore), 0);
}

// A link planted at the name of an appended file is not followed: the file
// it points to is never written.
TEST(DesktopFilesTest, AppendsDoNotFollowALink) {
    TempDir dir, elsewhere;
    const std::string victim = elsewhere.path() + "victim.txt";
    writeFile(victim, "precious\n");
    ASSERT_EQ(::symlink(victim.c_str(), (dir.path() + JsonLinesLog::kFileName).c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), (dir.path() + FriendsInbox::kFileName).c_str()), 0);
    std::vector<std::string> lines = logDuring([&] {
        JsonLinesLog(dir.path()).append("flurry", "logEvent", {});
        FriendsInbox(dir.path()).sendRequest("m", "ask_help", "", 0);
    });
    EXPECT_EQ(readFile(victim), "precious\n");
    // Leaving the target alone is not enough; the refusal must also show in the log.
    EXPECT_TRUE(anyLineHas(lines, "symbolic link")) << (lines.empty() ? "" : lines[0]);
}

// The analytics log never grows past its limit: a full log moves to ".1"
// (the one before that is dropped) and a new one starts; no line is split
// or lost in between.
TEST(DesktopFilesTest, AnalyticsLogRotatesKeepingOnePreviousFile) {
    TempDir dir;
    // A line here takes at least about 45 bytes, so 60 of them come to some 2,700: enough to
    // rotate twice, which the check that the oldest file was dropped depends on.
    const long limit = 1000;
    JsonLinesLog log(dir.path(), limit);
    const std::string current = dir.path() + JsonLinesLog::kFileName;
    const std::string previous = current + JsonLinesLog::kPreviousSuffix;
    auto lineCount = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    long appended = 0;
    std::string firstPrevious;
    for (int i = 0; i < 60; ++i, ++appended) {
        log.append("flurry", "logEvent", {JsonLinesLog::Field{"n", std::to_string(i), true}});
        EXPECT_LE(static_cast<long>(readFile(current).size()), limit);
        if (firstPrevious.empty() && std::filesystem::exists(previous)) {
            firstPrevious = readFile(previous);
            // Rotated at the first line that would not fit: nothing was lost.
            EXPECT_EQ(lineCount(firstPrevious) + lineCount(readFile(current)), appended + 1);
        }
    }
    ASSERT_FALSE(firstPrevious.empty());
    const std::string last = readFile(previous);
    EXPECT_NE(last, firstPrevious) << "the oldest file was dropped";
    EXPECT_EQ(last.back(), '\n');
    // The third argument of the field makes the value a bare number, hence no quotes around 59.
    // The last line written must be in the current file.
    EXPECT_NE(readFile(current).find("\"n\":59}"), std::string::npos);
    // Two files, no more.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 2);
}

// Whatever is at the inbox's name is the user's: a folder is said as such,
// a file that cannot be read is said to be unreadable, and neither is
// replaced by the starter file.
TEST(DesktopFilesTest, InboxThatIsAFolderOrUnreadableIsSaidAndLeftAlone) {
    TempDir dir;
    const std::string path = dir.path() + FriendsInbox::kFileName;
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    FriendsInbox inbox(dir.path());
    std::vector<std::string> lines = logDuring([&] {
        inbox.createIfMissing();
        EXPECT_EQ(inbox.readRequests().notifications_size(), 0);
    });
    EXPECT_TRUE(anyLineHas(lines, "is a folder")) << (lines.empty() ? "" : lines[0]);
    // The name is taken, so createIfMissing() must leave it at that; an attempt to write the
    // starter file would log this message.
    EXPECT_FALSE(anyLineHas(lines, "cannot create"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    ::rmdir(path.c_str());
    // A fifo stands in for a file that cannot be read (the tests run as root,
    // which reads any file whatever its permissions).
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    // An ordinary open of a fifo for reading waits until a writer appears, and there is none. The
    // read must therefore give up without waiting, or this test would hang.
    lines = logDuring([&] { EXPECT_EQ(inbox.readRequests().notifications_size(), 0); });
    EXPECT_TRUE(anyLineHas(lines, "cannot be read")) << (lines.empty() ? "" : lines[0]);
}

// A huge inbox costs a bounded read: the first 10 000 entries (and at most
// 1 MiB), one line for the rest.
TEST(DesktopFilesTest, HugeInboxIsReadUpToTheCapWithOneLine) {
    TempDir dir;
    std::string text = "friend 100 Ann\n";
    // These lines are at most 32 bytes, about 960,000 in total and so under 1 MiB, which makes the
    // cap on entries the one that acts.
    for (int i = 0; i < 30000; ++i) text += "request r" + std::to_string(i) + " 100 send_help hi\n";
    writeFile(dir.path() + FriendsInbox::kFileName, text);
    FriendsInbox inbox(dir.path());
    int read = 0;
    std::vector<std::string> lines = logDuring([&] { read = inbox.readRequests().notifications_size(); });
    // The friend line counts as an entry too, which leaves 9,999 of the 10,000 for requests.
    EXPECT_EQ(read, FriendsInbox::kMaxEntries - 1);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(anyLineHas(lines, "the rest is not read"));
    // Past a MiB the bytes cap first, on a whole line.
    std::string longLines = "friend 100 Ann\n";
    // Using the current length as the id keeps the ids distinct. At roughly 530 bytes a line, 3
    // MiB is about 5,900 lines, below the cap on entries, so here the cap on bytes acts.
    while (longLines.size() < 3 * FriendsInbox::kMaxReadBytes)
        longLines += "request r" + std::to_string(longLines.size()) + " 100 send_help " + std::string(500, 'x') + "\n";
    writeFile(dir.path() + FriendsInbox::kFileName, longLines);
    lines = logDuring([&] { read = inbox.readRequests().notifications_size(); });
    // 1 MiB divided by about 530 bytes is a little under 2,000 requests; the bounds leave room
    // around that instead of fixing the exact count.
    EXPECT_GT(read, 1000);
    EXPECT_LT(read, 2200);
    EXPECT_EQ(lines.size(), 1u) << "no half line is reported as bad";
}

}  // namespace
