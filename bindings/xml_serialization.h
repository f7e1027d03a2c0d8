#ifndef ORVEL_BINDINGS_XML_SERIALIZATION_H
#define ORVEL_BINDINGS_XML_SERIALIZATION_H

// XMLSerializer and DOMParser: markup text out of a node, and an XML document (belonging to no view) out of
// markup text. The window hands out a new constructor object on every read; the parser's constructor keeps
// the document it was made for, whose DOM implementation makes the parsed documents.

#include "bindings/dom_object.h"

#include <QPointer>
#include <QUrl>

namespace DOM {
class DocumentImpl;
}

namespace Sarv {

class XMLSerializer : public DOMObject {
public:
    enum { SerializeToString = 0 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    explicit XMLSerializer(ExecState* exec);

    bool toBoolean(ExecState*) const override { return true; }

    static JSValue callMethod(ExecState* exec, XMLSerializer* self, int token, const List& args, int& exceptionCode);
};

using XMLSerializerProtoFunc = DOMMethod<XMLSerializer>;

class XMLSerializerProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    explicit XMLSerializerProto(ExecState* exec);
    static JSObject* self(ExecState* exec);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class XMLSerializerConstructorImp : public DOMObject {
public:
    explicit XMLSerializerConstructorImp(ExecState* exec);

    bool implementsConstruct() const override { return true; }
    JSObject* construct(ExecState* exec, const List& args) override;
};

class DOMParser : public DOMObject {
public:
    enum { ParseFromString = 0 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMParser(ExecState* exec, DOM::DocumentImpl* ownerDocument);

    bool toBoolean(ExecState*) const override { return true; }
    // Null once that document is gone.
    DOM::DocumentImpl* ownerDocument() const;

    static JSValue callMethod(ExecState* exec, DOMParser* self, int token, const List& args, int& exceptionCode);

private:
    QPointer<DOM::DocumentImpl> m_ownerDocument;
};

using DOMParserProtoFunc = DOMMethod<DOMParser>;

class DOMParserProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    explicit DOMParserProto(ExecState* exec);
    static JSObject* self(ExecState* exec);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class DOMParserConstructorImp : public DOMObject {
public:
    DOMParserConstructorImp(ExecState* exec, DOM::DocumentImpl* document);
    ~DOMParserConstructorImp() override;

    bool implementsConstruct() const override { return true; }
    JSObject* construct(ExecState* exec, const List& args) override;

private:
    DOM::DocumentImpl* m_document;
};

// Whether type names one of the three XML types that both the parser and a request's responseXML read:
// "text/xml", "application/xml" and "application/xhtml+xml", compared exactly.
bool isXMLMimeType(const QString& type);

// A new document of no view, made through owner's DOM implementation, with text parsed into it by the XML
// tokenizer and url as its address; null when no document can be made. The caller gets it unreferenced.
DOM::DocumentImpl* parseXMLDocument(DOM::DocumentImpl* owner, const QString& text, const QUrl& url = QUrl());

} // namespace Sarv

#endif
