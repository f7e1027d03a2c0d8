/*
 * Checks how styled SVG elements feed presentation attributes, the style attribute and author
 * rules into the cascade. Most tests build a small document, load it through SVGPage, look an
 * element up by id and then compare its resolved colour or its declaration blocks. Others ask
 * directly which attribute names map to CSS property ids, which attributes an element owns and
 * when it needs a renderer.
 */
#include "svg_fixture.h"

#include "core/local_name_ids.h"
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_value_impl.h"
#include "style/render_style.h"
#include "svg/svg_names.h"

#include <QtTest>

namespace {

// Wraps the body in an SVG root. The style sheet and body go in unescaped, so both must already be
// well-formed XML text. The h prefix makes the style element an XHTML one, while o exists to give
// attributes a foreign namespace.
QString drawing(const QString& css, const QString& body)
{
    QString text = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' xmlns:h='http://www.w3.org/1999/xhtml' "
                                  "xmlns:o='http://example.org/other' id='root'>");
    if (!css.isEmpty())
        text += QStringLiteral("<h:style>") + css + QStringLiteral("</h:style>");
    return text + body + QStringLiteral("</svg>");
}

// A missing element or style becomes the text "no style", so a comparison fails with a readable
// message instead of dereferencing null.
QString colorOf(DOM::ElementImpl* element)
{
    orvel::RenderStyle* style = element ? element->resolvedStyle() : nullptr;
    return style ? style->color().name() : QStringLiteral("no style");
}

