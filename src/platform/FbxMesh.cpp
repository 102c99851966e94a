#include "platform/FbxMesh.h"

#include <algorithm>  // std::min
#include <climits>    // INT_MAX
#include <numeric>    // std::iota
#include <utility>    // std::move

namespace platform {
namespace {

const std::string& textOf(const FbxRecord* record) {
    static const std::string empty;
    return record != nullptr ? record->getText(0) : empty;
}

std::vector<double> takeRealsOf(FbxRecord* record) {
    return record != nullptr ? record->takeReals() : std::vector<double>();
}

std::vector<int32_t> takeInt32sOf(FbxRecord* record) {
    return record != nullptr ? record->takeInt32s() : std::vector<int32_t>();
}

// Arrays of a size that int cannot count are cut to whole entries below it.
template <typename T>
void limitToWholeEntries(std::vector<T>& values, size_t perEntry) {
    const size_t limit =
        std::min(values.size(), static_cast<size_t>(INT_MAX)) / perEntry * perEntry;
    values.resize(limit);
}

// Replaces every index that names none of count entries by -1.
void markUnusable(std::vector<int32_t>& indices, int64_t count) {
    for (int32_t& index : indices) {
        index = index >= 0 && index < count ? index : -1;
    }
}

// The element of a type ("LayerElementUV" and the like) that layer 0 names:
// the geometry's record of that type whose index is the layer's typed
// index. Null when the geometry has no layer 0 or it names no such element.
FbxRecord* findLayerElement(FbxRecord& geometry, const char* type) {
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
            for (FbxRecord& element : geometry.children) {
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

}  // namespace

FbxMesh FbxMesh::fromGeometry(FbxRecord& geometry) {
    FbxMesh mesh;
    mesh.controlPoints = takeRealsOf(geometry.findChild("Vertices"));
    limitToWholeEntries(mesh.controlPoints, 3);
    const int controlPointCount = mesh.getControlPointCount();

    // The last corner of every polygon is stored as -(index + 1).
    mesh.cornerControlPoints = takeInt32sOf(geometry.findChild("PolygonVertexIndex"));
    std::vector<int32_t>& corners = mesh.cornerControlPoints;
    limitToWholeEntries(corners, 1);
    for (size_t i = 0; i < corners.size(); ++i) {
        const bool last = corners[i] < 0;
        const int32_t controlPoint = last ? ~corners[i] : corners[i];
        corners[i] = controlPoint < controlPointCount ? controlPoint : -1;
        if (last || i + 1 == corners.size()) {
            mesh.polygonStarts.push_back(static_cast<int>(i + 1));
        }
    }

    if (FbxRecord* uvElement = findLayerElement(geometry, "LayerElementUV")) {
        mesh.uvs = takeRealsOf(uvElement->findChild("UV"));
        limitToWholeEntries(mesh.uvs, 2);
        const std::string& mapping = textOf(uvElement->findChild("MappingInformationType"));
        const bool indexed =
            isIndexToDirect(textOf(uvElement->findChild("ReferenceInformationType")));
        const int64_t uvCount = static_cast<int64_t>(mesh.uvs.size() / 2);
        if (mapping == "ByPolygonVertex" && indexed) {
            mesh.cornerUvIndices = takeInt32sOf(uvElement->findChild("UVIndex"));
            markUnusable(mesh.cornerUvIndices, uvCount);
        } else if (isMappedByControlPoint(mapping) && indexed) {
            mesh.controlPointUvIndices = takeInt32sOf(uvElement->findChild("UVIndex"));
            markUnusable(mesh.controlPointUvIndices, uvCount);
        } else if (isMappedByControlPoint(mapping)) {
            mesh.controlPointUvIndices.resize(controlPointCount);
            std::iota(mesh.controlPointUvIndices.begin(), mesh.controlPointUvIndices.end(), 0);
        }
    }

    if (FbxRecord* normalElement = findLayerElement(geometry, "LayerElementNormal")) {
        mesh.normals = takeRealsOf(normalElement->findChild("Normals"));
        limitToWholeEntries(mesh.normals, 3);
    }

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
