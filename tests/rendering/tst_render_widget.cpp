/*
 * Checks how a render object hosts a native widget: its geometry and borders, its visibility, the
 * lifetime of both sides, and the palette, frame and mask it gives the widget. A typical test
 * builds a page, adds a TestHost under an element and installs a widget, which parks it out of
 * sight. Layout then sizes the widget, painting moves it into place and shows it, and
 * refreshFromElement() carries the CSS colours and frame over to it. Tests therefore run only the
 * steps they need, in that order.
 */
#include "widget_fixture.h"

#include "core/element_impl.h"
#include "rendering/render_form_buttons.h"
#include "rendering/render_layer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QtTest>

using orvel::RenderReplaced;
using orvel::RenderWidget;

namespace {

// Has no doctype, so pages made from it are in quirks mode; tests that depend on standards mode
// put a doctype in front.
const QString hostPage = QStringLiteral("<div id=c></div>");

// Hosts the widget in an 80 x 20 block, laid out and painted so that it is in place.
TestHost* paintedHost(RenderPage& page, QWidget* widget)
{
    // On failure the caller gets null and must check it before using the host.
    TestHost* host = addHost(page, QStringLiteral("c"), QStringLiteral("display: block; width: 80px; height: 20px"));
    if (!host)
        return nullptr;
    // The order matters: installing parks the widget and asks for layout, layout gives the box its
    // real position and size, and only painting a box that is in place shows the widget.
    host->installWidget(widget);
    page.root()->layout();
    paintObject(host, orvel::PaintPhaseForeground, QSize(800, 100));
    return host;
}

} // namespace

// Qt Test calls cleanup() after each test function and each data row. No event loop runs in
// between to carry out deferred deletions, so they are sent by hand there and inside tests that
// check for them.
class RenderWidgetTest : public QObject {
    Q_OBJECT

private slots:
    // Hosted widgets go through deleteLater when their pages go.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void classifySelectionPoint_data();
    void classifySelectionPoint();
    void minMaxWidths_data();
    void minMaxWidths();
    void borderWidths_data();
    void borderWidths();
    void installReparentsParksAndLowersFocus();
    void installSameWidgetTwiceDoesNothing();
    void parkedUntilLaidOutAndPainted();
    void widgetSizeIsCapped();
    void hiddenStyleHidesWidget();
    void detachWaitsForLastReference();
    void widgetDeletedByItsOwner_data();
    void widgetDeletedByItsOwner();
    void palette_data();
    void palette();
    void indicatorPalette_data();
    void indicatorPalette();
    void alternatingStylesKeepTheirPalettes();
    void nativeFrameFollowsCssBorders();
    void masksOnlyRequestedWidgets();
};

void RenderWidgetTest::classifySelectionPoint_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("offset");
    // The box is 40 x 20 at (10, 5) in a container at (100, 200).
    QTest::newRow("above") << QPoint(120, 204) << int(RenderReplaced::PointBefore) << 0;
    // In page coordinates the box spans x 110 to 150 and y 205 to 225. 204 is above it, 225 still
    // belongs to it and 226 is below. Offset 0 means the position before the box, 1 the one after
    // it.
    QTest::newRow("below") << QPoint(120, 226) << int(RenderReplaced::PointAfter) << 1;
    QTest::newRow("bottom edge is inside") << QPoint(120, 225) << int(RenderReplaced::PointInside) << 0;
    // Level with the box, the sides decide: 151 is past the right edge at 150, and 109 is short of
    // the left edge at 110.
    QTest::newRow("right of the box") << QPoint(151, 210) << int(RenderReplaced::PointAfterInLine) << 1;
    QTest::newRow("left of the box") << QPoint(109, 210) << int(RenderReplaced::PointBeforeInLine) << 0;
    // The middle is 110 + 40 / 2 = 130. A point on it still selects the position before the box;
    // 131 is the first to select the one after.
    QTest::newRow("midpoint") << QPoint(130, 210) << int(RenderReplaced::PointInside) << 0;
    QTest::newRow("one pixel right of the midpoint") << QPoint(131, 210) << int(RenderReplaced::PointInside) << 1;
}

