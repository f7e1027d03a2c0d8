/*
 * Checks the reading of transform lists and angles from text, and the arithmetic done on the
 * results. Transform text goes through SVGTransformable into a reference-counted SVGTransformList,
 * whose items are then multiplied into one matrix or collapsed into one item. Reading can fail and
 * still leave items behind, so the tests look at the return value and the list separately. Angles
 * keep a value together with its unit, and conversions must change both without turning the angle.
 */
#include "svg/svg_transform.h"

#include <QtTest>

using namespace Virel;

// QTest::addColumn() and QFETCH store the matrix in a QVariant-like slot, which needs its
// metatype. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Virel::AffineMatrix)

namespace {

// Sines and cosines are not exact: the cosine of 90 degrees comes out near 6e-17 and not 0. The
// offsets e and f get a wider tolerance since they are products with coordinates and can be
// larger.
bool near(const AffineMatrix& a, const AffineMatrix& b)
{
    return qAbs(a.a() - b.a()) < 1e-6 && qAbs(a.b() - b.b()) < 1e-6 && qAbs(a.c() - b.c()) < 1e-6
        && qAbs(a.d() - b.d()) < 1e-6 && qAbs(a.e() - b.e()) < 1e-5 && qAbs(a.f() - b.f()) < 1e-5;
}

QString describe(const AffineMatrix& m)
{
    return QStringLiteral("(%1 %2 %3 %4 %5 %6)").arg(m.a()).arg(m.b()).arg(m.c()).arg(m.d()).arg(m.e()).arg(m.f());
}

} // namespace

class SVGTransformsTest : public QObject {
    Q_OBJECT
private slots:
    void readTransformList_data();
    void readTransformList();
    void combinedTransformAppliesTheLastItemFirst();
    void collapseEmptyList();
    void readerStopsAtTheCallersEnd();
    void angles_data();
    void angles();
    void angleConversion();
};

// The items and combined columns describe what is left in the list after the call, also in rows
// where reading fails.
void SVGTransformsTest::readTransformList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("firstKind");
    QTest::addColumn<AffineMatrix>("combined");
    const AffineMatrix identity;
    // An empty text is a valid list without items, but white space alone is an error.
    QTest::newRow("empty") << "" << true << 0 << 0 << identity;
    QTest::newRow("white space only") << "   " << false << 0 << 0 << identity;
    QTest::newRow("translate one value") << "translate(10)" << true << 1 << int(SVGTransform::Translate)
                                         << AffineMatrix(1, 0, 0, 1, 10, 0);
    QTest::newRow("scale one value") << "scale(2)" << true << 1 << int(SVGTransform::Scale)
                                     << AffineMatrix(2, 0, 0, 2, 0, 0);
    QTest::newRow("rotate about origin") << "rotate(90)" << true << 1 << int(SVGTransform::Rotate)
                                         << AffineMatrix(0, 1, -1, 0, 0, 0);
    // Turning about (10, 20) means moving there, rotating and moving back. At 90 degrees the
    // offset is 10 + 20 = 30 across and 20 - 10 = 10 down.
    QTest::newRow("rotate about centre") << "rotate(90 10 20)" << true << 1 << int(SVGTransform::Rotate)
                                         << AffineMatrix(0, 1, -1, 0, 30, 10);
    // A rotation takes one value or three. An angle with half a centre is refused, whichever
    // separator is used.
    QTest::newRow("rotate two values") << "rotate(45,10)" << false << 0 << 0 << identity;
    QTest::newRow("rotate two values spaced") << "rotate(45 10)" << false << 0 << 0 << identity;
    QTest::newRow("comma before parenthesis") << "translate(10,)" << false << 0 << 0 << identity;
    QTest::newRow("matrix five values") << "matrix(1 0 0 1 5)" << false << 0 << 0 << identity;
    QTest::newRow("matrix six values") << "matrix(1,0,0,1,5,6)" << true << 1 << int(SVGTransform::Matrix)
                                       << AffineMatrix(1, 0, 0, 1, 5, 6);
    // The scale acts before the translation, so the offset stays (1, 2) and does not become (3,
    // 6).
    QTest::newRow("space separated") << "translate(1,2) scale(3)" << true << 2 << int(SVGTransform::Translate)
                                     << AffineMatrix(3, 0, 0, 3, 1, 2);
    QTest::newRow("comma separated") << "translate(1,2),scale(3)" << true << 2 << int(SVGTransform::Translate)
                                     << AffineMatrix(3, 0, 0, 3, 1, 2);
    // The closing parenthesis is separator enough. The entries are 2 times the sine or cosine of
    // 45 degrees, about 1.41421356.
    QTest::newRow("nothing between") << "scale(2)rotate(45)" << true << 2 << int(SVGTransform::Scale)
                                     << AffineMatrix(1.41421356, 1.41421356, -1.41421356, 1.41421356, 0, 0);
    // A comma promises another item, so the text fails at its end, yet the translation read before
    // it stays in the list.
    QTest::newRow("trailing comma keeps the item")
        << "translate(1,2)," << false << 1 << int(SVGTransform::Translate) << AffineMatrix(1, 0, 0, 1, 1, 2);
    QTest::newRow("double comma") << "translate(1,2),,scale(3)" << false << 1 << int(SVGTransform::Translate)
                                  << AffineMatrix(1, 0, 0, 1, 1, 2);
    QTest::newRow("keywords are case-sensitive") << "Scale(2)" << false << 0 << 0 << identity;
    QTest::newRow("scaleX") << "scaleX(2)" << false << 0 << 0 << identity;
    QTest::newRow("space before parenthesis")
        << "translate (1 2)" << true << 1 << int(SVGTransform::Translate) << AffineMatrix(1, 0, 0, 1, 1, 2);
    QTest::newRow("skewX extra value") << "skewX(45 1)" << false << 0 << 0 << identity;
    QTest::newRow("skewY") << "skewY(45)" << true << 1 << int(SVGTransform::SkewY) << AffineMatrix(1, 1, 0, 1, 0, 0);
    // A minus sign begins a new number, so this reads as 1 and -2 without a separator.
    QTest::newRow("minus separates") << "translate(1-2)" << true << 1 << int(SVGTransform::Translate)
                                     << AffineMatrix(1, 0, 0, 1, 1, -2);
    // 1e39 is beyond the largest float, about 3.4e38, and makes the whole item fail instead of
    // giving an infinite scale.
    QTest::newRow("overflowing number") << "scale(1e39)" << false << 0 << 0 << identity;
}

