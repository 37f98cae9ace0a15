#pragma once

// Checks a screen's node tree the way a player sees it: every text and
// button that shows lies wholly inside the visible rectangle, no two of
// them cover each other (a badge on its own button and the nodes of a
// dialog over the screen behind it are drawn so on purpose), and every
// button is big enough for a finger. Each fault is printed with the node's
// text and box; `run` answers how many there were.
//
// To check another screen: build it on the stage, let its slide-ins run,
// then
//     NodeTreeCheck check("main-menu");
//     check.overlay(dialog);            // drawn over the rest on purpose
//     check.badgeOn(badge, button);     // may cover that one node
//     check.alsoCheck(bar, "charge bar");  // a picture that carries text
//     faults += check.run(scene);

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/label/LabelBMFont.h"
#include "engine/label/LabelTTF.h"
#include "engine/label/TrueTypeRasterizer.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "libs/kvutil/Layout.h"

namespace skykick::test {

class NodeTreeCheck {
public:
    /// Points a finger needs in each direction.
    static constexpr float kMinTouchPoints = 40.f;
    /// Rounding allowed at the visible rectangle's edges and between neighbours.
    static constexpr float kSlack = 0.5f;

    explicit NodeTreeCheck(std::string screen) : screen_(std::move(screen)) {}

    /// The subtree is drawn over the rest of the screen by design (a dialog,
    /// a pop-up): its nodes are compared with each other only.
    void overlay(const engine::Node* root) {
        if (root) overlays_.push_back(root);
    }
    /// `badge` sits on `owner` by design; both stay checked against the rest.
    void badgeOn(const engine::Node* badge, const engine::Node* owner) {
        if (badge && owner) badges_.emplace_back(badge, owner);
    }
    /// A node that is neither a label nor a button but carries text (a
    /// picture with words, a price tag).
    void alsoCheck(const engine::Node* node, const char* what) {
        if (node) extras_.emplace_back(node, what);
    }

    int run(const engine::Node* root) {
        items_.clear();
        collect(root);
        int faults = 0;
        const engine::Rect v = Layout::visibleRect();
        for (const Item& item : items_) {
            if (!inside(item.box, v)) {
                report("is cut off by the screen's edge", item);
                ++faults;
            }
            if (item.button && (item.box.size.width < kMinTouchPoints - kSlack ||
                                item.box.size.height < kMinTouchPoints - kSlack)) {
                report("is too small to touch", item);
                ++faults;
            }
            if (item.overflow) {
                report("has more text than its box holds", item);
                ++faults;
            }
        }
        for (size_t i = 0; i < items_.size(); ++i)
            for (size_t j = i + 1; j < items_.size(); ++j) {
                const Item& a = items_[i];
                const Item& b = items_[j];
                if (!overlap(a, b) || mayOverlap(a, b)) continue;
                std::fprintf(stderr, "[%s] %s \"%s\" (%.1f %.1f %.1f %.1f) covers %s \"%s\" (%.1f %.1f %.1f %.1f)\n",
                             screen_.c_str(), a.what.c_str(), a.text.c_str(), a.box.getMinX(), a.box.getMinY(),
                             a.box.getMaxX(), a.box.getMaxY(), b.what.c_str(), b.text.c_str(), b.box.getMinX(),
                             b.box.getMinY(), b.box.getMaxX(), b.box.getMaxY());
                ++faults;
            }
        return faults;
    }

    /// How many texts and buttons the last run looked at.
    size_t checkedCount() const { return items_.size(); }

