#pragma once

#include <cairo.h>

#include <string>

#include "tools/assetgen/Color.h"
#include "tools/assetgen/ResourceTable.h"

namespace skykick::assetgen {

class FontLibrary;

/// A transparent ARGB drawing surface whose user units are design points: a
/// picture drawn once appears at 1x or 2x pixel size by the scale given.
/// Owns the cairo surface and context.
class Canvas {
public:
    /// width and height in points; scale = pixels per point (1 or 2).
    Canvas(int widthPt, int heightPt, int scale, const FontLibrary* fonts);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    double width() const { return width_; }
    double height() const { return height_; }
    int scale() const { return scale_; }

    /// Writes the surface as a PNG file; false (with a message) on failure.
    bool writePng(const std::string& path) const;

    // Paths (they replace the current path).
    void roundedRect(double x, double y, double w, double h, double radius);
    void circle(double cx, double cy, double radius);
    void star(double cx, double cy, double outer, double inner, int points,
              double rotationDeg = -90);

    // Painting helpers; they keep the current path unless said otherwise.
    void setColor(const Color& c);
    /// Fills the current path with a vertical gradient from top (at y0) to bottom (at y1).
    void fillVertical(const Color& top, const Color& bottom, double y0, double y1);
    /// Fills the current path with a radial gradient centred at (cx, cy).
    void fillRadial(double cx, double cy, double radius, const Color& inner, const Color& outer,
                    double innerStop = 0.0);
    void fill(const Color& c);
    void stroke(const Color& c, double lineWidth);
    /// A soft white gloss over the upper part of a rounded rectangle.
    void gloss(double x, double y, double w, double h, double radius, double strength = 0.45);

    /// A glossy rounded button body with a darker base below it (no text).
    void buttonBody(double x, double y, double w, double h, const Color& base, double radius);

    /// Text with an outline, its ink box centred on (cx, cy). size in points.
    void label(const std::string& text, FontRole role, double size, double cx, double cy,
               const Color& fill, const Color& outline, double outlineWidth);
    /// The advance width of text in points.
    double textWidth(const std::string& text, FontRole role, double size);

private:
    void selectFont(FontRole role, double size);

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    double width_;
    double height_;
    int scale_;
    const FontLibrary* fonts_;
};

}  // namespace skykick::assetgen
