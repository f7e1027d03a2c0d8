// What the part does with the view's mouse events: click, double-, triple- and shift-click
// selections and the granularity they leave for drags, collapsing a range by a click inside it,
// the selection buffer, drags of links and images, middle-click paste, server-side image maps,
// auto-scrolling and select all.

#include "laid_out_page.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "part/editing_context.h"
#include "part/orvel_browser_extension.h"
#include "part/part_internals.h"
#include "platform/zxmlgui/zaction_collection.h"
#include "view/draw_contents_event.h"
#include "view/orvel_view.h"
#include "view/part_mouse_events.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

namespace {

const char kText[] = "<body style='margin:0;font-size:16px'>"
                     "<p style='margin:0'>alpha beta gamma</p>"
                     "<p style='margin:0'>second line here</p>"
                     "<p style='margin:0'>no&nbsp;break</p>"
                     "</body>";

// Runs a script of steps "op@word:offset" (the point inside the character at the offset of the
// text that starts with the word); ops: press, shift (a shift-press), dblN (a double-click event
// with click count N), move (left button held), release, release+1 (one pixel to the right); and
// "selectAll", the part's Select All action.
void runSteps(LaidOutPage& page, const QString& script)
{
    for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("selectAll")) {
            QAction* action = page.part->actionCollection()->action(QStringLiteral("selectAll"));
            QVERIFY(action);
            action->trigger();
            continue;
        }
        const QString op = step.section(QLatin1Char('@'), 0, 0);
        const QString where = step.section(QLatin1Char('@'), 1);
        DOM::NodeImpl* text = page.text(where.section(QLatin1Char(':'), 0, 0));
        QVERIFY2(text, qPrintable(step));
        QPoint point = page.pointAt(text, where.section(QLatin1Char(':'), 1).toInt());
        if (op == QLatin1String("press"))
            page.send(LaidOutPage::Press, point);
        else if (op == QLatin1String("shift"))
            page.send(LaidOutPage::Press, point, Qt::LeftButton, Qt::ShiftModifier);
        else if (op.startsWith(QLatin1String("dbl")))
            page.send(LaidOutPage::DoubleClick, point, Qt::LeftButton, Qt::NoModifier, op.mid(3).toInt());
        else if (op == QLatin1String("move"))
            page.send(LaidOutPage::Move, point);
        else if (op == QLatin1String("release"))
            page.send(LaidOutPage::Release, point);
        else if (op == QLatin1String("release+1"))
            page.send(LaidOutPage::Release, point + QPoint(1, 0));
        else
            QFAIL(qPrintable(step));
    }
}

bool extending(const LaidOutPage& page)
{
    return page.part->internals()->editContext.caretFlags & EditingContext::MouseFlag;
}

QDrag* lastDrag(LaidOutPage& page)
{
    const QList<QDrag*> drags = page.part->view()->viewport()->findChildren<QDrag*>();
    return drags.isEmpty() ? nullptr : drags.last();
}

// Records which handler each event reached.
class HandlerLog : public OrvelPart {
public:
    HandlerLog()
        : OrvelPart(static_cast<QWidget*>(nullptr))
    {
    }
    void orvelMousePressEvent(orvel::MousePressEvent*) override { log << QStringLiteral("press"); }
    void orvelMouseDoubleClickEvent(orvel::MouseDoubleClickEvent*) override { log << QStringLiteral("double"); }
    void orvelMouseMoveEvent(orvel::MouseMoveEvent*) override { log << QStringLiteral("move"); }
    void orvelMouseReleaseEvent(orvel::MouseReleaseEvent*) override { log << QStringLiteral("release"); }
    void orvelDrawContentsEvent(orvel::DrawContentsEvent*) override { log << QStringLiteral("draw"); }
    QStringList log;
};

} // namespace

class PartMouseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QApplication::setStartDragDistance(4); }
    void eventsReachTheirHandlers();
    void mouseSequences_data();
    void mouseSequences();
    void selectionBuffer_data();
    void selectionBuffer();
    void everySelectionAfterACopyShowsAndCopies();
    void drags_data();
    void drags();
    void dragEndsThePress();
    void middleClickPaste_data();
    void middleClickPaste();
    void rightPressAsksForTheMenu();
    void serverSideMapHover();
    void hoverOverLinks();
    void autoScroll_data();
    void autoScroll();
    void selectAllSlot();
    void dragOnTheViewSelectsFromThePress();
};

