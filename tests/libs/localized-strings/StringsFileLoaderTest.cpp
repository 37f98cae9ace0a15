/*
 * Checks how localized texts and tuning values are read from files of quoted pairs and from
 * property lists. The first group feeds bytes straight to the parser; the others write files into
 * the fixture's folder and let a loader pick one by language, then look up keys. A missing key
 * gives back the key itself or the caller's default. Tests that go through a shared loader reset
 * it before and after, since it outlives a single test.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include <map>
#include <string>

#include "libs/localized-strings/LocalizedString.h"
#include "libs/localized-strings/PListStringsFileLoader.h"
#include "libs/localized-strings/StringsFileLoader.h"
#include "libs/localized-strings/StringsPropertiesLoader.h"
#include "tests/libs/localized-strings/ResourceDirFixture.h"

namespace {

using Table = std::map<std::string, std::string>;

struct ScanCase {
    // Doubles as the last part of the generated test's name, so it must be unique and made of
    // letters, digits and underscores.
    const char* name;
    std::string file;
    Table table;
};

// Lets the test framework print a case by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ScanCase& c) { return os << c.name; }

class StringsFormatTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(StringsFormatTest, StoresExactlyTheQuotedPairs) {
    const ScanCase& c = GetParam();
    StringsFileLoader loader;
    // The length is passed along with the pointer, so a NUL byte does not end the input.
    ASSERT_TRUE(loader.loadFromData(c.file.data(), c.file.size()));
    EXPECT_EQ(loader.getTable(), c.table);
}

// Quoted strings are paired purely by order, whatever stands between them, so k, v, k, w stores k
// twice and the later w stays. Only an escaped quote, n and t are translated; a backslash pair is
// kept as two bytes and consumed together, so an n after it is a plain letter. The NUL case gives
// its length by hand, as a bare literal would stop at the NUL; its 11 bytes end at the closing
// quote, before the semicolon.
INSTANTIATE_TEST_SUITE_P(
    Format, StringsFormatTest,
    ::testing::Values(
        ScanCase{"typical_lines", "\"Play\" = \"Spielen\";\n\"Shop\" = \"Laden\";\n",
                 {{"Play", "Spielen"}, {"Shop", "Laden"}}},
        ScanCase{"crlf_lines", "\"a\" = \"b\";\r\n\"c\" = \"d\";\r\n", {{"a", "b"}, {"c", "d"}}},
        ScanCase{"escaped_quote_and_line_feed", "\"a\\\"b\" = \"c\\nd\";", {{"a\"b", "c\nd"}}},
        ScanCase{"escaped_tab", "\"k\" = \"x\\ty\";", {{"k", "x\ty"}}},
        ScanCase{"other_escape_keeps_both_bytes", "\"k\" = \"a\\qb\";", {{"k", "a\\qb"}}},
        ScanCase{"two_backslashes_stay_two", "\"k\" = \"a\\\\\";", {{"k", "a\\\\"}}},
        ScanCase{"two_backslashes_then_n", "\"k\" = \"a\\\\n\";", {{"k", "a\\\\n"}}},
        ScanCase{"raw_line_break_in_string_dropped", "\"k\" = \"ab\ncd\";", {{"k", "abcd"}}},
        ScanCase{"comment_hides_pair", "/* \"x\" = \"y\"; */ \"k\" = \"v\";", {{"k", "v"}}},
        ScanCase{"multi_line_comment", "/*\n\"x\" = \"y\";\n*/\n\"k\" = \"v\";", {{"k", "v"}}},
        ScanCase{"comments_do_not_nest", "/* /* */ \"k\" = \"v\"; */", {{"k", "v"}}},
        ScanCase{"slashes_start_no_comment", "// \"k\" = \"v\";", {{"k", "v"}}},
        ScanCase{"comment_opener_inside_string_is_text", "\"/*\" = \"*/\";", {{"/*", "*/"}}},
        ScanCase{"later_key_replaces_earlier", "\"k\"\"v\"\"k\"\"w\"", {{"k", "w"}}},
        ScanCase{"separators_optional", "\"k\" \"v\"", {{"k", "v"}}},
        ScanCase{"open_string_at_end_dropped", "\"k\" = \"v\"; \"open", {{"k", "v"}}},
        ScanCase{"open_comment_at_end", "\"k\" = \"v\"; /* \"a\" = \"b\";", {{"k", "v"}}},
        ScanCase{"empty_strings", "\"\" = \"\";", {{"", ""}}},
        ScanCase{"utf8_passes_through", "\"Hello\" = \"Gr\xC3\xBC\xC3\x9F dich\";", {{"Hello", "Gr\xC3\xBC\xC3\x9F dich"}}},
        ScanCase{"nul_byte_inside_string", std::string("\"k\" = \"a\0b\";", 11), {{"k", std::string("a\0b", 3)}}},
        ScanCase{"nothing_quoted", "just some = text; /* */", {}}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

