#ifndef ORVEL_BINDINGS_DOM_RANGE_OBJECTS_H
#define ORVEL_BINDINGS_DOM_RANGE_OBJECTS_H

// The script face of DOM ranges and of the user's selection: the range wrapper with its prototype, the
// window's Range object with the comparison constants, and the Selection object the window's
// getSelection hands out.
//
// A Selection object has no selection of its own. Every read takes the caret of the component that shows
// its document, and every change hands a new selection to that component, so what scripts see and do is
// what the user sees highlighted.

#include "bindings/dom_wrapper_object.h"

#include <QPointer>

namespace DOM {
class DocumentImpl;
class RangeImpl;
class Selection;
} // namespace DOM

namespace Sarv {

class DOMRange : public DOMWrapperObject<DOM::RangeImpl> {
public:
    enum {
        // Attributes.
        StartContainer = 0,
        StartOffset = 1,
        EndContainer = 2,
        EndOffset = 3,
        Collapsed = 4,
        CommonAncestorContainer = 5,
        // Methods.
        SetStart = 6,
        SetEnd = 7,
        SetStartBefore = 8,
        SetStartAfter = 9,
        SetEndBefore = 10,
        SetEndAfter = 11,
        Collapse = 12,
        SelectNode = 13,
        SelectNodeContents = 14,
        CompareBoundaryPoints = 15,
        DeleteContents = 16,
        ExtractContents = 17,
        CloneContents = 18,
        InsertNode = 19,
        SurroundContents = 20,
        CloneRange = 21,
        ToString = 22,
        Detach = 23,
        CreateContextualFragment = 24,
    };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMRange(ExecState* exec, DOM::RangeImpl* range);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;

    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, DOMRange* self, int token, const List& args, int& exceptionCode);
};

using DOMRangeProtoFunc = DOMMethod<DOMRange>;

class DOMRangeProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMRangeProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

// The window's Range: the comparison constants and the prototype. It has no instance test, so instanceof
// with it on the right is the engine's type error, and it cannot be called.
class RangeConstructor : public DOMConstantTableObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit RangeConstructor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

// The user's selection in one document, as scripts see it. Not a wrapper: getSelection makes a new one on
// each call, and none keeps its document alive.
class DOMSelection : public JSObject {
public:
    enum {
        // Attributes.
        AnchorNode = 0,
        AnchorOffset = 1,
        FocusNode = 2,
        FocusOffset = 3,
        IsCollapsed = 4,
        RangeCount = 10,
        // Methods.
        Collapse = 5,
        CollapseToStart = 6,
        CollapseToEnd = 7,
        SelectAllChildren = 8,
        DeleteFromDocument = 9,
        GetRangeAt = 11,
        AddRange = 12,
        RemoveRange = 13,
        RemoveAllRanges = 14,
        ToString = 15,
    };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMSelection(ExecState* exec, DOM::DocumentImpl* document);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;

    // A copy of the caret of the component showing the document; empty once the document is gone or when
    // no component shows it.
    DOM::Selection currentSelection() const;
    DOM::DocumentImpl* document() const;

    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, DOMSelection* self, int token, const List& args, int& exceptionCode);

private:
    QPointer<DOM::DocumentImpl> m_document;
};

using DOMSelectionProtoFunc = DOMMethod<DOMSelection>;

class DOMSelectionProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMSelectionProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

// The one wrapper of range in the executing interpreter, made on demand; the script null for none.
JSValue wrapRange(ExecState* exec, DOM::RangeImpl* range);
// The range behind a range wrapper (or an object of a class below it), else null.
DOM::RangeImpl* rangeFromValue(const JSValue& value);

} // namespace Sarv

#endif
