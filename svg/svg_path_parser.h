#ifndef ORVEL_SVG_SVG_PATH_PARSER_H
#define ORVEL_SVG_SVG_PATH_PARSER_H

#include "core/dom_string.h"

namespace Virel {

// The path-data grammar. parse() reads the text and calls the builder operations in text order;
// what the calls build is the builder's business. In normalize mode only moveTo, lineTo,
// curveToCubic and closePath are called, all with absolute coordinates. Every coordinate passed
// holds a value already rounded to single precision.
class SVGPathParser {
public:
    // Path data stops as at an error after this many builder calls: without a cap one attribute
    // of 50 MB would make millions of segments and a drawing path of hundreds of megabytes.
    static constexpr int maxBuilderCalls = 1000000;

    virtual ~SVGPathParser() = default;

    // True when the whole text was read without error; calls already made stay made.
    bool parse(const DOM::DOMString& text, bool normalize);

protected:
    virtual void moveTo(bool closed, bool absolute, double x, double y) = 0;
    virtual void lineTo(bool absolute, double x, double y) = 0;
    virtual void lineToHorizontal(bool absolute, double x) = 0;
    virtual void lineToVertical(bool absolute, double y) = 0;
    virtual void curveToCubic(bool absolute, double x1, double y1, double x2, double y2, double x, double y) = 0;
    virtual void curveToCubicSmooth(bool absolute, double x2, double y2, double x, double y) = 0;
    virtual void curveToQuadratic(bool absolute, double x1, double y1, double x, double y) = 0;
    virtual void curveToQuadraticSmooth(bool absolute, double x, double y) = 0;
    virtual void arcTo(bool largeArc, bool sweep, bool absolute, double x, double y, double r1, double r2, double angle)
        = 0;
    virtual void closePath() = 0;

    // One arc as cubic segments in normalize mode; moves the current point to the arc's end.
    void arcToCubics(bool relative, double& currentX, double& currentY, bool largeArc, bool sweep, double angle,
        double x, double y, double r1, double r2);

private:
    bool parseCommands(const QChar*& cursor, const QChar* end, bool normalize);
    // Counts one builder call; false once the cap is reached.
    bool spendCall();

    int m_calls = 0;
    bool m_capped = false;
};

} // namespace Virel

#endif
