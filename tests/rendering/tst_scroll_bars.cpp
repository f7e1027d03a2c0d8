/*
 * Builds small pages from markup, lays them out by hand and checks the scroll bars that boxes with
 * overflow get: when they come and go, where they sit, what room they take and how their values
 * and the layer's offsets follow each other. Asking a layer for a bar makes its widget, while the
 * layout alone may leave the bar waiting with only its room reserved, so the order of checks
 * matters wherever widgets are counted. Several tests lay out two pages that differ in one respect
 * and compare text dumps of their render trees. Changes that wait for a layout to end arrive
 * through the event loop, so those tests let it run before their last checks.
 */
#include "render_fixture.h"

#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/event_listener.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"
#include "rendering/inline_box.h"
#include "rendering/render_block.h"
#include "rendering/render_box.h"
#include "rendering/render_flow.h"
#include "rendering/render_layer.h"
#include "rendering/render_text.h"
#include "rendering/scroll_bar_widget.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QtTest>

using orvel::RenderBox;
using orvel::RenderLayer;
using orvel::ScrollBarWidget;

namespace {

// The doctype selects standards mode, and the zero margin puts the first box at the document's
// origin, so expected positions can be written from the box's own borders and bar extents.
const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");

// Counts from the moment it is registered, so scrolling done before that is left out of the count.
class CountingListener : public DOM::EventListener {
public:
    void handleEvent(DOM::Event&) override { ++count; }
    int count = 0;
};

// A page whose view has a contents widget for the bars to live in, laid out once.
class ScrollPage {
public:
    // The contents widget and its direction are in place before the first layout, so that layout
    // already knows where the bars go and on which side the vertical one sits.
    explicit ScrollPage(
        const QString& markup, const QString& css = QString(), Qt::LayoutDirection direction = Qt::LeftToRight)
        : page(standards + markup, css)
    {
        contents = new QWidget;
        contents->setLayoutDirection(direction);
        page.view.setWidget(contents);
        layOut();
    }

    // Lays out from the root. A changed style needs this call before new sizes or bars can be
    // checked; a test that wants the same content laid out again marks the box first.
    void layOut() { page.root()->layout(); }

    // Looks the renderer up afresh on each call, since a style change can take it away: with
    // "display: none" the result is null. The type check comes before the cast, so an object that
    // is not a box gives null too.
    RenderBox* box(const QString& id = QStringLiteral("box")) const
    {
        orvel::RenderObject* object = page.rendererById(id);
        return object && object->isBoxObject() ? static_cast<RenderBox*>(object) : nullptr;
    }
    RenderLayer* layer() const { return box() ? box()->ownLayer() : nullptr; }

    // Replaces the whole style attribute, so inline declarations not repeated are lost, while
    // rules from the page's style sheet still apply. A box sized by the sheet to 100px and given
    // an inline border here keeps its 100px. Styles are brought up to date, but the layout is left
    // to the caller.
    void setStyle(const QString& id, const QString& style)
    {
        int code = 0;
        page.byId(id)->setAttribute(DOM::DOMString("style"), DOM::DOMString(style), code);
        page.document->updateRendering();
    }

    // Counts the scroll events that reach the element (owned by the element's listener list).
    CountingListener* countScrollEvents(const QString& id = QStringLiteral("box"))
    {
        // The returned pointer is for reading the count only; it must not be deleted by the test
        // or used once the element has gone.
        auto* listener = new CountingListener;
        page.byId(id)->addEventListener(DOM::SCROLL_EVENT, listener, false);
        return listener;
    }

    RenderPage page;
    // Parent of the bar widgets, which is how madeBars() can find them without going through a
    // layer.
    QWidget* contents;
};

// Counts the polish requests that reach a widget.
class PolishRequestCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PolishRequest)
            ++count;
        // False passes the event on, so counting does not change what the widget receives.
        return false;
    }
    int count = 0;
};

// Asks the bar's own style and hands it the bar, so a style sheet that applies to the widget has
// its say: with "width: 23px" for vertical bars the answer is 23, not the platform's extent.
int extentOf(const QScrollBar* bar)
{
    return bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
}

// In a box 100px high this content leaves 300 - 100 = 200 pixels to scroll, the maximum that many
// of the tests expect.
const QString tallContent = QStringLiteral("<div id=box><div id=inner style='height: 300px'></div></div>");

// Hands a "keypress" for the Qt key to the box, as the element's default handling does.
bool pressKey(RenderBox* box, int key)
{
    // The Qt event lives on the stack and the DOM event is built from it, so both are kept until
    // the box has handled the key.
    QKeyEvent qt(QEvent::KeyPress, key, Qt::NoModifier);
    auto* event = new DOM::KeyboardEventImpl(&qt, nullptr);
    // The test holds a reference of its own across the call, so references taken and dropped
    // during handling cannot end the event early; deref() gives it back.
    event->ref();
    event->initEvent(DOM::DOMString("keypress"), true, true);
    const bool handled = box->handleDomEvent(event);
    event->deref();
    return handled;
}

// A positive detail turns the wheel towards the end of the content and a negative one towards its
// start. The result tells whether the box consumed the event, which it can do without moving.
bool turnWheel(RenderBox* box, int detail, Qt::Orientation orientation = Qt::Vertical)
{
    auto* event = new DOM::MouseEventImpl(DOM::MOUSESCROLL_EVENT, true, true, nullptr, detail, 0, 0, 20, 20, 20, 20,
        false, false, false, false, 0, nullptr, nullptr, false, orientation);
    event->ref();
    const bool handled = box->handleDomEvent(event);
    event->deref();
    return handled;
}

