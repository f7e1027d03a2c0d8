// Property value parsing: the dispatcher over the per-property rules and the generic shorthand
// expanders. Colours and backgrounds are in css_text_parser_colors.cpp.

#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_text_parser.h"
#include "css/css_value_impl.h"

#include <QSet>

#include <initializer_list>

namespace DOM {

namespace {

// The parser gives id 0 to a value that is not a known keyword, so 0 is refused before the set is
// searched. An empty set also gives false.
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

// Both ends are inclusive. Ranges lean on the numbering of the CSS_VAL constants: a keyword added
// to or moved within css_names.h between first and last changes what every rule using that range
// accepts.
bool inRange(int id, int first, int last)
{
    return id && id >= first && id <= last;
}

// Accepts null, which lets callers pass the list's current value without checking for the end of
// the list first.
bool isOperator(const CSSParserValue* value, int op)
{
    return value && value->unit == CSSParserValue::Operator && value->op == op;
}

constexpr int nonNegLengthPercent = CSSTextParser::FLength | CSSTextParser::FPercent | CSSTextParser::FNonNeg;

} // namespace

// Turns an already checked number into a value object that the caller owns. Call it after
// validUnit: the unit is cast straight to UnitTypes, so parser-only units such as Operator or
// Function must not arrive here.
CSSPrimitiveValueImpl* CSSTextParser::numberValue(CSSParserValue* value)
{
    // QuirkyEms exists only on the parser's side and has no place in the cast below, so it gets
    // its own value class.
    if (value->unit == CSSParserValue::QuirkyEms)
        return new CSSQuirkPrimitiveValueImpl(value->number);
    return new CSSPrimitiveValueImpl(value->number, CSSPrimitiveValueImpl::UnitTypes(value->unit));
}

// Raises the nesting depth, and the outermost shorthand alone records its id. For border, which
// expands through border-width, the depth goes 1 then 2 while m_outermostShorthand stays at
// border. A depth above 0 also tells the rules that the values after the current one belong to
// somebody else.
void CSSTextParser::enterShorthand(int propertyId)
{
    if (m_shorthandDepth++ == 0)
        m_outermostShorthand = propertyId;
}

// Has to be paired with enterShorthand on every way out, failures included. A depth left above 0
// would make later declarations accept trailing values, because acceptSingle checks for them only
// at depth 0.
void CSSTextParser::leaveShorthand()
{
    if (--m_shorthandDepth == 0)
        m_outermostShorthand = 0;
}

// Last step of the rules that use up one value. It takes ownership of value: on success it goes to
// addProperty, on refusal it is deleted, so callers must not touch it afterwards.
bool CSSTextParser::acceptSingle(int propertyId, CSSValueImpl* value, bool important)
{
    // Advancing comes first, both to look for a leftover value and to let the loop in
    // parseShorthand move on. At depth 0, "width: 1px 2px" is refused here because 2px is still
    // current; inside a shorthand 2px is left for the next longhand.
    m_valueList->next();
    if (m_valueList->current() && m_shorthandDepth == 0) {
        delete value;
        return false;
    }
    addProperty(propertyId, value, important);
    return true;
}

// Parses the current value or values of m_valueList as propertyId and stores the result with
// addProperty. Simple properties set keywordOk and numberFlags in the switch and are settled in
// the common tail; the others return from their own case. The shorthand expanders call back into
// this method with longhand ids, so a case may run at depth 0 or deeper and has to behave in both.
bool CSSTextParser::parsePropertyValue(int propertyId, bool important)
{
    if (!m_valueList)
        return false;
    CSSParserValue* value = m_valueList->current();
    if (!value)
        return false;
    // Inside a shorthand the list also holds values meant for other longhands, so its size says
    // nothing about this property and 1 is used instead.
    const int count = m_shorthandDepth > 0 ? 1 : m_valueList->size();
    const int id = value->id;

    // These two keywords apply to any property, so they are taken before the per-property rules
    // and those need not list them. In a plain declaration the keyword must stand alone: "margin:
    // inherit 2px" fails on the count of 2.
    if (id == CSS_VAL_INHERIT || id == CSS_VAL_INITIAL) {
        if (count != 1)
            return false;
        CSSValueImpl* keyword = id == CSS_VAL_INHERIT ? static_cast<CSSValueImpl*>(new CSSInheritedValueImpl)
                                                      : static_cast<CSSValueImpl*>(new CSSInitialValueImpl);
        m_valueList->next();
        addProperty(propertyId, keyword, important);
        return true;
    }
    if (propertyId == 0 || isSVGCSSProperty(propertyId))
        return parseSvgPropertyValue(propertyId, important);

    // The simple rules: a keyword from a set, or a number the unit flags allow.
    bool keywordOk = false;
    // Left at 0, this means the property takes no numeric value at all, and the tail skips
    // validUnit.
    int numberFlags = 0;

    switch (propertyId) {
    case CSS_PROP_COLOR:
    case CSS_PROP_BACKGROUND_COLOR:
    case CSS_PROP_BORDER_TOP_COLOR:
    case CSS_PROP_BORDER_RIGHT_COLOR:
    case CSS_PROP_BORDER_BOTTOM_COLOR:
    case CSS_PROP_BORDER_LEFT_COLOR:
        return parseColorProperty(propertyId, important, false);
    case CSS_PROP_SCROLLBAR_BASE_COLOR:
    case CSS_PROP_SCROLLBAR_FACE_COLOR:
    case CSS_PROP_SCROLLBAR_SHADOW_COLOR:
    case CSS_PROP_SCROLLBAR_HIGHLIGHT_COLOR:
    case CSS_PROP_SCROLLBAR_3DLIGHT_COLOR:
    case CSS_PROP_SCROLLBAR_DARKSHADOW_COLOR:
    case CSS_PROP_SCROLLBAR_TRACK_COLOR:
    case CSS_PROP_SCROLLBAR_ARROW_COLOR:
        // The scrollbar colours are accepted only outside strict mode.
        if (m_strict)
            return false;
        return parseColorProperty(propertyId, important, false);
    case CSS_PROP_OUTLINE_COLOR:
        return parseColorProperty(propertyId, important, true);

    case CSS_PROP_BACKGROUND_IMAGE:
    case CSS_PROP_BACKGROUND_REPEAT:
    case CSS_PROP_BACKGROUND_ATTACHMENT:
    case CSS_PROP_BACKGROUND_POSITION:
    case CSS_PROP_BACKGROUND_POSITION_X:
    case CSS_PROP_BACKGROUND_POSITION_Y:
    case CSS_PROP_BACKGROUND_CLIP:
    case CSS_PROP_BACKGROUND_ORIGIN:
    case CSS_PROP_BACKGROUND_SIZE: {
        int firstId = 0;
        int secondId = 0;
        CSSValueImpl* first = nullptr;
        CSSValueImpl* second = nullptr;
        // One background property can produce two longhands, so ids and values come back in pairs.
        // The second value stays null when there is just one, and secondId is then not used.
        if (!parseBackgroundLonghand(propertyId, firstId, secondId, first, second))
            return false;
        addProperty(firstId, first, important);
        if (second)
            addProperty(secondId, second, important);
        return true;
    }

    case CSS_PROP_BORDER_TOP_RIGHT_RADIUS:
    case CSS_PROP_BORDER_BOTTOM_RIGHT_RADIUS:
    case CSS_PROP_BORDER_BOTTOM_LEFT_RADIUS:
    case CSS_PROP_BORDER_TOP_LEFT_RADIUS: {
        // One radius or two in a plain declaration. Inside a shorthand just one value is taken,
        // since the next one may not belong to this corner.
        const int values = m_shorthandDepth > 0 ? 1 : m_valueList->size() - m_valueList->currentIndex();
        if (values < 1 || values > 2)
            return false;
        if (!validUnit(value, nonNegLengthPercent, m_strict))
            return false;
        CSSPrimitiveValueImpl* horizontal = numberValue(value);
        // With a single radius both halves of the pair point at the same object, giving a circular
        // corner: "5px" becomes 5px by 5px, while "5px 8px" is 5px horizontally and 8px
        // vertically.
        CSSPrimitiveValueImpl* vertical = horizontal;
        CSSParserValue* next = m_shorthandDepth > 0 ? nullptr : m_valueList->next();
        if (next) {
            if (!validUnit(next, nonNegLengthPercent, m_strict)) {
                // No pair holds the horizontal radius yet, so it has to be freed by hand here.
                delete horizontal;
                return false;
            }
            vertical = numberValue(next);
        }
        return acceptSingle(propertyId, new CSSPrimitiveValueImpl(new PairImpl(horizontal, vertical)), important);
    }
    case CSS_PROP_BORDER_RADIUS:
        return parseCornerRadius(propertyId, important);

    case CSS_PROP_BORDER_COLLAPSE:
        keywordOk = isOneOf(id, {CSS_VAL_COLLAPSE, CSS_VAL_SEPARATE});
        break;
    case CSS_PROP_BORDER_SPACING:
        return parseBorderSpacing(important);
    case CSS_PROP_ORVEL_BORDER_HORIZONTAL_SPACING:
    case CSS_PROP_ORVEL_BORDER_VERTICAL_SPACING:
        numberFlags = FLength | FNonNeg;
        break;
    case CSS_PROP_BORDER_TOP_STYLE:
    case CSS_PROP_BORDER_RIGHT_STYLE:
    case CSS_PROP_BORDER_BOTTOM_STYLE:
    case CSS_PROP_BORDER_LEFT_STYLE:
        // The accepted styles are whatever css_names.h numbers from CSS_VAL_ORVEL_NATIVE to
        // CSS_VAL_DOUBLE, so a new border style has to be placed inside that run.
        keywordOk = inRange(id, CSS_VAL_ORVEL_NATIVE, CSS_VAL_DOUBLE);
        break;
    case CSS_PROP_OUTLINE_STYLE:
        // "auto": the outline the engine draws around the focus.
        keywordOk = inRange(id, CSS_VAL_ORVEL_NATIVE, CSS_VAL_DOUBLE) || id == CSS_VAL_AUTO;
        break;
    case CSS_PROP_BORDER_TOP_WIDTH:
    case CSS_PROP_BORDER_RIGHT_WIDTH:
    case CSS_PROP_BORDER_BOTTOM_WIDTH:
    case CSS_PROP_BORDER_LEFT_WIDTH:
    case CSS_PROP_OUTLINE_WIDTH:
        keywordOk = isOneOf(id, {CSS_VAL_THIN, CSS_VAL_MEDIUM, CSS_VAL_THICK});
        numberFlags = FLength | FNonNeg;
        break;
    case CSS_PROP_TOP:
    case CSS_PROP_RIGHT:
    case CSS_PROP_BOTTOM:
    case CSS_PROP_LEFT:
    case CSS_PROP_MARGIN_TOP:
    case CSS_PROP_MARGIN_RIGHT:
    case CSS_PROP_MARGIN_BOTTOM:
    case CSS_PROP_MARGIN_LEFT:
    case CSS_PROP_ORVEL_MARGIN_START:
        keywordOk = id == CSS_VAL_AUTO;
        // FNonNeg is left out on purpose of the rule: offsets and margins may be negative, whereas
        // the padding and size rules further down include it.
        numberFlags = FLength | FPercent;
        break;
    case CSS_PROP_TEXT_INDENT:
        numberFlags = FLength | FPercent;
        break;
    case CSS_PROP_CAPTION_SIDE:
        keywordOk = isOneOf(id, {CSS_VAL_TOP, CSS_VAL_BOTTOM});
        break;
    case CSS_PROP_CLEAR:
        keywordOk = isOneOf(id, {CSS_VAL_NONE, CSS_VAL_LEFT, CSS_VAL_RIGHT, CSS_VAL_BOTH});
        break;
    case CSS_PROP_CLIP:
        // A function can only be a shape such as rect(), which has its own parser; anything else
        // has to be the keyword auto.
        if (value->unit == CSSParserValue::Function)
            return parseRectShape(propertyId, important);
        keywordOk = id == CSS_VAL_AUTO;
        break;
    case CSS_PROP_CONTENT:
    case CSS_PROP_COUNTER_INCREMENT:
    case CSS_PROP_COUNTER_RESET:
        // none suits all three properties, normal suits content alone. Other values go on to the
        // list parsers, which take more than one value.
        keywordOk = id == CSS_VAL_NONE || (propertyId == CSS_PROP_CONTENT && id == CSS_VAL_NORMAL);
        if (keywordOk)
            break;
        if (propertyId == CSS_PROP_CONTENT)
            return parseContentList(propertyId, important);
        // The extra argument is the number CSS gives a counter that is named without one: 1 for
        // counter-increment, 0 for counter-reset.
        return parseCounterList(propertyId, propertyId == CSS_PROP_COUNTER_INCREMENT ? 1 : 0, important);
    case CSS_PROP_CURSOR:
        // Outside strict mode hand is stored as pointer, so later code sees a single keyword for
        // both. In strict mode it has to pass the general test below like any other id.
        if (id == CSS_VAL_HAND && !m_strict)
            return acceptSingle(propertyId, new CSSPrimitiveValueImpl(CSS_VAL_POINTER), important);
        keywordOk = id == CSS_VAL_NONE || inRange(id, CSS_VAL_AUTO, CSS_VAL_ALL_SCROLL);
        break;
    case CSS_PROP_DIRECTION:
        keywordOk = isOneOf(id, {CSS_VAL_LTR, CSS_VAL_RTL});
        break;
    case CSS_PROP_DISPLAY:
        keywordOk = id == CSS_VAL_NONE || id == CSS_VAL_LIST_ITEM || inRange(id, CSS_VAL_INLINE, CSS_VAL_TABLE_CAPTION);
        break;
    case CSS_PROP_EMPTY_CELLS:
        keywordOk = isOneOf(id, {CSS_VAL_HIDE, CSS_VAL_SHOW});
        break;
    case CSS_PROP_FLOAT:
        // center is the engine's own: it is accepted and floats nothing.
        keywordOk = isOneOf(
            id, {CSS_VAL_NONE, CSS_VAL_LEFT, CSS_VAL_RIGHT, CSS_VAL_CENTER, CSS_VAL_ORVEL_LEFT, CSS_VAL_ORVEL_RIGHT});
        break;
    case CSS_PROP_FONT_SIZE:
        keywordOk = inRange(id, CSS_VAL_XX_SMALL, CSS_VAL_LARGER);
        numberFlags = nonNegLengthPercent;
        break;
    case CSS_PROP_FONT_STYLE:
        keywordOk = isOneOf(id, {CSS_VAL_ITALIC, CSS_VAL_OBLIQUE, CSS_VAL_NORMAL});
        break;
    case CSS_PROP_FONT_VARIANT:
        keywordOk = isOneOf(id, {CSS_VAL_SMALL_CAPS, CSS_VAL_NORMAL});
        break;
    case CSS_PROP_FONT_WEIGHT:
        // A numeric weight is turned into its keyword, which relies on CSS_VAL_100 to CSS_VAL_900
        // being numbered in sequence. 700 gives CSS_VAL_100 + 7 - 1, the seventh of them; 450 is
        // refused because it leaves a remainder of 50, and 1000 because it is above 900.
        if (value->unit == CSSPrimitiveValueImpl::CSS_NUMBER && value->isInt) {
            const int weight = int(value->number);
            if (weight < 100 || weight > 900 || weight % 100)
                return false;
            return acceptSingle(propertyId, new CSSPrimitiveValueImpl(CSS_VAL_100 + weight / 100 - 1), important);
        }
        keywordOk = inRange(id, CSS_VAL_NORMAL, CSS_VAL_900);
        break;
    case CSS_PROP_WIDTH:
        // A multi-length attribute hands a relative width over as a bare number.
        if (m_multiLength && id == 0 && value->unit == CSSPrimitiveValueImpl::CSS_NUMBER && value->number >= 0)
            return acceptSingle(propertyId,
                new CSSPrimitiveValueImpl(double(int(value->number)), CSSPrimitiveValueImpl::CSS_HTML_RELATIVE),
                important);
        keywordOk = id == CSS_VAL_AUTO;
        numberFlags = nonNegLengthPercent;
        break;
    case CSS_PROP_HEIGHT:
        keywordOk = id == CSS_VAL_AUTO;
        numberFlags = nonNegLengthPercent;
        break;
    case CSS_PROP_MIN_WIDTH:
    case CSS_PROP_MIN_HEIGHT:
    case CSS_PROP_PADDING_TOP:
    case CSS_PROP_PADDING_RIGHT:
    case CSS_PROP_PADDING_BOTTOM:
    case CSS_PROP_PADDING_LEFT:
    case CSS_PROP_ORVEL_PADDING_START:
        numberFlags = nonNegLengthPercent;
        break;
    case CSS_PROP_MAX_WIDTH:
    case CSS_PROP_MAX_HEIGHT:
        keywordOk = id == CSS_VAL_NONE;
        numberFlags = nonNegLengthPercent;
        break;
    case CSS_PROP_LETTER_SPACING:
    case CSS_PROP_WORD_SPACING:
        keywordOk = id == CSS_VAL_NORMAL;
        // No percentage here and no FNonNeg, so spacing may be negative and pull letters or words
        // together.
        numberFlags = FLength;
        break;
    case CSS_PROP_LINE_HEIGHT:
        keywordOk = id == CSS_VAL_NORMAL;
        // FNumber admits a bare factor such as 1.5 in addition to lengths and percentages.
        numberFlags = FNumber | FLength | FPercent | FNonNeg;
        break;
    case CSS_PROP_LIST_STYLE_IMAGE:
        // none is stored as an image value without a URL rather than as a keyword, so this
        // property yields a CSSImageValueImpl in both accepted cases. A URL is refused when there
        // is no m_styleBase to pass along with it.
        if (id == CSS_VAL_NONE)
            return acceptSingle(propertyId, new CSSImageValueImpl, important);
        if (value->unit == CSSPrimitiveValueImpl::CSS_URI && m_styleBase)
            return acceptSingle(propertyId, new CSSImageValueImpl(value->string.domString(), m_styleBase), important);
        return false;
    case CSS_PROP_LIST_STYLE_POSITION:
        keywordOk = isOneOf(id, {CSS_VAL_OUTSIDE, CSS_VAL_INSIDE});
        break;
    case CSS_PROP_LIST_STYLE_TYPE:
        // The two quote styles are no list styles of the computed style: accepting them would hand
        // marker code a type it has no table for.
        keywordOk = id == CSS_VAL_NONE || inRange(id, CSS_VAL_DISC, CSS_VAL_KATAKANA_IROHA);
        break;
    case CSS_PROP_ORVEL_MARQUEE: {
        // The order matters, because parseShorthand gives a value to the first longhand that
        // accepts it. A non-negative integer fits both repetition and speed, and repetition is
        // asked first.
        static const int longhands[] = {CSS_PROP_ORVEL_MARQUEE_DIRECTION, CSS_PROP_ORVEL_MARQUEE_INCREMENT,
            CSS_PROP_ORVEL_MARQUEE_REPETITION, CSS_PROP_ORVEL_MARQUEE_STYLE, CSS_PROP_ORVEL_MARQUEE_SPEED};
        return parseShorthand(propertyId, longhands, 5, important);
    }
    case CSS_PROP_ORVEL_MARQUEE_DIRECTION:
        keywordOk = isOneOf(id,
            {CSS_VAL_FORWARDS, CSS_VAL_BACKWARDS, CSS_VAL_AHEAD, CSS_VAL_REVERSE, CSS_VAL_UP, CSS_VAL_DOWN,
                CSS_VAL_LEFT, CSS_VAL_RIGHT, CSS_VAL_AUTO});
        break;
    case CSS_PROP_ORVEL_MARQUEE_INCREMENT:
        keywordOk = isOneOf(id, {CSS_VAL_SMALL, CSS_VAL_MEDIUM, CSS_VAL_LARGE});
        numberFlags = FLength | FPercent;
        break;
    case CSS_PROP_ORVEL_MARQUEE_REPETITION:
        keywordOk = id == CSS_VAL_INFINITE;
        numberFlags = FInteger | FNonNeg;
        break;
    case CSS_PROP_ORVEL_MARQUEE_SPEED:
        keywordOk = isOneOf(id, {CSS_VAL_SLOW, CSS_VAL_NORMAL, CSS_VAL_FAST});
        numberFlags = FTime | FInteger | FNonNeg;
        break;
    case CSS_PROP_ORVEL_MARQUEE_STYLE:
        keywordOk = isOneOf(id, {CSS_VAL_NONE, CSS_VAL_SLIDE, CSS_VAL_ALTERNATE, CSS_VAL_UNFURL, CSS_VAL_SCROLL});
        break;
    case CSS_PROP_ORPHANS:
    case CSS_PROP_WIDOWS:
        numberFlags = FInteger;
        break;
    case CSS_PROP_OPACITY:
        numberFlags = FNumber;
        break;
    case CSS_PROP_OUTLINE_OFFSET:
        numberFlags = FLength;
        break;
    case CSS_PROP_OVERFLOW:
    case CSS_PROP_OVERFLOW_X:
    case CSS_PROP_OVERFLOW_Y:
        keywordOk = isOneOf(id, {CSS_VAL_VISIBLE, CSS_VAL_HIDDEN, CSS_VAL_SCROLL, CSS_VAL_AUTO, CSS_VAL_MARQUEE});
        break;
    case CSS_PROP_PAGE_BREAK_AFTER:
    case CSS_PROP_PAGE_BREAK_BEFORE:
        keywordOk = isOneOf(id, {CSS_VAL_AUTO, CSS_VAL_ALWAYS, CSS_VAL_AVOID, CSS_VAL_LEFT, CSS_VAL_RIGHT});
        break;
    case CSS_PROP_PAGE_BREAK_INSIDE:
        keywordOk = isOneOf(id, {CSS_VAL_AUTO, CSS_VAL_AVOID});
        break;
    case CSS_PROP_POSITION:
        keywordOk = isOneOf(id, {CSS_VAL_STATIC, CSS_VAL_RELATIVE, CSS_VAL_ABSOLUTE, CSS_VAL_FIXED});
        break;
    case CSS_PROP_QUOTES:
        return parseQuotes(important);
    case CSS_PROP_SIZE:
        keywordOk = id != 0;
        break;
    case CSS_PROP_TABLE_LAYOUT:
        keywordOk = isOneOf(id, {CSS_VAL_AUTO, CSS_VAL_FIXED});
        break;
    case CSS_PROP_TEXT_ALIGN:
        // A string is stored as it stands, without comparing it to any known alignment.
        if (value->unit == CSSPrimitiveValueImpl::CSS_STRING)
            return acceptSingle(propertyId,
                new CSSPrimitiveValueImpl(value->string.domString(), CSSPrimitiveValueImpl::CSS_STRING), important);
        keywordOk = inRange(id, CSS_VAL_ORVEL_AUTO, CSS_VAL_ORVEL_CENTER);
        break;
    case CSS_PROP_TEXT_DECORATION:
        return parseTextDecoration(important);
    case CSS_PROP_TEXT_OVERFLOW:
        keywordOk = isOneOf(id, {CSS_VAL_CLIP, CSS_VAL_ELLIPSIS});
        break;
    case CSS_PROP_TEXT_SHADOW:
        keywordOk = id == CSS_VAL_NONE;
        if (keywordOk)
            break;
        return parseShadowList(propertyId, important);
    case CSS_PROP_TEXT_TRANSFORM:
        keywordOk = isOneOf(id, {CSS_VAL_NONE, CSS_VAL_CAPITALIZE, CSS_VAL_UPPERCASE, CSS_VAL_LOWERCASE});
        break;
    case CSS_PROP_UNICODE_BIDI:
        keywordOk = isOneOf(id, {CSS_VAL_NORMAL, CSS_VAL_EMBED, CSS_VAL_BIDI_OVERRIDE});
        break;
    case CSS_PROP_UNICODE_RANGE:
        return false;
    case CSS_PROP_VERTICAL_ALIGN:
        keywordOk = inRange(id, CSS_VAL_BASELINE, CSS_VAL_ORVEL_BASELINE_MIDDLE);
        numberFlags = FLength | FPercent;
        break;
    case CSS_PROP_VISIBILITY:
        keywordOk = isOneOf(id, {CSS_VAL_VISIBLE, CSS_VAL_HIDDEN, CSS_VAL_COLLAPSE});
        break;
    case CSS_PROP_WHITE_SPACE:
        keywordOk = isOneOf(id, {CSS_VAL_NORMAL, CSS_VAL_NOWRAP, CSS_VAL_PRE, CSS_VAL_PRE_WRAP, CSS_VAL_PRE_LINE});
        break;
    case CSS_PROP_WORD_WRAP:
        keywordOk = isOneOf(id, {CSS_VAL_NORMAL, CSS_VAL_BREAK_WORD});
        break;
    case CSS_PROP_Z_INDEX:
        keywordOk = id == CSS_VAL_AUTO;
        // FInteger without FNonNeg, since negative stack levels are valid.
        numberFlags = FInteger;
        break;
    case CSS_PROP_BOX_SIZING:
        keywordOk = isOneOf(id, {CSS_VAL_BORDER_BOX, CSS_VAL_CONTENT_BOX});
        break;
    case CSS_PROP_ORVEL_FLOW_MODE:
        keywordOk = isOneOf(id, {CSS_VAL_ORVEL_NORMAL, CSS_VAL_ORVEL_AROUND_FLOATS});
        break;
    case CSS_PROP_ORVEL_USER_INPUT:
        keywordOk = isOneOf(id, {CSS_VAL_NONE, CSS_VAL_ENABLED, CSS_VAL_DISABLED});
        break;

    case CSS_PROP_BACKGROUND:
        return parseBackgroundShorthand(important);
    case CSS_PROP_BORDER: {
        // These three are shorthands themselves. Each is reached at a depth above 0, where
        // parseFourSides takes one value and applies it to all four sides.
        static const int longhands[] = {CSS_PROP_BORDER_WIDTH, CSS_PROP_BORDER_STYLE, CSS_PROP_BORDER_COLOR};
        return parseShorthand(propertyId, longhands, 3, important);
    }
    case CSS_PROP_BORDER_TOP: {
        static const int longhands[]
            = {CSS_PROP_BORDER_TOP_WIDTH, CSS_PROP_BORDER_TOP_STYLE, CSS_PROP_BORDER_TOP_COLOR};
        return parseShorthand(propertyId, longhands, 3, important);
    }
    case CSS_PROP_BORDER_RIGHT: {
        static const int longhands[]
            = {CSS_PROP_BORDER_RIGHT_WIDTH, CSS_PROP_BORDER_RIGHT_STYLE, CSS_PROP_BORDER_RIGHT_COLOR};
        return parseShorthand(propertyId, longhands, 3, important);
    }
    case CSS_PROP_BORDER_BOTTOM: {
        static const int longhands[]
            = {CSS_PROP_BORDER_BOTTOM_WIDTH, CSS_PROP_BORDER_BOTTOM_STYLE, CSS_PROP_BORDER_BOTTOM_COLOR};
        return parseShorthand(propertyId, longhands, 3, important);
    }
    case CSS_PROP_BORDER_LEFT: {
        static const int longhands[]
            = {CSS_PROP_BORDER_LEFT_WIDTH, CSS_PROP_BORDER_LEFT_STYLE, CSS_PROP_BORDER_LEFT_COLOR};
        return parseShorthand(propertyId, longhands, 3, important);
    }
    case CSS_PROP_OUTLINE: {
        static const int longhands[] = {CSS_PROP_OUTLINE_WIDTH, CSS_PROP_OUTLINE_STYLE, CSS_PROP_OUTLINE_COLOR};
        return parseShorthand(propertyId, longhands, 3, important);
    }
    case CSS_PROP_BORDER_COLOR: {
        // parseFourSides depends on the order top, right, bottom, left in this and the following
        // side tables; its table of missing sides refers to these positions.
        static const int sides[] = {CSS_PROP_BORDER_TOP_COLOR, CSS_PROP_BORDER_RIGHT_COLOR,
            CSS_PROP_BORDER_BOTTOM_COLOR, CSS_PROP_BORDER_LEFT_COLOR};
        return parseFourSides(propertyId, sides, important);
    }
    case CSS_PROP_BORDER_STYLE: {
        static const int sides[] = {CSS_PROP_BORDER_TOP_STYLE, CSS_PROP_BORDER_RIGHT_STYLE,
            CSS_PROP_BORDER_BOTTOM_STYLE, CSS_PROP_BORDER_LEFT_STYLE};
        return parseFourSides(propertyId, sides, important);
    }
    case CSS_PROP_BORDER_WIDTH: {
        static const int sides[] = {CSS_PROP_BORDER_TOP_WIDTH, CSS_PROP_BORDER_RIGHT_WIDTH,
            CSS_PROP_BORDER_BOTTOM_WIDTH, CSS_PROP_BORDER_LEFT_WIDTH};
        return parseFourSides(propertyId, sides, important);
    }
    case CSS_PROP_MARGIN: {
        static const int sides[]
            = {CSS_PROP_MARGIN_TOP, CSS_PROP_MARGIN_RIGHT, CSS_PROP_MARGIN_BOTTOM, CSS_PROP_MARGIN_LEFT};
        return parseFourSides(propertyId, sides, important);
    }
    case CSS_PROP_PADDING: {
        static const int sides[]
            = {CSS_PROP_PADDING_TOP, CSS_PROP_PADDING_RIGHT, CSS_PROP_PADDING_BOTTOM, CSS_PROP_PADDING_LEFT};
        return parseFourSides(propertyId, sides, important);
    }
    case CSS_PROP_FONT:
        return parseFontShorthand(important);
    case CSS_PROP_FONT_FAMILY: {
        CSSValueListImpl* families = parseFontFamilyList();
        if (!families)
            return false;
        // The family list does its own reading, so the check for leftover values that acceptSingle
        // makes elsewhere is repeated here, along with freeing the list.
        if (m_valueList->current() && m_shorthandDepth == 0) {
            delete families;
            return false;
        }
        addProperty(propertyId, families, important);
        return true;
    }
    case CSS_PROP_LIST_STYLE:
        return parseListStyleShorthand(important);
    case CSS_PROP_SRC:
        return parseFontFaceSources();
    default:
        return false;
    }

    // Common tail of the simple rules. The keyword is tried first, and a number is considered only
    // when the value has no keyword id.
    if (keywordOk)
        return acceptSingle(propertyId, new CSSPrimitiveValueImpl(id), important);
    if (numberFlags && value->id == 0 && validUnit(value, numberFlags, m_strict))
        return acceptSingle(propertyId, numberValue(value), important);
    return false;
}

// Expands a shorthand whose parts may come in any order. Each value is offered to the longhands in
// turn and goes to the first that takes it; longhands left without a value are reset to initial.
// "border: solid 1px" is refused by width, taken by style, then 1px is taken by width, and colour
// becomes an implicit initial. Either everything is stored or nothing is.
bool CSSTextParser::parseShorthand(int propertyId, const int* longhands, int count, bool important)
{
    // Each longhand can be filled once, so more values than longhands cannot succeed and nothing
    // needs to be tried. Inside another shorthand the surplus may belong to the outer one.
    if (m_valueList->size() - m_valueList->currentIndex() > count && m_shorthandDepth == 0)
        return false;
    enterShorthand(propertyId);
    // Mark to roll back to: a later value can fail after earlier ones have already been stored.
    const int entries = parsedPropertyCount();
    // Holds at most 8 longhands, so count must not exceed that; the longest table in this file has
    // 5.
    bool found[8] = {};
    while (m_valueList->current()) {
        int winner = -1;
        for (int i = 0; i < count; ++i) {
            // A longhand that accepts moves the list forward, which is what ends the outer loop.
            // One that refuses must leave the position alone, or the next candidate would be
            // tested against the wrong value.
            if (parsePropertyValue(longhands[i], important)) {
                winner = i;
                break;
            }
        }
        // Fails when no longhand wants the value or when its taker already has one. In "border:
        // 1px 2px" both lengths go to width, so the second is a duplicate and the whole
        // declaration is dropped.
        if (winner < 0 || found[winner]) {
            rollbackParsedProperties(entries);
            leaveShorthand();
            return false;
        }
        found[winner] = true;
    }
    // m_implicit is raised just around the longhands the author of the style sheet did not write,
    // and must be lowered again or later properties would be marked the same way.
    m_implicit = true;
    for (int i = 0; i < count; ++i) {
        if (!found[i])
            addProperty(longhands[i], new CSSInitialValueImpl(true), important);
    }
    m_implicit = false;
    leaveShorthand();
    return true;
}

// Expands one to four values onto top, right, bottom and left. Called within another shorthand it
// uses a single value for all sides; on its own it uses all remaining values.
bool CSSTextParser::parseFourSides(int propertyId, const int* sides, bool important)
{
    if (m_shorthandDepth > 0) {
        enterShorthand(propertyId);
        const bool ok = parsePropertyValue(sides[0], important);
        if (ok) {
            // The side just parsed is the last entry stored, so its value is read back from there.
            // The other three sides are given this same object, not a copy.
            CSSValueImpl* top = m_parsedProperties.last()->value();
            m_implicit = true;
            for (int i = 1; i < 4; ++i)
                addProperty(sides[i], top, important);
            m_implicit = false;
        }
        leaveShorthand();
        return ok;
    }
    const int values = m_valueList->size() - m_valueList->currentIndex();
    if (values < 1 || values > 4)
        return false;
    const int entries = parsedPropertyCount();
    // The depth has to be raised before the sides are parsed: at depth 0 acceptSingle would refuse
    // the first of several values because others follow it.
    enterShorthand(propertyId);
    CSSValueImpl* parsed[4] = {};
    for (int i = 0; i < values; ++i) {
        if (!parsePropertyValue(sides[i], important)) {
            // Sides stored before the failing one are taken back, so "margin: 1px red" leaves no
            // margin-top behind.
            rollbackParsedProperties(entries);
            leaveShorthand();
            return false;
        }
        parsed[i] = m_parsedProperties.last()->value();
    }
    leaveShorthand();
    // The missing sides copy their opposite (left from right, bottom from top, right from top).
    static const int sourceOf[4] = {0, 0, 0, 1};
    m_implicit = true;
    // Has to run upwards: with a single value, left reads parsed[1], which this loop filled in its
    // first pass.
    for (int i = values; i < 4; ++i) {
        parsed[i] = parsed[sourceOf[i]];
        addProperty(sides[i], parsed[i], important);
    }
    m_implicit = false;
    return true;
}

// Reads up to four horizontal radii, then optionally a slash and up to four vertical ones, and
// builds one pair per corner. "4px 8px / 2px" gives the runs 4 8 4 8 and 2 2 2 2, so the top left
// corner is 4px by 2px and the top right 8px by 2px. Properties are added only after all input has
// been checked, so failures need no rollback.
bool CSSTextParser::parseCornerRadius(int propertyId, bool important)
{
    Q_UNUSED(propertyId);
    CSSPrimitiveValueImpl* radii[2][4] = {};
    auto release = [&radii]() {
        // Filling up a run repeats pointers within it, so they are gathered in a set first;
        // deleting the array entry by entry would free the same radius twice.
        QSet<CSSPrimitiveValueImpl*> unique;
        for (auto& run : radii) {
            for (CSSPrimitiveValueImpl*& radius : run) {
                if (radius)
                    unique.insert(radius);
                radius = nullptr;
            }
        }
        qDeleteAll(unique);
    };
    // Reads one run up to a slash or the end of the list. It fails on an empty run, a fifth value
    // or an unsuitable unit, and leaves the radii read so far in the array for release to free.
    auto readRun = [this](CSSPrimitiveValueImpl** run) -> bool {
        int n = 0;
        while (CSSParserValue* value = m_valueList->current()) {
            if (isOperator(value, '/'))
                break;
            if (n == 4 || !validUnit(value, nonNegLengthPercent, m_strict))
                return false;
            run[n++] = numberValue(value);
            m_valueList->next();
        }
        if (n == 0)
            return false;
        // Missing corners copy in this order because the last step reads run[1], which must be
        // filled by then. One value 4 gives 4 4 4 4; three values 1 2 3 give 1 2 3 2.
        if (!run[1])
            run[1] = run[0];
        if (!run[2])
            run[2] = run[0];
        if (!run[3])
            run[3] = run[1];
        return true;
    };
    // The values are shared between corners, so they are counted while the pairs are built.
    if (!readRun(radii[0])) {
        release();
        return false;
    }
    if (isOperator(m_valueList->current(), '/')) {
        m_valueList->next();
        // The second run stops at another slash as well, so anything still current afterwards
        // makes the declaration invalid.
        if (!readRun(radii[1]) || m_valueList->current()) {
            release();
            return false;
        }
    } else if (m_valueList->current()) {
        release();
        return false;
    } else {
        // Without a slash the vertical radii are the very same objects as the horizontal ones.
        for (int i = 0; i < 4; ++i)
            radii[1][i] = radii[0][i];
    }
    // Clockwise from the top left, matching the order of the values in a run.
    static const int corners[4] = {CSS_PROP_BORDER_TOP_LEFT_RADIUS, CSS_PROP_BORDER_TOP_RIGHT_RADIUS,
        CSS_PROP_BORDER_BOTTOM_RIGHT_RADIUS, CSS_PROP_BORDER_BOTTOM_LEFT_RADIUS};
    for (int i = 0; i < 4; ++i)
        addProperty(corners[i], new CSSPrimitiveValueImpl(new PairImpl(radii[0][i], radii[1][i])), important);
    return true;
}

// Stores border-spacing as its horizontal and vertical longhands. One value serves both, two are
// taken in that order, and any other number is refused.
bool CSSTextParser::parseBorderSpacing(bool important)
{
    const int values = m_valueList->size() - m_valueList->currentIndex();
    const int entries = parsedPropertyCount();
    if (values == 1) {
        if (!parsePropertyValue(CSS_PROP_ORVEL_BORDER_HORIZONTAL_SPACING, important))
            return false;
        // The horizontal spacing has just been stored as the last entry; its value object is
        // reused for the vertical one.
        addProperty(CSS_PROP_ORVEL_BORDER_VERTICAL_SPACING, m_parsedProperties.last()->value(), important);
        return true;
    }
    if (values != 2)
        return false;
    // Needed so that the first spacing is accepted although a second value follows it.
    enterShorthand(CSS_PROP_BORDER_SPACING);
    const bool ok = parsePropertyValue(CSS_PROP_ORVEL_BORDER_HORIZONTAL_SPACING, important)
        && parsePropertyValue(CSS_PROP_ORVEL_BORDER_VERTICAL_SPACING, important);
    leaveShorthand();
    // Covers the case where the horizontal spacing was stored and the vertical one then refused.
    if (!ok)
        rollbackParsedProperties(entries);
    return ok;
}

// Collects line keywords into a list, in the order written. The current value must not be null,
// which parsePropertyValue has checked before calling.
bool CSSTextParser::parseTextDecoration(bool important)
{
    CSSParserValue* value = m_valueList->current();
    // none is valid only by itself: it is not in the set below, so "underline none" is refused,
    // and "none underline" fails in acceptSingle at depth 0.
    if (value->id == CSS_VAL_NONE)
        return acceptSingle(CSS_PROP_TEXT_DECORATION, new CSSPrimitiveValueImpl(CSS_VAL_NONE), important);
    auto* list = new CSSValueListImpl(false);
    for (; value; value = m_valueList->next()) {
        // Blink is kept though nothing blinks: the computed value reads it back.
        if (isOneOf(value->id, {CSS_VAL_UNDERLINE, CSS_VAL_OVERLINE, CSS_VAL_LINE_THROUGH, CSS_VAL_BLINK})) {
            list->append(new CSSPrimitiveValueImpl(value->id));
        } else {
            delete list;
            return false;
        }
        // Inside a shorthand one keyword is taken, and the list is moved past it by hand because
        // break skips the step in the loop header.
        if (m_shorthandDepth > 0) {
            m_valueList->next();
            break;
        }
    }
    if (!list->length()) {
        delete list;
        return false;
    }
    addProperty(CSS_PROP_TEXT_DECORATION, list, important);
    return true;
}

// Reads strings in pairs of opening and closing quote, one pair per nesting level. The current
// value must not be null on entry.
bool CSSTextParser::parseQuotes(bool important)
{
    CSSParserValue* value = m_valueList->current();
    if (value->id == CSS_VAL_NONE)
        return acceptSingle(CSS_PROP_QUOTES, new CSSPrimitiveValueImpl(CSS_VAL_NONE), important);
    auto* quotes = new QuotesValueImpl;
    while (value) {
        // Steps to the partner before either is checked. With three strings the third finds no
        // partner, close is null and the whole declaration is refused, including the complete
        // first pair.
        CSSParserValue* close = m_valueList->next();
        if (value->unit != CSSPrimitiveValueImpl::CSS_STRING || !close
            || close->unit != CSSPrimitiveValueImpl::CSS_STRING) {
            delete quotes;
            return false;
        }
        quotes->addLevel(value->string.string(), close->string.string());
        value = m_valueList->next();
    }
    addProperty(CSS_PROP_QUOTES, quotes, important);
    return true;
}

} // namespace DOM
