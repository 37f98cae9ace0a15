/*
 * Turns picture file names into image nodes and hands them to the sprite-based item's
 * initWithNormalImage, which makes them children and stores the callback.
 */
#include "engine/menu/MenuItemImage.h"

#include <new>

#include "engine/sprite/Sprite.h"

namespace engine {

namespace {
// The picture, or an empty sprite standing in for a missing one.
Node* imageFrom(const std::string& file) {
    // Null means no such image, so the item falls back to the normal one. A named file that yields
    // no sprite gets an empty one instead, which fills its slot and is shown in that state.
    if (file.empty()) return nullptr;
    Sprite* sprite = Sprite::create(file);
    return sprite ? sprite : Sprite::create();
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const MenuCallback& callback) {
    return create(normalFile, selectedFile, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile,
                                     const MenuCallback& callback) {
    MenuItemImage* item = new (std::nothrow) MenuItemImage();
    if (item && item->initWithFiles(normalFile, selectedFile, disabledFile, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, const MenuCallback& callback) {
    Node* normal = imageFrom(normalFile);
    // The normal image is the fallback for the other states and gives the item its size, so an
    // empty name still gets a sprite.
    if (!normal) normal = Sprite::create();
    return initWithNormalImage(normal, imageFrom(selectedFile), imageFrom(disabledFile), callback);
}

}  // namespace engine
