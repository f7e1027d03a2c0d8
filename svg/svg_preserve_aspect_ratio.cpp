/*
 * Reads an alignment with its optional fit word from text, and turns the stored pair into the
 * matrix that places a viewBox in a viewport. Parsing works on a moving cursor, so the same code
 * serves a whole string and a value inside a longer text. The numeric order of the alignment
 * constants ties the two halves together: the parser composes a constant from an x and a y
 * placement, and fittingMatrix takes it apart again.
 */
#include "svg/svg_preserve_aspect_ratio.h"

#include "svg/svg_number_parser.h"

namespace Virel {

namespace {

// A prefix is enough: what follows the word is left for the caller to judge. Text that ends inside
// the word does not match.
bool matches(const QChar* cursor, const QChar* end, const char* word)
{
    for (; *word; ++word, ++cursor) {
        if (cursor >= end || cursor->unicode() != ushort(*word))
            return false;
    }
    return true;
}

// 0 min, 1 mid, 2 max; -1 for anything else.
int placement(const QChar* cursor)
{
    if (cursor[0].unicode() != 'M')
        return -1;
    const ushort a = cursor[1].unicode();
    const ushort b = cursor[2].unicode();
    if (a == 'i' && b == 'n')
        return 0;
    if (a == 'i' && b == 'd')
        return 1;
    if (a == 'a' && b == 'x')
        return 2;
    return -1;
}

bool readAlignment(const QChar*& cursor, const QChar* end, unsigned short& alignment)
{
    if (!skipSVGSpaces(cursor, end))
        return false;
    if (cursor->unicode() == 'n') {
        if (!matches(cursor, end, "none"))
            return false;
        cursor += 4;
        alignment = SVGPreserveAspectRatio::None;
        return true;
    }
    // Both keywords parts take four characters, as in "xMid" and "YMax". The length is tested
    // before cursor[4] is read, and it also covers placement, which reads three characters without
    // a check of its own.
    if (cursor->unicode() != 'x' || end - cursor < 8 || cursor[4].unicode() != 'Y')
        return false;
    const int x = placement(cursor + 1);
    const int y = placement(cursor + 5);
    if (x < 0 || y < 0)
        return false;
    cursor += 8;
    // The constants run through x first, then y: xMaxYMid has x 2 and y 1, so 2 + 2 + 3 * 1 = 7.
    alignment = static_cast<unsigned short>(SVGPreserveAspectRatio::XMinYMin + x + 3 * y);
    return true;
}

} // namespace

bool SVGPreserveAspectRatio::readFrom(const QChar*& cursor, const QChar* end, bool validate)
{
    unsigned short alignment = Unknown;
    unsigned short fitMode = Meet;
    bool read = readAlignment(cursor, end, alignment);
    if (read) {
        // The fit word is optional; without it the mode is meet.
        const QChar* afterAlignment = cursor;
        // The cursor must have moved, so "xMidYMidslice" is not taken as a fit word; with validate
        // the leftover text then makes the read fail.
        if (skipSVGSpaces(cursor, end) && cursor != afterAlignment) {
            if (matches(cursor, end, "meet")) {
                cursor += 4;
            } else if (matches(cursor, end, "slice")) {
                cursor += 5;
                fitMode = Slice;
            }
        }
        skipSVGSpaces(cursor, end);
        read = cursor == end || !validate;
    }
    // A bad text gives the default rather than stretching the content without keeping its ratio.
    m_alignment = read ? alignment : static_cast<unsigned short>(XMidYMid);
    m_fitMode = read ? fitMode : static_cast<unsigned short>(Meet);
    return read;
}

bool SVGPreserveAspectRatio::readFrom(const DOM::DOMString& text, bool validate)
{
    const QChar* cursor = text.unicode();
    return readFrom(cursor, cursor + text.length(), validate);
}

AffineMatrix SVGPreserveAspectRatio::fittingMatrix(
    double x0, double y0, double w, double h, double, double, double viewWidth, double viewHeight) const
{
    AffineMatrix matrix;
    // Parsing never stores Unknown, as a successful read has set a real alignment; it can come in
    // through setAlignment.
    if (m_alignment == Unknown)
        return matrix;
    double sx = 0;
    double sy = 0;
    double tx = -x0;
    double ty = -y0;
    if (m_alignment == None) {
        sx = viewWidth / w;
        sy = viewHeight / h;
    } else {
        const double ratio = w / h;
        const double viewRatio = viewWidth / viewHeight;
        // True when the height sets the scale and the spare room lies along x. A 100 by 100 box in
        // a 200 by 100 viewport with meet has ratio 1 against 2, so the scale is 1. The extra is
        // 100 - 200 = -100, and xMid moves the content by 50.
        const bool followsHeight
            = (ratio < viewRatio && m_fitMode == Meet) || (ratio >= viewRatio && m_fitMode == Slice);
        const int index = m_alignment - XMinYMin;
        const int xPlacement = index % 3;
        const int yPlacement = index / 3;
        if (followsHeight) {
            sx = sy = viewHeight / h;
            const double extra = w - h * viewWidth / viewHeight;
            tx = -x0 - extra / 2 * xPlacement;
        } else {
            sx = sy = viewWidth / w;
            const double extra = h - w * viewHeight / viewWidth;
            ty = -y0 - extra / 2 * yPlacement;
        }
    }
    matrix.scale(sx, sy).translate(tx, ty);
    return matrix;
}

} // namespace Virel
