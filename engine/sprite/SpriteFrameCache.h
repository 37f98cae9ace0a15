#pragma once

#include <map>
#include <set>
#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

/// Sprite frames by name, loaded from property-list atlases ("items.plist",
/// its frames cut from "items.png"). A process-wide singleton; main thread.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    /// Loads every frame of the atlas `plist`; the picture is the one the
    /// atlas names in its metadata, else the plist's name with ".png". A
    /// missing or damaged atlas or picture is logged once and adds nothing.
    /// Returns the number of frames added. Loading a file again is a no-op.
    int addSpriteFramesWithFile(const std::string& plist);
    /// Same, with the picture given.
    int addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);

    /// The frame named `name` (e.g. "coin-small.png"), or nullptr. Not retained.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    /// Logs, the first time only, that the frame `name` was asked for and
    /// is not there.
    void noteMissingFrame(const std::string& name);
    /// Keeps `frame` under `name` (retained), replacing an old one.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrames();
    size_t getFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::map<std::string, SpriteFrame*> frames_;
    std::set<std::string> loadedFiles_;
    std::set<std::string> unusableFiles_;
    std::set<std::string> missingFrames_;
};

}  // namespace engine