void PartMouseTest::eventsReachTheirHandlers()
{
    HandlerLog part;
    QMouseEvent qevent(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    orvel::MousePressEvent press(&qevent, 1, 1, DOM::DOMString(), DOM::DOMString(), nullptr);
    orvel::MouseDoubleClickEvent dbl(&qevent, 1, 1, DOM::DOMString(), DOM::DOMString(), nullptr, 2);
    orvel::MouseMoveEvent move(&qevent, 1, 1, DOM::DOMString(), DOM::DOMString(), nullptr);
    orvel::MouseReleaseEvent release(&qevent, 1, 1, DOM::DOMString(), DOM::DOMString(), nullptr);
    orvel::DrawContentsEvent draw(nullptr, 0, 0, 10, 10);
    QEvent other(QEvent::Type(QEvent::registerEventType()));
    for (QEvent* event : std::initializer_list<QEvent*> {&release, &press, &other, &move, &draw, &dbl})
        QCoreApplication::sendEvent(&part, event);
    QCOMPARE(part.log, QStringList({"release", "press", "move", "draw", "double"}));
}

void PartMouseTest::mouseSequences_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("granularity");
    QTest::addColumn<bool>("extending");

    QTest::newRow("a click leaves a caret") << "press@alpha:7 release@alpha:7"
                                            << "" << 1 << 0 << false;
    QTest::newRow("a double click selects the word") << "dbl2@alpha:7"
                                                     << "beta" << 2 << 1 << true;
    QTest::newRow("a triple click selects the line") << "dbl3@alpha:7"
                                                     << "alpha beta gamma" << 2 << 2 << true;
    QTest::newRow("click count 4 is a triple click") << "dbl4@alpha:7"
                                                     << "alpha beta gamma" << 2 << 2 << true;
    QTest::newRow("click count 1 in a double-click event does nothing") << "dbl1@alpha:7"
                                                                        << "" << 0 << 0 << false;
    QTest::newRow("shift-click without a selection collapses there") << "shift@alpha:7"
                                                                     << "" << 1 << 0 << false;
    QTest::newRow("shift-click extends a caret") << "press@alpha:0 release@alpha:0 shift@alpha:10"
                                                 << "alpha beta" << 2 << 0 << true;
    QTest::newRow("shift-click after a double click extends by words") << "dbl2@alpha:7 release@alpha:7 shift@alpha:13"
                                                                       << "beta gamma" << 2 << 1 << true;
    QTest::newRow("a plain click resets the granularity") << "dbl2@alpha:7 release@alpha:7 press@second:2"
                                                          << "" << 1 << 0 << false;
    QTest::newRow("dragging selects from the first move") << "press@alpha:0 move@alpha:0 move@alpha:10"
                                                          << "alpha beta" << 2 << 0 << true;
    QTest::newRow("a drag starts at the press, not at the first move") << "press@alpha:0 move@alpha:3 move@alpha:10"
                                                                       << "alpha beta" << 2 << 0 << true;
    QTest::newRow("a first move a line below the press") << "press@alpha:6 move@second:6"
                                                         << "beta gamma\nsecond" << 2 << 0 << true;
    QTest::newRow("a drag from inside a range starts at the press")
        << "dbl2@alpha:7 release@alpha:7 press@alpha:7 move@alpha:12 move@alpha:14"
        << "eta gam" << 2 << 0 << true;
    QTest::newRow("dragging after a double click extends by words") << "dbl2@alpha:7 move@second:2"
                                                                    << "beta gamma\nsecond" << 2 << 1 << true;
    QTest::newRow("a drag over two lines") << "press@alpha:6 move@alpha:6 move@second:6 release@second:6"
                                           << "beta gamma\nsecond" << 2 << 0 << true;
    QTest::newRow("release at the press point inside a range collapses it")
        << "dbl2@alpha:7 release@alpha:7 press@alpha:8 release@alpha:8"
        << "" << 1 << 1 << false;
    QTest::newRow("a release one pixel away keeps the range")
        << "dbl2@alpha:7 release@alpha:7 press@alpha:8 release+1@alpha:8"
        << "beta" << 2 << 1 << false;
}

