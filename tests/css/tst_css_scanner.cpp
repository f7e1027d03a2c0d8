/*
 * Drives CSSScanner over short texts, turns each token it returns into a word such as IDENT(a) or
 * '{', and compares the joined words with an expected line. Table-driven tests cover the token
 * patterns, the start conditions and the end of the input, where blocks still open get closing
 * braces the text never had. Further tests set two ways of reading against each other: runs of
 * tokens against single ones, and the hand-written reading against the automaton. These
 * cross-checks also take pseudo-random texts from fixed seeds and the style sheets installed on
 * the machine. A scanner needs setInput before it has tokens to give, and it carries its start
 * condition from one input to the next.
 */
#include "css/css_scanner.h"

#include "tests/common/installed_sheets.h"
#include <QtTest>

#include <cstring>

using namespace DOM;

namespace {

// Maps a token code to its name by its distance from WHITESPACE, so the table must list the names
// in the order of the CSSToken values, without gaps. A code added in the middle of that
// enumeration needs its name at the same place here, or each later token prints under a wrong
// name.
const char* tokenName(int code)
{
    static const char* const names[] = {"WHITESPACE", "CDO_CDC", "INCLUDES", "DASHMATCH", "PREFIXMATCH", "SUFFIXMATCH",
        "SUBSTRINGMATCH", "STRING", "IDENT", "NTH", "HASH_IDENT", "HASH", "IMPORT_SYM", "PAGE_SYM", "MEDIA_SYM",
        "FONT_FACE_SYM", "CHARSET_SYM", "NAMESPACE_SYM", "RULE_ENTRY_SYM", "DECLS_ENTRY_SYM", "VALUE_ENTRY_SYM",
        "MEDIAQUERY_ENTRY_SYM", "SELECTORS_ENTRY_SYM", "IMPORTANT_SYM", "ONLY_KEYWORD", "NOT_KEYWORD", "AND_KEYWORD",
        "QUIRKY_EMS", "EMS", "EXS", "CHS", "REMS", "PX_LENGTH", "CM_LENGTH", "MM_LENGTH", "IN_LENGTH", "PT_LENGTH",
        "PC_LENGTH", "DEG_ANGLE", "RAD_ANGLE", "GRAD_ANGLE", "MS_TIME", "S_TIME", "HZ_FREQ", "KHZ_FREQ",
        "DPI_RESOLUTION", "DPCM_RESOLUTION", "DIMENSION", "PERCENTAGE", "FLOAT_NUMBER", "INTEGER", "URI", "FUNCTION",
        "NEGATION_FUNCTION", "UNICODE_RANGE"};
    // Single characters come back as their own code and lie outside this range; for them the
    // result is null, which describe() takes as the sign to print the character itself.
    if (code >= CSSToken::WHITESPACE && code <= CSSToken::UNICODE_RANGE)
        return names[code - CSSToken::WHITESPACE];
    return nullptr;
}

// Codes whose value.text is part of the comparison. DIMENSION belongs here and not in hasNumber():
// its text holds number and unit together, as in DIMENSION(5pxx).
bool hasText(int code)
{
    using namespace CSSToken;
    return code == STRING || code == IDENT || code == NTH || code == HASH_IDENT || code == HASH || code == DIMENSION
        || code == URI || code == FUNCTION || code == NEGATION_FUNCTION || code == UNICODE_RANGE;
}

bool hasNumber(int code)
{
    using namespace CSSToken;
    // Relies on the order of the codes: the units run from QUIRKY_EMS to DPCM_RESOLUTION,
    // DIMENSION follows and is left out, then come PERCENTAGE, FLOAT_NUMBER and INTEGER.
    return (code >= QUIRKY_EMS && code <= DPCM_RESOLUTION) || (code >= PERCENTAGE && code <= INTEGER);
}

// One token as "NAME", "NAME(text)", "NAME(number)" or 'c' for a single character; white space is "_".
QString describe(int code, const CSSTokenValue& value)
{
    // Must come before the name lookup, which would otherwise print WHITESPACE in full.
    if (code == CSSToken::WHITESPACE)
        return QStringLiteral("_");
    if (const char* name = tokenName(code)) {
        // Both arguments are filled in by one call, so a percent sign followed by a digit in the
        // token's text is not taken for another placeholder.
        if (hasText(code))
            return QStringLiteral("%1(%2)").arg(QLatin1String(name), value.text.toQString());
        // Twelve significant digits print the clamp value 2147483647 in full, without an exponent.
        // Differences further back stay invisible here, which is why
        // numbersMatchTheFullConversion() compares bits instead.
        if (hasNumber(code))
            return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(value.number, 0, 'g', 12);
        return QLatin1String(name);
    }
    // Control characters appear as their decimal code, so a vertical tab is '\11' in the expected
    // lines, not an octal or hexadecimal form.
    if (code < 32)
        return QStringLiteral("'\\%1'").arg(code);
    return QStringLiteral("'%1'").arg(QChar(code));
}

// Every token up to and including the end, space-separated.
QString scanAll(CSSScanner& scanner, int limit = 1000)
{
    // The limit guards against a scanner that never reports its end: the loop then stops after
    // 1000 tokens without adding END, and the comparison fails instead of hanging.
    QStringList tokens;
    for (int i = 0; i < limit; ++i) {
        CSSTokenValue value;
        const int code = scanner.nextToken(&value);
        if (!code) {
            tokens << QStringLiteral("END");
            break;
        }
        // The token is turned into a string of its own right away, before the scanner is asked for
        // the next one.
        tokens << describe(code, value);
    }
    return tokens.join(QLatin1Char(' '));
}

// Scans one text with a fresh scanner, so each row starts in the initial condition. The prefix and
// suffix are read as if they stood directly before and after the text; null stands for none.
QString scan(const QString& text, const char* prefix = nullptr, const char* suffix = nullptr)
{
    CSSScanner scanner;
    scanner.setInput(prefix, DOMString(text), suffix);
    return scanAll(scanner);
}

} // namespace

