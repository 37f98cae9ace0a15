/*
 * Draws the game's pictures in code, with cairo behind a Canvas. A table maps a file name to a
 * painter function, and the two public methods at the end look names up in it. A painter works
 * back to front, so later shapes cover the ends and edges of earlier ones, and shared motifs such
 * as the coin and the ball serve several pictures. The Canvas fill and stroke helpers leave the
 * current path in place, so a shape can be filled and then outlined; this is why cairo_new_path
 * appears before so many raw cairo calls.
 */
#include "tools/assetgen/PicturePainter.h"

#include <cmath>
#include <functional>
#include <map>

#include "Classes/screens/nodes/ButtonFaces.h"
#include "tools/assetgen/Canvas.h"

namespace skykick::assetgen {

namespace {

// One palette for the whole game: warm gold, a friendly sky blue, a dark plum
// ink for outlines and text borders.
constexpr Color kInk = Color::hex(0x2B2140);
constexpr Color kWhite = Color{1, 1, 1, 1};
constexpr Color kGold = Color::hex(0xFFC83D);
constexpr Color kGoldDark = Color::hex(0xC7851A);
constexpr Color kGoldDeep = Color::hex(0x8A5410);
constexpr Color kSkyTop = Color::hex(0x4AA8E8);  // where the background meets "day-to-space.png"
constexpr Color kHorizon = Color::hex(0xC6ECFF);
// paintDayToSpace fades out towards this colour at its top edge and paintStars fills its tile with
// it, so both follow a change made here.
constexpr Color kSpace = Color::hex(0x070A20);  // the star field's night
constexpr Color kGreen = Color::hex(0x43C22B);
constexpr Color kBlue = Color::hex(0x3B6FD8);
constexpr Color kRed = Color::hex(0xE53935);
constexpr Color kCream = Color::hex(0xFFF4DC);
constexpr Color kBallRed = Color::hex(0xFF5A36);

using Painter = std::function<void(Canvas&)>;

// A small deterministic generator so every build draws the same pictures.
class Lcg {
public:
    // The seed fixes the whole sequence. A painter that scatters things makes its own generator
    // with a constant seed, so no picture depends on what was painted before it.
    explicit Lcg(unsigned seed) : state_(seed) {}
    double next() {
        // The unsigned arithmetic wraps around on overflow, which is well defined and serves as
        // the modulus of the generator.
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in a generator of this kind, and scales the
        // remaining 24 to the range from 0 up to but not including 1. From seed 7 the first state
        // is 1025555898, which shifts down to 4006077 and gives about 0.239.
        return (state_ >> 8) / double(1u << 24);
    }

private:
    unsigned state_;
};

// ---- Reusable motifs -------------------------------------------------------

void drawCoin(Canvas& c, double cx, double cy, double r) {
    cairo_t* cr = c.cr();
    // The outline is 8% of the radius but at least 1, so tiny coins keep a visible rim: r = 10
    // gives 1, r = 50 gives 4.
    const double line = std::fmax(1.0, r * 0.08);
    // A dark disc lowered by 6% of the radius goes first; the face then covers it except for a
    // sliver at the foot, which reads as the coin's thickness. The radius is cut by half the line
    // width because a stroke straddles its path, so the rim of the face ends exactly at r.
    c.circle(cx, cy + r * 0.06, r - line * 0.5);
    c.fill(kGoldDeep);
    c.circle(cx, cy, r - line * 0.5);
    c.fillRadial(cx - r * 0.3, cy - r * 0.35, r * 1.3, Color::hex(0xFFE07A), kGoldDark);
    c.stroke(kGoldDeep, line);
    // Inner face, a little darker, with a raised star.
    c.circle(cx, cy, r * 0.72);
    c.fillRadial(cx - r * 0.2, cy - r * 0.25, r, Color::hex(0xFFD45A), Color::hex(0xE09B22));
    c.stroke(kGoldDark.shade(-0.2), line * 0.8);
    // The dark star lies slightly low, and the lighter, smaller one is moved up and to the left
    // over it, leaving a dark edge at the lower right.
    c.star(cx, cy + r * 0.03, r * 0.45, r * 0.2, 5);
    c.fill(kGoldDark);
    c.star(cx - r * 0.03, cy - r * 0.02, r * 0.43, r * 0.19, 5);
    c.fill(Color::hex(0xFFE58A));
    // Shine: a diagonal streak clipped to the coin.
    cairo_save(cr);
    c.circle(cx, cy, r - line);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.9, cy - r * 0.1);
    cairo_line_to(cr, cx - r * 0.1, cy - r * 0.9);
    cairo_line_to(cr, cx + r * 0.15, cy - r * 0.9);
    cairo_line_to(cr, cx - r * 0.9, cy + r * 0.15);
    cairo_close_path(cr);
    c.fill(Color{1, 1, 1, 0.45});
    cairo_restore(cr);
    // The path is not part of the state that cairo_restore brings back, so the streak's outline
    // has to be dropped by hand or the caller's next shape would include it.
    cairo_new_path(cr);
}

void drawBall(Canvas& c, double cx, double cy, double r) {
    cairo_t* cr = c.cr();
    // This outer save holds the clip to the disc. The bands, shading and highlight are drawn
    // inside it and may run past the rim; the outline comes after the matching restore.
    cairo_save(cr);
    c.circle(cx, cy, r);
    // The preserving form keeps the circle as the current path, so the next line can fill it
    // without building it again.
    cairo_clip_preserve(cr);
    c.fillRadial(cx - r * 0.35, cy - r * 0.4, r * 1.6, kBallRed.shade(0.25), kBallRed.shade(-0.35));
    // Two curved white bands, like a beach ball's seams, so the spin shows.
    cairo_set_line_width(cr, r * 0.2);
    c.setColor(Color{1, 1, 1, 0.95});
    // The disc is still the current path after the fill; without this the stroke would trace the
    // rim as well as the band.
    cairo_new_path(cr);
    cairo_arc(cr, cx - r * 1.25, cy, r * 1.05, -0.9, 0.9);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx + r * 1.25, cy, r * 1.05, M_PI - 0.9, M_PI + 0.9);
    cairo_stroke(cr);
    c.setColor(Color::hex(0xFFD23F));
    cairo_set_line_width(cr, r * 0.16);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx, cy + r);
    cairo_stroke(cr);
    // Shading: darker towards the lower right, then a specular highlight.
    c.circle(cx, cy, r);
    // Painted over the bands as well as the base colour, so the stripes darken along with the ball
    // instead of looking flat.
    c.fillRadial(cx - r * 0.3, cy - r * 0.35, r * 1.45, Color{0, 0, 0, 0}, Color{0.1, 0, 0.1, 0.45},
                 0.45);
    cairo_new_path(cr);
    // The inner save confines the shift and the squash to the highlight, a circle flattened to 0.3
    // r by about 0.2 r. Moving the origin first lets the circle be given around (0, 0).
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.38, cy - r * 0.45);
    cairo_scale(cr, 1.0, 0.65);
    c.circle(0, 0, r * 0.3);
    c.fillRadial(0, 0, r * 0.3, Color{1, 1, 1, 0.9}, Color{1, 1, 1, 0});
    cairo_restore(cr);
    cairo_restore(cr);
    // Drawn with the clip gone, since the clip would shave its edge. A stroke 1.2 wide on radius r
    // - 0.6 ends exactly at r.
    c.circle(cx, cy, r - 0.6);
    c.stroke(kInk, 1.2);
    cairo_new_path(cr);
}

void drawSmiley(Canvas& c, double cx, double cy, double r) {
    cairo_t* cr = c.cr();
    c.circle(cx, cy, r - 0.8);
    c.fillRadial(cx - r * 0.3, cy - r * 0.35, r * 1.5, Color::hex(0xFFEB70), Color::hex(0xF2A516));
    c.stroke(kInk, std::fmax(1.2, r * 0.08));
    cairo_new_path(cr);
    // Eyes.
    for (double side : {-1.0, 1.0}) {
        // The narrowing to 0.75 makes the eye a tall oval. It is undone before the cheek is drawn,
        // so the cheek stays round.
        cairo_save(cr);
        cairo_translate(cr, cx + side * r * 0.32, cy - r * 0.2);
        cairo_scale(cr, 0.75, 1.0);
        c.circle(0, 0, r * 0.15);
        c.fill(kInk);
        cairo_restore(cr);
        c.circle(cx + side * r * 0.5, cy + r * 0.2, r * 0.14);
        c.fill(Color::hex(0xFF6B6B, 0.5));
    }
    // Smile.
    cairo_new_path(cr);
    // Image y runs downwards, so angles from a quarter to three quarters of pi sweep the lower
    // part of the circle and the mouth curves up at its ends.
    cairo_arc(cr, cx, cy + r * 0.02, r * 0.55, 0.25 * M_PI, 0.75 * M_PI);
    c.setColor(kInk);
    cairo_set_line_width(cr, std::fmax(1.4, r * 0.12));
    cairo_stroke(cr);
    // Highlight.
    c.circle(cx - r * 0.4, cy - r * 0.5, r * 0.18);
    c.fill(Color{1, 1, 1, 0.6});
    cairo_new_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    // Only builds the path; the caller fills and strokes it. Two mirrored curves run from the tip
    // at cy + 0.9 s to the notch at cy - 0.4 s. The control points at 1.3 s merely pull the sides
    // outwards: the heart reaches about 0.83 s to either side.
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.3, cy, cx - s * 0.9, cy - s * 1.0, cx, cy - s * 0.4);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 1.0, cx + s * 1.3, cy, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

