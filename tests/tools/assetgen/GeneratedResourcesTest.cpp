// Checks the tree the asset generator wrote: every resource the game names is
// there in both sets, pictures decode at the sizes the layout relies on,
// bitmap fonts and the atlas parse, and the texts files are consistent.
#include <gtest/gtest.h>
#include <png.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/screens/nodes/ButtonFaces.h"
#include "engine/audio/SoundData.h"
#include "tools/assetgen/ResourceTable.h"

using namespace skykick::assetgen;

namespace skykick::assetgen {
// Readable names for the parameterised cases.
void PrintTo(const PictureSpec& p, std::ostream* os) {
    *os << p.name;
}
// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of FontSpec. Elsewhere it would be passed over and a case would print as raw bytes.
void PrintTo(const FontSpec& f, std::ostream* os) {
    *os << f.file;
}
}  // namespace skykick::assetgen

namespace {

// The environment variable wins over the built-in path, and a variable that is set but empty
// counts as unset. The result ends in a slash, so callers join names by plain concatenation.
std::string resourceDir() {
    const char* env = std::getenv("SKYKICK_RESOURCES");
    std::string dir = env && *env ? env : SKYKICK_RESOURCE_DIR;
    return dir.back() == '/' ? dir : dir + "/";
}

// A file name as a test case name: its stem, with anything but letters and
// digits as '_'.
std::string caseName(const char* file) {
    std::string n;
    // The cast matters because isalnum is undefined for a negative char. "strings-de.localization"
    // becomes "strings_de". GoogleTest wants case names unique within a suite, so two table
    // entries that differ only in extension or punctuation would clash.
    for (const char* p = file; *p && *p != '.'; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
}

// Scale 1 is the root folder itself; any other value gives the hd folder, so a third scale would
// need a branch here.
std::string setDir(int scale) {
    return resourceDir() + (scale == 1 ? "" : std::string(kHdDirectory) + "/");
}

// A missing file reads as an empty string, the same as an empty one. Callers notice it through a
// size check or through what they then fail to find in the text.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Check `ok` before the size: when the header is readable but the pixels are not, width and height
// are filled in although `ok` is false.
struct PngSize {
    bool ok = false;
    int width = 0, height = 0;
};

// Decodes the whole picture, so a truncated file fails too.
PngSize decodePng(const std::string& path) {
    // libpng's simplified API wants the struct zeroed and its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    PngSize size;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return size;
    // The format has to be set between the two read calls and before the buffer is sized, because
    // PNG_IMAGE_SIZE depends on it. With RGBA, a 10 x 10 picture needs 400 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which matches the buffer size above. No
    // background colour is needed because the alpha channel is kept.
    size.ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    size.width = static_cast<int>(image.width);
    size.height = static_cast<int>(image.height);
    png_image_free(&image);
    return size;
}

bool isPowerOfTwo(int v) {
    // A power of two has a single bit set, so 64 & 63 is 0 while 96 & 95 is 64. Zero would pass
    // the bit test, hence the check for a positive value.
    return v > 0 && (v & (v - 1)) == 0;
}

// Returns the first entry with that name as a pointer into the table itself, or nullptr when there
// is none.
const PictureSpec* findPicture(const std::string& name) {
    for (const PictureSpec& p : kPictures)
        if (name == p.name) return &p;
    return nullptr;
}

// The quoted strings of a strings/properties file, read as the game's scanner
// reads them: comments skipped, \" \n \t escapes, raw line breaks dropped.
std::vector<std::string> quotedStrings(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "/*") == 0) {
            // A comment that is never closed swallows the rest of the file.
            size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
        } else if (text[i] == '"') {
            std::string s;
            bool closed = false;
            for (++i; i < text.size(); ++i) {
                char ch = text[i];
                // Only these three escapes are decoded; any other backslash is kept as it stands.
                // A doubled backslash is not an escape either, so in \\" the second backslash
                // still escapes the quote and the string goes on.
                if (ch == '\\' && i + 1 < text.size() &&
                    (text[i + 1] == '"' || text[i + 1] == 'n' || text[i + 1] == 't')) {
                    s += text[i + 1] == 'n' ? '\n' : text[i + 1] == 't' ? '\t' : '"';
                    ++i;
                } else if (ch == '"') {
                    closed = true;
                    // Step past the closing quote, or the outer loop would take it for the start
                    // of the next string.
                    ++i;
                    break;
                } else if (ch != '\n' && ch != '\r') {
                    s += ch;
                }
            }
            // A string still open at the end of the file is dropped, which can show up as an odd
            // count in table().
            if (closed) out.push_back(s);
        } else {
            ++i;
        }
    }
    return out;
}