// Qt Test runs the private slots as test functions in the order declared here. A slot whose name
// ends in _data only fills the table for the slot of the same name without that ending, so the two
// names must change together.
class CSSScannerTest : public QObject {
    Q_OBJECT
private slots:
    void tokens_data();
    void tokens();
    void startConditions_data();
    void startConditions();
    void endOfInput_data();
    void endOfInput();
    void endIsReportedForever();
    void fragmentAffixes();
    void textViewsStayValid();
    void runsAgreeWithSingleTokens_data();
    void runsAgreeWithSingleTokens();
    void startConditionSurvivesNewInput();
    void scannersAreIndependent();
    void arbitraryInputTerminates();
    void numbersMatchTheFullConversion_data();
    void numbersMatchTheFullConversion();
    void quickReadingAgreesWithAutomaton_data();
    void quickReadingAgreesWithAutomaton();
    void quickReadingAgreesOnArbitraryInput();
    void quickReadingAgreesOnInstalledSheets();
};

// The expected lines leave out the final END, which tokens() adds. Most inputs finish with a
// semicolon or another delimiter so that the token under test does not touch the end of the text,
// where other rules hold; endOfInput_data() covers those.
void CSSScannerTest::tokens_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Identifiers and escapes.
    QTest::newRow("hex escape swallows one blank") << "\\41 bc;"
                                                   << "IDENT(Abc) ';'";
    QTest::newRow("escaped colon") << "a\\:b;"
                                   << "IDENT(a:b) ';'";
    // Six digits, 000041, give the letter A; the seventh is an ordinary character of the name,
    // hence A1.
    QTest::newRow("six hex digits at most") << "\\0000411;"
                                            << "IDENT(A1) ';'";
    // The text is made of 16-bit units, and a code point that does not fit one is expected as the
    // replacement character U+FFFD.
    QTest::newRow("code point above U+FFFF") << "\\10FFFF;" << QStringLiteral("IDENT(\uFFFD) ';'");
    QTest::newRow("escaped blank") << "a\\ b;"
                                   << "IDENT(a b) ';'";
    QTest::newRow("non-ASCII names") << QStringLiteral("\u00e9t\u6f22 x")
                                     << QStringLiteral("IDENT(\u00e9t\u6f22) _ IDENT(x)");
    // A name may begin with one dash followed by a letter. In --x the first dash therefore stands
    // alone and the name starts at the second.
    QTest::newRow("leading dash") << "-foo --x;"
                                  << "IDENT(-foo) _ '-' IDENT(-x) ';'";
    QTest::newRow("underscore start") << "_a1;"
                                      << "IDENT(_a1) ';'";
    QTest::newRow("vertical tab is no white space") << "a\vb;"
                                                    << "IDENT(a) '\\11' IDENT(b) ';'";
    // A comment yields no token at all, not even white space, yet it still separates: a and b
    // remain two names. The star and slash with a blank between them do not close it.
    QTest::newRow("comment skipped") << "a/* x * / */b;"
                                     << "IDENT(a) IDENT(b) ';'";
    // The comment must close at the first star directly followed by a slash, even when more stars
    // stand before it; a pattern that reads too far would swallow b.
    QTest::newRow("comment with stars") << "a/***/b/**x**/c;"
                                        << "IDENT(a) IDENT(b) IDENT(c) ';'";
    QTest::newRow("white space run") << "a \t\r\n\f b;"
                                     << "IDENT(a) _ IDENT(b) ';'";

    // Strings.
    QTest::newRow("double quoted") << "\"a'b\";"
                                   << "STRING(a'b) ';'";
    QTest::newRow("escaped quote") << "'a\\'b';"
                                   << "STRING(a'b) ';'";
    QTest::newRow("continued line LF") << "\"a\\\nb\";"
                                       << "STRING(ab) ';'";
    // CR and LF after the backslash count as one line break. If only the CR were dropped, the LF
    // left behind would break the string.
    QTest::newRow("continued line CRLF") << "'a\\\r\nb';"
                                         << "STRING(ab) ';'";
    QTest::newRow("continued line FF") << "'a\\\fb';"
                                       << "STRING(ab) ';'";
    // The blank after \41 ends the escape and is swallowed with it, so the result is AB and not A
    // B.
    QTest::newRow("hex escape in string") << "'\\41 \\42';"
                                          << "STRING(AB) ';'";
    // With no string to match, the quote becomes a single character and scanning goes on right
    // behind it. The last quote-less part is then read as ordinary names, with the line break as
    // white space.
    QTest::newRow("raw line break breaks the string") << "'a\nb;"
                                                      << "''' IDENT(a) _ IDENT(b) ';'";
    QTest::newRow("empty string") << "'';"
                                  << "STRING() ';'";

    // Attribute operators and markers.
    QTest::newRow("match operators") << "~= |= ^= $= *=;"
                                     << "INCLUDES _ DASHMATCH _ PREFIXMATCH _ SUFFIXMATCH _ SUBSTRINGMATCH ';'";
    QTest::newRow("html comment markers") << "<!-- -->;"
                                          << "CDO_CDC _ CDO_CDC ';'";

    // nth arguments.
    QTest::newRow("nth with blanks") << "2n + 1)"
                                     << "NTH(2n + 1) ')'";
    QTest::newRow("nth forms") << "2n+1 -n+3 +n+1 2n 2N-1)"
                               << "NTH(2n+1) _ NTH(-n+3) _ NTH(+n+1) _ NTH(2n) _ NTH(2N-1) ')'";
    // Without digits or a sign with digits behind it, n is an ordinary name; it takes something
    // like 2n or -n+3 to make an NTH token.
    QTest::newRow("bare n is an identifier") << "n -n)"
                                             << "IDENT(n) _ IDENT(-n) ')'";
    // The longest complete form wins: 2n+ would need a digit, so the token ends after 2n and the
    // plus is read again as a character.
    QTest::newRow("nth without digits after sign") << "2n+)"
                                                   << "NTH(2n) '+' ')'";

    // At-keywords.
    QTest::newRow("at-keywords any case")
        << "@Import;@PAGE @font-face @charset @namespace{"
        << "IMPORT_SYM ';' PAGE_SYM _ FONT_FACE_SYM _ CHARSET_SYM _ NAMESPACE_SYM '{' '}'";
    QTest::newRow("entry keywords")
        << "@-orvel-rule @-orvel-decls @-orvel-value @-orvel-selectors{"
        << "RULE_ENTRY_SYM _ DECLS_ENTRY_SYM _ VALUE_ENTRY_SYM _ SELECTORS_ENTRY_SYM '{' '}'";
    // At-keywords match as prefixes: @mediascreen is @media followed by the name screen, with no
    // white space token between them.
    QTest::newRow("no word boundary") << "@mediascreen{"
                                      << "MEDIA_SYM IDENT(screen) '{' '}'";
    QTest::newRow("unknown at-keyword") << "@foo;"
                                        << "'@' IDENT(foo) ';'";
    QTest::newRow("important") << "! important;"
                               << "IMPORTANT_SYM ';'";
    QTest::newRow("important any case") << "!IMPORTANT;"
                                        << "IMPORTANT_SYM ';'";
    // Comments and white space may stand between the exclamation mark and the word, in any mix,
    // and the whole is still one token.
    QTest::newRow("comment inside important") << "!/**/important;"
                                              << "IMPORTANT_SYM ';'";
    QTest::newRow("comments and space inside important") << "! /* a */ /**/\nimportant;"
                                                         << "IMPORTANT_SYM ';'";
    // Anything else in between undoes the match. The exclamation mark is then given as a
    // character, and the comment behind it is skipped as usual.
    QTest::newRow("a word inside important") << "!/**/x important;"
                                             << "'!' IDENT(x) _ IDENT(important) ';'";

    // Numbers.
    QTest::newRow("units any case") << "12PX 1Em 2ex 3ch 4rem;"
                                    << "PX_LENGTH(12) _ EMS(1) _ EXS(2) _ CHS(3) _ REMS(4) ';'";
    QTest::newRow("lengths") << "1cm 2mm 3in 4pt 5pc;"
                             << "CM_LENGTH(1) _ MM_LENGTH(2) _ IN_LENGTH(3) _ PT_LENGTH(4) _ PC_LENGTH(5) ';'";
    QTest::newRow("angles times frequencies")
        << "1deg 2rad 3grad 4ms 5s 6Hz 7kHz;"
        << "DEG_ANGLE(1) _ RAD_ANGLE(2) _ GRAD_ANGLE(3) _ MS_TIME(4) _ S_TIME(5) _ "
           "HZ_FREQ(6) _ KHZ_FREQ(7) ';'";
    QTest::newRow("quirky em") << "1.5__qem;"
                               << "QUIRKY_EMS(1.5) ';'";
    // The point may lead the number, but a percentage keeps its written value: .5% is 0.5 and not
    // 0.005.
    QTest::newRow("fractions") << "1.5em .5% 0.25 .75;"
                               << "EMS(1.5) _ PERCENTAGE(0.5) _ FLOAT_NUMBER(0.25) _ FLOAT_NUMBER(0.75) ';'";
    // A sign is a token of its own and the number behind it is positive, so negating is left to
    // whoever reads the tokens.
    QTest::newRow("no sign on numbers") << "-5 +5;"
                                        << "'-' INTEGER(5) _ '+' INTEGER(5) ';'";
    // There is no exponent form: in 1e3 the part e3 is taken as an unknown unit. The result is a
    // DIMENSION with the text 1e3, not the number 1000.
    QTest::newRow("no exponent") << "1e3 1turn;"
                                 << "DIMENSION(1e3) _ DIMENSION(1turn) ';'";
    // A known unit counts only if the name ends there. With one more letter or a dash the longer
    // match wins and the unit is unknown.
    QTest::newRow("unit with more letters") << "5pxx 5px-;"
                                            << "DIMENSION(5pxx) _ DIMENSION(5px-) ';'";
    // The resolution units are known only inside a media query; startConditions_data() has the row
    // where 3dpi gives DPI_RESOLUTION and turns back into a DIMENSION after the brace.
    QTest::newRow("resolution outside media query") << "3dpi 2dpcm;"
                                                    << "DIMENSION(3dpi) _ DIMENSION(2dpcm) ';'";
    // Values above 2147483647, the largest 32-bit signed integer, are cut down to it. The next
    // rows ask the same of fractions with a unit.
    QTest::newRow("integer clamped") << "12345678901;"
                                     << "INTEGER(2147483647) ';'";
    QTest::newRow("float clamped") << "99999999999.5px;"
                                   << "PX_LENGTH(2147483647) ';'";
    // Four hundred nines exceed the largest double, about 1.8e308, so the conversion overflows;
    // the result must still be the clamp value and not infinity or zero.
    QTest::newRow("digits beyond double range") << QString(400, QLatin1Char('9')) + ";"
                                                << "INTEGER(2147483647) ';'";
    // A point belongs to the number only with a digit behind it.
    QTest::newRow("trailing dot") << "5.;"
                                  << "INTEGER(5) '.' ';'";

    // URLs and functions.
    QTest::newRow("url quoted with blanks") << "url( 'a b' );"
                                            << "URI(a b) ';'";
    // An unquoted address may not contain a blank. The longest match left is the function opener,
    // whose text includes the parenthesis, and the rest is read as ordinary tokens.
    QTest::newRow("url with blank is a function") << "url(a b);"
                                                  << "FUNCTION(url() IDENT(a) _ IDENT(b) ')' ';'";
    QTest::newRow("url plain") << "URL(x.png?a=1&b=2);"
                               << "URI(x.png?a=1&b=2) ';'";
    QTest::newRow("url quoted paren") << "url(\"a)b\");"
                                      << "URI(a)b) ';'";
    // An escaped parenthesis does not close the address, and the backslash is gone from the text.
    QTest::newRow("url escaped paren") << "url(a\\)b);"
                                       << "URI(a)b) ';'";
    QTest::newRow("url empty") << "url();"
                               << "URI() ';'";
    QTest::newRow("function") << "rgb(1);"
                              << "FUNCTION(rgb() INTEGER(1) ')' ';'";
    // The name must be exactly not, in any case, directly before the parenthesis; nota( is a plain
    // function. The text keeps the case it was written in.
    QTest::newRow("negation") << "not(.a) NOT(b) nota(c);"
                              << "NEGATION_FUNCTION(not() '.' IDENT(a) ')' _ NEGATION_FUNCTION(NOT() IDENT(b) ')' _ "
                                 "FUNCTION(nota() IDENT(c) ')' ';'";

    // Unicode ranges.
    QTest::newRow("unicode ranges") << "U+0-7F u+4?"
                                       "? U+?;"
                                    << "UNICODE_RANGE(U+0-7F) _ UNICODE_RANGE(u+4?"
                                       "?) _ UNICODE_RANGE(U+?) ';'";
    QTest::newRow("unicode range of six at most") << "u+1234567;"
                                                  << "UNICODE_RANGE(u+123456) INTEGER(7) ';'";
    // Digits and wildcards share the six positions: five digits leave room for one question mark,
    // and the second becomes a character.
    QTest::newRow("wildcards fill six positions") << "u+12345??;"
                                                  << "UNICODE_RANGE(u+12345?) '?' ';'";
    // With neither a digit nor a wildcard behind the plus there is no range, and u is a plain name
    // again.
    QTest::newRow("u plus nothing") << "u+;"
                                    << "IDENT(u) '+' ';'";

    // Hashes outside blocks.
    QTest::newRow("hash in selector") << "p#123 #abc{"
                                      << "IDENT(p) '#' INTEGER(123) _ HASH_IDENT(abc) '{' '}'";
}

