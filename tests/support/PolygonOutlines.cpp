/*
 * Supplies named outlines for testing the polygon triangulator, from simple concave shapes to
 * repeated corners, bridges, spikes, spirals, mazes and non-planar quads, and checks a
 * triangulation of one. The check projects the outline into its own plane, then requires n - 2
 * triangles, none turned over beyond a tolerance, areas summing to the polygon's, and triangle
 * counts on a grid equal to the outline's winding number.
 */
#include "PolygonOutlines.h"

#include <gtest/gtest.h>  // the expectations

#include <algorithm>  // std::sort, std::min, std::max
#include <cmath>      // the star's and the spiral's corners, the plane
#include <utility>    // std::pair

#include "fbx/MazeOutline.h"  // large concave outlines

using Point = PolygonTriangulator::Point;

namespace {

struct Point2 {
    double x, y;
};

Outline flat(const std::vector<Point2>& corners) {
    Outline outline;
    for (const Point2& corner : corners) {
        outline.push_back({static_cast<float>(corner.x), static_cast<float>(corner.y), 0.0f});
    }
    return outline;
}

// The outline's corners in the plane across its own normal (Newell's),
// turning counter-clockwise: what a triangle covers there is what it
// covers of the outline.
std::vector<Point2> inItsPlane(const Outline& outline) {
    // For a planar outline this sum is normal to it, twice its area long, and points so that the
    // outline turns counter-clockwise around it.
    double n[3] = {0, 0, 0};
    for (size_t k = 0; k < outline.size(); ++k) {
        const Point& a = outline[k];
        const Point& b = outline[(k + 1) % outline.size()];
        n[0] += (double(a.y) - b.y) * (double(a.z) + b.z);
        n[1] += (double(a.z) - b.z) * (double(a.x) + b.x);
        n[2] += (double(a.x) - b.x) * (double(a.y) + b.y);
    }
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& c : n) {
        c /= length;
    }
    // e1 across n, e2 = n x e1.
    double e1[3] = {-n[1], n[0], 0};
    // When n lies near the z axis, (-ny, nx, 0) gets too short, so (0, -nz, ny) is used: for n =
    // (0, 0, 1) that gives e1 = (0, -1, 0) and e2 = (1, 0, 0), and (x, y) maps to (-y, x), a
    // quarter turn.
    if (std::fabs(n[2]) > 0.9) {
        e1[0] = 0;
        e1[1] = -n[2];
        e1[2] = n[1];
    }
    const double l1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
    for (double& c : e1) {
        c /= l1;
    }
    // With e2 = n x e1 the frame is right-handed, so the projected corners turn counter-clockwise
    // and twiceArea comes out positive.
    const double e2[3] = {n[1] * e1[2] - n[2] * e1[1], n[2] * e1[0] - n[0] * e1[2],
                          n[0] * e1[1] - n[1] * e1[0]};
    std::vector<Point2> corners;
    for (const Point& p : outline) {
        corners.push_back(
            {p.x * e1[0] + p.y * e1[1] + p.z * e1[2], p.x * e2[0] + p.y * e2[1] + p.z * e2[2]});
    }
    return corners;
}

