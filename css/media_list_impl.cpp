/*
 * Keeps the media queries of a sheet or rule as an owned list that can be read and edited as text.
 * New text is split at its top-level commas, each piece goes to the installed CSS parser hook, and
 * the resulting MediaCondition objects are collected in m_queries. The fallback flag decides what
 * happens to a piece the parser rejects: a strict list reports an error, a fallback list keeps the
 * leading media type. Whole-list changes are built in a temporary list first, so an error leaves
 * the old queries in place.
 */
#include "css/media_list_impl.h"

#include "css/css_parser_hook.h"
#include "css/css_rule_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/media_condition.h"

namespace DOM {

MediaListImpl::MediaListImpl(StyleBaseImpl* parent, bool fallback)
    : StyleBaseImpl(parent)
    , m_fallback(fallback)
{
}

MediaListImpl::MediaListImpl(StyleBaseImpl* parent, const DOMString& mediaText, bool fallback)
    : StyleBaseImpl(parent)
    , m_fallback(fallback)
{
    int code = 0;
    // In fallback mode setMediaText() reports no error, so the "invalid" entry below arises for
    // strict lists alone.
    setMediaText(mediaText, code);
    if (code)
        appendMediaQuery(new orvel::MediaCondition(orvel::MediaCondition::NoRestrictor, DOMString("invalid"), nullptr));
}

MediaListImpl::~MediaListImpl()
{
    qDeleteAll(m_queries);
}

namespace {

// Splits at the commas that separate queries: not one inside an escape, a string, parentheses or
// a function's arguments, so that written-back text splits where the original list did.
QStringList splitAtCommas(const QString& text)
{
    QStringList pieces;
    QString piece;
    QChar quote;
    int depth = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The escaped character is copied without being looked at, so an escaped quote does not
        // end a string and an escaped comma does not split. A lone backslash at the end is kept as
        // ordinary text.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            piece += c;
            piece += text.at(++i);
            continue;
        }
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            // The three kinds of bracket share one count. A closing bracket at depth 0 is plain
            // text; letting the count go negative would stop later commas from splitting.
            ++depth;
        } else if ((c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) && depth > 0) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            pieces << piece;
            piece.clear();
            continue;
        }
        piece += c;
    }
    // The last piece is added even when empty, so "print," gives two pieces and setMediaText() can
    // reject the trailing comma.
    pieces << piece;
    return pieces;
}

} // namespace

// The result is never null and belongs to the caller. "print foo" gives the type "print"; a text
// that starts with another character, such as "(", gives an empty type.
orvel::MediaCondition* MediaListImpl::leadingMediaType(const QString& text)
{
    int length = 0;
    while (length < text.size()) {
        const ushort c = text.at(length).unicode();
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
            break;
        ++length;
    }
    return new orvel::MediaCondition(orvel::MediaCondition::NoRestrictor, DOMString(text.left(length)), nullptr);
}

bool MediaListImpl::parseInto(MediaListImpl* list, const DOMString& text)
{
    // Empty text succeeds and adds nothing, so callers must not assume that the list has grown.
    // Without an installed parser, any other text fails.
    if (text.isEmpty())
        return true;
    CSSParserHook* parser = cssParserHook();
    return parser && parser->parseMediaQuery(list, text, true);
}

void MediaListImpl::setMediaText(const DOMString& text, int& exceptionCode)
{
    exceptionCode = 0;
    const QString whole = text.string();
    if (whole.trimmed().isEmpty()) {
        qDeleteAll(m_queries);
        m_queries.clear();
        return;
    }
    // Collects the new queries apart from m_queries, so that the early returns below leave this
    // list unchanged; its destructor frees whatever was collected.
    MediaListImpl temporary(nullptr, m_fallback);
    const QStringList pieces = splitAtCommas(whole);
    for (const QString& rawPiece : pieces) {
        const QString piece = rawPiece.trimmed();
        if (piece.isEmpty()) {
            if (m_fallback)
                continue;
            exceptionCode = SyntaxError;
            return;
        }
        if (!parseInto(&temporary, DOMString(piece))) {
            if (!m_fallback) {
                exceptionCode = SyntaxError;
                return;
            }
            // If the parser rejects the last piece of "print, , 3d foo", a fallback list skips the
            // empty piece, keeps "3d" for the last one and ends with two entries.
            temporary.appendMediaQuery(leadingMediaType(piece));
        }
    }
    qDeleteAll(m_queries);
    m_queries = temporary.m_queries;
    // The queries now belong to this list; without this the destructor of temporary would delete
    // them as well.
    temporary.m_queries.clear();
}

DOMString MediaListImpl::mediaText() const
{
    if (m_queries.isEmpty())
        return DOMString();
    QStringList texts;
    for (const orvel::MediaCondition* query : m_queries)
        texts << query->text();
    return DOMString(texts.join(QLatin1String(", ")));
}

DOMString MediaListImpl::item(unsigned index) const
{
    if (index >= length())
        return DOMString();
    return DOMString(m_queries.at(int(index))->text());
}

void MediaListImpl::appendMedium(const DOMString& text, int& exceptionCode)
{
    exceptionCode = InvalidCharacter;
    if (parseInto(this, text)) {
        exceptionCode = 0;
        return;
    }
    if (m_fallback) {
        // A fallback list thus accepts any text, and the code set at the top does not reach the
        // caller.
        appendMediaQuery(leadingMediaType(text.string()));
        exceptionCode = 0;
    }
}

void MediaListImpl::deleteMedium(const DOMString& text, int& exceptionCode)
{
    MediaListImpl temporary(nullptr, m_fallback);
    // Points into temporary, which therefore has to live until the comparison below is done.
    const orvel::MediaCondition* wanted = nullptr;
    if (parseInto(&temporary, text)) {
        if (temporary.m_queries.isEmpty()) {
            exceptionCode = NotFound;
            return;
        }
        // The text is parsed rather than compared as a string, so differences the parser drops do
        // not matter. Just its first query is looked for.
        wanted = temporary.m_queries.first();
    } else if (m_fallback) {
        temporary.appendMediaQuery(leadingMediaType(text.string()));
        wanted = temporary.m_queries.first();
    } else {
        exceptionCode = NotFound;
        return;
    }
    exceptionCode = NotFound;
    for (int i = 0; i < m_queries.size(); ++i) {
        // Removes the first equal query and stops; later duplicates stay in the list.
        if (*m_queries.at(i) == *wanted) {
            delete m_queries.takeAt(i);
            exceptionCode = 0;
            return;
        }
    }
}

void MediaListImpl::appendMediaQuery(orvel::MediaCondition* query)
{
    if (query)
        m_queries.append(query);
}

CSSStyleSheetImpl* MediaListImpl::parentStyleSheet() const
{
    // The parent is known just as a StyleBaseImpl, so its kind is tested before the cast. A list
    // without a parent, such as the temporaries above, gives null.
    StyleBaseImpl* p = parent();
    return p && p->isCSSStyleSheet() ? static_cast<CSSStyleSheetImpl*>(p) : nullptr;
}

CSSRuleImpl* MediaListImpl::parentRule() const
{
    StyleBaseImpl* p = parent();
    return p && p->isRule() ? static_cast<CSSRuleImpl*>(p) : nullptr;
}

} // namespace DOM
