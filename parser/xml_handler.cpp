/*
 * Builds the DOM tree from the SAX reader's events. Start events add a node below the top of the
 * open-node stack and push it, end events pop and close it, and text gathers in an open text node
 * until another event closes that. A callback that returns false ends the parse, and errorString()
 * supplies the message that comes back through fatalError(). Limits on nesting depth, entity
 * expansion and new names bound what the input can make it build. A finished script element goes
 * to the tokenizer, which may hold the source.
 */
#include "parser/xml_handler.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/document_type_impl.h"
#include "core/dom_implementation_impl.h"
#include "core/element_impl.h"
#include "core/name_id_table.h"
#include "core/named_node_map_impl.h"
#include "core/nesting_limits.h"
#include "html/html_script_element_impl.h"
#include "parser/entity_impl.h"
#include "parser/processing_instruction_impl.h"
#include "parser/xml_incremental_source.h"
#include "parser/xml_tokenizer.h"
#include "platform/zi18n/zi18n.h"

#include <QSet>
#include <QXmlNamespaceSupport>

using DOM::DOMString;
using DOM::NodeImpl;

namespace orvel {

namespace {

QString translated(const char* text)
{
    return zi18n(text);
}

// The namespace decides as well as the name: a script element in no namespace is not run.
bool isScriptElement(NodeImpl* node)
{
    if (!node->isElementNode())
        return false;
    const QString local = node->localName().string();
    if (local != QLatin1String("script"))
        return false;
    const QString ns = node->namespaceURI().string();
    return ns == QLatin1String(DOM::XHTML_NAMESPACE) || ns == QLatin1String(DOM::SVG_NAMESPACE);
}

} // namespace

XMLHandler::XMLHandler(DOM::DocumentImpl* document, OrvelView* view)
    : m_document(document)
    , m_view(view)
{
    pushOpenNode(document);
}

XMLHandler::~XMLHandler() = default;

NodeImpl* XMLHandler::popOpenNode()
{
    return m_openNodes.isEmpty() ? nullptr : m_openNodes.takeLast();
}

void XMLHandler::attach(NodeImpl* node)
{
    if (m_view && !node->attached() && m_document->pendingSheetCount() <= 0)
        node->attach();
}

// Attaching waits until here because characters() may add to the node several times; by now its
// text is complete.
void XMLHandler::closeTextNode()
{
    NodeImpl* node = topNode();
    if (node)
        attach(node);
    popOpenNode();
}

// Leaves an open CDATA section alone, as its node type differs; endCDATA() pops that one.
void XMLHandler::closeTextNodeIfOpen()
{
    NodeImpl* node = topNode();
    if (node && node->nodeType() == NodeImpl::TEXT_NODE)
        closeTextNode();
}

bool XMLHandler::openTextNode()
{
    NodeImpl* top = topNode();
    if (!top)
        return false;
    NodeImpl* text = new DOM::TextImpl(m_document, DOMString(""));
    if (top->addChild(text)) {
        pushOpenNode(text);
        return true;
    }
    delete text;
    return false;
}

// Covers a prefixed attribute that arrives without a URI. For xlink:href, the prefix xlink is
// looked up among the mappings in force and the innermost is used; an unknown prefix leaves the
// URI empty.
QString XMLHandler::resolveAttributePrefix(const QString& uri, const QString& qualifiedName) const
{
    if (!uri.isEmpty() || !qualifiedName.contains(QLatin1Char(':')))
        return uri;
    QString prefix;
    QString local;
    QXmlNamespaceSupport().splitName(qualifiedName, prefix, local);
    const auto entry = m_namespaces.constFind(prefix);
    if (entry != m_namespaces.constEnd() && !entry->isEmpty())
        return entry->top();
    return uri;
}

// Resets the counters but not the open-node stack: the document node pushed by the constructor
// must stay at its bottom.
bool XMLHandler::startDocument()
{
    m_errorLog = QLatin1String("");
    m_expansion = 0;
    m_elementDepth = 0;
    m_startDepth = 0;
    m_leftOut.clear();
    m_refusal.clear();
    m_externalSubset = false;
    return true;
}

bool XMLHandler::startPrefixMapping(const QString& prefix, const QString& uri)
{
    // A stack for each prefix lets an inner element rebind it: with p mapped to A and then to B, B
    // counts until its mapping ends and A shows again.
    m_namespaces[prefix].push(uri);
    return true;
}

bool XMLHandler::endPrefixMapping(const QString& prefix)
{
    auto entry = m_namespaces.find(prefix);
    if (entry == m_namespaces.end())
        return false;
    entry->pop();
    if (entry->isEmpty())
        m_namespaces.erase(entry);
    return true;
}

bool XMLHandler::refuse(const QString& message)
{
    // Stored before false is returned, because the reader then asks errorString() for the text of
    // the error.
    m_refusal = message;
    return false;
}

bool XMLHandler::noteEntityReference(const QString& name)
{
    // A small entity referenced many times can grow a few kilobytes of input into gigabytes, and
    // the reader builds such text before it hands any of it over: the references are counted as
    // the reader takes them.
    const auto length = m_entityLengths.constFind(name);
    if (length == m_entityLengths.constEnd())
        return true;
    // Below 524,288 received characters the floor of 8,388,608 is the larger bound. With an entity
    // of 10,000 characters, 838 references make 8,380,000 and pass; the next makes 8,390,000 and
    // is refused.
    m_expansion += length.value();
    const qint64 received = m_source ? m_source->totalReceived() : 0;
    if (m_expansion <= qMax(maxExpansionFloor, maxExpansionFactor * received))
        return true;
    refuse(translated("entity references expand beyond the allowed size"));
    return false;
}

namespace {

// Whether the tables take the qualified name's local part for the document being parsed; once its
// name budget is spent, attributes with new names are left out instead of sharing one reserved id.
bool nameAdmitted(const QString& qualifiedName)
{
    // For xlink:href the colon is at 5, so href is left; without a colon indexOf() gives -1 and
    // the whole name is kept.
    const QString local = qualifiedName.mid(qualifiedName.indexOf(QLatin1Char(':')) + 1);
    DOM::NameIdTable* names = DOM::nameTable(DOM::NameTableKind::LocalName);
    // Added only to learn whether the table grants an id; the reference is given back at once.
    const quint16 id = names->addName(DOMString(local), DOM::NameIdTable::Exact);
    names->derefId(id);
    return id != DOM::NameIdTable::noId;
}

} // namespace

bool XMLHandler::startElement(
    const QString& namespaceURI, const QString&, const QString& qName, const QXmlAttributes& attributes)
{
    closeTextNodeIfOpen();
    // The reader recurses for every level: stop well before that could exhaust the stack.
    if (m_elementDepth >= orvel::maxTreeDepth)
        return refuse(translated("elements nested deeper than %1 levels").arg(orvel::maxTreeDepth));

    const QString ns = namespaceURI.isNull() ? QLatin1String("") : namespaceURI;
    DOM::ElementImpl* element = m_document->createElementNS(DOMString(ns), DOMString(qName), nullptr);
    if (!element)
        return false;
    // Counts this tag even if its element is left out, so that endElement() can match it. With a,
    // x and b nested and x refused, the depths are 1, 2 and 3, m_leftOut holds 2, and b goes into
    // a.
    ++m_startDepth;
    if (DOM::localNamePart(element->id()) == DOM::NameIdTable::noId) {
        delete element;
        m_leftOut.append(m_startDepth);
        return true;
    }
    // The XML tokenizer runs the scripts of the document; the element must not load or run them itself.
    if (auto* script = dynamic_cast<DOM::HTMLScriptElementImpl*>(element))
        script->setParserMade();
    // Setting attributes takes and drops references; the new element must outlive them.
    element->ref();
    QSet<QString> seen;
    for (int i = 0; i < attributes.count(); ++i) {
        const QString qualified = attributes.qName(i);
        // The reader lets a second attribute of one name through; the first would be lost to it.
        if (seen.contains(qualified)) {
            element->deref();
            return refuse(translated("duplicate attribute"));
        }
        seen.insert(qualified);
        if (m_document->nameBudget().exhausted() && !nameAdmitted(qualified))
            continue;
        const QString uri = resolveAttributePrefix(attributes.uri(i), qualified);
        int code = 0;
        element->setAttributeNS(DOMString(uri), DOMString(qualified), DOMString(attributes.value(i)), code);
        if (code) {
            element->deref();
            return false;
        }
    }
    // Gives the reference back without deleting, since no parent holds the element yet and the
    // count may reach zero here.
    element->derefWithoutDeleting();
    // If the innermost open node refuses the element, its ancestors are tried in turn. The stack
    // is not unwound, so the end tag still pops this element.
    for (NodeImpl* node = topNode(); node; node = node->parentNode()) {
        if (node->addChild(element)) {
            attach(element);
            pushOpenNode(element);
            ++m_elementDepth;
            return true;
        }
    }
    delete element;
    return false;
}

bool XMLHandler::endElement(const QString&, const QString&, const QString&)
{
    closeTextNodeIfOpen();
    // The value before the decrement is the depth startElement() gave this element. If that depth
    // was left out, nothing was pushed, so nothing may be popped.
    const int depth = m_startDepth--;
    if (!m_leftOut.isEmpty() && m_leftOut.last() == depth) {
        m_leftOut.removeLast();
        return true;
    }
    NodeImpl* node = popOpenNode();
    if (!node)
        return false;
    if (node->isElementNode())
        --m_elementDepth;
    node->close();
    // Implicit nodes left on top are closed along with the element, up to the first node that is
    // not implicit.
    while (NodeImpl* top = topNode()) {
        if (!top->flag(NodeImpl::ImplicitFlag))
            break;
        popOpenNode();
        top->close();
    }
    // Comes last, with the element closed and off the stack, because an inline script's code is
    // read from its finished children.
    if (m_tokenizer && isScriptElement(node))
        m_tokenizer->runScriptElement(static_cast<DOM::ElementImpl*>(node));
    return true;
}

bool XMLHandler::characters(const QString& text)
{
    NodeImpl* top = topNode();
    if (!top)
        return false;
    const unsigned short type = top->nodeType();
    if (type != NodeImpl::TEXT_NODE && type != NodeImpl::CDATA_SECTION_NODE) {
        // Where the open node takes no text, white space is dropped and the parse goes on, but
        // other text ends it.
        if (!openTextNode())
            return text.trimmed().isEmpty();
    }
    int code = 0;
    // The top is a text or CDATA node by now, which the cast relies on. Calls with ab and then cd
    // leave one node holding abcd.
    static_cast<DOM::CharacterDataImpl*>(topNode())->appendData(DOMString(text), code);
    return !code;
}

bool XMLHandler::processingInstruction(const QString& target, const QString& data)
{
    closeTextNodeIfOpen();
    if (target == QLatin1String("xml"))
        return true;
    DOM::ProcessingInstructionImpl* instruction
        = m_document->createProcessingInstruction(DOMString(target), DOMString(data));
    NodeImpl* top = topNode();
    // A refused instruction is outside the tree, so its sheet would never apply; deleting it
    // drops its request and gives back the pending sheet it counted.
    const bool accepted = top && top->addChild(instruction);
    instruction->checkStyleSheet();
    if (!accepted)
        delete instruction;
    return true;
}

QString XMLHandler::errorString() const
{
    if (!m_refusal.isEmpty())
        return m_refusal;
    return translated("the document is not in the correct file format");
}

// With a reported column of 12 and two idle answers on the line, the column becomes 10. Line -1
// means that no position is known, and the column is then kept as given.
bool XMLHandler::fatalError(const QXmlParseException& exception)
{
    int column = exception.columnNumber();
    // Where the data arrived in pieces, the column is the same as for one piece.
    if (m_source && exception.lineNumber() != -1)
        column = qMax(1, column - m_source->idleAnswersOnLine());
    m_errorLog += translated("fatal parsing error: %1 in line %2, column %3")
                      .arg(exception.message())
                      .arg(exception.lineNumber())
                      .arg(column);
    m_errorLine = exception.lineNumber();
    m_errorColumn = column;
    return false;
}

bool XMLHandler::skippedEntity(const QString& name)
{
    Q_UNUSED(name);
    if (m_externalSubset)
        return true;
    return refuse(translated("undefined entity"));
}

bool XMLHandler::startDTD(const QString& name, const QString& publicId, const QString& systemId)
{
    m_externalSubset = !publicId.isEmpty() || !systemId.isEmpty();
    int code = 0;
    DOM::DocumentTypeImpl* doctype = m_document->implementation()->createDocumentType(
        DOMString(name), DOMString(publicId), DOMString(systemId), code);
    if (doctype) {
        doctype->setDocument(m_document);
        // Refused (a second document type the reader lets through): nobody else holds it.
        doctype->ref();
        m_document->appendChild(doctype, code);
        doctype->deref();
    }
    return !code;
}

bool XMLHandler::endDTD()
{
    return true;
}

// The section gets its own node on the stack, so that characters() appends to it instead of
// opening a text node.
bool XMLHandler::startCDATA()
{
    closeTextNodeIfOpen();
    int code = 0;
    DOM::CDATASectionImpl* section = m_document->createCDATASection(DOMString(""), &code);
    NodeImpl* top = topNode();
    if (code || !section || !top || !top->addChild(section)) {
        delete section;
        return false;
    }
    attach(section);
    pushOpenNode(section);
    return true;
}

bool XMLHandler::endCDATA()
{
    // Takes the section off, then answers whether an open node remains below it for further
    // content.
    popOpenNode();
    return topNode();
}

bool XMLHandler::comment(const QString& text)
{
    closeTextNodeIfOpen();
    DOM::CommentImpl* node = m_document->createComment(DOMString(text));
    NodeImpl* top = topNode();
    // A comment that finds no place in the tree is dropped without ending the parse.
    if (!top || !top->addChild(node))
        delete node;
    return true;
}

bool XMLHandler::internalEntityDecl(const QString& name, const QString& value)
{
    // noteEntityReference() charges this length for each reference; a name not recorded here adds
    // nothing to the total.
    m_entityLengths.insert(name, value.size());
    DOM::EntityImpl* entity = new DOM::EntityImpl(m_document, DOMString(name));
    entity->addChild(new DOM::TextImpl(m_document, DOMString(value)));
    DOM::DocumentTypeImpl* doctype = m_document->doctype();
    if (doctype)
        doctype->entities()->addNode(entity);
    // Owned by the map from here; without a document type it has no owner.
    entity->ref();
    entity->deref();
    return true;
}

// Nothing is kept of this declaration, but the answer must be true, as false would end the parse.
// The same goes for the handlers below.
bool XMLHandler::attributeDecl(const QString&, const QString&, const QString&, const QString&, const QString&)
{
    return true;
}

bool XMLHandler::externalEntityDecl(const QString&, const QString&, const QString&)
{
    return true;
}

bool XMLHandler::notationDecl(const QString&, const QString&, const QString&)
{
    return true;
}

bool XMLHandler::unparsedEntityDecl(const QString&, const QString&, const QString&, const QString&)
{
    return true;
}

} // namespace orvel
