/*
 * Keeps up to three image nodes as children of a menu item and shows the one that fits its enabled
 * and selected state. The image setters go through replaceImage, which swaps the child in a slot,
 * and each change of image or state ends in updateImagesVisibility. The slots are plain pointers;
 * the item's child list keeps the images alive.
 */
#include "engine/menu/MenuItemSprite.h"

#include <new>

namespace engine {

namespace {
// Draw order of the three images inside the item.
constexpr int kNormalImageZ = 0;
constexpr int kSelectedImageZ = 1;
constexpr int kDisabledImageZ = 2;
}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage,
                                       const MenuCallback& callback) {
    return create(normalImage, selectedImage, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       const MenuCallback& callback) {
    MenuItemSprite* item = new (std::nothrow) MenuItemSprite();
    if (item && item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemSprite::initWithNormalImage(Node* normalImage, Node* selectedImage,
                                         Node* disabledImage, const MenuCallback& callback) {
    // Must come first: it sets the enabled and selected flags that the image setters read when
    // choosing what to show.
    if (!initWithCallback(callback)) return false;
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int zOrder) {
    // Without this, setting the same image again would add it and then remove it as the old one.
    if (slot == image) return;
    if (image) {
        // Images already placed elsewhere are moved into the item.
        image->retain();
        // Leaving the old parent may drop the last other reference, so the retain above keeps the
        // image alive until addChild holds it.
        image->removeFromParentAndCleanup(false);
        addChild(image, zOrder);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        image->release();
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normalImage_, image, kNormalImageZ);
    // Only the normal image sets the size, and so the touch area; with none the size is zero and
    // no point hits.
    setContentSize(normalImage_ ? normalImage_->getContentSize() : Size());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, kSelectedImageZ);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabledImage_, image, kDisabledImageZ);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normalImage_;
    // A disabled item never shows its selected image: disabled while pressed and without a
    // disabled image, it shows the normal one.
    if (!enabled_ && disabledImage_)
        shown = disabledImage_;
    else if (enabled_ && selected_ && selectedImage_)
        shown = selectedImage_;
    for (Node* image : {normalImage_, selectedImage_, disabledImage_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    // Hidden images are changed too, so a later switch of state keeps the same opacity.
    for (Node* image : {normalImage_, selectedImage_, disabledImage_})
        if (image) image->setOpacity(opacity);
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Node* image : {normalImage_, selectedImage_, disabledImage_})
        if (image) image->setColor(color);
}

}  // namespace engine
