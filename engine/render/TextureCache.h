#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Prefetch.h"
#include "engine/render/PictureLoad.h"

namespace engine {

class Texture2D;

/// Reads a picture file (a full path to a PNG) into premultiplied RGBA, top
/// row first, from its fast file when there is a usable one (PictureLoad);
/// false and one log line when it cannot.
bool decodePictureFile(const std::string& path, std::vector<uint8_t>& rgba, int& width,
                       int& height);

/// Pictures loaded once and kept, by resource name. Loads PNG files through
/// FileUtils (so the "hd" directory is searched first). Works the same with
/// both backends: the null backend gets the decoded sizes but no GL objects.
/// A process-wide singleton; main thread.
class TextureCache {
public:
    static TextureCache* getInstance();

    /// The texture of the picture `file` (a resource name or path), loaded
    /// and kept on first use; nullptr when the file is missing or not a
    /// readable PNG, logged the first time only (the file is not read again
    /// until `removeAllTextures`). Not retained for the caller. For a picture
    /// packed into a sheet (PictureSheets) this is the sheet's texture;
    /// `Sprite::create(file)` shows just its piece.
    Texture2D* addImage(const std::string& file);
    /// Adds every picture of `files` as `addImage` does, in their order, but
    /// decodes those not yet loaded on several threads at once (files are
    /// read and textures made on the calling thread). What a failure logs
    /// and leaves is as with `addImage`.
    void addImages(const std::vector<std::string>& files);
    /// Starts loading the pictures of `files` not yet loaded on helper
    /// threads, earliest first, ahead of their `addImage`/`addImages` (which
    /// then take the result, waiting for it if needed, and log what went
    /// wrong then). Resolves names with the search path as it stands, so
    /// call it once the picture set (the resource directory) is chosen.
    void prefetch(const std::vector<std::string>& files);
    /// The full path of each picture file `files` would load, in their
    /// order, each once: a sheet for a packed picture; none for one already
    /// loaded or known unusable. With the search path as it stands.
    std::vector<std::string> picturePaths(const std::vector<std::string>& files);
    /// Lets go of whatever `prefetch` loaded that was not added (a picture
    /// set that changed after all), waiting for its helpers.
    void endPrefetch();
    /// A texture already loaded under `file`, or nullptr.
    Texture2D* textureForKey(const std::string& file) const;
    /// Keeps `texture` under `key` (retained), replacing an old one.
    void addTexture(Texture2D* texture, const std::string& key);
    void removeTexture(Texture2D* texture);
    /// Releases the textures nothing but the cache holds (low memory); they
    /// load again from their files when next asked for. Returns how many.
    size_t removeUnusedTextures();
    /// Lets go of the decoded pixels of every picture a GLES2 backend has
    /// uploaded (the GL copy stays; a new context decodes the file again).
    /// Returns the bytes freed.
    size_t dropUploadedPixels();
    /// The same, and also the decoded pixels of pictures read from a file
    /// that no draw has uploaded yet: a GLES2 backend reads the file again
    /// at their first draw (the null backend never reads pixels). Returns
    /// the bytes freed.
    size_t dropFilePixels();
    /// Releases every texture (those still used elsewhere stay alive).
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

private:
    size_t dropPixelsOf(bool uploadedOnly);
    /// (file, key) of each picture of `files` that is not loaded (nor known
    /// unusable), sheets for packed pictures, each once.
    std::vector<std::pair<std::string, std::string>> filesToLoad(const std::vector<std::string>& files);
    Texture2D* keep(const std::string& file, const std::string& key, PictureLoad picture);
    Texture2D* keepDecoded(const std::string& file, const std::string& key, std::vector<uint8_t> rgba, int w,
                           int h);
    TextureCache() = default;
    std::string keyFor(const std::string& file) const;
    std::map<std::string, Texture2D*> textures_;
    std::set<std::string> unusable_;
    Prefetch<PictureLoad> prefetch_{&PictureLoad::loadMeasured};
};

}  // namespace engine
