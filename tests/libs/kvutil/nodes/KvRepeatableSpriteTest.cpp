// The tiling sprite's texture offset: however the offsets come in turn (one
// axis at a time, the same one again, past the picture's size), the quad
// is the one a fresh sprite given the last offset alone has.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/widgets/StageFixture.h"
#include "libs/kvutil/nodes/KvRepeatableSprite.h"

namespace {

using engine::Vec2;
using skykick::test::StageFixture;

class KvRepeatableSpriteTest : public StageFixture {};

TEST_F(KvRepeatableSpriteTest, AnOffsetGivenInTurnWrapsAsItWouldAlone) {
    // A 16 x 8 picture, tiled across 320 points.
    engine::RefPtr<engine::Texture2D> picture(
        engine::Texture2D::createWithPixels(std::vector<uint8_t>(16 * 8 * 4, 255), 16, 8));
    auto make = [&] {
        engine::RefPtr<KvRepeatableSprite> s(new KvRepeatableSprite());
        s->release();  // the RefPtr keeps it
        s->init();
        s->setTexture(picture.get());
        return s;
    };
    engine::RefPtr<KvRepeatableSprite> sprite = make();
    const engine::Rect wide(0, 0, 320, 8);
    sprite->setTextureRect(wide);
    const Vec2 offsets[] = {{5, 0},    {6, 0},     {6, 0},  {6, 7},   {6, 7}, {-3, 7},
                            {500, 7},  {500, -40}, {0, 0},  {0, 0},   {1e6f, 3}, {1e6f, 3}};
    for (size_t i = 0; i < sizeof offsets / sizeof offsets[0]; ++i) {
        if (i == 6) sprite->setTextureRect(engine::Rect(0, 0, 200, wide.size.height));
        sprite->setTextureOffset(offsets[i]);
        engine::RefPtr<KvRepeatableSprite> fresh = make();
        fresh->setTextureRect(sprite->getTextureRect());
        fresh->setTextureOffset(offsets[i]);
        const Vec2 kept = sprite->getTextureOffset(), alone = fresh->getTextureOffset();
        EXPECT_EQ(std::memcmp(&kept, &alone, sizeof kept), 0) << i;
        EXPECT_EQ(std::memcmp(&sprite->getQuad(), &fresh->getQuad(), sizeof(engine::Quad)), 0) << i;
    }
}

}  // namespace