// Strings 0 and 1 make the first pair, 2 and 3 the next. When a key occurs twice the later value
// wins without a report. A missing file gives an empty map and no failure here, since zero is
// even, so callers have to check for the entries they need.
std::map<std::string, std::string> table(const std::string& file) {
    std::vector<std::string> strings = quotedStrings(readFile(resourceDir() + file));
    EXPECT_EQ(strings.size() % 2, 0u) << file << " has an odd number of quoted strings";
    std::map<std::string, std::string> t;
    for (size_t i = 0; i + 1 < strings.size(); i += 2) t[strings[i]] = strings[i + 1];
    return t;
}

// The printf conversions of a text, in order ("%s", "%d" ...; "%%" is none).
std::vector<std::string> conversions(const std::string& s) {
    // "Upgrade %s for %s coins?" gives {"%s", "%s"}. Flags, width and precision stay in the
    // result, so "%d" and "%5d" count as different.
    std::vector<std::string> out;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '%') continue;
        if (s[i + 1] == '%') {
            // Skip both signs, or the second one would be read as the start of a conversion.
            ++i;
            continue;
        }
        size_t j = i + 1;
        // A space is a printf flag too, so a bare percent sign in a text such as "5% off" is read
        // as the conversion "% o".
        while (j < s.size() && std::string("0123456789.-+ #lh").find(s[j]) != std::string::npos)
            ++j;
        if (j < s.size()) out.push_back(s.substr(i, j - i + 1));
        // `i` now stands on the conversion letter and the loop's own step moves past it.
        i = j;
    }
    return out;
}

std::set<unsigned> codePointsOf(const std::string& s) {
    std::set<unsigned> cps;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // The lead byte gives the length of the UTF-8 sequence: 0xC3 >> 5 is 6, so two bytes. For
        // C3 A9 the lead keeps 3, shifted by six bits it is 0xC0, and the low six bits of A9 add
        // 0x29, giving U+00E9. The input has to be valid UTF-8, as whatever fits no other case is
        // taken for a four-byte lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        unsigned cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // The bound on `i + k` keeps a sequence cut off at the end of the text from reading past
        // it.
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        // Control characters such as a decoded line break need no glyph, so they are not asked of
        // the fonts.
        if (cp >= 0x20) cps.insert(cp);
        i += len;
    }
    return cps;
}

// ---- Pictures -------------------------------------------------------------

// The loading screen's pictures, in its order, plus the particle star.
const char* const kGamePictures[] = {
    "sound-button.png",
    "music-button.png",
    "switch-off.png",
    "unlock-now.png",
    "facebook-panel.png",
    "friend-unlock.png",
    "smiley.png",
    "like.png",
    "clock.png",
    "dialog.png",
    "dialog-ok-button.png",
    "dialog-cancel-button.png",
    "leaderboard-button.png",
    "bomb-explosion.png",
    "items.png",
    "day-to-space.png",
    "back-btn.png",
    "background.png",
    "badge.png",
    "ball-bounce-icon.png",
    "ball-kick-icon.png",
    "ball.png",
    "bottom.png",
    "coin-medium.png",
    "coin-small.png",
    "coin.png",
    "cup.png",
    "fade-vision.png",
    "fill-bck.png",
    "fill-fill.png",
    "fire.png",
    "hand.png",
    "line.png",
    "line-endpoint.png",
    "play-button.png",
    "rate-button.png",
    "rating-stars.png",
    "red-line-icon.png",
    "red-line.png",
    "share-highscore-button-small.png",
    "share-highscore-button.png",
    "shop-button.png",
    "shop-item-background.png",
    "shop-item-coins.png",
    "shop-item-level-hole-fill.png",
    "shop-item-level-hole.png",
    "smoke.png",
    "unlock-fill-background.png",
    "unlock-fill.png",
    "rocket.png",
    "stars.png",
    "sun-rays.png",
    "super-kick-badge.png",
    "play-rate.png",
    "play-rate-label.png",
    "star.png",
};

