#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class LabelTTF;
class Menu;
class Modal;
class Sprite;
}  // namespace engine
class CoinCount;
class ScaleImageMenuItem;
class YesNoDialogDelegate;

/// The game's one message box: a "dialog.png" box with a black text, Yes and
/// No buttons (style 0) or one OK button (style 1), and optional extras: a
/// coin prize and a smiley count above the buttons, a feature picture and
/// rating stars on the Yes button.
///
/// `show()` pops it in from scale 0; `hide()` shrinks it back to scale 0
/// (it stays visible, and its buttons cannot be hit). While shown it owns
/// the screen: its buttons get the touches first, every other touch goes
/// nowhere, and the Back key answers No (OK for the one-button style). The
/// owner keeps the
/// open question in the node's tag and a value in `data`. The delegate is
/// not owned. Main thread.
class YesNoDialog : public engine::Node {
public:
    /// 0: Yes and No; 1: OK only; any other value: no button.
    using YesNoStyle = int;
    static constexpr YesNoStyle kStyleYesNo = 0;
    static constexpr YesNoStyle kStyleOk = 1;
    /// Seconds of the pop-in and of the shrink.
    static constexpr float kShowSeconds = 0.5f;
    static constexpr float kHideSeconds = 0.1f;

    ENGINE_CREATE_FUNC(YesNoDialog)
    ~YesNoDialog() override;
    /// Builds the box, hidden.
    bool init() override;

    /// Shows `text` in the box (top left, 20 points in).
    virtual void setLabel(const std::string& text);
    /// Shows a coin prize of `coins` above the Yes button.
    virtual void setPrize(int coins);
    virtual void hidePrize();
    /// Shows a smiley count of `smileys` above the Yes button.
    virtual void setSmileyCount(int smileys);
    virtual void hideSmiley();
    /// Yes or OK: the delegate's `onYes`, then `hide()`.
    virtual void onYes(engine::Ref* sender);
    /// No: the delegate's `onNo`, then `hide()`.
    virtual void onNo(engine::Ref* sender);
    virtual void hide();
    /// Pops in from scale 0 (again, when already open).
    virtual void show();
    virtual void setStyle(YesNoStyle style);
    virtual YesNoDialogDelegate* getDelegate() { return delegate_; }
    virtual void setDelegate(YesNoDialogDelegate* delegate) { delegate_ = delegate; }
    virtual void showRateStars();
    virtual void hideRateStars();
    /// Shows the picture of feature `index` (0 rocket kick, 1 bullet time)
    /// above the OK button.
    virtual void showFeature(int index);
    virtual void hideFeature();
    /// Style `style` with no feature, prize, stars or smileys, and data 0.
    virtual void resetStyle(YesNoStyle style);
    virtual int getData() { return data_; }
    virtual void setData(int data) { data_ = data; }
    virtual bool isDialogShown() { return shown_; }
    virtual void setDialogShown(bool shown) { shown_ = shown; }

    /// The text shown.
    const std::string& getLabel() const;
    YesNoStyle getStyle() const { return style_; }
    engine::LabelTTF* getTextLabel() const { return text_; }
    engine::Sprite* getBackground() const { return background_; }
    engine::Sprite* getFeaturePicture() const { return featurePicture_; }
    engine::Sprite* getRatingStars() const { return ratingStars_; }
    CoinCount* getPrize() const { return prize_; }
    CoinCount* getSmileyCount() const { return smileyCount_; }
    ScaleImageMenuItem* getYesItem() const { return yesItem_; }
    ScaleImageMenuItem* getNoItem() const { return noItem_; }
    ScaleImageMenuItem* getOkItem() const { return okItem_; }
    engine::Modal* getModal() const { return modal_; }

private:
    void placeAboveYes(engine::Node* extra);
    /// The Back key: No for Yes/No, OK for the one-button style.
    void answerBackKey();

    YesNoDialogDelegate* delegate_ = nullptr;
    int data_ = 0;
    bool shown_ = false;
    YesNoStyle style_ = kStyleYesNo;
    engine::Sprite* featurePicture_ = nullptr;
    engine::Sprite* ratingStars_ = nullptr;
    engine::Sprite* background_ = nullptr;
    CoinCount* smileyCount_ = nullptr;
    CoinCount* prize_ = nullptr;
    ScaleImageMenuItem* yesItem_ = nullptr;
    ScaleImageMenuItem* noItem_ = nullptr;
    ScaleImageMenuItem* okItem_ = nullptr;
    engine::LabelTTF* text_ = nullptr;
    engine::Modal* modal_ = nullptr;
};
