/*
 * Pins down the conventions of AffineMatrix that callers depend on: the order in which operations
 * combine, the tolerance of the identity test, the inverse of a singular matrix and angles in
 * degrees. Each test builds its own matrices, so they can run in any order.
 */
#include "svg/affine_matrix.h"

#include <QtTest>

using Virel::AffineMatrix;

// Lets the matrix travel through the test data table, which stores its values as QVariant.
Q_DECLARE_METATYPE(Virel::AffineMatrix)

class AffineMatrixTest : public QObject {
    Q_OBJECT
private slots:
    void composingAppliesInLocalCoordinates();
    void productMapsLeftThenRight();
    // Qt Test pairs this with identityAndInverse() by name and runs that once for each row.
    void identityAndInverse_data();
    void identityAndInverse();
    void skewUsesDegrees();
};

// Each new operation applies before the existing ones: translate then scale maps (1, 1) to
// (1 * 2 + 10, 1 * 3 + 20).
void AffineMatrixTest::composingAppliesInLocalCoordinates()
{
    AffineMatrix m;
    m.translate(10, 20).scale(2, 3);
    double x = 0;
    double y = 0;
    m.transformPoint(1, 1, x, y);
    QCOMPARE(x, 12.0);
    QCOMPARE(y, 23.0);
    // Clears the horizontal offset alone: the point's x falls from 12 to 2 and its y stays 23.
    m.setE(0);
    QCOMPARE(m.a(), 2.0);
    QCOMPARE(m.f(), 20.0);
    QCOMPARE(m.transformPoint(QPointF(1, 1)), QPointF(2, 23));
}

// A child's absolute transform is its own times its parent's: its offset first, then the parent's.
void AffineMatrixTest::productMapsLeftThenRight()
{
    const AffineMatrix own(1, 0, 0, 1, 5, 7);
    const AffineMatrix parent(2, 0, 0, 2, 100, 0);
    const QPointF p = (own * parent).transformPoint(QPointF(1, 1));
    // The point goes to (6, 8) and then to (112, 16). The opposite order would give (107, 9).
    QCOMPARE(p, QPointF((1 + 5) * 2 + 100, (1 + 7) * 2));
    AffineMatrix inPlace = own;
    inPlace.multiply(parent);
    QCOMPARE(inPlace, own * parent);
    QCOMPARE(AffineMatrix(1, 0, 0, 1, 0, 0).transformRect(QRectF(0, 0, 2, 2)), QRectF(0, 0, 2, 2));
    // Only the size is compared, since the turn also moves the rectangle off the origin.
    QCOMPARE(AffineMatrix().rotate(90).transformRect(QRectF(0, 0, 2, 1)).size(), QSizeF(1, 2));
}

void AffineMatrixTest::identityAndInverse_data()
{
    QTest::addColumn<AffineMatrix>("matrix");
    QTest::addColumn<bool>("identity");
    QTest::addColumn<bool>("invertible");
    QTest::newRow("default") << AffineMatrix() << true << true;
    // This row and the next lie on either side of the tolerance, which covers the offsets as well
    // as the scale.
    QTest::newRow("within 1e-12") << AffineMatrix(1 + 1e-13, 0, 0, 1, 1e-13, 0) << true << true;
    QTest::newRow("beyond 1e-12") << AffineMatrix(1, 0, 0, 1, 2e-12, 0) << false << true;
    QTest::newRow("scale(0, 1)") << AffineMatrix(0, 0, 0, 1, 0, 0) << false << false;
    QTest::newRow("translation") << AffineMatrix(1, 0, 0, 1, 3, 0) << false << true;
    // No entry but the offsets is zero, yet the determinant is 1 * 4 - 2 * 2 = 0.
    QTest::newRow("singular") << AffineMatrix(1, 2, 2, 4, 0, 0) << false << false;
}

void AffineMatrixTest::identityAndInverse()
{
    QFETCH(AffineMatrix, matrix);
    QFETCH(bool, identity);
    QFETCH(bool, invertible);
    QCOMPARE(matrix.isIdentity(), identity);
    QCOMPARE(matrix.isInvertible(), invertible);
    // The product is held to the identity within the tolerance, as rounding may leave it inexact.
    // A matrix that cannot be inverted must answer with the identity.
    if (invertible)
        QVERIFY((matrix * matrix.inverse()).isIdentity());
    else
        QVERIFY(matrix.inverse().isIdentity());
}

void AffineMatrixTest::skewUsesDegrees()
{
    AffineMatrix m;
    m.skewX(45);
    double x = 0;
    double y = 0;
    m.transformPoint(0, 1, x, y);
    // The tangent of 45 degrees may be rounded, so x gets a tolerance; y is not touched by the
    // skew and must be exact. Taken as radians, 45 would give about 1.62.
    QVERIFY(qAbs(x - 1.0) < 1e-12);
    QCOMPARE(y, 1.0);
    AffineMatrix mirrored;
    mirrored.mirrorHorizontally();
    QCOMPARE(mirrored.a(), -1.0);
    // The direction (0, 1) is a quarter turn, whose sine of 1 lands in b.
    QVERIFY(qAbs(AffineMatrix().rotateTowards(0, 1).b() - 1.0) < 1e-12);
}

QTEST_GUILESS_MAIN(AffineMatrixTest)
#include "tst_affine_matrix.moc"
