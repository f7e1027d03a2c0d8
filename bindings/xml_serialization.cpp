/*
 * Lets scripts turn a node into markup text and XML text into a document. Constructor objects make
 * the serializer and parser objects, whose methods come from prototype tables and are dispatched
 * by token through the static callMethod functions. Parsing goes through parseXMLDocument, which
 * returns a document the caller must reference before using it further. A parser watches its owner
 * document weakly, while the constructor that made the parser holds a counted reference to that
 * document.
 */
#include "bindings/xml_serialization.h"

#include "bindings/dom_node.h"
#include "core/document_impl.h"
#include "core/dom_implementation_impl.h"
#include "core/node_impl.h"
#include "core/node_markup.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"

#include "dom_parser_proto.table.h"
#include "xml_serializer_proto.table.h"

namespace Sarv {

const ClassInfo XMLSerializer::info = {"XMLSerializer", nullptr, nullptr, nullptr};
const ClassInfo XMLSerializerProto::info = {"XMLSerializer", nullptr, &XMLSerializerProtoTable, nullptr};
const ClassInfo DOMParser::info = {"DOMParser", nullptr, nullptr, nullptr};
const ClassInfo DOMParserProto::info = {"DOMParser", nullptr, &DOMParserProtoTable, nullptr};

// The comparison is case-sensitive and takes no parameters: "text/xml" matches, while "Text/XML"
// and "text/xml; charset=utf-8" do not. Callers strip surrounding blanks themselves.
bool isXMLMimeType(const QString& type)
{
    return type == QLatin1String("text/xml") || type == QLatin1String("application/xml")
        || type == QLatin1String("application/xhtml+xml");
}

DOM::DocumentImpl* parseXMLDocument(DOM::DocumentImpl* owner, const QString& text, const QUrl& url)
{
    // A plain document of no view: its tokenizer is the XML one, and it never reaches a renderer.
    DOM::DocumentImpl* document = nullptr;
    if (owner) {
        int exceptionCode = 0;
        // No names or doctype are passed in, so the content comes from the text written below.
        document = owner->implementation()->createDocument(
            DOM::DOMString(), DOM::DOMString(), nullptr, nullptr, exceptionCode);
    } else {
        document = DOM::DOMImplementationImpl::createDocumentForView(nullptr);
    }
    if (!document)
        return nullptr;
    // This reference spans the parse, so that a balanced ref and deref made while parsing cannot
    // bring the count to zero and delete the document.
    document->ref();
    document->open(true);
    // The address is set before any text is written, so it is in place while the text is parsed.
    // An empty url leaves the document's own address alone.
    if (!url.isEmpty())
        document->setURL(url);
    document->write(text);
    document->finishParsing();
    document->close();
    // Gives back the reference taken above without destroying the document, even if the count
    // falls to zero.
    document->derefWithoutDeleting();
    return document;
}

// ---- XMLSerializer ----

XMLSerializer::XMLSerializer(ExecState* exec)
    : DOMObject(JSValue(XMLSerializerProto::self(exec)))
{
}

// Anything but exactly one argument that leads to a node yields undefined without an error being
// raised here. Only a failure while the markup is built throws.
JSValue XMLSerializer::callMethod(ExecState* exec, XMLSerializer*, int token, const List& args, int&)
{
    if (token != SerializeToString || args.size() != 1)
        return jsUndefined();
    JSObject* object = args[0].toObject(exec);
    if (!object)
        return jsUndefined();
    DOM::NodeImpl* node = toNode(JSValue(object));
    if (!node)
        return jsUndefined();
    int exceptionCode = 0;
    const DOM::DOMString markup = DOM::markupText(node, exceptionCode);
    // The DOM code is replaced by a general script error, so the script does not see the code
    // itself.
    if (exceptionCode) {
        throwError(exec, GeneralError, UString("Exception serializing document"));
        return jsUndefined();
    }
    return jsStringOrNull(markup);
}

XMLSerializerProto::XMLSerializerProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* XMLSerializerProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("XMLSerializer.prototype");
    return cacheGlobalObject<XMLSerializerProto>(exec, name);
}

bool XMLSerializerProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<XMLSerializerProtoFunc, DOMObject>(exec, &XMLSerializerProtoTable, this, name, slot);
}

XMLSerializerConstructorImp::XMLSerializerConstructorImp(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)), ObjectFace::ExoticCallable)
{
}

JSObject* XMLSerializerConstructorImp::construct(ExecState* exec, const List&)
{
    return new XMLSerializer(exec);
}

// ---- DOMParser ----

DOMParser::DOMParser(ExecState* exec, DOM::DocumentImpl* ownerDocument)
    : DOMObject(JSValue(DOMParserProto::self(exec)))
    , m_ownerDocument(ownerDocument)
{
}

// Reads the weak pointer, which turns null when the document is destroyed, so callers must test
// the result each time.
DOM::DocumentImpl* DOMParser::ownerDocument() const
{
    return m_ownerDocument;
}

JSValue DOMParser::callMethod(ExecState* exec, DOMParser* self, int token, const List& args, int&)
{
    if (token != ParseFromString || args.size() != 2)
        return jsUndefined();
    // Both conversions can run script, so the exception check follows them and comes before any
    // document is made. The type is trimmed: " text/xml " is accepted, while "text/html" returns
    // undefined.
    const QString source = args[0].toString(exec).qstring();
    const QString type = args[1].toString(exec).qstring().trimmed();
    if (exec->hadException() || !isXMLMimeType(type))
        return jsUndefined();
    // The owner only lends its DOM implementation; without it the document is made all the same.
    DOM::DocumentImpl* document = parseXMLDocument(self->ownerDocument(), source);
    if (!document)
        return jsUndefined();
    // The document arrives unreferenced. Holding it here keeps it alive while its wrapper is made;
    // after the deref it lives on only through references taken by others.
    document->ref();
    const JSValue wrapper = getDOMNode(exec, document);
    document->deref();
    return wrapper;
}

DOMParserProto::DOMParserProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* DOMParserProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMParser.prototype");
    return cacheGlobalObject<DOMParserProto>(exec, name);
}

bool DOMParserProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMParserProtoFunc, DOMObject>(exec, &DOMParserProtoTable, this, name, slot);
}

DOMParserConstructorImp::DOMParserConstructorImp(ExecState* exec, DOM::DocumentImpl* document)
    : DOMObject(JSValue(ObjectPrototype::self(exec)), ObjectFace::ExoticCallable)
    , m_document(document)
{
    // Counted, because the constructor may be kept by a script and used after everything else has
    // let go of the document. The destructor gives the reference back.
    if (m_document)
        m_document->ref();
}

DOMParserConstructorImp::~DOMParserConstructorImp()
{
    if (m_document)
        m_document->deref();
}

// Arguments are ignored. The new parser gets the document as a weak pointer, so a parser that
// outlives this constructor does not keep the document alive.
JSObject* DOMParserConstructorImp::construct(ExecState* exec, const List&)
{
    return new DOMParser(exec, m_document);
}

} // namespace Sarv
