#include "engine/PolygonTriangulator.h"

#include <algorithm>  // std::min, std::max
#include <cmath>      // std::fabs, std::fma, std::isfinite

namespace {

// Relative error of the turn's two products in double: beyond it the sign
// of their difference is certain.
const double kTurnErrorBound = 3.3306690738754716e-16;

// Twice the signed area of the triangle a, b, c: positive when it turns
// counter-clockwise. The coordinates are floats, whose differences doubles
// hold exactly; the sign is exact even where the products nearly cancel,
// so that corners on a line or at one place are recognised as such.
double turn(double au, double av, double bu, double bv, double cu, double cv) {
    const double x = bu - au;
    const double y = cv - av;
    const double z = bv - av;
    const double w = cu - au;
    const double left = x * y;
    const double right = z * w;
    const double difference = left - right;
    if (std::fabs(difference) > kTurnErrorBound * (std::fabs(left) + std::fabs(right))) {
        return difference;
    }
    // x * y - z * w with one rounding: the error of z * w is exact.
    const double error = std::fma(z, w, -right);
    return std::fma(x, y, -right) - error;
}

void appendFan(int count, std::vector<int>& triangles) {
    for (int k = 2; k < count; ++k) {
        triangles.insert(triangles.end(), {0, k - 1, k});
    }
}

struct Vector3 {
    double x, y, z;
};

Vector3 difference(const PolygonTriangulator::Point& a, const PolygonTriangulator::Point& b) {
    return {double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z};
}

double dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

void PolygonTriangulator::triangulate(const std::vector<Point>& corners,
                                      std::vector<int>& triangles) {
    const int count = static_cast<int>(corners.size());
    if (count < 3) {
        return;
    }
    if (count == 4 && splitsQuadAtCorner1(corners.data())) {
        triangles.insert(triangles.end(), {0, 1, 3, 1, 2, 3});
        return;
    }
    if (count <= 4 || !project(corners) || isConvex()) {
        appendFan(count, triangles);
        return;
    }
    cutEars(triangles);
}

// The quad's own normal is the cross product of its diagonals. A diagonal
// whose triangles both face like it keeps a bent quad from folding over;
// where both diagonals do, the shorter one gives the flatter fold. Where
// neither does, the quad crosses itself and keeps the fan. How a triangle
// u x v faces along the normal d02 x d13 comes from dot products alone:
// (u x v) . (d02 x d13) = (u . d02)(v . d13) - (u . d13)(v . d02).
bool PolygonTriangulator::splitsQuadAtCorner1(const Point* corners) {
    const Vector3 edge01 = difference(corners[1], corners[0]);
    const Vector3 edge03 = difference(corners[3], corners[0]);
    const Vector3 edge12 = difference(corners[2], corners[1]);
    const Vector3 diagonal02 = difference(corners[2], corners[0]);
    const Vector3 diagonal13 = difference(corners[3], corners[1]);
    const double along02[3] = {dot(edge01, diagonal02), dot(edge03, diagonal02),
                               dot(edge12, diagonal02)};
    const double along13[3] = {dot(edge01, diagonal13), dot(edge03, diagonal13),
                               dot(edge12, diagonal13)};
    const double length02 = dot(diagonal02, diagonal02);
    const double length13 = dot(diagonal13, diagonal13);
    const double across = dot(diagonal02, diagonal13);
    // Triangles 0 1 2 (edge01 x diagonal02), 0 2 3 (diagonal02 x edge03),
    // 0 1 3 (edge01 x edge03) and 1 2 3 (edge12 x diagonal13).
    const bool fits02 = along02[0] * across - along13[0] * length02 >= 0.0 &&
                        length02 * along13[1] - across * along02[1] >= 0.0;
    const bool fits13 = along02[0] * along13[1] - along13[0] * along02[1] >= 0.0 &&
                        along02[2] * length13 - along13[2] * across >= 0.0;
    if (fits02 && fits13) {
        return length13 < length02;
    }
    return fits13;
}

int PolygonTriangulator::getCrossingPolygonCount() const {
    return crossingPolygons;
}

// Newell's normal of the polygon picks the plane: the axis it points along
// most is dropped. The remaining two are taken in cyclic order, and
// mirrored when the normal points down that axis, so that the polygon
// turns counter-clockwise in the plane. The coordinates stay the floats
// they were.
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

// No corner turns clockwise, and none is of no width: a corner repeated
// or at the tip of a spike may hide a turn the other way. Corners on a
// straight line do not count.
bool PolygonTriangulator::isConvex() {
    const int count = static_cast<int>(u.size());
    previous.resize(count);
    next.resize(count);
    for (int k = 0; k < count; ++k) {
        previous[k] = (k + count - 1) % count;
        next[k] = (k + 1) % count;
    }
    for (int k = 0; k < count; ++k) {
        if (turnAt(k) < 0.0 || isDegenerate(k)) {
            return false;
        }
    }
    return true;
}

double PolygonTriangulator::turnOf(int a, int b, int c) const {
    return turn(u[a], v[a], u[b], v[b], u[c], v[c]);
}

// The turn of a corner of the ring with its two neighbours.
double PolygonTriangulator::turnAt(int corner) const {
    return turnOf(previous[corner], corner, next[corner]);
}

// A corner of no width: at the same place as a neighbour, or the tip of a
// spike whose neighbours lie on one line on the same side of it. Cutting
// it loses no area and leaves an edge along the ones it had, so it is
// always right to cut. A corner on a straight line between its neighbours
// is a corner like any other.
bool PolygonTriangulator::isDegenerate(int corner) const {
    const int a = previous[corner];
    const int c = next[corner];
    if (turnOf(a, corner, c) != 0.0) {
        return false;
    }
    return (u[a] - u[corner]) * (u[c] - u[corner]) + (v[a] - v[corner]) * (v[c] - v[corner]) >= 0.0;
}

// The corner with its two neighbours in the ring forms an ear: it turns
// counter-clockwise and no part of the outline reaches into the triangle.
// Only a reflex corner, or one on a straight line, can lie in it.
bool PolygonTriangulator::isEar(int corner) const {
    const int a = previous[corner];
    const int c = next[corner];
    if (turnOf(a, corner, c) <= 0.0) {
        return false;
    }
    const double minU = std::min({u[a], u[corner], u[c]});
    const double maxU = std::max({u[a], u[corner], u[c]});
    const double minV = std::min({v[a], v[corner], v[c]});
    const double maxV = std::max({v[a], v[corner], v[c]});
    const auto mayMeetEar = [&](double boxMinU, double boxMinV, double boxMaxU, double boxMaxV) {
        return reachesLeftOf(a, corner, boxMinU, boxMinV, boxMaxU, boxMaxV) &&
               reachesLeftOf(corner, c, boxMinU, boxMinV, boxMaxU, boxMaxV) &&
               reachesLeftOf(c, a, boxMinU, boxMinV, boxMaxU, boxMaxV);
    };
    return !blockers.find(corner, minU, minV, maxU, maxV, mayMeetEar,
                          [&](int k) { return blocksEar(k, a, corner, c); });
}

// Whether some point of the box may lie on the line from corner p to
// corner q or to its left: its corner farthest to the left does, within
// the error of the product's rounding.
bool PolygonTriangulator::reachesLeftOf(int p, int q, double minU, double minV, double maxU,
                                        double maxV) const {
    const double du = u[q] - u[p];
    const double dv = v[q] - v[p];
    const double left = du * ((du >= 0.0 ? maxV : minV) - v[p]);
    const double right = dv * ((dv <= 0.0 ? maxU : minU) - u[p]);
    return left - right >= -kTurnErrorBound * (std::fabs(left) + std::fabs(right));
}

// Whether the outline at corner k reaches into the ear a, b, c: k lies
// inside it, or k lies on its border (at one of its corners' places, where
// the outline touches itself) and one of k's edges leaves k into it.
bool PolygonTriangulator::blocksEar(int k, int a, int b, int c) const {
    if (k == a || k == b || k == c) {
        return false;
    }
    const double sides[3] = {turnOf(a, b, k), turnOf(b, c, k), turnOf(c, a, k)};
    if (sides[0] < 0.0 || sides[1] < 0.0 || sides[2] < 0.0) {
        return false;
    }
    if (sides[0] > 0.0 && sides[1] > 0.0 && sides[2] > 0.0) {
        return true;
    }
    return entersEar(previous[k], a, b, c, sides) || entersEar(next[k], a, b, c, sides);
}

// Whether the edge from a corner on the ear's border, whose place the
// sides give, towards its neighbour enters the ear: it points inside every
// side that the corner lies on.
bool PolygonTriangulator::entersEar(int towards, int a, int b, int c, const double* sides) const {
    return (sides[0] > 0.0 || turnOf(a, b, towards) > 0.0) &&
           (sides[1] > 0.0 || turnOf(b, c, towards) > 0.0) &&
           (sides[2] > 0.0 || turnOf(c, a, towards) > 0.0);
}

// Keeps the index of corners that may lie in an ear up to date for a
// corner whose neighbours changed.
void PolygonTriangulator::updateBlocker(int corner) {
    blockers.setActive(corner, inRing[corner] && turnAt(corner) <= 0.0);
}

// Cuts the triangle of a corner and its two neighbours off the ring.
void PolygonTriangulator::cutCorner(int corner, std::vector<int>& triangles) {
    const int a = previous[corner];
    const int c = next[corner];
    triangles.insert(triangles.end(), {a, corner, c});
    next[a] = c;
    previous[c] = a;
    inRing[corner] = 0;
    --remaining;
    blockers.setActive(corner, false);
    updateBlocker(a);
    updateBlocker(c);
}

// Cuts the corners of no width among the pending ones, and those that
// their cutting leaves without width in turn. Returns a corner still in
// the ring: the anchor, or the one before the last corner cut.
int PolygonTriangulator::cutDegenerateCorners(int anchor, std::vector<int>& triangles) {
    while (!pending.empty() && remaining > 3) {
        const int corner = pending.back();
        pending.pop_back();
        if (!inRing[corner] || !isDegenerate(corner)) {
            continue;
        }
        pending.push_back(previous[corner]);
        pending.push_back(next[corner]);
        anchor = previous[corner];
        cutCorner(corner, triangles);
    }
    pending.clear();
    return anchor;
}

// Walks the ring, set up by isConvex, cutting ears. After a cut the walk steps back to the
// corner before it, whose ear may have just formed, so that cuts that
// follow one another along the outline come one after the other. A whole
// round without an ear means the polygon crosses itself: from then on its
// convex corners are cut as they come, and once a round finds none of
// them either, the corner at hand, so that every polygon ends in n - 2
// triangles.
void PolygonTriangulator::cutEars(std::vector<int>& triangles) {
    const int count = static_cast<int>(u.size());
    inRing.assign(count, 1);
    remaining = count;
    blockers.build(u, v);
    for (int k = count - 1; k >= 0; --k) {
        pending.push_back(k);
    }
    int corner = cutDegenerateCorners(0, triangles);
    for (int k = 0; k < count; ++k) {
        updateBlocker(k);
    }
    bool crossing = false;
    int tried = 0;
    while (remaining > 3) {
        if (tried >= remaining && !crossing) {
            crossing = true;
            tried = 0;
        }
        const bool cut = crossing ? tried >= remaining || turnAt(corner) > 0.0 : isEar(corner);
        if (!cut) {
            corner = next[corner];
            ++tried;
            continue;
        }
        const int before = previous[corner];
        pending.push_back(next[corner]);
        pending.push_back(before);
        if (tried < remaining) {
            tried = 0;
        }
        cutCorner(corner, triangles);
        corner = cutDegenerateCorners(before, triangles);
    }
    triangles.insert(triangles.end(), {previous[corner], corner, next[corner]});
    crossingPolygons += crossing ? 1 : 0;
}
