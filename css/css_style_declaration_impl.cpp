/*
 * Keeps a declaration block as an ordered list of property entries that the block owns, and edits,
 * reads and serializes it. Removing a shorthand also removes its longhands, and reading one that
 * is not stored itself rebuilds its text from them where a rule for that exists. Text goes to the
 * parser hook together with this block, and mergeParsedProperty() takes parsed entries in.
 * Successful edits through setProperty(), removeProperty() and setCssText() end in
 * notifyChanged(), which reaches the node or else the sheet's document. clear(), copyFrom() and
 * the merge functions send no notice, so their callers must.
 */
#include "css/css_style_declaration_impl.h"

#include "css/css_names.h"
#include "css/css_parser_hook.h"
#include "css/css_rule_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_value_impl.h"
#include "css/cssom_services.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <typeinfo>

namespace DOM {

namespace {

// Longhands removed together with their shorthand, in table order.
const QHash<int, QVector<int>>& shorthandTable()
{
    // Built on first use and constant afterwards. longhandsOf() keeps pointers to the values in
    // this table, so nothing may be inserted later.
    static const QHash<int, QVector<int>> table = [] {
        QHash<int, QVector<int>> t;
        t.insert(CSS_PROP_BORDER,
            {CSS_PROP_BORDER_TOP_COLOR, CSS_PROP_BORDER_TOP_STYLE, CSS_PROP_BORDER_TOP_WIDTH,
                CSS_PROP_BORDER_RIGHT_COLOR, CSS_PROP_BORDER_RIGHT_STYLE, CSS_PROP_BORDER_RIGHT_WIDTH,
                CSS_PROP_BORDER_BOTTOM_COLOR, CSS_PROP_BORDER_BOTTOM_STYLE, CSS_PROP_BORDER_BOTTOM_WIDTH,
                CSS_PROP_BORDER_LEFT_COLOR, CSS_PROP_BORDER_LEFT_STYLE, CSS_PROP_BORDER_LEFT_WIDTH});
        t.insert(
            CSS_PROP_BORDER_TOP, {CSS_PROP_BORDER_TOP_COLOR, CSS_PROP_BORDER_TOP_STYLE, CSS_PROP_BORDER_TOP_WIDTH});
        t.insert(CSS_PROP_BORDER_RIGHT,
            {CSS_PROP_BORDER_RIGHT_COLOR, CSS_PROP_BORDER_RIGHT_STYLE, CSS_PROP_BORDER_RIGHT_WIDTH});
        t.insert(CSS_PROP_BORDER_BOTTOM,
            {CSS_PROP_BORDER_BOTTOM_COLOR, CSS_PROP_BORDER_BOTTOM_STYLE, CSS_PROP_BORDER_BOTTOM_WIDTH});
        t.insert(
            CSS_PROP_BORDER_LEFT, {CSS_PROP_BORDER_LEFT_COLOR, CSS_PROP_BORDER_LEFT_STYLE, CSS_PROP_BORDER_LEFT_WIDTH});
        // The colour, style, width, margin and padding lists must hold exactly four sides in the
        // order top, right, bottom, left: getPropertyValue() hands them to fourSidesText(), which
        // reads them by position.
        t.insert(CSS_PROP_BORDER_COLOR,
            {CSS_PROP_BORDER_TOP_COLOR, CSS_PROP_BORDER_RIGHT_COLOR, CSS_PROP_BORDER_BOTTOM_COLOR,
                CSS_PROP_BORDER_LEFT_COLOR});
        t.insert(CSS_PROP_BORDER_STYLE,
            {CSS_PROP_BORDER_TOP_STYLE, CSS_PROP_BORDER_RIGHT_STYLE, CSS_PROP_BORDER_BOTTOM_STYLE,
                CSS_PROP_BORDER_LEFT_STYLE});
        t.insert(CSS_PROP_BORDER_WIDTH,
            {CSS_PROP_BORDER_TOP_WIDTH, CSS_PROP_BORDER_RIGHT_WIDTH, CSS_PROP_BORDER_BOTTOM_WIDTH,
                CSS_PROP_BORDER_LEFT_WIDTH});
        t.insert(CSS_PROP_BACKGROUND_POSITION, {CSS_PROP_BACKGROUND_POSITION_X, CSS_PROP_BACKGROUND_POSITION_Y});
        t.insert(CSS_PROP_BORDER_SPACING,
            {CSS_PROP_ORVEL_BORDER_HORIZONTAL_SPACING, CSS_PROP_ORVEL_BORDER_VERTICAL_SPACING});
        t.insert(
            CSS_PROP_LIST_STYLE, {CSS_PROP_LIST_STYLE_IMAGE, CSS_PROP_LIST_STYLE_POSITION, CSS_PROP_LIST_STYLE_TYPE});
        t.insert(CSS_PROP_MARGIN,
            {CSS_PROP_MARGIN_TOP, CSS_PROP_MARGIN_RIGHT, CSS_PROP_MARGIN_BOTTOM, CSS_PROP_MARGIN_LEFT});
        t.insert(CSS_PROP_PADDING,
            {CSS_PROP_PADDING_TOP, CSS_PROP_PADDING_RIGHT, CSS_PROP_PADDING_BOTTOM, CSS_PROP_PADDING_LEFT});
        t.insert(CSS_PROP_ORVEL_MARQUEE,
            {CSS_PROP_ORVEL_MARQUEE_DIRECTION, CSS_PROP_ORVEL_MARQUEE_INCREMENT, CSS_PROP_ORVEL_MARQUEE_REPETITION,
                CSS_PROP_ORVEL_MARQUEE_STYLE, CSS_PROP_ORVEL_MARQUEE_SPEED});
        t.insert(CSS_PROP_OUTLINE,
            {CSS_PROP_OUTLINE_COLOR, CSS_PROP_OUTLINE_OFFSET, CSS_PROP_OUTLINE_STYLE, CSS_PROP_OUTLINE_WIDTH});
        t.insert(CSS_PROP_BACKGROUND,
            {CSS_PROP_BACKGROUND_ATTACHMENT, CSS_PROP_BACKGROUND_COLOR, CSS_PROP_BACKGROUND_IMAGE,
                CSS_PROP_BACKGROUND_POSITION_X, CSS_PROP_BACKGROUND_POSITION_Y, CSS_PROP_BACKGROUND_REPEAT,
                CSS_PROP_BACKGROUND_SIZE, CSS_PROP_BACKGROUND_ORIGIN, CSS_PROP_BACKGROUND_CLIP});
        t.insert(CSS_PROP_OVERFLOW, {CSS_PROP_OVERFLOW_X, CSS_PROP_OVERFLOW_Y});
        t.insert(CSS_PROP_BORDER_RADIUS,
            {CSS_PROP_BORDER_TOP_RIGHT_RADIUS, CSS_PROP_BORDER_TOP_LEFT_RADIUS, CSS_PROP_BORDER_BOTTOM_LEFT_RADIUS,
                CSS_PROP_BORDER_BOTTOM_RIGHT_RADIUS});
        t.insert(CSS_PROP_MARKER, {CSS_PROP_MARKER_START, CSS_PROP_MARKER_MID, CSS_PROP_MARKER_END});
        t.insert(CSS_PROP_FONT,
            {CSS_PROP_FONT_STYLE, CSS_PROP_FONT_VARIANT, CSS_PROP_FONT_WEIGHT, CSS_PROP_FONT_SIZE, CSS_PROP_LINE_HEIGHT,
                CSS_PROP_FONT_FAMILY});
        return t;
    }();
    return table;
}

// The table's entry for a shorthand, null for any other id: asked on every change of a property.
Q_ALWAYS_INLINE const QVector<int>* longhandsOf(int id)
{
    // Indexed by property id, so a lookup costs a range check and an array read instead of a hash
    // search. The table's keys must not exceed CSS_PROP_MAX, or the filling loop would write past
    // the end.
    static const QVector<const QVector<int>*> byId = [] {
        QVector<const QVector<int>*> entries(CSS_PROP_MAX + 1, nullptr);
        const QHash<int, QVector<int>>& table = shorthandTable();
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            entries[it.key()] = &it.value();
        return entries;
    }();
    return id > 0 && id <= CSS_PROP_MAX ? byId.at(id) : nullptr;
}

// The order in which a layer's parts are written, except that layeredBackgroundText() holds back
// position and size and puts them last. getPropertyValue() passes the count 9 by hand, so it must
// change along with this list.
const int backgroundLonghands[] = {CSS_PROP_BACKGROUND_IMAGE, CSS_PROP_BACKGROUND_REPEAT,
    CSS_PROP_BACKGROUND_ATTACHMENT, CSS_PROP_BACKGROUND_POSITION_X, CSS_PROP_BACKGROUND_POSITION_Y,
    CSS_PROP_BACKGROUND_SIZE, CSS_PROP_BACKGROUND_ORIGIN, CSS_PROP_BACKGROUND_CLIP, CSS_PROP_BACKGROUND_COLOR};
// Both getPropertyValue() and cssText() pass this list with a count of 2.
const int positionLonghands[] = {CSS_PROP_BACKGROUND_POSITION_X, CSS_PROP_BACKGROUND_POSITION_Y};

} // namespace

// The entry takes its own reference on the value and the destructor gives it back, so several
// entries can share one value, as they do after copyFrom(). A null value is allowed.
CSSProperty::CSSProperty(int id, CSSValueImpl* value, bool important, bool implicit)
    : m_id(id)
    , m_important(important)
    , m_implicit(implicit)
    , m_value(value)
{
    if (m_value)
        m_value->ref();
}

CSSProperty::~CSSProperty()
{
    if (m_value)
        m_value->deref();
}

// The text ends in "; ", so the block's cssText() can string entries together without adding
// separators: "color: red !important; ".
DOMString CSSProperty::cssText() const
{
    QString text = cssPropertyName(m_id).string() + QLatin1String(": ");
    if (m_value)
        text += m_value->cssText().string();
    if (m_important)
        text += QLatin1String(" !important");
    return DOMString(text + QLatin1String("; "));
}

CSSStyleDeclarationImpl::CSSStyleDeclarationImpl(StyleBaseImpl* parent)
    : StyleBaseImpl(parent)
{
}

// Takes ownership of the entries but not of the array that lists them: the destructor deletes each
// entry.
CSSStyleDeclarationImpl::CSSStyleDeclarationImpl(StyleBaseImpl* parent, CSSProperty* const* properties, int count)
    : StyleBaseImpl(parent)
{
    m_values.append(properties, count);
}

CSSStyleDeclarationImpl::~CSSStyleDeclarationImpl()
{
    qDeleteAll(m_values);
}

unsigned long CSSStyleDeclarationImpl::length() const
{
    return m_values.size();
}

// Answers the first entry with the id. If the list holds duplicates, the getters therefore see the
// first one, while the removing functions walk from the end and take the last one.
const CSSProperty* CSSStyleDeclarationImpl::findProperty(int id) const
{
    for (const CSSProperty* p : m_values) {
        if (p->id() == id)
            return p;
    }
    return nullptr;
}

// Removes at most one entry for each id, the last in the list, and skips ids that are not there.
// No notice is sent; the result tells the caller whether one is due.
bool CSSStyleDeclarationImpl::removeProperties(const int* ids, int count)
{
    bool removed = false;
    for (int k = 0; k < count; ++k) {
        for (int i = m_values.size() - 1; i >= 0; --i) {
            if (m_values.at(i)->id() == ids[k]) {
                takeEntry(i);
                removed = true;
                break;
            }
        }
    }
    return removed;
}

// The notice goes out only if an entry was really removed, so removing an absent property causes
// no style update.
void CSSStyleDeclarationImpl::removeProperty(int id, DOMString* removedText)
{
    if (removeEntries(id, removedText))
        notifyChanged();
}

// Removes the longhands of a shorthand first and then the last entry stored under the id itself.
// removedText is written only from that second entry; when only longhands went, the result is true
// and the text is left as it was.
bool CSSStyleDeclarationImpl::removeEntries(int id, DOMString* removedText)
{
    if (m_values.isEmpty())
        return false;
    bool removedLonghand = false;
    if (const QVector<int>* shorthand = longhandsOf(id))
        removedLonghand = removeProperties(shorthand->constData(), shorthand->size());
    for (int i = m_values.size() - 1; i >= 0; --i) {
        CSSProperty* p = m_values.at(i);
        if (p->id() != id)
            continue;
        if (removedText)
            *removedText = p->value() ? p->value()->cssText() : DOMString();
        takeEntry(i);
        return true;
    }
    return removedLonghand;
}

// An empty value means removal and answers true even if the property was not set. Any other value
// goes to the parser, whose verdict is the result.
bool CSSStyleDeclarationImpl::setProperty(int id, const DOMString& value, bool important, int& exceptionCode)
{
    exceptionCode = 0;
    if (value.isEmpty()) {
        removeProperty(id);
        return true;
    }
    return setProperty(id, value, important);
}

// The parser receives this block and puts the result into it directly. If there is no parser hook
// or the value is rejected, the answer is false and no notice is sent. An empty value gets no
// special treatment here, unlike in the overload with an exception code.
bool CSSStyleDeclarationImpl::setProperty(int id, const DOMString& value, bool important)
{
    CSSParserHook* parser = cssParserHook();
    const bool parsed = parser && parser->parseValue(this, id, value, important, useStrictParsing());
    if (parsed)
        notifyChanged();
    return parsed;
}

void CSSStyleDeclarationImpl::setProperty(int id, int valueId, bool important)
{
    // removeEntries() is used rather than removeProperty() so that the whole replacement sends a
    // single notice, at the end.
    removeEntries(id, nullptr);
    for (int i = m_values.size() - 1; i >= 0; --i) {
        const CSSProperty* p = m_values.at(i);
        if (p->id() == id && p->isImportant() == important) {
            takeEntry(i);
            break;
        }
    }
    m_values.append(new CSSProperty(id, new CSSPrimitiveValueImpl(valueId), important));
    notifyChanged();
}

// Sends no notice: setCssText() and updateFromStyleAttribute() refill the block first and then
// send one for both steps.
void CSSStyleDeclarationImpl::clear()
{
    qDeleteAll(m_values);
    m_values.clear();
}

// Parses one value with strict parsing off and, for a hint, with NonCSSHint raised. Both settings
// belong to the block, so they are put back right after the call, or later edits would be parsed
// under them.
void CSSStyleDeclarationImpl::setPresentationalProperty(int id, const DOMString& value, bool important, bool hint)
{
    const bool strict = useStrictParsing();
    setStrictParsing(false);
    if (hint)
        m_flags |= NonCSSHint;
    setProperty(id, value, important);
    // Strictness returns to its saved state, but the hint flag is cleared whatever it was before.
    setStrictParsing(strict);
    m_flags &= ~NonCSSHint;
}

// Adds to what the block already holds, where setCssText() replaces it. The notice is sent even if
// the text yielded no declaration.
void CSSStyleDeclarationImpl::addDeclarationsFromText(const DOMString& text)
{
    if (CSSParserHook* parser = cssParserHook())
        parser->parseDeclaration(this, text, useStrictParsing());
    notifyChanged();
}

// The index counts stored entries, so a shorthand kept as four longhands takes up four places. An
// index past the end gives a null string.
DOMString CSSStyleDeclarationImpl::item(unsigned long index) const
{
    if (index >= static_cast<unsigned long>(m_values.size()))
        return DOMString();
    return cssPropertyName(m_values.at(int(index))->id());
}

bool CSSStyleDeclarationImpl::wasSetImplicitly(int id) const
{
    const CSSProperty* p = findProperty(id);
    return p && p->isImplicit();
}

CSSValueImpl* CSSStyleDeclarationImpl::getPropertyCSSValue(int id) const
{
    const CSSProperty* p = findProperty(id);
    return p ? p->value() : nullptr;
}

bool CSSStyleDeclarationImpl::getPropertyPriority(int id) const
{
    const CSSProperty* p = findProperty(id);
    return p && p->isImportant();
}

// Longhands that are not set are skipped, so a top border with only a width and a style gives "1px
// solid". The result is null if none is set.
DOMString CSSStyleDeclarationImpl::joinedText(const int* ids, int count) const
{
    QStringList parts;
    for (int i = 0; i < count; ++i) {
        if (const CSSValueImpl* v = getPropertyCSSValue(ids[i]))
            parts << v->cssText().string();
    }
    if (parts.isEmpty())
        return DOMString();
    return DOMString(parts.join(QLatin1Char(' ')));
}

// All four sides must be set, and none may be "inherit" or "initial": those keywords can only
// stand for a whole shorthand, not for one side of it. Otherwise there is no shorthand text and
// the result is null.
DOMString CSSStyleDeclarationImpl::fourSidesText(const int* ids) const
{
    QStringList sides;
    for (int i = 0; i < 4; ++i) {
        const CSSValueImpl* v = getPropertyCSSValue(ids[i]);
        if (!v || v->cssValueType() == CSSValueImpl::CSS_INHERIT || v->cssValueType() == CSSValueImpl::CSS_INITIAL)
            return DOMString();
        sides << v->cssText().string();
    }
    // top, right, bottom, left: drop what the shorter forms imply.
    if (sides[3] == sides[1]) {
        // A side can be dropped only after those behind it, hence the nesting. "1px 2px 1px 2px"
        // loses left, then bottom, and gives "1px 2px"; "1px 2px 3px 2px" loses only left; "1px
        // 1px 1px 2px" keeps all four.
        sides.removeAt(3);
        if (sides[2] == sides[0]) {
            sides.removeAt(2);
            if (sides[1] == sides[0])
                sides.removeAt(1);
        }
    }
    return DOMString(sides.join(QLatin1Char(' ')));
}

// Width, style and colour each appear only if all four sides agree on them. With "1px" and "solid"
// all round but differing colours, the text is "1px solid"; if no group agrees, it is null.
DOMString CSSStyleDeclarationImpl::borderText() const
{
    // The sides within a group are only compared with each other, so their order does not matter.
    // The order of the groups is the order of the text.
    static const int groups[3][4] = {
        {CSS_PROP_BORDER_TOP_WIDTH, CSS_PROP_BORDER_RIGHT_WIDTH, CSS_PROP_BORDER_BOTTOM_WIDTH,
            CSS_PROP_BORDER_LEFT_WIDTH},
        {CSS_PROP_BORDER_TOP_STYLE, CSS_PROP_BORDER_RIGHT_STYLE, CSS_PROP_BORDER_BOTTOM_STYLE,
            CSS_PROP_BORDER_LEFT_STYLE},
        {CSS_PROP_BORDER_TOP_COLOR, CSS_PROP_BORDER_RIGHT_COLOR, CSS_PROP_BORDER_LEFT_COLOR,
            CSS_PROP_BORDER_BOTTOM_COLOR},
    };
    QStringList parts;
    for (const auto& group : groups) {
        QString common;
        bool equal = true;
        for (int i = 0; i < 4 && equal; ++i) {
            const CSSValueImpl* v = getPropertyCSSValue(group[i]);
            const DOMString text = v ? v->cssText() : DOMString();
            if (!v || text.isNull())
                equal = false;
            else if (i == 0)
                common = text.string();
            else if (text.string() != common)
                equal = false;
        }
        if (equal)
            parts << common;
    }
    if (parts.isEmpty())
        return DOMString();
    return DOMString(parts.join(QLatin1Char(' ')));
}

// Rebuilds comma-separated layers from longhands that may each be a list or a single value. Images
// a and b with a single repeat "no-repeat" and a single colour "red" give "a no-repeat, b red".
// The result is null if none of the longhands is set.
DOMString CSSStyleDeclarationImpl::layeredBackgroundText(const int* ids, int count) const
{
    QVector<const CSSValueImpl*> values(count);
    int layers = 0;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        values[i] = getPropertyCSSValue(ids[i]);
        if (!values[i])
            continue;
        any = true;
        if (values[i]->isValueList())
            layers = qMax(layers, int(static_cast<const CSSValueListImpl*>(values[i])->length()));
    }
    if (!any)
        return DOMString();
    // The longest list sets the number of layers. Without any list there is still one layer to
    // write.
    layers = qMax(layers, 1);

