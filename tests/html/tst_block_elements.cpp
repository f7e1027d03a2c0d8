/*
 * Checks how block-level HTML elements turn their attributes into presentational style, entries in
 * the document's name cache, and list or marquee settings. The tests parse markup into a fresh
 * Page, find elements by their "k" attribute and read the result through presentational() or the
 * element's own methods. Some go on to change or remove attributes after parsing, which shows that
 * the element follows later changes as well as the markup. In the expected values "-" stands for a
 * property that the attributes leave undeclared.
 */
#include "html_page_fixture.h"

#include "core/local_name_ids.h"
#include "css/css_name_ids.h"
#include "css/css_style_declaration_impl.h"
#include "html/html_div_element_impl.h"
#include "html/html_list_element_impl.h"

#include <QtTest>

using namespace DOM;

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test
// itself: it fills the table for the slot of the same name, which then runs once per row with a
// new Page each time.
class TestBlockElements : public QObject {
    Q_OBJECT

private slots:
    void divAlign_data();
    void divAlign();
    void hrAttributes_data();
    void hrAttributes();
    void marquee_data();
    void marquee();
    void marqueeMinimumDelay();
    void layerPositioning();
    void layerNames();
    void listTypes_data();
    void listTypes();
    void orderedListStart();
    void listItemAncestors();
};

void TestBlockElements::divAlign_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("align");
    QTest::addColumn<QString>("textAlign");
    // The align keyword is matched whatever its case, as the "MIDDLE" and "Right" rows show.
    // "center" and "middle" give the same result, and left, right and center map to the engine's
    // own prefixed values while justify keeps the standard one.
    QTest::newRow("p center") << "p"
                              << "center"
                              << "-orvel-center";
    QTest::newRow("div middle") << "div"
                                << "MIDDLE"
                                << "-orvel-center";
    QTest::newRow("div left") << "div"
                              << "left"
                              << "-orvel-left";
    QTest::newRow("p right") << "p"
                             << "Right"
                             << "-orvel-right";
    QTest::newRow("p justify") << "p"
                               << "justify"
                               << "justify";
}

void TestBlockElements::divAlign()
{
    QFETCH(QString, tag);
    QFETCH(QString, align);
    QFETCH(QString, textAlign);
    Page page;
    // The tag fills both %1 places, giving for example "<p k=e align=center>x</p>". The align
    // value is unquoted, so a row's value must not contain blanks.
    page.write(QStringLiteral("<%1 k=e align=%2>x</%1>").arg(tag, align));
    ElementImpl* element = page.byKey(QStringLiteral("e"));
    // Both p and div are expected to be this class. The check also stops the test when byKey()
    // found nothing, before presentational() would use a null element.
    QVERIFY(dynamic_cast<HTMLDivElementImpl*>(element));
    QCOMPARE(presentational(element, CSS_PROP_TEXT_ALIGN), textAlign);
}

void TestBlockElements::hrAttributes_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("expected"); // property=value pairs after attach

    // A zero width is raised to 1px, whereas the next row shows that a missing width declares
    // nothing at all.
    QTest::newRow("width 0 is one pixel") << "width=0"
                                          << "width=1px";
    QTest::newRow("no width keeps the default") << ""
                                                << "width=-";
    // The shaded rule of size 5 is made of two 1px borders and a height of 3px: 1 + 3 + 1 = 5. The
    // string is two literals joined by the compiler, so the blank at the end of the first one is
    // what separates the pairs.
    QTest::newRow("size 5") << "size=5"
                            << "border-top-width=1px border-bottom-width=1px border-left-width=1px "
                               "border-right-width=1px height=3px margin-bottom=-";
    // Without shading the whole size goes into the top border, so the bottom border is 0 and no
    // height is declared.
    QTest::newRow("size 5 noshade") << "size=5 noshade"
                                    << "border-top-width=5px border-bottom-width=0px height=-";
    // With size 0 both borders vanish, and a bottom margin of 1px is declared, which the size 5
    // row expects to be absent.
    QTest::newRow("size 0") << "size=0"
                            << "border-top-width=0px border-bottom-width=0px margin-bottom=1px";
    // With a colour the size moves to the bottom border: 3px there and 0 on top, the reverse of
    // the noshade row.
    QTest::newRow("colour") << "color=red size=3"
                            << "border-top-style=solid border-top-width=0px border-bottom-width=3px "
                               "border-top-color=red";
    QTest::newRow("align left") << "align=LEFT"
                                << "margin-left=0px margin-right=auto";
    QTest::newRow("align right") << "align=right"
                                 << "margin-left=auto margin-right=0px";
    // "center" is neither left nor right, so both margins become auto, which centres the rule.
    QTest::newRow("align other") << "align=center"
                                 << "margin-left=auto margin-right=auto";
}

