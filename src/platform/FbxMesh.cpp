#include "platform/FbxMesh.h"

#include <climits>    // INT_MAX
#include <numeric>    // std::iota
#include <utility>    // std::move

namespace platform {
namespace {

const std::string& textOf(const FbxRecord* record) {
    static const std::string empty;
    return record != nullptr ? record->getText(0) : empty;
}

void takeNumbers(FbxRecord& record, std::vector<double>& values) {
    values = record.takeReals();
}

void takeNumbers(FbxRecord& record, std::vector<int32_t>& values) {
    values = record.takeInt32s();
}

// The numbers of a mesh array, which must hold numbers only and divide into
// whole entries of perEntry values, no more than int can count. False, with
// the reason, otherwise.
template <typename T>
bool takeArray(FbxRecord& record, size_t perEntry, std::vector<T>& values, std::string& error) {
    for (const FbxProperty& property : record.properties) {
        if (property.isText()) {
            error = "\"" + record.name + "\" holds a text among its numbers";
            return false;
        }
    }
    takeNumbers(record, values);
    if (values.size() % perEntry != 0) {
        error = "\"" + record.name + "\" holds " + std::to_string(values.size()) +
                " numbers, not whole vectors of " + std::to_string(perEntry);
        return false;
    }
    if (values.size() / perEntry > static_cast<size_t>(INT_MAX)) {
        error = "\"" + record.name + "\" holds too many numbers";
        return false;
    }
    return true;
}

// Replaces every index that names none of count entries by -1.
void markUnusable(std::vector<int32_t>& indices, int64_t count) {
    for (int32_t& index : indices) {
        index = index >= 0 && index < count ? index : -1;
    }
}

const FbxRecord* findLayerZero(const FbxRecord& geometry) {
    for (const FbxRecord& layer : geometry.children) {
        if (layer.name == "Layer" && layer.getInteger(0) == 0) {
            return &layer;
        }
    }
    return nullptr;
}

int64_t typedIndexOf(const FbxRecord& entry) {
    const FbxRecord* typedIndex = entry.findChild("TypedIndex");
    return typedIndex != nullptr ? typedIndex->getInteger(0) : 0;
}

// The geometry's element record of a type ("LayerElementUV" and the like)
// and index; null when there is none.
FbxRecord* findElement(FbxRecord& geometry, const std::string& type, int64_t index) {
    for (FbxRecord& element : geometry.children) {
        if (element.name == type && element.getInteger(0) == index) {
            return &element;
        }
    }
    return nullptr;
}

// The element of a type that layer 0 names, into element; null when the
// geometry has no layer 0 or it names no such element. False, with the
// reason, when it names one the geometry lacks: a damaged name would
// otherwise make normals or texture coordinates vanish without a word.
bool findLayerElement(FbxRecord& geometry, const char* type, FbxRecord*& element,
                      std::string& error) {
    element = nullptr;
    const FbxRecord* layer = findLayerZero(geometry);
    if (layer == nullptr) {
        return true;
    }
    for (const FbxRecord& entry : layer->children) {
        if (entry.name != "LayerElement" || textOf(entry.findChild("Type")) != type) {
            continue;
        }
        const int64_t index = typedIndexOf(entry);
        element = findElement(geometry, type, index);
        if (element == nullptr) {
            error = "layer 0 names \"" + std::string(type) + "\" " + std::to_string(index) +
                    ", which the geometry lacks";
            return false;
        }
        return true;
    }
    return true;
}

// The array an element cannot do without; null, with the reason, when it
// lacks it.
FbxRecord* requiredArray(FbxRecord& element, const char* name, std::string& error) {
    FbxRecord* array = element.findChild(name);
    if (array == nullptr) {
        error = "\"" + element.name + "\" has no \"" + name + "\"";
    }
    return array;
}

bool isMappedByControlPoint(const std::string& mapping) {
    return mapping == "ByVertice" || mapping == "ByVertex" || mapping == "ByControlPoint";
}

// "Index" is the old name of "IndexToDirect".
bool isIndexToDirect(const std::string& reference) {
    return reference == "IndexToDirect" || reference == "Index";
}

}  // namespace

FbxMesh::FbxMesh() : geometry(std::make_shared<Geometry>()) {}

bool FbxMesh::fromGeometry(FbxRecord& record, FbxMesh& mesh, std::string& error) {
    FbxRecord* uvElement = nullptr;
    FbxRecord* normalElement = nullptr;
    FbxRecord* textureElement = nullptr;
    if (!findLayerElement(record, "LayerElementUV", uvElement, error) ||
        !findLayerElement(record, "LayerElementNormal", normalElement, error) ||
        !findLayerElement(record, "LayerElementTexture", textureElement, error)) {
        return false;
    }
    auto geometry = std::make_shared<Geometry>();
    FbxRecord* vertices = record.findChild("Vertices");
    if (vertices != nullptr && !takeArray(*vertices, 3, geometry->controlPoints, error)) {
        return false;
    }
    const int64_t controlPointCount = static_cast<int64_t>(geometry->controlPoints.size() / 3);

    // The last corner of every polygon is stored as -(index + 1).
    FbxRecord* polygons = record.findChild("PolygonVertexIndex");
    std::vector<int32_t>& corners = geometry->cornerControlPoints;
    if (polygons != nullptr && !takeArray(*polygons, 1, corners, error)) {
        return false;
    }
    for (size_t i = 0; i < corners.size(); ++i) {
        const bool last = corners[i] < 0;
        corners[i] = last ? ~corners[i] : corners[i];
        if (corners[i] >= controlPointCount) {
            error = "\"PolygonVertexIndex\" names control point " + std::to_string(corners[i]) +
                    ", but there are only " + std::to_string(controlPointCount);
            return false;
        }
        if (last || i + 1 == corners.size()) {
            geometry->polygonStarts.push_back(static_cast<int>(i + 1));
        }
    }

    if (uvElement != nullptr) {
        FbxRecord* uvs = requiredArray(*uvElement, "UV", error);
        if (uvs == nullptr || !takeArray(*uvs, 2, geometry->uvs, error)) {
            return false;
        }
        const std::string& mapping = textOf(uvElement->findChild("MappingInformationType"));
        const bool indexed =
            isIndexToDirect(textOf(uvElement->findChild("ReferenceInformationType")));
        const int64_t uvCount = static_cast<int64_t>(geometry->uvs.size() / 2);
        const bool byCorner = mapping == "ByPolygonVertex";
        if ((byCorner || isMappedByControlPoint(mapping)) && indexed) {
            std::vector<int32_t>& uvIndices =
                byCorner ? geometry->cornerUvIndices : geometry->controlPointUvIndices;
            FbxRecord* uvIndex = requiredArray(*uvElement, "UVIndex", error);
            if (uvIndex == nullptr || !takeArray(*uvIndex, 1, uvIndices, error)) {
                return false;
            }
            markUnusable(uvIndices, uvCount);
        } else if (isMappedByControlPoint(mapping)) {
            geometry->controlPointUvIndices.resize(static_cast<size_t>(controlPointCount));
            std::iota(geometry->controlPointUvIndices.begin(),
                      geometry->controlPointUvIndices.end(), 0);
        }
    }

    if (normalElement != nullptr) {
        FbxRecord* normals = requiredArray(*normalElement, "Normals", error);
        if (normals == nullptr || !takeArray(*normals, 3, geometry->normals, error)) {
            return false;
        }
        geometry->normalMapping = textOf(normalElement->findChild("MappingInformationType"));
    }

    geometry->textureElement = textureElement != nullptr;
    mesh.geometry = std::move(geometry);
    mesh.textureFileName.clear();
    return true;
}

int FbxMesh::getControlPointCount() const {
    return static_cast<int>(geometry->controlPoints.size() / 3);
}

FbxVector3 FbxMesh::getControlPoint(int index) const {
    if (index < 0 || index >= getControlPointCount()) {
        return FbxVector3();
    }
    const double* point = &geometry->controlPoints[3 * static_cast<size_t>(index)];
    return FbxVector3{point[0], point[1], point[2]};
}

int FbxMesh::getPolygonCount() const {
    return static_cast<int>(geometry->polygonStarts.size()) - 1;
}

int FbxMesh::getPolygonSize(int polygon) const {
    if (polygon < 0 || polygon >= getPolygonCount()) {
        return 0;
    }
    return geometry->polygonStarts[polygon + 1] - geometry->polygonStarts[polygon];
}

int FbxMesh::getPolygonVertex(int polygon, int corner) const {
    if (corner < 0 || corner >= getPolygonSize(polygon)) {
        return -1;
    }
    return geometry->cornerControlPoints[geometry->polygonStarts[polygon] + corner];
}

int FbxMesh::getTextureUvIndex(int polygon, int corner) const {
    if (corner < 0 || corner >= getPolygonSize(polygon)) {
        return -1;
    }
    const size_t at = static_cast<size_t>(geometry->polygonStarts[polygon]) + corner;
    return at < geometry->cornerUvIndices.size() ? geometry->cornerUvIndices[at] : -1;
}

FbxVector2 FbxMesh::getTextureUv(int index) const {
    const std::vector<double>& uvs = geometry->uvs;
    if (index < 0 || static_cast<size_t>(index) >= uvs.size() / 2) {
        return FbxVector2();
    }
    return FbxVector2{uvs[2 * static_cast<size_t>(index)], uvs[2 * static_cast<size_t>(index) + 1]};
}

FbxVector2 FbxMesh::getControlPointTextureUv(int controlPoint) const {
    const std::vector<int32_t>& uvIndices = geometry->controlPointUvIndices;
    if (controlPoint < 0 || static_cast<size_t>(controlPoint) >= uvIndices.size()) {
        return FbxVector2();
    }
    return getTextureUv(uvIndices[controlPoint]);
}

FbxVector3 FbxMesh::getNormal(int index) const {
    const std::vector<double>& normals = geometry->normals;
    if (index < 0 || static_cast<size_t>(index) >= normals.size() / 3) {
        return FbxVector3();
    }
    const double* normal = &normals[3 * static_cast<size_t>(index)];
    return FbxVector3{normal[0], normal[1], normal[2]};
}

const std::string& FbxMesh::getNormalMapping() const {
    return geometry->normalMapping;
}

bool FbxMesh::hasNormalsPerControlPoint() const {
    const std::string& mapping = geometry->normalMapping;
    return geometry->normals.empty() || mapping.empty() || isMappedByControlPoint(mapping);
}

bool FbxMesh::hasTextureElement() const {
    return geometry->textureElement;
}

const std::string& FbxMesh::getTextureFileName() const {
    return textureFileName;
}

void FbxMesh::setTextureFileName(std::string fileName) {
    textureFileName = std::move(fileName);
}

const void* FbxMesh::getGeometryKey() const {
    return geometry.get();
}

}  // namespace platform
