#ifndef ORVEL_XPATH_XPATH_FUNCTIONS_H
#define ORVEL_XPATH_XPATH_FUNCTIONS_H

#include "xpath/xpath_expression.h"

namespace orvel {
namespace XPath {

// Accepted argument counts; -1 leaves that side open.
struct ArityRange {
    qint32 minimum;
    qint32 maximum;
    bool allows(int count) const;
    QString describe() const;
};

struct FunctionEntry {
    Function* (*factory)();
    ArityRange arity;
};

using FunctionRegistry = QHash<QString, FunctionEntry>;
const FunctionRegistry& functionRegistry();

// A function of the core library for a call; null, with a warning, for an unknown name or a
// count the function does not take. On success the function owns the arguments and the list is
// emptied; on failure they stay with the caller.
Function* createFunction(const DOM::DOMString& name, QVector<Expression*>& arguments);

} // namespace XPath
} // namespace orvel

#endif
