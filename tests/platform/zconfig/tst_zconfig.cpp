/*
 * Tests ZConfig, ZConfigGroup and ZSharedConfig against real files in a temporary folder. The XDG
 * variables and HOME are pointed into that folder before the first configuration is opened, and
 * the configuration folders are emptied before each test, so nothing of the user's own settings is
 * read or changed. Most tests write a file as raw bytes, open it and read entries through groups,
 * or write entries, call sync and compare the resulting file byte by byte. Rereading uses a fresh
 * ZConfig, so that values come from disk and not from memory.
 */
#include "platform/zconfig/zconfig.h"
#include "platform/zconfig/zshared_config.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates or replaces a file, making its folder first. QVERIFY returns only from this helper: a
// failure is recorded, but the calling test carries on.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Returns the whole file, or an empty array if it can't be opened. A missing and an empty file
// look the same here, so a test for absence has to ask QFile::exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

class ZConfigTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls this before each test function and, for data-driven ones, before each row, so
    // rows can reuse a file name.
    void init();

    void cascadeLocalFileWins();
    void globalsOnlyWithIncludeGlobals();
    void missingOrUnreadableFileIsEmpty();
    void parsing_data();
    void parsing();
    void typedReading_data();
    void typedReading();
    void pathEntries_data();
    void pathEntries();
    void xdgList_data();
    void xdgList();
    void groupsAndEntryMap();
    void roundTrip_data();
    void roundTrip();
    void syncKeepsCommentsAndOddLines();
    void syncMergesChangesMadeOnDisk();
    void deletedEntryLeavesTheFile();
    void syncWritesUserCopyOnly();
    void nonPersistentEntriesAreNotWritten();
    void failedSyncKeepsOldFileAndChanges();
    void destructorWritesPendingChanges();
    void sharedConfigIsShared();
    void emptyNameIsTheApplicationFile();

private:
    QString local(const QString& name) const { return m_dir.path() + "/home/" + name; }
    // Gives a path in the numbered system folder: system(1, "orvelrc") ends in /sys1/orvelrc.
    QString system(int i, const QString& name) const { return m_dir.path() + QString("/sys%1/").arg(i) + name; }

    QTemporaryDir m_dir;
};

// Runs once, before the other tests. The variables have to be set here, as the locations are
// worked out from them when a configuration is opened.
void ZConfigTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + "/home"));
    // sys1 is more important than sys2.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_dir.path() + "/sys1:" + m_dir.path() + "/sys2"));
    // Gives $HOME and ~ a known value, which the path tests compare with.
    qputenv("HOME", QFile::encodeName(m_dir.path() + "/user"));
    // Stops early if the platform doesn't follow the variables; the remaining tests would
    // otherwise work on the real configuration folder.
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), m_dir.path() + "/home");
}

// Wipes only the three configuration folders. What tests create elsewhere in the temporary folder,
// such as "data" and "blocker", stays until the end, so those names should not be reused.
void ZConfigTest::init()
{
    for (const QString& sub : {QStringLiteral("home"), QStringLiteral("sys1"), QStringLiteral("sys2")}) {
        QDir(m_dir.path() + "/" + sub).removeRecursively();
        QDir().mkpath(m_dir.path() + "/" + sub);
    }
}

void ZConfigTest::cascadeLocalFileWins()
{
    // Key a is in all three files, b in two and c in one, so each key shows a different file
    // winning.
    writeFile(system(2, "orvelrc"), "[G]\na=sys2\nb=sys2\nc=sys2\n");
    writeFile(system(1, "orvelrc"), "[G]\na=sys1\nb=sys1\n");
    writeFile(local("orvelrc"), "[G]\na=local\n");

    ZConfig full(QStringLiteral("orvelrc"), ZConfig::NoGlobals);
    const ZConfigGroup g = full.group("G");
    QCOMPARE(g.readEntry("a", "x"), QStringLiteral("local"));
    QCOMPARE(g.readEntry("b", "x"), QStringLiteral("sys1"));
    QCOMPARE(g.readEntry("c", "x"), QStringLiteral("sys2"));

    // SimpleConfig reads the user's own file alone, so b, which only the system copies have, is
    // missing.
    ZConfig simple(QStringLiteral("orvelrc"), ZConfig::SimpleConfig);
    QCOMPARE(simple.group("G").readEntry("a", "x"), QStringLiteral("local"));
    QVERIFY(!simple.group("G").hasKey("b"));

    // A system copy alone is read by a cascading configuration.
    writeFile(system(2, "cryptodefaults"), "[OpenSSL]\nPath=/opt/ssl/lib\n");
    ZConfig crypto(QStringLiteral("cryptodefaults"), ZConfig::NoGlobals);
    QCOMPARE(crypto.group("OpenSSL").readPathEntry("Path", QString()), QStringLiteral("/opt/ssl/lib"));
}

