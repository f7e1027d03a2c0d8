#ifndef ORVEL_XPATH_XPATH_VALUE_H
#define ORVEL_XPATH_XPATH_VALUE_H

#include "core/dom_string.h"

#include <QString>

namespace DOM {
class NodeImpl;
class StaticNodeListImpl;
} // namespace DOM

namespace orvel {
namespace XPath {

enum class ValueKind : qint32 { NodeSet = 0, Boolean = 1, Number = 2, String = 3 };

// The value of an XPath expression. Node sets share their list: copying a value takes a reference,
// it never clones, so a list normalised through one holder is seen in document order by all.
class Value {
public:
    Value(); // the number NaN
    explicit Value(DOM::NodeImpl* node);
    explicit Value(DOM::StaticNodeListImpl* list);
    explicit Value(bool boolean);
    explicit Value(double number);
    explicit Value(const DOM::DOMString& string);
    Value(const Value& other);
    Value& operator=(const Value& other);
    ~Value();

    ValueKind kind() const { return m_kind; }
    bool isNodeSet() const { return m_kind == ValueKind::NodeSet; }
    bool isBoolean() const { return m_kind == ValueKind::Boolean; }
    bool isNumber() const { return m_kind == ValueKind::Number; }
    bool isString() const { return m_kind == ValueKind::String; }

    // The list of a node set; null, with a warning, for any other kind.
    DOM::StaticNodeListImpl* asNodeSet();
    const DOM::StaticNodeListImpl* asNodeSet() const;
    bool asBoolean() const;
    double asNumber() const;
    DOM::DOMString asString() const;

    QString debugText() const;

private:
    ValueKind m_kind;
    DOM::StaticNodeListImpl* m_nodes = nullptr;
    bool m_boolean = false;
    double m_number;
    DOM::DOMString m_string;
};

// A string read as an XPath number: simplified white space, then the C-locale number reader; NaN
// when that fails.
double stringToNumber(const QString& text);
// An XPath number as text: NaN, Infinity and -Infinity by name, integers without point or exponent,
// every other number as the shortest decimal that reads back to it, never in exponent form.
QString numberToString(double number);

} // namespace XPath
} // namespace orvel

#endif
