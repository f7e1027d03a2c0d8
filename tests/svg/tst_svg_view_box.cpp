/*
 * Checks how a viewBox is fitted into a viewport, and how the attributes and the svgView() form
 * that control this are read. The arithmetic is tested first on plain numbers, then through
 * SVGFitToViewBox, and the text readers follow with tables of good and bad input. SVGViewSpec
 * brings these parts together: one text can set its viewBox, aspect ratio, zoom mode, target and
 * transforms. Failed reads matter as much as good ones, since some fall back to defaults while
 * others keep what was read so far. The last test needs a real document, so elements are installed
 * before the tests and removed after them.
 */
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/name_id_table.h"
#include "settings/orvel_global.h"
#include "svg/svg_fit_to_view_box.h"
#include "svg/svg_names.h"
#include "svg/svg_preserve_aspect_ratio.h"
#include "svg/svg_view_spec.h"
#include "svg_fixture.h"

#include <QtTest>

using namespace Virel;

class SVGViewBoxTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        OrvelGlobal::ref();
        TestSVGElement::install({DOM::SVG_SVG, DOM::SVG_G});
    }
    void cleanupTestCase()
    {
        // Teardown runs in the reverse order of the setup: the installed elements go first, while
        // the global object is still held.
        TestSVGElement::install({DOM::SVG_SVG, DOM::SVG_G}, false);
        OrvelGlobal::deref();
    }
    void fittingMatrix_data();
    void fittingMatrix();
    void zeroSizedViewBoxIsTheIdentity();
    void preserveAspectRatioText_data();
    void preserveAspectRatioText();
    void viewBoxText_data();
    void viewBoxText();
    void zoomAndPan_data();
    void zoomAndPan();
    void viewSpec_data();
    void viewSpec();
    void viewSpecTextSetters();
};

void SVGViewBoxTest::fittingMatrix_data()
{
    QTest::addColumn<QRectF>("viewBox");
    QTest::addColumn<QSizeF>("view");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("fit");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    // These two sizes serve most rows. Filling the square takes a factor of 2 across and 4 down,
    // so meet uses 2 and slice uses 4.
    const QRectF wide(0, 0, 100, 50);
    const QSizeF square(200, 200);
    // With factor 2 the content is 200 by 100. The 100 left over below is halved by the Mid
    // alignment, which puts the origin at y 50.
    QTest::newRow("meet origin") << wide << square << int(SVGPreserveAspectRatio::XMidYMid)
                                 << int(SVGPreserveAspectRatio::Meet) << QPointF(0, 0) << QPointF(0, 50);
    QTest::newRow("meet far corner") << wide << square << int(SVGPreserveAspectRatio::XMidYMid)
                                     << int(SVGPreserveAspectRatio::Meet) << QPointF(100, 50) << QPointF(200, 150);
    // With factor 4 the content is 400 by 200. It is 200 too wide, and centring cuts off half of
    // that on the left, hence -100.
    QTest::newRow("slice") << wide << square << int(SVGPreserveAspectRatio::XMidYMid)
                           << int(SVGPreserveAspectRatio::Slice) << QPointF(0, 0) << QPointF(-100, 0);
    QTest::newRow("slice far corner") << wide << square << int(SVGPreserveAspectRatio::XMidYMid)
                                      << int(SVGPreserveAspectRatio::Slice) << QPointF(100, 50) << QPointF(300, 200);
    // Without an alignment each axis has its own factor, so the far corner (100, 50) lands exactly
    // on (200, 200) and the fit mode has no say.
    QTest::newRow("none") << wide << square << int(SVGPreserveAspectRatio::None) << int(SVGPreserveAspectRatio::Meet)
                          << QPointF(100, 50) << QPointF(200, 200);
    // The factors are 0.5 and 1, and meet takes 0.5. The viewBox origin has to be scaled as well
    // before it is subtracted, or (10, 20) would not land on the corner.
    QTest::newRow("xMinYMin offset viewBox")
        << QRectF(10, 20, 100, 100) << QSizeF(50, 100) << int(SVGPreserveAspectRatio::XMinYMin)
        << int(SVGPreserveAspectRatio::Meet) << QPointF(10, 20) << QPointF(0, 0);
    // Max puts the whole remainder before the content: 200 - 100 = 100.
    QTest::newRow("xMaxYMax meet") << wide << square << int(SVGPreserveAspectRatio::XMaxYMax)
                                   << int(SVGPreserveAspectRatio::Meet) << QPointF(0, 0) << QPointF(0, 100);
    // For slice the remainder is negative, 200 - 400, so the content begins 200 to the left of the
    // view and its right edge fits.
    QTest::newRow("xMaxYMid slice") << wide << square << int(SVGPreserveAspectRatio::XMaxYMid)
                                    << int(SVGPreserveAspectRatio::Slice) << QPointF(0, 0) << QPointF(-200, 0);
    // An unknown alignment gives the identity, so the point comes back unchanged in spite of the
    // different sizes.
    QTest::newRow("unknown alignment") << wide << square << int(SVGPreserveAspectRatio::Unknown)
                                       << int(SVGPreserveAspectRatio::Meet) << QPointF(7, 8) << QPointF(7, 8);
}

