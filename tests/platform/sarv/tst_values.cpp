/*
 * Runs a Qt Test suite over the C++ interface of the script engine, in which values, strings,
 * names and objects are made on one side and read back on the other. A function ending in _data
 * fills a table, and the test of the same name runs once for every row, taking its columns with
 * QFETCH. A test that runs script makes its own Interpreter, so globals and changed prototypes do
 * not reach the next test or row. Script results come back as a Completion or, through
 * evaluateToString, as text. A pending exception stays on the ExecState, so tests that provoke one
 * clear it before the next step.
 */
#include "platform/sarv/collector.h"
#include "platform/sarv/error.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"
#include "platform/sarv/native_object.h"
#include "platform/sarv/object.h"

#include "sarv_test_support.h"

#include <QtTest>

#include <cmath>

using namespace Sarv;

// Values crossing between C++ and script: every conversion computed once by script and once through the
// C++ interface must agree, and strings must cross unchanged.
class SarvValuesTest : public QObject {
    Q_OBJECT

private slots:
    void conversionsAgreeWithScript_data();
    void conversionsAgreeWithScript();
    void toInt32WithSuccessFlag_data();
    void toInt32WithSuccessFlag();
    void getUInt32_data();
    void getUInt32();
    void toObject();
    void toStrictUInt32_data();
    void toStrictUInt32();
    void stringsCrossUnchanged_data();
    void stringsCrossUnchanged();
    void shortStringsComeOutAsMadeEachTime();
    void nullStringStaysNull();
    void identifiers();
    void objectOperationsFromCpp();
    void objectHandlesKeepIdentity();
    void utcDateText_data();
    void utcDateText();

private:
    static QString cppConversion(Interpreter& interpreter, const QString& kind, const JSValue& value);
};

// Gives the C++ half of the comparison in conversionsAgreeWithScript. The kinds accepted here must
// stay the same as the keys of scriptForm there, since both are chosen by the row's first column.
QString SarvValuesTest::cppConversion(Interpreter& interpreter, const QString& kind, const JSValue& value)
{
    ExecState* exec = interpreter.globalExec();
    if (kind == QLatin1String("String"))
        return value.toString(exec).qstring();
    // Number results are turned into text by the engine and not by QString::number, so NaN,
    // Infinity and exponents are spelled as script spells them. The 32-bit kinds have no such
    // values and can be printed directly.
    if (kind == QLatin1String("Number"))
        return jsNumber(value.toNumber(exec)).toString(exec).qstring();
    if (kind == QLatin1String("Int32"))
        return QString::number(value.toInt32(exec));
    if (kind == QLatin1String("UInt32"))
        return QString::number(value.toUInt32(exec));
    if (kind == QLatin1String("Integer"))
        return jsNumber(value.toInteger(exec)).toString(exec).qstring();
    if (kind == QLatin1String("Boolean"))
        return value.toBoolean(exec) ? QStringLiteral("true") : QStringLiteral("false");
    // A kind missing from the list above gives a text that no row expects, so a misspelt row fails
    // instead of passing unnoticed.
    return QStringLiteral("<unknown kind>");
}

