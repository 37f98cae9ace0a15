#pragma once

#include <deque>
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class LabelTTF;
class LayerColor;
}  // namespace engine

/// A short text in a dark box near the bottom of the visible screen, over
/// every screen: it fades in, stays, and fades out. Texts posted while one
/// shows wait their turn. Lives in the overlay (KvOverlay). Main thread.
class KvToastNode : public engine::Node {
public:
    /// The toast of the overlay, made on first use.
    static KvToastNode* sharedToast();

    ENGINE_CREATE_FUNC(KvToastNode)
    bool init() override;
    void update(float dt) override;

    /// Shows `text` for `seconds` (fades included) once those before it are done.
    void post(const std::string& text, float seconds);

    /// The text on screen, empty when none.
    const std::string& getShownText() const { return shownText_; }

    static constexpr float kFadeSeconds = 0.3f;
    static constexpr int kTag = 0x70a57;

private:
    struct Pending {
        std::string text;
        float seconds;
    };
    void showNext();
    void setAlpha(float alpha);

    std::deque<Pending> pending_;
    std::string shownText_;
    float shownFor_ = 0.f;
    float showSeconds_ = 0.f;
    engine::LayerColor* box_ = nullptr;
    engine::LabelTTF* label_ = nullptr;
};