void CSSScannerTest::tokens()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(scan(input), expected + QStringLiteral(" END"));
}

// The same characters give different tokens depending on what came before: colours inside a block,
// media keywords and resolutions inside a media query. These rows walk across the borders between
// the conditions.
void CSSScannerTest::startConditions_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nested rule walk") << "@media screen { p { color: #fff } }"
                                      << "MEDIA_SYM _ IDENT(screen) _ '{' _ IDENT(p) _ '{' _ IDENT(color) ':' _ "
                                         "HASH(fff) _ '}' _ '}'";
    // Inside a block HASH takes three or six hexadecimal digits. In #12345 only 123 fits, and 45
    // is left over as an integer. In #abcd the name of four letters is longer than the colour abc,
    // so it wins as HASH_IDENT, while the equally long #abcdef goes to HASH.
    QTest::newRow("hash of three or six digits")
        << "x{x: #123; y: #12345; z: #abcd; w: #abcdef}"
        << "IDENT(x) '{' IDENT(x) ':' _ HASH(123) ';' _ IDENT(y) ':' _ HASH(123) "
           "INTEGER(45) ';' _ IDENT(z) ':' _ HASH_IDENT(abcd) ';' _ IDENT(w) "
           "':' _ HASH(abcdef) '}'";
    // The condition is a single state and not a stack: the first closing brace leaves the block
    // condition although one brace is still open, so the second #abc is read as a name. Only the
    // count of open braces nests.
    QTest::newRow("brace in block does not nest") << "x{ {#abc} #abc}"
                                                  << "IDENT(x) '{' _ '{' HASH(abc) '}' _ HASH_IDENT(abc) '}'";
    // The brace ends the media query, so the word only is a keyword before it and a plain name
    // behind it.
    QTest::newRow("media query keywords")
        << "@media only screen and (color), not print{only"
        << "MEDIA_SYM _ ONLY_KEYWORD _ IDENT(screen) _ AND_KEYWORD _ '(' IDENT(color) "
           "')' ',' _ NOT_KEYWORD _ IDENT(print) '{' IDENT(only) '}'";
    // A semicolon ends the media query as well; the word not directly after it is a name again.
    QTest::newRow("keywords any case")
        << "@media ONLY x AnD y NOT z;not"
        << "MEDIA_SYM _ ONLY_KEYWORD _ IDENT(x) _ AND_KEYWORD _ IDENT(y) _ NOT_KEYWORD _ IDENT(z) ';' IDENT(not)";
    QTest::newRow("keyword prefixes stay identifiers") << "@media onlyx andy;"
                                                       << "MEDIA_SYM _ IDENT(onlyx) _ IDENT(andy) ';'";
    QTest::newRow("resolutions in media query")
        << "@media (min-resolution: 3dpi) and (x: 2DPCM){3dpi"
        << "MEDIA_SYM _ '(' IDENT(min-resolution) ':' _ DPI_RESOLUTION(3) ')' _ "
           "AND_KEYWORD _ '(' IDENT(x) ':' _ DPCM_RESOLUTION(2) ')' '{' "
           "DIMENSION(3dpi) '}'";
    QTest::newRow("import ends at semicolon")
        << "@import url(x) print;#abc{#abc}"
        << "IMPORT_SYM _ URI(x) _ IDENT(print) ';' HASH_IDENT(abc) '{' HASH(abc) '}'";
    QTest::newRow("media query entry") << "@-orvel-mediaquery not screen} "
                                       << "MEDIAQUERY_ENTRY_SYM _ NOT_KEYWORD _ IDENT(screen) '}' _";
    // The three letters would be a colour inside a block. In a media query they are expected as a
    // name, just as outside any block.
    QTest::newRow("hash not recognised in media query") << "@media #abc{"
                                                        << "MEDIA_SYM _ HASH_IDENT(abc) '{' '}'";
}

void CSSScannerTest::startConditions()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(scan(input), expected + QStringLiteral(" END"));
}