void SarvValuesTest::conversionsAgreeWithScript_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("input"); // a script expression
    QTest::addColumn<QString>("expected");

    // The sum is not the double nearest to 0.3, so the shortest text that reads back as the same
    // number needs all 17 digits.
    QTest::newRow("ToString 0.1+0.2") << "String"
                                      << "0.1 + 0.2"
                                      << "0.30000000000000004";
    // Exponent form begins at 1e21. The next row, 1e20, is the largest power of ten still written
    // out in digits, so the two rows hold both sides of the limit.
    QTest::newRow("ToString 1e21") << "String"
                                   << "1e21"
                                   << "1e+21";
    QTest::newRow("ToString 1e20") << "String"
                                   << "1e20"
                                   << "100000000000000000000";
    // Integers up to 2^53 print as their digits; past it the engine's shortest form pads with zeros.
    QTest::newRow("ToString 2^53") << "String"
                                   << "9007199254740992"
                                   << "9007199254740992";
    QTest::newRow("ToString -2^53") << "String"
                                    << "-9007199254740992"
                                    << "-9007199254740992";
    // Above 2^53 neighbouring doubles are 2 apart, so 2^53 + 2 is the next number that exists, and
    // it still prints exactly.
    QTest::newRow("ToString 2^53 + 2") << "String"
                                       << "9007199254740994"
                                       << "9007199254740994";
    QTest::newRow("ToString 2^60") << "String"
                                   << "1152921504606846976"
                                   << "1152921504606847000";
    QTest::newRow("ToString -42") << "String"
                                  << "-42"
                                  << "-42";
    QTest::newRow("ToString 2.5") << "String"
                                  << "2.5"
                                  << "2.5";
    // The sign of negative zero is lost in text. The Boolean row for -0 covers the same value from
    // another side.
    QTest::newRow("ToString -0") << "String"
                                 << "-0"
                                 << "0";
    QTest::newRow("ToString 1/3") << "String"
                                  << "1 / 3"
                                  << "0.3333333333333333";
    // Small numbers change to exponent form below 1e-6: 1e-7 is written with an exponent, while
    // 0.000001 in the next row is still written out.
    QTest::newRow("ToString 1e-7") << "String"
                                   << "1e-7"
                                   << "1e-7";
    QTest::newRow("ToString 0.000001") << "String"
                                       << "0.000001"
                                       << "0.000001";
    QTest::newRow("ToString NaN") << "String"
                                  << "NaN"
                                  << "NaN";
    QTest::newRow("ToString -Infinity") << "String"
                                        << "-Infinity"
                                        << "-Infinity";
    QTest::newRow("ToString null") << "String"
                                   << "null"
                                   << "null";
    QTest::newRow("ToString undefined") << "String"
                                        << "undefined"
                                        << "undefined";
    // Arrays convert by joining their items, and the inner array is converted in the same way, so
    // the nesting disappears from the text.
    QTest::newRow("ToString array") << "String"
                                    << "[1, [2, 3]]"
                                    << "1,2,3";
    QTest::newRow("ToString object with toString") << "String"
                                                   << "({toString: function() { return 'mine'; }})"
                                                   << "mine";
    QTest::newRow("ToString plain object") << "String"
                                           << "({})"
                                           << "[object Object]";

    QTest::newRow("ToNumber padded") << "Number"
                                     << "'  12  '"
                                     << "12";
    // Text without any digits counts as zero, whereas text with something left over after the
    // number, such as '12px' below, is NaN as a whole.
    QTest::newRow("ToNumber empty") << "Number"
                                    << "''"
                                    << "0";
    QTest::newRow("ToNumber hex") << "Number"
                                  << "'0x1F'"
                                  << "31";
    QTest::newRow("ToNumber unit") << "Number"
                                   << "'12px'"
                                   << "NaN";
    // The doubled backslash leaves the escape for the script parser. It reads exactly four hex
    // digits, so the string is a no-break space followed by 12, and that space is trimmed like a
    // plain one.
    QTest::newRow("ToNumber no-break space") << "Number"
                                             << "'\\u00a012'"
                                             << "12";
    QTest::newRow("ToNumber exponent") << "Number"
                                       << "'-1.5e3'"
                                       << "-1500";
    QTest::newRow("ToNumber Infinity text") << "Number"
                                            << "'Infinity'"
                                            << "Infinity";
    QTest::newRow("ToNumber null") << "Number"
                                   << "null"
                                   << "0";
    QTest::newRow("ToNumber undefined") << "Number"
                                        << "undefined"
                                        << "NaN";
    QTest::newRow("ToNumber true") << "Number"
                                   << "true"
                                   << "1";
    QTest::newRow("ToNumber valueOf") << "Number"
                                      << "({valueOf: function() { return 7; }})"
                                      << "7";
    // The array has no primitive value of its own, so it first becomes the text '5' and then the
    // number 5.
    QTest::newRow("ToNumber [5]") << "Number"
                                  << "[5]"
                                  << "5";

    // 4294967301 is 2^32 + 5, and the conversion keeps the remainder modulo 2^32, which is 5.
    QTest::newRow("ToInt32 4294967301") << "Int32"
                                        << "4294967301"
                                        << "5";
    // 2^31 is one more than the largest signed value, so it wraps to -2^31.
    QTest::newRow("ToInt32 2147483648") << "Int32"
                                        << "2147483648"
                                        << "-2147483648";
    QTest::newRow("ToInt32 NaN") << "Int32"
                                 << "NaN"
                                 << "0";
    // A double this large is a multiple of 2^32, so its remainder is 0. A plain C++ cast of such a
    // number to int would be undefined.
    QTest::newRow("ToInt32 1e100") << "Int32"
                                   << "1e100"
                                   << "0";
    // The fraction is cut off towards zero before wrapping. Rounding down would give -3.
    QTest::newRow("ToInt32 -2.7") << "Int32"
                                  << "-2.7"
                                  << "-2";
    QTest::newRow("ToInt32 string") << "Int32"
                                    << "'-12.9'"
                                    << "-12";
    // -1 modulo 2^32 is 4294967295. The signed and unsigned conversions share the same 32 bits and
    // differ in how these are read.
    QTest::newRow("ToUInt32 -1") << "UInt32"
                                 << "-1"
                                 << "4294967295";
    QTest::newRow("ToUInt32 4294967296") << "UInt32"
                                         << "4294967296"
                                         << "0";

    QTest::newRow("ToInteger -2.7") << "Integer"
                                    << "-2.7"
                                    << "-2";
    QTest::newRow("ToInteger NaN") << "Integer"
                                   << "NaN"
                                   << "0";
    // Unlike the 32-bit conversions, this one has no range to wrap into, so an infinity passes
    // through while NaN still becomes 0.
    QTest::newRow("ToInteger -Infinity") << "Integer"
                                         << "-Infinity"
                                         << "-Infinity";

    QTest::newRow("ToBoolean empty") << "Boolean"
                                     << "''"
                                     << "false";
    // A string is false only when it has no characters. The text '0' is true although the number
    // it converts to would be false.
    QTest::newRow("ToBoolean '0'") << "Boolean"
                                   << "'0'"
                                   << "true";
    QTest::newRow("ToBoolean NaN") << "Boolean"
                                   << "NaN"
                                   << "false";
    QTest::newRow("ToBoolean -0") << "Boolean"
                                  << "-0"
                                  << "false";
    QTest::newRow("ToBoolean {}") << "Boolean"
                                  << "({})"
                                  << "true";
    QTest::newRow("ToBoolean null") << "Boolean"
                                    << "null"
                                    << "false";
}

