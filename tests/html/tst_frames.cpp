/*
 * Checks how frameset and frame elements read their attributes, ask the component for content and
 * react to events. The tests build a small tree in an ElementPage, change attributes and then
 * trigger the next stage by inserting, attaching or updating style, because much of the work is
 * held back until then. Requests to the component are recorded as text in the page's part, where
 * the tests read them back. Child views, taken names and renderers are planted by hand, so no real
 * frame is ever loaded.
 */
#include "element_page.h"

#include "core/dom_event.h"
#include "core/event_impl.h"
#include "core/event_listener.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "html/html_frame_element_impl.h"
#include "html/html_frameset_element_impl.h"
#include "style/render_style.h"

#include <QtTest>

using namespace DOM;

namespace {

// Turns the parsed lengths of one axis into a short text that a table row can hold: P for percent,
// R for relative, F for fixed and a question mark for other kinds, separated by blanks.
QString describeLengths(const HTMLFrameSetElementImpl* frameSet, bool rows)
{
    const orvel::Length* lengths = rows ? frameSet->rowLengths() : frameSet->colLengths();
    const int count = rows ? frameSet->rowCount() : frameSet->colCount();
    // The count is reported even without an array, because a frameset with a single row or column
    // has a count of 1 and no lengths: "none/1".
    if (!lengths)
        return QStringLiteral("none/%1").arg(count);
    QStringList items;
    for (int i = 0; i < count; ++i) {
        const orvel::Length& l = lengths[i];
        // Percent values are stored in units of 1/128, so a stored 6400 is printed as P50.
        if (l.isPercent())
            items << QStringLiteral("P%1").arg(l.value() / 128);
        else if (l.isRelative())
            items << QStringLiteral("R%1").arg(l.value());
        else if (l.isFixed())
            items << QStringLiteral("F%1").arg(l.value());
        else
            items << QStringLiteral("?");
    }
    return items.join(QLatin1Char(' '));
}

// Only counts its calls, which is enough to tell whether and when an event was delivered.
class CountingListener : public EventListener {
public:
    void handleEvent(Event&) override { ++count; }
    int count = 0;
};

} // namespace

class FramesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lengthLists_data();
    void lengthLists();
    void frameBorderFlags();
    void inheritedFlags();
    void frameRequests();
    void framePolicy_data();
    void framePolicy();
    void hostedViewIsNavigated();
    void frameNames_data();
    void frameNames();
    void iframeRequests();
    void frameAttributes();
    void frameSetEvents();
    void resizeIsPosted();
};

void FramesTest::lengthLists_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("lengths");

    QTest::newRow("percent and share") << "50%,*"
                                       << "P50 R1";
    // One entry divides nothing, so no array is expected, only the count of 1.
    QTest::newRow("single value") << "100"
                                  << "none/1";
    // The comma at the end does not open a third, empty entry.
    QTest::newRow("trailing comma") << "30,40,"
                                    << "F30 F40";
    // The part after the point is cut off, not rounded: 1.5* counts as 1*.
    QTest::newRow("fractions are dropped") << "1.5*,*"
                                           << "R1 R1";
    QTest::newRow("blanks around pieces") << " 10 , 20* "
                                          << "F10 R20";
    // An empty entry between two commas counts like a lone asterisk, one relative share.
    QTest::newRow("empty piece") << "10,,20"
                                 << "F10 R1 F20";
    // Text without digits becomes a relative length of 0, not the share of 1 that an empty entry
    // gets.
    QTest::newRow("no digits") << "a,*"
                               << "R0 R1";
}

void FramesTest::lengthLists()
{
    QFETCH(QString, value);
    QFETCH(QString, lengths);

    ElementPage page;
    auto* frameSet = static_cast<HTMLFrameSetElementImpl*>(page.add("frameset"));
    // Both axes get the same text, so one expected value proves that rows and cols are read alike.
    ElementPage::set(frameSet, "rows", value);
    ElementPage::set(frameSet, "cols", value);
    QCOMPARE(describeLengths(frameSet, true), lengths);
    QCOMPARE(describeLengths(frameSet, false), lengths);
    // A removed attribute keeps the lengths.
    ElementPage::remove(frameSet, "rows");
    QCOMPARE(describeLengths(frameSet, true), lengths);
}

