// Loading where nobody watches: a part whose view has not been shown and whose page runs no script
// builds its render tree once the page has parsed and lays it out once, when the load completes.
// Shown, or with scripts on, it renders as it parses and shows its progress on the relayout timer.
// Both roads end at the same render tree.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "html/html_document_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_object.h"
#include "style/render_style.h"
#include "view/orvel_view.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>

namespace {

const QUrl s_pageUrl(QStringLiteral("http://example.com/page.html"));

// Shown where no screen is, at a fixed size with no scroll bar taking a share of it.
void watch(OrvelPart& part)
{
    OrvelView* view = part.view();
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget* window = part.widget()->window();
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->resize(640, 480);
    window->show();
}

DOM::ElementImpl* byId(OrvelPart& part, const char* id)
{
    return part.xmlDocImpl()->getElementById(DOM::DOMString(id));
}

// The render tree one object a line: class, node, box, and the colour and display of the style.
void describe(QTextStream& out, const orvel::RenderObject* object, int depth)
{
    out << QString(depth * 2, QLatin1Char(' ')) << object->debugClassName() << ' '
        << (object->node() ? object->node()->nodeName().string() : QStringLiteral("-")) << ' ' << object->xPosition()
        << ',' << object->yPosition() << ' ' << object->boxWidth() << 'x' << object->boxHeight();
    if (const orvel::RenderStyle* style = object->style())
        out << ' ' << style->color().name() << " display " << style->display();
    out << '\n';
    for (const orvel::RenderObject* child = object->firstChildRenderer(); child; child = child->nextSibling())
        describe(out, child, depth + 1);
}

QString renderTreeOf(OrvelPart& part)
{
    QString text;
    QTextStream out(&text);
    if (DOM::DocumentImpl* document = part.xmlDocImpl()) {
        document->updateLayout();
        if (document->renderer())
            describe(out, document->renderer(), 0);
    }
    out.flush();
    return text;
}

} // namespace

class UnwatchedLoadingTest : public QObject {
    Q_OBJECT

private slots:
    void heldUntilParsed();
    void heldForItsSheets();
    void renderedWhileParsing_data();
    void renderedWhileParsing();
    void layoutQueryTakesUpWhatIsParsed();
    void sameRenderTreeEitherWay_data();
    void sameRenderTreeEitherWay();
};

void UnwatchedLoadingTest::heldUntilParsed()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.setJScriptEnabled(false);
    QSignalSpy completed(&part, SIGNAL(completed()));
    QSignalSpy laidOut(part.view(), &OrvelView::finishedLayout);
    part.begin(s_pageUrl);
    part.write(QStringLiteral("<!DOCTYPE html><html><head><style>p:last-child { color: red }</style></head><body>"
                              "<p id=first>one</p><p id=second>two</p>"));
    QCoreApplication::processEvents();
    DOM::DocumentImpl* document = part.xmlDocImpl();
    QVERIFY(document->parsing());
    // Nothing of the tree is rendered yet, and no layout is due.
    QVERIFY(document->renderer());
    QVERIFY(!byId(part, "first")->renderer());
    QVERIFY(!part.view()->hasLayoutPending());
    QCOMPARE(part.view()->relayoutTimerId(), 0);

    part.write(QStringLiteral("<p id=third>three</p></body></html>"));
    part.end();
    QVERIFY(completed.count() || completed.wait(10000));
    QCOMPARE(laidOut.count(), 1);
    QCOMPARE(part.view()->layoutCount(), 1);
    for (const char* id : {"first", "second", "third"}) {
        orvel::RenderObject* renderer = byId(part, id)->renderer();
        QVERIFY2(renderer && renderer->parent(), id);
        QVERIFY(renderer->boxHeight() > 0);
    }
    // Styled once the tree is whole: only the last paragraph is the last child.
    QCOMPARE(byId(part, "second")->renderer()->style()->color(), QColor(Qt::black));
    QCOMPARE(byId(part, "third")->renderer()->style()->color(), QColor(Qt::red));
}

// A sheet still on its way when the parse ends holds the tree until it is in: styled without
// it, every node would be styled and rendered once more when it comes.
void UnwatchedLoadingTest::heldForItsSheets()
{
    QTemporaryDir dir;
    QFile sheet(dir.filePath(QStringLiteral("sheet.css")));
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.write("p { color: green; display: list-item }");
    sheet.close();
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.setJScriptEnabled(false);
    QSignalSpy completed(&part, SIGNAL(completed()));
    part.begin(QUrl::fromLocalFile(dir.filePath(QStringLiteral("page.html"))));
    part.write(QStringLiteral("<!DOCTYPE html><html><head><link rel=stylesheet href=sheet.css></head>"
                              "<body><p id=para>text</p></body></html>"));
    part.end();
    DOM::DocumentImpl* document = part.xmlDocImpl();
    QVERIFY(document->pendingSheetCount() > 0);
    QVERIFY(!byId(part, "para")->renderer());
    QVERIFY(completed.count() || completed.wait(10000));
    orvel::RenderObject* para = byId(part, "para")->renderer();
    QVERIFY(para);
    QCOMPARE(para->style()->color(), QColor(0, 128, 0));
    QVERIFY(para->isListItemObject());
    QCOMPARE(part.view()->layoutCount(), 1);
}

