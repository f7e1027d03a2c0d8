#include "widget_fixture.h"

#include "core/local_name_ids.h"
#include "rendering/render_layer.h"
#include "tests/common/shown_page.h"

#include <QPainter>
#include <QtTest>

using orvel::RenderWidget;

namespace {

QImage paintPage(RenderPage& page, const QRect& damage, QImage image = QImage())
{
    if (image.isNull()) {
        image = QImage(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
    }
    QPainter painter(&image);
    page.root()->ownLayer()->paint(&painter, damage, false);
    painter.end();
    return image;
}

// A view scrolled to a contents position the test chooses.
class ScrolledView : public RecordingRenderView {
public:
    int contentsY() const override { return scrollY; }
    int scrollY = 0;
};

// A page shown in a ScrolledView.
struct ScrolledPage {
    ScrolledView view;
    DOM::HTMLDocumentImpl* document;

    explicit ScrolledPage(const QString& markup)
        : document((registerTestFont(), new DOM::HTMLDocumentImpl(&view)))
    {
        document->ref();
        document->setURL(QUrl(QStringLiteral("http://127.0.0.1:1/page.html")));
        showPage(document, markup);
    }
    ~ScrolledPage()
    {
        if (document->attached())
            document->detach();
        document->deref();
        orvel::RenderObject::cleanup();
    }
    orvel::RenderObject* root() const { return document->renderer(); }
};

} // namespace

class RenderWidgetPaintTest : public QObject {
    Q_OBJECT

private slots:
    // Hosted widgets go through deleteLater when their pages go.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void damageRendersOnlyItsPart();
    void transparentControlShowsThePage();
    void largeHostedViewFollowsTheVisibleArea_data();
    void largeHostedViewFollowsTheVisibleArea();
};

void RenderWidgetPaintTest::damageRendersOnlyItsPart()
{
    RenderPage page(QStringLiteral("<div id=c></div>"), QStringLiteral("body { margin: 0 }"));
    TestHost* host = addHost(page, QStringLiteral("c"), QStringLiteral("display: block; width: 80px; height: 20px"));
    QVERIFY(host);
    auto* fill = new OffscreenFill(Qt::red);
    host->installWidget(fill);
    page.root()->layout();
    QImage image = paintPage(page, QRect(0, 0, 200, 100));
    QCOMPARE(image.pixelColor(40, 5), QColor(Qt::red));
    QCOMPARE(image.pixelColor(40, 15), QColor(Qt::red));
    QCOMPARE(image.pixelColor(100, 5), QColor(Qt::white));

    // The damage covers the lower half of the widget: only that half is rendered again.
    fill->fill = Qt::blue;
    image = paintPage(page, QRect(0, 10, 200, 10), image);
    QCOMPARE(image.pixelColor(40, 5), QColor(Qt::red));
    QCOMPARE(image.pixelColor(40, 15), QColor(Qt::blue));
    // Qt never painted the widget by itself: it stays parked above its box.
    QVERIFY(fill->pos().y() < RenderWidget::parkedY + 100);
}

void RenderWidgetPaintTest::transparentControlShowsThePage()
{
    RenderPage page(
        QStringLiteral("<div id=c></div>"), QStringLiteral("body { margin: 0 } html { background: rgb(0, 255, 0) }"));
    TestHost* host = addHost(page, QStringLiteral("c"), QStringLiteral("display: block; width: 80px; height: 20px"));
    QVERIFY(host);
    auto* fill = new OffscreenFill(Qt::red);
    host->installWidget(fill);
    page.root()->layout();
    QCOMPARE(paintPage(page, QRect(0, 0, 200, 100)).pixelColor(40, 10), QColor(Qt::red));

    // The buffer is cleared before each rendering, so a control that paints nothing shows the
    // page, not what it drew last time.
    fill->fill = Qt::transparent;
    QCOMPARE(paintPage(page, QRect(0, 0, 200, 100)).pixelColor(40, 10), QColor(0, 255, 0));
}

void RenderWidgetPaintTest::largeHostedViewFollowsTheVisibleArea_data()
{
    QTest::addColumn<int>("scrollY");
    QTest::addColumn<int>("childY");
    // The box is 5000 pixels high at y = 0; the view, 3072 high, is centred on the 600 visible
    // pixels ((600 - 3072) / 2 = -1236) and kept within the box.
    QTest::newRow("top") << 0 << 0;
    QTest::newRow("middle") << 3000 << 1764;
    QTest::newRow("bottom") << 4500 << 1928;
}

void RenderWidgetPaintTest::largeHostedViewFollowsTheVisibleArea()
{
    QFETCH(int, scrollY);
    QFETCH(int, childY);
    ScrolledPage page(QStringLiteral("<style>body { margin: 0 }</style><div id=c></div>"));
    auto* element = new HostElement(page.document, DOM::ID_IFRAME);
    element->ref();
    int code = 0;
    element->setAttribute(
        DOM::DOMString("style"), DOM::DOMString("display: block; width: 300px; height: 5000px"), code);
    elementById(page.document, QStringLiteral("c"))->appendChild(element, code);
    element->deref();
    page.document->updateRendering();
    auto* host = static_cast<TestHost*>(element->renderer());
    QVERIFY(host);
    auto* child = new OrvelView;
    host->installWidget(child);
    QVERIFY(child->widgetState()->offscreen);
    page.root()->layout();
    QCOMPARE(child->size(), QSize(300, RenderWidget::maxWidgetHeight));

    page.view.scrollY = scrollY;
    paintObject(host, orvel::PaintPhaseForeground, QSize(800, 600));
    QCOMPARE(child->contentsY(), childY);
    QVERIFY(child->contentsHeight() >= childY + RenderWidget::maxWidgetHeight);
}

QTEST_MAIN(RenderWidgetPaintTest)
#include "tst_render_widget_paint.moc"
