#include "engine/PlanarPointIndex.h"

#include <algorithm>  // std::min, std::max, std::nth_element
#include <limits>     // the unbounded cell of the root
#include <numeric>    // std::iota

namespace {

// Leaves hold this many points at most: few enough to test one by one,
// enough that the tree stays small.
const int kLeafSize = 8;

}  // namespace

void PlanarPointIndex::build(const std::vector<double>& u, const std::vector<double>& v) {
    const int count = static_cast<int>(u.size());
    nodes.clear();
    order.resize(count);
    std::iota(order.begin(), order.end(), 0);
    leafOf.assign(count, -1);
    active.assign(count, 0);
    if (count == 0) {
        return;
    }
    nodes.reserve(static_cast<size_t>(2 * (count / kLeafSize + 1)));
    // The coordinates by point while the tree is built, by leaf order after.
    orderU = u;
    orderV = v;
    const double infinity = std::numeric_limits<double>::infinity();
    const double plane[4] = {-infinity, -infinity, infinity, infinity};
    buildNode(0, count, -1, plane);
    for (int i = 0; i < count; ++i) {
        orderU[i] = u[order[i]];
        orderV[i] = v[order[i]];
    }
}

// The node of the points order[first] to order[last - 1] in the cell
// (minU, minV, maxU, maxV), split at the median of its wider side; returns
// its number.
int PlanarPointIndex::buildNode(int first, int last, int parent, const double* cell) {
    const int head = order[first];
    Node node;
    node.minU = node.maxU = orderU[head];
    node.minV = node.maxV = orderV[head];
    node.cellMinU = cell[0];
    node.cellMinV = cell[1];
    node.cellMaxU = cell[2];
    node.cellMaxV = cell[3];
    node.first = first;
    node.last = last;
    node.low = node.high = -1;
    node.parent = parent;
    node.activeCount = 0;
    for (int i = first + 1; i < last; ++i) {
        node.minU = std::min(node.minU, orderU[order[i]]);
        node.maxU = std::max(node.maxU, orderU[order[i]]);
        node.minV = std::min(node.minV, orderV[order[i]]);
        node.maxV = std::max(node.maxV, orderV[order[i]]);
    }
    const int number = static_cast<int>(nodes.size());
    nodes.push_back(node);
    if (last - first <= kLeafSize) {
        for (int i = first; i < last; ++i) {
            leafOf[order[i]] = number;
        }
        return number;
    }
    const bool alongU = node.maxU - node.minU >= node.maxV - node.minV;
    const std::vector<double>& axis = alongU ? orderU : orderV;
    const int middle = first + (last - first) / 2;
    std::nth_element(order.begin() + first, order.begin() + middle, order.begin() + last,
                     [&axis](int a, int b) { return axis[a] < axis[b]; });
    const double split = axis[order[middle]];
    double lowCell[4] = {cell[0], cell[1], cell[2], cell[3]};
    double highCell[4] = {cell[0], cell[1], cell[2], cell[3]};
    lowCell[alongU ? 2 : 3] = split;
    highCell[alongU ? 0 : 1] = split;
    const int low = buildNode(first, middle, number, lowCell);
    const int high = buildNode(middle, last, number, highCell);
    nodes[number].low = low;
    nodes[number].high = high;
    return number;
}

// The lowest node above near's leaf whose cell holds the box clear of its
// edges: every point outside the node lies outside its cell or on its
// edge, so none of them lies in the box.
int PlanarPointIndex::startNode(int near, double minU, double minV, double maxU,
                                double maxV) const {
    int number = leafOf[near];
    for (;;) {
        const Node& node = nodes[number];
        if (node.parent < 0 || (node.cellMinU < minU && node.cellMinV < minV &&
                                node.cellMaxU > maxU && node.cellMaxV > maxV)) {
            return number;
        }
        number = node.parent;
    }
}

void PlanarPointIndex::setActive(int point, bool on) {
    if (static_cast<bool>(active[point]) == on) {
        return;
    }
    active[point] = on ? 1 : 0;
    for (int node = leafOf[point]; node >= 0; node = nodes[node].parent) {
        nodes[node].activeCount += on ? 1 : -1;
    }
}