void SarvValuesTest::conversionsAgreeWithScript()
{
    QFETCH(QString, kind);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    Interpreter interpreter;
    ExecState* exec = interpreter.globalExec();
    // Script has no operator for the Integer kind, so it is spelled out: NaN, the one value
    // unequal to itself, becomes 0, and negative numbers are floored by magnitude. For -2.7 that
    // is -floor(2.7) = -2. The brackets around %1 in the 32-bit forms keep an input such as 1 / 3
    // together before the operator applies.
    static const QHash<QString, QString> scriptForm = {
        {"String", "String(%1)"},
        {"Number", "String(Number(%1))"},
        {"Int32", "String((%1) | 0)"},
        {"UInt32", "String((%1) >>> 0)"},
        {"Boolean", "String(Boolean(%1))"},
        {"Integer",
            "(function(n) { n = Number(n); return String(n !== n ? 0 : (n < 0 ? -Math.floor(-n) : "
            "Math.floor(n))); })(%1)"},
    };
    // The script half runs first and returns text. A row whose expectation is itself wrong
    // therefore fails here, before the C++ interface is involved.
    QCOMPARE(evaluateToString(interpreter, scriptForm.value(kind).arg(input)), expected);

    const Completion completion
        = interpreter.evaluate(UString("values.js"), 1, UString(QStringLiteral("(%1)").arg(input)));
    // The input must evaluate normally before its value is used, since a thrown error would also
    // come back through the Completion.
    QCOMPARE(completion.type, Normal);
    QCOMPARE(cppConversion(interpreter, kind, completion.value), expected);
    // Conversions that call back into script, such as those through toString or valueOf, must
    // leave no exception pending on the state.
    QVERIFY(!exec->hadException());
}

// The flag separates a real 0 from the 0 given for numbers that have no integer value. Both NaN
// and -0 return 0, but only -0 reports success.
void SarvValuesTest::toInt32WithSuccessFlag_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("expectedOk");

    QTest::newRow("NaN") << qQNaN() << 0 << false;
    QTest::newRow("Infinity") << qInf() << 0 << false;
    QTest::newRow("-Infinity") << -qInf() << 0 << false;
    QTest::newRow("3.9") << 3.9 << 3 << true;
    QTest::newRow("-0") << -0.0 << 0 << true;
}

void SarvValuesTest::toInt32WithSuccessFlag()
{
    QFETCH(double, number);
    QFETCH(int, expected);
    QFETCH(bool, expectedOk);

    Interpreter interpreter;
    // Starts as the opposite of what is expected, so the check on ok fails if the call never
    // writes to it.
    bool ok = !expectedOk;
    QCOMPARE(jsNumber(number).toInt32(interpreter.globalExec(), ok), expected);
    QCOMPARE(ok, expectedOk);
}

// getUInt32 takes a number only when it fits exactly, with no wrapping or cutting off. 4294967296
// and 1.5 are refused here, though toUInt32 would turn them into 0 and 1.
void SarvValuesTest::getUInt32_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<bool>("expected");

    QTest::newRow("0") << 0.0 << true;
    QTest::newRow("4294967295") << 4294967295.0 << true;
    QTest::newRow("4294967296") << 4294967296.0 << false;
    QTest::newRow("-1") << -1.0 << false;
    QTest::newRow("1.5") << 1.5 << false;
    QTest::newRow("NaN") << qQNaN() << false;
}