void RenderWidgetTest::classifySelectionPoint()
{
    QFETCH(QPoint, point);
    QFETCH(int, place);
    QFETCH(int, offset);
    RenderPage page(hostPage);
    TestHost* host = addHost(page, QStringLiteral("c"), QString());
    QVERIFY(host);
    // The geometry is set directly, without a layout, so the expected numbers do not depend on the
    // style or the page.
    host->setPosition(10, 5);
    host->assignWidth(40);
    host->assignHeight(20);
    DOM::NodeImpl* node = nullptr;
    // Not a possible offset, so an output left unwritten is noticed.
    int found = -1;
    QCOMPARE(host->classifySelectionPoint(point.x(), point.y(), 100, 200, node, found), place);
    QCOMPARE(found, offset);
    // A replaced box has no text of its own, so the position is reported against its own element,
    // whichever side the point is on.
    QCOMPARE(node, static_cast<DOM::NodeImpl*>(host->node()));
}

void RenderWidgetTest::minMaxWidths_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    // Borders count because the host takes CSS borders; padding 5 on both sides.
    const QString chrome = QStringLiteral("border: 3px solid; padding: 0 5px; ");
    // Borders and padding add 2 * 3 + 2 * 5 = 16 to the content width, so a fixed 50 becomes 66
    // for both bounds.
    QTest::newRow("fixed width") << chrome + QStringLiteral("width: 50px") << 66 << 66;
    // A percentage can shrink with its container, so the minimum is 0. The maximum is half of 200
    // plus 16, or 116.
    QTest::newRow("percentage width, 200 px container") << chrome + QStringLiteral("width: 50%") << 0 << 116;
    // A percentage in the height limit alone is enough to drop the minimum to 0, although the
    // width is fixed; the maximum stays at 66.
    QTest::newRow("percentage max-height") << chrome + QStringLiteral("width: 50px; max-height: 10%") << 0 << 66;
    // Without a CSS width the host's natural 300 is used, plus the same 16.
    QTest::newRow("natural width") << chrome << 316 << 316;
}

void RenderWidgetTest::minMaxWidths()
{
    QFETCH(QString, style);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    RenderPage page(QStringLiteral("<div id=c style='width: 200px'></div>"));
    TestHost* host = addHost(page, QStringLiteral("c"), style);
    QVERIFY(host);
    // Must be set before the layout, since the border part of the widths depends on it.
    host->cssBorders = true;
    // Gives the container its 200 px, which the percentage row needs to resolve against.
    page.root()->layout();
    host->computeMinMaxWidths();
    QCOMPARE(host->minimumWidth(), minimum);
    QCOMPARE(host->maximumWidth(), maximum);
    // The computation must also mark its result as valid, not just store the two numbers.
    QVERIFY(host->flag(orvel::RenderObject::WidthBoundsValid));
}

void RenderWidgetTest::borderWidths_data()
{
    QTest::addColumn<bool>("acceptsCss");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("width");
    QTest::newRow("CSS border taken") << true << QStringLiteral("border: 4px solid") << 4;
    // The native style leaves the border to the widget, so the 4 px given in CSS must not take up
    // room in the box.
    QTest::newRow("native border has no width")
        << true << QStringLiteral("border-width: 4px; border-style: -orvel-native") << 0;
    // A host that does not accept CSS borders reports 0 even for a solid one, as the widget draws
    // its own frame.
    QTest::newRow("widget keeps its frame") << false << QStringLiteral("border: 4px solid") << 0;
}

void RenderWidgetTest::borderWidths()
{
    QFETCH(bool, acceptsCss);
    QFETCH(QString, style);
    QFETCH(int, width);
    RenderPage page(hostPage);
    TestHost* host = addHost(page, QStringLiteral("c"), style);
    QVERIFY(host);
    host->cssBorders = acceptsCss;
    QCOMPARE(host->borderTopWidth(), width);
    QCOMPARE(host->borderBottomWidth(), width);
    QCOMPARE(host->borderLeftWidth(), width);
    QCOMPARE(host->borderRightWidth(), width);
}

