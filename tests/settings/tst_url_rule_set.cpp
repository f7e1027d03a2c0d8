/*
 * Exercises the URL rule set at three levels: the hash over eight-unit windows, the matching of
 * single expressions, and whole sets filled with addRule and queried with matches and
 * matchingRule. The larger tables are paired slots, where a _data slot fills named columns and its
 * partner fetches them row by row. Expected rule texts are the normalized form the set reports,
 * which can differ from the text that was added. Each test builds its own sets, so no state passes
 * from one to another.
 */
#include "settings/url_rule_set.h"

#include <QtTest>

using orvel::RuleExpression;
using orvel::RuleHash;
using orvel::UrlRuleSet;

class TestUrlRuleSet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds the tests as private slots through the meta-object, and runs a slot named with
    // the suffix _data before its partner to supply the rows.
    void rollingHash();
    void classifyAndMatch_data();
    void classifyAndMatch();
    void eightUnitStringAtEveryPosition();
    void sharedHashBucket();
    void clearForgetsEverything();
    void copiesAreIndependent();
    void regExpRules_data();
    void regExpRules();
    void hostileListOnALongUrl();
    void wildcardMatching_data();
    void wildcardMatching();
};

void TestUrlRuleSet::rollingHash()
{
    const QString abc = QStringLiteral("abcdefghi");
    const int h = RuleHash::of(QStringView(abc).left(8));
    // Pins the exact value, so a change to the hash arithmetic shows up here even if hashing and
    // rolling still agree with each other.
    QCOMPARE(h, 13628);
    // Rolling takes the unit that leaves and the unit that enters: dropping 'a' and adding 'i'
    // moves the window from "abcdefgh" to "bcdefghi".
    const int rolled = RuleHash::roll(h, abc.at(0), abc.at(8));
    QCOMPARE(rolled, 3502);
    QCOMPARE(RuleHash::of(QStringView(abc).mid(1)), rolled);

    // Rolling over a long text always agrees with hashing each window afresh.
    const QString text = QStringLiteral("http://\u00e9xample.org/ads/\uffff/banner?x=1&y=2");
    // The whole text is passed, yet the result must stand for its first eight units only, or the
    // first roll below would not agree. The text includes U+FFFF, the largest UTF-16 unit, to test
    // the arithmetic at the top of its range.
    int r = RuleHash::of(text);
    for (int e = 8; e < text.size(); ++e) {
        // The index e is the last unit of the new window. At e = 8, unit 0 leaves, unit 8 enters,
        // and the window starts at unit 1.
        r = RuleHash::roll(r, text.at(e - 8), text.at(e));
        QCOMPARE(r, RuleHash::of(QStringView(text).mid(e - 7, 8)));
    }
}

