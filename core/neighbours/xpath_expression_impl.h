#ifndef ORVEL_CORE_NEIGHBOURS_XPATH_EXPRESSION_IMPL_H
#define ORVEL_CORE_NEIGHBOURS_XPATH_EXPRESSION_IMPL_H

#include "core/dom_string.h"

// What the document hands out of XPath: compiled expressions, namespace resolvers and results. The
// XPath subsystem owns these classes; until it lands they compile and evaluate through the engine
// installed below, and with none installed every expression fails to compile as not supported.

namespace DOM {
class NodeImpl;
}

namespace orvel {

class XPathNSResolverImpl {
public:
    virtual ~XPathNSResolverImpl() = default;
    virtual DOM::DOMString lookupNamespaceURI(const DOM::DOMString& prefix) = 0;
};

// Resolves prefixes the way the node itself looks them up; keeps the node alive.
class DefaultXPathNSResolverImpl : public XPathNSResolverImpl {
public:
    explicit DefaultXPathNSResolverImpl(DOM::NodeImpl* node);
    ~DefaultXPathNSResolverImpl() override;
    DOM::DOMString lookupNamespaceURI(const DOM::DOMString& prefix) override;
    DOM::NodeImpl* node() const { return m_node; }

private:
    DOM::NodeImpl* m_node;
};

class XPathResultImpl {
public:
    explicit XPathResultImpl(unsigned short type)
        : m_type(type)
    {
    }
    virtual ~XPathResultImpl() = default;
    unsigned short resultType() const { return m_type; }

private:
    unsigned short m_type;
};

// Compiles at construction; the compile error, if any, is kept as an exception code.
class XPathExpressionImpl {
public:
    XPathExpressionImpl(const DOM::DOMString& expression, XPathNSResolverImpl* resolver);
    int exceptionCode() const { return m_exceptionCode; }
    // A new result of the type at the context node; the result to reuse is not reused.
    XPathResultImpl* evaluate(
        DOM::NodeImpl* contextNode, unsigned short type, XPathResultImpl* reuse, int& exceptionCode);

private:
    DOM::DOMString m_expression;
    XPathNSResolverImpl* m_resolver;
    int m_exceptionCode = 0;
};

class XPathEngine {
public:
    virtual ~XPathEngine() = default;
    // 0 when the text compiles, else its exception code.
    virtual int compile(const DOM::DOMString& expression, XPathNSResolverImpl* resolver) = 0;
    virtual XPathResultImpl* evaluate(const DOM::DOMString& expression, XPathNSResolverImpl* resolver,
        DOM::NodeImpl* contextNode, unsigned short type, int& exceptionCode)
        = 0;
};

// The installed engine, or null; the caller keeps ownership.
XPathEngine* xpathEngine();
void setXPathEngine(XPathEngine* engine);

} // namespace orvel

#endif