TEST(GeneratedPictures, TableHoldsEveryPictureTheGameNames) {
    // Pins the length of the handwritten list above, so a name added or lost there has to be
    // acknowledged here.
    EXPECT_EQ(std::size(kGamePictures), 56u);
    for (const char* name : kGamePictures) EXPECT_NE(findPicture(name), nullptr) << name;
}

class PictureFile : public ::testing::TestWithParam<PictureSpec> {};

TEST_P(PictureFile, DecodesAtItsSizeInBothSets) {
    const PictureSpec& picture = GetParam();
    for (int scale : {1, kHdScale}) {
        PngSize size = decodePng(setDir(scale) + picture.name);
        // Stops the case here, because the sizes mean nothing when the picture did not decode.
        ASSERT_TRUE(size.ok) << setDir(scale) << picture.name;
        EXPECT_EQ(size.width, picture.width * scale) << picture.name;
        EXPECT_EQ(size.height, picture.height * scale) << picture.name;
        // Plain OpenGL ES 2 allows repeat wrap only on textures whose sides are both powers of
        // two. The check runs on the decoded size, so it holds for the hd picture separately.
        if (picture.wrap == Wrap::Repeat) {
            EXPECT_TRUE(isPowerOfTwo(size.width) && isPowerOfTwo(size.height))
                << picture.name << " is drawn with repeat wrap: " << size.width << "x" << size.height;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllPictures, PictureFile, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<PictureSpec>& info) { return caseName(info.param.name); });

// The size check in PictureFile applies only to entries marked Repeat, so an entry that lost its
// mark would slip past it. This test holds the mark itself.
TEST(GeneratedPictures, RepeatWrappedPicturesAreMarkedSo) {
    for (const char* name :
         {"stars.png", "bottom.png", "red-line.png", "unlock-fill.png", "line.png"}) {
        const PictureSpec* picture = findPicture(name);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->wrap, Wrap::Repeat) << name;
    }
}

// The numbers here are table sizes, the ones the scale 1 pictures have; the hd set follows because
// PictureFile ties it to the same table.
TEST(GeneratedPictures, SizesFitTheLayoutsThatUseThem) {
    // The HUD puts the fill at (17, 14) inside its background.
    const PictureSpec* bck = findPicture("fill-bck.png");
    const PictureSpec* fill = findPicture("fill-fill.png");
    EXPECT_LE(17 + fill->width, bck->width);
    EXPECT_LE(14 + fill->height, bck->height);
    // The unlock bar's fill sits one point inside its background, up to its width - 2.
    const PictureSpec* bar = findPicture("unlock-fill-background.png");
    // Minus 2 leaves one point free above the fill and one below it.
    EXPECT_LE(findPicture("unlock-fill.png")->height, bar->height - 2);
    // Shop icons are centred in a 55-point square of the row background.
    for (const char* icon : {"ball-kick-icon.png", "ball-bounce-icon.png", "red-line-icon.png",
                             "ball.png", "rocket.png", "clock.png"}) {
        EXPECT_LE(findPicture(icon)->width, 55) << icon;
        EXPECT_LE(findPicture(icon)->height, 55) << icon;
    }
    // Seven level holes from x = 65, overlapping by one point, fit in the row.
    EXPECT_LE(65 + 7 * (findPicture("shop-item-level-hole.png")->width - 1) + 1,
              findPicture("shop-item-background.png")->width);
    // The bomb's anchor is the centre of its round foot: at most half the height up.
    const FrameSpec& bomb = kAtlasFrames[1];
    // A round foot as wide as the frame has its centre half a width up. At 40 wide and 50 high
    // that is 20, under the half height of 25; a frame wider than high would break this. The frame
    // is picked by its position, so the order of kAtlasFrames matters.
    EXPECT_GE(bomb.height, bomb.width);
    // The sky starts where the background ends (y = 880).
    EXPECT_GE(findPicture("background.png")->height, 880);
}

