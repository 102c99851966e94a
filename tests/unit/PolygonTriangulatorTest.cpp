#include <gtest/gtest.h>  // GoogleTest

#include <algorithm>  // std::rotate
#include <cmath>      // std::round, random outlines
#include <random>     // random outlines
#include <string>     // case names
#include <vector>     // corners and triangles

#include "PolygonOutlines.h"             // the outlines and their cover
#include "engine/PolygonTriangulator.h"  // the triangulation under test

using Point = PolygonTriangulator::Point;

namespace {

std::vector<int> triangulate(const Outline& corners, int* crossing = nullptr) {
    PolygonTriangulator triangulator;
    std::vector<int> triangles;
    triangulator.triangulate(corners, triangles);
    if (crossing != nullptr) {
        *crossing = triangulator.getCrossingPolygonCount();
    }
    return triangles;
}

// The outline set into space another way: in the plane x = 0 or y = 5,
// mirrored (clockwise seen from +z), or bent a little out of its plane
// (corners at one place staying together).
const int kBentPlacement = 4;

Outline placed(const Outline& outline, int placement) {
    Outline points;
    for (const Point& p : outline) {
        const float bend = 0.002f * (p.x * p.x - p.y * p.y);
        switch (placement) {
        case 0:
            points.push_back(p);
            break;
        case 1:
            points.push_back({p.z, p.x, p.y});
            break;
        case 2:
            points.push_back({p.y, p.z + 5, p.x});
            break;
        case 3:
            points.push_back({p.x, -p.y, -p.z + 2});
            break;
        default:
            points.push_back({p.x, p.y, p.z + bend});
            break;
        }
    }
    return points;
}

Outline startingAt(Outline outline, size_t first) {
    std::rotate(outline.begin(), outline.begin() + first, outline.end());
    return outline;
}

}  // namespace

// The outlines a reader meets, each from every corner it may start at and
// in every placement: concave ones, outlines that touch themselves or
// repeat a corner, large concave ones, and quads bent out of their plane.
TEST(PolygonTriangulatorTest, EveryOutlineIsCoveredExactlyFromEveryStart) {
    for (const NamedOutline& outline : polygonOutlines()) {
        for (size_t first = 0; first < outline.corners.size(); ++first) {
            for (int placement = 0; placement < 5; ++placement) {
                SCOPED_TRACE(outline.name + ", from corner " + std::to_string(first) +
                             ", placement " + std::to_string(placement));
                const Outline corners = placed(startingAt(outline.corners, first), placement);
                int crossing = 0;
                expectCoveredExactly(corners, triangulate(corners, &crossing), 40,
                                     placement == kBentPlacement ? 1e-4 : 1e-9);
                EXPECT_EQ(crossing, 0);
            }
        }
    }
}

// Random star-shaped outlines with a spike out and back, a crack in and
// back and a doubled corner at random places.
TEST(PolygonTriangulatorTest, RandomOutlinesWithSpikesCracksAndDoubledCornersAreCovered) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> radius(1.0, 4.0);
    for (int shape = 0; shape < 400; ++shape) {
        SCOPED_TRACE("shape " + std::to_string(shape));
        const int count = 5 + shape % 12;
        struct Point2 {
            double x, y;
        };
        std::vector<Point2> corners;
        for (int k = 0; k < count; ++k) {
            const double angle = 6.2831853 * k / count;
            // Whole and half units, so that spikes run exactly back.
            const double r = std::round(2 * radius(random)) / 2;
            corners.push_back({std::round(4 * r * std::cos(angle)) / 4,
                               std::round(4 * r * std::sin(angle)) / 4});
        }
        const size_t spike = random() % corners.size();
        const Point2 base = corners[spike];
        const Point2 tip = {base.x * 1.5, base.y * 1.5};
        corners.insert(corners.begin() + spike + 1, {tip, base});
        const size_t crack = random() % corners.size();
        const Point2 mouth = corners[crack];
        corners.insert(corners.begin() + crack + 1, {{mouth.x / 2, mouth.y / 2}, mouth});
        const size_t doubled = random() % corners.size();
        corners.insert(corners.begin() + doubled, corners[doubled]);
        Outline outline;
        for (const Point2& corner : corners) {
            outline.push_back({float(corner.x), float(corner.y), 0.0f});
        }
        int crossing = 0;
        expectCoveredExactly(outline, triangulate(outline, &crossing));
        EXPECT_EQ(crossing, 0);
    }
}

