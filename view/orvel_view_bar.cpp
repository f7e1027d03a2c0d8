/*
 * Stacks inline tool widgets in a strip that starts hidden and appears on request. A frame's close
 * button emits hideMe, which addBarWidget connects to hideCurrentBarWidget, and Escape reaching
 * the strip ends in the same slot. That slot hides the strip as a whole, not the widget in it, and
 * does so only while m_fixedBarWidget is null.
 */
#include "view/orvel_view_bar.h"

#include <QBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QToolButton>

// Both directions put a later widget further from the bar's outer edge: below the earlier ones in
// a top bar, above them in a bottom bar.
OrvelViewBar::OrvelViewBar(Position position, QWidget* view, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
    , m_layout(new QBoxLayout(position == Top ? QBoxLayout::TopToBottom : QBoxLayout::BottomToTop, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    hide();
}

OrvelViewBar::~OrvelViewBar() = default;

void OrvelViewBar::addBarWidget(QWidget* widget)
{
    // The layout count includes a fixed widget, so while one is in place a bar widget is turned
    // away too.
    if (!widget || holdsBarWidget())
        return;
    widget->hide();
    m_layout->addWidget(widget);
    if (auto* barWidget = qobject_cast<OrvelViewBarWidget*>(widget))
        connect(barWidget, &OrvelViewBarWidget::hideMe, this, &OrvelViewBar::hideCurrentBarWidget);
}

bool OrvelViewBar::holdsBarWidget() const
{
    return m_layout->count() > 0;
}

void OrvelViewBar::showBarWidget(QWidget* widget)
{
    if (widget)
        widget->show();
    if (!m_fixedBarWidget)
        show();
}

void OrvelViewBar::setFixedBarWidget(QWidget* widget)
{
    if (m_fixedBarWidget) {
        m_fixedBarWidget->hide();
        // This only takes the widget out of the layout: it keeps its parent and is not deleted.
        m_layout->removeWidget(m_fixedBarWidget);
    }
    m_fixedBarWidget = widget;
    if (widget) {
        m_layout->addWidget(widget);
        widget->show();
    }
    show();
}

void OrvelViewBar::removeFixedBarWidget(QWidget* widget)
{
    if (!widget || widget != m_fixedBarWidget)
        return;
    widget->hide();
    m_layout->removeWidget(widget);
    // While this is set, hideCurrentBarWidget leaves the bar shown.
    m_fixedBarWidget = nullptr;
}

bool OrvelViewBar::isFixedBarWidget(QWidget* widget) const
{
    return widget && widget == m_fixedBarWidget;
}

void OrvelViewBar::hideCurrentBarWidget()
{
    if (!m_fixedBarWidget)
        hide();
    // Focus goes back even when a fixed widget keeps the bar open; the guarded pointer turns null
    // if the view is destroyed first.
    if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
}

void OrvelViewBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hideCurrentBarWidget();
        // Skipping the base handler leaves the event accepted, so Escape does not travel on to the
        // parent widget.
        return;
    }
    QWidget::keyPressEvent(event);
}

OrvelViewBarWidget::OrvelViewBarWidget(bool addCloseButton, QWidget* parent)
    : QWidget(parent)
    , m_centralWidget(nullptr)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    if (addCloseButton) {
        auto* closeButton = new QToolButton(this);
        closeButton->setAutoRaise(true);
        closeButton->setIcon(QIcon::fromTheme(QStringLiteral("dialog-close")));
        connect(closeButton, &QToolButton::clicked, this, &OrvelViewBarWidget::hideMe);
        layout->addWidget(closeButton, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    m_centralWidget = new QWidget(this);
    layout->addWidget(m_centralWidget);
    setFocusProxy(m_centralWidget);
}

OrvelViewBarWidget::~OrvelViewBarWidget() = default;

void OrvelViewBarWidget::resizeEvent(QResizeEvent* event)
{
    // A frame inside another widget gets no minimum size from its layout, so the contents' own
    // minimum counts when none was set.
    if (event->size().width() != event->oldSize().width())
        resize(event->size().width(), qMax(minimumHeight(), minimumSizeHint().height()));
    QWidget::resizeEvent(event);
}
