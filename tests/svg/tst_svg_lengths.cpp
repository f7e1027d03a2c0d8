/*
 * Checks how a length written as text is parsed, kept in its own unit, turned into user units and
 * gathered into lists. Most tests are table-driven: a method ending in _data fills the rows, and
 * Qt Test runs the slot of the same name once per row. Lengths made with a null element exercise
 * parsing and the fixed unit ratios alone. The percentage tests build small element trees by hand,
 * because a percentage needs a viewport to refer to. Those trees rely on the element class
 * installed in initTestCase, and their documents are held by an explicit ref until the matching
 * deref.
 */
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/name_id_table.h"
#include "settings/orvel_global.h"
#include "svg/svg_length.h"
#include "svg/svg_names.h"
#include "svg_fixture.h"
#include "view/orvel_view.h"

#include <QtTest>

using namespace Virel;

namespace {

// A view of a fixed visible size, for the outermost svg element's percentages.
class FixedView : public OrvelView {
public:
    // The expected values below come from these two sizes: half of 400 is 200, and a 400 x 300
    // view has a diagonal of 500.
    int visibleWidth() const override { return 400; }
    int visibleHeight() const override { return 300; }
};

// Makes an element in the SVG namespace, appends it to the parent and then sets the attributes in
// the order given. The document can itself be the parent, which makes the element the root.
Virel::SVGElement* svgElement(DOM::DocumentImpl* document, const char* name, DOM::NodeImpl* parent,
    std::initializer_list<std::pair<const char*, const char*>> attributes = {})
{
    int code = 0;
    auto* element = static_cast<Virel::SVGElement*>(
        document->createElementNS(DOM::DOMString(DOM::SVG_NAMESPACE), DOM::DOMString(name), &code));
    // The cast above is unchecked, so this stops a debug build when the document made some other
    // kind of element for the name.
    Q_ASSERT(element->isSVGElement());
    // In the tree first: the parent holds the element while its attributes change.
    parent->appendChild(element, code);
    for (const auto& [attribute, value] : attributes)
        element->setAttribute(DOM::DOMString(attribute), DOM::DOMString(value), code);
    // The pointer does not own the element: the tree does, so a caller must be done with it before
    // releasing the document.
    return element;
}

} // namespace

// Qt Test runs the slots in the order of declaration, with initTestCase before them and
// cleanupTestCase after them.
class SVGLengthsTest : public QObject {
    Q_OBJECT
private slots:
    // Percentages find their viewport through the element classes' kind tests: the stand-in class
    // answers the svg kind test for "svg".
    void initTestCase()
    {
        // The first reference builds the registry that gives the SVG name records their ids.
        OrvelGlobal::ref();
        TestSVGElement::install({DOM::SVG_SVG, DOM::SVG_G, DOM::SVG_RECT});
    }
    void cleanupTestCase()
    {
        // Teardown mirrors the setup in reverse: the same three tags are taken back before the
        // registry reference is dropped.
        TestSVGElement::install({DOM::SVG_SVG, DOM::SVG_G, DOM::SVG_RECT}, false);
        OrvelGlobal::deref();
    }
    void parseText_data();
    void parseText();
    void failedParseKeepsTheLength();
    void userValues_data();
    void userValues();
    void convertToUnit();
    void percentagesFollowTheNearestViewport_data();
    void percentagesFollowTheNearestViewport();
    void outermostPercentagesUseTheView();
    void stringList_data();
    void stringList();
    void numberAndLengthLists();
};

