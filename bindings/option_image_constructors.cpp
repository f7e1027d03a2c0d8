/*
 * Builds option and img elements for script constructor calls and hands back their node wrappers.
 * Each constructor object holds a counted reference to its document from construction to
 * destruction, and without a document it constructs nothing. Arguments become text, value, flags
 * or size attributes, and a conversion that throws ends the call with a null result and the
 * exception left pending.
 */
#include "bindings/option_image_constructors.h"
#include "bindings/binding_conversions.h"
#include "bindings/dom_node.h"
#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/ref_ptr.h"
#include "forms/html_option_element_impl.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"

namespace Sarv {

DOM::ElementImpl* createOptionElement(DOM::DocumentImpl* document, const char* name, int* exceptionCode)
{
    if (document->isHTMLDocument())
        return document->createElement(DOM::DOMString(QString::fromLatin1(name)), exceptionCode);
    // This branch uses neither the name nor exceptionCode, which keeps whatever the caller put
    // there.
    return document->createHTMLElementById(DOM::ID_OPTION);
}

OptionConstructorImp::OptionConstructorImp(ExecState* exec, DOM::DocumentImpl* document)
    : DOMObject(JSValue(ObjectPrototype::self(exec)), ObjectFace::ExoticCallable)
    , m_document(document)
{
    if (m_document)
        m_document->ref();
    putDirect(Identifier("length"), jsNumber(4), ReadOnly | DontEnum | DontDelete);
}

OptionConstructorImp::~OptionConstructorImp()
{
    if (m_document)
        m_document->deref();
}

JSObject* OptionConstructorImp::construct(ExecState* exec, const List& args)
{
    if (!m_document)
        return nullptr;
    DOM::ElementImpl* element = createOptionElement(m_document, "OPTION");
    if (!element)
        return nullptr;
    // The conversions below can run page script. This reference keeps the element through them and
    // lets it go on every early return.
    const VirelBase::RefPtr<DOM::ElementImpl> hold(element);
    const VirelBase::RefPtr<DOM::TextImpl> text(new DOM::TextImpl(m_document, DOM::DOMString("")));
    int ignored = 0;
    // The text child goes in before the arguments are looked at, so an option made without
    // arguments has one too; setData then only replaces its content.
    element->appendChild(text.get(), ignored);

    int exceptionCode = 0;
    if (args.size() > 0) {
        const DOM::DOMString data(args[0].toString(exec).domString());
        if (exec->hadException())
            return nullptr;
        text->setData(data, exceptionCode);
    }
    // An element of another class keeps its text, but its remaining arguments are ignored. For
    // ("A", "a", false, true) the option gets text "A", value "a", default selection off and
    // current selection on. Arguments left out leave their setters uncalled.
    if (auto* option = dynamic_cast<DOM::HTMLOptionElementImpl*>(element)) {
        if (args.size() > 1) {
            const DOM::DOMString value(args[1].toString(exec).domString());
            if (exec->hadException())
                return nullptr;
            option->setValue(value);
        }
        if (args.size() > 2)
            option->setDefaultSelected(args[2].toBoolean(exec));
        if (args.size() > 3)
            option->setSelected(args[3].toBoolean(exec));
    }
    JSObject* result = getDOMNode(exec, element).getObject();
    raiseDOMException(exec, exceptionCode);
    return result;
}

ImageConstructorImp::ImageConstructorImp(ExecState* exec, DOM::DocumentImpl* document)
    : DOMObject(JSValue(ObjectPrototype::self(exec)), ObjectFace::ExoticCallable)
    , m_document(document)
{
    if (m_document)
        m_document->ref();
}

ImageConstructorImp::~ImageConstructorImp()
{
    if (m_document)
        m_document->deref();
}

JSObject* ImageConstructorImp::construct(ExecState* exec, const List& args)
{
    // The sizes are converted before the element exists, so a throwing conversion leaves nothing behind.
    int width = 0;
    int height = 0;
    if (args.size() > 0)
        width = args[0].toInt32(exec);
    if (args.size() > 1)
        height = args[1].toInt32(exec);
    if (exec->hadException() || !m_document)
        return nullptr;
    DOM::ElementImpl* element = m_document->createElement(DOM::DOMString("img"));
    if (!element)
        return nullptr;
    const VirelBase::RefPtr<DOM::ElementImpl> hold(element);
    // The argument count decides, not the number: ("20.7") converts to 20 and sets width to "20"
    // with no height attribute, while an argument that is not numeric converts to 0 and is still
    // written.
    if (args.size() > 0)
        element->setAttributeById(0x10000 | DOM::ATTR_WIDTH, DOM::DOMString(QString::number(width)));
    if (args.size() > 1)
        element->setAttributeById(0x10000 | DOM::ATTR_HEIGHT, DOM::DOMString(QString::number(height)));
    return getDOMNode(exec, element).getObject();
}

} // namespace Sarv