    QStringList layerTexts;
    for (int layer = 0; layer < layers; ++layer) {
        QStringList parts;
        QString x, y, size;
        for (int i = 0; i < count; ++i) {
            const CSSValueImpl* v = values[i];
            if (!v)
                continue;
            // A single value belongs to the first layer, except for the colour, which CSS allows
            // only in the last one. Repeating single values in each layer would write parts that
            // the block does not hold for them.
            const CSSValueImpl* contribution;
            if (v->isValueList())
                contribution = static_cast<const CSSValueListImpl*>(v)->item(unsigned(layer));
            else if (ids[i] == CSS_PROP_BACKGROUND_COLOR)
                contribution = layer == layers - 1 ? v : nullptr;
            else
                contribution = layer == 0 ? v : nullptr;
            // An implicit initial value adds nothing to the text, so parts that were left to their
            // default are not spelled out.
            if (!contribution || contribution->isImplicitInitialValue())
                continue;
            const QString text = contribution->cssText().string();
            switch (ids[i]) {
            case CSS_PROP_BACKGROUND_POSITION_X:
                x = text;
                break;
            case CSS_PROP_BACKGROUND_POSITION_Y:
                y = text;
                break;
            case CSS_PROP_BACKGROUND_SIZE:
                size = text;
                break;
            default:
                parts << text;
                break;
            }
        }
        QString position;
        // A null string means that the half was not seen in this layer. A lone y cannot be written
        // by itself, since a single length would be read as the horizontal position: y "10px"
        // becomes "0% 10px".
        if (!x.isNull() && !y.isNull())
            position = x + QLatin1Char(' ') + y;
        else if (!y.isNull())
            position = QLatin1String("0% ") + y;
        else if (!x.isNull())
            position = x + QLatin1String(" 0%");
        // A size may only follow a position and a slash, so a missing position is filled in: size
        // "20px" alone gives "0% 0% / 20px".
        if (!size.isNull())
            position = (position.isEmpty() ? QStringLiteral("0% 0%") : position) + QLatin1String(" / ") + size;
        QString layerText = parts.join(QLatin1Char(' '));
        if (!position.isEmpty())
            layerText += (layerText.isEmpty() ? QString() : QStringLiteral(" ")) + position;
        // A layer whose parts were all left out is dropped, so no empty item appears between the
        // commas.
        if (!layerText.isEmpty())
            layerTexts << layerText;
    }
    return DOMString(layerTexts.join(QLatin1String(", ")));
}