void drawGoldStar(Canvas& c, double cx, double cy, double r) {
    // As in drawCoin, a dark copy lowered by 6% of the radius peeps out below the bright star and
    // gives it thickness.
    c.star(cx, cy + r * 0.06, r, r * 0.45, 5);
    c.fill(kGoldDeep);
    c.star(cx, cy, r, r * 0.45, 5);
    c.fillRadial(cx - r * 0.2, cy - r * 0.3, r * 1.2, Color::hex(0xFFF1A0), Color::hex(0xF5A623));
    c.stroke(kGoldDeep, std::fmax(0.8, r * 0.1));
    cairo_new_path(c.cr());
}

void drawBolt(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    // The six corners are fractions of the box (x, y, w, h), so the bolt stretches to fit whatever
    // box it is given.
    cairo_new_path(cr);
    cairo_move_to(cr, x + w * 0.65, y);
    cairo_line_to(cr, x, y + h * 0.58);
    cairo_line_to(cr, x + w * 0.45, y + h * 0.58);
    cairo_line_to(cr, x + w * 0.3, y + h);
    cairo_line_to(cr, x + w, y + h * 0.38);
    cairo_line_to(cr, x + w * 0.55, y + h * 0.38);
    cairo_close_path(cr);
    c.fillVertical(Color::hex(0xFFF176), Color::hex(0xFF9800), y, y + h);
    c.stroke(kInk, 1.0);
    cairo_new_path(cr);
}

// A button face with its icon at the left; the game draws its word over the
// room right of the icon (see ButtonFaces.h), so the picture carries none.
void drawButtonFace(Canvas& c, const char* picture,
                    const std::function<void(Canvas&, double cx, double cy, double size)>& icon = {}) {
    // The name picks the face's colour from the table in ButtonFaces.h. A null result falls back
    // to plain grey, so a face whose name is not found still gets painted.
    const ButtonFace* face = findButtonFace(picture);
    const Color base = Color::hex(face ? face->color : 0x808080);
    const double w = c.width(), h = c.height();
    c.buttonBody(1, 1, w - 2, h - 2, base, h * 0.32);
    // The place depends on whether there is an icon, so the flag passed here has to agree with
    // what is drawn below.
    const ButtonTextPlace place = buttonTextPlace(w, h, bool(icon));
    // An empty std::function throws when called, hence the test. The icon's centre is set so that
    // its box starts 10 from the left edge: with a size of 30 the centre is at 8 + 15 + 2 = 25.
    if (icon) icon(c, 8 + place.iconSize / 2 + 2, place.centerY, place.iconSize);
}

// A pill-shaped ribbon with a text, used by the badges.
void drawRibbon(Canvas& c, const Color& base, const std::string& text, FontRole role, double size) {
    const double w = c.width(), h = c.height();
    // The dark body ends at h - 1 and the coloured one drawn over it at h - 2, so one line of
    // shadow shows along the foot. A radius of h / 2 makes the ends round.
    c.roundedRect(1, 2, w - 2, h - 3, h / 2);
    c.fill(base.shade(-0.45));
    c.roundedRect(1, 1, w - 2, h - 3, h / 2);
    c.fillVertical(base.shade(0.25), base.shade(-0.15), 1, h - 2);
    c.stroke(kWhite, 1.5);
    cairo_new_path(c.cr());
    c.gloss(1, 1, w - 2, h - 3, h / 2, 0.35);
    // With no text the ribbon stays blank, and the role and size are not used.
    if (text.empty()) return;
    c.label(text, role, size, w / 2, h / 2 - 0.5, kWhite, base.shade(-0.6),
            std::fmax(1.0, size * 0.1));
}