void ZConfigTest::globalsOnlyWithIncludeGlobals()
{
    // "Other" is in both files to show which one wins; the number is only in the globals, to show
    // whether they are read at all.
    writeFile(local("zdeglobals"), "[HTML Settings]\nAutomaticDetectionLanguage=7\nOther=g\n");
    writeFile(local("orvelrc"), "[HTML Settings]\nOther=own\n");

    ZConfig full(QStringLiteral("orvelrc"), ZConfig::FullConfig);
    QCOMPARE(full.group("HTML Settings").readEntry("AutomaticDetectionLanguage", 0), 7);
    // The application's own file beats the globals.
    QCOMPARE(full.group("HTML Settings").readEntry("Other", ""), QStringLiteral("own"));

    ZConfig noGlobals(QStringLiteral("orvelrc"), ZConfig::NoGlobals);
    QCOMPARE(noGlobals.group("HTML Settings").readEntry("AutomaticDetectionLanguage", 0), 0);
}

void ZConfigTest::missingOrUnreadableFileIsEmpty()
{
    // A file that doesn't exist is no error: there are no groups, and each read gives the caller's
    // default.
    ZConfig missing(QStringLiteral("nosuchrc"));
    QVERIFY(missing.groupList().isEmpty());
    QVERIFY(!missing.group("G").exists());
    QCOMPARE(missing.group("G").readEntry("k", 5), 5);

    // A folder where the file should be.
    QDir().mkpath(local("folderrc"));
    ZConfig folder(QStringLiteral("folderrc"));
    QVERIFY(folder.groupList().isEmpty());

    writeFile(local("lockedrc"), "[G]\nk=1\n");
    // An empty set of permissions takes away all access, including the owner's.
    QFile::setPermissions(local("lockedrc"), QFileDevice::Permissions());
    ZConfig locked(QStringLiteral("lockedrc"));
    // A privileged user can read the file in spite of its permissions, so the case can't be staged
    // and the rest is skipped.
    if (QFileInfo(local("lockedrc")).isReadable())
        QSKIP("running with rights that read any file");
    QVERIFY(!locked.group("G").exists());
    // Writing back over a file we could not read would lose it.
    locked.group("G").writeEntry("k", 2);
    // sync has to fail here rather than replace content that was never loaded.
    QVERIFY(!locked.sync());
    // Access is given back only so that the test itself can read the file and see it unchanged.
    QFile::setPermissions(local("lockedrc"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(readFile(local("lockedrc")), QByteArray("[G]\nk=1\n"));
}

// Each row is a whole file plus one entry to look up. Nested groups are written with the character
// 0x1d between their names, and the value column is ignored where present is false.
void ZConfigTest::parsing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");

    // Blanks around the key and the value are dropped, as are those at the line's start.
    QTest::newRow("spaces around =") << QByteArray("[G]\n  key  =  value  \n") << "G"
                                     << "key" << true << "value";
    // Only the first = separates key and value; later ones belong to the value.
    QTest::newRow("value holds =") << QByteArray("[G]\nk=a=b\n") << "G"
                                   << "k" << true << "a=b";
    // An entry with nothing after the = exists and is empty, which is not the same as no entry.
    QTest::newRow("empty value") << QByteArray("[G]\nk=\n") << "G"
                                 << "k" << true << "";
    QTest::newRow("comment ignored") << QByteArray("[G]\n# k=1\n  #x=2\n") << "G"
                                     << "k" << false << "";
    // A line that is no entry is passed over without ending the group.
    QTest::newRow("line without =") << QByteArray("[G]\nnonsense\nk=1\n") << "G"
                                    << "k" << true << "1";
    QTest::newRow("empty key ignored") << QByteArray("[G]\n=1\n") << "G"
                                       << "" << false << "";
    QTest::newRow("escapes") << QByteArray("[G]\nk=\\sa\\tb\\nc\\\\d\\x41\\s\n") << "G"
                             << "k" << true << " a\tb\nc\\dA ";
    // \p and \q mean nothing, so backslash and letter both stay; a hand-written Windows path
    // survives this way.
    QTest::newRow("unknown escape kept") << QByteArray("[G]\nk=C:\\path\\q\n") << "G"
                                         << "k" << true << "C:\\path\\q";
    QTest::newRow("bad hex escape kept") << QByteArray("[G]\nk=\\xZZ\n") << "G"
                                         << "k" << true << "\\xZZ";
    // The line is split at the raw = before escapes are decoded. The \x3d thus becomes part of the
    // key: "a=b" with value 1.
    QTest::newRow("escaped key") << QByteArray("[G]\na\\x3db=1\n") << "G"
                                 << "a=b" << true << "1";
    // Entries above the first header belong to the group with the empty name.
    QTest::newRow("default group") << QByteArray("number=3\n[G]\nk=1\n") << ""
                                   << "number" << true << "3";
    QTest::newRow("nested group") << QByteArray("[G][Sub]\nk=deep\n") << "G\x1dSub"
                                  << "k" << true << "deep";
    QTest::newRow("nested is not parent") << QByteArray("[G][Sub]\nk=deep\n") << "G"
                                          << "k" << false << "";
    QTest::newRow("duplicate key last wins") << QByteArray("[G]\nk=1\nk=2\n") << "G"
                                             << "k" << true << "2";
    // A group may be opened twice; the second [G] adds to the first and must not wipe key a.
    QTest::newRow("sections merge") << QByteArray("[G]\na=1\n[H]\nb=2\n[G]\nc=3\n") << "G"
                                    << "a" << true << "1";
    QTest::newRow("crlf") << QByteArray("[G]\r\nk=v\r\n") << "G"
                          << "k" << true << "v";
    QTest::newRow("utf-8") << QByteArray("[G]\nk=\xc3\xa9t\xc3\xa9\n") << "G"
                           << "k" << true << QString::fromUtf8("été");
    // After a header without its closing bracket, entries go nowhere until the next valid header.
    // Putting k=2 into the previous group G would assign it to the wrong place.
    QTest::newRow("broken header drops its keys") << QByteArray("[G]\na=1\n[Broken\nk=2\n") << "G"
                                                  << "k" << false << "";
    QTest::newRow("after broken header") << QByteArray("[Broken\nk=2\n[G]\nk=3\n") << "G"
                                         << "k" << true << "3";
    // [] does not mean the default group, so k must not turn up there.
    QTest::newRow("empty header invalid") << QByteArray("[]\nk=2\n") << ""
                                          << "k" << false << "";
    QTest::newRow("locale suffix is part of key") << QByteArray("[G]\nName[de]=Hallo\n") << "G"
                                                  << "Name[de]" << true << "Hallo";
}

void ZConfigTest::parsing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(bool, present);
    QFETCH(QString, value);

    writeFile(local("parserc"), file);
    ZConfig config(QStringLiteral("parserc"), ZConfig::SimpleConfig);
    // section takes the part before the first separator, and the loop descends through the rest:
    // "G", 0x1d, "Sub" opens G and then Sub. A plain "G" or an empty name leaves the loop without
    // work.
    ZConfigGroup g(&config, group.section('\x1d', 0, 0));
    for (const QString& sub : group.split('\x1d').mid(1))
        g = g.group(sub);
    QCOMPARE(g.hasKey(key), present);
    // "default" is not an expected value in any row, so getting the default by mistake shows up.
    if (present)
        QCOMPARE(g.readEntry(key, "default"), value);
}

