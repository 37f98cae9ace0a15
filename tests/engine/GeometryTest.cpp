#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Geometry.h"

using namespace engine;

// A renderer box handed over as a Rect must give back exactly the edges it
// was measured with, or batching decisions would shift by a rounding.
TEST(Rect, FromEdgesGivesBackTheEdgesExactly) {
    struct Row {
        float minX, minY, maxX, maxY;
    };
    const Row rows[] = {
        {0, 0, 320, 480},
        {0.1f, 0.2f, 0.3f, 0.7f},
        {-123.456f, -0.001f, 98765.43f, 3.3f},
        {1e-7f, 16777216.f, 16777218.f, 16777220.f},
        {-1e6f, 1e6f, -999999.9f, 1000000.1f},
        {5, 5, 5, 5},
    };
    for (const Row& r : rows) {
        Rect out;
        ASSERT_TRUE(Rect::fromEdges(r.minX, r.minY, r.maxX, r.maxY, out)) << r.minX << " " << r.maxX;
        EXPECT_EQ(out.getMinX(), r.minX);
        EXPECT_EQ(out.getMinY(), r.minY);
        EXPECT_EQ(out.getMaxX(), r.maxX);
        EXPECT_EQ(out.getMaxY(), r.maxY);
    }
    Rect out;
    EXPECT_FALSE(Rect::fromEdges(std::nanf(""), 0, 1, 1, out));
    EXPECT_FALSE(Rect::fromEdges(0, 0, 1, std::numeric_limits<float>::quiet_NaN(), out));
}
