/*
 * Two menu buttons flip the sound and music flags of the shared player. Each tap changes its flag,
 * saves the profile and calls refresh, which rereads both flags for the slashes and the audio. The
 * node keeps no copy of them, so a change made elsewhere shows after the next refresh.
 */
#include "Classes/screens/nodes/SoundSwitches.h"

#include <new>

#include "Classes/GameAudio.h"
#include "Classes/io/Player.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "engine/menu/Menu.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/Layout.h"

namespace {

// The slash over a switch's picture, centred on it.
engine::Sprite* addOffMark(ScaleImageMenuItem* item) {
    engine::Sprite* mark = engine::Sprite::create("switch-off.png");
    // A missing picture leaves an empty sprite, so the switch still works without its slash.
    if (!mark) mark = engine::Sprite::create();
    if (!mark) return nullptr;
    engine::Size size = item->getContentSize();
    mark->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    item->addChild(mark);
    return mark;
}

}  // namespace

SoundSwitches* SoundSwitches::create() {
    auto* node = new (std::nothrow) SoundSwitches();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool SoundSwitches::init() {
    if (!Node::init()) return false;
    soundItem_ = ScaleImageMenuItem::create("sound-button.png", this, &SoundSwitches::onSound);
    musicItem_ = ScaleImageMenuItem::create("music-button.png", this, &SoundSwitches::onMusic);
    if (!soundItem_ || !musicItem_) return false;
    soundOff_ = addOffMark(soundItem_);
    musicOff_ = addOffMark(musicItem_);

    const engine::Rect R = Layout::visibleRect();
    // The music button is placed first because the sound button takes its place from it, kMargin
    // to its left.
    Layout(musicItem_).alignTopWith(R, kMargin).alignRightSideWith(R, kMargin).setPosition();
    Layout(soundItem_).alignTopWith(R, kMargin).leftOf(musicItem_, kMargin).setPosition();
    engine::Menu* menu = engine::Menu::createWithItems({soundItem_, musicItem_});
    if (!menu) return false;
    // With the menu at the origin, the items keep the positions just computed from the visible
    // rectangle.
    menu->setPosition(engine::Vec2(0, 0));
    addChild(menu);
    // Also applies the saved switches to the audio as soon as the node is made.
    refresh();
    return true;
}

void SoundSwitches::onSound(engine::Ref*) {
    Player* player = Player::sharedPlayer();
    player->setSoundOn(!player->getSoundOn());
    player->save();
    refresh();
}

void SoundSwitches::onMusic(engine::Ref*) {
    Player* player = Player::sharedPlayer();
    player->setMusicOn(!player->getMusicOn());
    player->save();
    refresh();
}

void SoundSwitches::refresh() {
    Player* player = Player::sharedPlayer();
    if (soundOff_) soundOff_->setVisible(!player->getSoundOn());
    if (musicOff_) musicOff_->setVisible(!player->getMusicOn());
    GameAudio::sharedGameAudio()->applySwitches(player->getSoundOn(), player->getMusicOn());
}
