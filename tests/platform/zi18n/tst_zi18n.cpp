/*
 * Checks the translation helpers, first with no translator installed, where texts come back as
 * written with their placeholders filled, and then with a fake translator that knows a few texts
 * of one catalog. A lookup is keyed by catalog name, optional context and source text; if nothing
 * is found, the source text is used. Plural helpers choose between two texts by count, and the
 * deferred string keeps a message whose arguments are supplied later.
 */
#include "platform/zi18n/zi18n.h"

#include <QTranslator>
#include <QtTest>

namespace {

// Stands in for a compiled catalog: knows a few texts of catalog "orvel5".
class FakeTranslator : public QTranslator {
public:
    // The catalog name arrives as Qt's translation context and the message context as its
    // disambiguation. A null string means not found, so the lookup falls back to the source text.
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        if (qstrcmp(context, "orvel5") != 0)
            return QString();
        const QByteArray text(source);
        // Matches only a lookup made without a message context.
        if (text == "Filter error" && !disambiguation)
            return QStringLiteral("Filterfehler");
        if (text == "Arabic" && qstrcmp(disambiguation, "@item Text character set") == 0)
            return QStringLiteral("Arabisch");
        // The count selects the form, and %n stays in the text to be replaced by the number
        // afterwards: 3 gives "3 Dateien &senden".
        if (text == "&Send File")
            return n == 1 ? QStringLiteral("Datei &senden") : QStringLiteral("%n Dateien &senden");
        if (text == "%1 of %2")
            return QStringLiteral("%2: %1");
        return QString();
    }
    // A QTranslator without a loaded file counts as empty, and installTranslator() returns false
    // for an empty one; the test relies on true.
    bool isEmpty() const override { return false; }
};

} // namespace

class ZI18nTest : public QObject {
    Q_OBJECT
private slots:
    void untranslatedComesBackAsWritten();
    void substitution_data();
    void substitution();
    void pluralWithoutTranslator_data();
    void pluralWithoutTranslator();
    void installedTranslatorIsUsed();
    void deferredString();
};

void ZI18nTest::untranslatedComesBackAsWritten()
{
    QCOMPARE(zi18nd("orvel5", "Basic Page Style"), QStringLiteral("Basic Page Style"));
    QCOMPARE(zi18ndc("orvel5", "@item Text character set", "Arabic"), QStringLiteral("Arabic"));
    QCOMPARE(zi18n("Submit"), QStringLiteral("Submit"));
    // C3 A9 is the UTF-8 form of a single letter, so source texts must be decoded as UTF-8, not
    // Latin-1.
    QCOMPARE(zi18nd("orvel5", "caf\xc3\xa9"), QString::fromUtf8("café"));
}

void ZI18nTest::substitution_data()
{
    // The calls are made while the table is built, since their argument lists differ in number and
    // type; the test body only compares strings.
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two texts") << zi18nd("orvel5", "No plugin found for '%1'.\nDo you want to download one from %2?",
        QStringLiteral("Flash"), QStringLiteral("example.org"))
                               << "No plugin found for 'Flash'.\nDo you want to download one from example.org?";
    QTest::newRow("numbers") << zi18nd("orvel5", "fatal parsing error: %1 in line %2, column %3", QStringLiteral("bad"),
        3, 14u) << "fatal parsing error: bad in line 3, column 14";
    QTest::newRow("out of order") << zi18n("%2 before %1", "a", "b") << "b before a";
    // Inserted text is not scanned again: a second pass over "%2 and %2" would give "x and x".
    QTest::newRow("argument holding a placeholder") << zi18n("%1 and %2", "%2", "x") << "%2 and x";
    QTest::newRow("missing argument kept") << zi18n("%1 and %2", "a") << "a and %2";
    // A percent sign without a digit after it is ordinary text.
    QTest::newRow("percent sign") << zi18n("100% of %1", "it") << "100% of it";
    QTest::newRow("char") << zi18n("key %1", 'k') << "key k";
    QTest::newRow("double") << zi18n("%1 s", 1.5) << "1.5 s";
}

void ZI18nTest::substitution()
{
    QFETCH(QString, result);
    QFETCH(QString, expected);
    QCOMPARE(result, expected);
}

void ZI18nTest::pluralWithoutTranslator_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    // Only 1 takes the singular text; 0 takes the plural.
    QTest::newRow("0") << 0 << "0 files";
    QTest::newRow("1") << 1 << "one file";
    QTest::newRow("2") << 2 << "2 files";
}

void ZI18nTest::pluralWithoutTranslator()
{
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(zi18np("one file", "%1 files", n), expected);
    QCOMPARE(zi18ndp("orvel5", "&Send File", "&Send Files", n), n == 1 ? "&Send File" : "&Send Files");
}

void ZI18nTest::installedTranslatorIsUsed()
{
    FakeTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(zi18nd("orvel5", "Filter error"), QStringLiteral("Filterfehler"));
    // The context picks the translation; without it the text is unknown.
    QCOMPARE(zi18ndc("orvel5", "@item Text character set", "Arabic"), QStringLiteral("Arabisch"));
    QCOMPARE(zi18nd("orvel5", "Arabic"), QStringLiteral("Arabic"));
    // Another catalog is not looked up in ours.
    QCOMPARE(zi18nd("other", "Filter error"), QStringLiteral("Filter error"));
    QCOMPARE(zi18ndp("orvel5", "&Send File", "&Send Files", 1), QStringLiteral("Datei &senden"));
    QCOMPARE(zi18ndp("orvel5", "&Send File", "&Send Files", 3), QStringLiteral("3 Dateien &senden"));
    QCOMPARE(zi18nd("orvel5", "%1 of %2", 1, 2), QStringLiteral("2: 1"));
    // The other tests expect untranslated text, so the translator must not stay installed.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(zi18nd("orvel5", "Filter error"), QStringLiteral("Filter error"));
}

void ZI18nTest::deferredString()
{
    const ZLocalizedString message
        = zki18nd("orvel5", "<qt>Access by untrusted page to<br /><b>%1</b><br /> denied.</qt>");
    QVERIFY(!message.isEmpty());
    QVERIFY(ZLocalizedString().isEmpty());
    QCOMPARE(ZLocalizedString().toString(), QString());
    QCOMPARE(message.subs(QStringLiteral("file:/etc")).toString(),
        QStringLiteral("<qt>Access by untrusted page to<br /><b>file:/etc</b><br /> denied.</qt>"));
    // subs() leaves the original untouched.
    QVERIFY(message.toString().contains("%1"));
}

QTEST_GUILESS_MAIN(ZI18nTest)
#include "tst_zi18n.moc"
