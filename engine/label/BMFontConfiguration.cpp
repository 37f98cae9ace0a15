/*
 * Reads a text font description into glyph metrics, kerning pairs and the name of one page
 * picture, and shares the result between labels through a cache keyed by font name.
 * configurationFor is the way in: it reads the file, has createWithData parse it line by line,
 * checks where the page picture resolves, and then gives the cache its own reference. After that,
 * place turns a glyph's pixel metrics into scaled sizes and texture coordinates, remembering the
 * ASCII ones while scale, page size and offset stay the same. Unusable fonts are remembered by
 * name and yield null.
 */
#include "engine/label/BMFontConfiguration.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Keeps the closing slash, so a file name can be appended directly: "fonts/a.fnt" gives "fonts/",
// and a bare "a.fnt" gives an empty string.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Bounds that keep a damaged description from asking for absurd glyphs.
constexpr long kMaxCoordinate = 65535;
// Caps the kerning pairs as well as the glyphs.
constexpr size_t kMaxGlyphs = 65536;
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

// Kept for the life of the process (never destroyed, like the other caches),
// so a label drawn during shutdown still finds its font.
std::map<std::string, BMFontConfiguration*>& cache() {
    static auto* configs = new std::map<std::string, BMFontConfiguration*>();
    return *configs;
}

// One description line split into its first word and its key/value pairs. Values stay text with
// their quotes removed; number() converts them when a field is needed.
struct Line {
    std::string tag;
    std::map<std::string, std::string> values;
};

// "tag key=value key="quoted value" ..." on one line.
Line parseLine(const char* p, const char* end) {
    Line line;
    // A carriage return counts as space, so files with CRLF line ends parse like those with LF
    // alone.
    auto skipSpace = [&] { while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p; };
    skipSpace();
    const char* start = p;
    while (p < end && *p != ' ' && *p != '\t' && *p != '\r') ++p;
    line.tag.assign(start, p);
    while (p < end) {
        skipSpace();
        start = p;
        while (p < end && *p != '=' && *p != ' ' && *p != '\t' && *p != '\r') ++p;
        std::string key(start, p);
        // A word without "=" is dropped. The next round skips the space that ended it, so the loop
        // still moves forward.
        if (p >= end || *p != '=') continue;
        ++p;
        std::string value;
        // Quotes let a value contain spaces, as in a page file name. Without a closing quote the
        // value runs to the end of the line.
        if (p < end && *p == '"') {
            ++p;
            start = p;
            while (p < end && *p != '"') ++p;
            value.assign(start, p);
            if (p < end) ++p;
        } else {
            start = p;
            while (p < end && *p != ' ' && *p != '\t' && *p != '\r') ++p;
            value.assign(start, p);
        }
        // A key repeated on the line keeps its last value.
        if (!key.empty()) line.values[key] = value;
    }
    return line;
}

