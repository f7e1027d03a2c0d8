/*
 * Checks the SVG attribute mix-ins in isolation, without parsing any markup. Tests of attribute
 * handling build entries by hand, pass them to handleAttribute() and read the outcome through the
 * getters; the return value says whether the mix-in claims the attribute, not whether its text was
 * usable. Table-driven tests come in pairs: the slot ending in _data fills the rows, and its
 * namesake runs once per row. In the rows a null string means an absent attribute or no result,
 * while an empty one is a real value.
 */
#include "core/named_attr_map_impl.h"
#include "core/xml_document_impl.h"
#include "settings/orvel_global.h"
#include "svg/svg_external_resources_required.h"
#include "svg/svg_lang_space.h"
#include "svg/svg_names.h"
#include "svg/svg_tests.h"
#include "svg/svg_uri_reference.h"

#include <QtTest>

namespace {

// An entry as the element base hands it over; a null text announces the attribute's removal.
DOM::AttributeEntry entryOf(const DOM::NameIdTriple& name, const QString& text)
{
    // An empty but non-null text takes the second branch and stays a value, so an attribute set to
    // "" is not mistaken for a removed one.
    const DOM::DOMString value = text.isNull() ? DOM::DOMString() : DOM::DOMString(text);
    return DOM::AttributeEntry(name.localNameId(), name.namespaceId(), name.prefixId(), value.implementation());
}

// hostElement() is virtual and left to the user of the mix-in; this one has no element, so the
// flag is exercised with a null host.
struct Flag : Virel::SVGExternalResourcesRequired {
    Virel::SVGElement* hostElement() const override { return nullptr; }
};

} // namespace

class SVGAttributeMixinsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this pair once around the whole class, so a single reference spans every row
    // of every test.
    void initTestCase() { OrvelGlobal::ref(); }
    void cleanupTestCase() { OrvelGlobal::deref(); }

    void passesConditions_data()
    {
        QTest::addColumn<QString>("features");
        QTest::addColumn<QString>("extensions");
        QTest::addColumn<QString>("languages");
        QTest::addColumn<bool>("valid");
        // Null leaves the condition out altogether. QString("") in the rows below is given but
        // empty, and the outcome differs: absent features pass, empty ones fail.
        const QString none;
        QTest::newRow("no conditions") << none << none << none << true;
        QTest::newRow("dom features") << QStringLiteral("core events") << none << none << true;
        QTest::newRow("case is lowered") << QStringLiteral("Core") << none << none << true;
        QTest::newRow("many blanks between") << QStringLiteral("xml \t\n  html") << none << none << true;
        QTest::newRow("one unknown among known") << QStringLiteral("core nonsense") << none << none << false;
        QTest::newRow("svg feature") << QStringLiteral("http://www.w3.org/TR/SVG11/feature#Shape") << none << none
                                     << false;
        QTest::newRow("empty features") << QString("") << none << none << false;
        // A list that yields no item fails like the empty one above, although the word in it is a
        // known feature.
        QTest::newRow("leading blank reads no item") << QStringLiteral(" core") << none << none << false;
        QTest::newRow("any extension") << none << QStringLiteral("http://example.org/ext") << none << false;
        QTest::newRow("empty extensions") << none << QString("") << none << false;
        // systemLanguage is still claimed and bound to its list, but its content has no say in the
        // result.
        QTest::newRow("languages are not consulted") << none << none << QStringLiteral("xx") << true;
    }
    void passesConditions()
    {
        QFETCH(QString, features);
        QFETCH(QString, extensions);
        QFETCH(QString, languages);
        QFETCH(bool, valid);
        Virel::SVGTests tests;
        const std::pair<const DOM::NameIdTriple*, QString> given[] = {
            {&Virel::SVGNames::requiredFeaturesAttr, features},
            {&Virel::SVGNames::requiredExtensionsAttr, extensions},
            {&Virel::SVGNames::systemLanguageAttr, languages},
        };
        for (const auto& attribute : given) {
            // Passing a null on would announce a removal instead of leaving the attribute
            // unmentioned.
            if (attribute.second.isNull())
                continue;
            DOM::AttributeEntry entry = entryOf(*attribute.first, attribute.second);
            QVERIFY(tests.handleAttribute(&entry));
        }
        QCOMPARE(tests.passesConditions(), valid);
        // Each list given is bound to its attribute's record.
        if (!features.isNull())
            QCOMPARE(tests.existingFeatureList()->attributeName(), &Virel::SVGNames::requiredFeaturesAttr);
        if (!extensions.isNull())
            QCOMPARE(tests.existingExtensionList()->attributeName(), &Virel::SVGNames::requiredExtensionsAttr);
        if (!languages.isNull())
            QCOMPARE(tests.languageList()->attributeName(), &Virel::SVGNames::systemLanguageAttr);
        // Removing them all makes any element valid again.
        for (const auto& attribute : given) {
            // All three are removed, including those the row never set, so removing an absent
            // attribute has to be claimed too. Afterwards even "core nonsense", which failed a
            // moment ago, must pass.
            DOM::AttributeEntry removal = entryOf(*attribute.first, QString());
            QVERIFY(tests.handleAttribute(&removal));
        }
        QVERIFY(tests.passesConditions());
        DOM::AttributeEntry other = entryOf(Virel::SVGNames::xAttr, QStringLiteral("1"));
        QVERIFY(!tests.handleAttribute(&other));
    }

    void fragmentTarget_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("target");
        const QString none;
        QTest::newRow("fragment") << QStringLiteral("#a") << QStringLiteral("a");
        QTest::newRow("bare id") << QStringLiteral("a") << QStringLiteral("a");
        QTest::newRow("this file by name") << QStringLiteral("drawing.svg#a") << QStringLiteral("a");
        QTest::newRow("this file by full url")
            << QStringLiteral("http://127.0.0.1:1/drawing.svg#a") << QStringLiteral("a");
        QTest::newRow("other file") << QStringLiteral("other.svg#a") << none;
        QTest::newRow("other host") << QStringLiteral("http://example.org/drawing.svg#a") << none;
        QTest::newRow("url") << QStringLiteral("url(#a)") << QStringLiteral("a");
        QTest::newRow("url unclosed") << QStringLiteral("url(#a") << QStringLiteral("a");
        QTest::newRow("url of a bare id") << QStringLiteral("url(a)") << QStringLiteral("a");
        QTest::newRow("url quoted") << QStringLiteral("url('#a')") << QStringLiteral("a");
        QTest::newRow("url with blanks and quotes") << QStringLiteral("url( \"#a\" )") << QStringLiteral("a");
        QTest::newRow("url of another file") << QStringLiteral("url(other.svg#a)") << none;
        // An empty reference gives an empty target that is not null, unlike the null expected for
        // other files.
        QTest::newRow("empty") << QString("") << QString("");
    }
    void fragmentTarget()
    {
        QFETCH(QString, reference);
        QFETCH(QString, target);
        auto* document = new DOM::XMLDocumentImpl;
        document->ref();
        // Relative references are resolved against this address: drawing.svg#a names this very
        // document, while other.svg#a leads elsewhere.
        document->setURL(QUrl(QStringLiteral("http://127.0.0.1:1/drawing.svg")));
        const DOM::DOMString found = Virel::SVGURIReference::fragmentTarget(DOM::DOMString(reference), document);
        // QString's equality treats null and empty as the same, so the string comparison alone
        // would not notice one being returned for the other.
        QCOMPARE(found.isNull(), target.isNull());
        QCOMPARE(found.string(), target);
        document->deref();
        // Without a document only references within it can be answered.
        const DOM::DOMString alone = Virel::SVGURIReference::fragmentTarget(DOM::DOMString(reference));
        // Selects the rows whose '#' comes after a file name or address. For drawing.svg#a no
        // exclusion applies, so null is expected here although the call with a document found "a";
        // url('#a') contains '# and keeps its target. A bare id and the empty reference have no
        // '#' and go to the second branch. A new row that opens its fragment differently, such as
        // url( #a), would need an exclusion of its own.
        if (reference.contains(QLatin1Char('#')) && !reference.contains(QLatin1String("(#"))
            && !reference.startsWith(QLatin1Char('#')) && !reference.contains(QLatin1String("'#"))
            && !reference.contains(QLatin1String("\"#")))
            QVERIFY(alone.isNull());
        else
            QCOMPARE(alone.string(), target);
    }

    void externalResourcesRequired_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::newRow("true") << QStringLiteral("true") << true;
        // Anything but the exact lower-case word reads as false; it is not ignored in favour of
        // the earlier value.
        QTest::newRow("upper case") << QStringLiteral("TRUE") << false;
        QTest::newRow("one") << QStringLiteral("1") << false;
        QTest::newRow("yes") << QStringLiteral("yes") << false;
        QTest::newRow("removed") << QString() << false;
    }
    void externalResourcesRequired()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        Flag flag;
        // Starting from true gives the false rows their meaning: the flag changes only if
        // handleAttribute() overwrites it, for unknown text as well as for a removal.
        flag.setExternalResourcesRequired(true);
        DOM::AttributeEntry entry = entryOf(Virel::SVGNames::externalResourcesRequiredAttr, text);
        QVERIFY(flag.handleAttribute(&entry));
        QCOMPARE(flag.externalResourcesRequired(), value);
        QVERIFY(Flag::ownsAttribute(Virel::SVGNames::externalResourcesRequiredAttr));
        QVERIFY(!Flag::ownsAttribute(Virel::SVGNames::xlinkHrefAttr));
    }

    void langAndSpace()
    {
        Virel::SVGLangSpace lang;
        // Unset, the two differ: space reports a keyword, while the language stays null and can be
        // told apart from a given one.
        QCOMPARE(lang.spaceText().string(), QStringLiteral("default"));
        QVERIFY(lang.langText().isNull());
        const DOM::NameIdTriple xmlSpace(
            DOM::DOMString("xml"), DOM::DOMString("space"), DOM::DOMString(DOM::XML_NAMESPACE));
        const DOM::NameIdTriple xmlLang(
            DOM::DOMString("xml"), DOM::DOMString("lang"), DOM::DOMString(DOM::XML_NAMESPACE));
        DOM::AttributeEntry space = entryOf(xmlSpace, QStringLiteral("preserve"));
        DOM::AttributeEntry language = entryOf(xmlLang, QStringLiteral("fr"));
        QVERIFY(lang.handleAttribute(&space));
        QVERIFY(lang.handleAttribute(&language));
        QCOMPARE(lang.spaceText().string(), QStringLiteral("preserve"));
        QCOMPARE(lang.langText().string(), QStringLiteral("fr"));
        QVERIFY(Virel::SVGLangSpace::ownsAttribute(xmlSpace));
        // A "lang" without the XML namespace is not the mix-in's.
        DOM::AttributeEntry plain = entryOf(
            DOM::NameIdTriple(DOM::DOMString(""), DOM::DOMString("lang"), DOM::DOMString("")), QStringLiteral("de"));
        // Matching on the local name alone would claim this entry; the namespace has to agree as
        // well.
        QVERIFY(!lang.handleAttribute(&plain));
        DOM::AttributeEntry removal = entryOf(xmlSpace, QString());
        // A removal brings back the initial keyword, neither null nor the last value.
        QVERIFY(lang.handleAttribute(&removal));
        QCOMPARE(lang.spaceText().string(), QStringLiteral("default"));
    }

    void hrefOwnership()
    {
        // The prefix is a document's free choice, so ownership must rest on the namespace and
        // local name: "xl" counts just as the customary "xlink" would.
        const DOM::NameIdTriple bound(
            DOM::DOMString("xl"), DOM::DOMString("href"), DOM::DOMString(DOM::XLINK_NAMESPACE));
        QVERIFY(Virel::SVGURIReference::ownsAttribute(bound));
        QVERIFY(!Virel::SVGURIReference::ownsAttribute(Virel::SVGNames::xAttr));
    }
};

QTEST_MAIN(SVGAttributeMixinsTest)
#include "tst_svg_attribute_mixins.moc"
