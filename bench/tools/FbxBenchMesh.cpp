/*
 * Builds the benchmark height field: one seeded generator adds noise to each point's height,
 * normal and texture coordinate, then each grid cell becomes a quad of four neighbouring points.
 */
#include "FbxBenchMesh.h"

#include <cmath>   // the waves
#include <random>  // the noise

FbxSceneMesh fbxBenchMesh(int side) {
    // Every draw below comes from this generator in a fixed order, so adding or reordering a draw
    // changes all later values.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-0.01, 0.01);
    FbxSceneMesh mesh;
    mesh.name = "terrain";
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            const double y = std::sin(x * 0.05) * std::cos(z * 0.07) * 10.0 + noise(random);
            mesh.controlPoints.insert(mesh.controlPoints.end(), {x * 1.0, y, z * 1.0});
            mesh.normals.insert(mesh.normals.end(), {noise(random), 1.0, noise(random)});
            mesh.texCoords.insert(mesh.texCoords.end(),
                                  {x / double(side) + noise(random), z / double(side)});
        }
    }
    for (int z = 0; z + 1 < side; ++z) {
        for (int x = 0; x + 1 < side; ++x) {
            const int c = z * side + x;
            // With side 3, cell x 0, z 0 gives c 0 and the quad {0, 1, 4, 3}.
            mesh.polygons.push_back({c, c + 1, c + side + 1, c + side});
        }
    }
    // There is one texture coordinate per control point, so the polygons index both alike.
    mesh.texCoordIndices = mesh.polygons;
    mesh.textureFileName = "textures/ground.png";
    return mesh;
}