void FramesTest::frameBorderFlags()
{
    ElementPage page;
    auto* frameSet = static_cast<HTMLFrameSetElementImpl*>(page.add("frameset"));
    // Starting state without attributes: borders on, 4 wide.
    QCOMPARE(frameSet->border(), 4);
    QVERIFY(frameSet->frameBorder());
    ElementPage::set(frameSet, "frameborder", "no");
    QVERIFY(!frameSet->frameBorder());
    QCOMPARE(frameSet->border(), 0);
    QVERIFY(frameSet->frameBorderSet());
    // Nothing turns the borders on again.
    ElementPage::set(frameSet, "frameborder", "1");
    // The width follows the attribute again, but the flag stays off, so width and flag have to be
    // checked separately.
    ElementPage::set(frameSet, "border", "3");
    QVERIFY(!frameSet->frameBorder());
    QCOMPARE(frameSet->border(), 3);

    auto* other = static_cast<HTMLFrameSetElementImpl*>(page.add("frameset"));
    // A zero width switches the flag off even though frameborder was never set.
    ElementPage::set(other, "border", "0");
    QVERIFY(!other->frameBorder());
    // The presence of the attribute counts, not its value, so "no" also forbids resizing.
    ElementPage::set(other, "noresize", "no");
    QVERIFY(other->noResize());
}

void FramesTest::inheritedFlags()
{
    // The tree is outer with the children plain and yes, and plain holds frame and framed. A flag
    // has to pass through plain to reach the two frames.
    ElementPage page;
    auto* outer = static_cast<HTMLFrameSetElementImpl*>(page.add("frameset"));
    ElementPage::set(outer, "frameborder", "0");
    ElementPage::set(outer, "noresize", "");
    auto* plain = static_cast<HTMLFrameSetElementImpl*>(page.add("frameset", outer));
    auto* yes = static_cast<HTMLFrameSetElementImpl*>(page.add("frameset", outer));
    ElementPage::set(yes, "frameborder", "yes");
    auto* frame = static_cast<HTMLFrameElementImpl*>(page.add("frame", plain));
    auto* framed = static_cast<HTMLFrameElementImpl*>(page.add("frame", plain));
    ElementPage::set(framed, "frameborder", "1");

    // Taken at attach: a nested frameset without its own attribute inherits the outer one's flags.
    QVERIFY(plain->frameBorder());
    page.root->attach();
    QVERIFY(!plain->frameBorder());
    QVERIFY(plain->noResize());
    // An explicit "yes" does not bring the border back inside an outer frameset that has switched
    // it off.
    QVERIFY(!yes->frameBorder());
    // Inherited over two levels: outer gives its flags to plain, and plain gives them to the
    // frame.
    QVERIFY(!frame->frameBorder());
    QVERIFY(frame->noResize());
    // The frame keeps its own bit; the frame render object needs both.
    QVERIFY(framed->frameBorder());
}

void FramesTest::frameRequests()
{
    ElementPage page;
    // Made but not yet inserted, so the attributes can be set without causing a request.
    auto* frame = static_cast<HTMLFrameElementImpl*>(page.make("frame"));
    ElementPage::set(frame, "name", "left");
    ElementPage::set(frame, "src", "  menu.html ");
    // Blanks around the address are dropped when the attribute is read.
    QCOMPARE(frame->url(), QStringLiteral("menu.html"));
    QVERIFY(page.part.frameLoads.isEmpty());
    int code = 0;
    page.root->appendChild(frame, code);
    // Each entry reads address|frame name|kind of element. Insertion alone triggers the request.
    QCOMPARE(page.part.frameLoads, QStringList {QStringLiteral("menu.html|left|frame")});

    // A new source asks again at the next style update.
    ElementPage::set(frame, "src", "other.html");
    // Still one entry: setting the attribute only notes the change, and the style update after it
    // sends the request.
    QCOMPARE(page.part.frameLoads.size(), 1);
    frame->recalcStyle(0);
    QCOMPARE(page.part.frameLoads.last(), QStringLiteral("other.html|left|frame"));

    // Without a component nothing is requested.
    ElementPage alone(false);
    auto* lonely = static_cast<HTMLFrameElementImpl*>(alone.add("frame"));
    ElementPage::set(lonely, "src", "x.html");
    lonely->recalcStyle(0);
    QVERIFY(alone.part.frameLoads.isEmpty());
}

void FramesTest::framePolicy_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<bool>("loaded");

    QTest::newRow("a page of the site") << "menu.html" << true;
    // A page from the web may not pull a local file into a frame, so no request may reach the
    // component.
    QTest::newRow("a local file from a web page") << "file:///etc/hostname" << false;
    QTest::newRow("the page itself, once") << "http://example.org/dir/page.html#top" << true;
}