// Accepts a field only if its whole text is a decimal number within lo..hi: "12" passes, "12px"
// and an empty value do not. On failure `out` is left untouched, so a default set by the caller
// survives.
bool number(const Line& line, const char* key, long& out, long lo, long hi) {
    auto it = line.values.find(key);
    if (it == line.values.end() || it->second.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

// Null data and a failed parse both give null. The object is deleted directly in that case, as it
// has not yet been handed to the autorelease pool; on success the caller must retain it to keep
// it.
BMFontConfiguration* BMFontConfiguration::createWithData(const char* data, size_t size) {
    BMFontConfiguration* config = new BMFontConfiguration();
    if (!data || !config->parse(data, size)) {
        delete config;
        return nullptr;
    }
    config->autorelease();
    return config;
}

bool BMFontConfiguration::parse(const char* data, size_t size) {
    const char* p = data;
    const char* end = data + size;
    bool haveCommon = false;
    while (p < end) {
        const char* eol = p;
        while (eol < end && *eol != '\n') ++eol;
        Line line = parseLine(p, eol);
        // The last line may lack a newline; p then lands on end and the loop stops.
        p = eol < end ? eol + 1 : end;
        long v = 0;
        if (line.tag == "common") {
            // The line height is the one field whose absence rejects the whole font at once; a
            // missing base falls back to it.
            if (!number(line, "lineHeight", v, 1, kMaxCoordinate)) return false;
            lineHeight_ = float(v);
            base_ = number(line, "base", v, -kMaxCoordinate, kMaxCoordinate) ? float(v) : lineHeight_;
            haveCommon = true;
        } else if (line.tag == "page") {
            long id = 0;
            if (!number(line, "id", id, 0, kMaxCoordinate) || id != 0) continue;  // one page only
            auto it = line.values.find("file");
            if (it != line.values.end()) pageFile_ = it->second;
        } else if (line.tag == "char") {
            BMFontGlyph g;
            long id, x, y, w, h, xo, yo, xa, page = 0;
            if (!number(line, "id", id, 0, kMaxCodePoint) || !number(line, "x", x, 0, kMaxCoordinate) ||
                !number(line, "y", y, 0, kMaxCoordinate) || !number(line, "width", w, 0, kMaxCoordinate) ||
                !number(line, "height", h, 0, kMaxCoordinate) ||
                !number(line, "xoffset", xo, -kMaxCoordinate, kMaxCoordinate) ||
                !number(line, "yoffset", yo, -kMaxCoordinate, kMaxCoordinate) ||
                !number(line, "xadvance", xa, -kMaxCoordinate, kMaxCoordinate))
                continue;  // an unreadable glyph is skipped, the rest of the font still works
            // The page field is optional: if absent or unreadable it stays 0 and the glyph is
            // kept. Glyphs of other pages are skipped, since one page picture is loaded.
            number(line, "page", page, 0, kMaxCoordinate);
            if (page != 0 || glyphs_.size() >= kMaxGlyphs) continue;
            g.id = uint32_t(id);
            g.rect = Rect(float(x), float(y), float(w), float(h));
            g.xOffset = float(xo);
            g.yOffset = float(yo);
            g.xAdvance = float(xa);
            glyphs_[g.id] = g;
        } else if (line.tag == "kerning") {
            long a, b, amount;
            // The pair is packed into one key with the first code point in the upper 32 bits: 65
            // then 86 becomes 0x4100000056. Order therefore matters, and kerning() must build its
            // key the same way.
            if (number(line, "first", a, 0, kMaxCodePoint) && number(line, "second", b, 0, kMaxCodePoint) &&
                number(line, "amount", amount, -kMaxCoordinate, kMaxCoordinate) && kerning_.size() < kMaxGlyphs)
                kerning_[(uint64_t(a) << 32) | uint64_t(b)] = float(amount);
        }
    }
    // The glyphs of a score or a height are looked up every frame; the
    // ASCII ones go straight through a table (map nodes never move, so the
    // pointers stay good).
    for (auto& entry : glyphs_)
        if (entry.first < kAsciiGlyphs) ascii_[entry.first] = &entry.second;
    return haveCommon && !pageFile_.empty() && !glyphs_.empty();
}

const BMFontGlyph* BMFontConfiguration::glyph(uint32_t id) const {
    if (id < kAsciiGlyphs) return ascii_[id];
    auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// Divides pixel metrics by scale and texture positions by the page size, so none of these may be
// zero. With scale 2, page width 200, x 100, width 50 and no offset, width becomes 25, u1 0.5 and
// u2 0.75. The result points into this object: a non-ASCII place is overwritten by the next
// non-ASCII call, an ASCII one once the scale, page size or offset changes.
const BMFontGlyphPlace* BMFontConfiguration::place(uint32_t id, float scale, float pageW, float pageH,
                                                   const Vec2& offset) const {
    const BMFontGlyph* g = glyph(id);
    if (!g) return nullptr;
    BMFontGlyphPlace* out = &otherPlace_;
    if (id < kAsciiGlyphs) {
        const float key[5] = {scale, pageW, pageH, offset.x, offset.y};
        // A change in any of the five inputs makes every remembered place stale. Labels
        // alternating between two scales of one font thus recompute on each switch.
        if (std::memcmp(key, placeKey_, sizeof key) != 0) {
            std::memcpy(placeKey_, key, sizeof key);
            std::fill(std::begin(known_), std::end(known_), false);
        }
        out = &asciiPlaces_[id];
        if (known_[id]) return out;
        known_[id] = true;
    }
    out->glyph = g;
    out->left = g->xOffset / scale;
    out->down = g->yOffset / scale;
    out->width = g->rect.size.width / scale;
    out->height = g->rect.size.height / scale;
    out->u1 = (g->rect.origin.x + offset.x) / pageW;
    out->v1 = (g->rect.origin.y + offset.y) / pageH;
    out->u2 = out->u1 + g->rect.size.width / pageW;
    out->v2 = out->v1 + g->rect.size.height / pageH;
    out->advance = g->xAdvance / scale;
    return out;
}

float BMFontConfiguration::kerning(uint32_t first, uint32_t second) const {
    if (kerning_.empty()) return 0.f;
    auto it = kerning_.find((uint64_t(first) << 32) | uint64_t(second));
    return it == kerning_.end() ? 0.f : it->second;
}

// The returned pointer belongs to the cache; a caller that holds it across purgeCache() must
// retain it. Names are compared as passed in, before any path lookup.
BMFontConfiguration* BMFontConfiguration::configurationFor(const std::string& fntFile) {
    auto it = cache().find(fntFile);
    if (it != cache().end()) return it->second;
    // A font that failed once is not read (or logged) again.
    static std::set<std::string> unusable;
    if (unusable.count(fntFile)) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    std::vector<unsigned char> data;
    if (!files->readFileQuietly(files->fullPathForFilename(fntFile), data)) {
        unusable.insert(fntFile);
        logWarning("LabelBMFont: cannot read font %s; its labels draw nothing", fntFile.c_str());
        return nullptr;
    }
    BMFontConfiguration* config = createWithData(reinterpret_cast<const char*>(data.data()), data.size());
    if (!config) {
        unusable.insert(fntFile);
        logWarning("LabelBMFont: font %s is damaged; its labels draw nothing", fntFile.c_str());
        return nullptr;
    }
    // The page picture lies next to the font; a name leaving that folder is refused.
    const std::string& page = config->pageFile_;
    // Reading page[0] relies on parse() having refused an empty page name. On this and the later
    // failures the config is simply dropped, as the autorelease pool still owns it.
    if (page[0] == '/' || page.find("..") != std::string::npos) {
        unusable.insert(fntFile);
        logWarning("LabelBMFont: font %s names an unusable page %s", fntFile.c_str(), page.c_str());
        return nullptr;
    }
    size_t slash = fntFile.find_last_of('/');
    config->pagePath_ = (slash == std::string::npos ? std::string() : fntFile.substr(0, slash + 1)) + page;
    // The glyphs' places are those of the page beside the font: a page of
    // the same name further on the search path (the normal set's sheet
    // behind the hd font) holds other pictures at other places.
    const std::string fontPath = files->fullPathForFilename(fntFile);
    const std::string pagePath = files->fullPathForFilename(config->pagePath_);
    // A page found in another folder rejects the font. One that is found nowhere does not: the
    // font is still cached.
    if (folderOf(pagePath) != folderOf(fontPath) && files->isFileExist(pagePath)) {
        unusable.insert(fntFile);
        // Said once for the sheet, whoever meets it first (its pictures too).
        const std::string folder = folderOf(fontPath);
        logWarningOnce("missing in " + folder + page,
                       "%s is missing in %s; what is packed into it draws from its own files or not at all "
                       "(font %s draws nothing)",
                       page.c_str(), folder.c_str(), fntFile.c_str());
        return nullptr;
    }
    // Balances the pending autorelease, leaving the cache with a reference that purgeCache() gives
    // back.
    config->retain();
    cache()[fntFile] = config;
    return config;
}

// Fonts marked unusable stay so after a purge; the others are read again on their next request.
void BMFontConfiguration::purgeCache() {
    for (auto& entry : cache()) entry.second->release();
    cache().clear();
}

}  // namespace engine
