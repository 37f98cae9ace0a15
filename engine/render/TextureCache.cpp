#include "engine/render/TextureCache.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();
    return instance;
}

std::string TextureCache::keyFor(const std::string& file) const {
    return FileUtils::getInstance()->fullPathForFilename(file);
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    std::string key = keyFor(file);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;

    std::vector<unsigned char> data;
    if (!FileUtils::getInstance()->getFileData(key, data)) {
        log("TextureCache: cannot read picture %s", file.c_str());
        return nullptr;
    }
    Image image;
    std::string error;
    if (!image.initWithPngData(data.data(), data.size(), &error)) {
        log("TextureCache: %s is not a usable PNG (%s)", file.c_str(), error.c_str());
        return nullptr;
    }
    image.premultiplyAlpha();
    int w = image.getWidth(), h = image.getHeight();
    Texture2D* texture = Texture2D::createWithPixels(std::move(image.getData()), w, h);
    if (!texture) {
        log("TextureCache: %s has an unusable size %dx%d", file.c_str(), w, h);
        return nullptr;
    }
    addTexture(texture, key);
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& file) const {
    auto it = textures_.find(keyFor(file));
    if (it != textures_.end()) return it->second;
    auto direct = textures_.find(file);
    return direct == textures_.end() ? nullptr : direct->second;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture) return;
    Texture2D*& slot = textures_[key];
    assignRetained(slot, texture);
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second == texture) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& entry : textures_) entry.second->release();
    textures_.clear();
}

}  // namespace engine
