// The device media queries are evaluated against: the component's own view on screen, the
// top-level document's printer while it prints.

#include "part_fixture.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "rendering/render_object.h"
#include "style/css_style_selector.h"
#include "style/media_matcher.h"
#include "style/render_style.h"
#include "view/orvel_view.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A scroll area never shown keeps its viewport's size pending; the view lives in the part's
// widget, whose window is resized.
void showAt(OrvelView* view, int width)
{
    QWidget* window = view->window();
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->resize(width, 300);
    window->show();
    QCoreApplication::processEvents();
    QVERIFY(qAbs(view->visibleWidth() - width) < 40);
}

} // namespace

class PartMediaDeviceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        orvel::CSSStyleSelector::setDataDirectory(qEnvironmentVariable("ORVEL_SOURCE_DIR") + QStringLiteral("/data"));
    }

    void viewportIsTheComponentsView()
    {
        OrvelPart part(static_cast<QWidget*>(nullptr));
        part.view()->resize(640, 480);
        loadPage(&part, QStringLiteral("http://a.example/"), QStringLiteral("<p>x</p>"));
        part.setZoomFactor(150);
        const orvel::MediaDeviceInfo device = orvel::mediaDeviceInfo(&part);
        QVERIFY(!device.printer);
        QVERIFY(device.width > 0);
        QCOMPARE(device.width, part.view()->visibleWidth());
        QCOMPARE(device.height, part.view()->visibleHeight());
        QVERIFY(device.hasDocument);
        QCOMPARE(device.logicalDpi, part.xmlDocImpl()->logicalDpiY());
        QCOMPARE(device.zoomFactor, 150);
        QVERIFY(device.deviceWidth > 0);
    }

    void childFrameUsesItsOwnViewAndTheTopLevelPrinter()
    {
        OrvelPart top(static_cast<QWidget*>(nullptr));
        top.view()->resize(800, 600);
        loadPage(&top, QStringLiteral("http://a.example/"), QStringLiteral("<p>top</p>"));
        OrvelPart* child = addFrame(&top, QStringLiteral("f"), QStringLiteral("http://a.example/f"));
        child->view()->resize(300, 200);
        QCOMPARE(orvel::mediaDeviceInfo(child).width, child->view()->visibleWidth());

        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        top.xmlDocImpl()->setPaintDevice(&printer);
        const orvel::MediaDeviceInfo printing = orvel::mediaDeviceInfo(child);
        top.xmlDocImpl()->setPaintDevice(nullptr);
        QVERIFY(printing.printer);
        QCOMPARE(printing.width, printer.width());
        QCOMPARE(printing.height, printer.height());
        QCOMPARE(printing.logicalDpi, printer.logicalDpiY());
    }

    // A width query reads the view: below its limit the rule applies, above it not (before, the
    // width was 0, so every max-width query matched).
    void widthQueryFollowsTheView_data()
    {
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<bool>("applies");
        QTest::newRow("narrow view") << 400 << true;
        QTest::newRow("wide view") << 1000 << false;
    }
    void widthQueryFollowsTheView()
    {
        QFETCH(int, viewWidth);
        QFETCH(bool, applies);
        OrvelPart part(static_cast<QWidget*>(nullptr));
        showAt(part.view(), viewWidth);
        loadPage(&part, QStringLiteral("http://a.example/"),
            QStringLiteral("<style>#p { color: green } @media (max-width: 600px) { #p { color: red } }</style>"
                           "<p id=p>x</p>"));
        part.xmlDocImpl()->updateRendering();
        DOM::ElementImpl* p = part.xmlDocImpl()->getElementById(DOM::DOMString(QStringLiteral("p")));
        QVERIFY(p && p->renderer());
        QCOMPARE(p->renderer()->style()->color(), applies ? QColor(Qt::red) : QColor(0, 128, 0));

        // Resized across the limit, the page's styles follow.
        showAt(part.view(), applies ? 1000 : 400);
        part.xmlDocImpl()->updateRendering();
        QVERIFY(p->renderer());
        QCOMPARE(p->renderer()->style()->color(), applies ? QColor(0, 128, 0) : QColor(Qt::red));
    }
};

QTEST_MAIN(PartMediaDeviceTest)
#include "tst_part_media_device.moc"
