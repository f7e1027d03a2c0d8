#ifndef ORVEL_CORE_INTERN_TABLE_H
#define ORVEL_CORE_INTERN_TABLE_H

#include <QChar>

namespace DOM {

class DOMStringImpl;

// The process-wide set of interned bodies, one per distinct text. The table holds no
// references: an interned body leaves it from its destructor. None of these functions takes
// a reference for the caller.
DOMStringImpl* internString(DOMStringImpl* body);
DOMStringImpl* internString(const char* latin1);
DOMStringImpl* internString(const QChar* units, unsigned length);
DOMStringImpl* internString(const QChar* zeroTerminatedUnits);
void removeInternedString(DOMStringImpl* body);

// Shape of the table, for diagnostics and tests.
struct InternTableStats {
    unsigned size;
    unsigned keys;
    unsigned deleted;
};
InternTableStats internTableStats();

} // namespace DOM

#endif
