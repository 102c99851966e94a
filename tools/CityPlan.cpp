#include "CityPlan.h"

#include <algorithm>  // std::min, std::max
#include <cstdlib>    // std::abs

namespace {

using Cell = CityPlan::Cell;

// The city wall: an octagon on the columns and rows kWallLow and
// kWallHigh, its corners cut by diagonals kCornerCut cells long, with a
// tower on each of its eight corners.
const int kWallLow = 81;
const int kWallHigh = 175;
const int kCornerCut = 9;

// The middle lines of the streets, each three cells wide, in both
// directions; between them lie blocks of 9 x 9 cells. The line through the
// middle runs from the north gate to the south gate and across the city.
const int kStreetLines[] = {92, 104, 116, 128, 140, 152, 164};
const int kMiddleLine = 128;
const int kBlockSize = 9;
const int kBlockStarts[] = {82, 94, 106, 118, 130, 142, 154, 166};

// The square around the ball's start at (400, -400): 21 x 21 cells.
const int kSquareLow = 118;
const int kSquareHigh = 138;
const int kSquareTile = 7;
const int kSquareEdgeStep = 3;

// The blocks beside the square with one large building each.
const int kTownHallBlock[] = {142, 118};
const int kChurchBlock[] = {106, 130};

// South of the wall: a quay, the river and its bridge, then the park.
const int kQuayLow = 176;
const int kQuayHigh = 178;
const int kQuayWest = 92;
const int kQuayEast = 172;
const int kRiverLow = 181;
const int kRiverHigh = 189;
const int kRiverWest = 88;
const int kRiverEast = 178;
// West of the quay the river turns south-west into the lake, past the
// corner of the city before it reaches x = 250: the frame skips the water
// passes north of z = -590 there.
const int kRiverMouth = 66;
// A pile in the water on every kPileStep-th cell along both banks.
const int kPileStep = 4;
const int kTowpathWidth = 2;
const int kBridgeColumn = 164;
const int kBridgeLow = 179;
const int kBridgeHigh = 191;
// The walled garden of the goal, a hedge with one opening towards the
// river; its corners and the opening's first cell.
const int kGardenWest = 100;
const int kGardenEast = 173;
const int kGardenNorth = 194;
const int kGardenSouth = 216;
const int kGardenGate = 134;

// Clusters of trees: in the corners cut off by the wall, in the gardens
// along it, and in the park.
const int kTreeCells[][2] = {{86, 86}, {170, 86}, {86, 170}, {170, 170}, {84, 134},
                             {172, 122}, {112, 203}, {160, 210}};

int middle(int low, int high) {
    return (low + high) / 2;
}

}  // namespace

const std::vector<CityPlan::Legend>& CityPlan::legend() {
    static const std::vector<Legend> kLegend = {
        {Cell::Yard, "Hof", 120, 170, 90},
        {Cell::House, "Haus", 200, 60, 40},
        {Cell::Terrace, "Zeile", 220, 80, 50},
        {Cell::Lot, "Grundstueck", 230, 150, 130},
        {Cell::Church, "Kirche", 150, 40, 120},
        {Cell::TownHall, "Rathaus", 190, 90, 160},
        {Cell::Street, "Strasse", 110, 110, 110},
        {Cell::StreetNorthSouth, "StrasseNS", 90, 90, 120},
        {Cell::StreetEastWest, "StrasseOW", 120, 90, 90},
        {Cell::StreetTile, "Pflaster", 140, 140, 140},
        {Cell::Crossing, "Kreuzung", 60, 60, 60},
        {Cell::Square, "Platz", 230, 220, 170},
        {Cell::SquareFloor, "Platzflaeche", 210, 200, 160},
        {Cell::SquareEdge, "Platzrand", 190, 180, 140},
        {Cell::Wall, "Mauer", 90, 60, 40},
        {Cell::WallRun, "Mauerlauf", 130, 100, 70},
        {Cell::WallDiagonal, "MauerSchraeg", 110, 80, 55},
        {Cell::Tower, "Turm", 60, 40, 30},
        {Cell::Gate, "Tor", 170, 120, 60},
        {Cell::GateRun, "Torlauf", 150, 110, 80},
        {Cell::QuayWall, "Kaimauer", 100, 95, 85},
        {Cell::River, "Fluss", 30, 80, 200},
        {Cell::Bank, "Ufer", 60, 130, 220},
        {Cell::Bridge, "Bruecke", 160, 160, 200},
        {Cell::BridgeWay, "Brueckenweg", 180, 180, 215},
        {Cell::Hedge, "Hecke", 30, 110, 40},
        {Cell::HedgeRun, "Heckenlauf", 50, 140, 60},
        {Cell::HedgeCorner, "HeckeEcke", 20, 90, 30},
        {Cell::Trees, "Baeume", 40, 160, 70},
    };
    return kLegend;
}

