#include "platform/FbxMesh.h"

#include <climits>  // INT_MAX
#include <cstdint>  // int64_t
#include <numeric>  // std::iota
#include <utility>  // std::move

namespace platform {
namespace {

const std::string& textOf(const FbxRecord* record) {
    static const std::string empty;
    return record != nullptr ? record->getText(0) : empty;
}

std::vector<double> realsOf(const FbxRecord* record) {
    return record != nullptr ? record->getReals() : std::vector<double>();
}

std::vector<int64_t> integersOf(const FbxRecord* record) {
    return record != nullptr ? record->getIntegers() : std::vector<int64_t>();
}

// An index read from the file, or -1 when it cannot index anything.
int toIndex(int64_t value, int64_t count) {
    return value >= 0 && value < count ? static_cast<int>(value) : -1;
}

// Arrays past INT_MAX entries cannot be indexed by int; they are cut there.
template <typename T>
void limitToIntRange(std::vector<T>& values, size_t perEntry) {
    const size_t limit = static_cast<size_t>(INT_MAX) / perEntry * perEntry;
    if (values.size() > limit) {
        values.resize(limit);
    }
}

// The element of a type ("LayerElementUV" and the like) that layer 0 names:
// the geometry's record of that type whose index is the layer's typed
// index. Null when the geometry has no layer 0 or it names no such element.
const FbxRecord* findLayerElement(const FbxRecord& geometry, const char* type) {
    for (const FbxRecord& layer : geometry.children) {
        if (layer.name != "Layer" || layer.getInteger(0) != 0) {
            continue;
        }
        for (const FbxRecord& entry : layer.children) {
            if (entry.name != "LayerElement" || textOf(entry.findChild("Type")) != type) {
                continue;
            }
            const FbxRecord* typedIndex = entry.findChild("TypedIndex");
            const int64_t index = typedIndex != nullptr ? typedIndex->getInteger(0) : 0;
            for (const FbxRecord& element : geometry.children) {
                if (element.name == type && element.getInteger(0) == index) {
                    return &element;
                }
            }
            return nullptr;
        }
        return nullptr;
    }
    return nullptr;
}

bool isMappedByControlPoint(const std::string& mapping) {
    return mapping == "ByVertice" || mapping == "ByVertex" || mapping == "ByControlPoint";
}

// "Index" is the old name of "IndexToDirect".
bool isIndexToDirect(const std::string& reference) {
    return reference == "IndexToDirect" || reference == "Index";
}

std::vector<int> toIndices(const std::vector<int64_t>& values, int64_t count) {
    std::vector<int> indices(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        indices[i] = toIndex(values[i], count);
    }
    return indices;
}

}  // namespace

FbxMesh FbxMesh::fromGeometry(const FbxRecord& geometry) {
    FbxMesh mesh;
    mesh.controlPoints = realsOf(geometry.findChild("Vertices"));
    mesh.controlPoints.resize(mesh.controlPoints.size() / 3 * 3);
    limitToIntRange(mesh.controlPoints, 3);
    const int controlPointCount = mesh.getControlPointCount();

    // The last corner of every polygon is stored as -(index + 1).
    std::vector<int64_t> corners = integersOf(geometry.findChild("PolygonVertexIndex"));
    limitToIntRange(corners, 1);
    mesh.cornerControlPoints.reserve(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        const bool last = corners[i] < 0;
        mesh.cornerControlPoints.push_back(toIndex(last ? ~corners[i] : corners[i], controlPointCount));
        if (last || i + 1 == corners.size()) {
            mesh.polygonStarts.push_back(static_cast<int>(i + 1));
        }
    }

    const FbxRecord* uvElement = findLayerElement(geometry, "LayerElementUV");
    if (uvElement != nullptr) {
        mesh.uvs = realsOf(uvElement->findChild("UV"));
        mesh.uvs.resize(mesh.uvs.size() / 2 * 2);
        limitToIntRange(mesh.uvs, 2);
        const std::string& mapping = textOf(uvElement->findChild("MappingInformationType"));
        const bool indexed = isIndexToDirect(textOf(uvElement->findChild("ReferenceInformationType")));
        const int64_t uvCount = static_cast<int64_t>(mesh.uvs.size() / 2);
        if (mapping == "ByPolygonVertex" && indexed) {
            mesh.cornerUvIndices = toIndices(integersOf(uvElement->findChild("UVIndex")), uvCount);
        } else if (isMappedByControlPoint(mapping) && indexed) {
            mesh.controlPointUvIndices = toIndices(integersOf(uvElement->findChild("UVIndex")), uvCount);
        } else if (isMappedByControlPoint(mapping)) {
            mesh.controlPointUvIndices.resize(controlPointCount);
            std::iota(mesh.controlPointUvIndices.begin(), mesh.controlPointUvIndices.end(), 0);
        }
    }

    const FbxRecord* normalElement = findLayerElement(geometry, "LayerElementNormal");
    mesh.normals = realsOf(normalElement != nullptr ? normalElement->findChild("Normals") : nullptr);
    mesh.normals.resize(mesh.normals.size() / 3 * 3);
    limitToIntRange(mesh.normals, 3);

    mesh.textureElement = findLayerElement(geometry, "LayerElementTexture") != nullptr;
    return mesh;
}

int FbxMesh::getControlPointCount() const {
    return static_cast<int>(controlPoints.size() / 3);
}

FbxVector3 FbxMesh::getControlPoint(int index) const {
    if (index < 0 || index >= getControlPointCount()) {
        return FbxVector3();
    }
    const double* point = &controlPoints[3 * static_cast<size_t>(index)];
    return FbxVector3{point[0], point[1], point[2]};
}

int FbxMesh::getPolygonCount() const {
    return static_cast<int>(polygonStarts.size()) - 1;
}

int FbxMesh::getPolygonSize(int polygon) const {
    if (polygon < 0 || polygon >= getPolygonCount()) {
        return 0;
    }
    return polygonStarts[polygon + 1] - polygonStarts[polygon];
}

int FbxMesh::getPolygonVertex(int polygon, int corner) const {
    if (corner < 0 || corner >= getPolygonSize(polygon)) {
        return -1;
    }
    return cornerControlPoints[polygonStarts[polygon] + corner];
}

int FbxMesh::getTextureUvIndex(int polygon, int corner) const {
    if (corner < 0 || corner >= getPolygonSize(polygon)) {
        return -1;
    }
    const size_t at = static_cast<size_t>(polygonStarts[polygon]) + corner;
    return at < cornerUvIndices.size() ? cornerUvIndices[at] : -1;
}

FbxVector2 FbxMesh::getTextureUv(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= uvs.size() / 2) {
        return FbxVector2();
    }
    return FbxVector2{uvs[2 * static_cast<size_t>(index)], uvs[2 * static_cast<size_t>(index) + 1]};
}

FbxVector2 FbxMesh::getControlPointTextureUv(int controlPoint) const {
    if (controlPoint < 0 || static_cast<size_t>(controlPoint) >= controlPointUvIndices.size()) {
        return FbxVector2();
    }
    return getTextureUv(controlPointUvIndices[controlPoint]);
}

FbxVector3 FbxMesh::getNormal(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= normals.size() / 3) {
        return FbxVector3();
    }
    const double* normal = &normals[3 * static_cast<size_t>(index)];
    return FbxVector3{normal[0], normal[1], normal[2]};
}

bool FbxMesh::hasTextureElement() const {
    return textureElement;
}

const std::string& FbxMesh::getTextureFileName() const {
    return textureFileName;
}

void FbxMesh::setTextureFileName(std::string fileName) {
    textureFileName = std::move(fileName);
}

}  // namespace platform
