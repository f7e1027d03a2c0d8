/*
 * Keeps the state that an XPath run works against and the base behaviour of its expression tree.
 * Scopes push their state on a shared stack, and error reporting and context-dependent expressions
 * reach the innermost one through evaluationState(). Values are asked for with currentValue(),
 * which calls the subclass's computeValue() unless a folded constant stands in.
 */
#include "xpath/xpath_expression.h"

#include "core/node_list_impl.h"
#include "dom-api/dom_exception.h"

namespace orvel {
namespace XPath {

namespace {

constexpr int namespaceErrorCode = 14;

EvaluationState& baseState()
{
    static EvaluationState state;
    return state;
}

QVector<EvaluationState*>& stateStack()
{
    static QVector<EvaluationState*> stack;
    return stack;
}

} // namespace

EvaluationState& evaluationState()
{
    QVector<EvaluationState*>& stack = stateStack();
    return stack.isEmpty() ? baseState() : *stack.last();
}

// The stack holds a bare pointer to the member, so scopes must end in the reverse order of their
// creation.
EvaluationScope::EvaluationScope()
{
    stateStack().append(&m_state);
}

EvaluationScope::~EvaluationScope()
{
    Q_ASSERT(!stateStack().isEmpty() && stateStack().last() == &m_state);
    stateStack().removeLast();
}

void reportInvalidExpression()
{
    // Inside a scope the error is stored in that scope's state and goes with it, so it has to be
    // read before the scope ends.
    EvaluationState& state = evaluationState();
    if (!state.errorCode)
        state.errorCode = DOM::XPathException::toCode(DOM::XPathException::INVALID_EXPRESSION_ERR);
}

void reportNamespaceError()
{
    EvaluationState& state = evaluationState();
    if (!state.errorCode)
        state.errorCode = namespaceErrorCode;
}

Expression::~Expression()
{
    qDeleteAll(m_operands);
    delete m_constantValue;
}

// Without a folded constant the value is computed anew on each call, so it follows changes of
// node, position and size.
Value Expression::currentValue()
{
    if (m_constantValue)
        return *m_constantValue;
    return computeValue();
}

bool Expression::isContextFree()
{
    for (Expression* e : qAsConst(m_operands)) {
        if (!e->isContextFree())
            return false;
    }
    return true;
}

void Expression::foldConstants()
{
    bool allConstant = true;
    for (Expression* e : qAsConst(m_operands)) {
        if (e->isContextFree())
            e->foldConstants();
        else
            allConstant = false;
    }
    if (allConstant) {
        delete m_constantValue;
        // The value must exist before the operands are deleted, since computeValue() reads them.
        m_constantValue = new Value(computeValue());
        qDeleteAll(m_operands);
        m_operands.clear();
    }
}

void Function::takeArguments(QVector<Expression*>& arguments)
{
    for (Expression* e : qAsConst(arguments))
        appendOperand(e);
    arguments.clear();
}

QString Function::debugText() const
{
    if (!argumentCount())
        return QStringLiteral("<function name=\"%1\"/>").arg(m_functionName.string());
    QString text = QStringLiteral("<function name=\"%1\">").arg(m_functionName.string());
    for (int i = 0; i < argumentCount(); ++i)
        text += QLatin1String("<operand>") + argument(i)->debugText() + QLatin1String("</operand>");
    return text + QLatin1String("</function>");
}

Value NodeFunction::computeValue()
{
    DOM::NodeImpl* node = nullptr;
    // Declared out here so that the value the node list came from stays in scope until
    // valueForNode() has run.
    Value argumentValue;
    if (argumentCount()) {
        argumentValue = argument(0)->currentValue();
        if (argumentValue.isNodeSet()) {
            DOM::StaticNodeListImpl* list = argumentValue.asNodeSet();
            if (list->length()) {
                list->normalize(DOM::StaticNodeListImpl::DocumentOrder);
                node = list->item(0);
            }
        }
    } else {
        node = evaluationState().contextNode;
    }
    // A missing context node, an empty node set and an argument that is no node set all end here,
    // with no error recorded.
    if (!node)
        return Value(DOM::DOMString());
    return valueForNode(node);
}

} // namespace XPath
} // namespace orvel