// Twice the signed area of the triangle a, b, c.
double turn(const Point2& a, const Point2& b, const Point2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Shoelace sum, positive counter-clockwise: the unit square gives 2.
double twiceArea(const std::vector<Point2>& corners) {
    double sum = 0;
    for (size_t k = 0; k < corners.size(); ++k) {
        const Point2& a = corners[k];
        const Point2& b = corners[(k + 1) % corners.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// How often the outline winds around the points of a grid laid across
// it, row by row, and how many triangles cover each of them: the
// triangles cover the polygon exactly when the two agree everywhere. The
// grid's offsets keep its points off the outline's lines.
void expectGridCovered(const std::vector<Point2>& polygon, const std::vector<int>& triangles,
                       int columns) {
    double minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
    for (const Point2& p : polygon) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Equal counts, not equal lengths: a 10 by 2 box with 100 columns gets cells 0.1 by 0.02.
    const int rows = columns;
    const double stepX = (maxX - minX) / columns;
    const double stepY = (maxY - minY) / rows;
    // For a box from 0 to 10 with 10 columns, sample i lies at x = i + 0.3719, between whole
    // numbers.
    const auto gridX = [&](int i) { return minX + (i + 0.3719) * stepX; };
    const auto gridY = [&](int j) { return minY + (j + 0.6183) * stepY; };
    std::vector<int> covered(static_cast<size_t>(columns) * rows, 0);
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const Point2& a = polygon[triangles[t]];
        const Point2& b = polygon[triangles[t + 1]];
        const Point2& c = polygon[triangles[t + 2]];
        // The sign turns the edge tests round for clockwise triangles; the strict tests count no
        // point on an edge and nothing for a flat triangle.
        const double sign = turn(a, b, c) < 0 ? -1 : 1;
        // The grid's columns and rows around the triangle's box.
        const auto column = [&](double x) { return int((x - minX) / stepX); };
        const auto row = [&](double y) { return int((y - minY) / stepY); };
        // Only cells from one before to one after the triangle's box, clamped to the grid, are
        // tested.
        const int firstI = std::max(0, column(std::min({a.x, b.x, c.x})) - 1);
        const int lastI = std::min(columns - 1, column(std::max({a.x, b.x, c.x})) + 1);
        const int firstJ = std::max(0, row(std::min({a.y, b.y, c.y})) - 1);
        const int lastJ = std::min(rows - 1, row(std::max({a.y, b.y, c.y})) + 1);
        for (int j = firstJ; j <= lastJ; ++j) {
            for (int i = firstI; i <= lastI; ++i) {
                const Point2 p{gridX(i), gridY(j)};
                if (sign * turn(a, b, p) > 0 && sign * turn(b, c, p) > 0 &&
                    sign * turn(c, a, p) > 0) {
                    ++covered[static_cast<size_t>(j) * columns + i];
                }
            }
        }
    }
    int wrong = 0;
    for (int j = 0; j < rows; ++j) {
        const double y = gridY(j);
        // Where the outline crosses the row, and which way.
        std::vector<std::pair<double, int>> crossings;
        for (size_t k = 0; k < polygon.size(); ++k) {
            const Point2& a = polygon[k];
            const Point2& b = polygon[(k + 1) % polygon.size()];
            // Half-open test: a corner lying exactly on the row is counted once where the outline
            // passes through it, and twice with opposite signs, or not at all, where it turns
            // back.
            if ((a.y <= y) != (b.y <= y)) {
                // A downward edge counts +1 and an upward one -1: in a counter-clockwise square
                // the left edge runs down, so points inside get winding 1.
                crossings.push_back(
                    {a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), b.y > a.y ? -1 : 1});
            }
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        size_t next = 0;
        for (int i = 0; i < columns; ++i) {
            while (next < crossings.size() && crossings[next].first < gridX(i)) {
                winding += crossings[next++].second;
            }
            // Overlapping triangles give 2 where the outline winds once and gaps give 0; either
            // makes the point wrong.
            wrong += covered[static_cast<size_t>(j) * columns + i] != winding ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0) << "grid points covered otherwise than the outline winds";
}

// Alternates radius 3 and radius 1 counter-clockwise from (3, 0); star(5) has 10 corners.
Outline star(int points) {
    std::vector<Point2> corners;
    for (int k = 0; k < 2 * points; ++k) {
        const double radius = k % 2 == 0 ? 3.0 : 1.0;
        const double angle = k * 3.14159265358979 / points;
        corners.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return flat(corners);
}

// A comb of teeth teeth pointing up, counter-clockwise from its lower left.
Outline comb(int teeth) {
    // comb(2) gives (0,0), (4,0), (4,3), (3,3), (3,1), (2,3), (1,3), (0,3): each notch drops
    // straight and climbs slantwise, and the last notch's bottom becomes the left side.
    std::vector<Point2> corners = {{0, 0}, {2.0 * teeth, 0}};
    for (int k = teeth - 1; k >= 0; --k) {
        corners.insert(corners.end(), {{2.0 * k + 2, 3}, {2.0 * k + 1, 3}, {2.0 * k + 1, 1}});
    }
    corners.back() = {0, 3};
    return flat(corners);
}

// A corridor winding turns times around the middle.
Outline spiral(double turns) {
    std::vector<Point2> outer;
    std::vector<Point2> inner;
    // A corner every 0.3 radians, the radius growing 0.5 per radian, the second wall 1.5 further
    // out; 2.5 turns give 53 corners a wall.
    for (double angle = 0; angle < turns * 6.2831853; angle += 0.3) {
        const double radius = 1 + angle * 0.5;
        outer.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        inner.push_back({(radius + 1.5) * std::cos(angle), (radius + 1.5) * std::sin(angle)});
    }
    // The second wall is reversed, so the outline runs out along one wall and back along the
    // other, closing across the corridor at both ends.
    outer.insert(outer.end(), inner.rbegin(), inner.rend());
    return flat(outer);
}

// A square of side 10 with a square hole of side 4, the hole joined to the
// outline's corner by a bridge walked out and back.
Outline bridgedHole() {
    // Round the square from (0,0) back to it, over to (3,3), round the hole clockwise and back to
    // (3,3).
    return flat(
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {3, 3}, {3, 7}, {7, 7}, {7, 3}, {3, 3}});
}

}  // namespace

Outline mazeOutline(int columns, int rows, bool cornersAtEveryUnit) {
    const std::vector<double> xy = MazeOutline::corners(columns, rows, 7, cornersAtEveryUnit);
    Outline outline;
    for (size_t i = 0; i < xy.size(); i += 2) {
        outline.push_back({static_cast<float>(xy[i]), static_cast<float>(xy[i + 1]), 0.0f});
    }
    return outline;
}

const std::vector<NamedOutline>& polygonOutlines() {
    static const std::vector<NamedOutline> outlines = {
        {"arrowhead", flat({{-2, 0}, {0, 1}, {2, 0}, {0, 4}})},
        {"L", flat({{6, 1}, {4, 1}, {4, 3}, {3, 3}, {3, 0}, {6, 0}})},
        {"star", star(5)},
        {"comb", comb(6)},
        {"corner on a line beside a notch", flat({{0, 0}, {2, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}})},
        {"L with its reflex corner doubled",
         flat({{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {2, 1}, {0, 1}})},
        {"every corner doubled",
         flat({{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 4}, {4, 4}, {2, 1}, {2, 1}, {0, 4}, {0, 4}})},
        {"two squares sharing a corner",
         flat({{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}})},
        {"three squares in a row of corners",
         flat({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {2, 3}, {2, 2}, {1, 2},
               {1, 1}, {0, 1}})},
        {"spike out and back", flat({{0, 0}, {4, 0}, {4, 2}, {6, 2}, {4, 2}, {4, 4}, {0, 4}})},
        {"crack in and back", flat({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {4, 2}, {4, 4}, {0, 4}})},
        {"spike along an edge", flat({{0, 0}, {4, 0}, {6, 0}, {4, 0}, {4, 4}, {0, 4}})},
        {"hole joined by a bridge", bridgedHole()},
        {"spiral", spiral(2.5)},
        {"maze turning at its corners", mazeOutline(6, 5, false)},
        {"maze with a corner at every unit", mazeOutline(4, 4, true)},
        {"quad folded over a corner", {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}, {0, 0, 0}}},
        {"quad bent far out of its plane", {{-1, 1, -6}, {5, -1, 4}, {5, 5, -6}, {0, 3, -2}}},
    };
    return outlines;
}

std::vector<NamedOutline> polygonOutlinesAndALargeMaze() {
    std::vector<NamedOutline> outlines = polygonOutlines();
    outlines.push_back({"large maze", mazeOutline(30, 30, false)});
    return outlines;
}

void expectCoveredExactly(const Outline& outline, const std::vector<int>& triangles, int columns,
                          double overTurn) {
    // n corners give n - 2 triangles: 7 corners need 15 indices.
    ASSERT_EQ(triangles.size(), 3 * (outline.size() - 2));
    const std::vector<Point2> polygon = inItsPlane(outline);
    const double area = twiceArea(polygon);
    double sum = 0;
    int turnedOver = 0;
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const double triangle =
            turn(polygon[triangles[t]], polygon[triangles[t + 1]], polygon[triangles[t + 2]]);
        // With twice-area 20 and overTurn 0.01 the limit is -0.2: a triangle of -0.1 passes as
        // rounding, one of -0.3 counts as turned over.
        turnedOver += triangle < -overTurn * area ? 1 : 0;
        sum += triangle;
    }
    EXPECT_EQ(turnedOver, 0);
    // Matching sums alone would let overlaps and gaps cancel, which the grid check that follows
    // catches.
    EXPECT_NEAR(sum, area, 1e-9 * area);
    expectGridCovered(polygon, triangles, columns);
}
