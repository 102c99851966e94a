#ifndef PLATFORM_FBXMESH_H
#define PLATFORM_FBXMESH_H

#include <algorithm>  // std::min
#include <cstdint>    // int32_t
#include <memory>     // geometry shared between copies
#include <string>     // names, the texture file name and the reason of a refusal
#include <vector>     // the arrays

#include "platform/FbxRecord.h"  // the geometry record a mesh is read from

namespace platform {

// x, y, z of a control point or a normal.
struct FbxVector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// u, v of a texture coordinate.
struct FbxVector2 {
    double u = 0.0;
    double v = 0.0;
};

// One mesh as the model loader reads it: control points, polygons given by
// the control points of their corners, and layer 0's texture coordinates,
// normals and texture. Corners are numbered across all polygons in polygon
// order. Positions, normals and texture coordinates are kept as floats, as
// model parts hold them. Every accessor takes any index: what the file does
// not hold reads as -1 (indices) or as zero (vectors). Copies share the
// geometry's arrays, so a geometry that many models use is held once; each
// copy has its own texture file name.
class FbxMesh {
public:
    FbxMesh();

    // Reads the mesh from its geometry record: an FBX 7 "Geometry" or an
    // FBX 6 "Model" of class "Mesh". The large arrays are taken out of the
    // record rather than copied, so a record is read once. The texture file
    // name is the scene's to set, since textures hang on the model. False,
    // with the reason naming the record in error, for a damaged geometry: an
    // array that holds a text or does not divide into whole vectors, or a
    // polygon corner past the control points. What can be read without is
    // read as absent, with a note (getNotes): an element that layer 0 names
    // but the geometry lacks, an element without its array, of a mapping it
    // cannot have or of a reference the reader does not know, a record in
    // layer 0 or in an element that the reader does not know, a geometry
    // without control points or polygons. An index past the end of its
    // array, or an entry of the mapping that its array lacks, takes the
    // array's last element and is counted (getIndicesPastEnd).
    static bool fromGeometry(FbxRecord& geometry, FbxMesh& mesh, std::string& error);

    int getControlPointCount() const;
    FbxVector3 getControlPoint(int index) const;

    int getPolygonCount() const;
    int getPolygonSize(int polygon) const;
    // The number of a polygon's first corner; getPolygonStart(getPolygonCount())
    // is the number of corners. -1 for other polygons.
    int getPolygonStart(int polygon) const;
    // The control point at a corner; -1 for a corner the mesh lacks.
    int getCornerControlPoint(int corner) const;
    // The control point at a polygon's corner; -1 for a corner the polygon
    // lacks.
    int getPolygonVertex(int polygon, int corner) const;

    // The element of layer 0's texture-coordinate array that a corner uses,
    // by the element's mapping (per control point, per polygon corner, per
    // polygon or one for all) and reference (direct or through an index
    // array); -1 without texture coordinates.
    int getCornerUvIndex(int corner) const;
    int getTextureUvIndex(int polygon, int corner) const;
    // Element of layer 0's texture-coordinate array.
    FbxVector2 getTextureUv(int index) const;

    // Element of layer 0's normal array.
    FbxVector3 getNormal(int index) const;
    // The normal of a corner, by the normals' own mapping and reference;
    // zero without normals.
    FbxVector3 getCornerNormal(int corner) const;
    // The same as the three floats the mesh holds; null without normals.
    const float* getCornerNormalFloats(int corner) const;
    // Whether every corner of a control point has the same normal (or there
    // are none): normals then never tell a control point's corners apart.
    bool hasNormalsPerControlPoint() const;

    // Whether layer 0 has a texture element (FBX 6 files name their
    // textures through it).
    bool hasTextureElement() const;
    // The file name of the mesh's first texture; empty when it has none.
    const std::string& getTextureFileName() const;
    void setTextureFileName(std::string fileName);

    // What the geometry lacked and the mesh reads as absent, one text each,
    // naming the geometry and the record.
    const std::vector<std::string>& getNotes() const;
    // How many indices of normals and texture coordinates lay past the end
    // of their arrays (or lacked from them) and took the last element.
    int64_t getIndicesPastEnd() const;

    // The same for meshes read from one geometry, different otherwise.
    const void* getGeometryKey() const;

private:
    // What the entries of a layer element belong to.
    enum class Mapping { None, ControlPoint, Corner, Polygon, All };

    // How the corners find their element of a layer element's array.
    struct ElementMapping {
        Mapping mapping = Mapping::None;
        // Per entry of the mapping, when the element is indexed; every index
        // names an element.
        bool indexed = false;
        std::vector<int32_t> indices;
        // The elements of the array.
        int count = 0;
    };

