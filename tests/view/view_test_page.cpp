/*
 * Builds a live page for view tests and turns what the view reports into strings that are easy to
 * compare. The constructor loads the settings, joins part and view, then has the markup shown, and
 * last swaps the renderers of placed inputs. That order counts: the part must already answer with
 * this document and its settings while the page is shown, and the swap needs renderers to exist.
 * The destructor takes the document out of the part, detaches it and drops the reference the
 * constructor took.
 */
#include "view_test_page.h"

#include "core/element_impl.h"
#include "part/part_internals.h"
#include "platform/zconfig/zconfig.h"
#include "rendering/render_arena.h"
#include "rendering/render_object.h"
#include "rendering/render_widget.h"
#include "style/render_style.h"
#include "tests/common/shown_page.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QLabel>

namespace {

// A control's box that knows only its place on the page, with a widget that takes the focus
// (the view owns the widget).
class PlacedBox : public orvel::RenderWidget {
public:
    // The widget is a child of the viewport, which deletes it. The explicit hide() keeps it from
    // appearing when the viewport is shown. A node without a view gets a box with no widget.
    PlacedBox(DOM::NodeImpl* node, int x, int y)
        : RenderWidget(node)
        , m_x(x)
        , m_y(y)
    {
        OrvelView* view = node->document() ? node->document()->view() : nullptr;
        if (!view)
            return;
        auto* control = new QWidget(view->viewport());
        control->setFocusPolicy(Qt::StrongFocus);
        control->hide();
        setWidget(control);
    }
    // Like any box, its document position is its own place.
    bool locateInDocument(int& x, int& y, bool = false) const override
    {
        x = m_x;
        y = m_y;
        return true;
    }
    int xPosition() const override { return m_x; }
    int yPosition() const override { return m_y; }
    int boxWidth() const override { return 10; }
    int boxHeight() const override { return 10; }

private:
    int m_x;
    int m_y;
};

// Inputs with x and y attributes stand for controls at that place: their render object is swapped
// for a placed box, so that the view code finds a control there whatever the layout would do.
void placeControls(DOM::DocumentImpl* document)
{
    orvel::RenderArena* arena = document->renderArena();
    // The walk follows the DOM, and the loop body changes only the render tree, so swapping a
    // renderer does not disturb the traversal.
    for (DOM::NodeImpl* node = document; node; node = node->traverseNextNode()) {
        if (!node->isElementNode() || node->localName().string() != QLatin1String("input"))
            continue;
        auto* element = static_cast<DOM::ElementImpl*>(node);
        const DOM::DOMString x = element->getAttribute(DOM::DOMString("x"));
        orvel::RenderObject* old = element->renderer();
        // An input without an x attribute keeps its normal renderer. With x="30" and y="abc" the
        // box sits at 30,0, because toInt() returns 0 for text that is not a number.
        if (x.isNull() || !old || !old->parent() || !arena)
            continue;
        orvel::RenderObject* parent = old->parent();
        orvel::RenderStyle* style = old->style();
        // This reference keeps the style alive while its old renderer is detached; it is given
        // back once the new box has the style. The parent is read beforehand too, since the old
        // renderer must not be used after detach().
        style->ref();
        old->detach();
        element->setRenderer(nullptr);
        auto* box = new (arena)
            PlacedBox(element, x.string().toInt(), element->getAttribute(DOM::DOMString("y")).string().toInt());
        box->setStyle(style);
        style->deref();
        // Inserting before the next renderer puts the box where the old one stood among its
        // siblings.
        parent->addChild(box, element->nextRenderer());
        element->setRenderer(box);
    }
}

} // namespace

// The dispatcher is that of the calling thread and lists timers by the object they were registered
// for. A QTimer registers under itself, so its id is not found through the object that owns the
// QTimer.
int timerIntervalOf(QObject* owner, int id)
{
    const QList<QAbstractEventDispatcher::TimerInfo> timers
        = QAbstractEventDispatcher::instance()->registeredTimers(owner);
    for (const QAbstractEventDispatcher::TimerInfo& info : timers) {
        if (info.timerId == id)
            return info.interval;
    }
    return -1;
}

ViewTestPage::ViewTestPage(const QString& markup, const QString& htmlSettings, ViewTestPage* parentFrame)
    : document(new DOM::HTMLDocumentImpl(&view))
{
    const QString configPath = m_configDir.path() + QLatin1String("/orvelrc");
    QFile file(configPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray("[HTML Settings]\n") + htmlSettings.toUtf8() + '\n');
    // Closing flushes the buffered text to disk, so the config object below reads the complete
    // group.
    file.close();
    ZConfig config(configPath, ZConfig::SimpleConfig);
    part.testSettings.init(&config, true);

    part.internals()->viewRef = &view;
    view.setPart(&part);
    if (parentFrame)
        part.setParent(&parentFrame->part);
    view.resize(800, 600);
    view.resizeContents(800, 600);

    document->ref();
    document->setURL(QUrl(QStringLiteral("http://example.org/page.html")));
    part.shownDocument = document;
    showPage(document, markup);
    placeControls(document);
}

// The body runs before any member is destroyed, so the document is detached while the view and the
// part still exist.
ViewTestPage::~ViewTestPage()
{
    part.shownDocument = nullptr;
    if (document->attached())
        document->detach();
    document->deref();
    // The part is this page's member, not its parent's child.
    part.setParent(nullptr);
}

DOM::ElementImpl* ViewTestPage::byId(const QString& id) const
{
    return elementById(document, id);
}

QStringList ViewTestPage::fallbackKeysById() const
{
    QMap<QChar, QStringList> byKey;
    // This map is ordered by element address, which can change from run to run. Regrouping by key
    // and sorting the ids makes the output repeatable: two elements "b" and "a" under K give
    // "K=a", "K=b".
    const QMap<DOM::ElementImpl*, QChar> keys = view.buildFallbackAccessKeys();
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        byKey[it.value()] << it.key()->getAttribute(DOM::DOMString("id")).string();
    QStringList out;
    for (auto it = byKey.begin(); it != byKey.end(); ++it) {
        it.value().sort();
        for (const QString& id : qAsConst(it.value()))
            out << QString(it.key()) + QLatin1Char('=') + id;
    }
    return out;
}

QStringList ViewTestPage::labels() const
{
    QStringList out;
    // Labels are found by object name at any depth below the view, and their coordinates are
    // relative to their own parent widget.
    const QList<QLabel*> found = view.findChildren<QLabel*>(QStringLiteral("OrvelAccessKey"));
    for (const QLabel* label : found)
        out << label->text() + QLatin1Char('@') + QString::number(label->x()) + QLatin1Char(',')
                + QString::number(label->y());
    return out;
}