void SarvValuesTest::getUInt32()
{
    QFETCH(double, number);
    QFETCH(bool, expected);

    // The starting value is the number of no row, so a call that reports success without storing
    // its result is caught below.
    uint32_t value = 77;
    QCOMPARE(jsNumber(number).getUInt32(value), expected);
    // Every 32-bit unsigned integer has an exact double, so the comparison loses nothing. After a
    // refusal the stored value is not looked at.
    if (expected)
        QCOMPARE(double(value), number);
    // The text '5' is refused because this call asks what the value is and does not convert it.
    QVERIFY(!jsString("5").getUInt32(value));
}

void SarvValuesTest::toObject()
{
    Interpreter interpreter;
    ExecState* exec = interpreter.globalExec();
    EntryScope scope;

    // Null and undefined have no object form: the result is a null pointer and a TypeError is left
    // pending, so callers have to check before they use the result.
    QCOMPARE(jsNull().toObject(exec), nullptr);
    QVERIFY(exec->hadException());
    QCOMPARE(propertyText(interpreter, exec->exception(), "name"), QStringLiteral("TypeError"));
    // Without this the check after the next call could be met by the old exception, and the
    // wrapper made further down would seem to have failed.
    exec->clearException();

    QCOMPARE(jsUndefined().toObject(exec), nullptr);
    QVERIFY(exec->hadException());
    exec->clearException();

    JSObject* wrapper = jsString("a").toObject(exec);
    QVERIFY(wrapper);
    QVERIFY(!exec->hadException());
    const JSValue held(wrapper);
    QCOMPARE(propertyText(interpreter, held, "length"), QStringLiteral("1"));
    QCOMPARE(held.toString(exec).qstring(), QStringLiteral("a"));
    // The wrapper is an object of this realm: script sees it as a String.
    interpreter.globalObject()->put(exec, Identifier("wrapped"), held);
    // The && gives the result of typeof only if instanceof holds, and otherwise false. The single
    // text 'object' therefore proves both that the prototype is the realm's and that the value is
    // no bare string.
    QCOMPARE(evaluateToString(interpreter, "wrapped instanceof String && typeof wrapped"), QStringLiteral("object"));
}

// Accepts just the text that printing the number would give: digits alone, with no sign, blank,
// exponent or extra leading zero. This is what lets '1' and '01' stay different names. A refused
// text gives 0, so the flag has to be read to tell it from a real '0'.
void SarvValuesTest::toStrictUInt32_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expectedOk");
    QTest::addColumn<uint>("expected");

    QTest::newRow("0") << "0" << true << 0u;
    QTest::newRow("00") << "00" << false << 0u;
    QTest::newRow("01") << "01" << false << 0u;
    QTest::newRow("+1") << "+1" << false << 0u;
    QTest::newRow("-1") << "-1" << false << 0u;
    QTest::newRow("1e3") << "1e3" << false << 0u;
    QTest::newRow("4294967294") << "4294967294" << true << 4294967294u;
    QTest::newRow("4294967295") << "4294967295" << true << 4294967295u;
    QTest::newRow("4294967296") << "4294967296" << false << 0u;
    // One digit longer than the limit allows. Wrapped to 32 bits it would be 1215752191, a
    // believable number, so overflow must be noticed and not just cut off.
    QTest::newRow("99999999999") << "99999999999" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("space") << " 1" << false << 0u;
}

void SarvValuesTest::toStrictUInt32()
{
    QFETCH(QString, text);
    QFETCH(bool, expectedOk);
    QFETCH(uint, expected);

    // Set to the opposite of the expected flag, so the call has to write it in every row.
    bool ok = !expectedOk;
    QCOMPARE(UString(text).toStrictUInt32(&ok), uint32_t(expected));
    QCOMPARE(ok, expectedOk);
}

