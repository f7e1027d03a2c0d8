/*
 * Checks how CSSStyleSelector finds, reads, version-checks and loads its three default style
 * sheets, and also its font size table and the splitting of document URLs. The loaded sheets,
 * their selector lists and the data directory are static state shared by all tests, so cleanup()
 * resets them after each run. A typical test sets the data directory first and then locates, reads
 * or loads. Temporary folders play installations with missing or mismatched sheets, and expected
 * critical messages are announced before the call that logs them.
 */
#include "css/css_rule_impl.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/parsed_selector.h"
#include "data/data_directories.h"
#include "settings/orvel_global_hooks.h"
#include "style/css_style_selector.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using orvel::CSSStyleSelector;
using orvel::CSSStyleSelectorList;

namespace {

// ORVEL_SOURCE_DIR must name the source tree when the tests run. If it is unset the result is just
// "/data", and tests that need the real sheets fail.
QString sourceDataDir()
{
    return QString::fromLocal8Bit(qgetenv("ORVEL_SOURCE_DIR")) + QLatin1String("/data");
}

// Creates the parent folders first, so a css subfolder of a new temporary folder needs no separate
// step. True means that the file opened and took all the bytes; it is closed, and so flushed, on
// return.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The declared value of a property in the first rule of a list whose selector reads so and that
// declares it.
QString declared(const orvel::CSSStyleSelectorList* list, const QString& selector, const QString& property)
{
    for (const orvel::CSSOrderedRule* entry : *list) {
        // The list holds one entry per selector, so a rule written for "a, b" is found under "a"
        // and under "b", not under the joined text.
        if (entry->selector->selectorText().string() != selector)
            continue;
        const QString value = entry->rule->declaration()->getPropertyValue(DOM::DOMString(property)).string();
        // A matching rule without the property is passed over, so the search goes on to a later
        // rule with the same selector.
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

// Counts selectors and not rules: "a, b { }" adds 2. Tests use the sum as a lower bound for the
// size of the screen list.
int styleSelectorCount(DOM::CSSStyleSheetImpl* sheet)
{
    int count = 0;
    for (unsigned i = 0; i < sheet->length(); ++i) {
        auto* rule = static_cast<DOM::CSSRuleImpl*>(sheet->item(i));
        // The cast to a style rule is valid only after this check. An @media block fails it, so
        // the selectors inside are not counted, though they may be in the list.
        if (rule->type() == DOM::CSSRuleImpl::STYLE_RULE)
            count += static_cast<DOM::CSSStyleRuleImpl*>(rule)->selectorCount();
    }
    return count;
}

} // namespace

class StyleSheetLocationTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and data row, also after a failure. The null
    // directory removes the override, so a test that sets none gets the normal search.
    void cleanup()
    {
        CSSStyleSelector::clear();
        CSSStyleSelector::setDataDirectory(QString());
    }

    void defaultSheetsAreLoadedOnce()
    {
        CSSStyleSelector::setDataDirectory(sourceDataDir());
        CSSStyleSelector::loadDefaultSheets(nullptr);
        DOM::CSSStyleSheetImpl* sheet = CSSStyleSelector::defaultSheet();
        QVERIFY(sheet);
        // Owned by no document.
        QVERIFY(!sheet->ownerNode());
        QVERIFY(!sheet->document());
        QVERIFY(sheet->length() > 50);
        // Every selector of the base sheet's top-level style rules is in the screen list.
        QVERIFY(CSSStyleSelector::defaultList()->size() >= styleSelectorCount(sheet));
        QVERIFY(!CSSStyleSelector::defaultPrintList()->isEmpty());
        QVERIFY(!CSSStyleSelector::quirksList()->isEmpty());
        QVERIFY(!CSSStyleSelector::presentationalList()->isEmpty());
        CSSStyleSelectorList* list = CSSStyleSelector::defaultList();
        // The second load must be a no-op: the same list and sheet pointers come back, so nothing
        // was rebuilt under a selector that already uses them.
        CSSStyleSelector::loadDefaultSheets(nullptr);
        QCOMPARE(CSSStyleSelector::defaultList(), list);
        QCOMPARE(CSSStyleSelector::defaultSheet(), sheet);
    }

    // The values are compared as text serialised from the parsed declarations, so these rows must
    // follow any change to the same rules in html4.css.
    void defaultsReadFromTheParsedRules_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::newRow("p margin-top") << "p"
                                      << "margin-top"
                                      << "1em"; // written as the quirky em
        QTest::newRow("p margin-bottom") << "p"
                                         << "margin-bottom"
                                         << "1em"; // written as the quirky em
        QTest::newRow("ul padding") << "ul"
                                    << "-orvel-padding-start"
                                    << "40px";
        QTest::newRow("ul list style") << "ul"
                                       << "list-style-type"
                                       << "disc";
        QTest::newRow("table display") << "table"
                                       << "display"
                                       << "table";
    }
    void defaultsReadFromTheParsedRules()
    {
        QFETCH(QString, selector);
        QFETCH(QString, property);
        QFETCH(QString, value);
        CSSStyleSelector::setDataDirectory(sourceDataDir());
        CSSStyleSelector::loadDefaultSheets(nullptr);
        QCOMPARE(declared(CSSStyleSelector::defaultList(), selector, property), value);
    }