// Here the expected lines include END, since how a text ends is the very thing tested: which last
// tokens are kept, which are dropped and which braces are added.
void CSSScannerTest::endOfInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // A token complete at the very end is kept and the open block closed.
    QTest::newRow("last word of a sheet") << "a { color: red"
                                          << "IDENT(a) _ '{' _ IDENT(color) ':' _ IDENT(red) '}' END";
    QTest::newRow("number at end") << "a{b:12"
                                   << "IDENT(a) '{' IDENT(b) ':' INTEGER(12) '}' END";
    QTest::newRow("white space at end") << "a "
                                        << "IDENT(a) _ END";
    QTest::newRow("hex escape complete at end") << "\\4"
                                                << "IDENT(\x04) END";
    // Unterminated constructs run to the end and are dropped.
    QTest::newRow("unterminated string") << "a { color: 'red"
                                         << "IDENT(a) _ '{' _ IDENT(color) ':' _ '}' END";
    QTest::newRow("unterminated double string") << "a{b:\"x\\\""
                                                << "IDENT(a) '{' IDENT(b) ':' '}' END";
    QTest::newRow("unterminated comment") << "a { color: red /* x"
                                          << "IDENT(a) _ '{' _ IDENT(color) ':' _ IDENT(red) _ '}' END";
    QTest::newRow("comment opener at end") << "a/*"
                                           << "IDENT(a) END";
    QTest::newRow("unterminated url") << "a{b:url(x"
                                      << "IDENT(a) '{' IDENT(b) ':' '}' END";
    QTest::newRow("unterminated quoted url") << "a{b:url( 'x' "
                                             << "IDENT(a) '{' IDENT(b) ':' '}' END";
    // The name goes too: c and the backslash are one unfinished token, so nothing of it is given.
    QTest::newRow("escape at end") << "a{b:c\\"
                                   << "IDENT(a) '{' IDENT(b) ':' '}' END";
    // With nothing before it, the backslash is not an unfinished name and comes back as a
    // character.
    QTest::newRow("lone backslash at end is a character") << "\\"
                                                          << "'\\' END";
    QTest::newRow("string escape at end") << "'a\\"
                                          << "END";
    // Compare u+; in tokens_data(), which falls back to a name and a plus. At the very end the
    // range could still go on, so it counts as unfinished and is dropped.
    QTest::newRow("incomplete unicode range") << "u+"
                                              << "END";
    QTest::newRow("incomplete important") << "a{b:c ! imp"
                                          << "IDENT(a) '{' IDENT(b) ':' IDENT(c) _ '}' END";
    // Braces.
    QTest::newRow("every open block closed") << "a{{"
                                             << "IDENT(a) '{' '{' '}' '}' END";
    // A closing brace with nothing open is passed on as it stands and must not lead to an added or
    // a missing brace at the end.
    QTest::newRow("extra close braces") << "a{}}"
                                        << "IDENT(a) '{' '}' '}' END";
    QTest::newRow("empty input") << ""
                                 << "END";
    // A zero unit acts as the end of the text even with characters behind it: c and the brace are
    // never read, and the closing brace shown is the added one.
    QTest::newRow("zero code unit ends the input")
        << QStringLiteral("a{b") + QChar(0) + QStringLiteral("c}") << "IDENT(a) '{' IDENT(b) '}' END";
}

