/*
 * Compresses or decompresses on the fly between a QIODevice interface and an underlying device,
 * using zlib. open() picks the direction and format and starts the stream, readData() inflates and
 * writeData() deflates piece by piece, and close() finishes the stream. One z_stream serves both
 * directions, so the writing flag must keep its value until endStream() has run. Compressed output
 * is complete only after close().
 */
#include "platform/zcompression/zcompression_device.h"

#include <QFile>
#include <QMimeDatabase>

#include <zlib.h>

namespace {

constexpr int chunkSize = 8192;

// Tests the two-byte zlib header: method 8 in the low four bits, a window size code of at most 7
// in the high four, and a 16-bit value divisible by 31. The bytes 0x78 0x9c pass, since 0x789c is
// 30876 = 31 * 996. Fewer than two bytes count as no header.
bool looksLikeZlibHeader(const QByteArray& head)
{
    if (head.size() < 2)
        return false;
    const uchar cmf = uchar(head.at(0));
    const uchar flg = uchar(head.at(1));
    return (cmf & 0x0f) == Z_DEFLATED && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0;
}

} // namespace

class ZCompressionDevicePrivate {
public:
    QIODevice* device = nullptr;
    // Ownership decides about deletion, openedDevice about closing: a device that the caller had
    // opened stays open after close().
    bool ownsDevice = false;
    bool openedDevice = false;
    ZCompressionDevice::CompressionType type = ZCompressionDevice::None;
    int level = Z_DEFAULT_COMPRESSION;

    z_stream stream {};
    // True from a successful init until endStream(), which makes a second endStream() harmless.
    bool streamReady = false;
    bool writing = false;
    bool finished = false; // reading: the compressed stream ended
    bool failed = false;
    bool inputAtEnd = false;
    // stream.next_in points into this buffer between calls of readData(), so it may change only
    // when zlib has used up its input.
    QByteArray input;
    QByteArray output;

    void endStream()
    {
        if (!streamReady)
            return;
        if (writing)
            deflateEnd(&stream);
        else
            inflateEnd(&stream);
        streamReady = false;
    }
};

ZCompressionDevice::ZCompressionDevice(QIODevice* inputDevice, bool autoDeleteInputDevice, CompressionType type)
    : d(new ZCompressionDevicePrivate)
{
    d->device = inputDevice;
    d->ownsDevice = autoDeleteInputDevice;
    d->type = type;
}

ZCompressionDevice::ZCompressionDevice(const QString& fileName, CompressionType type)
    : ZCompressionDevice(new QFile(fileName), true, type)
{
}

ZCompressionDevice::~ZCompressionDevice()
{
    // Closing writes the rest of the compressed data, so it must happen while the underlying
    // device still exists.
    if (isOpen())
        close();
    d->endStream();
    if (d->ownsDevice)
        delete d->device;
}

ZCompressionDevice::CompressionType ZCompressionDevice::compressionType() const
{
    return d->type;
}

void ZCompressionDevice::setCompressionLevel(int level)
{
    // Read when open() starts a stream, so a change while writing has no effect on the current
    // one. Anything outside 0 to 9 selects zlib's default.
    d->level = level >= 0 && level <= 9 ? level : Z_DEFAULT_COMPRESSION;
}

ZCompressionDevice::CompressionType ZCompressionDevice::compressionTypeForMimeType(const QString& mimeType)
{
    const QString name = mimeType.trimmed().toLower();
    if (name == QLatin1String("application/gzip") || name == QLatin1String("application/x-gzip")
        || name == QLatin1String("application/x-gzip-compressed"))
        return GZip;
    if (name == QLatin1String("application/zlib") || name == QLatin1String("application/x-deflate")
        || name == QLatin1String("application/deflate"))
        return Deflate;
    // Types not listed above still count as gzip when the MIME database derives them from it.
    const QMimeType type = QMimeDatabase().mimeTypeForName(name);
    if (type.isValid() && type.inherits(QStringLiteral("application/gzip")))
        return GZip;
    return None;
}