void TestBlockElements::hrAttributes()
{
    QFETCH(QString, attributes);
    QFETCH(QString, expected);
    Page page;
    page.write(QStringLiteral("<hr k=e %1>").arg(attributes));
    ElementImpl* hr = page.byKey(QStringLiteral("e"));
    QVERIFY(dynamic_cast<HTMLHRElementImpl*>(hr));
    // The expected values hold after attach(), so it has to run before the declarations are read.
    hr->attach();
    // Pairs are split at single blanks; a double blank would yield an empty pair, whose empty name
    // is then looked up as a property.
    for (const QString& pair : expected.split(QLatin1Char(' '))) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first equals sign, so "width=-" gives the name "width" and
        // the value "-".
        const QString value = pair.section(QLatin1Char('='), 1);
        const int property = CSSStyleDeclarationImpl::propertyID(DOMString(name));
        // Catches a property name in the table that the engine does not know, and prints it,
        // before the comparison could run with id 0.
        QVERIFY2(property, qPrintable(name));
        QCOMPARE(presentational(hr, property), value);
    }
}

void TestBlockElements::marquee_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");
    // "-1" and "INFINITE" are two spellings of endless repetition, while a positive count such as
    // 3 is passed on as a number.
    QTest::newRow("loop -1") << "loop"
                             << "-1"
                             << "-orvel-marquee-repetition"
                             << "infinite";
    QTest::newRow("loop INFINITE") << "loop"
                                   << "INFINITE"
                                   << "-orvel-marquee-repetition"
                                   << "infinite";
    QTest::newRow("loop 3") << "loop"
                            << "3"
                            << "-orvel-marquee-repetition"
                            << "3";
    QTest::newRow("behavior") << "behavior"
                              << "ALTERNATE"
                              << "-orvel-marquee-style"
                              << "alternate";
    QTest::newRow("direction") << "direction"
                               << "Right"
                               << "-orvel-marquee-direction"
                               << "right";
    // The delay arrives unchanged as the marquee speed, a plain number without a unit, unlike the
    // pixel lengths of hspace and vspace below.
    QTest::newRow("scrolldelay") << "scrolldelay"
                                 << "85"
                                 << "-orvel-marquee-speed"
                                 << "85";
    QTest::newRow("hspace") << "hspace"
                            << "4"
                            << "margin-left"
                            << "4px";
    QTest::newRow("vspace") << "vspace"
                            << "6"
                            << "margin-bottom"
                            << "6px";
    QTest::newRow("bgcolor") << "bgcolor"
                             << "blue"
                             << "background-color"
                             << "blue";
}

void TestBlockElements::marquee()
{
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    Page page;
    page.write(QStringLiteral("<marquee k=m>x</marquee>"));
    ElementImpl* marquee = page.byKey(QStringLiteral("m"));
    QVERIFY(dynamic_cast<HTMLMarqueeElementImpl*>(marquee));
    const int id = CSSStyleDeclarationImpl::propertyID(DOMString(property));
    QVERIFY(id);
    // The marquee was parsed without this attribute, so the declaration read next can come only
    // from this change.
    setAttr(marquee, qPrintable(attribute), value);
    QCOMPARE(presentational(marquee, id), expected);
    // An empty value takes the declaration away again.
    setAttr(marquee, qPrintable(attribute), QString(""));
    QCOMPARE(presentational(marquee, id), QStringLiteral("-"));
}

void TestBlockElements::marqueeMinimumDelay()
{
    Page page;
    page.write(QStringLiteral("<marquee k=m truespeed>x</marquee>"));
    auto* marquee = static_cast<HTMLMarqueeElementImpl*>(page.byKey(QStringLiteral("m")));
    // The bare truespeed attribute in the markup lifts the lower limit on the delay; once it is
    // removed, the minimum is 60.
    QCOMPARE(marquee->minimumDelay(), 0);
    removeAttr(marquee, "truespeed");
    QCOMPARE(marquee->minimumDelay(), 60);
}

void TestBlockElements::layerPositioning()
{
    Page page;
    page.write(QStringLiteral("<layer k=a pagex=10 visibility=HIDE>x</layer>"
                              "<layer k=b><div>d</div></layer>"));
    ElementImpl* a = page.byKey(QStringLiteral("a"));
    // The pagex attribute makes the layer fixed as well as setting its left offset, and "HIDE" in
    // capitals becomes the CSS keyword hidden.
    QCOMPARE(presentational(a, CSS_PROP_POSITION), QStringLiteral("fixed"));
    QCOMPARE(presentational(a, CSS_PROP_LEFT), QStringLiteral("10px"));
    QCOMPARE(presentational(a, CSS_PROP_VISIBILITY), QStringLiteral("hidden"));
    // A parsed div inside makes the layer static, and page positions no longer fix it.
    ElementImpl* b = page.byKey(QStringLiteral("b"));
    QCOMPARE(presentational(b, CSS_PROP_POSITION), QStringLiteral("static"));
    setAttr(b, "pagey", QStringLiteral("20"));
    QCOMPARE(presentational(b, CSS_PROP_POSITION), QStringLiteral("static"));
    // The offset is still declared although the position stays static, so pagey is not ignored: it
    // just no longer changes the positioning.
    QCOMPARE(presentational(b, CSS_PROP_TOP), QStringLiteral("20px"));
}