void ZConfigTest::typedReading_data()
{
    QTest::addColumn<QByteArray>("value"); // the text after "k=", or "-" for no entry
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("bool true") << QByteArray("true") << "bool" << QVariant(true);
    QTest::newRow("bool TRUE") << QByteArray("TRUE") << "bool" << QVariant(true);
    QTest::newRow("bool yes") << QByteArray("yes") << "bool" << QVariant(true);
    QTest::newRow("bool On") << QByteArray("On") << "bool" << QVariant(true);
    QTest::newRow("bool 1") << QByteArray("1") << "bool" << QVariant(true);
    QTest::newRow("bool false") << QByteArray("false") << "bool" << QVariant(false);
    // A stored value that can't be understood reads as false even though the caller's default is
    // true. The default is only for a missing entry, as the "absent" row shows.
    QTest::newRow("bool garbage reads false") << QByteArray("maybe") << "bool" << QVariant(false);
    QTest::newRow("bool empty reads false") << QByteArray("") << "bool" << QVariant(false);
    QTest::newRow("bool absent gives default") << QByteArray("-") << "bool" << QVariant(true);
    QTest::newRow("int") << QByteArray("42") << "int" << QVariant(42);
    QTest::newRow("int negative") << QByteArray("-5") << "int" << QVariant(-5);
    // The whole text must be a number: "12px" gives 0, neither 12 nor the default 7.
    QTest::newRow("int garbage reads 0") << QByteArray("12px") << "int" << QVariant(0);
    QTest::newRow("int absent gives default") << QByteArray("-") << "int" << QVariant(7);
    QTest::newRow("unsigned") << QByteArray("6") << "unsigned" << QVariant(6u);
    // A negative number gives 0 and doesn't wrap round to a huge one.
    QTest::newRow("unsigned negative reads 0") << QByteArray("-1") << "unsigned" << QVariant(0u);
    QTest::newRow("unsigned absent") << QByteArray("-") << "unsigned" << QVariant(3u);
    QTest::newRow("colour rgb") << QByteArray("255,0,0") << "color" << QVariant(QColor(255, 0, 0));
    // Blanks after the commas are allowed, and the fourth part is the alpha value.
    QTest::newRow("colour rgba") << QByteArray("1, 2, 3, 4") << "color" << QVariant(QColor(1, 2, 3, 4));
    QTest::newRow("colour hex") << QByteArray("#00ff00") << "color" << QVariant(QColor(0, 255, 0));
    QTest::newRow("colour name") << QByteArray("magenta") << "color" << QVariant(QColor(Qt::magenta));
    // A part above 255 spoils the whole colour: the result is an invalid QColor, not a clamped one
    // and not the default blue.
    QTest::newRow("colour out of range") << QByteArray("300,0,0") << "color" << QVariant(QColor());
    QTest::newRow("colour two parts") << QByteArray("1,2") << "color" << QVariant(QColor());
    QTest::newRow("colour garbage") << QByteArray("nocolour") << "color" << QVariant(QColor());
    QTest::newRow("colour absent") << QByteArray("-") << "color" << QVariant(QColor(Qt::blue));
    // The file holds a,b\,c, and that makes three elements: a, then "b,c" with its escaped comma,
    // then an empty one after the last comma.
    QTest::newRow("list") << QByteArray("a,b\\,c,") << "list" << QVariant(QStringList {"a", "b,c", ""});
    // An empty value is a list of no elements, not a list with one empty string.
    QTest::newRow("list empty") << QByteArray("") << "list" << QVariant(QStringList());
    QTest::newRow("list absent") << QByteArray("-") << "list" << QVariant(QStringList {"d"});
    // Read as a plain string, an escaped comma loses its backslash too, unlike unknown escapes
    // such as \q.
    QTest::newRow("string of list") << QByteArray("a\\,b") << "string" << QVariant(QString("a,b"));
}

