#include "svg_fixture.h"

#include "core/local_name_ids.h"
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "svg/svg_names.h"
#include "svg/svg_svg_element.h"

#include <QtTest>

using namespace Virel;

namespace {

QString drawing(const QString& rootAttributes, const QString& body = QString())
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' id='root' %1>%2</svg>").arg(rootAttributes, body);
}

SVGSVGElement* svgById(const SVGPage& page, const QString& id)
{
    return dynamic_cast<SVGSVGElement*>(page.byId(id));
}

} // namespace

class SVGRootElementTest : public QObject {
    Q_OBJECT
private slots:
    void currentMatrix_data()
    {
        QTest::addColumn<QString>("inner");
        QTest::addColumn<QPointF>("mapped");
        QTest::addColumn<bool>("viewBoxIdentity");
        QTest::newRow("nested x and y") << "x='10' y='20'" << QPointF(11, 21) << true;
        QTest::newRow("zero-size viewBox") << "x='10' y='20' viewBox='0 0 0 10'" << QPointF(11, 21) << true;
        // The viewBox applies first, then the translation.
        QTest::newRow("viewBox") << "x='10' width='200' height='100' viewBox='0 0 100 50'" << QPointF(12, 2) << false;
    }
    void currentMatrix()
    {
        QFETCH(QString, inner);
        SVGPage page(drawing(QStringLiteral("x='5' y='7'"), QStringLiteral("<svg id='inner' %1/>").arg(inner)));
        SVGSVGElement* root = svgById(page, QStringLiteral("root"));
        SVGSVGElement* nested = svgById(page, QStringLiteral("inner"));
        QVERIFY(root && nested);
        // The outermost ignores its x and y.
        QVERIFY(root->currentMatrix().isIdentity());
        QTEST(nested->currentMatrix().transformPoint(QPointF(1, 1)), "mapped");
        QTEST(nested->viewBoxTransform(nested->width().value(), nested->height().value()).isIdentity(),
            "viewBoxIdentity");
        QVERIFY(nested->screenMatrix().isIdentity());
    }

    void lengthsAndTheirPresentation()
    {
        SVGPage page(drawing(QStringLiteral("width='-5' height='3em'")));
        SVGSVGElement* root = svgById(page, QStringLiteral("root"));
        QVERIFY(root);
        // Stored as written, without a report.
        QCOMPARE(root->width().value(), -5.0f);
        QCOMPARE(root->height().unitType(), int(SVGLength::Ems));
        QVERIFY(root->usesRelativeLengths());
        DOM::CSSStyleDeclarationImpl* presentation = root->presentationalStyleDecls();
        QVERIFY(presentation);
        // CSS refuses a negative width, so the box keeps its own.
        QVERIFY(presentation->getPropertyValue(DOM::CSS_PROP_WIDTH).isEmpty());
        QCOMPARE(presentation->getPropertyValue(DOM::CSS_PROP_HEIGHT).string(), QStringLiteral("3em"));
        int code = 0;
        root->setAttribute(DOM::DOMString("width"), DOM::DOMString("10px"), code);
        root->setAttribute(DOM::DOMString("height"), DOM::DOMString("20"), code);
        QVERIFY(!root->usesRelativeLengths());
        QCOMPARE(presentation->getPropertyValue(DOM::CSS_PROP_WIDTH).string(), QStringLiteral("10px"));
        // Removed, the size is 100% again and leaves the presentational declaration.
        root->removeAttribute(DOM::DOMString("width"), code);
        QCOMPARE(root->width().unitType(), int(SVGLength::Percentage));
        QCOMPARE(root->width().rawValue(), 100.0f);
        QVERIFY(presentation->getPropertyValue(DOM::CSS_PROP_WIDTH).isEmpty());
        QVERIFY(root->usesRelativeLengths());
    }

    void relativePixelSizes()
    {
        {
            SVGPage page(drawing(QStringLiteral("width='50%' height='10'")));
            page.view.width = 640;
            page.view.height = 480;
            SVGSVGElement* root = svgById(page, QStringLiteral("root"));
            QCOMPARE(root->hostViewSize(), QSize(640, 480));
            QCOMPARE(root->relativeWidthInPixels(), 320);
            QCOMPARE(root->relativeHeightInPixels(), 0);
            // Embedded once the part is shown inside another one; a nested svg never is.
            QVERIFY(!root->isEmbeddedOutermost());
            SVGTestPart host;
            page.view.testPart.parent = &host;
            QVERIFY(root->isEmbeddedOutermost());
            int code = 0;
            DOM::ElementImpl* nested
                = page.document->createElementNS(DOM::DOMString(DOM::SVG_NAMESPACE), DOM::DOMString("svg"), &code);
            root->appendChild(nested, code);
            QVERIFY(!static_cast<SVGSVGElement*>(nested)->isEmbeddedOutermost());
            page.view.testPart.parent = nullptr;
        }
        auto* document = new SVGDocument(nullptr);
        document->ref();
        {
            int code = 0;
            auto* root = static_cast<SVGSVGElement*>(
                document->createElementNS(DOM::DOMString(DOM::SVG_NAMESPACE), DOM::DOMString("svg"), &code));
            QVERIFY(root->isSVGSVGKind());
            document->appendChild(root, code);
            QCOMPARE(root->hostViewSize(), QSize(300, 150));
            QCOMPARE(root->relativeWidthInPixels(), 300);
            QCOMPARE(root->relativeHeightInPixels(), 150);
            QVERIFY(!root->isEmbeddedOutermost());
        }
        document->deref();
    }

