/*
 * Takes values through the conversions between DOM strings, script strings, script values and
 * QVariant, and through the functions that turn a value or a thrown error into text. Most slots
 * run from a table: a _data slot adds rows, and the slot of the same name runs once per row with
 * its own ScriptFrame and compares the result. Null against empty is the recurring question, and
 * QString's equality treats the two as equal, so isNull() is compared separately from the text.
 */
#include "binding_test_support.h"

#include "bindings/binding_conversions.h"
#include "platform/sarv/error.h"
#include "platform/sarv/heap.h"

#include <QtTest>

using namespace Sarv;

// QTest::addColumn() and QFETCH carry the DOM string in a QVariant, which needs this declaration
// at global scope before their first use.
Q_DECLARE_METATYPE(DOM::DOMString)

// Script values against DOM strings, Qt values and the texts of script errors.
class BindingConversionsTest : public QObject {
    Q_OBJECT

private slots:
    void domStrings_data();
    void domStrings();
    void identifiersFromDOMStrings();
    void nullChecksFromScript_data();
    void nullChecksFromScript();
    void variants_data();
    void variants();
    void debugStrings_data();
    void debugStrings();
    void exceptionTexts_data();
    void exceptionTexts();
    void exceptionTextKeepsThePendingException();
};

void BindingConversionsTest::domStrings_data()
{
    QTest::addColumn<DOM::DOMString>("string");
    // Kept as a column of its own because the text column cannot tell the first two rows apart:
    // both expect QString(), and an empty QString equals a null one.
    QTest::addColumn<bool>("scriptNull");
    QTest::addColumn<QString>("text");
    QTest::newRow("null") << DOM::DOMString() << true << QString();
    QTest::newRow("empty") << DOM::DOMString(QLatin1String("")) << false << QString();
    QTest::newRow("ordinary") << DOM::DOMString(QStringLiteral("caf\u00e9 \U0001F600")) << false
                              << QStringLiteral("caf\u00e9 \U0001F600");
}

void BindingConversionsTest::domStrings()
{
    QFETCH(DOM::DOMString, string);
    QFETCH(bool, scriptNull);
    QFETCH(QString, text);
    ScriptFrame script;
    ExecState* exec = script.exec();
    // Through the string constructor a null DOM string is the empty script string, never the null one.
    const UString converted(string);
    QVERIFY(!converted.isNull());
    QCOMPARE(converted.qstring(), text);
    // Back: null stays null only where the script string was null.
    QCOMPARE(converted.domString().isNull(), false);
    QCOMPARE(converted.domString().string(), text);
    QVERIFY(UString().domString().isNull());

    // Unlike the string constructor above, jsStringOrNull() keeps the difference: the null DOM
    // string becomes the script null, the empty one a real string.
    const JSValue value = jsStringOrNull(string);
    QCOMPARE(value.isNull(), scriptNull);
    if (!scriptNull) {
        QVERIFY(value.isString());
        QCOMPARE(value.getString().qstring(), text);
    }
    // And back into the DOM: the script null is the null DOM string again.
    const DOM::DOMString back = valueToStringWithNullCheck(exec, value);
    QCOMPARE(back.isNull(), scriptNull);
    QCOMPARE(back.string(), text);
}

void BindingConversionsTest::identifiersFromDOMStrings()
{
    // The braces matter: with parentheses, const Identifier fromNull(DOM::DOMString()) would
    // declare a function instead of an object.
    const Identifier fromNull {DOM::DOMString()};
    QVERIFY(!fromNull.isNull());
    QVERIFY(fromNull.isEmpty());
    QCOMPARE(fromNull, Identifier(""));
    const Identifier title {DOM::DOMString(QStringLiteral("title"))};
    QCOMPARE(title, Identifier("title"));
    QCOMPARE(title.domString().string(), QStringLiteral("title"));
    QVERIFY(Identifier().domString().isNull());
}

