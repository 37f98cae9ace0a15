/*
 * Shows a black screen with a label and the ball, then fills the caches for the rest of the game
 * in one blocking call and hands over to the main menu. init() builds the visible part from very
 * few files, copies the file lists into the members and schedules loadResources() after a short
 * delay. loadResources() walks those lists, then loads the atlas and the sounds, and ends with
 * onLoadDone(). The static helpers need no instance: they build their lists from the same tables,
 * so a caller can have files read or uploaded before this screen asks for them.
 */
#include "Classes/screens/LoadingScreen.h"

#include <new>

#include "Classes/Director.h"
#include "Classes/GameAudio.h"
#include "Classes/io/BallInventory.h"
#include "Classes/screens/nodes/ButtonLabel.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/HeapRelease.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/label/LabelBMFont.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "libs/kvutil/KvAds.h"
#include "libs/kvutil/Layout.h"
#include "libs/localized-strings/LocalizedString.h"

namespace {

// Every picture the other screens expect to find cached, in loading order.
const char* const kPictures[] = {
    "unlock-now.png", "facebook-panel.png", "friend-unlock.png", "smiley.png",
    "sound-button.png", "music-button.png", "switch-off.png",
    "like.png", "clock.png", "dialog.png", "dialog-ok-button.png",
    "dialog-cancel-button.png", "leaderboard-button.png", "bomb-explosion.png", "items.png",
    "day-to-space.png", "back-btn.png", "background.png", "badge.png",
    "ball-bounce-icon.png", "ball-kick-icon.png", "ball.png", "bottom.png",
    "coin-medium.png", "coin-small.png", "coin.png", "cup.png",
    "fade-vision.png", "fill-bck.png", "fill-fill.png", "fire.png",
    "hand.png", "line.png", "line-endpoint.png", "play-button.png",
    "rate-button.png", "rating-stars.png", "red-line-icon.png", "red-line.png",
    "share-highscore-button-small.png", "share-highscore-button.png", "shop-button.png",
    "shop-item-background.png", "shop-item-coins.png", "shop-item-level-hole-fill.png",
    "shop-item-level-hole.png", "smoke.png", "unlock-fill-background.png", "unlock-fill.png",
    "rocket.png", "stars.png", "sun-rays.png", "super-kick-badge.png",
    "play-rate.png", "play-rate-label.png",
};

// Each font here costs two things later: its description and its page picture. The last two names
// come from ButtonLabel, so its fonts are primed together with the plain label fonts.
const char* const kFonts[] = {
    "marker-felt-36.fnt", "marker-felt-34.fnt", "marker-felt-32.fnt",
    "marker-felt-24.fnt", "marker-felt-20.fnt", "impact-32.fnt",
    ButtonLabel::kLettersFont, ButtonLabel::kOutlineFont,
};

constexpr float kLabelBottomMargin = 30.f;
const char* const kLabelFont = "marker-felt-32.fnt";
const char* const kBallPicture = "ball.png";
// What the main menu draws behind its buttons.
const char* const kMenuBackdrop[] = {"background.png", "stars.png"};

// The page picture of each font of `fonts` that can be read.
std::vector<std::string> fontPages(const std::vector<std::string>& fonts) {
    // A font without a configuration is skipped, so the result can be shorter than the list of
    // fonts and must not be matched to it by index.
    std::vector<std::string> pages;
    for (const std::string& font : fonts)
        if (engine::BMFontConfiguration* config = engine::BMFontConfiguration::configurationFor(font))
            pages.push_back(config->getPagePath());
    return pages;
}

// What this screen shows itself: its label's font page and the ball.
std::vector<std::string> ownPictures() {
    // Normally two names, the page and then the ball; only the ball when the label's font cannot
    // be read.
    std::vector<std::string> files = fontPages({kLabelFont});
    files.push_back(kBallPicture);
    return files;
}

}  // namespace

void LoadingScreen::prefetchPictures() {
    // What this screen shows itself comes first.
    std::vector<std::string> files = ownPictures();
    // The ball is in this table too, and the label's font is in kFonts, so both of this screen's
    // own files occur a second time further down the list.
    files.insert(files.end(), std::begin(kPictures), std::end(kPictures));
    // The vector returned by fontPages() lives until the loop ends and nobody else holds it, so
    // its strings can be moved out instead of copied.
    for (std::string& page : fontPages({std::begin(kFonts), std::end(kFonts)})) files.push_back(std::move(page));
    engine::TextureCache::getInstance()->prefetch(files);
}

