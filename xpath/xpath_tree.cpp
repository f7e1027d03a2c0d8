/*
 * Evaluates the nodes of an XPath expression tree and prints them as tagged text. A parent asks
 * its children for currentValue and combines the results in its own computeValue. The context
 * node, position and size travel in the shared evaluationState(), so code that moves them to
 * evaluate a child puts them back afterwards. Node lists are reference counted: a method refs the
 * list it builds, hands it to a Value, then drops its own reference.
 */
#include "xpath/xpath_tree.h"

#include "core/document_impl.h"
#include "core/node_list_impl.h"
#include "settings/orvel_logging.h"
#include "xpath/xpath_nodes.h"
#include "xpath/xpath_step.h"

#include <cmath>
#include <limits>

namespace orvel {
namespace XPath {

using DOM::NodeImpl;
using DOM::StaticNodeListImpl;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The context node, position and size, kept across a filter, path or step.
class ContextSaver {
public:
    ContextSaver()
        : m_state(evaluationState())
        , m_node(m_state.contextNode)
        , m_position(m_state.contextPosition)
        , m_size(m_state.contextSize)
    {
    }
    // Runs on every exit from the scope, so an early return also restores the caller's context.
    ~ContextSaver()
    {
        m_state.contextNode = m_node;
        m_state.contextPosition = m_position;
        m_state.contextSize = m_size;
    }

private:
    // Has to stay the first member: members are initialised in declaration order, and the other
    // three are read through it.
    EvaluationState& m_state;
    NodeImpl* m_node;
    quint64 m_position;
    quint64 m_size;
};

// With NaN on either side only NotEqual holds. A code outside the RelationOp enum gives false.
bool compareNumbers(int code, double l, double r)
{
    switch (code) {
    case RelationOp::GreaterThan:
        return l > r;
    case RelationOp::LessThan:
        return l < r;
    case RelationOp::GreaterOrEqual:
        return l >= r;
    case RelationOp::LessOrEqual:
        return l <= r;
    case RelationOp::Equal:
        return l == r;
    case RelationOp::NotEqual:
        return l != r;
    }
    return false;
}

// Only equality compares text. The ordering codes turn both sides into numbers, so "10" > "9"
// holds as 10 > 9, and text that is no number becomes NaN and fails every ordering.
bool compareStrings(int code, const QString& l, const QString& r)
{
    switch (code) {
    case RelationOp::Equal:
        return l == r; // a null string equals the empty one
    case RelationOp::NotEqual:
        return l != r;
    default:
        return compareNumbers(code, stringToNumber(l), stringToNumber(r));
    }
}

// One string per node for a node set, a single string for the other kinds. An empty node set gives
// an empty list, so anyPair finds no match for it, not even for NotEqual.
QStringList stringsOf(const Value& value)
{
    QStringList strings;
    if (value.isNodeSet()) {
        const StaticNodeListImpl* list = value.asNodeSet();
        for (unsigned long i = 0; i < list->length(); ++i)
            strings.append(stringValueOf(list->item(i)).string());
    } else {
        strings.append(value.asString().string());
    }
    return strings;
}

// Reads each node by its own string value, where Value::asNumber would look at the first node
// only.
QVector<double> numbersOf(const Value& value)
{
    QVector<double> numbers;
    if (value.isNodeSet()) {
        const StaticNodeListImpl* list = value.asNodeSet();
        for (unsigned long i = 0; i < list->length(); ++i)
            numbers.append(stringToNumber(stringValueOf(list->item(i)).string()));
    } else {
        numbers.append(value.asNumber());
    }
    return numbers;
}

// Whether some pair of a left and a right item satisfies the comparison.
template <class List, class Compare> bool anyPair(const List& lefts, const List& rights, Compare compare)
{
    // One pair is enough, so Equal and NotEqual are not opposites here: nodes "a" and "b" compared
    // with "a" satisfy both.
    for (const auto& l : lefts) {
        for (const auto& r : rights) {
            if (compare(l, r))
                return true;
        }
    }
    return false;
}

// Both values without node sets.
bool compareSimple(int code, const Value& l, const Value& r)
{
    // Relies on the enum listing the four ordering codes before Equal. They compare as numbers, so
    // true > false is 1 > 0.
    if (code < RelationOp::Equal)
        return compareNumbers(code, l.asNumber(), r.asNumber());
    // A boolean on either side outranks a number, and a number outranks a string: true = "x"
    // compares true with true, and 1 = "1.0" compares 1 with 1.
    bool equal;
    if (l.isBoolean() || r.isBoolean())
        equal = l.asBoolean() == r.asBoolean();
    else if (l.isNumber() || r.isNumber())
        equal = l.asNumber() == r.asNumber();
    else
        equal = l.asString().string() == r.asString().string();
    return code == RelationOp::Equal ? equal : !equal;
}

} // namespace

Predicate::Predicate(Expression* expression)
    : m_predicateExpression(expression)
{
}

Predicate::~Predicate()
{
    delete m_predicateExpression;
}

// The caller sets the context node, position and size first. At position 2 the number 2 accepts,
// 1.5 and NaN do not, and the string "7" accepts because it is not empty.
bool Predicate::accepts()
{
    const Value value = m_predicateExpression->currentValue();
    if (value.isNumber())
        return value.asNumber() == double(evaluationState().contextPosition);
    return value.asBoolean();
}

QString Predicate::debugText() const
{
    return QLatin1String("<predicate>") + m_predicateExpression->debugText() + QLatin1String("</predicate>");
}

void Predicate::foldConstants()
{
    m_predicateExpression->foldConstants();
}

Filter::Filter(Expression* expression, const PredicateList& predicates)
    : m_filteredExpression(expression)
    , m_predicates(predicates)
{
}

// The filtered expression sits in a member and is not added through appendOperand, so it is
// deleted here.
Filter::~Filter()
{
    delete m_filteredExpression;
    qDeleteAll(m_predicates);
}

QString Filter::debugText() const
{
    QString text = QLatin1String("<filter>") + m_filteredExpression->debugText();
    for (const Predicate* predicate : m_predicates)
        text += predicate->debugText();
    return text + QLatin1String("</filter>");
}

// Narrows the node set one predicate at a time, recounting positions over the survivors of the
// predicate before. If the first predicate keeps nodes 3 to 5 of five, a second one with the value
// 1 keeps the original node 3. A value that is no node set comes back unchanged, and its
// predicates do not run.
Value Filter::computeValue()
{
    Value value = m_filteredExpression->currentValue();
    if (!value.isNodeSet())
        return value;
    StaticNodeListImpl* current = value.asNodeSet();
    // Positions count in document order even when the inner path walked a reverse axis, so the
    // sort comes before the loop.
    current->normalize(StaticNodeListImpl::DocumentOrder);
    // A reference of its own, besides the one value holds, lets the loop deref the first list like
    // the later ones.
    current->ref();

    ContextSaver saved;
    EvaluationState& state = evaluationState();
    // qAsConst keeps the loop from detaching the QList, which may share its data with the caller's
    // list.
    for (Predicate* predicate : qAsConst(m_predicates)) {
        auto* kept = new StaticNodeListImpl;
        kept->ref();
        state.contextSize = current->length();
        for (unsigned long i = 0; i < current->length(); ++i) {
            state.contextNode = current->item(i);
            state.contextPosition = i + 1;
            if (predicate->accepts())
                kept->append(current->item(i));
        }
        // Survivors are appended in the order of a sorted list, so they need no new sort.
        kept->setOrderState(StaticNodeListImpl::DocumentOrder);
        current->deref();
        current = kept;
    }
    // The result takes its reference before current gives up its own; the other way round the list
    // could be freed too early.
    Value result(current);
    current->deref();
    return result;
}

// Needs the full Step type from xpath_step.h, as deleting through a mere forward declaration would
// not run the destructor properly.
LocationPath::~LocationPath()
{
    qDeleteAll(m_steps);
}

QString LocationPath::debugText() const
{
    QString text = QStringLiteral("<locationpath absolute=\"%1\">")
                       .arg(m_absolute ? QLatin1String("true") : QLatin1String("false"));
    for (const Step* step : m_steps)
        text += step->debugText();
    return text + QLatin1String("</locationpath>");
}

// Begins at the context node, or at the top of its tree for an absolute path, and feeds each step
// the nodes selected by the step before. Without steps the result is the start node alone; without
// a context node it is an empty set.
Value LocationPath::computeValue()
{
    NodeImpl* start = evaluationState().contextNode;
    if (m_absolute && start && start->nodeType() != NodeImpl::DOCUMENT_NODE) {
        // The root of the node's own tree: its document when it is in one, else the top of a
        // detached subtree (an attribute climbs through its owner element).
        NodeImpl* root = start;
        while (NodeImpl* up = axisParent(root))
            root = up;
        start = root;
    }
    auto* current = new StaticNodeListImpl;
    current->ref();
    if (start)
        current->append(start);
    // The list current is the input of the step and next collects its output, so only the nodes of
    // the last step reach the result.
    for (Step* step : qAsConst(m_steps)) {
        auto* next = new StaticNodeListImpl;
        next->ref();
        for (unsigned long i = 0; i < current->length(); ++i) {
            StaticNodeListImpl* selected = step->select(current->item(i));
            for (unsigned long j = 0; j < selected->length(); ++j)
                next->append(selected->item(j));
            // Gives back the one reference that select hands to its caller; without this each
            // selected list would leak.
            selected->deref();
        }
        current->deref();
        current = next;
    }
    // Reverse axes and several input nodes can leave the nodes out of document order. Users that
    // depend on order call normalize, as Filter::computeValue and Value::asString do.
    current->setOrderState(StaticNodeListImpl::Unordered);
    Value result(current);
    current->deref();
    return result;
}

// Steps are no operands of this expression, so they are reached through m_steps.
void LocationPath::foldConstants()
{
    for (Step* step : qAsConst(m_steps))
        step->foldConstants();
}

Path::Path(Expression* filter, LocationPath* path)
    : m_filterPart(filter)
    , m_pathPart(path)
{
}

Path::~Path()
{
    delete m_filterPart;
    delete m_pathPart;
}

QString Path::debugText() const
{
    if (!m_filterPart && !m_pathPart)
        return QStringLiteral("<path/>");
    QString text = QStringLiteral("<path>");
    if (m_filterPart)
        text += m_filterPart->debugText();
    if (m_pathPart)
        text += m_pathPart->debugText();
    return text + QLatin1String("</path>");
}

// Evaluates the filter part once in the current context, then the path part once for each
// resulting node, with that node as the context node.
Value Path::computeValue()
{
    EvaluationState& state = evaluationState();
    // Only the context node is changed below, so position and size need no saving.
    NodeImpl* saved = state.contextNode;
    Value value = m_filterPart->currentValue();
    // A path can continue only from nodes. Any other kind is reported, and the result is the
    // number NaN.
    if (!value.isNodeSet()) {
        reportInvalidExpression();
        return Value();
    }
    auto* result = new StaticNodeListImpl;
    result->ref();
    StaticNodeListImpl* nodes = value.asNodeSet();
    for (unsigned long i = 0; i < nodes->length(); ++i) {
        state.contextNode = nodes->item(i);
        Value part = m_pathPart->currentValue();
        // Depends on LocationPath::computeValue building a node set on every route, since
        // asNodeSet gives null for other kinds.
        const StaticNodeListImpl* partNodes = part.asNodeSet();
        for (unsigned long j = 0; j < partNodes->length(); ++j)
            result->append(partNodes->item(j));
    }
    state.contextNode = saved;
    result->setOrderState(StaticNodeListImpl::Unordered);
    Value resultValue(result);
    result->deref();
    return resultValue;
}

QString Number::debugText() const
{
    // Prints six significant digits, so 1234567 shows as 1.23457e+06; evaluation uses the full
    // value.
    return QLatin1String("<number>") + QString::number(m_literalValue, 'g', 6) + QLatin1String("</number>");
}

QString String::debugText() const
{
    return QLatin1String("<string>") + m_literalValue.string() + QLatin1String("</string>");
}

QString Negative::debugText() const
{
    return QLatin1String("<negative>") + operand(0)->debugText() + QLatin1String("</negative>");
}

// Converts before negating: the string "3" gives -3, and text that is no number gives NaN.
Value Negative::computeValue()
{
    return Value(-operand(0)->currentValue().asNumber());
}

// The order matters: the evaluation code takes operand 0 as the left side and operand 1 as the
// right.
BinaryExprBase::BinaryExprBase(Expression* left, Expression* right)
{
    appendOperand(left);
    appendOperand(right);
}

QString BinaryExprBase::debugText() const
{
    const QString label = operatorLabel();
    return QLatin1Char('<') + label + QLatin1Char('>') + QLatin1String("<operand>") + operand(0)->debugText()
        + QLatin1String("</operand><operand>") + operand(1)->debugText() + QLatin1String("</operand></") + label
        + QLatin1Char('>');
}

NumericOp::NumericOp(int code, Expression* left, Expression* right)
    : BinaryExprBase(left, right)
    , m_opCode(code)
{
}

// Both operands are evaluated and turned into numbers whatever the operator, and NaN on either
// side makes the result NaN.
Value NumericOp::computeValue()
{
    const Value left = operand(0)->currentValue();
    const Value right = operand(1)->currentValue();
    const double l = left.asNumber();
    const double r = right.asNumber();
    switch (m_opCode) {
    case Addition:
        return Value(l + r);
    case Subtraction:
        return Value(l - r);
    case Multiplication:
        return Value(l * r);
    case Division:
        // C++ leaves division by zero undefined, so the IEEE results are spelled out: 0 / 0 is
        // NaN, 1 / 0 is Infinity, and 1 / -0 is -Infinity because signbit sees the sign of a
        // negative zero.
        if (r == 0) {
            if (l == 0 || std::isnan(l))
                return Value(NaN);
            const bool negative = std::signbit(l) != std::signbit(r);
            return Value(negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
        }
        return Value(l / r);
    case Modulo:
        // The result of fmod takes the sign of the left operand: -5 mod 2 is -1 and 5 mod -2 is 1.
        return Value(r == 0 ? NaN : std::fmod(l, r));
    }
    return Value(NaN);
}

QString NumericOp::operatorLabel() const
{
    switch (m_opCode) {
    case Addition:
        return QStringLiteral("addition");
    case Subtraction:
        return QStringLiteral("subtraction");
    case Multiplication:
        return QStringLiteral("multiplication");
    case Division:
        return QStringLiteral("division");
    case Modulo:
        return QStringLiteral("modulo");
    }
    return QString();
}

RelationOp::RelationOp(int code, Expression* left, Expression* right)
    : BinaryExprBase(left, right)
    , m_opCode(code)
{
}

// A node set compares item by item, as strings against a set or a string and as numbers against a
// number. Against a boolean the whole set counts as one boolean, so an empty set equals false.
Value RelationOp::computeValue()
{
    Value left = operand(0)->currentValue();
    Value right = operand(1)->currentValue();
    // Has to come before compareSimple, which would handle a code above NotEqual as if it were
    // NotEqual.
    if (m_opCode < GreaterThan || m_opCode > NotEqual)
        return Value(false);

    if (left.isNodeSet() || right.isNodeSet()) {
        const bool bothSets = left.isNodeSet() && right.isNodeSet();
        const Value& other = left.isNodeSet() ? right : left;
        const int code = m_opCode;
        if (bothSets || other.isString()) {
            return Value(anyPair(stringsOf(left), stringsOf(right),
                [code](const QString& l, const QString& r) { return compareStrings(code, l, r); }));
        }
        if (other.isNumber()) {
            return Value(anyPair(
                numbersOf(left), numbersOf(right), [code](double l, double r) { return compareNumbers(code, l, r); }));
        }
        // The other side is a boolean: the node set counts as its boolean.
        if (left.isNodeSet())
            left = Value(left.asBoolean());
        else
            right = Value(right.asBoolean());
    }
    return Value(compareSimple(m_opCode, left, right));
}

QString RelationOp::operatorLabel() const
{
    switch (m_opCode) {
    case GreaterThan:
        return QStringLiteral("relationGT");
    case LessThan:
        return QStringLiteral("relationLT");
    case GreaterOrEqual:
        return QStringLiteral("relationGE");
    case LessOrEqual:
        return QStringLiteral("relationLE");
    case Equal:
        return QStringLiteral("relationEQ");
    case NotEqual:
        return QStringLiteral("relationNE");
    }
    return QString();
}

LogicalOp::LogicalOp(int code, Expression* left, Expression* right)
    : BinaryExprBase(left, right)
    , m_opCode(code)
{
}

// True only when the left operand is context free and settles the result alone, like a constant
// false in a conjunction. Two constants whose left one does not settle it still give false.
bool LogicalOp::isContextFree()
{
    if (!operand(0)->isContextFree())
        return false;
    return operand(0)->currentValue().asBoolean() == shortCircuitOn();
}

// The right operand is not evaluated once the left one decides: true for Or, false for And.
Value LogicalOp::computeValue()
{
    const bool left = operand(0)->currentValue().asBoolean();
    if (left == shortCircuitOn())
        return Value(left);
    return Value(operand(1)->currentValue().asBoolean());
}

QString LogicalOp::operatorLabel() const
{
    switch (m_opCode) {
    case And:
        return QStringLiteral("conjunction");
    case Or:
        return QStringLiteral("disjunction");
    }
    return QString();
}

// Appends the left nodes, then the right ones. If either side is no node set, the error is
// reported and the result is an empty node set, where Path would give NaN.
Value Union::computeValue()
{
    const Value left = operand(0)->currentValue();
    const Value right = operand(1)->currentValue();
    auto* list = new StaticNodeListImpl;
    list->ref();
    if (!left.isNodeSet() || !right.isNodeSet()) {
        qCWarning(orvelLoggingCategory()) << "Union operator '|' works only with nodesets.";
        reportInvalidExpression();
    } else {
        for (const Value* side : {&left, &right}) {
            const StaticNodeListImpl* nodes = side->asNodeSet();
            for (unsigned long i = 0; i < nodes->length(); ++i)
                list->append(nodes->item(i));
        }
    }
    Value result(list);
    list->deref();
    return result;
}

QString VariableReference::debugText() const
{
    return QStringLiteral("<variablereference name=\"%1\"/>").arg(m_variableName.string());
}

// The result is a string in every case, so a predicate made of a variable alone tests for
// non-empty text and never selects by position. An unbound name gives a null string.
Value VariableReference::computeValue()
{
    const EvaluationState& state = evaluationState();
    const auto it = state.variables.constFind(m_variableName.string());
    return Value(it == state.variables.constEnd() ? DOM::DOMString() : it.value());
}

} // namespace XPath
} // namespace orvel
