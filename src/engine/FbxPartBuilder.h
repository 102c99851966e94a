#ifndef ENGINE_FBXPARTBUILDER_H
#define ENGINE_FBXPARTBUILDER_H

#include <cstdint>        // counts of numbers
#include <unordered_map>  // the vertices of control points of many of them
#include <vector>         // the working arrays

#include "engine/GeometryBuffer.h"  // the part it fills
#include "platform/FbxMesh.h"       // the mesh it reads

// Turns one FBX mesh into the flat, indexed arrays of a model part. Every
// distinct pair of texture-coordinate index and normal met at the corners
// of a control point becomes one vertex; vertices are numbered by control
// point, and within one control point by the first use of each pair in
// corner order, so a control point no polygon uses gives no vertex. The
// corners are visited in the file's order, which reads the mesh's arrays
// from front to back, and the vertices renumbered by control point after. Each
// polygon of n corners gives n - 2 triangles in the file's winding that
// cover it (see PolygonTriangulator). Positions are taken by control
// point, texture coordinates and normals by their own mapping; a number
// that is no finite float reads as 0. No GL, no logging: the model manager
// does both.
class FbxPartBuilder {
public:
    // What a build passed over or changed.
    struct Report {
        // Polygons of fewer than three corners, which give no triangle.
        int skippedPolygons = 0;
        // Numbers of positions, normals and texture coordinates that are
        // infinite, not a number or beyond the range of floats, read as 0.
        int64_t replacedNumbers = 0;
        // Polygons that cross themselves, cut without an inside to keep to.
        int crossingPolygons = 0;
    };

    // Fills part's arrays and counts; its texture name is the caller's.
    static Report build(const platform::FbxMesh& mesh, GeometryBuffer& part);

private:
    // What tells the vertices of one control point apart: the corner's
    // texture-coordinate index and its normal.
    struct CornerKey {
        int uvIndex;
        float normal[3];

        bool operator==(const CornerKey& other) const;
    };

    // A control point's key, for the control points of many vertices.
    struct PointKey {
        int controlPoint;
        CornerKey key;

        bool operator==(const PointKey& other) const;
    };
    struct PointKeyHash {
        size_t operator()(const PointKey& pointKey) const;
    };

    FbxPartBuilder(const platform::FbxMesh& source, GeometryBuffer& target);

    bool isUsable(int polygon) const;
    void keyOf(int corner, CornerKey& key) const;
    void findVertices();
    unsigned int findVertex(int corner);
    unsigned int addVertex(int corner, int controlPoint, const CornerKey& key);
    void crowd(int controlPoint);
    void numberByControlPoint();
    void fillVertices();
    void triangulate();

    const platform::FbxMesh& mesh;
    GeometryBuffer& part;
    Report report;
    // Normals that differ between the corners of one control point split it.
    const bool normalsSplit;
    const int cornerCount;
    // The vertex of every corner, by corner number.
    std::vector<unsigned int> cornerVertex;
    // The vertices as the corners first use them, and per control point the
    // last of its vertices found, each linking to the one found before it.
    std::vector<CornerKey> foundKeys;
    std::vector<int> foundControlPoints;
    std::vector<unsigned int> foundFirstCorners;
    std::vector<unsigned int> foundBefore;
    std::vector<unsigned int> lastFound;
    // The vertices of control points of many of them, by key.
    std::vector<char> crowded;
    std::unordered_map<PointKey, unsigned int, PointKeyHash> crowdedVertices;
    // The corner that first used every vertex, by vertex number.
    std::vector<unsigned int> vertexCorners;
};

#endif