void CSSScannerTest::endOfInput()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(scan(input), expected);
}

// After the end each further call returns 0 again, and the added braces are not given a second
// time. The value pointer may be null both before any input is set and at the end.
void CSSScannerTest::endIsReportedForever()
{
    CSSScanner scanner;
    QCOMPARE(scanner.nextToken(nullptr), 0); // no input yet
    scanner.setInput(nullptr, DOMString("a{'x"), nullptr);
    QCOMPARE(scanAll(scanner), QStringLiteral("IDENT(a) '{' '}' END"));
    for (int i = 0; i < 3; ++i) {
        CSSTokenValue value;
        QCOMPARE(scanner.nextToken(&value), 0);
    }
    QCOMPARE(scanner.braceDepth(), 0);
    QCOMPARE(scanner.lastToken(), 0);
}

// A fragment is read between a prefix that names its kind and opens a block and a suffix that
// closes it. The blank after the closing brace shows up as white space before END.
void CSSScannerTest::fragmentAffixes()
{
    QCOMPARE(scan("red", "@-orvel-value{", "} "), QStringLiteral("VALUE_ENTRY_SYM '{' IDENT(red) '}' _ END"));
    QCOMPARE(
        scan("a:b", "@-orvel-decls{", "} "), QStringLiteral("DECLS_ENTRY_SYM '{' IDENT(a) ':' IDENT(b) '}' _ END"));
    // An escape at the end of the text escapes the suffix's brace; the block is closed all the same.
    QCOMPARE(scan("a\\", "@-orvel-value{", "} "), QStringLiteral("VALUE_ENTRY_SYM '{' IDENT(a}) _ '}' END"));
    QCOMPARE(scan(QString(), "@-orvel-selectors{", "} "), QStringLiteral("SELECTORS_ENTRY_SYM '{' '}' _ END"));
}

// Collects the views first and reads them only after the scanner has reached its end, so a text
// overwritten or freed while later tokens are read would show. It mixes texts that need an escape
// resolved, such as \41x giving Ax, with texts that do not.
void CSSScannerTest::textViewsStayValid()
{
    CSSScanner scanner;
    scanner.setInput(nullptr, DOMString("url( \"a b\" ) '\\41x' #f00 \\62 c"), nullptr);
    QList<CSSTextView> views;
    for (;;) {
        CSSTokenValue value;
        const int code = scanner.nextToken(&value);
        if (!code)
            break;
        if (code != CSSToken::WHITESPACE)
            views << value.text;
    }
    QCOMPARE(views.size(), 4);
    QCOMPARE(views[0].toQString(), QStringLiteral("a b"));
    QCOMPARE(views[1].toQString(), QStringLiteral("Ax"));
    QCOMPARE(views[2].toQString(), QStringLiteral("f00"));
    QCOMPARE(views[3].toDOMString(), DOMString("bc"));
}

