/*
 * Checks the text that the read-only computed style declaration gives for style properties, by
 * filling in a RenderStyle and a layout box by hand and asking for properties by name. A fake set
 * of CSSOM services, installed globally, hands that style and box to the declaration whatever node
 * it asks about. init() builds the services, style and node before each test and each data row,
 * and cleanup() takes them down, so a row starts from default values. The table-driven test covers
 * single properties; the others cover the list of reported names, refused changes, unsupported
 * properties and a missing node or style.
 */
#include "core/document_impl.h"
#include "core/length.h"
#include "css/css_names.h"
#include "css/css_value_impl.h"
#include "css/cssom_services.h"
#include "css/render_style_declaration_impl.h"
#include "settings/orvel_global.h"
#include "style/render_style.h"

#include <QtTest>

#include <functional>

using namespace orvel;
using DOM::CSSLayoutBox;

using StyleSetup = std::function<void(RenderStyle*, CSSLayoutBox&)>;
// Lets a std::function travel in a QVariant, which addColumn and QFETCH need for the setup column.
// It has to stand at global scope, before the first use of the type.
Q_DECLARE_METATYPE(StyleSetup)

namespace {

// Hands out one computed style and one render-object box for every node.
class QueryServices : public DOM::CSSOMServices {
public:
    // Does no layout and merely counts the request, so that readBack() can tell that the
    // declaration asked for an update.
    void updateLayoutForQuery(DOM::NodeImpl*) override { ++updates; }
    // May be null: withoutNodeOrStyle() clears the pointer to play a node that has no style.
    RenderStyle* styleForQuery(DOM::NodeImpl*) override { return style; }
    // Returns a copy, so a setup has to change the box before the declaration asks for it.
    CSSLayoutBox layoutBox(DOM::NodeImpl*) override { return box; }
    DOM::DOMString imageURL(CachedImage*) override { return DOM::DOMString("http://example.test/i.png"); }

    // Not owned here: init() takes the reference and cleanup() drops it.
    RenderStyle* style = nullptr;
    CSSLayoutBox box;
    int updates = 0;
};

// Looks up a property id by its CSS name. Callers test the result for 0, so that a mistyped name
// in a row fails instead of being queried.
int propertyId(const QString& name)
{
    // Held in a local so that the bytes stay alive while the lookup reads them through the raw
    // pointer.
    const QByteArray latin = name.toLatin1();
    return DOM::lookupCSSProperty(latin.constData(), unsigned(latin.size()));
}

} // namespace

class TestComputedStyle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void readBack_data();
    void readBack();
    void reportedList();
    void refusesChanges();
    void unhandledAndUnreported();
    void withoutNodeOrStyle();

private:
    // Set from init() to cleanup(), and during that time also the globally installed services.
    QueryServices* m_services = nullptr;
    // A bare document serves as the node, since the fake services ignore which node they are
    // given.
    DOM::DocumentImpl* m_node = nullptr;
};

void TestComputedStyle::initTestCase()
{
    // Held across all tests and given back once in cleanupTestCase().
    OrvelGlobal::ref();
}

void TestComputedStyle::cleanupTestCase()
{
    OrvelGlobal::deref();
}

// QtTest calls this before each row as well as before each plain test, so changes made by a setup
// do not reach the next row.
void TestComputedStyle::init()
{
    m_services = new QueryServices;
    m_services->style = new RenderStyle;
    m_services->style->ref();
    // Installed before the document is created, so the fake services are in place for the
    // document's whole life.
    DOM::setCSSOMServices(m_services);
    m_node = new DOM::DocumentImpl;
    m_node->ref();
}

void TestComputedStyle::cleanup()
{
    // Undoes init() in reverse: the document goes while the services are still installed, and the
    // global pointer is cleared before the object behind it is deleted.
    m_node->deref();
    DOM::setCSSOMServices(nullptr);
    // The style is reached through the services, so its reference has to be dropped before they
    // are deleted.
    m_services->style->deref();
    delete m_services;
}