void ZConfigTest::typedReading()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, type);
    QFETCH(QVariant, expected);

    // For "-" the file gets another key instead, so the group exists and only k is missing.
    writeFile(local("typedrc"), value == "-" ? QByteArray("[G]\nother=1\n") : "[G]\nk=" + value + "\n");
    ZConfig config(QStringLiteral("typedrc"));
    const ZConfigGroup g = config.group("G");
    // The default's type picks the readEntry overload. The defaults are those the "absent" rows
    // expect and differ from what unreadable values give, for example 7 against 0, so the two
    // cases can't be confused.
    if (type == "bool")
        QCOMPARE(g.readEntry("k", true), expected.toBool());
    else if (type == "int")
        QCOMPARE(g.readEntry("k", 7), expected.toInt());
    else if (type == "unsigned")
        QCOMPARE(g.readEntry("k", 3u), expected.toUInt());
    else if (type == "color")
        QCOMPARE(g.readEntry("k", QColor(Qt::blue)), expected.value<QColor>());
    else if (type == "list")
        QCOMPARE(g.readEntry("k", QStringList {"d"}), expected.toStringList());
    else
        QCOMPARE(g.readEntry("k", QString()), expected.toString());
}

void ZConfigTest::pathEntries_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");

    const QString home = m_dir.path() + "/user";
    QTest::newRow("$HOME") << QByteArray("$HOME/lib") << home + "/lib";
    // The braces end the name, so the x after them is plain text; without them the variable would
    // be called HOMEx.
    QTest::newRow("${HOME}") << QByteArray("${HOME}x") << home + "x";
    QTest::newRow("tilde") << QByteArray("~/lib") << home + "/lib";
    QTest::newRow("bare tilde") << QByteArray("~") << home;
    // A tilde stands for the home folder only at the start of a path.
    QTest::newRow("tilde inside kept") << QByteArray("/a/~/b") << "/a/~/b";
    // Two dollars give one literal dollar, and the HOME after them is no longer a variable.
    QTest::newRow("dollar dollar") << QByteArray("$$HOME") << "$HOME";
    // An unset variable becomes nothing, which leaves two slashes side by side.
    QTest::newRow("unset variable") << QByteArray("/x/$ORVEL_NO_SUCH_VARIABLE/y") << "/x//y";
    QTest::newRow("lone dollar") << QByteArray("/x/$") << "/x/$";
    QTest::newRow("plain") << QByteArray("/usr/lib") << "/usr/lib";
}

