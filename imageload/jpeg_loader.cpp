#include "imageload/jpeg_loader.h"

#include "imageload/decoded_image.h"
#include "imageload/image_clock.h"
#include "imageload/image_registry.h"
#include "settings/orvel_logging.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace orvelImLoad {

namespace {

const int inputBufferSize = 8192;
const int maxLinesPerRead = 4;
// Progressive images are redrawn at most this often while data keeps coming.
const qint64 passInterval = 500;

enum Stage {
    ReadingHeader = 0,
    StartingDecompression = 2,
    BetweenPasses = 3,
    ConsumingInput = 4,
    StartingOutputPass = 5,
    ReadingLines = 6,
    Finished = 7
};

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jumpBuffer;
};

} // namespace

struct JPEGDecodeState {
    JPEGDecodeState();
    ~JPEGDecodeState();

    qint64 passElapsed() const { return ImageRegistry::clock()->nowMs() - passStart; }
    void restartPassTimer() { passStart = ImageRegistry::clock()->nowMs(); }

    int passes = 0;
    std::vector<unsigned char> lineBuffer;
    int stage = ReadingHeader;
    jpeg_decompress_struct cinfo;
    ErrorManager error;
    jpeg_source_mgr source;
    unsigned char input[inputBufferSize];
    int valid = 0;
    long pendingSkip = 0;
    bool finished = false;
    bool broken = false;
    bool multiScan = false;
    bool inputComplete = false;
    bool done = false;
    bool decompressSetUp = false;
    bool passCounted = false;
    bool cmyk = false;
    // libjpeg writes the 0xFFRRGGBB pixels itself; no widening pass.
    bool directRgb = false;
    int linesPerRead = 1;
    int components = 0;
    qint64 passStart = -1;
};

namespace {

JPEGDecodeState* stateOf(j_decompress_ptr cinfo)
{
    return static_cast<JPEGDecodeState*>(cinfo->client_data);
}

void errorExit(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    qCWarning(orvelLoggingCategory, "%s", message);
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jumpBuffer, 1);
}

// Warnings of damaged data ("premature end" and the like) are not worth more than a debug line.
void outputMessage(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    qCDebug(orvelLoggingCategory) << message;
}

void initSource(j_decompress_ptr) { }
void termSource(j_decompress_ptr) { }

const JOCTET endOfImageMarker[2] = {0xFF, JPEG_EOI};

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    JPEGDecodeState* state = stateOf(cinfo);
    if (!state->finished)
        return FALSE;
    // Decoding is over: whatever libjpeg still wants to read ends here.
    cinfo->src->next_input_byte = endOfImageMarker;
    cinfo->src->bytes_in_buffer = 2;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    JPEGDecodeState* state = stateOf(cinfo);
    jpeg_source_mgr* src = cinfo->src;
    const long total = state->pendingSkip + count;
    const long available = long(src->bytes_in_buffer);
    const long dropped = total < available ? total : available;
    src->next_input_byte += dropped;
    src->bytes_in_buffer -= size_t(dropped);
    state->pendingSkip = total - dropped;
}

} // namespace

JPEGDecodeState::JPEGDecodeState()
{
    std::memset(&cinfo, 0, sizeof(cinfo));
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = errorExit;
    error.pub.output_message = outputMessage;
    jpeg_create_decompress(&cinfo);
    // Progressive images keep the coefficients of the whole, unscaled image: a header claiming
    // 65535 x 65535 pixels would have libjpeg allocate gigabytes. Past this it reports an error.
    cinfo.mem->max_memory_to_use = JPEGLoader::maxWorkingMemory;
    cinfo.client_data = this;
    source.init_source = initSource;
    source.fill_input_buffer = fillInputBuffer;
    source.skip_input_data = skipInputData;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = termSource;
    source.next_input_byte = input;
    source.bytes_in_buffer = 0;
    cinfo.src = &source;
}

JPEGDecodeState::~JPEGDecodeState()
{
    jpeg_destroy_decompress(&cinfo);
}

ImageLoader* JPEGLoaderProvider::sniff(const QByteArray& buffered)
{
    if (buffered.size() < 3)
        return nullptr;
    const auto* b = reinterpret_cast<const unsigned char*>(buffered.constData());
    if (b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF)
        return nullptr;
    return new JPEGLoader;
}

JPEGLoader::JPEGLoader()
    : m_state(new JPEGDecodeState)
{
}

JPEGLoader::~JPEGLoader() = default;

int JPEGLoader::passes() const
{
    return m_state->passes;
}

