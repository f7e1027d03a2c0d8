// The window's table against the tokens other bindings rely on, and the names other frames may reach.

#include "bindings/window.h"
#include "platform/sarv/identifier.h"
#include "platform/sarv/lookup.h"

#include "window.table.h"

#include <QtTest>

using namespace Sarv;

class WindowTableTest : public QObject {
    Q_OBJECT

private slots:
    void fixedTokens_data();
    void fixedTokens();
    void namesSharingAToken();
    void crossFrameNames();
};

void WindowTableTest::fixedTokens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("token");
    QTest::newRow("closed") << "closed" << 0;
    QTest::newRow("location") << "location" << 20;
    QTest::newRow("navigate") << "navigate" << 21;
    const char* const arrays[] = {"ArrayBuffer", "Int8Array", "Uint8Array", "Int16Array", "Uint16Array", "Int32Array",
        "Uint32Array", "Float32Array", "Float64Array"};
    for (int i = 0; i < 9; ++i)
        QTest::newRow(arrays[i]) << arrays[i] << 70 + i;
    QTest::newRow("HTMLElement") << "HTMLElement" << 128;
    QTest::newRow("HTMLIFrameElement") << "HTMLIFrameElement" << 182;
    QTest::newRow("HTMLCanvasElement") << "HTMLCanvasElement" << 186;
    QTest::newRow("CanvasRenderingContext2D") << "CanvasRenderingContext2D" << 187;
    QTest::newRow("SVGAngle") << "SVGAngle" << 188;
    QTest::newRow("XPathResult") << "XPathResult" << 189;
    QTest::newRow("XPathExpression") << "XPathExpression" << 190;
    QTest::newRow("XPathNSResolver") << "XPathNSResolver" << 191;
}

void WindowTableTest::fixedTokens()
{
    QFETCH(QString, name);
    QFETCH(int, token);
    const HashEntry* entry = Lookup::findEntry(&WindowTable, Identifier(name));
    QVERIFY(entry);
    QCOMPARE(entry->value, token);
}

void WindowTableTest::namesSharingAToken()
{
    // Every other name has a token of its own.
    QHash<int, QStringList> byToken;
    for (int i = 0; i < WindowTable.size; ++i) {
        if (WindowTable.entries[i].key)
            byToken[WindowTable.entries[i].value] << QLatin1String(WindowTable.entries[i].key);
    }
    QCOMPARE(byToken.size(), 190);
    QStringList shared;
    for (QStringList& names : byToken) {
        if (names.size() > 1) {
            names.sort();
            shared << names.join(QLatin1Char('='));
        }
    }
    shared.sort();
    QCOMPARE(
        shared, (QStringList {QStringLiteral("Document=XMLDocument"), QStringLiteral("defaultStatus=defaultstatus")}));
}

void WindowTableTest::crossFrameNames()
{
    QStringList reachable;
    for (int i = 0; i < WindowTable.size; ++i) {
        const HashEntry& entry = WindowTable.entries[i];
        if (entry.key && Window::isCrossFrameProperty(entry.value))
            reachable << QLatin1String(entry.key);
    }
    reachable.sort();
    QStringList expected = {"closed", "frames", "location", "opener", "parent", "atob", "btoa", "postMessage", "self",
        "window", "top", "alert", "confirm", "prompt", "open", "focus", "blur", "close", "valueOf", "toString"};
    expected.sort();
    QCOMPARE(reachable, expected);
}

QTEST_GUILESS_MAIN(WindowTableTest)

#include "tst_window_table.moc"
