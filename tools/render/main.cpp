// orvel-render: loads a page through a part, as a host does, lays it out offscreen at a width and
// paints the whole document into a PNG through the root layer.

#include "core/document_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_canvas.h"
#include "rendering/render_layer.h"
#include "tools/common/page_layout.h"
#include "tools/common/page_loading.h"
#include "tools/common/page_styling.h"
#include "tools/render/png_output.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

const char* const s_usage = "usage: orvel-render FILE|URL OUT.png [--width N] [--height N]\n"
                            "Loads a page (a local file, or an http, https, file, data or about URL) as a host's\n"
                            "part does, with its linked sheets and images, lays it out offscreen in a view N pixels\n"
                            "wide (1024 by default) and N high (768 by default) and paints the whole document into\n"
                            "the PNG file OUT.png.\n"
                            "Loads still pending after ORVEL_RENDER_WAIT_MS milliseconds (10000 by default) are\n"
                            "given up with a message; a document taller than ORVEL_RENDER_MAX_HEIGHT pixels\n"
                            "(16384 by default) is cut there, with a message.\n";

int environmentValue(const char* name, int fallback, int least)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= least ? value : fallback;
}

// Asks the kernel for the pages of [begin, end) at once, where it can: one call instead of a fault
// for each page as the fill first touches it, which cost several times the fill itself. The pages
// are taken whole, inside the range.
void populate(uchar* begin, uchar* end)
{
#ifdef MADV_POPULATE_WRITE
    const auto pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (uintptr_t(begin) + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t last = uintptr_t(end) & ~(pageSize - 1);
    // A kernel without the advice refuses it, and the fill takes the faults as before.
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(begin);
    Q_UNUSED(end);
#endif
}

// A page's image is tens of megabytes that the kernel hands over as they are first touched;
// filling bands of rows on several threads has it hand them over side by side.
void fillWhite(QImage& image)
{
    constexpr int kRowsPerThread = 1024;
    constexpr int kMostThreads = 8;
    const int height = image.height();
    const int width = image.width();
    const qsizetype stride = image.bytesPerLine();
    uchar* const bits = image.bits();
    const int threadCount = std::max(1, std::min({QThread::idealThreadCount(), kMostThreads, height / kRowsPerThread}));
    // White is every byte set, in any byte order.
    const size_t lineBytes = size_t(width) * sizeof(QRgb);
    auto fillRows = [=](int first, int end) {
        populate(bits + first * stride, bits + end * stride);
        for (int y = first; y < end; ++y)
            std::memset(bits + y * stride, 0xff, lineBytes);
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threadCount; ++i)
        helpers.emplace_back(
            fillRows, int(qint64(height) * i / threadCount), int(qint64(height) * (i + 1) / threadCount));
    fillRows(0, height / threadCount);
    for (std::thread& helper : helpers)
        helper.join();
}

// The image is painted a slice of rows at a time, and each slice's rows are deflated on the PNG
// writer's threads while the next one is painted. A slice is clipped to its rows, but what it
// paints is everything within a margin around them: a box's painting may reach a pixel or so past
// the bounds it is culled by, and would be lost where a slice ends at its edge.
void paintInSlices(orvel::RenderLayer* layer, QPainter& painter, orvelTools::OpaquePngWriter& writer, const QRect& all)
{
    constexpr int kSliceRows = 2048;
    constexpr int kMargin = 128;
    for (int top = all.top(); top <= all.bottom(); top += kSliceRows) {
        const QRect slice(all.left(), top, all.width(), std::min(kSliceRows, all.bottom() + 1 - top));
        painter.setClipRect(slice);
        layer->paint(&painter, slice.adjusted(0, -kMargin, 0, kMargin) & all, false);
        writer.rowsDone(slice.bottom() + 1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The tool shows no window; fonts and pixmaps still need a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int width = 1024;
    int viewHeight = orvelTools::kDefaultViewHeight;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--width") == 0) {
            if (!orvelTools::readWidthOption(argc, argv, i, width, "orvel-render"))
                return 2;
        } else if (std::strcmp(argv[i], "--height") == 0) {
            if (!orvelTools::readHeightOption(argc, argv, i, viewHeight, "orvel-render"))
                return 2;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    QApplication app(argc, argv);
    int exitCode = 0;
    const QStringList arguments = orvelTools::toolArguments(s_usage, 2, exitCode);
    if (exitCode >= 0)
        return exitCode;
    const QUrl url = orvelTools::urlForArgument(arguments[0]);
    const QString output = arguments[1];

    OrvelPart part(static_cast<QWidget*>(nullptr));
    // Scripting is on by default; the output shows the page as its markup builds it, scripts not run.
    part.setJScriptEnabled(false);
    // Nothing here follows a link: host names looked up ahead of a click would cost a lookup thread,
    // and at exit a wait for the answers, however slow the name server is to give them.
    part.setDNSPrefetch(OrvelPart::PrefetchNever);
    // The image is painted from the root layer below; the view's own paints, of its empty window
    // when it is shown and of its first screen while the page loads, would go to a backing store
    // that nobody sees, a window's worth of memory filled for nothing.
    part.view()->window()->setUpdatesEnabled(false);
    // The view has the asked width before the page comes: the load's own layout is the one painted,
    // not one at the view's first width that would have to be made again.
    orvelTools::prepareViewForLoad(part.view(), width, viewHeight);
    const int wait = environmentValue("ORVEL_RENDER_WAIT_MS", 10000, 0);
    const orvelTools::LoadResult loaded = orvelTools::loadPage(part, url, wait, true);
    if (loaded.failed) {
        std::fprintf(stderr, "orvel-render: %s: %s\n", qPrintable(url.toDisplayString()), qPrintable(loaded.errorText));
        return 1;
    }
    DOM::DocumentImpl* document = part.xmlDocImpl();
    if (!document) {
        std::fprintf(stderr, "orvel-render: %s: nothing to show\n", qPrintable(url.toDisplayString()));
        return 1;
    }
    if (loaded.timedOut) {
        std::fprintf(stderr, "orvel-render: %s: still loading after %d ms; painted without what is missing\n",
            qPrintable(url.toDisplayString()), wait);
        if (document->pendingSheetCount() > 0)
            orvelTools::givePendingSheetsUp(document);
    }
    if (!orvelTools::layOutForDump(document, part.view(), width, orvelTools::Relayout::WhenStale, viewHeight)) {
        std::fprintf(stderr, "orvel-render: %s: nothing to lay out\n", qPrintable(url.toDisplayString()));
        return 1;
    }
    orvelTools::layOutFrames(part);
    auto* root = static_cast<orvel::RenderCanvas*>(document->renderer());
    const int maxHeight = environmentValue("ORVEL_RENDER_MAX_HEIGHT", 16384, 1);
    const int documentHeight = std::max(1, root->computeDocumentHeight());
    const int height = std::min(documentHeight, maxHeight);
    if (documentHeight > maxHeight)
        std::fprintf(stderr, "orvel-render: %s: the document is %d pixels tall; the image stops at %d\n",
            qPrintable(url.toDisplayString()), documentHeight, maxHeight);

    // Opaque: the page is painted over white, and a PNG without alpha is quicker to write.
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "orvel-render: no memory for a %d x %d image\n", width, height);
        return 1;
    }
    // The form controls are widgets that draw themselves into the image only with updates on.
    part.view()->window()->setUpdatesEnabled(true);
    // What the page leaves unpainted shows as a view's base would.
    fillWhite(image);
    orvelTools::OpaquePngWriter writer(image);
    {
        QPainter painter(&image);
        if (orvel::RenderLayer* layer = root->ownLayer())
            paintInSlices(layer, painter, writer, QRect(0, 0, width, height));
    }
    if (!writer.finish(output)) {
        std::fprintf(stderr, "orvel-render: %s: cannot write the image\n", qPrintable(output));
        return 1;
    }
    return 0;
}