void TestUrlRuleSet::classifyAndMatch_data()
{
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("rule"); // expected matching rule, empty for no match

    const QString url = QStringLiteral("http://example.org/ads/banner.gif");
    // An empty expected rule also makes the partner slot demand that matches returns false.
    QTest::newRow("empty set") << QStringList() << url << QString();
    QTest::newRow("short string anywhere") << QStringList {"ads"} << url << "ads";
    QTest::newRow("short string trimmed") << QStringList {"  ads \t"} << url << "ads";
    QTest::newRow("case-sensitive") << QStringList {"ADS"} << url << QString();
    QTest::newRow("allow prefix removed") << QStringList {"@@ads"} << url << "ads";
    QTest::newRow("options cut from plain rule") << QStringList {"ads$script,third-party"} << url << "ads";
    QTest::newRow("comment ignored") << QStringList {"!ads"} << url << QString();
    QTest::newRow("section header ignored") << QStringList {"[Adblock Plus 2.0]"} << url << QString();
    QTest::newRow("hash anywhere ignored") << QStringList {"ads##div"} << url << QString();
    QTest::newRow("leading hash ignored") << QStringList {"#ads"} << url << QString();
    QTest::newRow("pipe ignored") << QStringList {"|http://example"} << url << QString();
    QTest::newRow("caret ignored") << QStringList {"ads^"} << url << QString();
    QTest::newRow("one character ignored") << QStringList {"a"} << url << QString();
    // A rule of stars alone is reduced to a single one and matches any URL, whereas the single
    // letter in the row above is dropped.
    QTest::newRow("only stars match all") << QStringList {"***"} << url << "*";
    QTest::newRow("stars trimmed to plain") << QStringList {"**banner**"} << url << "banner";
    // The slashes are delimiters, so the reported rule is the bare expression between them.
    QTest::newRow("regexp between slashes") << QStringList {"/ban+er\\.gif/"} << url << "ban+er\\.gif";
    // The URL holds the rule's text literally, so a match would mean it was stored as a string. As
    // an expression, "n+" cannot consume the plus sign before "er".
    QTest::newRow("regexp is not a string rule") << QStringList {"/ban+er/"} << "http://x/ban+er/" << QString();
    QTest::newRow("regexp with options ignored") << QStringList {"/ads/$script"} << url << QString();
    QTest::newRow("regexp case-sensitive") << QStringList {"/ADS/"} << url << QString();
    // With nothing between the slashes there is no expression, so the two characters are searched
    // for as text and found after "http:".
    QTest::newRow("two slashes are a plain rule") << QStringList {"//"} << url << "//";
    // Only three units precede the star, too few for an eight-unit window, so the rule is matched
    // as an expression instead of through the index.
    QTest::newRow("early star is an expression") << QStringList {"exa*ban"} << url << "exa*ban";
    QTest::newRow("early star expression misses") << QStringList {"ban*exa"} << url << QString();
    // A question mark or opening bracket is wrapped in a character class to keep it literal, and
    // the reported rule shows that wrapped form.
    QTest::newRow("wildcard question mark literal") << QStringList {"b?n*gif"} << "http://x/b?nner.gif"
                                                    << "b[?]n*gif";
    QTest::newRow("wildcard question mark not a joker") << QStringList {"b?n*gif"} << url << QString();
    QTest::newRow("wildcard bracket and backslash literal") << QStringList {"a[\\*z"} << "http://x/a[\\yz"
                                                            << "a[[][\\]*z";
    // Ten units precede the star, enough to index the prefix. The reported rule gains a closing
    // star because the remainder may be followed by more text.
    QTest::newRow("late star is a prefixed pattern")
        << QStringList {"example.or*banner"} << url << "example.or*banner*";
    // The remainder must occur after the prefix. Here "exa" occurs only inside the prefix's own
    // match, so it does not count.
    QTest::newRow("prefixed pattern needs the rest later") << QStringList {"example.or*exa"} << url << QString();
    // Trailing stars go before the rule is classified, which leaves a plain string of exactly
    // eight units.
    QTest::newRow("eight units before a trailing star") << QStringList {"nner.gif*"} << url << "nner.gif";
    QTest::newRow("prefix of exactly eight units") << QStringList {"banner.g*f"} << url << "banner.g*f*";
    // The expression was added first, yet the string is reported: strings are consulted before
    // expressions, whatever the order of insertion.
    QTest::newRow("string index before expressions") << QStringList {"/example/", "banner.gif"} << url << "banner.gif";
    QTest::newRow("first expression wins") << QStringList {"/org/", "/ads/"} << url << "org";
    // Insertion order decides, not position in the URL: "ads" occurs earlier in the text but was
    // added second.
    QTest::newRow("short strings in insertion order") << QStringList {"gif", "ads"} << url << "gif";
    QTest::newRow("url shorter than window") << QStringList {"abcdefgh"} << "abc" << QString();
}

void TestUrlRuleSet::classifyAndMatch()
{
    QFETCH(QStringList, rules);
    QFETCH(QString, url);
    QFETCH(QString, rule);

    UrlRuleSet set;
    // Clearing a set that never held a rule must leave it usable.
    set.clear();
    for (const QString& r : rules)
        set.addRule(r);
    QCOMPARE(set.matchingRule(url), rule);
    QCOMPARE(set.matches(url), !rule.isEmpty());
}

void TestUrlRuleSet::eightUnitStringAtEveryPosition()
{
    UrlRuleSet set;
    set.addRule(QStringLiteral("abcdefgh"));
    QVERIFY(set.matches(QStringLiteral("abcdefgh")));
    QVERIFY(set.matches(QStringLiteral("abcdefgh/tail")));
    QVERIFY(set.matches(QStringLiteral("head/abcdefgh")));
    QVERIFY(set.matches(QStringLiteral("head/abcdefgh/tail")));
    // The last window differs from the rule only in its first unit, so a comparison that skipped
    // that unit would wrongly match.
    QVERIFY(!set.matches(QStringLiteral("abcdefg/hbcdefgh")));

    // A long string is indexed by its last eight units: it must still be found whole.
    UrlRuleSet longer;
    longer.addRule(QStringLiteral("0123456789abcdef"));
    QVERIFY(longer.matches(QStringLiteral("0123456789abcdef")));
    QVERIFY(longer.matches(QStringLiteral("x0123456789abcdefx")));
    // The window "89abcdef" is present, but the eight units before it are "x1234567" instead of
    // "01234567", so the full comparison must reject it.
    QVERIFY(!longer.matches(QStringLiteral("x123456789abcdefx")));
    // The indexed ending is found at the very start of the text, with no room for the eight units
    // before it. The lookup must reject this without reading ahead of the text.
    QVERIFY(!longer.matches(QStringLiteral("89abcdef")));
}

