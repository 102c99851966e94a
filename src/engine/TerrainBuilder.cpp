#include "engine/TerrainBuilder.h"

#include <algorithm>   // std::clamp
#include <atomic>      // the next tile to build
#include <cstdio>      // snprintf
#include <functional>  // the work per tile
#include <thread>      // tiles built side by side
#include <utility>     // std::move

#include "engine/MathUtility.h"       // triangle normals
#include "engine/Vector3.h"           // grid points
#include "platform/ProcessorCores.h"  // how many threads build tiles

namespace {

const unsigned int kMostThreads = 8;

// The height image read as a grid of points, one per pixel, row-major from
// the bottom row of the picture. Points and normals are worked out where a
// tile needs them: a copy of the whole grid would be the largest thing in
// memory while a large ground is built.
class HeightGrid {
public:
    HeightGrid(const Image& image, float terrainWidth, float maxHeight)
        : pixels(image.data),
          bytesPerPixel(image.bytesPerPixel),
          width(image.width),
          height(image.height),
          spacing(terrainWidth / static_cast<float>(width - 1)) {
        for (int value = 0; value < 256; ++value) {
            heightOf[value] = static_cast<float>(value) * maxHeight / 255.0f;
        }
    }

    Vector3 point(int row, int column) const {
        const size_t pixel = static_cast<size_t>(row) * width + column;
        return Vector3(static_cast<float>(column) * spacing, heightOf[pixels[pixel * bytesPerPixel]],
                       -static_cast<float>(row) * spacing);
    }

    // An inner point's normal is the mean direction of the six triangles
    // around it in the tiles' triangulation (cell diagonals run from (i, j)
    // to (i + 1, j + 1)); border points keep straight up.
    Vector3 normal(int i, int j) const {
        if (i == 0 || j == 0 || i == height - 1 || j == width - 1) {
            return Vector3(0, 1, 0);
        }
        const Vector3 p = point(i, j);
        const Vector3 ring[7] = {point(i - 1, j - 1), point(i - 1, j),     point(i, j + 1),
                                 point(i + 1, j + 1), point(i + 1, j),     point(i, j - 1),
                                 point(i - 1, j - 1)};
        Vector3 sum(0, 0, 0);
        for (int k = 0; k < 6; ++k) {
            sum += MathUtility::triangleNormal(p, ring[k], ring[k + 1]);
        }
        sum.normalize();
        return sum;
    }

private:
    const unsigned char* pixels;
    int bytesPerPixel;
    int width;
    int height;
    float spacing;
    float heightOf[256];  // the height of each pixel value
};

void store(std::vector<float>& values, size_t at, const Vector3& v) {
    values[at] = v.x;
    values[at + 1] = v.y;
    values[at + 2] = v.z;
}

// Two triangles per cell of a tile of cellsZ x cellsX cells, numbered as
// cutTile numbers the vertices: every tile has this list.
IndexList tileTriangles(int cellsZ, int cellsX) {
    const int columns = cellsX + 1;
    std::vector<unsigned int> indices(6 * static_cast<size_t>(cellsX) * cellsZ);
    unsigned int* index = indices.data();
    for (int r = 0; r < cellsZ; ++r) {
        for (int c = 0; c < cellsX; ++c) {
            const unsigned int here = static_cast<unsigned int>(r * columns + c);
            const unsigned int right = here + 1;
            const unsigned int above = here + static_cast<unsigned int>(columns);
            const unsigned int aboveRight = above + 1;
            for (unsigned int corner : {here, right, aboveRight, aboveRight, above, here}) {
                *index++ = corner;
            }
        }
    }
    return IndexList(std::move(indices));
}

// The tile whose first grid row is firstRow and first column firstColumn,
// spanning cellsZ x cellsX cells, with the triangles of tileTriangles.
GeometryBuffer cutTile(const HeightGrid& grid, int firstRow, int firstColumn, int cellsZ,
                       int cellsX, const IndexList& triangles) {
    GeometryBuffer part;
    const int columns = cellsX + 1;
    part.vertexCount = (cellsZ + 1) * columns;
    part.triangleCount = 2 * cellsX * cellsZ;
    part.vertices.resize(3 * static_cast<size_t>(part.vertexCount));
    part.normals.resize(3 * static_cast<size_t>(part.vertexCount));
    part.texCoords.resize(2 * static_cast<size_t>(part.vertexCount));
    size_t vertex = 0;
    for (int r = 0; r <= cellsZ; ++r) {
        for (int c = 0; c <= cellsX; ++c, ++vertex) {
            const int row = firstRow + r;
            const int column = firstColumn + c;
            store(part.vertices, 3 * vertex, grid.point(row, column));
            store(part.normals, 3 * vertex, grid.normal(row, column));
            part.texCoords[2 * vertex] = static_cast<float>(column);
            part.texCoords[2 * vertex + 1] = static_cast<float>(row);
        }
    }
    part.indices = triangles;
    return part;
}

// Runs work for every tile number on a few threads: tiles share nothing
// but the image they read, and a large ground is seconds of arithmetic.
void forEachTile(const std::function<void(int)>& work) {
    const unsigned int threads = static_cast<unsigned int>(
        std::clamp<size_t>(platform::usableCoreCount(), 1, kMostThreads));
    std::atomic<int> next{0};
    const auto worker = [&] {
        for (int n = next++; n < TerrainBuilder::kTileCount; n = next++) {
            work(n);
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned int k = 1; k < threads; ++k) {
        helpers.emplace_back(worker);
    }
    worker();
    for (std::thread& helper : helpers) {
        helper.join();
    }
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
    const IndexList triangles = tileTriangles(cellsZ, cellsX);
    std::vector<std::unique_ptr<Model>> tiles(kTileCount);
    forEachTile([&](int n) {
        const int tx = n % kTilesPerSide;
        const int tz = n / kTilesPerSide;
        auto tile = std::make_unique<Model>();
        tile->buffers.push_back(
            cutTile(grid, tz * cellsZ, tx * cellsX, cellsZ, cellsX, triangles));
        tile->computeTangents();
        tiles[n] = std::move(tile);
    });
    return tiles;
}

std::vector<std::unique_ptr<Model>> TerrainBuilder::emptyTiles() {
    std::vector<std::unique_ptr<Model>> tiles;
    for (int n = 0; n < kTileCount; ++n) {
        tiles.push_back(std::make_unique<Model>());
    }
    return tiles;
}
