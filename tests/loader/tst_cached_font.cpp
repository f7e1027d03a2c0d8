/*
 * Tests web font decoding, from raw bytes up to fonts and sounds fetched through DocLoader from an
 * HTTP fixture. The helpers build WOFF files field by field, so that a test can spoil one value
 * and know which check should catch it. decode() and CachedFont::sfntFromWebFont() turn them into
 * sfnt data, whose header, directory and tables are then read by position. The decoder's status
 * word is both input and output: an error left in it stops the next call at once, so a test sets
 * it to 0 before reusing it.
 */
#include "tests/common/http_fixture.h"
#include "loader_test_support.h"

#include "loader/cache.h"
#include "loader/cached_font.h"
#include "loader/cached_sound.h"
#include "loader/doc_loader.h"
#include "loader/web_font.h"
#include "platform/rulo/network_access.h"
#include "settings/orvel_global.h"

#include <QNetworkProxy>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

#include <memory>

using orvel::Cache;
using orvel::CachedFont;
using orvel::DocLoader;
using Request = HttpFixture::Request;
using Response = HttpFixture::Response;

namespace {

// One font table before packing; compress tells makeWoff() to store it as a zlib stream. The tag
// needs 4 bytes, because tagValue() reads it as one 32-bit number.
struct Table {
    QByteArray tag;
    QByteArray data;
    bool compress;
};

// Both font formats are big-endian, so numbers are written and read through these helpers and not
// in the machine's own byte order.
void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}
void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}
// There is no bounds check: the 4 bytes from at onwards must lie within the data.
quint32 get32(const QByteArray& in, int at)
{
    return qFromBigEndian<quint32>(in.constData() + at);
}
quint16 get16(const QByteArray& in, int at)
{
    return qFromBigEndian<quint16>(in.constData() + at);
}
quint32 tagValue(const QByteArray& tag)
{
    return get32(tag, 0);
}
// Rounds up to a multiple of 4, the alignment of table data: 41 gives 44, and 44 stays 44.
int padded(int n)
{
    return (n + 3) & ~3;
}

// The sfnt size of these tables: offset table, records, padded tables.
quint32 sfntSizeOf(const QList<Table>& tables)
{
    // For sampleTables() this is 12 + 16 * 2 + 2000 + 56 = 2100, the 54 bytes of head being padded
    // to 56.
    quint32 size = 12 + 16 * tables.size();
    for (const Table& t : tables)
        size += padded(t.data.size());
    return size;
}

// A WOFF file of these tables; declaredSize 0 means the true sfnt size. With reverseData the tables'
// data is stored in the opposite order of the directory.
QByteArray makeWoff(
    const QList<Table>& tables, quint32 declaredSize = 0, quint32 flavor = 0x00010000, bool reverseData = false)
{
    // The table data as it will lie in the file, index for index with tables. The format has no
    // flag for compression: a stored length equal to the original one means plain data, so a table
    // marked compress has to shrink.
    QList<QByteArray> stored;
    for (const Table& t : tables) {
        if (!t.compress) {
            stored << t.data;
            continue;
        }
        // compressBound gives room for the worst case. compress2 then sets length to the bytes
        // really used, and the rest is cut off.
        uLongf length = compressBound(uLong(t.data.size()));
        QByteArray packed(int(length), '\0');
        compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(t.data.constData()),
            uLong(t.data.size()), 9);
        packed.truncate(int(length));
        stored << packed;
    }
    const int directoryEnd = 44 + 20 * tables.size();
    int length = directoryEnd;
    for (const QByteArray& s : stored)
        length += padded(s.size());

    QByteArray out;
    // The header takes 44 bytes. Tests patch it by position: file length at 8, table count and
    // reserved field at 12, total sfnt size at 16.
    put32(out, 0x774F4646);
    put32(out, flavor);
    put32(out, quint32(length));
    put16(out, quint16(tables.size()));
    put16(out, 0);
    put32(out, declaredSize ? declaredSize : sfntSizeOf(tables));
    put16(out, 1);
    put16(out, 0);
    for (int i = 0; i < 5; ++i)
        put32(out, 0);
    // Table indexes in the order their data is written. Inserting at the front reverses them, so
    // three tables give 2, 1, 0.
    QList<int> order;
    for (int i = 0; i < tables.size(); ++i)
        order.insert(reverseData ? 0 : i, i);
    QVector<int> offsets(tables.size());
    int offset = directoryEnd;
    // Walks in data order but stores by table index, so that the directory below can stay in its
    // own order.
    for (int i : order) {
        offsets[i] = offset;
        offset += padded(stored[i].size());
    }
    for (int i = 0; i < tables.size(); ++i) {
        put32(out, tagValue(tables[i].tag));
        put32(out, quint32(offsets[i]));
        put32(out, quint32(stored[i].size()));
        put32(out, quint32(tables[i].data.size()));
        // Not a real checksum but a recognisable value for each table, so that a test can see it
        // carried over into the sfnt directory.
        put32(out, 0x12340000u + quint32(i));
    }
    // Has to use the same order and padding as the offset loop, or the offsets already written
    // would point at the wrong data.
    for (int i : order)
        out += stored[i] + QByteArray(padded(stored[i].size()) - stored[i].size(), '\0');
    return out;
}