void ZConfigTest::pathEntries()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    writeFile(local("pathrc"), "[OpenSSL]\nPath=" + value + "\n");
    ZConfig config(QStringLiteral("pathrc"));
    QCOMPARE(config.group("OpenSSL").readPathEntry("Path", QString()), expected);
    // A missing entry returns the default handed in, here an empty string.
    QCOMPARE(config.group("OpenSSL").readPathEntry("Missing", QString()), QString());
}

void ZConfigTest::xdgList_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QStringList>("expected");
    // In this format the semicolon ends an element, so the last one adds no empty element:
    // "a:b:c;d;" has two. In the comma lists of typedReading a final comma does add one. Colons
    // have no meaning here.
    QTest::newRow("terminated") << QByteArray("a:b:c;d;") << QStringList {"a:b:c", "d"};
    QTest::newRow("unterminated") << QByteArray("a;d") << QStringList {"a", "d"};
    // An escaped semicolon is part of the text: one element, "a;b".
    QTest::newRow("escaped semicolon") << QByteArray("a\\;b;") << QStringList {"a;b"};
    QTest::newRow("empty") << QByteArray("") << QStringList();
}

void ZConfigTest::xdgList()
{
    QFETCH(QByteArray, value);
    QFETCH(QStringList, expected);
    writeFile(local("xdgrc"), "[0]\nmime=" + value + "\n");
    ZConfig config(QStringLiteral("xdgrc"));
    QCOMPARE(config.group("0").readXdgListEntry("mime"), expected);
}

void ZConfigTest::groupsAndEntryMap()
{
    writeFile(local("groupsrc"),
        "top=1\n[Empty]\n[Filter Settings]\nFilter-2=b\nEnabled=true\nFilter-10=c\nHTMLFilterListName-1=x\n"
        "[Parent][Child]\nk=v\n[Parent][Other]\nk=w\n");
    ZConfig config(QStringLiteral("groupsrc"));

    // Only top-level groups are listed. "Empty" has no entries, and the nameless default group
    // holding "top" is left out as well.
    QCOMPARE(config.groupList(), (QStringList {"Filter Settings", "Parent"}));
    QVERIFY(config.hasGroup("Filter Settings"));
    QVERIFY(!config.group("Empty").exists()); // a header without entries is no group
    QVERIFY(config.group("Parent").exists()); // only subgroups hold entries
    QCOMPARE(config.group("Parent").groupList(), (QStringList {"Child", "Other"}));
    // name gives the group's own name, without that of its parent.
    QCOMPARE(config.group("Parent").group("Child").name(), QStringLiteral("Child"));
    QVERIFY(!config.group("Parent").hasKey("k"));
    QCOMPARE(config.group("").readEntry("top", 0), 1);

    const QMap<QString, QString> map = config.group("Filter Settings").entryMap();
    // QMap sorts its keys as text, so "Filter-10" comes before "Filter-2". Code that needs the
    // numeric order has to sort for itself.
    QCOMPARE(map.keys(), (QStringList {"Enabled", "Filter-10", "Filter-2", "HTMLFilterListName-1"}));
    QCOMPARE(map.value("Filter-10"), QStringLiteral("c"));

    // A default-built group belongs to no configuration; reading from it must give the default.
    ZConfigGroup invalid;
    QVERIFY(!invalid.isValid());
    QVERIFY(!invalid.exists());
    QCOMPARE(invalid.readEntry("k", 3), 3);
    invalid.writeEntry("k", 1); // ignored, no crash
}

// Values that would be damaged if written as they are, each of which must come back unchanged
// after a trip through the file.
void ZConfigTest::roundTrip_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("plain") << QVariant(QString("hello world"));
    QTest::newRow("outer spaces") << QVariant(QString("  padded  "));
    QTest::newRow("one space") << QVariant(QString(" "));
    // The literal is split because a hex escape takes in as many hex digits as follow: "\x01e"
    // would be one character 0x1e instead of 0x01 and the letter e.
    QTest::newRow("control characters") << QVariant(QString("a\nb\tc\rd\x01"
                                                            "e\x7f"));
    QTest::newRow("backslashes") << QVariant(QString("C:\\dir\\n\\"));
    QTest::newRow("equals and brackets") << QVariant(QString("[x]=y # z"));
    // Text that merely looks like escapes must have its backslashes escaped on writing, or it
    // would be read back as "A" and a space.
    QTest::newRow("escape lookalike") << QVariant(QString("\\x41\\s"));
    QTest::newRow("unicode") << QVariant(QString::fromUtf8("日本語 ü"));
    QTest::newRow("empty") << QVariant(QString(""));
    // The elements hold the separator, a final backslash, outer blanks and a semicolon, so list
    // and value escaping must work together.
    QTest::newRow("list") << QVariant(QStringList {"a,b", "c\\", " d ", "e;f"});
    QTest::newRow("empty list") << QVariant(QStringList());
    QTest::newRow("bool") << QVariant(true);
    QTest::newRow("int") << QVariant(-123);
    QTest::newRow("colour") << QVariant(QColor(10, 20, 30));
    QTest::newRow("colour alpha") << QVariant(QColor(10, 20, 30, 40));
}

