/*
 * Compiles XPath text, evaluates it against a context node and wraps the value in a result object
 * that scripts can read. XPathExpressionImpl owns a CompiledExpression, which parses once and can
 * then be evaluated many times, each time in an evaluation scope of its own. The value goes into a
 * new XPathResultImpl, which coerceTo turns into the requested type. From then on the result type
 * decides which accessors answer and which set a type error. Errors travel as integer codes
 * through reference parameters, with 0 for success.
 */
#include "xpath/xpath_result_impl.h"

#include "core/document_impl.h"
#include "core/name_id_table.h"
#include "core/node_list_impl.h"
#include "dom-api/dom_exception.h"
#include "xpath/xpath_nodes.h"
#include "xpath/xpath_parser.h"

namespace orvel {

namespace {

// The code for a context node of a kind that isUsableContextNode refuses.
constexpr int notSupported = 9;

int typeError()
{
    return DOM::XPathException::toCode(DOM::XPathException::TYPE_ERR);
}

DOM::DocumentImpl* documentOf(DOM::NodeImpl* node)
{
    if (!node)
        return nullptr;
    return node->isDocumentNode() ? static_cast<DOM::DocumentImpl*>(node) : node->document();
}

} // namespace

namespace XPath {

// The parser takes its resolver from the innermost evaluation state, so the scope has to be opened
// and the resolver stored before the parse. The reference taken here lasts until the destructor,
// because later evaluations look up prefixes again.
CompiledExpression::CompiledExpression(const DOM::DOMString& text, XPathNSResolverImpl* resolver)
    : m_resolver(resolver)
{
    if (m_resolver)
        m_resolver->ref();
    EvaluationScope scope;
    evaluationState().resolver = m_resolver;
    m_tree = parseExpressionText(text, m_errorCode);
}

CompiledExpression::~CompiledExpression()
{
    delete m_tree;
    if (m_resolver)
        m_resolver->deref();
}

// Steps and predicates record their errors in the evaluation state, not in the value, so the code
// is read only after the tree has run. It overwrites whatever the caller had in errorCode.
Value CompiledExpression::evaluate(DOM::NodeImpl* context, int& errorCode)
{
    EvaluationScope scope;
    EvaluationState& state = evaluationState();
    state.contextNode = context;
    state.resolver = m_resolver;
    Value value = m_tree ? m_tree->currentValue() : Value();
    errorCode = state.errorCode;
    // Steps hand over nodes in axis order, which runs backwards for axes such as ancestor; sorting
    // here is what lets nodeAt(0) serve as the first node in document order.
    if (value.isNodeSet())
        value.asNodeSet()->normalize(DOM::StaticNodeListImpl::DocumentOrder);
    return value;
}

} // namespace XPath

// The node must not be null. The reference keeps it alive as long as the resolver, so a lookup
// made long after the parse still has a node to ask.
DefaultXPathNSResolverImpl::DefaultXPathNSResolverImpl(DOM::NodeImpl* node)
    : m_resolverNode(node)
{
    m_resolverNode->ref();
}

DefaultXPathNSResolverImpl::~DefaultXPathNSResolverImpl()
{
    m_resolverNode->deref();
}

DOM::DOMString DefaultXPathNSResolverImpl::lookupNamespaceURI(const DOM::DOMString& prefix)
{
    if (prefix.string() == QLatin1String("xml"))
        return DOM::DOMString(DOM::XML_NAMESPACE);
    return m_resolverNode->lookupNamespaceURI(prefix);
}

// The type starts as the natural one for the value. m_resultKind has no default, so a new value
// kind needs a case in this switch.
XPathResultImpl::XPathResultImpl(const XPath::Value& value, DOM::DocumentImpl* document)
    : m_value(value)
    , m_document(document)
{
    switch (value.kind()) {
    case XPath::ValueKind::NodeSet:
        m_resultKind = UNORDERED_NODE_ITERATOR_TYPE;
        break;
    case XPath::ValueKind::Boolean:
        m_resultKind = BOOLEAN_TYPE;
        break;
    case XPath::ValueKind::Number:
        m_resultKind = NUMBER_TYPE;
        break;
    case XPath::ValueKind::String:
        m_resultKind = STRING_TYPE;
        break;
    }
    // The tree version is noted at creation, and invalidIteratorState compares against it later.
    // Without a document an iterator never becomes invalid.
    if (m_document) {
        m_document->ref();
        m_treeVersion = m_document->treeVersion(0);
    }
}

XPathResultImpl::~XPathResultImpl()
{
    if (m_document)
        m_document->deref();
}

// A failed conversion leaves value and type as they were. The three simple types replace the
// value, so a node set turned into a number is gone and cannot become an iterator afterwards.
void XPathResultImpl::coerceTo(quint16 type, int& errorCode)
{
    if (type > FIRST_ORDERED_NODE_TYPE) {
        errorCode = typeError();
        return;
    }
    switch (type) {
    case ANY_TYPE:
        return;
    case NUMBER_TYPE:
        m_value = XPath::Value(m_value.asNumber());
        break;
    case STRING_TYPE:
        m_value = XPath::Value(m_value.asString());
        break;
    case BOOLEAN_TYPE:
        m_value = XPath::Value(m_value.asBoolean());
        break;
    // Types 4 to 9 are all views of a node set: the value stays and only the type changes. This
    // check is why the snapshot accessors can rely on having a set.
    default:
        if (!m_value.isNodeSet()) {
            errorCode = typeError();
            return;
        }
        break;
    }
    m_resultKind = type;
}

// Writes errorCode only on refusal, so the caller must have set it to 0 beforehand.
bool XPathResultImpl::check(bool allowed, int& errorCode) const
{
    if (!allowed)
        errorCode = typeError();
    return allowed;
}

// An index past the end and a value that is no node set both give null.
DOM::NodeImpl* XPathResultImpl::nodeAt(quint64 index) const
{
    const DOM::StaticNodeListImpl* list = m_value.isNodeSet() ? m_value.asNodeSet() : nullptr;
    return list && index < list->length() ? list->item(index) : nullptr;
}

double XPathResultImpl::numberValue(int& errorCode) const
{
    return check(m_resultKind == NUMBER_TYPE, errorCode) ? m_value.asNumber() : 0;
}

DOM::DOMString XPathResultImpl::stringValue(int& errorCode) const
{
    return check(m_resultKind == STRING_TYPE, errorCode) ? m_value.asString() : DOM::DOMString();
}

bool XPathResultImpl::booleanValue(int& errorCode) const
{
    return check(m_resultKind == BOOLEAN_TYPE, errorCode) && m_value.asBoolean();
}

DOM::NodeImpl* XPathResultImpl::singleNodeValue(int& errorCode) const
{
    if (!check(m_resultKind == ANY_UNORDERED_NODE_TYPE || m_resultKind == FIRST_ORDERED_NODE_TYPE, errorCode))
        return nullptr;
    return nodeAt(0);
}

bool XPathResultImpl::invalidIteratorState() const
{
    if (m_resultKind != UNORDERED_NODE_ITERATOR_TYPE && m_resultKind != ORDERED_NODE_ITERATOR_TYPE)
        return false;
    return m_document && m_document->treeVersion(0) != m_treeVersion;
}

quint64 XPathResultImpl::snapshotLength(int& errorCode) const
{
    if (!check(m_resultKind == UNORDERED_NODE_SNAPSHOT_TYPE || m_resultKind == ORDERED_NODE_SNAPSHOT_TYPE, errorCode))
        return 0;
    return m_value.asNodeSet()->length();
}

DOM::NodeImpl* XPathResultImpl::iterateNext(int& errorCode)
{
    if (!check(m_resultKind == UNORDERED_NODE_ITERATOR_TYPE || m_resultKind == ORDERED_NODE_ITERATOR_TYPE, errorCode))
        return nullptr;
    DOM::NodeImpl* node = nodeAt(m_iteratorIndex);
    // The index stops at the end: with two nodes it goes 0, 1, 2 and stays at 2, so further calls
    // keep returning null.
    if (node)
        ++m_iteratorIndex;
    return node;
}

DOM::NodeImpl* XPathResultImpl::snapshotItem(quint64 index, int& errorCode) const
{
    if (!check(m_resultKind == UNORDERED_NODE_SNAPSHOT_TYPE || m_resultKind == ORDERED_NODE_SNAPSHOT_TYPE, errorCode))
        return nullptr;
    return nodeAt(index);
}

XPathExpressionImpl::XPathExpressionImpl(const DOM::DOMString& text, XPathNSResolverImpl* resolver)
    : m_compiled(text, resolver)
{
}

XPathResultImpl* XPathExpressionImpl::evaluate(DOM::NodeImpl* context, quint16 type, XPathResultImpl*, int& errorCode)
{
    if (!XPath::isUsableContextNode(context)) {
        errorCode = notSupported;
        return nullptr;
    }
    int code = 0;
    const XPath::Value value = m_compiled.evaluate(context, code);
    auto* result = new XPathResultImpl(code ? XPath::Value() : value, documentOf(context));
    errorCode = code;
    // coerceTo never clears a code, so an evaluation error already in errorCode also ends in the
    // null return below.
    if (type != XPathResultImpl::ANY_TYPE) {
        result->coerceTo(type, errorCode);
        if (errorCode) {
            delete result;
            return nullptr;
        }
    }
    return result;
}

} // namespace orvel
