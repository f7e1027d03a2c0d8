/*
 * Reads SVG path data in one forward pass and reports the commands through the virtual callbacks.
 * parse resets the call budget and hands over to parseCommands, whose loop reads the numbers of a
 * command, pays for the callback through spendCall, makes it, and then picks the next command.
 * Unnormalized data is passed on as written; normalized data becomes absolute moves, lines, cubics
 * and closes, with arcs split up by arcToCubics. An error or a spent budget ends the run with
 * false, but callbacks already made are not taken back.
 */
#include "svg/svg_path_parser.h"

#include "svg/svg_number_parser.h"

#include <cfloat>
#include <cmath>

namespace Virel {

namespace {

// Rounds to single precision, saturating: a coordinate beyond the float range becomes the largest
// float of its sign rather than an infinity no drawing path takes.
inline double single(double value)
{
    // NaN fails both range comparisons below and would otherwise reach the callbacks.
    if (std::isnan(value))
        return 0;
    // The range is tested before the cast because converting a double outside the float range is
    // undefined in C++; 1e39, for example, is replaced by FLT_MAX.
    if (value > double(FLT_MAX))
        return double(FLT_MAX);
    if (value < -double(FLT_MAX))
        return -double(FLT_MAX);
    return double(float(value));
}

// Tells a repeated set of numbers from a new command letter. A sign or a point counts, since
// "10-5" and ".5.5" run numbers together without a separator.
inline bool canStartNumber(QChar c)
{
    const ushort u = c.unicode();
    return u == '+' || u == '-' || u == '.' || (u >= '0' && u <= '9');
}

// An arc flag is the single character 0 or 1, so that minified data may run the flags and the
// next number together ("a40 40 0 1080 0" is flags 1 and 0, then x 80). A separator may follow it
// as it may follow a number; any other character is an error.
bool readFlag(const QChar*& cursor, const QChar* end, bool& flag)
{
    if (cursor >= end)
        return false;
    const ushort u = cursor->unicode();
    if (u != '0' && u != '1')
        return false;
    flag = u == '1';
    ++cursor;
    skipSeparator(cursor, end);
    return true;
}

bool readCoordinates(const QChar*& cursor, const QChar* end, double* values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!readCoordinate(cursor, end, values[i]))
            return false;
    }
    return true;
}

} // namespace

// Called before a callback is made, so m_calls never passes maxBuilderCalls. m_capped records the
// refusal for arcToCubics, which returns nothing and so cannot report it to its caller directly.
bool SVGPathParser::spendCall()
{
    if (m_calls >= maxBuilderCalls) {
        m_capped = true;
        return false;
    }
    ++m_calls;
    return true;
}

bool SVGPathParser::parse(const DOM::DOMString& text, bool normalize)
{
    m_calls = 0;
    m_capped = false;
    if (text.isEmpty())
        return false;
    const QChar* cursor = text.unicode();
    const QChar* end = cursor + text.length();
    return parseCommands(cursor, end, normalize);
}