int JPEGLoader::endOfData()
{
    // A truncated image ends complete with the lines that arrived.
    return DecodeDone;
}

namespace {

// libjpeg rounds reduced output sizes up, so the limit is checked on the rounded-up size.
inline int scaledDown(unsigned extent, int factor)
{
    return int((extent + unsigned(factor) - 1) / unsigned(factor));
}

// RGB output, widened to 0xFFRRGGBB afterwards; libjpeg-turbo can write that layout directly,
// with the alpha byte set to 0xFF, which spares a pass over every line.
J_COLOR_SPACE directRgbSpace()
{
#ifdef JCS_ALPHA_EXTENSIONS
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    return JCS_EXT_BGRA;
#else
    return JCS_EXT_ARGB;
#endif
#else
    return JCS_RGB;
#endif
}

void expandRgb(unsigned char* line, int width)
{
    for (int x = width - 1; x >= 0; --x) {
        const unsigned char* in = line + 3 * x;
        const quint32 pixel = 0xFF000000u | (quint32(in[0]) << 16) | (quint32(in[1]) << 8) | in[2];
        reinterpret_cast<quint32*>(line)[x] = pixel;
    }
}

void convertCmyk(unsigned char* line, int width)
{
    for (int x = 0; x < width; ++x) {
        unsigned char* p = line + 4 * x;
        const unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        const quint32 pixel = 0xFF000000u | ((c * k / 255) << 16) | ((m * k / 255) << 8) | (y * k / 255);
        reinterpret_cast<quint32*>(line)[x] = pixel;
    }
}

} // namespace

