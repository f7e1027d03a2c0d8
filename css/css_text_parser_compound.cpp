// Compound values: the font and list-style shorthands, family lists, content, counters,
// shadows, the rect() shape and font-face sources.

#include "css/css_names.h"
#include "css/css_text_parser.h"
#include "css/css_value_impl.h"
#include "css/style_base_impl.h"

namespace DOM {

namespace {

// Accepts null, so the parsers below can pass the result of next() at the end of the list without
// a test of their own.
bool isOperator(const CSSParserValue* value, int op)
{
    return value && value->unit == CSSParserValue::Operator && value->op == op;
}

bool isIdent(const CSSParserValue* value)
{
    return value && value->unit == CSSPrimitiveValueImpl::CSS_IDENT;
}

bool isString(const CSSParserValue* value)
{
    return value && value->unit == CSSPrimitiveValueImpl::CSS_STRING;
}

// Relies on the generic family keywords having consecutive ids from serif to monospace. A keyword
// inserted between them would count as generic too.
bool isGenericFamily(int id)
{
    return id >= CSS_VAL_SERIF && id <= CSS_VAL_MONOSPACE;
}

// The list-style keywords that are list styles of the computed style (the quote styles are not).
bool isListStyleType(int id)
{
    return id >= CSS_VAL_DISC && id <= CSS_VAL_KATAKANA_IROHA;
}

// Reads value->function unchecked, so the caller must have seen the Function unit first. The name
// keeps its opening parenthesis, which is why callers compare with "attr(" or "rect(", and it is
// lowered so that RECT( matches as well.
QString functionName(const CSSParserValue* value)
{
    return value->function->name.lower();
}

} // namespace

// Restores the shorthand depth however the parse ends.
struct CSSTextParser::ShorthandScope {
    ShorthandScope(CSSTextParser* parser, int propertyId)
        : parser(parser)
    {
        parser->enterShorthand(propertyId);
    }
    ~ShorthandScope() { parser->leaveShorthand(); }
    CSSTextParser* parser;
};

// Starts at the current value and returns a list the caller owns, or null when no family was
// found. Unquoted words are gathered in pending until a comma or the end: for Times New Roman,
// serif the words join to one name, flushed at the comma, and serif is then added as a keyword. A
// value that cannot continue the list stops the loop, and the caller has to check what is left.
CSSValueListImpl* CSSTextParser::parseFontFamilyList()
{
    auto* list = new CSSValueListImpl(true);
    QString pending;
    // Turns the gathered words into one family name. With nothing gathered it adds nothing, so it
    // can be called after a keyword or a quoted name as well.
    auto flush = [&] {
        if (!pending.isEmpty())
            list->append(new FontFamilyValueImpl(pending));
        pending.clear();
    };
    CSSParserValue* value = m_valueList->current();
    while (value) {
        // The list moves on before value is examined, because how a word is treated depends on
        // what follows it. From here on current() is one ahead of value.
        CSSParserValue* next = m_valueList->next();
        const bool separating = !next || isOperator(next, ',');
        const bool continuing = isIdent(next) || isString(next);
        // Inside a shorthand, inherit cannot stand for one part, so 12px inherit is refused as a
        // whole. It is refused only when it is a complete entry; as one word of a longer name it
        // is kept as text.
        if (value->id == CSS_VAL_INHERIT && m_shorthandDepth > 0 && pending.isEmpty() && separating) {
            delete list;
            return nullptr;
        }
        // A generic keyword keeps its meaning only when it is the whole entry. In a name such as
        // serif Foo it is ordinary text and starts or extends pending.
        if (isIdent(value) && isGenericFamily(value->id)) {
            if (!pending.isEmpty())
                pending += QLatin1Char(' ') + value->string.string();
            else if (separating || !continuing)
                list->append(new CSSPrimitiveValueImpl(value->id));
            else
                pending = value->string.string();
        } else if (isIdent(value)) {
            if (!pending.isEmpty())
                pending += QLatin1Char(' ') + value->string.string();
            else if (continuing && !separating)
                pending = value->string.string();
            else
                list->append(new FontFamilyValueImpl(value->string.string()));
        } else if (isString(value)) {
            // A quoted name is complete by itself and goes straight to the list. Unquoted words
            // gathered directly before it are dropped.
            pending.clear();
            list->append(new FontFamilyValueImpl(value->string.string()));
        } else {
            break;
        }
        if (!next)
            break;
        // At a comma, next is moved on to the first value of the following entry, and the finished
        // name is flushed before that entry begins. Without the flush, the words of two families
        // would run together.
        if (separating) {
            next = m_valueList->next();
            flush();
        } else if (!continuing) {
            break;
        }
        value = next;
    }
    // Adds the last name when the loop was left at the end of the values or at a value that does
    // not belong to the list.
    flush();
    if (!list->length()) {
        delete list;
        return nullptr;
    }
    return list;
}

// Reads style, variant and weight in any order, then the size, an optional line height after a
// slash, and the families. For italic bold 12px/1.5 Arial the first loop takes italic and bold and
// stops at 12px, the slash branch takes 1.5, and the rest goes to parseFontFamilyList.
bool CSSTextParser::parseFontShorthand(bool important)
{
    CSSParserValue* value = m_valueList->current();
    // One value cannot hold both a size and a family, so by itself it can only be one of the
    // system font keywords. These are stored under the font property itself and not split into
    // longhands.
    if (m_valueList->size() - m_valueList->currentIndex() == 1) {
        if (value->id >= CSS_VAL_CAPTION && value->id <= CSS_VAL_STATUS_BAR)
            return acceptSingle(CSS_PROP_FONT, new CSSPrimitiveValueImpl(value->id), important);
        return false;
    }
    // Stays open until the method returns, so parseFontFamilyList and the addProperty calls below
    // run inside the shorthand. The single keyword above is handled before it is entered.
    ShorthandScope scope(this, CSS_PROP_FONT);
    CSSValueImpl* style = nullptr;
    CSSValueImpl* variant = nullptr;
    CSSValueImpl* weight = nullptr;
    CSSValueImpl* size = nullptr;
    CSSValueImpl* lineHeight = nullptr;
    CSSValueListImpl* family = nullptr;
    // Frees whatever has been built so far; deleting the parts that are still null does nothing.
    // It must not be called once the parts have been passed to addProperty.
    auto fail = [&] {
        delete style;
        delete variant;
        delete weight;
        delete size;
        delete lineHeight;
        delete family;
        return false;
    };
    for (; value; value = m_valueList->next()) {
        const int id = value->id;
        // The word normal fits style, variant and weight alike, so it sets none of them. All three
        // fall back to normal after the loop anyway.
        if (id == CSS_VAL_NORMAL)
            continue;
        if (id == CSS_VAL_ITALIC || id == CSS_VAL_OBLIQUE) {
            if (style)
                return fail();
            style = new CSSPrimitiveValueImpl(id);
            continue;
        }
        if (id == CSS_VAL_SMALL_CAPS) {
            if (variant)
                return fail();
            variant = new CSSPrimitiveValueImpl(id);
            continue;
        }
        // Zero means that the value is no weight. A number counts only if it is a whole multiple
        // of 100 from 100 to 900 and is mapped to its keyword: 700 gives CSS_VAL_100 + 7 - 1, the
        // seventh in the row, so those nine ids must stay consecutive. Any other number, such as
        // 450, goes on to the size test.
        int weightId = 0;
        if (id == CSS_VAL_BOLD || id == CSS_VAL_BOLDER || id == CSS_VAL_LIGHTER
            || (id >= CSS_VAL_100 && id <= CSS_VAL_900))
            weightId = id;
        else if (!id && value->unit == CSSPrimitiveValueImpl::CSS_NUMBER && value->isInt && value->number >= 100
            && value->number <= 900 && int(value->number) % 100 == 0)
            weightId = CSS_VAL_100 + int(value->number) / 100 - 1;
        if (weightId) {
            if (weight)
                return fail();
            weight = new CSSPrimitiveValueImpl(weightId);
            continue;
        }
        // The size.
        if ((id >= CSS_VAL_XX_SMALL && id <= CSS_VAL_LARGER))
            size = new CSSPrimitiveValueImpl(id);
        else if (!id && validUnit(value, FLength | FPercent | FNonNeg, m_strict))
            size = numberValue(value);
        else
            return fail();
        // The size ends the optional part. The list still stands on it, so the next() after the
        // loop gives the slash or the first family.
        break;
    }
    if (!size)
        return fail();
    // A family is required, so a declaration that ends with its size, such as italic 12px, is
    // refused.
    value = m_valueList->next();
    if (!value)
        return fail();
    if (isOperator(value, '/')) {
        value = m_valueList->next();
        if (!value)
            return fail();
        if (value->id == CSS_VAL_NORMAL)
            lineHeight = new CSSPrimitiveValueImpl(CSS_VAL_NORMAL);
        else if (!value->id && validUnit(value, FNumber | FLength | FPercent | FNonNeg, m_strict))
            lineHeight = numberValue(value);
        else
            return fail();
        value = m_valueList->next();
        if (!value)
            return fail();
    } else {
        // An omitted line height is set to normal rather than left alone, so that the shorthand
        // resets the longhand.
        lineHeight = new CSSPrimitiveValueImpl(CSS_VAL_NORMAL);
    }
    family = parseFontFamilyList();
    // parseFontFamilyList may stop early. A value still current here was not understood, and the
    // whole shorthand is refused.
    if (!family || m_valueList->current())
        return fail();
    // Parts that were not named are reset to normal, so an earlier longhand does not show through
    // the shorthand.
    if (!style)
        style = new CSSPrimitiveValueImpl(CSS_VAL_NORMAL);
    if (!variant)
        variant = new CSSPrimitiveValueImpl(CSS_VAL_NORMAL);
    if (!weight)
        weight = new CSSPrimitiveValueImpl(CSS_VAL_NORMAL);
    // Longhands are added only now that every part has been parsed, so a refused shorthand leaves
    // none of them behind.
    addProperty(CSS_PROP_FONT_FAMILY, family, important);
    addProperty(CSS_PROP_FONT_STYLE, style, important);
    addProperty(CSS_PROP_FONT_VARIANT, variant, important);
    addProperty(CSS_PROP_FONT_WEIGHT, weight, important);
    addProperty(CSS_PROP_FONT_SIZE, size, important);
    addProperty(CSS_PROP_LINE_HEIGHT, lineHeight, important);
    return true;
}

// Takes type, position and image in any order, each at most once. The word none can mean the type
// or the image, so the loop only counts it and the meaning is settled afterwards from what else
// was given.
bool CSSTextParser::parseListStyleShorthand(bool important)
{
    if (m_valueList->size() - m_valueList->currentIndex() > 3)
        return false;
    int nones = 0;
    CSSValueImpl* type = nullptr;
    CSSValueImpl* position = nullptr;
    CSSValueImpl* image = nullptr;
    // Kept apart from image because no image object is created without a style base. A second URL
    // has to be refused in that case too.
    bool imageSeen = false;
    auto fail = [&] {
        delete type;
        delete position;
        delete image;
        return false;
    };
    for (CSSParserValue* value = m_valueList->current(); value; value = m_valueList->next()) {
        const int id = value->id;
        if (id == CSS_VAL_NONE) {
            ++nones;
        } else if (isListStyleType(id)) {
            if (type)
                return fail();
            type = new CSSPrimitiveValueImpl(id);
        } else if (id == CSS_VAL_OUTSIDE || id == CSS_VAL_INSIDE) {
            if (position)
                return fail();
            position = new CSSPrimitiveValueImpl(id);
        } else if (value->unit == CSSPrimitiveValueImpl::CSS_URI) {
            if (imageSeen)
                return fail();
            imageSeen = true;
            if (m_styleBase)
                image = new CSSImageValueImpl(value->string.domString(), m_styleBase);
        } else {
            return fail();
        }
    }
    // One none goes to whichever of type and image is missing: disc none gives disc without an
    // image, and none with a URL gives that image and the type none. If both are already set,
    // nothing is left for it to describe. When both are missing it fills both.
    if (nones == 1) {
        if (type && image)
            return fail();
        if (!image)
            image = new CSSImageValueImpl;
        if (!type)
            type = new CSSPrimitiveValueImpl(CSS_VAL_NONE);
    } else if (nones == 2) {
        // Two of them stand for type and image together, so neither may be given explicitly as
        // well.
        if (type || image)
            return fail();
        type = new CSSPrimitiveValueImpl(CSS_VAL_NONE);
        image = new CSSImageValueImpl;
    } else if (nones > 2) {
        return fail();
    }
    // Defaults for the parts not mentioned: disc, outside and an empty image, the same object that
    // none produces.
    if (!type)
        type = new CSSPrimitiveValueImpl(CSS_VAL_DISC);
    if (!position)
        position = new CSSPrimitiveValueImpl(CSS_VAL_OUTSIDE);
    if (!image)
        image = new CSSImageValueImpl;
    addProperty(CSS_PROP_LIST_STYLE_TYPE, type, important);
    addProperty(CSS_PROP_LIST_STYLE_POSITION, position, important);
    addProperty(CSS_PROP_LIST_STYLE_IMAGE, image, important);
    return true;
}

// Builds the value of counter() or, with withSeparator, of counters(). The commas are arguments
// too, so the valid counts are 1 or 3 for counter() and 3 or 5 for counters(). Returns null on any
// mismatch, with nothing left allocated.
CSSPrimitiveValueImpl* CSSTextParser::parseCounterFunction(CSSParserValueList* arguments, bool withSeparator)
{
    const int count = arguments->size();
    if (withSeparator ? (count != 3 && count != 5) : (count != 1 && count != 3))
        return nullptr;
    CSSParserValue* name = arguments->valueAt(0);
    if (!isIdent(name) || name->string.string().startsWith(QLatin1Char('-')))
        return nullptr;
    auto* counter = new CounterImpl;
    counter->m_identifier = name->string.domString();
    // The style is stored as an offset from disc, not as a keyword id, so disc is 0. Decimal
    // applies when no style is given.
    counter->m_listStyle = CSS_VAL_DECIMAL - CSS_VAL_DISC;
    // Index of the comma that would precede the optional style. For counters(item, ".", disc) the
    // separator is at 2, this becomes 3, and the style is read at 4.
    int at = 1;
    if (withSeparator) {
        CSSParserValue* separator = arguments->valueAt(2);
        if (!isOperator(arguments->valueAt(1), ',') || !isString(separator)) {
            delete counter;
            return nullptr;
        }
        counter->m_separator = separator->string.domString();
        at = 3;
    }
    if (at < count) {
        CSSParserValue* style = arguments->valueAt(at + 1);
        if (!isOperator(arguments->valueAt(at), ',') || !style || !isListStyleType(style->id)) {
            delete counter;
            return nullptr;
        }
        counter->m_listStyle = style->id - CSS_VAL_DISC;
    }
    return new CSSPrimitiveValueImpl(counter);
}

// Collects strings, images, quote keywords, attr() and counter functions into one list. Any item
// it does not know refuses the whole declaration, since a partly understood list would generate
// different content.
bool CSSTextParser::parseContentList(int propertyId, bool important)
{
    auto* list = new CSSValueListImpl(true);
    auto fail = [&] {
        delete list;
        return false;
    };
    for (CSSParserValue* value = m_valueList->current(); value; value = m_valueList->next()) {
        CSSValueImpl* item = nullptr;
        // Commas between items are skipped, but one before the first item matches no branch below
        // and fails.
        if (isOperator(value, ',') && list->length()) {
            continue; // the list is written back with commas
        } else if (isString(value)) {
            auto* text = new CSSPrimitiveValueImpl(value->string.domString(), CSSPrimitiveValueImpl::CSS_STRING);
            text->setAlwaysQuoted();
            item = text;
        } else if (value->unit == CSSPrimitiveValueImpl::CSS_URI) {
            // Unlike the list-style shorthand, which carries on without an image, a URL that
            // cannot be resolved against a style base is an error here.
            if (!m_styleBase)
                return fail();
            item = new CSSImageValueImpl(value->string.domString(), m_styleBase);
        } else if (isIdent(value)) {
            const int id = value->id;
            if (id != CSS_VAL_OPEN_QUOTE && id != CSS_VAL_CLOSE_QUOTE && id != CSS_VAL_NO_OPEN_QUOTE
                && id != CSS_VAL_NO_CLOSE_QUOTE)
                return fail();
            item = new CSSPrimitiveValueImpl(id);
        } else if (value->unit == CSSParserValue::Function) {
            CSSParserValueList* arguments = value->function->arguments;
            if (!arguments || !arguments->size())
                return fail();
            const QString name = functionName(value);
            if (name == QLatin1String("attr(")) {
                CSSParserValue* attribute = arguments->valueAt(0);
                if (arguments->size() != 1 || !isIdent(attribute)
                    || attribute->string.string().startsWith(QLatin1Char('-')))
                    return fail();
                item = new CSSPrimitiveValueImpl(attribute->string.domString(), CSSPrimitiveValueImpl::CSS_ATTR);
            } else if (name == QLatin1String("counter(") || name == QLatin1String("counters(")) {
                item = parseCounterFunction(arguments, name == QLatin1String("counters("));
            }
            // Catches both an unknown function name, for which item was never set, and a counter
            // function with bad arguments.
            if (!item)
                return fail();
        } else {
            return fail();
        }
        list->append(item);
    }
    if (!list->length())
        return fail();
    addProperty(propertyId, list, important);
    return true;
}

// Reads names with an optional number after each. With a default of 1, chapter 2 section gives
// chapter 2 and section 1. Commas between the pairs are optional. Fails only if the first value is
// not an identifier.
bool CSSTextParser::parseCounterList(int propertyId, int defaultValue, bool important)
{
    auto* list = new CSSValueListImpl(false);
    CSSParserValue* value = m_valueList->current();
    while (isIdent(value)) {
        const DOMString name = value->string.domString();
        value = m_valueList->next();
        int number = defaultValue;
        // The number is consumed only when it is really there; otherwise value already stands on
        // the next name or comma. Conversion to int drops a fraction, so 2.7 counts as 2.
        if (value && !value->id && value->unit == CSSPrimitiveValueImpl::CSS_NUMBER) {
            number = int(value->number);
            value = m_valueList->next();
        }
        list->append(new CounterActImpl(name, qint16(number)));
        if (isOperator(value, ','))
            value = m_valueList->next();
    }
    if (!list->length()) {
        delete list;
        return false;
    }
    // Values after the end of the list are ignored.
    m_valueList->setCurrentIndex(m_valueList->size());
    addProperty(propertyId, list, important);
    return true;
}

// Reads comma separated shadows, each with two or three lengths and an optional colour before or
// after them. The allow flags say what may come next. In 2px 3px 4px red, the 2px permits only a
// second length, the 3px also permits a blur, a colour or the end, and red then leaves only a
// comma or the end.
bool CSSTextParser::parseShadowList(int propertyId, bool important)
{
    auto* list = new CSSValueListImpl(true);
    CSSPrimitiveValueImpl* x = nullptr;
    CSSPrimitiveValueImpl* y = nullptr;
    CSSPrimitiveValueImpl* blur = nullptr;
    CSSValueImpl* color = nullptr;
    // These are the state at the start of an entry and must match what complete() restores.
    // allowComma also means that the entry may end here, so it is tested once more after the loop.
    bool allowX = true, allowY = false, allowBlur = false, allowColor = true, allowComma = true;
    auto clearParts = [&] {
        delete x;
        delete y;
        delete blur;
        delete color;
        x = y = blur = nullptr;
        color = nullptr;
    };
    auto fail = [&] {
        clearParts();
        delete list;
        return false;
    };
    // Hands the parts to the new shadow and clears the pointers, so that a later fail() does not
    // delete them a second time. An entry without any part adds nothing.
    auto complete = [&] {
        if (x || y || blur || color)
            list->append(new ShadowValueImpl(x, y, blur, color));
        x = y = blur = nullptr;
        color = nullptr;
        allowX = true;
        allowY = allowBlur = false;
        allowColor = allowComma = true;
    };
    for (CSSParserValue* value = m_valueList->current(); value; value = m_valueList->next()) {
        bool isLength = false;
        // A plain 0 is a valid length without a unit. The unit is rewritten in the parser value
        // itself, so that numberValue below produces pixels.
        if (!value->id && value->unit == CSSPrimitiveValueImpl::CSS_NUMBER && value->number == 0) {
            value->unit = CSSPrimitiveValueImpl::CSS_PX;
            isLength = true;
        } else if (!value->id
            && ((value->unit >= CSSPrimitiveValueImpl::CSS_EMS && value->unit <= CSSPrimitiveValueImpl::CSS_PC)
                || value->unit == CSSParserValue::QuirkyEms)) {
            isLength = true;
        }
        if (isLength) {
            // Refuses a fourth length, and also a blur that is separated from the other lengths by
            // a colour, as in 1px 1px red 3px.
            if (!allowX && !allowY && !allowBlur)
                return fail();
            CSSPrimitiveValueImpl* length = numberValue(value);
            if (allowX) {
                x = length;
                allowX = false;
                allowY = true;
                // One length alone is no shadow: until the second arrives, neither a colour nor
                // the end of the entry is accepted.
                allowColor = allowComma = false;
            } else if (allowY) {
                y = length;
                allowY = false;
                allowBlur = allowComma = true;
                // A colour may follow the lengths only when none came before them.
                allowColor = !color;
            } else {
                blur = length;
                allowBlur = false;
            }
        } else if (isOperator(value, ',')) {
            if (!allowComma)
                return fail();
            complete();
        } else {
            if (!allowColor)
                return fail();
            const int id = value->id;
            if (id == CSS_VAL_MENU || (id >= CSS_VAL_AQUA && id <= CSS_VAL_WINDOWTEXT)
                || (!m_strict && (id == CSS_VAL_GREY || id == CSS_VAL_ORVEL_TEXT)))
                color = new CSSPrimitiveValueImpl(id);
            else
                color = parseColorValue(value);
            if (!color)
                return fail();
            allowColor = false;
            // With allowX still set the colour came first, so the lengths have to follow and the
            // entry cannot end yet. Otherwise it came after them and closes the entry to a blur.
            if (allowX)
                allowComma = false;
            else
                allowBlur = false;
        }
    }
    // The last entry has no comma after it, so an incomplete one, such as a colour alone or a
    // single length, is caught here.
    if (!allowComma)
        return fail();
    complete();
    if (!list->length())
        return fail();
    addProperty(propertyId, list, important);
    return true;
}

// Accepts rect() with its four sides separated by spaces or by commas. A current value must exist,
// as it is read without a test.
bool CSSTextParser::parseRectShape(int propertyId, bool important)
{
    CSSParserValue* value = m_valueList->current();
    if (value->unit != CSSParserValue::Function || functionName(value) != QLatin1String("rect(")
        || !value->function->arguments)
        return false;
    CSSParserValueList* arguments = value->function->arguments;
    const int count = arguments->size();
    if (count != 4 && count != 7)
        return false;
    auto* rect = new RectImpl;
    // Four arguments are the sides alone; seven are the sides with three commas between them. With
    // a step of 2 the sides are at 0, 2, 4 and 6 and the commas at 1, 3 and 5.
    const int step = count == 7 ? 2 : 1;
    for (int i = 0; i < 4; ++i) {
        CSSParserValue* side = arguments->valueAt(i * step);
        CSSPrimitiveValueImpl* part = nullptr;
        if (side->id == CSS_VAL_AUTO)
            part = new CSSPrimitiveValueImpl(CSS_VAL_AUTO);
        else if (!side->id && validUnit(side, FLength, m_strict))
            part = numberValue(side);
        // The last side has no comma after it, hence the limit on i. The part has not been given
        // to rect yet, so it is freed separately.
        if (!part || (step == 2 && i < 3 && !isOperator(arguments->valueAt(i * 2 + 1), ','))) {
            delete part;
            delete rect;
            return false;
        }
        switch (i) {
        case 0:
            rect->setTop(part);
            break;
        case 1:
            rect->setRight(part);
            break;
        case 2:
            rect->setBottom(part);
            break;
        default:
            rect->setLeft(part);
            break;
        }
    }
    return acceptSingle(propertyId, new CSSPrimitiveValueImpl(rect), important);
}

// Parses the src list of a font face: URLs, each with an optional format(), and local() names,
// separated by commas. In url(a.ttf) format("truetype"), local(Foo) the format is stored in the
// URL entry already in the list, and local(Foo) becomes the second entry.
bool CSSTextParser::parseFontFaceSources()
{
    auto* list = new CSSValueListImpl(true);
    CSSFontFaceSrcValueImpl* last = nullptr; // the URL source a format may follow
    // True once the current entry has its source. It refuses two sources without a comma between
    // them, and a comma without a source before it.
    bool afterItem = false;
    auto fail = [&] {
        delete list;
        return false;
    };
    for (CSSParserValue* value = m_valueList->current(); value; value = m_valueList->next()) {
        if (isOperator(value, ',')) {
            if (!afterItem)
                return fail();
            afterItem = false;
            last = nullptr;
            continue;
        }
        // Without a style base the URL cannot be made absolute. The value then matches no branch
        // and the list is refused.
        if (value->unit == CSSPrimitiveValueImpl::CSS_URI && !afterItem && m_styleBase) {
            const QUrl url = m_styleBase->baseURL().resolved(QUrl(value->string.string().trimmed()));
            last = new CSSFontFaceSrcValueImpl(DOMString(url.toString()), false);
            list->append(last);
            afterItem = true;
            continue;
        }
        if (value->unit == CSSParserValue::Function && value->function->arguments
            && value->function->arguments->size() == 1) {
            // Exactly one argument is accepted, so a local name of several words has to be quoted.
            CSSParserValue* argument = value->function->arguments->valueAt(0);
            const QString name = functionName(value);
            const bool text = isString(argument) || isIdent(argument);
            if (name == QLatin1String("local(") && !afterItem && text) {
                list->append(new CSSFontFaceSrcValueImpl(argument->string.domString(), true));
                afterItem = true;
                last = nullptr;
                continue;
            }
            if (name == QLatin1String("format(") && last && text) {
                last->setFormat(argument->string.domString());
                // Cleared so that a second format() for the same URL is refused. After local() it
                // is null as well, because a format may follow only a URL.
                last = nullptr;
                continue;
            }
        }
        return fail();
    }
    // A trailing comma leaves afterItem false, so a list that ends in one is refused, as is an
    // empty one.
    if (!list->length() || !afterItem)
        return fail();
    addProperty(CSS_PROP_SRC, list, m_important);
    return true;
}

} // namespace DOM
