#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Renderer;
class Sprite;
class Texture2D;

/// A texture nodes can be drawn into, and saved as a picture: JPEG into the
/// writable directory (the game's "screenshot.jpg"). Size in points; the
/// texture has size × content scale factor pixels. It draws through the
/// Director's renderer; with the null backend the picture is the clear colour.
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    virtual bool initWithSize(int width, int height);

    /// Starts drawing into the texture (cleared to `clear`).
    bool begin(const Color4F& clear = Color4F(0.f, 0.f, 0.f, 0.f));
    void end();
    /// Draws `node` (and its children) into the texture in its own parent space.
    void renderNode(Node* node);

    Texture2D* getTexture() const { return texture_; }
    /// The sprite that shows the texture (a child of this node).
    Sprite* getSprite() const { return sprite_; }

    /// Saves the texture into the writable directory as `fileName` (JPEG
    /// for ".jpg"/".jpeg", else PNG). False when no renderer or the write fails.
    bool saveToFile(const std::string& fileName);

private:
    Texture2D* texture_ = nullptr;
    Sprite* sprite_ = nullptr;
    Renderer* active_ = nullptr;
    Size pointSize_;
};

}  // namespace engine
