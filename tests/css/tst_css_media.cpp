/*
 * Exercises media lists and the queries in them: how text is split at commas, parsed, changed and
 * written back, and how single feature tests are built and compared. The main divide is the
 * fallback flag given to a list. Without it, text that does not parse is reported through a code
 * and the list stays as it was; with it, a bad piece is cut down to its leading type and kept.
 * Parsing goes through a parser hook shared by all lists, which the last test clears and then
 * restores.
 */
#include "cssom_test_support.h"

#include "css/css_names.h"
#include "css/css_value_impl.h"
#include "css/media_condition.h"
#include "css/media_list_impl.h"

#include <QtTest>

using namespace DOM;
using orvel::MediaCondition;
using orvel::MediaFeatureTest;

// Lets the vector type be used as a test data column and fetched by QFETCH. It has to stand at
// global scope and before the first such use.
Q_DECLARE_METATYPE(QVector<orvel::MediaFeatureValueItem>)

class CSSMediaTest : public QObject {
    Q_OBJECT
private slots:
    void setMediaText_data();
    void setMediaText();
    void commasInsideQueriesDoNotSplit_data();
    void commasInsideQueriesDoNotSplit();
    void constructorMarksBadTextInvalid();
    void appendMedium_data();
    void appendMedium();
    void deleteMedium();
    void queryText();
    void queryEquality_data();
    void queryEquality();
    void viewportDependence();
    void featureValues_data();
    void featureValues();
    void withoutParser();

private:
    // withoutParser() hands this object back to the hook, so it has to live as long as the tests
    // run.
    TestCSSParser m_parser;
};

void CSSMediaTest::setMediaText_data()
{
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("after");

    QTest::newRow("two types") << false << "print"
                               << "screen, print" << 0 << "screen, print";
    QTest::newRow("query and type") << false << ""
                                    << "screen and (color), projection" << 0 << "screen and (color), projection";
    QTest::newRow("lower-cased type") << false << ""
                                      << "SCREEN" << 0 << "screen";
    QTest::newRow("feature with value") << false << ""
                                        << "only screen and (min-width: 100px)" << 0
                                        << "only screen and (min-width: 100px)";
    // The second query names no type, so it is written back with an explicit "all and" in front.
    QTest::newRow("resolution") << false << ""
                                << "print and (min-resolution: 2dpcm), (max-resolution: 96dpi)" << 0
                                << "print and (min-resolution: 2dpcm), all and (max-resolution: 96dpi)";
    // A failure is reported, and the list stays as it was.
    QTest::newRow("empty piece") << false << "print"
                                 << "screen,,tv" << 12 << "print";
    QTest::newRow("trailing comma") << false << "print"
                                    << "screen," << 12 << "print";
    QTest::newRow("not a query") << false << "print"
                                 << "@@" << 12 << "print";
    QTest::newRow("empty text empties") << false << "print"
                                        << "" << 0 << "";
    // The piece does not parse, so it is cut to the type it begins with and the call still
    // succeeds with code 0.
    QTest::newRow("fallback keeps the leading type") << true << ""
                                                     << "screen and (" << 0 << "screen";
    QTest::newRow("fallback digits and hyphen") << true << ""
                                                << "3d-glasses" << 0 << "3d-glasses";
    // There is no leading type to keep, yet the piece is not dropped: the list gets one entry
    // whose type is empty.
    QTest::newRow("fallback empty type") << true << ""
                                         << "!x" << 0 << "";
    // A piece with no text at all adds no entry, unlike the one above, and is no failure, unlike
    // the same case without fallback.
    QTest::newRow("fallback skips empty pieces") << true << ""
                                                 << "screen,,print" << 0 << "screen, print";
}

void CSSMediaTest::setMediaText()
{
    QFETCH(bool, fallback);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(QString, after);

    MediaListImpl list(nullptr, DOMString(before), fallback);
    // Starts at a value no row expects, so the comparison also shows that a code is written on
    // success.
    int result = -1;
    list.setMediaText(DOMString(text), result);
    QCOMPARE(result, code);
    QCOMPARE(list.mediaText().string(), after);
    if (QTest::currentDataTag() == QLatin1String("fallback empty type")) {
        QCOMPARE(list.length(), 1u);
        QCOMPARE(list.item(0).string(), QString(""));
        // The comparison above takes null and empty as equal, so this tells an entry with an empty
        // type from a missing entry, for which item() gives null.
        QVERIFY(!list.item(0).isNull());
    }
}

