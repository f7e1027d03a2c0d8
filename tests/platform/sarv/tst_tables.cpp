/*
 * Checks the generated property tables from three sides: against the .table files they were made
 * from, against a plain scan of their records, and against the generator script, run as a python3
 * process. s_tables pairs each source file with its compiled table and drives the loops, while
 * readTableFile and tokens supply the expected values. The table files and the script are both
 * found through ORVEL_SOURCE_DIR, so the variable has to name the source tree when the tests run.
 */
#include "platform/sarv/heap.h"
#include "platform/sarv/identifier.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/lookup.h"

#include "test_binding.h"

#include "test_list.table.h"
#include "test_node.table.h"
#include "test_node_proto.table.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Sarv;

namespace {

struct GeneratedTable {
    const char* file;
    const HashTable* table;
};

// A table added here also needs its tokens in tokens(), or findEntryFindsEveryKey stops at the
// token check.
const GeneratedTable s_tables[] = {
    {"test_node.table", &TestNodeTable},
    {"test_node_proto.table", &TestNodeProtoTable},
    {"test_list.table", &TestListTable},
};

// A table file names its values as text, which C++ cannot resolve at run time, so this map ties
// each spelling to the compiled enumerator. Callers check contains() first: value() answers 0 for
// an unknown token, which could pass for a real enumerator.
const QHash<QString, int>& tokens()
{
    static const QHash<QString, int> values = {
        {"TestNode::Title", TestNode::Title},
        {"TestNode::Label", TestNode::Label},
        {"TestNode::Secret", TestNode::Secret},
        {"TestNode::Kind", TestNode::Kind},
        {"TestNode::Describe", TestNode::Describe},
        {"TestNode::Sum", TestNode::Sum},
        {"TestNode::Fail", TestNode::Fail},
        {"TestNode::CallBack", TestNode::CallBack},
        {"TestList::Length", TestList::Length},
        {"TestList::Name", TestList::Name},
    };
    return values;
}

QString sourcePath(const QString& relative)
{
    // With the variable unset the result starts at the file system root, as in
    // "/bindings/tables/...".
    return QString::fromLocal8Bit(qgetenv("ORVEL_SOURCE_DIR")) + QLatin1Char('/') + relative;
}

// One property record as text; params is 0 when the record has no fourth field.
struct Line {
    QString name;
    QString token;
    int attr;
    int params;
};

// The table file as the generator reads it.
QVector<Line> readTableFile(const QString& file)
{
    // The bits are combined with OR, so "DontEnum|Function" gives 4 | 32 = 36. A word outside this
    // map adds no bit.
    static const QHash<QString, int> attributes
        = {{"None", 0}, {"ReadOnly", 2}, {"DontEnum", 4}, {"DontDelete", 8}, {"Function", 32}};
    QFile input(sourcePath("bindings/tables/" + file));
    // A file that cannot be opened gives an empty list, which looks the same as a file without
    // records; callers that depend on records check for that.
    if (!input.open(QIODevice::ReadOnly))
        return {};
    QVector<Line> lines;
    bool header = true;
    for (const QString& raw : QString::fromUtf8(input.readAll()).split('\n')) {
        // Text from '#' on is dropped and runs of blanks collapse, so a line holding just a
        // comment ends up without fields and is skipped.
        const QStringList fields = raw.section('#', 0, 0).simplified().split(' ', Qt::SkipEmptyParts);
        if (fields.isEmpty())
            continue;
        // The first line with fields is the table's own, such as "T 3" with its bucket count, and
        // describes no property.
        if (header) {
            header = false;
            continue;
        }
        // A record needs at least three fields: name, token and attributes. "a A::X Function 2"
        // becomes name "a", token "A::X", attr 32 and params 2.
        Line line {fields[0], fields[1], 0, fields.size() > 3 ? fields[3].toInt() : 0};
        for (const QString& attribute : fields[2].split('|'))
            line.attr |= attributes.value(attribute);
        lines.append(line);
    }
    return lines;
}

struct GeneratorRun {
    int exitCode;
    QString output;
    QString errors;
};

// The arguments go to the process as a list without a shell, so an empty string arrives as an
// argument of its own. A crashed process is reported as -1, which matches neither the 0 nor the 1
// the tests expect.
GeneratorRun runGenerator(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("python3"), QStringList {sourcePath("tools/sarv_table_gen.py")} + arguments);
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

// The static property tables: the generator's layout and hash against the C++ lookup.
class SarvTablesTest : public QObject {
    Q_OBJECT

private slots:
    void findEntryFindsEveryKey_data();
    void findEntryFindsEveryKey();
    void findEntryRejectsNearMisses();
    void findEntryAnswersAlikeWhenAskedAgain();
    void layoutFollowsTheHash();
    void generatorHashEqualsTheEngineHash();
    void generatorRefusesBadInput_data();
    void generatorRefusesBadInput();
};

void SarvTablesTest::findEntryFindsEveryKey_data()
{
    QTest::addColumn<int>("table");
    for (int i = 0; i < int(std::size(s_tables)); ++i)
        QTest::newRow(s_tables[i].file) << i;
}

void SarvTablesTest::findEntryFindsEveryKey()
{
    QFETCH(int, table);
    const QVector<Line> lines = readTableFile(s_tables[table].file);
    QVERIFY(!lines.isEmpty());
    int records = 0;
    // Records without a key are unused buckets and are not counted. An equal count, together with
    // the lookup of each line below, shows that the table holds no surplus record.
    for (int i = 0; i < s_tables[table].table->size; ++i)
        records += s_tables[table].table->entries[i].key ? 1 : 0;
    QCOMPARE(records, lines.size());
    QCOMPARE(s_tables[table].table->type, 2);
    for (const Line& line : lines) {
        const HashEntry* entry = Lookup::findEntry(s_tables[table].table, Identifier(line.name));
        QVERIFY2(entry, qPrintable(line.name));
        // Comparing the key catches a lookup that returns some other record, for instance one
        // sharing the bucket.
        QCOMPARE(QString::fromLatin1(entry->key), line.name);
        QVERIFY(tokens().contains(line.token));
        QCOMPARE(entry->value, tokens().value(line.token));
        QCOMPARE(int(entry->attr), line.attr);
        QCOMPARE(int(entry->params), line.params);
    }
}

void SarvTablesTest::findEntryRejectsNearMisses()
{
    for (const GeneratedTable& generated : s_tables) {
        const QVector<Line> lines = readTableFile(generated.file);
        QSet<QString> keys;
        for (const Line& line : lines)
            keys.insert(line.name);
        for (const Line& line : lines) {
            QString upper = line.name;
            upper[0] = upper[0].toUpper();
            // For "title" these are "Title", "TITLE", "titl", "itle", "titlex" and "_title". A
            // variant can be a real key of the table, or the name itself if it is already in
            // capitals, hence the check against keys below.
            const QString misses[] = {upper, line.name.toUpper(), line.name.left(line.name.size() - 1),
                line.name.mid(1), line.name + QLatin1Char('x'), QLatin1Char('_') + line.name};
            for (const QString& miss : misses) {
                if (!keys.contains(miss))
                    QVERIFY2(!Lookup::findEntry(generated.table, Identifier(miss)), qPrintable(miss));
            }
            // A hidden name of the same text is never a table name.
            QVERIFY(!Lookup::findEntry(generated.table, Identifier::hidden(line.name.toLatin1().constData())));
        }
    }
    // A null table and a null identifier are both valid questions, answered with no record.
    QVERIFY(!Lookup::findEntry(nullptr, Identifier("title")));
    QVERIFY(!Lookup::findEntry(&TestNodeTable, Identifier()));
}

// The record of name in table found by reading every record: what a lookup must answer however often the
// same question was asked before.
static const HashEntry* scannedEntry(const HashTable* table, const Identifier& name)
{
    // Hidden names must be turned away before the text is compared, since a hidden twin has the
    // same text as a real key.
    if (name.isHidden())
        return nullptr;
    // Walks the whole array, collision records included, and uses neither the hash nor the next
    // links, so an error in those cannot affect the expected answer.
    for (int i = 0; i < table->size; ++i) {
        const char* key = table->entries[i].key;
        if (key && QLatin1String(key) == name.qstring())
            return &table->entries[i];
    }
    return nullptr;
}

void SarvTablesTest::findEntryAnswersAlikeWhenAskedAgain()
{
    // Every name of every table, asked of every table: the tables share some names and lack most, and
    // each is asked with its neighbours in case and length and a hidden twin, beside numeric names.
    QVector<Identifier> names {Identifier("0"), Identifier("4294967295"), Identifier("")};
    for (const GeneratedTable& generated : s_tables) {
        for (const Line& line : readTableFile(generated.file)) {
            names << Identifier(line.name) << Identifier(line.name.toUpper()) << Identifier(line.name + "x")
                  << Identifier::hidden(line.name.toLatin1().constData());
        }
    }
    // Guards against unreadable table files, which would leave just the three fixed names. Each
    // record adds four, so passing takes at least five records: 3 + 4 * 5 = 23.
    QVERIFY(names.size() > 20);
    // Far more questions than a lookup can keep answers for, so that kept answers are overwritten by
    // others of the same table and of the same name.
    for (int i = 0; i < 2000; ++i)
        names << Identifier(QStringLiteral("name%1").arg(i));
    // Twice under one heap and again under the next: answers are kept between lookups and heaps.
    for (int heap = 0; heap < 2; ++heap) {
        Interpreter interpreter;
        EntryScope scope;
        for (int round = 0; round < 2; ++round) {
            for (const Identifier& name : names) {
                for (const GeneratedTable& generated : s_tables) {
                    // Compares addresses, so the lookup must return the very record the scan
                    // found, or null where the scan found none.
                    QVERIFY2(Lookup::findEntry(generated.table, name) == scannedEntry(generated.table, name),
                        qPrintable(QStringLiteral("%1 in %2, heap %3, round %4")
                                       .arg(name.qstring(), QLatin1String(generated.file))
                                       .arg(heap)
                                       .arg(round)));
                }
            }
        }
        QVERIFY(!Lookup::findEntry(&TestNodeTable, Identifier()));
    }
}

void SarvTablesTest::layoutFollowsTheHash()
{
    for (const GeneratedTable& generated : s_tables) {
        const HashTable* table = generated.table;
        QSet<const HashEntry*> reached;
        for (int bucket = 0; bucket < table->hashSize; ++bucket) {
            const HashEntry* previous = nullptr;
            // The first hashSize records are the bucket heads. A head without a key is an empty
            // bucket and ends the walk at once.
            for (const HashEntry* entry = &table->entries[bucket]; entry && entry->key; entry = entry->next) {
                // The remainder is taken unsigned, so a hash with its top bit set still gives a
                // valid bucket: "abc" hashes to 0xCC946882, which in a table of three buckets
                // belongs to bucket 1.
                QCOMPARE(int(Identifier(entry->key).hash() % unsigned(table->hashSize)), bucket);
                // Collisions sit after the primary area, in input order.
                if (previous)
                    QVERIFY(entry > previous && entry - table->entries >= table->hashSize);
                reached.insert(entry);
                previous = entry;
            }
        }
        int keyed = 0;
        for (int i = 0; i < table->size; ++i)
            keyed += table->entries[i].key ? 1 : 0;
        // Equal counts mean that each keyed record can be reached from some bucket; one left out
        // of its chain would be in the array but missing here.
        QCOMPARE(reached.size(), keyed);
    }
}

void SarvTablesTest::generatorHashEqualsTheEngineHash()
{
    // The two fixed texts must stay in front, because hashes[0] and hashes[1] are compared with
    // constants below. Those constants also catch a change made alike to the generator and the
    // engine.
    QStringList texts {"", "abc"};
    for (const GeneratedTable& generated : s_tables) {
        for (const Line& line : readTableFile(generated.file))
            texts.append(line.name);
    }
    const GeneratorRun run = runGenerator(QStringList {"--hash"} + texts);
    QCOMPARE(run.exitCode, 0);
    const QStringList hashes = run.output.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(hashes.size(), texts.size());
    QCOMPARE(hashes[0], QStringLiteral("04EC889E"));
    QCOMPARE(hashes[1], QStringLiteral("CC946882"));
    QCOMPARE(Identifier("").hash(), 0x04EC889Eu);
    QCOMPARE(Identifier("abc").hash(), 0xCC946882u);
    // Padding to eight digits keeps leading zeros, as in "04EC889E", and toUpper() is needed
    // because arg() writes hexadecimal letters in lower case.
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(hashes[i], QStringLiteral("%1").arg(Identifier(texts[i]).hash(), 8, 16, QLatin1Char('0')).toUpper());
}

// Each row breaks one rule of the format; message is a part of the expected error text, not the
// whole of it.
void SarvTablesTest::generatorRefusesBadInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    QTest::newRow("duplicate name") << "T 3\na A::X None\na A::Y ReadOnly\n"
                                    << "duplicate name 'a'";
    QTest::newRow("unknown attribute") << "T 3\na A::X ReadOnly|Writable\n"
                                       << "unknown attribute 'Writable'";
    QTest::newRow("parameters without Function") << "T 3\na A::X DontDelete 2\n"
                                                 << "a parameter count needs Function";
    QTest::newRow("no bucket count") << "T\na A::X None\n"
                                     << "bucket count";
    QTest::newRow("zero buckets") << "T 0\n"
                                  << "bucket count";
    QTest::newRow("missing token") << "T 3\na\n"
                                   << "expected name, token";
    QTest::newRow("empty file") << "# nothing\n"
                                << "no table line";
}

void SarvTablesTest::generatorRefusesBadInput()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("bad.table"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(input.toUtf8());
    // Closing writes out the buffered text, so the generator finds the complete file.
    file.close();
    const QString output = dir.filePath("bad.table.h");
    const GeneratorRun run = runGenerator({file.fileName(), output});
    QCOMPARE(run.exitCode, 1);
    // The exit code alone would not do: python3 also ends with 1 on an uncaught exception, so the
    // message shows that the input was refused for the intended reason.
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    // The directory is new for each row, so a header found here could come from this run alone;
    // refused input must leave none behind.
    QVERIFY(!QFile::exists(output));
}

QTEST_GUILESS_MAIN(SarvTablesTest)
#include "tst_tables.moc"
