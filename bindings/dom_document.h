/*
 * Splits the script view of a document between a wrapper, which answers for attributes, and a
 * prototype shared by the wrappers of one global object, which answers for methods. Both use
 * tokens from the one enum in DOMDocument. Calls found on the prototype come back to the wrapper
 * class through its static callMethod.
 */
#ifndef ORVEL_BINDINGS_DOM_DOCUMENT_H
#define ORVEL_BINDINGS_DOM_DOCUMENT_H

// The script face of documents: the document wrapper with its attribute table, the Document prototype
// with the factories, queries, loading, editing commands and XPath entry points, and the window's
// "Document" (also its "XMLDocument"). The HTML document wrapper derives from these.

#include "bindings/dom_node.h"

namespace DOM {
class DocumentImpl;
}

namespace Sarv {

class DOMDocument : public DOMNode {
public:
    // Attributes and methods share one run of numbers, 0 to 44, with no gap or repeat, which is
    // why DefaultView, 21, sits between the methods 20 and 22. The next unused value is 45.
    enum {
        // Attributes.
        DocType = 0,
        Implementation = 1,
        DocumentElement = 2,
        CharacterSet = 3,
        DefaultView = 21,
        StyleSheets = 23,
        PreferredStylesheetSet = 28,
        SelectedStylesheetSet = 29,
        ReadyState = 30,
        Async = 31,
        Title = 33,
        // Methods.
        CreateElement = 4,
        CreateDocumentFragment = 5,
        CreateTextNode = 6,
        CreateComment = 7,
        CreateCDATASection = 8,
        CreateProcessingInstruction = 9,
        CreateAttribute = 10,
        CreateEntityReference = 11,
        GetElementsByTagName = 12,
        ImportNode = 13,
        CreateElementNS = 14,
        CreateAttributeNS = 15,
        GetElementsByTagNameNS = 16,
        GetElementById = 17,
        CreateRange = 18,
        CreateNodeIterator = 19,
        CreateTreeWalker = 20,
        CreateEvent = 22,
        GetOverrideStyle = 24,
        Abort = 25,
        Load = 26,
        LoadXML = 27,
        GetElementsByClassName = 32,
        ExecCommand = 34,
        QueryCommandEnabled = 35,
        QueryCommandIndeterm = 36,
        QueryCommandState = 37,
        QueryCommandSupported = 38,
        QueryCommandValue = 39,
        QuerySelector = 40,
        QuerySelectorAll = 41,
        CreateExpression = 42,
        CreateNSResolver = 43,
        Evaluate = 44,
    };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMDocument(ExecState* exec, DOM::DocumentImpl* document);

    // Overriding one overload hides the base class's others of that name; the using line brings
    // them back, as it does for put.
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMNode::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMNode::put;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;

    JSValue getValueProperty(ExecState* exec, int token) const;
    void putValueProperty(ExecState* exec, int token, const JSValue& value, int attr);
    // Static, so the wrapper comes in as self, which must not be null: it is dereferenced without
    // a test.
    static JSValue callMethod(ExecState* exec, DOMDocument* self, int token, const List& args, int& exceptionCode);

    // Must not give null, as the token handlers turn the result straight into a reference.
    DOM::DocumentImpl* document() const;

protected:
    // Lets a derived wrapper supply its own prototype in place of the Document one.
    DOMDocument(JSObject* prototype, DOM::DocumentImpl* document);

private:
    // Needs no wrapper: exec identifies the calling page, and document is the one that receives
    // the content.
    static void load(ExecState* exec, DOM::DocumentImpl& document, const QString& url);
};

class DOMDocumentProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMDocumentProto(ExecState* exec);
    // Use this instead of the constructor, which would make a second prototype that existing
    // wrappers do not share.
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

// The window's "Document" and "XMLDocument".
class DocumentPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DocumentPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

} // namespace Sarv

#endif
