#pragma once

#include <string>
#include <vector>

#include "Classes/io/DaoRecords.h"
#include "Classes/screens/HowToRateDialogDelegate.h"
#include "Classes/screens/YesNoDialogDelegate.h"
#include "engine/scene/Node.h"
#include "libs/kvutil/KvNotificationCenterListener.h"

namespace engine {
class Modal;
}
class CoinCount;
class DialogsDelegate;
class HowToRatePlay;
class YesNoDialog;

/// The social and rating prompts of the main menu and the end-of-game panel:
/// one `YesNoDialog` reused for every question (its tag names the open one),
/// a prize pop-up for the prizes paid (events 77 and 78) and the rating
/// instructions. Listens to the notification center while on stage. The
/// delegate is not owned. Main thread.
class Dialogs : public engine::Node,
                public YesNoDialogDelegate,
                public KvNotificationCenterListener,
                public HowToRateDialogDelegate {
public:
    /// The questions, as the dialog's tag.
    enum Question {
        kShareScoreLogin = 0,
        kRateApp = 1,
        kFeatureUnlocked = 2,
        kLikeApp = 3,
        kAskFriendsForSmileys = 4,
        kHelpFriends = 5,
        kNotifyFriends = 6,
        kBuyFeature = 7,
        kGiftReceived = 8,
    };

    ENGINE_CREATE_FUNC(Dialogs)
    ~Dialogs() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    /// Shares `score` on the Facebook wall, asking to log in first when the
    /// player never has.
    virtual void shareScore(int score);
    /// The answer Yes (or OK) to the open question.
    void onYes(engine::Node* dialog) override;
    /// Asks to like the game's page (with the like prize until it is liked).
    virtual void likeApp();
    /// Asks to rate the game.
    virtual void rateApp();
    /// Prizes paid (77, 78) pop up; other events are ignored.
    void onNotification(const KvNotificationEvent& event) override;
    /// Opens the store's rating page.
    void onHowToRateComplete() override;
    /// Tells that feature `index` is now unlocked.
    virtual void onFeatureUnlocked(int index);
    /// Offers to buy feature `index` with smileys, or to ask friends for the
    /// ones missing.
    virtual void showBuyFeature(int index);
    virtual void showHelpFriends();
    virtual void showNotifyFriends();
    /// Tells who sent the gifts in `messages` (nothing for an empty list).
    virtual void showGrantedSmileys(const std::vector<dao::SocialMessage*>& messages);
    virtual DialogsDelegate* getDelegate() { return delegate_; }
    virtual void setDelegate(DialogsDelegate* delegate) { delegate_ = delegate; }
    /// Buys feature `index` with smileys.
    virtual void buyUnlock(int index);
    virtual void doNotifyFriends();
    /// Pops up a prize of `coins` in the middle of the screen for about 2.5 s;
    /// like a dialog, it holds the screen while it is up.
    virtual void showPrize(int coins);
    /// Puts the prize pop-up away at once (the Back key).
    void hidePrize();
    /// Pops later prizes up in the middle of the screen's width at the height
    /// of `row` (not held; nullptr: the middle of the screen). A screen whose
    /// middle holds what the player reads, the end panel's score, names its
    /// buttons' row: they take no touch while a prize is up anyway.
    void setPrizeRow(engine::Node* row) { prizeRow_ = row; }
    /// Posts the stored score to the Facebook wall.
    virtual void doShareScore();

    YesNoDialog* getDialog() const { return dialog_; }
    CoinCount* getPrizePopup() const { return prizePopup_; }
    HowToRatePlay* getHowToRate() const { return howToRate_; }
    engine::Modal* getPrizeModal() const { return prizeModal_; }
    int getShareScore() const { return shareScore_; }

private:
    /// Resets the dialog, gives it the question's tag and text, and shows it.
    void open(Question question, const std::string& text, int style);

    DialogsDelegate* delegate_ = nullptr;
    int shareScore_ = 0;
    YesNoDialog* dialog_ = nullptr;
    CoinCount* prizePopup_ = nullptr;
    HowToRatePlay* howToRate_ = nullptr;
    engine::Modal* prizeModal_ = nullptr;
    engine::Node* prizeRow_ = nullptr;
};