void SVGViewBoxTest::fittingMatrix()
{
    QFETCH(QRectF, viewBox);
    QFETCH(QSizeF, view);
    QFETCH(int, alignment);
    QFETCH(int, fit);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    VirelBase::RefPtr<SVGPreserveAspectRatio> ratio(new SVGPreserveAspectRatio);
    ratio->setAlignment(static_cast<unsigned short>(alignment));
    ratio->setFitMode(static_cast<unsigned short>(fit));
    // The first four numbers are the viewBox and the last four the viewport, which starts at 0, 0
    // here.
    const AffineMatrix m = ratio->fittingMatrix(
        viewBox.x(), viewBox.y(), viewBox.width(), viewBox.height(), 0, 0, view.width(), view.height());
    QCOMPARE(m.transformPoint(from), to);
}

namespace {
// SVGFitToViewBox needs its host element from a subclass. This one has none, so the fitting below
// must work without an element.
class Fitted : public SVGFitToViewBox {
public:
    SVGElement* hostElement() const override { return nullptr; }
};
} // namespace

void SVGViewBoxTest::zeroSizedViewBoxIsTheIdentity()
{
    Fitted fitted;
    QVERIFY(fitted.viewBoxTransform(300, 300).isIdentity());
    // A width of 0 would make the horizontal factor 300 / 0. With the alignment None each axis is
    // divided by itself, so the size check has to come before the division.
    fitted.setViewBoxBaseValue(FloatRect(5, 5, 0, 100));
    fitted.preserveAspectRatioBaseValue()->setAlignment(SVGPreserveAspectRatio::None);
    QVERIFY(fitted.viewBoxTransform(300, 300).isIdentity());
    // The same object must fit normally again once the box has an area; the identity was not
    // stored.
    fitted.setViewBoxBaseValue(FloatRect(0, 0, 100, 50));
    fitted.preserveAspectRatioBaseValue()->setAlignment(SVGPreserveAspectRatio::XMidYMid);
    QCOMPARE(fitted.viewBoxTransform(200, 200).transformPoint(QPointF(0, 0)), QPointF(0, 50));
}

