/*
 * Decides how an SVG link is rendered, parsed and focused. A focus question passes through layers:
 * canTakeFocus asks isFocusable, which turns mouse presses away, then consults
 * focusAllowedByStyle, and leaves the rest to the base class. Rendering depends on the
 * surroundings: a text content parent gives an inline renderer, and an SVG parent is asked which
 * children get one.
 */
#include "svg/svg_a_element.h"

#include "svg/render_svg_container.h"
#include "core/document_impl.h"
#include "core/named_attr_map_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_object.h"
#include "style/render_style.h"
#include "svg/render_svg_inline.h"

namespace Virel {

namespace {

// The focus kind of a mouse press.
constexpr int focusByMousePress = 1;

} // namespace

SVGAElement::SVGAElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledTransformableElement(tagName, document)
{
}

bool SVGAElement::focusAllowedByStyle() const
{
    DOM::DocumentImpl* doc = document();
    OrvelPart* component = doc ? doc->part() : nullptr;
    // Tested before any visibility, so in an editable part even a hidden link passes.
    if (component && component->isEditable())
        return true;
    if (const orvel::RenderObject* object = renderer())
        return object->style() && object->style()->visibility() == orvel::RenderStyle::Visible;
    // The nearest ancestor with a renderer decides alone, even when it is hidden and one further
    // up is visible; with none the answer is no.
    for (const DOM::NodeImpl* node = parentNode(); node; node = node->parentNode()) {
        if (const orvel::RenderObject* object = node->renderer())
            return object->style() && object->style()->visibility() == orvel::RenderStyle::Visible;
    }
    return false;
}

bool SVGAElement::isFocusable(int kind) const
{
    if (kind == focusByMousePress)
        return false;
    if (!focusAllowedByStyle())
        return false;
    return SVGStyledTransformableElement::isFocusable(kind);
}

bool SVGAElement::canTakeFocus() const
{
    if (isFocusable(0))
        return true;
    const DOM::DocumentImpl* doc = document();
    // The refusal above may rest on styles that are not final yet, so sheets still pending turn it
    // into a yes.
    return doc && doc->pendingSheetCount() > 0 && !doc->ignorePendingSheets();
}

orvel::RenderObject* SVGAElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    const DOM::NodeImpl* parent = parentNode();
    const bool inText = parent && parent->isSVGElement() && static_cast<const SVGElement*>(parent)->isTextContentKind();
    if (!arena)
        return nullptr;
    if (inText)
        return new (arena) RenderSVGInline(this);
    return new (arena) RenderSVGTransformableContainer(this);
}

void SVGAElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    if (entry->id() == SVGNames::targetAttr.id()) {
        setTargetBaseValue(DOM::DOMString(entry->value()));
        return;
    }
    // The first mix-in to take the entry ends the chain; the base class sees only what all four
    // leave.
    if (SVGURIReference::handleAttribute(entry) || SVGTests::handleAttribute(entry)
        || SVGLangSpace::handleAttribute(entry) || SVGExternalResourcesRequired::handleAttribute(entry))
        return;
    SVGStyledTransformableElement::parseSVGAttribute(entry);
}

bool SVGAElement::childNeedsRenderer(DOM::NodeImpl* child)
{
    // Tested before the parent is asked, so that a parent which admits links cannot let one in
    // here.
    if (child && child->isElementNode() && child->id() == SVGNames::aTag.id())
        return false;
    DOM::NodeImpl* parent = parentNode();
    if (parent && parent->isSVGElement())
        return parent->childNeedsRenderer(child);
    return SVGStyledTransformableElement::childNeedsRenderer(child);
}

DOM::DOMString SVGAElement::linkTitle() const
{
    return getAttribute(SVGNames::xlinkTitleAttr);
}

} // namespace Virel
