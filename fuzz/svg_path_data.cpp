// SVG path data: both parser modes give one verdict; an accepted text written back through its
// segments' texts parses to the same segments; the drawing path is then measured and bounded.

#include "fuzz/fuzz_support.h"
#include "svg/svg_path_builders.h"
#include "svg/svg_path_seg.h"
#include "svg/vector_path.h"

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Prints the broken property to stderr and aborts, which the fuzzer reports as a crash for this
// input.
void check(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "svg_path_data: %s\n", property);
        std::abort();
    }
}

// The numbers of a segment, parsed back out of its own text (the letter first, then %.6lg
// numbers), so that the comparison needs no knowledge of each class's fields.
QVector<double> numbersOf(const Virel::SVGPathSeg& segment)
{
    QVector<double> numbers;
    const QStringList parts = segment.text().string().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Starts at 1 to leave out the letter. "L 10 20" splits into three parts and gives 10 and 20;
    // a segment text of one letter gives no numbers.
    for (int i = 1; i < parts.size(); ++i)
        numbers << parts[i].toDouble();
    return numbers;
}

bool near(float a, float b)
{
    // The text keeps six significant digits, so the tolerance is relative: 1234567 is printed as
    // 1.23457e+06, which is off by 3 where about 12 is allowed. The tiny constant at the end lets
    // zeros and values next to zero compare equal, where a relative tolerance shrinks to nothing.
    return std::fabs(double(a) - double(b)) <= 1e-5 * std::fmax(std::fabs(double(a)), std::fabs(double(b))) + 1e-37;
}

// The fields of every segment class, in text order, read through its accessors.
QVector<float> fieldsOf(const Virel::SVGPathSeg& segment)
{
    using namespace Virel;
    // The casts are unchecked, so a type must stand in the group of the class that really carries
    // its fields. The order inside each list must follow the printed text, because the caller
    // compares the count with the numbers found there.
    switch (segment.segmentType()) {
    case SVGPathSeg::MovetoAbs:
    case SVGPathSeg::MovetoRel:
    case SVGPathSeg::LinetoAbs:
    case SVGPathSeg::LinetoRel:
    case SVGPathSeg::CurvetoQuadraticSmoothAbs:
    case SVGPathSeg::CurvetoQuadraticSmoothRel: {
        const auto& s = static_cast<const SVGPathSegPoint&>(segment);
        return {s.x(), s.y()};
    }
    case SVGPathSeg::CurvetoCubicAbs:
    case SVGPathSeg::CurvetoCubicRel: {
        const auto& s = static_cast<const SVGPathSegCubicFields&>(segment);
        return {s.x1(), s.y1(), s.x2(), s.y2(), s.x(), s.y()};
    }
    case SVGPathSeg::CurvetoQuadraticAbs:
    case SVGPathSeg::CurvetoQuadraticRel: {
        const auto& s = static_cast<const SVGPathSegQuadraticFields&>(segment);
        return {s.x1(), s.y1(), s.x(), s.y()};
    }
    case SVGPathSeg::CurvetoCubicSmoothAbs:
    case SVGPathSeg::CurvetoCubicSmoothRel: {
        const auto& s = static_cast<const SVGPathSegSmoothCubicFields&>(segment);
        return {s.x2(), s.y2(), s.x(), s.y()};
    }
    case SVGPathSeg::ArcAbs:
    case SVGPathSeg::ArcRel: {
        const auto& s = static_cast<const SVGPathSegArcFields&>(segment);
        // The two flags become 1 or 0, which gives an arc seven numbers in all.
        return {s.r1(), s.r2(), s.angle(), s.largeArc() ? 1.0f : 0.0f, s.sweep() ? 1.0f : 0.0f, s.x(), s.y()};
    }
    case SVGPathSeg::LinetoHorizontalAbs:
    case SVGPathSeg::LinetoHorizontalRel:
        return {static_cast<const SVGPathSegHorizontalFields&>(segment).x()};
    case SVGPathSeg::LinetoVerticalAbs:
    case SVGPathSeg::LinetoVerticalRel:
        return {static_cast<const SVGPathSegVerticalFields&>(segment).y()};
    // Types without coordinates, ClosePath among them, give an empty list and so expect a text
    // without numbers.
    default:
        return {};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DOM::DOMString text(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)));
    VirelBase::RefPtr<Virel::SVGPathSegList> segments(new Virel::SVGPathSegList);
    VirelBase::RefPtr<Virel::SVGPathSegList> normalized(new Virel::SVGPathSegList);
    // The last argument chooses the mode: false keeps the segments as written, true reduces them
    // to the absolute M, L, C and Z that the loop below insists on.
    const bool accepted = Virel::SVGPathSegListBuilder::build(segments.get(), text, false);
    check(Virel::SVGPathSegListBuilder::build(normalized.get(), text, true) == accepted,
        "the two modes disagree on the verdict");
    // Runs for refused texts too, so segments stored before an error have to be normalized as
    // well.
    for (unsigned i = 0; i < normalized->itemCount(); ++i) {
        const int type = normalized->itemAt(i)->segmentType();
        check(type == Virel::SVGPathSeg::MovetoAbs || type == Virel::SVGPathSeg::LinetoAbs
                || type == Virel::SVGPathSeg::CurvetoCubicAbs || type == Virel::SVGPathSeg::ClosePath,
            "normalized data holds a segment other than M, L, C or Z");
    }

    if (accepted) {
        QStringList texts;
        for (unsigned i = 0; i < segments->itemCount(); ++i) {
            const Virel::SVGPathSeg& segment = *segments->itemAt(i);
            texts << segment.text().string();
            const QVector<float> fields = fieldsOf(segment);
            const QVector<double> printed = numbersOf(segment);
            // Only the counts are compared here; the values are compared further down, after the
            // texts have been parsed again.
            check(fields.size() == printed.size(), "a segment's text has the wrong count of numbers");
        }
        VirelBase::RefPtr<Virel::SVGPathSegList> again(new Virel::SVGPathSegList);
        // The texts are joined with spaces, so "M 0 0" and "L 1 1" are parsed as "M 0 0 L 1 1".
        check(Virel::SVGPathSegListBuilder::build(again.get(), DOM::DOMString(texts.join(QLatin1Char(' '))), false),
            "the segments' texts do not parse");
        // Equal counts are needed before the loop below may use one index for both lists.
        check(again->itemCount() == segments->itemCount(), "the texts parse to another count of segments");
        for (unsigned i = 0; i < segments->itemCount(); ++i) {
            // Checking the type before the fields makes both field lists equally long, so after[f]
            // stays inside its list.
            check(again->itemAt(i)->segmentType() == segments->itemAt(i)->segmentType(),
                "a text parses to another segment type");
            const QVector<float> before = fieldsOf(*segments->itemAt(i));
            const QVector<float> after = fieldsOf(*again->itemAt(i));
            for (int f = 0; f < before.size(); ++f)
                check(near(before[f], after[f]), "a text parses back to other coordinates");
        }
    }

    Virel::VectorPath path;
    check(Virel::PathBuilder::build(path, text) == accepted, "the path builder disagrees on the verdict");
    // The measuring also runs on whatever a refused text left in the path. Its results are
    // dropped, as these calls are made to exercise the code with odd lengths and empty paths.
    const float length = path.totalLength();
    bool found = false;
    path.pointAtDistance(length / 2, found);
    path.directionAngleAtDistance(length / 3, found);
    normalized->segmentIndexAtDistance(length / 2);
    path.bounds().toPixelRect();
    normalized->buildPath().bounds();
    return 0;
}
