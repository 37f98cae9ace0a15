#pragma once

#include <string>

#include "engine/menu/MenuItemSprite.h"

namespace engine {

/// A `MenuItemSprite` made from picture files. A picture that cannot be
/// loaded is logged by the texture cache and leaves an empty image, so the
/// item still exists but shows (and hits) nothing.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const MenuCallback& callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const MenuCallback& callback);
    template <class T>
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 T* target, void (T::*method)(Ref*)) {
        MenuItemImage* item = create(normalFile, selectedFile, bindCallback(target, method));
        if (item) item->target_ = target;
        return item;
    }

    /// Empty file names mean no selected / disabled image.
    virtual bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile, const MenuCallback& callback);
};

}  // namespace engine