CityPlan::CityPlan() : cells(static_cast<size_t>(kSize) * kSize, Cell::Outside) {
    paintGround();
    paintStreets();
    paintSquare();
    paintBlocks();
    paintWalls();
    paintRiver();
    paintQuayWall();
    paintPark();
    for (const auto& tree : kTreeCells) {
        set(tree[0], tree[1], Cell::Trees);
    }
}

CityPlan::Cell CityPlan::at(int column, int row) const {
    if (column < 0 || row < 0 || column >= kSize || row >= kSize) {
        return Cell::Outside;
    }
    return cells[static_cast<size_t>(row) * kSize + column];
}

bool CityPlan::isWater(int column, int row) const {
    const Cell cell = at(column, row);
    return cell == Cell::River || cell == Cell::Bank;
}

bool CityPlan::isTowpath(int column, int row) const {
    const bool besideRiver = (row >= kRiverLow - kTowpathWidth && row < kRiverLow) ||
                             (row > kRiverHigh && row <= kRiverHigh + kTowpathWidth);
    const Cell cell = at(column, row);
    return besideRiver && column >= kRiverWest && column <= kRiverEast && cell != Cell::Bridge &&
           cell != Cell::BridgeWay;
}

Bitmap CityPlan::picture() const {
    Bitmap map(kSize, kSize, 4);
    for (int row = 0; row < kSize; ++row) {
        for (int column = 0; column < kSize; ++column) {
            const Cell cell = at(column, row);
            if (cell == Cell::Outside) {
                continue;  // transparent black
            }
            for (const Legend& entry : legend()) {
                if (entry.cell == cell) {
                    // Picture rows run down, map rows up.
                    map.set(column, kSize - 1 - row,
                            {entry.red / 255.0f, entry.green / 255.0f, entry.blue / 255.0f, 1.0f});
                    break;
                }
            }
        }
    }
    return map;
}

void CityPlan::set(int column, int row, Cell cell) {
    if (column >= 0 && row >= 0 && column < kSize && row < kSize) {
        cells[static_cast<size_t>(row) * kSize + column] = cell;
    }
}

void CityPlan::fill(int column0, int row0, int column1, int row1, Cell cell) {
    for (int row = row0; row <= row1; ++row) {
        for (int column = column0; column <= column1; ++column) {
            set(column, row, cell);
        }
    }
}

bool CityPlan::insideWalls(int column, int row) const {
    if (column <= kWallLow || row <= kWallLow || column >= kWallHigh || row >= kWallHigh) {
        return false;
    }
    // The cut corners: no cell on or beyond a diagonal.
    const int west = column - kWallLow;
    const int east = kWallHigh - column;
    const int north = row - kWallLow;
    const int south = kWallHigh - row;
    return west + north > kCornerCut && east + north > kCornerCut && west + south > kCornerCut &&
           east + south > kCornerCut;
}

void CityPlan::paintGround() {
    for (int row = kWallLow; row <= kWallHigh; ++row) {
        for (int column = kWallLow; column <= kWallHigh; ++column) {
            if (insideWalls(column, row)) {
                set(column, row, Cell::Yard);
            }
        }
    }
}

