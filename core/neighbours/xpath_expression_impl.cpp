/*
 * Passes XPath work to one shared engine pointer: an expression is compiled when constructed, and
 * evaluation hands over the same text and resolver again, as only the exception code is kept.
 */
#include "core/neighbours/xpath_expression_impl.h"

#include "core/node_impl.h"

namespace orvel {

namespace {

constexpr int NotSupported = 9;

XPathEngine* s_engine = nullptr;

} // namespace

XPathEngine* xpathEngine()
{
    return s_engine;
}

void setXPathEngine(XPathEngine* engine)
{
    s_engine = engine;
}

DefaultXPathNSResolverImpl::DefaultXPathNSResolverImpl(DOM::NodeImpl* node)
    : m_node(node)
{
    // The node must not be null.
    m_node->ref();
}

DefaultXPathNSResolverImpl::~DefaultXPathNSResolverImpl()
{
    m_node->deref();
}

DOM::DOMString DefaultXPathNSResolverImpl::lookupNamespaceURI(const DOM::DOMString& prefix)
{
    return m_node->lookupNamespaceURI(prefix);
}

// The resolver is held as a bare pointer, so it must outlive the last evaluation.
XPathExpressionImpl::XPathExpressionImpl(const DOM::DOMString& expression, XPathNSResolverImpl* resolver)
    : m_expression(expression)
    , m_resolver(resolver)
    , m_exceptionCode(s_engine ? s_engine->compile(expression, resolver) : NotSupported)
{
}

XPathResultImpl* XPathExpressionImpl::evaluate(
    DOM::NodeImpl* contextNode, unsigned short type, XPathResultImpl*, int& exceptionCode)
{
    // A failed compile is final: built without an engine, the expression reports 9 even if one is
    // installed later.
    exceptionCode = m_exceptionCode;
    if (exceptionCode || !s_engine)
        return nullptr;
    return s_engine->evaluate(m_expression, m_resolver, contextNode, type, exceptionCode);
}

} // namespace orvel
