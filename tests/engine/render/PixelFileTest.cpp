// The fast form of a picture (NAME.rgba beside NAME.png): used when it is
// whole and made from the PNG that is there, passed over with one log line
// when it is damaged, and the PNG is the fallback every time.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PixelFile.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

using namespace engine;
using namespace skykick::test;

namespace {

constexpr int kWide = 6, kHigh = 4;
// The PNG is grey and half clear; the fast file is another colour with
// clear runs of several lengths, so each case can tell which was read.
const Color4B kPngColor(200, 100, 50, 128);

std::string fastPixels() {
    std::string bytes;
    for (int i = 0; i < kWide * kHigh; ++i) {
        const bool clear = (i >= 1 && i < 7) || i == 9 || (i >= 15 && i < 19);
        const char drawn[4] = {char(10 + i), 20, 30, char(255 - i)};
        bytes.append(clear ? std::string(4, '\0') : std::string(drawn, 4));
    }
    return bytes;
}

std::string runsOf(const std::string& pixels) {
    return PixelFile::runs(reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() / 4);
}

std::string word(uint32_t value) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(char((value >> shift) & 0xff));
    return bytes;
}

enum class Read { Fast, Png, Nothing };

struct FastCase {
    const char* name;
    std::string fastBytes;  // "<none>": no fast file; "<folder>": a folder in its place
    bool otherPng;          // its header names a PNG of another size
    bool pngThere;
    Read read;
    bool warned;  // the fast file's damage is logged
};

void PrintTo(const FastCase& c, std::ostream* os) { *os << c.name; }

class PixelFileTest : public LoggedResourceTest, public ::testing::WithParamInterface<FastCase> {};

// The fast file's bytes with the size of the PNG it stands for (plus
// `offset`) in the header, where the bytes have a header.
std::string madeFrom(std::string bytes, const std::string& png, uint64_t offset) {
    if (bytes.size() < PixelFile::kHeaderSize || bytes.compare(0, 8, PixelFile::kMagic, 8) != 0) return bytes;
    struct stat info {};
    if (stat(png.c_str(), &info) != 0) return bytes;
    const uint64_t size = uint64_t(info.st_size) + offset;
    for (int i = 0; i < 8; ++i) bytes[16 + size_t(i)] = char((size >> (8 * i)) & 0xff);
    return bytes;
}

TEST_P(PixelFileTest, FastFileIsUsedOnlyWhenWholeAndCurrent) {
    const FastCase& c = GetParam();
    const std::string png = fixturePath("pic.png");
    const std::string fast = fixturePath("pic.rgba");
    ASSERT_EQ(PixelFile::pathFor(png), fast);
    if (c.pngThere) writeSolidPng(png, kWide, kHigh, kPngColor);
    if (c.fastBytes == "<folder>") {
        ASSERT_EQ(mkdir(fast.c_str(), 0755), 0);
    } else if (c.fastBytes != "<none>") {
        writeFile(fast, madeFrom(c.fastBytes, png, c.otherPng ? 1 : 0));
    }
    logLines_.clear();

    Texture2D* texture = TextureCache::getInstance()->addImage("pic.png");
    if (c.read == Read::Nothing) {
        EXPECT_EQ(texture, nullptr);
        return;
    }
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->getPixelsWide(), kWide);
    ASSERT_EQ(texture->getPixelsHigh(), kHigh);
    const std::vector<uint8_t>& p = texture->getPixels();
    if (c.read == Read::Fast) {
        const std::string wanted = fastPixels();
        EXPECT_EQ(p, std::vector<uint8_t>(wanted.begin(), wanted.end()));
    } else {
        // Premultiplied: 200 * 128 / 255 rounds to 100.
        EXPECT_EQ(std::vector<uint8_t>(p.begin(), p.begin() + 4), (std::vector<uint8_t>{100, 50, 25, 128}));
    }
    ASSERT_EQ(logLines_.size(), c.warned ? 1u : 0u);
    if (c.warned) {
        EXPECT_NE(logLines_[0].find("pic.rgba"), std::string::npos) << logLines_[0];
    }
}

const std::string kHeader = PixelFile::header(kWide, kHigh, 0);
const std::string kWhole = kHeader + runsOf(fastPixels());

INSTANTIATE_TEST_SUITE_P(
    Cases, PixelFileTest,
    ::testing::Values(
        FastCase{"whole", kWhole, false, true, Read::Fast, false},
        FastCase{"none", "<none>", false, true, Read::Png, false},
        FastCase{"made_from_another_png", kWhole, true, true, Read::Png, false},
        FastCase{"without_its_png", kWhole, false, false, Read::Nothing, false},
        FastCase{"empty", "", false, true, Read::Png, true},
        FastCase{"header_only", kHeader, false, true, Read::Png, true},
        FastCase{"cut_short", kWhole.substr(0, kWhole.size() - 7), false, true, Read::Png, true},
        FastCase{"a_byte_too_many", kWhole + "x", false, true, Read::Png, true},
        FastCase{"runs_past_the_end", kHeader + word(kWide * kHigh) + word(1) + "\1\2\3\4", false, true, Read::Png,
                 true},
        FastCase{"runs_short_of_the_end", kHeader + word(kWide * kHigh - 1) + word(0), false, true, Read::Png, true},
        FastCase{"random_bytes", std::string(200, '\x5a'), false, true, Read::Png, true},
        FastCase{"zero_size", PixelFile::header(0, kHigh, 0), false, true, Read::Png, true},
        FastCase{"huge_size", PixelFile::header(100000, 100000, 0), false, true, Read::Png, true},
        FastCase{"a_folder", "<folder>", false, true, Read::Png, true}),
    [](const ::testing::TestParamInfo<FastCase>& info) { return std::string(info.param.name); });

// What the asset generator wrote is exactly what decoding its PNG gives, for
// every fast file of both sets (when the generated resources are there).
TEST_F(ResourceTest, GeneratedFastFilesHoldTheirPngsPixels) {
    const char* root = std::getenv("SKYKICK_RESOURCES");
    if (!root || !*root) GTEST_SKIP() << "no generated resources";
    int compared = 0;
    for (const std::string set : {"", "hd/"}) {
        for (const char* name : {"sheet-fonts", "sheet-play", "sheet-screens", "sheet-dialogs", "stars", "items", "fire"}) {
            const std::string png = std::string(root) + "/" + set + name + ".png";
            std::vector<uint8_t> fast;
            int w = 0, h = 0;
            std::string why;
            ASSERT_EQ(PixelFile::read(png, fast, w, h, why), PixelFile::Result::Loaded) << png << ": " << why;
            std::vector<unsigned char> bytes;
            ASSERT_TRUE(FileUtils::getInstance()->readFileQuietly(png, bytes)) << png;
            Image image;
            ASSERT_TRUE(image.initWithPngData(bytes.data(), bytes.size())) << png;
            image.premultiplyAlpha();
            EXPECT_EQ(w, image.getWidth()) << png;
            EXPECT_EQ(h, image.getHeight()) << png;
            EXPECT_TRUE(fast == image.getData()) << png << " holds other pixels than its PNG";
            ++compared;
        }
    }
    EXPECT_EQ(compared, 14);
    // A picture packed into a sheet is never loaded whole: it has none.
    std::vector<uint8_t> none;
    int w = 0, h = 0;
    std::string why;
    EXPECT_EQ(PixelFile::read(std::string(root) + "/ball.png", none, w, h, why), PixelFile::Result::Absent);
}

}  // namespace
