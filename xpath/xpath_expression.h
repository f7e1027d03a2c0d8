#ifndef ORVEL_XPATH_XPATH_EXPRESSION_H
#define ORVEL_XPATH_XPATH_EXPRESSION_H

#include "core/shared.h"
#include "xpath/xpath_value.h"

#include <QHash>
#include <QVector>

namespace orvel {

// Answers the namespace URI of a prefix for name tests; the null string for an unknown prefix.
class XPathNSResolverImpl : public Shared<XPathNSResolverImpl> {
public:
    virtual DOM::DOMString lookupNamespaceURI(const DOM::DOMString& prefix) = 0;
    // 0 for the document's own resolver, 1 for one a script supplies.
    virtual int resolverKind() const = 0;
    virtual ~XPathNSResolverImpl() = default;
};

namespace XPath {

// Node, position and size an expression is evaluated against, the variables, the namespace
// resolver of the expression at work and the first error recorded.
struct EvaluationState {
    DOM::NodeImpl* contextNode = nullptr;
    quint64 contextSize = 1;
    quint64 contextPosition = 1;
    QHash<QString, DOM::DOMString> variables; // by name as written, prefix included
    int errorCode = 0;
    XPathNSResolverImpl* resolver = nullptr;
};

// The state of the innermost compilation or evaluation. Each one pushes a state of its own
// (EvaluationScope), so a namespace resolver that compiles or evaluates XPath itself cannot disturb
// the run it interrupts; outside any run this is a state of its own, for direct use of the tree.
EvaluationState& evaluationState();

class EvaluationScope {
public:
    EvaluationScope();
    ~EvaluationScope();
    EvaluationScope(const EvaluationScope&) = delete;
    EvaluationScope& operator=(const EvaluationScope&) = delete;

private:
    EvaluationState m_state;
};

// The first error of a run wins: both leave a code already recorded alone.
void reportInvalidExpression();
void reportNamespaceError();

class Expression {
public:
    Expression() = default;
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;
    virtual ~Expression();

    virtual Value currentValue();
    virtual bool isContextFree();
    virtual QString debugText() const = 0;
    virtual Value computeValue() = 0;

    void appendOperand(Expression* operand) { m_operands.append(operand); }
    Expression* operand(int index) const { return m_operands.at(index); }
    int operandCount() const { return m_operands.size(); }
    // Replaces context-free subtrees by their values; nothing in compilation or evaluation runs it.
    void foldConstants();

protected:
    QVector<Expression*> m_operands;
    Value* m_constantValue = nullptr;
};

// A call of the function library: the arguments are the operands, in call order.
class Function : public Expression {
public:
    void takeArguments(QVector<Expression*>& arguments);
    void setFunctionName(const DOM::DOMString& name) { m_functionName = name; }
    DOM::DOMString functionName() const { return m_functionName; }
    Expression* argument(int index) const { return operand(index); }
    int argumentCount() const { return operandCount(); }
    QString debugText() const override;

private:
    DOM::DOMString m_functionName;
};

// A function of one node: its argument's first node in document order, or the context node.
class NodeFunction : public Function {
public:
    Value computeValue() override;
    virtual Value valueForNode(DOM::NodeImpl* node) = 0;
};

} // namespace XPath
} // namespace orvel

#endif
