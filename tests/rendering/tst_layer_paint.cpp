#include "render_fixture.h"
#include "widget_fixture.h"

#include "core/element_impl.h"
#include "rendering/paint_buffer.h"
#include "rendering/render_layer.h"
#include "view/orvel_widget.h"

#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QWidget>
#include <QtTest>

using orvel::RenderLayer;

namespace {

const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");

// Outlines are the one decoration block painting draws itself: a 20 px band around the box. A
// 60 px box at (55, 55) covers the probe point (50, 50) with its band.
const QPoint probe(50, 50);

QString box(const QString& id, const QString& colour, const QString& extra)
{
    return QStringLiteral("<div id=%1 style='width: 60px; height: 60px; outline: 20px solid %2; %3'></div>")
        .arg(id, colour, extra);
}

QImage paintPage(RenderPage& page, const QRect& damage = QRect(0, 0, 200, 200), bool selectionOnly = false)
{
    page.root()->layout();
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page.root()->ownLayer()->paint(&painter, damage, selectionOnly);
    painter.end();
    return image;
}

RenderLayer* layerById(const RenderPage& page, const QString& id)
{
    orvel::RenderObject* object = page.rendererById(id);
    return object ? object->ownLayer() : nullptr;
}

// A widget the page paints that notes how many clips the host view holds while it is painted.
class ClipProbe : public OffscreenFill {
public:
    explicit ClipProbe(OrvelView* view)
        : m_view(view)
    {
    }
    int savedClips = -1;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        savedClips = m_view->clipHolder() ? m_view->clipHolder()->size() : -1;
        OffscreenFill::paintEvent(event);
    }

private:
    OrvelView* m_view;
};

} // namespace

class LayerPaintTest : public QObject {
    Q_OBJECT

private slots:
    void paintOrder_data();
    void paintOrder();
    void opacity_data();
    void opacity();
    void clippedPixels_data();
    void clippedPixels();
    void clipRects_data();
    void clipRects();
    void painterClipRestored();
    void savedClipsAreKeptByTheView();
    void selectionOnlyPaintsNoOutline();
    void widgetMaskAboveAndBelow();
    void childWidgetPaintsAtItsPlace();
};

// Stacking inside one context: z -1, then the in-flow content, then overflow:hidden children,
// then z 1; each row drops the topmost box so the one under it must show.
void LayerPaintTest::paintOrder_data()
{
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<QColor>("expected");

    const QString at = QStringLiteral("position: absolute; left: 55px; top: 55px");
    const QString negative = box("neg", "red", at + "; z-index: -1");
    const QString flow = box("flow", "lime", "margin: 55px 0 0 55px");
    // A clipping block with its own layer, moved back up over #flow; its child shows the colour.
    const QString clip = QStringLiteral("<div id=clip style='overflow: hidden; width: 200px; height: 150px; "
                                        "margin-top: -115px'>")
        + box("inclip", "blue", "margin: 55px 0 0 55px") + QStringLiteral("</div>");
    const QString positive = box("pos", "yellow", at + "; z-index: 1");
    QTest::newRow("z 1 on top") << positive + negative + flow + clip << QColor(Qt::yellow);
    QTest::newRow("overflow:hidden over in-flow") << negative + flow + clip << QColor(Qt::blue);
    QTest::newRow("in-flow over z -1") << negative + flow << QColor(Qt::green);
    QTest::newRow("z -1 alone") << negative << QColor(Qt::red);
}

void LayerPaintTest::paintOrder()
{
    QFETCH(QString, boxes);
    QFETCH(QColor, expected);
    RenderPage page(standards + boxes);
    const QImage image = paintPage(page);
    QCOMPARE(QColor(image.pixel(probe)), expected);
}

// A translucent layer goes through an off-screen buffer; opacity 0 drops its whole subtree,
// including a child stacked far above it.
void LayerPaintTest::opacity_data()
{
    QTest::addColumn<QString>("opacity");
    QTest::addColumn<int>("green");
    QTest::addColumn<bool>("withoutBuffers");

    QTest::newRow("opaque") << "1" << 0 << false;
    QTest::newRow("half") << "0.5" << 128 << false;
    QTest::newRow("none hides z 5") << "0" << 255 << false;
    // Past the memory the buffers may hold at once the layer is still translucent, not opaque.
    QTest::newRow("half, no buffer left") << "0.5" << 128 << true;
}