// A soft round blob whose alpha falls off smoothly: a good particle texture.
void softBlob(Canvas& c, double cx, double cy, double r, const Color& col, double peak) {
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    // Cairo blends linearly between colour stops, so nine of them approximate the curve.
    for (int i = 0; i <= 8; ++i) {
        double t = i / 8.0;
        // Halfway out, at t = 0.5, this gives peak * 0.368 * 0.75, about 0.28 of the peak. The
        // second factor brings the rim to exactly 0; the exponential alone would leave nearly 2%
        // there and show a faint edge.
        double a = peak * std::exp(-4.0 * t * t) * (1 - t * t);  // gaussian, forced to 0 at the rim
        cairo_pattern_add_color_stop_rgba(p, t, col.r, col.g, col.b, a);
    }
    c.circle(cx, cy, r);
    cairo_set_source(cr, p);
    // Unlike the Canvas helper, the plain cairo_fill consumes the path, so nothing is left over
    // for the caller.
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// ---- Play field -------------------------------------------------------------

void paintBall(Canvas& c) {
    // The radius comes from the width alone, so the picture is expected to be square; one pixel
    // stays free around the ball.
    drawBall(c, c.width() / 2, c.height() / 2, c.width() / 2 - 1);
}

void cloud(Canvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // Offsets and radius of the puffs in units of s. Together they reach from x - 1.5 s to x +
    // 3.55 s, so the cloud is not centred on x: with x = 40 and s = 22 it spans 7 to about 118.
    const double puffs[][3] = {{0, 0, 1.0},      {1.0, -0.35, 1.15}, {2.1, 0, 0.95},
                               {1.1, 0.25, 1.0}, {-0.8, 0.2, 0.7},   {2.9, 0.25, 0.65}};
    for (auto& p : puffs) {
        // Without a new sub-path cairo would join each circle to the previous one with a straight
        // line. The circles all turn the same way, so where they overlap the shape stays filled.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + p[0] * s, y + p[1] * s, p[2] * s, 0, 2 * M_PI);
    }
    cairo_save(cr);
    cairo_translate(cr, 0, s * 0.18);
    c.fill(Color::hex(0x9CCBEA, 0.5));
    cairo_restore(cr);
    // The gradient starts at y - 1.5 s, which is the top of the highest puff (-0.35 - 1.15).
    c.fillVertical(Color{1, 1, 1, 0.98}, Color::hex(0xE3F3FF, 0.95), y - s * 1.5, y + s);
    cairo_new_path(cr);
}

void paintBackground(Canvas& c) {
    cairo_t* cr = c.cr();
    // Heights below are given as h minus a distance from the foot, so the scenery keeps its place
    // in the world if the picture is made taller; only the sky grows.
    const double w = c.width(), h = c.height();
    // Image y runs downwards; the game's world y is h - image y.
    cairo_rectangle(cr, 0, 0, w, h);
    // The sky gradient ends 300 above the foot, where the flat horizon colour takes over without a
    // step because it is the gradient's own end colour.
    c.fillVertical(kSkyTop, kHorizon, 0, h - 300);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, h - 300, w, 300);
    c.fill(kHorizon);
    cairo_new_path(cr);
    cloud(c, 40, h - 720, 22);
    cloud(c, 230, h - 560, 18);
    cloud(c, 90, h - 420, 14);
    cloud(c, 260, h - 330, 11);
    // Far hills, pale and bluish, then the near green hills.
    cairo_new_path(cr);
    // Each hill is a closed shape that starts at the bottom left corner, follows the ridge and
    // returns through the bottom right one, so the next layer can simply cover its lower part.
    cairo_move_to(cr, 0, h);
    for (double x = 0; x <= w; x += 4) {
        // Two sines of unrelated length keep the ridge from looking regular. It stays between 215
        // - 42 = 173 and 215 + 42 = 257 above the foot, within the span of the gradient used to
        // fill it.
        double y = h - 215 - 28 * std::sin(x / 47.0) - 14 * std::sin(x / 19.0 + 1.3);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    c.fillVertical(Color::hex(0x9ED6C0), Color::hex(0x7DBFA8), h - 260, h - 150);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    // The samples are 4 apart, so the width should be a multiple of 4 for the last one to land on
    // the right edge; otherwise the closing line slants down from the last sample to the corner.
    for (double x = 0; x <= w; x += 4) {
        // The near ridge stays between 119 and 181 above the foot, so it remains clear of the
        // scorched ground, which reaches 103 at most.
        double y = h - 150 - 22 * std::sin(x / 60.0 + 0.6) - 9 * std::sin(x / 23.0);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    c.fillVertical(Color::hex(0x7ED957), Color::hex(0x3E9B35), h - 185, h - 100);
    cairo_new_path(cr);
    // Little round trees on the near hills.
    Lcg rnd(7);
    for (int i = 0; i < 9; ++i) {
        double x = 12 + i * 40 + rnd.next() * 14;
        // Repeats the near ridge's formula so that the trees stand on it; change the two together.
        // The extra 8 pushes the foot of the trunk below the ridge line, so no tree floats on a
        // slope.
        double base = h - 150 - 22 * std::sin(x / 60.0 + 0.6) - 9 * std::sin(x / 23.0) + 8;
        double s = 7 + rnd.next() * 5;
        cairo_rectangle(cr, x - 1.2, base - s, 2.4, s);
        c.fill(Color::hex(0x6B4424));
        cairo_new_path(cr);
        // The crown overlaps the trunk: for s = 10 the trunk rises 10 above its base and the crown
        // covers 7 to 25.
        c.circle(x, base - s - s * 0.6, s * 0.9);
        c.fillRadial(x - s * 0.3, base - s * 1.9, s * 1.4, Color::hex(0x8BE36A),
                     Color::hex(0x2E7D32));
        cairo_new_path(cr);
    }
    // The scorched ground above the fire: dark earth glowing from below.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (double x = 0; x <= w; x += 4) cairo_line_to(cr, x, h - 100 + 3 * std::sin(x / 9.0));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    c.fillVertical(Color::hex(0x5A3A26), Color::hex(0x2A1610), h - 100, h);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, h - 60, w, 60);
    // Goes from fully transparent at 60 above the foot to just over half opaque at the bottom
    // edge, so the glow has no visible upper border.
    c.fillVertical(Color::hex(0xFF6A00, 0.0), Color::hex(0xFF5A00, 0.55), h - 60, h);
    cairo_new_path(cr);
    // Glowing cracks.
    c.setColor(Color::hex(0xFFB347, 0.8));
    cairo_set_line_width(cr, 1.3);
    for (int i = 0; i < 12; ++i) {
        // The start lies between 10 and 80 above the foot, which keeps it on the scorched ground.
        double x = rnd.next() * w, y = h - 10 - rnd.next() * 70;
        cairo_move_to(cr, x, y);
        cairo_rel_line_to(cr, 6 + rnd.next() * 8, 4 - rnd.next() * 8);
        cairo_rel_line_to(cr, 5 + rnd.next() * 6, 3 + rnd.next() * 5);
    }
    // The cracks share one path and one stroke, so where two cross, the translucent colour is laid
    // down once and the crossing does not turn brighter.
    cairo_stroke(cr);
}

void paintDayToSpace(Canvas& c) {
    cairo_t* cr = c.cr();
    const double h = c.height();
    // Runs from the bottom edge to the top, so offset 0 in the table below is the foot of the
    // picture and offset 1 its top.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, h, 0, 0);
    // The foot has the background's top colour, so the two pictures join without a step. The
    // colours are opaque up to 0.88; only the last 12% fades out and lets whatever lies behind
    // show through.
    const std::pair<double, Color> stops[] = {{0.0, kSkyTop},
                                              {0.25, Color::hex(0x3A86D8)},
                                              {0.5, Color::hex(0x2450A8)},
                                              {0.72, Color::hex(0x15286A)},
                                              {0.88, Color::hex(0x0B1238)},
                                              {1.0, kSpace.withAlpha(0.0)}};
    for (auto& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.first, s.second.r, s.second.g, s.second.b,
                                          s.second.a);
    cairo_rectangle(cr, 0, 0, c.width(), h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void twinkle(Canvas& c, double x, double y, double r, double alpha) {
    // A halo three times the radius at half the strength, then a small hard core, so that even a
    // faint star has a crisp centre.
    softBlob(c, x, y, r * 3, Color::hex(0xCFE0FF), alpha * 0.5);
    c.circle(x, y, r * 0.6);
    c.fill(Color{1, 1, 1, alpha});
    cairo_new_path(c.cr());
}

void paintStars(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    c.fill(kSpace);
    cairo_new_path(cr);
    Lcg rnd(42);
    // Faint nebula clouds and stars, each drawn at its wrapped copies too so the
    // texture tiles without seams.
    for (int i = 0; i < 4; ++i) {
        double x = rnd.next() * w, y = rnd.next() * h, r = 40 + rnd.next() * 50;
        Color tint = (i % 2) ? Color::hex(0x5B3FA8) : Color::hex(0x2E5AAC);
        // Nine copies, one tile apart in both directions; those outside the picture cost nothing
        // but time. On a tile 256 wide, a cloud at x = 250 with radius 60 has its left copy at -6,
        // which paints the part missing at the left edge. One ring of copies is enough while the
        // radius stays below the tile's size.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) softBlob(c, x + dx * w, y + dy * h, r, tint, 0.22);
    }
    for (int i = 0; i < 90; ++i) {
        double x = rnd.next() * w, y = rnd.next() * h;
        // The product of two random numbers leans towards 0, so most stars are small and a few are
        // large: the radius averages 0.9 and stays below 2.1.
        double r = 0.5 + rnd.next() * rnd.next() * 1.6;
        double a = 0.5 + rnd.next() * 0.5;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) twinkle(c, x + dx * w, y + dy * h, r, a);
    }
    // A few bright four-point sparkles.
    for (int i = 0; i < 5; ++i) {
        // The sparkles stay 20 away from the edges and reach only about 5 from their centre, so
        // they need no wrapped copies. The tile has to be larger than 40 both ways for this range
        // to make sense.
        double x = 20 + rnd.next() * (w - 40), y = 20 + rnd.next() * (h - 40);
        c.star(x, y, 5, 0.9, 4, 0);
        c.fill(Color{1, 1, 1, 0.9});
        twinkle(c, x, y, 1.5, 0.9);
    }
}

void paintBottom(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The soil starts at 9 while the grass band drawn later reaches down to 11, so the two overlap
    // and no gap can show between them.
    cairo_rectangle(cr, 0, 9, w, h - 9);
    c.fillVertical(Color::hex(0x9A6434), Color::hex(0x5C3818), 9, h);
    cairo_new_path(cr);
    Lcg rnd(3);
    for (int i = 0; i < 6; ++i) {
        double x = rnd.next() * w, y = 14 + rnd.next() * (h - 18), r = 0.8 + rnd.next() * 1.4;
        // The ground repeats sideways only, so the pebbles are copied to the left and right but
        // not up and down.
        for (int dx = -1; dx <= 1; ++dx) {
            cairo_save(cr);
            cairo_translate(cr, x + dx * w, y);
            cairo_scale(cr, 1.4, 1.0);
            c.circle(0, 0, r);
            c.fill(Color::hex(0xB08358));
            c.stroke(Color::hex(0x4A2C12), 0.6);
            cairo_restore(cr);
            cairo_new_path(cr);
        }
    }
    // Grass: a band and blades with a period that divides the width.
    cairo_rectangle(cr, 0, 0, w, 11);
    c.fillVertical(Color::hex(0x8BE36A), Color::hex(0x3E9B35), 0, 11);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 11);
    for (double x = 0; x <= w; x += 4)
        cairo_line_to(cr, x, 11 + 2.5 * (0.5 + 0.5 * std::sin(x / w * 2 * M_PI * 8)));
    cairo_line_to(cr, w, 9);
    cairo_line_to(cr, 0, 9);
    cairo_close_path(cr);
    c.fill(Color::hex(0x3E9B35));
    cairo_new_path(cr);
    c.setColor(Color::hex(0xB9F58F, 0.8));
    cairo_set_line_width(cr, 1.0);
    // A blade leans from x to x + 2. When the width is a multiple of 8 the last one ends at w - 4,
    // so none is cut by the tile's edge.
    for (double x = 2; x < w; x += 8) {
        cairo_move_to(cr, x, 5);
        cairo_line_to(cr, x + 2, 1.5);
    }
    cairo_stroke(cr);
}

void paintRedLine(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), mid = h / 2;
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* glow = cairo_pattern_create_linear(0, 0, 0, h);
    // The glow varies from top to bottom only and is fully transparent at both edges, so it runs
    // on unbroken from tile to tile.
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.2, 0.2, 0);
    cairo_pattern_add_color_stop_rgba(glow, 0.5, 1, 0.2, 0.2, 0.4);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.2, 0.2, 0);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // One dash per tile, so the scrolling pattern reads as a dashed laser.
    c.roundedRect(3, mid - 2.5, w - 10, 5, 2.5);
    c.fill(Color::hex(0xFF2A2A));
    c.stroke(Color::hex(0x8B0000), 0.8);
    c.roundedRect(5, mid - 1.5, w - 14, 1.3, 0.6);
    c.fill(Color::hex(0xFFB3B3));
}

