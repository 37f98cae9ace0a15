/*
 * Turns an atlas property list into a flat list of frames. read() parses the data into a
 * PropertyList tree, takes the format number and picture name from the metadata, then passes each
 * entry of the "frames" dictionary to readFrame(). That function picks the numeric-key or the
 * text-tuple layout by format, and the small helpers refuse values that are missing or out of
 * range. A bad frame is counted and dropped, while a bad document or format makes the whole read
 * fail.
 */
#include "engine/sprite/AtlasReader.h"

#include <cmath>
#include <cstdlib>

#include "engine/sprite/PropertyList.h"

namespace engine {

namespace {

// Far beyond any texture; keeps every coordinate exact enough as a float.
constexpr double kMaxCoordinate = 1e7;

// Pulls the numbers out of "{{x,y},{w,h}}" or "{x,y}"; false unless exactly
// `count` finite numbers are there.
bool parseNumbers(const std::string& text, float* out, int count) {
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        // Braces, commas and spaces are not checked, just stepped over, so "{{2,3},{10,20}}"
        // yields 2, 3, 10, 20.
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            double v = std::strtod(p, &end);
            // A lone sign or dot starts no number; stepping past it keeps the loop from standing
            // still.
            if (end == p) {
                ++p;
                continue;
            }
            // Testing the count before the store keeps a surplus number from being written past
            // the end of `out`.
            if (found >= count || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
            out[found++] = float(v);
            p = end;
        } else {
            ++p;
        }
    }
    return found == count;
}

// A number of the old format's frame, refused unless it is finite and within
// what an atlas can measure (converting a larger double to float is not
// defined).
bool coordinate(const PropertyList* value, float& out) {
    if (!value) return false;
    double v = value->asNumber();
    if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
    out = float(v);
    return true;
}

// Negative positions pass, but a negative width or height is refused. `out` is written only on
// success.
bool parseRect(const PropertyList* value, Rect& out) {
    float n[4];
    if (!value || !parseNumbers(value->asString(), n, 4) || n[2] < 0 || n[3] < 0) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool parsePair(const PropertyList* value, float& a, float& b) {
    float n[2];
    if (!value || !parseNumbers(value->asString(), n, 2)) return false;
    a = n[0];
    b = n[1];
    return true;
}

// The value under key `a` wins when both spellings are present.
const PropertyList* first(const PropertyList& dict, const char* a, const char* b) {
    const PropertyList* v = dict.find(a);
    return v ? v : dict.find(b);
}

// Fills `f` step by step, so after a false return it may hold part of a frame and must be
// discarded, as read() does.
bool readFrame(const PropertyList& dict, int format, AtlasReader::Frame& f) {
    if (!dict.isDictionary()) return false;
    if (format == 0) {
        float x = 0, y = 0, w = 0, h = 0;
        if (!coordinate(dict.find("x"), x) || !coordinate(dict.find("y"), y) ||
            !coordinate(dict.find("width"), w) || !coordinate(dict.find("height"), h))
            return false;
        f.rect = Rect(x, y, w, h);
        if (w < 0 || h < 0) return false;
        float ox = 0, oy = 0;
        const PropertyList *offsetX = dict.find("offsetX"), *offsetY = dict.find("offsetY");
        if ((offsetX && !coordinate(offsetX, ox)) || (offsetY && !coordinate(offsetY, oy))) return false;
        f.offset = Vec2(ox, oy);
        // Without original sizes the frame counts as untrimmed: a 30 by 20 frame gets a source
        // size of 30 by 20.
        float sw = w, sh = h;
        const PropertyList *originalW = dict.find("originalWidth"), *originalH = dict.find("originalHeight");
        if ((originalW && !coordinate(originalW, sw)) || (originalH && !coordinate(originalH, sh))) return false;
        // This layout accepts a negative original size and drops the sign, so -32 becomes 32; the
        // text layout below refuses it.
        f.sourceSize = Size(std::fabs(sw), std::fabs(sh));
        return true;
    }
    if (!parseRect(first(dict, "frame", "textureRect"), f.rect)) return false;
    const PropertyList* rotated = first(dict, "rotated", "textureRotated");
    f.rotated = rotated && rotated->asBool();
    float ox = 0, oy = 0;
    const PropertyList* offset = first(dict, "offset", "spriteOffset");
    if (offset && !parsePair(offset, ox, oy)) return false;
    f.offset = Vec2(ox, oy);
    float sw = f.rect.size.width, sh = f.rect.size.height;
    const PropertyList* source = first(dict, "sourceSize", "spriteSourceSize");
    if (source && (!parsePair(source, sw, sh) || sw < 0 || sh < 0)) return false;
    f.sourceSize = Size(sw, sh);
    return true;
}

}  // namespace

bool AtlasReader::read(const char* data, size_t size, std::string* error) {
    // Results of an earlier read are cleared first, so they are gone even when this one fails.
    frames.clear();
    textureFileName.clear();
    skippedFrames = 0;
    PropertyList root;
    if (!PropertyList::parse(data, size, root, error)) return false;
    const PropertyList* framesDict = root.find("frames");
    if (!framesDict || !framesDict->isDictionary()) {
        if (error) *error = "no frames dictionary";
        return false;
    }
    // Used when the metadata or its format entry is absent. Formats 1, 2 and 3 all take the same
    // path in readFrame().
    int format = 2;
    if (const PropertyList* meta = root.find("metadata")) {
        // Only the formats this reader knows; any other number (3e91, NaN)
        // is refused before it meets a conversion.
        if (const PropertyList* f = meta->find("format")) {
            double n = f->asNumber();
            // The range test is negated because NaN fails both comparisons and would slip through
            // a plain "n < 0 || n > 3". The floor test refuses fractions such as 2.5.
            if (!(n >= 0 && n <= 3) || n != std::floor(n)) {
                if (error) *error = "unknown metadata format " + f->asString();
                return false;
            }
            format = static_cast<int>(n);
        }
        const PropertyList* tex = meta->find("textureFileName");
        if (!tex) tex = meta->find("realTextureFileName");
        if (tex) textureFileName = tex->asString();
    }
    // The dictionary is a sorted map, so frames come out in name order, not in the order of the
    // document.
    for (const auto& entry : framesDict->dictionary) {
        Frame f;
        f.name = entry.first;
        if (!f.name.empty() && readFrame(entry.second, format, f)) frames.push_back(f);
        else ++skippedFrames;
    }
    return true;
}

}  // namespace engine