// An entry stored under the id itself wins, even for a shorthand. Otherwise the shorthands in the
// switch are put together from their longhands, and any other id gives a null string.
DOMString CSSStyleDeclarationImpl::getPropertyValue(int id) const
{
    if (m_values.isEmpty())
        return DOMString();
    if (const CSSValueImpl* v = getPropertyCSSValue(id))
        return v->cssText();

    // These lists give the order of the written text, width before style before colour, which the
    // removal table does not follow. The outline offset is in that table but not here, because it
    // is not part of the shorthand's value.
    static const int borderTop[] = {CSS_PROP_BORDER_TOP_WIDTH, CSS_PROP_BORDER_TOP_STYLE, CSS_PROP_BORDER_TOP_COLOR};
    static const int borderRight[]
        = {CSS_PROP_BORDER_RIGHT_WIDTH, CSS_PROP_BORDER_RIGHT_STYLE, CSS_PROP_BORDER_RIGHT_COLOR};
    static const int borderBottom[]
        = {CSS_PROP_BORDER_BOTTOM_WIDTH, CSS_PROP_BORDER_BOTTOM_STYLE, CSS_PROP_BORDER_BOTTOM_COLOR};
    static const int borderLeft[]
        = {CSS_PROP_BORDER_LEFT_WIDTH, CSS_PROP_BORDER_LEFT_STYLE, CSS_PROP_BORDER_LEFT_COLOR};
    static const int outline[] = {CSS_PROP_OUTLINE_WIDTH, CSS_PROP_OUTLINE_STYLE, CSS_PROP_OUTLINE_COLOR};
    static const int listStyle[] = {CSS_PROP_LIST_STYLE_TYPE, CSS_PROP_LIST_STYLE_POSITION, CSS_PROP_LIST_STYLE_IMAGE};

    switch (id) {
    case CSS_PROP_BACKGROUND_POSITION:
        return layeredBackgroundText(positionLonghands, 2);
    case CSS_PROP_BACKGROUND:
        return layeredBackgroundText(backgroundLonghands, 9);
    case CSS_PROP_BORDER:
        return borderText();
    case CSS_PROP_BORDER_COLOR:
    case CSS_PROP_BORDER_STYLE:
    case CSS_PROP_BORDER_WIDTH:
    case CSS_PROP_MARGIN:
    case CSS_PROP_PADDING:
        // value() returns a shared copy of the list that lives until the end of this statement,
        // long enough for the call that reads its data.
        return fourSidesText(shorthandTable().value(id).constData());
    case CSS_PROP_BORDER_TOP:
        return joinedText(borderTop, 3);
    case CSS_PROP_BORDER_RIGHT:
        return joinedText(borderRight, 3);
    case CSS_PROP_BORDER_BOTTOM:
        return joinedText(borderBottom, 3);
    case CSS_PROP_BORDER_LEFT:
        return joinedText(borderLeft, 3);
    case CSS_PROP_OUTLINE:
        return joinedText(outline, 3);
    case CSS_PROP_LIST_STYLE:
        return joinedText(listStyle, 3);
    default:
        return DOMString();
    }
}

