#include "css/css_scanner.h"

#include <QtGlobal>

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace DOM {

namespace {

// A token that is skipped rather than returned.
constexpr int Comment = -1;
// Any single character, returned as its own code.
constexpr int SingleCharacter = -2;

#ifdef ORVEL_CSS_AUTOMATON_BUILDER
// ---------------------------------------------------------------------------------------------------
// The patterns. Each token is a regular expression over code units, written with the macros of the
// CSS 2.1 tokenisation; the scanner runs all patterns of the current start condition side by side as
// one automaton and takes the longest match, the earlier rule winning a tie.
//
// Code units above 255 are classed as 255, so every non-ASCII character is a name character. The zero
// code unit belongs to no class: it ends the input.

using CharClass = std::bitset<256>;

struct Regex {
    enum Op { Chars, Sequence, Choice, Repeat, Optional };
    Op op = Chars;
    CharClass chars;
    std::vector<Regex> parts;
};

CharClass range(unsigned first, unsigned last)
{
    CharClass c;
    for (unsigned u = first; u <= last; ++u)
        c.set(u);
    c.reset(0);
    return c;
}

CharClass oneOf(const char* units)
{
    CharClass c;
    for (const char* p = units; *p; ++p)
        c.set(static_cast<unsigned char>(*p));
    return c;
}

CharClass allBut(const char* units)
{
    CharClass c = ~oneOf(units);
    c.reset(0);
    return c;
}

Regex chars(const CharClass& c)
{
    Regex r;
    r.op = Regex::Chars;
    r.chars = c;
    return r;
}

Regex seq(std::initializer_list<Regex> parts)
{
    Regex r;
    r.op = Regex::Sequence;
    r.parts = parts;
    return r;
}

Regex alt(std::initializer_list<Regex> parts)
{
    Regex r;
    r.op = Regex::Choice;
    r.parts = parts;
    return r;
}

Regex star(const Regex& part)
{
    Regex r;
    r.op = Regex::Repeat;
    r.parts = {part};
    return r;
}

Regex plus(const Regex& part)
{
    return seq({part, star(part)});
}

Regex opt(const Regex& part)
{
    Regex r;
    r.op = Regex::Optional;
    r.parts = {part};
    return r;
}

// min to max repetitions.
Regex times(const Regex& part, int min, int max)
{
    Regex r;
    r.op = Regex::Sequence;
    for (int i = 0; i < min; ++i)
        r.parts.push_back(part);
    Regex tail;
    bool haveTail = false;
    for (int i = min; i < max; ++i) {
        tail = haveTail ? opt(seq({part, tail})) : opt(part);
        haveTail = true;
    }
    if (haveTail)
        r.parts.push_back(tail);
    return r;
}

// Every letter of a literal matches in either case: keywords, at-keywords and units are all
// case-insensitive.
Regex literal(const char* text)
{
    Regex r;
    r.op = Regex::Sequence;
    for (const char* p = text; *p; ++p) {
        CharClass c;
        const unsigned char u = static_cast<unsigned char>(*p);
        c.set(u);
        if (u >= 'a' && u <= 'z')
            c.set(u - 'a' + 'A');
        r.parts.push_back(chars(c));
    }
    return r;
}

struct Macros {
    Regex h = chars(range('0', '9') | range('a', 'f') | range('A', 'F'));
    Regex digit = chars(range('0', '9'));
    Regex nonascii = chars(range(0x80, 0xFF));
    Regex white = chars(oneOf(" \t\r\n\f"));
    Regex w = star(white);
    Regex nl = alt({literal("\n"), literal("\r\n"), literal("\r"), literal("\f")});
    Regex unicode = seq({literal("\\"), times(h, 1, 6), opt(white)});
    Regex escape = alt({unicode, seq({literal("\\"), chars(allBut("\n\r\f"))})});
    Regex nmstart = alt({chars(oneOf("_") | range('a', 'z') | range('A', 'Z')), nonascii, escape});
    Regex nmchar = alt({chars(oneOf("_-") | range('a', 'z') | range('A', 'Z') | range('0', '9')), nonascii, escape});
    Regex ident = seq({opt(literal("-")), nmstart, star(nmchar)});
    Regex intnum = plus(digit);
    Regex num = alt({intnum, seq({star(digit), literal("."), intnum})});
    Regex string1 = seq(
        {literal("\""), star(alt({chars(allBut("\n\r\f\\\"")), seq({literal("\\"), nl}), escape})), literal("\"")});
    Regex string2
        = seq({literal("'"), star(alt({chars(allBut("\n\r\f\\'")), seq({literal("\\"), nl}), escape})), literal("'")});
    Regex string = alt({string1, string2});
    Regex url = star(alt({chars(oneOf("!#$%&") | range('*', '~')), nonascii, escape}));
    // One to six positions, each a hexadecimal digit, the trailing ones possibly "?" wildcards.
    Regex unirange = alt({times(h, 1, 6), times(literal("?"), 1, 6), seq({h, times(literal("?"), 1, 5)}),
        seq({times(h, 2, 2), times(literal("?"), 1, 4)}), seq({times(h, 3, 3), times(literal("?"), 1, 3)}),
        seq({times(h, 4, 4), times(literal("?"), 1, 2)}), seq({times(h, 5, 5), literal("?")})});
    Regex comment = seq({literal("/*"), star(chars(allBut("*"))), plus(literal("*")),
        star(seq({chars(allBut("/*")), star(chars(allBut("*"))), plus(literal("*"))})), literal("/")});
};

// The deterministic states made so far, by their set of automaton states. Hashed: the construction
// looks sets up tens of thousands of times, and an ordered map compares a set with several others.
struct StateSetHash {
    size_t operator()(const std::vector<int>& set) const
    {
        size_t hash = set.size();
        for (int state : set)
            hash = hash * 1000003u ^ size_t(state);
        return hash;
    }
};
using StateIndex = std::unordered_map<std::vector<int>, int, StateSetHash>;

enum ConditionMask { InInitial = 1, InMediaQuery = 2, InBlock = 4, Anywhere = 7 };

struct Rule {
    int token;
    int conditions;
    Regex pattern;
};

std::vector<Rule> makeRules()
{
    using namespace CSSToken;
    const Macros m;
    auto number = [&m](const char* unit) { return seq({m.num, literal(unit)}); };
    // Rules in order of precedence for matches of equal length. The media-query keywords come before
    // IDENT, HASH before HASH_IDENT and "not(" before FUNCTION, so that the narrower token wins where
    // its condition allows it; a bare "n" stays an IDENT because IDENT precedes NTH.
    std::vector<Rule> rules;
    // Each pattern is moved into its rule: a list of rules would copy every pattern's tree once more.
    auto add = [&rules](int token, int conditions, Regex pattern) {
        rules.push_back(Rule {token, conditions, std::move(pattern)});
    };
    add(Comment, Anywhere, m.comment);
    add(WHITESPACE, Anywhere, plus(m.white));
    add(CDO_CDC, Anywhere, alt({literal("<!--"), literal("-->")}));
    add(INCLUDES, Anywhere, literal("~="));
    add(DASHMATCH, Anywhere, literal("|="));
    add(PREFIXMATCH, Anywhere, literal("^="));
    add(SUFFIXMATCH, Anywhere, literal("$="));
    add(SUBSTRINGMATCH, Anywhere, literal("*="));
    add(STRING, Anywhere, m.string);
    add(ONLY_KEYWORD, InMediaQuery, literal("only"));
    add(NOT_KEYWORD, InMediaQuery, literal("not"));
    add(AND_KEYWORD, InMediaQuery, literal("and"));
    add(IDENT, Anywhere, m.ident);
    add(NTH, Anywhere,
        seq({opt(chars(oneOf("+-"))), star(m.digit), literal("n"),
            opt(seq({m.w, chars(oneOf("+-")), m.w, m.intnum}))}));
    add(HASH, InBlock, seq({literal("#"), alt({times(m.h, 3, 3), times(m.h, 6, 6)})}));
    add(HASH_IDENT, Anywhere, seq({literal("#"), m.ident}));
    add(IMPORT_SYM, Anywhere, literal("@import"));
    add(PAGE_SYM, Anywhere, literal("@page"));
    add(MEDIA_SYM, Anywhere, literal("@media"));
    add(FONT_FACE_SYM, Anywhere, literal("@font-face"));
    add(CHARSET_SYM, Anywhere, literal("@charset"));
    add(NAMESPACE_SYM, Anywhere, literal("@namespace"));
    add(RULE_ENTRY_SYM, Anywhere, literal("@-orvel-rule"));
    add(DECLS_ENTRY_SYM, Anywhere, literal("@-orvel-decls"));
    add(VALUE_ENTRY_SYM, Anywhere, literal("@-orvel-value"));
    add(MEDIAQUERY_ENTRY_SYM, Anywhere, literal("@-orvel-mediaquery"));
    add(SELECTORS_ENTRY_SYM, Anywhere, literal("@-orvel-selectors"));
    // Comments may stand between "!" and "important" as well as white space.
    add(IMPORTANT_SYM, Anywhere, seq({literal("!"), star(alt({m.white, m.comment})), literal("important")}));
    add(QUIRKY_EMS, Anywhere, number("__qem"));
    add(EMS, Anywhere, number("em"));
    add(EXS, Anywhere, number("ex"));
    add(CHS, Anywhere, number("ch"));
    add(REMS, Anywhere, number("rem"));
    add(PX_LENGTH, Anywhere, number("px"));
    add(CM_LENGTH, Anywhere, number("cm"));
    add(MM_LENGTH, Anywhere, number("mm"));
    add(IN_LENGTH, Anywhere, number("in"));
    add(PT_LENGTH, Anywhere, number("pt"));
    add(PC_LENGTH, Anywhere, number("pc"));
    add(DEG_ANGLE, Anywhere, number("deg"));
    add(RAD_ANGLE, Anywhere, number("rad"));
    add(GRAD_ANGLE, Anywhere, number("grad"));
    add(MS_TIME, Anywhere, number("ms"));
    add(S_TIME, Anywhere, number("s"));
    add(HZ_FREQ, Anywhere, number("hz"));
    add(KHZ_FREQ, Anywhere, number("khz"));
    add(DPI_RESOLUTION, InMediaQuery, number("dpi"));
    add(DPCM_RESOLUTION, InMediaQuery, number("dpcm"));
    add(DIMENSION, Anywhere, seq({m.num, m.ident}));
    add(PERCENTAGE, Anywhere, seq({m.num, literal("%")}));
    add(FLOAT_NUMBER, Anywhere, seq({star(m.digit), literal("."), m.intnum}));
    add(INTEGER, Anywhere, m.intnum);
    add(URI, Anywhere, seq({literal("url("), m.w, alt({m.string, m.url}), m.w, literal(")")}));
    add(NEGATION_FUNCTION, Anywhere, literal("not("));
    add(FUNCTION, Anywhere, seq({m.ident, literal("(")}));
    add(UNICODE_RANGE, Anywhere,
        seq({literal("u+"), alt({m.unirange, seq({times(m.h, 1, 6), literal("-"), times(m.h, 1, 6)})})}));
    add(SingleCharacter, Anywhere, chars(range(1, 0xFF)));
    return rules;
}

// ---------------------------------------------------------------------------------------------------
// The automaton. The patterns are compiled into one nondeterministic automaton, which the subset
// construction turns into a deterministic one with a transition table over character groups (code
// units that every pattern treats alike). That is done at build time, by this file compiled as a
// program of its own (ORVEL_CSS_AUTOMATON_BUILDER), which writes the tables out; the library reads
// them from there, read-only.

struct NfaState {
    enum Kind { Step, Fork, Accept };
    Kind kind;
    int charClass = -1; // Step: index into the pattern classes
    std::vector<int> next; // Step: one successor; Fork: the alternatives
    int rule = -1; // Accept
};
#else
#include "css/css_scanner_tables.inc"
#endif

bool isWhiteSpace(ushort c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

class Automaton {
public:
    // From the patterns when built as the builder, from the tables it wrote otherwise.
    Automaton();

    int ruleToken(int rule) const { return m_ruleTokens[rule]; }
    // Whether the ASCII unit `unit` is a token of its own whatever follows it.
    bool isSingleCharacter(CSSScanner::StartCondition condition, ushort unit) const
    {
        return m_singleCharacter[condition][unit];
    }
    // The same by start condition and ASCII unit, for a scanner to keep.
    const bool (*singleCharacters() const)[128] { return m_singleCharacter; }

    struct Match {
        int rule = -1; // -1: no pattern matched
        int length = 0;
        bool readEnd = false; // a match was still open when the zero code unit came
    };

    Match longestMatch(const QChar* text, CSSScanner::StartCondition condition) const;

private:
    struct DfaState {
        int rule = -1; // the accepted rule, -1 when the state accepts nothing
        bool open = false; // some pattern can still go on
    };

#ifdef ORVEL_CSS_AUTOMATON_BUILDER
public:
    // The tables the library reads, as C++ definitions.
    void writeTables(std::FILE* out) const;

private:
    int addNfaState(NfaState::Kind kind);
    int compile(const Regex& r, int next);
    int classIndex(const CharClass& c);
    void addWithClosure(int state, std::vector<int>& set, std::vector<int>& seen, int mark) const;
    int dfaState(std::vector<int>& set, StateIndex& index, std::vector<std::vector<int>>& sets);
    void buildCharacterGroups();
    void buildDfa();
    void buildTransitionTable(const std::vector<std::vector<int>>& next);

    std::vector<Rule> m_rules;
    std::vector<NfaState> m_nfa;
    std::vector<int> m_ruleStarts;
    std::vector<CharClass> m_classes;
    std::vector<unsigned char> m_groupRepresentative;
    std::vector<DfaState> m_dfa;
#endif
    void findShortCuts();

    std::vector<int> m_ruleTokens; // by rule
    unsigned char m_group[256] = {};
    int m_start[3] = {-1, -1, -1}; // by start condition

    // What the matching loop reads, in one block each, as it runs once per character of the input:
    // m_transitions[state * m_groupCount + group] is the next state (-1 the dead end), m_accepts[state]
    // the rule a state accepts (-1 none) and m_open[state] whether some pattern can still go on.
    int m_groupCount = 0;
    std::vector<int> m_transitions;
    std::vector<int> m_accepts;
    std::vector<char> m_open;

    // Short cuts the automaton itself allows, found once it is built, for the tokens a sheet is
    // mostly made of. m_singleUnit[condition][unit] is the rule of a code unit that is a whole token
    // whatever follows it (a brace, a colon ...), -1 for the others; m_whiteRunRule[condition] is the
    // rule a run of white space matches as a whole, -1 when the automaton does not work that way.
    signed char m_singleUnit[3][256];
    bool m_singleCharacter[3][128] = {};
    int m_whiteRunRule[3] = {-1, -1, -1};
};

#ifdef ORVEL_CSS_AUTOMATON_BUILDER
Automaton::Automaton()
    : m_rules(makeRules())
{
    for (int i = 0; i < int(m_rules.size()); ++i) {
        const int accept = addNfaState(NfaState::Accept);
        m_nfa[accept].rule = i;
        m_ruleStarts.push_back(compile(m_rules[i].pattern, accept));
        m_ruleTokens.push_back(m_rules[i].token);
    }
    buildCharacterGroups();
    buildDfa();
    findShortCuts();
}
#else
Automaton::Automaton()
    : m_ruleTokens(std::begin(builtRuleTokens), std::end(builtRuleTokens))
    , m_groupCount(builtGroupCount)
    , m_transitions(std::begin(builtTransitions), std::end(builtTransitions))
    , m_accepts(std::begin(builtAccepts), std::end(builtAccepts))
    , m_open(std::begin(builtOpen), std::end(builtOpen))
{
    std::copy(std::begin(builtGroups), std::end(builtGroups), m_group);
    std::copy(std::begin(builtStarts), std::end(builtStarts), m_start);
    findShortCuts();
}
#endif

void Automaton::findShortCuts()
{
    static const char white[] = " \t\r\n\f";
    for (int condition = 0; condition < 3; ++condition) {
        const int start = m_start[condition];
        for (unsigned u = 0; u < 256; ++u) {
            const int next = m_transitions[start * m_groupCount + m_group[u]];
            const bool whole = next >= 0 && !m_open[next] && m_accepts[next] >= 0 && m_accepts[next] < 128;
            m_singleUnit[condition][u] = static_cast<signed char>(whole ? m_accepts[next] : -1);
            if (u < 128)
                m_singleCharacter[condition][u] = whole && m_ruleTokens[m_accepts[next]] == SingleCharacter;
        }
        // Every white character must lead to one accepting state, and from there every further one to
        // a second that accepts the same rule and loops on white space; neither goes on with anything else.
        const int first = m_transitions[start * m_groupCount + m_group[' ']];
        if (first < 0 || m_accepts[first] < 0)
            continue;
        const int rest = m_transitions[first * m_groupCount + m_group[' ']];
        if (rest < 0 || m_accepts[rest] != m_accepts[first])
            continue;
        bool loops = true;
        for (const char* w = white; *w; ++w)
            loops = loops && m_transitions[start * m_groupCount + m_group[uchar(*w)]] == first;
        for (unsigned u = 0; u < 256 && loops; ++u) {
            const bool isWhite = isWhiteSpace(ushort(u));
            for (const int state : {first, rest}) {
                const int next = m_transitions[state * m_groupCount + m_group[u]];
                loops = loops && (isWhite ? next == rest : next < 0);
            }
        }
        if (loops && m_open[first] && m_open[rest])
            m_whiteRunRule[condition] = m_accepts[first];
    }
}

#ifdef ORVEL_CSS_AUTOMATON_BUILDER
int Automaton::addNfaState(NfaState::Kind kind)
{
    NfaState s;
    s.kind = kind;
    m_nfa.push_back(s);
    return int(m_nfa.size()) - 1;
}

// Compiles backwards: returns the entry state of a piece that continues into `next`.
int Automaton::compile(const Regex& r, int next)
{
    switch (r.op) {
    case Regex::Chars: {
        const int s = addNfaState(NfaState::Step);
        m_nfa[s].charClass = classIndex(r.chars);
        m_nfa[s].next = {next};
        return s;
    }
    case Regex::Sequence: {
        int entry = next;
        for (auto it = r.parts.rbegin(); it != r.parts.rend(); ++it)
            entry = compile(*it, entry);
        return entry;
    }
    case Regex::Choice: {
        const int s = addNfaState(NfaState::Fork);
        std::vector<int> entries;
        for (const Regex& part : r.parts)
            entries.push_back(compile(part, next));
        m_nfa[s].next = entries;
        return s;
    }
    case Regex::Optional: {
        const int s = addNfaState(NfaState::Fork);
        const int entry = compile(r.parts.front(), next);
        m_nfa[s].next = {entry, next};
        return s;
    }
    case Regex::Repeat: {
        const int s = addNfaState(NfaState::Fork);
        const int entry = compile(r.parts.front(), s);
        m_nfa[s].next = {entry, next};
        return s;
    }
    }
    return next;
}

int Automaton::classIndex(const CharClass& c)
{
    for (int i = 0; i < int(m_classes.size()); ++i) {
        if (m_classes[i] == c)
            return i;
    }
    m_classes.push_back(c);
    return int(m_classes.size()) - 1;
}

// `seen` holds, for each state, the mark of the last set it went into: a new set takes a new mark
// instead of clearing the whole vector.
void Automaton::addWithClosure(int state, std::vector<int>& set, std::vector<int>& seen, int mark) const
{
    if (seen[state] == mark)
        return;
    seen[state] = mark;
    const NfaState& s = m_nfa[state];
    if (s.kind == NfaState::Fork) {
        for (int n : s.next)
            addWithClosure(n, set, seen, mark);
        return;
    }
    set.push_back(state);
}

// Code units with the same membership in every pattern class form one group; the zero code unit
// belongs to no class and so forms a group of its own that never leads anywhere.
void Automaton::buildCharacterGroups()
{
    // A signature holds one byte a class: compared whole, it costs a fraction of a bit vector's compare.
    std::map<std::string, int> groups;
    std::string signature(m_classes.size(), '\0');
    for (unsigned u = 0; u < 256; ++u) {
        for (size_t i = 0; i < m_classes.size(); ++i)
            signature[i] = m_classes[i].test(u) ? 1 : 0;
        const auto found = groups.emplace(signature, int(groups.size()));
        if (found.second)
            m_groupRepresentative.push_back(static_cast<unsigned char>(u));
        m_group[u] = static_cast<unsigned char>(found.first->second);
    }
}

// Sorts `set` in place; it is copied only when it makes a new state.
int Automaton::dfaState(std::vector<int>& set, StateIndex& index, std::vector<std::vector<int>>& sets)
{
    std::sort(set.begin(), set.end());
    const auto found = index.find(set);
    if (found != index.end())
        return found->second;
    DfaState state;
    for (int s : set) {
        const NfaState& nfa = m_nfa[s];
        if (nfa.kind == NfaState::Accept) {
            if (state.rule < 0 || nfa.rule < state.rule)
                state.rule = nfa.rule;
        } else {
            state.open = true;
        }
    }
    const int id = int(m_dfa.size());
    m_dfa.push_back(state);
    sets.push_back(set);
    index.emplace(set, id);
    return id;
}

void Automaton::buildDfa()
{
    StateIndex index;
    std::vector<std::vector<int>> sets;
    std::vector<int> seen(m_nfa.size(), 0);
    int mark = 0;
    // One scratch set for every subset made: the construction makes tens of thousands of them, and
    // most turn out to be states already known.
    std::vector<int> set;
    set.reserve(m_nfa.size());

    // Indexed by CSSScanner::StartCondition.
    const int masks[3] = {InInitial, InMediaQuery, InBlock};
    for (int condition = 0; condition < 3; ++condition) {
        set.clear();
        ++mark;
        for (int i = 0; i < int(m_rules.size()); ++i) {
            if (m_rules[i].conditions & masks[condition])
                addWithClosure(m_ruleStarts[i], set, seen, mark);
        }
        m_start[condition] = dfaState(set, index, sets);
    }

    const int groups = int(m_groupRepresentative.size());
    std::vector<std::vector<int>> transitions;
    for (int id = 0; id < int(m_dfa.size()); ++id) {
        std::vector<int> next(groups, -1);
        if (m_dfa[id].open) {
            for (int g = 0; g < groups; ++g) {
                const unsigned u = m_groupRepresentative[g];
                set.clear();
                ++mark;
                for (int s : sets[id]) {
                    const NfaState& nfa = m_nfa[s];
                    if (nfa.kind == NfaState::Step && m_classes[nfa.charClass].test(u))
                        addWithClosure(nfa.next.front(), set, seen, mark);
                }
                if (!set.empty())
                    next[g] = dfaState(set, index, sets);
            }
        }
        transitions.push_back(std::move(next));
    }
    buildTransitionTable(transitions);
}

void Automaton::buildTransitionTable(const std::vector<std::vector<int>>& next)
{
    m_groupCount = int(m_groupRepresentative.size());
    m_transitions.reserve(m_dfa.size() * size_t(m_groupCount));
    for (const std::vector<int>& row : next)
        m_transitions.insert(m_transitions.end(), row.begin(), row.end());
    for (const DfaState& state : m_dfa) {
        m_accepts.push_back(state.rule);
        m_open.push_back(state.open ? 1 : 0);
    }
}

// One definition a table, wrapped at the formatter's width.
template <typename T> void writeTable(std::FILE* out, const char* type, const char* name, const T* values, size_t count)
{
    std::fprintf(out, "const %s %s[%zu] = {", type, name, count);
    for (size_t i = 0; i < count; ++i)
        std::fprintf(out, "%s%d,", i % 24 ? " " : "\n    ", int(values[i]));
    std::fprintf(out, "\n};\n");
}

void Automaton::writeTables(std::FILE* out) const
{
    std::fprintf(out, "// The CSS scanner's automaton, written at build time by css/css_scanner.cpp built as its own\n"
                      "// builder. Not to be edited: the patterns in that file are what changes it.\n\n");
    std::fprintf(out, "constexpr int builtGroupCount = %d;\n", m_groupCount);
    writeTable(out, "int", "builtRuleTokens", m_ruleTokens.data(), m_ruleTokens.size());
    writeTable(out, "unsigned char", "builtGroups", m_group, 256);
    writeTable(out, "int", "builtStarts", m_start, 3);
    writeTable(out, "int", "builtTransitions", m_transitions.data(), m_transitions.size());
    writeTable(out, "int", "builtAccepts", m_accepts.data(), m_accepts.size());
    writeTable(out, "char", "builtOpen", m_open.data(), m_open.size());
}

#endif

#ifndef ORVEL_CSS_AUTOMATON_BUILDER
Automaton::Match Automaton::longestMatch(const QChar* text, CSSScanner::StartCondition condition) const
{
    // The zero code unit is a group of its own that leads nowhere, so the loop stops at the end of
    // the input without a test of its own; a state that could still go on there read the end.
    Match match;
    const ushort first = text[0].unicode();
    const int single = m_singleUnit[condition][first > 0xFF ? 0xFF : first];
    if (single >= 0) {
        match.rule = single;
        match.length = 1;
        return match;
    }
    if (m_whiteRunRule[condition] >= 0 && isWhiteSpace(first)) {
        int length = 1;
        while (isWhiteSpace(text[length].unicode()))
            ++length;
        match.rule = m_whiteRunRule[condition];
        match.length = length;
        match.readEnd = text[length].unicode() == 0;
        return match;
    }

    const int* transitions = m_transitions.data();
    const int* accepts = m_accepts.data();
    const int groupCount = m_groupCount;
    int state = m_start[condition];
    int position = 0;
    for (;;) {
        const int rule = accepts[state];
        if (rule >= 0) {
            match.rule = rule;
            match.length = position;
        }
        const ushort unit = text[position].unicode();
        const int next = transitions[state * groupCount + m_group[unit > 0xFF ? 0xFF : unit]];
        if (next < 0)
            break;
        state = next;
        ++position;
    }
    match.readEnd = m_open[state] && text[position].unicode() == 0;
    return match;
}
#endif

const Automaton& automaton()
{
    static const Automaton instance;
    return instance;
}

#ifndef ORVEL_CSS_AUTOMATON_BUILDER
// ---------------------------------------------------------------------------------------------------
// The common tokens read by hand. Names, functions, numbers with or without their unit and hashes make
// most of what the automaton would otherwise step through a code unit at a time. Each reading below
// stops where the automaton's longest match stops and answers the token it would answer; wherever the
// automaton could read further or choose differently (an escape or a non-ASCII unit that may go on with
// a name, the end of the input, "url(", "not(", "u+", an+b forms, the media-query keywords) it answers
// 0 and the automaton reads the token itself.

enum AsciiClass : unsigned char { NameStart = 1, NameChar = 2, Digit = 4, HexDigit = 8 };

struct AsciiClasses {
    unsigned char bits[128] = {};
    constexpr AsciiClasses()
    {
        for (int c = 'a'; c <= 'z'; ++c) {
            bits[c] |= NameStart | NameChar;
            bits[c - 'a' + 'A'] |= NameStart | NameChar;
        }
        bits['_'] |= NameStart | NameChar;
        bits['-'] |= NameChar;
        for (int c = '0'; c <= '9'; ++c)
            bits[c] |= NameChar | Digit | HexDigit;
        for (int c = 'a'; c <= 'f'; ++c) {
            bits[c] |= HexDigit;
            bits[c - 'a' + 'A'] |= HexDigit;
        }
    }
};

constexpr AsciiClasses asciiClasses;

inline unsigned asciiClass(QChar c)
{
    const ushort u = c.unicode();
    return u < 128 ? asciiClasses.bits[u] : 0;
}

// Whether a name or number that stops before `c` stops there for the automaton as well: a backslash or
// a unit above ASCII may continue it, and at the zero unit the automaton decides by the end of input.
inline bool stopsHere(QChar c)
{
    const ushort u = c.unicode();
    return u != 0 && u != '\\' && u < 0x80;
}

inline bool startsName(const QChar* text)
{
    return (asciiClass(text[0]) & NameStart) || (text[0].unicode() == '-' && (asciiClass(text[1]) & NameStart));
}

// The end of the name characters from `at` on.
#ifdef __SSE2__
// Eight units a step. Every text read here ends in eight zero units, which end a name: a step that
// starts inside the text or on its first zero reads no further than the last of them.
inline int nameEnd(const QChar* text, int at)
{
    const __m128i beforeA = _mm_set1_epi16('a' - 1);
    const __m128i afterZ = _mm_set1_epi16('z' + 1);
    const __m128i before0 = _mm_set1_epi16('0' - 1);
    const __m128i after9 = _mm_set1_epi16('9' + 1);
    const __m128i caseBit = _mm_set1_epi16(0x20);
    const __m128i dash = _mm_set1_epi16('-');
    const __m128i underscore = _mm_set1_epi16('_');
    for (;;) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        // Units from 0x8000 on compare as negative: no name character, as for the table.
        const __m128i folded = _mm_or_si128(units, caseBit);
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi16(folded, beforeA), _mm_cmplt_epi16(folded, afterZ));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi16(units, before0), _mm_cmplt_epi16(units, after9));
        const __m128i other = _mm_or_si128(_mm_cmpeq_epi16(units, dash), _mm_cmpeq_epi16(units, underscore));
        const unsigned name = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), other)));
        if (name != 0xFFFF)
            return at + __builtin_ctz(~name) / 2;
        at += 8;
    }
}
#else
inline int nameEnd(const QChar* text, int at)
{
    while (asciiClass(text[at]) & NameChar)
        ++at;
    return at;
}
#endif