// Every object's box and extents under the object, with the lines of each flow and the boxes of
// each text, one a line: enough to tell two layouts of one tree apart.
QString describeGeometry(const orvel::RenderObject* object, int depth = 0)
{
    // The indent grows by two spaces a level, so a node that moves to another depth shows up even
    // with equal numbers. The first arg() call fills %1 and %2 together, and each later one fills
    // the lowest marker left, so the order of the calls is the order of the fields.
    QString out = QStringLiteral("%1%2 %3,%4 %5x%6 extent %7,%8 %9x%10\n")
                      .arg(QString(depth * 2, QLatin1Char(' ')), QLatin1String(object->debugClassName()))
                      .arg(object->xPosition())
                      .arg(object->yPosition())
                      .arg(object->boxWidth())
                      .arg(object->boxHeight())
                      .arg(object->overflowExtentLeft())
                      .arg(object->overflowExtentTop())
                      .arg(object->overflowExtentWidth())
                      .arg(object->overflowExtentHeight());
    // Follows the chain of boxes that belong to one object; an empty chain adds no line. The boxes
    // are indented one level deeper than their object.
    auto boxes = [&](const orvel::InlineRunBox* box, const char* what) {
        for (; box; box = box->objectNextBox())
            out += QStringLiteral("%1 %2 %3,%4 %5x%6\n")
                       .arg(QString(depth * 2 + 2, QLatin1Char(' ')), QLatin1String(what))
                       .arg(box->x())
                       .arg(box->y())
                       .arg(box->width())
                       .arg(box->height());
    };
    // The casts are static, so the type tests must come first. An object that is neither text,
    // block nor inline flow gets its own line only.
    if (object->isTextObject())
        boxes(static_cast<const orvel::RenderText*>(object)->firstTextBox(), "text");
    else if (object->isBlockObject() || object->isInlineFlowObject())
        boxes(static_cast<const orvel::RenderFlow*>(object)->firstLineBox(), "line");
    // Children follow in tree order, so equal strings mean the same nodes in the same order with
    // the same numbers.
    for (const orvel::RenderObject* child = object->firstChildRenderer(); child; child = child->nextSibling())
        out += describeGeometry(child, depth + 1);
    return out;
}
} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table. Each test builds its own pages, so a row does not depend on the boxes
// or bars of an earlier one.
class ScrollBarsTest : public QObject {
    Q_OBJECT

private slots:
    void autoBarComesAndGoesWithOneRelayout();
    void barsThatComeLayOutAsBarsThereFromTheStart_data();
    void barsThatComeLayOutAsBarsThereFromTheStart();
    void scrollWithoutOverflowKeepsDisabledBars();
    void pageStep_data();
    void pageStep();
    void barsLiveInTheContentsWidget();
    void rightToLeftBarsSitOnTheLeft();
    void scriptOffsetsClampAndSendOneEvent();
    void offsetsBeforeLayoutStayAtZero();
    void barValueFollowsIntoOffsets();
    void dragDuringLayoutScrollsOnceAfterIt();
    void destroyedLayerDropsPendingChange();
    void keys_data();
    void keys();
    void wheel_data();
    void wheel();
    void waitingBarIsMadeWhenNeeded_data();
    void waitingBarIsMadeWhenNeeded();
    void waitingBarEndsLikeAMadeOne_data();
    void waitingBarEndsLikeAMadeOne();
    void styleSheetBarIsMadeAtOnce_data();
    void styleSheetBarIsMadeAtOnce();
};

namespace {

// The layer bars the contents widget holds, without asking the layer (asking makes them).
int madeBars(const ScrollPage& page)
{
    // Counts bars of both directions at any depth below the widget. A bar that is still waiting
    // has no widget and adds nothing.
    return page.contents->findChildren<ScrollBarWidget*>().size();
}

} // namespace

// Follows one vertical bar from its coming to its going. The inner block has no width of its own,
// so its width shows whether the content was laid out again each time.
void ScrollBarsTest::autoBarComesAndGoesWithOneRelayout()
{
    ScrollPage page(tallContent, QStringLiteral("#box { width: 100px; height: 100px; overflow: auto }"));
    RenderLayer* layer = page.layer();
    QVERIFY(layer);
    ScrollBarWidget* bar = layer->verticalScrollbar();
    QVERIFY(bar);
    // The inner block shrinks to the room beside the vertical bar instead of sticking out, so
    // nothing overflows sideways.
    QVERIFY(!layer->horizontalScrollbar());
    QVERIFY(bar->isEnabled());
    // An engine-placed child widget: the page places and paints it.
    QCOMPARE(bar->widgetState()->engineMode, 1);
    // The extent depends on the platform's style, so expected values are written in terms of it
    // rather than as fixed numbers.
    const int e = extentOf(bar);
    QVERIFY(e > 0);
    QCOMPARE(layer->verticalScrollbarWidth(), e);
    // The content was laid out again beside the new bar.
    QCOMPARE(page.box(QStringLiteral("inner"))->boxWidth(), 100 - e);
    QCOMPARE(bar->minimum(), 0);
    // 300px of content less the 100px client height; no horizontal bar takes from that height.
    QCOMPARE(bar->maximum(), 200);
    // The flag must be down again once the layout has returned, even though the bar's arrival
    // meant laying the content out a second time.
    QVERIFY(!layer->layerFlag(RenderLayer::InScrollbarRefresh));

    // Scrolls away from the top first, or the later check for offset 0 would pass without the
    // offset having been reset.
    layer->moveScrollOffset(0, 150, true, false, false);
    QCOMPARE(layer->scrollY(), 150);

    // The content shrinks below the box: the bar goes, the offset returns to 0 and the content
    // takes the whole width again.
    page.setStyle(QStringLiteral("inner"), QStringLiteral("height: 50px"));
    page.layOut();
    QVERIFY(!layer->verticalScrollbar());
    QCOMPARE(layer->verticalScrollbarWidth(), 0);
    QCOMPARE(layer->scrollY(), 0);
    QCOMPARE(page.box(QStringLiteral("inner"))->boxWidth(), 100);
}

