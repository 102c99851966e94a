#include "engine/TerrainBuilder.h"

#include <cstdio>  // snprintf

#include "engine/MathUtility.h"  // triangle normals
#include "engine/Vector3.h"      // grid points

namespace {

// One point per pixel, row-major from the bottom row of the picture; kept
// only while the tiles are cut from it.
class HeightGrid {
public:
    HeightGrid(const Image& image, float terrainWidth, float maxHeight)
        : width(image.width), height(image.height) {
        const float spacing = terrainWidth / static_cast<float>(width - 1);
        const size_t count = static_cast<size_t>(width) * height;
        positions.reserve(3 * count);
        normals.reserve(3 * count);
        for (int i = 0; i < height; ++i) {
            for (int j = 0; j < width; ++j) {
                const size_t pixel = static_cast<size_t>(i) * width + j;
                const float value = image.data[pixel * image.bytesPerPixel];
                positions.insert(positions.end(), {static_cast<float>(j) * spacing,
                                                   value * maxHeight / 255.0f,
                                                   -static_cast<float>(i) * spacing});
                normals.insert(normals.end(), {0.0f, 1.0f, 0.0f});
            }
        }
        smoothInnerNormals();
    }

    const float* position(int row, int column) const { return &positions[3 * index(row, column)]; }
    const float* normal(int row, int column) const { return &normals[3 * index(row, column)]; }

private:
    size_t index(int row, int column) const { return static_cast<size_t>(row) * width + column; }

    Vector3 point(int row, int column) const {
        const float* p = position(row, column);
        return Vector3(p[0], p[1], p[2]);
    }

    // Each inner point's normal is the mean direction of the six triangles
    // around it in the tiles' triangulation (cell diagonals run from (i, j)
    // to (i + 1, j + 1)); border points keep straight up.
    void smoothInnerNormals() {
        for (int i = 1; i < height - 1; ++i) {
            for (int j = 1; j < width - 1; ++j) {
                const Vector3 p = point(i, j);
                const Vector3 ring[7] = {point(i - 1, j - 1), point(i - 1, j),
                                         point(i, j + 1),     point(i + 1, j + 1),
                                         point(i + 1, j),     point(i, j - 1),
                                         point(i - 1, j - 1)};
                Vector3 sum(0, 0, 0);
                for (int k = 0; k < 6; ++k) {
                    sum += MathUtility::triangleNormal(p, ring[k], ring[k + 1]);
                }
                sum.normalize();
                float* n = &normals[3 * index(i, j)];
                n[0] = sum.x;
                n[1] = sum.y;
                n[2] = sum.z;
            }
        }
    }

    int width;
    int height;
    std::vector<float> positions;
    std::vector<float> normals;
};

// The tile whose first grid row is firstRow and first column firstColumn,
// spanning cellsZ x cellsX cells.
GeometryBuffer cutTile(const HeightGrid& grid, int firstRow, int firstColumn, int cellsZ,
                       int cellsX) {
    GeometryBuffer part;
    const int columns = cellsX + 1;
    part.vertexCount = (cellsZ + 1) * columns;
    part.triangleCount = 2 * cellsX * cellsZ;
    for (int r = 0; r <= cellsZ; ++r) {
        for (int c = 0; c <= cellsX; ++c) {
            const int row = firstRow + r;
            const int column = firstColumn + c;
            const float* p = grid.position(row, column);
            const float* n = grid.normal(row, column);
            part.vertices.insert(part.vertices.end(), p, p + 3);
            part.normals.insert(part.normals.end(), n, n + 3);
            part.texCoords.insert(part.texCoords.end(),
                                  {static_cast<float>(column), static_cast<float>(row)});
        }
    }
    for (int r = 0; r < cellsZ; ++r) {
        for (int c = 0; c < cellsX; ++c) {
            const unsigned int here = static_cast<unsigned int>(r * columns + c);
            const unsigned int right = here + 1;
            const unsigned int above = here + static_cast<unsigned int>(columns);
            const unsigned int aboveRight = above + 1;
            part.indices.insert(part.indices.end(),
                                {here, right, aboveRight, aboveRight, above, here});
        }
    }
    return part;
}

}  // namespace

std::string TerrainBuilder::tileName(int tx, int tz) {
    char name[32];
    std::snprintf(name, sizeof name, "terrain_%02d_%02d", tx, tz);
    return name;
}

std::vector<std::unique_ptr<Model>> TerrainBuilder::buildTiles(const Image& image,
                                                               float terrainWidth,
                                                               float maxHeight) {
    const HeightGrid grid(image, terrainWidth, maxHeight);
    const int cellsX = (image.width + 15) / 16 - 1;
    const int cellsZ = (image.height + 15) / 16 - 1;
    std::vector<std::unique_ptr<Model>> tiles;
    for (int tz = 0; tz < kTilesPerSide; ++tz) {
        for (int tx = 0; tx < kTilesPerSide; ++tx) {
            auto tile = std::make_unique<Model>();
            tile->buffers.push_back(cutTile(grid, tz * cellsZ, tx * cellsX, cellsZ, cellsX));
            tiles.push_back(std::move(tile));
        }
    }
    return tiles;
}

std::vector<std::unique_ptr<Model>> TerrainBuilder::emptyTiles() {
    std::vector<std::unique_ptr<Model>> tiles;
    for (int n = 0; n < kTileCount; ++n) {
        tiles.push_back(std::make_unique<Model>());
    }
    return tiles;
}