    /// The node's box in world space (its content rectangle through every
    /// ancestor's transform).
    static engine::Rect worldBox(const engine::Node* node, float bottom = 0.f, float height = -1.f) {
        const engine::Size& s = node->getContentSize();
        if (height < 0.f) height = s.height;
        engine::Vec2 corners[4] = {node->convertToWorldSpace(engine::Vec2(0, bottom)),
                                   node->convertToWorldSpace(engine::Vec2(s.width, bottom)),
                                   node->convertToWorldSpace(engine::Vec2(0, bottom + height)),
                                   node->convertToWorldSpace(engine::Vec2(s.width, bottom + height))};
        float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
        for (const engine::Vec2& c : corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        return engine::Rect(x0, y0, x1 - x0, y1 - y0);
    }

    static bool inside(const engine::Rect& box, const engine::Rect& v) {
        return box.getMinX() >= v.getMinX() - kSlack && box.getMaxX() <= v.getMaxX() + kSlack &&
               box.getMinY() >= v.getMinY() - kSlack && box.getMaxY() <= v.getMaxY() + kSlack;
    }

private:
    struct Item {
        const engine::Node* node;
        engine::Rect box;
        /// The boxes of a bitmap-font text's lines (empty: `box` alone).
        std::vector<engine::Rect> lines;
        std::string what;
        std::string text;
        bool button = false;
        bool overflow = false;
    };

    static bool overlap(const Item& a, const Item& b) {
        const std::vector<engine::Rect> one{a.box}, other{b.box};
        for (const engine::Rect& x : a.lines.empty() ? one : a.lines)
            for (const engine::Rect& y : b.lines.empty() ? other : b.lines)
                if (overlap(x, y)) return true;
        return false;
    }
    static bool overlap(const engine::Rect& a, const engine::Rect& b) {
        return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > kSlack &&
               std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > kSlack;
    }
    static bool isUnder(const engine::Node* node, const engine::Node* ancestor) {
        for (const engine::Node* n = node; n; n = n->getParent())
            if (n == ancestor) return true;
        return false;
    }
    const engine::Node* overlayOf(const engine::Node* node) const {
        for (const engine::Node* n = node; n; n = n->getParent())
            if (std::find(overlays_.begin(), overlays_.end(), n) != overlays_.end()) return n;
        return nullptr;
    }
    static const engine::Node* buttonOf(const engine::Node* node) {
        for (const engine::Node* n = node; n; n = n->getParent())
            if (dynamic_cast<const engine::MenuItem*>(n)) return n;
        return nullptr;
    }
    bool mayOverlap(const Item& a, const Item& b) const {
        // A label on its own button, a text and its shadow on one button.
        if (isUnder(a.node, b.node) || isUnder(b.node, a.node)) return true;
        if (buttonOf(a.node) && buttonOf(a.node) == buttonOf(b.node)) return true;
        // Two layers of one word (its outline and its letters, or its shadow).
        if (a.node->getParent() == b.node->getParent() && a.text == b.text) return true;
        if (overlayOf(a.node) != overlayOf(b.node)) return true;
        for (const auto& [badge, owner] : badges_)
            if ((isUnder(a.node, badge) && isUnder(b.node, owner)) || (isUnder(b.node, badge) && isUnder(a.node, owner)))
                return true;
        return false;
    }

    void collect(const engine::Node* node) {
        // What does not show: hidden, faded out or shrunk to nothing.
        if (!node->isVisible() || node->getDisplayedOpacity() == 0 || node->getScaleX() == 0.f ||
            node->getScaleY() == 0.f)
            return;
        Item item{node, worldBox(node), {}, "", ""};
        bool counted = false;
        if (auto* bm = dynamic_cast<const engine::LabelBMFont*>(node)) {
            counted = !bm->getString().empty();
            item.what = "label";
            item.text = bm->getString();
            glyphBox(*bm, item);
        } else if (auto* ttf = dynamic_cast<const engine::LabelTTF*>(node)) {
            counted = !ttf->getString().empty();
            item.what = "text";
            item.text = ttf->getString();
            measureBoxedText(*ttf, item);
        } else if (dynamic_cast<const engine::MenuItem*>(node)) {
            counted = true;
            item.what = "button";
            item.button = true;
        }
        for (const auto& [extra, what] : extras_)
            if (extra == node) {
                counted = true;
                item.what = what;
            }
        // A node parked wholly outside the screen (slid out of view) does not show.
        if (counted && overlap(item.box, Layout::visibleRect())) items_.push_back(item);
        for (const engine::Node* child : node->getChildren()) collect(child);
    }

    // A bitmap-font text counts where its glyphs are drawn, not its whole
    // line height.
    static void glyphBox(const engine::LabelBMFont& label, Item& item) {
        // Glyphs run left to right; a glyph left of the one before starts a line.
        std::vector<engine::Rect> lines;
        float lastRight = 0.f;
        for (size_t i = 0; i < label.getGlyphCount(); ++i) {
            const engine::Quad& q = label.getGlyphQuad(i);
            const float x0 = q.bl.position.x, y0 = q.bl.position.y, x1 = q.tr.position.x, y1 = q.tr.position.y;
            if (x1 - x0 <= 0.f || y1 - y0 <= 0.f) continue;  // a space
            if (lines.empty() || x0 < lastRight - kSlack - (x1 - x0)) {
                lines.emplace_back(x0, y0, x1 - x0, y1 - y0);
            } else {
                engine::Rect& line = lines.back();
                const float lx0 = std::min(line.getMinX(), x0), ly0 = std::min(line.getMinY(), y0);
                const float lx1 = std::max(line.getMaxX(), x1), ly1 = std::max(line.getMaxY(), y1);
                line = engine::Rect(lx0, ly0, lx1 - lx0, ly1 - ly0);
            }
            lastRight = x1;
        }
        if (lines.empty()) return;
        auto toWorld = [&](const engine::Rect& r) {
            engine::Vec2 a = label.convertToWorldSpace(engine::Vec2(r.getMinX(), r.getMinY()));
            engine::Vec2 b = label.convertToWorldSpace(engine::Vec2(r.getMaxX(), r.getMaxY()));
            return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
        };
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const engine::Rect w = toWorld(lines[i]);
            item.lines.push_back(w);
            x0 = i ? std::min(x0, w.getMinX()) : w.getMinX();
            y0 = i ? std::min(y0, w.getMinY()) : w.getMinY();
            x1 = i ? std::max(x1, w.getMaxX()) : w.getMaxX();
            y1 = i ? std::max(y1, w.getMaxY()) : w.getMaxY();
        }
        item.box = engine::Rect(x0, y0, x1 - x0, y1 - y0);
    }

