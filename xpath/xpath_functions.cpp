/*
 * Implements the XPath function library and turns a function name with its arguments into an
 * expression node. createFunction() looks the name up in a registry built once from a static
 * table, checks the argument count, and only then creates the object and hands it the arguments.
 * That check is what lets the computeValue() methods index their arguments without testing.
 * Arguments are evaluated through currentValue() on each computation, while node, position and
 * size come from the shared evaluationState().
 */
#include "xpath/xpath_functions.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/node_list_impl.h"
#include "settings/orvel_logging.h"
#include "xpath/xpath_nodes.h"

#include <cmath>
#include <limits>

namespace orvel {
namespace XPath {

using DOM::DOMString;
using DOM::NodeImpl;
using DOM::StaticNodeListImpl;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Evaluates the argument on each call and does not check the index; the arity in the function
// table has to guarantee that the argument exists.
QString stringArgument(Function* f, int index)
{
    return f->argument(index)->currentValue().asString().string();
}

// The argument's string, or the context node's string value without one.
QString stringOrContext(Function* f)
{
    if (f->argumentCount())
        return stringArgument(f, 0);
    return stringValueOf(evaluationState().contextNode).string();
}

// Rounds to the nearest integer with ties going up: 2.5 gives floor(3.0) = 3, and -2.5 gives
// floor(-2.0) = -2, where std::round would give -3. NaN and the infinities come back unchanged.
double roundNumber(double x)
{
    if (std::isnan(x) || std::isinf(x))
        return x;
    const double r = std::floor(x + 0.5);
    return r == 0 ? 0.0 : r; // -0.5 up to zero gives positive zero
}

// Having no operands, this would count as context-free by the inherited rule, and folding would
// freeze the size of one moment as a constant. The override prevents that, here and in any
// expression whose own answer depends on its operands.
class FunLast : public Function {
public:
    bool isContextFree() override { return false; }
    Value computeValue() override { return Value(double(evaluationState().contextSize)); }
};

class FunPosition : public Function {
public:
    bool isContextFree() override { return false; }
    Value computeValue() override { return Value(double(evaluationState().contextPosition)); }
};

class FunCount : public Function {
public:
    bool isContextFree() override { return false; }
    Value computeValue() override
    {
        // The local Value stays in scope while the list taken from it is used.
        Value value = argument(0)->currentValue();
        if (!value.isNodeSet()) {
            // The error is recorded in the evaluation state, and the computation still returns a
            // value, so the expression around it carries on with NaN.
            reportInvalidExpression();
            qCWarning(orvelLoggingCategory()) << "count() expects <nodeset>";
            return Value(NaN);
        }
        StaticNodeListImpl* list = value.asNodeSet();
        // Normalizing comes before length() is read, so that the count is taken from the
        // normalized list.
        list->normalize(StaticNodeListImpl::DocumentOrder);
        return Value(double(list->length()));
    }
};

class FunSum : public Function {
public:
    Value computeValue() override
    {
        Value value = argument(0)->currentValue();
        if (!value.isNodeSet()) {
            reportInvalidExpression();
            qCWarning(orvelLoggingCategory()) << "sum() expects <nodeset>";
            // Unlike count(), the result for a wrong argument type is 0 and not NaN; the recorded
            // error is what tells it from the sum of an empty node set, which is also 0.
            return Value(0.0);
        }
        StaticNodeListImpl* list = value.asNodeSet();
        list->normalize(StaticNodeListImpl::DocumentOrder);
        double sum = 0;
        // Each node's string value is converted on its own and then added. One conversion that
        // yields NaN makes the whole sum NaN.
        for (unsigned long i = 0; i < list->length(); ++i)
            sum += stringToNumber(stringValueOf(list->item(i)).string());
        return Value(sum);
    }
};

// Collects the elements whose ids appear in the argument. A node set contributes the string values
// of all its nodes, any other value its own string, and both are then split into ids in the same
// way.
class FunId : public Function {
public:
    Value computeValue() override
    {
        Value value = argument(0)->currentValue();
        QString text;
        if (value.isNodeSet()) {
            const StaticNodeListImpl* list = value.asNodeSet();
            // The blank after each value keeps the ids of neighbouring nodes apart: "a" and "b"
            // must become "a b ", not "ab".
            for (unsigned long i = 0; i < list->length(); ++i)
                text += stringValueOf(list->item(i)).string() + QLatin1Char(' ');
        } else {
            text = value.asString().string();
        }
        auto* found = new StaticNodeListImpl;
        // This function's own reference covers the filling of the list and the construction of the
        // Value, and is given back only after that.
        found->ref();
        NodeImpl* context = evaluationState().contextNode;
        // At the document itself the document is the one to ask: it has no owner document.
        DOM::DocumentImpl* document = nullptr;
        if (context)
            document = context->isDocumentNode() ? static_cast<DOM::DocumentImpl*>(context) : context->document();
        // With no context node, or one that yields no document, the result is an empty node set
        // and no error is recorded.
        if (document) {
            // simplified() trims the ends and turns each run of white space into one blank, so a
            // split at single blanks is enough: " a\n  b " gives "a" and "b".
            const QStringList tokens = text.simplified().split(QLatin1Char(' '));
            for (const QString& token : tokens) {
                // An id without an element is skipped. Elements are appended in the order of the
                // ids, which need not be document order.
                if (DOM::ElementImpl* element = document->getElementById(DOMString(token)))
                    found->append(element);
            }
        }
        Value result(found);
        found->deref();
        return result;
    }
};

class FunLocalName : public NodeFunction {
public:
    bool isContextFree() override { return false; }
    Value valueForNode(NodeImpl* node) override
    {
        // A processing instruction answers with its node name, the others with localName().
        if (node->nodeType() == NodeImpl::PROCESSING_INSTRUCTION_NODE)
            return Value(node->nodeName());
        return Value(node->localName());
    }
};

class FunNamespaceURI : public NodeFunction {
public:
    bool isContextFree() override { return false; }
    Value valueForNode(NodeImpl* node) override { return Value(node->namespaceURI()); }
};

class FunName : public NodeFunction {
public:
    bool isContextFree() override { return false; }
    // Chooses the name by node type. Elements give their qualified tag name, text, CDATA, comment
    // and document nodes give a null string, and the remaining types, such as attributes and
    // processing instructions, give their node name. The cast is valid because the node type has
    // just been tested.
    Value valueForNode(NodeImpl* node) override
    {
        switch (node->nodeType()) {
        case NodeImpl::ELEMENT_NODE:
            return Value(static_cast<DOM::ElementImpl*>(node)->qualifiedTagName());
        case NodeImpl::TEXT_NODE:
        case NodeImpl::CDATA_SECTION_NODE:
        case NodeImpl::COMMENT_NODE:
        case NodeImpl::DOCUMENT_NODE:
            return Value(DOMString());
        default:
            return Value(node->nodeName());
        }
    }
};

class FunString : public Function {
public:
    Value computeValue() override { return Value(DOMString(stringOrContext(this))); }
};

class FunConcat : public Function {
public:
    Value computeValue() override
    {
        QString text;
        for (int i = 0; i < argumentCount(); ++i)
            text += stringArgument(this, i);
        return Value(DOMString(text));
    }
};

class FunStartsWith : public Function {
public:
    Value computeValue() override
    {
        const QString s = stringArgument(this, 0);
        const QString prefix = stringArgument(this, 1);
        // The explicit test makes an empty prefix match whatever s is, a null string included,
        // without relying on how QString treats that case.
        return Value(prefix.isEmpty() || s.startsWith(prefix));
    }
};

class FunContains : public Function {
public:
    Value computeValue() override
    {
        const QString s = stringArgument(this, 0);
        const QString part = stringArgument(this, 1);
        return Value(part.isEmpty() || s.contains(part));
    }
};

class FunSubstringBefore : public Function {
public:
    Value computeValue() override
    {
        const QString s = stringArgument(this, 0);
        const QString part = stringArgument(this, 1);
        // An empty part skips the search and is handled like one that was not found. For
        // "1999/04/01" and "/" the index is 4, so left(4) gives "1999".
        const int at = part.isEmpty() ? -1 : s.indexOf(part);
        return Value(DOMString(at < 0 ? QString(QLatin1String("")) : s.left(at)));
    }
};

class FunSubstringAfter : public Function {
public:
    Value computeValue() override
    {
        const QString s = stringArgument(this, 0);
        const QString part = stringArgument(this, 1);
        // An empty part counts as found at the very start, so the whole string is the answer.
        if (part.isEmpty())
            return Value(DOMString(s.isNull() ? QString(QLatin1String("")) : s));
        const int at = s.indexOf(part);
        // Skips the match itself: for "1999/04/01" and "/" the index is 4, so mid(5) gives
        // "04/01".
        return Value(DOMString(at < 0 ? QString(QLatin1String("")) : s.mid(at + part.size())));
    }
};

// Copies the characters whose one-based position lies in the half-open range from first to end.
// For "12345", 1.5 and 2.6, first is 2 and end is 2 + 3 = 5, so positions 2, 3 and 4 give "234".
class FunSubstring : public Function {
public:
    Value computeValue() override
    {
        const QString s = stringArgument(this, 0);
        const double first = roundNumber(argument(1)->currentValue().asNumber());
        double end = std::numeric_limits<double>::infinity();
        // Start and length are rounded separately and then added. A start before the string uses
        // up part of the length: 0 and 3 give an end of 3, which leaves positions 1 and 2.
        if (argumentCount() > 2)
            end = first + roundNumber(argument(2)->currentValue().asNumber());
        QString result(QLatin1String(""));
        // NaN also arises from a start of -Infinity with a length of Infinity. No position can
        // match NaN, so the loop is not entered.
        if (std::isnan(first) || std::isnan(end))
            return Value(DOMString(result));
        for (int i = 0; i < s.size(); ++i) {
            const double position = i + 1;
            if (position >= first && position < end)
                result += s.at(i);
        }
        return Value(DOMString(result));
    }
};

class FunStringLength : public Function {
public:
    Value computeValue() override { return Value(double(stringOrContext(this).size())); }
};

class FunNormalizeSpace : public Function {
public:
    // simplified() both trims and collapses: "  a   b " becomes "a b".
    Value computeValue() override { return Value(DOMString(stringOrContext(this).simplified())); }
};

// Maps characters by their index in the second argument. With "bar", "abc" and "AB", b becomes B,
// a becomes A, and r is copied because it is not listed.
class FunTranslate : public Function {
public:
    Value computeValue() override
    {
        const QString s = stringArgument(this, 0);
        const QString from = stringArgument(this, 1);
        const QString to = stringArgument(this, 2);
        QString result(QLatin1String(""));
        for (const QChar c : s) {
            // indexOf() finds the first occurrence, so a character repeated in the second argument
            // keeps its first mapping. One whose index lies beyond the third argument is dropped,
            // as c would be with "abc" and "AB".
            const int at = from.indexOf(c);
            if (at < 0)
                result += c;
            else if (at < to.size())
                result += to.at(at);
        }
        return Value(DOMString(result));
    }
};

class FunBoolean : public Function {
public:
    Value computeValue() override { return Value(argument(0)->currentValue().asBoolean()); }
};

class FunNot : public Function {
public:
    Value computeValue() override { return Value(!argument(0)->currentValue().asBoolean()); }
};

class FunTrue : public Function {
public:
    bool isContextFree() override { return true; }
    Value computeValue() override { return Value(true); }
};

class FunFalse : public Function {
public:
    bool isContextFree() override { return true; }
    Value computeValue() override { return Value(false); }
};

// Walks from the context node towards the root and lets the nearest element with a language
// decide. An outer element is not consulted once an inner one has a non-null value, even if that
// value does not match.
class FunLang : public Function {
public:
    bool isContextFree() override { return false; }
    Value computeValue() override
    {
        // Both sides are lowercased, so the comparison ignores case.
        const QString wanted = stringArgument(this, 0).toLower();
        for (NodeImpl* n = evaluationState().contextNode; n; n = axisParent(n)) {
            if (!n->isElementNode())
                continue;
            const DOMString language = static_cast<DOM::ElementImpl*>(n)->getAttribute(DOMString("xml:lang"));
            if (language.isNull())
                continue;
            // The language itself, or one of its sub-languages at any depth: "en" matches
            // "en-US", and "en-us" matches "en-US-x".
            const QString lang = language.string().toLower();
            // The added hyphen makes the prefix end at a subtag boundary: "en" matches "en-us" but
            // not "eng".
            return Value(lang == wanted || lang.startsWith(wanted + QLatin1Char('-')));
        }
        return Value(false);
    }
};

class FunNumber : public Function {
public:
    Value computeValue() override
    {
        if (argumentCount())
            return Value(argument(0)->currentValue().asNumber());
        return Value(stringToNumber(stringValueOf(evaluationState().contextNode).string()));
    }
};

class FunFloor : public Function {
public:
    Value computeValue() override { return Value(std::floor(argument(0)->currentValue().asNumber())); }
};

class FunCeiling : public Function {
public:
    Value computeValue() override { return Value(std::ceil(argument(0)->currentValue().asNumber())); }
};

class FunRound : public Function {
public:
    Value computeValue() override { return Value(roundNumber(argument(0)->currentValue().asNumber())); }
};

// Gives every function class a factory of the same plain pointer type, so one table can hold them
// all.
template <class T> Function* make()
{
    return new T;
}

// The arity of a row must cover the arguments its class reads unchecked. FunSubstring reads
// argument 1 unconditionally and tests the count before it reads argument 2, hence {2, 3}.
struct FunctionRecord {
    const char* name;
    Function* (*factory)();
    ArityRange arity;
};

// "last" is listed twice, as it always has been; the second entry replaces the first.
const FunctionRecord functionTable[] = {
    {"last", make<FunLast>, {0, 0}},
    {"last", make<FunLast>, {0, 0}},
    {"position", make<FunPosition>, {0, 0}},
    {"count", make<FunCount>, {1, 1}},
    {"sum", make<FunSum>, {1, 1}},
    {"local-name", make<FunLocalName>, {0, 1}},
    {"namespace-uri", make<FunNamespaceURI>, {0, 1}},
    {"id", make<FunId>, {1, 1}},
    {"name", make<FunName>, {0, 1}},
    {"string", make<FunString>, {0, 1}},
    {"concat", make<FunConcat>, {2, -1}},
    {"starts-with", make<FunStartsWith>, {2, 2}},
    {"contains", make<FunContains>, {2, 2}},
    {"substring-before", make<FunSubstringBefore>, {2, 2}},
    {"substring-after", make<FunSubstringAfter>, {2, 2}},
    {"substring", make<FunSubstring>, {2, 3}},
    {"string-length", make<FunStringLength>, {0, 1}},
    {"normalize-space", make<FunNormalizeSpace>, {0, 1}},
    {"translate", make<FunTranslate>, {3, 3}},
    {"boolean", make<FunBoolean>, {1, 1}},
    {"not", make<FunNot>, {1, 1}},
    {"true", make<FunTrue>, {0, 0}},
    {"false", make<FunFalse>, {0, 0}},
    {"lang", make<FunLang>, {1, 1}},
    {"number", make<FunNumber>, {0, 1}},
    {"floor", make<FunFloor>, {1, 1}},
    {"ceiling", make<FunCeiling>, {1, 1}},
    {"round", make<FunRound>, {1, 1}},
};

} // namespace

// Each bound is checked only if it is not -1: {2, -1} rejects one argument and accepts two or any
// larger number.
bool ArityRange::allows(int count) const
{
    return (minimum == -1 || count >= minimum) && (maximum == -1 || count <= maximum);
}

// Text for the warning in createFunction(): {2, 3} reads "[2..3]" and {2, -1} reads
// "[2..Infinity]".
QString ArityRange::describe() const
{
    return QStringLiteral("[%1..%2]")
        .arg(minimum == -1 ? QStringLiteral("-Infinity") : QString::number(minimum),
            maximum == -1 ? QStringLiteral("Infinity") : QString::number(maximum));
}

// Filled on the first call and constant afterwards. insert() replaces the value of a key already
// present, so a name listed twice ends up as one entry.
const FunctionRegistry& functionRegistry()
{
    static const FunctionRegistry registry = [] {
        FunctionRegistry table;
        for (const FunctionRecord& record : functionTable)
            table.insert(QLatin1String(record.name), FunctionEntry {record.factory, record.arity});
        return table;
    }();
    return registry;
}

Function* createFunction(const DOMString& name, QVector<Expression*>& arguments)
{
    const FunctionRegistry& registry = functionRegistry();
    const auto it = registry.constFind(name.string());
    if (it == registry.constEnd()) {
        qCWarning(orvelLoggingCategory()) << "Function '" << name << "' not supported by this implementation.";
        return nullptr;
    }
    // Has to come before takeArguments(), which empties the caller's list; a rejected call must
    // leave that list as it was.
    if (!it->arity.allows(arguments.size())) {
        qCWarning(orvelLoggingCategory()) << "Function '" << name << "' requires " << it->arity.describe()
                                          << " arguments, but " << arguments.size() << " given.";
        return nullptr;
    }
    Function* function = it->factory();
    function->takeArguments(arguments);
    function->setFunctionName(name);
    return function;
}

} // namespace XPath
} // namespace orvel