quint32 woffOutputSizeOf(const QByteArray& woff)
{
    // Data that is refused gives 0; the reason is not kept, as no status word is passed.
    return orvel::woffOutputSize(woff.constData(), quint32(woff.size()), nullptr);
}

// Gives table i another decoded length and keeps the header's total consistent with it.
QByteArray withOrigLength(QByteArray woff, int i, quint32 origLength)
{
    // A directory entry has 20 bytes: tag, offset, stored length, original length at 12, and
    // checksum.
    const int field = 44 + 20 * i + 12;
    // Replaces the table's padded share of the total, reading the old length before it is
    // overwritten. Raising the sample's first table from 2000 to 2004 turns 2100 into 2104. The
    // sum wraps at 32 bits, which the rows beyond 4 GiB build on.
    const quint32 total = get32(woff, 16) - quint32(padded(int(get32(woff, field)))) + ((origLength + 3) & ~3u);
    qToBigEndian(origLength, woff.data() + field);
    qToBigEndian(total, woff.data() + 16);
    return woff;
}

QByteArray decode(const QByteArray& woff, quint32& status)
{
    // The fill byte shows wherever the decoder leaves a byte unwritten, padding included. At least
    // 1 byte is allocated, so that refused data still comes with a real buffer and the failure is
    // due to the font.
    QByteArray out(int(qMax(woffOutputSizeOf(woff), 1u)), '\xEE');
    // Starts at something other than 0, so that the check after a failure proves the decoder reset
    // it.
    quint32 written = 99;
    orvel::woffToSfnt(woff.constData(), quint32(woff.size()), out.data(), quint32(out.size()), &written, &status);
    if (orvel::webFontFailed(status)) {
        // QCOMPARE returns without a value when it fails, which a function returning QByteArray
        // does not allow; the lambda takes that return instead.
        [&] { QCOMPARE(written, 0u); }();
        return QByteArray();
    }
    out.truncate(int(written));
    return out;
}

QList<Table> sampleTables()
{
    // Varying bytes make a misplaced copy visible. They also put an arbitrary value into bytes 8
    // to 11, the checkSumAdjustment, which is why decoding the sample gives a checksum warning.
    QByteArray head(54, '\0');
    for (int i = 0; i < head.size(); ++i)
        head[i] = char(i * 7);
    // Repetitive text of 400 * 5 = 2000 bytes, which packs to far fewer.
    QByteArray glyf;
    for (int i = 0; i < 400; ++i)
        glyf += "glyph";
    return {{"glyf", glyf, true}, {"head", head, false}};
}

} // namespace