// The length column counts UTF-16 units, which is what script's length counts, and not characters.
void SarvValuesTest::stringsCrossUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("scriptLength");

    // One character outside the BMP takes two units, D83D and DE00. The two rows after it use
    // halves without their partner, which are not valid Unicode but are legal in a script string.
    QTest::newRow("surrogate pair") << QString::fromUtf16(u"\U0001F600") << 2;
    QTest::newRow("lone high surrogate") << (QString(QChar(0xD83D)) + QLatin1Char('x')) << 2;
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) << 1;
    // The length is given because fromUtf16 would otherwise stop at the NUL and leave just the a.
    QTest::newRow("embedded NUL") << QString::fromUtf16(u"a\u0000b", 3) << 3;
    QTest::newRow("Latin-1 and BMP") << QString::fromUtf16(u"\u00e9\u20ac\uffff") << 3;
    QTest::newRow("ASCII") << "plain" << 5;
    // Built from an empty literal so that the QString is empty without being null.
    QTest::newRow("empty") << QString(QLatin1String("")) << 0;
    // Short ASCII strings go to the engine from a buffer of 128 bytes: both sides of its end, and a text
    // that leaves it at its last unit.
    QTest::newRow("ASCII, 128 units") << QString(128, QLatin1Char('a')) << 128;
    QTest::newRow("ASCII, 129 units") << QString(129, QLatin1Char('b')) << 129;
    QTest::newRow("ASCII then Latin-1 at 128") << (QString(127, QLatin1Char('c')) + QChar(0xe9)) << 128;
}

void SarvValuesTest::stringsCrossUnchanged()
{
    QFETCH(QString, text);
    QFETCH(int, scriptLength);

    Interpreter interpreter;
    ExecState* exec = interpreter.globalExec();
    interpreter.globalObject()->put(exec, Identifier("s"), jsString(text));
    QCOMPARE(evaluateToString(interpreter, "s.length"), QString::number(scriptLength));
    // The units are compared as a list of decimal numbers, for example '97,0,98,' for the row with
    // the NUL. The list is plain ASCII, so the check on the way in does not depend on unusual
    // characters surviving the way out.
    QString codes;
    for (QChar unit : text)
        codes += QString::number(unit.unicode()) + QLatin1Char(',');
    QCOMPARE(
        evaluateToString(interpreter, "var c = ''; for (var i = 0; i < s.length; ++i) c += s.charCodeAt(i) + ','; c"),
        codes);
    // And back: the string script holds comes out as it went in, also when script built it.
    const Completion back = interpreter.evaluate(UString("strings.js"), 1, UString("s.slice(0)"));
    QCOMPARE(back.value.getString().qstring(), text);
    // Reads the global through the object interface as well, so the text is checked both from a
    // Completion and from a property.
    QCOMPARE(interpreter.globalObject()->get(exec, Identifier("s")).getString().qstring(), text);
}

void SarvValuesTest::shortStringsComeOutAsMadeEachTime()
{
    Interpreter interpreter;
    // Strings made and dropped one after another, as a loop's values are: the engine gives a freed string's
    // address to the next, and a text of the same length or another, ASCII or not, still comes out as it
    // was made. Texts C++ still holds keep theirs while the later ones come and go.
    QVector<QPair<JSValue, QString>> held;
    for (int i = 0; i < 300; ++i) {
        // Three different cycles vary the kind, the length and the ending of the text. For i = 11
        // the remainders are 2, 4 and 11, which gives é, four x and 11; for i = 12 they are 0, 5
        // and 12, which gives k, five x and 12.
        const QString expected = (i % 3 == 2 ? QString(QChar(0xe9)) : QStringLiteral("k"))
            + QString(i % 7, QLatin1Char('x')) + QString::number(i % 50);
        // arg replaces every %1 with i. The other percent signs are script's remainder operator,
        // and the blank after them keeps arg from taking them as places to fill.
        const QString code = QStringLiteral("(%1 % 3 == 2 ? '\\u00e9' : 'k') + 'x'.repeat(%1 % 7) + (%1 % 50)").arg(i);
        const Completion completion = interpreter.evaluate(UString("again.js"), 1, UString(code));
        QCOMPARE(completion.value.getString().qstring(), expected);
        // Keeps every eleventh value, 28 in all, in use until the loop is over. They are checked
        // again afterwards, when many other strings have been made and dropped.
        if (i % 11 == 0)
            held.append(qMakePair(completion.value, expected));
    }
    for (const auto& kept : qAsConst(held))
        QCOMPARE(kept.first.getString().qstring(), kept.second);
    // One string kept in a variable and handed over again gives its text every time; the empty one too.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(evaluateToString(interpreter, "var kept = 'block'; kept"), QStringLiteral("block"));
        const Completion empty = interpreter.evaluate(UString("again.js"), 1, UString("''"));
        QVERIFY(empty.value.getString().qstring().isEmpty());
        // Empty and null are different states of a UString, and an empty script string must come
        // back as the first.
        QVERIFY(!empty.value.getString().isNull());
    }
}

