#include "engine/FbxPartBuilder.h"

#include <cmath>    // std::fabs
#include <cstring>  // std::memcmp, std::memcpy
#include <limits>   // the range of floats
#include <utility>  // std::move
#include <vector>   // the working arrays

#include "engine/PolygonTriangulator.h"  // polygons into triangles

namespace {

// A control point of more vertices than this finds the vertex of a corner
// through a hash table rather than by comparing it with them all, so that
// a control point of many vertices costs no more than as many control
// points of one each.
const int kVerticesCompared = 32;

const unsigned int kNone = ~0u;

// A number of the part: the file's number as a float, or 0 when it is no
// finite float (counted in replaced); -0 becomes 0, so that equal normals
// are equal bit for bit.
float partValue(double value, int64_t& replaced) {
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
        ++replaced;
        return 0.0f;
    }
    return static_cast<float>(value) + 0.0f;
}

// The same for a float, without counting.
float partFloat(float value) {
    return std::fabs(value) <= std::numeric_limits<float>::max() ? value + 0.0f : 0.0f;
}

// Stores a vector's three numbers as the part's floats at target.
void storeVector3(const platform::FbxVector3& value, float* target, int64_t& replaced) {
    target[0] = partValue(value.x, replaced);
    target[1] = partValue(value.y, replaced);
    target[2] = partValue(value.z, replaced);
}

}  // namespace

// Normals compare bit for bit: partFloat leaves one form of zero and no NaN.
bool FbxPartBuilder::CornerKey::operator==(const CornerKey& other) const {
    return uvIndex == other.uvIndex && normal[0] == other.normal[0] &&
           normal[1] == other.normal[1] && normal[2] == other.normal[2];
}

bool FbxPartBuilder::PointKey::operator==(const PointKey& other) const {
    return controlPoint == other.controlPoint && key == other.key;
}

size_t FbxPartBuilder::PointKeyHash::operator()(const PointKey& pointKey) const {
    uint32_t words[5];
    std::memcpy(words, &pointKey.controlPoint, sizeof(int));
    std::memcpy(words + 1, &pointKey.key, sizeof pointKey.key);
    uint64_t hash = 14695981039346656037u;
    for (uint32_t word : words) {
        hash = (hash ^ word) * 1099511628211u;
    }
    return static_cast<size_t>(hash);
}

FbxPartBuilder::Report FbxPartBuilder::build(const platform::FbxMesh& mesh, GeometryBuffer& part) {
    FbxPartBuilder builder(mesh, part);
    builder.findVertices();
    builder.numberByControlPoint();
    builder.fillVertices();
    builder.triangulate();
    return builder.report;
}

FbxPartBuilder::FbxPartBuilder(const platform::FbxMesh& source, GeometryBuffer& target)
    : mesh(source),
      part(target),
      normalsSplit(!source.hasNormalsPerControlPoint()),
      cornerCount(source.getPolygonStart(source.getPolygonCount())) {}

bool FbxPartBuilder::isUsable(int polygon) const {
    return mesh.getPolygonSize(polygon) >= 3;
}

void FbxPartBuilder::keyOf(int corner, CornerKey& key) const {
    key.uvIndex = mesh.getCornerUvIndex(corner);
    const float* normal = normalsSplit ? mesh.getCornerNormalFloats(corner) : nullptr;
    for (int k = 0; k < 3; ++k) {
        key.normal[k] = normal != nullptr ? partFloat(normal[k]) : 0.0f;
    }
}

// The vertex of every corner of a polygon that gives triangles, in corner
// order, numbered as first found; corners of the others have none.
void FbxPartBuilder::findVertices() {
    cornerVertex.assign(static_cast<size_t>(cornerCount), kNone);
    lastFound.assign(static_cast<size_t>(mesh.getControlPointCount()), kNone);
    crowded.assign(static_cast<size_t>(mesh.getControlPointCount()), 0);
    for (int polygon = 0; polygon < mesh.getPolygonCount(); ++polygon) {
        if (!isUsable(polygon)) {
            ++report.skippedPolygons;
            continue;
        }
        for (int corner = mesh.getPolygonStart(polygon); corner < mesh.getPolygonStart(polygon + 1);
             ++corner) {
            cornerVertex[corner] = findVertex(corner);
        }
    }
    std::vector<unsigned int>().swap(lastFound);
    std::vector<char>().swap(crowded);
    std::unordered_map<PointKey, unsigned int, PointKeyHash>().swap(crowdedVertices);
}

// The vertex found for the corner's control point and key, found now if
// there is none yet.
unsigned int FbxPartBuilder::findVertex(int corner) {
    const int controlPoint = mesh.getCornerControlPoint(corner);
    CornerKey key;
    keyOf(corner, key);
    if (crowded[controlPoint]) {
        const auto found = crowdedVertices.find(PointKey{controlPoint, key});
        if (found != crowdedVertices.end()) {
            return found->second;
        }
        const unsigned int vertex = addVertex(corner, controlPoint, key);
        crowdedVertices.emplace(PointKey{controlPoint, key}, vertex);
        return vertex;
    }
    int compared = 0;
    for (unsigned int vertex = lastFound[controlPoint]; vertex != kNone;
         vertex = foundBefore[vertex]) {
        if (foundKeys[vertex] == key) {
            return vertex;
        }
        ++compared;
    }
    const unsigned int vertex = addVertex(corner, controlPoint, key);
    if (compared + 1 > kVerticesCompared) {
        crowd(controlPoint);
    }
    return vertex;
}