void SVGViewBoxTest::preserveAspectRatioText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("fit");
    QTest::newRow("xMaxYMin") << "xMaxYMin" << true << int(SVGPreserveAspectRatio::XMaxYMin)
                              << int(SVGPreserveAspectRatio::Meet);
    QTest::newRow("slice") << "xMidYMid slice" << true << int(SVGPreserveAspectRatio::XMidYMid)
                           << int(SVGPreserveAspectRatio::Slice);
    // White space is allowed at both ends, and more than one space may stand before the fit word.
    QTest::newRow("meet") << " xMinYMax  meet " << true << int(SVGPreserveAspectRatio::XMinYMax)
                          << int(SVGPreserveAspectRatio::Meet);
    QTest::newRow("none") << "none" << true << int(SVGPreserveAspectRatio::None) << int(SVGPreserveAspectRatio::Meet);
    QTest::newRow("none slice") << "none slice" << true << int(SVGPreserveAspectRatio::None)
                                << int(SVGPreserveAspectRatio::Slice);
    // Errors give the default instead of stretching the content.
    QTest::newRow("lower case") << "xmidymid" << false << int(SVGPreserveAspectRatio::XMidYMid)
                                << int(SVGPreserveAspectRatio::Meet);
    QTest::newRow("unknown word") << "foo" << false << int(SVGPreserveAspectRatio::XMidYMid)
                                  << int(SVGPreserveAspectRatio::Meet);
    // The fit word must be set apart by white space. Ten letters run on after a valid alignment
    // spoil the whole text, not just the ending.
    QTest::newRow("fit word glued on") << "xMinYMinslice" << false << int(SVGPreserveAspectRatio::XMidYMid)
                                       << int(SVGPreserveAspectRatio::Meet);
    QTest::newRow("bad fit word") << "xMinYMin cut" << false << int(SVGPreserveAspectRatio::XMidYMid)
                                  << int(SVGPreserveAspectRatio::Meet);
    // This is one letter short of an alignment keyword, so a reader comparing a fixed length must
    // first check that enough text is left.
    QTest::newRow("short") << "xMinYMi" << false << int(SVGPreserveAspectRatio::XMidYMid)
                           << int(SVGPreserveAspectRatio::Meet);
    QTest::newRow("empty") << "" << false << int(SVGPreserveAspectRatio::XMidYMid) << int(SVGPreserveAspectRatio::Meet);
}

void SVGViewBoxTest::preserveAspectRatioText()
{
    QFETCH(QString, text);
    VirelBase::RefPtr<SVGPreserveAspectRatio> ratio(new SVGPreserveAspectRatio);
    // The start values differ from the defaults, so a failed row passes only when the reader
    // really resets both the alignment and the fit.
    ratio->setAlignment(SVGPreserveAspectRatio::XMaxYMax);
    ratio->setFitMode(SVGPreserveAspectRatio::Slice);
    QTEST(ratio->readFrom(DOM::DOMString(text), true), "ok");
    QTEST(int(ratio->alignment()), "alignment");
    QTEST(int(ratio->fitMode()), "fit");
}

void SVGViewBoxTest::viewBoxText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QRectF>("box");
    QTest::newRow("spaces") << "0 0 100 50" << true << QRectF(0, 0, 100, 50);
    QTest::newRow("commas") << "0,0,100,100" << true << QRectF(0, 0, 100, 100);
    QTest::newRow("three numbers") << "0 0 100" << false << QRectF();
    QTest::newRow("five numbers") << "0 0 100 100 5" << false << QRectF();
    // A negative size is refused during validation, though the four numbers themselves can be
    // read.
    QTest::newRow("negative width") << "0 0 -1 10" << false << QRectF();
    QTest::newRow("negative height") << "0 0 1 -10" << false << QRectF();
    QTest::newRow("trailing white space") << " 1 2 3 4 \n" << true << QRectF(1, 2, 3, 4);
}

void SVGViewBoxTest::viewBoxText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QRectF, box);
    const QChar* cursor = text.unicode();
    // No row expects -1 in its box, so a number that the reader fails to store shows up in the
    // comparison.
    float x = -1;
    float y = -1;
    float w = -1;
    float h = -1;
    QCOMPARE(SVGFitToViewBox::readViewBox(cursor, cursor + text.size(), x, y, w, h, true), ok);
    if (ok)
        QCOMPARE(QRectF(x, y, w, h), box);
    // Without validation any prefix is accepted.
    cursor = text.unicode();
    // The earlier call moved the cursor, hence the reset. Here even "0 0 100" and a negative width
    // are accepted, which setters of partial text depend on.
    QVERIFY(SVGFitToViewBox::readViewBox(cursor, cursor + text.size(), x, y, w, h, false));
}

