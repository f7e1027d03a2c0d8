// Printing the document page by page, and painting it into a host's painter: a slice for hosts
// that paginate themselves, or what the viewport shows for the parent of an inline frame.

#include "view/view_printing.h"

#include "core/document_impl.h"
#include "part/orvel_part.h"
#include "platform/zcoreaddons/zstring_handler.h"
#include "rendering/render_canvas.h"
#include "rendering/render_layer.h"
#include "rendering/render_utilities.h"
#include "settings/orvel_version.h"
#include "style/css_style_selector.h"
#include "view/orvel_print_settings.h"
#include "view/orvel_view.h"
#include "view/orvel_view_state.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

namespace orvel {

QString printStyleSheet(bool printerFriendly)
{
    // The rules carry !important because a user sheet outranks the page's own rules only that way.
    // The margin rules apply in both modes, so body and html add nothing to the margins the
    // printer already keeps.
    static const char friendly[] = "* { background-image: none !important;    background-color: white !important;    "
                                   "color: black !important; }";
    static const char margins[] = "body { margin: 0px !important; }html { margin: 0px !important; }";
    return printerFriendly ? QLatin1String(friendly) + QLatin1String(margins) : QString(QLatin1String(margins));
}

QString headerUrlText(const QString& documentName, int available, const std::function<int(const QString&)>& width)
{
    // Lengths run 120, 110 and so on down to 10, where 10 - 10 is no longer above the marker
    // length and the loop ends whether or not the text fits. Each round squeezes the full name
    // again, so markers do not pile up in a text already shortened.
    constexpr int markerLength = 3;
    constexpr int step = 10;
    int length = 120;
    QString text = ZStringHandler::csqueeze(documentName, length);
    while (width(text) > available && length - step > markerLength) {
        length -= step;
        text = ZStringHandler::csqueeze(documentName, length);
    }
    return text;
}

} // namespace orvel

namespace {

// Gives null for a missing document, a document without a renderer, or a root that is no canvas,
// so callers need a single test. The type check must come before the static_cast.
orvel::RenderCanvas* canvasOf(DOM::DocumentImpl* document)
{
    orvel::RenderObject* root = document ? document->renderer() : nullptr;
    return root && root->isCanvasObject() ? static_cast<orvel::RenderCanvas*>(root) : nullptr;
}

// What paint and render change of a host's painter, put back as it was.
class PainterStateKeeper {
public:
    // Reads the state without changing it, so it has to be built before the first change to the
    // painter, and the painter must outlive it.
    explicit PainterStateKeeper(QPainter* painter)
        : m_painter(painter)
        , m_clip(painter->hasClipping() ? painter->clipRegion() : QRegion())
        , m_transform(painter->worldTransform())
        , m_window(painter->window())
        , m_viewport(painter->viewport())
        , m_viewTransformEnabled(painter->viewTransformEnabled())
        , m_worldMatrixEnabled(painter->worldMatrixEnabled())
    {
    }
    ~PainterStateKeeper()
    {
        // The order matters. Setting the transform, window or viewport switches the matching
        // transformation on, so the two enabled flags follow them. The clip region was read in the
        // painter's logical coordinates and means the same area only once the old mapping is back,
        // so it comes last.
        m_painter->setWorldTransform(m_transform);
        m_painter->setWindow(m_window);
        m_painter->setViewport(m_viewport);
        m_painter->setViewTransformEnabled(m_viewTransformEnabled);
        m_painter->setWorldMatrixEnabled(m_worldMatrixEnabled);
        // An empty region stands for a painter that was not clipping. Set as a clip it would hide
        // all later drawing, so clipping is switched off instead.
        if (m_clip.isEmpty())
            m_painter->setClipRegion(QRegion(), Qt::NoClip);
        else
            m_painter->setClipRegion(m_clip);
    }
    PainterStateKeeper(const PainterStateKeeper&) = delete;
    PainterStateKeeper& operator=(const PainterStateKeeper&) = delete;

private:
    QPainter* m_painter;
    QRegion m_clip;
    QTransform m_transform;
    QRect m_window;
    QRect m_viewport;
    bool m_viewTransformEnabled;
    bool m_worldMatrixEnabled;
};

// The document's paint device for the time a foreign painter paints it.
class PaintDeviceSwap {
public:
    // The document must not be null. The old device is read in the initialiser list, before the
    // body replaces it.
    PaintDeviceSwap(DOM::DocumentImpl* document, QPaintDevice* device)
        : m_document(document)
        , m_previous(document->paintDevice())
    {
        document->setPaintDevice(device);
    }
    ~PaintDeviceSwap() { m_document->setPaintDevice(m_previous); }
    PaintDeviceSwap(const PaintDeviceSwap&) = delete;
    PaintDeviceSwap& operator=(const PaintDeviceSwap&) = delete;

private:
    DOM::DocumentImpl* m_document;
    QPaintDevice* m_previous;
};

} // namespace

bool OrvelView::pagedMode() const
{
    return d->pagedMode;
}

void OrvelView::print(bool quick)
{
    QPrinter printer;
    print(&printer, quick);
}