// Every local that lives across the jump point is trivially destructible: a libjpeg error
// long-jumps back here.
int JPEGLoader::consume(const unsigned char* data, int length)
{
    JPEGDecodeState& s = *m_state;
    if (s.finished)
        return DecodeDone;
    if (s.broken)
        return DecodeError;
    if (setjmp(s.error.jumpBuffer)) {
        s.broken = true;
        return DecodeError;
    }

    const int n = qMin(length, inputBufferSize - s.valid);
    if (n > 0) {
        std::memcpy(s.input + s.valid, data, size_t(n));
        s.valid += n;
    }

    if (s.pendingSkip > 0) {
        const long dropped = qMin<long>(s.pendingSkip, s.valid);
        std::memmove(s.input, s.input + dropped, size_t(s.valid - dropped));
        s.valid -= int(dropped);
        s.pendingSkip -= dropped;
        if (s.pendingSkip > 0) {
            if (n == 0)
                qCDebug(orvelLoggingCategory) << "ERROR!!!";
            return n;
        }
    }

    s.source.next_input_byte = s.input;
    s.source.bytes_in_buffer = size_t(s.valid);

    for (;;) {
        switch (s.stage) {
        case ReadingHeader: {
            if (jpeg_read_header(&s.cinfo, TRUE) == JPEG_SUSPENDED)
                goto suspend;
            s.stage = StartingDecompression;
            int factor = 1;
            while (factor <= 8
                && !ImageRegistry::isSizeAllowed(
                    scaledDown(s.cinfo.image_width, factor), scaledDown(s.cinfo.image_height, factor)))
                factor *= 2;
            if (factor > 8) {
                s.broken = true;
                return DecodeError;
            }
            s.cinfo.scale_denom *= unsigned(factor);
            break;
        }
        case StartingDecompression: {
            if (!s.decompressSetUp) {
                s.decompressSetUp = true;
                s.multiScan = jpeg_has_multiple_scans(&s.cinfo);
                s.cinfo.buffered_image = s.multiScan ? TRUE : FALSE;
                jpeg_calc_output_dimensions(&s.cinfo);
                if (s.cinfo.jpeg_color_space == JCS_YCbCr)
                    s.cinfo.out_color_space = directRgbSpace();
                else if (s.cinfo.jpeg_color_space == JCS_YCCK)
                    s.cinfo.out_color_space = JCS_CMYK;
                s.cinfo.do_fancy_upsampling = TRUE;
                s.cinfo.do_block_smoothing = FALSE;
                s.cinfo.quantize_colors = FALSE;
            }
            if (!jpeg_start_decompress(&s.cinfo))
                goto suspend;
            const int width = int(s.cinfo.output_width);
            const int height = int(s.cinfo.output_height);
            s.components = s.cinfo.output_components;
            s.linesPerRead = qBound(1, s.cinfo.rec_outbuf_height, maxLinesPerRead);
            s.directRgb
                = s.cinfo.out_color_space != JCS_RGB && s.cinfo.out_color_space != JCS_CMYK && s.components == 4;
            s.cmyk = s.cinfo.out_color_space == JCS_CMYK;
            FrameFormat format(-1);
            if (s.components == 3 || s.components == 4) {
                format = FrameFormat(Rgb);
                s.lineBuffer.assign(size_t(width) * 4 * size_t(s.linesPerRead), 0);
            } else if (s.components == 1) {
                QVector<QRgb> greys(256);
                for (int g = 0; g < 256; ++g)
                    greys[g] = 0xFF000000u | (unsigned(g) << 16) | (unsigned(g) << 8) | unsigned(g);
                format = FrameFormat(Palette8, greys);
                s.lineBuffer.assign(size_t(width) * size_t(s.linesPerRead), 0);
            }
            m_image->reportSize(width, height);
            m_image->beginFrame(width, height, format);
            if (m_image->isFailed())
                return n;
            s.restartPassTimer();
            s.stage = s.multiScan ? BetweenPasses : ReadingLines;
            break;
        }
        case BetweenPasses:
            s.stage = (s.inputComplete || s.passElapsed() >= passInterval) ? StartingOutputPass : ConsumingInput;
            break;
        case ConsumingInput: {
            int result;
            do {
                result = jpeg_consume_input(&s.cinfo);
            } while (result != JPEG_SUSPENDED && result != JPEG_REACHED_EOI);
            if (s.passElapsed() > passInterval || s.inputComplete || result == JPEG_REACHED_EOI)
                s.stage = StartingOutputPass;
            else
                goto suspend;
            break;
        }
        case StartingOutputPass:
            s.restartPassTimer();
            if (!jpeg_start_output(&s.cinfo, s.cinfo.input_scan_number))
                goto suspend;
            s.passCounted = false;
            s.stage = ReadingLines;
            break;
        case ReadingLines: {
            if (s.done)
                return n;
            if (s.lineBuffer.empty()) {
                // A colour layout without a frame format: nothing will be shown, so the rest of
                // the data is taken and dropped instead of piling up in front of the decoder.
                s.valid = 0;
                return length;
            }
            const int width = int(s.cinfo.output_width);
            // As many lines a call as libjpeg produces at once: asking for fewer makes it copy
            // through a spare row. Each line is still delivered on its own.
            const size_t lineBytes = s.lineBuffer.size() / size_t(s.linesPerRead);
            JSAMPROW rows[maxLinesPerRead];
            for (int i = 0; i < s.linesPerRead; ++i)
                rows[i] = s.lineBuffer.data() + size_t(i) * lineBytes;
            while (s.cinfo.output_scanline < s.cinfo.output_height) {
                const int read = int(jpeg_read_scanlines(&s.cinfo, rows, JDIMENSION(s.linesPerRead)));
                if (read == 0)
                    goto suspend;
                for (int i = 0; i < read; ++i) {
                    if (s.components == 3)
                        expandRgb(rows[i], width);
                    else if (s.cmyk && !s.directRgb)
                        convertCmyk(rows[i], width);
                    m_image->deliverLine((unsigned char)((s.passes + 1) % 256), rows[i]);
                }
            }
            if (!s.passCounted) {
                s.passCounted = true;
                ++s.passes;
            }
            if (s.multiScan) {
                if (!jpeg_finish_output(&s.cinfo))
                    goto suspend;
                s.inputComplete = jpeg_input_complete(&s.cinfo);
                s.done = s.inputComplete && s.cinfo.input_scan_number == s.cinfo.output_scan_number;
                if (s.passes >= 255) {
                    qCWarning(orvelLoggingCategory) << "JPEG Decoder: Too many interlacing passes needed";
                    s.done = true;
                }
                if (!s.done) {
                    // Go on rather than wait for more data: when all input is already in, the
                    // final pass must be made now, or a slowly arrived image would stay blurred.
                    s.restartPassTimer();
                    s.stage = BetweenPasses;
                    break;
                }
            } else {
                s.done = true;
            }
            s.finished = true;
            jpeg_finish_decompress(&s.cinfo);
            jpeg_destroy_decompress(&s.cinfo);
            s.stage = Finished;
            return DecodeDone;
        }
        default:
            return DecodeDone;
        }
    }

suspend:
    // Keep what libjpeg has not read at the start of the buffer.
    const int unread = int(s.source.bytes_in_buffer);
    if (unread > 0 && s.source.next_input_byte != s.input)
        std::memmove(s.input, s.source.next_input_byte, size_t(unread));
    s.valid = unread;
    return n;
}

} // namespace orvelImLoad
