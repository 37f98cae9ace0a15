#include "engine/sprite/DesignSizes.h"

namespace engine {

DesignSizes* DesignSizes::getInstance() {
    static DesignSizes* instance = new DesignSizes();
    return instance;
}

const Size* DesignSizes::find(const std::string& name) const {
    // Names are given bare; a sprite may ask with a folder ("hd/ball.png").
    auto it = sizes_.find(name);
    if (it == sizes_.end()) {
        size_t slash = name.find_last_of('/');
        if (slash != std::string::npos) it = sizes_.find(name.substr(slash + 1));
    }
    return it == sizes_.end() ? nullptr : &it->second;
}

}  // namespace engine
