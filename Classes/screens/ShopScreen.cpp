/*
 * Runs the upgrade shop: a table of upgrade types lies over the ball playground, and the row index
 * doubles as the upgrade type. A tap on a row stores that type in the dialog's tag; onYes reads
 * the tag back, takes the coins, records the item, saves and reloads the table, then has the
 * result played on the ball or the red line. The inventory is asked afresh at both steps, so
 * question and purchase each work from the current next level. After a tutorial purchase the same
 * dialog is reused with another tag, whose answer starts the game.
 */
#include "Classes/screens/ShopScreen.h"

#include <cstdio>
#include <new>
#include <string>

#include "Classes/Director.h"
#include "Classes/io/Analitics.h"
#include "Classes/io/BallInventory.h"
#include "Classes/io/Player.h"
#include "Classes/play/Ball.h"
#include "Classes/play/Box2dAdapter.h"
#include "Classes/screens/ShopTableCell.h"
#include "Classes/screens/YesNoDialog.h"
#include "Classes/screens/nodes/CoinCount.h"
#include "Classes/screens/nodes/ParticleFlame.h"
#include "Classes/screens/nodes/ScaleImageMenuItem.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/menu/Menu.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "libs/kvutil/Formatting.h"
#include "libs/kvutil/KvAds.h"
#include "libs/kvutil/Layout.h"
#include "libs/kvutil/nodes/KvRepeatableSprite.h"
#include "libs/kvutil/nodes/KvTableView.h"
#include "libs/kvutil/nodes/OffsetXBy.h"
#include "libs/localized-strings/LocalizedString.h"

namespace {
constexpr float kBackMargin = 10.f;
constexpr float kCoinCountMargin = 10.f;
// Keeps the dialog over the table, the menu and the coin counter, which are added with no z order
// of their own; the counter is even added after the dialog.
constexpr int kDialogZ = 1000;
/// The red line scrolls one screen width every this many seconds.
constexpr float kRedLineScrollSeconds = 5.f;
/// A Kick Strength purchase kicks the ball up with value × this (m/s).
constexpr float kKickPreviewSpeed = 40.f;
/// A bigger ball appears this much above the old one (points).
constexpr float kNewBallRaise = 5.f;
/// The red line starts (visible height + this) × its slow-down above the floor.
constexpr float kRedLineStartMargin = 10.f;
// Shared by the line's move and both camera moves, so that the view and the line travel up
// together.
constexpr float kRedLinePanSeconds = 1.f;
constexpr float kRedLineHoldSeconds = 1.f;
/// The pan stops with the red line this far below the top of the screen.
constexpr float kRedLinePanTopRoom = 60.f;
}  // namespace

ShopScreen* ShopScreen::create(bool fromTutorial) {
    ShopScreen* shop = new (std::nothrow) ShopScreen();
    if (shop && shop->init(fromTutorial)) {
        shop->autorelease();
        return shop;
    }
    delete shop;
    return nullptr;
}

// If the shop cannot be created, the result is an empty scene, not null.
engine::Scene* ShopScreen::scene(bool fromTutorial) {
    engine::Scene* scene = engine::Scene::create();
    if (ShopScreen* layer = ShopScreen::create(fromTutorial)) scene->addChild(layer);
    return scene;
}

// Closes the analytics visit that init opens with onShopStart. Being tied to the object's
// lifetime, it needs no call in onBack or in the path that starts a game.
ShopScreen::~ShopScreen() {
    Analitics::sharedAnalitics()->onShopEnd();
}

