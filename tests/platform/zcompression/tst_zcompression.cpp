/*
 * Tests ZCompressionDevice, a QIODevice that unpacks or writes gzip and deflate data on top of
 * another device or a file. Fixed byte strings and a generated sample are fed through a QBuffer
 * and read back, first well-formed and then cut or damaged, to see what data and which error text
 * come out. Other tests cover the conditions under which open must fail, who closes and owns the
 * underlying device, and a full write and read through a real file.
 */
#include "platform/zcompression/zcompression_device.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// "hello gzip\n" as written by a gzip tool.
const QByteArray helloGzip = QByteArray::fromHex("1f8b0800000000000203cb48cdc9c95748afca2ce00200397c63560b000000");
// "raw deflate data" as raw deflate without the zlib header.
const QByteArray rawDeflate = QByteArray::fromHex("2b4a2c5748494dcb492c495548492c490400");

// Unpacks a byte array in one go. The array is taken by value because QBuffer works on a
// modifiable array that must outlive it. A failed open gives a marker text, so it can't be
// mistaken for a stream that unpacks to nothing. The error text is fetched after reading, since
// faults in the data only show then.
QByteArray readAllFrom(QByteArray compressed, ZCompressionDevice::CompressionType type, QString* error = nullptr)
{
    QBuffer buffer(&compressed);
    ZCompressionDevice device(&buffer, false, type);
    if (!device.open(QIODevice::ReadOnly))
        return "<not opened>";
    const QByteArray data = device.readAll();
    if (error)
        *error = device.errorString();
    return data;
}

// Builds test data of exactly the given size. The seed is fixed, so each run and each call with
// the same size gives the same bytes, which lets one test compare results made from separate
// calls.
QByteArray sample(int size)
{
    QByteArray data;
    data.reserve(size);
    quint32 seed = 12345;
    while (data.size() < size) {
        // Unsigned arithmetic wraps at 32 bits, which is well defined. The first step gives
        // 0xD3DC167E; bit 0x100 is clear there, so the sample starts with the single byte 0xDC.
        seed = seed * 1103515245 + 12345;
        // Half repetitive, half noisy, so that zlib has real work on both sides of a chunk.
        data += (seed & 0x100) ? QByteArray("font-table ") : QByteArray(1, char(seed >> 16));
    }
    // The last "font-table " may run up to ten bytes past the wanted size; this cuts it off.
    data.resize(size);
    return data;
}

} // namespace

class ZCompressionTest : public QObject {
    Q_OBJECT
private slots:
    void typeForMimeType_data();
    void typeForMimeType();
    void decompresses_data();
    void decompresses();
    void badData_data();
    void badData();
    void refusesToOpen();
    void leavesBorrowedDeviceAlone();
    void writeThenReadFile_data();
    void writeThenReadFile();
};

void ZCompressionTest::typeForMimeType_data()
{
    QTest::addColumn<QString>("mime");
    QTest::addColumn<int>("type");
    QTest::newRow("gzip") << "application/gzip" << int(ZCompressionDevice::GZip);
    QTest::newRow("x-gzip") << "application/x-gzip" << int(ZCompressionDevice::GZip);
    // Type names are compared without regard to case.
    QTest::newRow("capitals") << "Application/X-GZip" << int(ZCompressionDevice::GZip);
    QTest::newRow("compressed tar") << "application/x-compressed-tar" << int(ZCompressionDevice::GZip);
    QTest::newRow("deflate") << "application/x-deflate" << int(ZCompressionDevice::Deflate);
    QTest::newRow("zlib") << "application/zlib" << int(ZCompressionDevice::Deflate);
    QTest::newRow("truetype") << "font/ttf" << int(ZCompressionDevice::None);
    QTest::newRow("woff") << "font/woff" << int(ZCompressionDevice::None);
    // A type that names no known compression gives None, and a device of that kind refuses to
    // open, as refusesToOpen shows.
    QTest::newRow("octet stream") << "application/octet-stream" << int(ZCompressionDevice::None);
    QTest::newRow("empty") << "" << int(ZCompressionDevice::None);
}

void ZCompressionTest::typeForMimeType()
{
    QFETCH(QString, mime);
    QFETCH(int, type);
    QCOMPARE(int(ZCompressionDevice::compressionTypeForMimeType(mime)), type);
}