// Run lengths of 1, 2 or 3 make the buffer fill up in the middle of constructs, while 16 holds
// many tokens at once. Some texts leave blocks open, so that the added closing braces also have to
// spread over several runs.
void CSSScannerTest::runsAgreeWithSingleTokens_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("run");

    const QString sheet = QStringLiteral("@media print { a.b > c { color: #f00; width: calc(1px + 2%) } }\n"
                                         "/* x */ d::before { content: '\\41x' url( \"e f\" ) } g { h: 1.5em");
    for (int run : {1, 2, 3, 16}) {
        QTest::addRow("sheet, runs of %d", run) << sheet << run;
        QTest::addRow("open blocks, runs of %d", run) << QStringLiteral("a { b { c") << run;
    }
    // Runs stop and go on around the tokens they leave to the single reading: media queries and their
    // keywords, escapes, an+b forms and names a unit may go on with, and white space at the very end.
    // A start condition kept wrong shows in a colour read as a name or a name as a media keyword.
    const QString media
        = QStringLiteral("@import url(a) print;and{c:#fff}@media screen and (min-width:2px){e{f:#abc}and{}}#abc{}");
    const QString numbers = QStringLiteral("a{b:1 .5 7. 1.5px 2e 3n+1 -4 5% .x 10__qem 7Hz 8kHz 9dpi 6-n 2.5.5}");
    const QString fallBacks = QStringLiteral(
        "a\\62 c, :not(d) n-1 {-e: u+0-7f url(x) f\\(g) h\u00e9i #j; k: 'l' \"m\\\"\" ! /**/important !IMPORTANT}");
    const QString braces = QStringLiteral("} } a { { b } } } c{d;e}  \n\t");
    for (int run : {1, 3, 16}) {
        QTest::addRow("media queries, runs of %d", run) << media << run;
        QTest::addRow("numbers, runs of %d", run) << numbers << run;
        QTest::addRow("tokens left to the single reading, runs of %d", run) << fallBacks << run;
        QTest::addRow("unbalanced braces, runs of %d", run) << braces << run;
    }
    QTest::newRow("empty") << QString() << 4;
    QTest::newRow("unterminated string") << QStringLiteral("a { b: 'c") << 4;
}

// Tokens read a run at a time are the ones read one by one: the same codes, texts and numbers, the
// blocks still open closed at the end and the end stored last.
void CSSScannerTest::runsAgreeWithSingleTokens()
{
    QFETCH(QString, input);
    QFETCH(int, run);
    CSSScanner single;
    single.setInput(nullptr, DOMString(input), nullptr);
    const QString expected = scanAll(single);

    CSSScanner runs;
    runs.setInput(nullptr, DOMString(input), nullptr);
    QStringList tokens;
    // One buffer serves all the calls, so each token must be turned into text before the next call
    // overwrites it.
    QVector<CSSScannedToken> stored(run);
    for (int calls = 0; calls < 1000; ++calls) {
        const int count = runs.nextTokens(stored.data(), run);
        // At least one token has to be stored, since the check at the end of the loop reads the
        // entry before count.
        QVERIFY(count >= 1 && count <= run);
        for (int i = 0; i < count; ++i) {
            const CSSScannedToken& token = stored[i];
            // The end may only be the last token stored; one with others behind it fails here.
            if (!token.code) {
                QCOMPARE(i, count - 1);
                tokens << QStringLiteral("END");
                break;
            }
            CSSTokenValue value;
            value.text.characters = token.characters;
            value.text.length = token.length;
            value.number = token.number;
            tokens << describe(token.code, value);
        }
        // A run shorter than asked for is taken as the last one too. If it came without the end,
        // END would be missing from the joined tokens and the comparison below would fail.
        if (stored[count - 1].code == CSSToken::END || count < run)
            break;
    }
    QCOMPARE(tokens.join(QLatin1Char(' ')), expected);
}

// Braces added at the end close the count but do not change the start condition: after a{b the
// scanner is still in Block. The next input therefore reads its first #abc as a colour, and only
// the brace in that text leads back to names.
void CSSScannerTest::startConditionSurvivesNewInput()
{
    CSSScanner scanner;
    QCOMPARE(scanner.startCondition(), CSSScanner::Initial);
    scanner.setInput(nullptr, DOMString("a{b"), nullptr);
    scanAll(scanner);
    QCOMPARE(scanner.startCondition(), CSSScanner::Block);
    scanner.setInput(nullptr, DOMString("#abc}#abc"), nullptr);
    QCOMPARE(scanAll(scanner), QStringLiteral("HASH(abc) '}' HASH_IDENT(abc) END"));
    QCOMPARE(scanner.lastToken(), 0);
}

// Two scanners take turns, each in a condition of its own. Any state shared between them, such as
// a common condition or brace count, would change what the outer one reads after the inner one has
// finished.
void CSSScannerTest::scannersAreIndependent()
{
    CSSScanner outer;
    CSSScanner inner;
    outer.setInput(nullptr, DOMString("@media a{b"), nullptr);
    inner.setInput(nullptr, DOMString("x{#fff"), nullptr);
    CSSTokenValue value;
    QCOMPARE(outer.nextToken(&value), int(CSSToken::MEDIA_SYM));
    QCOMPARE(inner.nextToken(&value), int(CSSToken::IDENT));
    QCOMPARE(inner.nextToken(&value), int('{'));
    QCOMPARE(outer.startCondition(), CSSScanner::MediaQuery);
    QCOMPARE(inner.startCondition(), CSSScanner::Block);
    QCOMPARE(scanAll(inner), QStringLiteral("HASH(fff) '}' END"));
    QCOMPARE(scanAll(outer), QStringLiteral("_ IDENT(a) '{' IDENT(b) '}' END"));
}