void ScrollBarsTest::barsThatComeLayOutAsBarsThereFromTheStart_data()
{
    // Markup whose box has overflow "%1"; with "auto" the bars come after a first layout without
    // them, with "scroll" they are there before it. Every row overflows the way its bars need, so
    // the two must end up laid out alike.
    QTest::addColumn<QString>("markup");
    // Tells whether a vertical bar is expected as well; the horizontal one is expected in every
    // row.
    QTest::addColumn<bool>("vertical");
    // The box has no height set, so the bar adds to it, and the block after the box shows whether
    // the following content moved down by the same amount.
    QTest::newRow("horizontal bar under lines of text") << QStringLiteral(
        "<pre id=box style='width: 100px; overflow-x: %1'>aaaaaaaaaaaaaaa\nbb\ncc</pre>"
        "<div id=after>x</div>") << false;
    QTest::newRow("horizontal bar moves a child placed at the bottom")
        << QStringLiteral("<div id=box style='position: relative; width: 100px; overflow-x: %1; white-space: nowrap'>"
                          "aaaaaaaaaaaaaaa<span style='position: absolute; bottom: 0; left: 0'>x</span></div>")
        << false;
    // The percentage is taken from the height left above the bar. With a bar of 16 the inline
    // block is (80 - 16) / 2 = 32 high, against 40 in the layout without the bar.
    QTest::newRow("horizontal bar shortens a percentage height")
        << QStringLiteral("<div id=box style='width: 100px; height: 80px; overflow-x: %1; white-space: nowrap'>"
                          "aaaaaaaaaaaaaaa<span style='display: inline-block; width: 10px; height: 50%'></span></div>")
        << false;
    // A box with overflow other than visible encloses its floats, so the 20px float counts towards
    // the box's height along with the lines.
    QTest::newRow("horizontal bar beside a float")
        << QStringLiteral("<div id=box style='width: 100px; overflow-x: %1'>"
                          "<span style='float: left; width: 20px; height: 20px'></span>aaaaaaaaaaaaaaa bb</div>")
        << false;
    // The long word cannot break and brings the horizontal bar, while the fixed 60px height brings
    // the vertical one. That bar takes width from the lines, so here the first layout's line
    // breaks cannot simply be kept.
    QTest::newRow("both bars: the lines break again in the narrower box") << QStringLiteral(
        "<div id=box style='width: 100px; height: 60px; overflow: %1'>"
        "aaaaaaaaaaaa bb cc dd ee ff gg hh</div>") << true;
    // The overflow comes from a line inside a child block, not from a line of the box itself.
    QTest::newRow("horizontal bar under stacked blocks")
        << QStringLiteral("<div id=box style='width: 100px; overflow-x: %1'><div>a</div>"
                          "<div style='white-space: nowrap'>aaaaaaaaaaaaaaa</div></div>")
        << false;
    // The lines keep their width under the bar, and so do the floats met before the last line.
    QTest::newRow("pre with a float on its first line")
        << QStringLiteral("<pre id=box style='width: 100px; overflow-x: %1'>"
                          "<span style='float: right; width: 30px; height: 10px'></span>aaaaaaaaaaaaaaa\nbb\ncc</pre>")
        << false;
    // Here the float is met while the last line is laid out, which the rows with a float only on
    // the first line do not reach.
    QTest::newRow("pre with a float on its last line") << QStringLiteral(
        "<pre id=box style='width: 100px; overflow-x: %1'>aaaaaaaaaaaaaaa\nbb<span style='float: right; width: 30px; "
        "height: 10px'></span>cc</pre>") << false;
    QTest::newRow("pre with floats on its first and last lines")
        << QStringLiteral("<pre id=box style='width: 100px; overflow-x: %1'>"
                          "<span style='float: right; width: 30px; height: 10px'></span>aaaaaaaaaaaaaaa\nbb\n"
                          "c<span style='float: left; width: 20px; height: 10px'></span>c</pre>")
        << false;
    // The 200px float, not the two lines, decides the height of the box, so the bar has to go
    // below the float and the block after the box below both.
    QTest::newRow("pre whose float reaches below the lines") << QStringLiteral(
        "<pre id=box style='width: 100px; overflow-x: %1'><span style='float: left; width: 10px; height: 200px'>"
        "</span>aaaaaaaaaaaaaaa\nbb</pre><div id=after>x</div>")
                                                             << false;
    QTest::newRow("pre with a float wider than the box on the right") << QStringLiteral(
        "<pre id=box style='width: 100px; overflow-x: %1'><span style='float: right; width: 300px; height: 10px'>"
        "</span>aaaaaaaaaaaaaaa\nbb</pre>") << false;
    QTest::newRow("pre with a float wider than the box on the left") << QStringLiteral(
        "<pre id=box style='width: 100px; overflow-x: %1'><span style='float: left; width: 300px; height: 10px'>"
        "</span>aaaaaaaaaaaaaaa\nbb</pre>") << false;
    // The second line leaves no room for a 90px float in a 100px box, so the float goes below the
    // line it was met on and affects where the third begins.
    QTest::newRow("pre with a float put below the line it was met on") << QStringLiteral(
        "<pre id=box style='width: 100px; overflow-x: %1'>aaaaaaaaaaaaaaa\nbbbbbbbbbbbbbbbbbb<span style='float: left; "
        "width: 90px; height: 10px'></span>\ncc</pre>") << false;
    // With a single line the first line is also the last, so the float is met on the very line
    // that ends the content.
    QTest::newRow("one line beside a float") << QStringLiteral(
        "<div id=box style='width: 100px; overflow-x: %1; white-space: nowrap'><span style='float: left; width: 10px; "
        "height: 10px'></span>aaaaaaaaaaaaaaa</div>")
                                             << false;
    QTest::newRow("pre with a float and a child placed at the bottom") << QStringLiteral(
        "<pre id=box style='position: relative; width: 100px; overflow-x: %1'><span style='float: right; width: 30px; "
        "height: 10px'></span>aaaaaaaaaaaaaaa\nbb<span style='position: absolute; bottom: 0; right: 0'>x</span></pre>")
                                                                       << false;
    // The box keeps clear of the outer float and has no width set, so its width comes from the
    // room beside that float: 150 - 30 = 120.
    QTest::newRow("pre with a float beside a float outside it") << QStringLiteral(
        "<div style='width: 150px'><div style='float: left; width: 30px; height: 100px'></div>"
        "<pre id=box style='margin: 0; overflow-x: %1'><span style='float: right; width: 30px; height: 10px'></span>"
        "aaaaaaaaaaaaaaaaaaaa\nbb\ncc</pre></div>") << false;
    QTest::newRow("pre with a float and a negative indent") << QStringLiteral(
        "<pre id=box style='text-indent: -20px; width: 100px; overflow-x: %1'><span style='float: left; width: 30px; "
        "height: 10px'></span>aaaaaaaaaaaaaaa\nbb\ncc</pre>")
                                                            << false;
    // The clearing break sends the last line below the 60px float, so its position comes from the
    // float's bottom and not from the height of the line above.
    QTest::newRow("pre with a float and a clearing break before its last line") << QStringLiteral(
        "<pre id=box style='width: 100px; overflow-x: %1'><span style='float: left; width: 20px; height: 60px'></span>"
        "aa<br style='clear: left'>bbbbbbbbbbbbbbb</pre>") << false;
    // The 20-letter word is what overflows; the words before it wrap around the first float, and
    // the second float is met after it.
    QTest::newRow("wrapped lines around floats above a long word") << QStringLiteral(
        "<div id=box style='width: 100px; overflow-x: %1'><span style='float: left; width: 20px; height: 40px'></span>"
        "aa bb cc dd ee ff gg hh aaaaaaaaaaaaaaaaaaaa ii<span style='float: right; width: 20px; height: 30px'></span> "
        "jj"
        "</div>") << false;
}