void TestComputedStyle::readBack_data()
{
    // The rows wrap their lambdas in StyleSetup because a bare lambda has a type of its own and
    // would not match this column.
    QTest::addColumn<StyleSetup>("setup");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected"); // "<null>": no value

    // Turns the box into one with a render object and gives it used sizes that differ from the
    // style values in the rows, so the result shows which source was read. Index 3 of the margins
    // is the left side, as the "margin used" row shows.
    auto laidOut = [](CSSLayoutBox& box) {
        box.exists = true;
        box.contentWidth = 300;
        box.contentHeight = 40;
        box.margin[3] = 7;
        box.padding[0] = 2;
    };
    QTest::newRow("display none") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) {
        s->setDisplay(RenderStyle::DisplayNone);
    }) << "display"
                                  << "none";
    // Without a render object this property has no value at all, while the same untouched style
    // gives 0% 0% once the box exists.
    QTest::newRow("background-position without render object")
        << StyleSetup([](RenderStyle*, CSSLayoutBox&) {}) << "background-position"
        << "<null>";
    QTest::newRow("background-position laid out")
        << StyleSetup([=](RenderStyle*, CSSLayoutBox& b) { laidOut(b); }) << "background-position"
        << "0% 0%";
    QTest::newRow("top without render object") << StyleSetup([](RenderStyle*, CSSLayoutBox&) {}) << "top"
                                               << "<null>";
    // The style says 10px, but an offset does not apply to a box that is not positioned, so auto
    // is reported. The next row changes the positioned flag alone and gets 10px.
    QTest::newRow("top of a static box") << StyleSetup([=](RenderStyle* s, CSSLayoutBox& b) {
        laidOut(b);
        s->setTop(Length(10, Fixed));
    }) << "top"
                                         << "auto";
    QTest::newRow("top of a positioned box") << StyleSetup([=](RenderStyle* s, CSSLayoutBox& b) {
        laidOut(b);
        b.positioned = true;
        s->setTop(Length(10, Fixed));
    }) << "top"
                                             << "10px";
    // Percent lengths are stored in steps of 1/128, so 50 * 128 is 50%. With a box the used
    // content width of 300 wins; the next row has no box and reads the 50% back.
    QTest::newRow("width laid out") << StyleSetup([=](RenderStyle* s, CSSLayoutBox& b) {
        laidOut(b);
        s->setWidth(Length(50 * 128, Percent));
    }) << "width"
                                    << "300px";
    QTest::newRow("width without render object")
        << StyleSetup([](RenderStyle* s, CSSLayoutBox&) { s->setWidth(Length(50 * 128, Percent)); }) << "width"
        << "50%";
    // The style holds auto, so the 7px can only come from the box's used margin.
    QTest::newRow("margin used") << StyleSetup([=](RenderStyle* s, CSSLayoutBox& b) {
        laidOut(b);
        s->setMarginLeft(Length(0, Auto));
    }) << "margin-left"
                                 << "7px";
    // No box exists here, so the padding falls back to the style's own length.
    QTest::newRow("padding from the style")
        << StyleSetup([](RenderStyle* s, CSSLayoutBox&) { s->setPaddingTop(Length(3, Fixed)); }) << "padding-top"
        << "3px";
    // The width of 5 is set but reads as 0px, because a side without a border style has no width.
    // The next row keeps the 5, changes the style and gets 5px.
    QTest::newRow("border width of style none") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) {
        s->setBorderWidth(RenderStyle::LeftSide, 5);
        s->setBorderStyle(RenderStyle::LeftSide, 1);
    }) << "border-left-width"
                                                << "0px";
    QTest::newRow("border width of style solid") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) {
        s->setBorderWidth(RenderStyle::LeftSide, 5);
        s->setBorderStyle(RenderStyle::LeftSide, 9);
    }) << "border-left-width"
                                                 << "5px";
    QTest::newRow("border style") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) {
        s->setBorderStyle(RenderStyle::TopSide, 8);
    }) << "border-top-style"
                                  << "dashed";
    // A percentage is resolved against the font size: 150% of 16 is 24px.
    QTest::newRow("line-height percent") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) {
        s->setFontSize(16);
        s->setLineHeight(Length(150 * 128, Percent));
    }) << "line-height"
                                         << "24px";
    QTest::newRow("line-height normal") << StyleSetup([](RenderStyle*, CSSLayoutBox&) {}) << "line-height"
                                        << "normal";
    // Builds a setup that changes the weight and keeps the rest of the font data by writing back a
    // modified copy. The number is captured by value because the setup runs later, in readBack(),
    // when this call has long returned.
    auto weight = [](int w) {
        return StyleSetup([w](RenderStyle* s, CSSLayoutBox&) {
            StyleFontData font = s->fontData();
            font.setWeight(w);
            s->setFontData(font);
        });
    };
    QTest::newRow("font-weight bold") << weight(75) << "font-weight"
                                      << "bold";
    QTest::newRow("font-weight light") << weight(25) << "font-weight"
                                       << "300";
    // A weight with no CSS counterpart in the mapping reads as normal; it is not rounded to a
    // neighbour such as the 25 that gives 300.
    QTest::newRow("font-weight unlisted") << weight(40) << "font-weight"
                                          << "normal";
    QTest::newRow("font-size") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) { s->setFontSize(13); }) << "font-size"
                               << "13px";
    QTest::newRow("letter-spacing 0") << StyleSetup([](RenderStyle*, CSSLayoutBox&) {}) << "letter-spacing"
                                      << "normal";
    QTest::newRow("letter-spacing") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) { s->setLetterSpacing(2); })
                                    << "letter-spacing"
                                    << "2px";
    // Zero reads as 0px here but as normal for letter-spacing, so the two properties cannot share
    // one conversion.
    QTest::newRow("word-spacing 0") << StyleSetup([](RenderStyle*, CSSLayoutBox&) {}) << "word-spacing"
                                    << "0px";
    // The limits are the computed ones, also for a laid-out box.
    QTest::newRow("max-width none") << StyleSetup([=](RenderStyle*, CSSLayoutBox& b) { laidOut(b); }) << "max-width"
                                    << "none";
    // The box is 300 wide, yet the limit reads 200px: the value comes from the style and not from
    // the layout.
    QTest::newRow("max-width px") << StyleSetup([=](RenderStyle* s, CSSLayoutBox& b) {
        laidOut(b);
        s->setMaxWidth(Length(200, Fixed));
    }) << "max-width"
                                  << "200px";
    QTest::newRow("min-height percent") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) {
        s->setMinHeight(Length(10 * 128, Percent));
    }) << "min-height"
                                        << "10%";
    QTest::newRow("min-width default") << StyleSetup([](RenderStyle*, CSSLayoutBox&) {}) << "min-width"
                                       << "0px";
    QTest::newRow("box-sizing default") << StyleSetup([](RenderStyle*, CSSLayoutBox&) {}) << "box-sizing"
                                        << "content-box";
    QTest::newRow("box-sizing border-box")
        << StyleSetup([](RenderStyle* s, CSSLayoutBox&) { s->setBoxSizing(0); }) << "box-sizing"
        << "border-box";
    QTest::newRow("color") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) { s->setColor(QColor(255, 0, 0)); })
                           << "color"
                           << "rgb(255, 0, 0)";
    // An invalid QColor is how the style says that no background colour is set.
    QTest::newRow("invalid background colour")
        << StyleSetup([](RenderStyle* s, CSSLayoutBox&) { s->setBackgroundColor(QColor()); }) << "background-color"
        << "transparent";
    QTest::newRow("background-image none") << StyleSetup([](RenderStyle*, CSSLayoutBox&) {}) << "background-image"
                                           << "none";
    QTest::newRow("z-index auto") << StyleSetup([](RenderStyle*, CSSLayoutBox&) {}) << "z-index"
                                  << "auto";
    // A fresh style has an automatic z-index, as the row above shows, so the flag is cleared along
    // with setting the number.
    QTest::newRow("z-index") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) {
        s->setHasAutoZIndex(false);
        s->setZIndex(3);
    }) << "z-index"
                             << "3";
    QTest::newRow("float orvel-left") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) { s->setFloating(5); }) << "float"
                                      << "-orvel-left";
    // A float value that the conversion does not map gives no value at all, instead of a default
    // keyword.
    QTest::newRow("float out of order") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) { s->setFloating(3); })
                                        << "float"
                                        << "<null>";
    // The shorthand has to answer for two axes with one keyword and takes the larger enum value,
    // here scroll over hidden.
    QTest::newRow("overflow is the larger") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) {
        s->setOverflowX(RenderStyle::OverflowHidden);
        s->setOverflowY(RenderStyle::OverflowScroll);
    }) << "overflow"
                                            << "scroll";
    QTest::newRow("marquee direction") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) {
        s->accessMarquee().direction = -2;
    }) << "-orvel-marquee-direction"
                                       << "down";
    QTest::newRow("marquee repetition") << StyleSetup([](RenderStyle*, CSSLayoutBox&) {}) << "-orvel-marquee-repetition"
                                        << "infinite";
    QTest::newRow("cursor") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) { s->setCursor(1); }) << "cursor"
                            << "default";
    QTest::newRow("cursor none") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) { s->setCursor(31); }) << "cursor"
                                 << "none";
    // A length needs a render object before it is reported, whereas the keyword in the next row is
    // answered without one.
    QTest::newRow("vertical-align length without render object") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) {
        s->setVerticalAlign(RenderStyle::VerticalAlignLength);
        s->setVerticalAlignLength(Length(4, Fixed));
    }) << "vertical-align"
                                                                 << "<null>";
    QTest::newRow("vertical-align keyword")
        << StyleSetup([](RenderStyle* s, CSSLayoutBox&) { s->setVerticalAlign(RenderStyle::TextTop); })
        << "vertical-align"
        << "text-top";
    QTest::newRow("text-align") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) {
        s->setTextAlign(RenderStyle::TextAlignOrvelCenter);
    }) << "text-align"
                                << "-orvel-center";
    // Different numbers for the two directions pin the order of the text: horizontal first, then
    // vertical.
    QTest::newRow("border-spacing") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) {
        s->setHorizontalBorderSpacing(2);
        s->setVerticalBorderSpacing(3);
    }) << "border-spacing"
                                    << "2px 3px";
    // The two radii of a corner keep their own units: 4 fixed gives 4px, and 10 * 128 gives 10%.
    QTest::newRow("radius") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) {
        s->accessCornerRadii().topLeft = {Length(4, Fixed), Length(10 * 128, Percent)};
    }) << "border-top-left-radius"
                            << "4px 10%";
    // One half is exact in binary, so the text has no rounding digits.
    QTest::newRow("opacity") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) { s->setOpacity(0.5f); }) << "opacity"
                             << "0.5";
    QTest::newRow("direction") << StyleSetup([](RenderStyle* s, CSSLayoutBox&) { s->setRightToLeft(true); })
                               << "direction"
                               << "rtl";
    QTest::newRow("text-shadow none") << StyleSetup([](RenderStyle*, CSSLayoutBox&) {}) << "text-shadow"
                                      << "none";
}

