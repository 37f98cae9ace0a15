#pragma once

#include <string>

#include "libs/kvutil/KvFonts.h"

/// Font id of the game's marker-pen TrueType face.
constexpr int kStyleFontMarkerFelt = 0;

/// The game's look: which TrueType font the screens use for a font id.
/// A process-wide singleton with its own font table. Main thread.
class Style {
public:
    /// The single style, made on first use and kept for the process.
    static Style* sharedStyle();

    Style();
    virtual ~Style();

    /// The font file for `id` (id 0: "fonts/markerfeltnormal.ttf").
    virtual std::string getFont(int id);

private:
    KvFonts fonts_;
};