unsigned int FbxPartBuilder::addVertex(int corner, int controlPoint, const CornerKey& key) {
    const unsigned int vertex = static_cast<unsigned int>(foundKeys.size());
    foundKeys.push_back(key);
    foundControlPoints.push_back(controlPoint);
    foundFirstCorners.push_back(static_cast<unsigned int>(corner));
    foundBefore.push_back(lastFound[controlPoint]);
    lastFound[controlPoint] = vertex;
    return vertex;
}

// Moves the vertices of a control point into the hash table.
void FbxPartBuilder::crowd(int controlPoint) {
    crowded[controlPoint] = 1;
    for (unsigned int vertex = lastFound[controlPoint]; vertex != kNone;
         vertex = foundBefore[vertex]) {
        crowdedVertices.emplace(PointKey{controlPoint, foundKeys[vertex]}, vertex);
    }
}

// Numbers the vertices by control point, and within one by the order in
// which they were found, which is the order of their first use (a
// counting sort), and gives every corner its vertex's number.
void FbxPartBuilder::numberByControlPoint() {
    const size_t vertexCount = foundKeys.size();
    std::vector<CornerKey>().swap(foundKeys);
    std::vector<unsigned int>().swap(foundBefore);
    std::vector<unsigned int> start(static_cast<size_t>(mesh.getControlPointCount()) + 1, 0);
    for (int controlPoint : foundControlPoints) {
        ++start[controlPoint + 1];
    }
    for (size_t c = 1; c < start.size(); ++c) {
        start[c] += start[c - 1];
    }
    std::vector<unsigned int> number(vertexCount);
    vertexCorners.resize(vertexCount);
    for (size_t found = 0; found < vertexCount; ++found) {
        number[found] = start[foundControlPoints[found]]++;
        vertexCorners[number[found]] = foundFirstCorners[found];
    }
    std::vector<int>().swap(foundControlPoints);
    std::vector<unsigned int>().swap(foundFirstCorners);
    for (unsigned int& vertex : cornerVertex) {
        vertex = vertex != kNone ? number[vertex] : kNone;
    }
}

// Each vertex as the corner that first used it sees its control point. The
// arrays are sized once, now that the vertices are counted.
void FbxPartBuilder::fillVertices() {
    int64_t& replaced = report.replacedNumbers;
    part.vertexCount = static_cast<int>(vertexCorners.size());
    part.vertices.resize(3 * vertexCorners.size());
    part.normals.resize(3 * vertexCorners.size());
    part.texCoords.resize(2 * vertexCorners.size());
    for (size_t v = 0; v < vertexCorners.size(); ++v) {
        const int corner = static_cast<int>(vertexCorners[v]);
        const platform::FbxVector2 uv = mesh.getTextureUv(mesh.getCornerUvIndex(corner));
        storeVector3(mesh.getControlPoint(mesh.getCornerControlPoint(corner)),
                     &part.vertices[3 * v], replaced);
        storeVector3(mesh.getCornerNormal(corner), &part.normals[3 * v], replaced);
        part.texCoords[2 * v] = partValue(uv.u, replaced);
        part.texCoords[2 * v + 1] = partValue(uv.v, replaced);
    }
    std::vector<unsigned int>().swap(vertexCorners);
}

// The triangles of every polygon, in polygon order, cut in the plane of
// the positions the part holds.
void FbxPartBuilder::triangulate() {
    size_t triangleCount = 0;
    for (int polygon = 0; polygon < mesh.getPolygonCount(); ++polygon) {
        triangleCount += isUsable(polygon) ? mesh.getPolygonSize(polygon) - 2 : 0;
    }
    std::vector<unsigned int> indices;
    indices.reserve(3 * triangleCount);
    PolygonTriangulator triangulator;
    std::vector<PolygonTriangulator::Point> points;
    std::vector<int> triangles;
    for (int polygon = 0; polygon < mesh.getPolygonCount(); ++polygon) {
        if (!isUsable(polygon)) {
            continue;
        }
        const unsigned int* vertex = &cornerVertex[mesh.getPolygonStart(polygon)];
        const int size = mesh.getPolygonSize(polygon);
        if (size == 3) {
            indices.push_back(vertex[0]);
            indices.push_back(vertex[1]);
            indices.push_back(vertex[2]);
            continue;
        }
        if (size == 4) {
            PolygonTriangulator::Point quad[4];
            for (int corner = 0; corner < 4; ++corner) {
                const float* position = &part.vertices[3 * size_t(vertex[corner])];
                quad[corner] = {position[0], position[1], position[2]};
            }
            const int diagonal = PolygonTriangulator::splitsQuadAtCorner1(quad) ? 1 : 0;
            for (const int corner : {0, 1, 2 + diagonal, diagonal, 2, 3}) {
                indices.push_back(vertex[corner]);
            }
            continue;
        }
        points.clear();
        for (int corner = 0; corner < size; ++corner) {
            const float* position = &part.vertices[3 * size_t(vertex[corner])];
            points.push_back({position[0], position[1], position[2]});
        }
        triangles.clear();
        triangulator.triangulate(points, triangles);
        for (int corner : triangles) {
            indices.push_back(vertex[corner]);
        }
    }
    part.indices = std::move(indices);
    part.triangleCount = static_cast<int>(triangleCount);
    report.crossingPolygons = triangulator.getCrossingPolygonCount();
}