std::vector<std::string> LoadingScreen::firstFramePictures() {
    // Listed in the order of drawing: this screen's own files, then the two backdrop pictures of
    // the menu.
    std::vector<std::string> files = ownPictures();
    files.insert(files.end(), std::begin(kMenuBackdrop), std::end(kMenuBackdrop));
    return files;
}

engine::Scene* LoadingScreen::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be created, the caller still gets a scene, but an empty one in which no
    // loading is scheduled.
    if (LoadingScreen* layer = LoadingScreen::create()) scene->addChild(layer);
    return scene;
}

bool LoadingScreen::init() {
    engine::Director* director = engine::Director::getInstance();
    engine::Size visibleSize = director->getVisibleSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 255), visibleSize.width, visibleSize.height))
        return false;
    KvAds::sharedAds()->hideAds();
    setPosition(director->getVisibleOrigin());
    // The layer itself has been moved to the visible origin, so its children are laid out from (0,
    // 0); adding the origin here would shift them twice.
    engine::Rect area(engine::Vec2(0, 0), visibleSize);

    engine::LabelBMFont* label =
        engine::LabelBMFont::create(LocalizedString("Loading..."), kLabelFont);
    addChild(label);
    Layout(label).horizontalCenterOf(area, 0).alignBottomWith(area, kLabelBottomMargin).setPosition();

    // This picture is loaded right here, ahead of the bulk load. If that fails, the screen goes on
    // with the label alone.
    if (engine::Sprite* ball = engine::Sprite::create(kBallPicture)) {
        BallItem* size = BallInventory::sharedInventory()->getActiveElementForType(BallInventory::kBallSize);
        // The ball appears at the size the player has active: a value of 1.5 draws it half as
        // large again, and with no active item it keeps its natural size.
        ball->setScale(size ? size->getValue() : 1.f);
        Layout(ball).centerOfRect(area).setPosition();
        addChild(ball);
    }

    // loadResources() and the getters read these copies, so what is reported is the same list that
    // gets loaded.
    pictures_.assign(std::begin(kPictures), std::end(kPictures));
    fonts_.assign(std::begin(kFonts), std::end(kFonts));

    // Calling loadResources() directly from here would block the main thread before the label and
    // the ball had been drawn. The delay lets a frame through first.
    runAction(engine::Sequence::create({engine::DelayTime::create(kLoadDelaySeconds),
                                        engine::CallFunc::create([this] { loadResources(); })}));
    return true;
}

void LoadingScreen::loadResources() {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    // The pictures and the fonts' pages are decoded side by side on several
    // threads; the list is then walked in order as before, each picture
    // already in the cache.
    std::vector<std::string> decodeAhead = pictures_;
    // The pages go only into the local copy, which keeps pictures_ free of font files. An
    // unreadable font adds nothing here but is still tried in the loop below.
    for (const std::string& font : fonts_)
        if (engine::BMFontConfiguration* config = engine::BMFontConfiguration::configurationFor(font))
            decodeAhead.push_back(config->getPagePath());
    textures->addImages(decodeAhead);
    for (const std::string& picture : pictures_) textures->addImage(picture);
    // A label of each font loads and caches its description and page picture;
    // the label itself is not needed.
    for (const std::string& font : fonts_) {
        // Created with new, the label belongs to this loop, and the release() below gives it up at
        // once. If memory runs out, that font is skipped and the rest still load.
        auto* label = new (std::nothrow) engine::LabelBMFont();
        if (!label) continue;
        // One letter is enough, since it is setting up the label with this font that fills the
        // caches, not the text.
        label->initWithString("a", font, 0.f, engine::TextAlignment::Left, engine::Vec2());
        label->release();
    }
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kItemsAtlas);
    GameAudio::sharedGameAudio()->preloadAll();
    // The files' bytes and the decoded pictures handed to GL are freed by now.
    engine::releaseFreeHeap();
    // This is the game's own Director, not engine::Director. The call stays last because the menu
    // expects the caches to be filled, and no member is used once control has been handed over.
    Director::sharedDirector()->onLoadDone();
}
