#ifndef ORVEL_BINDINGS_ABSTRACT_VIEW_H
#define ORVEL_BINDINGS_ABSTRACT_VIEW_H

// Two small objects of the window environment: the abstract-view wrapper, which stands for a document's
// default view where no window does (a document no component shows), and the window's sidebar object,
// whose addPanel asks the browser host for a web side bar.

#include "bindings/dom_wrapper_object.h"

#include <QPointer>

class OrvelPart;

namespace DOM {
class AbstractViewImpl;
}

namespace Sarv {

class DOMAbstractView : public DOMWrapperObject<DOM::AbstractViewImpl> {
public:
    enum { Document = 0, GetComputedStyle = 1 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMAbstractView(ExecState* exec, DOM::AbstractViewImpl* view);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;

    JSValue getValueProperty(ExecState* exec, int token) const;
    virtual DOM::AbstractViewImpl* toAbstractViewImpl() const { return impl(); }

    // getComputedStyle(element, pseudo-element), as the window's: undefined for anything but an element.
    static JSValue callMethod(ExecState* exec, DOMAbstractView* self, int token, const List& args, int& exceptionCode);
};

// The abstract view's prototype, one per interpreter: the wrappers take it, so that a document no
// component shows still answers getComputedStyle through its defaultView.
class DOMAbstractViewProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMAbstractViewProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

using DOMAbstractViewProtoFunc = DOMMethod<DOMAbstractView>;

// The one wrapper of view in the executing interpreter; the script null for none.
JSValue wrapAbstractView(ExecState* exec, DOM::AbstractViewImpl* view);
// The view behind a window (its document's default view) or an abstract-view wrapper; null for anything
// else.
DOM::AbstractViewImpl* toAbstractView(const JSValue& value);

// What the window offers as "sidebar". Made anew at each read and in no wrapper map. It follows its part
// through a guarded pointer, so a script that keeps it past the part's end reaches nothing.
class MozillaSidebarExtension : public JSObject {
public:
    enum { AddPanel = 0 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    MozillaSidebarExtension(ExecState* exec, OrvelPart* part);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;

    OrvelPart* part() const;
    static JSValue callMethod(
        ExecState* exec, MozillaSidebarExtension* self, int token, const List& args, int& exceptionCode);

private:
    QPointer<OrvelPart> m_part;
};

using MozillaSidebarExtensionFunc = DOMMethod<MozillaSidebarExtension>;

} // namespace Sarv

#endif