class TestCachedFont : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void woffBecomesSfnt();
    void sfntSizeStatus_data();
    void sfntSizeStatus();
    void declaredSizeIsCapped_data();
    void declaredSizeIsCapped();
    void corruptTableFails();
    void emptyFont();
    void directoryAndDataOrder_data();
    void directoryAndDataOrder();
    void headChecksumAdjustment();
    void compareTableOffsetsIsUnsigned();
    void loadedFonts_data();
    void loadedFonts();
    void sounds();

private:
    QUrl serve(const QByteArray& type, const QByteArray& body, int status = 200);
    HttpFixture m_server;
    std::unique_ptr<OrvelGlobal> m_global;
    // Gives each served body a path of its own, so that a request is not answered with an object
    // cached for an earlier one.
    int m_count = 0;
};

void TestCachedFont::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Keeps a proxy configured on the machine from getting between the loader and the fixture.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    m_global.reset(new OrvelGlobal);
    QVERIFY(m_server.start());
}

void TestCachedFont::cleanupTestCase()
{
    Cache::flush(true);
    m_global.reset();
}

QUrl TestCachedFont::serve(const QByteArray& type, const QByteArray& body, int status)
{
    const QString path = QStringLiteral("/font%1").arg(++m_count);
    // The handler runs after serve() has returned, so it needs its own copies of the type and
    // body.
    m_server.route(path, [=](const Request&) {
        Response r;
        r.status = status;
        r.reason = status == 200 ? "OK" : "Not Found";
        r.header("Content-Type", type);
        r.body = body;
        return r;
    });
    return m_server.url(path);
}

void TestCachedFont::woffBecomesSfnt()
{
    const QList<Table> tables = sampleTables();
    const QByteArray woff = makeWoff(tables);
    QVERIFY(woff.size() < int(sfntSizeOf(tables))); // the glyphs did compress
    bool ok = false;
    const QByteArray sfnt = CachedFont::sfntFromWebFont(woff, ok);
    QVERIFY(ok);
    QCOMPARE(quint32(sfnt.size()), sfntSizeOf(tables));
    QCOMPARE(get32(sfnt, 0), 0x00010000u);
    QCOMPARE(get16(sfnt, 4), quint16(2));
    // For n tables the search range is 16 times the largest power of 2 not above n, the selector
    // is the exponent of that power, and the shift is 16 * n minus the range. Two tables give 32,
    // 1 and 32 - 32 = 0.
    QCOMPARE(get16(sfnt, 6), quint16(32)); // search range
    QCOMPARE(get16(sfnt, 8), quint16(1)); // entry selector
    QCOMPARE(get16(sfnt, 10), quint16(0)); // range shift
    for (int i = 0; i < tables.size(); ++i) {
        const int record = 12 + 16 * i;
        QCOMPARE(get32(sfnt, record), tagValue(tables[i].tag));
        // The checksum is taken over from the WOFF entry, not computed again from the table.
        QCOMPARE(get32(sfnt, record + 4), 0x12340000u + quint32(i));
        const quint32 offset = get32(sfnt, record + 8);
        QCOMPARE(offset % 4, 0u);
        QCOMPARE(get32(sfnt, record + 12), quint32(tables[i].data.size()));
        QByteArray table = sfnt.mid(int(offset), tables[i].data.size());
        if (tables[i].tag == "head")
            table.replace(8, 4, tables[i].data.mid(8, 4)); // checkSumAdjustment is recomputed
        QCOMPARE(table, tables[i].data);
    }
}