// Random soup of the characters that matter to the patterns: every run ends, no token is empty or
// reaches outside the text, and every block opened is closed before the end.
void CSSScannerTest::arbitraryInputTerminates()
{
    const QString alphabet = QStringLiteral("ab nN09-+_.#@!%(){};:,'\"\\/*<>~|^$=?uU\n\t\r\f\x01\u00e9\u4e00");
    quint32 seed = 12345;
    // A linear congruential generator with a fixed seed gives the same texts on each run, so a
    // failure can be repeated. Unsigned arithmetic wraps by definition, and the low eight bits are
    // dropped because they repeat after short periods. The bound must not be zero.
    auto random = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(bound));
    };
    for (int run = 0; run < 3000; ++run) {
        QString text;
        const int length = random(60);
        for (int i = 0; i < length; ++i)
            text += alphabet[random(alphabet.size())];
        CSSScanner scanner;
        // Odd runs put the text inside a declaration block and so start in another condition; even
        // runs read it bare.
        scanner.setInput(run % 2 ? "@-orvel-decls{" : nullptr, DOMString(text), run % 2 ? "} " : nullptr);
        int opened = 0;
        int closed = 0;
        int tokens = 0;
        for (;; ++tokens) {
            // Stops a scanner that no longer moves forward. The margin of 20 has to cover the
            // tokens of the prefix and suffix as well as the closing braces added at the end.
            QVERIFY2(tokens <= length + 20, qPrintable(text));
            CSSTokenValue value;
            // A length no real text has: a token that should carry text but leaves the field
            // untouched is caught by the check below.
            value.text.length = -1;
            const int code = scanner.nextToken(&value);
            if (!code)
                break;
            opened += code == '{';
            closed += code == '}';
            if (hasText(code))
                QVERIFY2(value.text.length >= 0 && value.text.length <= length + 20, qPrintable(text));
        }
        // Not an equality, because the random text may hold closing braces with nothing open.
        // These are passed on and counted too.
        QVERIFY2(closed >= opened, qPrintable(text));
        QCOMPARE(scanner.braceDepth(), 0);
        QCOMPARE(scanner.nextToken(nullptr), 0);
    }
}

// The values sit at the borders where a short way of converting stops being exact. All stay below
// 2147483647, so the clamp never touches them.
void CSSScannerTest::numbersMatchTheFullConversion_data()
{
    QTest::addColumn<QString>("digits");

    // Short numbers are read without the full conversion: they must round to the very same double.
    QTest::newRow("tenth") << "0.1";
    QTest::newRow("inexact fraction") << "1.15";
    QTest::newRow("leading zeros") << "007.0300";
    QTest::newRow("sixteen digits") << "0.1234567890123456";
    // 2^53 is 9007199254740992; one more is the first whole number a double cannot hold, so these
    // digits cannot be taken as an exact integer and then divided.
    QTest::newRow("digits just above 2^53") << "0.9007199254740993";
    // 10^22 is the largest power of ten a double holds exactly. Dividing by it rounds once; with
    // one more digit, as in the next row, the divisor itself would already be rounded.
    QTest::newRow("twenty-two fraction digits") << "0.0000000000000000000001";
    QTest::newRow("twenty-three fraction digits") << "0.00000000000000000000001";
    QTest::newRow("long fraction of a large number") << "2147483.6474836471234";
    QTest::newRow("integer") << "2147483646";
}

void CSSScannerTest::numbersMatchTheFullConversion()
{
    QFETCH(QString, digits);
    // A bare number, a length and a percentage must all carry the same value; the unit changes the
    // code but never scales the number.
    for (const char* unit : {"", "px", "%"}) {
        CSSScanner scanner;
        // The semicolon keeps the number away from the end of the input.
        scanner.setInput(nullptr, DOMString(digits + QLatin1String(unit) + QLatin1Char(';')), nullptr);
        CSSTokenValue value;
        QVERIFY(scanner.nextToken(&value) != CSSToken::END);
        const double expected = digits.toDouble();
        // Bit for bit: QCOMPARE of doubles would forgive the last places.
        quint64 got = 0;
        quint64 wanted = 0;
        // Copying the bytes gives the bit pattern of a double without reading it through a pointer
        // of another type, which the language does not allow.
        std::memcpy(&got, &value.number, sizeof got);
        std::memcpy(&wanted, &expected, sizeof wanted);
        QCOMPARE(got, wanted);
    }
}

namespace {

// Every token of `text` as the common tokens' hand-written reading and the automaton each read it, in
// a sheet, a declaration block and a media query; the first difference, or nothing.
QString firstDisagreement(const QString& text)
{
    const DOMString input(text);
    // The three prefixes bring the scanners into the initial, block and media query conditions
    // before the text starts, as the same characters can read differently in each.
    for (const char* prefix : {"", "p{", "@media "}) {
        CSSScanner quick;
        CSSScanner automaton;
        automaton.setAutomatonOnly(true);
        quick.setInput(prefix, input, "} ");
        automaton.setInput(prefix, input, "} ");
        QStringList read;
        for (;;) {
            CSSTokenValue quickValue;
            CSSTokenValue automatonValue;
            const int quickCode = quick.nextToken(&quickValue);
            const int automatonCode = automaton.nextToken(&automatonValue);
            const QString quickToken = describe(quickCode, quickValue);
            const QString automatonToken = describe(automatonCode, automatonValue);
            // The condition is compared after each token as well, since a wrong one may not show
            // until much later, or not at all if no colour or media keyword follows.
            if (quickToken != automatonToken || quick.startCondition() != automaton.startCondition())
                return QStringLiteral("after [%1] %2: %3 instead of %4")
                    .arg(QLatin1String(prefix), read.join(QLatin1Char(' ')), quickToken, automatonToken);
            // The codes agree at this point, so one zero means both scanners have ended.
            if (!quickCode)
                break;
            read << quickToken;
            // Keeps the last eight tokens, enough to find the place in a long style sheet without
            // printing all of it.
            if (read.size() > 8)
                read.removeFirst();
        }
    }
    return QString();
}

} // namespace

