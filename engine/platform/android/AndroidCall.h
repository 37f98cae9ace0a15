#pragma once

#include <string>

#include "engine/platform/InputEvent.h"

namespace engine {

/// One call of the Android application layer into the engine, held in the
/// queue until the drawing thread applies it at the start of its next frame.
struct AndroidCall {
    enum class Kind {
        Start,
        SurfaceCreated,
        SurfaceChanged,
        SurfaceLost,
        Input,
        Pause,
        Resume,
        LowMemory
    };
    Kind kind = Kind::Input;
    /// The surface in pixels (Start, SurfaceChanged).
    int width = 0;
    int height = 0;
    /// Start only: the writable files directory, the resources directory and
    /// the device language ("en").
    std::string filesDir;
    std::string resourcesDir;
    std::string language;
    /// Input only. A touch's point is still in surface pixels (origin top
    /// left, y down): the drawing thread turns it into design points.
    InputEvent input;
};

}  // namespace engine
