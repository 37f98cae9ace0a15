#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Director;
}

/// Fits the 320 × 480 design to the director's current frame and picks the
/// picture set, as every program does at start (and again when its window
/// changes size).
///
/// - Frames as wide as 2:3 or wider (tablets, 320 × 480 itself) keep the
///   320 × 480 design and fill the frame: the aspect ratio is kept and what
///   does not fit, the top and bottom, is cut off.
/// - Taller frames (today's phones, 9:16 to 9:20) show the whole 320-point
///   width: the design grows in height to the frame's shape, so the play
///   field stays 320 points wide and the extra height is visible.
/// - Frames wider than 320 pixels take the "hd" pictures at content scale
///   factor 2; others the normal set at 1.
///
/// Screens place their nodes from the visible size and origin, so a screen
/// built after this call fits the frame. Main thread.
void applyDesignResolutionPolicy(engine::Director* director);

/// The picture set `applyDesignResolutionPolicy` picks for a frame
/// `widthPixels` wide: "hd" for frames wider than 320 pixels, else "" (the
/// normal set at the resources' root).
const char* pictureDirectoryForFrame(float widthPixels);

/// The frame changed size during the run (a window resized, a recording of
/// one replayed): sets the new frame size and fits the design resolution to
/// it again. The pictures already loaded are of the set chosen at start, so
/// that set and its scale factor stay. The main menu or shop showing is
/// built again for the new shape (see `Director::onFrameResized`). Main thread.
void refitDesignResolution(engine::Director* director, float widthPixels, float heightPixels);

/// The design resolution `applyDesignResolutionPolicy` sets for a frame of
/// the given pixel size: 320 × 480, or 320 wide and as high as the frame's
/// shape asks on frames taller than 2:3.
engine::Size designResolutionForFrame(const engine::Size& framePixels);

/// Reads a frame size written "WxH" in whole pixels, each from 16 to 8192
/// (the programs' --size option); false, leaving both untouched, for
/// anything else.
bool parseFrameSize(const char* text, int& width, int& height);
