#ifndef TESTS_POLYGONOUTLINES_H
#define TESTS_POLYGONOUTLINES_H

#include <string>  // names
#include <vector>  // corners and triangles

#include "engine/PolygonTriangulator.h"  // the corners' type

using Outline = std::vector<PolygonTriangulator::Point>;

struct NamedOutline {
    std::string name;
    Outline corners;
};

// The polygons a reader must cut inside their outlines, counter-clockwise
// seen from +z: concave ones, outlines that touch themselves or repeat a
// corner (a doubled reflex corner, squares sharing a corner, a spike out
// and back, a crack in and back, a hole joined by a bridge), a spiral and
// mazes, and quads bent out of their plane.
const std::vector<NamedOutline>& polygonOutlines();

// The same with a maze of some thousands of corners at the end.
std::vector<NamedOutline> polygonOutlinesAndALargeMaze();

// The outline of a maze's floor of columns x rows cells (MazeOutline) in
// the plane z = 0.
Outline mazeOutline(int columns, int rows, bool cornersAtEveryUnit);

// Expects that the triangles (three corner numbers each) cover the outline
// exactly: n - 2 of them, none turned over, their areas adding up to the
// outline's, and at every point of a grid of gridColumns x gridColumns
// across it as many of them as the outline winds around the point, all
// measured in the plane across the outline's normal. A triangle of no area
// in the plane that fits a bent outline best may have a little in that
// plane: overTurn of the outline's area is tolerated.
void expectCoveredExactly(const Outline& outline, const std::vector<int>& triangles,
                          int gridColumns = 40, double overTurn = 1e-9);

#endif
