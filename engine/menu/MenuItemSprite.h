#pragma once

#include "engine/menu/MenuItem.h"

namespace engine {

/// A menu item drawn by image nodes: the normal image, and optionally one
/// shown while selected and one shown while disabled (the normal image stands
/// in for a missing one).
///
/// The images become children of the item, anchored at their lower left
/// corner at the item's origin; the item takes the normal image's size.
/// Colour and opacity set on the item go to its images.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage,
                                  const MenuCallback& callback);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                  const MenuCallback& callback);
    template <class T>
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, T* target,
                                  void (T::*method)(Ref*)) {
        return create(normalImage, selectedImage, nullptr, bindCallback(target, method));
    }

    virtual bool initWithNormalImage(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                     const MenuCallback& callback);

    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normalImage_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabledImage_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    /// Shows the one image that fits the current state.
    void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image, int zOrder);

    Node* normalImage_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
};

}  // namespace engine
