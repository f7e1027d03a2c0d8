/*
 * Checks the lookups from CSS property and value names to numeric ids and from ids back to names,
 * against each other and against fixed numbers. Data functions fill tables of flag, name and id,
 * and the matching test slot runs once per row, sending the name to the property or the value
 * lookup by the flag. Other slots walk whole id ranges, so a lost name, or one that leads back to
 * another id, shows up even when no row lists it. The lookups take a pointer with an explicit
 * length and give 0 for a name they don't know.
 */
#include "css/css_names.h"

#include <QtTest>

using namespace DOM;

namespace {

// The size goes along with the pointer, so a zero byte inside a name is part of what is looked up:
// "col\0r" arrives as 5 characters and not as "col".
int propertyId(const QByteArray& name)
{
    return lookupCSSProperty(name.constData(), name.size());
}

int valueId(const QByteArray& name)
{
    return lookupCSSValue(name.constData(), name.size());
}

} // namespace

class CSSNamesTest : public QObject {
    Q_OBJECT
private slots:
    void publishedIds_data();
    void publishedIds();
    void everyIdRoundTrips();
    void lookupEdgeCases_data();
    void lookupEdgeCases();
    void namesOutsideTheRange();
    void prefixedNames();
    void idBlocks();
    void listStyleTypeNames();
};

// Ids that other subsystems use by number: the element tables, the editing commands, the cascade's
// keyword arithmetic (k - 3 for border styles, (k + 55) mod 64 for list styles, ...) and the SVG block.
void CSSNamesTest::publishedIds_data()
{
    QTest::addColumn<bool>("isProperty");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("id");

    const struct {
        const char* name;
        int id;
    } properties[] = {
        {"background-color", 1},
        {"color", 36},
        {"direction", 41},
        {"display", 42},
        {"float", 44},
        {"font-family", 45},
        {"font-size", 46},
        {"font-style", 47},
        {"font-variant", 48},
        {"font-weight", 49},
        {"list-style-type", 56},
        {"-orvel-marquee", 62},
        {"text-align", 95},
        {"text-decoration", 96},
        {"vertical-align", 104},
        {"font", 122},
        {"-orvel-user-input", 136},
        {"alignment-baseline", 137},
        {"writing-mode", 179},
    };
    for (const auto& p : properties)
        QTest::addRow("property %s", p.name) << true << QByteArray(p.name) << p.id;

    // The sums in the notes below turn a run of neighbouring ids into small numbers from 0. With
    // (k + 1) mod 16, -orvel-auto (127) gives 0 and -orvel-center (134) gives 7; with (k + 55) mod
    // 64, disc (137) gives 0 and katakana-iroha (171) gives 34. Renumbering one keyword of a run
    // would change these results while its name could still be found.
    const struct {
        const char* name;
        int id;
    } values[] = {
        {"inherit", 1},
        {"initial", 2},
        // border styles, k - 3
        {"-orvel-native", 3},
        {"none", 4},
        {"hidden", 5},
        {"inset", 6},
        {"groove", 7},
        {"ridge", 8},
        {"outset", 9},
        {"dotted", 10},
        {"dashed", 11},
        {"solid", 12},
        {"double", 13},
        // font sizes
        {"xx-small", 36},
        {"x-small", 37},
        {"small", 38},
        {"medium", 39},
        {"large", 40},
        {"x-large", 41},
        {"xx-large", 42},
        {"-orvel-xxx-large", 43},
        {"black", 66},
        // vertical-align, k - 118
        {"baseline", 118},
        {"middle", 119},
        {"text-top", 122},
        {"top", 124},
        {"bottom", 125},
        {"-orvel-baseline-middle", 126},
        // text-align, (k + 1) mod 16
        {"-orvel-auto", 127},
        {"left", 128},
        {"right", 129},
        {"center", 130},
        {"justify", 131},
        {"-orvel-left", 132},
        {"-orvel-right", 133},
        {"-orvel-center", 134},
        // list-style types, (k + 55) mod 64
        {"disc", 137},
        {"katakana-iroha", 171},
        // cursors in id order
        {"default", 191},
        {"all-scroll", 220},
        {"marquee", 258},
        // -orvel-user-input, (k - 1) mod 4
        {"enabled", 273},
        {"disabled", 274},
        {"central", 296},
        {"mathematical", 302},
        {"optimizeSpeed", 311},
    };
    for (const auto& v : values)
        QTest::addRow("value %s", v.name) << false << QByteArray(v.name) << v.id;
}

