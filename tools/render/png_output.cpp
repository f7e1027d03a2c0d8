#include "png_output.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <QThread>
#include <QtEndian>

#include <png.h>
#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define ORVEL_PNG_SSSE3 1
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvelTools {

namespace {

// Rows are compressed in bands of this many, each band on its own as a piece of one deflate stream.
// The bands depend on the image alone, so that the file is the same however many threads write it;
// a band is large enough that starting its window afresh costs next to nothing in size.
constexpr int kRowsPerBand = 512;
// Deflating is the whole cost of a tall page's file; past a few threads the disk and the memory bus
// are what it waits for.
constexpr int kMostThreads = 8;

// Red, green and blue of each pixel, in that order, at out; the pixel rows' own loop is the one
// the writer started with, kept for the tail and for processors without byte shuffles.
void packRowPlain(const QRgb* pixels, int width, unsigned char* out)
{
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = pixels[x];
        out[0] = static_cast<unsigned char>(qRed(pixel));
        out[1] = static_cast<unsigned char>(qGreen(pixel));
        out[2] = static_cast<unsigned char>(qBlue(pixel));
        out += 3;
    }
}

#ifdef ORVEL_PNG_SSSE3
// Four pixels at a time by one byte shuffle: most of a row's conversion time went on moving single
// bytes. Each store writes 16 bytes of which 12 are kept, so out needs 4 bytes of room past the row.
__attribute__((target("ssse3"))) void packRowShuffled(const QRgb* pixels, int width, unsigned char* out)
{
    // A pixel is blue, green, red, alpha in memory.
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    int x = 0;
    for (; x + 4 <= width; x += 4, out += 12) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(four, order));
    }
    packRowPlain(pixels + x, width - x, out);
}

bool hasByteShuffles()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// The Adler-32 sum of the rows, 16 bytes a step: zlib's own loop, a byte at a time, took a tenth
// of the deflating thread's time. Over a block of k steps from the sums a and b,
// b grows by 16 k a, by 16 times the sum of the byte sums before each step, and by each step's
// bytes weighted 16 down to 1; a grows by the byte sums. A block is short enough that none of the
// 32-bit lanes overflows before the sums are reduced.
__attribute__((target("ssse3"))) uLong adlerShuffled(uLong adler, const unsigned char* data, size_t length)
{
    constexpr uint32_t kBase = 65521;
    constexpr size_t kBlockSteps = 5552 / 16;
    uint32_t a = uint32_t(adler & 0xffff);
    uint32_t b = uint32_t(adler >> 16);
    const __m128i weights = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    auto total = [](__m128i v) {
        v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
        v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
        return uint64_t(uint32_t(_mm_cvtsi128_si32(v)));
    };
    while (length >= 16) {
        const size_t steps = std::min(length / 16, kBlockSteps);
        __m128i byteSums = zero;
        __m128i earlierSums = zero;
        __m128i weighted = zero;
        for (size_t i = 0; i < steps; ++i, data += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            earlierSums = _mm_add_epi32(earlierSums, byteSums);
            byteSums = _mm_add_epi32(byteSums, _mm_sad_epu8(bytes, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_maddubs_epi16(bytes, weights), ones));
        }
        length -= steps * 16;
        const uint64_t newB = uint64_t(b) + 16 * steps * uint64_t(a) + 16 * total(earlierSums) + total(weighted);
        a = uint32_t((a + total(byteSums)) % kBase);
        b = uint32_t(newB % kBase);
    }
    for (; length > 0; --length, ++data) {
        a += *data;
        b += a;
    }
    return uLong((b % kBase) << 16 | (a % kBase));
}
#endif

uLong rowsAdler(uLong adler, const unsigned char* data, size_t length)
{
#ifdef ORVEL_PNG_SSSE3
    if (hasByteShuffles())
        return adlerShuffled(adler, data, length);
#endif
    return adler32_z(adler, data, length);
}

void packRow(const QRgb* pixels, int width, unsigned char* out)
{
#ifdef ORVEL_PNG_SSSE3
    if (hasByteShuffles())
        return packRowShuffled(pixels, width, out);
#endif
    packRowPlain(pixels, width, out);
}

