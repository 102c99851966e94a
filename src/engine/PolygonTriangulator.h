#ifndef ENGINE_POLYGONTRIANGULATOR_H
#define ENGINE_POLYGONTRIANGULATOR_H

#include <vector>  // corners, triangles and the working arrays

#include "engine/PlanarPointIndex.h"  // the corners that may lie in an ear

// Cuts polygons of any number of corners into n - 2 triangles that keep the
// polygon's winding and cover it. A quad is split along the diagonal whose
// two triangles both face like the quad, the shorter one where both do, so
// that a bent quad does not fold over; a larger convex polygon is a fan
// from its first corner, as modelling tools and other readers cut it; a
// concave one is cut ear by ear in the plane that fits it best, no triangle
// reaching outside its outline. Outlines that touch themselves are cut
// inside too: a corner used twice, a hole joined to the outline by a
// bridge, a spike out and back (a corner of no width is cut as a triangle
// of no area). The reflex corners, the only ones that can lie in an ear,
// are found through a spatial index, so that a polygon of thousands of
// corners is cut in milliseconds. A polygon that crosses itself has no
// inside to keep to: once no ear is left, its convex corners are cut as
// they come. Pure arithmetic: no GL, no logging.
class PolygonTriangulator {
public:
    struct Point {
        float x, y, z;
    };

    // Appends the triangles of the polygon whose corners lie at corners, as
    // numbers of its corners (0 to n - 1), three per triangle. A polygon of
    // fewer than three corners gives none.
    void triangulate(const std::vector<Point>& corners, std::vector<int>& triangles);

    // Whether a quad is split along its corners 1 and 3 rather than 0 and 2:
    // its triangles are then 0, 1, 3 and 1, 2, 3.
    static bool splitsQuadAtCorner1(const Point* corners);

    // How many of the polygons cut so far crossed themselves so that no ear
    // was left.
    int getCrossingPolygonCount() const;

private:
    // The corners in a plane, turning counter-clockwise; false when the
    // polygon spans no area to measure a plane by.
    bool project(const std::vector<Point>& corners);
    bool isConvex();
    double turnAt(int corner) const;
    double turnOf(int a, int b, int c) const;
    bool isDegenerate(int corner) const;
    bool isEar(int corner) const;
    bool reachesLeftOf(int p, int q, double minU, double minV, double maxU, double maxV) const;
    bool blocksEar(int corner, int a, int b, int c) const;
    bool entersEar(int towards, int a, int b, int c, const double* sides) const;
    void updateBlocker(int corner);
    void cutCorner(int corner, std::vector<int>& triangles);
    int cutDegenerateCorners(int anchor, std::vector<int>& triangles);
    void cutEars(std::vector<int>& triangles);

    int crossingPolygons = 0;
    // Per corner, projected: u, v; and the ring of corners not yet cut.
    std::vector<double> u;
    std::vector<double> v;
    std::vector<int> previous;
    std::vector<int> next;
    std::vector<char> inRing;
    int remaining = 0;
    // Corners whose neighbours changed, to be checked for no width.
    std::vector<int> pending;
    // The reflex corners of the ring, and those on a straight line.
    PlanarPointIndex blockers;
};

#endif