// Lowercases ASCII letters into a local buffer and looks the name up, so "Color" finds "color".
// Empty names, names over 32 characters and names with a character outside 1 to 126 answer 0,
// which the callers by name treat as unknown. The buffer gets no terminating zero; the lookup
// receives the length.
int CSSStyleDeclarationImpl::propertyID(const DOMString& name)
{
    const unsigned length = name.length();
    if (!length || length > 32)
        return 0;
    char buffer[33];
    for (unsigned i = 0; i < length; ++i) {
        const ushort c = name[i].unicode();
        if (c < 1 || c > 126)
            return 0;
        buffer[i] = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : char(c);
    }
    return lookupCSSProperty(buffer, length);
}

CSSValueImpl* CSSStyleDeclarationImpl::getPropertyCSSValue(const DOMString& name) const
{
    const int id = propertyID(name);
    return id ? getPropertyCSSValue(id) : nullptr;
}

DOMString CSSStyleDeclarationImpl::getPropertyValue(const DOMString& name) const
{
    const int id = propertyID(name);
    return id ? getPropertyValue(id) : DOMString();
}

// The answer has three forms: null for an unknown name, "important", or an empty string for a
// known property that is unset or not important.
DOMString CSSStyleDeclarationImpl::getPropertyPriority(const DOMString& name) const
{
    const int id = propertyID(name);
    if (!id)
        return DOMString();
    return DOMString(getPropertyPriority(id) ? "important" : "");
}