// A frame asks the document's frame policy before it asks the component for its content.
void FramesTest::framePolicy()
{
    QFETCH(QString, src);
    ElementPage page;
    // Gives the component the same address as the document, so that the policy judges the frame as
    // part of that page.
    page.part.setUrl(page.document->url());
    auto* frame = static_cast<HTMLFrameElementImpl*>(page.make("frame"));
    ElementPage::set(frame, "name", "f");
    ElementPage::set(frame, "src", src);
    int code = 0;
    page.root->appendChild(frame, code);
    // QTEST compares with the "loaded" column directly, which is why that column is not fetched
    // above.
    QTEST(!page.part.frameLoads.isEmpty(), "loaded");
}

void FramesTest::hostedViewIsNavigated()
{
    ElementPage page;
    auto* frame = static_cast<HTMLFrameElementImpl*>(page.make("frame"));
    ElementPage::set(frame, "name", "main");
    int code = 0;
    page.root->appendChild(frame, code);
    // Even a frame without src makes one request on insertion. The later check for size 1 builds
    // on this count.
    QCOMPARE(page.part.frameLoads.size(), 1);

    // The component hands back the child's view; a new src then navigates that child directly.
    PagePart child;
    PageView childView;
    childView.m_part = &child;
    auto* widget = new QWidget;
    // This entry links the widget to the child's view, which is how the frame gets from its widget
    // to the child part.
    page.part.views.insert(widget, &childView);
    frame->setChildWidget(widget);
    QCOMPARE(frame->childPart(), static_cast<OrvelPart*>(&child));
    ElementPage::set(frame, "src", "next.html");
    // The relative address is resolved against the document before the child is told to open it.
    QCOMPARE(child.opened, QStringList {QStringLiteral("http://example.org/dir/next.html")});
    frame->recalcStyle(0);
    // The child has already taken the new address, so the style update must not ask the parent
    // component for it again.
    QCOMPARE(page.part.frameLoads.size(), 1);

    // Replacing the widget hides and deletes the old one later.
    QPointer<QWidget> old(widget);
    frame->setChildWidget(new QWidget);
    QVERIFY(old && old->isHidden());
    // Deletion is deferred to the event loop, so the check has to keep processing events until it
    // happens.
    QTRY_VERIFY(!old);
    // The map points to the local childView, which is destroyed before the page, so the entry must
    // go first.
    page.part.views.clear();
}

void FramesTest::frameNames_data()
{
    QTest::addColumn<QStringList>("attributes");
    // When true, another part is registered under "main" before the frame is inserted.
    QTest::addColumn<bool>("nameTaken");
    QTest::addColumn<QString>("frameName");

    QTest::newRow("name") << QStringList {"name=main"} << false << "main";
    QTest::newRow("id without name") << QStringList {"id=side"} << false << "side";
    // An empty name still counts as a name: the id is not used instead, and a name is generated.
    QTest::newRow("empty name with an id") << QStringList {"name=", "id=side"} << false << "<generated1>";
    QTest::newRow("no name") << QStringList() << false << "<generated1>";
    QTest::newRow("name of another frame") << QStringList {"name=main"} << true << "<generated1>";
}

void FramesTest::frameNames()
{
    QFETCH(QStringList, attributes);
    QFETCH(bool, nameTaken);
    QFETCH(QString, frameName);

    ElementPage page;
    PagePart other;
    if (nameTaken)
        page.part.frames.insert(QStringLiteral("main"), &other);
    auto* frame = static_cast<HTMLFrameElementImpl*>(page.make("frame"));
    for (const QString& item : attributes)
        ElementPage::set(
            frame, item.section(QLatin1Char('='), 0, 0).toLatin1().constData(), item.section(QLatin1Char('='), 1));
    int code = 0;
    page.root->appendChild(frame, code);
    QCOMPARE(frame->frameName().string(), frameName);
    // The component is told the final name exactly once, whether it was given or generated.
    QCOMPARE(page.part.renamed, QStringList {frameName});

    // A frame with a name keeps it.
    ElementPage::set(frame, "name", "renamed");
    // A second assignment must not pick up the changed attribute, since the name was settled at
    // insertion.
    frame->assignFrameName();
    QCOMPARE(frame->frameName().string(), frameName);
}