class StringsFileLoaderTest : public ResourceDirFixture {};

TEST_F(StringsFileLoaderTest, OddNumberOfStringsAssertsAndDropsTheLast) {
    StringsFileLoader loader;
    std::string file = "\"a\" = \"b\"; \"c\"";
    // Three strings make one pair and a leftover; the load still counts as a success and keeps the
    // pair.
    EXPECT_TRUE(loader.loadFromData(file.data(), file.size()));
    EXPECT_EQ(loader.getTable(), (Table{{"a", "b"}}));
    // Has to be an ASSERT, since the next line reads the first element.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Assert error"), std::string::npos);
}

TEST_F(StringsFileLoaderTest, GeneralFileAnswersWhenNoLanguageFile) {
    writeResource("strings.localization", "\"Play\" = \"Spielen\";");
    StringsFileLoader loader;
    EXPECT_TRUE(loader.init());
    EXPECT_EQ(loader.getString("Play"), "Spielen");
    EXPECT_EQ(loader.getString("Shop"), "Shop");
    EXPECT_TRUE(boxes.empty()) << "a missing language file shows no box";
}

// The choice is made per file, not per key: once the language file is found, a key it lacks gives
// back the key even though the general file has it.
TEST_F(StringsFileLoaderTest, OnlyTheLanguageFileIsReadWhenPresent) {
    writeResource("strings.localization", "\"Play\" = \"Play!\"; \"Shop\" = \"Shop!\";");
    writeResource("strings-de.localization", "\"Play\" = \"Spielen\";");
    StringsFileLoader loader;
    EXPECT_TRUE(loader.init());
    EXPECT_EQ(loader.getString("Play"), "Spielen");
    EXPECT_EQ(loader.getString("Shop"), "Shop") << "no fallback to the general file";
}

TEST_F(StringsFileLoaderTest, EmptyLanguageFileCountsAsMissing) {
    writeResource("strings.localization", "\"Play\" = \"Play!\";");
    writeResource("strings-de.localization", "");
    StringsFileLoader loader;
    // The name lookup itself already skips the zero-byte file, so init and anything else that asks
    // for the name agree.
    EXPECT_EQ(loader.getStringsFilenameWithExtension("localization"), "strings.localization");
    EXPECT_TRUE(loader.init());
    EXPECT_EQ(loader.getString("Play"), "Play!");
}

TEST_F(StringsFileLoaderTest, MissingFileLeavesTheKeys) {
    StringsFileLoader loader;
    EXPECT_FALSE(loader.init());
    EXPECT_EQ(loader.getString("Play"), "Play");
    EXPECT_TRUE(boxes.empty());
}

// The general file serves "en" without a warning, while "xx" and "it" get one because they have no
// file of their own. "xx" comes again at the end and must warn again, so the warning is held back
// only while the same language is loaded repeatedly.
TEST_F(StringsFileLoaderTest, ALanguageWithoutTextsIsNamedOnceInAWarning) {
    writeResource("strings.localization", "\"Play\" = \"Play\";");
    writeResource("strings-de.localization", "\"Play\" = \"Spielen\";");
    struct Case {
        const char* language;
        bool warned;
    };
    for (const Case& c : {Case{"xx", true}, Case{"it", true}, Case{"en", false}, Case{"de", false}, Case{"xx", true}}) {
        engine::setLanguageCode(c.language);
        // Cleared each round so that the count covers this language alone.
        logLines.clear();
        // Two loaders in the same language should yield one warning between them.
        StringsFileLoader loader, another;
        loader.init();
        another.init();
        // Tuning values are shared by every language: no warning of their own.
        StringsPropertiesLoader properties;
        properties.init();
        int warnings = 0;
        for (const auto& line : logLines)
            warnings += line.find(std::string("language '") + c.language + "' has no texts") != std::string::npos;
        EXPECT_EQ(warnings, c.warned ? 1 : 0) << c.language;
    }
}

