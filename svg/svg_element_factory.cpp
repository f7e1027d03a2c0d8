/*
 * Builds the table that turns an SVG local-name id into an element object. Every row pairs an id
 * with a function made from one template, so all rows share a signature although each constructs a
 * different class. Filling the table constructs no element; that happens when a row's function is
 * called with a document and a name.
 */
#include "svg/svg_element_factory.h"

#include "core/local_name_ids.h"
#include "svg/svg_a_element.h"
#include "svg/svg_basic_shapes.h"
#include "svg/svg_clip_path_element.h"
#include "svg/svg_content_elements.h"
#include "svg/svg_font_elements.h"
#include "svg/svg_gradient_element.h"
#include "svg/svg_group_elements.h"
#include "svg/svg_path_element.h"
#include "svg/svg_poly_element.h"
#include "svg/svg_svg_element.h"
#include "svg/svg_text_path_element.h"
#include "svg/svg_text_positioning_element.h"
#include "svg/svg_use_element.h"

namespace Virel {

namespace {

// Swaps the arguments: a maker is called with the document first, while the element constructors
// take the name first. A class can have a row only if it offers that constructor and derives from
// DOM::ElementImpl.
template <class T> DOM::ElementImpl* make(DOM::DocumentImpl* document, const DOM::NameIdTriple& name)
{
    return new T(name, document);
}

} // namespace

QHash<quint16, DOM::DocumentImpl::SVGElementMaker> builtInSVGElementMakers()
{
    // Each element class adds its row here as it lands.
    QHash<quint16, DOM::DocumentImpl::SVGElementMaker> makers;
    // Insert replaces the row of an id already present, so a later row with the same id would
    // silently displace an earlier one.
    makers.insert(DOM::SVG_SVG, &make<SVGSVGElement>);
    makers.insert(DOM::SVG_RECT, &make<SVGRectElement>);
    makers.insert(DOM::SVG_CIRCLE, &make<SVGCircleElement>);
    makers.insert(DOM::SVG_ELLIPSE, &make<SVGEllipseElement>);
    makers.insert(DOM::SVG_LINE, &make<SVGLineElement>);
    makers.insert(DOM::SVG_PATH, &make<SVGPathElement>);
    makers.insert(DOM::SVG_POLYGON, &make<SVGPolygonElement>);
    makers.insert(DOM::SVG_POLYLINE, &make<SVGPolylineElement>);
    makers.insert(DOM::SVG_STOP, &make<SVGStopElement>);
    makers.insert(DOM::SVG_LINEARGRADIENT, &make<SVGLinearGradientElement>);
    makers.insert(DOM::SVG_RADIALGRADIENT, &make<SVGRadialGradientElement>);
    makers.insert(DOM::SVG_CLIPPATH, &make<SVGClipPathElement>);
    // Text, links and fonts; "a" and "font" share the HTML tag ids, "text" the HTML attribute's.
    makers.insert(DOM::ATTR_TEXT, &make<SVGTextElement>);
    makers.insert(DOM::SVG_TSPAN, &make<SVGTSpanElement>);
    makers.insert(DOM::SVG_TEXTPATH, &make<SVGTextPathElement>);
    makers.insert(DOM::ID_A, &make<SVGAElement>);
    makers.insert(DOM::ID_FONT, &make<SVGFontElement>);
    makers.insert(DOM::SVG_ALTGLYPH, &make<SVGAltGlyphElement>);
    // A kerning element has its own class because it tells its parent font to drop the lookup
    // tables. "glyph" has no row; the font reads such children through their attributes alone.
    makers.insert(DOM::SVG_HKERN, &make<SVGHKernElement>);
    // Groups and definitions.
    makers.insert(DOM::SVG_G, &make<SVGGElement>);
    makers.insert(DOM::SVG_DEFS, &make<SVGDefsElement>);
    makers.insert(DOM::SVG_USE, &make<SVGUseElement>);
    // Content that is not drawn; "style", "script" and "title" share the HTML tag ids.
    makers.insert(DOM::ID_STYLE, &make<SVGStyleElement>);
    makers.insert(DOM::ID_SCRIPT, &make<SVGScriptElement>);
    makers.insert(DOM::ID_TITLE, &make<SVGTitleElement>);
    makers.insert(DOM::SVG_DESC, &make<SVGDescElement>);
    return makers;
}

} // namespace Virel
