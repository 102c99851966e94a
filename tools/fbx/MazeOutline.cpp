#include "fbx/MazeOutline.h"

#include <map>      // the outline's edges by their start
#include <random>   // the maze's tree
#include <utility>  // std::pair, std::swap

namespace {

// Blocks of a grid of (2 columns + 1) x (2 rows + 1) unit squares: cells at
// odd coordinates, the walls between them, and the passages of the tree.
class BlockGrid {
public:
    BlockGrid(int columns, int rows)
        : width(2 * columns + 1), height(2 * rows + 1), open(width * height, false) {}

    bool isOpen(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && open[y * width + x];
    }
    void setOpen(int x, int y) { open[y * width + x] = true; }

    const int width;
    const int height;

private:
    std::vector<bool> open;
};

// Opens the cells and the passages of a spanning tree grown by a depth-first
// walk from cell 0, 0 in a random order of neighbours.
void carve(BlockGrid& grid, int columns, int rows, unsigned int seed) {
    std::mt19937 random(seed);
    std::vector<std::pair<int, int>> path = {{0, 0}};
    grid.setOpen(1, 1);
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!path.empty()) {
        const auto [x, y] = path.back();
        int order[4] = {0, 1, 2, 3};
        for (int k = 3; k > 0; --k) {
            std::swap(order[k], order[random() % (k + 1)]);
        }
        bool moved = false;
        for (int k : order) {
            const int nx = x + steps[k][0];
            const int ny = y + steps[k][1];
            if (nx < 0 || ny < 0 || nx >= columns || ny >= rows ||
                grid.isOpen(2 * nx + 1, 2 * ny + 1)) {
                continue;
            }
            grid.setOpen(2 * x + 1 + steps[k][0], 2 * y + 1 + steps[k][1]);
            grid.setOpen(2 * nx + 1, 2 * ny + 1);
            path.push_back({nx, ny});
            moved = true;
            break;
        }
        if (!moved) {
            path.pop_back();
        }
    }
}

}  // namespace

std::vector<double> MazeOutline::corners(int columns, int rows, unsigned int seed,
                                         bool cornersAtEveryUnit) {
    BlockGrid grid(columns, rows);
    carve(grid, columns, rows, seed);
    // Every unit edge between an open block and a closed one, directed so
    // that the open block lies on its left. A tree of corridors one unit
    // wide meets itself nowhere, so every point starts one edge at most.
    std::map<std::pair<int, int>, std::pair<int, int>> edges;
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            if (!grid.isOpen(x, y)) {
                continue;
            }
            if (!grid.isOpen(x, y - 1)) {
                edges[{x, y}] = {x + 1, y};
            }
            if (!grid.isOpen(x + 1, y)) {
                edges[{x + 1, y}] = {x + 1, y + 1};
            }
            if (!grid.isOpen(x, y + 1)) {
                edges[{x + 1, y + 1}] = {x, y + 1};
            }
            if (!grid.isOpen(x - 1, y)) {
                edges[{x, y + 1}] = {x, y};
            }
        }
    }
    std::vector<double> outline;
    const std::pair<int, int> start = edges.begin()->first;
    std::pair<int, int> point = start;
    std::pair<int, int> before = edges.rbegin()->first;
    for (const auto& edge : edges) {
        if (edge.second == start) {
            before = edge.first;
        }
    }
    do {
        const std::pair<int, int> after = edges[point];
        const bool straight = after.first - point.first == point.first - before.first &&
                              after.second - point.second == point.second - before.second;
        if (cornersAtEveryUnit || !straight) {
            outline.insert(outline.end(), {double(point.first), double(point.second)});
        }
        before = point;
        point = after;
    } while (point != start);
    return outline;
}
