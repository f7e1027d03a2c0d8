#include "http_fixture.h"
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

struct Table {
    QByteArray tag;
    QByteArray data;
    bool compress;
};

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
int padded(int n)
{
    return (n + 3) & ~3;
}

// The sfnt size of these tables: offset table, records, padded tables.
quint32 sfntSizeOf(const QList<Table>& tables)
{
    quint32 size = 12 + 16 * tables.size();
    for (const Table& t : tables)
        size += padded(t.data.size());
    return size;
}

// A WOFF file of these tables; declaredSize 0 means the true sfnt size.
QByteArray makeWoff(const QList<Table>& tables, quint32 declaredSize = 0)
{
    QList<QByteArray> stored;
    for (const Table& t : tables) {
        if (!t.compress) {
            stored << t.data;
            continue;
        }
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
    put32(out, 0x774F4646);
    put32(out, 0x00010000);
    put32(out, quint32(length));
    put16(out, quint16(tables.size()));
    put16(out, 0);
    put32(out, declaredSize ? declaredSize : sfntSizeOf(tables));
    put16(out, 1);
    put16(out, 0);
    for (int i = 0; i < 5; ++i)
        put32(out, 0);
    int offset = directoryEnd;
    for (int i = 0; i < tables.size(); ++i) {
        put32(out, tagValue(tables[i].tag));
        put32(out, quint32(offset));
        put32(out, quint32(stored[i].size()));
        put32(out, quint32(tables[i].data.size()));
        put32(out, 0x12340000u + quint32(i));
        offset += padded(stored[i].size());
    }
    for (const QByteArray& s : stored)
        out += s + QByteArray(padded(s.size()) - s.size(), '\0');
    return out;
}

QList<Table> sampleTables()
{
    QByteArray head(54, '\0');
    for (int i = 0; i < head.size(); ++i)
        head[i] = char(i * 7);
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
    void loadedFonts_data();
    void loadedFonts();
    void sounds();

private:
    QUrl serve(const QByteArray& type, const QByteArray& body, int status = 200);
    HttpFixture m_server;
    std::unique_ptr<OrvelGlobal> m_global;
    int m_count = 0;
};

void TestCachedFont::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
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
    QCOMPARE(get16(sfnt, 6), quint16(32)); // search range
    QCOMPARE(get16(sfnt, 8), quint16(1)); // entry selector
    QCOMPARE(get16(sfnt, 10), quint16(0)); // range shift
    for (int i = 0; i < tables.size(); ++i) {
        const int record = 12 + 16 * i;
        QCOMPARE(get32(sfnt, record), tagValue(tables[i].tag));
        QCOMPARE(get32(sfnt, record + 4), 0x12340000u + quint32(i));
        const quint32 offset = get32(sfnt, record + 8);
        QCOMPARE(offset % 4, 0u);
        QCOMPARE(get32(sfnt, record + 12), quint32(tables[i].data.size()));
        QCOMPARE(sfnt.mid(int(offset), tables[i].data.size()), tables[i].data);
    }
}

void TestCachedFont::sfntSizeStatus_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint32>("status");
    const QByteArray good = makeWoff(sampleTables());
    auto patched = [&](int at, quint32 value) {
        QByteArray b = good;
        qToBigEndian(value, b.data() + at);
        return b;
    };
    QTest::newRow("valid") << good << quint32(orvel::WebFontOk);
    QTest::newRow("no data") << QByteArray() << quint32(orvel::WebFontNoData);
    QTest::newRow("TrueType") << QByteArray("\0\1\0\0\0\1\0\0", 8) << quint32(orvel::WebFontNotWoff);
    QTest::newRow("short header") << good.left(30) << quint32(orvel::WebFontMalformed);
    QTest::newRow("truncated") << good.left(good.size() - 4) << quint32(orvel::WebFontMalformed);
    QTest::newRow("no tables") << patched(12, 0x00000000u | (quint32(0) << 16)) << quint32(orvel::WebFontMalformed);
    QTest::newRow("table past the end") << patched(44 + 4, quint32(good.size())) << quint32(orvel::WebFontMalformed);
    QTest::newRow("table inside the directory") << patched(44 + 4, 50) << quint32(orvel::WebFontMalformed);
    QTest::newRow("packed larger than plain") << patched(44 + 20 + 8, 1000) << quint32(orvel::WebFontMalformed);
    QTest::newRow("total too small for the tables")
        << patched(16, sfntSizeOf(sampleTables()) - 4) << quint32(orvel::WebFontMalformed);
}

