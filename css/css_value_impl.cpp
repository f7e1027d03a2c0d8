/*
 * Builds, changes, measures and serialises CSS property values. A primitive value pairs a type tag
 * with a union, and the tag alone tells which union member is live, so content is released through
 * cleanup() before either is changed. Composite values build their text by calling cssText() on
 * their parts, so one call walks the whole tree. Ownership differs by class: lists, pairs, rects
 * and primitives count references, while shadow and font values delete their parts directly. Font
 * metrics, the printing state and image loading come from cssomServices().
 */
#include "css/css_value_impl.h"

#include "core/dom_string_impl.h"
#include "css/css_names.h"
#include "css/css_serialization.h"
#include "css/cssom_services.h"

#include <cmath>
#include <limits>

namespace DOM {

namespace {

// Identifier form: an optional "-", a letter, "_" or non-ASCII character, then letters, digits,
// "_", "-" or non-ASCII characters.
bool hasIdentifierForm(const QString& text)
{
    int i = 0;
    if (i < text.size() && text.at(i) == QLatin1Char('-'))
        ++i;
    // A lone "-" ends here, since a start character must still follow. "--x" and "-1a" fail at the
    // next test.
    if (i >= text.size())
        return false;
    // Works on UTF-16 units, so both halves of a surrogate pair count as non-ASCII and pass.
    auto isStart = [](ushort c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c > 0x7F; };
    if (!isStart(text.at(i).unicode()))
        return false;
    for (++i; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        if (!isStart(c) && !(c >= '0' && c <= '9') && c != '-')
            return false;
    }
    return true;
}

// The family name without a last part " (...)", such as a foundry in parentheses, cut where the pattern
// " \(.*\)$" would cut it: its "." stops at a line feed and its "$" may stand before a final one. Every
// font-family value comes through here, so the cut is made without a regular expression.
QString withoutParenthesisedTail(const QString& family)
{
    int close = family.size() - 1;
    if (close >= 1 && family.at(close) == QLatin1Char('\n'))
        --close;
    // The shortest tail is " ()", three characters, so a closing parenthesis below index 2 cannot
    // end one.
    if (close < 2 || family.at(close) != QLatin1Char(')'))
        return family;
    const int lineStart = family.lastIndexOf(QLatin1Char('\n'), close - 1) + 1;
    // Takes the first " (" on the last line, so "A (B) (C)" gives "A". For "Foo (Bar)", close is 8
    // and open is 3, which leaves "Foo".
    const int open = family.indexOf(QLatin1String(" ("), lineStart);
    if (open < 0 || open + 2 > close)
        return family;
    // What follows the parenthesis is at most the final line feed, and it is kept: "Foo (Bar)\n"
    // gives "Foo\n".
    return family.left(open) + family.mid(close + 1);
}

// Indexed by unit type minus CSS_PERCENTAGE, so the order must follow the enum from CSS_PERCENTAGE
// to CSS_KHZ without gaps. CSS_PX is 7, and 7 - 2 = 5 picks "px". A unit added to the enum in this
// range needs its suffix at the same place.
const char* const unitSuffixes[]
    = {"%", "em", "ex", "ch", "rem", "px", "cm", "mm", "in", "pt", "pc", "deg", "rad", "grad", "ms", "s", "hz", "khz"};

} // namespace

void CSSValueImpl::setCssText(const DOMString&, int& exceptionCode)
{
    exceptionCode = NoModificationAllowed;
}

DOMString CSSInheritedValueImpl::cssText() const
{
    return DOMString("inherit");
}

// Implicit and explicit initial values give the same text; only isImplicitInitialValue() tells
// them apart.
DOMString CSSInitialValueImpl::cssText() const
{
    return DOMString("initial");
}

// Gives back the one reference that append() took for each entry, so a value appended twice is
// released twice.
CSSValueListImpl::~CSSValueListImpl()
{
    for (CSSValueImpl* value : qAsConst(m_values))
        value->deref();
}

// Null is dropped here, which lets cssText() and the destructor use the entries without a test.
void CSSValueListImpl::append(CSSValueImpl* value)
{
    if (!value)
        return;
    value->ref();
    m_values.append(value);
}

DOMString CSSValueListImpl::cssText() const
{
    if (m_values.isEmpty())
        return DOMString("");
    QStringList texts;
    // A nested list joins its own entries with its own separator, so a comma list holding a space
    // list reads like "a b, c".
    for (const CSSValueImpl* value : m_values)
        texts << value->cssText().string();
    return DOMString(texts.join(isCommaSeparated() ? QStringLiteral(", ") : QStringLiteral(" ")));
}

CSSPrimitiveValueImpl::CSSPrimitiveValueImpl()
    : m_type(CSS_UNKNOWN)
{
    m_value.number = 0;
}

CSSPrimitiveValueImpl::CSSPrimitiveValueImpl(int valueId)
    : m_type(CSS_IDENT)
{
    m_value.ident = valueId;
}

// Any other type becomes CSS_UNKNOWN. Were a pointer type kept, cleanup() would treat the bits of
// the number as an address. The number stays stored, but floatValue() then reports 0.
CSSPrimitiveValueImpl::CSSPrimitiveValueImpl(double number, UnitTypes type)
    : m_type(isNumberType(type) || type == CSS_HTML_RELATIVE ? type : CSS_UNKNOWN)
{
    m_value.number = number;
}

CSSPrimitiveValueImpl::CSSPrimitiveValueImpl(const DOMString& text, UnitTypes type)
    : m_type(CSS_UNKNOWN)
{
    m_value.number = 0;
    if (isStringType(type)) {
        m_type = type;
        // A null string is replaced by the shared empty one, so a string type made here has a body
        // to reference. A type that cannot hold text leaves the value unknown and drops the text.
        m_value.string = text.implementation() ? text.implementation() : DOMStringImpl::sharedEmpty();
        m_value.string->ref();
    }
}

// A null counter still makes a CSS_COUNTER value, so readers of the union test the pointer. The
// rect and pair constructors follow the same rule.
CSSPrimitiveValueImpl::CSSPrimitiveValueImpl(CounterImpl* counter)
    : m_type(CSS_COUNTER)
{
    m_value.counter = counter;
    if (counter)
        counter->ref();
}

CSSPrimitiveValueImpl::CSSPrimitiveValueImpl(RectImpl* rect)
    : m_type(CSS_RECT)
{
    m_value.rect = rect;
    if (rect)
        rect->ref();
}

CSSPrimitiveValueImpl::CSSPrimitiveValueImpl(PairImpl* pair)
    : m_type(CSS_PAIR)
{
    m_value.pair = pair;
    if (pair)
        pair->ref();
}

// Overloading separates colours from keywords only by signedness: QRgb is unsigned, and a plain
// int picks the keyword constructor instead.
CSSPrimitiveValueImpl::CSSPrimitiveValueImpl(QRgb color)
    : m_type(CSS_RGBCOLOR)
{
    m_value.color = color;
}

CSSPrimitiveValueImpl::~CSSPrimitiveValueImpl()
{
    cleanup();
}

void CSSPrimitiveValueImpl::renewIdent(int valueId)
{
    cleanup();
    // Clears AlwaysQuoted as well, which setFloatValue() and setStringValue() leave as it is.
    m_valueFlags = 0;
    m_type = CSS_IDENT;
    m_value.ident = valueId;
}

void CSSPrimitiveValueImpl::renewColor(QRgb color)
{
    cleanup();
    m_valueFlags = 0;
    m_type = CSS_RGBCOLOR;
    m_value.color = color;
}

void CSSPrimitiveValueImpl::renewNumber(double number, UnitTypes type)
{
    cleanup();
    m_valueFlags = 0;
    // The same filter as in the number constructor, so a reused value cannot end up with a type
    // that a new one would refuse.
    m_type = isNumberType(type) || type == CSS_HTML_RELATIVE ? type : CSS_UNKNOWN;
    m_value.number = number;
}

// Relies on the enum keeping the numeric units contiguous from 1 to 20; the two resolution units
// lie outside and are named. CSS_HTML_RELATIVE is not included, so setFloatValue() refuses it
// while the constructor and renewNumber() admit it by a test of their own.
bool CSSPrimitiveValueImpl::isNumberType(unsigned short type)
{
    return (type >= CSS_NUMBER && type <= CSS_DIMENSION) || type == CSS_DPI || type == CSS_DPCM;
}

// These types hold a counted string body in the union, so the list must match the string cases in
// cleanup(). CSS_IDENT is absent because it stores a keyword number.
bool CSSPrimitiveValueImpl::isStringType(unsigned short type)
{
    return type == CSS_STRING || type == CSS_URI || type == CSS_ATTR;
}

// Must run while m_type still describes the union, since the type selects which pointer to
// release. It leaves an unknown value holding 0, so a second call releases nothing.
void CSSPrimitiveValueImpl::cleanup()
{
    switch (m_type) {
    case CSS_STRING:
    case CSS_URI:
    case CSS_ATTR:
        if (m_value.string)
            m_value.string->deref();
        break;
    case CSS_COUNTER:
        if (m_value.counter)
            m_value.counter->deref();
        break;
    case CSS_RECT:
        if (m_value.rect)
            m_value.rect->deref();
        break;
    case CSS_PAIR:
        if (m_value.pair)
            m_value.pair->deref();
        break;
    default:
        break;
    }
    m_value.number = 0;
    m_type = CSS_UNKNOWN;
}

// A keyword gives its name; types with neither text nor a keyword give a null string.
DOMString CSSPrimitiveValueImpl::stringValue() const
{
    if (isStringType(m_type))
        return DOMString(m_value.string);
    if (m_type == CSS_IDENT)
        return cssValueName(m_value.ident);
    return DOMString();
}

void CSSPrimitiveValueImpl::setFloatValue(unsigned short unitType, double number, int& exceptionCode)
{
    exceptionCode = 0;
    if (!isNumberType(unitType)) {
        exceptionCode = SyntaxError;
        return;
    }
    // The value may change kind here, for example from a string to a length, so the old content is
    // released under its old type first.
    cleanup();
    m_type = unitType;
    m_value.number = number;
}

void CSSPrimitiveValueImpl::setStringValue(unsigned short unitType, const DOMString& text, int& exceptionCode)
{
    exceptionCode = 0;
    if (unitType == CSS_IDENT) {
        const QString name = text.string().toLower();
        // toLatin1() cannot represent every character. Converting back and comparing detects a
        // loss, and the name then counts as unknown rather than being looked up in altered form.
        const QByteArray latin1 = name.toLatin1();
        // Only a keyword this engine knows can stand as an identifier value.
        const int id
            = QString::fromLatin1(latin1) == name ? lookupCSSValue(latin1.constData(), unsigned(latin1.size())) : 0;
        if (!id) {
            exceptionCode = SyntaxError;
            return;
        }
        cleanup();
        m_type = CSS_IDENT;
        m_value.ident = id;
        return;
    }
    if (!isStringType(unitType)) {
        exceptionCode = SyntaxError;
        return;
    }
    DOMStringImpl* body = text.implementation() ? text.implementation() : DOMStringImpl::sharedEmpty();
    // The new body is referenced before cleanup() drops the old one, so passing back the string
    // already stored cannot destroy it in between.
    body->ref();
    cleanup();
    m_type = unitType;
    m_value.string = body;
}

double CSSPrimitiveValueImpl::computeLengthFloat(
    const orvel::RenderStyle* style, const orvel::RenderStyle* rootStyle, int logicalDpi) const
{
    CSSOMServices* services = cssomServices();
    // A resolution of 0 counts as 72, and on screen anything below 96 is raised to 96. So 1in with
    // a resolution of 0 is 96 pixels on screen and 72 in print.
    double resolution = logicalDpi ? logicalDpi : 72;
    if (resolution < 96 && !services->printing())
        resolution = 96;
    double factor;
    switch (m_type) {
    case CSS_EMS:
        factor = services->fontMetrics(style).pixelSize;
        break;
    case CSS_EXS:
        factor = services->fontMetrics(style).xHeight;
        break;
    case CSS_CHS: {
        const CSSFontMetrics metrics = services->fontMetrics(style);
        // A negative zeroWidth means no usable width, and half the font size stands in; a width of
        // 0 is used as it is.
        factor = metrics.zeroWidth >= 0 ? metrics.zeroWidth : metrics.pixelSize / 2;
        break;
    }
    case CSS_REMS:
        // Differs from em only in taking the font of the root style.
        factor = services->fontMetrics(rootStyle).pixelSize;
        break;
    case CSS_PX:
        factor = 1;
        break;
    case CSS_CM:
        factor = resolution / 2.54;
        break;
    case CSS_MM:
        factor = resolution / 25.4;
        break;
    case CSS_IN:
        factor = resolution;
        break;
    case CSS_PT:
        // At 96 dpi, 12pt gives 12 * 96 / 72 = 16 pixels, the same as 1pc below.
        factor = resolution / 72;
        break;
    case CSS_PC:
        factor = resolution * 12 / 72;
        break;
    default:
        // A length of -1px gives -1 too, so a caller that must tell the two apart has to look at
        // the type.
        return -1;
    }
    return factor * m_value.number;
}

int CSSPrimitiveValueImpl::computeLength(
    const orvel::RenderStyle* style, const orvel::RenderStyle* rootStyle, int logicalDpi) const
{
    const double pixels = computeLengthFloat(style, rootStyle, logicalDpi);
    // The cast below truncates toward zero, so a product such as 15.999999 would lose a pixel;
    // moved to 16.009999 it gives 16. 15.5 still gives 15, and the -1 for a non-length becomes
    // -1.01 and comes out as -1.
    const double nudged = pixels > 0 ? pixels + 0.01 : pixels - 0.01;
    // Lengths far beyond what a layout can use saturate rather than wrap.
    if (nudged >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (nudged <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(nudged);
}

// Truncates with the same small nudge: 40dpcm is 40 * 2.54 = 101.6 and gives 101. Other types give
// -1.
int CSSPrimitiveValueImpl::resolutionInDpi() const
{
    if (m_type == CSS_DPI)
        return int(m_value.number + 0.01);
    if (m_type == CSS_DPCM)
        return int(m_value.number * 2.54 + 0.01);
    return -1;
}

QString CSSPrimitiveValueImpl::numberText(double number)
{
    // Most values a page reads back are whole numbers below a million, which "%g" writes digit for digit
    // (negative zero as "0" too); formatting them directly spares a printf per value.
    if (number > -1e6 && number < 1e6 && number == double(qint32(number)))
        return QString::number(qint32(number));
    // Fractions and large values come here: 2.50 gives "2.5" and 1234567 gives "1.23457e+06".
    return QString::asprintf("%g", number);
}

DOMString CSSPrimitiveValueImpl::cssText() const
{
    QString text;
    switch (m_type) {
    case CSS_NUMBER: {
        const double n = m_value.number;
        // A plain number is written in full over the whole 32-bit range, so 1234567 stays
        // "1234567" where numberText() would switch to an exponent.
        if (n >= double(std::numeric_limits<qint32>::min()) && n <= double(std::numeric_limits<qint32>::max())
            && n == double(qint32(n)))
            text = QString::number(qint32(n));
        else
            text = numberText(n);
        break;
    }
    case CSS_PERCENTAGE:
    case CSS_EMS:
    case CSS_EXS:
    case CSS_CHS:
    case CSS_REMS:
    case CSS_PX:
    case CSS_CM:
    case CSS_MM:
    case CSS_IN:
    case CSS_PT:
    case CSS_PC:
    case CSS_DEG:
    case CSS_RAD:
    case CSS_GRAD:
    case CSS_MS:
    case CSS_S:
    case CSS_HZ:
    case CSS_KHZ:
        text = numberText(m_value.number) + QLatin1String(unitSuffixes[m_type - CSS_PERCENTAGE]);
        break;
    case CSS_DPI:
        // Written so that a resolution media query reads back with its value.
        text = numberText(m_value.number) + QLatin1String("dpi");
        break;
    case CSS_DPCM:
        text = numberText(m_value.number) + QLatin1String("dpcm");
        break;
    case CSS_HTML_RELATIVE:
        text = numberText(m_value.number) + QLatin1Char('*');
        break;
    case CSS_STRING: {
        const QString s = DOMString(m_value.string).string();
        // Arial is written bare, while a name with a space, or an empty string, fails the
        // identifier test and is quoted.
        text = hasIdentifierForm(s) && !(m_valueFlags & AlwaysQuoted) ? s : serializeCSSString(s, QLatin1Char('\''));
        break;
    }
    case CSS_URI:
        text = serializeCSSURL(DOMString(m_value.string).string());
        break;
    case CSS_IDENT:
        return cssValueName(m_value.ident);
    case CSS_ATTR:
        text = QLatin1String("attr(") + serializeCSSIdentifier(DOMString(m_value.string).string()) + QLatin1Char(')');
        break;
    case CSS_COUNTER: {
        // Separator and list style are written too: the text is parsed again.
        const CounterImpl* c = m_value.counter;
        // Only a null separator means counter(); an empty but present one still selects
        // counters().
        const bool nested = c && !c->separator().isNull();
        text = QLatin1String(nested ? "counters(" : "counter(")
            + serializeCSSIdentifier(c ? c->identifier().string() : QString());
        if (nested)
            text += QLatin1String(", ") + serializeCSSString(c->separator().string(), QLatin1Char('\''));
        // Decimal is the default and is left out. The stored style is an offset from disc, so disc
        // itself, offset 0, is written out.
        if (c && c->listStyle() != CSS_VAL_DECIMAL - CSS_VAL_DISC)
            text += QLatin1String(", ") + cssValueName(CSS_VAL_DISC + c->listStyle()).string();
        text += QLatin1Char(')');
        break;
    }
    case CSS_RECT: {
        const RectImpl* r = m_value.rect;
        // A missing side adds no text, but the spaces between the sides remain.
        auto part = [](const CSSPrimitiveValueImpl* v) { return v ? v->cssText().string() : QString(); };
        text = QLatin1String("rect(")
            + (r ? part(r->top()) + QLatin1Char(' ') + part(r->right()) + QLatin1Char(' ') + part(r->bottom())
                        + QLatin1Char(' ') + part(r->left())
                 : QString())
            + QLatin1Char(')');
        break;
    }
    case CSS_RGBCOLOR: {
        const QRgb c = m_value.color;
        // Only the all-zero colour is "transparent". Red with zero alpha is written as rgba(255,
        // 0, 0, 0), and an alpha of 128 as 128 / 255 = 0.501961.
        if (c == 0)
            text = QStringLiteral("transparent");
        else if (qAlpha(c) < 255)
            text = QStringLiteral("rgba(%1, %2, %3, %4)")
                       .arg(qRed(c))
                       .arg(qGreen(c))
                       .arg(qBlue(c))
                       .arg(numberText(qAlpha(c) / 255.0));
        else
            text = QStringLiteral("rgb(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
        break;
    }
    case CSS_PAIR: {
        const PairImpl* p = m_value.pair;
        if (p)
            text = (p->first() ? p->first()->cssText().string() : QString()) + QLatin1Char(' ')
                + (p->second() ? p->second()->cssText().string() : QString());
        else
            text = QStringLiteral(" ");
        break;
    }
    // CSS_UNKNOWN and CSS_DIMENSION have no text form and give a null string.
    default:
        return DOMString();
    }
    return DOMString(text);
}

// The base class keeps the full family, so cssText() still shows the part in parentheses that
// fontName() leaves out.
FontFamilyValueImpl::FontFamilyValueImpl(const QString& family)
    : CSSPrimitiveValueImpl(DOMString(family), CSS_STRING)
    , m_parsedFontName(withoutParenthesisedTail(family))
{
}

// The resolved URL stays empty, so image() returns null without a request.
CSSImageValueImpl::CSSImageValueImpl()
    : CSSPrimitiveValueImpl(CSS_VAL_NONE)
{
}

CSSImageValueImpl::CSSImageValueImpl(const DOMString& url, const StyleBaseImpl* styleBase)
    : CSSPrimitiveValueImpl(url, CSS_URI)
{
    const QString trimmed = url.string().trimmed();
    // A blank URL is left unresolved: an empty reference resolves to the base itself, and image()
    // would then request that address. The base class keeps the text as written for cssText().
    if (!trimmed.isEmpty()) {
        const QUrl base = styleBase ? styleBase->baseURL() : QUrl();
        m_resolvedURL = base.resolved(QUrl(trimmed)).toString();
    }
}

// Unregisters only when image() obtained an image and registered this client, so the image does
// not keep a pointer to a destroyed value.
CSSImageValueImpl::~CSSImageValueImpl()
{
    if (m_image)
        cssomServices()->removeImageClient(m_image, this);
}

// Loads on first use and keeps the result, so the document matters only until a request succeeds.
// A null result is not remembered, and the next call asks again.
orvel::CachedImage* CSSImageValueImpl::image(DocumentImpl* document)
{
    if (m_image)
        return m_image;
    if (m_resolvedURL.isEmpty())
        return nullptr;
    m_image = cssomServices()->requestImage(document, m_resolvedURL);
    if (m_image)
        cssomServices()->addImageClient(m_image, this);
    return m_image;
}

PairImpl::PairImpl(CSSPrimitiveValueImpl* first, CSSPrimitiveValueImpl* second)
{
    setFirst(first);
    setSecond(second);
}

PairImpl::~PairImpl()
{
    if (m_first)
        m_first->deref();
    if (m_second)
        m_second->deref();
}

void PairImpl::setFirst(CSSPrimitiveValueImpl* first)
{
    if (first == m_first)
        return;
    // The new value is referenced before the old one is released, in case the old one holds the
    // last reference to it. setSecond() keeps the same order.
    if (first)
        first->ref();
    if (m_first)
        m_first->deref();
    m_first = first;
}

void PairImpl::setSecond(CSSPrimitiveValueImpl* second)
{
    if (second == m_second)
        return;
    if (second)
        second->ref();
    if (m_second)
        m_second->deref();
    m_second = second;
}

RectImpl::~RectImpl()
{
    for (CSSPrimitiveValueImpl* v : {m_top, m_right, m_bottom, m_left}) {
        if (v)
            v->deref();
    }
}

// There is no test for an unchanged value, so the order matters: with a count of 1, storing the
// same value again goes to 2 and back to 1, while releasing first would destroy it.
void RectImpl::replace(CSSPrimitiveValueImpl*& slot, CSSPrimitiveValueImpl* value)
{
    if (value)
        value->ref();
    if (slot)
        slot->deref();
    slot = value;
}

DOMString CounterActImpl::cssText() const
{
    return DOMString(serializeCSSIdentifier(m_counter.string()) + QLatin1Char(' ') + QString::number(m_value));
}

// Quotes lie flat in m_data, open then close for each level, so its size stays twice m_levels.
void QuotesValueImpl::addLevel(const QString& open, const QString& close)
{
    m_data << open << close;
    ++m_levels;
}

// Levels count from 1 here and from 0 in closeQuote(), so openQuote(n + 1) and closeQuote(n)
// belong together. Depths past the last level repeat the deepest one: with two levels,
// openQuote(3) is clamped to 2 and reads index 2.
QString QuotesValueImpl::openQuote(int level) const
{
    if (!m_levels)
        return QStringLiteral("");
    level = qBound(1, level, m_levels);
    return m_data.at((level - 1) * 2);
}

QString QuotesValueImpl::closeQuote(int level) const
{
    if (!m_levels)
        return QStringLiteral("");
    // With two levels, closeQuote(5) is clamped to 1 and reads index 3, the last closing quote.
    level = qBound(0, level, m_levels - 1);
    return m_data.at(level * 2 + 1);
}

DOMString QuotesValueImpl::cssText() const
{
    if (m_data.isEmpty())
        return DOMString("\"\"");
    QStringList parts;
    for (const QString& quote : m_data)
        parts << serializeCSSString(quote);
    return DOMString(parts.join(QLatin1Char(' ')));
}

// Takes over the pointers without counting a reference. The parts must come from new and have no
// other holder, because the destructor deletes them whatever their count. Any of them may be null.
ShadowValueImpl::ShadowValueImpl(
    CSSPrimitiveValueImpl* x, CSSPrimitiveValueImpl* y, CSSPrimitiveValueImpl* blur, CSSValueImpl* color)
    : x(x)
    , y(y)
    , blur(blur)
    , color(color)
{
}

ShadowValueImpl::~ShadowValueImpl()
{
    delete x;
    delete y;
    delete blur;
    delete color;
}

// The colour comes first, then the offsets and the blur; null parts are skipped and add no space.
DOMString ShadowValueImpl::cssText() const
{
    QStringList parts;
    for (const CSSValueImpl* part :
        {color, static_cast<CSSValueImpl*>(x), static_cast<CSSValueImpl*>(y), static_cast<CSSValueImpl*>(blur)}) {
        if (part)
            parts << part->cssText().string();
    }
    return DOMString(parts.join(QLatin1Char(' ')));
}

FontValueImpl::~FontValueImpl()
{
    delete style;
    delete variant;
    delete weight;
    delete size;
    delete lineHeight;
    // Deleting the list only releases its entries, so a family value that is also referenced
    // elsewhere survives.
    delete family;
}

DOMString FontValueImpl::cssText() const
{
    QString text;
    for (const CSSPrimitiveValueImpl* part : {style, variant, weight, size}) {
        if (!part)
            continue;
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += part->cssText().string();
    }
    if (lineHeight) {
        // The slash joins directly to a size, as in "12px/1.5". Without a size a space stands
        // before it, as in "italic /1.5".
        if (!size)
            text += QLatin1Char(' ');
        text += QLatin1Char('/') + lineHeight->cssText().string();
    }
    if (family) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += family->cssText().string();
    }
    // With no parts set the text is still null, and an empty string is returned in its place.
    return DOMString(text.isNull() ? QStringLiteral("") : text);
}

DOMString CSSFontFaceSrcValueImpl::cssText() const
{
    QString text = m_local ? QLatin1String("local(") + serializeCSSString(m_resource.string()) + QLatin1Char(')')
                           : serializeCSSURL(m_resource.string());
    // A null format means that no hint was given, and the format() part is then left out.
    if (!m_format.isNull())
        text += QLatin1String(" format(") + serializeCSSString(m_format.string()) + QLatin1Char(')');
    return DOMString(text);
}

bool CSSFontFaceSrcValueImpl::isSupportedFormat() const
{
    // A hint decides alone, and the resource name is not looked at. Without one, the name is
    // refused only for its embedded-font suffix, so "a.ttf" and a name with no suffix both pass.
    if (!m_format.isNull()) {
        const QString format = m_format.string();
        return format.compare(QLatin1String("truetype"), Qt::CaseInsensitive) == 0
            || format.compare(QLatin1String("opentype"), Qt::CaseInsensitive) == 0
            || format.compare(QLatin1String("woff"), Qt::CaseInsensitive) == 0;
    }
    const QString resource = m_resource.string();
    return !resource.endsWith(QLatin1String(".eot")) && !resource.endsWith(QLatin1String(".EOT"));
}

} // namespace DOM
