/*
 * Checks the PNG writer on generated images, both through the one-call function and through the
 * writer object that is told of finished rows. Qt Test pairs each slot with the slot of the same
 * name ending in _data, whose rows it fetches. Read-back files are judged twice: first by a strict
 * walk over the raw bytes, then by Qt's own reader, which gives the pixels to compare. The tests
 * share one temporary directory and tell their files apart by name.
 */
#include "tools/render/png_output.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

#include <algorithm>
#include <cstring>

// The render tool's PNG writer: what it writes reads back pixel for pixel, and is a sound file
// (chunk checksums, one zlib stream with its checksum) whatever the image's height against the
// bands of rows it deflates apart.
class PngOutputTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsBack_data();
    void readsBack();
    void refuses_data();
    void refuses();
    void deflatesRowsAsTheyAreDone_data();
    void deflatesRowsAsTheyAreDone();
    void writerLeftUnfinished();

private:
    QTemporaryDir m_dir;
};

namespace {

enum class Pattern { White, Noise, Page };

// Gives the same pixels for the same arguments on every run, because the seed is fixed and moves
// on once per pixel whatever the pattern. Page colours about 5 in 16 pixels within the first 7
// rows of every 21; the rest stays white.
QImage makeImage(int width, int height, Pattern pattern)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            if (pattern == Pattern::Noise)
                line[x] = qRgb(int(seed >> 24), int(seed >> 16) & 0xff, int(seed >> 8) & 0xff);
            else if (pattern == Pattern::Page && (y / 7) % 3 == 0 && (seed >> 28) < 5)
                line[x] = qRgb(int(x & 0xff), 0x20, int(y & 0xff));
        }
    }
    return image;
}

// What a lenient reader may let pass: every chunk's CRC, the order of the chunks, and the image
// data as one zlib stream that ends where it should, its checksum right, rows unfiltered.
QString soundnessProblem(const QByteArray& file, int width, int height)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (!file.startsWith(QByteArray(signature, 8)))
        return QStringLiteral("no signature");
    QByteArray stream;
    QStringList order;
    int at = 8;
    // A chunk takes 12 bytes besides its data: length, type and CRC, 4 each. A shorter remainder
    // ends the loop and is reported after it.
    while (at + 12 <= file.size()) {
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
        // The sum is made in 64 bits so that a huge length cannot wrap round; past this check the
        // casts of length to int hold.
        if (at + 12 + qint64(length) > file.size())
            return QStringLiteral("chunk past the end");
        const QByteArray type = file.mid(at + 4, 4);
        const QByteArray data = file.mid(at + 8, int(length));
        const quint32 crc = qFromBigEndian<quint32>(file.constData() + at + 8 + length);
        // The CRC covers the type and the data but not the length field, hence the start at +4 and
        // the 4 extra bytes.
        if (crc32(0, reinterpret_cast<const Bytef*>(file.constData() + at + 4), uInt(length + 4)) != crc)
            return QStringLiteral("bad CRC in ") + QString::fromLatin1(type);
        // A run of chunks of one type is noted once, so any number of adjacent IDAT chunks passes,
        // while IDAT chunks parted by another type do not.
        if (order.isEmpty() || order.constLast() != QString::fromLatin1(type))
            order << QString::fromLatin1(type);
        if (type == "IDAT")
            stream += data;
        at += 12 + int(length);
    }
    if (at != file.size())
        return QStringLiteral("bytes after the chunks");
    if (order != QStringList {QStringLiteral("IHDR"), QStringLiteral("IDAT"), QStringLiteral("IEND")})
        return QStringLiteral("chunks in the order ") + order.join(QLatin1Char(' '));

    // One filter byte, then three bytes a pixel: a width of 5 gives 16 bytes a row.
    const int rowLength = 1 + 3 * width;
    // The spare byte leaves room for a stream that is one byte too long, which then shows in the
    // count of produced bytes.
    QByteArray raw(rowLength * height + 1, '\0');
    z_stream z {};
    if (inflateInit(&z) != Z_OK)
        return QStringLiteral("no inflater");
    z.next_in = reinterpret_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(raw.data());
    z.avail_out = uInt(raw.size());
    // The whole stream is at hand, so one call must finish it; Z_STREAM_END comes only after zlib
    // has matched the Adler-32 checksum at the end.
    const int status = inflate(&z, Z_FINISH);
    const uLong produced = z.total_out;
    const uInt left = z.avail_in;
    inflateEnd(&z);
    if (status != Z_STREAM_END)
        return QStringLiteral("the stream does not end well: ") + QString::number(status);
    if (left != 0)
        return QStringLiteral("data after the stream");
    if (produced != uLong(rowLength) * uLong(height))
        return QStringLiteral("%1 bytes of rows").arg(produced);
    for (int y = 0; y < height; ++y) {
        if (raw.at(y * rowLength) != 0)
            return QStringLiteral("row %1 filtered").arg(y);
    }
    return QString();
}

} // namespace

void PngOutputTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void PngOutputTest::readsBack_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pattern");
    QTest::newRow("one pixel") << 1 << 1 << int(Pattern::Noise);
    QTest::newRow("short, white") << 1024 << 40 << int(Pattern::White);
    // The heights sit around multiples of 512: 511, 512 and 513 here, then 3001, which is five
    // bands and 441 rows.
    QTest::newRow("one row short of a band") << 7 << 511 << int(Pattern::Noise);
    QTest::newRow("one band") << 5 << 512 << int(Pattern::Noise);
    QTest::newRow("a band and a row") << 3 << 513 << int(Pattern::Noise);
    QTest::newRow("many bands, noise") << 300 << 3001 << int(Pattern::Noise);
    QTest::newRow("tall page") << 1024 << 6000 << int(Pattern::Page);
    // Rows far wider than a window, whose packing ends in a part shorter than one vector step;
    // white rows have every byte at its largest.
    QTest::newRow("wide rows, white") << 4000 << 3 << int(Pattern::White);
    QTest::newRow("wide rows, noise") << 1851 << 5 << int(Pattern::Noise);
    QTest::newRow("wide rows, page") << 5000 << 30 << int(Pattern::Page);
}

void PngOutputTest::readsBack()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, pattern);
    const QImage image = makeImage(width, height, Pattern(pattern));
    const QString path = m_dir.filePath(QStringLiteral("out.png"));
    QVERIFY(orvelTools::writeOpaquePng(image, path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString problem = soundnessProblem(file.readAll(), width, height);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QImage read(path, "PNG");
    QVERIFY(!read.isNull());
    QCOMPARE(read.size(), image.size());
    // The reader may pick another pixel format, and images of different formats do not compare
    // equal.
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), image);
}

void PngOutputTest::refuses_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("toFolder");
    QTest::newRow("null image") << QImage() << false;
    QTest::newRow("with alpha") << QImage(4, 4, QImage::Format_ARGB32) << false;
    QTest::newRow("a folder for the file") << makeImage(4, 4, Pattern::White) << true;
}

void PngOutputTest::refuses()
{
    QFETCH(QImage, image);
    QFETCH(bool, toFolder);
    const QString path = toFolder ? m_dir.path() : m_dir.filePath(QStringLiteral("refused.png"));
    QVERIFY(!orvelTools::writeOpaquePng(image, path));
    // The folder exists before the call, so only the other rows can ask that nothing was left at
    // the path.
    if (!toFolder)
        QVERIFY(!QFile::exists(path));
}

void PngOutputTest::deflatesRowsAsTheyAreDone_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("step");
    // Slices of 1024 rows end on multiples of 512, except the last at 3000; slices of 300 do not,
    // the second running from 300 to 600 across row 512.
    QTest::newRow("slices of bands") << 3000 << 1024;
    QTest::newRow("slices across bands") << 2100 << 300;
    QTest::newRow("a row at a time") << 1100 << 1;
    QTest::newRow("one slice") << 700 << 700;
}

// The rows are made after the writer starts, a slice at a time: the file holds the final rows,
// byte for byte what the one-call writer makes of the finished image.
void PngOutputTest::deflatesRowsAsTheyAreDone()
{
    QFETCH(int, height);
    QFETCH(int, step);
    const QImage finished = makeImage(301, height, Pattern::Noise);
    QImage image(finished.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString streamed = m_dir.filePath(QStringLiteral("streamed.png"));
    {
        // The writer starts on an all-white image. The files can match only if it reads the pixels
        // copied in below, not a copy that scanLine() has detached from.
        orvelTools::OpaquePngWriter writer(image);
        for (int top = 0; top < height; top += step) {
            const int end = std::min(height, top + step);
            for (int y = top; y < end; ++y)
                std::memcpy(image.scanLine(y), finished.constScanLine(y), size_t(image.bytesPerLine()));
            // The argument is the end of the finished rows, not the last row's index: with a
            // height of 3000 and a step of 1024 the calls pass 1024, 2048 and 3000.
            writer.rowsDone(end);
            // Told again, or told less: nothing changes.
            writer.rowsDone(top);
        }
        QVERIFY(writer.finish(streamed));
    }
    const QString whole = m_dir.filePath(QStringLiteral("whole.png"));
    QVERIFY(orvelTools::writeOpaquePng(finished, whole));
    QFile a(streamed);
    QFile b(whole);
    QVERIFY(a.open(QIODevice::ReadOnly));
    QVERIFY(b.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), b.readAll());
}

// A writer dropped before its rows are done lets its threads go and writes nothing.
void PngOutputTest::writerLeftUnfinished()
{
    const QImage image = makeImage(64, 3000, Pattern::Page);
    {
        orvelTools::OpaquePngWriter writer(image);
        // Covers one band of 512 rows and 88 rows of the next. The other 2400 are never announced,
        // so a destructor waiting for them would hang here.
        writer.rowsDone(600);
    }
    const QImage none;
    orvelTools::OpaquePngWriter refusing(none);
    // A null image has no rows, so this count lies past its end; the call must still return, and
    // finish() must report failure.
    refusing.rowsDone(10);
    QVERIFY(!refusing.finish(m_dir.filePath(QStringLiteral("never.png"))));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("never.png"))));
}

// The class is declared in a source file, so its moc output is included below.
QTEST_MAIN(PngOutputTest)
#include "tst_png_output.moc"
