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
    addChild(smiley);

    label_ = engine::LabelTTF::create("Notify Friends!", Style::sharedStyle()->getFont(0),
                                      kTextSize, kTextRect.size, engine::TextAlignment::Left,
                                      engine::VerticalTextAlignment::Center);
    label_->setColor(engine::Color3B(0, 0, 0));
    Layout(label_).centerOfRect(kTextRect).setPosition();
    item_->addChild(label_);

    engine::Menu* menu = engine::Menu::createWithItem(item_);
    menu->setPosition(engine::Vec2(0, 0));
    addChild(menu);
    refreshUI();
    return true;
}

void FacebookPanelNode::onPanelClick(engine::Ref*) {
    engine::log("Facebook click");
    if (delegate_) delegate_->onHelpFriends();
}

void FacebookPanelNode::onMessagesChanged() {
    refreshUI();
}

void FacebookPanelNode::refreshUI() {
    std::vector<dao::SocialMessage*> asking;
    Social::sharedSocial()->fillVectorWithActiveMessagesOfType(asking, Social::kMessageAskHelp);
    // Sender names come from outside: joined, never used as a format.
    std::string text;
    if (asking.size() >= 2)
        text = asking.front()->sendername() + " and " + std::to_string(asking.size() - 1) +
               " other Friends Need Your Help!";
    else if (asking.size() == 1)
        text = asking.front()->sendername() + " Needs Your Help!";
    else
        text = "Help your Friends!";
    label_->setString(text);
}

void FacebookPanelNode::onEnter() {
    Node::onEnter();
    Social::sharedSocial()->addDelegate(this);
}

void FacebookPanelNode::onExit() {
    Social::sharedSocial()->removeDelegate(this);
    Node::onExit();
}