    // A text with a box counts where its lines are, not the whole box.
    static void measureBoxedText(const engine::LabelTTF& label, Item& item) {
        const engine::Size box = label.getDimensions();
        if (box.width <= 0.f || box.height <= 0.f || label.getString().empty()) return;
        engine::TrueTypeRasterizer* raster = engine::TrueTypeRasterizer::getInstance();
        const float scale = engine::Director::getInstance()->getContentScaleFactor();
        engine::TrueTypeRasterizer::Bitmap lines;
        if (!raster->rasterize(label.getString(), label.getResolvedFontPath(), int(label.getFontSize() * scale + 0.5f),
                               int(box.width * scale + 0.5f), 0, label.getHorizontalAlignment(),
                               engine::VerticalTextAlignment::Top, lines))
            return;
        const float used = lines.height / scale;
        item.overflow = used > box.height + kSlack;
        const float shown = std::min(used, box.height);
        float bottom = box.height - shown;  // top aligned
        if (label.getVerticalAlignment() == engine::VerticalTextAlignment::Center) bottom = (box.height - shown) / 2;
        if (label.getVerticalAlignment() == engine::VerticalTextAlignment::Bottom) bottom = 0.f;
        item.box = worldBox(&label, bottom, shown);
    }

    void report(const char* fault, const Item& item) const {
        const engine::Rect v = Layout::visibleRect();
        std::fprintf(stderr, "[%s] %s \"%s\" %s: box %.1f %.1f - %.1f %.1f, visible %.1f %.1f - %.1f %.1f\n",
                     screen_.c_str(), item.what.c_str(), item.text.c_str(), fault, item.box.getMinX(),
                     item.box.getMinY(), item.box.getMaxX(), item.box.getMaxY(), v.getMinX(), v.getMinY(),
                     v.getMaxX(), v.getMaxY());
    }

    std::string screen_;
    std::vector<const engine::Node*> overlays_;
    std::vector<std::pair<const engine::Node*, const engine::Node*>> badges_;
    std::vector<std::pair<const engine::Node*, std::string>> extras_;
    std::vector<Item> items_;
};

}  // namespace skykick::test
