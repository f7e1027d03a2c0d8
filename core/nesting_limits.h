#ifndef ORVEL_CORE_NESTING_LIMITS_H
#define ORVEL_CORE_NESTING_LIMITS_H

namespace orvel {

// How deep the parsers build trees. Real pages stay far below it; hostile ones nest elements by
// the hundred thousand, and every walk of such a tree (style, layout, teardown, the XML reader
// itself) pays for each level. Past it the HTML tree builder places new elements as siblings at
// this depth, so nothing of the input is lost, and the XML tree handler stops with an error.
constexpr int maxTreeDepth = 512;

} // namespace orvel

#endif
