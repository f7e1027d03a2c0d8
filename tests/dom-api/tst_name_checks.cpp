// The static name checks of the element handle, which the factories and the prefix setter
// share.

#include "dom-api/dom_element.h"

#include <QtTest>

using namespace DOM;

class NameChecksTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs each test slot with the slot of the same name plus _data, and runs the test
    // once for each row that one adds. Renaming one of a pair without the other breaks the link.
    void names_data();
    void names();
    void qualifiedNamePlacement_data();
    void qualifiedNamePlacement();
};

void NameChecksTest::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<bool>("valid");

    QTest::newRow("a") << "a" << false << true;
    QTest::newRow("_x") << "_x" << false << true;
    QTest::newRow(":a") << ":a" << false << true;
    QTest::newRow("a-b.c_d:e") << "a-b.c_d:e" << false << true;
    QTest::newRow("x1") << "x1" << false << true;
    QTest::newRow("e acute") << QStringLiteral("\u00e9") << false << true;
    QTest::newRow("middle dot inside") << QStringLiteral("a\u00b7") << false << true;
    // U+0903 is a spacing mark and passes after a letter; the non-spacing U+0301 fails in the same
    // position.
    QTest::newRow("spacing mark inside") << QStringLiteral("a\u0903") << false << true;
    QTest::newRow("a:b:c") << "a:b:c" << false << true;
    QTest::newRow("1a") << "1a" << false << false;
    QTest::newRow("-a") << "-a" << false << false;
    QTest::newRow(".a") << ".a" << false << false;
    QTest::newRow("a b") << "a b" << false << false;
    QTest::newRow("a$") << "a$" << false << false;
    QTest::newRow("non-spacing mark second") << QStringLiteral("a\u0301") << false << false;
    QTest::newRow("middle dot first") << QStringLiteral("\u00b7a") << false << false;
    // Neither an empty nor a null string is a name.
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("null") << QString() << true << false;
}

void NameChecksTest::names()
{
    QFETCH(QString, name);
    QFETCH(bool, isNull);
    QFETCH(bool, valid);
    // Null and empty are different inputs here, so only a flagged row reaches the checks as a null
    // DOMString.
    const DOMString text = isNull ? DOMString() : DOMString(name.isNull() ? QStringLiteral("") : name);
    QCOMPARE(Element::orvelValidAttrName(text), valid);
    QCOMPARE(Element::orvelValidQualifiedName(text), valid);
    // No prefix at all is a valid prefix.
    QCOMPARE(Element::orvelValidPrefix(text), valid || isNull);
    // Expected of every row, even "1a", which is not a valid prefix either. The two prefix checks
    // are therefore not opposites.
    QVERIFY(!Element::orvelMalformedPrefix(text));
}

void NameChecksTest::qualifiedNamePlacement_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("malformed");
    QTest::newRow("a:b") << "a:b" << false;
    QTest::newRow(":b") << ":b" << true;
    // A colon needs something on both sides: nothing follows it here, while in "a::" the second
    // colon follows the first.
    QTest::newRow("a:") << "a:" << true;
    QTest::newRow("ab") << "ab" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("null") << QString() << true;
    // Only the first colon counts.
    QTest::newRow("a::") << "a::" << false;
}

void NameChecksTest::qualifiedNamePlacement()
{
    QFETCH(QString, name);
    QFETCH(bool, malformed);
    // The null row expects true and the empty row false, so the two must not merge on the way into
    // DOMString.
    const DOMString text = name.isNull() ? DOMString() : DOMString(name.isEmpty() ? "" : name);
    QCOMPARE(Element::orvelMalformedQualifiedName(text), malformed);
}

QTEST_MAIN(NameChecksTest)
#include "tst_name_checks.moc"
