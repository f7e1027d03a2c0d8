#include "css/media_condition.h"

#include "css/css_serialization.h"
#include "css/css_value_impl.h"

namespace orvel {

namespace {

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

bool MediaFeatureTest::operator==(const MediaFeatureTest& other) const
{
    if (m_feature.string() != other.m_feature.string())
        return false;
    if (!m_value || !other.m_value)
        return !m_value && !other.m_value;
    return m_value->cssText().string() == other.m_value->cssText().string();
}

QString MediaFeatureTest::text() const
{
    QString text = QLatin1String(" and (") + DOM::serializeCSSIdentifier(m_feature.string());
    if (m_value)
        text += QLatin1String(": ") + m_value->cssText().string();
    return text + QLatin1Char(')');
}

MediaCondition::MediaCondition(Restrictor restrictor, const DOM::DOMString& mediaType, QList<MediaFeatureTest*>* tests)
    : m_restrictor(restrictor)
    , m_mediaType(mediaType)
{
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
    text += DOM::serializeCSSIdentifier(m_mediaType.string());
    for (const MediaFeatureTest* test : m_tests)
        text += test->text();
    return text;
}

} // namespace orvel
