#ifndef ORVEL_CORE_TREE_POSITION_H
#define ORVEL_CORE_TREE_POSITION_H

#include "core/node_impl.h"

namespace DOM {

// Moves a and b up to their ancestors at the same depth, then on up until those two share a parent. They end as
// one node when one was an ancestor of the other (or they were equal), as siblings under their nearest common
// ancestor, or as the roots of two separate trees.
inline void climbToCommonParent(const NodeImpl*& a, const NodeImpl*& b)
{
    const auto depthOf = [](const NodeImpl* node) {
        int depth = 0;
        for (const NodeImpl* n = node->parentNode(); n; n = n->parentNode())
            ++depth;
        return depth;
    };
    int depthA = depthOf(a);
    int depthB = depthOf(b);
    for (; depthA > depthB; --depthA)
        a = a->parentNode();
    for (; depthB > depthA; --depthB)
        b = b->parentNode();
    while (a->parentNode() != b->parentNode()) {
        a = a->parentNode();
        b = b->parentNode();
    }
}

} // namespace DOM

#endif