bool ShopScreen::init(bool fromTutorial) {
    if (!BallScreenBase::init()) return false;
    const engine::Rect visible = Layout::visibleRect();
    // Children of the world node are placed in its own space, which starts
    // at the visible origin.
    const engine::Rect world(0, 0, visible.size.width, visible.size.height);

    fromTutorial_ = fromTutorial;
    KvAds::sharedAds()->hideAds();
    inventory_ = BallInventory::sharedInventory();
    // Rows 0 to size - 1 are used directly as upgrade types, so the types must be numbered from 0
    // without gaps. The count is taken once and is not renewed by later reloads.
    rowCount_ = static_cast<int>(inventory_->getItemTypeList().size());

    setKeypadEnabled(true);
    // The table asks this object for the cell size, the row count and the cells, so cellSize_,
    // rowCount_ and inventory_ must be set before the table is created and loaded.
    cellSize_ = engine::Size(visible.size.width, kRowHeight);

    // The table starts at the visible bottom and leaves a strip free at the top for the back
    // button and the coin counter: with a visible height of 480 it is 420 high.
    table_ = KvTableView::create(
        this, engine::Size(cellSize_.width, visible.size.height - kTableTopRoom));
    table_->setDelegate(this);
    table_->setVerticalFillOrder(engine::TableView::FillOrder::TopDown);
    table_->setPosition(visible.origin);
    table_->reloadData();
    addChild(table_);

    ScaleImageMenuItem* back =
        ScaleImageMenuItem::create("back-btn.png", this, &ShopScreen::onBack);
    Layout(back)
        .alignLeftSideWith(visible, kBackMargin)
        .alignTopWith(visible, kBackMargin)
        .setPosition();
    engine::Menu* menu = engine::Menu::createWithItem(back);
    // The button was laid out in this layer's coordinates. With the menu at (0, 0) its children
    // share those coordinates; any other position would shift the button.
    menu->setPosition(engine::Vec2(0, 0));
    addChild(menu);

    dialog_ = YesNoDialog::create();
    dialog_->setDelegate(this);
    addChild(dialog_, kDialogZ);

    coinCount_ = CoinCount::create(kCoinCountMedium, Player::sharedPlayer()->getCoins(), "");
    // With the anchor on the right edge, a wider count grows to the left, away from the side of
    // the screen.
    coinCount_->setAnchorPoint(engine::Vec2(1, 0.5f));
    addChild(coinCount_);
    Layout(coinCount_)
        .alignRightSideWith(visible, kCoinCountMargin)
        .verticalCenterOf(back, 0)
        .setPosition();

    // Without the sprite the shop still works: showUpgradeEffect then skips the red line's
    // preview.
    redLine_ = KvRepeatableSprite::create("red-line.png");
    if (redLine_) {
        // Stretches the drawn part to the screen's width while keeping the picture's height, so
        // the line spans the view from side to side.
        redLine_->setTextureRect(engine::Rect(0, 0, visible.size.width,
                                              redLine_->getContentSize().height));
        // The line waits just under the visible floor, out of sight, until its upgrade is bought.
        Layout(redLine_).horizontalCenterOf(world, 0).belowOf(world, 0).setPosition();
        worldNode_->addChild(redLine_);
        redLine_->runAction(engine::RepeatForever::create(
            OffsetXBy::create(kRedLineScrollSeconds, static_cast<int>(visible.size.width))));
    }

    Analitics::sharedAnalitics()->onShopStart();
    return true;
}

engine::Size ShopScreen::cellSizeForTable(engine::TableView*) {
    return cellSize_;
}

unsigned int ShopScreen::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<unsigned int>(rowCount_);
}

// Takes a recycled row if the table has one, else makes a new one. A recycled row still shows its
// former upgrade, so price, holes, description and icon all have to be set again here.
engine::TableViewCell* ShopScreen::tableCellAtIndex(engine::TableView* table, unsigned int index) {
    ShopTableCell* cell = dynamic_cast<ShopTableCell*>(table->dequeueCell());
    if (!cell) cell = ShopTableCell::create();
    if (!cell) return nullptr;
    const int type = static_cast<int>(index);
    const int levels = inventory_->getMaxLevelForItemType(type);
    BallItem* element = inventory_->getPurchasableElementForType(type);
    if (element) {
        cell->setPrice(element->getPrice());
        // Hole j stands for level j, and the level for sale is not owned yet. With level 3 on
        // offer the call passes 2, which fills holes 0, 1 and 2.
        cell->setActiveHole(element->getLevel() - 1, levels);
    } else {
        // Every level is bought: the top one shows.
        cell->hidePrice();
        element = inventory_->getActiveElementForType(type);
        // With no active element, -1 leaves all holes unfilled.
        cell->setActiveHole(element ? element->getLevel() : -1, levels);
    }
    cell->setTag(type);
    if (element) {
        cell->setDescription(element->getDescription());
        cell->setBonusType(element->getType());
    }
    return cell;
}

