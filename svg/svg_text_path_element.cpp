#include "svg/svg_text_path_element.h"

#include "core/named_attr_map_impl.h"
#include "svg/render_svg_inline.h"

namespace Virel {

SVGTextPathElement::SVGTextPathElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGTextContentElement(tagName, document)
    , m_startOffset(this, SVGLength::Other)
{
}

orvel::RenderObject* SVGTextPathElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return arena ? new (arena) RenderSVGTextPath(this) : nullptr;
}

void SVGTextPathElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    const quint32 id = entry->id();
    const DOM::DOMString text(entry->value());
    if (id == SVGNames::startOffsetAttr.id()) {
        setStartOffsetBaseValue(SVGLength(this, SVGLength::Other, text));
        return;
    }
    // Unknown keywords leave the value as it was.
    if (id == SVGNames::methodAttr.id()) {
        if (text == "align")
            setMethodBaseValue(MethodAlign);
        else if (text == "stretch")
            setMethodBaseValue(MethodStretch);
        return;
    }
    if (id == SVGNames::spacingAttr.id()) {
        if (text == "auto")
            setSpacingBaseValue(SpacingAuto);
        else if (text == "exact")
            setSpacingBaseValue(SpacingExact);
        return;
    }
    if (SVGURIReference::handleAttribute(entry))
        return;
    SVGTextContentElement::parseSVGAttribute(entry);
}

bool SVGTextPathElement::childNeedsRenderer(DOM::NodeImpl* child)
{
    return isTextChildOfKind(
        child, {&SVGNames::altGlyphTag, &SVGNames::trefTag, &SVGNames::tspanTag, &SVGNames::textPathTag});
}

} // namespace Virel
