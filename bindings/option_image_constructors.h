#ifndef ORVEL_BINDINGS_OPTION_IMAGE_CONSTRUCTORS_H
#define ORVEL_BINDINGS_OPTION_IMAGE_CONSTRUCTORS_H

// new Option(text, value, defaultSelected, selected) and new Image(width, height). The window makes a new
// constructor object on every read of its "Option" and "Image", bound to the document its component shows
// at that moment; the object keeps that document alive, so elements it makes later still belong there.

#include "bindings/dom_object.h"

namespace DOM {
class DocumentImpl;
class ElementImpl;
}

namespace Sarv {

class OptionConstructorImp : public DOMObject {
public:
    OptionConstructorImp(ExecState* exec, DOM::DocumentImpl* document);
    ~OptionConstructorImp() override;

    bool implementsConstruct() const override { return true; }
    JSObject* construct(ExecState* exec, const List& args) override;

private:
    DOM::DocumentImpl* m_document;
};

class ImageConstructorImp : public DOMObject {
public:
    ImageConstructorImp(ExecState* exec, DOM::DocumentImpl* document);
    ~ImageConstructorImp() override;

    bool implementsConstruct() const override { return true; }
    JSObject* construct(ExecState* exec, const List& args) override;

private:
    DOM::DocumentImpl* m_document;
};

// An HTML option element of the document. Outside HTML documents creating by name gives a generic element,
// which no select takes as an option, so there the option class is made directly (in the XHTML namespace).
DOM::ElementImpl* createOptionElement(DOM::DocumentImpl* document, const char* name, int* exceptionCode = nullptr);

} // namespace Sarv

#endif