void TestCachedFont::sfntSizeStatus_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint32>("status");
    const QByteArray good = makeWoff(sampleTables());
    // Overwrites one 32-bit field in a copy of the good file and leaves the rest as it was.
    auto patched = [&](int at, quint32 value) {
        QByteArray b = good;
        qToBigEndian(value, b.data() + at);
        return b;
    };
    QByteArray notWoff = good;
    notWoff[0] = 'W';
    QTest::newRow("valid") << good << quint32(orvel::WebFontOk);
    QTest::newRow("no data") << QByteArray() << quint32(orvel::WebFontBadParameter);
    QTest::newRow("43 bytes") << good.left(43) << quint32(orvel::WebFontMalformed);
    // The length is judged before the signature, so these 8 bytes count as malformed and not as
    // another format.
    QTest::newRow("short TrueType") << QByteArray("\0\1\0\0\0\1\0\0", 8) << quint32(orvel::WebFontMalformed);
    QTest::newRow("other signature") << notWoff << quint32(orvel::WebFontNotWoff);
    QTest::newRow("truncated") << good.left(good.size() - 4) << quint32(orvel::WebFontMalformed);
    QTest::newRow("length field differs") << patched(8, quint32(good.size() + 4)) << quint32(orvel::WebFontMalformed);
    // The word at 12 holds two 16-bit fields: the table count stays 2 and the reserved half
    // becomes 1.
    QTest::newRow("reserved not 0") << patched(12, 0x00020001u) << quint32(orvel::WebFontMalformed);
    // The upper half 0x0040 asks for 64 tables, whose directory would end at 44 + 20 * 64 = 1324,
    // past the end of this file.
    QTest::newRow("directory past the end") << patched(12, 0x00400000u) << quint32(orvel::WebFontMalformed);
    QTest::newRow("table past the end") << patched(44 + 4, quint32(good.size())) << quint32(orvel::WebFontMalformed);
    // Overlapping tables are read within bounds and are not checked.
    QTest::newRow("table inside the directory") << patched(44 + 4, 50) << quint32(orvel::WebFontOk);
    // The stored length of the second table, head, becomes 1000 against an original length of 54.
    QTest::newRow("packed larger than plain") << patched(44 + 20 + 8, 1000) << quint32(orvel::WebFontMalformed);
    // The total has to match the tables exactly: 2096 here and 2104 in the next row both fail,
    // where 2100 passes.
    QTest::newRow("total too small for the tables")
        << patched(16, sfntSizeOf(sampleTables()) - 4) << quint32(orvel::WebFontMalformed);
    QTest::newRow("total larger than the tables")
        << patched(16, sfntSizeOf(sampleTables()) + 4) << quint32(orvel::WebFontMalformed);
    // The header's total agrees with the tables modulo 2^32, so a plain 32-bit sum would accept
    // this file.
    QTest::newRow("tables beyond 4 GiB") << withOrigLength(withOrigLength(good, 0, 0xFFFFFF00u), 1, 0xFFFFFF00u)
                                         << quint32(orvel::WebFontMalformed);
    // One length still fits in 32 bits but the sum does not: the other 100 bytes plus 0xFFFFFFE0
    // wrap to 68, which is what the header then says.
    QTest::newRow("total beyond 4 GiB") << withOrigLength(good, 0, 0xFFFFFFE0u) << quint32(orvel::WebFontMalformed);
}

void TestCachedFont::sfntSizeStatus()
{
    QFETCH(QByteArray, data);
    QFETCH(quint32, status);
    quint32 word = 0;
    // constData() of an empty array is not null, so null is passed explicitly to reach the case
    // without data.
    const quint32 size
        = orvel::woffOutputSize(data.isEmpty() ? nullptr : data.constData(), quint32(data.size()), &word);
    QCOMPARE(word, status);
    QCOMPARE(orvel::checkWoffData(data.isEmpty() ? nullptr : data.constData(), quint32(data.size())), status);
    // On success the size is the header's own total, read at 16; on an error it is 0.
    QCOMPARE(size, status == orvel::WebFontOk ? get32(data, 16) : 0u);
    // An error already in the word stops at once.
    quint32 failed = orvel::WebFontDecompressionFailed;
    QCOMPARE(orvel::woffOutputSize(data.constData(), quint32(data.size()), &failed), 0u);
    QCOMPARE(failed, quint32(orvel::WebFontDecompressionFailed));
}

