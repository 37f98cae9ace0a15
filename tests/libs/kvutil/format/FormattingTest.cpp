// Number texts with a space before the last three digits, midpoints and
// string splitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/String.h"
#include "libs/kvutil/Formatting.h"

namespace {

// The same expected text serves for scores and prices.
struct ScoreCase {
    int value;
    const char* text;
};

class ScoreWithSpaceTest : public ::testing::TestWithParam<ScoreCase> {};

// The space appears as soon as there are three digits, even with nothing in front of it: 100 gives
// " 100". There is never a second one, so 1234567 gives "1234 567" and not groups of three.
TEST_P(ScoreWithSpaceTest, PutsOneSpaceBeforeTheLastThreeDigits) {
    EXPECT_EQ(formatScoreWithSpace(GetParam().value), GetParam().text);
    EXPECT_EQ(formatPriceWithSpace(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreWithSpaceTest,
                         ::testing::Values(ScoreCase{0, "0"}, ScoreCase{7, "7"},
                                           ScoreCase{42, "42"}, ScoreCase{100, " 100"},
                                           ScoreCase{123, " 123"}, ScoreCase{999, " 999"},
                                           ScoreCase{1000, "1 000"}, ScoreCase{1234, "1 234"},
                                           ScoreCase{12345, "12 345"},
                                           ScoreCase{1234567, "1234 567"},
                                           ScoreCase{2147483647, "2147483 647"}));

TEST(ScoreWithSpace, NegativeNumbersKeepTheirDigits) {
    // Not a score the game makes, but it must not print garbage characters.
    EXPECT_EQ(formatScoreWithSpace(-42), "-42");
    // The sign is not counted as a digit: four digits give a space after the 1, while -42 has too
    // few.
    EXPECT_EQ(formatScoreWithSpace(-1234), "-1 234");
    // Written as a subtraction because 2147483648 does not fit in an int. For the same reason the
    // formatter cannot simply negate this value as an int.
    EXPECT_EQ(formatScoreWithSpace(-2147483647 - 1), "-2147483 648");
}

TEST(NumberToString, IsAnAutoreleasedDecimalString) {
    // The caller gets no reference of its own. The pool owns the string, so s must not be used
    // after the drain() below.
    engine::String* s = numberToString(-305);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getString(), "-305");
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(s));
    engine::AutoreleasePool::getInstance().drain();
}

// The result is half the width and half the height, with no origin added.
TEST(KvMidpoint, HalvesTheSize) {
    engine::Vec2 m = kvMidpoint(engine::Size(320, 480));
    EXPECT_FLOAT_EQ(m.x, 160);
    EXPECT_FLOAT_EQ(m.y, 240);
}

struct SplitCase {
    const char* text;
    const char* separator;
    std::vector<std::string> pieces;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, AppendsEveryPieceEmptyOnesIncluded) {
    // The entry already in the vector shows that split() appends and does not clear its output.
    std::vector<std::string> out{"kept"};
    split(GetParam().text, GetParam().separator, out);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), GetParam().pieces.begin(), GetParam().pieces.end());
    EXPECT_EQ(out, expected);
}

// A text with n separators gives n + 1 pieces, so one at the start or end leaves an empty piece
// there. "one::two::" has two separators and gives three pieces; a separator may be longer than
// one character.
INSTANTIATE_TEST_SUITE_P(Cases, SplitTest,
                         ::testing::Values(SplitCase{"", ",", {""}},
                                           SplitCase{"a,b", ",", {"a", "b"}},
                                           SplitCase{"a,", ",", {"a", ""}},
                                           SplitCase{",a", ",", {"", "a"}},
                                           SplitCase{"a,,b", ",", {"a", "", "b"}},
                                           SplitCase{"one::two::", "::", {"one", "two", ""}},
                                           SplitCase{"no separator", ";", {"no separator"}},
                                           SplitCase{"a,b", "", {"a,b"}}));

}  // namespace