void BindingConversionsTest::nullChecksFromScript_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<QString>("text");
    QTest::newRow("null") << "null" << true << QString();
    QTest::newRow("undefined") << "undefined" << false << "undefined";
    QTest::newRow("empty") << "''" << false << QString();
    QTest::newRow("number") << "1/3" << false << "0.3333333333333333";
    QTest::newRow("object") << "({toString: function() { return 'own'; }})" << false << "own";
}

void BindingConversionsTest::nullChecksFromScript()
{
    QFETCH(QString, code);
    QFETCH(bool, isNull);
    QFETCH(QString, text);
    ScriptFrame script;
    const Completion completion = script.interpreter->evaluate(UString("t.js"), 1, UString("(" + code + ")"));
    // Checked before the value is used: after a throw, completion.value would be the thrown value
    // and the conversion would be tested on the wrong input.
    QCOMPARE(int(completion.type), int(Normal));
    const DOM::DOMString string = valueToStringWithNullCheck(script.exec(), completion.value);
    QCOMPARE(string.isNull(), isNull);
    QCOMPARE(string.string(), text);
}

void BindingConversionsTest::variants_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("number") << "2.5" << QVariant(2.5);
    QTest::newRow("integer is a double") << "3" << QVariant(3.0);
    QTest::newRow("boolean") << "true" << QVariant(true);
    QTest::newRow("string") << "'text'" << QVariant(QStringLiteral("text"));
    QTest::newRow("undefined") << "undefined" << QVariant();
    QTest::newRow("null") << "null" << QVariant();
    // The parentheses belong to the row because this test evaluates its code unwrapped: a bare {}
    // would be an empty block, not an object.
    QTest::newRow("object") << "({})" << QVariant();
}

void BindingConversionsTest::variants()
{
    QFETCH(QString, code);
    QFETCH(QVariant, expected);
    ScriptFrame script;
    const Completion completion = script.interpreter->evaluate(UString("t.js"), 1, UString(code));
    const QVariant variant = valueToVariant(script.exec(), completion.value);
    QCOMPARE(variant.isValid(), expected.isValid());
    // QVariant equality converts between numeric types, so QVariant(3) would equal QVariant(3.0);
    // comparing the types first is what pins the integer row to a double.
    QCOMPARE(variant.type(), expected.type());
    QCOMPARE(variant, expected);
}

void BindingConversionsTest::debugStrings_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // Numbers come out with six significant digits, as printf's %g gives them: 1/3 is 0.333333,
    // and 1234567890, whose exponent 9 is not below 6, switches to 1.23457e+09. The conversion to
    // a DOM string keeps 0.3333333333333333 instead.
    QTest::newRow("six significant digits") << "1/3"
                                            << "0.333333";
    QTest::newRow("large number") << "1234567890"
                                  << "1.23457e+09";
    QTest::newRow("integer") << "42"
                             << "42";
    QTest::newRow("true") << "true"
                          << "true";
    QTest::newRow("false") << "false"
                           << "false";
    QTest::newRow("undefined") << "undefined"
                               << "undefined";
    QTest::newRow("null") << "null"
                          << "null";
    QTest::newRow("string is quoted") << "'a \"b\"'"
                                      << "\"a \"b\"\"";
    // Objects are shown by their class and not by their content: script conversion of this array
    // would give 1,2, but valueToDebugString() is passed no ExecState with which to run script.
    QTest::newRow("array") << "[1, 2]"
                           << "[object Array]";
    QTest::newRow("host object") << "DOMException"
                                 << "[object DOMException]";
}

void BindingConversionsTest::debugStrings()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    ScriptFrame script;
    const Completion completion = script.interpreter->evaluate(UString("t.js"), 1, UString(code));
    QCOMPARE(int(completion.type), int(Normal));
    QCOMPARE(valueToDebugString(completion.value), expected);
}