// ---- Atlas ------------------------------------------------------------------

TEST(GeneratedAtlas, PlistNamesItsFramesInsideTheTexture) {
    for (int scale : {1, kHdScale}) {
        const std::string dir = setDir(scale);
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile((dir + kAtlasPlist).c_str()), tinyxml2::XML_SUCCESS)
            << dir << kAtlasPlist;
        const tinyxml2::XMLElement* root = doc.FirstChildElement("plist");
        ASSERT_NE(root, nullptr);
        root = root->FirstChildElement("dict");
        ASSERT_NE(root, nullptr);
        // A plist dict is a flat run of siblings, a key element followed by its value element, so
        // the value is whatever comes next. The map holds pointers into `doc`, which has to
        // outlive it.
        std::map<std::string, const tinyxml2::XMLElement*> top;
        for (const tinyxml2::XMLElement* k = root->FirstChildElement("key"); k;
             k = k->NextSiblingElement("key"))
            top[k->GetText()] = k->NextSiblingElement();
        // Checked before any lookup, because operator[] on a missing key would insert a null
        // pointer that the code below then follows.
        ASSERT_TRUE(top.count("frames") && top.count("metadata"));

        PngSize texture = decodePng(dir + kAtlasPicture);
        ASSERT_TRUE(texture.ok);
        // GetText() returns null for an empty element and a std::string cannot be built from null,
        // hence the fallback to "".
        std::map<std::string, std::string> meta;
        for (const tinyxml2::XMLElement* k = top["metadata"]->FirstChildElement("key"); k;
             k = k->NextSiblingElement("key"))
            meta[k->GetText()] =
                k->NextSiblingElement()->GetText() ? k->NextSiblingElement()->GetText() : "";
        EXPECT_EQ(meta["format"], "2");
        EXPECT_EQ(meta["textureFileName"], kAtlasPicture);
        // Compared as exact text, so the plist has to write "{256,128}" without spaces, and in the
        // pixels of its own set.
        EXPECT_EQ(meta["size"],
                  "{" + std::to_string(texture.width) + "," + std::to_string(texture.height) + "}");

        std::set<std::string> names;
        for (const tinyxml2::XMLElement* k = top["frames"]->FirstChildElement("key"); k;
             k = k->NextSiblingElement("key")) {
            names.insert(k->GetText());
            const tinyxml2::XMLElement* frame = k->NextSiblingElement("dict");
            ASSERT_NE(frame, nullptr);
            std::map<std::string, const tinyxml2::XMLElement*> f;
            for (const tinyxml2::XMLElement* fk = frame->FirstChildElement("key"); fk;
                 fk = fk->NextSiblingElement("key"))
                f[fk->GetText()] = fk->NextSiblingElement();
            // The lookups below dereference these entries directly, so a missing one has to end
            // the test here.
            ASSERT_TRUE(f.count("frame") && f.count("offset") && f.count("rotated") &&
                        f.count("sourceColorRect") && f.count("sourceSize"))
                << k->GetText();
            // Plist booleans are the empty elements true and false, so the value is the element's
            // name and not its text.
            EXPECT_STREQ(f["rotated"]->Name(), "false");
            int x, y, w, h;
            // "{{2,4},{30,32}}" gives x 2, y 4, w 30 and h 32. A fraction such as 2.5 stops the
            // scan at the point and the count falls short of 4.
            ASSERT_EQ(std::sscanf(f["frame"]->GetText(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4);
            // The right and bottom edges are exclusive, so a frame may end exactly at the
            // texture's border.
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= texture.width && y + h <= texture.height)
                << k->GetText();
        }
        EXPECT_TRUE(names.count("coin-small.png")) << dir;
        EXPECT_TRUE(names.count("bomb.png")) << dir;
    }
}

// ---- Bitmap fonts ---------------------------------------------------------------

struct ParsedFont {
    std::map<std::string, std::string> common;
    std::string page;
    // Stays -1 when the file has no "chars" line, which can never equal the number of characters
    // read.
    int count = -1;
    // Keyed by code point, so an id listed twice leaves one entry and shows up as a mismatch with
    // `count`.
    std::map<unsigned, std::map<std::string, int>> chars;
};