// Only the commas between queries split the list; whatever each piece then parses to, the count
// of queries shows where the text was cut.
void CSSMediaTest::commasInsideQueriesDoNotSplit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("queries");
    QTest::newRow("plain list") << "screen, print, tv" << 3;
    QTest::newRow("in parentheses") << "screen and (x: 1, 2), print" << 2;
    QTest::newRow("in a function") << "screen and (x: f(1, 2)), print" << 2;
    QTest::newRow("in a double-quoted string") << "screen and (x: \"1,2\"), print" << 2;
    // The quoted bracket must not close the open one. If it did, the comma after the first string
    // would split the text and the count would be above 2.
    QTest::newRow("in a single-quoted string") << "tv and (x: ')', ','), print" << 2;
    // The backslash makes the first comma part of the name, so only the second one splits, leaving
    // two queries.
    QTest::newRow("escaped") << "screen\\,print, tv" << 2;
}

void CSSMediaTest::commasInsideQueriesDoNotSplit()
{
    QFETCH(QString, text);
    QFETCH(int, queries);
    // With fallback on, a piece that does not parse still becomes an entry, so the count depends
    // on the splitting alone. The initial "all" is replaced, not counted.
    MediaListImpl list(nullptr, DOMString("all"), true);
    int code = -1;
    list.setMediaText(DOMString(text), code);
    QCOMPARE(code, 0);
    QCOMPARE(int(list.length()), queries);
}

void CSSMediaTest::constructorMarksBadTextInvalid()
{
    // The constructor takes no code to report through, so the bad text shows up as a list that
    // reads "invalid". Empty text is not bad: it gives a list with no entries.
    MediaListImpl bad(nullptr, DOMString("screen and ("), false);
    QCOMPARE(bad.mediaText().string(), QStringLiteral("invalid"));
    MediaListImpl empty(nullptr, DOMString(""), false);
    QCOMPARE(empty.length(), 0u);
    QVERIFY(empty.mediaText().isNull());
    QVERIFY(empty.item(0).isNull());
}

void CSSMediaTest::appendMedium_data()
{
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("after");

    QTest::newRow("append") << false << "tv" << 0 << "print, tv";
    // A query that does not parse gives 5 here, where setMediaText() gives 12. In both cases the
    // list keeps its content.
    QTest::newRow("broken") << false << "tv and (" << 5 << "print";
    QTest::newRow("empty adds nothing") << false << "" << 0 << "print";
    // Appending does not look for an equal entry, so the same medium can stand in the list twice.
    QTest::newRow("duplicate kept") << false << "print" << 0 << "print, print";
    QTest::newRow("fallback leading type") << true << "tv and (" << 0 << "print, tv";
}

void CSSMediaTest::appendMedium()
{
    QFETCH(bool, fallback);
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(QString, after);

    MediaListImpl list(nullptr, DOMString("print"), fallback);
    int result = -1;
    list.appendMedium(DOMString(text), result);
    QCOMPARE(result, code);
    QCOMPARE(list.mediaText().string(), after);
}