// The raw column is the number as written, and the user column is its size at 96 user units to the
// inch. The zeros in the failing rows are fillers, since the test returns before comparing them.
void SVGLengthsTest::parseText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("raw");
    QTest::addColumn<float>("user");
    QTest::newRow("number") << "10" << true << int(SVGLength::Number) << 10.0f << 10.0f;
    QTest::newRow("exponent") << "1e2" << true << int(SVGLength::Number) << 100.0f << 100.0f;
    QTest::newRow("px") << "10px" << true << int(SVGLength::Px) << 10.0f << 10.0f;
    QTest::newRow("space before unit") << "10 px" << true << int(SVGLength::Px) << 10.0f << 10.0f;
    // The number is read from the front and the unit from the end, so the text between them does
    // not matter. 10 / 2.54 * 96 gives 377.95276.
    QTest::newRow("unit taken from the end") << "10 abc cm" << true << int(SVGLength::Cm) << 10.0f << 377.95276f;
    QTest::newRow("in") << "1in" << true << int(SVGLength::In) << 1.0f << 96.0f;
    QTest::newRow("pt") << "72pt" << true << int(SVGLength::Pt) << 72.0f << 96.0f;
    QTest::newRow("pc") << "6pc" << true << int(SVGLength::Pc) << 6.0f << 96.0f;
    QTest::newRow("cm") << "2.54cm" << true << int(SVGLength::Cm) << 2.54f << 96.0f;
    QTest::newRow("mm") << "25.4mm" << true << int(SVGLength::Mm) << 25.4f << 96.0f;
    // A font-relative unit needs an element to take the font size from. Without one the parse
    // still succeeds and keeps the 2, but the length is worth 0 user units.
    QTest::newRow("em without an element is 0") << "2em" << true << int(SVGLength::Ems) << 2.0f << 0.0f;
    QTest::newRow("ex without an element is 0") << "3ex" << true << int(SVGLength::Exs) << 3.0f << 0.0f;
    QTest::newRow("percentage without context") << "50%" << true << int(SVGLength::Percentage) << 50.0f << 0.0f;
    QTest::newRow("unknown unit") << "10q" << false << 0 << 0.0f << 0.0f;
    QTest::newRow("unit alone") << "px" << false << 0 << 0.0f << 0.0f;
    QTest::newRow("empty") << "" << false << 0 << 0.0f << 0.0f;
    // 1e39 is beyond the largest float, about 3.4e38, so the whole text is refused although its
    // unit is good.
    QTest::newRow("overflowing number") << "1e39px" << false << 0 << 0.0f << 0.0f;
}

void SVGLengthsTest::parseText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    SVGLength length(nullptr, SVGLength::Width);
    QCOMPARE(length.parseText(DOM::DOMString(text)), ok);
    // What a refused text leaves behind is the subject of failedParseKeepsTheLength.
    if (!ok)
        return;
    QTEST(length.unitType(), "unit");
    QTEST(length.rawValue(), "raw");
    QFETCH(float, user);
    // Ratios such as 96 / 2.54 are not exact in binary, so the user value is compared within a
    // tolerance.
    QVERIFY2(qAbs(length.value() - user) < 1e-3f, qPrintable(QString::number(length.value())));
    // The text carries no direction, so parsing must leave the mode from the constructor alone.
    QCOMPARE(length.mode(), int(SVGLength::Width));
}

// The length starts as 5mm with mode Height, so a reset to a plain 0 would show in both the unit
// and the number.
void SVGLengthsTest::failedParseKeepsTheLength()
{
    SVGLength length(nullptr, SVGLength::Height, DOM::DOMString("5mm"));
    QVERIFY(!length.parseText(DOM::DOMString("")));
    // Here the number is readable and the unit is not, so nothing may be stored until both have
    // been accepted.
    QVERIFY(!length.parseText(DOM::DOMString("5q")));
    QCOMPARE(length.unitType(), int(SVGLength::Mm));
    QCOMPARE(length.rawValue(), 5.0f);
    QCOMPARE(length.mode(), int(SVGLength::Height));
    // The constructor's own failure leaves 0 as a number.
    SVGLength bad(nullptr, SVGLength::Other, DOM::DOMString("abc"));
    QCOMPARE(bad.unitType(), int(SVGLength::Number));
    QCOMPARE(bad.rawValue(), 0.0f);
}

// 96 user units are one inch, which is 6 picas, 1 inch or 96 pixels. The percentage and em rows
// have no fixed ratio to divide by, so they keep their 7.
void SVGLengthsTest::userValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("stored");
    QTest::newRow("pc") << "1pc" << 6.0f;
    QTest::newRow("in") << "1in" << 1.0f;
    QTest::newRow("px") << "1px" << 96.0f;
    QTest::newRow("percentage unchanged") << "7%" << 7.0f;
    QTest::newRow("em unchanged") << "7em" << 7.0f;
}

void SVGLengthsTest::userValues()
{
    QFETCH(QString, text);
    SVGLength length(nullptr, SVGLength::Width, DOM::DOMString(text));
    length.setUserValue(96);
    QTEST(length.rawValue(), "stored");
}