void TestCachedFont::sfntSizeStatus()
{
    QFETCH(QByteArray, data);
    QFETCH(quint32, status);
    quint32 word = 0;
    const quint32 size
        = orvel::webFontSfntSize(data.isEmpty() ? nullptr : data.constData(), quint32(data.size()), &word);
    QCOMPARE(word & 0xff, status);
    QCOMPARE(size != 0, status == orvel::WebFontOk);
    // An error already in the word stops at once.
    quint32 failed = orvel::WebFontMalformed;
    QCOMPARE(orvel::webFontSfntSize(data.constData(), quint32(data.size()), &failed), 0u);
    QCOMPARE(failed, quint32(orvel::WebFontMalformed));
}

void TestCachedFont::declaredSizeIsCapped_data()
{
    QTest::addColumn<QList<int>>("tableSizes");
    QTest::addColumn<qint64>("declared"); // -1: as many times the file length as allowed; -2: one more
    QTest::addColumn<bool>("ok");
    QTest::newRow("true size") << QList<int> {100} << qint64(0) << true;
    QTest::newRow("room to spare within the bound") << QList<int> {100} << qint64(-1) << true;
    QTest::newRow("beyond the bound of the file length") << QList<int> {100} << qint64(-2) << false;
    QTest::newRow("4 GiB from a tiny file") << QList<int> {100} << qint64(0xFFFFFFF0) << false;
    QTest::newRow("beyond the fixed maximum")
        << QList<int> {600 * 1024} << qint64(CachedFont::maxSfntSize + 4) << false;
}

// The header's size decides what is allocated; a small file may not ask for gigabytes.
void TestCachedFont::declaredSizeIsCapped()
{
    QFETCH(QList<int>, tableSizes);
    QFETCH(qint64, declared);
    QFETCH(bool, ok);
    QList<Table> tables;
    for (int size : tableSizes)
        tables << Table {"data", QByteArray(size, 'x'), false};
    const int length = makeWoff(tables).size();
    quint32 size = quint32(declared);
    if (declared == -1)
        size = quint32(length) * CachedFont::maxSfntExpansion;
    else if (declared == -2)
        size = quint32(length) * CachedFont::maxSfntExpansion + 4;
    const QByteArray woff = makeWoff(tables, size);
    bool decoded = false;
    const QByteArray sfnt = CachedFont::sfntFromWebFont(woff, decoded);
    QCOMPARE(decoded, ok);
    if (ok)
        QCOMPARE(quint32(sfnt.size()), sfntSizeOf(tables)); // cut to what was written
    else
        QVERIFY(sfnt.isEmpty());
}

void TestCachedFont::corruptTableFails()
{
    QByteArray woff = makeWoff(sampleTables());
    // Spoil the zlib stream of the first (compressed) table.
    const quint32 offset = get32(woff, 44 + 4);
    woff[int(offset) + 2] = char(0xFF);
    woff[int(offset) + 3] = char(0xFF);
    bool ok = true;
    QVERIFY(CachedFont::sfntFromWebFont(woff, ok).isEmpty());
    QVERIFY(!ok);
    // A buffer that is too small is refused, not overrun.
    const QByteArray good = makeWoff(sampleTables());
    QByteArray out(16, '\0');
    quint32 written = 0, status = 0;
    orvel::decodeWebFont(good.constData(), quint32(good.size()), out.data(), quint32(out.size()), &written, &status);
    QCOMPARE(status & 0xff, quint32(orvel::WebFontBufferTooSmall));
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
    const QByteArray sfnt = CachedFont::sfntFromWebFont(woff, ok);
    const QByteArray ttf("\0\1\0\0\0\0\0\0somefont", 16);
    QTest::newRow("WOFF") << QByteArray("font/woff") << woff << sfnt << false;
    QTest::newRow("TrueType passes unchanged") << QByteArray("font/ttf") << ttf << ttf << false;
    QTest::newRow("gzip type is unpacked first")
        << QByteArray("application/x-gzip") << HttpFixture::gzip(woff) << sfnt << false;
    QTest::newRow("gzip type, bytes that are not gzip")
        << QByteArray("application/x-gzip") << ttf << QByteArray() << true;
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
    QTRY_VERIFY_WITH_TIMEOUT(!object->isLoading(), 5000);
    QCOMPARE(client.events.size(), 1);
    QCOMPARE(object->hasFailed(), failed);
    if (!failed) {
        QCOMPARE(object->font(), font);
        QCOMPARE(object->size(), font.size());
    }
    RecordingClient late;
    object->addClient(&late);
    QCOMPARE(late.events, client.events);
    object->removeClient(&client);
    object->removeClient(&late);
}

void TestCachedFont::sounds()
{
    DocLoader docLoader(nullptr, nullptr);
    const QByteArray wave("RIFF....WAVEfmt ", 16);
    orvel::CachedSound* sound = docLoader.requestSound(DOM::DOMString(serve("audio/wav", wave).toString()));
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
