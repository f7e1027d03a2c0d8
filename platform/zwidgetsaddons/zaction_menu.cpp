#include "platform/zwidgetsaddons/zaction_menu.h"

#include <QMenu>

ZActionMenu::ZActionMenu(QObject* parent)
    : ZActionMenu(QIcon(), QString(), parent)
{
}

ZActionMenu::ZActionMenu(const QString& text, QObject* parent)
    : ZActionMenu(QIcon(), text, parent)
{
}

ZActionMenu::ZActionMenu(const QIcon& icon, const QString& text, QObject* parent)
    : QAction(icon, text, parent)
    , m_menu(new QMenu())
{
    m_menu->setTitle(text);
    setMenu(m_menu);
}

ZActionMenu::~ZActionMenu()
{
    delete m_menu;
}

void ZActionMenu::addAction(QAction* action)
{
    m_menu->addAction(action);
}

QAction* ZActionMenu::addSeparator()
{
    return m_menu->addSeparator();
}

void ZActionMenu::removeAction(QAction* action)
{
    m_menu->removeAction(action);
}
