#include "engine/render/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PictureSheets.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();
    return instance;
}

namespace {

// The pure part of decoding, safe on any thread: PNG bytes to premultiplied RGBA.
bool decodePng(const std::vector<unsigned char>& data, std::vector<uint8_t>& rgba, int& width, int& height,
               std::string& error) {
    Image image;
    if (!image.initWithPngData(data.data(), data.size(), &error)) return false;
    image.premultiplyAlpha();
    width = image.getWidth();
    height = image.getHeight();
    rgba = std::move(image.getData());
    return true;
}

void logUnreadable(const std::string& path) {
    logWarning("TextureCache: cannot read picture %s; it is drawn as nothing", path.c_str());
}

void logUndecodable(const std::string& path, const std::string& error) {
    logWarning("TextureCache: %s is not a usable PNG (%s); it is drawn as nothing", path.c_str(), error.c_str());
}

}  // namespace

bool decodePictureFile(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height) {
    std::vector<unsigned char> data;
    if (!FileUtils::getInstance()->readFileQuietly(path, data)) {
        logUnreadable(path);
        return false;
    }
    std::string error;
    if (!decodePng(data, rgba, width, height, error)) {
        logUndecodable(path, error);
        return false;
    }
    return true;
}

std::string TextureCache::keyFor(const std::string& file) const {
    return FileUtils::getInstance()->fullPathForFilename(file);
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    // A picture packed into a sheet is drawn from the sheet's texture.
    if (const PictureSheets::Piece* piece = PictureSheets::getInstance()->find(file)) return addImage(piece->sheet);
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
    return keepDecoded(file, key, std::move(rgba), w, h);
}

Texture2D* TextureCache::keepDecoded(const std::string& file, const std::string& key, std::vector<uint8_t> rgba,
                                     int w, int h) {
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

void TextureCache::addImages(const std::vector<std::string>& files) {
    struct Job {
        std::string file, key;
        std::vector<unsigned char> data;
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        bool read = false, decoded = false;
        std::string error;
    };
    std::vector<Job> jobs;
    for (const std::string& name : files) {
        const PictureSheets::Piece* piece = PictureSheets::getInstance()->find(name);
        const std::string& file = piece ? piece->sheet : name;
        if (file.empty()) continue;
        std::string key = keyFor(file);
        if (textures_.count(key) || unusable_.count(key)) continue;
        bool queued = false;
        for (const Job& j : jobs) queued = queued || j.key == key;
        if (queued) continue;
        Job job;
        job.file = file;
        job.key = key;
        job.read = FileUtils::getInstance()->readFileQuietly(key, job.data);
        jobs.push_back(std::move(job));
    }
    if (jobs.empty()) return;

    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            Job& j = jobs[i];
            if (j.read) j.decoded = decodePng(j.data, j.rgba, j.width, j.height, j.error);
            std::vector<unsigned char>().swap(j.data);
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min<size_t>(std::min(cores, 4u) - 1, jobs.size() - 1);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();

    for (Job& j : jobs) {
        if (!j.read) logUnreadable(j.key);
        else if (!j.decoded) logUndecodable(j.key, j.error);
        if (!j.decoded) {
            unusable_.insert(j.key);
            continue;
        }
        keepDecoded(j.file, j.key, std::move(j.rgba), j.width, j.height);
    }
}

Texture2D* TextureCache::textureForKey(const std::string& file) const {
    if (const PictureSheets::Piece* piece = PictureSheets::getInstance()->find(file))
        return textureForKey(piece->sheet);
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
    PictureSheets::getInstance()->reset();
    for (auto& entry : textures_) entry.second->release();
    textures_.clear();
    unusable_.clear();
}

}  // namespace engine
