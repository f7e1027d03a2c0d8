#include "rendering/render_widget.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"
#include "core/local_name_ids.h"
#include "part/orvel_part.h"
#include "platform/rulo/zurl_requester.h"
#include "rendering/render_arena.h"
#include "rendering/render_canvas.h"
#include "rendering/render_layer.h"
#include "rendering/render_unlink.h"
#include "view/orvel_view.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWidget>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderWidget);

namespace {

OrvelWidget* engineWidget(QWidget* widget)
{
    return dynamic_cast<OrvelWidget*>(widget);
}

// Reaches a widget's protected resize handler; the call stays virtual.
class ResizeAccess : public QWidget {
public:
    using QWidget::resizeEvent;
};

} // namespace

bool RenderWidget::isOffscreenWidget(QWidget* widget)
{
    OrvelWidget* engine = engineWidget(widget);
    return engine && engine->widgetState()->offscreen;
}

RenderWidget::RenderWidget(DOM::NodeImpl* node, const char* className)
    : RenderReplaced(node, className)
{
    // The render tree's reference.
    ref();
    DOM::DocumentImpl* doc = node ? node->document() : nullptr;
    m_hostView = doc ? doc->view() : nullptr;
    m_arenaRef = doc ? doc->renderArena() : nullptr;
    if (m_arenaRef)
        m_arenaRef->ref();
}

RenderWidget::~RenderWidget()
{
    if (m_hostedWidget) {
        disconnect(m_hostedWidget, &QObject::destroyed, this, &RenderWidget::slotWidgetDestructed);
        m_hostedWidget->removeEventFilter(this);
        if (m_hostedWidget->hasFocus())
            m_hostedWidget->clearFocus();
        m_hostedWidget->hide();
        if (OrvelWidget* engine = m_engineWidget; engine && engine->widgetState()->renderWidget == this)
            engine->widgetState()->renderWidget = nullptr;
        if (m_ownsWidget) {
            // A widget that would go with its view right after goes now: a deferred deletion queues
            // an event, and each widget's destruction searches the whole queue for its own.
            if (widgetGoesWithView())
                delete m_hostedWidget;
            else
                m_hostedWidget->deleteLater();
        }
    }
    delete m_offscreenBuffers[0];
    delete m_offscreenBuffers[1];
    if (m_arenaRef)
        m_arenaRef->deref();
}

bool RenderWidget::widgetGoesWithView() const
{
    return m_ownsWidget && m_hostView && m_hostView->goesWithPart() && m_hostView->isAncestorOf(m_hostedWidget);
}

bool RenderWidget::skipsInFind() const
{
    return style() && style()->visibility() != RenderStyle::Visible;
}

bool RenderWidget::event(QEvent* event)
{
    // Only a hosted view's events have a use for QObject's handling; the others would reach
    // handlers this object does not have.
    if (qobject_cast<OrvelView*>(m_hostedWidget))
        return QObject::event(event);
    return true;
}

// References and destruction.

void RenderWidget::deref()
{
    if (refCount() > 1) {
        Shared<RenderWidget>::deref();
        return;
    }
    // The last reference: an object still in the tree leaves it first (detach releases again).
    if (flag(IsInsertedInTree)) {
        detach();
        return;
    }
    destroy();
}

void RenderWidget::destroy()
{
    // The arena outlives the object that returns its block to it, even when this object held the
    // last reference to it.
    RenderArena* arena = m_arenaRef;
    if (arena)
        arena->ref();
    RenderObject::arenaDelete(this, arena);
    if (arena)
        arena->deref();
}

void RenderWidget::detach()
{
    RenderObject* dissolved = unlinkFromTree(this);
    if (m_hostedWidget) {
        if (m_hostView)
            m_hostView->setWidgetVisible(this, false);
        if (OrvelWidget* engine = m_engineWidget; engine && engine->widgetState()->renderWidget == this)
            engine->widgetState()->renderWidget = nullptr;
        m_hostedWidget->removeEventFilter(this);
        // A widget that goes with this object right below is spared the change: an event to it each.
        if (refCount() > 1 || !widgetGoesWithView())
            m_hostedWidget->setMouseTracking(false);
    }
    setFlag(IsInsertedInTree, false);
    // A positioned or clipped control has a layer: it leaves the layer tree with the control, or
    // its parent layer would keep it, pointing at a freed renderer, for painting and hit testing.
    destroyLayer();
    deref();
    // The parent gave its content back to its neighbours while this object left.
    if (dissolved)
        dissolved->detach();
}

void RenderWidget::slotWidgetDestructed()
{
    if (m_hostView)
        m_hostView->setWidgetVisible(this, false);
    m_hostedWidget = nullptr;
    m_engineWidget = nullptr;
}

// Hosting.

bool RenderWidget::hostsOffscreenWidget() const
{
    return m_engineWidget && m_engineWidget->widgetState()->offscreen;
}

bool RenderWidget::isOrvelWidgetActive() const
{
    return hostsOffscreenWidget();
}

bool RenderWidget::forwardEvent(DOM::EventImpl* event)
{
    return event && handleDomEvent(event);
}

QPoint RenderWidget::widgetContentOrigin() const
{
    int x = 0;
    int y = 0;
    locateInDocument(x, y);
    return QPoint(x + borderLeftWidth() + paddingLeft(), y + borderTopWidth() + paddingTop());
}

