#pragma once

class KvDrawing;

/// Told when a drawing's replay animation ends.
class KvDrawingAnimationDelegate {
public:
    virtual ~KvDrawingAnimationDelegate() = default;
    virtual void onDrawingAnimationOver(KvDrawing* drawing) = 0;
};
