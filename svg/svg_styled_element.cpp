/*
 * Sorts the attributes of a styled SVG element into style: "style" goes to the inline
 * declarations, presentation attributes go to a separate set of declarations, and the rest goes on
 * to SVGElement. One table from interned name to CSS property id decides what counts as a
 * presentation attribute, both in parsing and in ownsAttribute. The class also takes its elements
 * out of the resource registry when they are detached or destroyed.
 */
#include "svg/svg_styled_element.h"

#include "core/intern_table.h"
#include "core/named_attr_map_impl.h"
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_value_impl.h"
#include "svg/svg_resource.h"

namespace Virel {

namespace {

// The array is handed out as it is by presentationAttributeNames and also fills the map. A name
// added or removed here needs the count in the assertion below changed with it.
const char* const presentationNames[] = {"alignment-baseline", "baseline-shift", "clip", "clip-path", "clip-rule",
    "color", "color-interpolation", "color-interpolation-filters", "color-profile", "color-rendering", "cursor",
    "direction", "display", "dominant-baseline", "enable-background", "fill", "fill-opacity", "fill-rule", "filter",
    "flood-color", "flood-opacity", "font-family", "font-size", "font-stretch", "font-style", "font-variant",
    "font-weight", "glyph-orientation-horizontal", "glyph-orientation-vertical", "image-rendering", "kerning",
    "letter-spacing", "lighting-color", "marker-end", "marker-mid", "marker-start", "mask", "opacity", "overflow",
    "pointer-events", "shape-rendering", "stop-color", "stop-opacity", "stroke", "stroke-dasharray",
    "stroke-dashoffset", "stroke-linecap", "stroke-linejoin", "stroke-miterlimit", "stroke-opacity", "stroke-width",
    "text-anchor", "text-decoration", "text-rendering", "unicode-bidi", "visibility", "word-spacing", "writing-mode"};
constexpr int presentationNameCount = int(sizeof(presentationNames) / sizeof(presentationNames[0]));
static_assert(presentationNameCount == 58, "the presentation attributes");

// Interned local name to CSS property id, made on first use and kept for the process.
VirelBase::HashMap<DOM::DOMStringImpl*, int>& presentationMap()
{
    // Keys are interned strings, so a lookup must intern its name first, as
    // cssPropertyIdForAttribute does; equal text then gives the same pointer.
    static auto* map = [] {
        auto* made = new VirelBase::HashMap<DOM::DOMStringImpl*, int>;
        for (const char* name : presentationNames) {
            DOM::DOMStringImpl* key = DOM::internString(name);
            key->ref(); // the map's keys live as long as the map
            made->add(key, DOM::lookupCSSProperty(name, unsigned(qstrlen(name))));
        }
        return made;
    }();
    return *map;
}

} // namespace

SVGStyledElement::SVGStyledElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGElement(tagName, document)
{
}

SVGStyledElement::~SVGStyledElement()
{
    // Covers an element that registered as a client and is destroyed without a detach after that.
    // The registry is keyed by the bare pointer, so an entry left behind would outlive its
    // element.
    SVGResource::removeClientFromAll(this);
}

void SVGStyledElement::detach()
{
    SVGResource::removeClientFromAll(this);
    SVGElement::detach();
}

bool SVGStyledElement::rendererIsNeeded(orvel::RenderStyle* style)
{
    // Under an element of another kind SVG content draws nothing; the document itself may hold it.
    DOM::NodeImpl* parent = parentNode();
    if (parent && parent->isElementNode() && !parent->isSVGElement())
        return false;
    // The qualified call goes straight to the node's own test, past any override in between.
    return DOM::NodeImpl::rendererIsNeeded(style);
}

void SVGStyledElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    if (entry->id() == DOM::styleAttributeId) {
        inlineStyleDecls()->updateFromStyleAttribute(DOM::DOMString(entry->value()));
        setChanged();
        return;
    }
    // Only names without a namespace can be presentation attributes; a "fill" in some other
    // namespace goes on to the base.
    if (entry->namespaceId() == DOM::emptyNamespace) {
        const int propertyId = cssPropertyIdForAttribute(nameRecordOf(entry->id()));
        if (propertyId > 0) {
            setPresentationAttribute(propertyId, entry->value());
            return;
        }
    }
    SVGElement::parseSVGAttribute(entry);
}

void SVGStyledElement::setPresentationAttribute(int propertyId, DOM::DOMStringImpl* value)
{
    // A new value replaces the old one outright: one the parser refuses leaves the property unset,
    // as does the attribute's removal.
    if (DOM::CSSStyleDeclarationImpl* declaration = presentationalStyleDecls())
        declaration->removeProperty(propertyId);
    // Null means the attribute was removed, and the removal above is then all there is to do. The
    // declaration is created only once there is a value to hold, which is why the pointer is
    // tested before removeProperty.
    if (value) {
        createPresentationalStyleDecl();
        presentationalStyleDecls()->setProperty(propertyId, DOM::DOMString(value), false);
    }
    setChanged();
}

void SVGStyledElement::handleSVGAttributeChange(const DOM::NameIdTriple& name)
{
    Q_UNUSED(name);
    documentSupport();
}

DOM::CSSValueImpl* SVGStyledElement::presentationAttributeValue(const DOM::DOMString& name)
{
    Q_UNUSED(name);
    auto* value = new DOM::CSSPrimitiveValueImpl(0);
    value->ref();
    return value;
}

DOM::CSSStyleDeclarationImpl* SVGStyledElement::inlineStyle()
{
    return inlineStyleDecls();
}

int SVGStyledElement::cssPropertyIdForAttribute(const DOM::NameIdTriple& name)
{
    if (name.namespaceId() != DOM::emptyNamespace)
        return 0;
    // Zero is the answer for "no property", whether the name has a namespace, gives no key or is
    // not in the table. Callers therefore test for an id above 0.
    DOM::DOMStringImpl* key = DOM::internString(name.localName().implementation());
    return key ? presentationMap().get(key) : 0;
}

const char* const* SVGStyledElement::presentationAttributeNames(int* count)
{
    // The array has no end mark, so a caller that walks it needs the count; one that passes null
    // gets just the pointer.
    if (count)
        *count = presentationNameCount;
    return presentationNames;
}

bool SVGStyledElement::ownsAttribute(const DOM::NameIdTriple& name) const
{
    // "id" and "style" are not in the table and are tested by themselves. SVGPolyElement marks its
    // renderer for layout on the strength of this answer, so a change of "stroke-width" there
    // leads to a new layout.
    return cssPropertyIdForAttribute(name) > 0 || name.id() == DOM::idAttributeId || name.id() == DOM::styleAttributeId;
}

} // namespace Virel
