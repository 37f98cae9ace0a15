// Every resource the game loads, damaged five ways, under the headless bot:
// each case plays one game to its end, and the damage is logged once, not
// once per use. Run by the ASan build too, where a node freed too early or a
// body that was never made shows up as a report instead of luck.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/render/PixelFile.h"
#include "support/TempDir.h"
#include "tests/platform/headless/RunHeadless.h"
#include "tools/assetgen/ResourceTable.h"
#include "tools/assetgen/SheetTable.h"

namespace {

namespace fs = std::filesystem;
namespace table = skykick::assetgen;

enum class Damage { Missing, Empty, Truncated, RandomBytes, Folder };

const char* nameOf(Damage d) {
    switch (d) {
        case Damage::Missing: return "missing";
        case Damage::Empty: return "empty";
        case Damage::Truncated: return "truncated";
        case Damage::RandomBytes: return "random_bytes";
        case Damage::Folder: return "folder";
    }
    return "?";
}

// A fast picture file (NAME.rgba) stands in for the PNG beside it.
enum class Kind { Picture, FastPicture, Atlas, BitmapFont, TrueTypeFont, Text };

struct Resource {
    std::string name;  // relative to the resource folder
    Kind kind;
};

// The normal set, read at 320 x 480, or the hd set under hd/, read at
// 640 x 960 (the TrueType font and the text files are only at the root).
std::vector<Resource> everyResource(bool hd) {
    std::vector<Resource> all;
    if (hd) {
        for (Resource r : everyResource(false)) {
            if (r.kind == Kind::TrueTypeFont || (r.kind == Kind::Text && r.name != table::kSheetIndex)) continue;
            r.name = std::string(table::kHdDirectory) + "/" + r.name;
            all.push_back(r);
        }
        return all;
    }
    // Pictures packed into sheets are read from their sheet, not their own file.
    for (const table::PictureSpec& p : table::kPictures)
        if (p.wrap == table::Wrap::Repeat || table::keepsOwnTexture(p.name)) all.push_back({p.name, Kind::Picture});
    for (const table::SheetSpec* sheet : table::kPictureSheets) all.push_back({sheet->file, Kind::Picture});
    // Without a usable index every picture is drawn from its own file.
    all.push_back({table::kSheetIndex, Kind::Text});
    all.push_back({table::kAtlasPlist, Kind::Atlas});
    // Every font's glyphs live on one shared page.
    for (const table::FontSpec& f : table::kFonts) all.push_back({f.file, Kind::BitmapFont});
    all.push_back({"sheet-fonts.png", Kind::Picture});
    // The sheets' fast files: the damaged one is passed over for its PNG.
    for (const table::SheetSpec* sheet : table::kPictureSheets)
        all.push_back({engine::PixelFile::pathFor(sheet->file), Kind::FastPicture});
    all.push_back({"sheet-fonts.rgba", Kind::FastPicture});
    all.push_back({table::kTrueTypeFont, Kind::TrueTypeFont});
    for (const char* text : table::kTextFiles) all.push_back({text, Kind::Text});
    return all;
}

// Files a bot game never opens (the variants the seed does not draw, the
// other language, a particle picture of an effect it does not reach): their
// damage may go unsaid.
bool unusedByABotGame(const std::string& name) {
    static const std::vector<std::string> names = {"star.png", "strings-de.localization", "split-3-a.properties",
                                                   "split-3-b.properties", "split-3-c.properties"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether the damage must be said (exactly once, on the program's stderr,
// which shows warnings and errors). A truncated text, font
// description or property file still reads as far as it goes, and random
// bytes in a text file are read as text: those may be said at most once.
bool mustBeLogged(const Resource& r, Damage d) {
    if (unusedByABotGame(r.name.substr(r.name.find_last_of('/') + 1))) return false;
    // Without its fast file a picture is decoded from its PNG, as it always could be.
    if (r.kind == Kind::FastPicture) return d != Damage::Missing;
    // A missing TrueType font is replaced by a fallback font (an info line).
    if (d == Damage::Missing || d == Damage::Folder) return r.kind != Kind::Text && r.kind != Kind::TrueTypeFont;
    if (d == Damage::Empty || d == Damage::RandomBytes) return r.kind != Kind::Text;
    return r.kind == Kind::Picture || r.kind == Kind::TrueTypeFont;  // truncated
}

struct Case {
    Resource resource;
    Damage damage;
    bool hd;  // played on a 640 x 960 frame, which reads the hd set
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.resource.name << " " << nameOf(c.damage); }

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (bool hd : {false, true})
        for (const Resource& r : everyResource(hd))
            for (Damage d : {Damage::Missing, Damage::Empty, Damage::Truncated, Damage::RandomBytes, Damage::Folder})
                cases.push_back({r, d, hd});
    return cases;
}

std::string resourceRoot() {
    const char* env = std::getenv("SKYKICK_RESOURCES");
    return env && *env ? env : "";
}

// A resource folder of links to the real files, with `c`'s file damaged.
void buildDamagedCopy(const std::string& from, const std::string& to, const Case& c) {
    for (const auto& entry : fs::directory_iterator(from)) {
        std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            fs::create_directory(to + name);
            for (const auto& inner : fs::directory_iterator(entry.path()))
                fs::create_symlink(inner.path(), to + name + "/" + inner.path().filename().string());
        } else {
            fs::create_symlink(entry.path(), to + name);
        }
    }
    const std::string target = to + c.resource.name;
    const std::string original = from + "/" + c.resource.name;
    fs::remove(target);
    std::ifstream in(original, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    switch (c.damage) {
        case Damage::Missing: return;
        case Damage::Folder: fs::create_directory(target); return;
        case Damage::Empty: bytes.clear(); break;
        case Damage::Truncated: bytes.resize(bytes.size() / 2); break;
        case Damage::RandomBytes: {
            std::mt19937 random(19);
            bytes.assign(3000, '\0');
            for (char& b : bytes) b = static_cast<char>(random());
            break;
        }
    }
    std::ofstream(target, std::ios::binary) << bytes;
}

int linesNaming(const std::string& log, const std::string& name) {
    std::string base = name.substr(name.find_last_of('/') + 1);
    int n = 0;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        if (log.compare(start, end - start, base) != 0 &&
            log.substr(start, end - start).find(base) != std::string::npos)
            ++n;
        start = end + 1;
    }
    return n;
}

class DamagedResourceTest : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedResourceTest, BotGamePlaysToItsEndAndTheDamageIsSaidOnce) {
    const Case& c = GetParam();
    std::string root = resourceRoot();
    ASSERT_FALSE(root.empty()) << "SKYKICK_RESOURCES is not set";
    ASSERT_TRUE(fs::exists(root + "/" + c.resource.name)) << "the generator no longer writes " << c.resource.name;
    skykick::test::TempDir resources, data;
    buildDamagedCopy(root, resources.path(), c);

    std::vector<std::string> args = {"--autoplay", "--games", "1", "--seed", "1", "--resources", resources.path(),
                                     "--data-dir", data.path()};
    if (c.hd) args.insert(args.end(), {"--size", "640x960"});
    skykick::test::RunResult r = skykick::test::runHeadless(args);
    ASSERT_EQ(r.exitCode, 0) << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    EXPECT_NE(r.out.find("{\"game\":1,"), std::string::npos) << "the game ended: " << r.out;
    int said = linesNaming(r.err, c.resource.name);
    // A picture missing from hd/ is found in the normal set instead: a
    // fallback, not damage.
    bool fallsBack = c.hd && (c.damage == Damage::Missing || c.damage == Damage::Folder);
    if (mustBeLogged(c.resource, c.damage) && !fallsBack)
        EXPECT_EQ(said, 1) << r.err;
    else
        EXPECT_LE(said, 1) << r.err;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.resource.name + "_" + nameOf(info.param.damage);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryResource, DamagedResourceTest, ::testing::ValuesIn(everyCase()), caseName);

}  // namespace