bool SVGPathParser::parseCommands(const QChar*& cursor, const QChar* end, bool normalize)
{
    if (!skipSVGSpaces(cursor, end))
        return false;
    ushort command = cursor->unicode();
    // Path data must open with a move; anything else fails before a single callback.
    if (command != 'M' && command != 'm')
        return false;
    ++cursor;
    ushort lastCommand = ' ';
    // True while no sub-path has been opened since the start or the last close; moveTo is given it
    // to tell these cases from a move that leaves an open sub-path behind.
    bool closed = true;
    // Position, sub-path start and last control point are followed only when normalizing. They
    // stay in unrounded double and only the values sent go through single, so a long chain of
    // relative commands does not add up float rounding.
    double currentX = 0;
    double currentY = 0;
    double startX = 0;
    double startY = 0;
    double controlX = 0;
    double controlY = 0;
    double v[7];

    for (;;) {
        skipSVGSpaces(cursor, end);
        // Stops before more numbers are read once the budget is used up. Data whose last command
        // takes the final call still succeeds, because the end test at the bottom of the loop
        // comes first.
        if (m_calls >= maxBuilderCalls)
            return false;
        const bool relative = command >= 'a' && command <= 'z';
        const bool absolute = !relative;
        switch (command) {
        case 'M':
        case 'm':
            // The numbers are read before the call is paid for, so an incomplete command sends
            // nothing and costs nothing. The other commands keep this order.
            if (!readCoordinates(cursor, end, v, 2) || !spendCall())
                return false;
            if (normalize) {
                // The position starts at (0, 0), so an opening "m10 10" means the same as "M10
                // 10".
                currentX = relative ? currentX + v[0] : v[0];
                currentY = relative ? currentY + v[1] : v[1];
                startX = currentX;
                startY = currentY;
                moveTo(closed, true, single(currentX), single(currentY));
            } else {
                moveTo(closed, absolute, single(v[0]), single(v[1]));
            }
            closed = false;
            break;
        case 'L':
        case 'l':
            if (!readCoordinates(cursor, end, v, 2) || !spendCall())
                return false;
            if (normalize) {
                currentX = relative ? currentX + v[0] : v[0];
                currentY = relative ? currentY + v[1] : v[1];
                lineTo(true, single(currentX), single(currentY));
            } else {
                lineTo(absolute, single(v[0]), single(v[1]));
            }
            break;
        case 'H':
        case 'h':
            if (!readCoordinates(cursor, end, v, 1) || !spendCall())
                return false;
            // A normalized horizontal or vertical command becomes a full line that borrows the
            // other coordinate from the current point: at (10, 20), "h5" gives a line to (15, 20).
            if (normalize) {
                currentX = relative ? currentX + v[0] : v[0];
                lineTo(true, single(currentX), single(currentY));
            } else {
                lineToHorizontal(absolute, single(v[0]));
            }
            break;
        case 'V':
        case 'v':
            if (!readCoordinates(cursor, end, v, 1) || !spendCall())
                return false;
            if (normalize) {
                currentY = relative ? currentY + v[0] : v[0];
                lineTo(true, single(currentX), single(currentY));
            } else {
                lineToVertical(absolute, single(v[0]));
            }
            break;
        case 'C':
        case 'c':
            if (!readCoordinates(cursor, end, v, 6) || !spendCall())
                return false;
            if (normalize) {
                // All three points of a relative curve count from its start, so the offsets are
                // added before the current point changes.
                if (relative) {
                    for (int i = 0; i < 6; i += 2) {
                        v[i] += currentX;
                        v[i + 1] += currentY;
                    }
                }
                curveToCubic(true, single(v[0]), single(v[1]), single(v[2]), single(v[3]), single(v[4]), single(v[5]));
                controlX = v[2];
                controlY = v[3];
                currentX = v[4];
                currentY = v[5];
            } else {
                curveToCubic(
                    absolute, single(v[0]), single(v[1]), single(v[2]), single(v[3]), single(v[4]), single(v[5]));
            }
            break;
        case 'S':
        case 's':
            if (!readCoordinates(cursor, end, v, 4) || !spendCall())
                return false;
            if (normalize) {
                if (relative) {
                    for (int i = 0; i < 4; i += 2) {
                        v[i] += currentX;
                        v[i + 1] += currentY;
                    }
                }
                // The control pair is shared by cubics and quadratics, so it is mirrored only
                // after a command of the cubic family. Otherwise rx and ry equal the current point
                // and the first control point falls on it. With the current point at (10, 10) and
                // the last control at (8, 6), the mirrored one is (12, 14).
                const bool reflects
                    = lastCommand == 'C' || lastCommand == 'c' || lastCommand == 'S' || lastCommand == 's';
                const double rx = reflects ? controlX : currentX;
                const double ry = reflects ? controlY : currentY;
                curveToCubic(true, single(2 * currentX - rx), single(2 * currentY - ry), single(v[0]), single(v[1]),
                    single(v[2]), single(v[3]));
                controlX = v[0];
                controlY = v[1];
                currentX = v[2];
                currentY = v[3];
            } else {
                curveToCubicSmooth(absolute, single(v[0]), single(v[1]), single(v[2]), single(v[3]));
            }
            break;
        case 'Q':
        case 'q':
            if (!readCoordinates(cursor, end, v, 4) || !spendCall())
                return false;
            if (normalize) {
                if (relative) {
                    for (int i = 0; i < 4; i += 2) {
                        v[i] += currentX;
                        v[i + 1] += currentY;
                    }
                }
                // A quadratic equals the cubic whose control points lie two thirds of the way from
                // each end to its single control point. For x from 0 to 60 with control 30, they
                // are (0 + 60) / 3 = 20 and (60 + 60) / 3 = 40.
                const double third = 0.3333333333333333;
                curveToCubic(true, single((currentX + 2 * v[0]) * third), single((currentY + 2 * v[1]) * third),
                    single((v[2] + 2 * v[0]) * third), single((v[3] + 2 * v[1]) * third), single(v[2]), single(v[3]));
                // Keeps the quadratic's own control point, not the two cubic ones derived from it,
                // because a following T mirrors this one.
                controlX = v[0];
                controlY = v[1];
                currentX = v[2];
                currentY = v[3];
            } else {
                curveToQuadratic(absolute, single(v[0]), single(v[1]), single(v[2]), single(v[3]));
            }
            break;
        case 'T':
        case 't':
            if (!readCoordinates(cursor, end, v, 2) || !spendCall())
                return false;
            if (normalize) {
                if (relative) {
                    v[0] += currentX;
                    v[1] += currentY;
                }
                // Mirrors only after a quadratic. Continuing the numbers of Q, "T" to x 120
                // mirrors 30 about 60 into 90, and the cubic controls become 80 and 100.
                const bool reflects
                    = lastCommand == 'Q' || lastCommand == 'q' || lastCommand == 'T' || lastCommand == 't';
                const double qx = reflects ? 2 * currentX - controlX : currentX;
                const double qy = reflects ? 2 * currentY - controlY : currentY;
                const double third = 0.3333333333333333;
                curveToCubic(true, single((currentX + 2 * qx) * third), single((currentY + 2 * qy) * third),
                    single((v[0] + 2 * qx) * third), single((v[1] + 2 * qy) * third), single(v[0]), single(v[1]));
                // The mirrored point is stored as this curve's control, so a run of T commands
                // keeps reflecting from one to the next.
                controlX = qx;
                controlY = qy;
                currentX = v[0];
                currentY = v[1];
            } else {
                curveToQuadraticSmooth(absolute, single(v[0]), single(v[1]));
            }
            break;
        case 'A':
        case 'a': {
            bool largeArc = false;
            bool sweep = false;
            // Radii and angle go to v[0] to v[2] and the end point to v[3] and v[4]. No call is
            // paid for yet, since a normalized arc may take none, one or several.
            if (!readCoordinates(cursor, end, v, 3) || !readFlag(cursor, end, largeArc) || !readFlag(cursor, end, sweep)
                || !readCoordinates(cursor, end, v + 3, 2))
                return false;
            if (normalize) {
                arcToCubics(
                    relative, currentX, currentY, largeArc, sweep, v[2], v[3], v[4], std::fabs(v[0]), std::fabs(v[1]));
                // Set when the budget ran out inside the arc; the pieces sent before that remain.
                if (m_capped)
                    return false;
            } else {
                if (!spendCall())
                    return false;
                arcTo(largeArc, sweep, absolute, single(v[3]), single(v[4]), single(std::fabs(v[0])),
                    single(std::fabs(v[1])), single(v[2]));
            }
            break;
        }
        case 'Z':
        case 'z':
            if (!spendCall())
                return false;
            if (normalize) {
                // After a close, relative commands count from the sub-path start: "m10 10 l5 0 z
                // l0 5" ends at (10, 15).
                currentX = startX;
                currentY = startY;
            }
            closePath();
            closed = true;
            // Numbers never follow a close, so nothing else has skipped the white space after it.
            skipSVGSpaces(cursor, end);
            break;
        default:
            return false;
        }

        lastCommand = command;
        if (lastCommand != 'C' && lastCommand != 'c' && lastCommand != 'S' && lastCommand != 's' && lastCommand != 'Q'
            && lastCommand != 'q' && lastCommand != 'T' && lastCommand != 't') {
            // Any command that is not a curve with a control point drops the old one.
            controlX = currentX;
            controlY = currentY;
        }

        if (cursor == end)
            return true;
        // Numbers without a letter repeat the command, except that a move goes on as lines: "M0 0
        // 10 0 10 10" is one move and two lines. After a close they are an error.
        if (canStartNumber(*cursor)) {
            if (command == 'M')
                command = 'L';
            else if (command == 'm')
                command = 'l';
            else if (command == 'Z' || command == 'z')
                return false;
        } else {
            // Any other character is taken as a command; an unknown one ends in the default case
            // on the next round.
            command = cursor->unicode();
            ++cursor;
        }
    }
}