// Whether text[0, length) is the lower-case ASCII `word` in any case.
bool isWord(const QChar* text, int length, const char* word)
{
    for (int i = 0; i < length; ++i, ++word) {
        ushort c = text[i].unicode();
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        if (!*word || c != static_cast<unsigned char>(*word))
            return false;
    }
    return !*word;
}

// The token of a number followed by the name `unit`, outside media queries.
int unitToken(const QChar* unit, int length)
{
    using namespace CSSToken;
    struct Unit {
        const char* name;
        int token;
    };
    static const Unit units[] = {{"px", PX_LENGTH}, {"em", EMS}, {"rem", REMS}, {"s", S_TIME}, {"ms", MS_TIME},
        {"deg", DEG_ANGLE}, {"ex", EXS}, {"ch", CHS}, {"pt", PT_LENGTH}, {"cm", CM_LENGTH}, {"mm", MM_LENGTH},
        {"in", IN_LENGTH}, {"pc", PC_LENGTH}, {"rad", RAD_ANGLE}, {"grad", GRAD_ANGLE}, {"hz", HZ_FREQ},
        {"khz", KHZ_FREQ}, {"__qem", QUIRKY_EMS}};
    if (length <= 5) {
        for (const Unit& u : units) {
            if (isWord(unit, length, u.name))
                return u.token;
        }
    }
    return DIMENSION;
}