void paintLine(Canvas& c) {
    // Across the ribbon (u) a soft bright stroke; along it (v) constant, so
    // the repeat along the trail shows no seam.
    cairo_t* cr = c.cr();
    const double w = c.width();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    // Pairs of position and alpha, symmetrical about the middle. paintLineEndpoint uses the same
    // falloff around a point, so the two tables have to change together.
    const double stops[][2] = {{0.0, 0.0},   {0.12, 0.15}, {0.3, 0.65},  {0.42, 0.95},
                               {0.58, 0.95}, {0.7, 0.65},  {0.88, 0.15}, {1.0, 0.0}};
    for (auto& s : stops) cairo_pattern_add_color_stop_rgba(p, s[0], 1, 1, 1, s[1]);
    cairo_rectangle(cr, 0, 0, w, c.height());
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void paintLineEndpoint(Canvas& c) {
    cairo_t* cr = c.cr();
    // One number serves as the radius and as both coordinates of the centre, so the picture has to
    // be square.
    const double r = c.width() / 2;
    cairo_pattern_t* p = cairo_pattern_create_radial(r, r, 0, r, r, r);
    // This is the right half of the table in paintLine, measured from the middle: position u there
    // becomes 2 * (u - 0.5) here. So 0.58 turns into 0.16, 0.7 into 0.4 and 0.88 into 0.76, with
    // the same alphas, and a trail's round end matches its body.
    const double stops[][2] = {{0.0, 0.95}, {0.16, 0.95}, {0.4, 0.65}, {0.76, 0.15}, {1.0, 0.0}};
    for (auto& s : stops) cairo_pattern_add_color_stop_rgba(p, s[0], 1, 1, 1, s[1]);
    c.circle(r, r, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void paintHand(Canvas& c) {
    cairo_t* cr = c.cr();
    const Color skin = Color::hex(0xFFD2A6), line = Color::hex(0x8A4F2C);
    cairo_save(cr);
    // Local frame: the index finger points up (-y) with its tip at the origin;
    // turned so that the tip sits at the picture's top-left corner.
    cairo_translate(cr, 5, 4);
    cairo_rotate(cr, -0.45);
    // Draws one piece with its own shading and outline. The order of the calls matters: the fist
    // has to come after the finger so that it hides the finger's lower end, and the knuckles after
    // the fist they lie on.
    auto part = [&](double x, double y, double w, double h, double r) {
        c.roundedRect(x, y, w, h, r);
        c.fillVertical(skin.shade(0.2), skin.shade(-0.08), y, y + h);
        c.stroke(line, 1.6);
        cairo_new_path(cr);
    };
    part(-5.5, 0, 11, 34, 5.5);  // index finger
    part(-7, 22, 33, 30, 9);     // fist
    part(4, 24, 10, 12, 5);      // knuckles of the folded fingers
    part(12, 25, 10, 12, 5);
    part(-13, 30, 12, 17, 6);       // thumb
    c.roundedRect(-3, 2, 6, 6, 3);  // nail
    c.fill(Color{1, 1, 1, 0.55});
    cairo_new_path(cr);
    // Sleeve cuff.
    part(-4, 50, 30, 10, 3);
    cairo_restore(cr);
}

void paintClock(Canvas& c) {
    cairo_t* cr = c.cr();
    // The centre is moved down by 3 and the radius kept to 0.36 of the width, which makes room for
    // the bells above the face.
    const double cx = c.width() / 2, cy = c.height() / 2 + 3, r = c.width() * 0.36;
    // Bells and legs.
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + side * r * 0.78, cy - r * 0.92, r * 0.36, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        cairo_save(cr);
        // Turns the bell about a point of its own: move that point to the origin, rotate, move
        // back. The shape can then still be given in picture coordinates. The sign of side makes
        // the two bells lean outwards in opposite directions.
        cairo_translate(cr, cx + side * r * 0.78, cy - r * 0.92);
        cairo_rotate(cr, side * 0.6);
        cairo_translate(cr, -(cx + side * r * 0.78), -(cy - r * 0.92));
        c.roundedRect(cx + side * r * 0.78 - r * 0.38, cy - r * 1.25, r * 0.76, r * 0.42, r * 0.2);
        c.fillVertical(Color::hex(0xFF8A80), kRed.shade(-0.2), cy - r * 1.25, cy - r * 0.85);
        c.stroke(kInk, 1.2);
        cairo_restore(cr);
        cairo_new_path(cr);
        // The leg starts about 0.97 r from the centre, just inside the rim, so the body drawn
        // after this loop covers its upper end. The same order hides the lower edge of the bells.
        cairo_move_to(cr, cx + side * r * 0.55, cy + r * 0.8);
        cairo_line_to(cr, cx + side * r * 0.8, cy + r * 1.12);
        c.stroke(kInk, 2.2);
        cairo_new_path(cr);
    }
    c.circle(cx, cy, r);
    c.fillRadial(cx - r * 0.3, cy - r * 0.3, r * 1.4, Color::hex(0xFF6F60), kRed.shade(-0.3));
    c.stroke(kInk, 1.4);
    c.circle(cx, cy, r * 0.78);
    c.fillRadial(cx - r * 0.2, cy - r * 0.25, r, kWhite, Color::hex(0xDCE6F0));
    c.stroke(kRed.shade(-0.4), 0.8);
    cairo_new_path(cr);
    for (int i = 0; i < 12; ++i) {
        // The marks at 12, 3, 6 and 9 are twice as long as the others: they run from 0.7 r in to
        // 0.54 r, the rest only to 0.62 r.
        double a = i * M_PI / 6, len = (i % 3 == 0) ? 0.16 : 0.08;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.7);
        cairo_line_to(cr, cx + std::cos(a) * r * (0.7 - len), cy + std::sin(a) * r * (0.7 - len));
    }
    c.stroke(kInk, 1.0);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.52);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.36, cy + r * 0.12);
    c.stroke(kInk, 1.8);
    cairo_new_path(cr);
    c.circle(cx, cy, 1.6);
    c.fill(kRed);
    cairo_new_path(cr);
    // Glass shine.
    cairo_new_path(cr);
    // With y pointing down, these angles lie between left and top, so the shine sits at the upper
    // left like the other highlights. The path has to be empty here, or cairo would draw a line
    // from the last point to the start of the arc.
    cairo_arc(cr, cx, cy, r * 0.62, M_PI * 1.1, M_PI * 1.45);
    c.stroke(Color{1, 1, 1, 0.8}, 1.5);
    cairo_new_path(cr);
}

void paintRocket(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // The rocket is drawn upright around the origin, nose at -21 and flame down to 25, and the
    // rotation tilts it as a whole. These are fixed units, so the rocket does not grow with the
    // canvas.
    cairo_translate(cr, c.width() / 2, c.height() / 2);
    cairo_rotate(cr, M_PI / 4);  // flying up and to the right
    // Flame.
    cairo_new_path(cr);
    // Flame and fins come before the body so that it covers their inner ends: the flame starts at
    // 10 and the body reaches down to 11.
    cairo_move_to(cr, -5, 10);
    cairo_curve_to(cr, -6, 17, -2, 22, 0, 25);
    cairo_curve_to(cr, 2, 22, 6, 17, 5, 10);
    cairo_close_path(cr);
    c.fillVertical(Color::hex(0xFFF59D), Color::hex(0xFF5722, 0.6), 10, 25);
    cairo_new_path(cr);
    // Fins.
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, side * 5, 0);
        cairo_line_to(cr, side * 11, 10);
        cairo_line_to(cr, side * 10, 14);
        cairo_line_to(cr, side * 4, 10);
        cairo_close_path(cr);
        c.fill(kRed);
        c.stroke(kInk, 1.2);
    }
    // Body with a nose cone.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -21);
    cairo_curve_to(cr, 8, -14, 7, 0, 5.5, 11);
    cairo_line_to(cr, -5.5, 11);
    cairo_curve_to(cr, -7, 0, -8, -14, 0, -21);
    cairo_close_path(cr);
    c.fillVertical(kWhite, Color::hex(0xB8C4D6), -21, 11);
    c.stroke(kInk, 1.3);
    cairo_new_path(cr);
    cairo_save(cr);
    // The same outline as the body, built again as a clip, so the red rectangle below takes the
    // shape of the nose; it colours the part from -21 to -15. Keep both outlines alike. This one
    // needs no closing line, since clipping closes open shapes by itself.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -21);
    cairo_curve_to(cr, 8, -14, 7, 0, 5.5, 11);
    cairo_line_to(cr, -5.5, 11);
    cairo_curve_to(cr, -7, 0, -8, -14, 0, -21);
    cairo_clip(cr);
    cairo_rectangle(cr, -10, -25, 20, 10);
    c.fill(kRed);
    cairo_new_path(cr);
    cairo_restore(cr);
    c.circle(0, -5, 3.6);
    c.fillRadial(-1, -6, 4, Color::hex(0xB3E5FC), Color::hex(0x0277BD));
    c.stroke(kInk, 1.2);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void paintCoinFile(Canvas& c) {
    // Serves four file names; the size follows from the canvas. The coin sits half a pixel high
    // because drawCoin adds its thickness below.
    drawCoin(c, c.width() / 2, c.height() / 2 - 0.5, c.width() / 2 - 1);
}

void paintBomb(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The round part fills the width at the foot of the picture (the game's
    // anchor sits at its centre); fuse and spark above.
    const double r = w / 2 - 1.5, cx = w / 2, cy = h - w / 2;
    c.circle(cx, cy, r);
    c.fillRadial(cx - r * 0.35, cy - r * 0.4, r * 1.5, Color::hex(0x5A6275), Color::hex(0x14161F));
    c.stroke(Color::hex(0x05060A), 1.5);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.4, cy - r * 0.42);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1.0, 0.55);
    c.circle(0, 0, r * 0.3);
    c.fillRadial(0, 0, r * 0.3, Color{1, 1, 1, 0.75}, Color{1, 1, 1, 0});
    cairo_restore(cr);
    cairo_new_path(cr);
    // Cap.
    const double capTop = cy - r - 5;
    // The cap is 7 high but starts only 5 above the ball, so it overlaps the round top and leaves
    // no gap at the sides.
    c.roundedRect(cx - 5, capTop, 10, 7, 1.5);
    c.fillVertical(Color::hex(0x9AA3B5), Color::hex(0x4A5163), capTop, capTop + 7);
    c.stroke(Color::hex(0x05060A), 1.0);
    cairo_new_path(cr);
    // Fuse.
    cairo_move_to(cr, cx, capTop);
    cairo_curve_to(cr, cx + 1, capTop - 6, cx + 8, capTop - 4, cx + 9, capTop - 10);
    // Two strokes along one path, first wide and dark, then thin and light, give a cord with dark
    // edges.
    c.stroke(Color::hex(0x6D4C2F), 2.4);
    c.stroke(Color::hex(0xC9A27A), 1.0);
    cairo_new_path(cr);
    // Spark.
    const double sx = cx + 9.5, sy = capTop - 11;
    softBlob(c, sx, sy, 7, Color::hex(0xFFC107), 0.9);
    c.star(sx, sy, 5.5, 1.8, 8, 0);
    c.fill(Color::hex(0xFFEB3B));
    c.star(sx, sy, 3, 1.2, 8, 22);
    c.fill(kWhite);
    cairo_new_path(cr);
}

// ---- Particles --------------------------------------------------------------

void paintFire(Canvas& c) {
    const double r = c.width() / 2;
    softBlob(c, r, r, r, Color{1, 0.97, 0.92, 1}, 1.0);
}