struct Band {
    int firstRow = 0;
    int rowCount = 0;
    bool last = false;
    std::vector<unsigned char> compressed;
    uLong adler = 0;
    uLong rawLength = 0;
    bool ok = false;
};

// What one thread deflates with, kept from band to band: a deflater's state and its output buffer are
// fresh memory the kernel has to hand over page by page, each time they are made anew.
class BandCompressor {
public:
    BandCompressor() { m_ready = deflateInit2(&m_stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~BandCompressor()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    BandCompressor(const BandCompressor&) = delete;
    BandCompressor& operator=(const BandCompressor&) = delete;

    // One band as raw deflate data: rows of a filter byte (none) and red, green and blue. Every band
    // but the last ends on a byte boundary with an empty stored block (a sync flush), so that the
    // next band's blocks follow on; the last one closes the stream.
    void compress(const QImage& image, Band& band)
    {
        if (!m_ready || deflateReset(&m_stream) != Z_OK)
            return;
        const int width = image.width();
        const uInt rowLength = uInt(1 + 3 * width);
        // The shuffled packing stores 4 bytes past the row.
        m_row.resize(rowLength + 4);
        band.rawLength = uLong(rowLength) * uLong(band.rowCount);
        // Room for the whole band, so that each call takes all its input; the flush marker comes on top.
        // The room is the bound for data that does not compress, and a page compresses to a small part
        // of it: the buffer is left as the allocator gives it, so that the kernel hands over only the
        // pages the deflater writes, instead of all of them zeroed first.
        const size_t room = deflateBound(&m_stream, band.rawLength) + 16;
        if (room > m_outSize) {
            m_out.reset(new unsigned char[room]);
            m_outSize = room;
        }
        m_stream.next_out = m_out.get();
        m_stream.avail_out = uInt(m_outSize);
        band.adler = adler32(0, nullptr, 0);
        bool ok = true;
        for (int i = 0; i < band.rowCount && ok; ++i) {
            const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(band.firstRow + i));
            m_row[0] = 0;
            packRow(pixels, width, m_row.data() + 1);
            band.adler = rowsAdler(band.adler, m_row.data(), rowLength);
            m_stream.next_in = m_row.data();
            m_stream.avail_in = rowLength;
            const bool lastRow = i + 1 == band.rowCount;
            const int flush = !lastRow ? Z_NO_FLUSH : band.last ? Z_FINISH : Z_SYNC_FLUSH;
            const int status = deflate(&m_stream, flush);
            ok = m_stream.avail_in == 0 && m_stream.avail_out > 0
                && (status == Z_OK || (flush == Z_FINISH && status == Z_STREAM_END));
        }
        if (!ok)
            return;
        band.compressed.assign(m_out.get(), m_out.get() + (m_outSize - m_stream.avail_out));
        band.ok = true;
    }

private:
    z_stream m_stream {};
    bool m_ready = false;
    std::vector<unsigned char> m_row;
    std::unique_ptr<unsigned char[]> m_out;
    size_t m_outSize = 0;
};

void writeToFile(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<QFile*>(png_get_io_ptr(png));
    if (file->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
        png_error(png, "write failed");
}

void flushFile(png_structp png)
{
    static_cast<QFile*>(png_get_io_ptr(png))->flush();
}

// libpng frames the file (signature, header, chunk lengths and checksums); the image data chunks
// carry the bands' deflate stream as it is, which libpng cannot make on several threads itself.
// chunk is the caller's: what is changed between the jump's setting and a jump back must not live
// in this frame.
bool writeFile(
    QFile& file, const QImage& image, const std::vector<Band>& bands, uLong adler, std::vector<unsigned char>& chunk)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &file, writeToFile, flushFile);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The zlib wrapping of the bands' one stream: a 32 KB window at the fastest level, and the
    // checksum of all the rows at the end.
    static const unsigned char zlibHeader[2] = {0x78, 0x01};
    static const png_byte idat[5] = {'I', 'D', 'A', 'T', '\0'};
    static const png_byte iend[5] = {'I', 'E', 'N', 'D', '\0'};
    for (size_t i = 0; i < bands.size(); ++i) {
        const std::vector<unsigned char>& data = bands[i].compressed;
        chunk.clear();
        if (i == 0)
            chunk.insert(chunk.end(), zlibHeader, zlibHeader + sizeof zlibHeader);
        chunk.insert(chunk.end(), data.begin(), data.end());
        if (i + 1 == bands.size()) {
            unsigned char trailer[4];
            qToBigEndian(quint32(adler), trailer);
            chunk.insert(chunk.end(), trailer, trailer + sizeof trailer);
        }
        if (chunk.size() > 0x7fffffffu)
            png_error(png, "band too large");
        png_write_chunk(png, idat, chunk.data(), chunk.size());
    }
    png_write_chunk(png, iend, nullptr, 0);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

struct OpaquePngWriter::Private {
    explicit Private(const QImage& source)
        : image(source)
    {
    }