// A name, or a function's name with its "(". Inlined, as is quickNumber(): in the loop over a run of tokens
// the name test's constants then stay in registers, and the call and the length passed through memory cost
// about what a short name's reading does.
__attribute__((always_inline)) inline int quickName(const QChar* text, int& length)
{
    const int start = text[0].unicode() == '-' ? 1 : 0;
    const int end = nameEnd(text, start + 1);
    if (!stopsHere(text[end]))
        return 0;
    if (text[end].unicode() == '(') {
        if (isWord(text, end, "url") || isWord(text, end, "not"))
            return 0;
        length = end + 1;
        return CSSToken::FUNCTION;
    }
    // "n", "-n" and "n-" may begin an an+b form that runs on through white space and signs, and "u" a
    // unicode range: longer matches than the name.
    const ushort first = text[start].unicode() | 0x20;
    if ((first == 'n' && end - start <= 2) || (first == 'u' && end == 1))
        return 0;
    length = end;
    return CSSToken::IDENT;
}

// Digits, at most one "." with digits after it, then a unit, a "%" or nothing.
__attribute__((always_inline)) inline int quickNumber(const QChar* text, int& length)
{
    int end = 0;
    while (asciiClass(text[end]) & Digit)
        ++end;
    bool fraction = false;
    if (text[end].unicode() == '.') {
        if (asciiClass(text[end + 1]) & Digit) {
            end = end + 2;
            while (asciiClass(text[end]) & Digit)
                ++end;
            fraction = true;
        } else if (text[end + 1].isNull()) {
            return 0;
        }
    }
    if (end == 0) {
        // A "." that starts no number.
        length = 1;
        return '.';
    }
    const QChar* unit = text + end;
    if (unit->unicode() == '%') {
        length = end + 1;
        return CSSToken::PERCENTAGE;
    }
    if (startsName(unit)) {
        // A unit that starts with "n" may make an an+b form.
        if ((unit->unicode() | 0x20) == 'n')
            return 0;
        const int unitEnd = nameEnd(unit, unit->unicode() == '-' ? 2 : 1);
        if (!stopsHere(unit[unitEnd]))
            return 0;
        length = end + unitEnd;
        return unitToken(unit, unitEnd);
    }
    if (!stopsHere(unit[0]) || (unit->unicode() == '-' && !stopsHere(unit[1])))
        return 0;
    length = end;
    return fraction ? CSSToken::FLOAT_NUMBER : CSSToken::INTEGER;
}