void ZCompressionTest::decompresses_data()
{
    QTest::addColumn<QByteArray>("compressed");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray big = sample(300000);
    QTest::newRow("gzip file") << helloGzip << int(ZCompressionDevice::GZip) << QByteArray("hello gzip\n");
    // A gzip file may consist of several members in a row; reading must go on after the first
    // trailer and join the contents.
    QTest::newRow("two gzip members") << helloGzip + helloGzip << int(ZCompressionDevice::GZip)
                                      << QByteArray("hello gzip\nhello gzip\n");
    // Some tools pad files with zero bytes. These must be skipped and not be taken for a damaged
    // next member.
    QTest::newRow("gzip with zero padding")
        << helloGzip + QByteArray(16, '\0') << int(ZCompressionDevice::GZip) << QByteArray("hello gzip\n");
    // qCompress puts a four-byte length in front of the zlib stream; mid(4) removes it, as it is
    // no part of the format.
    QTest::newRow("zlib stream") << qCompress(QByteArray("zlib wrapped")).mid(4) << int(ZCompressionDevice::Deflate)
                                 << QByteArray("zlib wrapped");
    // The same Deflate type has to accept data with and without the zlib header, so the device
    // must tell the two apart itself.
    QTest::newRow("raw deflate") << rawDeflate << int(ZCompressionDevice::Deflate) << QByteArray("raw deflate data");
    // 300000 bytes make the unpacking span many rounds, where state must carry over from one chunk
    // to the next.
    QTest::newRow("large zlib stream") << qCompress(big).mid(4) << int(ZCompressionDevice::Deflate) << big;
    QTest::newRow("empty gzip") << QByteArray::fromHex("1f8b0800000000000003030000000000000000000000")
                                << int(ZCompressionDevice::GZip) << QByteArray();
}

void ZCompressionTest::decompresses()
{
    QFETCH(QByteArray, compressed);
    QFETCH(int, type);
    QFETCH(QByteArray, expected);
    QCOMPARE(readAllFrom(compressed, ZCompressionDevice::CompressionType(type)), expected);
}

void ZCompressionTest::badData_data()
{
    QTest::addColumn<QByteArray>("compressed");
    QTest::addColumn<QString>("error");

    QByteArray corrupt = helloGzip;
    // Bytes 12 and 13 lie behind the ten-byte gzip header, so the header stays valid and the fault
    // only appears while inflating.
    corrupt[12] = char(0xff);
    corrupt[13] = char(0xff);
    // The gzip trailer is eight bytes long, so cutting ten also removes the last two bytes of the
    // compressed data itself.
    QTest::newRow("truncated") << helloGzip.left(helloGzip.size() - 10) << "unexpected end of compressed data";
    // Here the compressed data is whole and only the trailer is short, which must still count as a
    // cut file.
    QTest::newRow("trailer cut") << helloGzip.left(helloGzip.size() - 3) << "unexpected end of compressed data";
    QTest::newRow("corrupt") << corrupt << "corrupt compressed data";
    QTest::newRow("not compressed") << QByteArray("plain font bytes") << "corrupt compressed data";
    // No input at all is an error as well, unlike a valid gzip stream with empty content, which
    // decompresses_data expects to pass.
    QTest::newRow("empty") << QByteArray() << "unexpected end of compressed data";
}

void ZCompressionTest::badData()
{
    QFETCH(QByteArray, compressed);
    QFETCH(QString, error);
    QBuffer buffer(&compressed);
    ZCompressionDevice device(&buffer, false, ZCompressionDevice::GZip);
    // Opening succeeds even for bad data; the fault is reported through errorString once reading
    // meets it.
    QVERIFY(device.open(QIODevice::ReadOnly));
    const QByteArray data = device.readAll();
    // What decoded before the fault is kept (corrupt data may decode to anything first); the
    // device then stops instead of spinning.
    if (error.startsWith("unexpected end"))
        QVERIFY(QByteArray("hello gzip\n").startsWith(data));
    QCOMPARE(device.errorString(), error);
    QVERIFY(device.atEnd());
    // Further reads after the fault give nothing, and atEnd is true, so a loop reading until the
    // end stops.
    QCOMPARE(device.read(10), QByteArray());
}