bool CSSStyleDeclarationImpl::setProperty(const DOMString& name, const DOMString& value, const DOMString& priority)
{
    const int id = propertyID(name);
    if (!id)
        return false;
    // The word is searched for anywhere in the text and in any case, so "!important" works as well
    // as "important".
    const bool important = priority.string().contains(QLatin1String("important"), Qt::CaseInsensitive);
    int code = 0;
    return setProperty(id, value, important, code);
}

// Answers the text of the entry stored under this id, or a null string if the name is unknown or
// there was no such entry.
DOMString CSSStyleDeclarationImpl::removeProperty(const DOMString& name)
{
    const int id = propertyID(name);
    if (!id)
        return DOMString();
    DOMString removed;
    removeProperty(id, &removed);
    return removed;
}

// The two halves of the background position are held back from the loop, so they come after all
// other declarations wherever they stand in the list.
DOMString CSSStyleDeclarationImpl::cssText() const
{
    if (m_values.isEmpty())
        return DOMString();
    QString text;
    const CSSProperty* x = nullptr;
    const CSSProperty* y = nullptr;
    for (const CSSProperty* p : m_values) {
        if (p->id() == CSS_PROP_BACKGROUND_POSITION_X)
            x = p;
        else if (p->id() == CSS_PROP_BACKGROUND_POSITION_Y)
            y = p;
        else
            text += p->cssText().string();
    }
    // One declaration carries one priority, so the halves are joined only if theirs match.
    // Otherwise each half present is written under its own name.
    if (x && y && x->isImportant() == y->isImportant()) {
        // Two single values are joined directly. Lists have to be paired layer by layer: x "0px,
        // 10px" with y "5px, 20px" gives "0px 5px, 10px 20px".
        QString position;
        // Two initial halves read back only as one "initial": the position grammar has no "initial initial".
        if (x->value() && y->value() && x->value()->cssValueType() == CSSValueImpl::CSS_INITIAL
            && y->value()->cssValueType() == CSSValueImpl::CSS_INITIAL)
            position = QStringLiteral("initial");
        else if (x->value() && y->value() && !x->value()->isValueList() && !y->value()->isValueList())
            position = x->value()->cssText().string() + QLatin1Char(' ') + y->value()->cssText().string();
        else
            position = layeredBackgroundText(positionLonghands, 2).string();
        text += QLatin1String("background-position: ") + position;
        if (x->isImportant())
            text += QLatin1String(" !important");
        text += QLatin1String("; ");
    } else {
        if (x)
            text += x->cssText().string();
        if (y)
            text += y->cssText().string();
    }
    return DOMString(text);
}