void TestCachedFont::declaredSizeIsCapped_data()
{
    QTest::addColumn<int>("tableSize");
    QTest::addColumn<bool>("compress");
    QTest::addColumn<qint64>("origLength"); // 0: the table's true length
    QTest::addColumn<bool>("ok");
    QTest::newRow("true size") << 100 << false << qint64(0) << true;
    QTest::newRow("compressed within the bound") << 2000 << true << qint64(0) << true;
    // 200,000 equal bytes pack to a few hundred, so the file is well formed and yet asks for far
    // more than its length allows.
    QTest::newRow("beyond the bound of the file length") << 200000 << true << qint64(0) << false;
    QTest::newRow("4 GiB from a tiny file") << 100 << false << qint64(0xFFFFFF00u) << false;
    // The table is stored plain, so this file really is over 600 KiB long, unlike the tiny one
    // above, and the size it declares lies just past the cap.
    QTest::newRow("beyond the fixed maximum") << 600 * 1024 << false << qint64(CachedFont::maxSfntSize + 4) << false;
}

// The header's size decides what is allocated; a small file may not ask for gigabytes.
void TestCachedFont::declaredSizeIsCapped()
{
    QFETCH(int, tableSize);
    QFETCH(bool, compress);
    QFETCH(qint64, origLength);
    QFETCH(bool, ok);
    QByteArray data(tableSize, 'x');
    QByteArray woff = makeWoff({Table {"data", data, compress}});
    if (origLength)
        woff = withOrigLength(woff, 0, quint32(origLength));
    // The format check accepts each of these files, so a refusal has to come later, in
    // sfntFromWebFont().
    QCOMPARE(orvel::checkWoffData(woff.constData(), quint32(woff.size())), quint32(orvel::WebFontOk));
    bool decoded = false;
    const QByteArray sfnt = CachedFont::sfntFromWebFont(woff, decoded);
    QCOMPARE(decoded, ok);
    // The single table starts after the offset table and its record, at 12 + 16 = 28. The lengths
    // that succeed, 100 and 2000, are multiples of 4, so no padding follows.
    if (ok)
        QCOMPARE(sfnt.mid(28), data);
    else
        QVERIFY(sfnt.isEmpty());
}

void TestCachedFont::corruptTableFails()
{
    QByteArray woff = makeWoff(sampleTables());
    // Spoil the zlib stream of the first (compressed) table.
    const quint32 offset = get32(woff, 44 + 4);
    // Skips the 2 bytes of the zlib header. The first deflate byte becomes 0xFF, whose block type
    // bits are a reserved value, so inflating fails.
    woff[int(offset) + 2] = char(0xFF);
    woff[int(offset) + 3] = char(0xFF);
    bool ok = true;
    QVERIFY(CachedFont::sfntFromWebFont(woff, ok).isEmpty());
    QVERIFY(!ok);
    quint32 status = 0;
    decode(woff, status);
    // Compares the low byte alone, so that a warning recorded in the higher bits does not disturb
    // the result.
    QCOMPARE(status & 0xff, quint32(orvel::WebFontDecompressionFailed));

    // A stream that inflates to fewer bytes than the directory says.
    const QByteArray good = makeWoff(sampleTables());
    status = 0;
    // The total moves along from 2100 to 2104, so the header checks pass and the 4 missing bytes
    // come to light when the table is inflated.
    decode(withOrigLength(good, 0, get32(good, 44 + 12) + 4), status);
    QCOMPARE(status & 0xff, quint32(orvel::WebFontDecompressionFailed));

    // A buffer that is too small is refused, not overrun; no buffer is a bad parameter.
    QByteArray out(16, '\0');
    quint32 written = 7;
    status = 0;
    // The font needs 2100 bytes and is offered 16.
    orvel::woffToSfnt(good.constData(), quint32(good.size()), out.data(), quint32(out.size()), &written, &status);
    QCOMPARE(status, quint32(orvel::WebFontBufferTooSmall));
    QCOMPARE(written, 0u);
    status = 0;
    // The claimed size is ample, so it is the null pointer that gets refused.
    orvel::woffToSfnt(good.constData(), quint32(good.size()), nullptr, 1000000, &written, &status);
    QCOMPARE(status, quint32(orvel::WebFontBadParameter));
    // An error already in the word leaves everything alone.
    status = orvel::WebFontMalformed;
    written = 7;
    // Unlike the failures above, this one leaves written at 7: the call returns before it resets
    // its outputs. It has to, as the size passed here is larger than the 16 bytes out really has.
    orvel::woffToSfnt(good.constData(), quint32(good.size()), out.data(), 1000000, &written, &status);
    QCOMPARE(status, quint32(orvel::WebFontMalformed));
    QCOMPARE(written, 7u);

    // A head table too short for its checkSumAdjustment.
    QList<Table> tables = sampleTables();
    tables[1].data.truncate(50);
    status = 0;
    decode(makeWoff(tables), status);
    QCOMPARE(status & 0xff, quint32(orvel::WebFontMalformed));
}