void CSSMediaTest::deleteMedium()
{
    int code = -1;
    MediaListImpl list(nullptr, DOMString("screen"), false);
    // Without fallback, a medium that is not in the list, an empty text and a text that does not
    // parse all end with the same code, 8.
    list.deleteMedium(DOMString("print"), code);
    QCOMPARE(code, 8);
    list.deleteMedium(DOMString(""), code);
    QCOMPARE(code, 8);
    list.deleteMedium(DOMString("print and ("), code);
    QCOMPARE(code, 8);

    MediaListImpl twice(nullptr, DOMString("print, screen and (color), print"), false);
    // Only the first equal query is removed: the print at the end stays and needs a second call.
    twice.deleteMedium(DOMString("print"), code);
    QCOMPARE(code, 0);
    QCOMPARE(twice.mediaText().string(), QStringLiteral("screen and (color), print"));
    // The whole query has to match. The type is the same, but the test in brackets differs, so
    // nothing is removed.
    twice.deleteMedium(DOMString("screen and (monochrome)"), code);
    QCOMPARE(code, 8);
    // The type is lower-cased when the text is parsed, so capitals still match.
    twice.deleteMedium(DOMString("SCREEN and (color)"), code);
    QCOMPARE(code, 0);
    QCOMPARE(twice.mediaText().string(), QStringLiteral("print"));

    MediaListImpl fallback(nullptr, DOMString("tv, print"), true);
    // With fallback the broken text is cut to "print" before the search, so it removes that entry
    // instead of failing.
    fallback.deleteMedium(DOMString("print and ("), code);
    QCOMPARE(code, 0);
    QCOMPARE(fallback.mediaText().string(), QStringLiteral("tv"));
}

void CSSMediaTest::queryText()
{
    auto* tests = new QList<MediaFeatureTest*>;
    tests->append(
        new MediaFeatureTest(DOMString("min-width"), new CSSPrimitiveValueImpl(100, CSSPrimitiveValueImpl::CSS_PX)));
    // A null value makes a test of the bare feature, written as "(color)" without a colon.
    tests->append(new MediaFeatureTest(DOMString("color"), nullptr));
    MediaCondition only(MediaCondition::Only, DOMString("screen"), tests);
    QCOMPARE(only.text(), QStringLiteral("only screen and (min-width: 100px) and (color)"));

    MediaCondition negated(MediaCondition::Not, DOMString("print"), nullptr);
    QCOMPARE(negated.text(), QStringLiteral("not print"));

    // A type from outside cannot add queries or rules when the text is read back.
    MediaCondition hostile(MediaCondition::NoRestrictor, DOMString("x{}p,y"), nullptr);
    QCOMPARE(hostile.text(), QStringLiteral("x\\{\\}p\\,y"));
    MediaListImpl list(nullptr, false);
    int code = -1;
    list.setMediaText(DOMString(hostile.text()), code);
    QCOMPARE(code, 0);
    QCOMPARE(list.length(), 1u);
    // Reading the text back undoes the escapes, so the single query has the original type with its
    // braces and comma.
    QCOMPARE(list.queries().first()->mediaType().string(), QStringLiteral("x{}p,y"));
}

void CSSMediaTest::queryEquality_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");

    QTest::newRow("same type") << "print"
                               << "print" << true;
    QTest::newRow("different type") << "print"
                                    << "screen" << false;
    QTest::newRow("restrictor") << "only print"
                                << "print" << false;
    QTest::newRow("same tests") << "screen and (min-width: 10px)"
                                << "screen and (min-width: 10px)" << true;
    QTest::newRow("different value") << "screen and (min-width: 10px)"
                                     << "screen and (min-width: 11px)" << false;
    QTest::newRow("value against none") << "screen and (color)"
                                        << "screen and (color: 1)" << false;
    QTest::newRow("test count") << "screen and (color)"
                                << "screen and (color) and (grid)" << false;
    // Tests are compared position by position, so two queries that ask the same in another order
    // are not equal.
    QTest::newRow("test order") << "screen and (color) and (grid)"
                                << "screen and (grid) and (color)" << false;
}

void CSSMediaTest::queryEquality()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equal);

    MediaListImpl first(nullptr, DOMString(a), false);
    MediaListImpl second(nullptr, DOMString(b), false);
    QCOMPARE(first.length(), 1u);
    QCOMPARE(second.length(), 1u);
    QCOMPARE(*first.queries().first() == *second.queries().first(), equal);
    // Compared both ways, because a comparison that walked only the left side's tests could miss
    // the extra one in the "test count" row.
    QCOMPARE(*second.queries().first() == *first.queries().first(), equal);
}

