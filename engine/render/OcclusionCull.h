#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/OpacityMap.h"

namespace engine {

class GLProgram;

/// What one command paints opaquely, judged before it joins a batch.
struct CommandOpacity {
    /// Every fragment the command writes is opaque and replaces what lies
    /// below, so it looks the same with blending off.
    bool opaque = false;
    /// `hidden` holds: a world rectangle the command paints wholly opaque.
    bool hides = false;
    Rect hidden;
    /// Each texel lands on exactly one pixel (an axis-aligned quad at one
    /// texel a pixel, on whole pixels): nearest filtering samples the same
    /// colours as linear, at a fraction of the work.
    bool exactTexels = false;
    /// Opaque and large enough to be worth a batch of its own, drawn with
    /// blending off, rather than joining see-through neighbours.
    bool opaqueLayer = false;

    /// An axis-aligned quad of a texture mapped along its sides, partly in
    /// the view: its part inside the view (world edges and the texture
    /// coordinates there), and the texels a linear filter reads for it.
    struct Seen {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float uAtX0 = 0, uAtX1 = 0, vAtY0 = 0, vAtY1 = 0;
    };
    bool inView = false;
    Seen seen;
    OpacityMap::Box footprint;
};

/// How world points map to pixels of the current target.
struct PixelGrid {
    float scaleX = 1.f, scaleY = 1.f;
    float originX = 0.f, originY = 0.f;
};

/// Saves filling pixels that cannot be seen. Before a flush it drops every
/// pending command that lies wholly under the opaque parts of later ones
/// (painter's order: nothing drawn earlier shows through), and marks the
/// batches whose every command is opaque (`DrawCommand::opaque`: a backend
/// draws them with blending off) and those whose every texel lands on one
/// pixel (`DrawCommand::exactTexels`: sampled nearest). It also tells whether one opaque command
/// covers the whole target, so the frame's clear can be left out.
///
/// Only one-quad commands (sprites, repeated pictures) are judged: an
/// axis-aligned quad of the engine's default program under premultiplied or
/// straight alpha, with opaque vertex colours, at global alpha 1, over a part
/// of its texture that `OpacityMap` knows to be opaque. Every other command
/// is simply kept. The frame looks as if nothing were dropped. Main thread.
class OcclusionCull {
public:
    /// The facts of `command`, drawn with `program` (its own or the default
    /// one, `defaultProgram`) at `globalAlpha` onto `grid`; `view` is the
    /// target's world rectangle.
    static CommandOpacity judge(const DrawCommand& command, const GLProgram* program,
                                const GLProgram* defaultProgram, float globalAlpha, const PixelGrid& grid,
                                const Rect& view);

    /// Remembers where a judged command went (`DrawBatcher::lastPlacement`).
    void note(const DrawBatcher::Placement& placement, const CommandOpacity& facts);

    /// Drops from `batcher` what the noted commands hide (wholly under one
    /// later opaque rectangle, or under several that together cover it in
    /// slabs, such as the sky above the ground) and marks its opaque
    /// batches, then forgets the notes. `view` is the target's world
    /// rectangle, `grid` its pixels. True when opaque commands cover all of
    /// `view`.
    bool apply(DrawBatcher& batcher, const Rect& view, const PixelGrid& grid);

    void clear() { notes_.clear(); }

private:
    struct Note {
        DrawBatcher::Placement placement;
        CommandOpacity facts;
        bool dropped = false;
    };
    std::vector<Note> notes_;
    std::vector<Rect> hiders_;
    std::vector<char> batchOpaque_, batchExact_;
};

}  // namespace engine