void ZConfigTest::roundTrip()
{
    QFETCH(QVariant, value);
    // Written raw, most of these keys would be misread: outer blanks would be trimmed, # would
    // start a comment, = would split the key early and [ would start a header.
    const QStringList keys {"plain", "  spaced key ", "#hash", "a=b", "[bracket"};
    {
        ZConfig config(QStringLiteral("roundtriprc"), ZConfig::SimpleConfig);
        // Brackets inside a group name must be escaped too, or the header would end at the first
        // one.
        ZConfigGroup g = config.group("Odd]Group[").group("Sub");
        for (const QString& key : keys) {
            // writeEntry chooses its form by the static type, which a QVariant hides, so the
            // stored type is mapped to the matching call by hand. QColor is the remaining case.
            switch (value.userType()) {
            case QMetaType::QString:
                g.writeEntry(key, value.toString());
                break;
            case QMetaType::QStringList:
                g.writeEntry(key, value.toStringList());
                break;
            case QMetaType::Bool:
                g.writeEntry(key, value.toBool());
                break;
            case QMetaType::Int:
                g.writeEntry(key, value.toInt());
                break;
            default:
                g.writeEntry(key, value.value<QColor>());
                break;
            }
        }
        QVERIFY(config.sync());
        // A successful sync leaves nothing pending.
        QVERIFY(!config.isDirty());
    }
    ZConfig reread(QStringLiteral("roundtriprc"), ZConfig::SimpleConfig);
    // Shows that the header was decoded to the original name and that no second group came from a
    // misread bracket.
    QCOMPARE(reread.groupList(), QStringList {"Odd]Group["});
    const ZConfigGroup g = reread.group("Odd]Group[").group("Sub");
    // Equal counts mean that no key was split, merged or dropped.
    QCOMPARE(g.keyList().size(), keys.size());
    for (const QString& key : keys) {
        QVERIFY2(g.hasKey(key), qPrintable(key));
        switch (value.userType()) {
        case QMetaType::QString:
            // The default "x" tells an entry that is there but empty from one that got lost.
            QCOMPARE(g.readEntry(key, "x"), value.toString());
            break;
        case QMetaType::QStringList:
            QCOMPARE(g.readEntry(key, QStringList {"x"}), value.toStringList());
            break;
        case QMetaType::Bool:
            QCOMPARE(g.readEntry(key, false), value.toBool());
            break;
        case QMetaType::Int:
            QCOMPARE(g.readEntry(key, 0), value.toInt());
            break;
        default:
            QCOMPARE(g.readEntry(key, QColor()), value.value<QColor>());
            break;
        }
    }
}

void ZConfigTest::deletedEntryLeavesTheFile()
{
    writeFile(local("deletedrc"),
        "[Notification Messages]\n"
        "# kept\n"
        "WarnOnUnencryptedForm=false\n"
        "Other=true\n");
    ZConfig config(QStringLiteral("deletedrc"), ZConfig::SimpleConfig);
    ZConfigGroup group = config.group("Notification Messages");
    group.deleteEntry(QStringLiteral("WarnOnUnencryptedForm"));
    QVERIFY(!group.hasKey(QStringLiteral("WarnOnUnencryptedForm")));
    // A deletion is a change like any other and has to reach the file by sync.
    QVERIFY(config.isDirty());
    QVERIFY(config.sync());
    // Only the line of the deleted key goes; the comment above it and the other entry keep their
    // places.
    QCOMPARE(QString::fromUtf8(readFile(local("deletedrc"))),
        QStringLiteral("[Notification Messages]\n# kept\nOther=true\n"));
    // Written again after the deletion, the entry comes back.
    group.deleteEntry(QStringLiteral("Other"));
    // Deleting and writing one key before the same sync: the later call counts.
    group.writeEntry("Other", false);
    QVERIFY(config.sync());
    QCOMPARE(QString::fromUtf8(readFile(local("deletedrc"))),
        QStringLiteral("[Notification Messages]\n# kept\nOther=false\n"));
}