void TestComputedStyle::readBack()
{
    QFETCH(StyleSetup, setup);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    // Writes into the style and box that the services hand out, so it must run before the first
    // query.
    setup(m_services->style, m_services->box);
    auto* declaration = new RenderStyleDeclarationImpl(m_node);
    declaration->ref();
    const int id = propertyId(property);
    QVERIFY(id);
    DOM::CSSValueImpl* value = declaration->getPropertyCSSValue(id);
    // Compares the presence of a value first. On a mismatch QCOMPARE leaves the function, so a
    // null value is never dereferenced below.
    QCOMPARE(value == nullptr, expected == QLatin1String("<null>"));
    if (value) {
        // The reference covers the use of the value object. After it is dropped the pointer is not
        // touched again, and the text is asked for anew through getPropertyValue(), which has to
        // agree.
        value->ref();
        QCOMPARE(value->cssText().string(), expected);
        value->deref();
        QCOMPARE(declaration->getPropertyValue(id).string(), expected);
    } else {
        // QString compares null and empty as equal, so either one passes.
        QCOMPARE(declaration->getPropertyValue(id).string(), QString());
    }
    QVERIFY(m_services->updates > 0); // layout is brought up to date first
    declaration->deref();
}

void TestComputedStyle::reportedList()
{
    auto* declaration = new RenderStyleDeclarationImpl(m_node);
    declaration->ref();
    // The list has a fixed size and order, so adding or removing a reported property means
    // updating the count and, at either end, the names. Index 94 is the last; 95 is past the end
    // and gives a null string.
    QCOMPARE(declaration->length(), 95ul);
    QCOMPARE(declaration->item(0).string(), QStringLiteral("background-color"));
    QCOMPARE(declaration->item(94).string(), QStringLiteral("z-index"));
    QVERIFY(declaration->item(95).isNull());
    // Every reported name is a property that answers a value for a laid-out box.
    m_services->box.exists = true;
    // The box has to exist by now, as properties such as background-position have no value without
    // a render object. The property's name is the failure message, which shows where the loop
    // stopped.
    for (unsigned long i = 0; i < declaration->length(); ++i) {
        const int id = propertyId(declaration->item(i).string());
        QVERIFY2(id, qPrintable(declaration->item(i).string()));
        DOM::CSSValueImpl* value = declaration->getPropertyCSSValue(id);
        QVERIFY2(value, qPrintable(declaration->item(i).string()));
        value->ref();
        value->deref();
    }
    declaration->deref();
}