// Finds the arc's centre and angles in a space where the ellipse is a unit circle, cuts the sweep
// into pieces of about a quarter turn and maps their cubics back. currentX and currentY are
// references and must keep the start point until the geometry is done.
void SVGPathParser::arcToCubics(bool relative, double& currentX, double& currentY, bool largeArc, bool sweep,
    double angle, double x, double y, double r1, double r2)
{
    const double endX = relative ? currentX + x : x;
    const double endY = relative ? currentY + y : y;
    // An arc that ends where it starts draws nothing and uses no call.
    if (endX == currentX && endY == currentY)
        return;
    // An arc without a radius is the straight line to its end point, as a reader of the data
    // draws it; dropping it would leave the next segment starting from the wrong place.
    if (r1 == 0 || r2 == 0) {
        if (spendCall())
            lineTo(true, single(endX), single(endY));
        currentX = endX;
        currentY = endY;
        return;
    }
    const double phi = angle * 0.017453292519943295;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    // Half the vector from end to start; in the relative case the current point cancels out,
    // leaving -x / 2.
    const double dx = relative ? -x / 2 : (currentX - x) / 2;
    const double dy = relative ? -y / 2 : (currentY - y) / 2;
    const double x1p = cosPhi * dx + sinPhi * dy;
    const double y1p = -sinPhi * dx + cosPhi * dy;
    // Above 1 the radii are too small to reach both ends, so both grow by the same factor.
    // Unrotated radii of 10 with ends 40 apart horizontally give 400 / 100 = 4, hence radii of 20.
    // This has to precede the matrices below, which divide by the radii.
    const double lambda = (x1p * x1p) / (r1 * r1) + (y1p * y1p) / (r2 * r2);
    if (lambda > 1) {
        r1 *= std::sqrt(lambda);
        r2 *= std::sqrt(lambda);
    }
    const double a00 = cosPhi / r1;
    const double a01 = sinPhi / r1;
    const double a10 = -sinPhi / r2;
    const double a11 = cosPhi / r2;
    const double x0 = a00 * currentX + a01 * currentY;
    const double y0 = a10 * currentX + a11 * currentY;
    const double x1 = a00 * endX + a01 * endY;
    const double y1 = a10 * endX + a11 * endY;
    const double d = (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
    // In unit space, s times the chord is the distance from its midpoint to the centre. When the
    // chord is a diameter, d is 4 and the result 0; rounding may push it just below, and the
    // negated test also catches NaN before the square root.
    double sSquared = 1 / d - 0.25;
    if (!(sSquared >= 0))
        sSquared = 0;
    double s = std::sqrt(sSquared);
    // Two circles pass through both ends and the flags choose one. From (0, 0) to (1, 1), s is 0.5
    // and the centre is (0, 1) when the flags differ, (1, 0) when they are equal.
    if (largeArc == sweep)
        s = -s;
    const double xc = (x0 + x1) / 2 - s * (y1 - y0);
    const double yc = (y0 + y1) / 2 + s * (x1 - x0);
    const double theta0 = std::atan2(y0 - yc, x0 - xc);
    const double theta1 = std::atan2(y1 - yc, x1 - xc);
    double delta = theta1 - theta0;
    // Makes the sign of delta follow the sweep flag: from angle pi to pi / 2 the difference is -pi
    // / 2, which a positive sweep turns into 3 pi / 2.
    if (delta < 0 && sweep)
        delta += 2 * M_PI;
    else if (delta > 0 && !sweep)
        delta -= 2 * M_PI;
    // Non-finite geometry (radii or ends near the double range) gives no segment rather than an
    // unbounded count.
    const double pieces = std::ceil(std::fabs(delta) / 1.5717963267948964);
    // The divisor is slightly more than pi / 2, so an exact quarter turn stays one piece despite
    // rounding. A finite sweep of up to a full turn needs at most four.
    const int n = std::isfinite(pieces) && pieces <= 8 ? int(pieces) : 0;
    // The inverse of the a matrix: scales by the radii and rotates back into user space.
    const double b00 = cosPhi * r1;
    const double b01 = -sinPhi * r2;
    const double b10 = sinPhi * r1;
    const double b11 = cosPhi * r2;
    for (int i = 0; i < n; ++i) {
        const double alpha = theta0 + i * delta / n;
        const double beta = theta0 + (i + 1) * delta / n;
        const double h = (beta - alpha) / 2;
        // Length of the control arms along the tangents, equal to 4/3 tan(h / 2), or about 0.552
        // for a quarter turn. It takes the sign of the sweep, so the arms point the right way in
        // both directions.
        const double t = (8.0 / 3.0) * std::sin(h / 2) * std::sin(h / 2) / std::sin(h);
        const double p1u = xc + std::cos(alpha) - t * std::sin(alpha);
        const double p1v = yc + std::sin(alpha) + t * std::cos(alpha);
        const double p3u = xc + std::cos(beta);
        const double p3v = yc + std::sin(beta);
        const double p2u = p3u + t * std::sin(beta);
        const double p2v = p3v - t * std::cos(beta);
        if (!spendCall())
            break;
        curveToCubic(true, single(b00 * p1u + b01 * p1v), single(b10 * p1u + b11 * p1v), single(b00 * p2u + b01 * p2v),
            single(b10 * p2u + b11 * p2v), single(b00 * p3u + b01 * p3v), single(b10 * p3u + b11 * p3v));
    }
    // Takes the end point from the data, not from the last computed cubic, so trigonometric
    // rounding does not carry into the next command.
    currentX = endX;
    currentY = endY;
}

} // namespace Virel