void BindingConversionsTest::exceptionTexts_data()
{
    QTest::addColumn<QString>("url");
    // Document line of the snippet's first line. With base 11, the syntax error in the third line
    // of the first row is reported at 11 + 2 = 13.
    QTest::addColumn<int>("baseLine");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // The engine's own wording of its messages is not ours to pin: for those rows only the kind is compared.
    QTest::newRow("syntax error: escaped URL, document line")
        << "http://example.test/a.html?x=<b>&y" << 11 << "var a = 1;\nvar b = 2;\nvar c = ;"
        << "Parse error at http://example.test/a.html?x=&lt;b&gt;&amp;y line 13";
    QTest::newRow("syntax error on the first line") << "page.html" << 1 << "var = 1"
                                                    << "Parse error at page.html line 1";
    QTest::newRow("reference error") << "page.html" << 1 << "undefinedFunction()"
                                     << "ReferenceError: ";
    QTest::newRow("type error") << "page.html" << 1 << "null.x"
                                << "TypeError: ";
    QTest::newRow("plain error") << "page.html" << 1 << "throw new Error('broken <b>')"
                                 << "Error: broken <b>";
    QTest::newRow("thrown string") << "page.html" << 1 << "throw 'text'"
                                   << "\"text\"";
    QTest::newRow("thrown number") << "page.html" << 1 << "throw 1.5"
                                   << "1.5";
    QTest::newRow("thrown object") << "page.html" << 1 << "throw {message: 'not an error'}"
                                   << "[object Object]";
    // instanceof TypeError holds for this object and it inherits name and message, but no error
    // constructor made it. The row demands the plain object text, so the kind of an error must not
    // be read off the prototype chain.
    QTest::newRow("object on an error's chain, not an error")
        << "page.html" << 1 << "throw Object.create(Object.create(TypeError.prototype))"
        << "[object Object]";
    QTest::newRow("DOM exception") << "page.html" << 1 << "throw DOMException"
                                   << "[object DOMException]";
}

void BindingConversionsTest::exceptionTexts()
{
    QFETCH(QString, url);
    QFETCH(int, baseLine);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    ScriptFrame script;
    const Completion completion = script.interpreter->evaluate(UString(url), baseLine, UString(code));
    QCOMPARE(int(completion.type), int(Throw));
    const QString text = exceptionToString(script.exec(), completion.value);
    // A trailing colon and space marks an expectation as a prefix. The size check then demands
    // some message after it: a bare "TypeError: " fails.
    if (expected.endsWith(QLatin1String(": ")))
        QVERIFY2(text.startsWith(expected) && text.size() > expected.size(), qPrintable(text));
    else
        QCOMPARE(text, expected);
}

// Building the text of an error may read its properties and so run script. That must neither
// replace an exception already pending nor leave a new one behind; the two calls below cover the
// two cases.
void BindingConversionsTest::exceptionTextKeepsThePendingException()
{
    ScriptFrame script;
    ExecState* exec = script.exec();
    // The error gets a sourceURL accessor that throws, so reading that property during the
    // conversion raises a second exception. The final e makes the error itself the completion
    // value.
    const Completion completion = script.interpreter->evaluate(UString("page.html"), 1,
        UString("var e = new SyntaxError('x'); Object.defineProperty(e, 'sourceURL',"
                " {get: function() { throw new Error('from getter'); }}); e"));
    QCOMPARE(int(completion.type), int(Normal));
    EntryScope scope;
    JSObject* pending = throwError(exec, RangeError, UString("pending"));
    exceptionToString(exec, completion.value);
    QVERIFY(exec->hadException());
    QCOMPARE(exec->exception().getObject(), pending);
    exec->clearException();
    exceptionToString(exec, completion.value);
    QVERIFY(!exec->hadException());
}

QTEST_GUILESS_MAIN(BindingConversionsTest)

#include "tst_binding_conversions.moc"