    struct Geometry {
        std::vector<float> controlPoints;
        // The first corner of every polygon, then the number of corners.
        std::vector<int> polygonStarts = {0};
        std::vector<int32_t> cornerControlPoints;
        ElementMapping uvMapping;
        std::vector<float> uvs;
        ElementMapping normalMapping;
        std::vector<float> normals;
        bool textureElement = false;
        std::vector<std::string> notes;
        int64_t indicesPastEnd = 0;
    };

    static bool readPolygons(FbxRecord& array, Geometry& geometry, std::string& error);
    static bool readElement(FbxRecord& element, const char* arrayName, const char* indexName,
                            size_t perEntry, Geometry& geometry, std::vector<float>& values,
                            ElementMapping& mapping, std::string& error);
    static int64_t mappingEntryCount(const Geometry& geometry, Mapping mapping);
    int elementOfCorner(const ElementMapping& mapping, int corner) const;
    int polygonOfCorner(int corner) const;

    std::shared_ptr<const Geometry> geometry;
    std::string textureFileName;
};

// The accessors the part builder calls for every corner, where a call would
// cost more than its work.

inline int FbxMesh::getControlPointCount() const {
    return static_cast<int>(geometry->controlPoints.size() / 3);
}

inline FbxVector3 FbxMesh::getControlPoint(int index) const {
    if (index < 0 || index >= getControlPointCount()) {
        return FbxVector3();
    }
    const float* point = &geometry->controlPoints[3 * static_cast<size_t>(index)];
    return FbxVector3{point[0], point[1], point[2]};
}

inline int FbxMesh::getPolygonCount() const {
    return static_cast<int>(geometry->polygonStarts.size()) - 1;
}

inline int FbxMesh::getPolygonSize(int polygon) const {
    if (polygon < 0 || polygon >= getPolygonCount()) {
        return 0;
    }
    return geometry->polygonStarts[polygon + 1] - geometry->polygonStarts[polygon];
}

inline int FbxMesh::getPolygonStart(int polygon) const {
    if (polygon < 0 || polygon > getPolygonCount()) {
        return -1;
    }
    return geometry->polygonStarts[polygon];
}

inline int FbxMesh::getCornerControlPoint(int corner) const {
    if (corner < 0 || corner >= geometry->polygonStarts.back()) {
        return -1;
    }
    return geometry->cornerControlPoints[corner];
}

inline int FbxMesh::getCornerUvIndex(int corner) const {
    return elementOfCorner(geometry->uvMapping, corner);
}

inline FbxVector2 FbxMesh::getTextureUv(int index) const {
    const std::vector<float>& uvs = geometry->uvs;
    if (index < 0 || static_cast<size_t>(index) >= uvs.size() / 2) {
        return FbxVector2();
    }
    return FbxVector2{uvs[2 * static_cast<size_t>(index)], uvs[2 * static_cast<size_t>(index) + 1]};
}

inline FbxVector3 FbxMesh::getNormal(int index) const {
    const std::vector<float>& normals = geometry->normals;
    if (index < 0 || static_cast<size_t>(index) >= normals.size() / 3) {
        return FbxVector3();
    }
    const float* normal = &normals[3 * static_cast<size_t>(index)];
    return FbxVector3{normal[0], normal[1], normal[2]};
}

inline const float* FbxMesh::getCornerNormalFloats(int corner) const {
    const int index = elementOfCorner(geometry->normalMapping, corner);
    return index >= 0 ? &geometry->normals[3 * static_cast<size_t>(index)] : nullptr;
}

inline FbxVector3 FbxMesh::getCornerNormal(int corner) const {
    return getNormal(elementOfCorner(geometry->normalMapping, corner));
}

// The element of an element's array that a corner uses: the entry of its
// mapping, through the index array when indexed; an entry past the end of
// either takes the last element. -1 for a corner the mesh lacks or an
// element without any.
inline int FbxMesh::elementOfCorner(const ElementMapping& mapping, int corner) const {
    if (mapping.count == 0 || corner < 0 || corner >= geometry->polygonStarts.back()) {
        return -1;
    }
    int entry = 0;
    switch (mapping.mapping) {
    case Mapping::None:
        return -1;
    case Mapping::ControlPoint:
        entry = geometry->cornerControlPoints[corner];
        break;
    case Mapping::Corner:
        entry = corner;
        break;
    case Mapping::Polygon:
        entry = polygonOfCorner(corner);
        break;
    case Mapping::All:
        entry = 0;
        break;
    }
    if (mapping.indexed) {
        return static_cast<size_t>(entry) < mapping.indices.size() ? mapping.indices[entry]
                                                                   : mapping.count - 1;
    }
    return std::min(entry, mapping.count - 1);
}

}  // namespace platform

#endif