// A null UString means no string at all, an empty one means a string without characters, and the
// class keeps the two apart through construction and appending.
void SarvValuesTest::nullStringStaysNull()
{
    QVERIFY(UString().isNull());
    QVERIFY(!UString("").isNull());
    QVERIFY(UString("").isEmpty());
    QVERIFY(UString(static_cast<const char*>(nullptr)).isNull());
    // The two appends build on each other: null added to null stays null, and adding an empty
    // string then makes the result a string. In the other order the first check could not hold.
    UString appended;
    appended += UString();
    QVERIFY(appended.isNull());
    appended += UString("");
    QVERIFY(!appended.isNull());
    QCOMPARE(UString("ab") + UString("cd"), UString("abcd"));
    QCOMPARE(UString::maxUChars, 715827882);

    Interpreter interpreter;
    ExecState* exec = interpreter.globalExec();
    // The engine has no null string: both become "".
    interpreter.globalObject()->put(exec, Identifier("n"), jsString(UString()));
    QCOMPARE(evaluateToString(interpreter, "typeof n + ':' + n.length"), QStringLiteral("string:0"));
    // Case mapping is the full one of ECMAScript.
    QCOMPARE(evaluateToString(interpreter, QString::fromUtf16(u"'\u00df'.toUpperCase()")), QStringLiteral("SS"));
    // The escapes reach the parser as written, and the pair they form counts as two units, as the
    // pair handed over from C++ does.
    QCOMPARE(evaluateToString(interpreter, "'\\uD83D\\uDE00'.length"), QStringLiteral("2"));
}

void SarvValuesTest::identifiers()
{
    const Identifier a("length");
    const Identifier b(UString("length"));
    const Identifier c(QStringLiteral("len") + QStringLiteral("gth"));
    // Compares the representations themselves and not their text: equal names share one, whichever
    // kind of string they were made from. The third name is joined at run time, so its characters
    // do not come from the same literal.
    QCOMPARE(a.rep(), b.rep());
    QCOMPARE(a.rep(), c.rep());
    QVERIFY(a == ExecState::propertyNames().length);
    QVERIFY(Identifier("Length") != a);
    QCOMPARE(Identifier::from(42u).qstring(), QStringLiteral("42"));
    // The DOM string hash the property tables are laid out by.
    QCOMPARE(Identifier("").hash(), 0x04EC889Eu);
    QCOMPARE(Identifier("abc").hash(), 0xCC946882u);
    QVERIFY(!Identifier("").isNull());
    QVERIFY(Identifier().isNull());

    // A hidden name lives apart from the ordinary name of the same text, so the two never match,
    // yet asking for the same hidden name again gives the same representation.
    const Identifier hidden = Identifier::hidden("DOMNode.prototype");
    QVERIFY(hidden.isHidden());
    QVERIFY(hidden != Identifier("DOMNode.prototype"));
    QCOMPARE(hidden.rep(), Identifier::hidden("DOMNode.prototype").rep());

    // Scripts can neither read, write nor list a hidden key.
    Interpreter interpreter;
    ExecState* exec = interpreter.globalExec();
    EntryScope scope;
    JSObject* object = interpreter.constructEmptyObject(exec);
    const JSValue held(object);
    // One hidden and one ordinary property on the same object, so the listings below have
    // something to show and something to leave out.
    object->put(exec, Identifier::hidden("[[secret]]"), jsNumber(7));
    object->put(exec, Identifier("visible"), jsNumber(1));
    interpreter.globalObject()->put(exec, Identifier("o"), held);
    // The expected text is four results run together: the JSON with visible alone, 1 own name, 0
    // own symbols, and undefined for reading the key by its text.
    QCOMPARE(evaluateToString(interpreter,
                 "JSON.stringify(o) + Object.getOwnPropertyNames(o).length + "
                 "Object.getOwnPropertySymbols(o).length + typeof o['[[secret]]']"),
        QStringLiteral("{\"visible\":1}10undefined"));
    // Script writes a property whose name resembles the hidden one. It becomes an ordinary
    // property, so the loop counts visible and the new one, which makes 2, and the hidden value is
    // still 7 when C++ reads it afterwards.
    QCOMPARE(evaluateToString(interpreter, "o['\\xff[[secret]]'] = 9; var n = 0; for (var k in o) ++n; n"),
        QStringLiteral("2"));
    QCOMPARE(object->get(exec, Identifier::hidden("[[secret]]")).toNumber(exec), 7.0);
    QVERIFY(object->hasProperty(exec, Identifier::hidden("[[secret]]")));
    QVERIFY(!object->hasProperty(exec, Identifier::hidden("[[other]]")));
}