void SVGViewBoxTest::zoomAndPan_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::newRow("disable") << "disable" << int(SVGZoomAndPan::Disable);
    QTest::newRow("magnify") << "magnify" << int(SVGZoomAndPan::Magnify);
    // Only the first seven characters are compared, so the trailing "d" does no harm. A text
    // shorter than seven, as in the next row, can match neither word.
    QTest::newRow("seven units decide") << "disabled" << int(SVGZoomAndPan::Disable);
    QTest::newRow("short text") << "zoom" << int(SVGZoomAndPan::Unknown);
    QTest::newRow("case-sensitive") << "Disable" << int(SVGZoomAndPan::Unknown);
}

void SVGViewBoxTest::zoomAndPan()
{
    QFETCH(QString, text);
    SVGZoomAndPan zoom;
    // The mode starts as Unknown, so Disable or Magnify can come only from the text.
    zoom.setZoomAndPanMode(SVGZoomAndPan::Unknown);
    zoom.parseZoomAndPan(DOM::DOMString(text));
    QTEST(int(zoom.zoomAndPanMode()), "mode");
}

void SVGViewBoxTest::viewSpec_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QRectF>("viewBox");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("fit");
    QTest::addColumn<int>("transforms");
    // These are the values a fresh view holds, and rows that do not set an item expect them
    // unchanged.
    const int mid = SVGPreserveAspectRatio::XMidYMid;
    const int meet = SVGPreserveAspectRatio::Meet;
    const int magnify = SVGZoomAndPan::Magnify;
    QTest::newRow("viewBox") << "svgView(viewBox(0,0,10,10))" << true << QRectF(0, 0, 10, 10) << magnify << "" << mid
                             << meet << 0;
    // The missing last parenthesis makes the result false, but the box that was read completely
    // before it stays set.
    QTest::newRow("unclosed keeps what it read")
        << "svgView(viewBox(0,0,10,10)" << false << QRectF(0, 0, 10, 10) << magnify << "" << mid << meet << 0;
    // Semicolons separate the items, and each one goes to its own part of the view.
    QTest::newRow("three items") << "svgView(viewBox(0 0 10 10);zoomAndPan(disable);viewTarget(a))" << true
                                 << QRectF(0, 0, 10, 10) << int(SVGZoomAndPan::Disable) << "a" << mid << meet << 0;
    QTest::newRow("alignment") << "svgView(preserveAspectRatio(xMinYMax))" << true << QRectF() << magnify << ""
                               << int(SVGPreserveAspectRatio::XMinYMax) << meet << 0;
    QTest::newRow("alignment and fit") << "svgView(preserveAspectRatio(xMinYMax slice))" << true << QRectF() << magnify
                                       << "" << int(SVGPreserveAspectRatio::XMinYMax)
                                       << int(SVGPreserveAspectRatio::Slice) << 0;
    QTest::newRow("transform") << "svgView(transform(scale(2)))" << true << QRectF() << magnify << "" << mid << meet
                               << 1;
    QTest::newRow("unknown item") << "svgView(foo(1))" << false << QRectF() << magnify << "" << mid << meet << 0;
    QTest::newRow("case-sensitive item") << "svgView(viewbox(0 0 1 1))" << false << QRectF() << magnify << "" << mid
                                         << meet << 0;
    // A form without items is complete and leaves the defaults, while the next row fails because
    // nothing closes it.
    QTest::newRow("empty form") << "svgView()" << true << QRectF() << magnify << "" << mid << meet << 0;
    QTest::newRow("too short") << "svgView(" << false << QRectF() << magnify << "" << mid << meet << 0;
    // The target is taken over only once its closing parenthesis is found, so unlike the finished
    // viewBox above nothing is kept.
    QTest::newRow("unclosed target") << "svgView(viewTarget(a" << false << QRectF() << magnify << "" << mid << meet
                                     << 0;
    QTest::newRow("bad zoom") << "svgView(zoomAndPan(zoom))" << false << QRectF() << magnify << "" << mid << meet << 0;
}