// The length keeps its size while its number changes: 1in is 96 user units, and 96 user units are
// 72pt.
void SVGLengthsTest::convertToUnit()
{
    SVGLength length(nullptr, SVGLength::Height, DOM::DOMString("1in"));
    length.convertToUnit(SVGLength::Pt);
    QCOMPARE(length.unitType(), int(SVGLength::Pt));
    QCOMPARE(length.rawValue(), 72.0f);
    QCOMPARE(length.mode(), int(SVGLength::Height));
    // Into a unit without a fixed size only the unit changes: the number stays as it was.
    length.convertToUnit(SVGLength::Ems);
    QCOMPARE(length.unitType(), int(SVGLength::Ems));
    QCOMPARE(length.rawValue(), 72.0f);
    // The unit is now em and there is no element to supply a font size, so the 72 is worth nothing
    // in user units.
    QCOMPARE(length.value(), 0.0f);
    // This call stores the number and the unit as given, without converting. The percentage then
    // reads as a fraction that is not capped at 1: 250 gives 2.5.
    length.setRawValueAndUnit(SVGLength::Percentage, 250);
    QCOMPARE(length.valueAsPercentage(), 2.5f);
}

void SVGLengthsTest::percentagesFollowTheNearestViewport_data()
{
    QTest::addColumn<QString>("svgWidth");
    QTest::addColumn<QString>("svgHeight");
    QTest::addColumn<QString>("viewBox");
    QTest::addColumn<int>("mode");
    QTest::addColumn<float>("expected");
    QTest::newRow("width of a 200 x 100 svg") << "200"
                                              << "100"
                                              << "" << int(SVGLength::Width) << 100.0f;
    QTest::newRow("height of a 200 x 100 svg") << "200"
                                               << "100"
                                               << "" << int(SVGLength::Height) << 50.0f;
    // A length that is neither width nor height refers to the diagonal divided by the root of two:
    // sqrt((300 * 300 + 400 * 400) / 2) is 353.55339, and half of that is 176.77669.
    QTest::newRow("other of a 300 x 400 svg") << "300"
                                              << "400"
                                              << "" << int(SVGLength::Other) << 176.77669f;
    // The size of the svg is resolved to user units first: 2in is 192, and half of it is 96.
    QTest::newRow("units on the svg") << "2in"
                                      << "1in"
                                      << "" << int(SVGLength::Width) << 96.0f;
    // Content is measured in the viewBox's units, so half of 60 is expected and not half of 200.
    QTest::newRow("viewBox wins") << "200"
                                  << "100"
                                  << "0 0 60 40" << int(SVGLength::Width) << 30.0f;
    // The negative width makes the viewBox unusable, and the percentage falls back to the width
    // attribute: half of 200.
    QTest::newRow("bad viewBox ignored") << "200"
                                         << "100"
                                         << "0 0 -6 40" << int(SVGLength::Width) << 100.0f;
    // A nested svg's own percentage refers to the outer svg, which has no view here.
    QTest::newRow("percentage on the svg") << "50%"
                                           << "100"
                                           << "" << int(SVGLength::Width) << 0.0f;
}

// 50% on a rect in a 200 x 100 svg is 100: inside SVG content percentages resolve against the
// nearest svg ancestor, not to 0.
void SVGLengthsTest::percentagesFollowTheNearestViewport()
{
    QFETCH(QString, svgWidth);
    QFETCH(QString, svgHeight);
    QFETCH(QString, viewBox);
    QFETCH(int, mode);
    QFETCH(float, expected);
    auto* document = new DOM::DocumentImpl;
    document->ref();
    // The outer svg has neither a size nor a view. It is there so that the svg under test is
    // nested and its own percentage has an ancestor to refer to.
    Virel::SVGElement* outer = svgElement(document, "svg", document);
    Virel::SVGElement* svg = svgElement(document, "svg", outer);
    int code = 0;
    svg->setAttribute(DOM::DOMString("width"), DOM::DOMString(svgWidth), code);
    svg->setAttribute(DOM::DOMString("height"), DOM::DOMString(svgHeight), code);
    // An empty column stands for an svg without the attribute, which is not the same as an
    // attribute with an empty value.
    if (!viewBox.isEmpty())
        svg->setAttribute(DOM::DOMString("viewBox"), DOM::DOMString(viewBox), code);
    // The group puts an element that is no viewport between the rect and the svg, so the search
    // has to go on past the direct parent.
    Virel::SVGElement* group = svgElement(document, "g", svg);
    Virel::SVGElement* rect = svgElement(document, "rect", group);
    SVGLength length(rect, mode, DOM::DOMString("50%"));
    QVERIFY2(qAbs(length.value() - expected) < 1e-3f, qPrintable(QString::number(length.value())));
    document->deref();
}

