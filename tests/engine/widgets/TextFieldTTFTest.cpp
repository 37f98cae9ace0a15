/*
 * Takes one text field through a full round of input: the placeholder before typing, UTF-8 text,
 * deletion, a newline that closes the keyboard session, and an emptied field. The field is also
 * read through its LabelTTF base, where getString gives the placeholder while the field's own
 * string is still empty.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/ui/TextFieldTTF.h"

using namespace engine;

namespace {

TEST(TextFieldTTF, ShowsThePlaceholderUntilTextIsTypedAndEndsOnNewline) {
    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder(
        "Your name", Size(200, 40), TextAlignment::Left, "Thonburi", 20.f);
    ASSERT_NE(field, nullptr);
    LabelTTF* label = field;
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(label->getString(), "Your name");
    EXPECT_EQ(field->getContentSize(), Size(200, 40));
    EXPECT_EQ(field->getColor(), field->getColorSpaceHolder());

    EXPECT_TRUE(field->attachWithIME());
    EXPECT_TRUE(field->isAttachedWithIME());
    field->setColor(Color3B(0, 0, 0));
    field->insertText("Zo\xC3\xAB");  // "Zoë"
    EXPECT_EQ(field->getString(), "Zo\xC3\xAB");
    EXPECT_EQ(label->getString(), "Zo\xC3\xAB");
    EXPECT_EQ(field->getCharCount(), 3u);
    EXPECT_EQ(field->getColor(), Color3B(0, 0, 0));

    field->deleteBackward();  // the whole two-byte letter goes
    EXPECT_EQ(field->getString(), "Zo");
    // The newline and all that follows it are dropped, and the field detaches by itself, so
    // detaching again returns false.
    field->insertText("e\nignored");
    EXPECT_EQ(field->getString(), "Zoe");
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_FALSE(field->detachWithIME());  // already closed

    field->setString("");
    EXPECT_EQ(label->getString(), "Your name");
    for (int i = 0; i < 3; ++i) field->deleteBackward();  // nothing left to delete
    EXPECT_EQ(field->getString(), "");
    AutoreleasePool::getInstance().drain();
}

}  // namespace
