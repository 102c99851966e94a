#include "platform/FbxMesh.h"

#include <algorithm>  // std::upper_bound
#include <climits>    // INT_MAX
#include <numeric>    // std::iota
#include <utility>    // std::move

namespace platform {
namespace {

const std::string& textOf(const FbxRecord* record) {
    static const std::string empty;
    return record != nullptr ? record->getText(0) : empty;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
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
            error = quoted(record.name) + " holds a text among its numbers";
            return false;
        }
    }
    takeNumbers(record, values);
    if (values.size() % perEntry != 0) {
        error = quoted(record.name) + " holds " + std::to_string(values.size()) +
                " numbers, not whole vectors of " + std::to_string(perEntry);
        return false;
    }
    if (values.size() / perEntry > static_cast<size_t>(INT_MAX)) {
        error = quoted(record.name) + " holds too many numbers";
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

// The element of a type that layer 0 names; null when the geometry has no
// layer 0 or it names no such element, and null with a note when it names
// one the geometry lacks: a damaged name would otherwise make normals or
// texture coordinates vanish without a word.
FbxRecord* findLayerElement(FbxRecord& geometry, const char* type,
                            std::vector<std::string>& notes) {
    const FbxRecord* layer = findLayerZero(geometry);
    if (layer == nullptr) {
        return nullptr;
    }
    for (const FbxRecord& entry : layer->children) {
        if (entry.name != "LayerElement" || textOf(entry.findChild("Type")) != type) {
            continue;
        }
        const int64_t index = typedIndexOf(entry);
        FbxRecord* element = findElement(geometry, type, index);
        if (element == nullptr) {
            notes.push_back("layer 0 names " + quoted(type) + " " + std::to_string(index) +
                            ", which the geometry lacks, read as absent");
        }
        return element;
    }
    return nullptr;
}

// An array an element cannot do without; null, with a note that the element
// is read as absent, when it lacks it.
FbxRecord* elementArray(FbxRecord& element, const char* name, std::vector<std::string>& notes) {
    FbxRecord* array = element.findChild(name);
    if (array == nullptr) {
        notes.push_back(quoted(element.name) + " has no " + quoted(name) + ", read as absent");
    }
    return array;
}

// A record a geometry has even when it is empty; a note when it lacks it.
FbxRecord* geometryArray(FbxRecord& geometry, const char* name, std::vector<std::string>& notes) {
    FbxRecord* array = geometry.findChild(name);
    if (array == nullptr) {
        notes.push_back("has no " + quoted(name) + ", read as empty");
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

bool isIndexed(const FbxRecord& element) {
    return isIndexToDirect(textOf(element.findChild("ReferenceInformationType")));
}

const std::string& mappingOf(const FbxRecord& element) {
    return textOf(element.findChild("MappingInformationType"));
}

}  // namespace

FbxMesh::FbxMesh() : geometry(std::make_shared<Geometry>()) {}

bool FbxMesh::fromGeometry(FbxRecord& record, FbxMesh& mesh, std::string& error) {
    auto geometry = std::make_shared<Geometry>();
    std::vector<std::string>& notes = geometry->notes;
    FbxRecord* uvElement = findLayerElement(record, "LayerElementUV", notes);
    FbxRecord* normalElement = findLayerElement(record, "LayerElementNormal", notes);
    FbxRecord* textureElement = findLayerElement(record, "LayerElementTexture", notes);

    FbxRecord* vertices = geometryArray(record, "Vertices", notes);
    if (vertices != nullptr && !takeArray(*vertices, 3, geometry->controlPoints, error)) {
        return false;
    }
    FbxRecord* polygons = geometryArray(record, "PolygonVertexIndex", notes);
    if ((polygons != nullptr && !readPolygons(*polygons, *geometry, error)) ||
        (uvElement != nullptr && !readTextureCoordinates(*uvElement, *geometry, error)) ||
        (normalElement != nullptr && !readNormals(*normalElement, *geometry, error))) {
        return false;
    }
    geometry->textureElement = textureElement != nullptr;
    for (std::string& note : notes) {
        note = quoted(record.getText(0)) + ": " + note;
    }
    mesh.geometry = std::move(geometry);
    mesh.textureFileName.clear();
    return true;
}

// The last corner of every polygon is stored as -(index + 1).
bool FbxMesh::readPolygons(FbxRecord& array, Geometry& geometry, std::string& error) {
    std::vector<int32_t>& corners = geometry.cornerControlPoints;
    if (!takeArray(array, 1, corners, error)) {
        return false;
    }
    const int64_t controlPointCount = static_cast<int64_t>(geometry.controlPoints.size() / 3);
    for (size_t i = 0; i < corners.size(); ++i) {
        const bool last = corners[i] < 0;
        corners[i] = last ? ~corners[i] : corners[i];
        if (corners[i] >= controlPointCount) {
            error = "\"PolygonVertexIndex\" names control point " + std::to_string(corners[i]) +
                    ", but there are only " + std::to_string(controlPointCount);
            return false;
        }
        if (last || i + 1 == corners.size()) {
            geometry.polygonStarts.push_back(static_cast<int>(i + 1));
        }
    }
    return true;
}

// Texture-coordinate indices are kept per corner when mapped by polygon
// vertex with index-to-direct reference, per control point when mapped by
// control point; other mappings leave every corner without an index.
bool FbxMesh::readTextureCoordinates(FbxRecord& element, Geometry& geometry, std::string& error) {
    const std::string& mapping = mappingOf(element);
    const bool byCorner = mapping == "ByPolygonVertex";
    const bool indexed = isIndexed(element) && (byCorner || isMappedByControlPoint(mapping));
    FbxRecord* uvs = elementArray(element, "UV", geometry.notes);
    FbxRecord* uvIndex =
        uvs != nullptr && indexed ? elementArray(element, "UVIndex", geometry.notes) : nullptr;
    if (uvs == nullptr || (indexed && uvIndex == nullptr)) {
        return true;
    }
    if (!takeArray(*uvs, 2, geometry.uvs, error)) {
        return false;
    }
    std::vector<int32_t>& uvIndices =
        byCorner ? geometry.cornerUvIndices : geometry.controlPointUvIndices;
    if (indexed) {
        if (!takeArray(*uvIndex, 1, uvIndices, error)) {
            return false;
        }
        markUnusable(uvIndices, static_cast<int64_t>(geometry.uvs.size() / 2));
    } else if (isMappedByControlPoint(mapping)) {
        uvIndices.resize(geometry.controlPoints.size() / 3);
        std::iota(uvIndices.begin(), uvIndices.end(), 0);
    }
    return true;
}

// Normals without mapping information are read by control point, as the
// loader always read them.
bool FbxMesh::readNormals(FbxRecord& element, Geometry& geometry, std::string& error) {
    const std::string& mapping = mappingOf(element);
    const NormalMapping normalMapping = mapping.empty() || isMappedByControlPoint(mapping)
                                            ? NormalMapping::ControlPoint
                                        : mapping == "ByPolygonVertex" ? NormalMapping::Corner
                                        : mapping == "ByPolygon"       ? NormalMapping::Polygon
                                        : mapping == "AllSame"         ? NormalMapping::All
                                                                       : NormalMapping::None;
    if (normalMapping == NormalMapping::None) {
        geometry.notes.push_back(quoted(element.name) + " is mapped " + quoted(mapping) +
                                 ", read as absent");
        return true;
    }
    const bool indexed = isIndexed(element);
    FbxRecord* normals = elementArray(element, "Normals", geometry.notes);
    FbxRecord* normalIndex = normals != nullptr && indexed
                                 ? elementArray(element, "NormalsIndex", geometry.notes)
                                 : nullptr;
    if (normals == nullptr || (indexed && normalIndex == nullptr)) {
        return true;
    }
    if (!takeArray(*normals, 3, geometry.normals, error) ||
        (indexed && !takeArray(*normalIndex, 1, geometry.normalIndices, error))) {
        return false;
    }
    markUnusable(geometry.normalIndices, static_cast<int64_t>(geometry.normals.size() / 3));
    geometry.normalsIndexed = indexed;
    geometry.normalMapping = normalMapping;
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

int FbxMesh::getPolygonStart(int polygon) const {
    if (polygon < 0 || polygon > getPolygonCount()) {
        return -1;
    }
    return geometry->polygonStarts[polygon];
}

int FbxMesh::getCornerControlPoint(int corner) const {
    if (corner < 0 || corner >= geometry->polygonStarts.back()) {
        return -1;
    }
    return geometry->cornerControlPoints[corner];
}

int FbxMesh::getPolygonVertex(int polygon, int corner) const {
    if (corner < 0 || corner >= getPolygonSize(polygon)) {
        return -1;
    }
    return geometry->cornerControlPoints[geometry->polygonStarts[polygon] + corner];
}

int FbxMesh::getCornerUvIndex(int corner) const {
    const std::vector<int32_t>& uvIndices = geometry->cornerUvIndices;
    return corner >= 0 && static_cast<size_t>(corner) < uvIndices.size() ? uvIndices[corner] : -1;
}

int FbxMesh::getTextureUvIndex(int polygon, int corner) const {
    if (corner < 0 || corner >= getPolygonSize(polygon)) {
        return -1;
    }
    return getCornerUvIndex(geometry->polygonStarts[polygon] + corner);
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

FbxVector3 FbxMesh::getCornerNormal(int corner) const {
    if (corner < 0 || corner >= geometry->polygonStarts.back()) {
        return FbxVector3();
    }
    int entry = -1;
    switch (geometry->normalMapping) {
    case NormalMapping::None:
        return FbxVector3();
    case NormalMapping::ControlPoint:
        entry = geometry->cornerControlPoints[corner];
        break;
    case NormalMapping::Corner:
        entry = corner;
        break;
    case NormalMapping::Polygon:
        entry = polygonOfCorner(corner);
        break;
    case NormalMapping::All:
        entry = 0;
        break;
    }
    if (geometry->normalsIndexed) {
        const std::vector<int32_t>& indices = geometry->normalIndices;
        entry = static_cast<size_t>(entry) < indices.size() ? indices[entry] : -1;
    }
    return getNormal(entry);
}

bool FbxMesh::hasNormalsPerControlPoint() const {
    const NormalMapping mapping = geometry->normalMapping;
    return mapping == NormalMapping::None || mapping == NormalMapping::ControlPoint ||
           mapping == NormalMapping::All;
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

const std::vector<std::string>& FbxMesh::getNotes() const {
    return geometry->notes;
}

const void* FbxMesh::getGeometryKey() const {
    return geometry.get();
}

int FbxMesh::polygonOfCorner(int corner) const {
    const std::vector<int>& starts = geometry->polygonStarts;
    return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), corner) -
                            starts.begin()) -
           1;
}

}  // namespace platform
