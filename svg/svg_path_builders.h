/*
 * Declares two receivers for parsed path data, which share the command reading of SVGPathParser
 * and differ in what they make of a command. Their constructors are private, so parsing goes
 * through the static build functions, which tie a builder to one target for one run. The target is
 * held by reference or raw pointer, without ownership, and must outlive that call.
 */
#ifndef ORVEL_SVG_SVG_PATH_BUILDERS_H
#define ORVEL_SVG_SVG_PATH_BUILDERS_H

#include "svg/svg_path_parser.h"
#include "svg/svg_path_seg.h"
#include "svg/vector_path.h"

namespace Virel {

// Path data straight into a drawing path, always normalized (glyph outlines).
class PathBuilder : public SVGPathParser {
public:
    // The path keeps what was added before a failure.
    static bool build(VectorPath& path, const DOM::DOMString& text);

protected:
    void moveTo(bool closed, bool absolute, double x, double y) override;
    void lineTo(bool absolute, double x, double y) override;
    // Normalized parsing rewrites these commands as absolute lines and cubics before it calls the
    // builder, so nothing is lost in the empty bodies.
    void lineToHorizontal(bool, double) override { }
    void lineToVertical(bool, double) override { }
    void curveToCubic(bool absolute, double x1, double y1, double x2, double y2, double x, double y) override;
    void curveToCubicSmooth(bool, double, double, double, double) override { }
    void curveToQuadratic(bool, double, double, double, double) override { }
    void curveToQuadraticSmooth(bool, double, double) override { }
    void arcTo(bool, bool, bool, double, double, double, double, double) override { }
    void closePath() override;

private:
    explicit PathBuilder(VectorPath& path)
        : m_path(path)
    {
    }
    FloatPoint resolved(bool absolute, double x, double y) const;

    VectorPath& m_path;
    // End point of the latest move, line or curve; relative coordinates are added to it.
    FloatPoint m_current;
};

// Path data into a segment list, one segment per builder call.
class SVGPathSegListBuilder : public SVGPathParser {
public:
    // Segments appended before a failure stay in the list.
    static bool build(SVGPathSegList* list, const DOM::DOMString& text, bool normalize);

protected:
    // With normalize on, only moves, lines, cubics and closes arrive, in absolute form; the other
    // overrides serve data kept as written.
    void moveTo(bool closed, bool absolute, double x, double y) override;
    void lineTo(bool absolute, double x, double y) override;
    void lineToHorizontal(bool absolute, double x) override;
    void lineToVertical(bool absolute, double y) override;
    void curveToCubic(bool absolute, double x1, double y1, double x2, double y2, double x, double y) override;
    void curveToCubicSmooth(bool absolute, double x2, double y2, double x, double y) override;
    void curveToQuadratic(bool absolute, double x1, double y1, double x, double y) override;
    void curveToQuadraticSmooth(bool absolute, double x, double y) override;
    void arcTo(
        bool largeArc, bool sweep, bool absolute, double x, double y, double r1, double r2, double angle) override;
    void closePath() override;

private:
    explicit SVGPathSegListBuilder(SVGPathSegList* list)
        : m_list(list)
    {
    }
    // m_list is used without a null test, so build must be given a real list.
    void append(SVGPathSeg* segment) { m_list->appendItem(VirelBase::RefPtr<SVGPathSeg>(segment)); }

    SVGPathSegList* m_list;
};

} // namespace Virel

#endif