void CSSNamesTest::publishedIds()
{
    QFETCH(bool, isProperty);
    QFETCH(QByteArray, name);
    QFETCH(int, id);

    if (isProperty) {
        QCOMPARE(propertyId(name), id);
        QCOMPARE(cssPropertyName(id).string(), QString::fromLatin1(name));
    } else {
        // Values are looked up in lower case but come back in their own spelling: "optimizespeed"
        // finds 311, and 311 is named "optimizeSpeed".
        QCOMPARE(valueId(name.toLower()), id);
        QCOMPARE(cssValueName(id).string(), QString::fromLatin1(name));
    }
}

// Two ids that shared a name would fail here, since the lookup can lead back to just one of them.
void CSSNamesTest::everyIdRoundTrips()
{
    for (int id = 1; id <= CSS_PROP_MAX; ++id) {
        const QByteArray name = cssPropertyName(id).string().toLatin1();
        // The upper bounds are the lengths of the longest names: -orvel-border-horizontal-spacing
        // has 32 characters, -orvel-simp-chinese-informal has 28.
        QVERIFY2(name.size() >= 3 && name.size() <= 32, name.constData());
        QCOMPARE(propertyId(name), id);
    }
    for (int id = 1; id <= CSS_VAL_MAX; ++id) {
        const QByteArray name = cssValueName(id).string().toLatin1();
        QVERIFY2(name.size() >= 2 && name.size() <= 28, name.constData());
        QCOMPARE(valueId(name), id);
        QCOMPARE(valueId(name.toLower()), id);
        QCOMPARE(valueId(name.toUpper()), id);
    }
}

void CSSNamesTest::lookupEdgeCases_data()
{
    QTest::addColumn<bool>("isProperty");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("id");

    // Property names have to reach the lookup in lower case, while value names may have capitals.
    QTest::newRow("property compared exactly") << true << QByteArray("COLOR") << 0;
    QTest::newRow("value ignores ASCII case") << false << QByteArray("BoLd") << 24;
    QTest::newRow("no property marquee") << true << QByteArray("marquee") << 0;
    QTest::newRow("prefix not stripped") << true << QByteArray("marquee-speed") << 0;
    QTest::newRow("prefix not added") << false << QByteArray("-orvel-bold") << 0;
    QTest::newRow("33 characters") << true << QByteArray("-orvel-border-horizontal-spacingx") << 0;
    QTest::newRow("value of 29 characters") << false << QByteArray("-orvel-simp-chinese-informalx") << 0;
    QTest::newRow("longest property") << true << QByteArray("-orvel-border-horizontal-spacing") << 18;
    QTest::newRow("longest value") << false << QByteArray("-orvel-simp-chinese-informal") << 159;
    QTest::newRow("shortest value") << false << QByteArray("up") << 279;
    QTest::newRow("single character") << false << QByteArray("n") << 0;
    QTest::newRow("empty") << true << QByteArray("") << 0;
    QTest::newRow("truncated name") << true << QByteArray("colo") << 0;
    QTest::newRow("trailing character") << true << QByteArray("colorx") << 0;
    // The size of 5 keeps the bytes from the zero on. Without it, the array in the next row would
    // end as plain "red", which is a keyword.
    QTest::newRow("embedded zero") << true << QByteArray("col\0r", 5) << 0;
    QTest::newRow("zero after a name") << false << QByteArray("red\0\0", 5) << 0;
    // The literal is in two pieces because a hex escape takes in all hex digits that follow it,
    // and the d would become part of the number.
    QTest::newRow("Latin-1 letter") << false
                                    << QByteArray("r\xe9"
                                                  "d")
                                    << 0;
    // 0xf2 is 0x72, the letter r, with the top bit set. A lookup that dropped that bit would find
    // "red" here.
    QTest::newRow("Latin-1 lower-case of ASCII upper") << false
                                                       << QByteArray("\xf2"
                                                                     "ed")
                                                       << 0;
    QTest::newRow("number keyword") << false << QByteArray("700") << 33;
}

void CSSNamesTest::lookupEdgeCases()
{
    QFETCH(bool, isProperty);
    QFETCH(QByteArray, name);
    QFETCH(int, id);
    QCOMPARE(isProperty ? propertyId(name) : valueId(name), id);
}