void ScrollBarsTest::barsThatComeLayOutAsBarsThereFromTheStart()
{
    QFETCH(QString, markup);
    QFETCH(bool, vertical);
    // Both pages come from one string, so the overflow keyword is their only difference. A percent
    // sign with no digit after it, as in "height: 50%", is not a marker and survives arg().
    ScrollPage coming(markup.arg(QStringLiteral("auto")));
    ScrollPage there(markup.arg(QStringLiteral("scroll")));
    RenderLayer* layer = coming.layer();
    QVERIFY(layer);
    QVERIFY(layer->horizontalScrollbar());
    QCOMPARE(bool(layer->verticalScrollbar()), vertical);
    QVERIFY(!layer->layerFlag(RenderLayer::InScrollbarRefresh));
    // Covers the whole tree, not only the box, so content after the box and around it must match
    // too.
    QCOMPARE(describeGeometry(coming.page.root()), describeGeometry(there.page.root()));
    // The floats the box holds, as its extents and its height read them.
    const orvel::RenderBlock* block = coming.page.blockById(QStringLiteral("box"));
    const orvel::RenderBlock* reference = there.page.blockById(QStringLiteral("box"));
    QVERIFY(block && reference);
    QCOMPARE(block->lowestFloatBottom(), reference->lowestFloatBottom());
    QCOMPARE(block->leftExtent(true, false), reference->leftExtent(true, false));
    QCOMPARE(block->rightExtent(true, false), reference->rightExtent(true, false));
    QCOMPARE(layer->scrollHeight(), there.layer()->scrollHeight());
    QCOMPARE(layer->scrollWidth(), there.layer()->scrollWidth());
    QCOMPARE(layer->horizontalScrollbar()->maximum(), there.layer()->horizontalScrollbar()->maximum());
}

// With "overflow: scroll" the bars stay when there is nothing to scroll: they are disabled with
// the empty range 0 to 0, and still take their room from the client area in both directions.
void ScrollBarsTest::scrollWithoutOverflowKeepsDisabledBars()
{
    ScrollPage page(QStringLiteral("<div id=box><div style='height: 10px'></div></div>"),
        QStringLiteral("#box { width: 100px; height: 100px; overflow: scroll }"));
    RenderLayer* layer = page.layer();
    QVERIFY(layer);
    for (ScrollBarWidget* bar : {layer->horizontalScrollbar(), layer->verticalScrollbar()}) {
        QVERIFY(bar);
        QVERIFY(!bar->isEnabled());
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 0);
    }
    const int e = layer->verticalScrollbarWidth();
    QCOMPARE(page.box()->clientWidth(), 100 - e);
    QCOMPARE(page.box()->clientHeight(), 100 - layer->horizontalScrollbarHeight());
}

// A tall box steps by its client height less 40, so 300 gives 260 and some of the old content
// stays in sight. The same subtraction would give -10 for 30 and -1 for 39, so short boxes step by
// the whole client height.
void ScrollBarsTest::pageStep_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pageStep");
    QTest::newRow("30 pixels: the whole client") << 30 << 30;
    QTest::newRow("39 pixels: the whole client") << 39 << 39;
    QTest::newRow("300 pixels: 260") << 300 << 260;
}

// Hiding the horizontal overflow keeps a second bar from taking height, so the client height is
// exactly the row's height. For 30 the maximum is 1000 - 30 = 970.
void ScrollBarsTest::pageStep()
{
    QFETCH(int, height);
    QFETCH(int, pageStep);
    ScrollPage page(QStringLiteral("<div id=box><div style='height: 1000px'></div></div>"),
        QStringLiteral("#box { width: 100px; height: %1px; overflow-y: scroll; overflow-x: hidden }").arg(height));
    ScrollBarWidget* bar = page.layer()->verticalScrollbar();
    QVERIFY(bar);
    QCOMPARE(page.box()->clientHeight(), height);
    QCOMPARE(bar->pageStep(), pageStep);
    QCOMPARE(bar->singleStep(), 10);
    QCOMPARE(bar->maximum(), 1000 - height);
}