void SarvValuesTest::objectOperationsFromCpp()
{
    Interpreter interpreter;
    ExecState* exec = interpreter.globalExec();
    EntryScope scope;

    const Completion made = interpreter.evaluate(UString("objects.js"), 1,
        UString("({ a: 1, get g() { return this.a + 1; }, get bad() { throw new TypeError('getter failed'); },"
                " f: function(x, y) { return this.a + x + y; } })"));
    QCOMPARE(made.type, Normal);
    JSObject* object = made.value.getObject();
    QVERIFY(object);
    QCOMPARE(object->className(), UString("Object"));

    // The getter runs with the object as this, so it reads a = 1 and gives 2. After a is set to 10
    // below it gives 11, which shows that the result is worked out at each read.
    QCOMPARE(object->get(exec, Identifier("g")).toNumber(exec), 2.0);
    QVERIFY(object->get(exec, Identifier("missing")).isUndefined());

    // A throwing getter leaves its error pending and gives undefined.
    QVERIFY(object->get(exec, Identifier("bad")).isUndefined());
    QVERIFY(exec->hadException());
    QCOMPARE(propertyText(interpreter, exec->exception(), "message"), QStringLiteral("getter failed"));
    // The pending error has to go before the following calls, whose results would otherwise be
    // hard to tell from a failure.
    exec->clearException();

    object->put(exec, Identifier("a"), jsNumber(10));
    QCOMPARE(object->get(exec, Identifier("g")).toNumber(exec), 11.0);

    const JSValue method = object->get(exec, Identifier("f"));
    QVERIFY(method.getObject() && method.getObject()->implementsCall());
    // The second argument of call becomes this: 10 from the object's a, plus 1 and 2, is 13.
    QCOMPARE(method.getObject()->call(exec, object, List {jsNumber(1), jsNumber(2)}).toNumber(exec), 13.0);

    // Attributes: a read-only, non-enumerable, non-deletable property.
    object->put(exec, Identifier("fixed"), jsString("x"), ReadOnly | DontEnum | DontDelete);
    interpreter.globalObject()->put(exec, Identifier("o"), made.value);
    // Outside strict mode the assignment is ignored without an error. The parts of the result are
    // x for the unchanged value, -1 because Object.keys does not list the property, and false for
    // the refused delete.
    QCOMPARE(evaluateToString(interpreter, "o.fixed = 'y'; o.fixed + Object.keys(o).indexOf('fixed') + delete o.fixed"),
        QStringLiteral("x-1false"));
    // Refusal is reported by the return value alone, and no exception is left pending.
    QVERIFY(!object->deleteProperty(exec, Identifier("fixed")));
    QVERIFY(!exec->hadException());
    QVERIFY(object->deleteProperty(exec, Identifier("a")));
    QVERIFY(!object->hasProperty(exec, Identifier("a")));
    // Internal replaces a read-only value.
    object->put(exec, Identifier("fixed"), jsString("z"), Internal | ReadOnly);
    QCOMPARE(object->get(exec, Identifier("fixed")).toString(exec), UString("z"));

    // Arrays through the array access.
    JSObject* array = interpreter.constructEmptyArray(exec, 3);
    QVERIFY(ArrayInstance::isArray(array));
    QCOMPARE(ArrayInstance::length(exec, array), 3u);
    array->put(exec, 1u, jsString("one"));
    QCOMPARE(ArrayInstance::getItem(exec, array, 1).toString(exec), UString("one"));
    QVERIFY(ArrayInstance::getItem(exec, array, 7).isUndefined());
    QVERIFY(!ArrayInstance::isArray(object));

    // Prototypes: the realm's own, and a cycle refused.
    JSObject* plain = interpreter.constructEmptyObject(exec);
    QCOMPARE(plain->prototype().getObject(), interpreter.builtinObjectPrototype());
    QCOMPARE(array->prototype().getObject(), interpreter.builtinArrayPrototype());
    // The first link, from plain to object, is allowed. The second would close the ring object,
    // plain, object, on which a property lookup would never end, so it is refused with a
    // TypeError.
    plain->setPrototype(exec, JSValue(object));
    QVERIFY(!exec->hadException());
    object->setPrototype(exec, JSValue(plain));
    QVERIFY(exec->hadException());
    QCOMPARE(propertyText(interpreter, exec->exception(), "name"), QStringLiteral("TypeError"));
    exec->clearException();

    // Construction and instanceof from C++.
    JSObject* date = interpreter.builtinObject()->construct(exec, List());
    QVERIFY(date);
    QVERIFY(interpreter.builtinObject()->hasInstance(exec, JSValue(date)));
    QVERIFY(!interpreter.builtinArray()->hasInstance(exec, JSValue(date)));
}

