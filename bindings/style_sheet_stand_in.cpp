/*
 * Gives script a wrapper object for a style sheet; wrapStyleSheet goes through the interpreter's
 * wrapper cache, so wrapping the same sheet again answers the object made before.
 */
#include "bindings/style_sheet_stand_in.h"

#include "bindings/dom_wrapper_object.h"
#include "css/css_style_sheet_impl.h"
#include "platform/sarv/interpreter.h"

namespace Sarv {

namespace {

class StyleSheetStandIn : public DOMWrapperObject<DOM::StyleSheetImpl> {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    StyleSheetStandIn(ExecState* exec, DOM::StyleSheetImpl* sheet)
        : DOMWrapperObject<DOM::StyleSheetImpl>(exec->interpreter()->builtinObjectPrototype(), sheet)
    {
    }
};

const ClassInfo StyleSheetStandIn::info = {"StyleSheet", nullptr, nullptr, nullptr};

} // namespace

JSValue wrapStyleSheet(ExecState* exec, DOM::StyleSheetImpl* sheet)
{
    // A missing sheet reaches script as null, without asking the cache.
    if (!sheet)
        return jsNull();
    return ScriptInterpreter::cacheWrapper<StyleSheetStandIn>(exec, sheet);
}

} // namespace Sarv
