#ifndef ORVEL_BINDINGS_CSS_DECLARATIONS_H
#define ORVEL_BINDINGS_CSS_DECLARATIONS_H

// The script face of CSS declaration blocks: an element's inline style, a rule's block, the override
// style and computed styles. Besides the methods, script names such as backgroundColor, cssFloat, pixelTop
// or posLeft read and write the block's properties directly.

#include "bindings/dom_wrapper_object.h"

#include <QString>

namespace DOM {
class CSSStyleDeclarationImpl;
} // namespace DOM

namespace Sarv {

class DOMCSSStyleDeclaration : public DOMWrapperObject<DOM::CSSStyleDeclarationImpl> {
public:
    enum {
        CssText = 0,
        Length = 1,
        ParentRule = 2,
        GetPropertyValue = 3,
        GetPropertyCSSValue = 4,
        RemoveProperty = 5,
        GetPropertyPriority = 6,
        SetProperty = 7,
        Item = 8,
    };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMCSSStyleDeclaration(ExecState* exec, DOM::CSSStyleDeclarationImpl* block);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMObject::put;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;

    JSValue getValueProperty(ExecState* exec, int token) const;
    void putValueProperty(ExecState* exec, int token, const JSValue& value, int attr);
    static JSValue callMethod(
        ExecState* exec, DOMCSSStyleDeclaration* self, int token, const List& args, int& exceptionCode);

    // The read of a property through its script name: a pixel or pos name reads the number a primitive
    // value holds (0 for one that holds none), anything else the value's text.
    JSValue readProperty(ExecState* exec, int propertyId, bool pixelOrPos) const;
};

class DOMCSSStyleDeclarationProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMCSSStyleDeclarationProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

// The window's CSSStyleDeclaration: instanceof against it tests the prototype chain.
class CSSStyleDeclarationPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit CSSStyleDeclarationPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

// A script property name as a CSS property name: a hyphen before each ASCII capital, lower-cased, then one
// leading "css-" dropped, or else one "pixel-" or "pos-" dropped with pixelOrPos set. backgroundColor gives
// "background-color", cssFloat "float", pixelTop "top" with the flag.
QString mapStylePropertyName(const QString& scriptName, bool& pixelOrPos);
// The id of a CSS property name as mapStylePropertyName gives it; 0 when it names no property.
int cssPropertyIdOfMappedName(const QString& cssName);
// The script form of a CSS property name: each hyphen dropped and the character after it upper-cased,
// so "-orvel-user-input" gives OrvelUserInput.
QString scriptFormOfPropertyName(const QString& cssName);

// The one wrapper of a declaration block in the executing interpreter; null for none.
JSValue wrapStyleDeclaration(ExecState* exec, DOM::CSSStyleDeclarationImpl* block);

} // namespace Sarv

#endif
