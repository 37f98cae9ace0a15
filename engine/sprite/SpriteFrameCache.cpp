/*
 * Turns atlas files into frames kept by name, and remembers the files and names that failed. A
 * load reads the plist, finds the picture unless the caller gave one, divides the atlas's pixel
 * values by the content scale factor and stores the frames through addSpriteFrame. The map keeps a
 * reference to a frame until it is replaced or removeSpriteFrames runs. A plist ends up in either
 * the loaded or the unusable set, and both block another read until removeSpriteFrames empties
 * them.
 */
#include "engine/sprite/SpriteFrameCache.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprite/AtlasReader.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

namespace {

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A picture name from inside an atlas must stay next to the atlas.
bool isPlainRelativeName(const std::string& name) {
    // An empty name fails too, which sends the loader to the name derived from the plist.
    return !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, nullptr);
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    // An atlas that failed once is not read or logged again.
    if (loadedFiles_.count(plist) || unusableFiles_.count(plist)) return 0;
    FileUtils* files = FileUtils::getInstance();
    std::vector<unsigned char> data;
    if (!files->readFileQuietly(files->fullPathForFilename(plist), data)) {
        unusableFiles_.insert(plist);
        logWarning("SpriteFrameCache: cannot read atlas %s; its frames are drawn as nothing", plist.c_str());
        return 0;
    }
    AtlasReader atlas;
    std::string error;
    if (!atlas.read(reinterpret_cast<const char*>(data.data()), data.size(), &error)) {
        unusableFiles_.insert(plist);
        logWarning("SpriteFrameCache: atlas %s is damaged (%s); its frames are drawn as nothing", plist.c_str(),
            error.c_str());
        return 0;
    }
    if (atlas.skippedFrames > 0)
        logWarning("SpriteFrameCache: %d unusable frames skipped in %s", atlas.skippedFrames, plist.c_str());
    if (!texture) {
        std::string picture;
        if (isPlainRelativeName(atlas.textureFileName)) {
            picture = directoryOf(plist) + atlas.textureFileName;
        } else {
            // The dot counts only when no slash follows it: "ui/items.plist" becomes
            // "ui/items.png", while "ui.v2/items" keeps its directory and becomes
            // "ui.v2/items.png".
            picture = plist;
            size_t dot = picture.find_last_of('.');
            if (dot != std::string::npos && picture.find('/', dot) == std::string::npos) picture.erase(dot);
            picture += ".png";
        }
        // A picture that cannot be loaded was logged by the texture cache.
        texture = TextureCache::getInstance()->addImage(picture);
        if (!texture) {
            unusableFiles_.insert(plist);
            return 0;
        }
    }
    // The atlas is in pixels of its picture; frames are in points.
    float scale = Director::getInstance()->getContentScaleFactor();
    int added = 0;
    for (const AtlasReader::Frame& f : atlas.frames) {
        // With a scale factor of 2, a 64 by 32 pixel rectangle becomes 32 by 16 points.
        Rect rect(f.rect.origin / scale, f.rect.size / scale);
        SpriteFrame* frame = SpriteFrame::create(texture, rect, f.rotated, f.offset / scale, f.sourceSize / scale);
        addSpriteFrame(frame, f.name);
        ++added;
    }
    loadedFiles_.insert(plist);
    return added;
}

// Uses find because operator[] would add a null entry, which removeSpriteFrames would then try to
// release.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::noteMissingFrame(const std::string& name) {
    if (missingFrames_.insert(name).second) logWarning("SpriteFrameCache: no sprite frame %s", name.c_str());
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // The slot is a reference into the map, so assignRetained changes the stored pointer itself.
    // Null frames are turned away first, or this lookup would leave an empty entry behind.
    SpriteFrame*& slot = frames_[name];
    assignRetained(slot, frame);
}

// The map holds raw pointers, so its references are given up before it is cleared. Emptying the
// other sets lets failed atlases be tried again and missing names be logged again.
void SpriteFrameCache::removeSpriteFrames() {
    for (auto& entry : frames_) entry.second->release();
    frames_.clear();
    loadedFiles_.clear();
    unusableFiles_.clear();
    missingFrames_.clear();
}

}  // namespace engine