void RenderWidgetTest::installReparentsParksAndLowersFocus()
{
    RenderPage page(hostPage);
    TestHost* host = addHost(page, QStringLiteral("c"), QStringLiteral("width: 80px; height: 20px"));
    QVERIFY(host);
    auto* edit = new QLineEdit;
    edit->setFocusPolicy(Qt::WheelFocus);
    // Shown as a window of its own first, so that the checks below prove that installing hides and
    // moves it.
    edit->show();
    host->installWidget(edit);
    QCOMPARE(host->widget(), edit);
    // The qualified call gets the contents widget of the scroll area, the one that moves when the
    // page scrolls; hosted widgets must be its children.
    QCOMPARE(edit->parentWidget(), page.view.QScrollArea::widget());
    QCOMPARE(edit->pos(), QPoint(0, RenderWidget::parkedY));
    QVERIFY(!edit->isVisible());
    // WheelFocus includes focus by mouse wheel. Lowered to StrongFocus, the widget still takes
    // focus by Tab and click, but scrolling the page over it does not move the focus there.
    QCOMPARE(edit->focusPolicy(), Qt::StrongFocus);

    // Replacing the widget hides the old one and deletes it later, since the host owned it.
    QPointer<QLineEdit> old(edit);
    auto* second = new QLineEdit;
    host->installWidget(second);
    QCOMPARE(host->widget(), second);
    // deleteLater only posts an event, so the old widget exists until this call; QPointer then
    // turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);
}

void RenderWidgetTest::installSameWidgetTwiceDoesNothing()
{
    RenderPage page(hostPage);
    TestHost* host = addHost(page, QStringLiteral("c"), QStringLiteral("width: 80px; height: 20px"));
    QVERIFY(host);
    auto* edit = new QLineEdit;
    host->installWidget(edit);
    // A position and state that installing would undo: a second install that did its work again
    // would park the widget and hide it.
    edit->move(7, 9);
    edit->show();
    host->installWidget(edit);
    // isHidden() looks at the widget's own state only, whereas isVisible() would also depend on
    // whether the page's window is shown.
    QVERIFY(!edit->isHidden());
    QCOMPARE(edit->pos(), QPoint(7, 9));
    // The host does not have to be the one that deletes the widget; it must drop its pointer when
    // someone else does.
    delete edit;
    QVERIFY(!host->widget());
}

void RenderWidgetTest::parkedUntilLaidOutAndPainted()
{
    // The padding moves the host away from x = 0, so the position check at the end cannot pass
    // with a widget left at the left edge.
    RenderPage page(QStringLiteral("<div id=c style='padding-left: 30px'></div>"));
    TestHost* host = addHost(page, QStringLiteral("c"), QStringLiteral("display: block; width: 80px; height: 20px"));
    QVERIFY(host);
    auto* edit = new QLineEdit;
    host->installWidget(edit);
    // Installing has to ask for layout, as nothing else would bring the box back from its parked
    // position.
    QVERIFY(host->needsLayout());
    QCOMPARE(host->yPosition(), RenderWidget::parkedY);
    // A parked box is never painted, so its widget stays hidden.
    paintObject(host, orvel::PaintPhaseForeground);
    // isVisibleTo() tells whether the widget would show if the contents widget did, so the test
    // works without a visible window.
    QVERIFY(!edit->isVisibleTo(page.view.QScrollArea::widget()));

    page.root()->layout();
    // Layout alone sets the size; the widget is moved into place and shown by the paint that
    // follows.
    QCOMPARE(edit->size(), QSize(80, 20));
    paintObject(host, orvel::PaintPhaseForeground, QSize(800, 100));
    QVERIFY(edit->isVisibleTo(page.view.QScrollArea::widget()));
    QCOMPARE(edit->pos(), documentPosition(host));
    // The view keeps its own record of which hosts have a visible widget, and painting must update
    // it too.
    QVERIFY(page.view.isWidgetVisible(host));
}

void RenderWidgetTest::widgetSizeIsCapped()
{
    RenderPage page(hostPage);
    TestHost* host
        = addHost(page, QStringLiteral("c"), QStringLiteral("display: block; width: 4000px; height: 5000px"));
    QVERIFY(host);
    auto* widget = new QWidget;
    host->installWidget(widget);
    page.root()->layout();
    // Only the native widget is capped. The box keeps its full CSS height, so the content below it
    // is placed as the style asks.
    QCOMPARE(host->boxHeight(), 5000);
    QCOMPARE(widget->size(), QSize(RenderWidget::maxWidgetWidth, RenderWidget::maxWidgetHeight));
    // Pins the limit to a number, since the comparison above would still pass if the constant
    // itself changed.
    QCOMPARE(widget->height(), 3072);
}