// 180 and 334 are one past the last property and value id, 65535 far beyond. A null pointer has to
// give 0 even with a length of 5, so the lookup must not read by the length alone.
void CSSNamesTest::namesOutsideTheRange()
{
    for (int id : {0, -1, 180, 65535}) {
        QVERIFY(cssPropertyName(id).isNull());
    }
    for (int id : {0, -1, 334, 65535}) {
        QVERIFY(cssValueName(id).isNull());
    }
    QCOMPARE(lookupCSSProperty(nullptr, 5), 0);
    QCOMPARE(lookupCSSValue(nullptr, 5), 0);
}

void CSSNamesTest::prefixedNames()
{
    const QList<int> properties = {18, 19, 61, 62, 63, 64, 65, 66, 67, 85, 135, 136};
    const QList<int> values = {3, 43, 113, 126, 127, 132, 133, 134, 141, 144, 145, 146, 147, 148, 149, 156, 157, 158,
        159, 160, 161, 163, 172, 173, 236, 269, 270};
    // Comparing yes with yes and no with no makes the lists exact: a prefixed name that is not
    // listed fails just as a listed one without the prefix does.
    for (int id = 1; id <= CSS_PROP_MAX; ++id)
        QCOMPARE(cssPropertyName(id).string().startsWith("-orvel-"), properties.contains(id));
    for (int id = 1; id <= CSS_VAL_MAX; ++id)
        QCOMPARE(cssValueName(id).string().startsWith("-orvel-"), values.contains(id));
}

void CSSNamesTest::idBlocks()
{
    // The SVG properties are one alphabetical block at the end.
    QVERIFY(!isSVGCSSProperty(136));
    QVERIFY(isSVGCSSProperty(137));
    QVERIFY(isSVGCSSProperty(179));
    QVERIFY(!isSVGCSSProperty(180));
    // Starts one after the first id because each name is compared with the one before it. The
    // strict comparison also rules out equal neighbours.
    for (int id = CSS_PROP_SVG_FIRST + 1; id <= CSS_PROP_SVG_LAST; ++id)
        QVERIFY(cssPropertyName(id - 1).string() < cssPropertyName(id).string());

    // Colour keywords: transparent, then the named colours in alphabetical order, the system colours,
    // currentcolor, grey and the document's text colour.
    QCOMPARE(cssValueName(64).string(), QStringLiteral("transparent"));
    for (int id = 66; id <= 83; ++id)
        QVERIFY(cssValueName(id - 1).string() < cssValueName(id).string());
    QCOMPARE(cssValueName(84).string(), QStringLiteral("activeborder"));
    QCOMPARE(cssValueName(110).string(), QStringLiteral("windowtext"));
    QCOMPARE(cssValueName(111).string(), QStringLiteral("currentcolor"));
    QCOMPARE(cssValueName(112).string(), QStringLiteral("grey"));
    QCOMPARE(cssValueName(113).string(), QStringLiteral("-orvel-text"));
    QCOMPARE(valueId("currentColor"), 111);

    // The generated constants agree with the tables.
    QCOMPARE(int(CSS_PROP_ORVEL_MARQUEE), 62);
    QCOMPARE(int(CSS_PROP_WRITING_MODE), 179);
    QCOMPARE(int(CSS_VAL_ORVEL_NOWRAP), 236);
    QCOMPARE(int(CSS_VAL_OPTIMIZESPEED), 311);
    QCOMPARE(int(CSS_VAL_TB), CSS_VAL_MAX);
    QCOMPARE(int(CSS_VAL_MAX), 333);
    QCOMPARE(int(CSS_PROP_MAX), 179);
}

void CSSNamesTest::listStyleTypeNames()
{
    // The types run parallel to the value ids from disc on: type 0 is 137 and type 34 is 171, the
    // result of (k + 55) mod 64 read backwards. Type 35 stands outside that run and is "none".
    for (int type = 0; type <= 34; ++type)
        QCOMPARE(listStyleTypeName(type), cssValueName(137 + type));
    QCOMPARE(listStyleTypeName(35).string(), QStringLiteral("none"));
    for (int type : {36, -1, 1000}) {
        // An unknown type gives an empty name that is not null, unlike cssValueName, which gives
        // null outside its range. Callers have to test for empty.
        QVERIFY(!listStyleTypeName(type).isNull());
        QVERIFY(listStyleTypeName(type).isEmpty());
    }
}

// Runs the slots without a GUI application. The moc output is included below because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(CSSNamesTest)
#include "tst_css_names.moc"
