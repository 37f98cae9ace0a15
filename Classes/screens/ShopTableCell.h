#pragma once

#include <string>
#include <vector>

#include "engine/ui/TableViewCell.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class Sprite;
}  // namespace engine

/// One row of the shop: the upgrade's icon, its description, a row of level
/// holes (filled for the levels owned) and a coin tag with the price of the
/// next level. As wide as the visible screen, as high as its background.
/// Every part is a child of the row's background. Main thread.
class ShopTableCell : public engine::TableViewCell {
public:
    /// Level holes a row has room for.
    static constexpr int kMaxLevelHoles = 7;

    ENGINE_CREATE_FUNC(ShopTableCell)
    bool init() override;

    /// Shows the coin tag with `price`.
    virtual void setPrice(int price);
    /// Fills hole j when `activeLevel` >= j; shows only the first `count` holes.
    virtual void setActiveHole(int activeLevel, int count);
    /// Shows the icon of upgrade type `type`.
    virtual void setBonusType(int type);
    /// Hides the coin tag (every level is bought).
    virtual void hidePrice();
    virtual void setDescription(const std::string& text);

    engine::Sprite* getBackground() const { return background_; }
    engine::Sprite* getIcon() const { return icon_; }
    engine::Sprite* getPriceTag() const { return priceTag_; }
    engine::LabelTTF* getPriceLabel() const { return priceLabel_; }
    engine::LabelBMFont* getDescriptionLabel() const { return description_; }
    const std::vector<engine::Sprite*>& getLevelHoles() const { return holes_; }
    const std::vector<engine::Sprite*>& getLevelFills() const { return fills_; }

private:
    void centerPriceLabel();

    engine::Sprite* background_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    engine::LabelTTF* priceLabel_ = nullptr;
    engine::LabelBMFont* description_ = nullptr;
    engine::Sprite* priceTag_ = nullptr;
    // Children of the background, not retained here.
    std::vector<engine::Sprite*> holes_;
    std::vector<engine::Sprite*> fills_;
};