    void viewportRectMapsTheRectangle()
    {
        SVGPage page(drawing(QString(),
            QStringLiteral("<svg id='inner' x='10' y='20' width='200' height='100' viewBox='50 0 100 50'/>")));
        SVGSVGElement* nested = svgById(page, QStringLiteral("inner"));
        QVERIFY(nested);
        // Scale 2 about the viewBox origin at x 50: the rectangle moves with it.
        QCOMPARE(nested->viewportRect(), FloatRect(-80, 40, 400, 200));
    }

    void currentViewTakesTheSvgViewFragment()
    {
        SVGPage page(drawing(QStringLiteral("viewBox='0 0 100 100' preserveAspectRatio='none'")));
        SVGSVGElement* root = svgById(page, QStringLiteral("root"));
        QCOMPARE(root->viewBoxTransform(200, 100).transformPoint(QPointF(10, 10)), QPointF(20, 10));
        QVERIFY(root->viewSpec()->readViewSpec(DOM::DOMString("svgView(viewBox(0 0 50 50);transform(translate(10)))")));
        QCOMPARE(root->viewSpec(), root->viewSpec());
        QCOMPARE(root->viewSpec()->hostElement(), root);
        root->setCurrentViewActive(true);
        // The view's transform first, then its viewBox fitted with the element's own setting.
        QCOMPARE(root->viewBoxTransform(200, 100).transformPoint(QPointF(0, 0)), QPointF(40, 0));
        root->setCurrentViewActive(false);
        QCOMPARE(root->viewBoxTransform(200, 100).transformPoint(QPointF(10, 10)), QPointF(20, 10));
    }

    void panOffsetRepaintsForTheDocumentElement()
    {
        SVGPage page(drawing(QString(), QStringLiteral("<svg id='inner'/>")));
        SVGSVGElement* root = svgById(page, QStringLiteral("root"));
        SVGSVGElement* nested = svgById(page, QStringLiteral("inner"));
        page.view.repaints.clear();
        nested->setPanOffset(FloatPoint(3, 4));
        QCOMPARE(nested->panOffset(), FloatPoint(3, 4));
        QVERIFY(page.view.repaints.isEmpty());
        root->setPanOffset(FloatPoint(1, 2));
        QCOMPARE(root->panOffset(), FloatPoint(1, 2));
        QCOMPARE(page.view.repaints, QList<QRect> {QRect(0, 0, 800, 600)});
        QCOMPARE(page.view.urgentRepaints, 0);
    }

    void fixedAnswers()
    {
        SVGPage page(drawing(QString()));
        SVGSVGElement* root = svgById(page, QStringLiteral("root"));
        QCOMPARE(root->contentScriptType().string(), QStringLiteral("text/ecmascript"));
        QCOMPARE(root->contentStyleType().string(), QStringLiteral("text/css"));
        root->setContentScriptType(DOM::DOMString("text/x-other"));
        QCOMPARE(root->contentScriptType().string(), QStringLiteral("text/x-other"));
        root->setZoomScale(3);
        QCOMPARE(root->zoomScale(), 1.0f);
        QCOMPARE(root->millimetresPerPixelX(), 0.26458332f);
        QCOMPARE(root->holdRedraw(100), 0u);
        QVERIFY(!root->intersectsElement(nullptr, FloatRect(-1, -1, 2, 2)));
        QVERIFY(root->enclosesElement(nullptr, FloatRect(-1, -1, 2, 2)));
        QVERIFY(!root->enclosesElement(nullptr, FloatRect(1, 1, 2, 2)));
        QCOMPARE(root->newLength().mode(), int(SVGLength::Other));
        QVERIFY(!root->newLength().context());
        QCOMPARE(root->newTransformFromMatrix(AffineMatrix(2, 0, 0, 2, 0, 0)).kind(), int(SVGTransform::Matrix));
        QCOMPARE(int(root->zoomAndPanMode()), int(SVGZoomAndPan::Magnify));
    }
};

QTEST_MAIN(SVGRootElementTest)
#include "tst_svg_root_element.moc"
