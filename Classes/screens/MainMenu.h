#pragma once

#include "Classes/io/SocialDelegate.h"
#include "Classes/screens/BallScreenBase.h"
#include "Classes/screens/nodes/FacebookPanelDelegate.h"
#include "libs/kvutil/KvNotificationCenterListener.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

class CoinCount;
class Dialogs;
class FacebookPanelNode;
class ScaleImageMenuItem;
class SoundSwitches;
class YesNoDialog;

/// The hub screen. Over the ball playground it slides in the Play, Rate,
/// Like, Shop and (once a best score exists) Leaderboard buttons and the
/// Facebook panel, hands out the smileys friends gifted, shows the coin
/// prizes still to be won for liking the page and notifying friends, and
/// runs the first-start tutorial that sends a new player to the shop.
///
/// While on stage it listens to the notification center (the prize events
/// hide their badges) and to the social inbox. Its buttons and dialogs are
/// children; the pointers below are not retained. Main thread.
class MainMenu : public BallScreenBase,
                 public KvNotificationCenterListener,
                 public FacebookPanelDelegate,
                 public SocialDelegate {
public:
    /// Seconds before the first button slides in, between two buttons, and of each slide.
    static constexpr float kFirstSlideDelay = 0.5f;
    static constexpr float kSlideDelayStep = 0.1f;
    static constexpr float kSlideSeconds = 0.75f;
    /// Seconds before the tutorial's hand, dimming and message appear.
    static constexpr float kTutorialDelay = 1.5f;
    /// Opacity of the tutorial's dimming layer.
    static constexpr uint8_t kTutorialDimOpacity = 168;
    /// Tags of the buttons, for finding them.
    enum ButtonTag { kPlayTag = 1, kRateTag, kLikeTag, kShopTag, kLeaderboardTag };

    ENGINE_CREATE_FUNC(MainMenu)
    /// A scene holding a new main menu.
    static engine::Scene* scene();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    /// The device Back key: the exit question of the application layer.
    void keyBackClicked() override;

    virtual void onPlay(engine::Ref* sender);
    /// Shares the best score on Facebook (no button calls it).
    virtual void onShareHighscore(engine::Ref* sender);
    virtual void onRate(engine::Ref* sender);
    virtual void onLike(engine::Ref* sender);
    /// The shop; during the tutorial, the shop's tutorial (the tutorial is
    /// then recorded as shown).
    virtual void onShop(engine::Ref* sender);
    /// Events 78 and 77 hide the like and notify prize badges.
    void onNotification(const KvNotificationEvent& event) override;
    /// The hand, the dimming layer and the coins message of the first start.
    virtual void initTutorial();
    /// The leaderboard with the best score; not blocked by the tutorial.
    virtual void onLeaderboard();
    /// Repeats the hint to touch the shop button (unless it is open).
    virtual void onUserClickedWrongInTutorial();
    void onHelpFriends() override;
    void onMessagesChanged() override;
    /// Credits and announces the gifts friends sent (not during the tutorial).
    virtual void refreshSocial();

    bool isTutorialRunning() const { return tutorialRunning_; }
    YesNoDialog* getTutorialDialog() const { return tutorialDialog_; }
    ScaleImageMenuItem* getShopItem() const { return shopItem_; }
    ScaleImageMenuItem* getLeaderboardItem() const { return leaderboardItem_; }
    FacebookPanelNode* getFacebookPanel() const { return facebookPanel_; }
    CoinCount* getNotifyPrizeBadge() const { return notifyPrizeBadge_; }
    CoinCount* getLikePrizeBadge() const { return likePrizeBadge_; }
    Dialogs* getDialogs() const { return dialogs_; }
    /// The sound and music switches in the top right corner.
    SoundSwitches* getSoundSwitches() const { return soundSwitches_; }

private:
    SoundSwitches* soundSwitches_ = nullptr;
    using BallScreenBase::update;
    /// Places `node` at `start` now and slides it to `target` after `delay`.
    void slideIn(engine::Node* node, const engine::Vec2& start, const engine::Vec2& target,
                 float delay);
    /// During the tutorial: repeats its hint and answers true.
    bool redirectedByTutorial();
    /// A prize badge pulsing on top of `owner`'s top edge.
    CoinCount* addPrizeBadge(engine::Node* owner, int prize, bool centredOnOwner);

    YesNoDialog* tutorialDialog_ = nullptr;
    ScaleImageMenuItem* shopItem_ = nullptr;
    bool tutorialRunning_ = false;
    CoinCount* notifyPrizeBadge_ = nullptr;
    CoinCount* likePrizeBadge_ = nullptr;
    Dialogs* dialogs_ = nullptr;
    ScaleImageMenuItem* leaderboardItem_ = nullptr;
    FacebookPanelNode* facebookPanel_ = nullptr;
};