void RenderWidgetTest::hiddenStyleHidesWidget()
{
    RenderPage page(hostPage);
    auto* edit = new QLineEdit;
    TestHost* host = paintedHost(page, edit);
    QVERIFY(host);
    QVERIFY(page.view.isWidgetVisible(host));

    int code = 0;
    // Setting the attribute replaces the whole inline style, so display and size are repeated and
    // visibility is the only thing that changes.
    static_cast<DOM::ElementImpl*>(host->node())
        ->setAttribute(DOM::DOMString("style"),
            DOM::DOMString("display: block; width: 80px; height: 20px; visibility: hidden"), code);
    page.document->updateRendering();
    // The widget must vanish with the style change itself. A native child draws itself, so leaving
    // the box out of the next paint would not remove it.
    QVERIFY(!edit->isVisibleTo(page.view.QScrollArea::widget()));
    QVERIFY(!page.view.isWidgetVisible(host));
    // Painting is what normally shows the widget, so it must respect the hidden style as well.
    paintObject(host, orvel::PaintPhaseForeground, QSize(800, 100));
    QVERIFY(!edit->isVisibleTo(page.view.QScrollArea::widget()));
}

void RenderWidgetTest::detachWaitsForLastReference()
{
    RenderPage page(hostPage);
    auto* edit = new OffscreenFill;
    TestHost* host = paintedHost(page, edit);
    QVERIFY(host);
    bool destroyed = false;
    // The host cannot be asked about itself once it is gone, so its destruction is reported
    // through this local variable.
    host->destroyedFlag = &destroyed;
    QCOMPARE(edit->widgetState()->renderWidget, static_cast<RenderWidget*>(host));
    QPointer<QWidget> widget(edit);

    // A holder of a second reference (the event filter while it runs) keeps the object alive.
    host->ref();
    DOM::NodeImpl* element = host->node();
    int code = 0;
    // Keeps the element alive after its removal, because its renderer pointer is read below; the
    // matching deref() ends the test.
    element->ref();
    element->parentNode()->removeChild(element, code);
    // The object still exists but is cut off on all sides: from the element, the render tree, the
    // widget's back pointer and the view. Code that holds the last reference must expect these
    // links to be null.
    QVERIFY(!destroyed);
    QVERIFY(!element->renderer());
    QVERIFY(!host->flag(orvel::RenderObject::IsInsertedInTree));
    QVERIFY(!host->parent());
    QVERIFY(!edit->widgetState()->renderWidget);
    QVERIFY(!page.view.isWidgetVisible(host));
    // The tree's own reference is gone and only the one taken above is left, so the next deref()
    // destroys the host.
    QCOMPARE(host->refCount(), 1);

    host->deref();
    QVERIFY(destroyed);
    // The host gives its widget up through deleteLater, so the widget outlives the host until the
    // event is delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!widget);
    element->deref();
}

void RenderWidgetTest::widgetDeletedByItsOwner_data()
{
    QTest::addColumn<bool>("engineWidget");
    QTest::newRow("plain widget") << false;
    // Parked offscreen and painted into the page: the box must not ask the gone widget's state.
    QTest::newRow("offscreen engine widget") << true;
}

void RenderWidgetTest::widgetDeletedByItsOwner()
{
    QFETCH(bool, engineWidget);
    RenderPage page(hostPage);
    QWidget* widget = engineWidget ? static_cast<QWidget*>(new orvel::CheckBoxWidget(nullptr)) : new QLineEdit;
    TestHost* host = paintedHost(page, widget);
    QVERIFY(host);
    // Only the engine's own widget class counts as active here; a plain QLineEdit never does,
    // which is what the two rows tell apart.
    QCOMPARE(host->isOrvelWidgetActive(), engineWidget);
    // Deleted behind the host's back. The pointer, the active state and the view's record must all
    // be cleared at once, not at the next layout.
    delete widget;
    QVERIFY(!host->isOrvelWidgetActive());
    QVERIFY(!host->widget());
    QVERIFY(!page.view.isWidgetVisible(host));
    // Later passes do only the box's own work.
    page.root()->layout();
    // Layout, paint and refresh would each touch the widget, so each needs to cope with a host
    // that has none.
    paintObject(host, orvel::PaintPhaseForeground, QSize(800, 100));
    host->refreshFromElement();
}

