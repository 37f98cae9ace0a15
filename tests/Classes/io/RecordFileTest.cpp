/*
 * Checks how protobuf records are stored and loaded through serializeToFile() and parseFromFile(),
 * down to single bytes. The tests rely on three outcomes of a load: a missing file leaves the
 * record alone, damaged bytes are moved aside under another name, and something unreadable stays
 * in place and blocks saving for the rest of the run. On the writing side a store has to be all or
 * nothing, which is tried with a full disk and with a writer killed in mid-work. Log lines, player
 * notices and leftover files are checked beside the return values.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "Classes/io/RecordFile.h"
#include "libs/kvutil/KvPlayerNotice.h"
#include "support/SmallDisk.h"
#include "tests/Classes/io/IoFixture.h"

namespace {

class RecordFileTest : public IoFixture {
protected:
    // Counts entries in the test's data directory only; dataPath("") is that directory.
    int filesStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dataPath("")))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

// Serialises in memory, without the file code, so that file contents can be compared with an
// independent result.
std::string bytesOf(const google::protobuf::MessageLite& record) {
    std::string out;
    EXPECT_TRUE(record.SerializeToString(&out));
    return out;
}

TEST_F(RecordFileTest, WireBytesOfThePlayerRecord) {
    dao::PlayerDao empty;
    EXPECT_EQ(bytesOf(empty), "");
    ASSERT_TRUE(serializeToFile("player.protobuf", empty));
    EXPECT_TRUE(dataExists("player.protobuf"));
    EXPECT_EQ(readData("player.protobuf"), "") << "an empty record is an empty file";

    dao::PlayerDao smileys;
    smileys.set_smilecount(1);
    // A tag is the field number times 8 plus the wire type. Field 23 gives 184, which needs more
    // than 7 bits and so becomes B8 01; the last byte is the value 1.
    EXPECT_EQ(bytesOf(smileys), std::string("\xB8\x01\x01", 3)) << "field 23 takes two tag bytes";

    dao::PlayerDao ordered;
    ordered.set_smilecount(2);
    ordered.set_coins(5);
    ordered.set_totalgamesplayed(1);
    // The fields were set in the order 23, 13, 4 but are written as 4 (0x20), 13 (0x68) and 23.
    EXPECT_EQ(bytesOf(ordered), std::string("\x20\x01\x68\x05\xB8\x01\x02", 7)) << "ascending field order";
}

TEST_F(RecordFileTest, FileHoldsExactlyTheSerialisedBytes) {
    dao::PlayerDao player;
    player.set_coins(1234);
    player.set_acceptedscoreloop(true);
    ASSERT_TRUE(serializeToFile("player.protobuf", player));
    EXPECT_EQ(readData("player.protobuf"), bytesOf(player));
    // The prefix matches temporary names with a further suffix as well.
    EXPECT_EQ(filesStartingWith("player.protobuf.tmp"), 0) << "no temporary file is left behind";

    dao::PlayerDao loaded;
    ASSERT_TRUE(parseFromFile("player.protobuf", loaded));
    EXPECT_EQ(loaded.coins(), 1234);
    EXPECT_TRUE(loaded.acceptedscoreloop());
}

TEST_F(RecordFileTest, SocialMessageIsActiveUnlessWrittenOtherwise) {
    dao::SocialDao inbox;
    inbox.add_message()->set_notificationid("r1");
    dao::SocialMessage* answered = inbox.add_message();
    answered->set_notificationid("r2");
    answered->set_isactive(false);
    ASSERT_TRUE(serializeToFile("social.protobuf", inbox));
    // 0x28 is the tag of field 5 as a varint (5 * 8 = 40). If the first and the last position are
    // the same, the byte does not occur twice; the ids r1 and r2 do not contain it.
    EXPECT_EQ(readData("social.protobuf").find(std::string("\x28", 1)), readData("social.protobuf").rfind('\x28'))
        << "only the answered message writes field 5";

    dao::SocialDao loaded;
    ASSERT_TRUE(parseFromFile("social.protobuf", loaded));
    ASSERT_EQ(loaded.message_size(), 2);
    // The field is absent and still reads as true, so that value comes from the schema's default
    // and an inbox without the field counts as active.
    EXPECT_FALSE(loaded.message(0).has_isactive());
    EXPECT_TRUE(loaded.message(0).isactive());
    EXPECT_FALSE(loaded.message(1).isactive());
}

TEST_F(RecordFileTest, UnknownFieldLoadsButIsNotStoredAgain) {
    // coins = 5, then field 99 (varint 7), then an unknown field inside an
    // owned item: each read as the schema knows it.
    writeData("player.protobuf", std::string("\x68\x05\x98\x06\x07", 5));
    // Field 99 gives the tag 792, written as 98 06, and its value is 07. The parser has to step
    // over these three bytes without failing.
    dao::PlayerDao player;
    ASSERT_TRUE(parseFromFile("player.protobuf", player));
    EXPECT_EQ(player.coins(), 5);
    ASSERT_TRUE(serializeToFile("player.protobuf", player));
    EXPECT_EQ(readData("player.protobuf"), std::string("\x68\x05", 2));

    // OwnedItem {type 1, level 2, field 9 = 1} inside OwnedItemsDao.
    writeData("ownedItems.proto", std::string("\x0A\x06\x08\x01\x10\x02\x48\x01", 8));
    dao::OwnedItemsDao owned;
    ASSERT_TRUE(parseFromFile("ownedItems.proto", owned));
    ASSERT_TRUE(serializeToFile("ownedItems.proto", owned));
    // The inner length drops from 6 to 4, because the tag and value of field 9 (48 01) are gone.
    EXPECT_EQ(readData("ownedItems.proto"), std::string("\x0A\x04\x08\x01\x10\x02", 6));
}

TEST_F(RecordFileTest, EmptyFileIsAValidEmptyRecord) {
    writeData("player.protobuf", "");
    dao::PlayerDao player;
    // A value is set beforehand to show that a successful load replaces the record instead of
    // merging into it.
    player.set_coins(99);
    EXPECT_TRUE(parseFromFile("player.protobuf", player));
    EXPECT_EQ(player.coins(), 0) << "parsing clears the record";
    EXPECT_TRUE(logLines.empty());
}

TEST_F(RecordFileTest, MissingFileIsNotLoadedAndLeavesTheRecord) {
    dao::PlayerDao player;
    // Unlike an empty file, a missing one must not touch the record, so a caller can tell the two
    // apart by the result and keep its own values.
    player.set_coins(7);
    EXPECT_FALSE(parseFromFile("player.protobuf", player));
    EXPECT_EQ(player.coins(), 7);
    EXPECT_TRUE(logLines.empty()) << "a first start is not worth a log line";
}

struct DamagedCase {
    const char* name;
    const char* fileName;
    std::string bytes;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedFileTest : public IoFixture, public ::testing::WithParamInterface<DamagedCase> {
protected:
    // The record type has to be known at compile time, so it is a template parameter, while the
    // file name and bytes come from the test parameter.
    template <class T>
    void expectKeptAside() {
        const DamagedCase& c = GetParam();
        // The notices are kept in a static list that is not reset between tests, so only the
        // growth is compared.
        const size_t shownBefore = KvPlayerNotice::shownTexts().size();
        writeData(c.fileName, c.bytes);
        T record;
        EXPECT_FALSE(parseFromFile(c.fileName, record));
        EXPECT_EQ(record.ByteSizeLong(), 0u) << "a damaged record starts from its defaults";
        EXPECT_FALSE(dataExists(c.fileName));
        EXPECT_EQ(readData(std::string(c.fileName) + ".damaged"), c.bytes) << "the bytes are kept";
        EXPECT_EQ(warningLines.size(), 1u);
        ASSERT_EQ(KvPlayerNotice::shownTexts().size(), shownBefore + 1) << "the player is told too";
        EXPECT_NE(KvPlayerNotice::shownTexts().back().find(std::string(c.fileName) + ".damaged"),
                  std::string::npos);

        // A second damaged file never replaces the first one kept.
        const std::string second = std::string("\xFF\xFF", 2) + c.bytes;
        writeData(c.fileName, second);
        EXPECT_FALSE(parseFromFile(c.fileName, record));
        EXPECT_EQ(readData(std::string(c.fileName) + ".damaged"), c.bytes);
        EXPECT_EQ(readData(std::string(c.fileName) + ".damaged-2"), second);
    }
};

// Picks the record type that belongs to the file name. The last branch takes whatever is left,
// here analytics.protobuff.
TEST_P(DamagedFileTest, IsReportedNotLoadedAndKeptAside) {
    std::string name = GetParam().fileName;
    if (name == "player.protobuf") expectKeptAside<dao::PlayerDao>();
    else if (name == "ownedItems.proto") expectKeptAside<dao::OwnedItemsDao>();
    else if (name == "social.protobuf") expectKeptAside<dao::SocialDao>();
    else expectKeptAside<dao::AnalyticsDao>();
}

// How each input fails: 68 80 announces another varint byte that never comes; 0A 40 promises 64
// bytes where 3 follow; 0A 02 10 03 holds a level but lacks the required type; 0C is an end-group
// tag with no group open. The text begins with "d", 0x64, which is an end-group tag as well.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"garbage", "player.protobuf", std::string("\xFF\xFF\xFF\xFF", 4)},
        DamagedCase{"truncated_varint", "player.protobuf", std::string("\x68\x80", 2)},
        DamagedCase{"text_file", "analytics.protobuff", "day = 3\n"},
        DamagedCase{"length_past_end", "social.protobuf", std::string("\x0A\x40\x0A\x02id", 5)},
        DamagedCase{"owned_item_without_required_type", "ownedItems.proto", std::string("\x0A\x02\x10\x03", 4)},
        DamagedCase{"end_group_tag", "player.protobuf", std::string("\x0C", 1)}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// Something in a record's place that cannot be read may still be the
// player's data: it is not damage, it stays as it is, and nothing is saved
// over it for the rest of the run. (Permission denied cannot be shown here:
// the tests run as root, which reads any file.)
TEST_F(RecordFileTest, UnreadableRecordIsLeftAloneAndNotSavedOver) {
    // make is a plain function pointer, so the lambdas below must not capture anything.
    struct Case {
        const char* what;
        int (*make)(const char* path);
    };
    const Case cases[] = {
        {"a folder", [](const char* path) { return ::mkdir(path, 0755); }},
        {"a named pipe", [](const char* path) { return ::mkfifo(path, 0644); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The block on saving would last into the second pass, and the folder made by the first
        // pass is still at the path. rmdir removes a folder and unlink a pipe or file; the call
        // that does not fit simply fails.
        recordfile::forgetRecordsNotSavedForTesting();
        ::rmdir(dataPath("player.protobuf").c_str());
        ::unlink(dataPath("player.protobuf").c_str());
        ASSERT_EQ(c.make(dataPath("player.protobuf").c_str()), 0);
        warningLines.clear();
        dao::PlayerDao player;
        EXPECT_FALSE(parseFromFile("player.protobuf", player));
        EXPECT_FALSE(dataExists("player.protobuf.damaged")) << "not moved aside as damage";
        ASSERT_EQ(recordfile::recordsNotSaved(), std::vector<std::string>{"player.protobuf"});
        player.set_coins(3);
        // Saving is tried twice so that the check for a single warning below covers repeated
        // refusals as well.
        EXPECT_FALSE(serializeToFile("player.protobuf", player));
        EXPECT_FALSE(serializeToFile("player.protobuf", player));
        // stat looks at the entry without opening it. Opening a named pipe to read would wait
        // until some writer appeared.
        struct stat st {};
        ASSERT_EQ(::stat(dataPath("player.protobuf").c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << "nothing was written in its place";
        ASSERT_EQ(warningLines.size(), 1u) << "said once";
        EXPECT_NE(warningLines[0].find("could not be read"), std::string::npos) << warningLines[0];
        EXPECT_NE(warningLines[0].find("saving is off"), std::string::npos) << warningLines[0];
        // The notice carries the same text as the log line but not the prefix, so the comparison
        // starts at "Record ".
        EXPECT_NE(std::find(KvPlayerNotice::shownTexts().begin(), KvPlayerNotice::shownTexts().end(),
                            warningLines[0].substr(warningLines[0].find("Record "))),
                  KvPlayerNotice::shownTexts().end())
            << "the player is told too";
        // The other records still save.
        dao::SplitTest split;
        EXPECT_TRUE(serializeToFile("splittest.protobuf", split));
    }
}

// A real full disk: a store that does not fit keeps the old record whole,
// says so once, and leaves no temporary file behind.
TEST_F(RecordFileTest, FullDiskKeepsTheOldRecord) {
    skykick::test::SmallDisk disk(64 * 1024);
    // The small disk cannot be set up on every machine; the test is then skipped with the reason
    // instead of failing.
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    // From here on records go to the small disk. readData() and dataExists() still look in the
    // fixture's own directory, so the checks below open files through disk.path().
    engine::FileUtils::getInstance()->setWritablePath(disk.path());
    dao::PlayerDao player;
    player.set_coins(10);
    ASSERT_TRUE(serializeToFile("player.protobuf", player));
    const std::string before = bytesOf(player);
    // The disk is filled only after the first record is stored, so there is an old version to
    // lose.
    disk.fill();
    logLines.clear();
    // Every new file on a full tmpfs needs a page it cannot get.
    player.set_coins(20);
    EXPECT_FALSE(serializeToFile("player.protobuf", player));
    dao::SocialDao inbox;
    // The second store is far larger and has no earlier version: it must fail too and leave no
    // partial social.protobuf.
    for (int i = 0; i < 2000; ++i) inbox.add_message()->set_notificationid("request-" + std::to_string(i));
    EXPECT_FALSE(serializeToFile("social.protobuf", inbox));
    std::ifstream in(disk.path() + "player.protobuf", std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, before) << "the old record, whole";
    EXPECT_FALSE(std::ifstream(disk.path() + "social.protobuf").good());
    ASSERT_FALSE(logLines.empty());
    // The reason given by the system has to reach the log, and in the first line, which belongs to
    // the player record.
    EXPECT_NE(logLines[0].find("No space left"), std::string::npos) << logLines[0];
    int temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(disk.path()))
        if (entry.path().filename().string().find(".tmp") != std::string::npos) ++temporaries;
    EXPECT_EQ(temporaries, 0);
    // Points back to the fixture's directory before disk goes out of scope.
    engine::FileUtils::getInstance()->setWritablePath(dataPath(""));
}

TEST_F(RecordFileTest, RecordThatCannotBeSerialisedIsNotStored) {
    dao::OwnedItemsDao owned;
    owned.add_owneditems()->set_level(1);  // the required type is missing
    EXPECT_FALSE(serializeToFile("ownedItems.proto", owned));
    // The failed serialisation must not leave even an empty file, since an empty file would load
    // as a valid record.
    EXPECT_FALSE(dataExists("ownedItems.proto"));
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines.back().find("Failed to save string"), std::string::npos);
}

TEST_F(RecordFileTest, NamesThatLeaveTheWritableDirectoryAreRefused) {
    dao::PlayerDao player;
    // The list covers a step upwards, a subdirectory, the two dot names and an empty name. Loading
    // must refuse them as well as saving.
    for (const char* name : {"../player.protobuf", "sub/player.protobuf", "..", ".", ""}) {
        EXPECT_FALSE(serializeToFile(name, player)) << name;
        EXPECT_FALSE(parseFromFile(name, player)) << name;
    }
}

// An external reader: protoc decodes a stored profile with the project's own
// schema.
TEST_F(RecordFileTest, StoredFileDecodesWithProtocAndTheSchema) {
    dao::PlayerDao player;
    player.set_coins(1234);
    player.set_smilecount(3);
    player.set_featureunlockindex(1);
    player.set_playedonegame(true);
    ASSERT_TRUE(serializeToFile("player.protobuf", player));

    // Wraps a path for the shell in single quotes. A quote inside closes the string, adds an
    // escaped quote and opens it again, so it's becomes 'it'\''s'.
    auto quoted = [](const std::string& s) {
        std::string out = "'";
        for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    };
    // Error output is merged into the pipe, so a failing protoc explains itself in the message of
    // the pclose check. It also means that a warning would break the exact comparison at the end.
    std::string command = quoted(SKYKICK_PROTOC) + " --decode=dao.PlayerDao -I " + quoted(SKYKICK_SOURCE_DIR) +
                          " " + quoted(std::string(SKYKICK_SOURCE_DIR) + "/Classes/io/dao.proto") + " < " +
                          quoted(dataPath("player.protobuf")) + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    // pclose waits for the command and returns its status, where 0 means that protoc ran and
    // accepted the bytes.
    ASSERT_EQ(::pclose(pipe), 0) << output;
    // The text lists fields by number and not in the order they were set above.
    EXPECT_EQ(output, "playedonegame: true\ncoins: 1234\nfeatureunlockindex: 1\nsmilecount: 3\n");
}

// A big inbox whose every message carries its generation, so a torn or mixed
// file shows.
dao::SocialDao inboxOfGeneration(int generation, int messages) {
    dao::SocialDao inbox;
    for (int i = 0; i < messages; ++i) {
        dao::SocialMessage* m = inbox.add_message();
        m->set_notificationid("gen" + std::to_string(generation) + "-" + std::to_string(i));
        // Forty equal letters give the message its bulk. The letter follows the generation modulo
        // 26, so generation 27 uses "b".
        m->set_sendername(std::string(40, static_cast<char>('a' + generation % 26)));
        // The type holds the generation itself, and the kill test compares it across all messages
        // of a loaded file.
        m->set_type(generation);
    }
    return inbox;
}

TEST_F(RecordFileTest, WriterKilledAtRandomMomentsNeverLeavesAFileThatFailsToLoad) {
    const int kMessages = 3000;  // about 200 KB, so a write takes a while
    const int kRounds = 25;
    // A complete file exists before the first round, so a writer killed before it finishes
    // anything still leaves something to load.
    ASSERT_TRUE(serializeToFile("social.protobuf", inboxOfGeneration(0, kMessages)));
    // The fixed seed repeats the same delays in each run, although the point a child has reached
    // when killed still depends on scheduling.
    std::mt19937 random(12345);
    // Between 0.5 and 40 milliseconds, so that some kills come early and others after the child
    // has had time to write.
    std::uniform_int_distribution<int> delayMicros(500, 40000);
    for (int round = 1; round <= kRounds; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot go on into the test framework's code;
            // only the SIGKILL ends it. Starting at round * 1000 gives each round its own range of
            // generations: round 3 begins at 3000.
            for (int generation = round * 1000;; ++generation)
                serializeToFile("social.protobuf", inboxOfGeneration(generation, kMessages));
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        // The parent has already waited for the child, so no writer is active while the file is
        // read.
        dao::SocialDao loaded;
        ASSERT_TRUE(parseFromFile("social.protobuf", loaded)) << "round " << round;
        ASSERT_EQ(loaded.message_size(), kMessages) << "round " << round;
        // Which generation is found does not matter, old or new; it only has to be the same in all
        // 3000 messages.
        int generation = loaded.message(0).type();
        for (const auto& m : loaded.message()) ASSERT_EQ(m.type(), generation) << "a mixed file in round " << round;
    }
    // A load that met damaged bytes would have moved them to this name, so its absence confirms
    // the rounds from the other side.
    EXPECT_FALSE(dataExists("social.protobuf.damaged"));
}

}  // namespace
