#include "svg_fixture.h"

#include "core/local_name_ids.h"
#include "svg/svg_base_value_store.h"
#include "svg/svg_names.h"

#include <QtTest>

namespace {

const QString svgText = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' id='root'><g id='e'/></svg>");

} // namespace

class SVGAnimatedPropertiesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { TestSVGElement::install({DOM::SVG_SVG, DOM::SVG_G}); }

    void baseValueWithoutSavedValueIsTheField()
    {
        SVGPage page(svgText);
        TestSVGElement* e = page.testElement(QStringLiteral("e"));
        QVERIFY(e->className().isNull());
        e->setClassNameBaseValue(DOM::DOMString("a"));
        QCOMPARE(e->className().string(), QStringLiteral("a"));
        QCOMPARE(e->classNameBaseValue().string(), QStringLiteral("a"));
        // The mix-ins reach the store through their host element alike.
        e->setHrefBaseValue(DOM::DOMString("#x"));
        QCOMPARE(e->href().string(), QStringLiteral("#x"));
        e->setExternalResourcesRequiredBaseValue(true);
        QVERIFY(e->externalResourcesRequired());
    }

    // While a base value is saved the field carries the animated value; restore brings the base back.
    void saveSetRestore()
    {
        SVGPage page(svgText);
        TestSVGElement* e = page.testElement(QStringLiteral("e"));
        Virel::SVGDocumentSupport* support = page.document->accessSVGExtensions();
        e->setClassName(DOM::DOMString("start"));
        e->saveClassNameBaseValue();
        QVERIFY(support->hasStoredBaseValue<DOM::DOMString>(e, Virel::SVGNames::classAttr));
        e->setClassNameBaseValue(DOM::DOMString("base"));
        e->setClassName(DOM::DOMString("animated"));
        QCOMPARE(e->className().string(), QStringLiteral("animated"));
        QCOMPARE(e->classNameBaseValue().string(), QStringLiteral("base"));
        e->restoreClassNameBaseValue();
        QCOMPARE(e->className().string(), QStringLiteral("base"));
        QVERIFY(!support->hasStoredBaseValue<DOM::DOMString>(e, Virel::SVGNames::classAttr));

        // Stores are per value type and per element: the flag of the same element is untouched.
        e->setExternalResourcesRequired(true);
        e->saveExternalResourcesRequiredBaseValue();
        e->setExternalResourcesRequiredBaseValue(false);
        QVERIFY(e->externalResourcesRequired());
        QVERIFY(!e->externalResourcesRequiredBaseValue());
        QVERIFY(!support->hasStoredBaseValue<DOM::DOMString>(e, Virel::SVGNames::externalResourcesRequiredAttr));
        e->restoreExternalResourcesRequiredBaseValue();
        QVERIFY(!e->externalResourcesRequired());
        // Restoring with nothing saved gives the type's empty value.
        e->setHref(DOM::DOMString("#kept"));
        e->restoreHrefBaseValue();
        QVERIFY(e->href().isNull());
    }

    void storedValuesGoWithTheirElement()
    {
        SVGPage page(svgText);
        DOM::ElementImpl* loose
            = page.document->createElementNS(DOM::DOMString(DOM::SVG_NAMESPACE), DOM::DOMString("g"));
        loose->ref();
        auto* element = static_cast<TestSVGElement*>(loose);
        element->setClassName(DOM::DOMString("parked"));
        element->saveClassNameBaseValue();
        DOM::DOMStringImpl* key = Virel::attributeKey(Virel::SVGNames::classAttr);
        QVERIFY(Virel::SVGBaseValueStore<DOM::DOMString>::has(loose, key));
        const void* address = loose;
        loose->deref();
        // A later element at the same address must not find the dead one's value.
        QVERIFY(!Virel::SVGBaseValueStore<DOM::DOMString>::has(static_cast<const DOM::ElementImpl*>(address), key));
    }

    // One wrapper per element and attribute; it keeps the element alive and leaves the cache when
    // its last reference goes.
    void wrapperIdentityAndRelease()
    {
        SVGPage page(svgText);
        DOM::ElementImpl* loose
            = page.document->createElementNS(DOM::DOMString(DOM::SVG_NAMESPACE), DOM::DOMString("g"));
        auto* element = static_cast<TestSVGElement*>(loose);
        using Wrapper = Virel::SVGAnimatedTemplate<DOM::DOMString>;
        Wrapper* first = element->classNameWrapper();
        Wrapper* second = element->classNameWrapper();
        QCOMPARE(first, second);
        QCOMPARE(first->refCount(), 2);
        QCOMPARE(Wrapper::cached(loose, Virel::SVGNames::classAttr), first);
        // The href wrapper is another one, of the same value type.
        Wrapper* href = element->hrefWrapper();
        QVERIFY(href != first);
        href->setBaseValue(DOM::DOMString("#h"));
        QCOMPARE(element->href().string(), QStringLiteral("#h"));
        first->setAnimatedValue(DOM::DOMString("shown"));
        QCOMPARE(element->className().string(), QStringLiteral("shown"));
        QCOMPARE(first->baseValue().string(), QStringLiteral("shown"));
        QCOMPARE(first->attributeName(), &Virel::SVGNames::classAttr);
        QCOMPARE(first->ownerElement(), loose);

        const int destroyed = TestSVGElement::destroyed;
        first->deref();
        second->deref();
        QVERIFY(!Wrapper::cached(loose, Virel::SVGNames::classAttr));
        QCOMPARE(TestSVGElement::destroyed, destroyed); // the href wrapper still holds it
        Wrapper* again = element->classNameWrapper();
        QCOMPARE(again->refCount(), 1);
        QCOMPARE(Wrapper::cached(loose, Virel::SVGNames::classAttr), again);
        again->deref();
        href->deref();
        // The last wrapper held the only reference on the parentless element.
        QCOMPARE(TestSVGElement::destroyed, destroyed + 1);
    }
};

QTEST_MAIN(SVGAnimatedPropertiesTest)
#include "tst_svg_animated_properties.moc"