void ZCompressionTest::refusesToOpen()
{
    QByteArray bytes = helloGzip;
    QBuffer buffer(&bytes);
    ZCompressionDevice none(&buffer, false, ZCompressionDevice::None);
    QVERIFY(!none.open(QIODevice::ReadOnly));
    // A refused open must not leave the underlying device open behind the caller's back.
    QVERIFY(!buffer.isOpen());

    ZCompressionDevice both(&buffer, false, ZCompressionDevice::GZip);
    // One device either packs or unpacks; both directions at once are refused.
    QVERIFY(!both.open(QIODevice::ReadWrite));

    ZCompressionDevice missing(QStringLiteral("/nonexistent/file.gz"), ZCompressionDevice::GZip);
    QVERIFY(!missing.open(QIODevice::ReadOnly));

    ZCompressionDevice noDevice(nullptr, false, ZCompressionDevice::GZip);
    QVERIFY(!noDevice.open(QIODevice::ReadOnly));

    // An already opened device must be readable.
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    // The buffer is already open, but for writing only, so there is nothing the device could read
    // its input from.
    ZCompressionDevice wrongMode(&buffer, false, ZCompressionDevice::GZip);
    QVERIFY(!wrongMode.open(QIODevice::ReadOnly));
}

void ZCompressionTest::leavesBorrowedDeviceAlone()
{
    QByteArray bytes = helloGzip;
    QBuffer buffer(&bytes);
    {
        ZCompressionDevice device(&buffer, false, ZCompressionDevice::GZip);
        QVERIFY(device.open(QIODevice::ReadOnly));
        // Reading in two steps checks that the rest of the unpacked data waits for the next call:
        // 5 of 11 bytes now, 6 later.
        QCOMPARE(device.read(5), QByteArray("hello"));
        QVERIFY(!device.atEnd());
        QCOMPARE(device.readAll(), QByteArray(" gzip\n"));
        QVERIFY(device.atEnd());
        QCOMPARE(device.read(1), QByteArray());
    }
    // The device opened the buffer and closed it again; the buffer is still ours.
    QVERIFY(!buffer.isOpen());
    QCOMPARE(buffer.size(), qint64(helloGzip.size()));

    auto* owned = new QBuffer;
    owned->setData(helloGzip);
    // With true the device takes over the buffer, so this test doesn't delete it.
    ZCompressionDevice owner(owned, true, ZCompressionDevice::GZip);
    QVERIFY(owner.open(QIODevice::ReadOnly));
    QCOMPARE(owner.readAll(), QByteArray("hello gzip\n"));
}

void ZCompressionTest::writeThenReadFile_data()
{
    // -2: the level is left alone.
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("smaller");
    QTest::newRow("default") << -2 << true;
    // Level 0 stores the data unpacked, and with the gzip header and trailer added the file can't
    // be smaller than the input.
    QTest::newRow("stored") << 0 << false;
    QTest::newRow("fastest") << 1 << true;
    QTest::newRow("smallest") << 9 << true;
    // zlib knows levels up to 9; 12 must neither fail nor store the data unpacked.
    QTest::newRow("out of range: zlib's default") << 12 << true;
}

void ZCompressionTest::writeThenReadFile()
{
    QFETCH(int, level);
    QFETCH(bool, smaller);
    QTemporaryDir dir;
    const QString path = dir.filePath("entry.gz");
    // Larger than the window and than the writer's output room, in pieces of both sizes.
    const QByteArray data = sample(200000);
    {
        // There is no explicit close. Leaving the block has to finish the gzip stream and close
        // the file, or the reading below would find it cut short.
        ZCompressionDevice writer(path, ZCompressionDevice::GZip);
        if (level != -2)
            writer.setCompressionLevel(level);
        QVERIFY(writer.open(QIODevice::WriteOnly));
        QCOMPARE(writer.write(data.left(100)), qint64(100));
        // The return value counts the bytes taken in, not the packed ones written: 100 first, then
        // 199900.
        QCOMPARE(writer.write(data.mid(100)), qint64(data.size() - 100));
        QVERIFY(!writer.isReadable());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray compressed = file.readAll();
    QVERIFY(compressed.startsWith("\x1f\x8b"));
    // Compares the outcome with the column, so the "stored" row demands a file that is not
    // smaller.
    QCOMPARE(compressed.size() < data.size(), smaller);

    ZCompressionDevice reader(path, ZCompressionDevice::GZip);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    QCOMPARE(reader.readAll(), data);

    // The file is a real gzip file: the system's own tool reads it back.
    const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"));
    // By now the device has read its own file back, so only the cross-check is lost when the tool
    // is absent.
    if (gzip.isEmpty())
        QSKIP("no gzip tool to cross-check with");
    QProcess tool;
    // -dc unpacks to standard output and leaves the file in place.
    tool.start(gzip, {QStringLiteral("-dc"), path});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(tool.readAllStandardOutput(), data);
}

QTEST_GUILESS_MAIN(ZCompressionTest)
#include "tst_zcompression.moc"
