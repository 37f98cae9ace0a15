#pragma once

#include "Classes/screens/DialogsDelegate.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelBMFont;
class Menu;
class Sprite;
}  // namespace engine
class CoinCount;
class Dialogs;
class EndGameDelegate;
class GameState;
class ScaleImageMenuItem;
class ShopBadge;
class UnlockFeatureNode;

/// The results panel of a game. Created hidden with the game screen; when
/// the game ends `showWithGameState` slides in the score, the best kick and
/// the coins won, shows the progress bar of the feature being unlocked,
/// celebrates a new highscore (cup, sun rays, a swelling score and the play
/// field scrolling behind), and offers the shop (when an upgrade is
/// affordable) and, for a highscore, sharing. When the animation is over the
/// delegate (not owned) hears `onGameEnded`. Holds a `Dialogs` node for the
/// share, buy-feature and feature-unlocked dialogs. Main thread.
class EndGameNode : public engine::Layer, public DialogsDelegate {
public:
    /// Seconds of each slide.
    static constexpr float kMoveSeconds = 0.5f;
    /// Seconds between two rows.
    static constexpr float kRowStepSeconds = 0.1f;
    /// Room left for the progress bar before the rows, seconds.
    static constexpr float kFeatureBarSeconds = 1.f;

    ENGINE_CREATE_FUNC(EndGameNode)
    /// Builds the panel, hidden.
    bool init() override;

    /// Shows the results of `state` and starts the whole animation; `worldNode`
    /// (the play field, may be null) scrolls behind a new highscore.
    virtual void showWithGameState(GameState* state, engine::Node* worldNode);
    virtual EndGameDelegate* getDelegate() { return delegate_; }
    virtual void setDelegate(EndGameDelegate* delegate) { delegate_ = delegate; }
    /// Share item: shares the score.
    virtual void onHighscoreButton(engine::Ref* sender);
    /// Shop item: the shop.
    virtual void onShop(engine::Ref* sender);
    /// Fills the progress bar to this game's result over 0.5 s.
    virtual void fillFeature();
    virtual void showUnlockedDialog();
    /// Progress bar tapped: offers to buy the feature with smileys, unless
    /// it is already unlocked.
    virtual void onFriendUnlock(engine::Ref* sender);
    void onFeatureBought(int index) override;
    /// Tells the delegate that the animation is over.
    void onAnimationEnd();

    int getFeatureIndex() const { return featureIndex_; }
    float getUnlockFractionAtEnd() const { return unlockFractionAtEnd_; }
    bool isUnlockedNow() const { return unlockedNow_; }
    int getScore() const { return score_; }
    engine::LabelBMFont* getScoreCaption() const { return scoreCaption_; }
    engine::LabelBMFont* getScoreValue() const { return scoreValue_; }
    engine::LabelBMFont* getBestKickCaption() const { return bestKickCaption_; }
    engine::LabelBMFont* getBestKickValue() const { return bestKickValue_; }
    engine::LabelBMFont* getCoinsCaption() const { return coinsCaption_; }
    CoinCount* getCoinCount() const { return coinCount_; }
    engine::LabelBMFont* getNewHighscoreLabel() const { return newHighscore_; }
    engine::Sprite* getSunRays() const { return sunRays_; }
    engine::Sprite* getCup() const { return cup_; }
    Dialogs* getDialogs() const { return dialogs_; }
    ScaleImageMenuItem* getUnlockItem() const { return unlockItem_; }
    ScaleImageMenuItem* getShareItem() const { return shareItem_; }
    ScaleImageMenuItem* getShopItem() const { return shopItem_; }
    ShopBadge* getShopBadge() const { return shopBadge_; }
    UnlockFeatureNode* getUnlockNode() const { return unlockNode_; }

private:
    /// Ticks of the coin counter from `start` seconds, one for each coin won (up to a cap).
    void tickCoins(float start, int coinsWon);
    EndGameDelegate* delegate_ = nullptr;
    int featureIndex_ = 0;
    float unlockFractionAtEnd_ = 0.f;
    bool unlockedNow_ = false;
    engine::LabelBMFont* bestKickCaption_ = nullptr;
    engine::LabelBMFont* bestKickValue_ = nullptr;
    engine::LabelBMFont* coinsCaption_ = nullptr;
    Dialogs* dialogs_ = nullptr;
    ScaleImageMenuItem* unlockItem_ = nullptr;
    ScaleImageMenuItem* shareItem_ = nullptr;
    ScaleImageMenuItem* shopItem_ = nullptr;
    engine::LabelBMFont* scoreCaption_ = nullptr;
    engine::LabelBMFont* scoreValue_ = nullptr;
    engine::LabelBMFont* newHighscore_ = nullptr;
    engine::Sprite* sunRays_ = nullptr;
    engine::Sprite* cup_ = nullptr;
    CoinCount* coinCount_ = nullptr;
    int score_ = 0;
    ShopBadge* shopBadge_ = nullptr;
    UnlockFeatureNode* unlockNode_ = nullptr;
};