void RenderWidget::installWidget(QWidget* widget)
{
    if (widget == m_hostedWidget)
        return;
    if (QWidget* old = m_hostedWidget) {
        old->removeEventFilter(this);
        disconnect(old, &QObject::destroyed, this, &RenderWidget::slotWidgetDestructed);
        old->hide();
        if (OrvelWidget* engine = m_engineWidget; engine && engine->widgetState()->renderWidget == this)
            engine->widgetState()->renderWidget = nullptr;
        if (m_ownsWidget)
            old->deleteLater();
    }
    m_hostedWidget = widget;
    m_engineWidget = widget ? engineWidget(widget) : nullptr;
    if (widget) {
        QWidget* contents = m_hostView ? m_hostView->QScrollArea::widget() : nullptr;
        OrvelWidget* engine = m_engineWidget;
        if (engine) {
            // One render widget at a time keeps the engine side, the one the widget names.
            if (RenderWidget* previous = engine->widgetState()->renderWidget; previous && previous != this)
                previous->forgetEngineWidget(engine);
            engine->widgetState()->renderWidget = this;
        }
        auto* view = qobject_cast<OrvelView*>(widget);
        // A child view inside an iframe or object is painted by the page; frame cells stay real
        // child widgets.
        const bool redirect
            = view && !isAnonymous() && node() && node()->isElementNode() && elementTagId() != DOM::ID_FRAME;
        if (redirect)
            engine->widgetState()->setOffscreen(true);
        if (contents && widget->parentWidget() != contents)
            widget->setParent(contents);
        if (redirect)
            view->setHasStaticBackground(false);
        connect(widget, &QObject::destroyed, this, &RenderWidget::slotWidgetDestructed);
        widget->installEventFilter(this);
        if (hostsOffscreenWidget() && !qobject_cast<QFrame*>(widget))
            widget->setAttribute(Qt::WA_NoSystemBackground);
        if (widget->focusPolicy() > Qt::StrongFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        if (style() && !needsLayout()) {
            resizeHostedWidget(boxWidth() - borderLeftWidth() - borderRightWidth() - paddingLeft() - paddingRight(),
                boxHeight() - borderTopWidth() - borderBottomWidth() - paddingTop() - paddingBottom());
        } else {
            // Out of sight until the first layout places the box.
            setPosition(xPosition(), parkedY);
        }
    }
    if (m_hostView)
        m_hostView->setWidgetVisible(this, false);
    if (widget) {
        widget->move(0, parkedY);
        widget->hide();
    }
}

void RenderWidget::resizeHostedWidget(int width, int height)
{
    QWidget* widget = m_hostedWidget;
    if (!widget)
        return;
    const QSize size(qMin(width, maxWidgetWidth), qMin(height, maxWidgetHeight));
    if (size != widget->size())
        widget->resize(size);
    // A hidden offscreen view hears of its new size at once, so that it lays its document out for
    // the next paint of the page.
    if (hostsOffscreenWidget() && !widget->isVisible()) {
        if (qobject_cast<OrvelView*>(widget)) {
            QResizeEvent resize(size, size);
            (widget->*(&ResizeAccess::resizeEvent))(&resize);
        }
    }
}

void RenderWidget::layout()
{
    RenderReplaced::layout();
    if (m_hostedWidget) {
        resizeHostedWidget(boxWidth() - borderLeftWidth() - borderRightWidth() - paddingLeft() - paddingRight(),
            boxHeight() - borderTopWidth() - borderBottomWidth() - paddingTop() - paddingBottom());
    }
    if (!hostsOffscreenWidget()) {
        DOM::DocumentImpl* doc = document();
        OrvelPart* component = doc ? doc->part() : nullptr;
        const bool framed = component && component->parentPart();
        if ((!hostsFrame() || framed) && !m_maskRequested) {
            // Widgets over positioned content need masks; inside a positioned layer they move with
            // it and need none.
            m_maskRequested = true;
            RenderLayer* stacking = enclosingStackingLayer();
            for (RenderLayer* layer = enclosingLayer(); layer; layer = layer->parent()) {
                const RenderStyle* s = layer->renderer() ? layer->renderer()->style() : nullptr;
                if (s && s->position() != RenderStyle::StaticPosition) {
                    m_maskRequested = false;
                    break;
                }
                if (layer == stacking)
                    break;
            }
            if (m_maskRequested && stacking) {
                stacking->setHoldsMaskedWidgets(true);
                if (RenderCanvas* root = rootObject())
                    root->setWidgetMasking(true);
            }
        }
    }
    markNeedsLayout(false);
}

void RenderWidget::setStyle(RenderStyle* newStyle)
{
    RenderReplaced::setStyle(newStyle);
    if (!m_hostedWidget || !style())
        return;
    m_hostedWidget->setFont(styleFont(style()));
    if (style()->visibility() != RenderStyle::Visible) {
        if (m_hostView)
            m_hostView->setWidgetVisible(this, false);
        m_hostedWidget->hide();
    }
}

// Borders: the widget draws its own frame unless the page's CSS borders replace it; a side whose
// style is native has no used width.

int RenderWidget::borderTopWidth() const
{
    return acceptsCssBorders() ? RenderReplaced::borderTopWidth() : 0;
}

int RenderWidget::borderBottomWidth() const
{
    return acceptsCssBorders() ? RenderReplaced::borderBottomWidth() : 0;
}

int RenderWidget::borderLeftWidth() const
{
    return acceptsCssBorders() ? RenderReplaced::borderLeftWidth() : 0;
}

int RenderWidget::borderRightWidth() const
{
    return acceptsCssBorders() ? RenderReplaced::borderRightWidth() : 0;
}

bool RenderWidget::cssBordersApply() const
{
    const RenderStyle* s = style();
    if (!s || !flag(PaintsDecorations) || !acceptsCssBorders())
        return false;
    for (auto side : {RenderStyle::LeftSide, RenderStyle::RightSide, RenderStyle::TopSide, RenderStyle::BottomSide}) {
        if (s->border(side).style() != StyleBorderEdge::Native)
            return true;
    }
    return false;
}

} // namespace orvel
