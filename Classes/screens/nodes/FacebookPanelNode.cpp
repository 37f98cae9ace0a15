/*
 * Shows a tappable panel whose text follows the help requests in the social inbox. init builds the
 * item, smiley, label and menu, then fills in the text. While the node is on stage it is
 * registered with Social, whose onMessagesChanged leads to refreshUI; taps go from the menu item
 * through onPanelClick to the delegate.
 */
#include "Classes/screens/nodes/FacebookPanelNode.h"

#include <string>
#include <vector>

#include "Classes/io/Social.h"
#include "Classes/screens/SafeNodes.h"
#include "Classes/screens/nodes/FacebookPanelDelegate.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/label/LabelTTF.h"
#include "engine/menu/Menu.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/Layout.h"
#include "libs/kvutil/Style.h"
#include "libs/localized-strings/LocalizedString.h"

namespace {
constexpr float kSmileyRightShift = 20.f;
constexpr float kTextSize = 14.f;
/// The text box on the panel picture.
const engine::Rect kTextRect(10, 40, 110, 57);
}  // namespace

bool FacebookPanelNode::init() {
    if (!Node::init()) return false;
    item_ =
        ScaleImageMenuItem::create("facebook-panel.png", this, &FacebookPanelNode::onPanelClick);
    if (!item_) return false;
    setContentSize(item_->getContentSize());
    Layout(item_).centerOfRect(engine::Rect(engine::Vec2(0, 0), getContentSize())).setPosition();
    // The two moves cancel out, 3 points up and 3 down over 2 seconds, so endless repeats do not
    // make the panel drift.
    item_->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::EaseSineOut::create(
            engine::MoveBy::create(kBobSeconds, engine::Vec2(0, kBobDistance))),
        engine::EaseSineOut::create(
            engine::MoveBy::create(kBobSeconds, engine::Vec2(0, -kBobDistance))),
    })));

    engine::Sprite* smiley = spriteOrEmpty("smiley.png");
    Layout(smiley)
        .alignBottomWith(item_, 0)
        .horizontalCenterOf(item_, kSmileyRightShift)
        .setPosition();
    // The smiley is a child of the node, not of the item, so it stays still while the panel bobs.
    addChild(smiley);

    label_ = engine::LabelTTF::create(LocalizedString("Notify Friends!"), Style::sharedStyle()->getFont(0),
                                      kTextSize, kTextRect.size, engine::TextAlignment::Left,
                                      engine::VerticalTextAlignment::Center);
    label_->setColor(engine::Color3B(0, 0, 0));
    Layout(label_).centerOfRect(kTextRect).setPosition();
    // As a child of the item the label moves with the picture, and kTextRect is measured in the
    // item's own space.
    item_->addChild(label_);

    engine::Menu* menu = engine::Menu::createWithItem(item_);
    menu->setPosition(engine::Vec2(0, 0));
    addChild(menu);
    // Needs label_, so it runs after the label is created.
    refreshUI();
    return true;
}

void FacebookPanelNode::onPanelClick(engine::Ref*) {
    engine::log("Facebook click");
    // Without a delegate a tap is just logged.
    if (delegate_) delegate_->onHelpFriends();
}

void FacebookPanelNode::onMessagesChanged() {
    refreshUI();
}

namespace {
// The text with its first %s replaced by `name` and its first %d by `count`.
std::string fillIn(std::string text, const std::string& name, const std::string& count) {
    size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    // The search resumes behind the inserted name, so a "%d" inside a name is left alone: with the
    // name "a%d" put in at 0, it starts at 3. The text must therefore have its %d after its %s.
    at = text.find("%d", at == std::string::npos ? 0 : at + name.size());
    if (at != std::string::npos) text.replace(at, 2, count);
    return text;
}
}  // namespace

void FacebookPanelNode::refreshUI() {
    std::vector<dao::SocialMessage*> asking;
    Social::sharedSocial()->fillVectorWithActiveMessagesOfType(asking, Social::kMessageAskHelp);
    // Sender names come from outside: put in place of the text's %s, never
    // used as a format.
    std::string text;
    // The first sender is named and the rest are counted: three requests give that name and "2
    // other".
    if (asking.size() >= 2)
        text = fillIn(LocalizedFormat("%s and %d other Friends Need Your Help!"), asking.front()->sendername(),
                      std::to_string(asking.size() - 1));
    else if (asking.size() == 1)
        text = fillIn(LocalizedFormat("%s Needs Your Help!"), asking.front()->sendername(), "");
    else
        text = LocalizedString("Help your Friends!");
    label_->setString(text);
}

void FacebookPanelNode::onEnter() {
    Node::onEnter();
    Social::sharedSocial()->addDelegate(this);
}

void FacebookPanelNode::onExit() {
    // Undoes the registration made in onEnter, so Social does not go on notifying a node that has
    // left the stage.
    Social::sharedSocial()->removeDelegate(this);
    Node::onExit();
}
