// Colour values and the background properties.

#include "css/css_names.h"
#include "css/css_text_parser.h"
#include "css/css_value_impl.h"
#include "rendering/render_utilities.h"

#include <QColor>

#include <cmath>

namespace DOM {

namespace {

// Accepts null, so callers can pass current() or valueAt() straight in at the end of a list. The
// unit is tested before op because op shares its storage with the number, string and function
// members of the union.
bool isOperator(const CSSParserValue* value, int op)
{
    return value && value->unit == CSSParserValue::Operator && value->op == op;
}

// The colour of three or six hex digits, read from the token's text without a string made for it.
bool readHexColor(const QChar* text, int length, QRgb& color)
{
    if (length != 6 && length != 3)
        return false;
    // At most six digits of four bits each are gathered, so the sum fits in 24 bits. The colour is
    // written only after the last digit has been checked, so a failed read leaves it as it was.
    uint digits = 0;
    for (int i = 0; i < length; ++i) {
        const ushort u = text[i].unicode();
        uint digit;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else
            return false;
        digits = digits * 16 + digit;
    }
    if (length == 6) {
        color = 0xFF000000u | digits;
    } else {
        // Each short digit stands for a doubled one, and multiplying by 17 doubles it: "abc" gives
        // 0xABC, so red is 0xA * 17 = 170 = 0xAA.
        const uint r = (digits >> 8) & 0xF;
        const uint g = (digits >> 4) & 0xF;
        const uint b = digits & 0xF;
        color = qRgb(int(r * 17), int(g * 17), int(b * 17));
    }
    return true;
}

// Tells which keywords are stored by id instead of as a fixed colour. The range test relies on the
// ids from CSS_VAL_AQUA to CSS_VAL_WINDOWTEXT holding nothing but colours. In strict mode
// CSS_VAL_GREY is not matched here and is left to parseColorValue().
bool isColorKeyword(int id, bool strict)
{
    return id == CSS_VAL_MENU || id == CSS_VAL_ORVEL_TEXT || id == CSS_VAL_TRANSPARENT || id == CSS_VAL_CURRENTCOLOR
        || (id >= CSS_VAL_AQUA && id <= CSS_VAL_WINDOWTEXT) || (id == CSS_VAL_GREY && !strict);
}

int clampByte(int value)
{
    return qBound(0, value, 255);
}

constexpr int lengthPercent = CSSTextParser::FLength | CSSTextParser::FPercent;
constexpr int nonNegLengthPercent = lengthPercent | CSSTextParser::FNonNeg;

// Deletes a value that nothing holds a reference to and clears the caller's pointer in either
// case, so a second call on the same slot does nothing. Null is accepted.
void release(CSSValueImpl*& value)
{
    if (value && value->refCount() == 0)
        delete value;
    value = nullptr;
}

// A layer value joins its longhand's slot: the first stays single, more make a comma list.
void addToSlot(CSSValueImpl*& slot, CSSValueImpl* value)
{
    if (!slot) {
        slot = value;
    } else if (slot->isValueList()) {
        static_cast<CSSValueListImpl*>(slot)->append(value);
    } else {
        // The second layer turns the slot into a list, with the earlier value first so that the
        // layer order is kept. From the third layer on, the branch above appends to this list.
        auto* list = new CSSValueListImpl(true);
        list->append(slot);
        list->append(value);
        slot = list;
    }
}

} // namespace

// Needs a current value in the list, as it is read without a null check. Keywords are tried first
// so that they keep their id; invert counts only when the caller sets the outline flag.
bool CSSTextParser::parseColorProperty(int propertyId, bool important, bool outline)
{
    CSSParserValue* value = m_valueList->current();
    const int id = value->id;
    if (isColorKeyword(id, m_strict) || (outline && id == CSS_VAL_INVERT))
        return acceptSingle(propertyId, new CSSPrimitiveValueImpl(id), important);
    CSSPrimitiveValueImpl* color = parseColorValue(value);
    if (!color)
        return false;
    return acceptSingle(propertyId, color, important);
}

// Builds a colour from one value, or returns null when it is none. The reading position is not
// touched, so a caller that walks the list must step on itself.
CSSPrimitiveValueImpl* CSSTextParser::parseColorValue(CSSParserValue* value)
{
    if (!value)
        return nullptr;
    QRgb color = 0;
    switch (value->unit) {
    case CSSPrimitiveValueImpl::CSS_NUMBER: {
        // Bare numbers are colours in non-strict mode only. The range test comes before the
        // conversion to int, so the number is known to fit.
        if (m_strict || value->number < 0 || value->number >= 1000000)
            return nullptr;
        // Leading zeros lost in the number are put back: 123 becomes "000123", which reads as
        // #000123. A number such as 999999.6 rounds to 1000000, whose seven digits readHexColor()
        // then refuses.
        const int digits = int(value->number + 0.5);
        if (!parseColorText(HexColorText, QString::asprintf("%06d", digits), m_strict, color))
            return nullptr;
        return new CSSPrimitiveValueImpl(color);
    }
    case CSSPrimitiveValueImpl::CSS_RGBCOLOR:
        // A hash is a colour by its digits alone, in either mode.
        if (!readHexColor(value->string.characters, value->string.length, color))
            return nullptr;
        return new CSSPrimitiveValueImpl(color);
    case CSSPrimitiveValueImpl::CSS_IDENT:
        if (!parseColorText(IdentifierText, value->string.string(), m_strict, color))
            return nullptr;
        return new CSSPrimitiveValueImpl(color);
    case CSSPrimitiveValueImpl::CSS_DIMENSION:
        // Hex digits that begin with a decimal digit can scan as a number with a unit, such as
        // 0f0. They are taken as a colour in non-strict mode only.
        if (m_strict || !parseColorText(DimensionText, value->string.string(), m_strict, color))
            return nullptr;
        return new CSSPrimitiveValueImpl(color);
    case CSSParserValue::Function: {
        CSSParserValueList* arguments = value->function->arguments;
        // The arguments are null after an error inside the parentheses. This check also covers
        // parseRgbArguments() and parseHslArguments(), which use the list without testing it.
        if (!arguments)
            return nullptr;
        const QString name = value->function->name.lower();
        const int count = arguments->size();
        // The commas are items of the list too: three components with two commas make 5, four with
        // three make 7. The name is compared together with its parenthesis.
        if ((name == QLatin1String("rgb(") && count == 5) || (name == QLatin1String("rgba(") && count == 7)) {
            const bool withAlpha = count == 7;
            int c[4];
            if (!parseRgbArguments(value, withAlpha, c))
                return nullptr;
            // The three colour components can still lie just outside a byte, from -1 to 256, and
            // are clamped here. The alpha has already been held to 0 to 255.
            return new CSSPrimitiveValueImpl(
                qRgba(clampByte(c[0]), clampByte(c[1]), clampByte(c[2]), withAlpha ? c[3] : 255));
        }
        if ((name == QLatin1String("hsl(") && count == 5) || (name == QLatin1String("hsla(") && count == 7)) {
            const bool withAlpha = count == 7;
            double c[4];
            if (!parseHslArguments(value, withAlpha, c))
                return nullptr;
            return new CSSPrimitiveValueImpl(orvel::hslToRgba(c[0], c[1], c[2], withAlpha ? c[3] : 1.0));
        }
        return nullptr;
    }
    default:
        return nullptr;
    }
}

// Tries hex digits first where they are allowed, then a colour name for identifiers only.
// HexColorText may be hex in either mode; the other kinds only when strict is false, so "fff"
// without a hash is a colour there and nothing in strict mode.
bool CSSTextParser::parseColorText(ColorTextKind kind, const QString& text, bool strict, QRgb& color)
{
    if (text.isEmpty())
        return false;
    if (kind == HexColorText || !strict) {
        if (readHexColor(text.constData(), text.size(), color))
            return true;
    }
    if (kind != IdentifierText)
        return false;
    // Only plain names: the platform's parser also reads "#..." forms, which an identifier is not.
    const QString name = text.toLower();
    for (QChar c : name) {
        if (c.unicode() < 'a' || c.unicode() > 'z')
            return false;
    }
    if (!QColor::isValidColor(name))
        return false;
    // rgba() is used because it keeps the alpha of the named colour, so a name for a transparent
    // colour does not turn opaque.
    color = QColor(name).rgba();
    return true;
}

// Reads components from the even places of the argument list and expects commas at the odd ones.
// The caller has checked that the arguments exist and how many there are. On failure the array may
// be partly written and must not be used.
bool CSSTextParser::parseRgbArguments(CSSParserValue* function, bool withAlpha, int components[4])
{
    CSSParserValueList* arguments = function->function->arguments;
    CSSParserValue* value = arguments->valueAt(0);
    if (!value)
        return false;
    // The first component decides for all three: after a percentage the others must be
    // percentages, otherwise they must be whole numbers. Mixed forms such as 10%, 20, 30 fail.
    const bool percent = value->unit == CSSPrimitiveValueImpl::CSS_PERCENTAGE;
    // Components end up as bytes; held just outside that range first, so a huge number gives the
    // same byte instead of a conversion the integer cannot hold.
    auto toComponent = [](double number) { return int(qBound(-1.0, number, 256.0)); };
    auto component = [percent, toComponent](const CSSParserValue* v, int& out) {
        if (percent) {
            if (v->unit != CSSPrimitiveValueImpl::CSS_PERCENTAGE)
                return false;
            // 50% gives 128 and 100% gives 256, which the caller's clampByte() brings down to 255.
            // 150% would be 384 but is held at 256 and ends as 255 too.
            out = toComponent(v->number * 2.56);
            return true;
        }
        if (v->unit != CSSPrimitiveValueImpl::CSS_NUMBER || !v->isInt)
            return false;
        out = toComponent(v->number);
        return true;
    };
    if (!component(value, components[0]))
        return false;
    // For i = 1 the comma is at place 1 and the value at 2; for i = 2 they are at 3 and 4.
    for (int i = 1; i < 3; ++i) {
        if (!isOperator(arguments->valueAt(2 * i - 1), ','))
            return false;
        CSSParserValue* next = arguments->valueAt(2 * i);
        if (!next || !component(next, components[i]))
            return false;
    }
    components[3] = 255;
    if (withAlpha) {
        CSSParserValue* alpha = arguments->valueAt(6);
        if (!isOperator(arguments->valueAt(5), ',') || !alpha || alpha->unit != CSSPrimitiveValueImpl::CSS_NUMBER)
            return false;
        // Truncated as the byte value; the small lift makes an alpha written back with six digits
        // (25/255 as 0.0980392) read as the same byte again instead of one less.
        components[3] = int(qBound(0.0, alpha->number, 1.0) * 255 + 0.001);
    }
    return true;
}

// Gives hue, saturation, lightness and alpha as fractions from 0 to 1, the form handed on to
// hslToRgba(). As with parseRgbArguments(), the caller has checked the argument list and its
// length.
bool CSSTextParser::parseHslArguments(CSSParserValue* function, bool withAlpha, double components[4])
{
    CSSParserValueList* arguments = function->function->arguments;
    CSSParserValue* hue = arguments->valueAt(0);
    if (!hue || hue->unit != CSSPrimitiveValueImpl::CSS_NUMBER || !hue->isInt)
        return false;
    // The remainder keeps the sign of the hue, so a turn is added to negative ones: -30 becomes
    // 330, and 400 becomes 40.
    int degrees = int(hue->number) % 360;
    if (degrees < 0)
        degrees += 360;
    components[0] = degrees / 360.0;
    for (int i = 1; i < 3; ++i) {
        CSSParserValue* v = arguments->valueAt(2 * i);
        if (!isOperator(arguments->valueAt(2 * i - 1), ',') || !v || v->unit != CSSPrimitiveValueImpl::CSS_PERCENTAGE)
            return false;
        // Percentages outside 0 to 100 are clamped and do not make the colour invalid: 120% gives
        // 1.0.
        components[i] = qBound(0.0, v->number, 100.0) / 100.0;
    }
    components[3] = 1.0;
    if (withAlpha) {
        CSSParserValue* alpha = arguments->valueAt(6);
        if (!isOperator(arguments->valueAt(5), ',') || !alpha || alpha->unit != CSSPrimitiveValueImpl::CSS_NUMBER)
            return false;
        components[3] = qBound(0.0, alpha->number, 1.0);
    }
    return true;
}

// Steps past the value only when it was a colour. On null the position is unchanged, so another
// longhand can try the same value. The caller makes sure there is a current value.
CSSValueImpl* CSSTextParser::parseBackgroundColorValue()
{
    CSSParserValue* value = m_valueList->current();
    CSSValueImpl* color
        = isColorKeyword(value->id, m_strict) ? new CSSPrimitiveValueImpl(value->id) : parseColorValue(value);
    if (color)
        m_valueList->next();
    return color;
}

// A null result means the value is no image and was not moved past; consumed is true exactly when
// the position moved. The keyword none also yields an image value, one made without a URL.
CSSValueImpl* CSSTextParser::parseBackgroundImageValue(bool& consumed)
{
    CSSParserValue* value = m_valueList->current();
    consumed = false;
    if (value->id == CSS_VAL_NONE) {
        m_valueList->next();
        consumed = true;
        return new CSSImageValueImpl;
    }
    if (value->unit == CSSPrimitiveValueImpl::CSS_URI) {
        // An image value is made with the style base its URL belongs to, so without one a URL is
        // refused.
        if (!m_styleBase)
            return nullptr;
        m_valueList->next();
        consumed = true;
        return new CSSImageValueImpl(value->string.domString(), m_styleBase);
    }
    return nullptr;
}

// Reads one part of a position and reports which axis it may stand for. It does not step past the
// value; the callers do that once they accept the part. The axis is set only when the result is
// not null.
CSSPrimitiveValueImpl* CSSTextParser::parseBackgroundPositionAxis(Axis& axis)
{
    CSSParserValue* value = m_valueList->current();
    if (!value)
        return nullptr;
    switch (value->id) {
    case CSS_VAL_LEFT:
        axis = Axis::Horizontal;
        return new CSSPrimitiveValueImpl(0.0, CSSPrimitiveValueImpl::CSS_PERCENTAGE);
    case CSS_VAL_RIGHT:
        axis = Axis::Horizontal;
        return new CSSPrimitiveValueImpl(100.0, CSSPrimitiveValueImpl::CSS_PERCENTAGE);
    case CSS_VAL_TOP:
        axis = Axis::Vertical;
        return new CSSPrimitiveValueImpl(0.0, CSSPrimitiveValueImpl::CSS_PERCENTAGE);
    case CSS_VAL_BOTTOM:
        axis = Axis::Vertical;
        return new CSSPrimitiveValueImpl(100.0, CSSPrimitiveValueImpl::CSS_PERCENTAGE);
    case CSS_VAL_CENTER:
        // center fits both axes, so it never causes a conflict, and the other part decides the
        // order.
        axis = Axis::Either;
        return new CSSPrimitiveValueImpl(50.0, CSSPrimitiveValueImpl::CSS_PERCENTAGE);
    default:
        break;
    }
    if (value->id == 0 && validUnit(value, lengthPercent, m_strict)) {
        axis = Axis::Numeric;
        return numberValue(value);
    }
    return nullptr;
}

// Reads one or two parts and puts them in x, y order. A missing second part becomes 50%. On
// failure x and y are left alone, but the position may already be past the first part;
// parseBackgroundLonghand() sets it back.
bool CSSTextParser::parseBackgroundPosition(CSSValueImpl*& x, CSSValueImpl*& y)
{
    Axis firstAxis;
    CSSPrimitiveValueImpl* first = parseBackgroundPositionAxis(firstAxis);
    if (!first)
        return false;
    m_valueList->next();
    Axis secondAxis = Axis::Either;
    CSSPrimitiveValueImpl* second = nullptr;
    bool secondFromList = false;
    CSSParserValue* next = m_valueList->current();
    if (next && !isOperator(next, ',')) {
        second = parseBackgroundPositionAxis(secondAxis);
        if (second) {
            secondFromList = true;
        } else if (m_shorthandDepth == 0) {
            // In the longhand an unreadable second part is an error. Inside a shorthand it may
            // belong to another longhand, as in "left no-repeat", or be the "/" before a size, so
            // it stays in the list and the position gets 50%.
            delete first;
            return false;
        }
    }
    if (!second) {
        secondAxis = Axis::Either;
        second = new CSSPrimitiveValueImpl(50.0, CSSPrimitiveValueImpl::CSS_PERCENTAGE);
    }
    const bool bothHorizontal = firstAxis == Axis::Horizontal && secondAxis == Axis::Horizontal;
    const bool bothVertical = firstAxis == Axis::Vertical && secondAxis == Axis::Vertical;
    bool ok = !bothHorizontal && !bothVertical;
    // The parts came in y, x order and are swapped. "top left" becomes left, top, and "top" alone
    // becomes 50% and 0%. Only keywords may be reversed: in "top 10px" or "10px left" the number
    // already has a fixed axis, so these fail.
    if (ok && (firstAxis == Axis::Vertical || secondAxis == Axis::Horizontal)) {
        if (firstAxis == Axis::Numeric || secondAxis == Axis::Numeric)
            ok = false;
        else
            std::swap(first, second);
    }
    if (!ok) {
        delete first;
        delete second;
        return false;
    }
    // The filled-in 50% has no item in the list; stepping for it would skip the comma or the next
    // longhand's value.
    if (secondFromList)
        m_valueList->next();
    x = first;
    y = second;
    return true;
}

// Yields a single keyword for contain and cover, otherwise a pair of width and height. When the
// second value fails, the position is already past the width, and parseBackgroundLonghand()
// restores it.
CSSValueImpl* CSSTextParser::parseBackgroundSize()
{
    CSSParserValue* value = m_valueList->current();
    if (!value)
        return nullptr;
    if (value->id == CSS_VAL_CONTAIN || value->id == CSS_VAL_COVER) {
        m_valueList->next();
        return new CSSPrimitiveValueImpl(value->id);
    }
    auto sizeValue = [this](CSSParserValue* v) -> CSSPrimitiveValueImpl* {
        if (v->id == CSS_VAL_AUTO)
            return new CSSPrimitiveValueImpl(CSS_VAL_AUTO);
        if (v->id == 0 && validUnit(v, nonNegLengthPercent, m_strict))
            return numberValue(v);
        return nullptr;
    };
    CSSPrimitiveValueImpl* width = sizeValue(value);
    if (!width)
        return nullptr;
    CSSParserValue* next = m_valueList->next();
    CSSPrimitiveValueImpl* height = nullptr;
    // A lone width gets an automatic height, so "50%" and "50%, cover" both start with the pair
    // 50%, auto.
    if (!next || isOperator(next, ',')) {
        height = new CSSPrimitiveValueImpl(CSS_VAL_AUTO);
    } else if ((height = sizeValue(next))) {
        m_valueList->next();
    } else if (m_shorthandDepth > 0) {
        // Within a shorthand the value after the width may belong to another longhand, as in "left
        // / 50% no-repeat". It is not stepped past.
        height = new CSSPrimitiveValueImpl(CSS_VAL_AUTO);
    } else {
        delete width;
        return nullptr;
    }
    return new CSSPrimitiveValueImpl(new PairImpl(width, height));
}

// Reads one background property. By itself it takes the whole comma list and gathers the layers in
// slots; inside a shorthand it takes a single layer and leaves the commas to
// parseBackgroundShorthand(). On success the caller gets the values; second is set for
// background-position only.
bool CSSTextParser::parseBackgroundLonghand(
    int propertyId, int& firstId, int& secondId, CSSValueImpl*& first, CSSValueImpl*& second)
{
    firstId = propertyId;
    secondId = 0;
    if (propertyId == CSS_PROP_BACKGROUND_POSITION) {
        firstId = CSS_PROP_BACKGROUND_POSITION_X;
        secondId = CSS_PROP_BACKGROUND_POSITION_Y;
    }
    first = nullptr;
    second = nullptr;
    CSSValueImpl* firstSlot = nullptr;
    CSSValueImpl* secondSlot = nullptr;
    const int start = m_valueList->currentIndex();

    // Going back to the start is what lets the shorthand offer the same value to one longhand
    // after another.
    auto fail = [&]() {
        release(firstSlot);
        release(secondSlot);
        m_valueList->setCurrentIndex(start);
        return false;
    };

    while (CSSParserValue* value = m_valueList->current()) {
        CSSValueImpl* layer = nullptr;
        CSSValueImpl* layerSecond = nullptr;
        const int id = value->id;
        switch (propertyId) {
        case CSS_PROP_BACKGROUND_COLOR:
            layer = parseBackgroundColorValue();
            break;
        case CSS_PROP_BACKGROUND_IMAGE: {
            bool consumed;
            layer = parseBackgroundImageValue(consumed);
            break;
        }
        case CSS_PROP_BACKGROUND_REPEAT:
            if (id == CSS_VAL_REPEAT || id == CSS_VAL_REPEAT_X || id == CSS_VAL_REPEAT_Y || id == CSS_VAL_NO_REPEAT)
                layer = new CSSPrimitiveValueImpl(id);
            break;
        case CSS_PROP_BACKGROUND_ATTACHMENT:
            if (id == CSS_VAL_SCROLL || id == CSS_VAL_FIXED || id == CSS_VAL_LOCAL)
                layer = new CSSPrimitiveValueImpl(id);
            break;
        case CSS_PROP_BACKGROUND_CLIP:
        case CSS_PROP_BACKGROUND_ORIGIN:
            if (id == CSS_VAL_BORDER_BOX || id == CSS_VAL_PADDING_BOX || id == CSS_VAL_CONTENT_BOX)
                layer = new CSSPrimitiveValueImpl(id);
            break;
        case CSS_PROP_BACKGROUND_POSITION:
            if (!parseBackgroundPosition(layer, layerSecond))
                layer = nullptr;
            break;
        case CSS_PROP_BACKGROUND_POSITION_X:
        case CSS_PROP_BACKGROUND_POSITION_Y: {
            Axis axis;
            CSSPrimitiveValueImpl* v = parseBackgroundPositionAxis(axis);
            // Vertical keywords are wrong for x and horizontal ones for y; center and lengths pass
            // for both. The axis is looked at only when a value came back, as it is not set
            // otherwise.
            const Axis wrong = propertyId == CSS_PROP_BACKGROUND_POSITION_X ? Axis::Vertical : Axis::Horizontal;
            if (v && axis == wrong) {
                delete v;
                v = nullptr;
            }
            if (v)
                m_valueList->next();
            layer = v;
            break;
        }
        case CSS_PROP_BACKGROUND_SIZE:
            layer = parseBackgroundSize();
            break;
        default:
            break;
        }
        // Keywords were read but not moved past.
        if (layer
            && (propertyId == CSS_PROP_BACKGROUND_REPEAT || propertyId == CSS_PROP_BACKGROUND_ATTACHMENT
                || propertyId == CSS_PROP_BACKGROUND_CLIP || propertyId == CSS_PROP_BACKGROUND_ORIGIN))
            m_valueList->next();
        if (!layer)
            return fail();
        // The slots are still empty here, since this returns during the first turn of the loop, so
        // there is nothing else to hand over or free.
        if (m_shorthandDepth > 0) {
            first = layer;
            second = layerSecond;
            return true;
        }
        addToSlot(firstSlot, layer);
        if (layerSecond)
            addToSlot(secondSlot, layerSecond);
        CSSParserValue* next = m_valueList->current();
        if (!next)
            break;
        if (!isOperator(next, ','))
            return fail();
        m_valueList->next();
    }
    // Reached without a value only when the list had none left at the start, as each completed
    // turn of the loop fills the first slot.
    if (!firstSlot)
        return fail();
    first = firstSlot;
    second = secondSlot;
    return true;
}

// Walks the values layer by layer, giving each to the first longhand that accepts it and is not
// yet taken in this layer. Properties are added only after the whole value has been read, so a
// rejected shorthand adds none.
bool CSSTextParser::parseBackgroundShorthand(bool important)
{
    // Matching order of the longhands within a layer.
    enum { Image, Repeat, Attachment, Position, Size, Origin, Clip, Color, Count };
    static const int longhands[Count] = {CSS_PROP_BACKGROUND_IMAGE, CSS_PROP_BACKGROUND_REPEAT,
        CSS_PROP_BACKGROUND_ATTACHMENT, CSS_PROP_BACKGROUND_POSITION, CSS_PROP_BACKGROUND_SIZE,
        CSS_PROP_BACKGROUND_ORIGIN, CSS_PROP_BACKGROUND_CLIP, CSS_PROP_BACKGROUND_COLOR};
    // Entry order: image, repeat, attachment, position x, position y, size, origin, clip, colour.
    static const int entryIds[9] = {CSS_PROP_BACKGROUND_IMAGE, CSS_PROP_BACKGROUND_REPEAT,
        CSS_PROP_BACKGROUND_ATTACHMENT, CSS_PROP_BACKGROUND_POSITION_X, CSS_PROP_BACKGROUND_POSITION_Y,
        CSS_PROP_BACKGROUND_SIZE, CSS_PROP_BACKGROUND_ORIGIN, CSS_PROP_BACKGROUND_CLIP, CSS_PROP_BACKGROUND_COLOR};
    // Position fills two entries, x at 3 and y at 4, so the longhands after it sit one place
    // further on: Size is 4 in the enum but uses slot 5.
    static const int slotOf[Count] = {0, 1, 2, 3, 5, 6, 7, 8};

    CSSValueImpl* layerSlots[9] = {};
    bool found[Count] = {};
    int originKeyword = 0;

    enterShorthand(CSS_PROP_BACKGROUND);
    // Frees what all layers have gathered and leaves the shorthand, so each error path must go
    // through here to keep enterShorthand() and leaveShorthand() in balance.
    auto reject = [&]() {
        for (CSSValueImpl*& slot : layerSlots)
            release(slot);
        leaveShorthand();
        return false;
    };
    // Gives each longhand the layer did not name an initial value, so that the nth entry of every
    // list belongs to the nth layer. The colour is left out until the last layer, because it has
    // one value for the whole background.
    auto fillIns = [&](bool withColor) {
        for (int i = 0; i < Count; ++i) {
            if (found[i] || (i == Color && !withColor))
                continue;
            // A single box keyword sets both origin and clip. With two, as in "padding-box
            // content-box", the first goes to origin and the second to clip, which is then marked
            // as found and not filled here.
            if (i == Clip && originKeyword) {
                addToSlot(layerSlots[slotOf[i]], new CSSPrimitiveValueImpl(originKeyword));
            } else {
                addToSlot(layerSlots[slotOf[i]], new CSSInitialValueImpl(true));
                if (i == Position)
                    addToSlot(layerSlots[4], new CSSInitialValueImpl(true));
            }
        }
    };

    // For "none no-repeat, red" the first layer takes image and repeat and the comma fills in the
    // rest except the colour. The second layer takes the colour, and the final fill adds its other
    // entries. Image and repeat end as lists of two, the colour as one value.
    while (CSSParserValue* value = m_valueList->current()) {
        if (isOperator(value, ',')) {
            m_valueList->next();
            // A colour is allowed in the last layer only, so a comma after one makes the shorthand
            // invalid.
            if (found[Color])
                return reject();
            // Must run before the marks and the origin keyword are cleared, as it reads both to
            // see what this layer lacks.
            fillIns(false);
            for (bool& mark : found)
                mark = false;
            originKeyword = 0;
            if (!m_valueList->current())
                break;
            continue;
        }
        bool accepted = false;
        // A failed longhand restores the position, so the next one sees the same value. Found ones
        // are skipped, so in "red blue" nothing is left to accept the second colour and the
        // shorthand is rejected.
        for (int i = 0; i < Count && !accepted; ++i) {
            if (found[i])
                continue;
            const int valueId = value->id;
            int firstId;
            int secondId;
            CSSValueImpl* first;
            CSSValueImpl* second;
            if (!parseBackgroundLonghand(longhands[i], firstId, secondId, first, second))
                continue;
            if (i == Size) {
                // A size belongs after a position and "/".
                release(first);
                return reject();
            }
            accepted = true;
            found[i] = true;
            addToSlot(layerSlots[slotOf[i]], first);
            if (i == Position) {
                addToSlot(layerSlots[4], second);
                // A size is read only here, directly after a position, as in "left / cover".
                // Something must follow the slash and be a size, otherwise the whole shorthand
                // fails.
                if (isOperator(m_valueList->current(), '/')) {
                    m_valueList->next();
                    if (!m_valueList->current()
                        || !parseBackgroundLonghand(CSS_PROP_BACKGROUND_SIZE, firstId, secondId, first, second))
                        return reject();
                    // Marked so that fillIns() does not add a second size entry for this layer.
                    found[Size] = true;
                    addToSlot(layerSlots[slotOf[Size]], first);
                }
            }
            if (i == Origin)
                originKeyword = valueId;
        }
        if (!accepted)
            return reject();
    }
    // Completes the last layer, this time with the colour. After it none of the nine slots is
    // null, which the loop below relies on when it adds them all.
    fillIns(true);
    for (int i = 0; i < 9; ++i)
        addProperty(entryIds[i], layerSlots[i], important);
    leaveShorthand();
    return true;
}

} // namespace DOM
