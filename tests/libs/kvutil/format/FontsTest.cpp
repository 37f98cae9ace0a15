// The font table and the game's style.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "libs/kvutil/KvFonts.h"
#include "libs/kvutil/Style.h"

namespace {

// Collects the assertion boxes shown during one test.
class AssertionBoxes {
public:
    // The observer captures this, so the object must stay where it is until the destructor takes
    // the observer away.
    AssertionBoxes() {
        engine::setMessageBoxObserver([this](const std::string& text, const std::string& title) {
            boxes.push_back(title + "|" + text);
        });
    }
    ~AssertionBoxes() { engine::setMessageBoxObserver(nullptr); }
    std::vector<std::string> boxes;
};

TEST(KvFonts, AnswersRegisteredFontsAndReplacesThem) {
    KvFonts fonts;
    AssertionBoxes boxes;
    fonts.addFont(3, KvFont("fonts/a.ttf", "A"));
    EXPECT_EQ(fonts.getFont(3), "fonts/a.ttf");
    // Adding a font under an id already in use replaces the entry and raises no assertion box.
    fonts.addFont(3, KvFont("fonts/b.ttf", "B"));
    EXPECT_EQ(fonts.getFont(3), "fonts/b.ttf");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(KvFonts, UnknownIdAssertsAndAnswersTheDefault) {
    KvFonts fonts;
    AssertionBoxes boxes;
    EXPECT_EQ(fonts.getFont(7), "Thonburi");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // rfind() with position 0 is a test for a prefix: the box title comes first, then the bar.
    EXPECT_EQ(boxes.boxes[0].rfind("Assert error|", 0), 0u);

    fonts.setDefaultFont(KvFont("fonts/c.ttf", "C"));
    EXPECT_EQ(fonts.getDefaultFont().getFamily(), "C");
    // The default is looked up at the time of the query, so a font set later answers for the same
    // unknown id.
    EXPECT_EQ(fonts.getFont(7), "fonts/c.ttf");
}

TEST(Style, FontZeroIsTheMarkerFace) {
    AssertionBoxes boxes;
    EXPECT_EQ(Style::sharedStyle(), Style::sharedStyle());
    EXPECT_EQ(Style::sharedStyle()->getFont(kStyleFontMarkerFelt), "fonts/markerfeltnormal.ttf");
    EXPECT_TRUE(boxes.boxes.empty());
    // The style keeps its own table: the shared one knows nothing of font 0.
    EXPECT_EQ(KvFonts::sharedFonts()->getFont(0), "Thonburi");
    // The single box comes from the shared table's lookup; the style's own lookups raised none.
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

}  // namespace