    // Each band in turn, as its rows become final; the helpers wait for them, finish() does not.
    void work()
    {
        BandCompressor compressor;
        for (size_t i = next++; i < bands.size(); i = next++) {
            Band& band = bands[i];
            {
                std::unique_lock<std::mutex> lock(mutex);
                rowsReady.wait(lock, [&] { return doneRows >= band.firstRow + band.rowCount; });
            }
            compressor.compress(image, band);
        }
    }

    const QImage& image;
    bool valid = false;
    int height = 0;
    std::vector<Band> bands;
    std::atomic<size_t> next {0};
    std::mutex mutex;
    std::condition_variable rowsReady;
    int doneRows = 0;
    std::vector<std::thread> helpers;
};

OpaquePngWriter::OpaquePngWriter(const QImage& image)
    : d(new Private(image))
{
    d->valid = !image.isNull() && image.format() == QImage::Format_RGB32;
    if (!d->valid)
        return;
    d->height = image.height();
    d->bands.resize(size_t((image.height() + kRowsPerBand - 1) / kRowsPerBand));
    for (size_t i = 0; i < d->bands.size(); ++i) {
        d->bands[i].firstRow = int(i) * kRowsPerBand;
        d->bands[i].rowCount = std::min(kRowsPerBand, image.height() - d->bands[i].firstRow);
    }
    d->bands.back().last = true;
    // The caller's thread joins in at finish(); until then it makes the rows.
    const int threadCount = std::max(1, std::min({QThread::idealThreadCount(), kMostThreads, int(d->bands.size())}));
    d->helpers.reserve(size_t(threadCount - 1));
    for (int i = 1; i < threadCount; ++i)
        d->helpers.emplace_back([this] { d->work(); });
}

OpaquePngWriter::~OpaquePngWriter()
{
    // Helpers waiting for rows that never come are let go with all of them.
    rowsDone(d->height);
    for (std::thread& helper : d->helpers)
        helper.join();
}

void OpaquePngWriter::rowsDone(int rows)
{
    if (!d->valid)
        return;
    {
        const std::lock_guard<std::mutex> lock(d->mutex);
        if (rows <= d->doneRows)
            return;
        d->doneRows = rows;
    }
    d->rowsReady.notify_all();
}

bool OpaquePngWriter::finish(const QString& path)
{
    if (!d->valid)
        return false;
    rowsDone(d->height);
    d->work();
    for (std::thread& helper : d->helpers)
        helper.join();
    d->helpers.clear();
    uLong adler = adler32(0, nullptr, 0);
    for (const Band& band : d->bands) {
        if (!band.ok)
            return false;
        adler = adler32_combine(adler, band.adler, z_off_t(band.rawLength));
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    std::vector<unsigned char> chunk;
    const bool ok = writeFile(file, d->image, d->bands, adler, chunk);
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

bool writeOpaquePng(const QImage& image, const QString& path)
{
    OpaquePngWriter writer(image);
    return writer.finish(path);
}

} // namespace orvelTools
