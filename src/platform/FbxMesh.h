#ifndef PLATFORM_FBXMESH_H
#define PLATFORM_FBXMESH_H

#include <cstdint>  // int32_t
#include <memory>   // geometry shared between copies
#include <string>   // names, the texture file name and the reason of a refusal
#include <vector>   // the arrays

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
// order. Every accessor takes any index: what the file does not hold reads
// as -1 (indices) or as zero (vectors). Copies share the geometry's arrays,
// so a geometry that many models use is held once; each copy has its own
// texture file name.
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
    // but the geometry lacks, an element without its array or of a mapping
    // it cannot have, a geometry without control points or polygons.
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

    // Layer 0's texture-coordinate index at a corner: a real index only when
    // layer 0's texture coordinates are mapped by polygon vertex with
    // index-to-direct reference, -1 otherwise (and for an index outside the
    // texture-coordinate array).
    int getCornerUvIndex(int corner) const;
    int getTextureUvIndex(int polygon, int corner) const;
    // Element of layer 0's texture-coordinate array.
    FbxVector2 getTextureUv(int index) const;
    // The texture coordinates of a control point when layer 0's are mapped
    // by control point; zero otherwise.
    FbxVector2 getControlPointTextureUv(int controlPoint) const;

    // Element of layer 0's normal array.
    FbxVector3 getNormal(int index) const;
    // The normal of a corner, by the normals' own mapping (by control point,
    // by polygon vertex, by polygon or one for all) and reference (direct or
    // through an index array); zero without normals or for an index outside
    // the normal array.
    FbxVector3 getCornerNormal(int corner) const;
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

    // The same for meshes read from one geometry, different otherwise.
    const void* getGeometryKey() const;

private:
    // What a normal element's entries belong to.
    enum class NormalMapping { None, ControlPoint, Corner, Polygon, All };

    struct Geometry {
        std::vector<double> controlPoints;
        // The first corner of every polygon, then the number of corners.
        std::vector<int> polygonStarts = {0};
        std::vector<int32_t> cornerControlPoints;
        // Per corner; empty unless mapped by polygon vertex with index-to-direct.
        std::vector<int32_t> cornerUvIndices;
        // Per control point; empty unless mapped by control point.
        std::vector<int32_t> controlPointUvIndices;
        std::vector<double> uvs;
        NormalMapping normalMapping = NormalMapping::None;
        std::vector<double> normals;
        // Per entry of the mapping, when the normals are indexed.
        bool normalsIndexed = false;
        std::vector<int32_t> normalIndices;
        bool textureElement = false;
        std::vector<std::string> notes;
    };

    static bool readPolygons(FbxRecord& array, Geometry& geometry, std::string& error);
    static bool readTextureCoordinates(FbxRecord& element, Geometry& geometry, std::string& error);
    static bool readNormals(FbxRecord& element, Geometry& geometry, std::string& error);
    int polygonOfCorner(int corner) const;

    std::shared_ptr<const Geometry> geometry;
    std::string textureFileName;
};

}  // namespace platform

#endif