TEST_F(StringsFileLoaderTest, AFileOfNoTextsIsNamedInAWarning) {
    // Random bytes, or a file of something else, where the strings should be.
    std::string noise;
    // As 131 is odd, i * 131 + 7 modulo 256 runs through every byte value once in 256 steps (7,
    // 138, 13 and so on), 16 times over in 4096 bytes. The quote is swapped for an x, so the noise
    // can never form a quoted string.
    for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 131 + 7) % 256 == '"' ? 'x' : (i * 131 + 7) % 256);
    writeResource("strings.localization", noise);
    writeResource("app.properties", "<html>not a properties file</html>");
    StringsFileLoader strings;
    StringsPropertiesLoader properties;
    // A file that was read but holds no pairs still counts as loaded; only the log tells of it.
    EXPECT_TRUE(strings.init());
    EXPECT_TRUE(properties.init());
    EXPECT_EQ(strings.getString("Play"), "Play");
    EXPECT_EQ(properties.getInt("lives", 3), 3);
    int named = 0;
    for (const auto& line : logLines)
        named += (line.find("strings.localization holds no quoted texts") != std::string::npos) +
                 (line.find("app.properties holds no quoted texts") != std::string::npos);
    EXPECT_EQ(named, 2);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StringsFileLoaderTest, LanguageCodeThatIsNoPlainTagNeverBecomesAPath) {
    writeResource("strings.localization", "\"Play\" = \"general\";");
    // The language code becomes part of the file name, so one with a slash, backslash, dots or
    // space is passed over and the general name is used.
    for (const char* code : {"../de", "de/x", "de\\x", "a b"}) {
        engine::setLanguageCode(code);
        StringsFileLoader loader;
        EXPECT_EQ(loader.getStringsFilenameWithExtension("localization"), "strings.localization") << code;
    }
}

TEST_F(StringsFileLoaderTest, SharedLoaderAndLocalizedString) {
    writeResource("strings-de.localization", "\"Play\" = \"Spielen\";");
    // Drops a loader left by an earlier test, which would still hold texts from another folder.
    StringsFileLoader::resetSharedLoaderForTesting();
    EXPECT_EQ(LocalizedString("Play"), "Spielen");
    // The second argument does not show in the result: a missing text gives the key, not the
    // description.
    EXPECT_EQ(LocalizedString("Shop", "shop button"), "Shop");
    // Keeps this test's texts from reaching later tests through the shared loader.
    StringsFileLoader::resetSharedLoaderForTesting();
}

// A translation of the two-string key, and whether it may stand in for it as a format; if not, the
// key itself is returned.
struct FormatCase {
    const char* translation;
    bool used;
};

class LocalizedFormatTest : public ResourceDirFixture, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(LocalizedFormatTest, TranslationIsAFormatOnlyWithTheKeysConversions) {
    const std::string key = "Upgrade %s for %s coins?";
    writeResource("strings-de.localization", "\"" + key + "\" = \"" + GetParam().translation + "\";");
    StringsFileLoader::resetSharedLoaderForTesting();
    EXPECT_EQ(LocalizedFormat(key), GetParam().used ? GetParam().translation : key);
    StringsFileLoader::resetSharedLoaderForTesting();
}

// The conversions must match the key's in number, order and type, as the arguments are passed for
// the key. Flags, widths and %% take no argument and may differ, so "%-10s" still matches "%s".
// "%*s" is refused because the star reads an extra int, and "%ls" because it expects a wide
// string. Numbered arguments, %n and a lone % at the end are refused too.
INSTANTIATE_TEST_SUITE_P(
    Conversions, LocalizedFormatTest,
    ::testing::Values(FormatCase{"%s verbessern für %s Münzen?", true},
                      FormatCase{"100%% %s für %s", true},
                      FormatCase{"%-10s für %5s", true},
                      FormatCase{"%s verbessern?", false},
                      FormatCase{"%s für %s und %s", false},
                      FormatCase{"%d für %s", false},
                      FormatCase{"%s für %ls", false},
                      FormatCase{"%s für %s %n", false},
                      FormatCase{"%2$s für %1$s", false},
                      FormatCase{"%*s für %s", false},
                      FormatCase{"%s für %s %", false}));

TEST(PrintfConversions, KeyThatIsItselfUnsafeNeverTakesATranslation) {
    // Equal formats are not enough: %n writes through its argument, so it is refused even against
    // itself.
    EXPECT_FALSE(hasSamePrintfConversions("%n", "%n"));
    EXPECT_TRUE(hasSamePrintfConversions("no conversions", "keine"));
    // The star for the precision takes an int of its own ahead of the f, the length stays part of
    // lld, and %% adds nothing.
    EXPECT_EQ(printfConversions("%.*f %lld %%"), (std::vector<std::string>{"int", "f", "lld"}));
}