void SarvValuesTest::objectHandlesKeepIdentity()
{
    Interpreter interpreter;
    ExecState* exec = interpreter.globalExec();
    // The closing expression is the value of the script. The variable stays on the global object,
    // so later scripts can hand over the same object again.
    const Completion first = interpreter.evaluate(UString("identity.js"), 1, UString("var shared = {}; shared"));
    const Completion second = interpreter.evaluate(UString("identity.js"), 1, UString("shared"));
    QVERIFY(first.value.getObject());
    // One handle per script object while it is pinned.
    QCOMPARE(first.value.getObject(), second.value.getObject());
    QVERIFY(first.value.strictEquals(second.value));

    // A handle pinned only by a protect call stays the same handle.
    JSObject* handle = first.value.getObject();
    Collector::protect(first.value);
    const Completion third = interpreter.evaluate(UString("identity.js"), 1, UString("shared"));
    QCOMPARE(third.value.getObject(), handle);
    // Matches the protect call above. The two are counted as a pair here, so the value is not left
    // protected once the test is done.
    Collector::unprotect(first.value);
    QVERIFY(!exec->hadException());
}

// Starts the tests without a GUI application object, as nothing here needs a window.
QTEST_GUILESS_MAIN(SarvValuesTest)
void SarvValuesTest::utcDateText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // The number is 10^12 milliseconds, or 10^9 seconds, after the epoch. The next row expects the
    // same text from the older method name.
    QTest::newRow("the RFC form") << "new Date(1000000000000).toUTCString()"
                                  << "Sun, 09 Sep 2001 01:46:40 GMT";
    QTest::newRow("GMT is the same text") << "new Date(1000000000000).toGMTString()"
                                          << "Sun, 09 Sep 2001 01:46:40 GMT";
    QTest::newRow("the epoch") << "new Date(0).toUTCString()"
                               << "Thu, 01 Jan 1970 00:00:00 GMT";
    // One millisecond before the epoch belongs to the second before it, so the time is rounded
    // down. Cutting towards zero would give 00:00:00 on 1 January 1970.
    QTest::newRow("before the epoch, milliseconds dropped") << "new Date(-1).toUTCString()"
                                                            << "Wed, 31 Dec 1969 23:59:59 GMT";
    // Months count from 0 in Date.UTC, so 1 is February. The single-digit minutes and seconds show
    // the padding to two digits.
    QTest::newRow("a leap day") << "new Date(Date.UTC(2024, 1, 29, 23, 5, 9)).toUTCString()"
                                << "Thu, 29 Feb 2024 23:05:09 GMT";
    // The year is set through setUTCFullYear because Date.UTC reads years from 0 to 99 as 1900 to
    // 1999 and would make 33 into 1933.
    QTest::newRow("a year below 1000 keeps four digits")
        << "var d = new Date(0); d.setUTCFullYear(33, 0, 1); d.toUTCString()"
        << "Sat, 01 Jan 0033 00:00:00 GMT";
    QTest::newRow("a year before 0") << "var d = new Date(0); d.setUTCFullYear(-1, 11, 31); d.toUTCString()"
                                     << "Fri, 31 Dec -0001 00:00:00 GMT";
    // 8.64e15 milliseconds is 100 million days, the furthest a script date reaches on either side
    // of the epoch. Years of more than four digits are written in full.
    QTest::newRow("the last day of the range") << "new Date(8.64e15).toUTCString()"
                                               << "Sat, 13 Sep 275760 00:00:00 GMT";
    QTest::newRow("an invalid date") << "new Date(NaN).toUTCString()"
                                     << "Invalid Date";
    QTest::newRow("the first day of the range") << "new Date(-8.64e15).toUTCString()"
                                                << "Tue, 20 Apr -271821 00:00:00 GMT";
    // The page's getTime would give 0 and so 1 January. The expected 2 January, one day of
    // 86400000 milliseconds later, shows that the date's own value is used.
    QTest::newRow("a page's getTime is not asked")
        << "Date.prototype.getTime = function () { return 0; }; new Date(86400000).toUTCString()"
        << "Fri, 02 Jan 1970 00:00:00 GMT";
    // If nothing is thrown the script gives 'no', so a missing error fails the row.
    QTest::newRow("not a date") << "try { Date.prototype.toUTCString.call({}); 'no' } catch (e) { e.name }"
                                << "TypeError";
    // The three parts are a declared length of 0, a delete that succeeds, and no enumerable name
    // on the prototype. Built-in methods have these properties, and scripts can observe them.
    QTest::newRow("function properties") << "[Date.prototype.toUTCString.length, delete Date.prototype.toGMTString,"
                                            " Object.keys(Date.prototype).length].join()"
                                         << "0,true,0";
}

void SarvValuesTest::utcDateText()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // A new interpreter for every row matters here, because one row replaces getTime and another
    // deletes toGMTString from the prototype.
    Interpreter interpreter;
    QCOMPARE(evaluateToString(interpreter, code), expected);
}

#include "tst_values.moc"
