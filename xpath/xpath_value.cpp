/*
 * Implements the XPath value type and the conversions between its four kinds. A Value is tagged
 * with its kind, and asBoolean, asNumber and asString convert on request without changing that
 * tag. Node sets become numbers by way of their string value. Each Value of that kind holds one
 * reference on its list, taken on construction and given back on destruction.
 */
#include "xpath/xpath_value.h"

#include "core/node_list_impl.h"
#include "settings/orvel_logging.h"
#include "xpath/xpath_nodes.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace orvel {
namespace XPath {

namespace {

const char* kindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::NodeSet:
        return "nodeset";
    case ValueKind::Boolean:
        return "boolean";
    case ValueKind::Number:
        return "number";
    case ValueKind::String:
        return "string";
    }
    return "";
}

} // namespace

Value::Value()
    : m_kind(ValueKind::Number)
    , m_number(std::numeric_limits<double>::quiet_NaN())
{
}

Value::Value(DOM::NodeImpl* node)
    : m_kind(ValueKind::NodeSet)
    , m_nodes(new DOM::StaticNodeListImpl)
    , m_number(0)
{
    m_nodes->ref();
    m_nodes->append(node);
}

// A null list is replaced by a new empty one, so a node set built here has a list to work on.
Value::Value(DOM::StaticNodeListImpl* list)
    : m_kind(ValueKind::NodeSet)
    , m_nodes(list ? list : new DOM::StaticNodeListImpl)
    , m_number(0)
{
    m_nodes->ref();
}

// A plain char pointer passed to Value would land here, as pointer to bool ranks above a
// conversion to DOMString; wrap text in a DOMString first.
Value::Value(bool boolean)
    : m_kind(ValueKind::Boolean)
    , m_boolean(boolean)
    , m_number(0)
{
}

Value::Value(double number)
    : m_kind(ValueKind::Number)
    , m_number(number)
{
}

Value::Value(const DOM::DOMString& string)
    : m_kind(ValueKind::String)
    , m_number(0)
    , m_string(string)
{
}

Value::Value(const Value& other)
    : m_kind(other.m_kind)
    , m_nodes(other.m_nodes)
    , m_boolean(other.m_boolean)
    , m_number(other.m_number)
    , m_string(other.m_string)
{
    if (m_nodes)
        m_nodes->ref();
}

// The new list is referenced before the old one is released. In a self-assignment both are the
// same list, and releasing first could free it.
Value& Value::operator=(const Value& other)
{
    if (other.m_nodes)
        other.m_nodes->ref();
    if (m_nodes)
        m_nodes->deref();
    m_kind = other.m_kind;
    m_nodes = other.m_nodes;
    m_boolean = other.m_boolean;
    m_number = other.m_number;
    m_string = other.m_string;
    return *this;
}

Value::~Value()
{
    if (m_nodes)
        m_nodes->deref();
}

DOM::StaticNodeListImpl* Value::asNodeSet()
{
    if (!isNodeSet()) {
        qCWarning(orvelLoggingCategory()) << "Cannot convert anything to a nodeset.";
        return nullptr;
    }
    return m_nodes;
}

const DOM::StaticNodeListImpl* Value::asNodeSet() const
{
    return const_cast<Value*>(this)->asNodeSet();
}

// A string counts by its length alone, so "false" and "0" are both true, while the number 0 and
// NaN are false.
bool Value::asBoolean() const
{
    switch (m_kind) {
    case ValueKind::NodeSet:
        return m_nodes && m_nodes->length();
    case ValueKind::Boolean:
        return m_boolean;
    case ValueKind::Number:
        return m_number != 0 && !std::isnan(m_number);
    case ValueKind::String:
        return m_string.length() > 0;
    }
    return false;
}

// An empty node set turns into the empty string and from there into NaN, not 0.
double Value::asNumber() const
{
    switch (m_kind) {
    case ValueKind::NodeSet:
        return stringToNumber(asString().string());
    case ValueKind::Boolean:
        return m_boolean ? 1 : 0;
    case ValueKind::Number:
        return m_number;
    case ValueKind::String:
        return stringToNumber(m_string.string());
    }
    return std::numeric_limits<double>::quiet_NaN();
}

DOM::DOMString Value::asString() const
{
    switch (m_kind) {
    case ValueKind::NodeSet:
        if (!m_nodes || !m_nodes->length())
            return DOM::DOMString("");
        // A node set stands for its first node in document order, so the list is sorted before
        // item 0 is read. This reorders the shared list although the method is const.
        m_nodes->normalize(DOM::StaticNodeListImpl::DocumentOrder);
        return stringValueOf(m_nodes->item(0));
    case ValueKind::Boolean:
        return DOM::DOMString(m_boolean ? "true" : "false");
    case ValueKind::Number:
        return DOM::DOMString(numberToString(m_number));
    case ValueKind::String:
        return m_string;
    }
    return DOM::DOMString();
}

// Goes through asString, so even printing a node set sorts its list.
QString Value::debugText() const
{
    return QStringLiteral("<value type=\"%1\">%2</value>").arg(QLatin1String(kindName(m_kind)), asString().string());
}

// Outer white space does no harm, so " 12 " gives 12, but "1 2" keeps its inner space and gives
// NaN, as does an empty string.
double stringToNumber(const QString& text)
{
    bool ok = false;
    const double number = text.simplified().toDouble(&ok);
    return ok ? number : std::numeric_limits<double>::quiet_NaN();
}

QString numberToString(double number)
{
    if (std::isnan(number))
        return QStringLiteral("NaN");
    // Has to come before the integer test, which infinity would pass because trunc returns it
    // unchanged.
    if (std::isinf(number))
        return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (number == 0)
        return QStringLiteral("0"); // negative zero too
    if (number == std::trunc(number))
        return QString::number(number, 'f', 0);

    // The shortest digits that read back to the number, then the point placed by the exponent.
    const QString scientific = QString::number(std::fabs(number), 'e', QLocale::FloatingPointShortest);
    const int e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e);
    digits.remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    QString text;
    // For 0.00015 the digits are "15" and the exponent is -4, so three zeros go between the point
    // and the digits.
    if (exponent < 0) {
        text = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (exponent + 1 >= digits.size()) {
        text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        // For 123.25 the digits are "12325" and the exponent is 2, so the point goes after the
        // third digit.
        text = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    }
    // The digits were taken from the absolute value, so the sign is put back here.
    return number < 0 ? QLatin1Char('-') + text : text;
}

} // namespace XPath
} // namespace orvel