    void forgottenSheetsAreReloadedAndFreedByClear()
    {
        CSSStyleSelector::setDataDirectory(sourceDataDir());
        CSSStyleSelector::loadDefaultSheets(nullptr);
        CSSStyleSelectorList* old = CSSStyleSelector::defaultList();
        // Taken before forgetting, to compare with the old list afterwards.
        const int oldSize = old->size();
        // Forgetting resets the static pointers but leaves the old objects alive; clear() is what
        // frees them.
        CSSStyleSelector::forgetDefaultSheets();
        QVERIFY(!CSSStyleSelector::defaultList());
        QVERIFY(!CSSStyleSelector::defaultSheet());
        // A selector made before keeps reading the old list.
        QCOMPARE(old->size(), oldSize);
        CSSStyleSelector::loadDefaultSheets(nullptr);
        QVERIFY(CSSStyleSelector::defaultList());
        // The old list is still allocated here, so a new one cannot share its address and the
        // comparison is meaningful.
        QVERIFY(CSSStyleSelector::defaultList() != old);
        // Both generations are freed by clear (the leak checker sees it otherwise), and the
        // registry's tear-down step is clear.
        QVERIFY(orvel::globalHook(orvel::GlobalHook::StyleSelectorClear));
        // Calls clear through the registered hook. After this, old points to freed memory and must
        // not be used. Since cleanup() clears once more, clear has to cope with nothing being
        // loaded.
        orvel::globalHook(orvel::GlobalHook::StyleSelectorClear)();
        QVERIFY(!CSSStyleSelector::defaultList());
        QVERIFY(!CSSStyleSelector::quirksList());
    }

    void screenAndPrintListsFollowMedia()
    {
        QTemporaryDir dir;
        // Two selectors for all media, one for print and two for screen, with different names so
        // that the lists can be told apart.
        QVERIFY(writeFile(dir.path() + "/css/html4.css",
            "/* ORVEL_STYLE_VERSION: 1 */ a, b { color: red }\n"
            "@media print { i { color: blue } }\n@media screen { u, s { color: green } }\n"));
        CSSStyleSelector::setDataDirectory(dir.path());
        // The folder holds the base sheet alone, so loading reports the two others. Qt Test fails
        // a test whose announced message does not arrive, so these lines also check the wording.
        for (const char* name : {"quirks.css", "presentational.css"}) {
            QTest::ignoreMessage(QtCriticalMsg,
                qPrintable(QStringLiteral("The data file css/%1 was not found in %2. Check your installation.")
                               .arg(QLatin1String(name), dir.path())));
        }
        CSSStyleSelector::loadDefaultSheets(nullptr);
        // Screen gets a, b, u and s; print gets a, b and i.
        QCOMPARE(CSSStyleSelector::defaultList()->size(), 4);
        QCOMPARE(CSSStyleSelector::defaultPrintList()->size(), 3);
        // Positions count from 0 over selectors, not rules: b shares its rule with a but has
        // position 1.
        QCOMPARE(CSSStyleSelector::defaultList()->at(1)->position, 1);
        QCOMPARE(CSSStyleSelector::defaultPrintList()->at(2)->selector->selectorText().string(), QString("i"));
        // Missing quirks and presentational sheets give empty lists, and say which folder was searched.
        QVERIFY(CSSStyleSelector::quirksList()->isEmpty());
        QVERIFY(CSSStyleSelector::presentationalList()->isEmpty());
    }