void paintSmoke(Canvas& c) {
    const double w = c.width();
    // Centre and radius as fractions of the width. No puff comes closer to an edge than 0.03 of
    // the width, so the particle shows no straight cut. Where the middles of two puffs overlap,
    // alpha builds up to about 1 - 0.45 * 0.45 = 0.8.
    const double puffs[][3] = {{0.5, 0.55, 0.42}, {0.36, 0.42, 0.3}, {0.64, 0.4, 0.3},
                               {0.5, 0.32, 0.26}, {0.3, 0.62, 0.26}, {0.7, 0.62, 0.26}};
    for (auto& p : puffs)
        softBlob(c, p[0] * w, p[1] * w, p[2] * w, Color{0.96, 0.96, 0.96, 1}, 0.55);
}

void paintStar(Canvas& c) {
    const double r = c.width() / 2;
    softBlob(c, r, r, r, kWhite, 0.55);
    c.star(r, r, r * 0.95, r * 0.16, 4, -90);
    c.fill(Color{1, 1, 1, 0.9});
    // Turned by 45 degrees against the long star, so the short rays fall midway between the long
    // ones.
    c.star(r, r, r * 0.5, r * 0.12, 4, -45);
    c.fill(Color{1, 1, 1, 0.8});
    c.circle(r, r, r * 0.18);
    c.fill(kWhite);
    cairo_new_path(c.cr());
}

void paintBombExplosion(Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2;
    softBlob(c, r, r, r, Color::hex(0xFF8F00), 0.8);
    Lcg rnd(11);
    cairo_new_path(cr);
    const int spikes = 14;
    for (int i = 0; i < spikes * 2; ++i) {
        // 28 corners spaced pi / 14 apart make one full turn.
        double a = i * M_PI / spikes;
        // Even corners are tips at 0.70 to 0.92 of the radius, odd ones are notches at 0.36 to
        // 0.46. The ranges do not overlap, so the outline stays spiky whatever numbers come up.
        double rr = (i % 2 == 0) ? r * (0.7 + rnd.next() * 0.22) : r * (0.36 + rnd.next() * 0.1);
        if (i == 0)
            cairo_move_to(cr, r + rr * std::cos(a), r + rr * std::sin(a));
        else
            cairo_line_to(cr, r + rr * std::cos(a), r + rr * std::sin(a));
    }
    cairo_close_path(cr);
    // The colour runs out to fully transparent at 0.9 r, so the longest tips dissolve instead of
    // ending in a hard point.
    cairo_pattern_t* p = cairo_pattern_create_radial(r, r, 0, r, r, r * 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 0.85, 0.2, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 0.42, 0.05, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0.8, 0.1, 0.0, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    softBlob(c, r, r, r * 0.45, Color{1, 1, 0.95, 1}, 0.9);
}

// ---- HUD --------------------------------------------------------------------

void paintFadeVision(Canvas& c) {
    // White edges for the HUD to tint red; clear in the middle.
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Maps the picture to a square from -1 to 1, so the round gradient becomes an ellipse that
    // fits any proportions.
    cairo_scale(cr, w / 2, h / 2);
    // 1.42 is just over the distance from the centre to a corner, the square root of 2. The middle
    // is clear up to 0.45 * 1.42 = 0.64 of the way to an edge; the alpha is about 0.47 at the
    // middle of an edge and nearly 0.95 in the corners.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1.42);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.75, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0.95);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void paintFillBck(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.roundedRect(1, 2, w - 2, h - 2, 12);
    c.fill(Color{0, 0, 0, 0.3});
    c.roundedRect(1, 1, w - 2, h - 3, 12);
    c.fillVertical(Color::hex(0x4A3D6B), Color::hex(0x241B38), 1, h - 2);
    c.stroke(Color::hex(0xFFD23F), 1.6);
    cairo_new_path(cr);
    // The groove the fill slides in: the fill sits at (17, 14) from the bottom
    // left and is 86 x 16, so the groove frames it by two points.
    c.roundedRect(15, h - 32, 90, 20, 7);
    c.fill(Color::hex(0x120D1F));
    c.stroke(Color{1, 1, 1, 0.25}, 1.0);
    cairo_new_path(cr);
    // The bolt and the star on the other side are both centred on h - 22, the middle line of the
    // groove, and the bolt's right edge at 13 stays clear of the groove's left edge at 15.
    drawBolt(c, 4, h - 31, 9, 18);
    c.star(w - 8, h - 22, 5, 2.2, 5);
    c.fill(kGold);
    cairo_new_path(cr);
    // The band above the groove holds the words "SUPER KICK", which the
    // game writes in the player's language.
}

void paintFillFill(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.roundedRect(0, 0, w, h, 6);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(p, 0.0, 1.0, 0.93, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 1.0, 0.62, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 0.93, 0.2, 0.15);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_new_path(cr);
    c.gloss(0, 0, w, h, 6, 0.55);
}

void paintSuperKickBadge(Canvas& c) {
    // The words are part of this picture, unlike those on the gauge and the unlock sticker.
    drawRibbon(c, kRed, "SUPER KICK!", FontRole::Impact, 24);
}

// ---- End-of-game panel --------------------------------------------------------

void paintSunRays(Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2;
    cairo_new_path(cr);
    const int rays = 16;
    for (int i = 0; i < rays; ++i) {
        double a = i * 2 * M_PI / rays;
        // Starting at the centre makes cairo join it to the start of the arc, and closing the path
        // leads back, so each ray is a wedge. A wedge is 0.18 radians wide and they are 0.39
        // apart, so a little under half the circle is lit.
        cairo_move_to(cr, r, r);
        cairo_arc(cr, r, r, r, a - 0.09, a + 0.09);
        cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(r, r, 0, r, r, r);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.5);
    // The alpha reaches 0 at the circle's edge, so the rays fade out instead of stopping at a rim.
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    softBlob(c, r, r, r * 0.45, kWhite, 0.7);
}

void paintCup(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    // Only the horizontal centre follows the canvas; the rest is in fixed units. With their
    // outlines the handles reach almost 30 to either side and the base ends at 62, so the picture
    // has to be about 60 wide and 63 high.
    const double cx = w / 2;
    // Handles.
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // cairo_arc sweeps towards growing angles, so the right handle runs from -pi/2 to pi/2 and
        // the left one from pi/2 to 3 pi/2; each is the outer half of a circle. The bowl is drawn
        // later and covers their inner ends.
        cairo_arc(cr, cx + side * 19, 20, 8, side > 0 ? -M_PI / 2 : M_PI / 2,
                  side > 0 ? M_PI / 2 : 1.5 * M_PI);
        c.stroke(kGoldDeep, 5.5);
        c.stroke(kGold, 3.0);
        cairo_new_path(cr);
    }
    // Bowl.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 20, 8);
    cairo_line_to(cr, cx + 20, 8);
    cairo_curve_to(cr, cx + 20, 30, cx + 12, 38, cx + 3, 40);
    cairo_line_to(cr, cx - 3, 40);
    cairo_curve_to(cr, cx - 12, 38, cx - 20, 30, cx - 20, 8);
    cairo_close_path(cr);
    // The gradient runs across the bowl, dark at both sides with a bright stripe left of the
    // middle, which makes the flat shape look round.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - 20, 0, cx + 20, 0);
    cairo_pattern_add_color_stop_rgb(p, 0.0, 0.85, 0.55, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 0.3, 1.0, 0.9, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 1.0, 0.76, 0.2);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 0.7, 0.42, 0.05);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    c.stroke(kGoldDeep, 1.5);
    cairo_new_path(cr);
    c.roundedRect(cx - 21, 5, 42, 5, 2);
    c.fillVertical(Color::hex(0xFFE58A), kGoldDark, 5, 10);
    c.stroke(kGoldDeep, 1.2);
    cairo_new_path(cr);
    c.star(cx, 22, 7, 3, 5);
    c.fill(Color::hex(0xFFF3B0));
    c.stroke(kGoldDark, 0.8);
    cairo_new_path(cr);
    // Stem and base.
    c.roundedRect(cx - 3.5, 39, 7, 9, 1);
    c.fillVertical(kGold, kGoldDark, 39, 48);
    c.stroke(kGoldDeep, 1.0);
    cairo_new_path(cr);
    c.roundedRect(cx - 11, 47, 22, 5, 2);
    c.fillVertical(kGold, kGoldDark, 47, 52);
    c.stroke(kGoldDeep, 1.0);
    cairo_new_path(cr);
    c.roundedRect(cx - 16, 51, 32, 11, 3);
    c.fillVertical(Color::hex(0x6D4C9F), Color::hex(0x3A2766), 51, 62);
    c.stroke(kInk, 1.2);
    cairo_new_path(cr);
    c.roundedRect(cx - 8, 54, 16, 5, 1);
    c.fill(kGold);
    cairo_new_path(cr);
}

void paintUnlockNow(Canvas& c) {
    // A small sticker for two short lines of words.
    const double w = c.width(), h = c.height();
    const double radius = 7;
    // Layered like drawRibbon, but with a small fixed corner radius in place of half the height,
    // so the corners take little room from the two lines.
    c.roundedRect(1, 2, w - 2, h - 3, radius);
    c.fill(kRed.shade(-0.45));
    c.roundedRect(1, 1, w - 2, h - 3, radius);
    c.fillVertical(kRed.shade(0.25), kRed.shade(-0.15), 1, h - 2);
    c.stroke(kWhite, 1.2);
    cairo_new_path(c.cr());
    c.gloss(1, 1, w - 2, h - 3, radius, 0.35);
    // The game writes "Unlock Now!" over it in the player's language.
}

