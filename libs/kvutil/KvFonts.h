#pragma once

#include <map>
#include <string>

#include "libs/kvutil/KvFont.h"

/// A table of TrueType fonts by small integer id, with a default font for
/// ids that were never registered. Main thread.
class KvFonts {
public:
    /// A process-wide table made on first use (the game keeps its own in `Style`).
    static KvFonts* sharedFonts();

    /// An empty table whose default font is "Thonburi".
    KvFonts();
    virtual ~KvFonts();

    /// The font file registered under `id`; for an unknown id the assertion
    /// box is shown and the default font's file is answered.
    virtual std::string getFont(int id);
    /// Registers `font` under `id`, replacing what was there.
    virtual void addFont(int id, const KvFont& font);
    virtual KvFont getDefaultFont() const;
    virtual void setDefaultFont(KvFont font);

private:
    KvFont defaultFont_;
    std::map<int, KvFont> fonts_;
};