void PartMouseTest::mouseSequences()
{
    QFETCH(QString, steps);
    QFETCH(QString, selected);
    QFETCH(int, state);
    QFETCH(int, granularity);
    QFETCH(bool, extending);
    LaidOutPage page(QString::fromLatin1(kText));
    runSteps(page, steps);
    QCOMPARE(page.selected(), selected);
    QCOMPARE(page.part->caret().state(), state);
    QCOMPARE(page.part->internals()->granularity, granularity);
    QCOMPARE(::extending(page), extending);
}

void PartMouseTest::selectionBuffer_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("buffer");
    QTest::newRow("the selected text") << "dbl3@alpha:1 release@alpha:1"
                                       << "alpha beta gamma";
    QTest::newRow("no-break spaces become spaces") << "dbl3@no:1 release@no:1"
                                                   << "no break";
    QTest::newRow("an empty selection leaves the buffer") << "press@alpha:1 release@alpha:1"
                                                          << "before";
    QTest::newRow("select all") << "selectAll"
                                << "alpha beta gamma\nsecond line here\nno break";
}

void PartMouseTest::selectionBuffer()
{
    QFETCH(QString, steps);
    QFETCH(QString, buffer);
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("the platform has no selection buffer");
    clipboard->setText(QStringLiteral("before"), QClipboard::Selection);
    LaidOutPage page(QString::fromLatin1(kText));
    QSignalSpy changed(page.part, &OrvelPart::selectionChanged);
    runSteps(page, steps);
    QCOMPARE(clipboard->text(QClipboard::Selection), buffer);
    QVERIFY(!changed.isEmpty());
}

void PartMouseTest::everySelectionAfterACopyShowsAndCopies()
{
    QClipboard* clipboard = QApplication::clipboard();
    // Each selection goes to the selection buffer too, and the page's own write there must not
    // undo it; that write happens only where the buffer exists.
    if (!clipboard->supportsSelection())
        QSKIP("the platform has no selection buffer");
    LaidOutPage page(QString::fromLatin1(kText));
    // The mouse events go to the widget directly: a window system without a window manager never
    // makes the window active, and none is needed.
    QVERIFY(QTest::qWaitForWindowExposed(page.part->widget()->window()));
    QWidget* contents = page.part->view()->QScrollArea::widget();
    const QPoint origin(page.part->view()->contentsX(), page.part->view()->contentsY());
    OrvelPartBrowserExtension* extension = page.part->browserExtension();
    // A person's double click: press, release, then the window system's double-click event and
    // its release.
    const auto doubleClickOn = [&](const QString& word) {
        DOM::NodeImpl* text = page.text(word);
        const QPoint at = page.pointAt(text, text->nodeValue().string().indexOf(word) + 1) - origin;
        QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent doubleClick(
            QEvent::MouseButtonDblClick, at, contents->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(contents, &doubleClick);
        QTest::mouseRelease(contents, Qt::LeftButton, Qt::NoModifier, at);
        // Past the triple-click interval, so that the next double click is one of its own.
        QMetaObject::invokeMethod(page.part->view(), "tripleClickTimeout");
    };

    const QStringList words {QStringLiteral("alpha"), QStringLiteral("second"), QStringLiteral("beta")};
    for (const QString& word : words) {
        doubleClickOn(word);
        QCOMPARE(page.selected(), word);
        QVERIFY2(extension->isActionEnabled("copy"), qPrintable(word));
        QCOMPARE(clipboard->text(QClipboard::Selection), word);
        extension->copy();
        QCOMPARE(clipboard->text(QClipboard::Clipboard), word);
        QCOMPARE(page.selected(), word);
    }
    // A selection that the page did not write still takes the page's away.
    clipboard->setText(QStringLiteral("elsewhere"), QClipboard::Selection);
    QTRY_VERIFY(!page.part->hasSelection());
}

void PartMouseTest::drags_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QPoint>("movedBy");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("selectionKept");

    const QString link = QStringLiteral("<p style='margin:0'>pre <a id=press href='next.html?q=1'>a link</a></p>");
    const QString image
        = QStringLiteral("<p style='margin:0'><img id=press src=' pics/p.png ' width=40 height=30></p>");
    QTest::newRow("a link moved by the drag distance stays") << link << QPoint(2, 2) << "" << true;
    QTest::newRow("a link moved one pixel more is dragged")
        << link << QPoint(3, 2) << "http://a.example/dir/next.html?q=1" << true;
    QTest::newRow("the distance is the sum of both axes")
        << link << QPoint(0, 5) << "http://a.example/dir/next.html?q=1" << true;
    QTest::newRow("a drag never carries the password")
        << "<p style='margin:0'><a id=press href='ftp://user:secret@b.example/f'>a link</a></p>" << QPoint(5, 0)
        << "ftp://user@b.example/f" << true;
    QTest::newRow("an image is dragged by its source")
        << image << QPoint(5, 0) << "http://a.example/dir/pics/p.png" << true;
    QTest::newRow("plain text is selected, not dragged")
        << "<p style='margin:0'><span id=press>plain words here</span></p>" << QPoint(20, 0) << "" << false;
    QTest::newRow("a link in an editable page is not dragged") << "editable " + link << QPoint(5, 0) << "" << false;
}

