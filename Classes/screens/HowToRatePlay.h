#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class LabelBMFont;
class Modal;
class Sprite;
}  // namespace engine
class HowToRateDialogDelegate;

/// An overlay that shows how to rate the game in the store: a panel slides
/// in from the right, its label swells and settles, then the panel hides and
/// the delegate (not owned) hears `onHowToRateComplete`. While it plays it
/// holds the screen like a dialog; the Back key puts it away without
/// telling the delegate. Main thread.
class HowToRatePlay : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(HowToRatePlay)
    /// Builds the panel, hidden.
    bool init() override;

    /// Slides the panel in and plays the label's animation (5.75 s).
    virtual void show();
    /// Hides the panel and tells the delegate.
    virtual void onDone();
    /// Hides the panel at once, without telling the delegate (the Back key).
    void dismiss();
    virtual HowToRateDialogDelegate* getDelegate() { return delegate_; }
    virtual void setDelegate(HowToRateDialogDelegate* delegate) { delegate_ = delegate; }

    engine::Sprite* getPanel() const { return panel_; }
    engine::Sprite* getPanelLabel() const { return panelLabel_; }
    engine::Modal* getModal() const { return modal_; }

private:
    engine::Sprite* panel_ = nullptr;
    engine::Sprite* panelLabel_ = nullptr;
    HowToRateDialogDelegate* delegate_ = nullptr;
    engine::LabelBMFont* instructions_ = nullptr;
    engine::Modal* modal_ = nullptr;
};
