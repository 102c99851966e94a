#include "platform/FbxMesh.h"

#include <algorithm>         // std::min, std::max, std::upper_bound
#include <climits>           // INT_MAX
#include <initializer_list>  // lists of known names
#include <utility>           // std::move

namespace platform {
namespace {

const std::string& textOf(const FbxRecord* record) {
    static const std::string empty;
    return record != nullptr ? record->getText(0) : empty;
}

// A name in quotes for a note, its bytes outside printable ASCII as \xNN:
// a damaged name may hold any byte.
std::string quoted(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            out += {'\\', 'x', digits[byte >> 4], digits[byte & 15]};
        }
    }
    return out + "\"";
}

void takeNumbers(FbxRecord& record, std::vector<float>& values) {
    values = record.takeFloats();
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

// Replaces every index that names none of count elements by the last
// one; returns how many it replaced.
int64_t clampToLast(std::vector<int32_t>& indices, int count) {
    int64_t replaced = 0;
    for (int32_t& index : indices) {
        if (index < 0 || index >= count) {
            index = count - 1;
            ++replaced;
        }
    }
    return replaced;
}

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* known : names) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

// Notes every record of a record that the reader does not know: a damaged
// name would otherwise drop what it names without a word.
void noteUnknownRecords(const FbxRecord& record, std::initializer_list<const char*> known,
                        const std::string& holder, std::vector<std::string>& notes) {
    for (const FbxRecord& child : record.children) {
        if (!isOneOf(child.name, known)) {
            notes.push_back(holder + " holds " + quoted(child.name) +
                            ", which the reader does not know, passed over");
        }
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

void noteUnknownLayerRecords(const FbxRecord& geometry, std::vector<std::string>& notes) {
    const FbxRecord* layer = findLayerZero(geometry);
    if (layer == nullptr) {
        return;
    }
    noteUnknownRecords(*layer, {"Version", "LayerElement"}, "layer 0", notes);
    for (const FbxRecord& entry : layer->children) {
        if (entry.name == "LayerElement") {
            noteUnknownRecords(entry, {"Type", "TypedIndex"}, "layer 0", notes);
        }
    }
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

const std::string& textOfChild(const FbxRecord& element, const char* name) {
    return textOf(element.findChild(name));
}

}  // namespace

FbxMesh::FbxMesh() : geometry(std::make_shared<Geometry>()) {}

bool FbxMesh::fromGeometry(FbxRecord& record, FbxMesh& mesh, std::string& error) {
    auto geometry = std::make_shared<Geometry>();
    std::vector<std::string>& notes = geometry->notes;
    noteUnknownLayerRecords(record, notes);
    FbxRecord* uvElement = findLayerElement(record, "LayerElementUV", notes);
    FbxRecord* normalElement = findLayerElement(record, "LayerElementNormal", notes);
    FbxRecord* textureElement = findLayerElement(record, "LayerElementTexture", notes);

    FbxRecord* vertices = geometryArray(record, "Vertices", notes);
    if (vertices != nullptr && !takeArray(*vertices, 3, geometry->controlPoints, error)) {
        return false;
    }
    FbxRecord* polygons = geometryArray(record, "PolygonVertexIndex", notes);
    if ((polygons != nullptr && !readPolygons(*polygons, *geometry, error)) ||
        (uvElement != nullptr && !readElement(*uvElement, "UV", "UVIndex", 2, *geometry,
                                              geometry->uvs, geometry->uvMapping, error)) ||
        (normalElement != nullptr &&
         !readElement(*normalElement, "Normals", "NormalsIndex", 3, *geometry, geometry->normals,
                      geometry->normalMapping, error))) {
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

// A layer element's mapping, reference, array and index array. An element
// of a mapping it cannot have or of a reference the reader does not know
// is read as absent, with a note; so is one without its arrays. Elements
// without mapping information are read by control point, as the loader
// always read normals; without reference information, directly.
bool FbxMesh::readElement(FbxRecord& element, const char* arrayName, const char* indexName,
                          size_t perEntry, Geometry& geometry, std::vector<float>& values,
                          ElementMapping& mapping, std::string& error) {
    std::vector<std::string>& notes = geometry.notes;
    noteUnknownRecords(element,
                       {"Version", "Name", "MappingInformationType", "ReferenceInformationType",
                        arrayName, indexName, "NormalsW"},
                       quoted(element.name), notes);
    const std::string& mappingName = textOfChild(element, "MappingInformationType");
    const Mapping kind =
        mappingName.empty() || isOneOf(mappingName, {"ByVertice", "ByVertex", "ByControlPoint"})
            ? Mapping::ControlPoint
        : mappingName == "ByPolygonVertex" ? Mapping::Corner
        : mappingName == "ByPolygon"       ? Mapping::Polygon
        : mappingName == "AllSame"         ? Mapping::All
                                           : Mapping::None;
    if (kind == Mapping::None) {
        notes.push_back(quoted(element.name) + " is mapped " + quoted(mappingName) +
                        ", read as absent");
        return true;
    }
    // "Index" is the old name of "IndexToDirect".
    const std::string& reference = textOfChild(element, "ReferenceInformationType");
    const bool indexed = isOneOf(reference, {"IndexToDirect", "Index"});
    if (!indexed && !reference.empty() && reference != "Direct") {
        notes.push_back(quoted(element.name) + " has the reference " + quoted(reference) +
                        ", which the reader does not know, read as absent");
        return true;
    }
    FbxRecord* array = elementArray(element, arrayName, notes);
    FbxRecord* indexArray =
        array != nullptr && indexed ? elementArray(element, indexName, notes) : nullptr;
    if (array == nullptr || (indexed && indexArray == nullptr)) {
        return true;
    }
    if (!takeArray(*array, perEntry, values, error) ||
        (indexed && !takeArray(*indexArray, 1, mapping.indices, error))) {
        return false;
    }
    mapping.mapping = kind;
    mapping.indexed = indexed;
    mapping.count = static_cast<int>(values.size() / perEntry);
    const int64_t entries = mappingEntryCount(geometry, kind);
    const int64_t given = indexed ? static_cast<int64_t>(mapping.indices.size()) : mapping.count;
    geometry.indicesPastEnd += std::max<int64_t>(0, entries - given);
    if (indexed) {
        geometry.indicesPastEnd += clampToLast(mapping.indices, mapping.count);
    }
    return true;
}

// How many entries an element of that mapping has.
int64_t FbxMesh::mappingEntryCount(const Geometry& geometry, Mapping mapping) {
    switch (mapping) {
    case Mapping::ControlPoint:
        return static_cast<int64_t>(geometry.controlPoints.size() / 3);
    case Mapping::Corner:
        return geometry.polygonStarts.back();
    case Mapping::Polygon:
        return static_cast<int64_t>(geometry.polygonStarts.size()) - 1;
    case Mapping::All:
        return 1;
    default:
        return 0;
    }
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
    return getCornerUvIndex(geometry->polygonStarts[polygon] + corner);
}

bool FbxMesh::hasNormalsPerControlPoint() const {
    const Mapping mapping = geometry->normalMapping.mapping;
    return mapping == Mapping::None || mapping == Mapping::ControlPoint || mapping == Mapping::All;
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

int64_t FbxMesh::getIndicesPastEnd() const {
    return geometry->indicesPastEnd;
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
