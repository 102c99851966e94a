#ifndef ENGINE_POLYGONTRIANGULATOR_H
#define ENGINE_POLYGONTRIANGULATOR_H

#include <cstdint>  // the work budget
#include <vector>   // corners and triangles

// Cuts polygons of any number of corners into triangles that keep the
// polygon's winding: n corners give n - 2 triangles. A convex polygon is cut
// as a fan from its first corner, as modelling tools and other readers do;
// a concave one is cut ear by ear, in the plane that fits it best, so that
// no triangle covers what lies outside the polygon. Cutting ears costs up
// to the corners times the reflex corners per polygon, so the work of one
// triangulator is bounded: once its budget of point tests is spent, the
// concave polygons left are cut as fans too. Pure arithmetic: no GL, no
// logging.
class PolygonTriangulator {
public:
    struct Point {
        float x, y, z;
    };

    // earTestBudget: how many point-in-triangle tests all polygons together
    // may take.
    explicit PolygonTriangulator(int64_t earTestBudget);

    // Appends the triangles of the polygon whose corners lie at corners, as
    // numbers of its corners (0 to n - 1), three per triangle. A polygon of
    // fewer than three corners gives none.
    void triangulate(const std::vector<Point>& corners, std::vector<int>& triangles);

    // Whether the budget ran out, so that some concave polygon became a fan.
    bool hasFannedConcavePolygons() const;

private:
    // The corners in a plane, turning counter-clockwise; false when the
    // polygon spans no area to measure a plane by.
    bool project(const std::vector<Point>& corners);
    bool isConvex() const;
    bool isReflex(int corner) const;
    void updateReflex(int corner, bool inRing);
    bool isEar(int corner);
    void cutEars(std::vector<int>& triangles);

    int64_t budget;
    bool fannedConcavePolygons = false;
    // Per corner, projected: u, v; and the ring of corners not yet cut.
    std::vector<double> u;
    std::vector<double> v;
    std::vector<int> previous;
    std::vector<int> next;
    // The reflex corners of the ring, and each corner's place in that list
    // (-1 for none).
    std::vector<int> reflexCorners;
    std::vector<int> reflexSlot;
};

#endif
