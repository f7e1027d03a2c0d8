#ifndef ORVEL_SETTINGS_URL_RULE_SET_H
#define ORVEL_SETTINGS_URL_RULE_SET_H

#include "core/hash_map.h"

#include <QBitArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <memory>

namespace re2 {
class RE2;
}

namespace orvel {

// One compiled ad-filter expression: either a regular expression written between slashes in a
// rule, or a wildcard pattern in which only "*" is special.
//
// Filter lists are downloaded and run against every URL a page requests, so nothing in them may
// be able to stall the engine. Wildcards are matched segment by segment without backtracking;
// regular expressions run on an automaton matcher whose time grows linearly with the URL, and an
// expression it cannot take (back-references, look-around) is refused.
class RuleExpression {
public:
    enum class Syntax { RegExp, Wildcard };

    RuleExpression() = default;

    // A regular expression in the ordinary (Perl-like) syntax, case-sensitive.
    static RuleExpression fromRegExp(const QString& pattern);
    // A wildcard rule whose every character except "*" is literal.
    static RuleExpression fromWildcardRule(const QString& rule);

    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    Syntax syntax() const { return m_syntax; }
    // The expression's text: the regular expression, or the wildcard pattern with "\", "[" and
    // "?" written as the one-character sets "[\]", "[[]" and "[?]".
    const QString& pattern() const { return m_pattern; }

    // Whether the expression matches somewhere in the text.
    bool containedIn(QStringView text) const;
    // Whether the expression matches the whole text.
    bool exactMatch(QStringView text) const;

private:
    Syntax m_syntax = Syntax::Wildcard;
    QString m_pattern;
    QString m_error = QStringLiteral("empty expression");
    std::shared_ptr<const re2::RE2> m_regExp; // shared by the copies a rule list makes
    QStringList m_segments; // literal pieces between the stars of a wildcard
};

// The expression of a wildcard rule.
RuleExpression wildcardRuleExpression(const QString& rule);

// Rolling hash over a window of eight UTF-16 code units.
struct RuleHash {
    static constexpr int modulus = 17509;
    static constexpr int factor = 1997;
    // factor to the 7th power modulo the modulus: the weight of the unit that leaves the window.
    static constexpr int leavingWeight = 523;
    static constexpr int window = 8;

    static int of(QStringView units); // the first eight units
    static int roll(int hash, QChar leaving, QChar entering);
};

// The string rules of a rule set, indexed by the rolling hash so that one pass over a URL finds
// every candidate.
class RuleStringIndex {
public:
    RuleStringIndex();
    RuleStringIndex(const RuleStringIndex& other);
    RuleStringIndex& operator=(const RuleStringIndex& other);
    ~RuleStringIndex();

    void addPlainString(const QString& text);
    void addPrefixedPattern(const QString& prefix, const RuleExpression& pattern);
    bool findMatch(const QString& url, QString* matchedRule = nullptr) const;
    void clear();

private:
    void addToIndex(int hash, int entry);

    QStringList m_longStrings;
    QStringList m_shortStrings;
    QVector<RuleExpression> m_prefixPatterns;
    QStringList m_prefixes;
    QBitArray m_lookupBits;
    // Key hash + 1 (the map reserves 0 and -1); entry i >= 0 is long string i, entry v < 0 is
    // prefix -v - 1. Null until the first entry.
    std::unique_ptr<VirelBase::HashMap<int, QVector<int>>> m_hashIndex;
};

// One list of ad-filter rules: the block list or the allow list of the settings.
class UrlRuleSet {
public:
    void addRule(const QString& rule);
    bool matches(const QString& url) const;
    QString matchingRule(const QString& url) const;
    void clear();

private:
    QVector<RuleExpression> m_expressionRules;
    RuleStringIndex m_stringIndex;
};

} // namespace orvel

#endif
