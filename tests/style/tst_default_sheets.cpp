/*
 * Reads the default style sheets from the source tree, runs their text through the engine's CSS
 * scanner and compares the outcome with expected rules. readSheet supplies the text, scan turns it
 * into a ScannedSheet in a single pass, and the tests look at that result or, for the version key,
 * at the raw text. The environment variable ORVEL_SOURCE_DIR has to be set, because the sheet
 * paths are built from it. No document is built and no cascade is applied.
 */
#include "css/css_names.h"
#include "css/css_scanner.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace DOM;

namespace {

// With the variable unset, qgetenv gives an empty array and the path starts at the root, as in
// /data/css/html4.css.
QString sheetPath(const QString& name)
{
    return QString::fromLocal8Bit(qgetenv("ORVEL_SOURCE_DIR")) + QLatin1String("/data/css/") + name;
}

// A file that cannot be opened and an empty file both come back as an empty string, so
// sheetsAreInTheSourceTree checks for that before it scans.
QString readSheet(const QString& name)
{
    QFile file(sheetPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The engine reads its sheets as Latin-1.
    return QString::fromLatin1(file.readAll());
}

// What a sheet says, rule by rule: the selector text and its declarations as "name: value".
struct ScannedSheet {
    // Keyed by single selectors: "h1, h2 { ... }" is stored under "h1" and again under "h2". A
    // selector that occurs in several rules collects the declarations of all of them in sheet
    // order, overridden ones included.
    QMap<QString, QStringList> rules;
    // Counts blocks, not selectors, so a rule with three selectors adds one.
    int ruleCount = 0;
    // Counts the '}' tokens of at-rule blocks too. It can equal the number of '}' characters in
    // the text only while no comment or string in the sheet contains one.
    int closingBraces = 0;
    QStringList unknownProperties;
    QStringList unknownKeywords;
};

ScannedSheet scan(const QString& text)
{
    ScannedSheet sheet;
    CSSScanner scanner;
    scanner.setInput("", DOMString(text), "");
    QString selector;
    QString property;
    QString value;
    bool inBlock = false;
    bool inValue = false;
    QStringList declarations;
    // Runs at ';' and at '}', so a last declaration without a semicolon is still recorded. With no
    // property pending, as between a final ';' and the '}', it adds nothing.
    auto finishDeclaration = [&] {
        if (!property.isEmpty())
            declarations << property + QLatin1String(": ") + value.trimmed();
        property.clear();
        value.clear();
        inValue = false;
    };
    for (;;) {
        CSSTokenValue token;
        const int code = scanner.nextToken(&token);
        // A block still open at this point is left out of both rules and ruleCount.
        if (code == CSSToken::END)
            break;
        if (code == '}')
            ++sheet.closingBraces;
        if (!inBlock) {
            // A '{' opens declarations only if the scanner is in its Block state after reading it.
            // Any other '{' falls to the next branch, which drops the text gathered so far, so a
            // rule nested in an at-rule starts with an empty selector.
            if (code == '{' && scanner.startCondition() == CSSScanner::Block) {
                inBlock = true;
                declarations.clear();
            } else if (code == ';' || code == '{' || code == CSSToken::MEDIA_SYM || code == CSSToken::NAMESPACE_SYM) {
                selector.clear();
            } else if (code == CSSToken::WHITESPACE) {
                // Whitespace has to survive as a space, since it is the descendant combinator in a
                // selector such as "ul li".
                selector += QLatin1Char(' ');
            } else if (code < 256) {
                // Codes below 256 are the characters themselves. A '}' seen here closes an outer
                // block and must not become the start of the next selector.
                if (code != '}')
                    selector += QChar(code);
            } else {
                selector += token.text.toQString();
            }
            continue;
        }
        if (code == '}') {
            finishDeclaration();
            // simplified() trims and collapses the spaces kept above, so a list broken over
            // several lines still yields plain keys.
            for (const QString& s : selector.split(QLatin1Char(',')))
                sheet.rules[s.simplified()] += declarations;
            ++sheet.ruleCount;
            selector.clear();
            inBlock = false;
        } else if (code == ';') {
            finishDeclaration();
        } else if (!inValue && code == CSSToken::IDENT) {
            property = token.text.toQString();
            const QByteArray latin1 = property.toLatin1();
            // Zero means the name is not in the table. The property is kept all the same, so its
            // declaration still appears in the rules.
            if (!lookupCSSProperty(latin1.constData(), unsigned(latin1.size())))
                sheet.unknownProperties << property;
        } else if (!inValue && code == ':') {
            inValue = true;
        } else if (inValue) {
            const QString part = token.text.toQString();
            // Other identifiers go unchecked, because a value may hold words that are no keywords,
            // such as font family names.
            if (code == CSSToken::IDENT && part.startsWith(QLatin1String("-orvel-"))) {
                const QByteArray latin1 = part.toLatin1();
                if (!lookupCSSValue(latin1.constData(), unsigned(latin1.size())))
                    sheet.unknownKeywords << part;
            }
            if (code == CSSToken::WHITESPACE)
                value += QLatin1Char(' ');
            else if (code == CSSToken::QUIRKY_EMS)
                value += QString::number(token.number) + QLatin1String("__qem");
            else if (code == CSSToken::PX_LENGTH)
                value += QString::number(token.number) + QLatin1String("px");
            else if (code < 256)
                value += QChar(code);
            else
                value += part;
        }
    }
    return sheet;
}

} // namespace

class DefaultSheetsTest : public QObject {
    Q_OBJECT
private slots:
    void sheetsAreInTheSourceTree_data()
    {
        QTest::addColumn<QString>("name");
        // A lower bound, so a sheet may gain rules without a change here, while one that loses
        // most of its rules fails.
        QTest::addColumn<int>("minimumRules");
        QTest::newRow("base") << "html4.css" << 60;
        QTest::newRow("quirks") << "quirks.css" << 5;
        QTest::newRow("presentational") << "presentational.css" << 20;
    }
    void sheetsAreInTheSourceTree()
    {
        QFETCH(QString, name);
        QFETCH(int, minimumRules);
        const QString text = readSheet(name);
        QVERIFY2(!text.isEmpty(), qPrintable(sheetPath(name)));
        const ScannedSheet sheet = scan(text);
        QVERIFY2(sheet.ruleCount >= minimumRules, qPrintable(QString::number(sheet.ruleCount)));
        // Every block is closed in the text: none was closed by the end of the input.
        QCOMPARE(sheet.closingBraces, int(text.count(QLatin1Char('}'))));
        QCOMPARE(sheet.unknownProperties, QStringList());
        QCOMPARE(sheet.unknownKeywords, QStringList());
    }