void PartMouseTest::drags()
{
    QFETCH(QString, markup);
    QFETCH(QPoint, movedBy);
    QFETCH(QString, url);
    QFETCH(bool, selectionKept);
    const bool editable = markup.startsWith(QLatin1String("editable "));
    if (editable)
        markup = markup.mid(9);
    LaidOutPage page(QStringLiteral("<body style='margin:0'>") + markup + QStringLiteral("<p>other</p></body>"));
    page.part->setEditable(editable);
    // A selection elsewhere that a press on a link or image must keep.
    DOM::NodeImpl* other = page.text(QStringLiteral("other"));
    page.part->setCaret(DOM::Selection(DOM::Position(other, 0), DOM::Position(other, 5)));
    DOM::ElementImpl* pressed = page.byId(QStringLiteral("press"));
    DOM::NodeImpl* label = pressed->firstChild();
    const QPoint start = label ? page.pointAt(label, 1) : page.cornerOf(pressed) + QPoint(3, 3);
    page.send(LaidOutPage::Press, start);
    // A press on a link or an image keeps the selection; one on text starts a new one.
    QCOMPARE(page.selected() == QLatin1String("other"), selectionKept);
    page.send(LaidOutPage::Move, start + movedBy);
    QDrag* drag = lastDrag(page);
    if (url.isEmpty()) {
        QVERIFY(!drag);
    } else {
        QVERIFY(drag);
        QCOMPARE(drag->mimeData()->urls(), QList<QUrl>({QUrl(url)}));
        QVERIFY(!drag->pixmap().isNull());
    }
}

void PartMouseTest::dragEndsThePress()
{
    LaidOutPage page(QStringLiteral("<body style='margin:0'><p style='margin:0'><a id=a href='x.html'>link text</a>"
                                    " after</p></body>"));
    const QPoint start = page.pointAt(page.text(QStringLiteral("link text")), 1);
    page.send(LaidOutPage::Press, start);
    page.send(LaidOutPage::Move, start + QPoint(10, 0));
    QVERIFY(lastDrag(page));
    QVERIFY(!page.part->internals()->mousePressed);
    QVERIFY(page.part->internals()->pressedLinkUrl.isNull());
    QVERIFY(!page.part->internals()->autoScrollTimer.isActive());
    // Moves after the drag neither drag again nor select.
    delete lastDrag(page);
    page.send(LaidOutPage::Move, start + QPoint(30, 0));
    QVERIFY(!lastDrag(page));
    QCOMPARE(page.selected(), QString());
}

