/*
 * Gives the fuzz targets their common ground: a Qt application without a display, text decoding,
 * and ways to parse, style, lay out, paint or script a page. The parse helpers return a document
 * that the caller must deref, while layOutAndPaint and showScriptedPage clean up after themselves.
 * Scripted pages go either through one part kept for the whole process, with limits and a clock of
 * its own, or through a fresh part for each page. The first call of ensureEnvironment settles the
 * kind of application, so targets that need widgets must ask for them first.
 */
#include "fuzz/fuzz_support.h"

#include "bindings/script_interpreter.h"
#include "bindings/window.h"
#include "bindings/window_qobject.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/memory_budget.h"
#include "core/tokenizer_input_string.h"
#include "html/html_document_impl.h"
#include "parser/html_tokenizer.h"
#include "parser/orvel_parser.h"
#include "parser/text_decoder.h"
#include "part/orvel_part.h"
#include "platform/sarv/heap.h"
#include "platform/zconfig/zconfig.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "rendering/line_breaker.h"
#include "rendering/render_canvas.h"
#include "rendering/render_layer.h"
#include "settings/orvel_global.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVector>

#include <algorithm>
#include <functional>

namespace orvelFuzz {

namespace {

// Feeds the tokenizer and runs the event loop until it reports the end of parsing; a page that
// never finishes is cut off after a bounded number of loop turns instead of hanging the run.
void runUntilParsed(orvel::Tokenizer* tokenizer, const std::function<void()>& feed)
{
    // Connected before feeding, because parsing may already end inside feed; the loop below is
    // then skipped.
    bool finished = false;
    QObject::connect(tokenizer, &orvel::Tokenizer::finishedParsing, [&] { finished = true; });
    feed();
    for (int turn = 0; !finished && turn < 10000; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The chunk size must be positive or the loop would not advance. Ten characters in chunks of 4
// arrive as 4, 4 and 2, since mid stops at the end of the text.
void feedInChunks(orvel::Tokenizer* tokenizer, const QString& text, int chunkSize)
{
    tokenizer->begin();
    for (int at = 0; at < text.size(); at += chunkSize)
        tokenizer->write(orvel::TokenizerInputString(text.mid(at, chunkSize)), true);
    tokenizer->finish();
}

constexpr int viewWidth = 800;
constexpr int viewHeight = 600;
// The image painted is cut here, so a very tall page costs no more painting than a screenful.
constexpr int maxPaintHeight = 2000;

// A part without scripting: it offers no script proxy, no enclosing frame and no listeners for
// event attributes.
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
    // The part is a member and so lives exactly as long as the view; the cast is needed because
    // this const method must return a mutable part.
    OrvelPart* part() const override { return const_cast<FuzzPart*>(&m_part); }
    int contentsX() const override { return 0; }
    int contentsY() const override { return 0; }
    void revertTransforms(int&, int&) const override { }
    // With the scroll offset fixed at 0, contents and viewport coordinates are the same.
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

// Rendering is brought up to date first, so that layout starts from the current tree; a document
// without a renderer is left alone.
void layOut(DOM::HTMLDocumentImpl* document)
{
    document->updateRendering();
    if (orvel::RenderObject* root = document->renderer())
        root->layout();
}

void paint(DOM::DocumentImpl* document)
{
    // The cast below holds only for a canvas, so anything else is turned away first.
    if (!document->renderer() || !document->renderer()->isCanvasObject())
        return;
    auto* root = static_cast<orvel::RenderCanvas*>(document->renderer());
    if (!root->ownLayer())
        return;
    // A height of 0 becomes 1, because an image without rows cannot be painted on; 5000 becomes
    // 2000.
    const int height = std::clamp(root->computeDocumentHeight(), 1, maxPaintHeight);
    QImage image(viewWidth, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    root->ownLayer()->paint(&painter, QRect(0, 0, viewWidth, height), false);
}

// The clock the script timers read while a page of the scripting part runs.
qint64 s_timerClock = 0;

// Nobody answers: a script that runs too long is stopped, every other question gets its safe answer.
ZMessageBox::Answer answerUnattended(const ZMessageBox::Request& request)
{
    ZMessageBox::Answer answer;
    answer.button = request.dontAskAgainName == QLatin1String("sarvcupguard_alarmhandler")
        ? ZMessageBox::PrimaryAction
        : ZMessageBox::SecondaryAction;
    return answer;
}

// A page's script that closes its window must not have the part deleted.
class KeptPart : public QObject {
public:
    // Returning true swallows the event, so deleteLater on the watched part has no effect.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::DeferredDelete; }
};

} // namespace

// Builds the part on the first call and returns the same one afterwards. Hook, limits and clock
// are in place before the part is made, so nothing it starts runs without them.
OrvelPart* scriptingPart()
{
    static OrvelPart* part = nullptr;
    if (part)
        return part;
    ensureEnvironment(true);
    // Remembered answers live in a file of the run's own, so that none a person once stored decides.
    static QTemporaryDir answers;
    static ZConfig answerConfig(answers.filePath(QStringLiteral("answers")), ZConfig::SimpleConfig);
    ZMessageBox::setDontShowAgainConfig(&answerConfig);
    ZMessageBox::setTestHook(answerUnattended);
    Sarv::ScriptInterpreter::setTimeLimit(scriptTimeLimitMs);
    DOM::MemoryBudget::setLimitForNewBudgets(scriptMemoryLimit);
    Sarv::Heap::setMemoryCap(std::size_t(scriptMemoryLimit));
    // Time stands still for scripts except where runScriptPage moves s_timerClock forward.
    Sarv::WindowQObject::setClock([] { return s_timerClock; });
    part = new OrvelPart(static_cast<QWidget*>(nullptr)); // lives as long as the process
    part->installEventFilter(new KeptPart);
    part->view()->resize(viewWidth, viewHeight);
    // Alert, confirm and prompt show nothing, on every page: each new page clears the view.
    part->view()->closeChildDialogs();
    QObject::connect(part->view(), &OrvelView::cleared, part->view(), &OrvelView::closeChildDialogs);
    return part;
}

// Loads the page into the shared part, lays it out and paints it, then fires its timers by hand.
// Neither the part nor s_timerClock is reset, so both carry over from one page to the next.
void runScriptPage(const QString& page, const QString& mimeType)
{
    OrvelPart* part = scriptingPart();
    Vessa::OpenUrlArguments arguments = part->arguments();
    arguments.setMimeType(mimeType);
    part->setArguments(arguments);
    part->begin(QUrl(QStringLiteral("file:///nonexistent-fuzz-page/page.html")));
    part->write(page);
    part->end();
    for (int turn = 0; turn < 1000 && !part->isComplete(); ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (DOM::DocumentImpl* document = part->xmlDocImpl()) {
        document->updateRendering();
        part->view()->layout();
        paint(document);
    }
    for (int turn = 0; turn < scriptTimerTurns; ++turn) {
        // Looked up anew each turn, since the timers just run may have changed the window.
        Sarv::Window* window = Sarv::Window::retrieveWindow(part);
        Sarv::WindowQObject* timers = window ? window->timerOwner() : nullptr;
        if (!timers || timers->scheduledActions().isEmpty())
            break;
        // A turn advances the clock by 1000 and calls the timer handler directly, so no real time
        // is spent waiting. The loop ends early once nothing is scheduled.
        s_timerClock += 1000;
        timers->timerEvent(nullptr);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Outside a running event loop processEvents leaves deferred deletions pending, so they are
    // sent explicitly; otherwise they would pile up from page to page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ensureEnvironment(bool widgets)
{
    static bool made = false;
    if (made)
        return;
    // Later calls return early whatever they ask for, so widgets cannot be added afterwards.
    made = true;
    // Must come before the application object, which chooses its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because Qt keeps referring to argc and argv for as long as the application lives.
    static int argc = 1;
    static char name[] = "orvel-fuzz";
    static char* argv[] = {name, nullptr};
    // Lives as long as the process.
    if (widgets)
        new QApplication(argc, argv);
    else
        new QGuiApplication(argc, argv);
    OrvelGlobal::ref();
}

QString decodedText(const QByteArray& bytes)
{
    orvel::TextDecoder decoder;
    QString text = decoder.decode(bytes.constData(), bytes.size());
    // Adds what the decoder still held back when the bytes ran out.
    text += decoder.flush();
    return text;
}

int chunkSizeFrom(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return 1;
    // Read as unsigned: a byte of 255 taken as -1 would give a chunk size of 0, and the feeding
    // loops would never advance.
    const int first = static_cast<unsigned char>(bytes.at(0));
    // Bytes 0 to 15 give chunks of 1 to 16 characters; larger ones give 1048576, which takes most
    // inputs in one piece.
    return first < 16 ? first + 1 : 1 << 20;
}

// Returns the document with one reference, which the caller has to drop. The tokenizer is local,
// so parsing ends here, finished or cut off.
DOM::DocumentImpl* parseHTMLDocument(const QString& text, int chunkSize)
{
    auto* document = new DOM::HTMLDocumentImpl(nullptr);
    document->ref();
    document->setHTMLRequested(true);
    document->resetParseModes();
    orvel::HTMLTokenizer tokenizer(new orvel::OrvelParser(static_cast<OrvelView*>(nullptr), document), nullptr);
    runUntilParsed(&tokenizer, [&] { feedInChunks(&tokenizer, text, chunkSize); });
    return document;
}

// Unlike the HTML variant it uses the tokenizer the document made in open. Without one, the
// document comes back unparsed, still with the caller's reference.
DOM::DocumentImpl* parseXMLDocument(const QString& text, int chunkSize)
{
    auto* document = new DOM::DocumentImpl(nullptr);
    document->ref();
    document->open();
    orvel::Tokenizer* tokenizer = document->tokenizer();
    if (tokenizer) {
        runUntilParsed(tokenizer, [&] {
            for (int at = 0; at < text.size(); at += chunkSize)
                document->write(text.mid(at, chunkSize));
            document->finishParsing();
        });
    }
    return document;
}

void styleDocument(DOM::DocumentImpl* document)
{
    document->updateStyleSelector();
    orvel::CSSStyleSelector* selector = document->styleSelector();
    if (!selector)
        return;
    // Iterative, so deep documents cannot exhaust the stack here.
    struct Entry {
        DOM::NodeImpl* node;
        orvel::RenderStyle* parentStyle;
    };
    // Holds one reference to each computed style until the walk is over, because children are
    // computed from their parent's style long after it was made.
    QVector<orvel::RenderStyle*> made;
    QVector<Entry> stack;
    // The default style is the selector's own, so it is neither referenced here nor added to made.
    stack.append({document, const_cast<orvel::RenderStyle*>(selector->rootDefaultStyle())});
    while (!stack.isEmpty()) {
        const Entry entry = stack.takeLast();
        // Going backwards puts the first child on top of the stack: for children a, b and c the
        // styles are computed as c, b, a, but the subtree of a is walked first.
        for (DOM::NodeImpl* child = entry.node->lastChild(); child; child = child->previousSibling()) {
            if (!child->isElementNode())
                continue;
            orvel::RenderStyle* style
                = selector->computeElementStyle(static_cast<DOM::ElementImpl*>(child), entry.parentStyle);
            // An element without a style is not pushed, so its descendants are skipped as well.
            if (!style)
                continue;
            style->ref();
            made.append(style);
            stack.append({child, style});
        }
    }
    for (orvel::RenderStyle* style : qAsConst(made))
        style->deref();
}

// Feeds the page in pieces with a layout after each, so that layout also meets half-parsed trees.
// For a page of 10 characters, cuts 7, 3, 3 become 3, 3, 7, 10: the pieces are 0-3, 3-7 and 7-10,
// and the repeated 3 only lays out again.
void layOutAndPaint(const QString& page, std::vector<int> cuts)
{
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(page.size());
    static FuzzView* view = new FuzzView; // lives as long as the process
    auto* document = new DOM::HTMLDocumentImpl(view);
    document->ref();
    document->setHTMLRequested(true);
    document->attach();
    document->open();
    document->resetParseModes();
    if (orvel::Tokenizer* tokenizer = document->tokenizer()) {
        runUntilParsed(tokenizer, [&] {
            int from = 0;
            for (const int cut : cuts) {
                if (cut > from)
                    tokenizer->write(orvel::TokenizerInputString(page.mid(from, cut - from)), true);
                // Never moves backwards, even if a cut lies beyond the end and the page size
                // follows it.
                from = std::max(from, cut);
                layOut(document);
            }
            document->finishParsing();
        });
        document->close();
    }
    layOut(document);
    paint(document);

    // The line layout state is not part of the document, so it is reset before the render tree it
    // worked on goes away.
    orvel::lineLayoutState().reset();
    if (document->attached())
        document->detach();
    document->deref();
    orvel::RenderObject::cleanup();
}

// Returns false if the part was deleted while the page ran, for instance by a script closing its
// window. The QPointer turns null then, which is why each loop tests it.
bool showScriptedPage(const QString& page, const std::function<void(OrvelPart*)>& inspect)
{
    QPointer<OrvelPart> part = new OrvelPart(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    part->setJScriptEnabled(true);
    part->view()->resize(viewWidth, viewHeight);
    bool completed = false;
    // The signal has two overloads, and either one counts as completion.
    QObject::connect(part, QOverload<>::of(&OrvelPart::completed), [&completed] { completed = true; });
    QObject::connect(part, QOverload<bool>::of(&OrvelPart::completed), [&completed] { completed = true; });
    part->begin(QUrl(QStringLiteral("http://hostile.example/")));
    part->write(page);
    part->end();
    for (int turn = 0; part && !completed && turn < 10000; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // What the page's scripts left for after the current event (a deferred close among them).
    for (int turn = 0; part && turn < 3; ++turn)
        QCoreApplication::processEvents();
    if (!part)
        return false;
    if (OrvelView* view = part->view()) {
        view->layout();
        // Grabbing renders the view into a pixmap; the painting is the point, and the picture is
        // dropped.
        view->grab();
    }
    // An empty std::function would throw when called.
    if (inspect)
        inspect(part);
    // If inspect deleted the part, data() is null and the delete does nothing.
    delete part.data();
    return true;
}

} // namespace orvelFuzz
