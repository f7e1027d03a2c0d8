#ifndef ORVEL_CSS_MEDIA_CONDITION_H
#define ORVEL_CSS_MEDIA_CONDITION_H

#include "core/dom_string.h"

#include <QList>
#include <QString>
#include <QVector>

namespace DOM {
class CSSValueImpl;
}

namespace orvel {

// One item of a feature test's value as the CSS parser read it.
struct MediaFeatureValueItem {
    enum { OperatorUnit = 0x100000 };
    int valueId = 0; // keyword id of an identifier, else 0
    int unit = 0; // unit type of CSSPrimitiveValueImpl, or OperatorUnit
    double number = 0;
    QString text; // of a string
    int op = 0; // "/" or "," for an operator
};

// One parenthesised feature test of a media query, such as (min-width: 600px).
class MediaFeatureTest {
public:
    // Takes a reference to the value, which may be null.
    MediaFeatureTest(const DOM::DOMString& feature, DOM::CSSValueImpl* value);
    ~MediaFeatureTest();
    MediaFeatureTest(const MediaFeatureTest&) = delete;
    MediaFeatureTest& operator=(const MediaFeatureTest&) = delete;

    const DOM::DOMString& feature() const { return m_feature; }
    DOM::CSSValueImpl* value() const { return m_value; }
    // Whether the answer changes with the size of the viewport.
    bool isViewportDependent() const { return m_viewportDependent; }

    bool operator==(const MediaFeatureTest& other) const;
    QString text() const;

    // The test's value built from the parsed items (unreferenced), or null when the items do
    // not make a value a feature can take: one keyword, string, number or resolution, or a
    // list of plain numbers and "/" operators (a ratio).
    static DOM::CSSValueImpl* valueFromItems(const QVector<MediaFeatureValueItem>& items);

private:
    bool m_viewportDependent;
    DOM::DOMString m_feature;
    DOM::CSSValueImpl* m_value;
};

// One media query: an optional restrictor, a media type and the feature tests joined by "and".
class MediaCondition {
public:
    enum Restrictor { Only = 0, Not = 1, NoRestrictor = 2 };

    // Takes ownership of the tests; null gives an empty list.
    MediaCondition(Restrictor restrictor, const DOM::DOMString& mediaType, QList<MediaFeatureTest*>* tests);
    ~MediaCondition();
    MediaCondition(const MediaCondition&) = delete;
    MediaCondition& operator=(const MediaCondition&) = delete;

    Restrictor restrictor() const { return m_restrictor; }
    const DOM::DOMString& mediaType() const { return m_mediaType; }
    const QList<MediaFeatureTest*>& tests() const { return m_tests; }

    bool operator==(const MediaCondition& other) const;
    bool operator!=(const MediaCondition& other) const { return !(*this == other); }
    QString text() const;

private:
    Restrictor m_restrictor;
    DOM::DOMString m_mediaType;
    QList<MediaFeatureTest*> m_tests;
};

} // namespace orvel

#endif
