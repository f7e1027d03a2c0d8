/*
 * Exposes a document's abstract view and a sidebar object to scripts. Property lookups go through
 * static tables: a name found there becomes a token, which getValueProperty answers for values and
 * callMethod for functions. The view's methods sit on a prototype object shared through the global
 * object, while the sidebar serves its own from the instance. wrapAbstractView and toAbstractView
 * convert between the implementation object and its script value, and the latter also accepts a
 * window.
 */
#include "bindings/abstract_view.h"

#include "bindings/css_declarations.h"
#include "bindings/dom_node.h"
#include "bindings/window.h"
#include "core/abstract_view_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "css/render_style_declaration_impl.h"
#include "part/orvel_browser_extension.h"
#include "part/orvel_part.h"
#include "platform/sarv/list.h"

#include "abstract_view.table.h"
#include "abstract_view_proto.table.h"
#include "sidebar.table.h"

#include <QUrl>

namespace Sarv {

// toAbstractView hands the address of this record to inherits() to recognise a wrapper before
// casting to it.
const ClassInfo DOMAbstractView::info = {"AbstractView", nullptr, &DOMAbstractViewTable, nullptr};
const ClassInfo DOMAbstractViewProto::info = {"DOMAbstractView", nullptr, &DOMAbstractViewProtoTable, nullptr};
const ClassInfo MozillaSidebarExtension::info = {"sidebar", nullptr, &MozillaSidebarExtensionTable, nullptr};

// ---- Abstract view ----

DOMAbstractView::DOMAbstractView(ExecState* exec, DOM::AbstractViewImpl* view)
    : DOMWrapperObject<DOM::AbstractViewImpl>(DOMAbstractViewProto::self(exec), view)
{
}

// Gives undefined for any other token, and also when the view is null or the first argument is not
// an element.
JSValue DOMAbstractView::callMethod(ExecState* exec, DOMAbstractView* self, int token, const List& args, int&)
{
    if (token != GetComputedStyle)
        return jsUndefined();
    DOM::AbstractViewImpl* view = self->toAbstractViewImpl();
    DOM::ElementImpl* element = toElement(args.at(0));
    if (!view || !element)
        return jsUndefined();
    const JSValue pseudo = args.at(1);
    // A missing, undefined or null second argument means kind 0, the element itself; anything else
    // is converted to a string and looked up as a pseudo name.
    const int kind = pseudo.isUndefinedOrNull()
        ? 0
        : orvel::RenderStyleDeclarationImpl::pseudoKindFromName(pseudo.toString(exec).domString());
    auto* declaration = new orvel::RenderStyleDeclarationImpl(element, kind);
    // This reference keeps the declaration alive while it is being wrapped; once it is dropped
    // below, only references taken by others keep it.
    declaration->ref();
    const JSValue wrapper = wrapStyleDeclaration(exec, declaration);
    declaration->deref();
    return wrapper;
}

DOMAbstractViewProto::DOMAbstractViewProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* DOMAbstractViewProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMAbstractView.prototype");
    return cacheGlobalObject<DOMAbstractViewProto>(exec, name);
}

bool DOMAbstractViewProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMAbstractViewProtoFunc, DOMObject>(
        exec, &DOMAbstractViewProtoTable, this, name, slot);
}

bool DOMAbstractView::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMAbstractView, DOMObject>(exec, &DOMAbstractViewTable, this, name, slot);
}

void DOMAbstractView::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    addTableNames(&DOMAbstractViewTable, names, mode);
    DOMObject::getOwnPropertyNames(exec, names, mode);
}

JSValue DOMAbstractView::getValueProperty(ExecState* exec, int token) const
{
    // A wrapper without an implementation object passes a null node on to getDOMNode.
    if (token == Document)
        return getDOMNode(exec, impl() ? impl()->document() : nullptr);
    return jsUndefined();
}

JSValue wrapAbstractView(ExecState* exec, DOM::AbstractViewImpl* view)
{
    return ScriptInterpreter::cacheWrapper<DOMAbstractView>(exec, view);
}

// Gives null for primitives and for objects of other classes, so callers must check the result.
DOM::AbstractViewImpl* toAbstractView(const JSValue& value)
{
    const JSObject* object = value.getObject();
    if (!object)
        return nullptr;
    // The window is an abstract view for scripts, but a global object, not a wrapper.
    if (object->inherits(&Window::info))
        return static_cast<const Window*>(object)->toAbstractViewImpl();
    if (object->inherits(&DOMAbstractView::info))
        return static_cast<const DOMAbstractView*>(object)->toAbstractViewImpl();
    return nullptr;
}

// ---- Sidebar ----

MozillaSidebarExtension::MozillaSidebarExtension(ExecState* exec, OrvelPart* part)
    : JSObject(JSValue(ObjectPrototype::self(exec)))
    , m_part(part)
{
}

OrvelPart* MozillaSidebarExtension::part() const
{
    return m_part;
}

bool MozillaSidebarExtension::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<MozillaSidebarExtensionFunc, JSObject>(
        exec, &MozillaSidebarExtensionTable, this, name, slot);
}

JSValue MozillaSidebarExtension::callMethod(
    ExecState* exec, MozillaSidebarExtension* self, int token, const List& args, int&)
{
    if (token != AddPanel)
        return jsUndefined();
    OrvelPart* part = self->m_part;
    Vessa::BrowserExtension* extension = part ? part->browserExtension() : nullptr;
    if (!extension)
        return jsUndefined();

    QString title;
    QString url;
    // One argument is the URL and leaves the title empty; with two or three the title comes first,
    // and a third is ignored. No arguments, or more than three, give false without converting
    // anything.
    switch (args.size()) {
    case 1:
        url = args[0].toString(exec).qstring();
        break;
    case 2:
    case 3:
        title = args[0].toString(exec).qstring();
        url = args[1].toString(exec).qstring();
        break;
    default:
        return jsBoolean(false);
    }
    // A conversion may run script, which may throw or take the part away.
    if (exec->hadException())
        return jsUndefined();
    // Fetched again through the member, because the part and extension pointers read before the
    // conversions may no longer be valid.
    extension = self->m_part ? self->m_part->browserExtension() : nullptr;
    if (!extension)
        return jsUndefined();
    emit extension->addWebSideBar(QUrl(url, QUrl::TolerantMode), title);
    // True says that the request was emitted, not that a panel was added.
    return jsBoolean(true);
}

} // namespace Sarv