void ZConfigTest::syncKeepsCommentsAndOddLines()
{
    writeFile(local("editedrc"),
        "# written by hand\n"
        "number=1\n"
        "\n"
        "[Filter Settings]\n"
        "# my rules\n"
        "Enabled=false\n"
        "this line is odd\n"
        "Count=3\n"
        "\n"
        "[HTML Settings]\n"
        "Fonts=a,b\n");
    ZConfig config(QStringLiteral("editedrc"), ZConfig::SimpleConfig);
    ZConfigGroup filters = config.group("Filter Settings");
    // A changed value replaces the old one on its own line, while a new key is added after the
    // last entry of its group, before the blank line.
    filters.writeEntry("Count", 4);
    filters.writeEntry("Filter-3", "/ads/");
    config.group("").writeEntry("number", 2);
    // The default group has no header, so a new key must go above the first one, or it would end
    // up in "Filter Settings".
    config.group("").writeEntry("extra", "e");
    // A group the file doesn't have yet is appended at the end, after a blank line.
    config.group("New").writeEntry("k", "v");
    QVERIFY(config.sync());

    QCOMPARE(QString::fromUtf8(readFile(local("editedrc"))),
        QStringLiteral("# written by hand\n"
                       "number=2\n"
                       "extra=e\n"
                       "\n"
                       "[Filter Settings]\n"
                       "# my rules\n"
                       "Enabled=false\n"
                       "this line is odd\n"
                       "Count=4\n"
                       "Filter-3=/ads/\n"
                       "\n"
                       "[HTML Settings]\n"
                       "Fonts=a,b\n"
                       "\n"
                       "[New]\n"
                       "k=v\n"));
}

void ZConfigTest::syncMergesChangesMadeOnDisk()
{
    writeFile(local("mergerc"), "[G]\na=1\n");
    ZConfig config(QStringLiteral("mergerc"), ZConfig::SimpleConfig);
    // Somebody else edits the file after we read it.
    writeFile(local("mergerc"), "[G]\na=1\nb=theirs\n");
    // Only this key was changed here. sync must look at the file anew and put in a=2, keeping b,
    // which this object has never seen.
    config.group("G").writeEntry("a", 2);
    QVERIFY(config.sync());
    ZConfig reread(QStringLiteral("mergerc"));
    QCOMPARE(reread.group("G").readEntry("a", 0), 2);
    QCOMPARE(reread.group("G").readEntry("b", ""), QStringLiteral("theirs"));

    // Writing below a broken header must not hide the value from the reader.
    writeFile(local("brokenrc"), "[G]\n[Bad\nk=1\n");
    ZConfig broken(QStringLiteral("brokenrc"), ZConfig::SimpleConfig);
    broken.group("G").writeEntry("k", 5);
    QVERIFY(broken.sync());
    ZConfig brokenReread(QStringLiteral("brokenrc"), ZConfig::SimpleConfig);
    QCOMPARE(brokenReread.group("G").readEntry("k", 0), 5);
}

void ZConfigTest::syncWritesUserCopyOnly()
{
    writeFile(system(1, "orvelrc"), "[G]\nsys=1\n");
    ZConfig config(QStringLiteral("orvelrc"), ZConfig::NoGlobals);
    config.group("G").writeEntry("own", true);
    QVERIFY(config.sync());
    QCOMPARE(readFile(system(1, "orvelrc")), QByteArray("[G]\nsys=1\n"));
    // Only the entry set here is written. Copying sys=1 into the user's file would freeze it there
    // and hide later changes to the system copy.
    QCOMPARE(readFile(local("orvelrc")), QByteArray("[G]\nown=true\n"));

    // An absolute path opens that very file; missing folders are made.
    const QString path = m_dir.path() + "/data/orvel/formcompletions";
    {
        ZConfig absolute(path, ZConfig::FullConfig);
        QCOMPARE(absolute.writablePath(), path);
        absolute.group("NonPasswordStorableSites").writeEntry("Sites", QStringList {"a.org", "b.org"});
        QVERIFY(absolute.sync());
    }
    // The two sites are joined with a comma, without a final one.
    QCOMPARE(readFile(path), QByteArray("[NonPasswordStorableSites]\nSites=a.org,b.org\n"));
}

void ZConfigTest::nonPersistentEntriesAreNotWritten()
{
    ZConfig config(QStringLiteral("volatilerc"), ZConfig::SimpleConfig);
    // Empty flags leave out the persistent one: the value can be read from this object but isn't
    // meant for the file.
    config.group("G").writeEntry("memory", 1, ZConfigBase::WriteConfigFlags());
    QCOMPARE(config.group("G").readEntry("memory", 0), 1);
    // Such an entry doesn't count as a pending change, so sync succeeds with nothing to do and
    // doesn't even create the file.
    QVERIFY(!config.isDirty());
    QVERIFY(config.sync());
    QVERIFY(!QFile::exists(local("volatilerc")));
}

