/*
 * Asks the player questions and shows prizes on top of a screen, using one shared yes/no dialog
 * and one coin pop-up. Each question is opened under its own tag, and the answer comes back later
 * through onYes, which picks the action by that tag. What an answer needs is therefore stored when
 * the question opens, such as the score to share or the feature index. Prizes take another path:
 * they arrive as notifications while this node is on stage and play a timed animation that blocks
 * the screen.
 */
#include "Classes/screens/Dialogs.h"

#include <cstdarg>
#include <cstdio>

#include "Classes/GameAudio.h"
#include "Classes/io/Analitics.h"
#include "Classes/io/Player.h"
#include "Classes/io/Social.h"
#include "Classes/screens/DialogsDelegate.h"
#include "Classes/screens/HowToRatePlay.h"
#include "Classes/screens/YesNoDialog.h"
#include "Classes/screens/nodes/CoinCount.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/menu/Modal.h"
#include "libs/kvutil/Formatting.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "libs/kvutil/KvNotificationType.h"
#include "libs/kvutil/Layout.h"
#include "libs/kvutil/SupportMenu.h"
#include "libs/localized-strings/LocalizedString.h"

namespace {

// The wall post's caption names the game's author.
constexpr const char* kWallPostCaption = "A game by Korvanta";
constexpr float kPrizeRaise = 20.f;

// Fills a printf format. The formats are localised texts checked by
// LocalizedFormat to take the same arguments as their English keys.
std::string fillFormat(const char* format, ...) {
    va_list args;
    // Formatting runs twice, first to measure and then to write. A va_list is used up by one pass,
    // so the measuring pass gets a copy.
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // An empty result or a formatting error (negative length) yields an empty string.
    if (length > 0) {
        // One extra character makes room for the terminator that vsnprintf writes, and it is cut
        // off again afterwards: "%d smileys" with 12 measures 10, gets 11 and ends at 10.
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(&text[0], text.size(), format, args);
        text.resize(static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}

}  // namespace

// Repeats the removal done in onExit, so that the centre does not keep a pointer to a destroyed
// object.
Dialogs::~Dialogs() { KvNotificationCenter::sharedCenter()->removeListener(this); }

bool Dialogs::init() {
    if (!Node::init()) return false;
    // With no anchor offset and a position of (0, 0), the children's coordinates equal those of
    // the parent node.
    ignoreAnchorPointForPosition(true);
    setPosition(engine::Vec2(0, 0));

    dialog_ = YesNoDialog::create();
    dialog_->setDelegate(this);
    addChild(dialog_);

    prizePopup_ = CoinCount::create(kCoinCountMedium, 0, "");
    Layout(prizePopup_).centerInVisible(0, 0).setPosition();
    prizePopup_->setVisible(false);
    addChild(prizePopup_);
    // The pop-up holds the screen while it is up; Back puts it away early.
    prizeModal_ = engine::Modal::create();
    prizeModal_->setBackAction([this] { hidePrize(); });
    prizePopup_->addChild(prizeModal_);

    howToRate_ = HowToRatePlay::create();
    howToRate_->setDelegate(this);
    addChild(howToRate_);
    return true;
}

void Dialogs::onEnter() {
    Node::onEnter();
    // Listening is tied to being on stage: a prize announced while this node is off stage is not
    // shown by it.
    KvNotificationCenter::sharedCenter()->addListener(this);
}

void Dialogs::onExit() {
    KvNotificationCenter::sharedCenter()->removeListener(this);
    Node::onExit();
}

void Dialogs::open(Question question, const std::string& text, int style) {
    // The same dialog serves every question, so it goes back to the plain yes/no style before the
    // wanted style is applied.
    dialog_->resetStyle(YesNoDialog::kStyleYesNo);
    dialog_->setStyle(style);
    // The tag is how onYes recognises the question, so a new question needs its own value and a
    // case there. Callers set extras such as a prize or data after this method returns.
    dialog_->setTag(question);
    dialog_->setLabel(text);
    dialog_->show();
}

void Dialogs::shareScore(int score) {
    // Kept in a field because the answer to the login question arrives after this method has
    // returned.
    shareScore_ = score;
    Analitics::sharedAnalitics()->onScoreShareOpened();
    // A player who has logged in once is not asked again and posts straight away.
    if (Player::sharedPlayer()->getLoggedInToFacebookOnce()) {
        doShareScore();
        return;
    }
    open(kShareScoreLogin,
         LocalizedString("Login to Facebook to post your highscore? We will never post anything "
                         "without your approval!"),
         YesNoDialog::kStyleYesNo);
}

void Dialogs::doShareScore() {
    std::string appName = LocalizedString("AppName");
    std::string description =
        fillFormat(LocalizedFormat("See if you can reach %s heaven with %s!").c_str(), LocalizedString("SportName").c_str(),
             appName.c_str());
    // The score goes in as ready text, hence %s. The temporary strings behind the c_str() pointers
    // live until the whole statement ends, so they outlast the fillFormat call.
    std::string message =
        fillFormat(LocalizedFormat("I just got a massive score of %s points on %s! Try and beat me by downloading %s!").c_str(),
             formatScoreWithSpace(shareScore_).c_str(), appName.c_str(), appName.c_str());
    SupportMenu::postToFacebookWallWithAppLink(appName, kWallPostCaption, description, message);
}

void Dialogs::onYes(engine::Node* dialog) {
    switch (dialog->getTag()) {
        case kShareScoreLogin:
            doShareScore();
            break;
        case kRateApp:
            onHowToRateComplete();
            break;
        case kLikeApp:
            SupportMenu::showLike();
            break;
        case kAskFriendsForSmileys:
            Social::sharedSocial()->askFriendsForHelpWithItem();
            break;
        case kHelpFriends:
            Social::sharedSocial()->sendHelp();
            break;
        case kNotifyFriends:
            doNotifyFriends();
            break;
        case kBuyFeature:
            // The index was stored by showBuyFeature when the question was opened.
            buyUnlock(dialog_->getData());
            break;
        default:
            // The feature-unlocked and gift messages only close.
            break;
    }
}

void Dialogs::likeApp() {
    open(kLikeApp, LocalizedString("Like Korvanta! We post our Free games here!"), YesNoDialog::kStyleYesNo);
    Player* player = Player::sharedPlayer();
    // The prize is offered only while the app is not yet recorded as liked.
    if (!player->getAppLiked()) dialog_->setPrize(player->getPrizeForLike());
}

void Dialogs::rateApp() {
    Analitics::sharedAnalitics()->onRatedOpened();
    open(kRateApp, LocalizedString("Rate this app if you like it!"), YesNoDialog::kStyleYesNo);
}

void Dialogs::onNotification(const KvNotificationEvent& event) {
    // Both prize events carry the number of coins in `value`; other event types are ignored.
    if (event.type == kNotificationFriendsNotifiedPrize || event.type == kNotificationLikePrize)
        showPrize(event.value);
}

void Dialogs::onHowToRateComplete() {
    SupportMenu::showRateApp();
    // Pairs with onRatedOpened in rateApp, so questions shown and questions accepted are reported
    // separately.
    Analitics::sharedAnalitics()->onRatedAccepted();
}

void Dialogs::onFeatureUnlocked(int index) {
    // Any index other than kBulletTime gets the Rocket Kick text.
    const char* text = index == Player::kBulletTime
                           ? "Bullet Time Unlocked! Pick up on stage to slow down time!"
                           : "Rocket Kick Unlocked! First kick is now a Rocket Kick!";
    open(kFeatureUnlocked, LocalizedString(text), YesNoDialog::kStyleOk);
    GameAudio::sharedGameAudio()->featureUnlocked();
    dialog_->showFeature(index);
}

void Dialogs::showBuyFeature(int index) {
    Player* player = Player::sharedPlayer();
    int needed = player->numberOfSmileysForFeatureUnlock(index);
    int owned = player->getSmileCount();
    // Having exactly the needed amount is enough to buy. With 10 needed and 7 owned, the other
    // branch asks for the missing 3.
    if (owned >= needed) {
        open(kBuyFeature, fillFormat(LocalizedFormat("You can unlock now for %d smileys?").c_str(), needed),
             YesNoDialog::kStyleYesNo);
    } else {
        open(kAskFriendsForSmileys,
             fillFormat(LocalizedFormat("You need %d more smileys to unlock! Ask your friends to send you smileys?").c_str(),
                  needed - owned),
             YesNoDialog::kStyleYesNo);
    }
    // Set for both questions, though only the kBuyFeature answer reads it.
    dialog_->setData(index);
}

void Dialogs::showHelpFriends() {
    open(kHelpFriends, LocalizedString("Give a FREE Smiley to your Friends to help them unlock items!"),
         YesNoDialog::kStyleYesNo);
}

void Dialogs::showNotifyFriends() {
    Player* player = Player::sharedPlayer();
    // Once friends have been notified, neither the question nor its prize is shown again.
    if (player->getFriendsNotified()) {
        doNotifyFriends();
        return;
    }
    open(kNotifyFriends, LocalizedString("Notify your friends about this app!"), YesNoDialog::kStyleYesNo);
    dialog_->setPrize(player->getPrizeForNotify());
}

void Dialogs::showGrantedSmileys(const std::vector<dao::SocialMessage*>& messages) {
    // Only the first message is checked for null, since it is the only one read; the others are
    // just counted.
    if (messages.empty() || !messages.front()) {
        engine::log("No gift to show");
        return;
    }
    // A gift may come without its sender's name: a neutral one stands in.
    const std::string sender =
        messages.front()->sendername().empty() ? LocalizedString("A friend") : messages.front()->sendername();
    // The first sender is named and the rest are counted, so three messages read as the name and 2
    // other friends. The size is cast to int to match %d.
    std::string text =
        messages.size() == 1
            ? fillFormat(LocalizedFormat("%s sent you a gift!").c_str(), sender.c_str())
            : fillFormat(LocalizedFormat("%s and %d other Friends sent you a gift!").c_str(), sender.c_str(),
                   static_cast<int>(messages.size()) - 1);
    open(kGiftReceived, text, YesNoDialog::kStyleOk);
    // This is the player's whole smiley count, not the number of gifts received.
    dialog_->setSmileyCount(Player::sharedPlayer()->getSmileCount());
    GameAudio::sharedGameAudio()->giftReceived();
}

void Dialogs::buyUnlock(int index) {
    // A refused purchase ends here without any message or delegate call.
    if (!Player::sharedPlayer()->buyUnlockWithSmileys(index)) return;
    // With a delegate set, showing the bought feature is left to it; otherwise the dialog shows
    // it.
    if (delegate_)
        delegate_->onFeatureBought(index);
    else
        dialog_->showFeature(index);
}

void Dialogs::doNotifyFriends() { Social::sharedSocial()->readNotifications(); }

void Dialogs::showPrize(int coins) {
    prizePopup_->setVisible(true);
    prizePopup_->setCoinCount(coins);
    Layout(prizePopup_).centerInVisible(0, kPrizeRaise).setPosition();
    // The default place is near the screen centre. If a row is set and still has a parent, the
    // pop-up takes that row's height instead and keeps its horizontal place.
    if (prizeRow_ && prizeRow_->getParent()) {
        const engine::Rect row = prizeRow_->getBoundingBox();
        // The bounding box is in the coordinates of the row's parent, so its centre goes through
        // world space into this node's space, where the pop-up is placed.
        const engine::Vec2 rowCentre = convertToNodeSpace(
            prizeRow_->getParent()->convertToWorldSpace(engine::Vec2(row.getMidX(), row.getMidY())));
        // A rectangle of zero size makes the layout align to that single point.
        Layout(prizePopup_).verticalCenterOf(engine::Rect(rowCentre.x, rowCentre.y, 0, 0), 0).setPosition();
    }
    // Starting at scale 0 keeps the pop-up unseen during the first half second of the sequence.
    prizePopup_->setScale(0.f);
    // A prize that arrives during an earlier one restarts the animation. Without this, the old
    // sequence would go on scaling the pop-up and close the modal too early.
    prizePopup_->stopAllActions();
    prizeModal_->open();
    // The modal is held for 0.5 + 0.5 + 1 + 0.5 = 2.5 s, and the callback at the end releases the
    // screen.
    prizePopup_->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.5f),
        engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.5f)),
        engine::DelayTime::create(1.f),
        engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0.f)),
        engine::CallFunc::create([this] { prizeModal_->close(); }),
    }));
}

void Dialogs::hidePrize() {
    // Stopping the sequence also drops its closing callback, so the modal has to be closed by hand
    // below or the screen would stay blocked.
    prizePopup_->stopAllActions();
    prizePopup_->setScale(0.f);
    prizeModal_->close();
}
