#ifndef TOOLS_FBX_MAZEOUTLINE_H
#define TOOLS_FBX_MAZEOUTLINE_H

#include <vector>  // the corners

// The outline of the corridors of a maze: a large concave polygon whose
// ears are hard to find, as a maze's floor is modelled as one polygon. The
// maze is a random spanning tree of columns x rows cells, its corridors and
// walls one unit wide, so that the floor is one piece without holes.
class MazeOutline {
public:
    // x, y of every corner, counter-clockwise in the plane, the same for
    // the same seed. With cornersAtEveryUnit, the outline has a corner at
    // every unit of its walls, also where it runs straight on, as models
    // built from a grid have; otherwise only where it turns.
    static std::vector<double> corners(int columns, int rows, unsigned int seed,
                                       bool cornersAtEveryUnit);
};

#endif