void RenderWidgetTest::palette_data()
{
    QTest::addColumn<QString>("doctype");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("disabledText");

    const QPalette app = QApplication::palette();
    const QColor appBase = app.color(QPalette::Active, QPalette::Base);
    const QColor appLight = app.color(QPalette::Inactive, QPalette::Light);
    // Qt's transparent is black with alpha 0. lighter() scales the brightness, and zero stays
    // zero, so its lighter shade in the rows below is transparent again.
    const QColor transparent(Qt::transparent);
    const QColor black(Qt::darkGray);
    const QString standards = QStringLiteral("<!DOCTYPE html>");
    // The shades use the desktop's contrast, 7 when unset: lighter by 128 %, darker by 280 %.
    // The default text colour is black, whose disabled variant is dark grey.
    const QColor green(0, 128, 0);
    QTest::newRow("background colour sets the shades")
        << standards << QStringLiteral("background-color: rgb(0, 128, 0)") << green << green.lighter(128) << black;
    QTest::newRow("no colours in standards mode: transparent")
        << standards << QString() << transparent << transparent.lighter(128) << black;
    // Here only the base comes from the application, and the light shade is derived from it. In
    // the two system colour rows after it nothing is derived, so the light shade is the
    // application's own.
    QTest::newRow("no colours in quirks mode: the widget's own background")
        << QString() << QString() << appBase << appBase.lighter(128) << black;
    QTest::newRow("buttonface leaves the widget's colours")
        << standards << QStringLiteral("background-color: buttonface") << appBase << appLight << black;
    QTest::newRow("window leaves the widget's colours")
        << standards << QStringLiteral("background-color: window") << appBase << appLight << black;
    // The disabled shade moves away from the text colour by its brightness: 200 darkened by 280 %
    // is about 71, 100 lightened by 128 % is 128, and 30 is too dark for either and becomes the
    // fixed dark grey.
    QTest::newRow("light text darkens when disabled")
        << standards << QStringLiteral("color: rgb(200, 200, 200)") << transparent << transparent.lighter(128)
        << QColor(200, 200, 200).darker(280);
    QTest::newRow("mid text lightens when disabled")
        << standards << QStringLiteral("color: rgb(100, 100, 100)") << transparent << transparent.lighter(128)
        << QColor(100, 100, 100).lighter(128);
    QTest::newRow("dark text turns grey when disabled")
        << standards << QStringLiteral("color: rgb(30, 30, 30)") << transparent << transparent.lighter(128) << black;
}

void RenderWidgetTest::palette()
{
    QFETCH(QString, doctype);
    QFETCH(QString, style);
    QFETCH(QColor, base);
    QFETCH(QColor, light);
    QFETCH(QColor, disabledText);
    RenderPage page(doctype + hostPage);
    TestHost* host = addHost(page, QStringLiteral("c"), style);
    QVERIFY(host);
    auto* edit = new QLineEdit;
    host->installWidget(edit);
    // This step passes the element's style on to the widget, so no layout or paint is needed to
    // see the palette.
    host->refreshFromElement();
    const QPalette p = edit->palette();
    // The three checks read three different colour groups, so a palette filled for the active
    // group alone would fail.
    QCOMPARE(p.color(QPalette::Active, QPalette::Base), base);
    QCOMPARE(p.color(QPalette::Inactive, QPalette::Light), light);
    QCOMPARE(p.color(QPalette::Disabled, QPalette::Text), disabledText);
}

// A check box or radio button on a transparent background takes only the text colours, so that
// its indicator keeps the native shades; on a coloured background it takes the whole palette.
void RenderWidgetTest::indicatorPalette_data()
{
    QTest::addColumn<bool>("radio");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("disabledText");

    // No colour: the widget's own, from the application palette for its class.
    const QColor appBase;
    const QColor appLight;
    const QColor black(Qt::black);
    const QColor grey(Qt::darkGray);
    const QColor green(0, 128, 0);
    const QColor pale(200, 200, 200);
    const QColor mid(100, 100, 100);
    QTest::newRow("check box, transparent: native shades")
        << false << QString() << appBase << appLight << black << grey;
    QTest::newRow("radio button, transparent: native shades")
        << true << QString() << appBase << appLight << black << grey;
    // The disabled variants still follow the desktop's contrast (7 when unset).
    QTest::newRow("check box, transparent, light text")
        << false << QStringLiteral("color: rgb(200, 200, 200)") << appBase << appLight << pale << pale.darker(280);
    QTest::newRow("check box, transparent, mid text")
        << false << QStringLiteral("color: rgb(100, 100, 100)") << appBase << appLight << mid << mid.lighter(128);
    QTest::newRow("check box, coloured background: whole palette")
        << false << QStringLiteral("background-color: rgb(0, 128, 0)") << green << green.lighter(128) << black << grey;
    QTest::newRow("radio button, coloured background and light text")
        << true << QStringLiteral("background-color: rgb(0, 128, 0); color: rgb(200, 200, 200)") << green
        << green.lighter(128) << pale << pale.darker(280);
}