// "#" and a run of name characters: a colour in a declaration block where it is one, else a name.
int quickHash(const QChar* text, bool inBlock, int& length)
{
    const int end = nameEnd(text, 1);
    if (!stopsHere(text[end]))
        return 0;
    const QChar* run = text + 1;
    const int runLength = end - 1;
    const bool name = runLength > 0 && startsName(run);
    int hashLength = 0;
    if (inBlock) {
        int hex = 0;
        while (hex < runLength && hex < 6 && (asciiClass(run[hex]) & HexDigit))
            ++hex;
        hashLength = hex == 6 ? 7 : hex >= 3 ? 4 : 0;
    }
    const int nameLength = name ? end : 0;
    if (!hashLength && !nameLength)
        return 0;
    // The colour wins a tie, as it does in the automaton.
    if (hashLength >= nameLength) {
        length = hashLength;
        return CSSToken::HASH;
    }
    length = nameLength;
    return CSSToken::HASH_IDENT;
}

// A string without escapes or line breaks, quotes included.
int quickString(const QChar* text, int& length)
{
    const ushort quote = text[0].unicode();
    int end = 1;
    for (;;) {
        const ushort c = text[end].unicode();
        if (c == quote)
            break;
        if (!c || c == '\\' || c == '\n' || c == '\r' || c == '\f')
            return 0;
        ++end;
    }
    length = end + 1;
    return CSSToken::STRING;
}

