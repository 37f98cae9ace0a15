#pragma once

#include "Classes/screens/BallScreenBase.h"
#include "Classes/screens/YesNoDialogDelegate.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

class BallInventory;
class CoinCount;
class KvRepeatableSprite;
class KvTableView;
class YesNoDialog;

/// The upgrade shop. Over the ball playground a scrolling table shows one
/// row per upgrade type (icon, description, level holes, price of the next
/// level); tapping a row asks for confirmation and buys the next level for
/// coins, then shows the upgrade on the playground ball (a kick, a new ball,
/// the red line's new starting height).
///
/// Opened from the main menu, the end-of-game panel or the first-start
/// tutorial; from the tutorial, the first purchase leads straight into a
/// game and the rows stop reacting. The table, dialog and counters are
/// children; the pointers are not retained. Main thread.
class ShopScreen : public BallScreenBase,
                   public engine::TableViewDataSource,
                   public engine::TableViewDelegate,
                   public YesNoDialogDelegate {
public:
    /// Height of a row and the room left above the table, points.
    static constexpr float kRowHeight = 84.f;
    static constexpr float kTableTopRoom = 60.f;
    /// The dialog tags: an information message, and the tutorial's last word.
    static constexpr int kTagInformation = -1;
    static constexpr int kTagTutorialDone = -130;

    /// `fromTutorial`: opened by the main-menu tutorial.
    static ShopScreen* create(bool fromTutorial);
    /// A scene holding a new shop.
    static engine::Scene* scene(bool fromTutorial);
    ~ShopScreen() override;

    virtual bool init(bool fromTutorial);

    /// A row was tapped: offers its next level (or says why not).
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::TableView* table) override;
    /// Back button (no sender for the Back key): the main menu.
    virtual void onBack(engine::Ref* sender);
    /// Yes or OK on the dialog: buys, or after the tutorial purchase plays.
    void onYes(engine::Node* dialog) override;
    void keyBackClicked() override;

    bool isFromTutorial() const { return fromTutorial_; }
    bool isTutorialFinished() const { return tutorialFinished_; }
    KvTableView* getTable() const { return table_; }
    YesNoDialog* getDialog() const { return dialog_; }
    CoinCount* getCoinCount() const { return coinCount_; }
    KvRepeatableSprite* getRedLine() const { return redLine_; }

private:
    using BallScreenBase::init;
    /// Shows what upgrade `type` at `value` does to the playground.
    void showUpgradeEffect(int type, float value);
    /// Replaces the ball by a new one (of the new size or bounce) at `position`.
    void rebuildBall(const engine::Vec2& position);
    /// Opens the dialog with a message that only needs OK.
    void showInformation(const std::string& text);

    bool fromTutorial_ = false;
    KvRepeatableSprite* redLine_ = nullptr;
    engine::Size cellSize_;
    KvTableView* table_ = nullptr;
    BallInventory* inventory_ = nullptr;
    int rowCount_ = 0;
    YesNoDialog* dialog_ = nullptr;
    CoinCount* coinCount_ = nullptr;
    bool tutorialFinished_ = false;
};
