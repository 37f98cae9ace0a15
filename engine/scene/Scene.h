#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of a screen's node tree, sized to the design resolution and
/// anchored at its bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
