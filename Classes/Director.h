#pragma once

namespace engine {
class Director;
class Scene;
}  // namespace engine

/// The game's scene director: the only place that changes screens.
///
/// The first screen (the loading screen) runs at once; every later change is
/// a cross-fade of 0.5 s. Each screen is built anew by its `scene()` factory
/// when shown. A process-wide singleton, created on first use and never
/// destroyed. Main thread.
class Director {
public:
    /// Length of the cross-fade between two screens, seconds.
    static constexpr float kTransitionSeconds = 0.5f;

    static Director* sharedDirector();

    virtual ~Director() = default;
    /// The loading screen, as the first scene, without a transition.
    virtual void startApp();
    /// A new game screen (main menu Play, the shop after its tutorial purchase).
    virtual void onPlay();
    /// Touch after the end-of-game panel: back to the main menu.
    virtual void onGameDone();
    /// Shop Back button or Back key: the main menu.
    virtual void onBackFromShop();
    /// Back key during a game: back to the main menu.
    virtual void onBackFromGame();
    /// The shop, not from the tutorial (main menu and end-of-game panel).
    virtual void onShop();
    /// Loading finished: the main menu.
    virtual void onLoadDone();
    /// The shop opened by the main-menu tutorial.
    virtual void onShopFromTutorial();
    /// Cross-fades from the running scene to `scene` over 0.5 s.
    void replaceWithTransition(engine::Scene* scene);
    /// The frame changed size (the desktop window was resized). The main menu
    /// and the shop are built again for the new visible rectangle as soon as
    /// nothing is in the way: an open dialog is answered first, and a screen
    /// change under way ends first. A game keeps its layout and plays on; the
    /// screen after it is built at the new size. The first-start tutorial's
    /// screens keep theirs too (building them again would start it over).
    void onFrameResized();
    /// One try of the above; true when nothing is left to do.
    bool refitRunningScreen();

private:
    Director();
    /// A screen of the menus, with their music.
    void toMenus(engine::Scene* scene);
    engine::Director* director_;
};
