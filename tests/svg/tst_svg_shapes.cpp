#include "svg_fixture.h"

#include "core/local_name_ids.h"
#include "rendering/render_object.h"
#include "svg/svg_basic_shapes.h"
#include "svg/svg_element_factory.h"
#include "svg/svg_group_elements.h"
#include "svg/svg_names.h"
#include "svg/svg_svg_element.h"

#include <QtTest>

using namespace Virel;

namespace {

QString drawing(const QString& body, const QString& rootAttributes = QString())
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' id='root' %1>%2</svg>").arg(rootAttributes, body);
}

// A rect that gets the box its display asks for, so that layout marks can be seen.
class BoxedRect : public SVGRectElement {
public:
    using SVGRectElement::SVGRectElement;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override
    {
        return DOM::ElementImpl::createRenderer(arena, style);
    }
};

DOM::ElementImpl* makeBoxedRect(DOM::DocumentImpl* document, const DOM::NameIdTriple& name)
{
    return new BoxedRect(name, document);
}

template <class T> T* shape(const SVGPage& page, const char* id)
{
    return dynamic_cast<T*>(page.byId(QString::fromLatin1(id)));
}

} // namespace

class SVGShapesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { TestSVGElement::boxes = false; }

    void factoryMakesTheClasses()
    {
        SVGPage page(drawing(QStringLiteral("<rect id='r'/><circle id='c'/><ellipse id='e'/><line id='l'/>")));
        auto* root = dynamic_cast<SVGSVGElement*>(page.byId(QStringLiteral("root")));
        QVERIFY(root);
        QVERIFY(root->isSVGSVGKind());
        QVERIFY(root->isLocatableKind());
        QVERIFY(!root->isTransformableKind());
        QVERIFY(shape<SVGRectElement>(page, "r"));
        QVERIFY(shape<SVGCircleElement>(page, "c"));
        QVERIFY(shape<SVGEllipseElement>(page, "e"));
        QVERIFY(shape<SVGLineElement>(page, "l"));
        QVERIFY(shape<SVGRectElement>(page, "r")->isTransformableKind());
        QVERIFY(shape<SVGLineElement>(page, "l")->acceptsMarkers());
        QVERIFY(!shape<SVGRectElement>(page, "r")->acceptsMarkers());
        // The root gets its box and every shape the path renderer.
        QVERIFY(root->renderer() && root->renderer()->isSVGRootObject());
        for (const char* id : {"r", "c", "e", "l"})
            QCOMPARE(page.byId(QString::fromLatin1(id))->renderer()->debugClassName(), "RenderPath");
    }

    void transformAttribute_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("items");
        QTest::addColumn<QPointF>("mapped");
        QTest::newRow("translate") << "translate(10)" << 1 << QPointF(11, 1);
        QTest::newRow("two, the last applied first") << "translate(10) scale(2)" << 2 << QPointF(12, 2);
        QTest::newRow("error drops what was read") << "translate(10) foo" << 0 << QPointF(1, 1);
        QTest::newRow("empty is the identity") << "" << 0 << QPointF(1, 1);
    }
    void transformAttribute()
    {
        QFETCH(QString, text);
        SVGPage page(drawing(QStringLiteral("<rect id='r' transform='rotate(90)'/>")));
        auto* rect = shape<SVGRectElement>(page, "r");
        QVERIFY(rect);
        const SVGTransformList* list = rect->transform().get();
        int code = 0;
        rect->setAttribute(DOM::DOMString("transform"), DOM::DOMString(text), code);
        // Refilled in place: holders of the list see the change.
        QCOMPARE(rect->transform().get(), list);
        QTEST(int(list->itemCount()), "items");
        QTEST(rect->ownTransform().transformPoint(QPointF(1, 1)), "mapped");
        QVERIFY(SVGTransformable::ownsAttribute(SVGNames::transformAttr));
        QVERIFY(rect->ownsAttribute(SVGNames::transformAttr));
        QVERIFY(rect->ownsAttribute(SVGNames::fillAttr));
        QVERIFY(!rect->ownsAttribute(SVGNames::onactivateAttr));
    }

    // The own transform first, then the parent chain's; an outermost svg adds nothing.
    void currentMatrixFollowsTheParents()
    {
        SVGPage page(drawing(QStringLiteral("<g id='g' transform='scale(2)'><rect id='r' transform='translate(5,0)'/>"
                                            "</g><rect id='top' transform='translate(1,2)'/>")));
        auto* rect = shape<SVGRectElement>(page, "r");
        QVERIFY(rect);
        QCOMPARE(rect->currentMatrix().transformPoint(QPointF(1, 1)), QPointF(12, 2));
        QCOMPARE(rect->screenMatrix().transformPoint(QPointF(1, 1)), QPointF(12, 2));
        QCOMPARE(rect->boundingBox(), FloatRect());
        QVERIFY(shape<SVGGElement>(page, "g")->shapePath().isEmpty());
        QCOMPARE(shape<SVGRectElement>(page, "top")->currentMatrix().transformPoint(QPointF(0, 0)), QPointF(1, 2));
        // Under an element that is not locatable only the own transform counts.
        int code = 0;
        DOM::ElementImpl* detached
            = page.document->createElementNS(DOM::DOMString(DOM::SVG_NAMESPACE), DOM::DOMString("rect"), &code);
        auto* alone = static_cast<SVGRectElement*>(detached);
        alone->ref();
        alone->setAttribute(DOM::DOMString("transform"), DOM::DOMString("translate(3)"), code);
        QCOMPARE(alone->currentMatrix(), alone->ownTransform());
        // The extra matrix applies after the list.
        alone->extraTransform()->scale(2, 2);
        QCOMPARE(alone->ownTransform().transformPoint(QPointF(1, 0)), QPointF(8, 0));
        alone->deref();
    }

    void shapePaths_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QSizeF>("radii");
        const QRectF square(0, 0, 10, 10);
        QTest::newRow("rect without attributes") << "<rect id='s'/>"
                                                 << "empty" << QRectF() << QSizeF();
        QTest::newRow("negative width") << "<rect id='s' width='-5' height='10'/>"
                                        << "empty" << QRectF() << QSizeF();
        QTest::newRow("plain rect") << "<rect id='s' x='1' y='2' width='10' height='10'/>"
                                    << "rect" << QRectF(1, 2, 10, 10) << QSizeF();
        QTest::newRow("rx alone") << "<rect id='s' width='10' height='10' rx='3'/>"
                                  << "rounded" << square << QSizeF(3, 3);
        QTest::newRow("ry alone") << "<rect id='s' width='10' height='10' ry='3'/>"
                                  << "rounded" << square << QSizeF(3, 3);
        QTest::newRow("ry limited by the height") << "<rect id='s' width='10' height='4' ry='3'/>"
                                                  << "rounded" << QRectF(0, 0, 10, 4) << QSizeF(3, 3);
        QTest::newRow("rx limited by the width") << "<rect id='s' width='10' height='10' rx='20' ry='1'/>"
                                                 << "rounded" << square << QSizeF(20, 1);
        QTest::newRow("unreadable rx is there, as 0") << "<rect id='s' width='10' height='10' rx='abc'/>"
                                                      << "rounded" << square << QSizeF(0, 0);
        // A negative radius counts as absent.
        QTest::newRow("negative rx alone") << "<rect id='s' width='10' height='10' rx='-2'/>"
                                           << "rect" << square << QSizeF();
        QTest::newRow("negative rx, ry given") << "<rect id='s' width='10' height='10' rx='-2' ry='4'/>"
                                               << "rounded" << square << QSizeF(4, 4);
        QTest::newRow("both negative") << "<rect id='s' width='10' height='10' rx='-2' ry='-1'/>"
                                       << "rect" << square << QSizeF();
        QTest::newRow("percent width in an svg") << "<rect id='s' width='50%' height='10'/>"
                                                 << "rect" << QRectF(0, 0, 100, 10) << QSizeF();
        // em and ex are the shape's own font size and x-height (half an em in the test font).
        QTest::newRow("rect in em of its own font")
            << "<rect id='s' style='font-size: 10px' x='1em' y='2em' width='8em' height='3em' rx='2em'/>"
            << "rounded" << QRectF(10, 20, 80, 30) << QSizeF(20, 20);
        QTest::newRow("em of an inherited font size")
            << "<g style='font-size: 4px'><rect id='s' width='10em' height='2.5em'/></g>"
            << "rect" << QRectF(0, 0, 40, 10) << QSizeF();
        QTest::newRow("em of a font size in em and percent")
            << "<g style='font-size: 10px'><g style='font-size: 0.5em'><rect id='s' style='font-size: 30%' "
               "width='10em' height='1em'/></g></g>"
            << "rect" << QRectF(0, 0, 15, 1.5) << QSizeF();
        QTest::newRow("circle in ex") << "<circle id='s' style='font: 20px Orvel Test' cx='2ex' cy='1em' r='3ex'/>"
                                      << "ellipse" << QRectF(20, 20, 0, 0) << QSizeF(30, 30);
        QTest::newRow("circle r 0") << "<circle id='s' r='0'/>"
                                    << "empty" << QRectF() << QSizeF();
        QTest::newRow("circle r -1") << "<circle id='s' r='-1'/>"
                                     << "empty" << QRectF() << QSizeF();
        QTest::newRow("circle") << "<circle id='s' cx='5' cy='6' r='2'/>"
                                << "ellipse" << QRectF(5, 6, 0, 0) << QSizeF(2, 2);
        QTest::newRow("ellipse without ry") << "<ellipse id='s' rx='5'/>"
                                            << "empty" << QRectF() << QSizeF();
        QTest::newRow("ellipse") << "<ellipse id='s' cx='1' rx='5' ry='2'/>"
                                 << "ellipse" << QRectF(1, 0, 0, 0) << QSizeF(5, 2);
        QTest::newRow("equal line ends") << "<line id='s' x1='3' y1='3' x2='3' y2='3'/>"
                                         << "empty" << QRectF() << QSizeF();
        QTest::newRow("only x2") << "<line id='s' x2='10'/>"
                                 << "line" << QRectF(0, 0, 10, 0) << QSizeF();
    }
    void shapePaths()
    {
        QFETCH(QString, markup);
        QFETCH(QString, expected);
        QFETCH(QRectF, rect);
        QFETCH(QSizeF, radii);
        SVGPage page(drawing(markup, QStringLiteral("width='200' height='100'")));
        auto* element = shape<SVGStyledTransformableElement>(page, "s");
        QVERIFY(element);
        const VectorPath path = element->shapePath();
        VectorPath want;
        if (expected == QLatin1String("rect"))
            want = VectorPath::makeRect(FloatRect(rect));
        else if (expected == QLatin1String("rounded"))
            want = VectorPath::makeRoundedRect(FloatRect(rect), FloatExtent(radii.width(), radii.height()));
        else if (expected == QLatin1String("ellipse"))
            want = VectorPath::makeEllipse(FloatPoint(rect.x(), rect.y()), radii.width(), radii.height());
        else if (expected == QLatin1String("line"))
            want = VectorPath::makeLine(FloatPoint(rect.x(), rect.y()), FloatPoint(rect.right(), rect.bottom()));
        QCOMPARE(path.isEmpty(), expected == QLatin1String("empty"));
        QCOMPARE(path.qpath(), want.qpath());
        // The clip form is the same outline.
        QCOMPARE(element->clipShapePath().qpath(), path.qpath());
    }

    void negativeSizesAreKept()
    {
        SVGPage page(drawing(QStringLiteral("<rect id='r' width='-5'/><circle id='c' r='-1'/>")));
        QCOMPARE(shape<SVGRectElement>(page, "r")->width().value(), -5.0f);
        QCOMPARE(shape<SVGCircleElement>(page, "c")->r().value(), -1.0f);
        // A removed length is 0 again; an attribute in another namespace is not the rect's.
        auto* rect = shape<SVGRectElement>(page, "r");
        int code = 0;
        rect->removeAttribute(DOM::DOMString("width"), code);
        QCOMPARE(rect->width().value(), 0.0f);
        rect->setAttributeNS(
            DOM::DOMString("http://example.org/n"), DOM::DOMString("n:width"), DOM::DOMString("7"), code);
        QCOMPARE(rect->width().value(), 0.0f);
    }

    void relativeLengths_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("relative");
        QTest::newRow("plain numbers") << "<rect id='s' width='10' height='2cm'/>" << false;
        QTest::newRow("percent width") << "<rect id='s' width='10%'/>" << true;
        QTest::newRow("em rx") << "<rect id='s' rx='1em'/>" << true;
        QTest::newRow("ex cy") << "<circle id='s' cy='2ex'/>" << true;
        QTest::newRow("line in px") << "<line id='s' x1='1px' x2='3in'/>" << false;
    }
    void relativeLengths()
    {
        QFETCH(QString, markup);
        SVGPage page(drawing(markup));
        QTEST(shape<SVGStyledElement>(page, "s")->usesRelativeLengths(), "relative");
    }

    // A change of an attribute the shape claims marks its renderer for layout; others do not.
    void layoutMarks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("marks");
        QTest::newRow("fill") << "fill" << true;
        QTest::newRow("transform") << "transform" << true;
        QTest::newRow("width") << "width" << true;
        QTest::newRow("requiredFeatures") << "requiredFeatures" << true;
        QTest::newRow("onclick") << "onclick" << false;
        QTest::newRow("unknown") << "data-x" << false;
    }
    void layoutMarks()
    {
        QFETCH(QString, name);
        TestSVGElement::boxes = true;
        TestSVGElement::install({DOM::SVG_SVG});
        DOM::DocumentImpl::registerSVGElementClass(DOM::SVG_RECT, &makeBoxedRect);
        {
            SVGPage page(drawing(QStringLiteral("<rect id='r' width='10' height='10'/>")));
            DOM::ElementImpl* rect = page.byId(QStringLiteral("r"));
            QVERIFY(rect->renderer());
            // Every mark cleared, so that only the change's own marks remain.
            for (orvel::RenderObject* o = page.document->renderer(); o; o = o->nextInTreeOrder()) {
                o->markNeedsLayout(false);
                o->markChildNeedsLayout(false);
            }
            QVERIFY(!rect->renderer()->needsLayout());
            int code = 0;
            rect->setAttribute(DOM::DOMString(name), DOM::DOMString("1"), code);
            QTEST(rect->renderer()->needsLayout(), "marks");
        }
        DOM::DocumentImpl::registerSVGElementClass(DOM::SVG_RECT, builtInSVGElementMakers().value(DOM::SVG_RECT));
        TestSVGElement::install({DOM::SVG_SVG}, false);
    }
};

QTEST_MAIN(SVGShapesTest)
#include "tst_svg_shapes.moc"