void RenderWidgetTest::indicatorPalette()
{
    QFETCH(bool, radio);
    QFETCH(QString, style);
    QFETCH(QColor, base);
    QFETCH(QColor, light);
    QFETCH(QColor, text);
    QFETCH(QColor, disabledText);
    RenderPage page(QStringLiteral("<!DOCTYPE html>") + hostPage);
    TestHost* host = addHost(page, QStringLiteral("c"), style);
    QVERIFY(host);
    QAbstractButton* button = radio ? static_cast<QAbstractButton*>(new QRadioButton) : new QCheckBox;
    host->installWidget(button);
    host->refreshFromElement();
    // Asks for the palette of the button's class, which the platform may set apart from the
    // general one.
    const QPalette own = QApplication::palette(button);
    const QPalette p = button->palette();
    QCOMPARE(
        p.color(QPalette::Active, QPalette::Base), base.isValid() ? base : own.color(QPalette::Active, QPalette::Base));
    QCOMPARE(p.color(QPalette::Inactive, QPalette::Light),
        light.isValid() ? light : own.color(QPalette::Inactive, QPalette::Light));
    // The text colour must reach all three text roles, as styles differ in the role they use for a
    // button's label.
    QCOMPARE(p.color(QPalette::Active, QPalette::WindowText), text);
    QCOMPARE(p.color(QPalette::Inactive, QPalette::Text), text);
    QCOMPARE(p.color(QPalette::Disabled, QPalette::ButtonText), disabledText);
}

// Controls of one style share the palettes made for the first of them; a control of another
// style in between, or a change of its own style, never gets the palettes of the one before.
void RenderWidgetTest::alternatingStylesKeepTheirPalettes()
{
    RenderPage page(QStringLiteral("<!DOCTYPE html><div id=c></div>"));
    const QString greenStyle = QStringLiteral("background-color: rgb(0, 128, 0)");
    const QString redStyle = QStringLiteral("background-color: rgb(128, 0, 0); color: rgb(200, 200, 200)");
    // The red host stands between two hosts of the same green style, and the refresh below runs in
    // this order. The third must get green again after red was the latest palette made.
    TestHost* first = addHost(page, QStringLiteral("c"), greenStyle);
    TestHost* other = addHost(page, QStringLiteral("c"), redStyle);
    TestHost* second = addHost(page, QStringLiteral("c"), greenStyle);
    QVERIFY(first && other && second);
    QLineEdit* edits[3] = {new QLineEdit, new QLineEdit, new QLineEdit};
    first->installWidget(edits[0]);
    other->installWidget(edits[1]);
    second->installWidget(edits[2]);
    for (TestHost* host : {first, other, second})
        host->refreshFromElement();

    const QColor green(0, 128, 0);
    const QColor red(128, 0, 0);
    const QColor pale(200, 200, 200);
    for (QLineEdit* edit : {edits[0], edits[2]}) {
        QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Base), green);
        QCOMPARE(edit->palette().color(QPalette::Inactive, QPalette::Light), green.lighter(128));
        QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    }
    QCOMPARE(edits[1]->palette().color(QPalette::Active, QPalette::Base), red);
    // The dark shade follows the background, while the disabled text below follows the text
    // colour, so both halves of the palette are seen to change with the style.
    QCOMPARE(edits[1]->palette().color(QPalette::Inactive, QPalette::Dark), red.darker(280));
    QCOMPARE(edits[1]->palette().color(QPalette::Active, QPalette::Text), pale);
    QCOMPARE(edits[1]->palette().color(QPalette::Disabled, QPalette::Text), pale.darker(280));

    // The second green control takes the red style: it follows, the first one stays green.
    int code = 0;
    auto* secondElement = static_cast<DOM::ElementImpl*>(second->node());
    secondElement->setAttribute(DOM::DOMString("style"), DOM::DOMString(redStyle), code);
    page.document->updateRendering();
    // The style change must keep the same render object; otherwise the pointer used in the next
    // lines would be stale.
    QCOMPARE(secondElement->renderer(), static_cast<orvel::RenderObject*>(second));
    second->refreshFromElement();
    QCOMPARE(edits[2]->palette().color(QPalette::Active, QPalette::Base), red);
    QCOMPARE(edits[2]->palette().color(QPalette::Active, QPalette::Text), pale);
    // Refreshed after the other control turned red, so a palette changed in place and not replaced
    // would show up here.
    first->refreshFromElement();
    QCOMPARE(edits[0]->palette().color(QPalette::Active, QPalette::Base), green);
}

