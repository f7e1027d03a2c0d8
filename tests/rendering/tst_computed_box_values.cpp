// The computed-style declaration of an element on a laid-out page: what needs a box is read from
// the element's render object.

#include "render_fixture.h"

#include "core/element_impl.h"
#include "css/css_names.h"
#include "css/render_style_declaration_impl.h"

#include <QtTest>

namespace {

// The view is 800 pixels wide; the body has no margin.
const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0; font-size: 10px'>");

// Resolves the property name to its numeric id, then asks a fresh declaration for that id, so the
// rows can name properties as a style sheet spells them. The result is the value's text, and a row
// compares units and keywords as well as numbers.
QString valueOf(DOM::NodeImpl* node, const QString& property)
{
    // The Latin-1 bytes need a named owner: constData() points into this array and is valid only
    // while it lives.
    const QByteArray name = property.toLatin1();
    const int id = DOM::lookupCSSProperty(name.constData(), unsigned(name.size()));
    const orvel::RenderStyleDeclarationImpl declaration(node);
    return declaration.getPropertyValue(id).string();
}

} // namespace

// Qt Test runs readFromTheBox once for each row of readFromTheBox_data, pairing the two by the
// _data suffix, so they must be renamed together.
class ComputedBoxValuesTest : public QObject {
    Q_OBJECT

private slots:
    void readFromTheBox_data();
    void readFromTheBox();
};

void ComputedBoxValuesTest::readFromTheBox_data()
{
    // Column names and types must match the QFETCH calls in readFromTheBox, and each row streams
    // its values in this order.
    QTest::addColumn<QString>("markup"); // t is the element asked
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text-indent") << "<p id=t style='text-indent: 9px'>x</p>"
                                 << "text-indent"
                                 << "9px";
    // The percentage comes back as written; it is not turned into 80px against the 800-pixel body,
    // unlike the width and padding rows below.
    QTest::newRow("text-indent in percent") << "<p id=t style='text-indent: 10%'>x</p>"
                                            << "text-indent"
                                            << "10%";
    QTest::newRow("top of a relative box") << "<div id=t style='position: relative; top: 4px'></div>"
                                           << "top"
                                           << "4px";
    QTest::newRow("left of an absolute box") << "<div id=t style='position: absolute; left: 12px'></div>"
                                             << "left"
                                             << "12px";
    // The offset does not apply to a static box, so the answer is auto although the style gives
    // 12px.
    QTest::newRow("left of a static box") << "<div id=t style='left: 12px'></div>"
                                          << "left"
                                          << "auto";
    QTest::newRow("background-position") << "<div id=t style='background-position: 5px 25%'></div>"
                                         << "background-position"
                                         << "5px 25%";
    QTest::newRow("vertical-align length") << "<span id=t style='vertical-align: 3px'>x</span>"
                                           << "vertical-align"
                                           << "3px";
    QTest::newRow("vertical-align keyword") << "<span id=t style='vertical-align: top'>x</span>"
                                            << "vertical-align"
                                            << "top";
    // Only the width is expected for the shorthand, without the style or a colour.
    QTest::newRow("border-top") << "<div id=t style='border-top: 2px solid'></div>"
                                << "border-top"
                                << "2px";
    // With no border style the used width is zero, whatever border-top-width says.
    QTest::newRow("border-top without a style") << "<div id=t style='border-top-width: 2px'></div>"
                                                << "border-top"
                                                << "0px";
    // Half of the 800-pixel body: 400px.
    QTest::newRow("width in percent is the laid-out width") << "<div id=t style='width: 50%'></div>"
                                                            << "width"
                                                            << "400px";
    // 800 less 2 × 10 of padding and 2 × 5 of border leaves 770.
    QTest::newRow("auto width less padding and border") << "<div id=t style='padding: 0 10px; border: 5px solid'></div>"
                                                        << "width"
                                                        << "770px";
    // The 5px of padding above and below is left out: the box is 30 pixels high, its content 20.
    QTest::newRow("height is the content height")
        << "<div id=t style='padding: 5px'><div style='height: 20px'></div></div>"
        << "height"
        << "20px";
    // The auto margins share the space left over equally: (800 - 200) / 2 = 300.
    QTest::newRow("used margin of a centred box") << "<div id=t style='width: 200px; margin: 0 auto'></div>"
                                                  << "margin-left"
                                                  << "300px";
    QTest::newRow("a table cell has no margins") << "<table><tr><td id=t style='margin: 5px'>x</td></tr></table>"
                                                 << "margin-top"
                                                 << "0px";
    // 10% of the containing block's 800 pixels is 80.
    QTest::newRow("padding in percent") << "<div id=t style='padding-left: 10%'></div>"
                                        << "padding-left"
                                        << "80px";
    // Without a render object: what needs one answers nothing, the rest the computed value.
    QTest::newRow("not displayed: text-indent") << "<p id=t style='display: none; text-indent: 9px'>x</p>"
                                                << "text-indent"
                                                << "";
    QTest::newRow("not displayed: top") << "<div id=t style='display: none; position: relative; top: 4px'></div>"
                                        << "top"
                                        << "";
    // The same declaration gives 400px when laid out; here the percentage stays.
    QTest::newRow("not displayed: width") << "<div id=t style='display: none; width: 50%'></div>"
                                          << "width"
                                          << "50%";
    // The limits are reported as computed, laid out or not.
    QTest::newRow("max-width") << "<div id=t style='max-width: 300px'></div>"
                               << "max-width"
                               << "300px";
    QTest::newRow("max-width none") << "<div id=t></div>"
                                    << "max-width"
                                    << "none";
    QTest::newRow("min-height") << "<div id=t style='min-height: 10%'></div>"
                                << "min-height"
                                << "10%";
}

void ComputedBoxValuesTest::readFromTheBox()
{
    QFETCH(QString, markup);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    // The prefix leaves the body element open, so the row's markup becomes its content.
    RenderPage page(standards + markup);
    // Layout must come before the query, since rows such as 400px and 770px expect sizes that it
    // works out.
    page.root()->layout();
    // The element is looked up as a DOM node, not through its renderer, so the display: none rows
    // can be asked too. Their empty expectation also matches a null QString, which compares equal
    // to an empty one.
    QCOMPARE(valueOf(page.byId(QStringLiteral("t")), property), expected);
}

QTEST_MAIN(ComputedBoxValuesTest)
#include "tst_computed_box_values.moc"