void CityPlan::paintStreets() {
    const int first = kWallLow + 1;
    const int last = kWallHigh - 1;
    for (int line : kStreetLines) {
        fill(line - 1, first, line + 1, last, Cell::Street);
        fill(first, line - 1, last, line + 1, Cell::Street);
    }
    // A tile on the middle of each stretch between crossings, and one on
    // each crossing.
    for (int line : kStreetLines) {
        for (int start : kBlockStarts) {
            const int centre = start + kBlockSize / 2;
            set(line, centre, Cell::StreetNorthSouth);
            set(centre, line, Cell::StreetEastWest);
        }
        for (int other : kStreetLines) {
            set(line, other, Cell::Crossing);
        }
    }
    // Out of the north gate, and along the quay outside the south gate.
    fill(kMiddleLine - 1, kWallLow - 3, kMiddleLine + 1, kWallLow - 1, Cell::Street);
    set(kMiddleLine, kWallLow - 2, Cell::StreetTile);
    fill(kQuayWest, kQuayLow, kQuayEast, kQuayHigh, Cell::Street);
    for (int start = kQuayWest; start + kBlockSize - 1 <= kQuayEast; start += kBlockSize) {
        set(start + kBlockSize / 2, middle(kQuayLow, kQuayHigh), Cell::StreetEastWest);
    }
}

void CityPlan::paintSquare() {
    fill(kSquareLow, kSquareLow, kSquareHigh, kSquareHigh, Cell::SquareFloor);
    for (int row = kSquareLow + kSquareTile / 2; row < kSquareHigh; row += kSquareTile) {
        for (int column = kSquareLow + kSquareTile / 2; column < kSquareHigh; column += kSquareTile) {
            set(column, row, Cell::Square);
        }
    }
    // Kerbs where the streets meet the square, one for every three cells.
    for (int along = kSquareLow + 1; along < kSquareHigh; along += kSquareEdgeStep) {
        set(along, kSquareLow, Cell::SquareEdge);
        set(along, kSquareHigh, Cell::SquareEdge);
        set(kSquareLow, along, Cell::SquareEdge);
        set(kSquareHigh, along, Cell::SquareEdge);
    }
}

void CityPlan::paintBlocks() {
    for (int row0 : kBlockStarts) {
        for (int column0 : kBlockStarts) {
            const int column1 = column0 + kBlockSize - 1;
            const int row1 = row0 + kBlockSize - 1;
            const bool whole = insideWalls(column0, row0) && insideWalls(column1, row0) &&
                               insideWalls(column0, row1) && insideWalls(column1, row1);
            const bool square = column0 >= kSquareLow && column1 <= kSquareHigh &&
                                row0 >= kSquareLow && row1 <= kSquareHigh;
            if (!whole || square) {
                continue;
            }
            if (column0 == kTownHallBlock[0] && row0 == kTownHallBlock[1]) {
                // Faces the square across the street to its west.
                fill(column0, row0, column1, row1, Cell::Lot);
                set(column0, middle(row0, row1), Cell::TownHall);
            } else if (column0 == kChurchBlock[0] && row0 == kChurchBlock[1]) {
                // Faces the square across the street to its east.
                fill(column0, row0, column1, row1, Cell::Lot);
                set(column1, middle(row0, row1), Cell::Church);
            } else {
                paintHouses(column0, row0);
            }
        }
    }
}

// Eight houses of 3 x 3 cells around a yard, each facing the street in
// front of it: a row of three along the lower and the upper side, one in
// the middle of the left and the right side. Houses whose front would face
// no street are left out.
void CityPlan::paintHouses(int column0, int row0) {
    struct Slot {
        int column;  // the lower-left cell of the house or row
        int row;
        int width;
        int anchorColumn;  // the anchor, in the middle of the front
        int anchorRow;
        int frontColumn;   // the street cell in front of the anchor
        int frontRow;
        Cell cell;
    };
    const int c = column0;
    const int r = row0;
    const Slot slots[] = {
        {c, r, 9, c + 4, r, c + 4, r - 1, Cell::Terrace},
        {c, r + 6, 9, c + 4, r + 8, c + 4, r + 9, Cell::Terrace},
        {c, r + 3, 3, c, r + 4, c - 1, r + 4, Cell::House},
        {c + 6, r + 3, 3, c + 8, r + 4, c + 9, r + 4, Cell::House},
    };
    for (const Slot& slot : slots) {
        if (at(slot.frontColumn, slot.frontRow) != Cell::Street) {
            continue;
        }
        fill(slot.column, slot.row, slot.column + slot.width - 1, slot.row + 2, Cell::Lot);
        set(slot.anchorColumn, slot.anchorRow, slot.cell);
    }
}