// The read-only test is made here as well because the other overload returns without a word.
// exceptionCode is left untouched on success, so the caller must have initialized it.
void CSSStyleDeclarationImpl::setCssText(const DOMString& text, int& exceptionCode)
{
    if (isReadOnly()) {
        exceptionCode = 7; // no modification allowed
        return;
    }
    setCssText(text);
}

// The old entries go before the parse, so text that yields no declaration leaves the block empty.
// The notice is sent in that case too, since the old style is gone.
void CSSStyleDeclarationImpl::setCssText(const DOMString& text)
{
    if (isReadOnly())
        return;
    clear();
    if (CSSParserHook* parser = cssParserHook())
        parser->parseDeclaration(this, text, useStrictParsing());
    notifyChanged();
}

CSSRuleImpl* CSSStyleDeclarationImpl::parentRule() const
{
    StyleBaseImpl* p = parent();
    return p && p->isRule() ? static_cast<CSSRuleImpl*>(p) : nullptr;
}

// Repeats the steps of the base class's notifyChanged() instead of calling it, because the inline
// version would also report the style as changed to setInlineStyleChanged().
void CSSStyleDeclarationImpl::updateFromStyleAttribute(const DOMString& text)
{
    clear();
    if (CSSParserHook* parser = cssParserHook())
        parser->parseDeclaration(this, text, useStrictParsing());
    // The attribute is the source here: the block is not marked for writing back.
    if (m_node)
        cssomServices()->markStyleChanged(m_node);
    else
        notifySheetDocument();
}

