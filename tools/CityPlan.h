#ifndef TOOLS_CITYPLAN_H
#define TOOLS_CITYPLAN_H

#include <cstdint>  // legend colours
#include <string>   // legend names
#include <vector>   // the cells

#include "Bitmap.h"  // the city map

// The plan of the city, cell by cell, from which the content generator
// paints "data/city.png" and carves the water into the height image. A
// cell is one pixel of the 257 x 257 map: column j lies at x = 3.125 j and
// row i (counted from the bottom of the picture) at z = -3.125 i.
//
// Large pieces stand on one cell, their anchor, and reach over the cells
// around it, which carry a colour without a model: a house covers 3 x 3
// cells, a row of three houses 9 x 3, a street tile 3 x 9, a wall segment
// 3, a square tile 7 x 7. Each
// colour of the plan has a row in "data/map.ini" of the same name.
class CityPlan {
public:
    static constexpr int kSize = 257;

    enum class Cell : uint8_t {
        Outside,  // transparent: not part of the city
        Yard,
        House,
        Terrace,
        Lot,
        Church,
        TownHall,
        Street,
        StreetNorthSouth,
        StreetEastWest,
        StreetTile,
        Crossing,
        Square,
        SquareFloor,
        SquareEdge,
        Wall,
        WallRun,
        WallDiagonal,
        Tower,
        Gate,
        GateRun,
        QuayWall,
        River,
        Bank,
        Bridge,
        BridgeWay,
        Hedge,
        HedgeRun,
        HedgeCorner,
        Trees,
    };

    // The colour of a cell in the map and its name in "data/map.ini".
    struct Legend {
        Cell cell;
        const char* name;
        uint8_t red;
        uint8_t green;
        uint8_t blue;
    };
    static const std::vector<Legend>& legend();

    // Paints the whole plan.
    CityPlan();

    // Outside for a cell beyond the map.
    Cell at(int column, int row) const;
    bool isWater(int column, int row) const;
    // The low path along each bank of the river, a little above the water.
    bool isTowpath(int column, int row) const;
    // The map: every cell in its legend colour, opaque, and transparent
    // black outside the city; the top row first, as image files store it.
    Bitmap picture() const;

private:
    void set(int column, int row, Cell cell);
    void fill(int column0, int row0, int column1, int row1, Cell cell);
    bool insideWalls(int column, int row) const;

    void paintGround();
    void paintStreets();
    void paintSquare();
    void paintBlocks();
    void paintHouses(int column0, int row0);
    void paintWalls();
    // A straight run of wall cells in groups of three, each a segment on
    // its middle cell; the group around column gateAt (0 for none) is the
    // gate.
    void paintWallRun(int column, int row, int stepColumn, int stepRow, int length, int gateAt);
    void paintRiver();
    // A low wall along the quay's edge above the river, open where the
    // bridge starts.
    void paintQuayWall();
    void paintPark();
    void paintHedgeRun(int column, int row, int stepColumn, int stepRow, int length, int gapAt);

    std::vector<Cell> cells;
};

#endif