void LayerPaintTest::opacity()
{
    QFETCH(QString, opacity);
    QFETCH(int, green);
    QFETCH(bool, withoutBuffers);
    const qint64 limit = orvel::OffscreenPaintJob::liveBytesLimit();
    if (withoutBuffers) {
        orvel::OffscreenPaintJob::setLiveBytesLimit(0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("translucent layers nested too deep"));
    }
    const auto restore = qScopeGuard([limit] { orvel::OffscreenPaintJob::setLiveBytesLimit(limit); });
    // The z 5 box holds the outlined child, so that its coverage includes the outline.
    RenderPage page(standards
        + QStringLiteral("<div style='position: absolute; left: 0; top: 0; z-index: 1; opacity: %1'>"
                         "<div style='position: absolute; left: 0; top: 0; width: 100px; height: 100px; "
                         "z-index: 5'>")
              .arg(opacity)
        + box("top", "red", "margin: 30px; width: 40px; height: 40px") + "</div></div>");
    const QImage image = paintPage(page);
    const QColor pixel(image.pixel(20, 20));
    QCOMPARE(pixel.red(), 255);
    QVERIFY2(qAbs(pixel.green() - green) <= 2, qPrintable(QString::number(pixel.green())));
    // Outside the layer's coverage nothing was touched by the buffer.
    QCOMPARE(QColor(image.pixel(150, 150)), QColor(Qt::white));
}

// Which ancestors clip a positioned box: a point of the child outside the clipping parent.
void LayerPaintTest::clippedPixels_data()
{
    QTest::addColumn<QString>("parentStyle");
    QTest::addColumn<QString>("childStyle");
    QTest::addColumn<bool>("clipped");

    QTest::newRow("abs in non-positioned hidden") << "overflow: hidden"
                                                  << "position: absolute; left: 55px; top: 55px" << false;
    QTest::newRow("abs in relative hidden") << "overflow: hidden; position: relative"
                                            << "position: absolute; left: 15px; top: 15px" << true;
    QTest::newRow("in-flow in auto") << "overflow: auto" << QString() << true;
    QTest::newRow("in-flow in visible") << "" << QString() << false;
    QTest::newRow("fixed in relative hidden") << "overflow: hidden; position: relative"
                                              << "position: fixed; left: 55px; top: 55px" << false;
    QTest::newRow("abs in abs with clip") << "position: absolute; left: 0; top: 0; clip: rect(0px, 60px, 60px, 0px)"
                                          << "position: absolute; left: 15px; top: 15px" << true;
}

void LayerPaintTest::clippedPixels()
{
    QFETCH(QString, parentStyle);
    QFETCH(QString, childStyle);
    QFETCH(bool, clipped);
    // The parent's padding box spans 40 to 100; the child (55 to 95) has its band from 35 to 115.
    RenderPage page(standards
        + QStringLiteral("<div style='margin: 40px; width: 30px; height: 30px; padding: 15px; %1'>"
                         "<div style='width: 40px; height: 40px; outline: 20px solid blue; %2'></div></div>")
              .arg(parentStyle, childStyle));
    const QImage image = paintPage(page);
    QCOMPARE(QColor(image.pixel(45, 80)), QColor(Qt::blue));
    QCOMPARE(QColor(image.pixel(110, 80)), clipped ? QColor(Qt::white) : QColor(Qt::blue));
}

void LayerPaintTest::clipRects_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QRect>("background");
    QTest::addColumn<QRect>("foreground");

    const QRect damage(0, 0, 200, 200);
    QTest::newRow("relative clips nothing") << "position: relative" << damage << damage;
    // The box's background keeps its whole bounds; only what scrolls is cut to the padding box.
    QTest::newRow("auto clips the foreground")
        << "overflow: auto; border: 5px solid" << QRect(0, 0, 70, 70) << QRect(5, 5, 60, 60);
    QTest::newRow("clip property cuts both")
        << "position: absolute; left: 0; top: 0; clip: rect(10px, 40px, 50px, 20px)" << QRect(20, 10, 20, 40)
        << QRect(20, 10, 20, 40);
}

void LayerPaintTest::clipRects()
{
    QFETCH(QString, style);
    QFETCH(QRect, background);
    QFETCH(QRect, foreground);
    RenderPage page(standards + QStringLiteral("<div id=box style='width: 60px; height: 60px; %1'></div>").arg(style));
    page.root()->layout();
    RenderLayer* layer = layerById(page, "box");
    QVERIFY(layer);
    QRect bounds;
    QRect backgroundClip;
    QRect foregroundClip;
    layer->deriveClipRects(page.root()->ownLayer(), QRect(0, 0, 200, 200), bounds, backgroundClip, foregroundClip);
    QCOMPARE(backgroundClip, background);
    QCOMPARE(foregroundClip, foreground);
}

// Layer clips are pushed onto the painter's own clip and the painter gets it back afterwards.
void LayerPaintTest::painterClipRestored()
{
    RenderPage page(standards
        + QStringLiteral("<div style='overflow: hidden; width: 90px; height: 90px; padding: 30px'>")
        + box("in", "blue", "") + "</div>");
    page.root()->layout();
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setClipRect(QRect(0, 0, 20, 200));
    page.root()->ownLayer()->paint(&painter, QRect(0, 0, 200, 200));
    QVERIFY(painter.hasClipping());
    QCOMPARE(painter.clipRegion(), QRegion(0, 0, 20, 200));
    painter.end();
    QCOMPARE(QColor(image.pixel(15, 50)), QColor(Qt::blue));
    QCOMPARE(QColor(image.pixel(100, 50)), QColor(Qt::white));
}