// Reads what is left of the line after its tag. Tokens end at white space, so a quoted value is
// read whole only if it has no space in it: file="a.png" gives a.png. Words without '=' are passed
// over.
std::map<std::string, std::string> keyValues(std::istringstream& line) {
    std::map<std::string, std::string> kv;
    std::string token;
    while (line >> token) {
        size_t eq = token.find('=');
        if (eq == std::string::npos) continue;
        std::string value = token.substr(eq + 1);
        if (!value.empty() && value[0] == '"') value = value.substr(1, value.size() - 2);
        kv[token.substr(0, eq)] = value;
    }
    return kv;
}

// Lines are recognised by their first word, so their order does not matter and unknown tags are
// ignored. A missing file gives an empty `page` and a `count` of -1, which the callers' checks
// catch. Only page 0 is kept.
ParsedFont parseFont(const std::string& path) {
    ParsedFont font;
    std::istringstream in(readFile(path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        auto kv = keyValues(words);
        if (tag == "common") font.common = kv;
        if (tag == "page" && kv["id"] == "0") font.page = kv["file"];
        if (tag == "chars") font.count = std::atoi(kv["count"].c_str());
        if (tag == "char") {
            auto& c = font.chars[static_cast<unsigned>(std::atoi(kv["id"].c_str()))];
            // Values that are not numbers become 0, and so does a field looked up later that the
            // line never had.
            for (auto& [k, v] : kv) c[k] = std::atoi(v.c_str());
        }
    }
    return font;
}

// Every character the texts put on screen.
std::set<unsigned> textCodePoints() {
    // Keys are collected along with values, since quotedStrings() does not tell them apart.
    std::set<unsigned> cps;
    for (const char* file : {"strings.localization", "strings-de.localization", "strings-fr.localization",
                             "strings-es.localization", "app.properties"})
        for (const std::string& s : quotedStrings(readFile(resourceDir() + file))) {
            std::set<unsigned> part = codePointsOf(s);
            cps.insert(part.begin(), part.end());
        }
    for (unsigned c = 0x20; c <= 0x7E; ++c) cps.insert(c);  // scores, names of friends ...
    return cps;
}

// Every character of the buttons' words, in every language.
std::set<unsigned> buttonWordCodePoints() {
    std::vector<std::string> words;
    for (const ButtonFace& face : kButtonFaces) words.push_back(face.text);
    for (const char* word : kButtonWordsBesideFaces) words.push_back(word);
    std::set<unsigned> cps;
    for (const char* file :
         {"strings.localization", "strings-de.localization", "strings-fr.localization", "strings-es.localization"}) {
        std::map<std::string, std::string> texts = table(file);
        for (const std::string& word : words) {
            // GoogleTest's ASSERT macros return without a value, so they cannot be used in a
            // function that returns a set. After a failure the lookup below adds an empty text and
            // the remaining words are still checked.
            EXPECT_TRUE(texts.count(word)) << file << " lacks the button word " << word;
            for (const std::string& s : {word, texts[word]}) {
                // The word itself is needed beside its translation, so the font covers the key as
                // well as the text.
                std::set<unsigned> part = codePointsOf(s);
                cps.insert(part.begin(), part.end());
            }
        }
    }
    return cps;
}

class BitmapFontFile : public ::testing::TestWithParam<FontSpec> {};

TEST_P(BitmapFontFile, ParsesAndCoversTheTexts) {
    const FontSpec& picture = GetParam();
    // A font marked ButtonWords has to cover only the button words; any other font has to cover
    // all the texts and printable ASCII.
    const std::set<unsigned> needed =
        picture.text == FontText::ButtonWords ? buttonWordCodePoints() : textCodePoints();
    // Index 0 is the normal set and index 1 the hd set, filled by the loop and compared after it.
    int lineHeights[2] = {0, 0};
    for (int scale : {1, kHdScale}) {
        const std::string dir = setDir(scale);
        ParsedFont font = parseFont(dir + picture.file);
        ASSERT_FALSE(font.page.empty()) << dir << picture.file;
        PngSize page = decodePng(dir + font.page);
        ASSERT_TRUE(page.ok) << dir << font.page;
        EXPECT_EQ(std::atoi(font.common["scaleW"].c_str()), page.width);
        EXPECT_EQ(std::atoi(font.common["scaleH"].c_str()), page.height);
        EXPECT_EQ(font.common["pages"], "1");
        const int base = std::atoi(font.common["base"].c_str());
        lineHeights[scale == 1 ? 0 : 1] = std::atoi(font.common["lineHeight"].c_str());
        EXPECT_GT(base, 0);
        EXPECT_EQ(font.count, static_cast<int>(font.chars.size()));
        for (auto& [id, c] : font.chars) {
            EXPECT_TRUE(c["x"] >= 0 && c["y"] >= 0 && c["x"] + c["width"] <= page.width &&
                        c["y"] + c["height"] <= page.height)
                << picture.file << " char " << id << " lies outside its page";
            // With no advance the next character would be drawn on top of this one.
            EXPECT_GT(c["xadvance"], 0) << picture.file << " char " << id;
        }
        for (unsigned cp : needed) {
            EXPECT_TRUE(font.chars.count(cp)) << dir << picture.file << " lacks U+" << std::hex << cp;
        }
        // The hd font is the same font at twice the size.
        if (scale == kHdScale) {
            // 'M' stands for the whole font. The tolerance allows for rounding in each set: an
            // advance of 11 accepts 20 to 24 in hd.
            EXPECT_NEAR(font.chars['M']["xadvance"],
                        2 * parseFont(resourceDir() + picture.file).chars['M']["xadvance"], 2);
        }
    }
    EXPECT_NEAR(lineHeights[1], 2 * lineHeights[0], 2) << picture.file;
    // A loose check that the font has about the size the table names: at 20 points the line height
    // may lie between 17 and 31.
    EXPECT_NEAR(lineHeights[0], picture.pointSize * 1.2, picture.pointSize * 0.35) << picture.file;
}

INSTANTIATE_TEST_SUITE_P(AllFonts, BitmapFontFile, ::testing::ValuesIn(kFonts),
                         [](const ::testing::TestParamInfo<FontSpec>& info) { return caseName(info.param.file); });

// Glyphs moved into a picture sheet lie in its free room: a blank pixel
// around each, clear of every picture's padding and of one another, so
// filtering at a glyph's edge reads what it read on its own page. A font
// sits on the same sheet in both sets, so both draw alike.
TEST(GeneratedFonts, GlyphsOnAPictureSheetKeepClearOfItsPicturesAndOfEachOther) {
    struct Box {
        int x0, y0, x1, y1;  // pixels, end exclusive
        // With exclusive ends, boxes that only share an edge do not meet: for 0 to 4 and 4 to 8,
        // the test 4 < 4 fails.
        bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    // Filled in the pass for scale 1 and read in the hd pass, so scale 1 has to come first in the
    // loop below.
    std::map<std::string, std::string> pageAtScale1;
    int fontsOnPictures = 0;
    for (int scale : {1, kHdScale}) {
        const std::string dir = setDir(scale);
        // The pictures of each sheet, padding included.
        std::map<std::string, std::vector<Box>> taken;
        // A line "sheet NAME" opens a sheet, and the lines after it give a picture's name, x, y,
        // width and height on that sheet. Lines without four numbers are ignored.
        std::istringstream index(readFile(dir + "picture-sheets.txt"));
        std::string line, sheet;
        while (std::getline(index, line)) {
            std::istringstream fields(line);
            std::string name;
            int x, y, w, h;
            fields >> name;
            if (name == "sheet") fields >> sheet;
            else if (fields >> x >> y >> w >> h) {
                const int pad = 2;
                // The index is taken in scale 1 units for both sets. A picture at x 10, 20 wide,
                // takes 8 to 32 with its padding, and 16 to 64 in hd.
                taken[sheet].push_back({(x - pad) * scale, (y - pad) * scale, (x + w + pad) * scale,
                                        (y + h + pad) * scale});
            }
        }
        std::map<std::string, std::vector<Box>> glyphs;
        for (const FontSpec& entry : kFonts) {
            ParsedFont font = parseFont(dir + entry.file);
            if (scale == 1) pageAtScale1[entry.file] = font.page;
            else EXPECT_EQ(font.page, pageAtScale1[entry.file]) << entry.file << ": another sheet in hd";
            // A font whose page is not a sheet from the index has nothing to collide with here.
            if (!taken.count(font.page)) continue;
            // Adds one only in the scale 1 pass, so a font is not counted again for hd.
            fontsOnPictures += scale == 1;
            for (auto& [id, c] : font.chars) {
                // A glyph without area, as a space may be, draws nothing, so its place on the
                // sheet does not matter.
                if (c["width"] == 0 || c["height"] == 0) continue;
                // Glyph positions come from the font file of this set and are already in its
                // pixels, so they are not scaled. Since both boxes of a pair are grown by one,
                // neighbouring glyphs need two blank pixels between them: one covering 10 to 15
                // lets the next start at 17.
                Box b{c["x"] - 1, c["y"] - 1, c["x"] + c["width"] + 1, c["y"] + c["height"] + 1};
                for (const Box& p : taken[font.page])
                    ASSERT_FALSE(b.meets(p)) << dir << entry.file << " char " << id << " touches a picture";
                // Collected by sheet rather than by font, so glyphs of different fonts sharing a
                // sheet are compared as well. That is why the pairs are checked only after all the
                // fonts are read.
                glyphs[font.page].push_back(b);
            }
        }
        for (auto& [page, boxes] : glyphs)
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    ASSERT_FALSE(boxes[i].meets(boxes[j])) << dir << page << ": two glyphs touch";
    }
    // Without this the test would pass with nothing compared, for example when the index is
    // missing and `taken` stays empty.
    EXPECT_GT(fontsOnPictures, 0);
}

TEST(GeneratedFonts, TrueTypeFontIsAFontFile) {
    std::string data = readFile(resourceDir() + kTrueTypeFont);
    // Also catches a missing file, which reads as empty, before the first four bytes are looked
    // at.
    ASSERT_GE(data.size(), 1024u);
    const std::string magic = data.substr(0, 4);
    // The explicit length of 4 is needed because this signature begins with a zero byte, at which
    // a plain literal would end and give an empty string.
    EXPECT_TRUE(magic == "OTTO" || magic == std::string("\0\1\0\0", 4) || magic == "true")
        << kTrueTypeFont;
}

// ---- Texts --------------------------------------------------------------------

TEST(GeneratedTexts, EveryTextFileIsAtTheRoot) {
    for (const char* file : kTextFiles)
        EXPECT_FALSE(readFile(resourceDir() + file).empty()) << file;
}

class TranslationFile : public ::testing::TestWithParam<const char*> {};

// A language is complete: every English key, each with a text of its own and
// the same printf conversions in the same order.
TEST_P(TranslationFile, CarriesEveryKeyWithTheSameConversions) {
    auto english = table("strings.localization");
    auto translated = table(GetParam());
    ASSERT_FALSE(english.empty());
    // Equal sizes together with every English key being found below mean that the translation has
    // no extra keys either.
    EXPECT_EQ(english.size(), translated.size());
    for (auto& [key, value] : english) {
        ASSERT_TRUE(translated.count(key)) << GetParam() << " lacks \"" << key << "\"";
        EXPECT_FALSE(translated[key].empty()) << key;
        // Arguments are matched to printf conversions by position, so a reordered or changed
        // conversion would read the wrong argument. The key serves as the reference, and
        // EnglishIsTheKeyItself holds the English value to it too.
        EXPECT_EQ(conversions(translated[key]), conversions(key)) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationFile,
                         ::testing::Values("strings-de.localization", "strings-fr.localization",
                                           "strings-es.localization"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return caseName(info.param); });

TEST(GeneratedTexts, EnglishIsTheKeyItself) {
    auto english = table("strings.localization");
    for (auto& [key, value] : english) {
        EXPECT_EQ(conversions(value), conversions(key)) << key;
        // These two keys are identifiers rather than the text shown, so their values are checked
        // on their own below.
        if (key != "AppName" && key != "SportName") {
            EXPECT_EQ(value, key);
        }
    }
    EXPECT_EQ(english["AppName"], "Skykick");
    EXPECT_FALSE(english["SportName"].empty());
    // A sample of the texts the screens look up.
    for (const char* key :
         {"Loading...", "Touch to continue...", "Score:", "Best Kick:", "Coins:", "New Highscore",
          "Superb!", "Yes", "No", "Ok", "Kick Strength", "Upgrade %s for %s coins?", "Play", "Back", "SUPER KICK",
          "Swipe to send the ball in the air!", "RATE & REVIEW in the Play Store App to Rate"})
        EXPECT_TRUE(english.count(key)) << key;
}

TEST(GeneratedTexts, PropertiesHoldTheTuningValues) {
    auto app = table("app.properties");
    auto german = table("strings-de.localization");
    // Values are compared as text, so "0.60" would fail although the number is the same.
    EXPECT_EQ(app["InitialBallBounce"], "0.6");
    // Has to come before the lookup, which would insert an empty value for a missing key and make
    // the comparison below pass.
    ASSERT_TRUE(app.count("FlurryAndroid"));
    EXPECT_EQ(app["FlurryAndroid"], "");
    for (int i = 1; i <= 8; ++i) {
        const std::string key = "Praise" + std::to_string(i);
        // A missing key and an empty value both end up as "" here, so one check covers the two.
        ASSERT_FALSE(app[key].empty()) << key;
        // The praise word is itself the key of its translation. German can stand for the other
        // languages because TranslationFile holds them all to the same English keys.
        EXPECT_TRUE(german.count(app[key])) << "praise word " << app[key] << " has no German text";
    }
    std::set<std::string> values;
    for (char variant : {'a', 'b', 'c', 'd'}) {
        auto split = table(std::string("split-3-") + variant + ".properties");
        // Without this a missing key would only appear as an odd empty value in the set, with no
        // word of which variant lacks it.
        ASSERT_TRUE(split.count("ShowShopTutorial")) << variant;
        values.insert(split["ShowShopTutorial"]);
    }
    // The set has to be exactly these two, so both settings must occur and no other may, while
    // which variant has which is left open.
    EXPECT_EQ(values, (std::set<std::string>{"0", "1"}))
        << "the variants compare the shop tutorial on and off";
}

}  // namespace

// ---- Sounds -------------------------------------------------------------------

namespace skykick::assetgen {
void PrintTo(const SoundSpec& s, std::ostream* os) { *os << s.name; }
}  // namespace skykick::assetgen

namespace {

class SoundFile : public ::testing::TestWithParam<SoundSpec> {};

// Each sound decodes as the engine reads it, lasts as the table says, is
// clearly audible and leaves headroom for the mix.
TEST_P(SoundFile, DecodesAtItsLengthAndLevel) {
    const SoundSpec& entry = GetParam();
    std::string bytes = readFile(resourceDir() + entry.name);
    engine::SoundData sound;
    std::string error;
    // Nothing below makes sense without decoded samples, so a failure ends the case with the
    // decoder's own message.
    ASSERT_TRUE(engine::decodeWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sound, error))
        << entry.name << ": " << error;
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.sampleRate, 44100);
    // The tolerance is the length of one sample, about 23 microseconds, so a length that falls
    // between samples may round either way.
    EXPECT_NEAR(sound.seconds(), entry.seconds, 1.0 / 44100) << entry.name;
    int peak = 0;
    // Widened to int first, so the lowest sample, -32768, counts as a peak of 32768.
    for (int16_t s : sound.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // With integer division the two limits are 10922 and 29490, so the peak has to lie from 10923
    // to 29489.
    EXPECT_GT(peak, 32767 / 3) << entry.name << " is too quiet";
    EXPECT_LT(peak, 32767 * 9 / 10) << entry.name << " leaves no headroom";
    // Music is told by its file name, so a track without this prefix would skip the checks for
    // looping and length.
    if (std::string(entry.name).rfind("music-", 0) == 0) {
        EXPECT_TRUE(entry.loop);
        EXPECT_GE(sound.seconds(), 30.0) << entry.name << " repeats too soon";
    }
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundFile, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<SoundSpec>& info) { return caseName(info.param.name); });

}  // namespace