void RenderWidgetTest::nativeFrameFollowsCssBorders()
{
    RenderPage page(QStringLiteral("<!DOCTYPE html>") + hostPage);
    TestHost* host = addHost(page, QStringLiteral("c"), QStringLiteral("border: 2px solid; background-color: white"));
    QVERIFY(host);
    // Without this the host would leave the frame to the widget and the CSS border would have no
    // effect on it.
    host->cssBorders = true;
    auto* area = new QPlainTextEdit;
    // Set before installing, so that the host has a known shape to save and give back later.
    area->setFrameShape(QFrame::StyledPanel);
    host->installWidget(area);
    host->refreshFromElement();
    // The CSS border is drawn by the box, so the widget's own frame is switched off to avoid a
    // double border.
    QCOMPARE(area->frameShape(), QFrame::NoFrame);

    // Without the CSS border the saved shape comes back.
    int code = 0;
    static_cast<DOM::ElementImpl*>(host->node())
        ->setAttribute(DOM::DOMString("style"),
            DOM::DOMString("border-width: 2px; border-style: -orvel-native; background-color: white"), code);
    page.document->updateRendering();
    host->refreshFromElement();
    QCOMPARE(area->frameShape(), QFrame::StyledPanel);

    // A hosted child view keeps its own colours and frame.
    TestHost* viewHost = addHost(page, QStringLiteral("c"), QStringLiteral("background-color: red"));
    QVERIFY(viewHost);
    auto* child = new OrvelView;
    // Taken before the view is hosted; the red background of the host must not reach it.
    const QColor before = child->palette().color(QPalette::Active, QPalette::Base);
    viewHost->installWidget(child);
    viewHost->refreshFromElement();
    QCOMPARE(child->palette().color(QPalette::Active, QPalette::Base), before);
}

void RenderWidgetTest::masksOnlyRequestedWidgets()
{
    // The first host lies under a positioned box and asks for a mask; the second lies inside a
    // positioned box and moves with it.
    RenderPage page(
        QStringLiteral("<div id=c></div><div id=p style='position: relative'></div>"
                       "<div style='position: absolute; left: 0; top: 0; width: 20px; height: 40px; background: red; "
                       "z-index: 2'></div>"));
    TestHost* under = addHost(page, QStringLiteral("c"), QStringLiteral("display: block; width: 80px; height: 20px"));
    TestHost* inside = addHost(page, QStringLiteral("p"), QStringLiteral("display: block; width: 80px; height: 20px"));
    QVERIFY(under && inside);
    auto* first = new QWidget;
    auto* second = new QWidget;
    under->installWidget(first);
    inside->installWidget(second);
    page.root()->layout();
    // Layout decides who needs a mask. A widget inside a positioned box does not ask for one, even
    // if another box covers it.
    QVERIFY(under->maskRequested());
    QVERIFY(!inside->maskRequested());
    QVERIFY(page.root()->widgetMaskingOn());
    // Only here are the masks set, from the positions that layout left, so the call has to come
    // after it.
    page.root()->ownLayer()->computeWidgetMaskRegions(page.root()->ownLayer());
    QVERIFY(!first->mask().isEmpty());
    // Mask points are in widget coordinates. The covering box is 20 px wide, so (5, 5) lies under
    // it and is cut out, while (50, 5) stays visible.
    QVERIFY(!first->mask().contains(QPoint(5, 5)));
    QVERIFY(first->mask().contains(QPoint(50, 5)));
    // mask() returns an empty region for a widget without a mask, so this means fully visible, not
    // fully covered.
    QVERIFY(second->mask().isEmpty());
}

// Widgets need a full QApplication, which this macro creates before the tests run.
QTEST_MAIN(RenderWidgetTest)
#include "tst_render_widget.moc"
