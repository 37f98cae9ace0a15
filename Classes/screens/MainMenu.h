#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

/// The main menu: Play starts a game, Shop opens the shop.
// Stand-in until the real main menu (ball playground, Facebook panel,
// leaderboard, tutorial) is written: a background with the Play and Shop
// buttons, so that a game can be started and left again.
class MainMenu : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(MainMenu)
    /// A scene holding a new main menu.
    static engine::Scene* scene();

    bool init() override;
    /// Play button: a new game.
    virtual void onPlay(engine::Ref* sender);
    /// Shop button: the shop.
    virtual void onShop(engine::Ref* sender);
};
