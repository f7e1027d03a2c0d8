/*
 * Models a parsed media query as a restrictor, a media type and an ordered list of feature tests,
 * and turns it back into text. The parser's items become a CSS value in valueFromItems(), a
 * MediaFeatureTest holds a reference to that value, and a MediaCondition owns the tests. Equality
 * works on the parts and on the values' text, not on what the queries would match.
 */
#include "css/media_condition.h"

#include "css/css_serialization.h"
#include "css/css_value_impl.h"

namespace orvel {

namespace {

// The comparison is case-sensitive, so "Width" is not recognised. Features that describe the
// device, such as device-width, are not in the list and count as independent of the viewport.
bool isViewportFeature(const QString& name)
{
    static const char* const names[] = {"width", "height", "min-width", "min-height", "max-width", "max-height",
        "orientation", "aspect-ratio", "min-aspect-ratio", "max-aspect-ratio"};
    for (const char* n : names) {
        if (name == QLatin1String(n))
            return true;
    }
    return false;
}

// Media types of attribute lists may start with a digit ("3d-glasses"); such a plain run is
// written as it is, anything else as an escaped identifier.
QString mediaTypeText(const QString& type)
{
    for (const QChar c : type) {
        const ushort u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_'))
            return DOM::serializeCSSIdentifier(type);
    }
    return type;
}

// A ratio's "/" is held as a string value; it is written as the operator it was, so that the
// query reads back as a ratio.
QString featureValueText(const DOM::CSSValueImpl* value)
{
    if (!value->isValueList())
        return value->cssText().string();
    const auto* list = static_cast<const DOM::CSSValueListImpl*>(value);
    QStringList parts;
    for (unsigned i = 0; i < list->length(); ++i) {
        const DOM::CSSValueImpl* item = list->item(i);
        // Written by its own cssText() the string would come out quoted, as in 16 "/" 9, which is
        // no ratio; the bare form gives 16 / 9.
        const bool slash = item->isPrimitiveValue()
            && static_cast<const DOM::CSSPrimitiveValueImpl*>(item)->primitiveType()
                == DOM::CSSPrimitiveValueImpl::CSS_STRING
            && static_cast<const DOM::CSSPrimitiveValueImpl*>(item)->stringValue() == "/";
        parts << (slash ? QStringLiteral("/") : item->cssText().string());
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

MediaFeatureTest::MediaFeatureTest(const DOM::DOMString& feature, DOM::CSSValueImpl* value)
    : m_viewportDependent(isViewportFeature(feature.string()))
    , m_feature(feature)
    , m_value(value)
{
    if (m_value)
        m_value->ref();
}

MediaFeatureTest::~MediaFeatureTest()
{
    if (m_value)
        m_value->deref();
}

// The result carries no reference yet; the MediaFeatureTest constructor takes the first one, and
// the destructor gives it back.
DOM::CSSValueImpl* MediaFeatureTest::valueFromItems(const QVector<MediaFeatureValueItem>& items)
{
    using P = DOM::CSSPrimitiveValueImpl;
    if (items.isEmpty())
        return nullptr;
    if (items.size() == 1) {
        const MediaFeatureValueItem& item = items.first();
        // A keyword id decides on its own, whatever the unit says.
        if (item.valueId)
            return new P(item.valueId);
        if (item.unit == P::CSS_STRING)
            return new P(DOM::DOMString(item.text), P::CSS_STRING);
        // The range test needs the numeric units to stay contiguous in the enum from CSS_NUMBER to
        // CSS_KHZ; the two resolution units are tested by name.
        if ((item.unit >= P::CSS_NUMBER && item.unit <= P::CSS_KHZ) || item.unit == P::CSS_DPI
            || item.unit == P::CSS_DPCM)
            return new P(item.number, P::UnitTypes(item.unit));
        return nullptr;
    }
    // For 16/9 the items are the number 16, the operator "/" and the number 9, which give a list
    // of three values. A keyword, a number with a unit or a "," rejects the whole value.
    auto* list = new DOM::CSSValueListImpl(false);
    for (const MediaFeatureValueItem& item : items) {
        if (!item.valueId && item.unit == P::CSS_NUMBER) {
            list->append(new P(item.number, P::CSS_NUMBER));
        } else if (item.unit == MediaFeatureValueItem::OperatorUnit && item.op == '/') {
            list->append(new P(DOM::DOMString("/"), P::CSS_STRING));
        } else {
            // Nobody holds a reference to the list at this point, so it is deleted directly
            // instead of through deref().
            delete list;
            return nullptr;
        }
    }
    return list;
}

bool MediaFeatureTest::operator==(const MediaFeatureTest& other) const
{
    if (m_feature.string() != other.m_feature.string())
        return false;
    // Two tests without a value are equal, as in (color) and (color); one with a value differs
    // from one without.
    if (!m_value || !other.m_value)
        return !m_value && !other.m_value;
    return m_value->cssText().string() == other.m_value->cssText().string();
}

// The text starts with " and (", so it is meant to follow a media type or another test, as in
// "only screen and (min-width: 600px)".
QString MediaFeatureTest::text() const
{
    QString text = QLatin1String(" and (") + DOM::serializeCSSIdentifier(m_feature.string());
    if (m_value)
        text += QLatin1String(": ") + featureValueText(m_value);
    return text + QLatin1Char(')');
}

MediaCondition::MediaCondition(Restrictor restrictor, const DOM::DOMString& mediaType, QList<MediaFeatureTest*>* tests)
    : m_restrictor(restrictor)
    , m_mediaType(mediaType)
{
    // The pointers move into m_tests and just the emptied-out container is deleted; the tests
    // themselves live until the destructor.
    if (tests) {
        m_tests = *tests;
        delete tests;
    }
}

MediaCondition::~MediaCondition()
{
    qDeleteAll(m_tests);
}

bool MediaCondition::operator==(const MediaCondition& other) const
{
    // Equal sizes are established first, so that the loop can index both lists. Tests are compared
    // by position: the same tests in another order make a different condition.
    if (m_restrictor != other.m_restrictor || m_mediaType.string() != other.m_mediaType.string()
        || m_tests.size() != other.m_tests.size())
        return false;
    for (int i = 0; i < m_tests.size(); ++i) {
        if (!(*m_tests.at(i) == *other.m_tests.at(i)))
            return false;
    }
    return true;
}

QString MediaCondition::text() const
{
    QString text;
    if (m_restrictor == Not)
        text = QStringLiteral("not ");
    else if (m_restrictor == Only)
        text = QStringLiteral("only ");
    text += mediaTypeText(m_mediaType.string());
    for (const MediaFeatureTest* test : m_tests)
        text += test->text();
    return text;
}

} // namespace orvel
