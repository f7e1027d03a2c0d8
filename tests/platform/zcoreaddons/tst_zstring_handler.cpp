/*
 * Checks two kinds of text handling: shortening a string to a maximum length with a three-dot
 * marker in the middle or at the end, and quoting an argument for a shell. The shortening is
 * tested against a table of expected results and then for a range of limits on a text made of
 * surrogate pairs. The quoting is not compared with a fixed spelling but handed to a real shell,
 * whose output must equal the argument.
 */
#include "platform/zcoreaddons/zshell.h"
#include "platform/zcoreaddons/zstring_handler.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

class ZStringHandlerTest : public QObject {
    Q_OBJECT
private slots:
    void squeeze_data();
    void squeeze();
    void neverSplitsSurrogatePairs();
    void quoteArg_data();
    void quoteArg();
};

void ZStringHandlerTest::squeeze_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("centre");
    QTest::addColumn<QString>("right");

    QTest::newRow("fits") << "short" << 10 << "short"
                          << "short";
    QTest::newRow("exactly") << "abcdefghij" << 10 << "abcdefghij"
                             << "abcdefghij";
    // The marker takes 3 of the 10 places and leaves 7: the centre form keeps 4 in front and 3 at
    // the end, the right form keeps the first 7.
    QTest::newRow("one over") << "abcdefghijk" << 10 << "abcd...ijk"
                              << "abcdefg...";
    QTest::newRow("url") << "http://www.example.org/some/long/path/index.html" << 20 << "http://ww...dex.html"
                         << "http://www.exampl...";
    QTest::newRow("odd room") << "abcdefghijkl" << 8 << "abc...kl"
                              << "abcde...";
    // A limit of 3 or less leaves no room for text beside the marker, so the text is cut without
    // one.
    QTest::newRow("room for the marker only") << "abcdefghij" << 3 << "abc"
                                              << "abc";
    QTest::newRow("smaller than the marker") << "abcdefghij" << 2 << "ab"
                                             << "ab";
    QTest::newRow("zero") << "abcdefghij" << 0 << ""
                          << "";
    QTest::newRow("negative") << "abcdefghij" << -5 << ""
                              << "";
    QTest::newRow("empty") << "" << 5 << ""
                           << "";
}

void ZStringHandlerTest::squeeze()
{
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(QString, centre);
    QFETCH(QString, right);

    const QString c = ZStringHandler::csqueeze(text, maxLength);
    const QString r = ZStringHandler::rsqueeze(text, maxLength);
    QCOMPARE(c, centre);
    QCOMPARE(r, right);
    QVERIFY(c.size() <= qMax(0, maxLength));
    QVERIFY(r.size() <= qMax(0, maxLength));
}

void ZStringHandlerTest::neverSplitsSurrogatePairs()
{
    // Ten musical symbols outside the basic plane: twenty UTF-16 units.
    QString text;
    for (int i = 0; i < 10; ++i)
        text += QString::fromUcs4(U"\U0001D11E");
    // Limits run from 0 to 20. At 4, for instance, the marker leaves room for one unit, which is
    // half a symbol, and that half must not be kept.
    for (int n = 0; n <= text.size(); ++n) {
        for (const QString& squeezed : {ZStringHandler::csqueeze(text, n), ZStringHandler::rsqueeze(text, n)}) {
            QVERIFY2(squeezed.size() <= n, qPrintable(QString::number(n)));
            for (int i = 0; i < squeezed.size(); ++i) {
                // A high half needs a low half right after it, and a low half needs a high one
                // right before it, so a bad cut on either side of the marker is caught.
                if (squeezed.at(i).isHighSurrogate())
                    QVERIFY(i + 1 < squeezed.size() && squeezed.at(i + 1).isLowSurrogate());
                else
                    QVERIFY(!squeezed.at(i).isLowSurrogate() || (i > 0 && squeezed.at(i - 1).isHighSurrogate()));
            }
        }
    }
}

void ZStringHandlerTest::quoteArg_data()
{
    QTest::addColumn<QString>("argument");
    QTest::newRow("plain") << "file.txt";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "my file name";
    QTest::newRow("single quote") << "it's";
    QTest::newRow("command substitution") << "$(touch /tmp/x) `id` ; rm -rf ~";
    QTest::newRow("quotes and backslashes") << "a'b\"c\\d''";
    QTest::newRow("url") << "http://example.org/?a=1&b=2#x";
}

void ZStringHandlerTest::quoteArg()
{
    QFETCH(QString, argument);
    const QString quoted = ZShell::quoteArg(argument);
    // A real shell reads the quoted text back as the one original word.
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    if (sh.isEmpty())
        QSKIP("no shell to read the quoting back");
    QProcess shell;
    // printf repeats its format for each argument, so a word split by the shell shows up as extra
    // bars: the row "my file name" would print my|file|name| if it were left unquoted.
    shell.start(sh, {QStringLiteral("-c"), QStringLiteral("printf '%s|' ") + quoted});
    QVERIFY(shell.waitForFinished());
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), argument + QLatin1Char('|'));
}

QTEST_GUILESS_MAIN(ZStringHandlerTest)
#include "tst_zstring_handler.moc"
