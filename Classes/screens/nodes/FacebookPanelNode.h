#pragma once

#include "Classes/io/SocialDelegate.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelTTF;
class Ref;
}  // namespace engine

class FacebookPanelDelegate;
class ScaleImageMenuItem;

/// The main menu's bobbing Facebook panel with a smiley: it names the
/// friends who asked for help ("%s Needs Your Help!") and tells its delegate
/// when tapped. Follows the social inbox while on stage. The delegate is not
/// owned. Main thread.
class FacebookPanelNode : public engine::Node, public SocialDelegate {
public:
    /// Points the panel bobs up and down, and seconds each way.
    static constexpr float kBobDistance = 3.f;
    static constexpr float kBobSeconds = 1.f;

    ENGINE_CREATE_FUNC(FacebookPanelNode)
    bool init() override;
    /// Panel tapped: logs "Facebook click" and tells the delegate.
    virtual void onPanelClick(engine::Ref* sender);
    virtual FacebookPanelDelegate* getDelegate() { return delegate_; }
    virtual void setDelegate(FacebookPanelDelegate* delegate) { delegate_ = delegate; }
    void onMessagesChanged() override;
    /// Sets the text from the active help requests.
    virtual void refreshUI();

    void onEnter() override;
    void onExit() override;

    engine::LabelTTF* getLabel() const { return label_; }
    ScaleImageMenuItem* getPanelItem() const { return item_; }

private:
    FacebookPanelDelegate* delegate_ = nullptr;
    engine::LabelTTF* label_ = nullptr;
    ScaleImageMenuItem* item_ = nullptr;
};