void CSSMediaTest::viewportDependence()
{
    MediaListImpl list(
        nullptr, DOMString("screen and (min-width: 1px) and (color) and (orientation: landscape)"), false);
    const auto& tests = list.queries().first()->tests();
    QCOMPARE(tests.size(), 3);
    // Width and orientation follow the size of the viewport, while color does not.
    QVERIFY(tests.at(0)->isViewportDependent());
    QVERIFY(!tests.at(1)->isViewportDependent());
    QVERIFY(tests.at(2)->isViewportDependent());
}

namespace {

// Builds one parsed item, with defaults so that a row names only what matters to it. For an
// operator the unit is OperatorUnit and op holds the character, such as the slash in 16 / 9.
orvel::MediaFeatureValueItem item(
    int unit, double number = 0, int valueId = 0, const QString& text = QString(), int op = 0)
{
    orvel::MediaFeatureValueItem i;
    i.unit = unit;
    i.number = number;
    i.valueId = valueId;
    i.text = text;
    i.op = op;
    return i;
}

} // namespace

void CSSMediaTest::featureValues_data()
{
    using P = CSSPrimitiveValueImpl;
    using Items = QVector<orvel::MediaFeatureValueItem>;
    const int op = orvel::MediaFeatureValueItem::OperatorUnit;
    // The text "(none)" marks rows where no value may be built from the items.
    QTest::addColumn<Items>("items");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << Items() << QString();
    QTest::newRow("length") << Items {item(P::CSS_PX, 600)} << "600px";
    QTest::newRow("keyword") << Items {item(P::CSS_IDENT, 0, CSS_VAL_PORTRAIT)} << "portrait";
    QTest::newRow("string") << Items {item(P::CSS_STRING, 0, 0, "a b")} << "'a b'";
    QTest::newRow("resolution") << Items {item(P::CSS_DPCM, 2)} << "2dpcm";
    QTest::newRow("dimension") << Items {item(P::CSS_DIMENSION, 2)} << "(none)";
    QTest::newRow("ratio") << Items {item(P::CSS_NUMBER, 16), item(op, 0, 0, QString(), '/'), item(P::CSS_NUMBER, 9)}
                           << "16 / 9";
    // A single length is accepted, but in a list with a slash it is refused, though 16 / 9 with
    // plain numbers is accepted.
    QTest::newRow("list with a length") << Items {item(P::CSS_NUMBER, 16), item(op, 0, 0, QString(), '/'),
        item(P::CSS_PX, 9)} << "(none)";
    // A comma between two numbers is refused where a slash is not.
    QTest::newRow("comma operator") << Items {item(P::CSS_NUMBER, 1), item(op, 0, 0, QString(), ','),
        item(P::CSS_NUMBER, 2)} << "(none)";
}

void CSSMediaTest::featureValues()
{
    QFETCH(QVector<orvel::MediaFeatureValueItem>, items);
    QFETCH(QString, text);

    CSSValueImpl* value = MediaFeatureTest::valueFromItems(items);
    if (text == QLatin1String("(none)") || (items.isEmpty())) {
        QVERIFY(!value);
        return;
    }
    QVERIFY(value);
    MediaFeatureTest test(DOMString("aspect-ratio"), value);
    // The text of a test begins with " and " because it is written straight after the type or the
    // test before it.
    QCOMPARE(test.text(), QStringLiteral(" and (aspect-ratio: ") + text + QLatin1Char(')'));
}

void CSSMediaTest::withoutParser()
{
    // Without a parser nothing parses: a CSS list reports it, an attribute list keeps the types.
    setCSSParserHook(nullptr);
    MediaListImpl list(nullptr, false);
    int code = -1;
    list.setMediaText(DOMString("print"), code);
    QCOMPARE(code, 12);
    // The types are kept by the fallback alone, and the splitting at commas still works without a
    // parser.
    MediaListImpl fallback(nullptr, DOMString("screen, print"), true);
    QCOMPARE(fallback.mediaText().string(), QStringLiteral("screen, print"));
    // The hook is shared state, so it is set again for code that parses after this test.
    setCSSParserHook(&m_parser);
}

QTEST_GUILESS_MAIN(CSSMediaTest)
#include "tst_css_media.moc"