// Names, functions, numbers and hashes are read by hand in front of the automaton: wherever the
// automaton's longest match could differ (an an+b form, a unicode range, "url(", an escape, a unit
// above ASCII, the end of the input) the hand-written reading must give way to it.
void CSSScannerTest::quickReadingAgreesWithAutomaton_data()
{
    QTest::addColumn<QString>("input");

    QTest::newRow("names and functions") << "a -b _c d-1 e( -f( a-( x";
    QTest::newRow("url and not functions in any case") << "url(x) URL( y ) Url('z') not(a) NOT( b";
    // These mix complete forms with near misses: n-x and 2nd begin like an an+b form but go on as
    // a name or unit, and blanks around the sign may or may not belong to the token.
    QTest::newRow("an+b forms") << "n n+1 -n+2 n- 3 -n- 4 n -1 N + 5 n-1 nx n-x 2n+1 -2n 3N - 1 2nd 4n-";
    QTest::newRow("unicode ranges") << "u+0-7f U+26 u+?? u x u+ u+x";
    QTest::newRow("escapes after names and units") << "a\\62 c 1p\\78 #a\\62 -\\61 x 5\\n";
    QTest::newRow("non-ASCII after names and units") << QStringLiteral("ab\u00e9 1px\u4e00 #f\u00e9 2\u00e9");
    QTest::newRow("numbers and units")
        << "1 1.5 .5 1. 1.x 5px 5PX 5pxx 5e3 5e-3 5-px 5--x 5-3 5% 1.5% 12__qem 3dpi 3dpcm";
    QTest::newRow("every unit") << "1em 1ex 1ch 1rem 1px 1cm 1mm 1in 1pt 1pc 1deg 1rad 1grad 1ms 1s 1hz 1khz 1x";
    QTest::newRow("dots") << ".a .5 . .. 1.2.3";
    // Lengths just below, at and above three and six digits, where a colour, a name and a leftover
    // integer compete, and hashes with no name or colour behind them.
    QTest::newRow("hashes") << "#abc #abcd #abcdef #abcdefa #123 #1234 #12345 #123456 #1234567 #-a #-1 # #_x";
    QTest::newRow("media query keywords") << "@media only screen and (color), not print { a { b: c } }";
    // Holds both a line break behind a backslash, which continues the string, and raw line and
    // form feeds, which break it.
    QTest::newRow("strings") << "'a' \"b c\" '' 'it\"s' \"it's\" 'x\\'y' 'a\\\nb' 'c\nd' \"\u00e9\" 'e\ff'";
    QTest::newRow("important")
        << "!important ! important !IMPORTANT !\t\nImportant !/**/important ! imp !importantly !x";
    QTest::newRow("string at the end") << "'abc";
    QTest::newRow("important at the end") << "a !important";
    QTest::newRow("name at the end") << "abc";
    QTest::newRow("number at the end") << "12";
    QTest::newRow("fraction point at the end") << "12.";
    QTest::newRow("unit at the end") << "12px";
    QTest::newRow("dash at the end") << "12-";
    QTest::newRow("hash at the end") << "#abc";
    QTest::newRow("white space at the end") << "a  ";
    QTest::newRow("zero inside") << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd 1") + QChar(0)
            + QStringLiteral("2");
    QTest::newRow("single characters and start conditions") << "@import x; a{b:c;d:{e}}f;g{@media h{i{j:k}}}";
}

void CSSScannerTest::quickReadingAgreesWithAutomaton()
{
    QFETCH(QString, input);
    QCOMPARE(firstDisagreement(input), QString());
}

void CSSScannerTest::quickReadingAgreesOnArbitraryInput()
{
    // Whole pieces such as url, 2n or a comment opener are drawn next to single characters,
    // because letters drawn one by one would seldom form them. Joined at random, they put each
    // construct directly beside others that may extend it or cut it short.
    const QStringList pieces = {QStringLiteral("a"), QStringLiteral("n"), QStringLiteral("N"), QStringLiteral("u"),
        QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("."), QStringLiteral("#"), QStringLiteral("0"),
        QStringLiteral("5"), QStringLiteral("e"), QStringLiteral("px"), QStringLiteral("%"), QStringLiteral("("),
        QStringLiteral("\\"), QStringLiteral("\u00e9"), QStringLiteral(" "), QStringLiteral("{"), QStringLiteral("}"),
        QStringLiteral(";"), QStringLiteral("url"), QStringLiteral("not"), QStringLiteral("fff"), QStringLiteral("?"),
        QStringLiteral("_"), QStringLiteral("__qem"), QStringLiteral("dpi"), QString(QChar(0)), QStringLiteral("/*"),
        QStringLiteral("*/"), QStringLiteral("'"), QStringLiteral("\n"), QStringLiteral("n-"), QStringLiteral("2n"),
        QStringLiteral("u+"), QStringLiteral("@media"), QStringLiteral("and"), QStringLiteral("123456"),
        QStringLiteral("!"), QStringLiteral("important"), QStringLiteral("\""), QStringLiteral("\f")};
    quint32 seed = 2024;
    auto random = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(bound));
    };
    for (int run = 0; run < 20000; ++run) {
        QString text;
        // The start value is drawn once and the loop runs down to zero, so a text has one to ten
        // pieces and is never empty.
        for (int i = random(10); i >= 0; --i)
            text += pieces[random(pieces.size())];
        const QString disagreement = firstDisagreement(text);
        QVERIFY2(disagreement.isEmpty(), qPrintable(text + QLatin1String(": ") + disagreement));
    }
}

// Real style sheets bring long stretches of common tokens that made-up texts lack. The result
// depends on the machine: with no sheets installed the test is skipped and does not fail.
void CSSScannerTest::quickReadingAgreesOnInstalledSheets()
{
    const QStringList paths = installedSheetPaths();
    if (paths.isEmpty())
        QSKIP("no installed style sheets: install the packages of scripts/test-data-packages.txt");
    for (const QString& path : paths) {
        const QString disagreement = firstDisagreement(installedSheetText(path));
        QVERIFY2(disagreement.isEmpty(), qPrintable(path + QLatin1String(": ") + disagreement));
    }
}

// Runs the tests with a core application only, so no display is needed. The moc output included
// below is required because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(CSSScannerTest)
#include "tst_css_scanner.moc"
