// Decode throughput of the image library against plain QImageReader on the same files.
// The library is fed in 64 KiB chunks, as a transfer delivers them, so it decodes progressively.
#include "imageload/decoded_image.h"
#include "imageload/image_owner.h"
#include "imageload/image_registry.h"
#include "imageload/updater.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Both decoders are timed over the same in-memory bytes: one synthetic picture, encoded as
// baseline JPEG, progressive JPEG and PNG. The benchmarks fetch their input from file() before the
// timed loop, so generating and encoding stay out of the measurement. Each iteration decodes from
// scratch and checks the resulting size, and setCounters then turns the iteration count into
// rates.
const int imageWidth = 4000;
const int imageHeight = 3000;
const int chunkSize = 64 * 1024;

QImage photoLike()
{
    // Smooth gradients with some texture: compresses like a photograph, not like a flat colour.
    QImage image(imageWidth, imageHeight, QImage::Format_RGB32);
    // The fixed seed gives identical pixels on every call, so the three encodings hold the same
    // picture.
    quint32 noise = 12345;
    for (int y = 0; y < imageHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < imageWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int n = int((noise >> 16) & 15);
            // Sums past 255 wrap: at x = 3999 the red gradient is 254, and with n = 15 the sum 269
            // becomes 13.
            line[x] = qRgb(
                (x * 255 / imageWidth + n) & 0xFF, (y * 255 / imageHeight + n) & 0xFF, ((x + y) / 16 + n) & 0xFF);
        }
    }
    return image;
}

QByteArray encode(const char* format, int quality, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (progressive)
        writer.setProgressiveScanWrite(true);
    writer.write(photoLike());
    return bytes;
}

// The first call encodes all three files, whichever kind it asks for; any kind other than 0 or 1
// gets the PNG.
const QByteArray& file(int kind)
{
    static const QByteArray jpeg = encode("jpeg", 90);
    static const QByteArray progressiveJpeg = encode("jpeg", 90, true);
    static const QByteArray png = encode("png", 50);
    return kind == 0 ? jpeg : kind == 1 ? progressiveJpeg : png;
}

void setCounters(benchmark::State& state, int kind)
{
    // The value is megapixels per iteration, here 12, so 10 iterations in 2 s report 60 MP/s.
    state.counters["MP/s"]
        = benchmark::Counter(double(imageWidth) * imageHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    // Counts compressed input bytes, not decoded pixels.
    state.SetBytesProcessed(int64_t(state.iterations()) * file(kind).size());
}

void orvelDecode(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const QByteArray& data = file(kind);
    for (auto _ : state) {
        orvelImLoad::DecodedImage image(orvelImLoad::ImageRegistry::trivialOwner());
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
        for (int offset = 0; offset < data.size(); offset += chunkSize) {
            // The last chunk is shorter: 150000 bytes arrive as 65536, 65536 and 18928.
            if (!image.receiveData(bytes + offset, qMin(chunkSize, data.size() - offset)))
                break;
        }
        image.receiveEnd();
        if (!image.isComplete() || image.size() != QSize(imageWidth, imageHeight))
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(image.frameQImage());
    }
    setCounters(state, kind);
}

void qtDecode(benchmark::State& state)
{
    const int kind = int(state.range(0));
    // QBuffer needs a non-const array; this copy shares its data with the cached file.
    QByteArray data = file(kind);
    for (auto _ : state) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        // With no format named, detecting it is part of the timed work.
        QImageReader reader(&buffer);
        QImage image = reader.read();
        // A failed read returns a null image, whose size cannot match.
        if (image.size() != QSize(imageWidth, imageHeight))
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(image.constBits());
    }
    setCounters(state, kind);
}

} // namespace

BENCHMARK(orvelDecode)->ArgName("jpeg0_prog1_png2")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(qtDecode)->ArgName("jpeg0_prog1_png2")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so a leftover argument stops the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