void TestUrlRuleSet::sharedHashBucket()
{
    // Both strings end in the same eight units and so share one bucket of the index; each must
    // be told apart by its full text.
    UrlRuleSet set;
    set.addRule(QStringLiteral("zzzz/abcdefgh"));
    set.addRule(QStringLiteral("y/abcdefgh"));
    set.addRule(QStringLiteral("ab/cdefgh*tail"));
    // The rule added first has the same ending but does not fit here, so the search must go on to
    // the next candidate.
    QCOMPARE(set.matchingRule(QStringLiteral("http://y/abcdefgh")), QStringLiteral("y/abcdefgh"));
    QCOMPARE(set.matchingRule(QStringLiteral("http://zzzz/abcdefgh")), QStringLiteral("zzzz/abcdefgh"));
    QCOMPARE(set.matchingRule(QStringLiteral("http://q/abcdefgh")), QString());
    QCOMPARE(set.matchingRule(QStringLiteral("ab/cdefgh/x/tail")), QStringLiteral("ab/cdefgh*tail*"));
}

void TestUrlRuleSet::clearForgetsEverything()
{
    UrlRuleSet set;
    // The four rules take different forms: a short string, an expression, an indexed string and an
    // indexed prefix with a remainder. The URL below contains a match for each, so any store left
    // uncleared would show.
    set.addRule(QStringLiteral("ads"));
    set.addRule(QStringLiteral("/banner/"));
    set.addRule(QStringLiteral("longstring"));
    set.addRule(QStringLiteral("prefixedp*x"));
    set.clear();
    QVERIFY(!set.matches(QStringLiteral("ads/banner/longstring/prefixedp/x")));
    set.addRule(QStringLiteral("banner"));
    QVERIFY(set.matches(QStringLiteral("ads/banner")));
}

void TestUrlRuleSet::copiesAreIndependent()
{
    // The running number lies within the last eight units of each string ("le-150-x", "rule-7-x"),
    // so all 200 have different indexed endings.
    UrlRuleSet original;
    // Enough long strings to make the index grow past its first table.
    for (int i = 0; i < 200; ++i)
        original.addRule(QStringLiteral("longrule-%1-x").arg(i));
    original.addRule(QStringLiteral("prefixedp*tail"));
    original.addRule(QStringLiteral("ads"));

    UrlRuleSet copy(original);
    original.clear();
    QVERIFY(!original.matches(QStringLiteral("http://x/longrule-150-x")));
    // Queried after the original was cleared, so the copy must hold its own index and rule texts.
    QCOMPARE(copy.matchingRule(QStringLiteral("http://x/longrule-150-x")), QStringLiteral("longrule-150-x"));
    QCOMPARE(copy.matchingRule(QStringLiteral("http://x/prefixedp/tail")), QStringLiteral("prefixedp*tail*"));

    UrlRuleSet assigned;
    assigned = copy;
    assigned.addRule(QStringLiteral("onlyinassigned"));
    QVERIFY(assigned.matches(QStringLiteral("http://x/onlyinassigned")));
    QVERIFY(!copy.matches(QStringLiteral("http://x/onlyinassigned")));
    QVERIFY(assigned.matches(QStringLiteral("http://x/longrule-7-x")));
}

void TestUrlRuleSet::regExpRules_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("matches");

    // Shapes that explode a backtracking matcher are ordinary expressions here.
    QTest::newRow("nested plus") << "(a+)+$"
                                 << "http://x/aaa" << true << true;
    QTest::newRow("star of group with star") << "(a*b)*c"
                                             << "http://x/abbc" << true << true;
    QTest::newRow("counted repeat of quantified group") << "(x+){2,}y"
                                                        << "http://x/xxy" << true << true;
    // These slashes belong to the pattern. The partner slot adds another pair, and only the outer
    // pair may be stripped.
    QTest::newRow("lazy inner quantifier") << "/(a+?)+/"
                                           << "http://x/aa/" << true << true;
    QTest::newRow("alternation under a star") << "(a|aa)*c"
                                              << "http://x/aaab" << true << false;
    QTest::newRow("escaped parentheses") << "\\(a+\\)+"
                                         << "http://x/(aa)" << true << true;
    QTest::newRow("case matters") << "ADS"
                                  << "http://x/ads" << true << false;
    QTest::newRow("long expression") << QString(2000, QLatin1Char('a'))
                                     << QStringLiteral("http://x/") + QString(2000, QLatin1Char('a')) << true << true;
    // What has no linear-time match is refused, and a refused rule matches nothing.
    QTest::newRow("back-reference") << "(a)\\1"
                                    << "http://x/aa" << false << false;
    QTest::newRow("look-ahead") << "ad(?=s)"
                                << "http://x/ads" << false << false;
    QTest::newRow("look-behind") << "(?<=a)ds"
                                 << "http://x/ads" << false << false;
    // The URL contains the pattern literally, so treating a refused expression as plain text would
    // produce a match and fail the row.
    QTest::newRow("unbalanced") << "broken("
                                << "http://x/broken(" << false << false;
}