void paintUnlockFillBackground(Canvas& c) {
    const double w = c.width(), h = c.height();
    // Inset by half a pixel, so an outline 1 wide lies exactly on the outermost pixels. The radius
    // is half the inset height, which makes the ends fully round.
    c.roundedRect(0.5, 0.5, w - 1, h - 1, h / 2 - 0.5);
    c.fillVertical(Color::hex(0x0E0A18), Color::hex(0x2A2140), 0, h);
    c.stroke(Color{1, 1, 1, 0.7}, 1.0);
    cairo_new_path(c.cr());
}

void paintUnlockFill(Canvas& c) {
    // Candy stripes at 45 degrees with a period of half the tile, so the
    // texture repeats seamlessly both ways.
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    c.fill(Color::hex(0x5CC93B));
    cairo_new_path(cr);
    // Half of each period is stripe and half is ground. The width has to be a multiple of 16 for
    // the stripes to meet at the tile's sides.
    const double period = 16;
    // A stripe moves to the right by h on its way up, so the loop starts two periods outside. With
    // h = 32 the first stripe starts at -32 and meets the top edge at 0 to 8, which keeps the
    // upper left corner from staying bare.
    for (double x0 = -2 * period; x0 < w + 2 * period; x0 += period) {
        cairo_move_to(cr, x0, h);
        cairo_line_to(cr, x0 + h, 0);
        cairo_line_to(cr, x0 + h + period / 2, 0);
        cairo_line_to(cr, x0 + period / 2, h);
        cairo_close_path(cr);
    }
    c.fill(Color::hex(0xA8F06E));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 1, 1, 0.1);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0, 0.2, 0, 0.25);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void shareIcon(Canvas& c, double cx, double cy, double s) {
    cairo_t* cr = c.cr();
    const double pts[3][2] = {
        {cx + s * 0.32, cy - s * 0.34}, {cx - s * 0.32, cy}, {cx + s * 0.32, cy + s * 0.34}};
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    cairo_line_to(cr, pts[1][0], pts[1][1]);
    cairo_line_to(cr, pts[2][0], pts[2][1]);
    // The links are stroked dark and then thinner in white, which leaves an outline on both sides.
    // The dots come afterwards and cover the line ends and the bend.
    c.stroke(kInk, s * 0.2);
    c.stroke(kWhite, s * 0.1);
    for (auto& p : pts) {
        c.circle(p[0], p[1], s * 0.16);
        c.fill(kWhite);
        c.stroke(kInk, 1.2);
    }
    cairo_new_path(cr);
}

void paintShareSmall(Canvas& c) {
    drawButtonFace(c, "share-highscore-button-small.png", shareIcon);
}
void paintShareBig(Canvas& c) {
    drawButtonFace(c, "share-highscore-button.png", shareIcon);
}

// ---- Menus ------------------------------------------------------------------

void playIcon(Canvas& c, double cx, double cy, double s) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // The triangle reaches further right (0.45 s) than left (0.3 s), which puts its centre of mass
    // only 0.05 s from cx, so it looks centred.
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.42);
    cairo_line_to(cr, cx + s * 0.45, cy);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.42);
    cairo_close_path(cr);
    c.fill(kWhite);
    c.stroke(kGreen.shade(-0.6), 2);
    cairo_new_path(cr);
}

void paintPlayButton(Canvas& c) {
    drawButtonFace(c, "play-button.png", playIcon);
}

void paintRateButton(Canvas& c) {
    drawButtonFace(c, "rate-button.png", [](Canvas& cv, double cx, double cy, double s) {
        drawGoldStar(cv, cx, cy, s * 0.55);
    });
}

void paintLike(Canvas& c) {
    drawButtonFace(c, "like.png", [](Canvas& cv, double cx, double cy, double s) {
        heartPath(cv.cr(), cx, cy, s * 0.5);
        cv.fillVertical(Color::hex(0xFF8A8A), kRed, cy - s * 0.5, cy + s * 0.5);
        cv.stroke(kInk, 1.4);
        cairo_new_path(cv.cr());
    });
}

void paintShopButton(Canvas& c) {
    drawButtonFace(c, "shop-button.png",
                   [](Canvas& cv, double cx, double cy, double s) { drawCoin(cv, cx, cy, s * 0.5); });
}

void paintLeaderboardButton(Canvas& c) {
    drawButtonFace(c, "leaderboard-button.png", [](Canvas& cv, double cx, double cy, double s) {
        cairo_t* cr = cv.cr();
        // Three bars of 0.32 s take 0.96 s, so starting 0.48 s to the left centres them and puts
        // the middle bar right under the star.
        const double bw = s * 0.32, base = cy + s * 0.45;
        const double heights[3] = {0.55, 0.85, 0.4};
        const Color colors[3] = {Color::hex(0xCFD8DC), kGold, Color::hex(0xE0A36B)};
        for (int i = 0; i < 3; ++i) {
            double x = cx - s * 0.48 + i * bw;
            cv.roundedRect(x, base - s * heights[i], bw, s * heights[i], 1.5);
            cv.fillVertical(colors[i].shade(0.3), colors[i].shade(-0.1), base - s * heights[i],
                            base);
            cv.stroke(kInk, 1.2);
            cairo_new_path(cr);
        }
        cv.star(cx, cy - s * 0.5, s * 0.18, s * 0.08, 5);
        cv.fill(kWhite);
        cairo_new_path(cr);
    });
}

void paintBackButton(Canvas& c) {
    drawButtonFace(c, "back-btn.png", [](Canvas& cv, double cx, double cy, double s) {
        cairo_t* cr = cv.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, cx - s * 0.5, cy);
        cairo_line_to(cr, cx, cy - s * 0.45);
        cairo_line_to(cr, cx, cy - s * 0.2);
        cairo_line_to(cr, cx + s * 0.45, cy - s * 0.2);
        cairo_line_to(cr, cx + s * 0.45, cy + s * 0.2);
        cairo_line_to(cr, cx, cy + s * 0.2);
        cairo_line_to(cr, cx, cy + s * 0.45);
        cairo_close_path(cr);
        cv.fill(kWhite);
        cv.stroke(kInk, 1.2);
        cairo_new_path(cr);
    });
}

void paintBadge(Canvas& c) {
    const double r = c.width() / 2;
    // A disc of radius r - 1 lowered by 1 just touches the bottom edge, so the shadow is not cut
    // off. The face on top is smaller and leaves a strip of it showing below.
    c.circle(r, r + 1, r - 1);
    c.fill(Color{0, 0, 0, 0.3});
    c.circle(r, r, r - 1.5);
    c.fillRadial(r - r * 0.3, r - r * 0.35, r * 1.4, Color::hex(0xFF6F60), kRed.shade(-0.25));
    c.stroke(kWhite, 2.2);
    cairo_new_path(c.cr());
    c.gloss(r * 0.45, 3, r * 1.1, r * 1.2, r * 0.5, 0.4);
}

// A round button of the main menu's sound and music switches.
void drawRoundButton(Canvas& c, const std::function<void(Canvas&, double cx, double cy, double r)>& icon) {
    // The icon is called without a test, so it must not be empty. It gets the full radius r, while
    // the blue face ends at r - 2.5, so icons should keep well inside. The gloss comes last and
    // lies over the icon too.
    const double r = c.width() / 2;
    c.circle(r, r + 1.5, r - 1.5);
    c.fill(Color{0, 0, 0, 0.3});
    c.circle(r, r, r - 2.5);
    c.fillRadial(r - r * 0.3, r - r * 0.35, r * 1.4, Color::hex(0x7FB2FF), Color::hex(0x3B6FD8).shade(-0.3));
    c.stroke(kWhite, 2.5);
    cairo_new_path(c.cr());
    icon(c, r, r, r);
    c.gloss(r * 0.45, 4, r * 1.1, r * 0.8, r * 0.5, 0.3);
}

void paintSoundButton(Canvas& c) {
    drawRoundButton(c, [](Canvas& cv, double cx, double cy, double r) {
        cairo_t* cr = cv.cr();
        // A speaker...
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r * 0.55, cy - r * 0.2);
        cairo_line_to(cr, cx - r * 0.3, cy - r * 0.2);
        cairo_line_to(cr, cx + r * 0.05, cy - r * 0.5);
        cairo_line_to(cr, cx + r * 0.05, cy + r * 0.5);
        cairo_line_to(cr, cx - r * 0.3, cy + r * 0.2);
        cairo_line_to(cr, cx - r * 0.55, cy + r * 0.2);
        cairo_close_path(cr);
        cv.fill(kWhite);
        // ...and its sound waves.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (double k : {0.28, 0.5}) {
            cairo_new_path(cr);
            // Both waves are centred on the wide end of the speaker, so they spread from it
            // evenly. The outer one reaches about 0.6 r from the middle, well inside the face.
            cairo_arc(cr, cx + r * 0.05, cy, r * k, -0.8, 0.8);
            cv.stroke(kWhite, r * 0.11);
        }
        cairo_new_path(cr);
    });
}

