#pragma once

#include "engine/base/Ref.h"

class KvLine;

/// Changes the widths of a line's points after they are added. The line
/// calls `refresh` after every added point and at its end, and `update` on
/// each per-frame step of its drawing while it is the active element.
/// Reference counted; the line holds a reference. Main thread only.
class KvLineDynamics : public engine::Ref {
public:
    using engine::Ref::update;

    /// Recomputes the widths of the line's points and re-meshes what changed.
    virtual void refresh(KvLine* line) = 0;
    /// Per-frame step with the elapsed seconds; the base does nothing.
    virtual void update(float dt, KvLine* line);

protected:
    KvLineDynamics() = default;
};
