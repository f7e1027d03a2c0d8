/*
 * Composes, tests and inverts 2-D transforms by delegating to the Qt matrix. Angles come in as
 * degrees; the composing operations change the matrix in place, while inverse returns a new one.
 */
#include "svg/affine_matrix.h"

#include <cmath>

namespace Virel {

namespace {
constexpr double identityTolerance = 1e-12;

double radians(double degrees)
{
    return degrees * M_PI / 180.0;
}
} // namespace

AffineMatrix& AffineMatrix::scale(double sx, double sy)
{
    m_matrix.scale(sx, sy);
    return *this;
}

AffineMatrix& AffineMatrix::rotate(double degrees)
{
    m_matrix.rotate(degrees);
    return *this;
}

AffineMatrix& AffineMatrix::rotateTowards(double x, double y)
{
    // The direction (0, 1) gives 90 degrees, and (0, 0) gives 0, so no rotation.
    return rotate(std::atan2(y, x) * 180.0 / M_PI);
}

AffineMatrix& AffineMatrix::translate(double tx, double ty)
{
    m_matrix.translate(tx, ty);
    return *this;
}

AffineMatrix& AffineMatrix::shear(double sh, double sv)
{
    m_matrix.shear(sh, sv);
    return *this;
}

AffineMatrix& AffineMatrix::skew(double angleX, double angleY)
{
    return shear(std::tan(radians(angleX)), std::tan(radians(angleY)));
}

AffineMatrix& AffineMatrix::multiply(const AffineMatrix& other)
{
    // Points pass through this matrix first and other second, whereas translate or scale puts its
    // new step first.
    m_matrix = m_matrix * other.m_matrix;
    return *this;
}

bool AffineMatrix::isIdentity() const
{
    // Tolerates rounding left by composed operations; a NaN entry fails its comparison.
    return std::fabs(a() - 1) <= identityTolerance && std::fabs(d() - 1) <= identityTolerance
        && std::fabs(b()) <= identityTolerance && std::fabs(c()) <= identityTolerance
        && std::fabs(e()) <= identityTolerance && std::fabs(f()) <= identityTolerance;
}

AffineMatrix AffineMatrix::inverse() const
{
    if (!isInvertible())
        return AffineMatrix();
    return AffineMatrix(m_matrix.inverted());
}

} // namespace Virel