void FramesTest::iframeRequests()
{
    ElementPage page;
    auto* iframe = static_cast<HTMLIFrameElementImpl*>(page.make("iframe"));
    ElementPage::set(iframe, "src", "");
    ElementPage::set(iframe, "name", "inline");
    int code = 0;
    page.root->appendChild(iframe, code);
    // An empty src is requested as about:blank, and the last field names the iframe as the kind of
    // element.
    QCOMPARE(page.part.frameLoads, QStringList {QStringLiteral("about:blank|inline|iframe")});

    // Removal drops the hosted widget; insertion requests the content again.
    auto* widget = new QWidget;
    QPointer<QWidget> guard(widget);
    iframe->setChildWidget(widget);
    QCOMPARE(iframe->childWidget(), widget);
    page.root->removeChild(iframe, code);
    QVERIFY(!iframe->childWidget());
    QTRY_VERIFY(!guard);
    page.root->appendChild(iframe, code);
    // The first request came from the first insertion and the second from putting the same element
    // back.
    QCOMPARE(page.part.frameLoads.size(), 2);

    // An iframe has no frame border of its own, only its presentational one.
    QVERIFY(!iframe->frameBorder());
    // With no attribute set, an iframe reports a margin of 0.
    QCOMPARE(iframe->marginWidth(), 0);
    ElementPage::set(iframe, "frameborder", "0");
    QVERIFY(!iframe->borderStyle());
    QVERIFY(!iframe->frameBorderSet());
}

void FramesTest::frameAttributes()
{
    ElementPage page;
    auto* frame = static_cast<HTMLFrameElementImpl*>(page.add("frame"));
    ElementPage::set(frame, "scrolling", "NO");
    QCOMPARE(frame->scrolling(), int(Qt::ScrollBarAlwaysOff));
    // An unknown word leaves the previous setting alone. The earlier "NO" also shows that case
    // does not matter.
    ElementPage::set(frame, "scrolling", "maybe");
    QCOMPARE(frame->scrolling(), int(Qt::ScrollBarAlwaysOff));
    ElementPage::set(frame, "scrolling", "yes");
    QCOMPARE(frame->scrolling(), int(Qt::ScrollBarAlwaysOn));
    ElementPage::set(frame, "noresize", "no");
    QVERIFY(frame->noResize());
    ElementPage::set(frame, "marginwidth", "7");
    QCOMPARE(frame->marginWidth(), 7);
    ElementPage::remove(frame, "marginwidth");
    // Without the attribute the margin is -1, which keeps "not given" apart from a real margin of
    // 0.
    QCOMPARE(frame->marginWidth(), -1);
    ElementPage::set(frame, "frameborder", "0");
    QVERIFY(!frame->frameBorder());
    QVERIFY(frame->frameBorderSet());
}

void FramesTest::frameSetEvents()
{
    ElementPage page;
    PageRenderer* rootRenderer = PageRenderer::make(page.root, "root");
    auto* style = new orvel::RenderStyle;
    // Set on the parent's style, so that the frameset has to get its renderer in spite of it.
    style->setDisplay(orvel::RenderStyle::DisplayNone);
    rootRenderer->setStyle(style);
    page.root->setRenderer(rootRenderer);
    auto* frameSet = static_cast<HTMLFrameSetElementImpl*>(page.add("frameset"));
    frameSet->attach();
    // A frameset is laid out even under display none.
    QVERIFY(frameSet->renderer());

    MouseEventImpl* mouse = new MouseEventImpl(MOUSEDOWN_EVENT, true, true, nullptr, 0, 0, 0, 0, 0, 0, 0, false, false,
        false, false, 0, nullptr, nullptr, false, 0);
    // The extra reference keeps the event alive after dispatch, so that its handled flag can still
    // be read.
    mouse->ref();
    int code = 0;
    frameSet->dispatchEvent(mouse, code);
    QVERIFY(mouse->defaultHandled());
    mouse->deref();

    // A change of rows lays the frameset out again at the next style update.
    frameSet->renderer()->markNeedsLayout(false);
    ElementPage::set(frameSet, "rows", "1*,2*");
    frameSet->recalcStyle(0);
    QVERIFY(frameSet->renderer()->flag(orvel::RenderObject::SelfLayoutPending));

    EventImpl* key = new EventImpl(KEYDOWN_EVENT, true, true);
    key->ref();
    frameSet->dispatchEvent(key, code);
    QVERIFY(key->defaultHandled());
    key->deref();

    // The child's renderer goes before its parent's.
    frameSet->detach();
    rootRenderer->detach();
}

void FramesTest::resizeIsPosted()
{
    ElementPage page;
    auto* frame = static_cast<HTMLFrameElementImpl*>(page.add("frame"));
    auto* listener = new CountingListener;
    // The test's own reference keeps the listener valid after the document has let go of it, until
    // the final deref.
    listener->ref();
    page.document->addWindowListener(RESIZE_EVENT, listener, false);
    frame->postFrameResize();
    // Nothing may arrive during the call itself; the event waits until the flush delivers it.
    QCOMPARE(listener->count, 0);
    HTMLPartContainerElementImpl::flushFrameResizes();
    QCOMPARE(listener->count, 1);
    page.document->removeWindowListener(RESIZE_EVENT, listener, false);
    listener->deref();
}

QTEST_MAIN(FramesTest)
#include "tst_frames.moc"
