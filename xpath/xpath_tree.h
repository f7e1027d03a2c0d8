/*
 * Declares the expression classes that make up an XPath tree, from literals and operators to
 * filters and paths. Each concrete expression computes its Value in computeValue and dumps itself
 * in debugText, while a predicate answers accepts for one context node. Operators reach their
 * children as numbered operands; filters, paths and predicates hold theirs in members and delete
 * them.
 */
#ifndef ORVEL_XPATH_XPATH_TREE_H
#define ORVEL_XPATH_XPATH_TREE_H

#include "xpath/xpath_expression.h"

#include <QList>

namespace orvel {
namespace XPath {

// Only declared here, because xpath_step.h itself includes this header for PredicateList.
class Step;

// Not an Expression itself: it wraps one and turns its value into a yes or no for the current
// context.
class Predicate {
public:
    // Takes ownership of the expression, which the destructor deletes.
    explicit Predicate(Expression* expression);
    ~Predicate();
    // Two copies would delete the same expression, so copying is off.
    Predicate(const Predicate&) = delete;
    Predicate& operator=(const Predicate&) = delete;

    // A number keeps the node at that context position; anything else its boolean.
    bool accepts();
    QString debugText() const;
    void foldConstants();

private:
    Expression* m_predicateExpression;
};

using PredicateList = QList<Predicate*>;
using StepList = QList<Step*>;
using ArgumentList = QVector<Expression*>;

class Filter : public Expression {
public:
    // Takes the expression and every predicate of the list; the list container stays the caller's.
    Filter(Expression* expression, const PredicateList& predicates);
    ~Filter() override;
    QString debugText() const override;
    Value computeValue() override;

private:
    Expression* m_filteredExpression;
    PredicateList m_predicates;
};

class LocationPath : public Expression {
public:
    LocationPath() = default;
    ~LocationPath() override;
    QString debugText() const override;
    Value computeValue() override;
    void foldConstants();

    // Open for changes by the caller. Each Step put in the list belongs to the path and is deleted
    // with it.
    StepList& steps() { return m_steps; }
    bool isAbsolute() const { return m_absolute; }
    void setAbsolute(bool absolute) { m_absolute = absolute; }

private:
    StepList m_steps;
    bool m_absolute = false;
};

class Path : public Expression {
public:
    // Takes ownership of both parts.
    Path(Expression* filter, LocationPath* path);
    ~Path() override;
    QString debugText() const override;
    Value computeValue() override;

private:
    Expression* m_filterPart;
    LocationPath* m_pathPart;
};

class Number : public Expression {
public:
    explicit Number(double value)
        : m_literalValue(value)
    {
    }
    // A literal reads nothing from the evaluation state, so its value is the same in every
    // context.
    bool isContextFree() override { return true; }
    QString debugText() const override;
    Value computeValue() override { return Value(m_literalValue); }

private:
    double m_literalValue;
};

class String : public Expression {
public:
    explicit String(const DOM::DOMString& value)
        : m_literalValue(value)
    {
    }
    bool isContextFree() override { return true; }
    QString debugText() const override;
    Value computeValue() override { return Value(m_literalValue); }

private:
    DOM::DOMString m_literalValue;
};

// Has no constructor taking an operand, so the operand must be appended before evaluation.
class Negative : public Expression {
public:
    QString debugText() const override;
    Value computeValue() override;
};

class BinaryExprBase : public Expression {
public:
    QString debugText() const override;
    virtual QString operatorLabel() const = 0;

protected:
    // For subclasses such as Union that start without operands; both must be appended, left first,
    // before evaluation.
    BinaryExprBase() = default;
    BinaryExprBase(Expression* left, Expression* right);
};

class NumericOp : public BinaryExprBase {
public:
    enum { Addition = 1, Subtraction, Multiplication, Division, Modulo };
    NumericOp(int code, Expression* left, Expression* right);
    Value computeValue() override;
    QString operatorLabel() const override;

private:
    int m_opCode;
};

class RelationOp : public BinaryExprBase {
public:
    // The order matters: compareSimple takes codes below Equal as orderings, and computeValue
    // takes GreaterThan and NotEqual as the ends of the valid range.
    enum { GreaterThan = 1, LessThan, GreaterOrEqual, LessOrEqual, Equal, NotEqual };
    RelationOp(int code, Expression* left, Expression* right);
    Value computeValue() override;
    QString operatorLabel() const override;

private:
    int m_opCode;
};

class LogicalOp : public BinaryExprBase {
public:
    enum { And = 1, Or = 2 };
    LogicalOp(int code, Expression* left, Expression* right);
    bool isContextFree() override;
    Value computeValue() override;
    QString operatorLabel() const override;

private:
    // The left value that settles the result without the right operand.
    bool shortCircuitOn() const { return m_opCode == Or; }
    int m_opCode;
};

class Union : public BinaryExprBase {
public:
    Value computeValue() override;
    QString operatorLabel() const override { return QStringLiteral("union"); }
};

class VariableReference : public Expression {
public:
    explicit VariableReference(const DOM::DOMString& name)
        : m_variableName(name)
    {
    }
    // The name is looked up in the evaluation state when computed, so the value cannot count as
    // constant.
    bool isContextFree() override { return false; }
    QString debugText() const override;
    Value computeValue() override;

private:
    DOM::DOMString m_variableName;
};

} // namespace XPath
} // namespace orvel

#endif
