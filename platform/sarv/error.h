#ifndef SARV_ERROR_H
#define SARV_ERROR_H

#include "platform/sarv/ustring.h"

namespace Sarv {

class ExecState;
class JSObject;

enum ErrorType {
    GeneralError = 0,
    EvalError = 1,
    RangeError = 2,
    ReferenceError = 3,
    SyntaxError = 4,
    TypeError = 5,
    URIError = 6
};

class Error {
public:
    // An error object of exec's realm. It names no C++ file: "fileName" and "lineNumber" are those of the
    // innermost running script.
    static JSObject* create(ExecState* exec, ErrorType type = GeneralError, const UString& message = UString());
};

// Creates the error, makes it exec's pending exception and gives it.
JSObject* throwError(ExecState* exec, ErrorType type = GeneralError, const UString& message = UString());

} // namespace Sarv

#endif