// The negative tag is what makes this harmless to answer: onYes returns on it before it reaches
// the purchase.
void ShopScreen::showInformation(const std::string& text) {
    dialog_->setTag(kTagInformation);
    dialog_->setLabel(text);
    dialog_->hidePrize();
    dialog_->setStyle(YesNoDialog::kStyleOk);
    dialog_->show();
}

void ShopScreen::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    // After the tutorial purchase the dialog's tag must stay kTagTutorialDone. Another tap would
    // overwrite it, and OK would no longer start the game.
    if (tutorialFinished_ || !cell) return;
    const int type = static_cast<int>(cell->getIdx());
    BallItem* next = inventory_->getPurchasableElementForType(type);
    if (!next) {
        showInformation(LocalizedString("You already have the max upgrade!"));
        return;
    }
    // Having exactly the price is enough. onYes makes the same test again before it takes the
    // coins.
    if (Player::sharedPlayer()->getCoins() < next->getPrice()) {
        showInformation(LocalizedString("You don't have enough coins!"));
        return;
    }
    const std::string format = LocalizedFormat("Upgrade %s for %s coins?");
    const std::string description = next->getDescription();
    const std::string price = formatPriceWithSpace(next->getPrice());
    // The format has been checked to hold exactly two %s conversions.
    int length = std::snprintf(nullptr, 0, format.c_str(), description.c_str(), price.c_str());
    // The first snprintf only measures. "Upgrade X for 5 coins?" gives 22, so the string gets 22
    // characters and the second call is told 23, which includes the terminating zero. A negative
    // result, meaning a formatting error, leaves the question empty.
    std::string question(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::snprintf(&question[0], question.size() + 1, format.c_str(), description.c_str(),
                      price.c_str());
    // Only the type travels to onYes; level and price are looked up again there.
    dialog_->setTag(type);
    dialog_->setLabel(question);
    dialog_->hidePrize();
    dialog_->setStyle(YesNoDialog::kStyleYesNo);
    dialog_->show();
}

void ShopScreen::onYes(engine::Node* dialog) {
    // A missing dialog counts as an information message, so nothing is bought.
    const int tag = dialog ? dialog->getTag() : kTagInformation;
    if (tag == kTagTutorialDone) {
        Analitics::sharedAnalitics()->onShopTutorialOver();
        Director::sharedDirector()->onPlay();
        return;
    }
    if (tag < 0) return;
    BallItem* next = inventory_->getPurchasableElementForType(tag);
    Player* player = Player::sharedPlayer();
    // Spending depends on the state at the moment of the answer, not on what held when the
    // question was opened. This keeps the coin count from going below zero.
    if (!next || player->getCoins() < next->getPrice()) return;

    player->setCoins(player->getCoins() - next->getPrice());
    // The item must be recorded before the table reloads, or the row would offer the level just
    // bought once more.
    inventory_->getOwnedItems()->addItem(next->getType(), next->getLevel());
    player->save();
    coinCount_->setCoinCount(player->getCoins());
    table_->reloadData();

    // Here next still points at the level just bought, although the inventory may already offer a
    // higher one. The call has to follow addItem because the red line's preview reads the active
    // element from the inventory.
    showUpgradeEffect(next->getType(), next->getValue());
    Analitics::sharedAnalitics()->onItemPurchase(next->getType(), next->getLevel());

    if (fromTutorial_) {
        tutorialFinished_ = true;
        dialog_->setStyle(YesNoDialog::kStyleOk);
        dialog_->hidePrize();
        dialog_->setLabel(LocalizedString("Great! Now you are ready to reach the stars!"));
        dialog_->setTag(kTagTutorialDone);
        // The dialog closes itself right after this answer; open the last
        // word once it has, or the player would never see its OK.
        YesNoDialog* box = dialog_;
        // Even a delay of zero moves show() out of the current call and into the running of
        // actions. The layer that runs the sequence is also the dialog's parent.
        runAction(engine::Sequence::create({
            engine::DelayTime::create(0.f),
            engine::CallFunc::create([box] { box->show(); }),
        }));
    }
}