// Tries the ways of changing a declaration and checks that the colour stays as it was and that
// cssText remains null.
void TestComputedStyle::refusesChanges()
{
    auto* declaration = new RenderStyleDeclarationImpl(m_node);
    declaration->ref();
    QVERIFY(declaration->cssText().isNull());
    // Starts at 0, and is reset before setCssText() below, so that a 7 must come from the call
    // being tested.
    int code = 0;
    QVERIFY(!declaration->setProperty(DOM::CSS_PROP_COLOR, DOM::DOMString("blue"), false, code));
    QCOMPARE(code, 7);
    QVERIFY(!declaration->setProperty(DOM::CSS_PROP_COLOR, DOM::DOMString("blue")));
    // These three calls report nothing that is checked here; their lack of effect shows in the
    // priority and colour read afterwards.
    declaration->setProperty(DOM::CSS_PROP_COLOR, DOM::CSS_VAL_BLUE);
    declaration->addDeclarationsFromText(DOM::DOMString("color: blue"));
    declaration->removeProperty(DOM::CSS_PROP_COLOR);
    QVERIFY(!declaration->getPropertyPriority(DOM::CSS_PROP_COLOR));
    // Still the black of a fresh style, so none of the attempts to set blue got through.
    QCOMPARE(declaration->getPropertyValue(DOM::CSS_PROP_COLOR).string(), QStringLiteral("rgb(0, 0, 0)"));
    code = 0;
    declaration->setCssText(DOM::DOMString("color: blue"), code);
    QCOMPARE(code, 7);
    declaration->setCssText(DOM::DOMString("color: blue"));
    QVERIFY(declaration->cssText().isNull());
    declaration->deref();
}

