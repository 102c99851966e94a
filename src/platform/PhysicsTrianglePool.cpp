/*
 * Keeps each distinct triangle list once, keyed by hash, and returns the stored list to every
 * caller with an equal one.
 */
#include "platform/PhysicsTrianglePool.h"

#include <cstdint>  // FNV-1a constants
#include <utility>  // std::move

namespace platform {
namespace {

// FNV-1a over the vertex numbers: equal lists, equal hashes.
size_t hashOf(const std::vector<int>& triangles) {
    uint64_t hash = 14695981039346656037ull;
    for (int index : triangles) {
        hash = (hash ^ static_cast<uint32_t>(index)) * 1099511628211ull;
    }
    // Mixing in the length sets apart lists whose indices hash alike but whose lengths differ.
    return static_cast<size_t>(hash ^ triangles.size());
}

}  // namespace

std::shared_ptr<const std::vector<int>> PhysicsTrianglePool::share(std::vector<int> triangles) {
    const size_t hash = hashOf(triangles);
    const auto candidates = lists.equal_range(hash);
    for (auto candidate = candidates.first; candidate != candidates.second; ++candidate) {
        // Equal hashes do not prove equal lists, so each candidate is compared element by element.
        if (*candidate->second == triangles) {
            return candidate->second;
        }
    }
    auto list = std::make_shared<const std::vector<int>>(std::move(triangles));
    lists.emplace(hash, list);
    return list;
}

size_t PhysicsTrianglePool::size() const {
    return lists.size();
}

}  // namespace platform
