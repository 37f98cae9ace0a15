#include "platform/desktop-services/ScoresPanel.h"

#include <algorithm>

#include "Classes/screens/SafeNodes.h"
#include "engine/base/Log.h"
#include "engine/label/LabelTTF.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/menu/Modal.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/sprite/Sprite.h"
#include "libs/kvutil/Formatting.h"
#include "libs/kvutil/Style.h"
#include "libs/kvutil/nodes/KvOverlay.h"
#include "libs/localized-strings/LocalizedString.h"

namespace {
constexpr float kPanelWidth = 280.f;
constexpr float kPanelHeight = 340.f;
constexpr float kTitleSize = 24.f;
constexpr float kRowSize = 16.f;
constexpr float kRowHeight = 22.f;
constexpr float kHintSize = 12.f;
constexpr uint8_t kDimOpacity = 150;
const engine::Color3B kInk(40, 30, 20);
const engine::Color3B kBestInk(200, 40, 30);

// A score as the game writes it ("12 345"), without the leading space
// that a score under a thousand gets.
std::string scoreText(int score) {
    std::string text = formatScoreWithSpace(score);
    size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? text : text.substr(start);
}

engine::LabelTTF* label(const std::string& text, float size, const engine::Color3B& colour) {
    engine::LabelTTF* l =
        engine::LabelTTF::create(text, Style::sharedStyle()->getFont(kStyleFontMarkerFelt), size);
    if (l) l->setColor(colour);
    return l;
}
}  // namespace

ScoresPanel* ScoresPanel::find() {
    return static_cast<ScoresPanel*>(KvOverlay::shared()->getChildByTag(kTag));
}

ScoresPanel* ScoresPanel::open(const std::vector<int>& scores, int best) {
    ScoresPanel* panel = find();
    if (!panel) {
        panel = ScoresPanel::create();
        if (!panel) return nullptr;
        KvOverlay::shared()->addChild(panel, KvOverlay::kPromptZOrder, kTag);
    }
    panel->show(scores, best);
    return panel;
}

bool ScoresPanel::init() {
    if (!engine::Node::init()) return false;
    modal_ = engine::Modal::create();
    if (!modal_) return false;
    addChild(modal_);
    modal_->setBackAction([this] { close(); });
    setVisible(false);
    return true;
}

void ScoresPanel::show(const std::vector<int>& scores, int best) {
    build(scores, best);
    setVisible(true);
    modal_->open();
}

void ScoresPanel::close() {
    if (isOpen()) engine::logInfo("desktop: leaderboard closed");
    setVisible(false);
    modal_->close();
}

bool ScoresPanel::isOpen() const {
    return modal_->isOpen();
}

void ScoresPanel::build(const std::vector<int>& scores, int best) {
    if (content_) content_->removeFromParent();
    content_ = engine::Node::create();
    addChild(content_);
    rowTexts_.clear();
    markedRow_ = -1;

    // Laid out for the screen as it is now: the window may have been resized.
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Vec2 centre(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f);

    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity),
                                                         visible.width, visible.height);
    dim->setPosition(origin);
    content_->addChild(dim, -1);

    engine::Sprite* box = spriteOrEmpty("dialog.png");
    const engine::Size boxSize = box->getContentSize();
    if (boxSize.width > 0.f && boxSize.height > 0.f)
        box->setScale(kPanelWidth / boxSize.width, kPanelHeight / boxSize.height);
    box->setPosition(centre);
    content_->addChild(box);

    float top = centre.y + kPanelHeight / 2.f;
    if (engine::LabelTTF* title = label(LocalizedString("Best scores"), kTitleSize, kInk)) {
        title->setPosition(engine::Vec2(centre.x, top - 28.f));
        content_->addChild(title);
    }

    // The first row with the player's best is marked; a best that is not on
    // the board (an older board file) gets a row of its own below.
    auto at = std::find(scores.begin(), scores.end(), best);
    if (best > 0 && at != scores.end()) markedRow_ = static_cast<int>(at - scores.begin());
    const float left = centre.x - kPanelWidth / 2.f + 36.f;
    float y = top - 62.f;
    for (size_t i = 0; i < scores.size(); ++i, y -= kRowHeight) {
        bool mine = static_cast<int>(i) == markedRow_;
        std::string text = std::to_string(i + 1) + ".   " + scoreText(scores[i]);
        if (mine) text += "   " + LocalizedString("your best");
        rowTexts_.push_back(text);
        if (engine::LabelTTF* row = label(text, kRowSize, mine ? kBestInk : kInk)) {
            row->setAnchorPoint(engine::Vec2(0.f, 0.5f));
            row->setPosition(engine::Vec2(left, y));
            content_->addChild(row);
        }
    }
    if (scores.empty())
        rowTexts_.push_back(LocalizedString("No scores yet"));
    else if (markedRow_ < 0 && best > 0)
        rowTexts_.push_back(LocalizedString("your best") + ": " + scoreText(best));
    if (rowTexts_.size() > scores.size()) {
        if (engine::LabelTTF* row = label(rowTexts_.back(), kRowSize, kBestInk)) {
            row->setPosition(engine::Vec2(centre.x, y));
            content_->addChild(row);
        }
    }
    if (engine::LabelTTF* hint = label(LocalizedString("Tap to close"), kHintSize, kInk)) {
        hint->setPosition(engine::Vec2(centre.x, centre.y - kPanelHeight / 2.f + 18.f));
        content_->addChild(hint);
    }

    // A tap anywhere closes the panel: one invisible item over the whole screen.
    engine::MenuItem* anywhere = engine::MenuItem::create([this](engine::Ref*) { close(); });
    anywhere->setContentSize(visible);
    anywhere->setAnchorPoint(engine::Vec2(0.f, 0.f));
    anywhere->setPosition(origin);
    engine::Menu* menu = engine::Menu::createWithItem(anywhere);
    menu->setPosition(engine::Vec2(0.f, 0.f));
    content_->addChild(menu);
}
