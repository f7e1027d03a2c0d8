#ifndef ORVEL_XPATH_XPATH_RESULT_IMPL_H
#define ORVEL_XPATH_XPATH_RESULT_IMPL_H

#include "xpath/xpath_expression.h"

namespace DOM {
class DocumentImpl;
}

namespace orvel {

namespace XPath {

// A parsed expression with the resolver its prefixes were checked against.
class CompiledExpression {
public:
    CompiledExpression(const DOM::DOMString& text, XPathNSResolverImpl* resolver);
    ~CompiledExpression();
    CompiledExpression(const CompiledExpression&) = delete;
    CompiledExpression& operator=(const CompiledExpression&) = delete;

    int errorCode() const { return m_errorCode; }
    // Only for an expression that parsed. Node sets come back in document order without duplicates.
    Value evaluate(DOM::NodeImpl* context, int& errorCode);

private:
    XPathNSResolverImpl* m_resolver;
    Expression* m_tree = nullptr;
    int m_errorCode = 0;
};

} // namespace XPath

// The resolver the document makes: prefixes as the node looks them up, "xml" always known.
class DefaultXPathNSResolverImpl : public XPathNSResolverImpl {
public:
    explicit DefaultXPathNSResolverImpl(DOM::NodeImpl* node);
    ~DefaultXPathNSResolverImpl() override;
    DOM::DOMString lookupNamespaceURI(const DOM::DOMString& prefix) override;
    int resolverKind() const override { return 0; }
    DOM::NodeImpl* node() const { return m_resolverNode; }

private:
    DOM::NodeImpl* m_resolverNode;
};

class XPathResultImpl : public Shared<XPathResultImpl> {
public:
    enum ResultType : quint16 {
        ANY_TYPE = 0,
        NUMBER_TYPE = 1,
        STRING_TYPE = 2,
        BOOLEAN_TYPE = 3,
        UNORDERED_NODE_ITERATOR_TYPE = 4,
        ORDERED_NODE_ITERATOR_TYPE = 5,
        UNORDERED_NODE_SNAPSHOT_TYPE = 6,
        ORDERED_NODE_SNAPSHOT_TYPE = 7,
        ANY_UNORDERED_NODE_TYPE = 8,
        FIRST_ORDERED_NODE_TYPE = 9,
    };

    // The document whose changes make an iterator invalid; may be null.
    XPathResultImpl(const XPath::Value& value, DOM::DocumentImpl* document);
    ~XPathResultImpl();

    void coerceTo(quint16 type, int& errorCode);
    quint16 resultType() const { return m_resultKind; }
    double numberValue(int& errorCode) const;
    DOM::DOMString stringValue(int& errorCode) const;
    bool booleanValue(int& errorCode) const;
    DOM::NodeImpl* singleNodeValue(int& errorCode) const;
    // Whether the document changed since the iterator was made.
    bool invalidIteratorState() const;
    quint64 snapshotLength(int& errorCode) const;
    DOM::NodeImpl* iterateNext(int& errorCode);
    DOM::NodeImpl* snapshotItem(quint64 index, int& errorCode) const;

private:
    bool check(bool allowed, int& errorCode) const;
    DOM::NodeImpl* nodeAt(quint64 index) const;

    XPath::Value m_value;
    quint64 m_iteratorIndex = 0;
    quint16 m_resultKind;
    DOM::DocumentImpl* m_document;
    quint32 m_treeVersion = 0;
};

class XPathExpressionImpl : public Shared<XPathExpressionImpl> {
public:
    XPathExpressionImpl(const DOM::DOMString& text, XPathNSResolverImpl* resolver);
    int errorCode() const { return m_compiled.errorCode(); }
    // A new result of the requested type (0 for the natural one), or null with the code set. The
    // result to reuse is accepted and ignored.
    XPathResultImpl* evaluate(DOM::NodeImpl* context, quint16 type, XPathResultImpl* reuse, int& errorCode);

private:
    XPath::CompiledExpression m_compiled;
};

} // namespace orvel

#endif
