#ifndef ORVEL_SVG_AFFINE_MATRIX_H
#define ORVEL_SVG_AFFINE_MATRIX_H

#include "svg/float_geometry.h"

#include <QMatrix>
#include <QRectF>

namespace Virel {

// A 2-D affine transform over Qt's matrix: x' = a·x + c·y + e, y' = b·x + d·y + f. Composing
// operations apply before the existing ones (in local coordinates), as Qt's do, and return the
// matrix so that calls chain.
class AffineMatrix {
public:
    AffineMatrix() = default;
    AffineMatrix(double a, double b, double c, double d, double e, double f)
        : m_matrix(a, b, c, d, e, f)
    {
    }
    explicit AffineMatrix(const QMatrix& matrix)
        : m_matrix(matrix)
    {
    }

    double a() const { return m_matrix.m11(); }
    double b() const { return m_matrix.m12(); }
    double c() const { return m_matrix.m21(); }
    double d() const { return m_matrix.m22(); }
    double e() const { return m_matrix.dx(); }
    double f() const { return m_matrix.dy(); }
    void setA(double v) { m_matrix.setMatrix(v, b(), c(), d(), e(), f()); }
    void setB(double v) { m_matrix.setMatrix(a(), v, c(), d(), e(), f()); }
    void setC(double v) { m_matrix.setMatrix(a(), b(), v, d(), e(), f()); }
    void setD(double v) { m_matrix.setMatrix(a(), b(), c(), v, e(), f()); }
    void setE(double v) { m_matrix.setMatrix(a(), b(), c(), d(), v, f()); }
    void setF(double v) { m_matrix.setMatrix(a(), b(), c(), d(), e(), v); }

    void reset() { m_matrix.reset(); }
    AffineMatrix& scale(double s) { return scale(s, s); }
    AffineMatrix& scale(double sx, double sy);
    AffineMatrix& rotate(double degrees);
    AffineMatrix& rotateTowards(double x, double y);
    AffineMatrix& translate(double tx, double ty);
    AffineMatrix& mirrorHorizontally() { return scale(-1, 1); }
    AffineMatrix& mirrorVertically() { return scale(1, -1); }
    AffineMatrix& shear(double sh, double sv);
    AffineMatrix& skew(double angleX, double angleY);
    AffineMatrix& skewX(double angle) { return skew(angle, 0); }
    AffineMatrix& skewY(double angle) { return skew(0, angle); }
    AffineMatrix& multiply(const AffineMatrix& other);

    bool isIdentity() const;
    bool isInvertible() const { return a() * d() - b() * c() != 0; }
    // The identity when the matrix cannot be inverted.
    AffineMatrix inverse() const;

    void transformPoint(double x, double y, double& outX, double& outY) const { m_matrix.map(x, y, &outX, &outY); }
    QPointF transformPoint(const QPointF& point) const { return m_matrix.map(point); }
    QRectF transformRect(const QRectF& rect) const { return m_matrix.mapRect(rect); }
    // Computed in double, then narrowed.
    FloatPoint transformPoint(const FloatPoint& point) const { return FloatPoint(transformPoint(point.toQPointF())); }
    // The bounding rectangle of the mapped corners.
    FloatRect transformRect(const FloatRect& rect) const { return FloatRect(transformRect(rect.toQRectF())); }

    // Mapping through the product is mapping through the left operand, then the right one.
    AffineMatrix operator*(const AffineMatrix& other) const { return AffineMatrix(m_matrix * other.m_matrix); }
    bool operator==(const AffineMatrix& other) const { return m_matrix == other.m_matrix; }
    bool operator!=(const AffineMatrix& other) const { return !(*this == other); }

    const QMatrix& qmatrix() const { return m_matrix; }

private:
    QMatrix m_matrix;
};

} // namespace Virel

#endif
