#include "view/orvel_view_bar.h"

#include "view/orvel_view.h"

#include <QVBoxLayout>

OrvelViewBar::OrvelViewBar(Position position, OrvelView* view, QWidget* parent)
    : QWidget(parent)
    , m_position(position)
    , m_view(view)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    hide();
}

OrvelViewBar::~OrvelViewBar() = default;

void OrvelViewBar::addBarWidget(QWidget* widget)
{
    if (!widget || widget->parentWidget() == this)
        return;
    widget->setParent(this);
    widget->hide();
    m_layout->addWidget(widget);
}

void OrvelViewBar::showBarWidget(QWidget* widget)
{
    addBarWidget(widget);
    if (m_current && m_current != widget)
        m_current->hide();
    m_current = widget;
    if (widget)
        widget->show();
    show();
}

void OrvelViewBar::hideCurrentBarWidget()
{
    if (m_current)
        m_current->hide();
    m_current = nullptr;
    hide();
    if (m_view)
        m_view->setFocus();
}