class StringsPropertiesLoaderTest : public ResourceDirFixture {};

TEST_F(StringsPropertiesLoaderTest, TypedReadsWithDefaults) {
    writeResource("app.properties",
                  "\"Twelve\" = \"12abc\"; \"Letters\" = \"abc\"; \"Huge\" = \"99999999999\";"
                  "\"Bounce\" = \"0.55\"; \"FlurryAndroid\" = \"KEY\";"
                  "\"HugeFloat\" = \"1e300\"; \"NegativeHugeFloat\" = \"-1e300\"; \"NotANumber\" = \"nan\";");
    StringsPropertiesLoader loader;
    EXPECT_EQ(loader.getStringsFilenameWithExtension("properties"), "app.properties");
    EXPECT_TRUE(loader.init());
    // Numbers are read from the front of the text, so "12abc" gives 12. Text with no leading
    // number gives 0, not the default, which is for a missing key.
    EXPECT_EQ(loader.getInt("Twelve", 5), 12);
    EXPECT_EQ(loader.getInt("Letters", 5), 0);
    EXPECT_EQ(loader.getInt("Missing", 5), 5);
    // 99999999999 does not fit an int and is held at the largest one instead of wrapping.
    EXPECT_EQ(loader.getInt("Huge", 5), 2147483647);
    EXPECT_FLOAT_EQ(loader.getFloat("Bounce", 0.6f), 0.55f);
    EXPECT_FLOAT_EQ(loader.getFloat("Letters", 0.6f), 0.f);
    EXPECT_FLOAT_EQ(loader.getFloat("InitialBallBounce", 0.6f), 0.6f);
    // Beyond float's range saturates (the UBSan build stops on the plain
    // conversion); not a number is no value.
    EXPECT_EQ(loader.getFloat("HugeFloat", 0.6f), FLT_MAX);
    EXPECT_EQ(loader.getFloat("NegativeHugeFloat", 0.6f), -FLT_MAX);
    EXPECT_FLOAT_EQ(loader.getFloat("NotANumber", 0.6f), 0.6f);
    EXPECT_EQ(loader.getString("FlurryAndroid", ""), "KEY");
    EXPECT_EQ(loader.getString("Praise3", "Superb!"), "Superb!");
    // The typed reads leave the stored text as it was.
    EXPECT_EQ(loader.getString("Twelve"), "12abc");
}

TEST_F(StringsPropertiesLoaderTest, LanguagePropertiesFileWins) {
    writeResource("app.properties", "\"K\" = \"1\";");
    writeResource("app-de.properties", "\"K\" = \"2\";");
    StringsPropertiesLoader::resetSharedLoaderForTesting();
    // Both files define K, and the 2 shows that the language file is the one read.
    EXPECT_EQ(StringsPropertiesLoader::sharedLoader()->getInt("K", 0), 2);
    StringsPropertiesLoader::resetSharedLoaderForTesting();
}

class PListStringsFileLoaderTest : public ResourceDirFixture {};

// No init is called here: this loader reads its file without being told to. An empty string entry
// counts as a text and comes back empty, while an integer entry is treated like a missing key and
// gives the key.
TEST_F(PListStringsFileLoaderTest, ReadsStringEntriesOfTheDictionary) {
    writeResource("strings.plist",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                  "<key>Play</key><string>Spielen</string>"
                  "<key>Count</key><integer>3</integer>"
                  "<key>Empty</key><string/>"
                  "</dict></plist>");
    PListStringsFileLoader loader;
    EXPECT_EQ(loader.getString("Play"), "Spielen");
    EXPECT_EQ(loader.getString("Empty"), "");
    EXPECT_EQ(loader.getString("Count"), "Count") << "only string entries are texts";
    EXPECT_EQ(loader.getString("Shop"), "Shop");
}

TEST_F(PListStringsFileLoaderTest, MalformedFileGivesKeysAndOneLogLine) {
    // The file breaks off inside the value, and the half-read "Spi" must not come out as a text.
    writeResource("strings-de.plist", "<plist><dict><key>Play</key><string>Spi");
    PListStringsFileLoader loader;
    EXPECT_EQ(loader.getString("Play"), "Play");
    int mentions = 0;
    for (const auto& line : logLines) mentions += line.find("strings-de.plist") != std::string::npos;
    // One line that names the file, even though the lookup found nothing, so a broken file does
    // not flood the log.
    EXPECT_EQ(mentions, 1);
}

}  // namespace
