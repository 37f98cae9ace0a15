/*
 * Wraps a cairo image surface so that pictures can be drawn in points while the surface holds
 * points times scale pixels. Shape methods replace the current path, and the fill and stroke
 * methods keep it, so one shape can take several layers. The composite methods for gloss, buttons
 * and labels build on these and clear the path when they finish. Text needs the font library given
 * to the constructor, which is kept as a plain pointer and must outlive its use here.
 */
#include "tools/assetgen/Canvas.h"

#include <cmath>
#include <cstdio>

#include "tools/assetgen/FontLibrary.h"

namespace skykick::assetgen {

namespace {

void addStop(cairo_pattern_t* p, double offset, const Color& c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

}  // namespace

Canvas::Canvas(int widthPt, int heightPt, int scale, const FontLibrary* fonts)
    : width_(widthPt), height_(heightPt), scale_(scale), fonts_(fonts) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthPt * scale, heightPt * scale);
    cr_ = cairo_create(surface_);
    // From here on coordinates and line widths are in points: a canvas of 100 by 50 at scale 2 has
    // 200 by 100 pixels but is still drawn on as 100 by 50.
    cairo_scale(cr_, scale, scale);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Canvas::writePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(),
                     cairo_status_to_string(status));
        return false;
    }
    return true;
}

void Canvas::roundedRect(double x, double y, double w, double h, double r) {
    // A larger radius would make the corner arcs overlap. A 40 by 20 box asked for radius 15 gets
    // 10, which gives it fully round ends.
    r = std::fmin(r, std::fmin(w, h) / 2);
    cairo_new_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr_);
}

void Canvas::circle(double cx, double cy, double radius) {
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * M_PI);
    cairo_close_path(cr_);
}

void Canvas::star(double cx, double cy, double outer, double inner, int points,
                  double rotationDeg) {
    cairo_new_path(cr_);
    double start = rotationDeg * M_PI / 180;
    // Even steps are tips and odd steps are notches. Five points make ten corners 36 degrees
    // apart; a rotation of 0 puts the first tip to the right, and -90 puts it at the top, since y
    // grows downwards.
    for (int i = 0; i < points * 2; ++i) {
        double a = start + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr_, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr_, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr_);
}

void Canvas::setColor(const Color& c) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
}

// The gradient is tied to y0 and y1, not to the path's bounds; parts of the path beyond them take
// the nearer end colour.
void Canvas::fillVertical(const Color& top, const Color& bottom, double y0, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::fillRadial(double cx, double cy, double radius, const Color& inner, const Color& outer,
                        double innerStop) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    // Up to this fraction of the radius the inner colour is solid: with radius 50 and a stop of
    // 0.4, the blend begins 20 from the centre.
    addStop(p, innerStop, inner);
    addStop(p, 1, outer);
    cairo_set_source(cr_, p);
    cairo_fill_preserve(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::fill(const Color& c) {
    setColor(c);
    cairo_fill_preserve(cr_);
}

void Canvas::stroke(const Color& c, double lineWidth) {
    setColor(c);
    cairo_set_line_width(cr_, lineWidth);
    cairo_stroke_preserve(cr_);
}

// Lays a fading white sheen over the upper 48 percent of a box, inset by 2 on the sides and top.
// It discards the caller's path, which cairo's save and restore do not cover, so it has to come
// after the box's own fills and strokes.
void Canvas::gloss(double x, double y, double w, double h, double radius, double strength) {
    cairo_save(cr_);
    roundedRect(x + 2, y + 2, w - 4, h * 0.48, std::fmax(radius - 2, 1));
    fillVertical(Color{1, 1, 1, strength}, Color{1, 1, 1, 0.04}, y + 2, y + 2 + h * 0.48);
    cairo_new_path(cr_);
    cairo_restore(cr_);
}

void Canvas::buttonBody(double x, double y, double w, double h, const Color& base, double radius) {
    // The lower edge is 8 percent of the height but at least 3: a height of 60 gives 4.8, a height
    // of 30 gives 3. The face is shortened by this depth plus 1, so that base and shadow show
    // below it within the given height.
    const double depth = std::fmax(3, h * 0.08);
    // Soft drop shadow, then the darker base that makes the button look raised.
    roundedRect(x + 1, y + depth + 1, w - 2, h - depth - 1, radius);
    fill(Color{0, 0, 0, 0.25});
    roundedRect(x, y + depth, w, h - depth - 1, radius);
    fill(base.shade(-0.45));
    roundedRect(x, y, w, h - depth - 1, radius);
    fillVertical(base.shade(0.25), base.shade(-0.1), y, y + h - depth);
    stroke(base.shade(-0.5), 1.5);
    cairo_new_path(cr_);
    gloss(x, y, w, h - depth - 1, radius);
}

void Canvas::selectFont(FontRole role, double size) {
    cairo_set_font_face(cr_, fonts_->cairoFace(role));
    cairo_set_font_size(cr_, size);
}

// Returns the advance, not the ink width, so trailing spaces count. The chosen font stays selected
// on the context afterwards.
double Canvas::textWidth(const std::string& text, FontRole role, double size) {
    selectFont(role, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, text.c_str(), &ext);
    return ext.x_advance;
}

void Canvas::label(const std::string& text, FontRole role, double size, double cx, double cy,
                   const Color& fillColor, const Color& outline, double outlineWidth) {
    cairo_save(cr_);
    selectFont(role, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, text.c_str(), &ext);
    // Centres the ink itself rather than the advance or the baseline. With a bearing of 2 and a
    // width of 40 around cx 100, the pen starts at 78 and the ink runs from 80 to 120.
    double x = cx - (ext.x_bearing + ext.width / 2);
    double y = cy - (ext.y_bearing + ext.height / 2);
    cairo_new_path(cr_);
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, text.c_str());
    // Drawn before the fill, which then hides the inner half of the doubled stroke and leaves the
    // letters at full weight.
    if (outlineWidth > 0) stroke(outline, outlineWidth * 2);
    fill(fillColor);
    cairo_new_path(cr_);
    cairo_restore(cr_);
}

}  // namespace skykick::assetgen
