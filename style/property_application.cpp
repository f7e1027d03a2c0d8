// Property application of the style selector: the entry protocol, the shared conversions, the
// box, layout and miscellaneous properties, and the viewport-dependent media results.

#include "style/css_style_selector.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "css/css_names.h"
#include "css/css_value_impl.h"
#include "css/cssom_services.h"
#include "css/media_condition.h"
#include "part/orvel_part.h"
#include "rendering/render_utilities.h"
#include "settings/orvel_logging.h"
#include "style/media_matcher.h"
#include "style/property_application_helpers.h"
#include "style/render_style.h"

namespace orvel {

using DOM::CSSPrimitiveValueImpl;
using DOM::CSSValueImpl;

// False without a current element or when its document is gone, so it can be asked while a style
// is computed for no element at all.
bool CSSStyleSelector::isDocumentElement() const
{
    return m_element && m_element->document() && m_element->document()->documentElement() == m_element;
}

// Decides whether "inherit" has something to take from. applyDeclarationValue turns "inherit" into
// "initial" when this is false. m_assumeParentNode covers a caller that passes a parent style but
// no element, where there is no node to look at.
bool CSSStyleSelector::hasParentNode() const
{
    // The root element's parent is the document, whose style is nothing to inherit.
    return (m_parentNode && m_parentNode->isElementNode()) || m_assumeParentNode;
}

// Leaves a mark on the current style that it took a value from its parent through a written
// "inherit". The hand-written inherit branches in applyBoxProperty call this themselves after
// copying. m_style must be set, which applyDeclarationValue checks before it dispatches.
void CSSStyleSelector::markExplicitInherit()
{
    m_style->setExplicitInherit(true);
}

// Forms: 'F' full, 'B' box (quirk flag kept), 'S' size. False when the form takes no value of
// this kind.
bool CSSStyleSelector::convertLength(CSSPrimitiveValueImpl* value, char form, Length& out) const
{
    // A null value is normal here: callers pass m_primitive, which is null for lists and other
    // non-primitive values. Whenever the result is false, out keeps its old content, so callers
    // must test the result before they store the length.
    if (!value)
        return false;
    const unsigned short type = value->primitiveType();
    // Units such as em need a font and a resolution, so the pixels depend on the fonts of m_style
    // and m_rootStyle as they stand now. A font change applied later does not alter a length
    // already converted.
    if (isLengthUnit(type)) {
        const int pixels = value->computeLength(m_style, m_rootStyle, m_logicalDpi);
        // The quirk flag survives in the 'B' form alone; the other forms store the same pixels
        // without it.
        out = Length(clampedLengthValue(pixels), Fixed, form == 'B' && value->isQuirkValue());
        return true;
    }
    if (type == CSSPrimitiveValueImpl::CSS_PERCENTAGE) {
        // Percentages are stored in steps of 1/128, so fractions survive in an integer: 50%
        // becomes 6400 and 12.5% becomes 1600. The product is formed in double and clamped before
        // it becomes a Length.
        out = Length(clampedLengthValue(double(value->floatValue()) * 128), Percent);
        return true;
    }
    // Relative lengths are refused for the 'S' form, which the height and vertical-align cases
    // use, so such a value leaves a height unchanged.
    if (type == CSSPrimitiveValueImpl::CSS_HTML_RELATIVE && form != 'S') {
        out = Length(clampedLengthValue(value->floatValue()), Relative);
        return true;
    }
    // Under 'F' a plain number is a fraction of one, scaled to the same 1/128 percent steps: 0.5
    // gives 0.5 * 100 * 128 = 6400, exactly what 50% gives. The other forms reject a bare number.
    if (form == 'F' && type == CSSPrimitiveValueImpl::CSS_NUMBER) {
        out = Length(clampedLengthValue(double(value->floatValue()) * 100 * 128), Percent);
        return true;
    }
    return false;
}

// Resolves a colour value against the current style and document. As with convertLength, a false
// result means out was not written.
bool CSSStyleSelector::convertColor(CSSPrimitiveValueImpl* value, QColor& out) const
{
    if (!value)
        return false;
    // An ident of 0 means the value is no keyword; then it has to be an RGB colour, and numbers,
    // strings or lengths are turned down.
    const int id = value->identId();
    if (!id) {
        if (value->primitiveType() != CSSPrimitiveValueImpl::CSS_RGBCOLOR)
            return false;
        out = QColor::fromRgba(value->rgbColor());
        return true;
    }
    // Reads the colour the style holds at this moment, so the color property has to be applied
    // before a property that refers to it by this keyword.
    if (id == DOM::CSS_VAL_CURRENTCOLOR) {
        out = m_style->color();
        return true;
    }
    // This keyword follows the text colour of the document rather than that of the element. The
    // element's own document is preferred, m_document serves when there is no element, and black
    // when there is no document either.
    if (id == DOM::CSS_VAL_ORVEL_TEXT) {
        const DOM::DocumentImpl* document = m_element ? m_element->document() : m_document;
        out = document ? document->textColor() : QColor(Qt::black);
        return true;
    }
    // Each remaining keyword is looked up and reported as converted, so true does not tell the
    // caller that the keyword was a colour name.
    out = colorForCSSValue(id);
    return true;
}

// Applies a single declaration to a style chosen by the caller, outside the selector's normal run.
// The members that describe the current target are swapped for the arguments, the normal entry
// point is used, and the old targets are put back, so a call in the middle of another computation
// leaves that one's targets intact.
void CSSStyleSelector::applyDeclarationTo(
    RenderStyle* style, RenderStyle* parentStyle, DOM::ElementImpl* element, int propertyId, CSSValueImpl* value)
{
    RenderStyle* savedStyle = m_style;
    RenderStyle* savedParent = m_parentStyle;
    DOM::ElementImpl* savedElement = m_element;
    DOM::NodeImpl* savedParentNode = m_parentNode;
    const RenderStyle* savedRoot = m_rootStyle;
    m_style = style;
    // Without a parent style the style stands in as its own parent, so code that reads
    // m_parentStyle has an object to read. This alone does not make "inherit" work; hasParentNode
    // decides that.
    m_parentStyle = parentStyle ? parentStyle : style;
    m_element = element;
    m_parentNode = element ? element->parentNode() : nullptr;
    const bool savedAssume = m_assumeParentNode;
    // With no element, m_parentNode is null and hasParentNode would report false, turning
    // "inherit" into "initial". A given parent style is therefore taken as proof of a parent. With
    // an element, its real parent node decides.
    m_assumeParentNode = !element && parentStyle;
    // Units relative to the root need some root style. One already set is kept; otherwise the
    // default root style is used, and failing that the target style itself.
    if (!m_rootStyle)
        m_rootStyle = m_rootDefaultStyle ? m_rootDefaultStyle : style;
    applyDeclarationValue(propertyId, value);
    // Font changes are only marked while a declaration is applied and take effect here. This has
    // to come before the members are restored, since m_style must still point at the style that
    // was just changed.
    if (m_fontDirty)
        updateFont();
    m_style = savedStyle;
    m_parentStyle = savedParent;
    m_element = savedElement;
    m_parentNode = savedParentNode;
    m_rootStyle = savedRoot;
    m_assumeParentNode = savedAssume;
}

// Entry point for one declaration. It sets m_primitive, m_isInherit and m_isInitial, which the
// group handlers read instead of working them out again, so a handler must be reached through here
// or it would act on the flags of the previous declaration.
void CSSStyleSelector::applyDeclarationValue(int id, CSSValueImpl* value)
{
    if (!value || !m_style)
        return;
    // Null for anything but a primitive value; handlers treat that as "no keyword, no number" and
    // mostly leave the style alone.
    m_primitive = value->isPrimitiveValue() ? static_cast<CSSPrimitiveValueImpl*>(value) : nullptr;
    const unsigned short type = value->cssValueType();
    const bool hasParentNode = this->hasParentNode();
    // The two flags exclude each other. "inherit" without a parent, as on the root element, counts
    // as "initial", so handlers may read the parent style whenever m_isInherit is set.
    m_isInherit = hasParentNode && type == CSSValueImpl::CSS_INHERIT;
    m_isInitial = type == CSSValueImpl::CSS_INITIAL || (type == CSSValueImpl::CSS_INHERIT && !hasParentNode);

    // Start-side properties become physical ones before the dispatch, as the handlers know
    // physical sides only. With right-to-left text a start margin turns into margin-right,
    // otherwise into margin-left. The direction is read from the style now, so it must already
    // have been applied.
    if (id == DOM::CSS_PROP_ORVEL_MARGIN_START)
        id = m_style->rightToLeft() ? DOM::CSS_PROP_MARGIN_RIGHT : DOM::CSS_PROP_MARGIN_LEFT;
    else if (id == DOM::CSS_PROP_ORVEL_PADDING_START)
        id = m_style->rightToLeft() ? DOM::CSS_PROP_PADDING_RIGHT : DOM::CSS_PROP_PADDING_LEFT;

    // Tested ahead of the switch, so a property that isSVGCSSProperty accepts does not reach the
    // text, background or box handlers even if one of them has a case for it.
    if (DOM::isSVGCSSProperty(id) || id == DOM::CSS_PROP_SRC || id == DOM::CSS_PROP_UNICODE_RANGE) {
        applySVGProperty(id, value);
        return;
    }
    switch (id) {
    // Accepted and dropped: it changes nothing in the style and does not reach the warning for
    // unhandled properties.
    case DOM::CSS_PROP_SIZE:
        return;
    case DOM::CSS_PROP_COLOR:
    case DOM::CSS_PROP_FONT_FAMILY:
    case DOM::CSS_PROP_FONT_SIZE:
    case DOM::CSS_PROP_FONT_STYLE:
    case DOM::CSS_PROP_FONT_VARIANT:
    case DOM::CSS_PROP_FONT_WEIGHT:
    case DOM::CSS_PROP_FONT:
    case DOM::CSS_PROP_LINE_HEIGHT:
    case DOM::CSS_PROP_LETTER_SPACING:
    case DOM::CSS_PROP_WORD_SPACING:
    case DOM::CSS_PROP_TEXT_INDENT:
    case DOM::CSS_PROP_TEXT_ALIGN:
    case DOM::CSS_PROP_TEXT_TRANSFORM:
    case DOM::CSS_PROP_WHITE_SPACE:
    case DOM::CSS_PROP_WORD_WRAP:
    case DOM::CSS_PROP_TEXT_OVERFLOW:
    case DOM::CSS_PROP_TEXT_DECORATION:
    case DOM::CSS_PROP_TEXT_SHADOW:
    case DOM::CSS_PROP_LIST_STYLE_TYPE:
    case DOM::CSS_PROP_LIST_STYLE_POSITION:
    case DOM::CSS_PROP_LIST_STYLE_IMAGE:
    case DOM::CSS_PROP_LIST_STYLE:
    case DOM::CSS_PROP_QUOTES:
    case DOM::CSS_PROP_CONTENT:
    case DOM::CSS_PROP_COUNTER_INCREMENT:
    case DOM::CSS_PROP_COUNTER_RESET:
        applyTextProperty(id, value);
        return;
    case DOM::CSS_PROP_BACKGROUND_COLOR:
    case DOM::CSS_PROP_BACKGROUND_IMAGE:
    case DOM::CSS_PROP_BACKGROUND_REPEAT:
    case DOM::CSS_PROP_BACKGROUND_ATTACHMENT:
    case DOM::CSS_PROP_BACKGROUND_POSITION:
    case DOM::CSS_PROP_BACKGROUND_POSITION_X:
    case DOM::CSS_PROP_BACKGROUND_POSITION_Y:
    case DOM::CSS_PROP_BACKGROUND_CLIP:
    case DOM::CSS_PROP_BACKGROUND_ORIGIN:
    case DOM::CSS_PROP_BACKGROUND_SIZE:
    case DOM::CSS_PROP_BACKGROUND:
    case DOM::CSS_PROP_BORDER_TOP_RIGHT_RADIUS:
    case DOM::CSS_PROP_BORDER_BOTTOM_RIGHT_RADIUS:
    case DOM::CSS_PROP_BORDER_BOTTOM_LEFT_RADIUS:
    case DOM::CSS_PROP_BORDER_TOP_LEFT_RADIUS:
    case DOM::CSS_PROP_BORDER_RADIUS:
    case DOM::CSS_PROP_BORDER_TOP_COLOR:
    case DOM::CSS_PROP_BORDER_RIGHT_COLOR:
    case DOM::CSS_PROP_BORDER_BOTTOM_COLOR:
    case DOM::CSS_PROP_BORDER_LEFT_COLOR:
    case DOM::CSS_PROP_BORDER_TOP_STYLE:
    case DOM::CSS_PROP_BORDER_RIGHT_STYLE:
    case DOM::CSS_PROP_BORDER_BOTTOM_STYLE:
    case DOM::CSS_PROP_BORDER_LEFT_STYLE:
    case DOM::CSS_PROP_BORDER_TOP_WIDTH:
    case DOM::CSS_PROP_BORDER_RIGHT_WIDTH:
    case DOM::CSS_PROP_BORDER_BOTTOM_WIDTH:
    case DOM::CSS_PROP_BORDER_LEFT_WIDTH:
    case DOM::CSS_PROP_BORDER:
    case DOM::CSS_PROP_BORDER_COLOR:
    case DOM::CSS_PROP_BORDER_STYLE:
    case DOM::CSS_PROP_BORDER_WIDTH:
    case DOM::CSS_PROP_BORDER_TOP:
    case DOM::CSS_PROP_BORDER_RIGHT:
    case DOM::CSS_PROP_BORDER_BOTTOM:
    case DOM::CSS_PROP_BORDER_LEFT:
    case DOM::CSS_PROP_OUTLINE_COLOR:
    case DOM::CSS_PROP_OUTLINE_STYLE:
    case DOM::CSS_PROP_OUTLINE_WIDTH:
    case DOM::CSS_PROP_OUTLINE_OFFSET:
    case DOM::CSS_PROP_OUTLINE:
    case DOM::CSS_PROP_SCROLLBAR_BASE_COLOR:
    case DOM::CSS_PROP_SCROLLBAR_FACE_COLOR:
    case DOM::CSS_PROP_SCROLLBAR_SHADOW_COLOR:
    case DOM::CSS_PROP_SCROLLBAR_HIGHLIGHT_COLOR:
    case DOM::CSS_PROP_SCROLLBAR_3DLIGHT_COLOR:
    case DOM::CSS_PROP_SCROLLBAR_DARKSHADOW_COLOR:
    case DOM::CSS_PROP_SCROLLBAR_TRACK_COLOR:
    case DOM::CSS_PROP_SCROLLBAR_ARROW_COLOR:
        applyBackgroundProperty(id, value);
        return;
    // Everything not listed above lands in the box handler, which logs ids it has no case for. A
    // new text or background property must therefore be listed here as well as handled there.
    default:
        applyBoxProperty(id, value);
        return;
    }
}

// Handles the box, layout, table, paging and marquee properties on m_style. It works from the
// flags and m_primitive set by applyDeclarationValue; value itself is not read. In general an
// unsupported keyword or type returns early and leaves the earlier cascaded value in place.
void CSSStyleSelector::applyBoxProperty(int id, CSSValueImpl* value)
{
    using namespace DOM;
    RenderStyle* s = m_style;
    CSSPrimitiveValueImpl* p = m_primitive;
    // 0 stands for "not a keyword", which covers numbers, lengths and values that are not
    // primitive, so a test on ident also guards against a null p.
    const int ident = p ? p->identId() : 0;
    Length length;

    switch (id) {
    case CSS_PROP_DISPLAY:
        ORVEL_INHERIT_INITIAL(display, setDisplay, int(RenderStyle::Inline), true)
        if (!ident)
            return;
        // The stored value is computed from the numeric keyword id, so the order of the ids and of
        // the display enum are tied together; renumbering either changes what pages show. An id of
        // 14 gives 0, 15 gives 1, and ids 32 apart collide. "none" is kept out of the arithmetic.
        s->setDisplay(ident == CSS_VAL_NONE ? int(RenderStyle::DisplayNone) : (ident + 18) % 32);
        return;
    // For this and the other keyword tables below, mapKeyword returns a negative number when the
    // keyword is not in the table, and the property then keeps its value.
    case CSS_PROP_POSITION: {
        ORVEL_INHERIT_INITIAL(position, setPosition, int(RenderStyle::StaticPosition), true)
        const int v = mapKeyword(
            ident, {{CSS_VAL_STATIC, 0}, {CSS_VAL_RELATIVE, 1}, {CSS_VAL_ABSOLUTE, 2}, {CSS_VAL_FIXED, 3}});
        if (v >= 0)
            s->setPosition(v);
        return;
    }
    // "center" is accepted but stored like "none", so it also cancels a float set by an earlier
    // declaration.
    case CSS_PROP_FLOAT: {
        ORVEL_INHERIT_INITIAL(floating, setFloating, int(RenderStyle::NoFloat), true)
        const int v = mapKeyword(ident,
            {{CSS_VAL_NONE, 0}, {CSS_VAL_CENTER, 0}, {CSS_VAL_LEFT, 1}, {CSS_VAL_RIGHT, 2}, {CSS_VAL_ORVEL_LEFT, 5},
                {CSS_VAL_ORVEL_RIGHT, 6}});
        if (v < 0)
            return;
        // The check that follows looks at the display value present now, so a display declaration
        // applied after the float is not converted.
        s->setFloating(v);
        // A floating list item stays one in standards mode; old pages lose the marker.
        if (v != 0 && !m_strict && s->display() == RenderStyle::ListItem)
            s->setDisplay(RenderStyle::Block);
        return;
    }
    case CSS_PROP_CLEAR: {
        ORVEL_INHERIT_INITIAL(clear, setClear, 0, true)
        const int v = mapKeyword(ident, {{CSS_VAL_NONE, 0}, {CSS_VAL_LEFT, 1}, {CSS_VAL_RIGHT, 2}, {CSS_VAL_BOTH, 3}});
        if (v >= 0)
            s->setClear(v);
        return;
    }

// Shared by offsets, margins and widths. "auto" stores a default Length; anything else goes
// through the 'B' form, which keeps the quirk flag and accepts relative lengths. A value that does
// not convert changes nothing.
#define ORVEL_OFFSET_OR_MARGIN(prop, getter, setter, initialValue)                                                     \
    case prop:                                                                                                         \
        ORVEL_INHERIT_INITIAL(getter, setter, initialValue, true)                                                      \
        if (ident == CSS_VAL_AUTO)                                                                                     \
            s->setter(Length());                                                                                       \
        else if (convertLength(p, 'B', length))                                                                        \
            s->setter(length);                                                                                         \
        return;
        // For the offsets and width the initial value equals what "auto" stores. Margins and
        // min-width start from zero pixels instead, so "initial" and "auto" give different results
        // for them.
        ORVEL_OFFSET_OR_MARGIN(CSS_PROP_TOP, top, setTop, Length())
        ORVEL_OFFSET_OR_MARGIN(CSS_PROP_RIGHT, right, setRight, Length())
        ORVEL_OFFSET_OR_MARGIN(CSS_PROP_BOTTOM, bottom, setBottom, Length())
        ORVEL_OFFSET_OR_MARGIN(CSS_PROP_LEFT, left, setLeft, Length())
        ORVEL_OFFSET_OR_MARGIN(CSS_PROP_MARGIN_TOP, marginTop, setMarginTop, Length(0, Fixed))
        ORVEL_OFFSET_OR_MARGIN(CSS_PROP_MARGIN_RIGHT, marginRight, setMarginRight, Length(0, Fixed))
        ORVEL_OFFSET_OR_MARGIN(CSS_PROP_MARGIN_BOTTOM, marginBottom, setMarginBottom, Length(0, Fixed))
        ORVEL_OFFSET_OR_MARGIN(CSS_PROP_MARGIN_LEFT, marginLeft, setMarginLeft, Length(0, Fixed))
        ORVEL_OFFSET_OR_MARGIN(CSS_PROP_WIDTH, width, setWidth, Length())
        ORVEL_OFFSET_OR_MARGIN(CSS_PROP_MIN_WIDTH, minWidth, setMinWidth, Length(0, Fixed))
#undef ORVEL_OFFSET_OR_MARGIN

#define ORVEL_PADDING(prop, getter, setter)                                                                            \
    case prop:                                                                                                         \
        ORVEL_INHERIT_INITIAL(getter, setter, Length(0, Auto), true)                                                   \
        if (convertLength(p, 'B', length))                                                                             \
            s->setter(length);                                                                                         \
        return;
        ORVEL_PADDING(CSS_PROP_PADDING_TOP, paddingTop, setPaddingTop)
        ORVEL_PADDING(CSS_PROP_PADDING_RIGHT, paddingRight, setPaddingRight)
        ORVEL_PADDING(CSS_PROP_PADDING_BOTTOM, paddingBottom, setPaddingBottom)
        ORVEL_PADDING(CSS_PROP_PADDING_LEFT, paddingLeft, setPaddingLeft)
#undef ORVEL_PADDING

    case CSS_PROP_MAX_WIDTH:
        // A fixed length of -1 is how "no limit" is stored; "none" and "initial" both produce it.
        // Code that reads a maximum has to test for it before using the number as pixels.
        ORVEL_INHERIT_INITIAL(maxWidth, setMaxWidth, Length(-1, Fixed), true)
        if (ident == CSS_VAL_NONE)
            s->setMaxWidth(Length(-1, Fixed));
        else if (convertLength(p, 'B', length))
            s->setMaxWidth(length);
        return;
    // Heights use the 'S' form, unlike widths: relative lengths are ignored and the quirk flag is
    // not kept.
    case CSS_PROP_HEIGHT:
        ORVEL_INHERIT_INITIAL(height, setHeight, Length(), true)
        if (ident == CSS_VAL_AUTO)
            s->setHeight(Length());
        else if (convertLength(p, 'S', length))
            s->setHeight(length);
        return;
    case CSS_PROP_MIN_HEIGHT:
        ORVEL_INHERIT_INITIAL(minHeight, setMinHeight, Length(0, Fixed), true)
        if (ident == CSS_VAL_AUTO)
            s->setMinHeight(Length());
        else if (convertLength(p, 'S', length))
            s->setMinHeight(length);
        return;
    // Uses the same -1 marker for "none" as max-width, with the height form of conversion.
    case CSS_PROP_MAX_HEIGHT:
        ORVEL_INHERIT_INITIAL(maxHeight, setMaxHeight, Length(-1, Fixed), true)
        if (ident == CSS_VAL_NONE)
            s->setMaxHeight(Length(-1, Fixed));
        else if (convertLength(p, 'S', length))
            s->setMaxHeight(length);
        return;
    case CSS_PROP_BOX_SIZING: {
        if (m_isInherit) {
            s->setBoxSizing(m_parentStyle->boxSizing());
            markExplicitInherit();
            return;
        }
        const int v = mapKeyword(ident, {{CSS_VAL_BORDER_BOX, 0}, {CSS_VAL_CONTENT_BOX, 1}});
        if (v >= 0)
            s->setBoxSizing(v);
        return;
    }
    case CSS_PROP_OVERFLOW:
    case CSS_PROP_OVERFLOW_X:
    case CSS_PROP_OVERFLOW_Y: {
        // Each axis is excluded only by the other axis's property, so the shorthand sets both: for
        // overflow-x, x is true and y false; for overflow, both are true.
        const bool x = id != CSS_PROP_OVERFLOW_Y;
        const bool y = id != CSS_PROP_OVERFLOW_X;
        int v;
        if (m_isInherit) {
            if (x)
                s->setOverflowX(m_parentStyle->overflowX());
            if (y)
                s->setOverflowY(m_parentStyle->overflowY());
            markExplicitInherit();
            return;
        }
        if (m_isInitial) {
            v = RenderStyle::OverflowVisible;
        } else {
            // "marquee" is valid for the shorthand alone. For a single axis its table entry is -1,
            // the same as an unknown keyword, so the check below drops it.
            v = mapKeyword(ident,
                {{CSS_VAL_VISIBLE, 0}, {CSS_VAL_HIDDEN, 1}, {CSS_VAL_SCROLL, 2}, {CSS_VAL_AUTO, 3},
                    {CSS_VAL_MARQUEE, id == CSS_PROP_OVERFLOW ? 4 : -1}});
            if (v < 0)
                return;
        }
        if (x)
            s->setOverflowX(RenderStyle::Overflow(v));
        if (y)
            s->setOverflowY(RenderStyle::Overflow(v));
        return;
    }
    case CSS_PROP_Z_INDEX:
        if (m_isInherit) {
            // The auto flag and the number are written together. Each branch that sets auto also
            // stores 0, so no stale index from an earlier declaration stays behind the flag.
            if (!m_parentStyle->hasAutoZIndex()) {
                s->setHasAutoZIndex(false);
                s->setZIndex(m_parentStyle->zIndex());
            } else {
                s->setHasAutoZIndex(true);
                s->setZIndex(0);
            }
            markExplicitInherit();
            return;
        }
        if (m_isInitial || ident == CSS_VAL_AUTO) {
            s->setHasAutoZIndex(true);
            s->setZIndex(0);
            return;
        }
        // Only plain numbers count, and they are clamped to the integer range before being stored;
        // a fractional number does not keep its fraction.
        if (p && p->primitiveType() == CSSPrimitiveValueImpl::CSS_NUMBER) {
            s->setHasAutoZIndex(false);
            s->setZIndex(clampedInt(p->floatValue()));
        }
        return;
    case CSS_PROP_VISIBILITY: {
        ORVEL_INHERIT_INITIAL(visibility, setVisibility, RenderStyle::Visible, false)
        const int v = mapKeyword(ident, {{CSS_VAL_VISIBLE, 0}, {CSS_VAL_HIDDEN, 1}, {CSS_VAL_COLLAPSE, 2}});
        if (v >= 0)
            s->setVisibility(RenderStyle::Visibility(v));
        return;
    }
    case CSS_PROP_CLIP: {
        // The rectangle and the hasClip flag change as a pair; without a clip on the parent all
        // four sides are reset too.
        if (m_isInherit) {
            if (m_parentStyle->hasClip()) {
                s->setClipRect(m_parentStyle->clipTop(), m_parentStyle->clipRight(), m_parentStyle->clipBottom(),
                    m_parentStyle->clipLeft());
                s->setHasClip(true);
            } else {
                s->setClipRect(Length(), Length(), Length(), Length());
                s->setHasClip(false);
            }
            return;
        }
        DOM::RectImpl* rect = p ? p->rectValue() : nullptr;
        // Any value that carries no rectangle, "auto" included, removes the clip rather than
        // leaving an earlier one in place.
        if (!rect || m_isInitial) {
            s->setClipRect(Length(), Length(), Length(), Length());
            s->setHasClip(false);
            return;
        }
        // Turns one side into a Length. A missing side, "auto" or a value that does not convert
        // becomes a default Length, so one unusable side does not discard the whole rectangle.
        auto side = [&](CSSPrimitiveValueImpl* part) {
            Length l;
            if (!part || part->identId() == CSS_VAL_AUTO || !convertLength(part, 'F', l))
                return Length();
            return l;
        };
        s->setClipRect(side(rect->top()), side(rect->right()), side(rect->bottom()), side(rect->left()));
        s->setHasClip(true);
        return;
    }
    case CSS_PROP_VERTICAL_ALIGN:
        if (m_isInherit) {
            // Keyword and length are both copied, since the keyword may be the one that says the
            // length is to be used.
            s->setVerticalAlign(m_parentStyle->verticalAlign());
            s->setVerticalAlignLength(m_parentStyle->verticalAlignLength());
            markExplicitInherit();
            return;
        }
        if (m_isInitial) {
            s->setVerticalAlign(RenderStyle::Baseline);
            return;
        }
        if (!p)
            return;
        if (ident) {
            // The enum value is the distance from the baseline keyword, so the ids in this range
            // must stay consecutive and in the order of RenderStyle::VerticalAlign: baseline gives
            // 0, the next id 1. Keywords outside the range are ignored.
            if (ident >= CSS_VAL_BASELINE && ident <= CSS_VAL_ORVEL_BASELINE_MIDDLE)
                s->setVerticalAlign(RenderStyle::VerticalAlign(ident - CSS_VAL_BASELINE));
            return;
        }
        // Anything that is not a keyword switches to length alignment, and a value that does not
        // convert is stored as a default Length so that no older length is picked up.
        s->setVerticalAlign(RenderStyle::VerticalAlignLength);
        s->setVerticalAlignLength(convertLength(p, 'S', length) ? length : Length());
        return;
    case CSS_PROP_BORDER_COLLAPSE: {
        ORVEL_INHERIT_INITIAL(borderCollapse, setBorderCollapse, false, false)
        const int v = mapKeyword(ident, {{CSS_VAL_COLLAPSE, 1}, {CSS_VAL_SEPARATE, 0}});
        if (v >= 0)
            s->setBorderCollapse(v);
        return;
    }
    // The combined property acts on "inherit" alone; the horizontal and vertical spacings have
    // their own cases below.
    case CSS_PROP_BORDER_SPACING:
        if (m_isInherit) {
            s->setHorizontalBorderSpacing(m_parentStyle->horizontalBorderSpacing());
            s->setVerticalBorderSpacing(m_parentStyle->verticalBorderSpacing());
        }
        return;
    case CSS_PROP_ORVEL_BORDER_HORIZONTAL_SPACING:
        ORVEL_INHERIT_INITIAL(horizontalBorderSpacing, setHorizontalBorderSpacing, 0, true)
        if (p && !ident)
            s->setHorizontalBorderSpacing(p->computeLength(s, m_rootStyle, m_logicalDpi));
        return;
    case CSS_PROP_ORVEL_BORDER_VERTICAL_SPACING:
        ORVEL_INHERIT_INITIAL(verticalBorderSpacing, setVerticalBorderSpacing, 0, true)
        if (p && !ident)
            s->setVerticalBorderSpacing(p->computeLength(s, m_rootStyle, m_logicalDpi));
        return;
    case CSS_PROP_CAPTION_SIDE: {
        ORVEL_INHERIT_INITIAL(captionSide, setCaptionSide, 0, false)
        const int v = mapKeyword(ident, {{CSS_VAL_TOP, 0}, {CSS_VAL_BOTTOM, 1}, {CSS_VAL_LEFT, 2}, {CSS_VAL_RIGHT, 3}});
        if (v >= 0)
            s->setCaptionSide(v);
        return;
    }
    case CSS_PROP_EMPTY_CELLS: {
        if (m_isInherit) {
            s->setEmptyCellsHidden(m_parentStyle->emptyCellsHidden());
            return;
        }
        const int v = mapKeyword(ident, {{CSS_VAL_HIDE, 1}, {CSS_VAL_SHOW, 0}});
        if (v >= 0)
            s->setEmptyCellsHidden(v);
        return;
    }
    case CSS_PROP_TABLE_LAYOUT: {
        ORVEL_INHERIT_INITIAL(tableLayoutFixed, setTableLayoutFixed, false, true)
        const int v = mapKeyword(ident, {{CSS_VAL_AUTO, 0}, {CSS_VAL_FIXED, 1}});
        if (v >= 0)
            s->setTableLayoutFixed(v);
        return;
    }
    case CSS_PROP_PAGE_BREAK_BEFORE:
    case CSS_PROP_PAGE_BREAK_AFTER: {
        const bool before = id == CSS_PROP_PAGE_BREAK_BEFORE;
        int v;
        if (m_isInherit) {
            v = before ? m_parentStyle->pageBreakBefore() : m_parentStyle->pageBreakAfter();
            markExplicitInherit();
        } else if (m_isInitial) {
            v = 0;
        } else {
            // "left" and "right" are folded into "always", so the style does not remember which
            // side the next page should fall on.
            v = mapKeyword(ident,
                {{CSS_VAL_AUTO, 0}, {CSS_VAL_ALWAYS, 1}, {CSS_VAL_LEFT, 1}, {CSS_VAL_RIGHT, 1}, {CSS_VAL_AVOID, 2}});
            if (v < 0)
                return;
        }
        if (before)
            s->setPageBreakBefore(v);
        else
            s->setPageBreakAfter(v);
        return;
    }
    // Kept as a flag for "auto" and not as the three-way value of before and after: "avoid" stores
    // false.
    case CSS_PROP_PAGE_BREAK_INSIDE: {
        ORVEL_INHERIT_INITIAL(pageBreakInsideAuto, setPageBreakInsideAuto, true, false)
        const int v = mapKeyword(ident, {{CSS_VAL_AUTO, 1}, {CSS_VAL_AVOID, 0}});
        if (v >= 0)
            s->setPageBreakInsideAuto(v);
        return;
    }
    // Numbers are limited to the range of a signed 16-bit integer before they are stored, so 40000
    // becomes 32767. The same holds for widows.
    case CSS_PROP_ORPHANS:
        ORVEL_INHERIT_INITIAL(orphans, setOrphans, 2, false)
        if (p && p->primitiveType() == CSSPrimitiveValueImpl::CSS_NUMBER)
            s->setOrphans(clampedInt(p->floatValue(), -32768.0, 32767.0));
        return;
    case CSS_PROP_WIDOWS:
        ORVEL_INHERIT_INITIAL(widows, setWidows, 2, false)
        if (p && p->primitiveType() == CSSPrimitiveValueImpl::CSS_NUMBER)
            s->setWidows(clampedInt(p->floatValue(), -32768.0, 32767.0));
        return;
    // applyDeclarationValue reads this flag to pick the physical side of start margins and
    // padding, so the order in which direction and those properties are applied matters.
    case CSS_PROP_DIRECTION: {
        ORVEL_INHERIT_INITIAL(rightToLeft, setRightToLeft, false, false)
        const int v = mapKeyword(ident, {{CSS_VAL_LTR, 0}, {CSS_VAL_RTL, 1}});
        if (v >= 0)
            s->setRightToLeft(v);
        return;
    }
    case CSS_PROP_UNICODE_BIDI: {
        ORVEL_INHERIT_INITIAL(unicodeBidi, setUnicodeBidi, 0, true)
        const int v = mapKeyword(ident, {{CSS_VAL_NORMAL, 0}, {CSS_VAL_EMBED, 1}, {CSS_VAL_BIDI_OVERRIDE, 2}});
        if (v >= 0)
            s->setUnicodeBidi(v);
        return;
    }
    case CSS_PROP_CURSOR:
        ORVEL_INHERIT_INITIAL(cursor, setCursor, 0, false)
        if (ident)
            s->setCursor(ident == CSS_VAL_NONE ? 31 : (ident + 2) % 32);
        return;
    case CSS_PROP_OPACITY:
        ORVEL_INHERIT_INITIAL(opacity, setOpacity, 1.0f, true)
        if (p && p->primitiveType() == CSSPrimitiveValueImpl::CSS_NUMBER) {
            // Out-of-range numbers are clamped to 0 to 1 instead of being rejected: -0.2 is stored
            // as 0 and 1.5 as 1.
            const double v = p->floatValue();
            s->setOpacity(v <= 0 ? 0.0f : (v > 1 ? 1.0f : float(v)));
        }
        return;
    case CSS_PROP_ORVEL_FLOW_MODE:
        ORVEL_INHERIT_INITIAL(flowAroundFloats, setFlowAroundFloats, false, true)
        if (ident)
            s->setFlowAroundFloats(ident == CSS_VAL_ORVEL_AROUND_FLOATS);
        return;
    case CSS_PROP_ORVEL_USER_INPUT:
        if (m_isInherit) {
            s->setUserInput(m_parentStyle->userInput());
            return;
        }
        // Maps keyword ids in cycles of four: id 5 gives 0, 6 gives 1, 8 gives 3. Adding 4 before
        // the second remainder keeps the result at 0 to 3 even for a negative left side, where the
        // C++ remainder is negative. "none" is fixed at 2.
        if (ident)
            s->setUserInput(RenderStyle::UserInput(ident == CSS_VAL_NONE ? 2 : ((ident - 1) % 4 + 4) % 4));
        return;
    // The shorthands act only on "inherit" and "initial", copying or resetting all four sides;
    // other values change nothing here, as each side has its own case above.
    case CSS_PROP_MARGIN:
    case CSS_PROP_PADDING: {
        const bool margin = id == CSS_PROP_MARGIN;
        if (m_isInherit) {
            const RenderStyle* ps = m_parentStyle;
            if (margin) {
                s->setMarginTop(ps->marginTop());
                s->setMarginRight(ps->marginRight());
                s->setMarginBottom(ps->marginBottom());
                s->setMarginLeft(ps->marginLeft());
            } else {
                s->setPaddingTop(ps->paddingTop());
                s->setPaddingRight(ps->paddingRight());
                s->setPaddingBottom(ps->paddingBottom());
                s->setPaddingLeft(ps->paddingLeft());
            }
            markExplicitInherit();
        } else if (m_isInitial) {
            // The two start values differ in type, matching the single-side cases: a fixed zero
            // for margins, an Auto length of 0 for padding.
            const Length zero = margin ? Length(0, Fixed) : Length(0, Auto);
            if (margin) {
                s->setMarginTop(zero);
                s->setMarginRight(zero);
                s->setMarginBottom(zero);
                s->setMarginLeft(zero);
            } else {
                s->setPaddingTop(zero);
                s->setPaddingRight(zero);
                s->setPaddingBottom(zero);
                s->setPaddingLeft(zero);
            }
        }
        return;
    }

    // The marquee group.
    case CSS_PROP_ORVEL_MARQUEE_DIRECTION: {
        int v;
        if (m_isInherit) {
            v = m_parentStyle->marquee().direction;
            markExplicitInherit();
        } else if (m_isInitial) {
            v = 0;
        } else {
            // Opposite directions are the same number with opposite signs, such as left 1 and
            // right -1, or up 2 and down -2, so negating a value reverses it.
            v = mapKeyword(ident,
                {{CSS_VAL_AUTO, 0}, {CSS_VAL_LEFT, 1}, {CSS_VAL_RIGHT, -1}, {CSS_VAL_AHEAD, 2}, {CSS_VAL_UP, 2},
                    {CSS_VAL_REVERSE, -2}, {CSS_VAL_DOWN, -2}, {CSS_VAL_FORWARDS, 3}, {CSS_VAL_BACKWARDS, -3}});
            // Here -1 is both the value of "right" and mapKeyword's answer for an unknown keyword,
            // so the usual v < 0 test would also reject valid directions. Looking at the keyword
            // tells the two apart.
            if (v == -1 && ident != CSS_VAL_RIGHT)
                return;
        }
        // The marquee cases compare first and call accessMarquee only on a difference, so a
        // declaration that repeats the current value does not ask for write access to the group.
        if (s->marquee().direction != v)
            s->accessMarquee().direction = qint8(v);
        return;
    }
    case CSS_PROP_ORVEL_MARQUEE_INCREMENT: {
        Length v;
        if (m_isInherit) {
            v = m_parentStyle->marquee().increment;
            markExplicitInherit();
        } else if (m_isInitial) {
            // The initial step is six pixels, equal to the "normal" and "medium" keywords below.
            v = Length(6, Fixed);
        } else if (ident) {
            // "medium" is what the parser accepts for the middle step; "normal" is kept too.
            const int step = mapKeyword(
                ident, {{CSS_VAL_SMALL, 1}, {CSS_VAL_NORMAL, 6}, {CSS_VAL_MEDIUM, 6}, {CSS_VAL_LARGE, 36}});
            if (step < 0)
                return;
            v = Length(step, Fixed);
        } else if (!convertLength(p, 'F', v)) {
            return;
        }
        if (s->marquee().increment != v)
            s->accessMarquee().increment = v;
        return;
    }
    case CSS_PROP_ORVEL_MARQUEE_REPETITION: {
        int v;
        if (m_isInherit) {
            v = m_parentStyle->marquee().loops;
            markExplicitInherit();
        } else if (m_isInitial || ident == CSS_VAL_INFINITE) {
            v = -1;
        } else if (p && p->primitiveType() == CSSPrimitiveValueImpl::CSS_NUMBER) {
            v = clampedInt(p->floatValue());
        } else {
            return;
        }
        if (s->marquee().loops != v)
            s->accessMarquee().loops = v;
        return;
    }
    case CSS_PROP_ORVEL_MARQUEE_SPEED: {
        int v;
        if (m_isInherit) {
            v = m_parentStyle->marquee().speed;
            markExplicitInherit();
        } else if (m_isInitial) {
            v = 85;
        } else if (ident) {
            // Speeds are kept in milliseconds, so a larger number means a slower marquee: "slow"
            // is 500 and "fast" 10.
            v = mapKeyword(ident, {{CSS_VAL_NORMAL, 85}, {CSS_VAL_SLOW, 500}, {CSS_VAL_FAST, 10}});
            if (v < 0)
                return;
        } else if (p
            && (p->primitiveType() == CSSPrimitiveValueImpl::CSS_NUMBER
                || p->primitiveType() == CSSPrimitiveValueImpl::CSS_MS)) {
            v = clampedInt(p->floatValue());
        } else if (p && p->primitiveType() == CSSPrimitiveValueImpl::CSS_S) {
            // Seconds are converted so that the units agree: 0.5s becomes 500, the same as "slow".
            // Plain numbers and ms values above are taken as milliseconds directly.
            v = clampedInt(p->floatValue() * 1000);
        } else {
            return;
        }
        if (s->marquee().speed != v)
            s->accessMarquee().speed = v;
        return;
    }
    case CSS_PROP_ORVEL_MARQUEE_STYLE: {
        int v;
        if (m_isInherit) {
            v = m_parentStyle->marquee().behaviour;
            markExplicitInherit();
        } else if (m_isInitial) {
            v = 1;
        } else {
            v = mapKeyword(ident,
                {{CSS_VAL_NONE, 0}, {CSS_VAL_SCROLL, 1}, {CSS_VAL_SLIDE, 2}, {CSS_VAL_ALTERNATE, 3},
                    {CSS_VAL_UNFURL, 4}});
            if (v < 0)
                return;
        }
        if (s->marquee().behaviour != v)
            s->accessMarquee().behaviour = quint8(v);
        return;
    }
    case CSS_PROP_ORVEL_MARQUEE:
        // Only "inherit" has an effect on the shorthand, and equal groups are skipped. The fields
        // are copied one by one, so a field added to the group must be added here or it will not
        // be inherited.
        if (m_isInherit && !(s->marquee() == m_parentStyle->marquee())) {
            StyleMarqueeGroup& m = s->accessMarquee();
            const StyleMarqueeGroup& pm = m_parentStyle->marquee();
            m.direction = pm.direction;
            m.increment = pm.increment;
            m.speed = pm.speed;
            m.loops = pm.loops;
            m.behaviour = pm.behaviour;
        }
        return;
    // Last stop of the whole dispatch: an id without a case is logged by name and the style stays
    // as it was.
    default:
        qCWarning(orvelLoggingCategory) << "Unhandled property:" << cssPropertyName(id).string();
        Q_UNUSED(value);
        return;
    }
}

// Remembers how a media test came out so that mediaResultsChanged can ask it again later. A null
// test is ignored.
void CSSStyleSelector::recordMediaResult(const MediaFeatureTest* test, bool result)
{
    if (!test)
        return;
    MediaResultRecord record;
    // The record owns a test object of its own, built from the same feature and value, so it stays
    // usable after the caller's test object is destroyed.
    record.test.reset(new MediaFeatureTest(test->feature(), test->value()));
    record.result = result;
    m_mediaResults.push_back(std::move(record));
}

// Evaluates each recorded test again with m_medium and stops at the first answer that differs from
// the stored one. The stored answers are not updated, so the result stays true until the records
// are rebuilt or the conditions return to what they were. Without a medium, or with no records,
// nothing counts as changed.
bool CSSStyleSelector::mediaResultsChanged() const
{
    if (!m_medium)
        return false;
    for (const MediaResultRecord& record : m_mediaResults) {
        if (m_medium->evaluate(record.test.get()) != record.result)
            return true;
    }
    return false;
}

} // namespace orvel