void ZConfigTest::failedSyncKeepsOldFileAndChanges()
{
    // The folder of the file is a plain file: nothing can be written there.
    writeFile(m_dir.path() + "/blocker", "x");
    ZConfig config(m_dir.path() + "/blocker/orvelrc");
    config.group("G").writeEntry("k", 1);
    // Has to be announced before the call that prints the warning. Qt Test also fails the test if
    // the message doesn't come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot create the folder"));
    QVERIFY(!config.sync());
    // The change stays pending and readable, so a later sync can try again.
    QVERIFY(config.isDirty());
    QCOMPARE(config.group("G").readEntry("k", 0), 1);
    QCOMPARE(readFile(m_dir.path() + "/blocker"), QByteArray("x"));
    // This one is for the destructor: the change is still pending when config goes out of scope,
    // so it tries to write again and warns a second time.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot create the folder"));
}

void ZConfigTest::destructorWritesPendingChanges()
{
    {
        // sync isn't called here; the end of the block must write the entry.
        ZConfig config(QStringLiteral("laterc"), ZConfig::SimpleConfig);
        config.group("").writeEntry("field", QStringList {"newest", "older"});
    }
    ZConfig reread(QStringLiteral("laterc"));
    QCOMPARE(reread.group("").readEntry("field", QStringList()), (QStringList {"newest", "older"}));
}

void ZConfigTest::sharedConfigIsShared()
{
    writeFile(local("brovanrc"), "[HTML Settings]\nDownloadManager=$HOME/bin/dl\n");
    ZSharedConfig::Ptr first = ZSharedConfig::openConfig(QStringLiteral("brovanrc"), ZConfig::NoGlobals);
    ZSharedConfig::Ptr second = ZSharedConfig::openConfig(QStringLiteral("brovanrc"), ZConfig::NoGlobals);
    // The same name and mode give the same object; these are pointers, not contents. Another mode
    // reads other files, so the next check wants a separate object.
    QCOMPARE(first.data(), second.data());
    QVERIFY(ZSharedConfig::openConfig(QStringLiteral("brovanrc"), ZConfig::FullConfig).data() != first.data());
    QCOMPARE(ZConfigGroup(first, "HTML Settings").readPathEntry("DownloadManager", QString()),
        m_dir.path() + "/user/bin/dl");

    // Written through one pointer and seen through the other at once, without sync. The empty
    // string is a stored value, so the default "x" must not appear.
    ZConfigGroup(first, "HTML Settings").writeEntry("DownloadManager", QString());
    QCOMPARE(ZConfigGroup(second, "HTML Settings").readEntry("DownloadManager", "x"), QString());

    // A group keeps its shared configuration alive.
    ZConfigGroup kept = first->group("HTML Settings");
    // With both pointers gone, only the group still holds the configuration, and reading and
    // syncing through it must go on working.
    first.reset();
    second.reset();
    QCOMPARE(kept.readEntry("DownloadManager", "x"), QString());
    QVERIFY(kept.sync());
    // Replacing the group drops the last reference. Without this, openConfig would hand out the
    // old object again and the new file content would not be seen.
    kept = ZConfigGroup();

    // Once nobody holds it, opening reads the file afresh.
    writeFile(local("brovanrc"), "[HTML Settings]\nDownloadManager=other\n");
    ZSharedConfig::Ptr again = ZSharedConfig::openConfig(QStringLiteral("brovanrc"), ZConfig::NoGlobals);
    QCOMPARE(again->group("HTML Settings").readEntry("DownloadManager", ""), QStringLiteral("other"));
}

void ZConfigTest::emptyNameIsTheApplicationFile()
{
    // A configuration opened without a name uses the application's name followed by "rc".
    const QString file = QCoreApplication::applicationName() + "rc";
    writeFile(local(file), "[HTML Settings]\nReportJSErrors=false\n");
    ZSharedConfig::Ptr config = ZSharedConfig::openConfig();
    // The default is true, so a false can only come from the file.
    QVERIFY(!config->group("HTML Settings").readEntry("ReportJSErrors", true));
    QCOMPARE(config->writablePath(), local(file));
}

// No GUI application is needed, as QColor is a plain value type, but the core application made
// here supplies the name used in the last test.
QTEST_GUILESS_MAIN(ZConfigTest)
#include "tst_zconfig.moc"
