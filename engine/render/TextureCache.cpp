/*
 * Loads pictures and keeps their textures by full path, remembering paths that failed so that they
 * are not tried again until the cache is emptied. A request is mapped to its sheet if the picture
 * is packed, then to a full path, then looked up, and only after that taken from the prefetch or
 * decoded. Decoding may run on several threads, but textures are made and the maps changed on the
 * calling thread. The map holds a reference for each entry, and separate calls give up whole
 * textures or just their decoded pixels to save memory.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PictureLoad.h"
#include "engine/render/PictureSheets.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();
    return instance;
}

// The outputs are written only on success, so after a failure the caller's values are as they
// were.
bool decodePictureFile(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height) {
    PictureLoad picture = PictureLoad::load(path);
    picture.logProblems(path);
    if (!picture.usable) return false;
    rgba = std::move(picture.rgba);
    width = picture.width;
    height = picture.height;
    return true;
}

// Names that resolve to the same file share one entry; the result depends on the search path at
// the time of the call.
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

    // Prefetched results are filed under the same full path as this key, because prefetch passes
    // on the paths from picturePaths.
    PictureLoad picture = prefetch_.has(key) ? prefetch_.take(key) : PictureLoad::loadMeasured(key);
    return keep(file, key, std::move(picture));
}

// The last step of both addImage and addImages, run on the calling thread, so the log and the maps
// need no lock.
Texture2D* TextureCache::keep(const std::string& file, const std::string& key, PictureLoad picture) {
    picture.logProblems(key);
    if (!picture.usable) {
        unusable_.insert(key);
        return nullptr;
    }
    Texture2D* texture = keepDecoded(file, key, std::move(picture.rgba), picture.width, picture.height);
    // A map measured during loading spares the texture from scanning its pixels when the opacity
    // is first asked for.
    if (texture && picture.opacity) texture->setOpacityMap(std::move(picture.opacity));
    return texture;
}

Texture2D* TextureCache::keepDecoded(const std::string& file, const std::string& key, std::vector<uint8_t> rgba,
                                     int w, int h) {
    Texture2D* texture = Texture2D::createWithPixels(std::move(rgba), w, h);
    if (!texture) {
        unusable_.insert(key);
        logWarning("TextureCache: %s has an unusable size %dx%d; it is drawn as nothing", file.c_str(), w, h);
        return nullptr;
    }
    // The full path rather than the requested name, so a later reload reads the same file even if
    // the search path has changed.
    texture->setSourceFile(key);
    // A sheet's white square, at its middle.
    if (const Rect* white = PictureSheets::getInstance()->whiteSquareOf(file)) {
        // The square is in points and a texture coordinate is a fraction of the pixel size: a
        // middle at 10 points, with scale 2 and a sheet 200 pixels wide, gives 10 * 2 / 200 = 0.1.
        const float scale = Director::getInstance()->getContentScaleFactor();
        texture->setWhiteTexel(Tex2F(white->getMidX() * scale / float(w), white->getMidY() * scale / float(h)));
    }
    addTexture(texture, key);
    return texture;
}

std::vector<std::pair<std::string, std::string>> TextureCache::filesToLoad(
    const std::vector<std::string>& files) {
    std::vector<std::pair<std::string, std::string>> toLoad;
    for (const std::string& name : files) {
        const PictureSheets::Piece* piece = PictureSheets::getInstance()->find(name);
        const std::string& file = piece ? piece->sheet : name;
        if (file.empty()) continue;
        std::string key = keyFor(file);
        if (textures_.count(key) || unusable_.count(key)) continue;
        // Compared by full path, so several pieces of one sheet, or two names for one file, lead
        // to a single load.
        bool listed = false;
        for (const auto& entry : toLoad) listed = listed || entry.second == key;
        if (!listed) toLoad.emplace_back(file, std::move(key));
    }
    return toLoad;
}

namespace {
unsigned helperThreads() {
    // hardware_concurrency may return 0 when the number is unknown, which counts as one core here;
    // 8 cores give 4.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(cores, 4u);
}
}  // namespace

void TextureCache::addImages(const std::vector<std::string>& files) {
    const std::vector<std::pair<std::string, std::string>> toLoad = filesToLoad(files);
    if (toLoad.empty()) return;
    // Sized before the threads start, so each load has its own element and the threads can write
    // without a lock.
    std::vector<PictureLoad> loads(toLoad.size());
    std::vector<bool> prefetched(toLoad.size());
    std::vector<size_t> ownLoads;
    for (size_t i = 0; i < toLoad.size(); ++i) {
        // Noted before anything is taken, so the last loop knows which results come from the
        // prefetch.
        prefetched[i] = prefetch_.has(toLoad[i].second);
        if (!prefetched[i]) ownLoads.push_back(i);
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each next++ gives an index to one thread only, so a thread that finishes early goes on
        // with the next file.
        for (size_t n = next++; n < ownLoads.size(); n = next++)
            loads[ownLoads[n]] = PictureLoad::loadMeasured(toLoad[ownLoads[n]].second);
    };
    // Only what was not prefetched needs threads of its own.
    const size_t helpers = ownLoads.empty() ? 0 : std::min<size_t>(helperThreads() - 1, ownLoads.size() - 1);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    // The calling thread decodes too: with 4 threads allowed and 3 files to read, min(3, 2) = 2
    // helpers join it.
    work();
    for (std::thread& t : threads) t.join();

    // The threads are joined, so their results are complete; textures are now made one by one in
    // the order the files were asked for.
    for (size_t i = 0; i < toLoad.size(); ++i) {
        if (prefetched[i]) loads[i] = prefetch_.take(toLoad[i].second);
        keep(toLoad[i].first, toLoad[i].second, std::move(loads[i]));
    }
}

std::vector<std::string> TextureCache::picturePaths(const std::vector<std::string>& files) {
    std::vector<std::string> paths;
    for (auto& entry : filesToLoad(files)) paths.push_back(std::move(entry.second));
    return paths;
}

void TextureCache::prefetch(const std::vector<std::string>& files) {
    prefetch_.start(picturePaths(files), helperThreads());
}

void TextureCache::endPrefetch() { prefetch_.finish(); }

Texture2D* TextureCache::textureForKey(const std::string& file) const {
    if (const PictureSheets::Piece* piece = PictureSheets::getInstance()->find(file))
        return textureForKey(piece->sheet);
    auto it = textures_.find(keyFor(file));
    if (it != textures_.end()) return it->second;
    // The name as given is tried second, for textures that addTexture stored under a key that is
    // not a full path.
    auto direct = textures_.find(file);
    return direct == textures_.end() ? nullptr : direct->second;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture) return;
    Texture2D*& slot = textures_[key];
    assignRetained(slot, texture);
}

void TextureCache::removeTexture(Texture2D* texture) {
    // A texture may sit under several keys, each with its own reference, so the loop goes through
    // the whole map and releases once for each entry.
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
        // A count of 1 is the map's own reference, so the release destroys the texture, which
        // posts any GL name for its renderer to delete.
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

size_t TextureCache::dropUploadedPixels() { return dropPixelsOf(true); }

size_t TextureCache::dropFilePixels() { return dropPixelsOf(false); }

size_t TextureCache::dropPixelsOf(bool uploadedOnly) {
    size_t freed = 0;
    for (auto& entry : textures_) {
        Texture2D* texture = entry.second;
        // Measured before the drop, which empties the vector. A texture changed since its upload
        // passes neither test below and keeps its pixels, since they hold changes that GL does not
        // have yet.
        size_t bytes = texture->getPixels().size();
        bool uploaded = texture->getName() != 0 && !texture->isPixelsDirty();
        // Not uploaded yet: its pixels are still the file's.
        bool asRead = texture->getName() == 0;
        if ((uploaded || (!uploadedOnly && asRead)) && bytes > 0 && texture->dropPixels()) freed += bytes;
    }
    return freed;
}

void TextureCache::removeAllTextures() {
    // Prefetched pictures nobody asked for yet go as well, so later requests read their files
    // afresh.
    prefetch_.finish();
    PictureSheets::getInstance()->reset();
    for (auto& entry : textures_) entry.second->release();
    textures_.clear();
    // Files that failed get another chance, for instance after the search path has changed.
    unusable_.clear();
}

}  // namespace engine
