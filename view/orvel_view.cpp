#include "view/orvel_view.h"

#include "part/orvel_part.h"
#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"
#include "view/form_completion_store.h"

#include <QScrollBar>

OrvelView::OrvelView(OrvelPart* part, QWidget* parent)
    : QScrollArea(parent)
    , m_part(part)
{
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    m_accessKeys.enabled = OrvelGlobal::defaultHTMLSettings()->accessKeysEnabled();
}

OrvelView::~OrvelView() = default;

OrvelPart* OrvelView::part() const
{
    return m_part.data();
}

void OrvelView::setPart(OrvelPart* part)
{
    m_part = part;
}

int OrvelView::contentsX() const
{
    return horizontalScrollBar()->value();
}

int OrvelView::contentsY() const
{
    return verticalScrollBar()->value();
}

void OrvelView::revertTransforms(int& x, int& y) const
{
    x += contentsX();
    y += contentsY();
}

void OrvelView::contentsToViewport(int x, int y, int& viewportX, int& viewportY) const
{
    viewportX = x - contentsX();
    viewportY = y - contentsY();
}

void OrvelView::setContentsPos(int x, int y)
{
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void OrvelView::resizeContents(int width, int height)
{
    m_contentsWidth = width;
    m_contentsHeight = height;
    horizontalScrollBar()->setRange(0, qMax(0, width - visibleWidth()));
    verticalScrollBar()->setRange(0, qMax(0, height - visibleHeight()));
}

int OrvelView::visibleWidth() const
{
    return viewport()->width();
}

int OrvelView::visibleHeight() const
{
    return viewport()->height();
}

void OrvelView::clear()
{
    if (m_accessKeys.enabled && m_accessKeys.shown)
        accessKeysTimeout();
    m_accessKeys = AccessKeyState();
    m_accessKeys.enabled = OrvelGlobal::defaultHTMLSettings()->accessKeysEnabled();
    ++m_recorded.clears;
    m_recorded.relayouts = 0;
    m_recorded.repaints.clear();
    m_recorded.updates.clear();
    m_recorded.staticObjects[0] = m_recorded.staticObjects[1] = 0;
    m_recorded.staticBackground = false;
    resizeContents(0, 0);
    setContentsPos(0, 0);
    emit cleared();
}

void OrvelView::complete(bool pendingAction)
{
    ++m_recorded.completions;
    m_recorded.lastPendingAction = pendingAction;
    // The real view waits for its last layout and repaint; with nothing to lay out the page is
    // shown at once.
    if (m_part)
        static_cast<Vessa::ReadOnlyPart*>(m_part.data())->emitCompleted(pendingAction);
}

void OrvelView::setZoomLevel(int percent)
{
    m_zoomLevel = percent;
}

void OrvelView::setSmoothScrollingModeDefault(int mode)
{
    m_recorded.smoothScrollingMode = mode;
}

void OrvelView::paint(QPainter* painter, const QRect& rect, int top, bool* more)
{
    Q_UNUSED(painter);
    Q_UNUSED(rect);
    Q_UNUSED(top);
    if (more)
        *more = false;
}

const OrvelSettings* OrvelView::viewSettings() const
{
    const OrvelSettings* settings = m_part ? m_part->settings() : nullptr;
    return settings ? settings : OrvelGlobal::defaultHTMLSettings();
}

FormCompletionStore& OrvelView::formCompletionStore() const
{
    if (!m_formCompletions)
        m_formCompletions.reset(new FormCompletionStore);
    return *m_formCompletions;
}

QStringList OrvelView::formCompletionItems(const QString& name) const
{
    if (!viewSettings()->isFormCompletionEnabled())
        return QStringList();
    return formCompletionStore().items(name);
}

void OrvelView::addFormCompletionItem(const QString& name, const QString& value)
{
    const OrvelSettings* settings = viewSettings();
    if (!settings->isFormCompletionEnabled())
        return;
    formCompletionStore().addItem(name, value, settings->maxFormCompletionItems());
}

void OrvelView::clearCompletionHistory(const QString& name)
{
    formCompletionStore().clearHistory(name);
}

void OrvelView::addNonPasswordStorableSite(const QString& host)
{
    formCompletionStore().addNonPasswordStorableSite(host);
}

void OrvelView::delNonPasswordStorableSite(const QString& host)
{
    formCompletionStore().delNonPasswordStorableSite(host);
}

bool OrvelView::nonPasswordStorableSite(const QString& host) const
{
    return formCompletionStore().nonPasswordStorableSite(host);
}