bool ZCompressionDevice::open(OpenMode mode)
{
    if (isOpen()) {
        setErrorString(QStringLiteral("device already open"));
        return false;
    }
    // Leaves only the read and write bits, so flags such as Text do not disturb the comparison;
    // neither bit or both bits set is refused.
    const OpenMode direction = mode & ReadWrite;
    if ((direction != ReadOnly && direction != WriteOnly) || (mode & Append)) {
        setErrorString(QStringLiteral("a compression device reads or writes, not both"));
        return false;
    }
    if (d->type == None || !d->device) {
        setErrorString(QStringLiteral("no supported compression"));
        return false;
    }
    if (!d->device->isOpen()) {
        if (!d->device->open(direction)) {
            setErrorString(d->device->errorString());
            return false;
        }
        d->openedDevice = true;
    } else if ((direction == ReadOnly && !d->device->isReadable())
        || (direction == WriteOnly && !d->device->isWritable())) {
        setErrorString(QStringLiteral("underlying device not open in the needed mode"));
        return false;
    }

    // A zeroed stream selects zlib's own allocators and has no input yet, which inflateInit2()
    // relies on. It also lets the object be opened again after close().
    d->stream = z_stream();
    d->writing = direction == WriteOnly;
    d->finished = d->failed = d->inputAtEnd = false;
    d->input.clear();
    int result;
    if (d->writing) {
        // Adding 16 to the window bits makes zlib write a gzip header and trailer; plain 15 gives
        // the zlib format.
        const int windowBits = d->type == GZip ? 15 + 16 : 15;
        result = deflateInit2(&d->stream, d->level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    } else {
        // Gzip streams get automatic header detection (gzip or zlib); deflate data without a
        // zlib header is taken as raw deflate.
        int windowBits = 15 + 32;
        // peek() leaves the bytes in the device, so inflate still gets the stream from its start.
        if (d->type == Deflate && !looksLikeZlibHeader(d->device->peek(2)))
            windowBits = -15;
        result = inflateInit2(&d->stream, windowBits);
    }
    if (result != Z_OK) {
        setErrorString(QStringLiteral("cannot start the zlib stream"));
        // Undoes the opening above, so that a failed open() leaves the device as it was found.
        if (d->openedDevice) {
            d->device->close();
            d->openedDevice = false;
        }
        return false;
    }
    d->streamReady = true;
    return QIODevice::open(mode | Unbuffered);
}

void ZCompressionDevice::close()
{
    if (!isOpen())
        return;
    if (d->writing && d->streamReady) {
        // Flush what zlib still holds and write the stream trailer.
        char out[chunkSize];
        int result;
        // deflate returns Z_OK while it has more to deliver than fits. With 20000 bytes pending,
        // the rounds give 8192, 8192 and 3616. Closing without any write still produces a
        // complete, empty stream.
        do {
            d->stream.next_in = nullptr;
            d->stream.avail_in = 0;
            d->stream.next_out = reinterpret_cast<Bytef*>(out);
            d->stream.avail_out = chunkSize;
            result = deflate(&d->stream, Z_FINISH);
            const qint64 produced = chunkSize - d->stream.avail_out;
            if (produced > 0 && d->device->write(out, produced) != produced) {
                setErrorString(d->device->errorString());
                break;
            }
        } while (result == Z_OK);
    }
    // Runs even when a write failed above, so zlib's memory is freed in either case.
    d->endStream();
    if (d->openedDevice) {
        d->device->close();
        d->openedDevice = false;
    }
    QIODevice::close();
}

bool ZCompressionDevice::atEnd() const
{
    if (!isOpen() || d->writing)
        return true;
    // Turns true only after a read has met the end. If a read fills the caller's buffer exactly
    // with the last data, this can still be false and the next read returns -1.
    return (d->finished || d->failed) && QIODevice::bytesAvailable() == 0;
}

qint64 ZCompressionDevice::readData(char* data, qint64 maxSize)
{
    if (d->writing || d->failed)
        return -1;
    if (d->finished)
        return -1;
    qint64 produced = 0;
    while (produced < maxSize && !d->finished) {
        // One chunk can expand to far more than the caller asked for; what zlib has not used stays
        // for the next call.
        if (d->stream.avail_in == 0 && !d->inputAtEnd) {
            d->input.resize(chunkSize);
            const qint64 got = d->device->read(d->input.data(), chunkSize);
            // A read error and the end of the device are treated alike; whether the data was
            // complete shows in inflate's result.
            if (got <= 0) {
                d->inputAtEnd = true;
                d->input.clear();
            } else {
                d->input.resize(int(got));
            }
            d->stream.next_in = reinterpret_cast<Bytef*>(d->input.data());
            d->stream.avail_in = uInt(d->input.size());
        }
        // zlib counts in uInt, while the request is 64 bits wide, so a very large one is served in
        // several rounds.
        const qint64 room = qMin<qint64>(maxSize - produced, std::numeric_limits<uInt>::max());
        d->stream.next_out = reinterpret_cast<Bytef*>(data + produced);
        d->stream.avail_out = uInt(room);
        const int result = inflate(&d->stream, Z_NO_FLUSH);
        // With 1000 bytes offered and 300 left over, 700 were produced.
        produced += room - d->stream.avail_out;

        if (result == Z_STREAM_END) {
            // Another gzip member may follow; anything else after the end (padding, say) is
            // ignored, as gzip tools do.
            const QByteArray next = d->stream.avail_in > 0
                ? QByteArray(reinterpret_cast<const char*>(d->stream.next_in), 1)
                : d->device->peek(1);
            if (d->type == GZip && next.startsWith('\x1f')) {
                // Keeps next_in and avail_in, so the next member continues in the middle of the
                // chunk.
                inflateReset(&d->stream);
                continue;
            }
            // The device may by now have been read past the end of the stream, by up to the rest
            // of a chunk.
            d->finished = true;
            break;
        }
        if (result == Z_BUF_ERROR && d->stream.avail_in == 0 && d->inputAtEnd) {
            setErrorString(QStringLiteral("unexpected end of compressed data"));
            d->failed = true;
            break;
        }
        // Z_BUF_ERROR only means no progress in this round. A stream that asks for a preset
        // dictionary also ends here.
        if (result != Z_OK && result != Z_BUF_ERROR) {
            setErrorString(QStringLiteral("corrupt compressed data"));
            d->failed = true;
            break;
        }
        // A full output buffer proves nothing, since zlib may hold more data; only unused room
        // shows that it has run dry.
        if (result == Z_OK && d->stream.avail_in == 0 && d->inputAtEnd && d->stream.avail_out > 0) {
            // zlib consumed everything and wants more, but there is none.
            setErrorString(QStringLiteral("unexpected end of compressed data"));
            d->failed = true;
            break;
        }
    }
    // Data decoded before an end or an error is delivered first; the following call then returns
    // -1.
    if (produced == 0 && (d->finished || d->failed))
        return -1;
    return produced;
}

qint64 ZCompressionDevice::writeData(const char* data, qint64 size)
{
    if (!d->writing || !d->streamReady)
        return -1;
    // Room for more than a window's worth: zlib then copies stored blocks straight from the input
    // instead of through its window.
    constexpr int outputSize = 65536;
    // Allocated at the first write and used again by later ones.
    if (d->output.size() < outputSize)
        d->output.resize(outputSize);
    char* out = d->output.data();
    qint64 done = 0;
    while (done < size) {
        const qint64 piece = qMin<qint64>(size - done, std::numeric_limits<uInt>::max());
        // zlib's field is not const by default, but deflate does not modify its input.
        d->stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data + done));
        d->stream.avail_in = uInt(piece);
        // A completely filled buffer may mean that more is waiting, so the loop goes on until room
        // is left; by then the piece has been taken in whole.
        do {
            d->stream.next_out = reinterpret_cast<Bytef*>(out);
            d->stream.avail_out = outputSize;
            // Z_BUF_ERROR is let through: it comes up when the last round filled the buffer
            // exactly and nothing remained.
            if (deflate(&d->stream, Z_NO_FLUSH) == Z_STREAM_ERROR) {
                setErrorString(QStringLiteral("compression failed"));
                return -1;
            }
            const qint64 produced = outputSize - d->stream.avail_out;
            if (produced > 0 && d->device->write(out, produced) != produced) {
                setErrorString(d->device->errorString());
                return -1;
            }
        } while (d->stream.avail_out == 0);
        done += piece;
    }
    // Counts the uncompressed bytes accepted; part of them may stay inside zlib until close().
    return size;
}