void TestUrlRuleSet::regExpRules()
{
    QFETCH(QString, pattern);
    QFETCH(QString, url);
    QFETCH(bool, valid);
    QFETCH(bool, matches);
    const RuleExpression e = RuleExpression::fromRegExp(pattern);
    QCOMPARE(e.isValid(), valid);
    QCOMPARE(e.errorString().isEmpty(), valid);
    // Also runs for refused patterns: searching with an invalid expression must report no match.
    QCOMPARE(e.containedIn(url), matches);

    UrlRuleSet set;
    // The same pattern goes through the rule parser, so both routes must give the same answer.
    set.addRule(QLatin1Char('/') + pattern + QLatin1Char('/'));
    QCOMPARE(set.matches(url), matches);
}

// A hostile list against a very long URL: every expression is matched in one pass over the text,
// so this ends at once instead of running for ages (the test's time limit catches a regression).
void TestUrlRuleSet::hostileListOnALongUrl()
{
    UrlRuleSet set;
    set.addRule(QStringLiteral("/(a|aa)*c/"));
    set.addRule(QStringLiteral("/(a+)+$/"));
    set.addRule(QStringLiteral("/^(a|aa)*(x+x+)+y/"));
    set.addRule(QStringLiteral("/a*a*a*a*a*a*a*a*a*a*a*a*b/"));
    for (int i = 0; i < 20; ++i)
        set.addRule(QStringLiteral("a*a*a*a*a*a*a*a*a*a*b%1").arg(i));

    // The closing '!' keeps "(a+)+$" from matching, and the URL has no 'b' or 'c' for the other
    // repeated-letter rules to end on.
    const QString url = QStringLiteral("http://x/") + QString(100000, QLatin1Char('a')) + QLatin1Char('!');
    QVERIFY(!set.matches(url));
    QVERIFY(set.matchingRule(url).isEmpty());
    // The same list still finds what it is meant to find at the end of such a URL.
    QCOMPARE(set.matchingRule(QString(url).replace(url.size() - 1, 1, QLatin1Char('c'))), QStringLiteral("(a|aa)*c"));
}

void TestUrlRuleSet::wildcardMatching_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<bool>("contained");

    QTest::newRow("no star") << "abc"
                             << "abc" << true << true;
    QTest::newRow("no star inside") << "abc"
                                    << "xabcx" << false << true;
    QTest::newRow("star between") << "a*c"
                                  << "abbbc" << true << true;
    QTest::newRow("tail must end text") << "a*c"
                                        << "abcd" << false << true;
    // Head and tail may not share units: "ab" followed by "ba" needs at least four, and the text
    // has three.
    QTest::newRow("overlap of head and tail") << "ab*ba"
                                              << "aba" << false << false;
    QTest::newRow("pieces in order") << "*b*a*"
                                     << "xbya" << true << true;
    QTest::newRow("pieces out of order") << "*b*a*"
                                         << "xayb" << false << false;
    QTest::newRow("star matches empty") << "a*b"
                                        << "ab" << true << true;
    QTest::newRow("empty text") << "*"
                                << "" << true << true;
}

void TestUrlRuleSet::wildcardMatching()
{
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(bool, exact);
    QFETCH(bool, contained);
    const RuleExpression e = orvel::wildcardRuleExpression(rule);
    QVERIFY(e.isValid());
    // An exact match must span the whole text, while containedIn accepts any part of it: "a*c" is
    // contained in "abcd" but does not match it exactly.
    QCOMPARE(e.exactMatch(text), exact);
    QCOMPARE(e.containedIn(text), contained);
}

// Generates a main function with a QCoreApplication, so the test runs without a display. The moc
// output is included afterwards because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestUrlRuleSet)
#include "tst_url_rule_set.moc"
