/*
 * Checks how a doctype's name, identifiers and internal subset become a parse mode and an HTML
 * mode, and how the identifier table is searched. modes() runs once for each row of modes_data()
 * and goes through modesForDoctype(), which accepts capitals in the identifiers. The other two
 * tests call findDoctypeEntry() directly, which wants lower case and an exact length. The last one
 * reads the list from disk and so depends on the ORVEL_SOURCE_DIR environment variable.
 */
#include "parser/doctypes.h"

#include <QtTest>

using orvel::DoctypeModes;

namespace {
const char* const html401Transitional = "-//W3C//DTD HTML 4.01 Transitional//EN";
const char* const html401Strict = "-//W3C//DTD HTML 4.01//EN";
const char* const html401System = "http://www.w3.org/TR/html4/loose.dtd";
} // namespace

class DoctypesTest : public QObject {
    Q_OBJECT
private slots:
    void modes_data()
    {
        // Column names and types must match the QFETCH lines in modes(), and a row gives its
        // values in this order. QTest stores plain C strings as QString, so literals fit the
        // string columns; QString() stands for a part the doctype does not have.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("publicId");
        QTest::addColumn<QString>("systemId");
        QTest::addColumn<QString>("internalSubset");
        QTest::addColumn<int>("parseMode");
        QTest::addColumn<int>("htmlMode");

        QTest::newRow("4.01 transitional, no system id")
            << "HTML" << html401Transitional << QString() << QString() << 1 << 1;
        // The public identifier is that of the row above; the system identifier alone moves the
        // parse mode from 1 to 2.
        QTest::newRow("4.01 transitional with system id")
            << "HTML" << html401Transitional << html401System << QString() << 2 << 1;
        QTest::newRow("4.01 frameset with system id")
            << "html"
            << "-//W3C//DTD HTML 4.01 Frameset//EN" << html401System << QString() << 2 << 1;
        QTest::newRow("4.01 strict") << "html" << html401Strict << QString() << QString() << 3 << 1;
        QTest::newRow("4.01 strict with system id")
            << "html" << html401Strict << "http://www.w3.org/TR/html4/strict.dtd" << QString() << 3 << 1;
        // Being absent from the list gives 3 and 1, just as for the made-up identifier in the row
        // "unknown identifier".
        QTest::newRow("xhtml 1.0 strict is not listed")
            << "html"
            << "-//W3C//DTD XHTML 1.0 Strict//EN" << QString() << QString() << 3 << 1;
        QTest::newRow("xhtml 1.0 transitional")
            << "html"
            << "-//W3C//DTD XHTML 1.0 Transitional//EN" << QString() << QString() << 2 << 1;
        QTest::newRow("xhtml 1.1") << "html"
                                   << "-//W3C//DTD XHTML 1.1//EN"
                                   << "x" << QString() << 2 << 1;
        QTest::newRow("4.0 transitional with system id") << "html"
                                                         << "-//W3C//DTD HTML 4.0 Transitional//EN"
                                                         << "x" << QString() << 1 << 1;
        QTest::newRow("one-slash variant") << "html"
                                           << "-/W3C/DTD HTML 4.0 Transitional/EN" << QString() << QString() << 1 << 1;
        QTest::newRow("3.2 final") << "HTML"
                                   << "-//W3C//DTD HTML 3.2 Final//EN" << QString() << QString() << 1 << 0;
        QTest::newRow("first row") << "html"
                                   << "+//Silmaril//dtd html Pro v0r11 19970101//EN" << QString() << QString() << 1
                                   << 0;
        QTest::newRow("apostrophe") << "html"
                                    << "-//O'Reilly and Associates//DTD HTML 2.0//EN" << QString() << QString() << 1
                                    << 0;
        QTest::newRow("double colons")
            << "html"
            << "-//SoftQuad Software//DTD HoTMetaL PRO 6.0::19990601::extensions to HTML 4.0//EN"
            << "x" << QString() << 1 << 1;
        QTest::newRow("public id html") << "html"
                                        << "html" << QString() << QString() << 1 << 0;
        QTest::newRow("upper-case public id")
            << "html"
            << "-//W3C//DTD HTML 4.01 TRANSITIONAL//EN" << QString() << QString() << 1 << 1;
        QTest::newRow("only a system id") << "html" << QString() << html401System << QString() << 3 << 1;
        QTest::newRow("no identifiers") << "html" << QString() << QString() << QString() << 3 << 1;
        // A non-empty internal subset gives 3 and 1 even though the public identifier is a listed
        // one.
        QTest::newRow("internal subset wins") << "html"
                                              << "-//W3C//DTD HTML 3.2//EN" << QString() << "<!ENTITY x 'y'>" << 3 << 1;
        QTest::newRow("svg") << "svg"
                             << "-//W3C//DTD SVG 1.1//EN" << QString() << QString() << 1 << 0;
        // An empty name is treated like a name other than html: the result is 1 and 0, although
        // this identifier gives 3 and 1 under html.
        QTest::newRow("empty name") << QString() << html401Strict << QString() << QString() << 1 << 0;
        QTest::newRow("unknown identifier") << "html"
                                            << "-//Example//DTD Nothing//EN" << QString() << QString() << 3 << 1;
        // The extra character is the blank before the closing quote. Identifiers are neither
        // trimmed nor matched by prefix, so this one counts as unknown.
        QTest::newRow("listed id plus a character") << "html"
                                                    << "-//W3C//DTD HTML 3.2//EN " << QString() << QString() << 3 << 1;
        // One character short of the identifier html, which gives 1 and 0 in the row "public id
        // html".
        QTest::newRow("three characters") << "html"
                                          << "htm" << QString() << QString() << 3 << 1;
        QTest::newRow("over 80 characters")
            << "html" << QString(81, QLatin1Char('a')) << QString() << QString() << 3 << 1;
        QTest::newRow("non-latin identifier")
            << "html" << QString::fromUtf8("-//\xD0\x96//DTD//EN") << QString() << QString() << 3 << 1;
    }
    void modes()
    {
        QFETCH(QString, name);
        QFETCH(QString, publicId);
        QFETCH(QString, systemId);
        QFETCH(QString, internalSubset);
        QFETCH(int, parseMode);
        QFETCH(int, htmlMode);
        const DoctypeModes modes = orvel::modesForDoctype(name, publicId, systemId, internalSubset);
        QCOMPARE(modes.parseMode, parseMode);
        QCOMPARE(modes.htmlMode, htmlMode);
    }

