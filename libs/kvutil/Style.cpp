/*
 * Hands out font files by id from a table that the constructor fills with its one entry.
 */
#include "libs/kvutil/Style.h"

Style* Style::sharedStyle() {
    static Style* const style = new Style();
    return style;
}

Style::Style() {
    fonts_.addFont(kStyleFontMarkerFelt, KvFont("fonts/markerfeltnormal.ttf", "MarkerFelt-Wide"));
}

Style::~Style() = default;

std::string Style::getFont(int id) {
    return fonts_.getFont(id);
}