// Makes new entries that share the other block's value objects. A shared value has more than one
// reference, so takeEntryToRenew() will not overwrite it in either block. No notice is sent.
void CSSStyleDeclarationImpl::copyFrom(const CSSStyleDeclarationImpl& other)
{
    // Without this test, clear() would delete the entries about to be copied.
    if (&other == this)
        return;
    clear();
    for (const CSSProperty* p : other.m_values)
        m_values.append(new CSSProperty(p->id(), p->value(), p->isImportant()));
}

// Takes ownership of the entry: it ends up in the list or is deleted, so the caller must not use
// it afterwards. An entry that is not important never replaces an important one with the same id.
void CSSStyleDeclarationImpl::mergeParsedProperty(CSSProperty* property)
{
    if (!property)
        return;
    const int id = property->id();
    // A shorthand stored as one entry also displaces its longhands, which would otherwise remain
    // beside it with older values.
    if (longhandsOf(id)) {
        if (getPropertyPriority(id) && !property->isImportant()) {
            delete property;
            return;
        }
        // The caller of the parse sends one notice for the whole change.
        removeEntries(id, nullptr);
        m_values.append(property);
        return;
    }
    // A longhand, what a script's style writes nearly always set: the block holds it already as often as
    // not, and one walk finds it.
    const int at = longhandMergeIndex(id, property->isImportant());
    if (at < 0) {
        delete property;
        return;
    }
    if (at == m_values.size()) {
        m_values.append(property);
        return;
    }
    // The old entry is moved to the end and its place there reused, so the list neither shrinks
    // nor grows. The slot is a reference into the list and is valid only until the list changes.
    CSSProperty*& slot = moveEntryToEnd(at);
    delete slot;
    slot = property;
}