void SVGTransformsTest::readTransformList()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, items);
    QFETCH(AffineMatrix, combined);
    VirelBase::RefPtr<SVGTransformList> list(new SVGTransformList);
    QCOMPARE(SVGTransformable::readTransformList(list.get(), DOM::DOMString(text)), ok);
    QCOMPARE(int(list->itemCount()), items);
    // Rows without items hold a mere filler in firstKind, and there is no first item to compare it
    // with.
    if (items)
        QTEST(list->valueAt(0).kind(), "firstKind");
    const AffineMatrix result = list->combinedTransform().matrixValue();
    QVERIFY2(near(result, combined), qPrintable(describe(result)));
}

void SVGTransformsTest::combinedTransformAppliesTheLastItemFirst()
{
    VirelBase::RefPtr<SVGTransformList> list(new SVGTransformList);
    QVERIFY(SVGTransformable::readTransformList(list.get(), DOM::DOMString("translate(10,0) scale(2)")));
    const SVGTransform combined = list->combinedTransform();
    QCOMPARE(combined.kind(), int(SVGTransform::Matrix));
    // Scaling (1, 1) gives (2, 2), and moving that by 10 gives (12, 2). In the opposite order the
    // result would be (22, 2).
    QCOMPARE(combined.matrixValue().transformPoint(FloatPoint(1, 1)), FloatPoint(12, 2));
    QCOMPARE(list->valueAt(1).scaleFactors(), FloatExtent(2, 2));
    QCOMPARE(list->valueAt(0).translation(), FloatPoint(10, 0));

    SVGTransform rotation;
    rotation.assignRotation(90, 10, 20);
    QCOMPARE(rotation.rotationCentre(), FloatPoint(10, 20));
    QCOMPARE(rotation.angleInDegrees(), 90.0f);
    // Assigning another kind must clear what the rotation stored; otherwise the old angle and
    // centre would still be reported for a scale.
    rotation.assignScale(3, 4);
    QCOMPARE(rotation.rotationCentre(), FloatPoint(0, 0));
    QCOMPARE(rotation.angleInDegrees(), 0.0f);
}

void SVGTransformsTest::collapseEmptyList()
{
    VirelBase::RefPtr<SVGTransformList> list(new SVGTransformList);
    // Collapsing has to return an item even when there is nothing to multiply, so the list gains
    // one of kind Unknown with the identity matrix.
    const SVGTransform collapsed = list->collapseToSingleTransform();
    QCOMPARE(list->itemCount(), 1u);
    QCOMPARE(list->valueAt(0).kind(), int(SVGTransform::Unknown));
    QVERIFY(collapsed.matrixValue().isIdentity());

    // The item left by the first collapse is the identity, so it cannot alter the product checked
    // below.
    QVERIFY(SVGTransformable::readTransformList(list.get(), DOM::DOMString("translate(5) scale(2)")));
    list->collapseToSingleTransform();
    QCOMPARE(list->itemCount(), 1u);
    QCOMPARE(list->valueAt(0).matrixValue(), AffineMatrix(2, 0, 0, 2, 5, 0));
}

