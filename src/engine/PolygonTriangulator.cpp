#include "engine/PolygonTriangulator.h"

#include <cmath>  // std::fabs, std::isfinite

namespace {

// Twice the signed area of the triangle a, b, c: positive when it turns
// counter-clockwise.
double turn(double au, double av, double bu, double bv, double cu, double cv) {
    return (bu - au) * (cv - av) - (bv - av) * (cu - au);
}

void appendFan(int first, const std::vector<int>& ring, int count, std::vector<int>& triangles) {
    int corner = ring[first];
    for (int k = 2; k < count; ++k) {
        const int second = corner;
        corner = ring[second];
        triangles.insert(triangles.end(), {first, second, ring[second]});
    }
}

}  // namespace

PolygonTriangulator::PolygonTriangulator(int64_t earTestBudget) : budget(earTestBudget) {}

void PolygonTriangulator::triangulate(const std::vector<Point>& corners,
                                      std::vector<int>& triangles) {
    const int count = static_cast<int>(corners.size());
    if (count < 3) {
        return;
    }
    next.resize(count);
    for (int k = 0; k < count; ++k) {
        next[k] = (k + 1) % count;
    }
    if (count == 3 || !project(corners) || isConvex()) {
        appendFan(0, next, count, triangles);
        return;
    }
    previous.resize(count);
    for (int k = 0; k < count; ++k) {
        previous[k] = (k + count - 1) % count;
    }
    cutEars(triangles);
}

bool PolygonTriangulator::hasFannedConcavePolygons() const {
    return fannedConcavePolygons;
}

// Newell's normal of the polygon picks the plane: the axis it points along
// most is dropped. The remaining two are taken in cyclic order, and
// mirrored when the normal points down that axis, so that the polygon
// turns counter-clockwise in the plane.
bool PolygonTriangulator::project(const std::vector<Point>& corners) {
    const size_t count = corners.size();
    double normal[3] = {0.0, 0.0, 0.0};
    for (size_t k = 0; k < count; ++k) {
        const Point& a = corners[k];
        const Point& b = corners[(k + 1) % count];
        normal[0] += (double(a.y) - b.y) * (double(a.z) + b.z);
        normal[1] += (double(a.z) - b.z) * (double(a.x) + b.x);
        normal[2] += (double(a.x) - b.x) * (double(a.y) + b.y);
    }
    int axis = 0;
    for (int k = 1; k < 3; ++k) {
        axis = std::fabs(normal[k]) > std::fabs(normal[axis]) ? k : axis;
    }
    if (!std::isfinite(normal[axis]) || normal[axis] == 0.0) {
        return false;
    }
    const double mirror = normal[axis] > 0.0 ? 1.0 : -1.0;
    u.resize(count);
    v.resize(count);
    for (size_t k = 0; k < count; ++k) {
        const double point[3] = {corners[k].x, corners[k].y, corners[k].z};
        u[k] = point[(axis + 1) % 3];
        v[k] = mirror * point[(axis + 2) % 3];
    }
    return true;
}

// No corner turns clockwise; corners on a straight line do not count.
bool PolygonTriangulator::isConvex() const {
    const size_t count = u.size();
    for (size_t k = 0; k < count; ++k) {
        const size_t before = (k + count - 1) % count;
        const size_t after = (k + 1) % count;
        if (turn(u[before], v[before], u[k], v[k], u[after], v[after]) < 0.0) {
            return false;
        }
    }
    return true;
}

// A corner that does not turn counter-clockwise with its neighbours in
// the ring: only such corners can lie inside an ear.
bool PolygonTriangulator::isReflex(int corner) const {
    const int a = previous[corner];
    const int c = next[corner];
    return turn(u[a], v[a], u[corner], v[corner], u[c], v[c]) <= 0.0;
}

// Keeps the list of reflex corners up to date for a corner whose
// neighbours changed, or that left the ring.
void PolygonTriangulator::updateReflex(int corner, bool inRing) {
    const bool reflex = inRing && isReflex(corner);
    if (reflex && reflexSlot[corner] < 0) {
        reflexSlot[corner] = static_cast<int>(reflexCorners.size());
        reflexCorners.push_back(corner);
    } else if (!reflex && reflexSlot[corner] >= 0) {
        const int moved = reflexCorners.back();
        reflexCorners[reflexSlot[corner]] = moved;
        reflexSlot[moved] = reflexSlot[corner];
        reflexCorners.pop_back();
        reflexSlot[corner] = -1;
    }
}

// The corner with its two neighbours in the ring forms an ear: it turns
// counter-clockwise and no reflex corner lies in the triangle (corners at
// the same place as one of its own, as where a polygon touches itself, do
// not count). Each corner tested takes one unit of the budget.
bool PolygonTriangulator::isEar(int corner) {
    const int a = previous[corner];
    const int c = next[corner];
    const int b = corner;
    if (turn(u[a], v[a], u[b], v[b], u[c], v[c]) <= 0.0) {
        return false;
    }
    for (int k : reflexCorners) {
        --budget;
        const bool atCorner = (u[k] == u[a] && v[k] == v[a]) || (u[k] == u[b] && v[k] == v[b]) ||
                              (u[k] == u[c] && v[k] == v[c]);
        if (!atCorner && turn(u[a], v[a], u[b], v[b], u[k], v[k]) >= 0.0 &&
            turn(u[b], v[b], u[c], v[c], u[k], v[k]) >= 0.0 &&
            turn(u[c], v[c], u[a], v[a], u[k], v[k]) >= 0.0) {
            return false;
        }
    }
    return true;
}

// Walks the ring cutting ears. A whole round without an ear means the
// polygon crosses itself or lies on a line: the corner at hand is cut all
// the same, so that every polygon ends in n - 2 triangles.
void PolygonTriangulator::cutEars(std::vector<int>& triangles) {
    int remaining = static_cast<int>(u.size());
    reflexCorners.clear();
    reflexSlot.assign(u.size(), -1);
    for (int k = 0; k < remaining; ++k) {
        updateReflex(k, true);
    }
    int corner = 0;
    int triedSinceCut = 0;
    while (remaining > 3) {
        if (budget <= 0) {
            appendFan(corner, next, remaining, triangles);
            fannedConcavePolygons = true;
            return;
        }
        if (!isEar(corner) && ++triedSinceCut < remaining) {
            corner = next[corner];
            continue;
        }
        const int a = previous[corner];
        const int c = next[corner];
        triangles.insert(triangles.end(), {a, corner, c});
        next[a] = c;
        previous[c] = a;
        updateReflex(corner, false);
        updateReflex(a, true);
        updateReflex(c, true);
        --remaining;
        triedSinceCut = 0;
        corner = c;
    }
    triangles.insert(triangles.end(), {previous[corner], corner, next[corner]});
}
