#include <gtest/gtest.h>  // GoogleTest

#include <cmath>   // the star's corners
#include <string>  // case names
#include <vector>  // corners and triangles

#include "engine/PolygonTriangulator.h"  // the triangulation under test

using Point = PolygonTriangulator::Point;

namespace {

struct Point2 {
    double x, y;
};

// Twice the signed area of a polygon or triangle of the plane: positive
// when it turns counter-clockwise.
double turnOf(const std::vector<Point2>& corners) {
    double twiceArea = 0;
    for (size_t k = 0; k < corners.size(); ++k) {
        const Point2& a = corners[k];
        const Point2& b = corners[(k + 1) % corners.size()];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    return twiceArea;
}

std::vector<int> triangulate(const std::vector<Point>& corners, int64_t budget = 1 << 20) {
    PolygonTriangulator triangulator(budget);
    std::vector<int> triangles;
    triangulator.triangulate(corners, triangles);
    return triangles;
}

// A polygon of the plane set into space: in the plane z = 0, x = 0 or
// y = 0, seen from either side, or bent a little out of its plane.
std::vector<Point> placed(const std::vector<Point2>& corners, int placement) {
    std::vector<Point> points;
    for (size_t k = 0; k < corners.size(); ++k) {
        const float x = static_cast<float>(corners[k].x);
        const float y = static_cast<float>(corners[k].y);
        const float bend = k % 2 == 0 ? 0.01f : -0.01f;
        switch (placement) {
        case 0:
            points.push_back({x, y, 0});
            break;
        case 1:
            points.push_back({0, x, y});
            break;
        case 2:
            points.push_back({y, 5, x});
            break;
        case 3:
            points.push_back({x, -y, 2});  // seen from -z: clockwise from +z
            break;
        default:
            points.push_back({x, y, bend});
            break;
        }
    }
    return points;
}

// The triangles cover the polygon exactly: n - 2 of them, each turning as
// the polygon does, their areas adding up to its area.
void expectCover(const std::vector<Point2>& polygon, const std::vector<int>& triangles) {
    ASSERT_EQ(triangles.size(), 3 * (polygon.size() - 2));
    double area = 0;
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const double turn =
            turnOf({polygon[triangles[t]], polygon[triangles[t + 1]], polygon[triangles[t + 2]]});
        EXPECT_GE(turn, 0.0) << "triangle " << t / 3;
        area += turn;
    }
    EXPECT_NEAR(area, turnOf(polygon), 1e-6);
}

std::vector<Point2> star(int points) {
    std::vector<Point2> corners;
    for (int k = 0; k < 2 * points; ++k) {
        const double radius = k % 2 == 0 ? 3.0 : 1.0;
        const double angle = k * 3.14159265358979 / points;
        corners.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return corners;
}

// A comb of teeth teeth pointing up, counter-clockwise from its lower left.
std::vector<Point2> comb(int teeth) {
    std::vector<Point2> corners = {{0, 0}, {2.0 * teeth, 0}};
    for (int k = teeth - 1; k >= 0; --k) {
        corners.insert(corners.end(), {{2.0 * k + 2, 3}, {2.0 * k + 1, 3}, {2.0 * k + 1, 1}});
    }
    corners.back() = {0, 3};
    return corners;
}

}  // namespace

TEST(PolygonTriangulatorTest, ConvexPolygonsAreFansFromTheirFirstCorner) {
    EXPECT_EQ(triangulate({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(triangulate({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
              (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // Clockwise, with corner 2 on the straight edge from 1 to 3.
    EXPECT_EQ(triangulate({{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {2, 0, 0}}),
              (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    EXPECT_TRUE(triangulate({{0, 0, 0}, {1, 0, 0}}).empty());
}

TEST(PolygonTriangulatorTest, ConcavePolygonsAreCutInsideInAnyPlaneAndWinding) {
    const struct {
        const char* name;
        std::vector<Point2> corners;
    } shapes[] = {
        {"arrowhead, inner corner 1", {{-2, 0}, {0, 1}, {2, 0}, {0, 4}}},
        {"arrowhead, inner corner 2", {{0, 4}, {-2, 0}, {0, 1}, {2, 0}}},
        {"arrowhead, inner corner 3", {{2, 0}, {0, 4}, {-2, 0}, {0, 1}}},
        {"L", {{6, 1}, {4, 1}, {4, 3}, {3, 3}, {3, 0}, {6, 0}}},
        {"star", star(5)},
        {"comb", comb(6)},
        {"corner on a line beside a notch", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}},
    };
    for (const auto& shape : shapes) {
        for (int placement = 0; placement < 5; ++placement) {
            SCOPED_TRACE(std::string(shape.name) + ", placement " + std::to_string(placement));
            expectCover(shape.corners, triangulate(placed(shape.corners, placement)));
        }
    }
}

// Polygons that cross themselves or span no area cannot be covered, but
// still give n - 2 triangles of their own corners.
TEST(PolygonTriangulatorTest, DegeneratePolygonsStillGiveTheirTriangles) {
    const std::vector<std::vector<Point>> polygons = {
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
        {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {1, 1, 0}, {3, 1, 0}, {0, 4, 0}},
    };
    for (const std::vector<Point>& polygon : polygons) {
        const std::vector<int> triangles = triangulate(polygon);
        ASSERT_EQ(triangles.size(), 3 * (polygon.size() - 2));
        for (int corner : triangles) {
            EXPECT_GE(corner, 0);
            EXPECT_LT(corner, static_cast<int>(polygon.size()));
        }
    }
}

// Cutting ears tests points; once the budget is spent, concave polygons
// are fans, and the triangulator says so.
TEST(PolygonTriangulatorTest, ASpentBudgetCutsConcavePolygonsAsFans) {
    const std::vector<Point> arrowhead = placed({{-2, 0}, {0, 1}, {2, 0}, {0, 4}}, 0);
    PolygonTriangulator poor(0);
    std::vector<int> triangles;
    poor.triangulate(arrowhead, triangles);
    EXPECT_EQ(triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_TRUE(poor.hasFannedConcavePolygons());

    PolygonTriangulator rich(1000);
    triangles.clear();
    rich.triangulate(arrowhead, triangles);
    rich.triangulate(placed(star(5), 0), triangles);
    EXPECT_NE(std::vector<int>(triangles.begin(), triangles.begin() + 6),
              (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_FALSE(rich.hasFannedConcavePolygons());
}