// A part with an audience renders each node as it is parsed: its view shows the progress (a
// layout on the timer before the parse is over), and scripts see the boxes of what precedes them.
void UnwatchedLoadingTest::renderedWhileParsing_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("scripts");
    QTest::newRow("shown view") << true << false;
    QTest::newRow("scripts on") << false << true;
}

void UnwatchedLoadingTest::renderedWhileParsing()
{
    QFETCH(bool, shown);
    QFETCH(bool, scripts);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.setJScriptEnabled(scripts);
    if (shown)
        watch(part);
    QSignalSpy laidOut(part.view(), &OrvelView::finishedLayout);
    part.begin(s_pageUrl);
    part.write(QStringLiteral("<!DOCTYPE html><html><body><p id=first>one</p>"));
    QVERIFY(part.xmlDocImpl()->parsing());
    QVERIFY(byId(part, "first")->renderer());
    if (shown) {
        // The first layout comes on the timer while the page is still being parsed.
        QVERIFY(laidOut.wait(10000));
        QVERIFY(part.xmlDocImpl()->parsing());
    }
    QSignalSpy completed(&part, SIGNAL(completed()));
    part.write(QStringLiteral("<p id=second>two</p></body></html>"));
    part.end();
    QVERIFY(completed.count() || completed.wait(10000));
    QVERIFY(byId(part, "second")->renderer());
}

// What needs the layout sooner (a host reading a size) gets the render tree of what has been
// parsed, and from then on the parser renders as it goes.
void UnwatchedLoadingTest::layoutQueryTakesUpWhatIsParsed()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.setJScriptEnabled(false);
    part.begin(s_pageUrl);
    part.write(QStringLiteral("<!DOCTYPE html><html><body><div id=box style='height: 40px'>box</div>"));
    DOM::DocumentImpl* document = part.xmlDocImpl();
    QVERIFY(!byId(part, "box")->renderer());
    document->updateLayout();
    orvel::RenderObject* box = byId(part, "box")->renderer();
    QVERIFY(box);
    QCOMPARE(box->boxHeight(), 40);
    part.write(QStringLiteral("<p id=later>later</p>"));
    QVERIFY(byId(part, "later")->renderer());
    // The box was made once: the rest of the parse keeps it.
    QSignalSpy completed(&part, SIGNAL(completed()));
    part.end();
    QVERIFY(completed.count() || completed.wait(10000));
    QCOMPARE(byId(part, "box")->renderer(), box);
}

// The whole tree rendered at once against node by node as it is parsed: the same objects, boxes
// and styles. The pages lean on what changes as the tree grows: selectors over siblings and
// positions among them, a linked sheet that arrives after the first nodes, anonymous boxes
// around mixed inline and block content, floats, lists and tables.
void UnwatchedLoadingTest::sameRenderTreeEitherWay_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("sibling selectors")
        << QStringLiteral("<style>li:last-child { color: red } p + p { display: inline } div:first-child { float: "
                          "left; width: 50px; height: 20px } .a ~ span { display: block } ul > :nth-child(2) { "
                          "color: blue }</style>"
                          "<div>first</div><p>one</p><p>two</p><p>three</p><ul><li>a</li><li>b</li><li>c</li></ul>"
                          "<span class=a>x</span><span>y</span><span>z</span><div>last</div>")
        << QStringLiteral("body { margin: 3px } p:last-of-type { display: none } li { list-style: square inside }");
    QTest::newRow("anonymous boxes") << QStringLiteral(
        "text before<div>block</div>text after <span>inline<div>block in inline</div>more</span>"
        "<b>bold</b><p>para</p>tail")
                                     << QStringLiteral(
                                            "div { margin: 2px; border: 1px solid black } span { color: green }");
    QTest::newRow("tables and floats") << QStringLiteral(
        "<table border=1><tr><td>a</td><td rowspan=2>b</td></tr><tr><td>c</td></tr></table>"
        "<div class=f>float</div><p>beside the float, long enough to wrap beside it on a narrow "
        "page, beside the float</p><div class=f>another</div><p>more</p>")
                                       << QStringLiteral(
                                              ".f { float: right; width: 100px; height: 30px } td { padding: 3px }");
}

void UnwatchedLoadingTest::sameRenderTreeEitherWay()
{
    QFETCH(QString, markup);
    QFETCH(QString, sheet);
    QTemporaryDir dir;
    QFile sheetFile(dir.filePath(QStringLiteral("sheet.css")));
    QVERIFY(sheetFile.open(QIODevice::WriteOnly));
    sheetFile.write(sheet.toUtf8());
    sheetFile.close();
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QFile page(path);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(
        ("<!DOCTYPE html><html><head><link rel=stylesheet href=sheet.css></head><body>" + markup + "</body></html>")
            .toUtf8());
    page.close();

    QString trees[2];
    for (const bool shown : {true, false}) {
        OrvelPart part(static_cast<QWidget*>(nullptr));
        part.setJScriptEnabled(false);
        if (shown)
            watch(part);
        QSignalSpy completed(&part, SIGNAL(completed()));
        QVERIFY(part.openUrl(QUrl::fromLocalFile(path)));
        QVERIFY(completed.wait(10000));
        // Compared at the same size.
        if (!shown)
            watch(part);
        trees[shown] = renderTreeOf(part);
    }
    QVERIFY(trees[0].count(QLatin1Char('\n')) > 5);
    QCOMPARE(trees[0], trees[1]);
}

QTEST_MAIN(UnwatchedLoadingTest)
#include "tst_unwatched_loading.moc"