void TestCachedFont::emptyFont()
{
    QByteArray woff;
    put32(woff, 0x774F4646);
    put32(woff, 0x4F54544F); // "OTTO"
    put32(woff, 44);
    put32(woff, 0); // no tables, reserved
    put32(woff, 12);
    // Five words make 20 bytes; these 24 complete the 44 of the header.
    woff += QByteArray(24, '\0');
    quint32 status = 0;
    const QByteArray sfnt = decode(woff, status);
    QCOMPARE(status, quint32(orvel::WebFontOk));
    // Nothing but an offset table: the flavor, then count, search range, selector and shift, all
    // 0. The explicit length keeps the zero bytes, at which a plain string would end.
    QCOMPARE(sfnt, QByteArray("OTTO\0\0\0\0\0\0\0\0", 12));
}

void TestCachedFont::directoryAndDataOrder_data()
{
    QTest::addColumn<int>("numTables");
    QTest::addColumn<bool>("reverseData");
    QTest::addColumn<quint32>("flavor");
    QTest::addColumn<quint32>("warnings");
    QTest::addColumn<QList<int>>("header"); // searchRange, entrySelector, rangeShift
    QTest::newRow("one table") << 1 << false << 0x74727565u << 0u << QList<int> {16, 0, 0};
    // The largest power of 2 not above 5 is 4, which gives a range of 64, a selector of 2 and a
    // shift of 5 * 16 - 64 = 16.
    QTest::newRow("five tables") << 5 << false << 0x00010000u << 0u << QList<int> {64, 2, 16};
    QTest::newRow("five tables, data reversed") << 5 << true << 0x00010000u << 0u << QList<int> {64, 2, 16};
    QTest::newRow("eight tables, unknown flavor")
        << 8 << true << 0x12345678u << quint32(orvel::WebFontUnknownFlavor) << QList<int> {128, 3, 0};
}