// Checks the bar as a widget first, then its position when placed by hand, and last its position
// and pixels after the page is painted.
void ScrollBarsTest::barsLiveInTheContentsWidget()
{
    ScrollPage page(tallContent, QStringLiteral("#box { width: 100px; height: 100px; overflow: scroll }"));
    ScrollBarWidget* bar = page.layer()->verticalScrollbar();
    QVERIFY(bar);
    QCOMPARE(bar->parentWidget(), page.contents);
    QVERIFY(!bar->isWindow());
    QVERIFY(bar->testAttribute(Qt::WA_NoSystemBackground));
    // Shown, so polished, and with nothing left queued for the event loop to polish: a bar that
    // goes with its page has no queued event to be searched for.
    QVERIFY(bar->testAttribute(Qt::WA_WState_Polished));
    PolishRequestCounter polishRequests;
    bar->installEventFilter(&polishRequests);
    // Delivers only polish requests already posted to this bar, without running the event loop.
    // The filter is in place by then, so a request left in the queue would be counted.
    QCoreApplication::sendPostedEvents(bar, QEvent::PolishRequest);
    bar->removeEventFilter(&polishRequests);
    QCOMPARE(polishRequests.count, 0);

    // Placed inside the borders, at the layer's position in the document.
    page.setStyle(QStringLiteral("box"), QStringLiteral("border: 3px solid black"));
    page.layOut();
    RenderLayer* layer = page.layer();
    const int e = layer->verticalScrollbarWidth();
    // The rectangle is the border box: 100 plus two borders of 3 gives 106. With an extent of 16
    // the vertical bar starts at x = 10 + 106 - 3 - 16 = 97 and y = 20 + 3 = 23.
    layer->placeScrollbars(QRect(10, 20, 106, 106));
    QCOMPARE(layer->verticalScrollbar()->contentPosition(), QPoint(10 + 106 - 3 - e, 20 + 3));
    // Each bar stops short of the other, which leaves a square corner of one extent on each side
    // free.
    QCOMPARE(layer->verticalScrollbar()->size(), QSize(e, 100 - e));
    QCOMPARE(layer->horizontalScrollbar()->contentPosition(), QPoint(10 + 3, 20 + 106 - 3 - e));
    QCOMPARE(layer->horizontalScrollbar()->size(), QSize(100 - e, e));

    // Painting the page places the bars at the box and draws them into the picture.
    QImage picture(200, 200, QImage::Format_RGB32);
    // The white ground lets the pixel checks below tell a drawn bar from an empty place.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    page.page.root()->ownLayer()->paint(&painter, picture.rect());
    painter.end();
    const QPoint placed = layer->verticalScrollbar()->contentPosition();
    // Painting replaces the position set by hand above with the box's real one at the origin: with
    // an extent of 16, x = 106 - 3 - 16 = 87.
    QCOMPARE(placed, QPoint(106 - 3 - e, 3));
    // Samples the middle of the bar's width, then a point in the empty content, which must have
    // stayed white.
    QVERIFY(QColor(picture.pixel(placed + QPoint(e / 2, 50))) != QColor(Qt::white));
    QCOMPARE(QColor(picture.pixel(50, 50)), QColor(Qt::white));
}

// The side comes from the layout direction of the contents widget; the markup itself sets no
// direction.
void ScrollBarsTest::rightToLeftBarsSitOnTheLeft()
{
    ScrollPage page(QStringLiteral("<div id=box><div id=inner style='width: 300px; height: 300px'></div></div>"),
        QStringLiteral("#box { width: 100px; height: 100px; border: 3px solid black; overflow: scroll }"),
        Qt::RightToLeft);
    RenderLayer* layer = page.layer();
    QVERIFY(layer && layer->verticalScrollbar() && layer->horizontalScrollbar());
    QVERIFY(layer->hasRightToLeftScrollbar());
    const int e = layer->verticalScrollbarWidth();

    layer->placeScrollbars(QRect(10, 20, 106, 106));
    QCOMPARE(layer->verticalScrollbar()->contentPosition(), QPoint(10 + 3, 20 + 3));
    // The horizontal bar starts after the vertical one, so its left edge moves right by one extent
    // while its length stays the same.
    QCOMPARE(layer->horizontalScrollbar()->contentPosition(), QPoint(10 + 3 + e, 20 + 106 - 3 - e));
    // Content and clip make room on the same side as the bar.
    QCOMPARE(page.box()->clipRectForOverflow(0, 0), QRect(3 + e, 3, 100 - e, 100 - e));
    QCOMPARE(page.box(QStringLiteral("inner"))->xPosition(), 3 + e);
    // A hit test finds the bar on the same side and remembers it for the view.
    orvel::HitTestRecord record;
    record.readOnly = true;
    // With an extent of 16 the first point is x = 11, inside the bar that covers 3 to 18. The
    // second is x = 95, where a bar on the right would be; finding none there must also clear the
    // bar remembered from the first test.
    page.page.root()->ownLayer()->hitTest(record, 3 + e / 2, 50);
    QCOMPARE(RenderLayer::scrollbarUnderPointer(), static_cast<QObject*>(layer->verticalScrollbar()));
    page.page.root()->ownLayer()->hitTest(record, 106 - 3 - e / 2, 50);
    QVERIFY(!RenderLayer::scrollbarUnderPointer());

    // The horizontal bar runs mirrored: offset 10 is value maximum - 10, and reading it back
    // finds the same offset (no second scroll event).
    CountingListener* scrolls = page.countScrollEvents();
    ScrollBarWidget* horizontal = layer->horizontalScrollbar();
    layer->moveScrollOffset(10, 0, true, true, true);
    // The vertical bar narrows the client area, so the maximum is 300 - (100 - e): 216 for an
    // extent of 16, and offset 10 then reads as value 206.
    QCOMPARE(horizontal->value(), horizontal->maximum() - 10);
    QTest::qWait(1);
    QCOMPARE(layer->scrollX(), 10);
    QCOMPARE(scrolls->count, 1);
    // The bar's far end is the content's start, so the largest value gives offset 0.
    horizontal->setValue(horizontal->maximum());
    QCOMPARE(layer->scrollX(), 0);
    QCOMPARE(scrolls->count, 2);
}

void ScrollBarsTest::scriptOffsetsClampAndSendOneEvent()
{
    ScrollPage page(tallContent, QStringLiteral("#box { width: 100px; height: 100px; overflow: auto }"));
    RenderLayer* layer = page.layer();
    CountingListener* scrolls = page.countScrollEvents();

    // Offset, bar value and event count are checked together: moving the bar to match the offset
    // must not come back as a second scroll event.
    layer->moveScrollOffset(0, 50, true, true, true);
    QCOMPARE(layer->scrollY(), 50);
    QCOMPARE(layer->verticalScrollbar()->value(), 50);
    QCOMPARE(scrolls->count, 1);

    layer->moveScrollOffset(0, -5, true, true, true);
    QCOMPARE(layer->scrollY(), 0);
    QCOMPARE(scrolls->count, 2);
    // The offset is already 0 and -5 clamps to 0, so nothing changes and no event is sent.
    layer->moveScrollOffset(0, -5, true, true, true);
    QCOMPARE(scrolls->count, 2);

    // The upper clamp is the scroll height less the client height.
    layer->moveScrollOffset(0, 5000, true, true, true);
    QCOMPARE(layer->scrollY(), 200);
    QCOMPARE(scrolls->count, 3);
    // Lets the event loop run, so an event sent late would still be counted.
    QTest::qWait(1);
    QCOMPARE(scrolls->count, 3);
}

