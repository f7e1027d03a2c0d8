// SVG attribute values: the first byte picks the reader (transform list, points, length list,
// viewBox, preserveAspectRatio or svgView() fragment), the rest is the value text.

#include "fuzz/fuzz_support.h"
#include "svg/svg_fit_to_view_box.h"
#include "svg/svg_length.h"
#include "svg/svg_point_list.h"
#include "svg/svg_preserve_aspect_ratio.h"
#include "svg/svg_transform.h"
#include "svg/svg_view_spec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Aborting ends the process, which the fuzzer records as a crash together with its input. The
// property is printed first so that the log tells which rule failed.
void check(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "svg_attribute: %s\n", property);
        std::abort();
    }
}

// Relies on None and XMaxYMax being the lowest and highest alignment values; an enumerator added
// outside that range would trip the check.
void checkAlignment(const Virel::SVGPreserveAspectRatio& ratio)
{
    check(ratio.alignment() >= Virel::SVGPreserveAspectRatio::None
            && ratio.alignment() <= Virel::SVGPreserveAspectRatio::XMaxYMax,
        "an alignment outside the table");
    check(ratio.fitMode() == Virel::SVGPreserveAspectRatio::Meet
            || ratio.fitMode() == Virel::SVGPreserveAspectRatio::Slice,
        "a fit mode other than meet or slice");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The selector byte must exist before data[0] is read and size - 1 is computed. With exactly
    // one byte the value text is empty.
    if (size < 1)
        return 0;
    const DOM::DOMString text(QString::fromUtf8(reinterpret_cast<const char*>(data + 1), int(size - 1)));
    // Both pointers lead into the characters held by text, so text has to outlive them.
    const QChar* cursor = text.unicode();
    const QChar* end = cursor + text.length();
    // The byte is taken modulo six: 0 to 4 have their own cases and 5 lands in default. The letter
    // A, which is 65, leaves 5 and picks the svgView() reader.
    switch (data[0] % 6) {
    case 0: {
        VirelBase::RefPtr<Virel::SVGTransformList> list(new Virel::SVGTransformList);
        const bool ok = Virel::SVGTransformable::readTransformList(list.get(), text);
        // An empty text must be accepted and may give an empty list; an accepted text with
        // characters must give at least one transform.
        check(ok || !text.isEmpty(), "empty transform text refused");
        check(!ok || text.isEmpty() || list->itemCount() > 0, "a transform text accepted without a transform");
        list->combinedTransform().matrixValue().inverse();
        // Runs after a refused text as well, so even a list without transforms must collapse to
        // exactly one.
        list->collapseToSingleTransform();
        check(list->itemCount() == 1, "collapsing left other than one transform");
        break;
    }
    case 1: {
        VirelBase::RefPtr<Virel::SVGPointList> points(new Virel::SVGPointList);
        Virel::readPointList(points.get(), text);
        // The reader's verdict is not looked at, so the cap and the finite test also cover the
        // points left by a faulty text.
        check(points->itemCount() <= Virel::SVGPointList::maxPoints, "a points list past its cap");
        for (unsigned i = 0; i < points->itemCount(); ++i) {
            const Virel::FloatPoint p = points->valueAt(i);
            check(std::isfinite(p.x()) && std::isfinite(p.y()), "a point that is not finite");
        }
        break;
    }
    case 2: {
        VirelBase::RefPtr<Virel::SVGLengthList> lengths(new Virel::SVGLengthList);
        lengths->parse(text, nullptr, Virel::SVGLength::Other);
        for (unsigned i = 0; i < lengths->itemCount(); ++i) {
            Virel::SVGLength length = lengths->valueAt(i);
            check(length.unitType() >= Virel::SVGLength::Number && length.unitType() <= Virel::SVGLength::Pc,
                "a length of unknown unit");
            // parse was given a null pointer, so reading and converting must cope with units that
            // have nothing to refer to.
            length.value();
            length.convertToUnit(Virel::SVGLength::Mm);
        }
        break;
    }
    case 3: {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        if (Virel::SVGFitToViewBox::readViewBox(cursor, end, x, y, width, height, true)) {
            check(width >= 0 && height >= 0, "a viewBox of negative size accepted");
            // Success with characters left over counts as a failure, which needs the reader to
            // advance cursor itself.
            check(cursor == end, "a viewBox accepted before the end of its text");
        }
        break;
    }
    case 4: {
        VirelBase::RefPtr<Virel::SVGPreserveAspectRatio> ratio(new Virel::SVGPreserveAspectRatio);
        ratio->readFrom(text, true);
        checkAlignment(*ratio);
        ratio->fittingMatrix(0, 0, 100, 50, 0, 0, 200, 200);
        break;
    }
    default: {
        Virel::SVGViewSpec view(nullptr);
        view.readViewSpec(text);
        checkAlignment(*view.preserveAspectRatioBaseValue());
        view.viewBoxTransform(300, 150);
        view.transformList()->combinedTransform();
        view.setTransformText(text);
        break;
    }
    }
    return 0;
}