void PartMouseTest::middleClickPaste_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("onLink");
    QTest::addColumn<int>("pastes");
    QTest::newRow("browser view, setting on, empty area") << 1 << true << false << 1;
    QTest::newRow("setting off") << 1 << false << false << 0;
    QTest::newRow("default profile") << 0 << true << false << 0;
    QTest::newRow("over a link") << 1 << true << true << 0;
}

void PartMouseTest::middleClickPaste()
{
    QFETCH(int, profile);
    QFETCH(bool, setting);
    QFETCH(bool, onLink);
    QFETCH(int, pastes);
    LaidOutPage page(QStringLiteral("<body style='margin:0'><p style='margin:0'><a id=a href='x.html'>link</a></p>"
                                    "<p id=empty style='height:50px'></p></body>"),
        OrvelPart::GUIProfile(profile));
    page.part->internals()->openMiddleClick = setting;
    QSignalSpy paste(page.part->browserExtension(), &Vessa::BrowserExtension::pasteRequest);
    const QPoint at = onLink ? page.pointAt(page.text(QStringLiteral("link")), 1) : QPoint(20, 300);
    page.send(LaidOutPage::Press, at, Qt::MiddleButton);
    QVERIFY(page.part->internals()->mousePressed);
    page.send(LaidOutPage::Release, at, Qt::MiddleButton);
    QCOMPARE(paste.count(), pastes);
}

void PartMouseTest::rightPressAsksForTheMenu()
{
    LaidOutPage page(QStringLiteral("<body style='margin:0'><p style='margin:0'><a href='x.html'>link</a></p>"
                                    "<p style='height:80px'>text</p></body>"));
    QSignalSpy menu(page.part, qOverload<const QString&, const QPoint&>(&OrvelPart::popupMenu));
    page.send(LaidOutPage::Press, page.pointAt(page.text(QStringLiteral("link")), 1), Qt::RightButton);
    page.send(LaidOutPage::Press, QPoint(20, 200), Qt::RightButton);
    QCOMPARE(menu.count(), 2);
    QCOMPARE(menu.at(0).first().toString(), QStringLiteral("x.html"));
    QVERIFY(menu.at(1).first().toString().isNull());
    QVERIFY(!page.part->internals()->mousePressed);
}

void PartMouseTest::serverSideMapHover()
{
    LaidOutPage page(QStringLiteral("<body style='margin:0'><p style='margin:20px'>"
                                    "<a href='map.cgi' target=side><img id=map ismap width=60 height=40></a></p>"
                                    "<p><a href='plain.cgi'><img id=client width=60 height=40></a>"
                                    "</p></body>"));
    const QPoint corner = page.cornerOf(page.byId(QStringLiteral("map")));
    page.send(LaidOutPage::Move, corner + QPoint(10, 5), Qt::NoButton);
    QCOMPARE(page.part->internals()->hoverUrl, QStringLiteral("map.cgi?10,5"));
    QCOMPARE(page.part->internals()->hoverTarget, QStringLiteral("side"));
    // Only a server-side map is told the point.
    const QPoint client = page.cornerOf(page.byId(QStringLiteral("client")));
    page.send(LaidOutPage::Move, client + QPoint(10, 5), Qt::NoButton);
    QCOMPARE(page.part->internals()->hoverUrl, QStringLiteral("plain.cgi"));
}

void PartMouseTest::hoverOverLinks()
{
    LaidOutPage page(QStringLiteral("<body style='margin:0'><p style='margin:0'><a id=a href='x.html'>link</a></p>"
                                    "<p style='height:80px'>text</p></body>"));
    QSignalSpy status(page.part, &Vessa::Part::setStatusBarText);
    const QPoint onLink = page.pointAt(page.text(QStringLiteral("link")), 1);
    page.send(LaidOutPage::Move, onLink, Qt::NoButton);
    page.send(LaidOutPage::Move, onLink + QPoint(1, 0), Qt::NoButton);
    QCOMPARE(status.count(), 1);
    QVERIFY(status.last().first().toString().contains(QStringLiteral("x.html")));
    page.send(LaidOutPage::Move, QPoint(20, 200), Qt::NoButton);
    QVERIFY(page.part->internals()->hoverUrl.isEmpty());
    // While a button is held the move selects instead of hovering.
    page.send(LaidOutPage::Press, QPoint(20, 200));
    page.send(LaidOutPage::Move, onLink);
    QVERIFY(page.part->internals()->hoverUrl.isEmpty());
}