// The sfnt directory keeps the WOFF order while the tables follow one another in data order.
void TestCachedFont::directoryAndDataOrder()
{
    QFETCH(int, numTables);
    QFETCH(bool, reverseData);
    QFETCH(quint32, flavor);
    QFETCH(quint32, warnings);
    QFETCH(QList<int>, header);
    QList<Table> tables;
    // The lengths 41, 71, 101 and so on are all odd, so each table needs padding. Packed and plain
    // tables alternate.
    for (int i = 0; i < numTables; ++i)
        tables << Table {QByteArray("tb0") + char('0' + i), QByteArray(41 + i * 30, char('a' + i)), i % 2 == 0};
    quint32 status = 0;
    const QByteArray sfnt = decode(makeWoff(tables, 0, flavor, reverseData), status);
    QCOMPARE(status, warnings);
    QCOMPARE(quint32(sfnt.size()), sfntSizeOf(tables));
    QCOMPARE(get32(sfnt, 0), flavor);
    QCOMPARE(int(get16(sfnt, 4)), numTables);
    QCOMPARE((QList<int> {get16(sfnt, 6), get16(sfnt, 8), get16(sfnt, 10)}), header);
    quint32 previous = 0;
    for (int i = 0; i < numTables; ++i) {
        // Here i counts in data order. With five tables reversed, i = 0 stands for table 4, whose
        // record is at 12 + 16 * 4 = 76 and whose data comes first, so the offsets must rise from
        // one round to the next.
        const int entry = 12 + 16 * (reverseData ? numTables - 1 - i : i);
        const int table = reverseData ? numTables - 1 - i : i;
        QCOMPARE(get32(sfnt, entry), tagValue(tables[table].tag));
        const quint32 offset = get32(sfnt, entry + 8);
        QVERIFY(offset > previous);
        QCOMPARE(offset % 4, 0u);
        previous = offset;
        QCOMPARE(sfnt.mid(int(offset), tables[table].data.size()), tables[table].data);
        const int end = int(offset) + tables[table].data.size();
        // decode() filled its buffer with another byte, so zeros found here were written by the
        // decoder.
        QCOMPARE(sfnt.mid(end, padded(end) - end), QByteArray(padded(end) - end, '\0'));
    }
}

// checkSumAdjustment is rewritten from the directory; a stored value that does not match only warns.
void TestCachedFont::headChecksumAdjustment()
{
    QList<Table> tables = sampleTables();
    quint32 status = 0;
    const QByteArray sfnt = decode(makeWoff(tables), status);
    QCOMPARE(status, quint32(orvel::WebFontChecksumMismatch));
    // The sum for the whole font uses the checksums listed in the directory plus the words of the
    // header and directory, 44 bytes here. The table contents are not added up, so the made-up
    // checksums serve as well as real ones.
    quint32 sum = 0x12340000u + 0x12340001u; // the directory's checksums
    for (int at = 0; at < 12 + 16 * tables.size(); at += 4)
        sum += get32(sfnt, at);
    const quint32 headOffset = get32(sfnt, 12 + 16 + 8);
    const quint32 adjustment = get32(sfnt, int(headOffset) + 8);
    // The subtraction is unsigned and wraps modulo 2^32.
    QCOMPARE(adjustment, 0xB1B0AFBAu - sum);
    QCOMPARE(sfnt.mid(int(headOffset), 8), tables[1].data.left(8));

    // With the right value stored there is no warning and the same font.
    qToBigEndian(adjustment, tables[1].data.data() + 8);
    status = 0;
    // The adjustment follows from the header and directory, not from the bytes in head, so storing
    // it there does not change its value and the output stays identical.
    QCOMPARE(decode(makeWoff(tables), status), sfnt);
    QCOMPARE(status, quint32(orvel::WebFontOk));
}

void TestCachedFont::compareTableOffsetsIsUnsigned()
{
    // Read as a signed number 0x80000000 is negative and would sort before 1, which would put the
    // tables in the wrong order.
    const orvel::WoffTableIndex low {1, 0}, high {0x80000000u, 1};
    QVERIFY(orvel::compareTableOffsets(&low, &high) < 0);
    QVERIFY(orvel::compareTableOffsets(&high, &low) > 0);
    QCOMPARE(orvel::compareTableOffsets(&low, &low), 0);
}

