#pragma once

#include <string>

#include "engine/menu/MenuItem.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

/// The game's button: a picture with an optional text over a faint shadow,
/// shrinking to 0.9 while pressed. Tapping it calls the callback with the
/// item (the menu's behaviour). Colour and opacity go to the picture. The
/// picture and labels are children; the target is not retained. A picture
/// made without a text that is one of the button faces (ButtonFaces.h) gets
/// its word drawn over it in the player's language (a ButtonLabel child).
/// Main thread.
class ScaleImageMenuItem : public engine::MenuItem {
public:
    /// Tag of the press animation.
    static constexpr int kPressActionTag = 39;
    static constexpr float kDefaultActionDuration = 0.1f;
    /// Text size of a button made without a text.
    static constexpr float kDefaultFontSize = 10.f;

    /// A button of the picture file, without text (a missing picture gives an empty one).
    static ScaleImageMenuItem* create(const std::string& file, engine::Ref* target,
                                      const engine::MenuCallback& callback);
    /// A button of a ready sprite, without text.
    static ScaleImageMenuItem* create(engine::Sprite* image, engine::Ref* target,
                                      const engine::MenuCallback& callback);
    /// A button of the picture file with a TrueType text.
    static ScaleImageMenuItem* create(const std::string& file, const std::string& text,
                                      const std::string& fontName, float fontSize,
                                      engine::Ref* target, const engine::MenuCallback& callback);

    template <class T>
    static ScaleImageMenuItem* create(const std::string& file, T* target,
                                      void (T::*method)(engine::Ref*)) {
        return create(file, target, bindCallback(target, method));
    }
    template <class T>
    static ScaleImageMenuItem* create(engine::Sprite* image, T* target,
                                      void (T::*method)(engine::Ref*)) {
        return create(image, target, bindCallback(target, method));
    }
    template <class T>
    static ScaleImageMenuItem* create(const std::string& file, const std::string& text,
                                      const std::string& fontName, float fontSize, T* target,
                                      void (T::*method)(engine::Ref*)) {
        return create(file, text, fontName, fontSize, target, bindCallback(target, method));
    }

    using MenuItem::init;
    /// False only when the menu item fails or `image` is null.
    virtual bool init(const std::string& file, const std::string& text, const std::string& fontName,
                      float fontSize, engine::Ref* target, const engine::MenuCallback& callback);
    virtual bool init(engine::Sprite* image, const std::string& text, const std::string& fontName,
                      float fontSize, engine::Ref* target, const engine::MenuCallback& callback);
    /// Seconds of the press and release animation.
    virtual float getActionDuration();
    virtual void setActionDuration(float seconds);

    void setColor(const engine::Color3B& color) override;
    const engine::Color3B& getColor() const override;
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override;

    void selected() override;
    void unselected() override;

    engine::Sprite* getImage() const { return image_; }
    engine::LabelTTF* getLabel() const { return label_; }
    engine::LabelTTF* getShadow() const { return shadow_; }

private:
    void runPressAnimation(float scale);

    engine::Sprite* image_ = nullptr;
    float actionDuration_ = kDefaultActionDuration;
    engine::LabelTTF* shadow_ = nullptr;
    engine::LabelTTF* label_ = nullptr;
};