// Offers an existing entry for reuse in place of a new one. On success it is already last and
// carries the new priority, so the caller must go on to give it the new value; the block still
// owns it. Null covers shorthands, absent properties, a refusal because of priority and values
// that cannot be reused, so it does not mean that the property is unset.
CSSProperty* CSSStyleDeclarationImpl::takeEntryToRenew(int id, bool important, bool implicit)
{
    if (longhandsOf(id))
        return nullptr;
    const int at = longhandMergeIndex(id, important);
    if (at < 0 || at == m_values.size())
        return nullptr;
    // A value a script holds (through the object model) or one of a kind of its own stays as it is.
    const CSSValueImpl* value = m_values.at(at)->value();
    // The sole reference must be this entry's, or overwriting the value would change it for
    // another holder. typeid demands the exact class, since a cast would also accept classes
    // derived from it.
    if (!value || !value->hasOneRef() || value->parent() || typeid(*value) != typeid(CSSPrimitiveValueImpl))
        return nullptr;
    CSSProperty* entry = moveEntryToEnd(at);
    entry->setPriority(important, implicit);
    return entry;
}

// Answers -1 if an important entry bars the new one, the list's size if the id is absent, and
// otherwise the index of the entry to replace. With an important colour at 0, a width at 1 and
// another colour at 2, an important colour gets 2 and an ordinary one gets -1.
int CSSStyleDeclarationImpl::longhandMergeIndex(int id, bool important) const
{
    // The priority that counts is the first entry's, the entry that goes is the last one, and the new one
    // goes at the end, as a removal and an append would leave them.
    const int count = m_values.size();
    int first = 0;
    while (first < count && m_values.at(first)->id() != id)
        ++first;
    if (first == count)
        return count;
    if (m_values.at(first)->isImportant() && !important)
        return -1;
    // This walk needs no lower bound: the entry found at "first" stops it at the latest.
    int last = count - 1;
    while (m_values.at(last)->id() != id)
        --last;
    return last;
}

// Shifts the later entries down by one and puts this one behind them: moving index 1 of a, b, c, d
// gives a, c, d, b. The others keep their order and no entry is created or deleted. The index must
// lie within the list.
CSSProperty*& CSSStyleDeclarationImpl::moveEntryToEnd(int index)
{
    CSSProperty* entry = m_values.at(index);
    std::move(m_values.begin() + index + 1, m_values.end(), m_values.begin() + index);
    CSSProperty*& end = m_values[m_values.size() - 1];
    end = entry;
    return end;
}

// The entry leaves the list before it is deleted, so the list never holds a dangling pointer.
void CSSStyleDeclarationImpl::takeEntry(int index)
{
    CSSProperty* taken = m_values.at(index);
    m_values.remove(index);
    delete taken;
}

// Climbs the parents to the nearest style sheet and stops there, even if that sheet has no
// document. A block outside any sheet notifies no one.
void CSSStyleDeclarationImpl::notifySheetDocument()
{
    for (StyleBaseImpl* o = this; o; o = o->parent()) {
        if (!o->isCSSStyleSheet())
            continue;
        if (DocumentImpl* document = static_cast<CSSStyleSheetImpl*>(o)->document())
            cssomServices()->updateStyleSelector(document, false);
        return;
    }
}

// A block with a node affects that node alone, so only its style is marked. Other blocks may match
// many elements, so the document's style selector is updated instead.
void CSSStyleDeclarationImpl::notifyChanged()
{
    if (m_node)
        cssomServices()->markStyleChanged(m_node);
    else
        notifySheetDocument();
}

// Adds the report that an inline style changed, which updateFromStyleAttribute() leaves out,
// before the ordinary notice. Without a node only the ordinary notice remains.
void CSSInlineStyleDeclarationImpl::notifyChanged()
{
    if (m_node)
        cssomServices()->setInlineStyleChanged(m_node);
    CSSStyleDeclarationImpl::notifyChanged();
}

} // namespace DOM