DOM::NameIdTriple plainName(const QString& local)
{
    return DOM::NameIdTriple(DOM::DOMString(""), DOM::DOMString(local), DOM::DOMString(""));
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs a slot with the one of the
// same name plus _data, so both must be renamed together.
class SVGStyledElementTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before every data row.
    void init() { TestSVGElement::install({DOM::SVG_SVG, DOM::SVG_G, DOM::SVG_RECT}); }

    // Presentation attributes rank below the author's rules and "style" above both, in either order.
    void cascadeTakesTheElementsDeclarations_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("color");
        // The id selector is deliberately specific: a style attribute that beats it does not win
        // merely against a weak rule. It matches only e, so the plain sibling stays black.
        const QString rule = QStringLiteral("#e { color: #008000 }");
        QTest::newRow("attribute") << QStringLiteral("color='#ff0000'") << QString() << QStringLiteral("#ff0000");
        QTest::newRow("style") << QStringLiteral("style='color: #0000ff'") << QString() << QStringLiteral("#0000ff");
        QTest::newRow("attribute, then style")
            << QStringLiteral("color='#ff0000' style='color: #0000ff'") << QString() << QStringLiteral("#0000ff");
        QTest::newRow("style, then attribute")
            << QStringLiteral("style='color: #0000ff' color='#ff0000'") << QString() << QStringLiteral("#0000ff");
        QTest::newRow("author rule over attribute")
            << QStringLiteral("color='#ff0000'") << rule << QStringLiteral("#008000");
        QTest::newRow("style over author rule")
            << QStringLiteral("style='color: #0000ff'") << rule << QStringLiteral("#0000ff");
        QTest::newRow("attribute, rule and style")
            << QStringLiteral("color='#ff0000' style='color: #0000ff'") << rule << QStringLiteral("#0000ff");
        QTest::newRow("style, rule and attribute")
            << QStringLiteral("style='color: #0000ff' color='#ff0000'") << rule << QStringLiteral("#0000ff");
        QTest::newRow("rule alone") << QString() << rule << QStringLiteral("#008000");
        // Same local name as the real attribute but in another namespace, so the colour stays at
        // its initial black.
        QTest::newRow("attribute in a namespace")
            << QStringLiteral("o:color='#ff0000'") << QString() << QStringLiteral("#000000");
        QTest::newRow("refused value") << QStringLiteral("color='nocolour'") << QString() << QStringLiteral("#000000");
    }
    void cascadeTakesTheElementsDeclarations()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, css);
        QFETCH(QString, color);
        SVGPage page(drawing(css, QStringLiteral("<g id='e' %1/><g id='plain'/>").arg(attributes)));
        QCOMPARE(colorOf(page.byId(QStringLiteral("e"))), color);
        // A sibling without declarations of its own is not given the first one's style.
        QCOMPARE(colorOf(page.byId(QStringLiteral("plain"))), QStringLiteral("#000000"));
    }

    void removedOrChangedPresentationAttribute()
    {
        SVGPage page(drawing(QString(), QStringLiteral("<g id='e' color='#ff0000' opacity='0.5'/>")));
        DOM::ElementImpl* e = page.byId(QStringLiteral("e"));
        // This pointer is kept across the attribute changes below and not fetched again, so the
        // checks rely on the block being edited in place. Opacity keeps it populated once color is
        // gone.
        DOM::CSSStyleDeclarationImpl* declaration = e->presentationalStyleDecls();
        QVERIFY(declaration);
        QVERIFY(!e->existingInlineStyleDecls());
        QVERIFY(declaration->getPropertyCSSValue(DOM::CSS_PROP_COLOR));
        int code = 0;
        e->removeAttribute(DOM::DOMString("color"), code);
        QVERIFY(!declaration->getPropertyCSSValue(DOM::CSS_PROP_COLOR));
        QVERIFY(declaration->getPropertyCSSValue(DOM::CSS_PROP_OPACITY));
        // The declaration checks see the removal at once, but the resolved colour is read only
        // after the rendering update.
        page.document->updateRendering();
        QCOMPARE(colorOf(e), QStringLiteral("#000000"));
        // A value the parser refuses does not leave the old one in force.
        e->setAttribute(DOM::DOMString("opacity"), DOM::DOMString("half"), code);
        QVERIFY(!declaration->getPropertyCSSValue(DOM::CSS_PROP_OPACITY));
    }

    void classIsLeftToSelectors()
    {
        SVGPage page(drawing(QStringLiteral(".c { color: #008000 }"), QStringLiteral("<g id='e' class='c'/>")));
        auto* e = page.testElement(QStringLiteral("e"));
        QCOMPARE(colorOf(e), QStringLiteral("#008000"));
        // The rule matches although className() is null, so the match does not depend on that
        // accessor.
        QVERIFY(e->className().isNull());
        QVERIFY(!e->existingInlineStyleDecls());
        QVERIFY(!e->presentationalStyleDecls());
    }

    void presentationNamesHavePropertyIds_data()
    {
        QTest::addColumn<QString>("name");
        int count = 0;
        const char* const* names = Virel::SVGStyledElement::presentationAttributeNames(&count);
        // Pins the length of the list: adding or removing a name means changing this number. On a
        // mismatch the function returns before any row is added.
        QCOMPARE(count, 58);
        for (int i = 0; i < count; ++i)
            QTest::newRow(names[i]) << QString::fromLatin1(names[i]);
    }
    void presentationNamesHavePropertyIds()
    {
        QFETCH(QString, name);
        const QByteArray bytes = name.toLatin1();
        const int property = DOM::lookupCSSProperty(bytes.constData(), unsigned(bytes.size()));
        // Zero means no property. Without this check, a name unknown to both lookups would pass
        // the comparison below as 0 against 0.
        QVERIFY(property > 0);
        QCOMPARE(Virel::SVGStyledElement::cssPropertyIdForAttribute(plainName(name)), property);
    }

    void otherNamesAreNoPresentationAttributes()
    {
        using Virel::SVGStyledElement;
        QCOMPARE(SVGStyledElement::cssPropertyIdForAttribute(plainName(QStringLiteral("font-size-adjust"))), 0);
        QCOMPARE(SVGStyledElement::cssPropertyIdForAttribute(Virel::SVGNames::xAttr), 0);
        // The local name is fill, which yields an id when it has no namespace, so the XLink
        // namespace is what turns the answer into 0.
        const DOM::NameIdTriple namespaced(
            DOM::DOMString("xl"), DOM::DOMString("fill"), DOM::DOMString(DOM::XLINK_NAMESPACE));
        QCOMPARE(SVGStyledElement::cssPropertyIdForAttribute(namespaced), 0);
        QVERIFY(SVGStyledElement::cssPropertyIdForAttribute(Virel::SVGNames::fillAttr) > 0);

        SVGPage page(drawing(QString(), QStringLiteral("<g id='e'/>")));
        auto* e = page.testElement(QStringLiteral("e"));
        // Ownership is wider than the presentation names: style and id count too, while x does
        // not.
        QVERIFY(e->ownsAttribute(Virel::SVGNames::fillAttr));
        QVERIFY(e->ownsAttribute(Virel::SVGNames::styleAttr));
        QVERIFY(e->ownsAttribute(plainName(QStringLiteral("id"))));
        QVERIFY(!e->ownsAttribute(Virel::SVGNames::xAttr));
        // The group has no fill attribute, yet a value object comes back rather than null, with
        // identifier 0. Its single reference belongs to the caller, who drops it with deref().
        DOM::CSSValueImpl* value = e->presentationAttributeValue(DOM::DOMString("fill"));
        QVERIFY(value);
        QCOMPARE(value->refCount(), 1);
        QCOMPARE(static_cast<DOM::CSSPrimitiveValueImpl*>(value)->identId(), 0);
        value->deref();
    }

    // A styled element under an element of another kind draws nothing; one without a parent is judged
    // by its display.
    void rendererRule()
    {
        SVGPage page(QStringLiteral("<h:div xmlns:h='http://www.w3.org/1999/xhtml'>"
                                    "<g xmlns='http://www.w3.org/2000/svg' id='e'/></h:div>"),
            false);
        auto* e = page.testElement(QStringLiteral("e"));
        QVERIFY(e);
        // One style serves both calls, so the differing answers come from the parent and not from
        // the display value. The test holds its own reference until the end.
        auto* style = new orvel::RenderStyle;
        style->ref();
        QVERIFY(!e->rendererIsNeeded(style));
        DOM::ElementImpl* loose
            = page.document->createElementNS(DOM::DOMString(DOM::SVG_NAMESPACE), DOM::DOMString("g"));
        // The element is never inserted into the tree, so this reference keeps it alive during the
        // check.
        loose->ref();
        QVERIFY(loose->rendererIsNeeded(style));
        loose->deref();
        style->deref();
    }
};

// The class is defined in a .cpp file, so its moc output has to be included after it for the
// meta-object code to be compiled in.
QTEST_MAIN(SVGStyledElementTest)
#include "tst_svg_styled_element.moc"