void OrvelView::print(QPrinter* printer, bool quick)
{
    DOM::DocumentImpl* document = viewDocument();
    orvel::RenderCanvas* root = canvasOf(document);
    if (!root || !printer)
        return;

    // A quick print builds the dialog too, without showing it, because the three options below are
    // read from its tab. The tab is a child of the dialog and dies with it.
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer, this);
    auto* options = new OrvelPrintSettings(dialog);
    dialog->setOptionTabs({options});
    // The dialog may go while it is shown (its parent window closed); whatever is left of it goes
    // with this call.
    struct DialogOwner {
        QPointer<QPrintDialog>& dialog;
        ~DialogOwner() { delete dialog.data(); }
    } dialogOwner {dialog};

    QString documentName = document->url().toDisplayString();
    if (!documentName.isEmpty())
        documentName = ZStringHandler::csqueeze(documentName, 80);

    // The dialog is tested again after exec(), since options would dangle if it had been destroyed
    // while it was shown.
    if (!quick && (dialog->exec() == 0 || !dialog))
        return;
    const bool printerFriendly = options->friendlyModeChecked();
    const bool printImages = options->printImagesChecked();
    const bool printHeader = options->printHeaderChecked();

    viewport()->setCursor(Qt::WaitCursor);
    printer->setFullPage(false);
    printer->setCreator(QStringLiteral("Zamo %1.%2.%3 HTML Library")
                            .arg(orvel::versionMajor)
                            .arg(orvel::versionMinor)
                            .arg(orvel::versionRelease));
    printer->setDocName(documentName);

    QPainter painter;
    // A printer that cannot start (no output file, a failed device) prints nothing, and nothing
    // of the view's state has changed yet.
    if (!painter.begin(printer)) {
        viewport()->unsetCursor();
        return;
    }
    // The registered painter is a local of this call, so it must be unregistered before returning.
    // There is no early return from here on, which lets the code after the page loop switch things
    // back.
    orvel::setPrintingPainter(&painter);
    QPaintDevice* previousDevice = document->paintDevice();
    document->setPaintDevice(printer);
    const QString previousMediaType = m_mediaType;
    m_mediaType = QStringLiteral("print");
    document->setPrintStyleSheet(orvel::printStyleSheet(printerFriendly));

    root->setPrinting(true);
    root->assignWidth(printer->width());
    // The first layout runs without a page range. It only has to show how wide the document gets,
    // which decides the scale and with it the body height that the second layout breaks pages by.
    root->setPageRange(0, 0);
    d->pagedMode = true;

    // Font sizes are worked out for the printer's resolution at 100 percent, whatever scale the
    // view uses, and the styles are then updated before anything is measured.
    if (orvel::CSSStyleSelector* selector = document->styleSelector())
        selector->computeFontSizes(printer->logicalDpiY(), 100);
    document->updateStyleSelector(false);
    root->setImageDrawing(printImages);

    // Runs of blocks that must not be split by a page break move as a whole: group them before
    // the paged layout places the breaks.
    root->groupPageBreakAvoiders();
    root->invalidateWidthBounds();
    root->markNeedsLayout(true);
    root->layout();

    const QFont headerFont(QStringLiteral("Sans Serif"), 8);
    int headerHeight = 0;
    if (printHeader) {
        painter.setFont(headerFont);
        // One and a half lines: a line spacing of 20 reserves 30. Without a header the height
        // stays 0 and the body gets the whole page.
        headerHeight = 3 * painter.fontMetrics().lineSpacing() / 2;
    }
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);

    const int printerWidth = printer->width();
    int pageWidth = printerWidth;
    const int pageHeight = printer->height();
    painter.setClipRect(0, 0, pageWidth, pageHeight);
    const int documentWidth = root->computeDocumentWidth();
    int bodyHeight = pageHeight - headerHeight;
    // A document that is too wide is shrunk, never enlarged, and the page measures are turned into
    // document units. With a page of 1000 by 1400, a header of 30 and a document width of 1250,
    // the scale is 0.8, the body height goes from 1370 to 1712, the page width to 1250 and the
    // header height to 37.
    const bool scaling = documentWidth > pageWidth;
    const double scale = scaling ? double(pageWidth) / documentWidth : 1.0;
    if (scaling) {
        bodyHeight = int(bodyHeight / scale);
        pageWidth = int(pageWidth / scale);
        headerHeight = int(headerHeight / scale);
    }

    root->assignHeight(bodyHeight);
    // With the range set to one body height, this second layout can place the page breaks. It
    // needs the scaled height, so it cannot be merged with the first.
    root->setPageRange(0, bodyHeight);
    root->markNeedsLayout(true);
    root->layout();

    QString headerUrl;
    const int lineSpacing = painter.fontMetrics().lineSpacing();
    if (printHeader) {
        const QRect line(0, 0, printerWidth, lineSpacing);
        auto textWidth = [&painter, &line](
                             const QString& text) { return painter.boundingRect(line, Qt::AlignLeft, text).width(); };
        // The page text is not known yet and counts as empty.
        const int available = qMax(150, printerWidth - 10 - 2 * textWidth(date));
        headerUrl = orvel::headerUrlText(documentName, available, textWidth);
    }

    // Slices of exactly one body height each; the paged layout has moved content off the cuts.
    int top = 0;
    int page = 1;
    // begin() has already opened the first page, so newPage() is called only from the second on.
    while (top < root->computeDocumentHeight()) {
        if (page > 1)
            printer->newPage();
        // Applied anew for each page, because resetTransform() at the end of the loop drops the
        // scale together with the translation.
        if (scaling)
            painter.scale(scale, scale);
        // Keeps the header's narrow clip, pen and font away from the page body.
        painter.save();
        painter.setClipRect(0, 0, pageWidth, headerHeight);
        if (printHeader) {
            painter.setPen(Qt::black);
            painter.setFont(headerFont);
            const QString pageText = QStringLiteral("#%1").arg(page);
            const QRect line(0, 0, printerWidth, lineSpacing);
            painter.drawText(line, Qt::AlignLeft, date);
            painter.drawText(line, Qt::AlignHCenter, headerUrl);
            painter.drawText(line, Qt::AlignRight, pageText);
        }
        painter.restore();
        // Puts document row top just below the header. On the second page of the example above,
        // top is 1712 and the header 37, so row 1712 lands at 37.
        painter.translate(0, headerHeight - top);
        root->setPageRange(top, top + bodyHeight);
        root->setPageNumber(qint16(page));
        if (orvel::RenderLayer* layer = root->ownLayer())
            layer->paint(&painter, QRect(0, top, pageWidth, bodyHeight), false);
        painter.resetTransform();
        ++page;
        top += bodyHeight;
    }

    painter.end();
    root->setPrinting(false);
    root->setImageDrawing(true);
    root->setPageRange(0, 0);
    root->setPageNumber(0);
    d->pagedMode = false;
    orvel::setPrintingPainter(nullptr);
    m_mediaType = previousMediaType;
    document->setPaintDevice(previousDevice);
    // Font sizes go back to the document's own resolution and the part's scale, or 100 without a
    // part. The media type is already back when the styles are updated.
    if (orvel::CSSStyleSelector* selector = document->styleSelector())
        selector->computeFontSizes(document->logicalDpiY(), part() ? part()->fontScaleFactor() : 100);
    document->updateStyleSelector(false);
    viewport()->unsetCursor();
}

