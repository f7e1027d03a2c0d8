// A page laid out and painted. The input is a header and a page: the first byte's low two bits
// give a number of split points (0 to 3), the next bytes as many split positions (each a fraction
// of the page in 256ths), the rest the page itself, HTML with any style sheets it holds, cut at
// 16 KiB. The page is written in pieces at those points with a layout after each, as the
// component lays a page out on its timer while it loads, then finished, laid out at a fixed width
// and painted into an offscreen image through the root layer.
//
// One view lives for the whole run and each input gets a fresh document on it, so that small
// inputs run quickly; nothing is loaded from outside (the document has no address to resolve
// against).

#include "fuzz/fuzz_support.h"

#include "html/html_document_impl.h"
#include "parser/tokenizer.h"
#include "part/orvel_part.h"
#include "rendering/line_breaker.h"
#include "rendering/render_canvas.h"
#include "rendering/render_layer.h"
#include "view/orvel_view.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

constexpr int maxPageBytes = 16 * 1024;
constexpr int viewWidth = 800;
constexpr int viewHeight = 600;
// The image painted is cut here, so a very tall page costs no more painting than a screenful.
constexpr int maxPaintHeight = 2000;

class FuzzPart : public OrvelPart {
public:
    ScriptProxy* jScript() override { return nullptr; }
    DOM::NodeImpl* ownerFrameElement() const override { return nullptr; }
    DOM::EventListener* createHTMLEventListener(const QString&, const QString&, DOM::NodeImpl*, bool) override
    {
        return nullptr;
    }
};

// A view of fixed size that neither scrolls nor schedules anything: the target lays out and
// paints by itself.
class FuzzView : public OrvelView {
public:
    OrvelPart* part() const override { return const_cast<FuzzPart*>(&m_part); }
    int contentsX() const override { return 0; }
    int contentsY() const override { return 0; }
    void revertTransforms(int&, int&) const override { }
    void contentsToViewport(int x, int y, int& vx, int& vy) const override
    {
        vx = x;
        vy = y;
    }
    void scheduleRelayout(orvel::RenderObject*) override { }
    void scheduleRepaint(int, int, int, int, bool) override { }
    int visibleWidth() const override { return viewWidth; }
    int visibleHeight() const override { return viewHeight; }

private:
    FuzzPart m_part;
};

void layOut(DOM::HTMLDocumentImpl* document)
{
    document->updateRendering();
    if (orvel::RenderObject* root = document->renderer())
        root->layout();
}

void paint(DOM::HTMLDocumentImpl* document)
{
    auto* root = static_cast<orvel::RenderCanvas*>(document->renderer());
    if (!root || !root->ownLayer())
        return;
    const int height = std::clamp(root->computeDocumentHeight(), 1, maxPaintHeight);
    QImage image(viewWidth, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    root->ownLayer()->paint(&painter, QRect(0, 0, viewWidth, height), false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment(true);
    const QByteArray bytes = orvelFuzz::bytesOf(data, size);
    if (bytes.isEmpty())
        return 0;
    const int splits = static_cast<unsigned char>(bytes.at(0)) & 3;
    if (bytes.size() < 1 + splits)
        return 0;
    const QString page = orvelFuzz::decodedText(bytes.mid(1 + splits, maxPageBytes));
    std::vector<int> cuts;
    for (int i = 0; i < splits; ++i)
        cuts.push_back(int(qint64(page.size()) * static_cast<unsigned char>(bytes.at(1 + i)) / 256));
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(page.size());

    static FuzzView* view = new FuzzView; // lives as long as the process
    auto* document = new DOM::HTMLDocumentImpl(view);
    document->ref();
    document->setHTMLRequested(true);
    document->attach();
    document->open();
    document->resetParseModes();
    orvel::Tokenizer* tokenizer = document->tokenizer();
    if (tokenizer) {
        bool finished = false;
        QObject::connect(tokenizer, &orvel::Tokenizer::finishedParsing, [&finished] { finished = true; });
        int from = 0;
        for (const int cut : cuts) {
            if (cut > from)
                tokenizer->write(orvel::TokenizerInputString(page.mid(from, cut - from)), true);
            from = std::max(from, cut);
            layOut(document);
        }
        document->finishParsing();
        // A page that never finishes is cut off after a bounded number of loop turns.
        for (int turn = 0; !finished && turn < 10000; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        document->close();
    }
    layOut(document);
    paint(document);

    orvel::lineLayoutState().reset();
    if (document->attached())
        document->detach();
    document->deref();
    orvel::RenderObject::cleanup();
    return 0;
}