// "!important" in any case, with white space but no comment after the "!".
int quickImportant(const QChar* text, int& length)
{
    int at = 1;
    while (isWhiteSpace(text[at].unicode()))
        ++at;
    static const char word[] = "important";
    for (int i = 0; i < 9; ++i) {
        const ushort c = text[at + i].unicode();
        if (c >= 0x80 || (c | 0x20) != word[i])
            return 0;
    }
    length = at + 9;
    return CSSToken::IMPORTANT_SYM;
}

// The token at `text` and its length in `length`; 0 when the automaton must read it. `singleCharacters` is
// the automaton's table of the units that are a token alone in `condition`.
inline int quickToken(
    const QChar* text, CSSScanner::StartCondition condition, const bool* singleCharacters, int& length)
{
    const ushort c = text[0].unicode();
    if (c < 128 && singleCharacters[c]) {
        length = 1;
        return c;
    }
    if (isWhiteSpace(c)) {
        int end = 1;
        while (isWhiteSpace(text[end].unicode()))
            ++end;
        // At the end of the input the automaton decides.
        if (text[end].isNull())
            return 0;
        length = end;
        return CSSToken::WHITESPACE;
    }
    if (condition == CSSScanner::MediaQuery)
        return 0;
    if (startsName(text))
        return quickName(text, length);
    if ((asciiClass(text[0]) & Digit) || c == '.')
        return quickNumber(text, length);
    if (c == '#')
        return quickHash(text, condition == CSSScanner::Block, length);
    if (c == '!')
        return quickImportant(text, length);
    if (c == '"' || c == '\'')
        return quickString(text, length);
    return 0;
}

