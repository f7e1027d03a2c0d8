// Values of the SVG presentation properties.

#include "css/css_names.h"
#include "css/css_text_parser.h"
#include "css/css_value_impl.h"
#include "css/svg_css_value_impl.h"

#include <initializer_list>

namespace DOM {

namespace {

// An id of 0 means that the value is no keyword. It is refused first so that it cannot match any
// candidate.
bool isOneOf(int id, std::initializer_list<int> ids)
{
    if (!id)
        return false;
    for (int candidate : ids) {
        if (candidate == id)
            return true;
    }
    return false;
}

// Accepts null, because parseDashArray calls it on the result of next() at the end of the list.
bool isComma(const CSSParserValue* value)
{
    return value && value->unit == CSSParserValue::Operator && value->op == ',';
}

} // namespace

// Uses parseColorValue for the parsing and keeps only the resolved RGBA value; the intermediate
// primitive is freed here. Returns null when the colour cannot be parsed, otherwise an object the
// caller owns.
SVGColorImpl* CSSTextParser::parseSvgColor(CSSParserValue* value)
{
    CSSPrimitiveValueImpl* color = parseColorValue(value);
    if (!color)
        return nullptr;
    const QRgb rgba = color->rgbColor();
    delete color;
    // fromRgba keeps the alpha channel, which the QColor constructor taking a QRgb would ignore.
    return new SVGColorImpl(QColor::fromRgba(rgba));
}

// The counterpart of parseSvgColor for fill and stroke, which need a paint object. Keywords such
// as none and references are handled by the caller before it gets here.
SVGPaintImpl* CSSTextParser::parseSvgPaint(CSSParserValue* value)
{
    CSSPrimitiveValueImpl* color = parseColorValue(value);
    if (!color)
        return nullptr;
    const QRgb rgba = color->rgbColor();
    delete color;
    return new SVGPaintImpl(QColor::fromRgba(rgba));
}

// Reads dash lengths separated by spaces, commas or both: 5px, 3px 2px gives three entries. One
// value that is negative or of another kind discards the whole list. The keyword none is dealt
// with by the caller.
CSSValueListImpl* CSSTextParser::parseDashArray()
{
    auto* list = new CSSValueListImpl(true);
    CSSParserValue* value = m_valueList->current();
    while (value) {
        if (!validUnit(value, FLength | FPercent | FNonNeg, false)) {
            delete list;
            return nullptr;
        }
        if (value->unit != CSSParserValue::QuirkyEms)
            list->append(numberValue(value));
        value = m_valueList->next();
        if (isComma(value))
            value = m_valueList->next();
    }
    // The caller's common ending advances once more.
    m_valueList->setCurrentIndex(m_valueList->size() - 1);
    return list;
}

// Each case either returns its own result or sets keywordOk or numberFlags and breaks to the
// common ending, which builds the value. A new property with plain keywords or numbers needs only
// those two variables. False means that the declaration is refused, also when there is no current
// value or the property is not an SVG one.
bool CSSTextParser::parseSvgPropertyValue(int propertyId, bool important)
{
    CSSParserValue* value = m_valueList ? m_valueList->current() : nullptr;
    if (!value || !isSVGCSSProperty(propertyId))
        return false;
    const int id = value->id;
    bool keywordOk = false;
    // Stays 0 for properties that take no number, which switches off the numeric test at the end.
    int numberFlags = 0;

    switch (propertyId) {
    case CSS_PROP_ALIGNMENT_BASELINE:
        // The range depends on the order of the keyword ids, from before-edge to mathematical. The
        // same holds for the other range tests in this switch, so reordering the name table
        // changes what they accept.
        keywordOk = id == CSS_VAL_AUTO || id == CSS_VAL_BASELINE || id == CSS_VAL_MIDDLE
            || (id >= CSS_VAL_BEFORE_EDGE && id <= CSS_VAL_MATHEMATICAL);
        break;
    case CSS_PROP_BASELINE_SHIFT:
        // Only the keywords of the property itself: later keywords of the name table have no meaning here.
        keywordOk = isOneOf(id, {CSS_VAL_BASELINE, CSS_VAL_SUB, CSS_VAL_SUPER});
        numberFlags = FLength | FPercent;
        break;
    case CSS_PROP_CLIP_PATH:
    case CSS_PROP_FILTER:
    case CSS_PROP_MARKER_START:
    case CSS_PROP_MARKER_MID:
    case CSS_PROP_MARKER_END:
    case CSS_PROP_MASK:
        // The reference is stored as written and is not resolved against a base URL here.
        if (value->unit == CSSPrimitiveValueImpl::CSS_URI)
            return acceptSingle(propertyId,
                new CSSPrimitiveValueImpl(value->string.domString(), CSSPrimitiveValueImpl::CSS_URI), important);
        keywordOk = id == CSS_VAL_NONE;
        break;
    case CSS_PROP_CLIP_RULE:
    case CSS_PROP_FILL_RULE:
        keywordOk = isOneOf(id, {CSS_VAL_EVENODD, CSS_VAL_NONZERO});
        break;
    case CSS_PROP_COLOR_INTERPOLATION:
    case CSS_PROP_COLOR_INTERPOLATION_FILTERS:
        keywordOk = isOneOf(id, {CSS_VAL_AUTO, CSS_VAL_SRGB, CSS_VAL_LINEARRGB});
        break;
    case CSS_PROP_COLOR_PROFILE:
        keywordOk = isOneOf(id, {CSS_VAL_AUTO, CSS_VAL_SRGB});
        break;
    case CSS_PROP_COLOR_RENDERING:
    case CSS_PROP_IMAGE_RENDERING:
        keywordOk = isOneOf(id, {CSS_VAL_AUTO, CSS_VAL_OPTIMIZESPEED, CSS_VAL_OPTIMIZEQUALITY});
        break;
    case CSS_PROP_DOMINANT_BASELINE:
        keywordOk = id == CSS_VAL_AUTO || id == CSS_VAL_MIDDLE || (id >= CSS_VAL_CENTRAL && id <= CSS_VAL_RESET_SIZE);
        break;
    case CSS_PROP_ENABLE_BACKGROUND:
        keywordOk = id == CSS_VAL_ACCUMULATE;
        break;
    case CSS_PROP_FILL:
    case CSS_PROP_STROKE: {
        // Keywords and references have to be tested before the colour parser, since each gives a
        // paint type of its own instead of an RGBA value.
        if (id == CSS_VAL_CURRENTCOLOR)
            return acceptSingle(propertyId, new SVGPaintImpl(SVGPaintImpl::SVG_PAINTTYPE_CURRENTCOLOR), important);
        if (id == CSS_VAL_NONE)
            return acceptSingle(propertyId, new SVGPaintImpl(SVGPaintImpl::SVG_PAINTTYPE_NONE), important);
        if (value->unit == CSSPrimitiveValueImpl::CSS_URI) {
            const DOMString uri = value->string.domString();
            // Looks at the following value without moving the list, because the reference may be
            // the last one. In that case the paint is stored without a fallback.
            CSSParserValue* fallback = m_valueList->valueAt(m_valueList->currentIndex() + 1);
            if (!fallback) {
                auto* paint = new SVGPaintImpl(SVGPaintImpl::SVG_PAINTTYPE_URI, uri, DOMString(), DOMString());
                return acceptSingle(propertyId, paint, important);
            }
            // Makes the fallback the current value, so that the ending in acceptSingle continues
            // behind it and not behind the reference.
            m_valueList->next();
            // A fallback must be a paint itself; anything else makes the declaration invalid rather
            // than being swallowed unexamined.
            // The fallback keyword is kept: a reference that finds nothing paints nothing, or the current
            // colour, and not the black of a bare reference.
            if (fallback->id == CSS_VAL_NONE || fallback->id == CSS_VAL_CURRENTCOLOR) {
                const int type = fallback->id == CSS_VAL_NONE ? SVGPaintImpl::SVG_PAINTTYPE_URI_NONE
                                                              : SVGPaintImpl::SVG_PAINTTYPE_URI_CURRENTCOLOR;
                auto* paint = new SVGPaintImpl(type, uri, DOMString(), DOMString());
                return acceptSingle(propertyId, paint, important);
            }
            CSSPrimitiveValueImpl* color = parseColorValue(fallback);
            if (!color)
                return false;
            const QRgb rgba = color->rgbColor();
            delete color;
            // A colour fallback is kept next to the reference: url(#a) red stores both the URI and
            // red in one paint object.
            return acceptSingle(propertyId, new SVGPaintImpl(uri, QColor::fromRgba(rgba)), important);
        }
        // An unknown paint is an invalid declaration: it must not override a valid one.
        SVGPaintImpl* paint = parseSvgPaint(value);
        // The null test comes first, so acceptSingle is not called for a colour that could not be
        // parsed.
        return paint && acceptSingle(propertyId, paint, important);
    }
    case CSS_PROP_FILL_OPACITY:
    case CSS_PROP_FLOOD_OPACITY:
    case CSS_PROP_STOP_OPACITY:
    case CSS_PROP_STROKE_OPACITY:
        // FNonNeg is not among the flags, so the test is not asked to refuse negative opacities.
        numberFlags = FNumber | FPercent;
        break;
    case CSS_PROP_FLOOD_COLOR:
    case CSS_PROP_LIGHTING_COLOR:
    case CSS_PROP_STOP_COLOR: {
        if (id == CSS_VAL_CURRENTCOLOR)
            return acceptSingle(propertyId, new SVGColorImpl(SVGColorImpl::SVG_COLORTYPE_CURRENTCOLOR), important);
        // Named and system colours alike go through the colour parser; a name it cannot resolve
        // is refused rather than stored as an invalid colour.
        SVGColorImpl* color = parseSvgColor(value);
        return color && acceptSingle(propertyId, color, important);
    }
    case CSS_PROP_FONT_SIZE_ADJUST:
    case CSS_PROP_FONT_STRETCH:
        return false;
    case CSS_PROP_GLYPH_ORIENTATION_VERTICAL:
        // The vertical property differs from the horizontal one only by accepting auto. Every
        // other value falls through to the shared angle test.
        if (id == CSS_VAL_AUTO)
            return acceptSingle(propertyId, new CSSPrimitiveValueImpl(id), important);
        Q_FALLTHROUGH();
    case CSS_PROP_GLYPH_ORIENTATION_HORIZONTAL:
        // A number without a unit is taken as degrees, so 90 and 90deg are stored alike. Other
        // angle units are refused.
        if (value->id == 0
            && (value->unit == CSSPrimitiveValueImpl::CSS_NUMBER || value->unit == CSSPrimitiveValueImpl::CSS_DEG))
            return acceptSingle(
                propertyId, new CSSPrimitiveValueImpl(value->number, CSSPrimitiveValueImpl::CSS_DEG), important);
        return false;
    case CSS_PROP_KERNING:
        keywordOk = isOneOf(id, {CSS_VAL_NORMAL, CSS_VAL_AUTO});
        numberFlags = FLength;
        break;
    case CSS_PROP_MARKER: {
        // One marker for the start, the middle vertices and the end alike.
        const bool uri = value->unit == CSSPrimitiveValueImpl::CSS_URI;
        // Further values are an error when marker is declared by itself, but not while a shorthand
        // is being parsed, where they may belong to other parts.
        if ((!uri && id != CSS_VAL_NONE)
            || (m_valueList->size() > m_valueList->currentIndex() + 1 && m_shorthandDepth == 0))
            return false;
        // Builds a separate value object for each of the three longhands instead of sharing one
        // between them.
        for (int longhand : {CSS_PROP_MARKER_START, CSS_PROP_MARKER_MID, CSS_PROP_MARKER_END})
            addProperty(longhand,
                uri ? new CSSPrimitiveValueImpl(value->string.domString(), CSSPrimitiveValueImpl::CSS_URI)
                    : new CSSPrimitiveValueImpl(CSS_VAL_NONE),
                important);
        // This case does not end in acceptSingle, so it has to step past its value itself.
        m_valueList->next();
        return true;
    }
    case CSS_PROP_POINTER_EVENTS:
        keywordOk = id == CSS_VAL_NONE || id == CSS_VAL_VISIBLE || (id >= CSS_VAL_VISIBLEPAINTED && id <= CSS_VAL_ALL);
        break;
    case CSS_PROP_SHAPE_RENDERING:
        keywordOk = isOneOf(id, {CSS_VAL_AUTO, CSS_VAL_OPTIMIZESPEED, CSS_VAL_CRISPEDGES, CSS_VAL_GEOMETRICPRECISION});
        break;
    case CSS_PROP_STROKE_DASHARRAY: {
        keywordOk = id == CSS_VAL_NONE;
        // The keyword none goes to the common ending as a plain primitive; anything else must be a
        // complete dash list.
        if (keywordOk)
            break;
        CSSValueListImpl* list = parseDashArray();
        return list && acceptSingle(propertyId, list, important);
    }
    case CSS_PROP_STROKE_DASHOFFSET:
    case CSS_PROP_STROKE_WIDTH:
        numberFlags = FLength | FPercent;
        break;
    case CSS_PROP_STROKE_LINECAP:
        keywordOk = isOneOf(id, {CSS_VAL_BUTT, CSS_VAL_ROUND, CSS_VAL_SQUARE});
        break;
    case CSS_PROP_STROKE_LINEJOIN:
        keywordOk = isOneOf(id, {CSS_VAL_MITER, CSS_VAL_ROUND, CSS_VAL_BEVEL});
        break;
    case CSS_PROP_STROKE_MITERLIMIT:
        // The one number in this switch, besides the dash lengths, for which negative values are
        // excluded. It takes neither a unit nor a percentage.
        numberFlags = FNumber | FNonNeg;
        break;
    case CSS_PROP_TEXT_ANCHOR:
        keywordOk = isOneOf(id, {CSS_VAL_START, CSS_VAL_MIDDLE, CSS_VAL_END});
        break;
    case CSS_PROP_TEXT_RENDERING:
        keywordOk = isOneOf(
            id, {CSS_VAL_AUTO, CSS_VAL_OPTIMIZESPEED, CSS_VAL_OPTIMIZELEGIBILITY, CSS_VAL_GEOMETRICPRECISION});
        break;
    case CSS_PROP_WRITING_MODE:
        keywordOk = id >= CSS_VAL_LR_TB && id <= CSS_VAL_TB;
        break;
    default:
        return false;
    }

    // Keywords are settled before numbers. For baseline-shift, sub is stored as a keyword here,
    // while 2px has the id 0 and goes on to the numeric test.
    if (keywordOk)
        return acceptSingle(propertyId, new CSSPrimitiveValueImpl(id), important);
    // The id must be 0, so a keyword the property does not know is refused and never examined as a
    // number. The last argument is false where the font shorthand passes m_strict, so SVG values
    // are tested the same way in either mode.
    if (numberFlags && id == 0 && validUnit(value, numberFlags, false))
        return acceptSingle(propertyId, numberValue(value), important);
    return false;
}

} // namespace DOM
