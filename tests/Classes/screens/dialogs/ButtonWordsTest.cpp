// The buttons' words: plain button pictures get their word from the strings
// files, in the player's language, in the room right of the icon.
#include <cctype>
#include <string>

#include "Classes/screens/nodes/ButtonFaces.h"
#include "Classes/screens/nodes/ButtonLabel.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "ScreensFixture.h"
#include "engine/label/LabelBMFont.h"
#include "engine/sprite/Sprite.h"

namespace {

using skykick::test::ScreensFixture;

class ButtonWordsTest : public ScreensFixture {
protected:
    void speak(const char* language) {
        engine::setLanguageCode(language);
        StringsFileLoader::resetSharedLoaderForTesting();
    }
    static ButtonLabel* wordOf(const engine::Node* button) {
        for (engine::Node* child : button->getChildren())
            if (auto* word = dynamic_cast<ButtonLabel*>(child)) return word;
        return nullptr;
    }
};

struct WordCase {
    const char* picture;
    const char* language;
    const char* word;
};

class ButtonWordCase : public ButtonWordsTest, public ::testing::WithParamInterface<WordCase> {};

// The word is the localised one and lies in the face's room, over the
// picture, its outline layer in the face's darkened colour.
TEST_P(ButtonWordCase, IsLocalisedAndFitsTheRoomRightOfTheIcon) {
    const WordCase& c = GetParam();
    speak(c.language);
    ScaleImageMenuItem* button = ScaleImageMenuItem::create(c.picture, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    ButtonLabel* word = wordOf(button);
    ASSERT_NE(word, nullptr) << c.picture;
    EXPECT_EQ(word->getString(), c.word);
    const ButtonFace* face = findButtonFace(c.picture);
    ASSERT_NE(face, nullptr);
    const engine::Size picture = button->getImage()->getContentSize();
    const ButtonTextPlace place = buttonTextPlace(picture.width, picture.height, face->icon);
    const engine::Rect box = word->getBoundingBox();
    // The drawn word (its outline reaches a little past the advance) stays on the face.
    EXPECT_GE(box.getMinX(), place.left - 4) << c.picture << " in " << c.language;
    EXPECT_LE(box.getMaxX(), picture.width - 4) << c.picture << " in " << c.language;
    EXPECT_NEAR(box.getMidY(), picture.height - place.centerY, 1.f);
    const engine::Color3B outline = word->getOutline()->getColor();
    EXPECT_EQ(outline.r, static_cast<uint8_t>(((face->color >> 16) & 0xFF) * kButtonOutlineShade + 0.5));
    EXPECT_EQ(word->getLetters()->getColor(), engine::Color3B(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(
    Faces, ButtonWordCase,
    ::testing::Values(WordCase{"play-button.png", "en", "Play"}, WordCase{"play-button.png", "de", "Spielen"},
                      WordCase{"leaderboard-button.png", "de", "Bestenliste"},
                      WordCase{"back-btn.png", "fr", "Retour"}, WordCase{"like.png", "es", "Me gusta"},
                      WordCase{"share-highscore-button-small.png", "fr", "Partager"}),
    [](const auto& info) {
        std::string n = std::string(info.param.picture) + "_" + info.param.language;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ButtonWordsTest, ALongWordShrinksAndAShortOneKeepsItsSize) {
    speak("de");
    ButtonLabel* scores = wordOf(ScaleImageMenuItem::create("leaderboard-button.png", nullptr, nullptr));
    ButtonLabel* shop = wordOf(ScaleImageMenuItem::create("shop-button.png", nullptr, nullptr));
    ASSERT_TRUE(scores && shop);
    EXPECT_LT(scores->getScale(), 1.f);  // "Bestenliste" is wider than the room
    EXPECT_FLOAT_EQ(shop->getScale(), 1.f);
}

TEST_F(ButtonWordsTest, OtherPicturesAndButtonsWithATextGetNoWord) {
    EXPECT_EQ(wordOf(ScaleImageMenuItem::create("facebook-panel.png", nullptr, nullptr)), nullptr);
    // A button made with its own text (the dialogs' Yes and No) keeps only that.
    EXPECT_EQ(wordOf(ScaleImageMenuItem::create("play-button.png", "Yes", "fonts/markerfeltnormal.ttf", 25, nullptr,
                                                nullptr)),
              nullptr);
}

}  // namespace