// Uses RenderPage directly because ScrollPage lays out in its constructor. Subtracting 20px of
// borders from a size of 0 would give a client size of -20 and a scroll range of 0 - (-20) = 20;
// the offsets must stay at 0 all the same.
void ScrollBarsTest::offsetsBeforeLayoutStayAtZero()
{
    RenderPage page(standards + tallContent,
        QStringLiteral("#box { width: 100px; height: 100px; border: 10px solid; overflow: auto }"));
    orvel::RenderObject* box = page.rendererById(QStringLiteral("box"));
    QVERIFY(box && box->ownLayer());
    auto* listener = new CountingListener;
    page.byId(QStringLiteral("box"))->addEventListener(DOM::SCROLL_EVENT, listener, false);
    box->ownLayer()->moveScrollOffset(30, 40, true, true, true);
    QCOMPARE(box->ownLayer()->scrollX(), 0);
    QCOMPARE(box->ownLayer()->scrollY(), 0);
    QCOMPARE(listener->count, 0);
}

// The way from bar to layer: outside a layout, setting the value moves the offset and sends the
// event before setValue() returns, with no turn of the event loop.
void ScrollBarsTest::barValueFollowsIntoOffsets()
{
    ScrollPage page(tallContent, QStringLiteral("#box { width: 100px; height: 100px; overflow: auto }"));
    RenderLayer* layer = page.layer();
    CountingListener* scrolls = page.countScrollEvents();
    page.page.settle();
    layer->verticalScrollbar()->setValue(70);
    QCOMPARE(layer->scrollY(), 70);
    QCOMPARE(scrolls->count, 1);
    QVERIFY(!page.page.view.repaints.isEmpty());
    // The same value again changes nothing.
    layer->verticalScrollbar()->setValue(70);
    QCOMPARE(scrolls->count, 1);
}

// During a layout the bar and the layer are briefly apart: the bar is clamped to 150 - 100 = 50 at
// once, while the layer keeps offset 200 and its mediator holds the change until the event loop
// runs.
void ScrollBarsTest::dragDuringLayoutScrollsOnceAfterIt()
{
    ScrollPage page(tallContent, QStringLiteral("#box { width: 100px; height: 100px; overflow: auto }"));
    RenderLayer* layer = page.layer();
    layer->moveScrollOffset(0, 200, true, false, false);
    // Registered after the scroll to 200, so the count covers only what the layout causes.
    CountingListener* scrolls = page.countScrollEvents();

    // Shorter content makes the layout move the bar to its new maximum; the change waits until
    // the layout is over.
    page.setStyle(QStringLiteral("inner"), QStringLiteral("height: 150px"));
    page.layOut();
    QCOMPARE(layer->verticalScrollbar()->value(), 50);
    QVERIFY(layer->scrollMediator()->isPending());
    QCOMPARE(layer->scrollY(), 200);
    QCOMPARE(scrolls->count, 0);

    // Runs the event loop until the change has been delivered; the timeout is only an upper limit
    // and the wait ends as soon as the condition holds.
    QTRY_VERIFY_WITH_TIMEOUT(!layer->scrollMediator()->isPending(), 30000);
    QCOMPARE(layer->scrollY(), 50);
    QCOMPARE(scrolls->count, 1);
    // A further turn of the event loop shows that the change is not delivered twice.
    QTest::qWait(1);
    QCOMPARE(scrolls->count, 1);
}

void ScrollBarsTest::destroyedLayerDropsPendingChange()
{
    ScrollPage page(tallContent, QStringLiteral("#box { width: 100px; height: 100px; overflow: auto }"));
    page.layer()->moveScrollOffset(0, 200, true, false, false);
    page.setStyle(QStringLiteral("inner"), QStringLiteral("height: 150px"));
    page.layOut();
    QVERIFY(page.layer()->scrollMediator()->isPending());
    // The guarded pointer becomes null when the widget is deleted, so the bar's end can be checked
    // without touching freed memory.
    QPointer<ScrollBarWidget> bar = page.layer()->verticalScrollbar();

    // The box goes while its change waits: its bar goes with it and the change never arrives.
    page.setStyle(QStringLiteral("box"), QStringLiteral("display: none"));
    QVERIFY(!page.box());
    QVERIFY(bar.isNull());
    // Runs the event loop after the layer has gone: a change still queued for it would be
    // delivered now, to a destroyed object.
    QTest::qWait(1);
}

void ScrollBarsTest::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("value");
    QTest::newRow("down: one step") << int(Qt::Key_Down) << 0 << 10;
    QTest::newRow("up: one step back") << int(Qt::Key_Up) << 50 << 40;
    QTest::newRow("up at the top") << int(Qt::Key_Up) << 0 << 0;
    // A client height of 100 makes the page step 60, so page down goes from 0 to 60 and page up
    // from 100 to 40.
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << 60;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 100 << 40;
    // Without a horizontal bar the key has nothing to move, and it must not move the vertical bar
    // instead.
    QTest::newRow("right without a horizontal bar") << int(Qt::Key_Right) << 30 << 30;
    QTest::newRow("other keys") << int(Qt::Key_Space) << 30 << 30;
}

void ScrollBarsTest::keys()
{
    QFETCH(int, key);
    QFETCH(int, start);
    QFETCH(int, value);
    ScrollPage page(tallContent, QStringLiteral("#box { width: 100px; height: 100px; overflow: auto }"));
    RenderLayer* layer = page.layer();
    // The starting offset has to reach the bar as well, because the key steps from the bar's
    // value: up from 50 ends at 40.
    layer->moveScrollOffset(0, start, true, false, false);
    // The key moves the bar, and the page still gets the key.
    QVERIFY(!pressKey(page.box(), key));
    QCOMPARE(layer->verticalScrollbar()->value(), value);
    QCOMPARE(layer->scrollY(), value);
}

