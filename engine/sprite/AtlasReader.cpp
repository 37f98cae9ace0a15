#include "engine/sprite/AtlasReader.h"

#include <cmath>
#include <cstdlib>

#include "engine/sprite/PropertyList.h"

namespace engine {

namespace {

// Pulls the numbers out of "{{x,y},{w,h}}" or "{x,y}"; false unless exactly
// `count` finite numbers are there.
bool parseNumbers(const std::string& text, float* out, int count) {
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            double v = std::strtod(p, &end);
            if (end == p) {
                ++p;
                continue;
            }
            if (found >= count || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
            out[found++] = float(v);
            p = end;
        } else {
            ++p;
        }
    }
    return found == count;
}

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

const PropertyList* first(const PropertyList& dict, const char* a, const char* b) {
    const PropertyList* v = dict.find(a);
    return v ? v : dict.find(b);
}

bool readFrame(const PropertyList& dict, int format, AtlasReader::Frame& f) {
    if (!dict.isDictionary()) return false;
    if (format == 0) {
        const PropertyList *x = dict.find("x"), *y = dict.find("y"), *w = dict.find("width"),
                           *h = dict.find("height");
        if (!x || !y || !w || !h) return false;
        f.rect = Rect(float(x->asNumber()), float(y->asNumber()), float(w->asNumber()), float(h->asNumber()));
        if (!(f.rect.size.width >= 0) || !(f.rect.size.height >= 0)) return false;
        const PropertyList *ox = dict.find("offsetX"), *oy = dict.find("offsetY");
        f.offset = Vec2(ox ? float(ox->asNumber()) : 0.f, oy ? float(oy->asNumber()) : 0.f);
        const PropertyList *sw = dict.find("originalWidth"), *sh = dict.find("originalHeight");
        f.sourceSize = Size(sw ? std::fabs(float(sw->asNumber())) : f.rect.size.width,
                            sh ? std::fabs(float(sh->asNumber())) : f.rect.size.height);
        return std::isfinite(f.rect.origin.x) && std::isfinite(f.rect.origin.y) &&
               std::isfinite(f.offset.x) && std::isfinite(f.offset.y) &&
               std::isfinite(f.sourceSize.width) && std::isfinite(f.sourceSize.height);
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
    int format = 2;
    if (const PropertyList* meta = root.find("metadata")) {
        if (const PropertyList* f = meta->find("format")) format = int(f->asNumber());
        const PropertyList* tex = meta->find("textureFileName");
        if (!tex) tex = meta->find("realTextureFileName");
        if (tex) textureFileName = tex->asString();
    }
    for (const auto& entry : framesDict->dictionary) {
        Frame f;
        f.name = entry.first;
        if (!f.name.empty() && readFrame(entry.second, format, f)) frames.push_back(f);
        else ++skippedFrames;
    }
    return true;
}

}  // namespace engine