void OrvelView::paint(QPainter* painter, const QRect& rect, int top, bool* more)
{
    // Cleared first, so a host that loops on it stops when one of the early returns is taken.
    if (more)
        *more = false;
    DOM::DocumentImpl* document = viewDocument();
    orvel::RenderCanvas* root = canvasOf(document);
    if (!root || !painter || rect.isEmpty())
        return;

    PaintDeviceSwap device(document, painter->device());
    root->setPrinting(true);
    root->assignWidth(rect.width());
    const int documentWidth = root->computeDocumentWidth();
    // A document without width has nothing to scale to the rectangle.
    if (documentWidth > 0) {
        PainterStateKeeper keeper(painter);
        // Clipped before the translation, while the painter still uses the host's coordinates, in
        // which rect is given.
        painter->setClipRect(rect);
        painter->translate(rect.topLeft());
        // One factor serves both axes, and it may enlarge as well as shrink. A document 800 wide
        // in a rectangle of 400 by 300 gets 0.5 and a slice 600 high; more then tells whether the
        // document goes on below top + 600.
        const double scale = double(rect.width()) / documentWidth;
        painter->scale(scale, scale);
        // The slice starts at the rectangle's top, not at its place in the document.
        painter->translate(0, -top);
        const int sliceHeight = int(rect.height() / scale);
        root->setPageRange(top, top + sliceHeight);
        if (orvel::RenderLayer* layer = root->ownLayer())
            layer->paint(painter, QRect(0, top, documentWidth, sliceHeight), false);
        if (more)
            *more = top + sliceHeight < root->computeDocumentHeight();
    }
    root->setPrinting(false);
}

void OrvelView::render(QPainter* painter, const QRect& rect, const QPoint& offset)
{
    DOM::DocumentImpl* document = viewDocument();
    orvel::RenderCanvas* root = canvasOf(document);
    if (!painter)
        return;
    // rect is in the view's coordinates, and offset moves it to its place in the host's painter.
    // Unlike paint(), this neither scales nor switches to printing; it shows the contents at the
    // current scroll position.
    const QRect target = rect.translated(offset);
    if (!root) {
        painter->fillRect(target, palette().brush(QPalette::Active, QPalette::Base));
        return;
    }
    PaintDeviceSwap device(document, painter->device());
    PainterStateKeeper keeper(painter);
    painter->setClipRect(target);
    const QRect documentRect = rect.translated(contentsX(), contentsY());
    // Maps document to host coordinates: with contentsY at 500 and an offset of 20, document row
    // 510 is row 10 of the view and is painted at 30.
    painter->translate(offset.x() - contentsX(), offset.y() - contentsY());
    if (orvel::RenderLayer* layer = root->ownLayer())
        layer->paint(painter, documentRect, false);
}