void TestBlockElements::layerNames()
{
    Page page;
    page.write(QStringLiteral("<layer k=l name=one>x</layer><ilayer k=i name=two>y</ilayer>"));
    // A reference to the document's cache, taken once; the lookups below see the entries as they
    // stand after each change.
    ElementMappingCache& names = page.document->namedElements();
    ElementImpl* layer = page.byKey(QStringLiteral("l"));
    QVERIFY(names.get(DOMString("one")));
    QVERIFY(!names.get(DOMString("two"))); // an ilayer is not found by name
    // Renaming has to drop the old entry as well as add the new one, or "one" would still find the
    // layer.
    setAttr(layer, "name", QStringLiteral("renamed"));
    QVERIFY(!names.get(DOMString("one")));
    QVERIFY(names.get(DOMString("renamed")));
    setAttr(layer, "id", QStringLiteral("ident"));
    QVERIFY(names.get(DOMString("ident")));
    int code = 0;
    // Holds the layer while it is taken out of the tree, where its parent's hold on it ends.
    NodeRef keep(layer);
    layer->parentNode()->removeChild(layer, code);
    // Removal has to clear the current name and the id, and must not bring the earlier name back.
    QVERIFY(!names.get(DOMString("one")));
    QVERIFY(!names.get(DOMString("renamed")));
    QVERIFY(!names.get(DOMString("ident")));
}

void TestBlockElements::listTypes_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("styleType"); // of the element keyed e
    // Unlike align, the type letter depends on case: "A" gives upper-alpha and "a" lower-alpha.
    QTest::newRow("ol A") << "<ol k=e type=A><li>x</ol>"
                          << "upper-alpha";
    QTest::newRow("ol a") << "<ol k=e type=a><li>x</ol>"
                          << "lower-alpha";
    QTest::newRow("ol I") << "<ol k=e type=I><li>x</ol>"
                          << "upper-roman";
    // An ol does not take a bullet keyword, so nothing is declared and the list keeps its default
    // style.
    QTest::newRow("ol disc keeps the default") << "<ol k=e type=disc><li>x</ol>"
                                               << "-";
    QTest::newRow("ul square") << "<ul k=e type=square><li>x</ul>"
                               << "square";
    QTest::newRow("li square") << "<ul><li k=e type=square>x</ul>"
                               << "square";
    QTest::newRow("li i") << "<ol><li k=e type=i>x</ol>"
                          << "lower-roman";
    // A list item accepts number types even inside a ul, so its own type attribute decides and not
    // the kind of list around it.
    QTest::newRow("li 1") << "<ul><li k=e type=1>x</ul>"
                          << "decimal";
}

void TestBlockElements::listTypes()
{
    QFETCH(QString, markup);
    QFETCH(QString, styleType);
    Page page;
    page.write(markup);
    QCOMPARE(presentational(page.byKey(QStringLiteral("e")), CSS_PROP_LIST_STYLE_TYPE), styleType);
}

void TestBlockElements::orderedListStart()
{
    Page page;
    page.write(QStringLiteral("<ol k=o start=7><li>x</ol><ul k=u><li>y</ul>"));
    auto* ol = dynamic_cast<HTMLOListElementImpl*>(page.byKey(QStringLiteral("o")));
    QVERIFY(ol);
    QCOMPARE(ol->start(), 7);
    setAttr(ol, "start", QStringLiteral("none"));
    // A value that is not a number counts as 0 and does not fall back to the default; only
    // removing the attribute brings back 1.
    QCOMPARE(ol->start(), 0);
    removeAttr(ol, "start");
    QCOMPARE(ol->start(), 1);
    QCOMPARE(static_cast<HTMLUListElementImpl*>(page.byKey(QStringLiteral("u")))->start(), 1);
}

void TestBlockElements::listItemAncestors()
{
    Page page;
    page.write(QStringLiteral("<ol><li k=a>x</ol><dir><li k=b>y</dir><ul><li><menu><li k=c>z</menu></ul>"));
    // Item a lies directly in an ol. Item b has only a dir above it, which does not count as a
    // list here. Item c is in a menu, but that menu lies within an item of a ul.
    QVERIFY(static_cast<HTMLLIElementImpl*>(page.byKey(QStringLiteral("a")))->hasListAncestor());
    QVERIFY(!static_cast<HTMLLIElementImpl*>(page.byKey(QStringLiteral("b")))->hasListAncestor());
    QVERIFY(static_cast<HTMLLIElementImpl*>(page.byKey(QStringLiteral("c")))->hasListAncestor());
    // Confirms that the parser really left b inside the dir, so the negative answer above is about
    // that element and not about a misplaced item.
    QVERIFY(dynamic_cast<HTMLDirectoryElementImpl*>(page.byKey(QStringLiteral("b"))->parentNode()));
}

// Generates main() for the test class. The moc file is included after it because a class with
// Q_OBJECT declared in a source file needs its generated code in the same translation unit.
QTEST_MAIN(TestBlockElements)
#include "tst_block_elements.moc"