void ScrollBarsTest::wheel_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("detail");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("handled");
    // Holds only the direction of the change, 1, 0 or -1, so the rows do not depend on how many
    // pixels one turn scrolls.
    QTest::addColumn<int>("moved");
    // At either end the wheel is still consumed. Only a turn in a direction that has no bar is
    // reported as not handled.
    QTest::newRow("down at the maximum: consumed, no effect") << 200 << 3 << int(Qt::Vertical) << true << 0;
    QTest::newRow("down from the top scrolls") << 0 << 3 << int(Qt::Vertical) << true << 1;
    QTest::newRow("up at the top: consumed, no effect") << 0 << -3 << int(Qt::Vertical) << true << 0;
    QTest::newRow("up from the maximum scrolls") << 200 << -3 << int(Qt::Vertical) << true << -1;
    QTest::newRow("sideways without a horizontal bar") << 0 << 3 << int(Qt::Horizontal) << false << 0;
}

void ScrollBarsTest::wheel()
{
    QFETCH(int, start);
    QFETCH(int, detail);
    QFETCH(int, orientation);
    QFETCH(bool, handled);
    QFETCH(int, moved);
    ScrollPage page(tallContent, QStringLiteral("#box { width: 100px; height: 100px; overflow: auto }"));
    RenderLayer* layer = page.layer();
    layer->moveScrollOffset(0, start, true, false, false);
    // The page itself cannot scroll, so the box always gets the wheel.
    QCOMPARE(turnWheel(page.box(), detail, Qt::Orientation(orientation)), handled);
    const int change = layer->scrollY() - start;
    QCOMPARE(change > 0 ? 1 : change < 0 ? -1 : 0, moved);
    QCOMPARE(layer->verticalScrollbar()->value(), layer->scrollY());
}

void ScrollBarsTest::waitingBarIsMadeWhenNeeded_data()
{
    // What is done to a laid-out box whose vertical bar has not been needed yet, and whether the
    // bar's widget exists afterwards.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("made");
    QTest::newRow("nothing") << QStringLiteral("nothing") << false;
    QTest::newRow("laid out again") << QStringLiteral("layout") << false;
    // The offset is 0 already, so this call changes nothing that would need a widget, unlike the
    // next row.
    QTest::newRow("script scrolls to 0") << QStringLiteral("scroll 0") << false;
    QTest::newRow("script scrolls to 30") << QStringLiteral("scroll 30") << true;
    QTest::newRow("bar asked for") << QStringLiteral("ask") << true;
    QTest::newRow("page painted") << QStringLiteral("paint") << true;
}

// Whether a widget exists is read with madeBars() before and after the action, and the layer is
// asked for its bar only at the end, since asking makes one.
void ScrollBarsTest::waitingBarIsMadeWhenNeeded()
{
    QFETCH(QString, action);
    QFETCH(bool, made);
    ScrollPage page(tallContent, QStringLiteral("#box { width: 100px; height: 100px; overflow: auto }"));
    RenderLayer* layer = page.layer();
    QVERIFY(layer);
    QCOMPARE(madeBars(page), 0);
    // The layout gave the waiting bar its room all the same.
    const int e = layer->verticalScrollbarWidth();
    QVERIFY(e > 0);
    QCOMPARE(page.box(QStringLiteral("inner"))->boxWidth(), 100 - e);

    if (action == QLatin1String("layout")) {
        // The content is unchanged, so the box is marked to make the layout go over it again with
        // its bar still waiting.
        page.box()->markNeedsLayout(true, true);
        page.layOut();
    } else if (action.startsWith(QLatin1String("scroll "))) {
        // Skips the seven characters of "scroll ", so "scroll 30" gives 30.
        layer->moveScrollOffset(0, action.mid(7).toInt(), true, false, false);
    } else if (action == QLatin1String("ask")) {
        QVERIFY(layer->verticalScrollbar());
    } else if (action == QLatin1String("paint")) {
        QImage picture(200, 200, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        page.page.root()->ownLayer()->paint(&painter, picture.rect());
        painter.end();
    }
    // Must come before the bar is asked for below, which would make the count 1 in every row.
    QCOMPARE(madeBars(page), made ? 1 : 0);
    QCOMPARE(layer->verticalScrollbarWidth(), e);

    // However it is made, the bar has the value of the offset and the extent it had waiting.
    ScrollBarWidget* bar = layer->verticalScrollbar();
    QVERIFY(bar);
    QCOMPARE(extentOf(bar), e);
    // After "scroll 30" the value must be 30 although the bar had no widget when the scroll began;
    // in the other rows it is 0.
    QCOMPARE(bar->value(), layer->scrollY());
    QCOMPARE(bar->maximum(), 200);
    QVERIFY(!layer->horizontalScrollbar());
}

void ScrollBarsTest::waitingBarEndsLikeAMadeOne_data()
{
    // A box whose style is "%1" and whose content is "%2" at the first layout and "%3" at the
    // second; the contents widget is disabled when asked.
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("disabled");
    const QString autoBox = QStringLiteral("width: 100px; height: 100px; overflow: auto");
    const QString scrollBox = QStringLiteral("width: 100px; height: 100px; overflow: scroll");
    const QString tall = QStringLiteral("height: 300px; width: 50px");
    const QString taller = QStringLiteral("height: 700px; width: 50px");
    // Overflows both ways, so the second bar shortens the client height: the vertical maximum
    // becomes 300 - (100 - e) instead of 200.
    const QString wide = QStringLiteral("height: 300px; width: 400px");
    const QString small = QStringLiteral("height: 10px; width: 10px");
    QTest::newRow("auto, content grows") << autoBox << tall << taller << false;
    QTest::newRow("auto, content widens: a second bar") << autoBox << tall << wide << false;
    QTest::newRow("auto, content shrinks: the bar goes") << autoBox << tall << small << false;
    QTest::newRow("auto, in a disabled contents widget") << autoBox << tall << taller << true;
    // Both layouts use the same content, so a bar that never had anything to scroll is compared
    // too.
    QTest::newRow("scroll, nothing overflows: disabled bars") << scrollBox << small << small << false;
    QTest::newRow("scroll, content comes to overflow") << scrollBox << small << wide << false;
    QTest::newRow("scroll, content stops overflowing") << scrollBox << wide << small << false;
    QTest::newRow("scroll, in a disabled contents widget") << scrollBox << wide << wide << true;
}

// Puts two equal pages through the same changes, one with its bar widgets made early and one with
// its bars waiting, then compares the layouts and after them each bar's state.
void ScrollBarsTest::waitingBarEndsLikeAMadeOne()
{
    QFETCH(QString, style);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, disabled);
    // The paragraph after the box lets the comparison catch a difference in the room the box
    // takes.
    const QString markup = QStringLiteral("<div id=box style='%1'><div id=inner style='%2'></div></div><p>x</p>");
    ScrollPage waiting(markup.arg(style, before));
    ScrollPage made(markup.arg(style, before));
    for (ScrollPage* page : {&waiting, &made}) {
        // The enabled state changes after the constructor's layout, so the boxes are marked and
        // laid out again for the bars to take it into account.
        page->contents->setEnabled(!disabled);
        page->box()->markNeedsLayout(true, true);
        page->layOut();
    }
    // One page has its bars made right away, the other leaves them waiting through the change.
    made.layer()->horizontalScrollbar();
    made.layer()->verticalScrollbar();
    QCOMPARE(madeBars(waiting), 0);
    for (ScrollPage* page : {&waiting, &made}) {
        page->setStyle(QStringLiteral("inner"), after);
        page->layOut();
    }
    // The second layout must not have made a widget either, or the rest would compare two made
    // bars and prove nothing about waiting ones.
    QCOMPARE(madeBars(waiting), 0);
    // Comes before the waiting page is asked for its bars, so it compares the geometry as the
    // layout left it.
    QCOMPARE(describeGeometry(waiting.page.root()), describeGeometry(made.page.root()));
    RenderLayer* layer = waiting.layer();
    RenderLayer* reference = made.layer();
    QCOMPARE(layer->verticalScrollbarWidth(), reference->verticalScrollbarWidth());
    QCOMPARE(layer->horizontalScrollbarHeight(), reference->horizontalScrollbarHeight());
    for (bool horizontal : {true, false}) {
        // Asking turns the waiting bar into a widget, which must show the state the other page's
        // bar reached through both layouts. For content growing to 700px that means a maximum of
        // 700 - 100 = 600.
        const ScrollBarWidget* bar = horizontal ? layer->horizontalScrollbar() : layer->verticalScrollbar();
        const ScrollBarWidget* madeBar = horizontal ? reference->horizontalScrollbar() : reference->verticalScrollbar();
        // Both pages must agree that there is no bar before the direction is skipped.
        QCOMPARE(bool(bar), bool(madeBar));
        if (!bar)
            continue;
        QCOMPARE(bar->isEnabled(), madeBar->isEnabled());
        QCOMPARE(bar->minimum(), madeBar->minimum());
        QCOMPARE(bar->maximum(), madeBar->maximum());
        QCOMPARE(bar->singleStep(), madeBar->singleStep());
        QCOMPARE(bar->pageStep(), madeBar->pageStep());
        QCOMPARE(bar->value(), madeBar->value());
        QCOMPARE(bar->isVisible(), madeBar->isVisible());
    }
}