// A maze's floor of some thousands of corners, as modelling tools write
// them, is cut inside its outline like a small one.
TEST(PolygonTriangulatorTest, AMazeOfThousandsOfCornersIsCoveredExactly) {
    for (const bool atEveryUnit : {false, true}) {
        SCOPED_TRACE(atEveryUnit ? "a corner at every unit" : "corners where it turns");
        const Outline outline = mazeOutline(40, 40, atEveryUnit);
        ASSERT_GT(outline.size(), 2000u);
        int crossing = 0;
        expectCoveredExactly(outline, triangulate(outline, &crossing), 240);
        EXPECT_EQ(crossing, 0);
    }
}

TEST(PolygonTriangulatorTest, ConvexPolygonsAreFansFromTheirFirstCorner) {
    EXPECT_EQ(triangulate({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(triangulate({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
              (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // Clockwise, with corner 2 on the straight edge from 1 to 3.
    EXPECT_EQ(triangulate({{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {2, 0, 0}}),
              (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    EXPECT_TRUE(triangulate({{0, 0, 0}, {1, 0, 0}}).empty());
}

// A quad is split along the diagonal whose triangles both face like it;
// where both do, along the shorter one, and where they are as long, from
// corner 0. A quad whose diagonals both turn a triangle over crosses
// itself and keeps the fan.
TEST(PolygonTriangulatorTest, QuadsAreSplitAlongTheDiagonalThatKeepsThemFacingOneWay) {
    const std::vector<int> from0 = {0, 1, 2, 0, 2, 3};
    const std::vector<int> from1 = {0, 1, 3, 1, 2, 3};
    EXPECT_EQ(triangulate({{0, 0, 0}, {4, 0, 0}, {5, 1, 0}, {1, 1, 0}}), from1);
    EXPECT_EQ(triangulate({{1, 1, 0}, {0, 0, 0}, {4, 0, 0}, {5, 1, 0}}), from0);
    EXPECT_EQ(triangulate({{0, 0, -1}, {0, -1, 0}, {1, 0, 0}, {0, 0, 0}}), from1);
    EXPECT_EQ(triangulate({{0, 0, 0}, {0, 0, -1}, {0, -1, 0}, {1, 0, 0}}), from0);
    EXPECT_EQ(triangulate({{0, 0, 0}, {3, 1, 0}, {3, 0, 0}, {0, 2, 0}}), from0);
}

// Polygons that cross themselves or span no area cannot be covered, but
// still give n - 2 triangles of their own corners; those that cross
// themselves so that no ear is left are counted.
TEST(PolygonTriangulatorTest, DegeneratePolygonsStillGiveTheirTriangles) {
    const int anyCount = -1;
    const struct {
        Outline corners;
        int crossing;
    } polygons[] = {
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 0},
        {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 0},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, 0},
        {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {1, 1, 0}, {3, 1, 0}, {0, 4, 0}}, anyCount},
        {{{0, 3, 0}, {2, 0, 0}, {1, 0, 0}, {2, 4, 0}, {3, 4, 0}}, 1},
        {{{2, 0, 0}, {4, 1, 0}, {2, 4, 0}, {3, 4, 0}, {4, 3, 0}, {1, 3, 0}}, 1},
    };
    for (const auto& polygon : polygons) {
        int crossing = 0;
        const std::vector<int> triangles = triangulate(polygon.corners, &crossing);
        ASSERT_EQ(triangles.size(), 3 * (polygon.corners.size() - 2));
        for (int corner : triangles) {
            EXPECT_GE(corner, 0);
            EXPECT_LT(corner, static_cast<int>(polygon.corners.size()));
        }
        if (polygon.crossing != anyCount) {
            EXPECT_EQ(crossing, polygon.crossing);
        }
    }
}