void TestCachedFont::loadedFonts_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("font");
    QTest::addColumn<bool>("failed");
    const QList<Table> tables = sampleTables();
    const QByteArray woff = makeWoff(tables);
    bool ok;
    // Direct decoding gives the expected font, and loading the same file has to lead to the same
    // bytes.
    const QByteArray sfnt = CachedFont::sfntFromWebFont(woff, ok);
    // A TrueType signature with no usable font behind it: such data is handed on as it is, without
    // its tables being checked.
    const QByteArray ttf("\0\1\0\0\0\0\0\0somefont", 16);
    QTest::newRow("WOFF") << QByteArray("font/woff") << woff << sfnt << false;
    QTest::newRow("TrueType passes unchanged") << QByteArray("font/ttf") << ttf << ttf << false;
    const QByteArray otf = QByteArray("OTTO") + QByteArray(60, 'o');
    QTest::newRow("OpenType passes unchanged") << QByteArray("font/otf") << otf << otf << false;
    QTest::newRow("gzip type is unpacked first")
        << QByteArray("application/x-gzip") << HttpFixture::gzip(woff) << sfnt << false;
    QTest::newRow("gzip type, bytes that are not gzip")
        << QByteArray("application/x-gzip") << ttf << QByteArray() << true;
    // Packed, these zeros are small, so the cap has to act on the unpacked size, which is one byte
    // over it.
    QTest::newRow("gzip that unpacks beyond the cap")
        << QByteArray("application/x-gzip") << HttpFixture::gzip(QByteArray(int(CachedFont::maxSfntSize) + 1, '\0'))
        << QByteArray() << true;
    QTest::newRow("empty body") << QByteArray("font/ttf") << QByteArray() << QByteArray() << true;
    QTest::newRow("broken WOFF") << QByteArray("font/woff") << woff.left(40) << QByteArray() << true;
    QTest::newRow("oversized WOFF") << QByteArray("font/woff") << makeWoff(tables, 0x7FFFFFFF) << QByteArray() << true;
}

void TestCachedFont::loadedFonts()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, font);
    QFETCH(bool, failed);
    DocLoader docLoader(nullptr, nullptr);
    CachedFont* object = docLoader.requestFont(DOM::DOMString(serve(type, body).toString()));
    QVERIFY(object);
    QCOMPARE(object->accept(), QStringLiteral("*/*"));
    RecordingClient client;
    object->addClient(&client);
    // The transfer advances in the event loop, which this macro keeps running until the condition
    // holds or 5 seconds have passed.
    QTRY_VERIFY_WITH_TIMEOUT(!object->isLoading(), 5000);
    QCOMPARE(client.events.size(), 1);
    QCOMPARE(object->hasFailed(), failed);
    if (!failed) {
        QCOMPARE(object->font(), font);
        QCOMPARE(object->size(), font.size());
    }
    // A client added after loading has ended is told at once, with the same event the first one
    // got.
    RecordingClient late;
    object->addClient(&late);
    QCOMPARE(late.events, client.events);
    // The clients live on this function's stack, so the object must forget them before the
    // function returns.
    object->removeClient(&client);
    object->removeClient(&late);
}

void TestCachedFont::sounds()
{
    DocLoader docLoader(nullptr, nullptr);
    const QByteArray wave("RIFF....WAVEfmt ", 16);
    orvel::CachedSound* sound = docLoader.requestSound(DOM::DOMString(serve("audio/wav", wave).toString()));
    // A 404 also ends in a notification, so the shared client receives two events, one for each
    // object.
    orvel::CachedSound* missing = docLoader.requestSound(DOM::DOMString(serve("audio/wav", "", 404).toString()));
    RecordingClient client;
    sound->addClient(&client);
    missing->addClient(&client);
    QTRY_VERIFY_WITH_TIMEOUT(!sound->isLoading() && !missing->isLoading(), 5000);
    QCOMPARE(client.events.size(), 2);
    QCOMPARE(sound->sound(), wave);
    QCOMPARE(sound->size(), wave.size());
    QVERIFY(missing->sound().isEmpty());
    sound->removeClient(&client);
    missing->removeClient(&client);
}

QTEST_MAIN(TestCachedFont)
#include "tst_cached_font.moc"