    void inTreeSheetsAreFound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("base") << "html4.css";
        QTest::newRow("quirks") << "quirks.css";
        QTest::newRow("presentational") << "presentational.css";
    }
    void inTreeSheetsAreFound()
    {
        QFETCH(QString, name);
        CSSStyleSelector::setDataDirectory(sourceDataDir());
        const QString path = CSSStyleSelector::locateDefaultSheet(name);
        // Canonical paths are compared, so symbolic links or ".." in either path make no
        // difference.
        QCOMPARE(QFileInfo(path).canonicalFilePath(), QFileInfo(sourceDataDir() + "/css/" + name).canonicalFilePath());
        // Also rules out that both files are missing, in which case canonicalFilePath would give
        // two equal empty strings.
        QVERIFY(!CSSStyleSelector::readDefaultSheet(path).isEmpty());
    }

    void inTreeBaseSheetPassesTheVersionCheck()
    {
        CSSStyleSelector::setDataDirectory(sourceDataDir());
        QVERIFY(CSSStyleSelector::hasDefaultStyleVersion(CSSStyleSelector::readBaseSheet()));
    }

    // The engine reads the data files of its own installation only: a sheet in the generic data
    // locations, such as another prefix's, is never taken. Run from the build tree, it reads the
    // source tree's sheets; an unknown file is reported with every folder searched.
    void onlyTheInstallationsOwnFoldersAreSearched()
    {
        QTemporaryDir share;
        QVERIFY(share.isValid());
        // A well-formed sheet with the right version, placed where a search of the generic data
        // locations would find it.
        const QString elsewhere = share.path() + "/fenwa/orvel/css/html4.css";
        QVERIFY(writeFile(elsewhere, "/* ORVEL_STYLE_VERSION: 1 */ p { margin: 1em 0 }"));
        const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
        // The data home stays redirected for both lookups below, the one that succeeds and the one
        // that fails.
        qputenv("XDG_DATA_HOME", share.path().toLocal8Bit());
        const QString found = CSSStyleSelector::locateDefaultSheet("html4.css");
        // With no data directory set, these are the folders searched, and the message lists them
        // in this order.
        const QStringList searched = orvel::installedDataDirectories();
        QTest::ignoreMessage(QtCriticalMsg,
            qPrintable(
                QStringLiteral("The data file css/no-such-sheet.css was not found in %1. Check your installation.")
                    .arg(searched.join(", "))));
        const QString missing = CSSStyleSelector::locateDefaultSheet("no-such-sheet.css");
        // Restored before the checks, because a failing QCOMPARE returns at once and would leave
        // the variable changed for later tests.
        qputenv("XDG_DATA_HOME", oldHome);
        QCOMPARE(
            QFileInfo(found).canonicalFilePath(), QFileInfo(sourceDataDir() + "/css/html4.css").canonicalFilePath());
        QVERIFY(missing.isEmpty());
        QVERIFY(searched.contains(QDir::cleanPath(sourceDataDir())));
        // An installed "fenwa/orvel" folder serves as the data directory, and is then the only one.
        CSSStyleSelector::setDataDirectory(share.path() + "/fenwa/orvel");
        // The sheet ignored above is now the one found, because its folder was set explicitly.
        QCOMPARE(QFileInfo(CSSStyleSelector::locateDefaultSheet("html4.css")).canonicalFilePath(),
            QFileInfo(elsewhere).canonicalFilePath());
        QTest::ignoreMessage(QtCriticalMsg,
            qPrintable(
                QStringLiteral("The data file css/quirks.css was not found in %1/fenwa/orvel. Check your installation.")
                    .arg(share.path())));
        // The source tree does have a quirks.css, but it is not used as a fallback once a
        // directory is set.
        QVERIFY(CSSStyleSelector::locateDefaultSheet("quirks.css").isEmpty());
    }

    void readingStopsAtNul()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/sheet.css";
        // The length is given because the literal contains a NUL: 5 + 1 + 5 = 11 bytes. Without it
        // the array would end at the NUL and the test would prove nothing.
        QVERIFY(writeFile(path, QByteArray("a { }\0b { }", 11) + "\xe9"));
        QCOMPARE(CSSStyleSelector::readDefaultSheet(path), QString("a { }"));
        QVERIFY(writeFile(path, "x\xe9y"));
        // The single byte E9 must come out as one character, so sheets are read as Latin-1; as
        // UTF-8 this byte sequence would be invalid.
        QCOMPARE(CSSStyleSelector::readDefaultSheet(path), QString::fromLatin1("x\xe9y"));
        QVERIFY(CSSStyleSelector::readDefaultSheet(dir.path() + "/missing.css").isEmpty());
    }

    void fontSizeTable_data()
    {
        // Medium and minimum are in points and the results in pixels: 12 * 96 / 72 = 16, and a
        // minimum of 9 gives 12. The list runs from xx-small upwards, with medium at index 3.
        QTest::addColumn<int>("medium");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<int>("minimumPixels");
        // 16 px medium: the first row of factors; xx-small is raised from 10 to the minimum 12.
        QTest::newRow("96 dpi") << 12 << 9 << 96 << 100 << QList<int> {12, 12, 14, 16, 19, 24, 32, 48} << 12;
        // Below 96 dpi the screen counts as 96.
        QTest::newRow("72 dpi") << 12 << 9 << 72 << 100 << QList<int> {12, 12, 14, 16, 19, 24, 32, 48} << 12;
        // 12 px medium is below 12.5: the second row.
        QTest::newRow("small") << 9 << 0 << 96 << 100 << QList<int> {9, 10, 11, 12, 14, 18, 24, 36} << 0;
        // Zoom doubles the 16 px medium to 32 before the other sizes are rounded, which is why the
        // first is 19 and not twice the 10 of the unzoomed table.
        QTest::newRow("zoom 200") << 12 << 0 << 96 << 200 << QList<int> {19, 24, 28, 32, 38, 48, 64, 96} << 0;
    }
    void fontSizeTable()
    {
        QFETCH(int, medium);
        QFETCH(int, minimum);
        QFETCH(int, dpi);
        QFETCH(int, zoom);
        QFETCH(QList<int>, sizes);
        QFETCH(int, minimumPixels);
        // Starts at a value no row expects, so the rows with a minimum of 0 also prove that the
        // call writes it.
        int pixels = -1;
        QCOMPARE(CSSStyleSelector::fontSizeTable(medium, minimum, dpi, zoom, &pixels), sizes);
        QCOMPARE(pixels, minimumPixels);
    }

    void visitedLinkUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("host");
        // The file URL loses query and fragment, the directory keeps its final slash, and the host
        // part keeps scheme and port.
        QTest::newRow("query and fragment") << "http://example.test:8080/dir/page.html?q=1#top"
                                            << "http://example.test:8080/dir/page.html"
                                            << "http://example.test:8080/dir/"
                                            << "http://example.test:8080";
        // Without a path all three are the URL itself, with no slash added.
        QTest::newRow("no path") << "http://example.test"
                                 << "http://example.test"
                                 << "http://example.test"
                                 << "http://example.test";
        // A local file has an empty host, which leaves just the scheme and the slashes.
        QTest::newRow("local file") << "file:///home/a/b.html"
                                    << "file:///home/a/b.html"
                                    << "file:///home/a/"
                                    << "file://";
    }
    void visitedLinkUrls()
    {
        QFETCH(QString, url);
        CSSStyleSelector selector(true);
        selector.setDocumentUrl(url);
        // QTEST compares with the data column of the given name, so these columns need no QFETCH.
        QTEST(selector.fileUrl(), "file");
        QTEST(selector.directoryUrl(), "directory");
        QTEST(selector.hostUrl(), "host");
    }

    void versionKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one") << "ORVEL_STYLE_VERSION: 1" << true;
        // Blanks after the colon are optional, and a tab counts as one, as the next row shows.
        QTest::newRow("no blank") << "ORVEL_STYLE_VERSION:1" << true;
        QTest::newRow("in a comment") << "p { }\n/* ORVEL_STYLE_VERSION:\t1 */\n" << true;
        QTest::newRow("two") << "ORVEL_STYLE_VERSION: 2" << false;
        // Twelve and ten begin with the accepted digit, so the whole number has to be compared and
        // not just its first character.
        QTest::newRow("twelve") << "ORVEL_STYLE_VERSION: 12" << false;
        QTest::newRow("ten") << "ORVEL_STYLE_VERSION:10" << false;
        QTest::newRow("no number") << "ORVEL_STYLE_VERSION: one" << false;
        QTest::newRow("no key") << "p { margin: 1em }" << false;
        QTest::newRow("empty") << "" << false;
    }
    void versionKey()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(CSSStyleSelector::hasDefaultStyleVersion(text), accepted);
    }

    // A missing or mismatched base sheet no longer stops the host: the version message goes out at
    // critical level and the copy built into the library stands in for all three sheets.
    void badBaseSheetFallsBackOnTheBuiltInCopy_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("fallsBack");
        // A null array means that no file is written at all, which differs from a file with
        // unsuitable content.
        QTest::newRow("missing") << QByteArray() << true;
        QTest::newRow("version 2") << QByteArray("/* ORVEL_STYLE_VERSION: 2 */") << true;
        QTest::newRow("version 12") << QByteArray("/* ORVEL_STYLE_VERSION: 12 */") << true;
        QTest::newRow("version 1") << QByteArray("/* ORVEL_STYLE_VERSION: 1 */ p { color: red }") << false;
    }
    void badBaseSheetFallsBackOnTheBuiltInCopy()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, fallsBack);
        QTemporaryDir dir;
        const QString base = dir.path() + "/css/html4.css";
        // Tests for null and not for empty, in step with the "missing" row.
        if (!content.isNull())
            QVERIFY(writeFile(base, content));
        CSSStyleSelector::setDataDirectory(dir.path());
        // A missing sheet is named with the folder searched; a sheet of another version with its path.
        const auto expectFallbackMessages = [&] {
            // Announces the messages of one reading of the base sheet: first the reason, which
            // depends on the row, then the notice about the built-in copy.
            if (content.isNull()) {
                QTest::ignoreMessage(QtCriticalMsg,
                    qPrintable(
                        QStringLiteral("The data file css/html4.css was not found in %1. Check your installation.")
                            .arg(dir.path())));
            } else {
                // A pattern is needed here because the message may end in white space. The path is
                // escaped so that its dots match literally.
                QTest::ignoreMessage(QtCriticalMsg,
                    QRegularExpression(
                        "^!!!!!!! ERROR !!!!!!! - ORVEL default stylesheet version mismatch\\. Aborting\\. "
                        "Check your installation\\. File used was: "
                        + QRegularExpression::escape(QFileInfo(base).absoluteFilePath())
                        + "\\. Expected STYLE_VERSION 1\\s*$"));
            }
            QTest::ignoreMessage(QtCriticalMsg, "Using the default style sheets built into the library instead.");
        };
        if (fallsBack)
            expectFallbackMessages();
        // Starts as the opposite of the expected value, so the comparison fails if readBaseSheet
        // leaves it untouched.
        bool builtIn = !fallsBack;
        const QString text = CSSStyleSelector::readBaseSheet(&builtIn);
        QCOMPARE(builtIn, fallsBack);
        // Holds in all rows: an unsuitable text is replaced by the built-in one before it is
        // returned.
        QVERIFY(CSSStyleSelector::hasDefaultStyleVersion(text));
        if (!fallsBack) {
            QCOMPARE(text, QString::fromLatin1(content));
            return;
        }
        // The built-in copy must equal the source tree's html4.css, so an edit to that sheet has
        // to reach the library as well.
        QCOMPARE(text, CSSStyleSelector::readDefaultSheet(sourceDataDir() + "/css/html4.css"));

        // Loading takes the whole built-in set, though the folder has no quirks or presentational sheet.
        expectFallbackMessages();
        // Loading reads the base sheet again, so the messages had to be announced a second time:
        // one ignoreMessage call covers one message.
        CSSStyleSelector::loadDefaultSheets(nullptr);
        QVERIFY(CSSStyleSelector::defaultList()->size() >= styleSelectorCount(CSSStyleSelector::defaultSheet()));
        QVERIFY(!CSSStyleSelector::quirksList()->isEmpty());
        QVERIFY(!CSSStyleSelector::presentationalList()->isEmpty());
    }
};

// These tests need no window system, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(StyleSheetLocationTest)

#include "tst_style_sheet_location.moc"
