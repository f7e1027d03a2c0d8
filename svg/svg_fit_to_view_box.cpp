/*
 * Parses viewBox and preserveAspectRatio for the elements that mix this in, and combines the two
 * into the matrix that fits the box into a viewport. Attribute entries come in through
 * handleAttribute, which stores base values; viewBoxTransform later reads the current values of
 * both properties.
 */
#include "svg/svg_fit_to_view_box.h"

#include "core/named_attr_map_impl.h"
#include "svg/svg_document_support.h"
#include "svg/svg_element.h"
#include "svg/svg_number_parser.h"

namespace Virel {

// Made at once, so the transform has an alignment to work with before any attribute is parsed.
SVGFitToViewBox::SVGFitToViewBox()
    : m_preserveAspectRatio(new SVGPreserveAspectRatio)
{
}

SVGFitToViewBox::~SVGFitToViewBox() = default;

const DOM::ElementImpl* SVGFitToViewBox::baseValueHost() const
{
    return hostElement();
}

AffineMatrix SVGFitToViewBox::viewBoxTransform(float viewWidth, float viewHeight) const
{
    const FloatRect box = viewBox();
    const AspectRatioRef ratio = preserveAspectRatio();
    // A box without extent gives no scale to fit by, and the ratio can be null because its setter
    // accepts any reference.
    if (box.width() == 0 || box.height() == 0 || !ratio)
        return AffineMatrix();
    return ratio->fittingMatrix(box.x(), box.y(), box.width(), box.height(), 0, 0, viewWidth, viewHeight);
}

bool SVGFitToViewBox::readViewBox(const QChar*& cursor, const QChar* end, float& x, float& y, float& width,
    float& height, bool validate, SVGDocumentSupport* reports)
{
    skipSVGSpaces(cursor, end);
    float* values[4] = {&x, &y, &width, &height};
    int read = 0;
    // Stops at the first number that fails, so read counts the values obtained: "0 0 100" leaves
    // it at 3, which is refused below when validating.
    while (read < 4 && readNumber(cursor, end, *values[read], read < 3))
        ++read;
    if (!validate)
        return true;
    if (read < 4)
        return false;
    if (width < 0) {
        if (reports)
            reports->reportElementError(QStringLiteral("A negative value for ViewBox width is not allowed"));
        return false;
    }
    if (height < 0) {
        if (reports)
            reports->reportElementError(QStringLiteral("A negative value for ViewBox height is not allowed"));
        return false;
    }
    // Trailing spaces are allowed, further text is not: "0 0 100 50 " passes, "0 0 100 50 7"
    // fails.
    skipSVGSpaces(cursor, end);
    return cursor == end;
}

bool SVGFitToViewBox::handleAttribute(DOM::AttributeEntry* entry)
{
    const quint32 id = entry->id();
    if (id == SVGNames::viewBoxAttr.id()) {
        const DOM::DOMString text(entry->value());
        if (text.isNull()) {
            setViewBoxBaseValue(FloatRect());
            return true;
        }
        const QChar* cursor = text.unicode();
        // Read into locals, since a text that fails halfway has already written some of them; the
        // stored box changes only on success.
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        SVGElement* host = hostElement();
        if (readViewBox(
                cursor, cursor + text.length(), x, y, width, height, true, host ? host->documentSupport() : nullptr))
            setViewBoxBaseValue(FloatRect(x, y, width, height));
        // Claimed even when the text was refused, so the caller does not offer it to its base
        // class.
        return true;
    }
    if (id == SVGNames::preserveAspectRatioAttr.id()) {
        const DOM::DOMString text(entry->value());
        AspectRatioRef ratio = preserveAspectRatioBaseValue();
        // The setter may have left a null reference, and the code below writes through the
        // pointer.
        if (!ratio) {
            ratio = new SVGPreserveAspectRatio;
            setPreserveAspectRatioBaseValue(ratio);
        }
        // Written in place: the result is not used, a bad text leaves the reader's fallback.
        if (text.isNull()) {
            ratio->setAlignment(SVGPreserveAspectRatio::XMidYMid);
            ratio->setFitMode(SVGPreserveAspectRatio::Meet);
        } else {
            ratio->readFrom(text, true);
        }
        return true;
    }
    return false;
}

bool SVGFitToViewBox::ownsAttribute(const DOM::NameIdTriple& name)
{
    return name == SVGNames::viewBoxAttr || name == SVGNames::preserveAspectRatioAttr;
}

} // namespace Virel