// Covers two kinds of missing answer: properties that give an empty string, and ones that also log
// a warning.
void TestComputedStyle::unhandledAndUnreported()
{
    auto* declaration = new RenderStyleDeclarationImpl(m_node);
    declaration->ref();
    QCOMPARE(declaration->getPropertyValue(DOM::CSS_PROP_MARGIN).string(), QString());
    QCOMPARE(declaration->getPropertyValue(DOM::CSS_PROP_CONTENT).string(), QString());
    // Must be registered before the call that logs. Each ignoreMessage() covers one message, and
    // the test fails if that message never arrives, so the warning itself is checked as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Unhandled property:.*border-radius")));
    QCOMPARE(declaration->getPropertyValue(DOM::CSS_PROP_BORDER_RADIUS).string(), QString());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Unhandled property:")));
    QVERIFY(!declaration->getPropertyCSSValue(DOM::CSS_PROP_FILL));
    declaration->deref();
}

void TestComputedStyle::withoutNodeOrStyle()
{
    // Without a node there is nothing to query, so the result must be null even though the
    // services could supply a style.
    auto* orphan = new RenderStyleDeclarationImpl(nullptr);
    orphan->ref();
    QVERIFY(!orphan->getPropertyCSSValue(DOM::CSS_PROP_COLOR));
    orphan->deref();
    auto* declaration = new RenderStyleDeclarationImpl(m_node);
    declaration->ref();
    // Kept aside because the services hold the fixture's one pointer to the style. It must be put
    // back before cleanup(), which drops the reference through that pointer.
    RenderStyle* style = m_services->style;
    m_services->style = nullptr;
    QVERIFY(!declaration->getPropertyCSSValue(DOM::CSS_PROP_COLOR));
    QCOMPARE(declaration->getPropertyValue(DOM::CSS_PROP_COLOR).string(), QString());
    m_services->style = style;
    declaration->deref();
}

// Creates a full application object, unlike the guiless variant. The moc include below is needed
// because the test class is declared in this source file.
QTEST_MAIN(TestComputedStyle)
#include "tst_css_computed_style.moc"
