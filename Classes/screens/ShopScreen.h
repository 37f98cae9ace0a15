#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

/// The upgrade shop, opened from the main menu, the end-of-game panel or the
/// first-start tutorial.
// Stand-in until the real shop (upgrade table, purchases, playground) is
// written: a background and a Back button that return to the main menu.
class ShopScreen : public engine::Layer {
public:
    /// `fromTutorial`: opened by the main-menu tutorial.
    static ShopScreen* create(bool fromTutorial);
    /// A scene holding a new shop.
    static engine::Scene* scene(bool fromTutorial);

    virtual bool init(bool fromTutorial);
    void keyBackClicked() override;
    /// Back button (no sender for the Back key): the main menu.
    virtual void onBack(engine::Ref* sender);
    bool isFromTutorial() const { return fromTutorial_; }

private:
    using engine::Layer::init;
    bool fromTutorial_ = false;
};
