#ifndef ORVEL_CORE_NODE_MARKUP_H
#define ORVEL_CORE_NODE_MARKUP_H

// The markup text of a node and its subtree for a caller that can report a failure (a script's
// serializer): the text toMarkup writes, or nothing, with NOT_SUPPORTED_ERR, for a subtree too large to be
// worth writing: deeper than maximumMarkupDepth (a script can nest elements without end, and the parser
// reads nothing that deep back as written), or whose text alone exceeds maximumMarkupCharacters, which
// would not fit the string it is written into.

#include "core/dom_string.h"

namespace DOM {

class NodeImpl;

constexpr int maximumMarkupDepth = 2048;
constexpr qint64 maximumMarkupCharacters = qint64(1) << 28;

DOMString markupText(const NodeImpl* node, int& exceptionCode);

} // namespace DOM

#endif