    void baseSheetCarriesVersionOne()
    {
        const QString text = readSheet(QStringLiteral("html4.css"));
        // The key may stand anywhere, also in a comment; the loader takes the shortest match.
        QRegularExpression key(
            QStringLiteral("ORVEL_STYLE_VERSION:\\s*(\\d+)"), QRegularExpression::InvertedGreedinessOption);
        // Inverted greediness makes \d+ stop after one digit: a version of 12 would give "1" here
        // and "12" in the greedy match below.
        const QRegularExpressionMatch match = key.match(text);
        QVERIFY(match.hasMatch());
        QCOMPARE(match.captured(1), QStringLiteral("1"));
        // The whole number is 1 too, not a longer number starting with 1.
        QCOMPARE(QRegularExpression(QStringLiteral("ORVEL_STYLE_VERSION:\\s*(\\d+)")).match(text).captured(1),
            QStringLiteral("1"));
        QVERIFY(!readSheet(QStringLiteral("quirks.css")).contains(QLatin1String("ORVEL_STYLE_VERSION")));
    }

    void baseSheetDefaults_data()
    {
        QTest::addColumn<QString>("selector");
        // Has to equal the string that scan builds: name, colon, one space, trimmed value. Spacing
        // around the colon in the sheet makes no difference.
        QTest::addColumn<QString>("declaration");
        QTest::newRow("p margins") << "p"
                                   << "margin-top: 1__qem";
        QTest::newRow("p bottom margin") << "p"
                                         << "margin-bottom: 1__qem";
        QTest::newRow("ul padding") << "ul"
                                    << "-orvel-padding-start: 40px";
        QTest::newRow("ol padding") << "ol"
                                    << "-orvel-padding-start: 40px";
        QTest::newRow("table display") << "table"
                                       << "display: table";
        QTest::newRow("td display") << "td"
                                    << "display: table-cell";
        QTest::newRow("tr display") << "tr"
                                    << "display: table-row";
        QTest::newRow("li display") << "li"
                                    << "display: list-item";
        QTest::newRow("head hidden") << "head"
                                     << "display: none";
        QTest::newRow("script hidden") << "script"
                                       << "display: none";
        QTest::newRow("div block") << "div"
                                   << "display: block";
        QTest::newRow("body margin") << "body"
                                     << "margin: 10px";
        QTest::newRow("center") << "center"
                                << "text-align: -orvel-center";
        QTest::newRow("pre") << "pre"
                             << "white-space: pre";
        QTest::newRow("b") << "b"
                           << "font-weight: bolder";
        QTest::newRow("hidden input") << "input[type=hidden]"
                                      << "display: none";
    }
    void baseSheetDefaults()
    {
        QFETCH(QString, selector);
        QFETCH(QString, declaration);
        const ScannedSheet sheet = scan(readSheet(QStringLiteral("html4.css")));
        QVERIFY2(sheet.rules.contains(selector), qPrintable(selector));
        // The list is searched for a whole entry, not a substring, so "display: table-cell" does
        // not satisfy "display: table".
        QVERIFY2(sheet.rules.value(selector).contains(declaration), qPrintable(sheet.rules.value(selector).join("; ")));
    }
};

QTEST_GUILESS_MAIN(DefaultSheetsTest)

#include "tst_default_sheets.moc"
