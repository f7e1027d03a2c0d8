#ifndef ORVEL_BINDINGS_HTML_FORM_ELEMENTS_H
#define ORVEL_BINDINGS_HTML_FORM_ELEMENTS_H

// The own properties and methods of forms and their controls (form, select, option, input, textarea,
// button, label, fieldset, legend, isindex), reached from the HTML element wrapper by token; the
// attribute-bound ones are served by the wrapper itself. Script submission goes through the page's pop-up
// policy.

#include "platform/sarv/value.h"

namespace DOM {
class HTMLFormElementImpl;
}

namespace Sarv {

class ExecState;
class HTMLElement;
class List;

// Each answers false when the token is none of these kinds' own.
bool getFormControlProperty(ExecState* exec, const HTMLElement& wrapper, int token, JSValue& result);
bool putFormControlProperty(ExecState* exec, HTMLElement& wrapper, int token, const JSValue& value);
bool callFormControlMethod(
    ExecState* exec, HTMLElement& wrapper, int token, const List& args, JSValue& result, int& exceptionCode);

// form.submit() from a script: submitted at once unless the pop-up policy holds back a submission that
// would open a new window (asking the user, or looking for a user gesture, as the policy says).
void submitFormFromScript(ExecState* exec, DOM::HTMLFormElementImpl* form);

} // namespace Sarv

#endif