// An svgView() fragment reads a list in the middle of its text and goes on at the cursor.
void SVGTransformsTest::readerStopsAtTheCallersEnd()
{
    const QString text = QStringLiteral("scale(2) rotate(90))");
    const QChar* cursor = text.unicode();
    VirelBase::RefPtr<SVGTransformList> list(new SVGTransformList);
    // The result is false because text remains after the second item. The caller relies on the
    // kept items and on the cursor, which must rest on the parenthesis that closes its own form.
    QVERIFY(!SVGTransformable::readTransformList(list.get(), cursor, cursor + text.size()));
    QCOMPARE(list->itemCount(), 2u);
    QCOMPARE(*cursor, QLatin1Char(')'));
    float values[6] = {};
    const QString arguments = QStringLiteral(" ( 1 , 2 3 ) ");
    cursor = arguments.unicode();
    // One value is required and two more are optional. All three are read here, through white
    // space around the parentheses and with mixed separators.
    QCOMPARE(SVGTransformable::readArgumentList(cursor, cursor + arguments.size(), values, 1, 2), 3);
    QCOMPARE(values[2], 3.0f);
    SVGTransform untouched;
    // Reading moves the cursor, so it is set back to the start before the same text is used again.
    cursor = arguments.unicode();
    QVERIFY(!SVGTransformable::readOneTransform(SVGTransform::Unknown, cursor, cursor + arguments.size(), untouched));
}

void SVGTransformsTest::angles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("specified");
    QTest::addColumn<float>("degrees");
    QTest::newRow("radians") << "0.5rad" << int(SVGAngle::Radians) << 0.5f << 28.647890f;
    // "grad" also ends in "rad", so the longer suffix has to be matched first. Taken as radians,
    // 100 would be about 5730 degrees instead of 90.
    QTest::newRow("gradians before radians") << "100grad" << int(SVGAngle::Gradians) << 100.0f << 90.0f;
    QTest::newRow("degrees") << "45deg" << int(SVGAngle::Degrees) << 45.0f << 45.0f;
    QTest::newRow("plain number") << "30" << int(SVGAngle::Unspecified) << 30.0f << 30.0f;
    QTest::newRow("not an angle") << "abc" << int(SVGAngle::Unspecified) << 0.0f << 0.0f;
    // The unit comes from the suffix even where no number precedes it; the value is then 0.
    QTest::newRow("suffix without number") << "xdeg" << int(SVGAngle::Degrees) << 0.0f << 0.0f;
}

void SVGTransformsTest::angles()
{
    QFETCH(QString, text);
    QFETCH(float, degrees);
    VirelBase::RefPtr<SVGAngle> angle(new SVGAngle);
    angle->setText(DOM::DOMString(text));
    QTEST(angle->unit(), "unit");
    QTEST(angle->specifiedValue(), "specified");
    QVERIFY2(qAbs(angle->degrees() - degrees) < 1e-3f, qPrintable(QString::number(angle->degrees())));
}

void SVGTransformsTest::angleConversion()
{
    VirelBase::RefPtr<SVGAngle> angle(new SVGAngle);
    angle->assignSpecified(SVGAngle::Degrees, 180);
    angle->convertUnit(SVGAngle::Radians);
    QCOMPARE(angle->specifiedValue(), 3.1415927f);
    QCOMPARE(angle->degrees(), 180.0f);
    // The expected text is built with the same number formatting, so the test fixes the suffix and
    // the value but not the count of digits.
    QCOMPARE(angle->text().string(), QStringLiteral("%1rad").arg(DOM::DOMString::number(3.1415927f).string()));
    angle->convertUnit(SVGAngle::Gradians);
    QVERIFY(qAbs(angle->specifiedValue() - 200.0f) < 1e-4f);
    // Setting degrees keeps the unit, so the object now holds about 11.11 gradians.
    angle->setDegrees(10);
    QCOMPARE(angle->unit(), int(SVGAngle::Gradians));
    // The new value is read in the current unit: 400 gradians are a full turn, reported as 360
    // degrees and not wrapped to 0.
    angle->setSpecifiedValue(400);
    QCOMPARE(angle->degrees(), 360.0f);
}

QTEST_GUILESS_MAIN(SVGTransformsTest)
#include "tst_svg_transforms.moc"