void CityPlan::paintWalls() {
    const int runStart = kWallLow + kCornerCut + 1;
    const int runLength = kWallHigh - kWallLow - 2 * kCornerCut - 1;
    paintWallRun(kWallLow, runStart, 0, 1, runLength, 0);
    paintWallRun(kWallHigh, runStart, 0, 1, runLength, 0);
    paintWallRun(runStart, kWallLow, 1, 0, runLength, kMiddleLine);
    paintWallRun(runStart, kWallHigh, 1, 0, runLength, kMiddleLine);
    // The corners: a tower at each end of a diagonal.
    const int corners[4][2] = {{kWallLow, kWallLow}, {kWallHigh, kWallLow},
                               {kWallLow, kWallHigh}, {kWallHigh, kWallHigh}};
    for (const auto& corner : corners) {
        const int stepColumn = corner[0] == kWallLow ? 1 : -1;
        const int stepRow = corner[1] == kWallLow ? 1 : -1;
        set(corner[0], corner[1] + stepRow * kCornerCut, Cell::Tower);
        set(corner[0] + stepColumn * kCornerCut, corner[1], Cell::Tower);
        for (int k = 1; k < kCornerCut; ++k) {
            set(corner[0] + stepColumn * k, corner[1] + stepRow * (kCornerCut - k),
                Cell::WallDiagonal);
        }
    }
}

void CityPlan::paintWallRun(int column, int row, int stepColumn, int stepRow, int length,
                            int gateAt) {
    for (int k = 0; k < length; ++k) {
        const int cellColumn = column + stepColumn * k;
        const int cellRow = row + stepRow * k;
        const bool gate = stepColumn != 0 && std::abs(cellColumn - gateAt) <= 1;
        if (k % 3 != 1) {
            set(cellColumn, cellRow, gate ? Cell::GateRun : Cell::WallRun);
        } else {
            set(cellColumn, cellRow, gate ? Cell::Gate : Cell::Wall);
        }
    }
}

void CityPlan::paintRiver() {
    fill(kRiverWest, kRiverLow, kRiverEast, kRiverHigh, Cell::River);
    // Piles along both banks.
    for (int column = kRiverWest; column <= kRiverEast; column += kPileStep) {
        set(column, kRiverLow, Cell::Bank);
        set(column, kRiverHigh, Cell::Bank);
    }
    // Towards the lake, one row further south for each column west.
    for (int column = kRiverMouth; column < kRiverWest; ++column) {
        const int shift = kRiverWest - column;
        fill(column, kRiverLow + shift, column, kRiverHigh + shift, Cell::River);
    }
    // The bridge: no piles beside it, which would stand in its way.
    fill(kBridgeColumn - 2, kRiverLow, kBridgeColumn + 2, kRiverHigh, Cell::River);
    fill(kBridgeColumn - 1, kBridgeLow, kBridgeColumn + 1, kBridgeHigh, Cell::BridgeWay);
    set(kBridgeColumn, middle(kBridgeLow, kBridgeHigh), Cell::Bridge);
}

void CityPlan::paintQuayWall() {
    for (int column = kQuayWest; column <= kQuayEast; ++column) {
        if (std::abs(column - kBridgeColumn) > 1) {
            set(column, kQuayHigh, Cell::QuayWall);
        }
    }
}

void CityPlan::paintPark() {
    const int across = kGardenEast - kGardenWest - 1;
    const int down = kGardenSouth - kGardenNorth - 1;
    paintHedgeRun(kGardenWest + 1, kGardenNorth, 1, 0, across, kGardenGate);
    paintHedgeRun(kGardenWest + 1, kGardenSouth, 1, 0, across, 0);
    paintHedgeRun(kGardenWest, kGardenNorth + 1, 0, 1, down, 0);
    paintHedgeRun(kGardenEast, kGardenNorth + 1, 0, 1, down, 0);
    for (int column : {kGardenWest, kGardenEast}) {
        for (int row : {kGardenNorth, kGardenSouth}) {
            set(column, row, Cell::HedgeCorner);
        }
    }
}

void CityPlan::paintHedgeRun(int column, int row, int stepColumn, int stepRow, int length,
                             int gapAt) {
    for (int k = 0; k < length; ++k) {
        const int cellColumn = column + stepColumn * k;
        const int cellRow = row + stepRow * k;
        const int groupStart = cellColumn - k % 3;
        if (gapAt != 0 && groupStart == gapAt) {
            continue;
        }
        set(cellColumn, cellRow, k % 3 == 1 ? Cell::Hedge : Cell::HedgeRun);
    }
}
