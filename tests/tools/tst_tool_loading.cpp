// How the dump and render tools load a page: the view sized first, nobody watching the load. The
// page's render tree is made once it has parsed and laid out once, at the asked width, when the load
// completes; no layout runs on the view's timer meanwhile. Shown as it loads (the road of a page
// whose scripts run), it renders as it parses and lays out on the timer. Both end at the same tree.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_canvas.h"
#include "tools/common/page_layout.h"
#include "view/orvel_view.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QUrl s_pageUrl(QStringLiteral("http://example.com/page.html"));
const int s_width = 700;

// Each render object a line: class, position and size.
void describe(QString& out, const orvel::RenderObject* object, int depth)
{
    out += QString(depth * 2, QLatin1Char(' '))
        + QStringLiteral("%1 %2 %3 %4 %5\n")
              .arg(QLatin1String(object->debugClassName()))
              .arg(object->xPosition())
              .arg(object->yPosition())
              .arg(object->boxWidth())
              .arg(object->boxHeight());
    for (const orvel::RenderObject* child = object->firstChildRenderer(); child; child = child->nextSibling())
        describe(out, child, depth + 1);
}

} // namespace

class ToolLoadingTest : public QObject {
    Q_OBJECT

private slots:
    void loadsUnwatched_data();
    void loadsUnwatched();
};

void ToolLoadingTest::loadsUnwatched_data()
{
    QTest::addColumn<bool>("watched");
    QTest::newRow("the tools' load") << false;
    QTest::newRow("shown as it loads") << true;
}

void ToolLoadingTest::loadsUnwatched()
{
    QFETCH(bool, watched);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.setJScriptEnabled(false);
    OrvelView* view = part.view();
    if (watched)
        orvelTools::prepareViewForDump(view, s_width);
    else
        orvelTools::prepareViewForLoad(view, s_width);
    QCOMPARE(view->visibleWidth(), s_width);
    QSignalSpy completed(&part, SIGNAL(completed()));

    part.begin(s_pageUrl);
    QString markup = QStringLiteral("<!DOCTYPE html><html><body>");
    for (int i = 0; i < 40; ++i)
        markup
            += QStringLiteral("<div style='float: left; width: 60px; height: 20px'></div><p id=p%1>text %1</p>").arg(i);
    part.write(markup);
    DOM::DocumentImpl* document = part.xmlDocImpl();
    QVERIFY(document && document->parsing());
    DOM::ElementImpl* first = document->getElementById(DOM::DOMString("p0"));
    QVERIFY(first);
    if (watched) {
        // Rendered as it comes, with a layout due on the timer.
        QVERIFY(first->renderer());
        QVERIFY(view->relayoutTimerId() != 0);
        QTRY_VERIFY_WITH_TIMEOUT(view->layoutCount() > 0, 20000);
    } else {
        // No timer is armed: however long the parse takes, the view lays nothing out before the end.
        QVERIFY(!first->renderer());
        QCOMPARE(view->relayoutTimerId(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(view->layoutCount(), 0);
        QCOMPARE(view->relayoutTimerId(), 0);
    }
    part.write(QStringLiteral("<p id=last>last</p></body></html>"));
    part.end();
    QVERIFY(completed.count() || completed.wait(20000));
    if (!watched)
        QCOMPARE(view->layoutCount(), 1);
    auto* root = static_cast<orvel::RenderCanvas*>(document->renderer());
    QVERIFY(root && !root->needsLayout());
    QCOMPARE(root->boxWidth(), s_width);

    // The tools lay out again only what is stale: the load's layout is the one printed, and it is
    // the same as one made afresh.
    QVERIFY(orvelTools::layOutForDump(document, view, s_width, orvelTools::Relayout::WhenStale));
    QString loaded;
    describe(loaded, root, 0);
    root->layout();
    QString afresh;
    describe(afresh, root, 0);
    QCOMPARE(loaded, afresh);
    QVERIFY(loaded.count(QLatin1Char('\n')) > 80);
}

QTEST_MAIN(ToolLoadingTest)
#include "tst_tool_loading.moc"