bool isHexDigit(ushort c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(ushort c)
{
    if (c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

bool isQuote(ushort c)
{
    return c == '"' || c == '\'';
}

// Resolves the escapes of text[0, length) in place and answers the new length.
int resolveEscapes(QChar* text, int length, bool inString)
{
    // Most tokens hold no escape: nothing moves before the first backslash.
    int i = 0;
    while (i < length && text[i].unicode() != '\\')
        ++i;
    int out = i;
    while (i < length) {
        const ushort c = text[i].unicode();
        if (c != '\\' || i + 1 >= length) {
            text[out++] = text[i++];
            continue;
        }
        ++i;
        const ushort next = text[i].unicode();
        if (isHexDigit(next)) {
            unsigned codePoint = 0;
            for (int digits = 0; digits < 6 && i < length && isHexDigit(text[i].unicode()); ++digits, ++i)
                codePoint = codePoint * 16 + hexValue(text[i].unicode());
            if (i < length && isWhiteSpace(text[i].unicode()))
                ++i;
            text[out++] = QChar(codePoint > 0xFFFF ? 0xFFFD : ushort(codePoint));
        } else if (inString && (next == '\n' || next == '\f' || next == '\r')) {
            ++i;
            if (next == '\r' && i < length && text[i].unicode() == '\n')
                ++i;
        } else {
            text[out++] = text[i++];
        }
    }
    return out;
}

// Length of the unit suffix that the numeric tokens carry after their number.
int unitLength(int token)
{
    using namespace CSSToken;
    switch (token) {
    case PERCENTAGE:
    case S_TIME:
        return 1;
    case EMS:
    case EXS:
    case CHS:
    case PX_LENGTH:
    case CM_LENGTH:
    case MM_LENGTH:
    case IN_LENGTH:
    case PT_LENGTH:
    case PC_LENGTH:
    case MS_TIME:
    case HZ_FREQ:
        return 2;
    case REMS:
    case DEG_ANGLE:
    case RAD_ANGLE:
    case KHZ_FREQ:
    case DPI_RESOLUTION:
        return 3;
    case GRAD_ANGLE:
    case DPCM_RESOLUTION:
        return 4;
    case QUIRKY_EMS:
        return 5;
    default:
        return 0;
    }
}

// The value of the digits and at most one "." of a numeric token. Most numbers of a sheet have few
// digits: their digits as an integer and the power of ten they are divided by are both exact
// doubles, so the one division is rounded once, as the full conversion rounds.
double numberValue(const QChar* text, int length)
{
    static const double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
        1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr quint64 exactLimit = quint64(1) << 53;
    quint64 digits = 0;
    int fractionDigits = -1;
    for (int i = 0; i < length; ++i) {
        const ushort c = text[i].unicode();
        if (c == '.' && fractionDigits < 0) {
            fractionDigits = 0;
            continue;
        }
        if (c < '0' || c > '9' || digits >= exactLimit / 10)
            return QString::fromRawData(text, length).toDouble();
        digits = digits * 10 + (c - '0');
        if (fractionDigits >= 0)
            ++fractionDigits;
    }
    if (fractionDigits > 22)
        return QString::fromRawData(text, length).toDouble();
    return fractionDigits > 0 ? double(digits) / powersOfTen[fractionDigits] : double(digits);
}

bool isNumericToken(int token)
{
    return (token >= CSSToken::QUIRKY_EMS && token <= CSSToken::DPCM_RESOLUTION)
        || (token >= CSSToken::PERCENTAGE && token <= CSSToken::INTEGER);
}

bool isTextToken(int token)
{
    using namespace CSSToken;
    switch (token) {
    case STRING:
    case IDENT:
    case NTH:
    case HASH_IDENT:
    case HASH:
    case DIMENSION:
    case URI:
    case FUNCTION:
    case NEGATION_FUNCTION:
    case UNICODE_RANGE:
        return true;
    default:
        return false;
    }
}

#endif // ORVEL_CSS_AUTOMATON_BUILDER

} // namespace

#ifndef ORVEL_CSS_AUTOMATON_BUILDER
CSSScanner::CSSScanner() = default;

CSSScanner::~CSSScanner()
{
    delete[] reinterpret_cast<char16_t*>(m_buffer);
}

void CSSScanner::setInput(const char* prefix, const DOMString& text, const char* suffix)
{
    delete[] reinterpret_cast<char16_t*>(m_buffer);
    const int prefixLength = prefix ? int(std::strlen(prefix)) : 0;
    const int suffixLength = suffix ? int(std::strlen(suffix)) : 0;
    const int textLength = int(text.length());
    m_bufferLength = prefixLength + textLength + suffixLength;
    // Every unit is written below: a QChar array would first zero the whole sheet.
    m_buffer = reinterpret_cast<QChar*>(new char16_t[m_bufferLength + 8]);

    QChar* p = m_buffer;
    for (int i = 0; i < prefixLength; ++i)
        *p++ = QLatin1Char(prefix[i]);
    if (textLength)
        std::memcpy(static_cast<void*>(p), text.unicode(), textLength * sizeof(QChar));
    p += textLength;
    for (int i = 0; i < suffixLength; ++i)
        *p++ = QLatin1Char(suffix[i]);
    for (int i = 0; i < 8; ++i)
        *p++ = QChar(0);

    // Looked up once a run rather than a token: the automaton is made on first use.
    m_singleCharacters = automaton().singleCharacters();
    m_tokenStart = 0;
    m_position = 0;
    m_tokenLength = 0;
    m_lastToken = -1;
    m_braceDepth = 0;
    m_lastAcceptingRule = -1;
    m_lastAcceptingPosition = 0;
}

int CSSScanner::readLoneToken(const DOMString& text, QChar* buffer, CSSTokenValue* value)
{
    const QChar* characters = text.unicode();
    int begin = 0;
    int end = int(text.length());
    while (begin < end && isWhiteSpace(characters[begin].unicode()))
        ++begin;
    while (end > begin && isWhiteSpace(characters[end - 1].unicode()))
        --end;
    const int length = end - begin;
    if (!length || length > loneTokenBuffer - 9)
        return CSSToken::END;
    // The token stops at the block's "}" the value is wrapped in; a token that takes the whole text
    // stops there for the automaton too. Eight zero units end the text, as they end the scanner's.
    std::memcpy(static_cast<void*>(buffer), characters + begin, length * sizeof(QChar));
    buffer[length] = QLatin1Char('}');
    for (int i = length + 1; i <= length + 8; ++i)
        buffer[i] = QChar(0);
    int tokenLength = 0;
    const int token = quickToken(buffer, Block, automaton().singleCharacters()[Block], tokenLength);
    // A string keeps its quotes here and "!important" is no value: both are left to the scanner.
    if (token < 128 || tokenLength != length || token == CSSToken::STRING || token == CSSToken::IMPORTANT_SYM)
        return CSSToken::END;
    if (isNumericToken(token)) {
        const double number = numberValue(buffer, length - unitLength(token));
        value->number = number > 2147483647.0 ? 2147483647.0 : number;
    } else if (token == CSSToken::HASH || token == CSSToken::HASH_IDENT) {
        value->text.characters = buffer + 1;
        value->text.length = length - 1;
    } else {
        value->text.characters = buffer;
        value->text.length = length;
    }
    return token;
}

// One raw token: its code, with its text at m_tokenStart for m_tokenLength code units.
// Inlined into nextToken(), its only caller: the call and return cost about a tenth of a token's reading.
__attribute__((always_inline)) inline int CSSScanner::scanToken()
{
    if (!m_buffer)
        return CSSToken::END;
    for (;;) {
        m_tokenLength = 0;
        m_tokenStart = m_position;
        QChar* text = m_buffer + m_position;
        if (text->isNull())
            return CSSToken::END;
        if (!m_automatonOnly) {
            int length = 0;
            const int token = quickToken(text, m_startCondition, m_singleCharacters[m_startCondition], length);
            if (token) {
                endToken(length);
                m_tokenIsPlain = true;
                return token < 128 ? singleCharacter(ushort(token)) : token;
            }
        }
        m_tokenIsPlain = false;
        const int token = scanWithAutomaton();
        if (token != Comment)
            return token;
    }
}

// Ends the current token after `length` code units. The unit after it stays as it is: every reader of a
// token's text goes by its length, and the tokens read ahead of the grammar lie side by side.
void CSSScanner::endToken(int length)
{
    m_position += length;
    m_tokenLength = length;
}

// A single character as a token, with the start condition it leads to.
int CSSScanner::singleCharacter(ushort c)
{
    if (c == '{' && m_startCondition == Initial)
        m_startCondition = Block;
    else if (c == '{' && m_startCondition == MediaQuery)
        m_startCondition = Initial;
    else if (c == '}' && m_startCondition == Block)
        m_startCondition = Initial;
    else if (c == ';' && m_startCondition == MediaQuery)
        m_startCondition = Initial;
    return c;
}

// The token at the position by the automaton's longest match, or Comment for one that is skipped.
int CSSScanner::scanWithAutomaton()
{
    const Automaton& dfa = automaton();
    const Automaton::Match match = dfa.longestMatch(m_buffer + m_position, m_startCondition);
    m_lastAcceptingRule = match.rule;
    m_lastAcceptingPosition = m_position + match.length;

    // The input ended inside an open match. A token that is complete right at the end is still
    // delivered, so that a sheet without a trailing blank keeps its last word; an unterminated
    // string, comment, url( or escape runs to the end and is dropped. Either way every later call
    // reports the end.
    if (match.readEnd) {
        int end = m_position;
        while (!m_buffer[end].isNull())
            ++end;
        if (match.rule < 0 || m_lastAcceptingPosition != end) {
            m_position = end;
            m_tokenStart = end;
            return CSSToken::END;
        }
    }
    if (match.rule < 0)
        qFatal("fatal flex scanner internal error--no action found");

    endToken(match.length);

    const int token = dfa.ruleToken(match.rule);
    switch (token) {
    case SingleCharacter:
        return singleCharacter(m_buffer[m_tokenStart].unicode());
    case CSSToken::IMPORT_SYM:
    case CSSToken::MEDIA_SYM:
    case CSSToken::MEDIAQUERY_ENTRY_SYM:
        m_startCondition = MediaQuery;
        return token;
    default:
        return token;
    }
}

// Cleans the token text in place (drops the quotes, "#", "url(" and ")", resolves escapes) and
// answers the new length.
int CSSScanner::cleanTokenText(int token)
{
    QChar* text = m_buffer + m_tokenStart;
    int length = m_tokenLength;
    switch (token) {
    case CSSToken::HASH_IDENT:
    case CSSToken::HASH:
        ++text;
        --length;
        break;
    case CSSToken::STRING:
        ++text;
        length -= 2;
        break;
    case CSSToken::URI:
        text += 4;
        length -= 5;
        while (length > 0 && isWhiteSpace(text->unicode())) {
            ++text;
            --length;
        }
        if (length > 0 && isQuote(text->unicode())) {
            ++text;
            --length;
        }
        while (length > 0 && isWhiteSpace(text[length - 1].unicode()))
            --length;
        if (length > 0 && isQuote(text[length - 1].unicode()))
            --length;
        break;
    default:
        break;
    }
    // The cleaned text moves to the token's start, so that its view begins where the token did.
    QChar* start = m_buffer + m_tokenStart;
    if (text != start)
        std::memmove(static_cast<void*>(start), text, length * sizeof(QChar));
    if (m_tokenIsPlain)
        return length;
    return resolveEscapes(start, length, token == CSSToken::STRING);
}

// Inlined into nextToken() and nextTokens(): a run read in one call saves most of a call a token.
__attribute__((always_inline)) inline int CSSScanner::readToken(CSSTokenValue* value)
{
    int token = scanToken();

    if (token == CSSToken::END) {
        // Close every block still open before the grammar sees the end.
        if (m_braceDepth > 0) {
            --m_braceDepth;
            token = '}';
        }
    } else if (token == '{') {
        ++m_braceDepth;
    } else if (token == '}') {
        if (m_braceDepth > 0)
            --m_braceDepth;
    } else if (isTextToken(token) && value) {
        value->text.characters = m_buffer + m_tokenStart;
        // A name, function or dimension read by hand is its own clean text.
        const bool clean = m_tokenIsPlain
            && (token == CSSToken::IDENT || token == CSSToken::FUNCTION || token == CSSToken::DIMENSION);
        value->text.length = clean ? m_tokenLength : cleanTokenText(token);
    } else if (isNumericToken(token) && value) {
        const int numberLength = m_tokenLength - unitLength(token);
        const double number = numberValue(m_buffer + m_tokenStart, numberLength);
        // Overflowing digit runs come back as infinity.
        value->number = number > 2147483647.0 ? 2147483647.0 : number;
    }
    m_lastToken = token;
    return token;
}

int CSSScanner::nextToken(CSSTokenValue* value)
{
    return readToken(value);
}

int CSSScanner::nextTokens(CSSScannedToken* tokens, int count)
{
    int i = 0;
    while (i < count) {
        if (m_buffer && !m_automatonOnly) {
            i += readPlainTokens(tokens + i, count - i);
            if (i == count)
                break;
        }
        CSSTokenValue value;
        const int code = readToken(&value);
        tokens[i++] = CSSScannedToken {code, value.text.characters, value.text.length, value.number};
        if (code == CSSToken::END)
            return i;
    }
    return count;
}

// The single characters, white space, names, numbers, hashes, strings and "!important" that make most of a
// sheet, read as readToken() reads them, with the position, start condition and brace depth in locals:
// stored through `tokens`, the members would have to go back to memory after every token. Stops before the
// first token of any other kind, or the end of the input, which readToken() then reads.
int CSSScanner::readPlainTokens(CSSScannedToken* tokens, int count)
{
    using namespace CSSToken;
    QChar* const buffer = m_buffer;
    int position = m_position;
    StartCondition condition = m_startCondition;
    const bool* singles = m_singleCharacters[condition];
    int braceDepth = m_braceDepth;
    int code = m_lastToken;
    int length = m_tokenLength;
    int i = 0;
    for (; i < count; ++i) {
        QChar* text = buffer + position;
        const ushort c = text->unicode();
        const QChar* characters = nullptr;
        int textLength = 0;
        double number = 0;
        if (c < 128 && singles[c]) {
            code = c;
            length = 1;
            if (c == '{') {
                ++braceDepth;
                if (condition != Block)
                    condition = condition == Initial ? Block : Initial;
            } else if (c == '}') {
                if (braceDepth > 0)
                    --braceDepth;
                if (condition == Block)
                    condition = Initial;
            } else if (c == ';' && condition == MediaQuery) {
                condition = Initial;
            }
            singles = m_singleCharacters[condition];
        } else if (isWhiteSpace(c)) {
            int end = 1;
            while (isWhiteSpace(text[end].unicode()))
                ++end;
            if (text[end].isNull())
                break;
            code = WHITESPACE;
            length = end;
        } else if (condition == MediaQuery) {
            break;
        } else if (startsName(text)) {
            int nameLength = 0;
            const int name = quickName(text, nameLength);
            if (!name)
                break;
            code = name;
            length = nameLength;
            characters = text;
            textLength = nameLength;
        } else if ((asciiClass(text[0]) & Digit) || c == '.') {
            int numberLength = 0;
            const int numeric = quickNumber(text, numberLength);
            if (!numeric)
                break;
            code = numeric;
            length = numberLength;
            if (numeric == DIMENSION) {
                characters = text;
                textLength = numberLength;
            } else if (numeric != '.') {
                number = numberValue(text, numberLength - unitLength(numeric));
                // Overflowing digit runs come back as infinity.
                number = number > 2147483647.0 ? 2147483647.0 : number;
            }
        } else if (c == '#' || c == '"' || c == '\'') {
            int quotedLength = 0;
            const int quoted
                = c == '#' ? quickHash(text, condition == Block, quotedLength) : quickString(text, quotedLength);
            if (!quoted)
                break;
            code = quoted;
            length = quotedLength;
            // Cleaned as cleanTokenText() cleans a token without escapes: the text without its "#" or quotes
            // moves to the token's start.
            textLength = quoted == STRING ? quotedLength - 2 : quotedLength - 1;
            std::memmove(static_cast<void*>(text), text + 1, textLength * sizeof(QChar));
            characters = text;
        } else if (c == '!') {
            int importantLength = 0;
            if (!quickImportant(text, importantLength))
                break;
            code = IMPORTANT_SYM;
            length = importantLength;
        } else {
            break;
        }
        tokens[i] = CSSScannedToken {code, characters, textLength, number};
        position += length;
    }
    if (i) {
        m_position = position;
        m_tokenStart = position - length;
        m_tokenLength = length;
        m_tokenIsPlain = true;
        m_lastToken = code;
        m_startCondition = condition;
        m_braceDepth = braceDepth;
    }
    return i;
}

#endif // ORVEL_CSS_AUTOMATON_BUILDER

} // namespace DOM

#ifdef ORVEL_CSS_AUTOMATON_BUILDER
// Writes the tables to the file named first.
int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out)
        return 1;
    DOM::automaton().writeTables(out);
    return std::fclose(out) == 0 ? 0 : 1;
}
#endif