void SVGViewBoxTest::viewSpec()
{
    QFETCH(QString, text);
    QFETCH(QRectF, viewBox);
    // Without a host element there is no document to search. The target's text is still stored,
    // but viewTargetElement() has to be null even in the row that names "a".
    SVGViewSpec view(nullptr);
    QTEST(view.readViewSpec(DOM::DOMString(text)), "ok");
    QCOMPARE(view.viewBoxBaseValue().toQRectF(), viewBox);
    QTEST(int(view.zoomAndPanMode()), "mode");
    QTEST(view.viewTargetText().string(), "target");
    QTEST(int(view.preserveAspectRatioBaseValue()->alignment()), "alignment");
    QTEST(int(view.preserveAspectRatioBaseValue()->fitMode()), "fit");
    QTEST(int(view.transformList()->itemCount()), "transforms");
    QVERIFY(!view.viewTargetElement());
}

void SVGViewBoxTest::viewSpecTextSetters()
{
    auto* document = new DOM::DocumentImpl;
    // A new document has no owner yet. This reference keeps it alive until the deref() at the end,
    // which also lets go of the tree below it.
    document->ref();
    int code = 0;
    auto* svg = static_cast<SVGElement*>(
        document->createElementNS(DOM::DOMString(DOM::SVG_NAMESPACE), DOM::DOMString("svg"), &code));
    // The cast above is valid only if the document makes SVG elements for this name, which rests
    // on the install() call in initTestCase().
    QVERIFY(svg->isSVGElement());
    document->appendChild(svg, code);
    DOM::ElementImpl* target
        = document->createElementNS(DOM::DOMString(DOM::SVG_NAMESPACE), DOM::DOMString("g"), &code);
    svg->appendChild(target, code);
    // The view finds its target by this id, so the group has to be in the document and carry the
    // id before viewTargetElement() is asked.
    target->setAttribute(DOM::DOMString("id"), DOM::DOMString("a"), code);
    {
        // The view lives in an inner block because it refers to the svg element and has to be gone
        // before the document is released.
        SVGViewSpec view(svg);
        QCOMPARE(view.hostElement(), svg);
        // The address is compared and not the text: the list must refer to the shared attribute
        // name itself.
        QCOMPARE(view.transformList()->attributeName(), &SVGNames::transformAttr);
        // Reading the form twice appends to the transform list.
        QVERIFY(view.readViewSpec(DOM::DOMString("svgView(transform(scale(2));viewTarget(a))")));
        QVERIFY(view.readViewSpec(DOM::DOMString("svgView(transform(scale(2)))")));
        QCOMPARE(view.transformList()->itemCount(), 2u);
        // The second form named no target, so the "a" from the first one is still in force and is
        // looked up in the host's document.
        QCOMPARE(view.viewTargetElement(), target);
        // The text setter replaces the list rather than stacking onto it.
        view.setTransformText(DOM::DOMString("translate(1 2) rotate(3)"));
        // The first call leaves two items and this one has to leave a single item; stacking would
        // give three or more.
        view.setTransformText(DOM::DOMString("translate(4 5)"));
        QCOMPARE(view.transformList()->itemCount(), 1u);
        QCOMPARE(view.transformList()->valueAt(0).translation(), FloatPoint(4, 5));
        // The setter takes an incomplete box: the three numbers are used and the missing height
        // becomes 0, which viewBoxTransform() treats as no box.
        view.setViewBoxText(DOM::DOMString("1 2 3"));
        QCOMPARE(view.viewBoxBaseValue(), FloatRect(1, 2, 3, 0));
        QVERIFY(view.setAspectRatioText(DOM::DOMString("xMaxYMax slice")));
        QCOMPARE(int(view.preserveAspectRatioBaseValue()->fitMode()), int(SVGPreserveAspectRatio::Slice));
        // One word too many spoils the whole text. The alignment falls back to the default and
        // does not stay at the xMaxYMax set just before.
        QVERIFY(!view.setAspectRatioText(DOM::DOMString("xMaxYMax slice x")));
        QCOMPARE(int(view.preserveAspectRatioBaseValue()->alignment()), int(SVGPreserveAspectRatio::XMidYMid));
    }
    document->deref();
}

QTEST_MAIN(SVGViewBoxTest)
#include "tst_svg_view_box.moc"