void PartMouseTest::autoScroll_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("running");
    QTest::newRow("a press starts it") << "press@alpha:1" << true;
    QTest::newRow("a double click starts it") << "dbl2@alpha:1" << true;
    QTest::newRow("the release stops it") << "press@alpha:1 release@alpha:1" << false;
    QTest::newRow("a press inside a range keeps the range, not scrolling")
        << "dbl2@alpha:7 release@alpha:7 press@alpha:8" << false;
}

void PartMouseTest::autoScroll()
{
    QFETCH(QString, steps);
    QFETCH(bool, running);
    LaidOutPage page(QString::fromLatin1(kText));
    runSteps(page, steps);
    QCOMPARE(page.part->internals()->autoScrollTimer.isActive(), running);
    if (running) {
        QCOMPARE(page.part->internals()->autoScrollTimer.interval(), 100);
        QVERIFY(!page.part->internals()->autoScrollTimer.isSingleShot());
    }
}

void PartMouseTest::selectAllSlot()
{
    LaidOutPage page(QString::fromLatin1(kText));
    QSignalSpy changed(page.part, &OrvelPart::selectionChanged);
    page.part->slotSelectAll();
    QCOMPARE(page.selected(), QStringLiteral("alpha beta gamma\nsecond line here\nno\u00a0break"));
    QCOMPARE(changed.count(), 1);

    LaidOutPage empty(QStringLiteral("<body><div></div></body>"));
    QSignalSpy none(empty.part, &OrvelPart::selectionChanged);
    empty.part->slotSelectAll();
    QCOMPARE(none.count(), 0);
    QVERIFY(!empty.part->hasSelection());
}

void PartMouseTest::dragOnTheViewSelectsFromThePress()
{
    LaidOutPage page(QString::fromLatin1(kText));
    QWidget* contents = page.activateView();
    QVERIFY(contents);
    const QPoint origin(page.part->view()->contentsX(), page.part->view()->contentsY());
    const QPoint press = page.pointAt(page.text(QStringLiteral("alpha")), 6) - origin;
    // A quick drag: the first move the window system reports is a line further down already.
    const QPoint end = page.pointAt(page.text(QStringLiteral("second")), 6) - origin;
    QTest::mousePress(contents, Qt::LeftButton, Qt::NoModifier, press);
    QMouseEvent move(QEvent::MouseMove, end, contents->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(contents, &move);
    QTest::mouseRelease(contents, Qt::LeftButton, Qt::NoModifier, end);
    QCOMPARE(page.selected(), QStringLiteral("beta gamma\nsecond"));
}

int main(int argc, char** argv)
{
    // The selection buffer needs a window system, and CTest names the offscreen platform for every
    // test: a run under a (virtual) X server names its platform here instead, and runs the
    // selection-buffer cases only (a drag there would wait for the window system's own button
    // release; the rest runs offscreen).
    const QByteArray platform = qgetenv("ORVEL_TEST_DISPLAY_PLATFORM");
    if (!platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", platform);
        // The X keyboard library copies names with a bounded copy of buffers that hold no end mark,
        // which the sanitizer's strict string check reports: the run goes on without that check.
        const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
        if (sanitizer.contains("strict_string_checks=1") && !sanitizer.endsWith("strict_string_checks=0")) {
            qputenv("ASAN_OPTIONS", sanitizer + ":strict_string_checks=0");
            execv("/proc/self/exe", argv);
        }
    }
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    PartMouseTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    QStringList arguments = QCoreApplication::arguments();
    if (!platform.isEmpty() && arguments.size() == 1)
        arguments << QStringLiteral("selectionBuffer") << QStringLiteral("everySelectionAfterACopyShowsAndCopies");
    return QTest::qExec(&test, arguments);
}

#include "tst_part_mouse.moc"