void paintMusicButton(Canvas& c) {
    drawRoundButton(c, [](Canvas& cv, double cx, double cy, double r) {
        cairo_t* cr = cv.cr();
        // Two beamed eighth notes.
        const double heads[][2] = {{cx - r * 0.32, cy + r * 0.32}, {cx + r * 0.3, cy + r * 0.2}};
        for (const auto& h : heads) {
            cairo_save(cr);
            cairo_translate(cr, h[0], h[1]);
            // Cairo transforms points as they are added to the path, so the head stays an oval
            // although the state is restored before the fill.
            cairo_scale(cr, 1.0, 0.75);
            cairo_new_path(cr);
            cairo_arc(cr, 0, 0, r * 0.19, 0, 2 * M_PI);
            cairo_restore(cr);
            cv.fill(kWhite);
        }
        cairo_new_path(cr);
        // The stems stand 0.16 r right of the heads' centres, just inside their half width of 0.19
        // r, so they join without a gap. One line goes up the left stem, along the top of the beam
        // and down the right stem.
        cairo_move_to(cr, heads[0][0] + r * 0.16, heads[0][1]);
        cairo_line_to(cr, heads[0][0] + r * 0.16, cy - r * 0.42);
        cairo_line_to(cr, heads[1][0] + r * 0.16, cy - r * 0.54);
        cairo_line_to(cr, heads[1][0] + r * 0.16, heads[1][1]);
        cv.stroke(kWhite, r * 0.1);
        cairo_new_path(cr);
        // The beam hangs 0.18 r down from that line. Both stems use the same depth, so its upper
        // and lower edges stay parallel.
        cairo_move_to(cr, heads[0][0] + r * 0.16, cy - r * 0.42);
        cairo_line_to(cr, heads[1][0] + r * 0.16, cy - r * 0.54);
        cairo_line_to(cr, heads[1][0] + r * 0.16, cy - r * 0.36);
        cairo_line_to(cr, heads[0][0] + r * 0.16, cy - r * 0.24);
        cairo_close_path(cr);
        cv.fill(kWhite);
        cairo_new_path(cr);
    });
}

// The red slash laid over a switch that is off.
void paintSwitchOff(Canvas& c) {
    const double w = c.width();
    cairo_t* cr = c.cr();
    // Round ends reach half a line width past the end points: 0.2 w - 0.085 w leaves a margin of
    // 0.115 w, so the slash is not cut off. The red stroke is narrower by 0.07 w, which leaves a
    // white border of 0.035 w on each side.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.2, w * 0.2);
    cairo_line_to(cr, w * 0.8, w * 0.8);
    c.stroke(kWhite, w * 0.17);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.2, w * 0.2);
    cairo_line_to(cr, w * 0.8, w * 0.8);
    c.stroke(kRed, w * 0.1);
    cairo_new_path(cr);
}

void paintSmiley(Canvas& c) {
    drawSmiley(c, c.width() / 2, c.height() / 2, c.width() / 2 - 0.5);
}

void paintFriendUnlock(Canvas& c) {
    cairo_t* cr = c.cr();
    // Face and padlock use fixed coordinates and reach to about 59 and 60, so the picture has to
    // be about 60 by 60.
    drawSmiley(c, 28, 28, 24);
    // A small padlock at the bottom right.
    cairo_new_path(cr);
    // The shackle is the upper half of a circle whose ends lie at y = 44, exactly where the lock's
    // body begins; the body is drawn afterwards and covers the blunt ends.
    cairo_arc(cr, 49, 44, 6, M_PI, 2 * M_PI);
    c.stroke(kInk, 4.0);
    c.stroke(Color::hex(0xB0BEC5), 2.0);
    cairo_new_path(cr);
    c.roundedRect(40, 44, 18, 15, 3);
    c.fillVertical(kGold, kGoldDark, 44, 59);
    c.stroke(kInk, 1.4);
    cairo_new_path(cr);
    c.circle(49, 51, 2);
    c.fill(kInk);
    cairo_new_path(cr);
}

void paintFacebookPanel(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const Color fb = Color::hex(0x3B5998);
    c.roundedRect(2, 4, w - 4, h - 5, 16);
    c.fill(Color{0, 0, 0, 0.3});
    c.roundedRect(2, 2, w - 4, h - 5, 16);
    c.fillVertical(kWhite, Color::hex(0xDDE6F7), 2, h - 3);
    c.stroke(fb, 3.5);
    cairo_new_path(cr);
    // The left part carries the game's black text; the right part a gift.
    const double gx = 205, gy = h * 0.48;
    c.roundedRect(gx - 24, gy - 10, 48, 34, 4);
    c.fillVertical(Color::hex(0xFF6F60), kRed.shade(-0.2), gy - 10, gy + 24);
    c.stroke(kInk, 1.5);
    cairo_new_path(cr);
    c.roundedRect(gx - 27, gy - 20, 54, 12, 3);
    c.fillVertical(Color::hex(0xFF8A80), kRed, gy - 20, gy - 8);
    c.stroke(kInk, 1.5);
    cairo_new_path(cr);
    cairo_rectangle(cr, gx - 5, gy - 20, 10, 44);
    c.fill(kGold);
    c.stroke(kGoldDeep, 1.0);
    cairo_new_path(cr);
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, gx, gy - 20);
        // The curve starts and ends at the knot, and its two control points pull it out into a
        // loop; side mirrors it for the other half of the bow.
        cairo_curve_to(cr, gx + side * 18, gy - 40, gx + side * 22, gy - 18, gx, gy - 20);
        c.fill(kGold);
        c.stroke(kGoldDeep, 1.2);
    }
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        // The corrections raise the middle star by 4 and shift the outer two left by 2, placing
        // the three at x = 163, 199 and 231 in a shallow arch.
        c.star(165 + i * 34 - (i == 1 ? 0 : 2), h - 16 - (i == 1 ? 4 : 0), 4, 1.8, 5);
        c.fill(kGold);
        cairo_new_path(cr);
    }
    heartPath(cr, 236, 16, 6);
    c.fill(kRed);
    cairo_new_path(cr);
}

// ---- Shop ---------------------------------------------------------------------

void paintShopItemBackground(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.roundedRect(2, 3, w - 4, h - 4, 14);
    c.fill(Color{0, 0, 0, 0.3});
    c.roundedRect(2, 1, w - 4, h - 4, 14);
    c.fillVertical(Color::hex(0x4C86E6), Color::hex(0x2A4FA8), 1, h - 3);
    c.stroke(kWhite, 2.0);
    cairo_new_path(cr);
    c.gloss(2, 1, w - 4, h - 4, 14, 0.25);
    // The icon well: the icon is centred on (7, 7, 55, 55) from the bottom left.
    c.roundedRect(6, h - 63, 57, 57, 12);
    c.fillVertical(Color::hex(0x1B3478, 0.85), Color::hex(0x2F5DC0, 0.85), h - 63, h - 6);
    c.stroke(Color{1, 1, 1, 0.35}, 1.0);
    cairo_new_path(cr);
}

void paintShopItemCoins(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundedRect(1, 2, w - 2, h - 3, h / 2);
    c.fill(Color{0, 0, 0, 0.35});
    c.roundedRect(1, 1, w - 2, h - 3, h / 2);
    c.fillVertical(Color::hex(0xF0524A), Color::hex(0xB71C1C), 1, h - 2);
    c.stroke(kGold, 1.8);
    cairo_new_path(c.cr());
    c.gloss(1, 1, w - 2, h - 3, h / 2, 0.3);
    // The coin sits in the round left end: with h = 30 its centre is at x = 12 and its radius is
    // 9, so it covers 3 to 21 and leaves the rest of the pill free.
    drawCoin(c, h / 2 - 3, h / 2 - 0.5, h / 2 - 6);
}

void paintLevelHole(Canvas& c) {
    const double r = c.width() / 2;
    c.circle(r, r, r - 1.5);
    c.fillRadial(r, r - r * 0.25, r, Color::hex(0x0B1530, 0.9), Color::hex(0x24407F, 0.9), 0.4);
    c.stroke(Color{1, 1, 1, 0.55}, 1.0);
    cairo_new_path(c.cr());
}

void paintLevelHoleFill(Canvas& c) {
    const double r = c.width() / 2;
    // The radius is 2.5 less than that of paintLevelHole, so laid over a hole picture of the same
    // size the fill leaves a dark ring around it.
    c.circle(r, r, r - 4);
    c.fillRadial(r - 2, r - 2.5, r, kWhite, Color{0.85, 0.85, 0.85, 1});
    cairo_new_path(c.cr());
    c.circle(r - 2, r - 2.5, 1.8);
    c.fill(kWhite);
    cairo_new_path(c.cr());
}

void paintBallKickIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    // The impact flash and the speed streaks come first at the lower left; the ball, drawn last,
    // covers their inner ends and so seems to fly out of them.
    c.star(w * 0.38, w * 0.62, w * 0.36, w * 0.18, 9, 10);
    c.fillRadial(w * 0.38, w * 0.62, w * 0.36, Color::hex(0xFFF59D), Color::hex(0xFF9800));
    c.stroke(kInk, 1.0);
    cairo_new_path(cr);
    c.setColor(kWhite);
    cairo_set_line_width(cr, 2.4);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, w * 0.12 + i * 5, w * 0.9 - i * 1);
        cairo_line_to(cr, w * 0.36 + i * 5, w * 0.64 - i * 1);
    }
    cairo_stroke(cr);
    drawBall(c, w * 0.6, w * 0.4, w * 0.3);
}

void paintBallBounceIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    cairo_new_path(cr);
    cairo_move_to(cr, 3, w - 6);
    cairo_line_to(cr, w - 3, w - 6);
    c.stroke(kInk, 3.0);
    c.stroke(Color::hex(0x7ED957), 1.6);
    cairo_new_path(cr);
    const double dashes[] = {2.5, 3.0};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_move_to(cr, 4, w * 0.25);
    cairo_curve_to(cr, 10, w * 0.55, 14, w * 0.9, 18, w - 8);
    cairo_curve_to(cr, 24, w * 0.5, 30, w * 0.45, 34, w * 0.42);
    c.stroke(kWhite, 1.6);
    // Dashes are part of the context's state. They have to be switched off here, or the ball's
    // outline and the spring below would come out dashed as well.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_new_path(cr);
    drawBall(c, w * 0.7, w * 0.33, w * 0.24);
    // A spring at the bounce spot.
    cairo_new_path(cr);
    cairo_move_to(cr, 13, w - 7);
    // Swings between x = 23 and x = 13 while rising 2.2 at a time, from w - 9 to w - 15.6, which
    // draws the coils as a zigzag.
    for (int i = 0; i < 4; ++i) cairo_line_to(cr, (i % 2) ? 13 : 23, w - 9 - i * 2.2);
    c.stroke(Color::hex(0xCFD8DC), 1.6);
    cairo_new_path(cr);
}

void paintRedLineIcon(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    // Hourglass over the red line: the line sinks slower.
    const double cx = w / 2, top = 5, bottom = 30;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 10, top);
    cairo_line_to(cr, cx + 10, top);
    cairo_line_to(cr, cx + 2, (top + bottom) / 2);
    cairo_line_to(cr, cx + 10, bottom);
    cairo_line_to(cr, cx - 10, bottom);
    cairo_line_to(cr, cx - 2, (top + bottom) / 2);
    cairo_close_path(cr);
    c.fill(Color::hex(0xE3F2FD, 0.9));
    c.stroke(kInk, 1.4);
    cairo_new_path(cr);
    // The sand is two triangles in one path, filled together: the upper one narrows down to the
    // waist at 17.5 and the lower one is a heap standing on the bottom.
    cairo_move_to(cr, cx - 6, top + 4);
    cairo_line_to(cr, cx + 6, top + 4);
    cairo_line_to(cr, cx, (top + bottom) / 2);
    cairo_close_path(cr);
    cairo_move_to(cr, cx - 8, bottom - 1);
    cairo_line_to(cr, cx + 8, bottom - 1);
    cairo_line_to(cr, cx, bottom - 7);
    cairo_close_path(cr);
    c.fill(kGold);
    cairo_new_path(cr);
    for (double y : {top, bottom}) {
        c.roundedRect(cx - 12, y - 2, 24, 4, 1.5);
        c.fill(Color::hex(0x8D6E63));
        c.stroke(kInk, 1.0);
        cairo_new_path(cr);
    }
    // The red line itself.
    cairo_rectangle(cr, 0, 34, w, 12);
    c.fillVertical(Color::hex(0xFF2A2A, 0.0), Color::hex(0xFF2A2A, 0.0), 34, 46);
    cairo_new_path(cr);
    softBlob(c, w / 2, 40, w * 0.55, Color::hex(0xFF3030), 0.35);
    // Dashes 9 long with gaps of 4, in the colours of paintRedLine, so the icon is recognisable as
    // the line in play.
    for (double x = 2; x < w - 4; x += 13) {
        c.roundedRect(x, 38, 9, 4, 2);
        c.fill(Color::hex(0xFF2A2A));
        c.stroke(Color::hex(0x8B0000), 0.8);
        cairo_new_path(cr);
    }
}

// ---- Dialogs ------------------------------------------------------------------

void paintDialog(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The shadow has the frame's size and lies 3 lower, so it shows only along the foot.
    c.roundedRect(3, 6, w - 6, h - 8, 20);
    c.fill(Color{0, 0, 0, 0.35});
    c.roundedRect(3, 3, w - 6, h - 8, 20);
    c.fill(Color::hex(0xE0902A));
    c.stroke(Color::hex(0x8A4B0F), 2.0);
    cairo_new_path(cr);
    // Set in by 6 from the frame on all four sides: 3 to 9 at the left and top, w - 3 to w - 9 at
    // the right and h - 5 to h - 11 at the foot. The smaller corner radius keeps the border about
    // equally wide around the corners.
    c.roundedRect(9, 9, w - 18, h - 20, 15);
    c.fillVertical(kCream.shade(0.5), kCream.shade(-0.04), 9, h - 11);
    c.stroke(Color::hex(0xF6C177), 1.5);
    cairo_new_path(cr);
    for (double x : {16.0, w - 16.0}) {
        c.circle(x, 16, 3);
        c.fillRadial(x - 1, 15, 3, Color::hex(0xFFE9B0), kGoldDark);
        cairo_new_path(cr);
    }
}

void paintDialogOk(Canvas& c) {
    c.buttonBody(1, 1, c.width() - 2, c.height() - 2, kGreen, 14);
}
void paintDialogCancel(Canvas& c) {
    c.buttonBody(1, 1, c.width() - 2, c.height() - 2, kRed, 14);
}

void paintRatingStars(Canvas& c) {
    const double s = c.height() / 2;
    // Spreads five centres evenly from s to w - s, so the outer stars just fit. With a picture of
    // 150 by 30, s is 15 and the step 30, giving 15, 45, 75, 105 and 135. A width below five times
    // the height makes the stars overlap.
    for (int i = 0; i < 5; ++i) drawGoldStar(c, s + i * (c.width() - 2 * s) / 4, s, s - 0.5);
}

void paintPlayRate(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    c.roundedRect(3, 6, w - 6, h - 8, 20);
    c.fill(Color{0, 0, 0, 0.35});
    c.roundedRect(3, 3, w - 6, h - 8, 20);
    c.fillVertical(Color::hex(0xE8F5E9), Color::hex(0xB9E4BC), 3, h - 5);
    c.stroke(Color::hex(0x2E7D32), 3.0);
    cairo_new_path(cr);
    // The game writes "Rate us!" over the top in the player's language.
    for (int i = 0; i < 5; ++i) drawGoldStar(c, w / 2 - 80 + i * 40, 66, 15);
}

void paintPlayRateLabel(Canvas& c) {
    // The game writes "5 Stars!" on the ribbon in the player's language.
    drawRibbon(c, kGreen, "", FontRole::Marker, 15);
}

// The one list of pictures that can be painted: a new picture needs a painter above and an entry
// here. The map is built on the first call and then shared, so the reference stays valid. Keys are
// matched exactly, including case and extension, and several may use the same painter.
const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> table = {
        {"ball.png", paintBall},
        {"background.png", paintBackground},
        {"day-to-space.png", paintDayToSpace},
        {"stars.png", paintStars},
        {"bottom.png", paintBottom},
        {"red-line.png", paintRedLine},
        {"line.png", paintLine},
        {"line-endpoint.png", paintLineEndpoint},
        {"hand.png", paintHand},
        {"clock.png", paintClock},
        {"rocket.png", paintRocket},
        {"coin-small.png", paintCoinFile},
        {"coin-small-icon.png", paintCoinFile},
        {"coin-medium.png", paintCoinFile},
        {"coin.png", paintCoinFile},
        {"bomb.png", paintBomb},
        {"fire.png", paintFire},
        {"smoke.png", paintSmoke},
        {"star.png", paintStar},
        {"bomb-explosion.png", paintBombExplosion},
        {"fade-vision.png", paintFadeVision},
        {"fill-bck.png", paintFillBck},
        {"fill-fill.png", paintFillFill},
        {"super-kick-badge.png", paintSuperKickBadge},
        {"sun-rays.png", paintSunRays},
        {"cup.png", paintCup},
        {"unlock-now.png", paintUnlockNow},
        {"unlock-fill-background.png", paintUnlockFillBackground},
        {"unlock-fill.png", paintUnlockFill},
        {"share-highscore-button-small.png", paintShareSmall},
        {"share-highscore-button.png", paintShareBig},
        {"play-button.png", paintPlayButton},
        {"rate-button.png", paintRateButton},
        {"like.png", paintLike},
        {"shop-button.png", paintShopButton},
        {"leaderboard-button.png", paintLeaderboardButton},
        {"back-btn.png", paintBackButton},
        {"badge.png", paintBadge},
        {"facebook-panel.png", paintFacebookPanel},
        {"smiley.png", paintSmiley},
        {"friend-unlock.png", paintFriendUnlock},
        {"shop-item-background.png", paintShopItemBackground},
        {"shop-item-coins.png", paintShopItemCoins},
        {"shop-item-level-hole.png", paintLevelHole},
        {"shop-item-level-hole-fill.png", paintLevelHoleFill},
        {"ball-kick-icon.png", paintBallKickIcon},
        {"ball-bounce-icon.png", paintBallBounceIcon},
        {"red-line-icon.png", paintRedLineIcon},
        {"dialog.png", paintDialog},
        {"dialog-ok-button.png", paintDialogOk},
        {"dialog-cancel-button.png", paintDialogCancel},
        {"rating-stars.png", paintRatingStars},
        {"play-rate.png", paintPlayRate},
        {"play-rate-label.png", paintPlayRateLabel},
        {"sound-button.png", paintSoundButton},
        {"music-button.png", paintMusicButton},
        {"switch-off.png", paintSwitchOff},
    };
    return table;
}

}  // namespace

// Asks the same table that paint uses, so a name known here is one that paint will accept; nothing
// is drawn.
bool PicturePainter::knows(const std::string& name) {
    return painters().count(name) != 0;
}

// Looks the painter up and runs it on the caller's canvas, whose size decides the picture's size.
// An unknown name returns false and leaves the canvas untouched; true means that a painter has
// run. Painters draw over what is already there and do not clear it, so the canvas should be
// fresh.
bool PicturePainter::paint(const std::string& name, Canvas& canvas) {
    auto it = painters().find(name);
    if (it == painters().end()) return false;
    it->second(canvas);
    return true;
}

}  // namespace skykick::assetgen