// Everything reached through ball_ must be done before removeFromParent, which may free the ball.
// The body has to be destroyed explicitly, since Box2D would otherwise go on simulating it without
// a sprite. Never call this during a Box2D step, when DestroyBody is not allowed.
void ShopScreen::rebuildBall(const engine::Vec2& position) {
    if (ball_) {
        ball_->hideFire(true);
        if (ball_->getBody()) world_->DestroyBody(ball_->getBody());
        if (ParticleFlame* flame = ball_->getFlame()) flame->removeFromParent();
        ball_->removeFromParent();
        ball_ = nullptr;
    }
    addBall(position);
    updateBodies();
}

// Must run after the purchase is recorded. Only the kick uses `value`; the red line asks the
// inventory instead. Types without a case show nothing.
void ShopScreen::showUpgradeEffect(int type, float value) {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    switch (type) {
        case BallInventory::kKickStrength:
            // A value of 0.5 gives the vector (0, 20), straight up.
            if (ball_)
                ball_->hitWithDirection(engine::Vec2(0, value * kKickPreviewSpeed), false, false);
            break;
        case BallInventory::kBallSize: {
            engine::Vec2 at =
                ball_ ? ball_->getPosition() : engine::Vec2(visible.width / 2, visible.height / 2);
            // A larger ball around the same centre would reach lower than the old one, so the
            // centre is raised: from (160, 40) to (160, 45).
            rebuildBall(at + engine::Vec2(0, kNewBallRaise));
            break;
        }
        case BallInventory::kBallBounce:
            // Starting at mid-screen gives the new ball a height to fall from, which makes its
            // bounce visible.
            rebuildBall(engine::Vec2(visible.width / 2, visible.height / 2));
            break;
        case BallInventory::kSlowerRedLineDescent: {
            if (!redLine_) break;
            const engine::Rect world(0, 0, visible.width, visible.height);
            // An earlier purchase leaves the line at its target, so each preview first puts it
            // back under the floor.
            Layout(redLine_).horizontalCenterOf(world, 0).belowOf(world, 0).setPosition();
            float slowDown = 1.f;
            if (BallItem* active =
                    inventory_->getActiveElementForType(BallInventory::kSlowerRedLineDescent))
                slowDown = active->getValue();
            // With a visible height of 480 and a slow-down of 1.5, the line goes to (480 + 10) ×
            // 1.5 = 735. Without an active element the factor stays 1 and the result is 490.
            const engine::Vec2 target(redLine_->getPositionX(),
                                      (visible.height + kRedLineStartMargin) * slowDown);
            redLine_->runAction(engine::Sequence::create({
                engine::MoveTo::create(kRedLinePanSeconds, target),
                engine::DelayTime::create(kRedLineHoldSeconds),
            }));
            // The view pans up to where the line now starts, and back.
            const engine::Vec2 panned(origin.x,
                                      origin.y - target.y + visible.height - kRedLinePanTopRoom);
            // Continuing that example with origin.y at 0, the world moves to 0 - 735 + 480 - 60 =
            // -315. The line then appears at 735 - 315 = 420, which is 60 below the top. The last
            // move returns the world to the visible origin, its resting place.
            worldNode_->runAction(engine::Sequence::create({
                engine::MoveTo::create(kRedLinePanSeconds, panned),
                engine::DelayTime::create(kRedLineHoldSeconds),
                engine::MoveTo::create(kRedLinePanSeconds, origin),
            }));
            break;
        }
        default:
            break;
    }
}

// Goes through the virtual onBack, so an override there also covers the Back key. The null sender
// is fine because onBack ignores it.
void ShopScreen::keyBackClicked() {
    onBack(nullptr);
}

void ShopScreen::onBack(engine::Ref*) {
    // This is the game's own Director, not engine::Director, which is used above for the visible
    // size.
    Director::sharedDirector()->onBackFromShop();
}