void SVGLengthsTest::outermostPercentagesUseTheView()
{
    // The document is given a pointer to this view, so the view is declared first and outlives the
    // document's release below.
    FixedView view;
    auto* document = new DOM::DocumentImpl(&view);
    document->ref();
    Virel::SVGElement* root = svgElement(document, "svg", document, {{"width", "50%"}});
    // A length on the outermost svg refers to the view, not to the svg's own width of 50%: half of
    // 400 is 200.
    QCOMPARE(SVGLength(root, SVGLength::Width, DOM::DOMString("50%")).value(), 200.0f);
    // The view's diagonal is 500, and a tenth of it over the root of two is about 35.36.
    QCOMPARE(SVGLength(root, SVGLength::Other, DOM::DOMString("10%")).value(), 500 * 0.1f / 1.4142135f);
    // A child of the outermost svg without a viewBox takes its resolved size: half the view.
    Virel::SVGElement* rect = svgElement(document, "rect", root);
    QCOMPARE(SVGLength(rect, SVGLength::Width, DOM::DOMString("50%")).value(), 100.0f);
    // The root has no height attribute, so it takes the whole 300 of the view, and half of that is
    // 150.
    QCOMPARE(SVGLength(rect, SVGLength::Height, DOM::DOMString("50%")).value(), 150.0f);
    document->deref();

    // A document without a view gives the outermost svg nothing to refer to, so its percentages
    // resolve to 0.
    auto* detached = new DOM::DocumentImpl;
    detached->ref();
    Virel::SVGElement* alone = svgElement(detached, "svg", detached);
    QCOMPARE(SVGLength(alone, SVGLength::Width, DOM::DOMString("50%")).value(), 0.0f);
    detached->deref();
}

void SVGLengthsTest::stringList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("empty gives one empty item") << "" << QStringList {""};
    // White space at the start ends an empty first item, and reading stops there without reaching
    // the "a". Between items a run of white space counts as one separator.
    QTest::newRow("leading space gives one empty item") << " a" << QStringList {""};
    QTest::newRow("runs of white space") << "a  b\tc" << QStringList {"a", "b", "c"};
}

void SVGLengthsTest::stringList()
{
    QFETCH(QString, text);
    VirelBase::RefPtr<SVGStringList> list(new SVGStringList);
    // The earlier content shows that a reset replaces the items and does not append to them.
    list->reset(DOM::DOMString("stale"));
    list->reset(DOM::DOMString(text));
    QStringList items;
    for (unsigned i = 0; i < list->itemCount(); ++i)
        items << list->itemAt(i).string();
    QTEST(items, "items");
    // An index one past the last item gives a null string, so a caller may probe the end of the
    // list.
    QVERIFY(list->itemAt(list->itemCount()).isNull());
}

void SVGLengthsTest::numberAndLengthLists()
{
    VirelBase::RefPtr<SVGNumberList> numbers(new SVGNumberList);
    numbers->parse(DOM::DOMString("1 2 3 4"));
    numbers->parse(DOM::DOMString("5, 6 x 7"));
    QCOMPARE(numbers->itemCount(), 2u); // replaced, and stopped at the bad token
    QCOMPARE(numbers->itemAt(1), 6.0f);
    // Past the end the list answers 0. The first parse had put a 3 at this index, so an old item
    // left behind would show here.
    QCOMPARE(numbers->itemAt(2), 0.0f);

    VirelBase::RefPtr<SVGLengthList> lengths(new SVGLengthList);
    // One comma, with white space around it, separates two items. A second comma, a leading space
    // or an unknown unit ends the list, and the lengths read before it stay: "1cm 2q 3" keeps the
    // 1cm and drops the 3.
    const struct {
        const char* text;
        unsigned count;
    } rows[] = {{"1, 2 ,3", 3}, {"1,,2", 1}, {" 1 2", 0}, {"1cm 2q 3", 1}, {"", 0}};
    for (const auto& row : rows) {
        // The same list serves for the whole table, so each count also shows that the previous
        // row's items are gone.
        lengths->parse(DOM::DOMString(row.text), nullptr, SVGLength::Width);
        QVERIFY2(lengths->itemCount() == row.count, row.text);
    }
    lengths->parse(DOM::DOMString("1cm 4in"), nullptr, SVGLength::Height);
    // The second item is 4 inches, which is 4 * 96 = 384 user units. The mode given to parse is
    // passed on to the items.
    QCOMPARE(lengths->valueAt(1).value(), 384.0f);
    QCOMPARE(lengths->valueAt(1).mode(), int(SVGLength::Height));
    // A holder handed out outlives the list's clearing.
    VirelBase::RefPtr<SVGLengthList::Item> held = lengths->itemAt(0);
    lengths->clearItems();
    QCOMPARE(held->value().unitType(), int(SVGLength::Cm));
}

// The class with Q_OBJECT is declared in a source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(SVGLengthsTest)
#include "tst_svg_lengths.moc"