    void lookupIsExactAndLowerCase()
    {
        const QByteArray id("-//w3c//dtd html 4.01 transitional//en");
        const orvel::DoctypeEntry* entry = orvel::findDoctypeEntry(id.constData(), id.size());
        QVERIFY(entry);
        QCOMPARE(entry->modeWithoutSystemId, 0);
        QCOMPARE(entry->modeWithSystemId, 2);
        // Capitals miss here, while the row "upper-case public id" resolves, so whoever calls
        // findDoctypeEntry() must lower the case first.
        const QByteArray upper = id.toUpper();
        QVERIFY(!orvel::findDoctypeEntry(upper.constData(), upper.size()));
        // The last character is still in the buffer, but the length leaves it out, and that is
        // enough for a miss.
        QVERIFY(!orvel::findDoctypeEntry(id.constData(), id.size() - 1));
        QVERIFY(!orvel::findDoctypeEntry(nullptr, 4));
    }

    // All 78 listed identifiers are found, with the values of their list line.
    void everyListedIdentifierResolves()
    {
        // Without the variable the path starts at /tools, outside the source tree.
        QFile list(qEnvironmentVariable("ORVEL_SOURCE_DIR") + QStringLiteral("/tools/parser_tables/doctypes.txt"));
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        int rows = 0;
        while (!list.atEnd()) {
            const QByteArray line = list.readLine().trimmed();
            if (line.isEmpty() || line.startsWith('#')) {
                continue;
            }
            // A list line is a digit, a separator, a digit, a separator and then the identifier,
            // which therefore begins at offset 4. For the 4.01 transitional identifier the digits
            // are 0 and 2, the values the test above expects. trimmed() has already removed the
            // line end, which would otherwise become part of the identifier.
            const QByteArray id = line.mid(4);
            const orvel::DoctypeEntry* entry = orvel::findDoctypeEntry(id.constData(), id.size());
            // A miss prints the identifier and leaves the test, so a null entry is not read below.
            QVERIFY2(entry, id.constData());
            QCOMPARE(entry->modeWithoutSystemId, line.at(0) - '0');
            QCOMPARE(entry->modeWithSystemId, line.at(2) - '0');
            ++rows;
        }
        // An empty or shortened list would get through the loop without a failure; the count
        // catches that, and it has to change when the list does.
        QCOMPARE(rows, 78);
    }
};

QTEST_GUILESS_MAIN(DoctypesTest)
#include "tst_doctypes.moc"
