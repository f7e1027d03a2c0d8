#ifndef ORVEL_CORE_LOCAL_NAMES_DATA_H
#define ORVEL_CORE_LOCAL_NAMES_DATA_H

namespace DOM {

// One fixed entry of the local-name table. Unmapped entries (the text and comment node
// names) hold their text but are not found by a lookup of it.
struct FixedLocalName {
    const char* name;
    bool mapped;
};

constexpr unsigned fixedLocalNameCount = 559;
extern const FixedLocalName fixedLocalNames[fixedLocalNameCount];

} // namespace DOM

#endif
