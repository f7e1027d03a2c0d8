/*
 * Turns ad-filter rule lines into matchers and tests URLs against them. Each accepted line ends up
 * in one of two places: literal text and patterns with at least eight literal units before their
 * first star go into a hash index, the rest into a list of expressions tried one by one. A URL is
 * looked up in the index first, in one pass with a rolling hash, and then against the list. Lines
 * using syntax the matchers don't support are dropped without an error to the caller.
 */
#include "settings/url_rule_set.h"

#include "settings/orvel_logging.h"

#include <re2/re2.h>

namespace orvel {

RuleExpression RuleExpression::fromRegExp(const QString& pattern)
{
    // A new expression carries the error "empty expression", so it counts as invalid until a
    // factory clears m_error on success.
    RuleExpression e;
    e.m_syntax = Syntax::RegExp;
    e.m_pattern = pattern;
    RE2::Options options;
    options.set_log_errors(false);
    options.set_never_capture(true);
    const QByteArray utf8 = pattern.toUtf8();
    auto compiled = std::make_shared<RE2>(re2::StringPiece(utf8.constData(), size_t(utf8.size())), options);
    if (!compiled->ok()) {
        // Back-references and look-around have no linear-time match: such a rule is refused.
        e.m_error = QString::fromStdString(compiled->error());
        qCWarning(orvelLoggingCategory) << "ad filter: refused expression" << pattern << ":" << e.m_error;
        return e;
    }
    e.m_regExp = std::move(compiled);
    e.m_error.clear();
    return e;
}

RuleExpression RuleExpression::fromWildcardRule(const QString& rule)
{
    RuleExpression e;
    e.m_syntax = Syntax::Wildcard;
    e.m_pattern.reserve(rule.size());
    for (const QChar c : rule) {
        if (c == QLatin1Char('\\'))
            e.m_pattern += QLatin1String("[\\]");
        else if (c == QLatin1Char('['))
            e.m_pattern += QLatin1String("[[]");
        else if (c == QLatin1Char('?'))
            e.m_pattern += QLatin1String("[?]");
        else
            e.m_pattern += c;
    }
    // Matching uses these pieces, while m_pattern is just the text reported for the rule. "a*b"
    // gives "a" and "b"; a lone "*" gives two empty pieces, which match any text.
    e.m_segments = rule.split(QLatin1Char('*'));
    e.m_error.clear();
    return e;
}

namespace {

// Leftmost placement of each literal piece is optimal for patterns whose only operator is "*",
// so one forward scan decides the match.
bool matchSegments(QStringView text, const QStringList& segments, bool anchoredStart, bool anchoredEnd)
{
    const int count = segments.size();
    if (count == 1) {
        const QString& only = segments.first();
        if (anchoredStart && anchoredEnd)
            return text == only;
        if (anchoredStart)
            return text.startsWith(only);
        if (anchoredEnd)
            return text.endsWith(only);
        return text.indexOf(only) >= 0;
    }
    int pos = 0;
    int end = text.size();
    int first = 0;
    int last = count - 1;
    if (anchoredStart) {
        if (!text.startsWith(segments.first()))
            return false;
        pos = segments.first().size();
        first = 1;
    }
    if (anchoredEnd) {
        const QString& tail = segments.last();
        // The length test keeps head and tail from sharing characters: "ab*ba" against "aba" has
        // pos 2 and end 3, so one unit is left for a tail of two and the match fails.
        if (end - pos < tail.size() || !text.endsWith(tail))
            return false;
        end -= tail.size();
        last = count - 2;
    }
    for (int i = first; i <= last; ++i) {
        const QString& piece = segments.at(i);
        if (piece.isEmpty())
            continue;
        const int at = text.indexOf(piece, pos);
        // A piece may not reach into the tail already claimed. As this is the leftmost occurrence,
        // a later one would overrun too.
        if (at < 0 || at + piece.size() > end)
            return false;
        pos = at + piece.size();
    }
    return true;
}

} // namespace

bool RuleExpression::containedIn(QStringView text) const
{
    // Besides refusing failed expressions, this keeps the null m_regExp of a refused regular
    // expression from being dereferenced.
    if (!isValid())
        return false;
    if (m_syntax == Syntax::RegExp) {
        const QByteArray utf8 = text.toUtf8();
        return RE2::PartialMatch(re2::StringPiece(utf8.constData(), size_t(utf8.size())), *m_regExp);
    }
    return matchSegments(text, m_segments, false, false);
}

bool RuleExpression::exactMatch(QStringView text) const
{
    if (!isValid())
        return false;
    if (m_syntax == Syntax::RegExp) {
        const QByteArray utf8 = text.toUtf8();
        return RE2::FullMatch(re2::StringPiece(utf8.constData(), size_t(utf8.size())), *m_regExp);
    }
    return matchSegments(text, m_segments, true, true);
}

RuleExpression wildcardRuleExpression(const QString& rule)
{
    return RuleExpression::fromWildcardRule(rule);
}

// Needs at least eight units and ignores those after the eighth. Reducing at each step keeps the
// products within int: at most 17508 * 1997 + 65535, about 35 million.
int RuleHash::of(QStringView units)
{
    int h = units.at(0).unicode() % modulus;
    for (int i = 1; i < window; ++i)
        h = (h * factor + units.at(i).unicode()) % modulus;
    return h;
}

int RuleHash::roll(int hash, QChar leaving, QChar entering)
{
    // The modulus is added back because the difference can be negative: hash 5 less a weighted
    // unit of 100 gives -95, which becomes 17414.
    const int removed = (hash - (leaving.unicode() * leavingWeight) % modulus + modulus) % modulus;
    return (removed * factor + entering.unicode()) % modulus;
}

RuleStringIndex::RuleStringIndex()
    : m_lookupBits(RuleHash::modulus)
{
}

RuleStringIndex::RuleStringIndex(const RuleStringIndex& other)
{
    *this = other;
}

// The map is held by a unique_ptr, so its entries are added one by one to a new map. The
// self-assignment test matters because the reset below would otherwise destroy the source.
RuleStringIndex& RuleStringIndex::operator=(const RuleStringIndex& other)
{
    if (this == &other)
        return *this;
    m_longStrings = other.m_longStrings;
    m_shortStrings = other.m_shortStrings;
    m_prefixPatterns = other.m_prefixPatterns;
    m_prefixes = other.m_prefixes;
    m_lookupBits = other.m_lookupBits;
    m_hashIndex.reset();
    if (other.m_hashIndex) {
        m_hashIndex.reset(new VirelBase::HashMap<int, QVector<int>>);
        other.m_hashIndex->forEach([this](int key, const QVector<int>& entries) { m_hashIndex->add(key, entries); });
    }
    return *this;
}

RuleStringIndex::~RuleStringIndex() = default;

// Strings whose hashes collide share one bucket. The lookup bit is set when the bucket is created,
// so later entries needn't touch it.
void RuleStringIndex::addToIndex(int hash, int entry)
{
    if (!m_hashIndex)
        m_hashIndex.reset(new VirelBase::HashMap<int, QVector<int>>);
    const auto added = m_hashIndex->add(hash + 1, QVector<int> {entry});
    if (added.second)
        m_lookupBits.setBit(hash);
    else
        added.first->append(entry);
}

void RuleStringIndex::addPlainString(const QString& text)
{
    if (text.size() < RuleHash::window) {
        m_shortStrings.append(text);
        return;
    }
    const int i = m_longStrings.size();
    m_longStrings.append(text);
    // Hashes the last eight units, so the lookup finds the string when its window reaches the
    // string's end: "adserver.js" is filed under "erver.js".
    addToIndex(RuleHash::of(QStringView(text).right(RuleHash::window)), i);
}

void RuleStringIndex::addPrefixedPattern(const QString& prefix, const RuleExpression& pattern)
{
    // The rule set only hands over prefixes of eight units or more; a shorter one could never be
    // found through the index.
    if (prefix.size() < RuleHash::window)
        return;
    m_prefixes.append(prefix);
    m_prefixPatterns.append(pattern);
    const int k = m_prefixes.size();
    // The number is taken after the append and so starts at 1, which keeps it negative and apart
    // from string 0: the first prefix is stored as -1 and decoded as -(-1) - 1 = 0. Unlike plain
    // strings, a prefix is filed under its first eight units.
    addToIndex(RuleHash::of(prefix), -k);
}

// Writes matchedRule on a match and leaves it alone otherwise. Strings shorter than the window
// can't be hashed, so they are searched one by one first.
bool RuleStringIndex::findMatch(const QString& url, QString* matchedRule) const
{
    for (const QString& s : m_shortStrings) {
        if (url.contains(s)) {
            if (matchedRule)
                *matchedRule = s;
            return true;
        }
    }
    const int n = url.size();
    if (n < RuleHash::window)
        return false;
    const QStringView units(url);
    int h = RuleHash::of(units);
    // Here e is the last unit of the window and h the hash of units e - 7 to e. The bit test
    // spares a map lookup at most positions without a rule.
    for (int e = RuleHash::window - 1; e < n; ++e) {
        if (m_lookupBits.testBit(h) && m_hashIndex) {
            if (const QVector<int>* entries = m_hashIndex->find(h + 1)) {
                for (const int entry : *entries) {
                    if (entry >= 0) {
                        const QString& s = m_longStrings.at(entry);
                        const int m = s.size();
                        // Equal hashes don't prove equal text, so the whole string is compared
                        // backwards from e. The bound covers strings longer than what precedes: at
                        // e = 7 a string of 10 would start at -2.
                        if (e - m + 1 >= 0 && units.mid(e - m + 1, m) == s) {
                            if (matchedRule)
                                *matchedRule = s;
                            return true;
                        }
                        continue;
                    }
                    const int k = -entry - 1;
                    const QString& prefix = m_prefixes.at(k);
                    const int start = e - (RuleHash::window - 1);
                    const int t = prefix.size();
                    // A prefix starts where the window starts and is compared forwards; its
                    // pattern must then match the entire rest of the URL.
                    if (start + t <= n && units.mid(start, t) == prefix
                        && m_prefixPatterns.at(k).exactMatch(units.mid(start + t))) {
                        if (matchedRule)
                            *matchedRule = prefix + m_prefixPatterns.at(k).pattern();
                        return true;
                    }
                }
            }
        }
        if (e + 1 < n)
            h = RuleHash::roll(h, units.at(e - (RuleHash::window - 1)), units.at(e + 1));
    }
    return false;
}

void RuleStringIndex::clear()
{
    m_longStrings.clear();
    m_shortStrings.clear();
    m_prefixPatterns.clear();
    m_prefixes.clear();
    m_hashIndex.reset();
    // A new array has every bit clear but keeps the full size, which testBit needs for any hash.
    m_lookupBits = QBitArray(RuleHash::modulus);
}

void UrlRuleSet::addRule(const QString& text)
{
    QString rule = text.trimmed();
    if (rule.isEmpty())
        return;
    const QChar first = rule.at(0);
    if (first == QLatin1Char('!') || first == QLatin1Char('#') || first == QLatin1Char('['))
        return;
    if (rule.contains(QLatin1Char('#')))
        return; // element-hiding rules
    // The exception mark is removed and not remembered: whether a rule blocks or allows depends on
    // the set the caller adds it to.
    if (rule.startsWith(QLatin1String("@@")))
        rule.remove(0, 2);

    // Tested before options are cut, as a "$" within slashes belongs to the regular expression:
    // "/ads$/" stays whole, while "banner.gif$image" becomes "banner.gif" and its option is
    // discarded.
    const bool slashed = rule.startsWith(QLatin1Char('/')) && rule.endsWith(QLatin1Char('/'));
    bool optionsCut = false;
    const int dollar = rule.lastIndexOf(QLatin1Char('$'));
    if (dollar >= 0 && !slashed) {
        rule.truncate(dollar);
        optionsCut = true;
    }

    if (rule.size() > 2 && rule.startsWith(QLatin1Char('/')) && rule.endsWith(QLatin1Char('/'))) {
        // The slashes came to enclose the rule through the cut, as in "/ads/$image", so it is
        // dropped instead of being read as a regular expression.
        if (optionsCut)
            return;
        const RuleExpression e = RuleExpression::fromRegExp(rule.mid(1, rule.size() - 2));
        if (e.isValid())
            m_expressionRules.append(e);
        return;
    }

    // Anchors and separator marks have no counterpart in the matchers, where "*" is the one
    // operator, so such rules are left out.
    if (rule.size() < 2 || rule.contains(QLatin1Char('|')) || rule.contains(QLatin1Char('^')))
        return;

    // Outer stars add nothing to a search anywhere in the URL: "*ads*" becomes "ads", which needs
    // no wildcard. A rule of stars alone, such as "**", is reduced to "*" and matches every URL.
    int from = 0;
    while (from < rule.size() && rule.at(from) == QLatin1Char('*'))
        ++from;
    int to = rule.size();
    while (to > from && rule.at(to - 1) == QLatin1Char('*'))
        --to;
    rule = from < to ? rule.mid(from, to - from) : QStringLiteral("*");

    const int star = rule.indexOf(QLatin1Char('*'));
    if (star < 0) {
        m_stringIndex.addPlainString(rule);
    } else if (star < RuleHash::window) {
        m_expressionRules.append(wildcardRuleExpression(rule));
    } else {
        m_stringIndex.addPrefixedPattern(rule.left(star), wildcardRuleExpression(rule.mid(star) + QLatin1Char('*')));
    }
}

bool UrlRuleSet::matches(const QString& url) const
{
    if (m_stringIndex.findMatch(url))
        return true;
    for (const RuleExpression& e : m_expressionRules) {
        if (e.containedIn(url))
            return true;
    }
    return false;
}

QString UrlRuleSet::matchingRule(const QString& url) const
{
    QString rule;
    if (m_stringIndex.findMatch(url, &rule))
        return rule;
    for (const RuleExpression& e : m_expressionRules) {
        if (e.containedIn(url))
            return e.pattern();
    }
    return QString();
}

void UrlRuleSet::clear()
{
    m_expressionRules.clear();
    m_stringIndex.clear();
}

} // namespace orvel