void ScrollBarsTest::styleSheetBarIsMadeAtOnce_data()
{
    // Whether the contents widget gets its style sheet only after a first layout with the bar.
    QTest::addColumn<bool>("later");
    QTest::newRow("sheet before the bar") << false;
    QTest::newRow("sheet while the bar waits") << true;
}

// One page is never asked for its bar until the end, while the other is asked early; both must
// reach 23px and the same layout.
void ScrollBarsTest::styleSheetBarIsMadeAtOnce()
{
    // A style sheet gives the bar a style of its own, with its own extent: no bar waits for it,
    // and one that waited answers as the widget made before the sheet came.
    QFETCH(bool, later);
    const QString sheet = QStringLiteral("QScrollBar:vertical { width: 23px }");
    const QString markup = QStringLiteral("<div id=box><div id=inner style='height: 300px'></div></div>");
    // The markup gives the box no overflow style, so the layout in the constructor brings no bar
    // and the sheet can still be set before the first one.
    ScrollPage page(markup);
    ScrollPage made(markup);
    for (ScrollPage* each : {&page, &made}) {
        if (!later)
            each->contents->setStyleSheet(sheet);
        each->setStyle(QStringLiteral("box"), QStringLiteral("width: 100px; height: 100px; overflow: auto"));
        each->layOut();
    }
    // The first layout with a bar must already use the sheet's 23px, which leaves 77 for the
    // content.
    if (!later)
        QCOMPARE(page.box(QStringLiteral("inner"))->boxWidth(), 100 - 23);
    // Counted before this page is asked for its bar: with the sheet in place the layout itself
    // makes the widget, without it the bar waits.
    QCOMPARE(madeBars(page), later ? 0 : 1);
    // When the sheet comes later, this makes the reference bar's widget before the sheet is set,
    // the case the waiting bar has to match.
    QVERIFY(made.layer()->verticalScrollbar());
    if (later) {
        for (ScrollPage* each : {&page, &made}) {
            each->contents->setStyleSheet(sheet);
            // Marks the box so that the layout goes over it again and gives the bar its new
            // extent.
            each->box()->markNeedsLayout(true, true);
            each->layOut();
        }
    }
    QCOMPARE(page.layer()->verticalScrollbarWidth(), 23);
    // The bar that was waiting now has its widget, made by the layout and not by a request from
    // the test.
    QCOMPARE(madeBars(page), 1);
    QCOMPARE(made.layer()->verticalScrollbarWidth(), 23);
    QCOMPARE(describeGeometry(page.page.root()), describeGeometry(made.page.root()));
    ScrollBarWidget* bar = page.layer()->verticalScrollbar();
    QVERIFY(bar);
    QCOMPARE(extentOf(bar), 23);
}

// Provides the main function with a QApplication, which the widgets need. The moc output is
// included below it because the class with Q_OBJECT is declared in a source file, not a header.
QTEST_MAIN(ScrollBarsTest)
#include "tst_scroll_bars.moc"
