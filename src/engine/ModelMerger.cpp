#include "engine/ModelMerger.h"

#include <string>  // texture names

namespace {

// The vector of three floats at vertex k, or a zero vector when the array
// has none there (tangents not yet made).
Vector3 vectorAt(const std::vector<float>& xyz, int k) {
    const size_t first = 3 * static_cast<size_t>(k);
    if (first + 3 > xyz.size()) {
        return Vector3(0, 0, 0);
    }
    return Vector3(xyz[first], xyz[first + 1], xyz[first + 2]);
}

void append(std::vector<float>& xyz, const Vector3& v) {
    xyz.push_back(v.x);
    xyz.push_back(v.y);
    xyz.push_back(v.z);
}

// The direction v turned by the matrix's 3 x 3 block, of unit length.
Vector3 turned(const Matrix& matrix, const Vector3& v) {
    const float* m = matrix.m;
    Vector3 result(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                   m[2] * v.x + m[6] * v.y + m[10] * v.z);
    result.normalize();
    return result;
}

// What turns the normals of a placed model as GL turns them: the inverse
// transpose of the placement, so that they stay at right angles to the
// surface under any scale. A placement that flattens the piece has no
// inverse; its normals are turned as its directions are.
Matrix normalTurn(const Matrix& placement) {
    if (placement.determinant() == 0.0f) {
        return placement;
    }
    Matrix inverse = placement;
    inverse.invert();
    Matrix transposed;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            transposed.m[4 * column + row] = inverse.m[4 * row + column];
        }
    }
    return transposed;
}

// The merged model's part of that texture, made when it has none yet.
GeometryBuffer& partWithTexture(Model& model, const std::string& textureName) {
    for (GeometryBuffer& part : model.buffers) {
        if (part.textureName == textureName) {
            return part;
        }
    }
    model.buffers.emplace_back();
    model.buffers.back().textureName = textureName;
    return model.buffers.back();
}

// An empty model drawn as the given one is.
std::unique_ptr<Model> drawnLike(const Model& model) {
    auto merged = std::make_unique<Model>();
    merged->shaderName = model.shaderName;
    merged->specialTextures = model.specialTextures;
    merged->castsShadow = model.castsShadow;
    merged->underwater = model.underwater;
    merged->ground = model.ground;
    return merged;
}

}  // namespace

bool ModelMerger::merges(const Model& model) {
    return !model.transparent;
}

bool ModelMerger::drawnAlike(const Model& a, const Model& b) {
    return a.shaderName == b.shaderName && a.specialTextures == b.specialTextures &&
           a.transparent == b.transparent && a.castsShadow == b.castsShadow &&
           a.underwater == b.underwater && a.ground == b.ground;
}

std::vector<std::unique_ptr<Model>> ModelMerger::merge(const std::vector<Piece>& pieces) {
    std::vector<std::unique_ptr<Model>> merged;
    for (const Piece& piece : pieces) {
        if (!merges(*piece.model)) {
            continue;
        }
        Model* target = nullptr;
        for (const std::unique_ptr<Model>& model : merged) {
            if (drawnAlike(*model, *piece.model)) {
                target = model.get();
                break;
            }
        }
        if (target == nullptr) {
            merged.push_back(drawnLike(*piece.model));
            target = merged.back().get();
        }
        for (const GeometryBuffer& part : piece.model->buffers) {
            appendPlaced(part, piece.placement, partWithTexture(*target, part.textureName));
        }
    }
    return merged;
}

void ModelMerger::appendPlaced(const GeometryBuffer& part, const Matrix& placement,
                               GeometryBuffer& merged) {
    const Matrix normals = normalTurn(placement);
    for (int k = 0; k < part.vertexCount; ++k) {
        append(merged.vertices, placement.transformPoint(vectorAt(part.vertices, k)));
        append(merged.normals, turned(normals, vectorAt(part.normals, k)));
        append(merged.tangents, turned(placement, vectorAt(part.tangents, k)));
        merged.texCoords.push_back(part.texCoords[2 * static_cast<size_t>(k)]);
        merged.texCoords.push_back(part.texCoords[2 * static_cast<size_t>(k) + 1]);
    }
    const unsigned int base = static_cast<unsigned int>(merged.vertexCount);
    for (int k = 0; k < 3 * part.triangleCount; ++k) {
        merged.indices.push_back(base + part.indices[static_cast<size_t>(k)]);
    }
    merged.vertexCount += part.vertexCount;
    merged.triangleCount += part.triangleCount;
}
