#ifndef ENGINE_PLANARPOINTINDEX_H
#define ENGINE_PLANARPOINTINDEX_H

#include <vector>  // the tree and the points

// A fixed set of points in the plane, each switched on or off, that finds
// the points switched on in a region. A k-d tree split at the median, so
// that clustered points cost no more than spread ones. A query starts at
// the smallest subtree around one of its points whose cell holds the
// region's box, so that a small region costs a few steps however many
// points there are, and from there visits the boxes that may meet the
// region and still hold a point switched on. Switching a point costs the
// depth of the tree.
class PlanarPointIndex {
public:
    // Indexes the points (u[i], v[i]), all switched off.
    void build(const std::vector<double>& u, const std::vector<double>& v);

    void setActive(int point, bool active);

    // Calls visit(point) for the points switched on in the box from
    // (minU, minV) to (maxU, maxV) that lie in boxes of the tree for which
    // mayMeet(minU, minV, maxU, maxV) holds, until visit returns true;
    // returns whether it did. near is a point in the box; mayMeet must hold
    // for every box that meets the region sought.
    template <typename MayMeet, typename Visit>
    bool find(int near, double minU, double minV, double maxU, double maxV, MayMeet mayMeet,
              Visit visit) const;

private:
    struct Node {
        // The box around the node's points.
        double minU, minV, maxU, maxV;
        // The part of the plane the node stands for, bounded by the splits
        // above it; points on a split may lie on either side of it.
        double cellMinU, cellMinV, cellMaxU, cellMaxV;
        // The node's points: entries first to last - 1 of the leaf order.
        int first, last;
        // Leaves have no children (-1).
        int low, high;
        int parent;
        int activeCount;
    };

    int buildNode(int first, int last, int parent, const double* cell);
    int startNode(int near, double minU, double minV, double maxU, double maxV) const;

    std::vector<Node> nodes;
    // The points in leaf order, with their coordinates in that order.
    std::vector<int> order;
    std::vector<double> orderU;
    std::vector<double> orderV;
    std::vector<int> leafOf;
    std::vector<char> active;
};

template <typename MayMeet, typename Visit>
bool PlanarPointIndex::find(int near, double minU, double minV, double maxU, double maxV,
                            MayMeet mayMeet, Visit visit) const {
    if (nodes.empty()) {
        return false;
    }
    // A median split halves the points, so 64 levels hold any vector.
    int stack[64];
    int depth = 0;
    stack[depth++] = startNode(near, minU, minV, maxU, maxV);
    while (depth > 0) {
        const Node& node = nodes[stack[--depth]];
        if (node.activeCount == 0 || node.minU > maxU || node.maxU < minU || node.minV > maxV ||
            node.maxV < minV || !mayMeet(node.minU, node.minV, node.maxU, node.maxV)) {
            continue;
        }
        if (node.low >= 0) {
            stack[depth++] = node.low;
            stack[depth++] = node.high;
            continue;
        }
        for (int i = node.first; i < node.last; ++i) {
            const double pointU = orderU[i];
            const double pointV = orderV[i];
            if (active[order[i]] && pointU >= minU && pointU <= maxU && pointV >= minV &&
                pointV <= maxV && visit(order[i])) {
                return true;
            }
        }
    }
    return false;
}

#endif
