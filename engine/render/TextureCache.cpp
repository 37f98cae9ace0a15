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

bool decodePictureFile(const std::string& path, std::vector<uint8_t>& rgba, int& width,
                       int& height) {
    std::vector<unsigned char> data;
    if (!FileUtils::getInstance()->readFileQuietly(path, data)) {
        logWarning("TextureCache: cannot read picture %s; it is drawn as nothing", path.c_str());
        return false;
    }
    Image image;
    std::string error;
    if (!image.initWithPngData(data.data(), data.size(), &error)) {
        logWarning("TextureCache: %s is not a usable PNG (%s); it is drawn as nothing",
                   path.c_str(), error.c_str());
        return false;
    }
    image.premultiplyAlpha();
    width = image.getWidth();
    height = image.getHeight();
    rgba = std::move(image.getData());
    return true;
}

std::string TextureCache::keyFor(const std::string& file) const {
    return FileUtils::getInstance()->fullPathForFilename(file);
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    std::string key = keyFor(file);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    // A picture that failed once is not read again (nor logged again): the
    // game asks for it every time it builds a screen.
    if (unusable_.count(key)) return nullptr;

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!decodePictureFile(key, rgba, w, h)) {
        unusable_.insert(key);
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithPixels(std::move(rgba), w, h);
    if (!texture) {
        unusable_.insert(key);
        logWarning("TextureCache: %s has an unusable size %dx%d; it is drawn as nothing", file.c_str(), w, h);
        return nullptr;
    }
    texture->setSourceFile(key);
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

size_t TextureCache::removeUnusedTextures() {
    size_t removed = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

size_t TextureCache::dropUploadedPixels() {
    size_t freed = 0;
    for (auto& entry : textures_) {
        Texture2D* texture = entry.second;
        size_t bytes = texture->getPixels().size();
        bool uploaded = texture->getName() != 0 && !texture->isPixelsDirty();
        if (uploaded && bytes > 0 && texture->dropPixels()) freed += bytes;
    }
    return freed;
}

void TextureCache::removeAllTextures() {
    for (auto& entry : textures_) entry.second->release();
    textures_.clear();
    unusable_.clear();
}

}  // namespace engine