// The clips saved while the root layer paints belong to the view showing the page, so that a
// child page painted from inside keeps its own; the stack goes when the paint ends.
void LayerPaintTest::savedClipsAreKeptByTheView()
{
    RenderPage page(standards + "<div id=c style='overflow: hidden; width: 90px; height: 90px'></div>");
    TestHost* host = addHost(page, QStringLiteral("c"), QStringLiteral("display: block; width: 80px; height: 20px"));
    QVERIFY(host);
    auto* probeWidget = new ClipProbe(&page.view);
    host->installWidget(probeWidget);
    page.root()->layout();
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setClipRect(QRect(0, 0, 150, 200));
    page.root()->ownLayer()->paint(&painter, QRect(0, 0, 200, 200));
    painter.end();
    QCOMPARE(probeWidget->savedClips, 1);
    QVERIFY(!page.view.clipHolder());
    QCOMPARE(QColor(image.pixel(40, 10)), QColor(Qt::red));
}

void LayerPaintTest::selectionOnlyPaintsNoOutline()
{
    RenderPage page(standards + box("a", "red", "margin: 55px 0 0 55px")
        + box("b", "red", "position: absolute; left: 55px; top: 55px; z-index: 1"));
    QCOMPARE(QColor(paintPage(page).pixel(probe)), QColor(Qt::red));
    QCOMPARE(QColor(paintPage(page, QRect(0, 0, 200, 200), true).pixel(probe)), QColor(Qt::white));
}

// A layer holding widgets is masked against what stacks above it; once nothing does any more,
// an earlier mask must not survive.
void LayerPaintTest::widgetMaskAboveAndBelow()
{
    RenderPage page(standards
        + QStringLiteral("<div id=host style='position: absolute; left: 0; top: 0; width: 100px; "
                         "height: 100px; z-index: 2; border: 1px solid'></div>"
                         "<div id=other style='position: absolute; left: 50px; top: 50px; width: 100px; "
                         "height: 100px; z-index: 3; border: 1px solid'></div>"));
    page.root()->layout();
    RenderLayer* root = page.root()->ownLayer();
    RenderLayer* host = layerById(page, "host");
    QVERIFY(host);
    host->setHoldsMaskedWidgets(true);
    const QRect whole(0, 0, page.view.contentsWidth(), page.view.contentsHeight());
    QVERIFY(!whole.isEmpty());

    root->computeWidgetMaskRegions(root);
    QCOMPARE(host->widgetMaskRegion(), QRegion(whole) - QRegion(50, 50, 102, 102));

    int code = 0;
    page.byId("other")->setAttribute(DOM::DOMString("style"),
        DOM::DOMString("position: absolute; left: 50px; top: 50px; width: 100px; "
                       "height: 100px; z-index: 1; border: 1px solid"),
        code);
    page.document->updateRendering();
    page.root()->layout();
    root->computeWidgetMaskRegions(root);
    QCOMPARE(host->widgetMaskRegion(), QRegion(whole));
}

// A child widget the engine places is drawn through the caller's pixmap, which follows its size.
void LayerPaintTest::childWidgetPaintsAtItsPlace()
{
    QWidget widget;
    widget.resize(30, 20);
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Qt::red);
    widget.setPalette(palette);
    QPixmap* holder = nullptr;
    for (const QSize& size : {QSize(30, 20), QSize(50, 40)}) {
        widget.resize(size);
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        orvel::PaintInfo info(&painter, QRect(0, 0, 200, 200), orvel::PaintPhaseBackground);
        orvel::paintChildWidget(info, &widget, 100, 50, holder);
        painter.end();
        QVERIFY(holder);
        QCOMPARE(holder->size(), size);
        QCOMPARE(QColor(image.pixel(100, 50)), QColor(Qt::red));
        QCOMPARE(QColor(image.pixel(100 + size.width() - 1, 50 + size.height() - 1)), QColor(Qt::red));
        QCOMPARE(QColor(image.pixel(100 + size.width(), 50)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(99, 50)), QColor(Qt::white));
    }
    // A damage that cuts the widget gets that part alone, in its place: the blue child at the
    // widget's left stays left of the cut.
    QWidget child(&widget);
    child.setGeometry(0, 0, 15, 40);
    child.setAutoFillBackground(true);
    palette.setColor(QPalette::Window, Qt::blue);
    child.setPalette(palette);
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    orvel::PaintInfo info(&painter, QRect(110, 60, 100, 100), orvel::PaintPhaseBackground);
    orvel::paintChildWidget(info, &widget, 100, 50, holder);
    painter.end();
    QCOMPARE(holder->size(), QSize(40, 30));
    QCOMPARE(QColor(image.pixel(110, 60)), QColor(Qt::blue));
    QCOMPARE(QColor(image.pixel(115, 60)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(149, 89)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(109, 60)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(110, 59)), QColor(Qt::white));
    delete holder;
}

QTEST_MAIN(LayerPaintTest)
#include "tst_layer_paint.moc"
