#ifndef PLATFORM_PHYSICSTRIANGLEPOOL_H
#define PLATFORM_PHYSICSTRIANGLEPOOL_H

#include <cstddef>        // hashes
#include <memory>         // shared lists
#include <unordered_map>  // lists by hash
#include <vector>         // the lists

// The triangle lists of an SDK's meshes, each kept once: meshes cut from one
// grid (the ground's tiles) number their vertices alike, and one list then
// serves them all instead of one copy each.
namespace platform {

class PhysicsTrianglePool {
public:
    // The pool's list equal to triangles, which is added when there is none.
    std::shared_ptr<const std::vector<int>> share(std::vector<int> triangles);
    // How many different lists the pool holds.
    size_t size() const;

private:
    std::unordered_multimap<size_t, std::shared_ptr<const std::vector<int>>> lists;
};

}  // namespace platform

#endif
