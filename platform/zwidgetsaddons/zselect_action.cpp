#include "platform/zwidgetsaddons/zselect_action.h"

#include <QActionGroup>
#include <QComboBox>
#include <QMenu>

ZSelectAction::ZSelectAction(QObject* parent)
    : ZSelectAction(QIcon(), QString(), parent)
{
}

ZSelectAction::ZSelectAction(const QString& text, QObject* parent)
    : ZSelectAction(QIcon(), text, parent)
{
}

ZSelectAction::ZSelectAction(const QIcon& icon, const QString& text, QObject* parent)
    : QWidgetAction(parent)
    , m_group(new QActionGroup(this))
    , m_menu(new QMenu())
{
    setIcon(icon);
    setText(text);
    m_group->setExclusive(true);
    setMenu(m_menu);
    connect(m_group, &QActionGroup::triggered, this, &ZSelectAction::slotGroupTriggered);
    // Entries added in aboutToShow are laid out in the menu that opens.
    connect(m_menu, &QMenu::aboutToShow, this, &ZSelectAction::makeDeferredItems);
}

ZSelectAction::~ZSelectAction()
{
    // The menu has no parent (an action cannot be one), so it goes with the action.
    delete m_menu;
}

void ZSelectAction::setDeferredItems(std::function<QStringList()> makeItems)
{
    makeDeferredItems();
    m_deferredItems = std::move(makeItems);
}

void ZSelectAction::makeDeferredItems() const
{
    if (!m_deferredItems)
        return;
    // Taken out first: adding the entries goes through the accessors that come here.
    const std::function<QStringList()> makeItems = std::move(m_deferredItems);
    m_deferredItems = nullptr;
    const QStringList items = makeItems();
    auto* self = const_cast<ZSelectAction*>(this);
    for (const QString& item : items)
        self->addAction(item);
}

QActionGroup* ZSelectAction::selectableActionGroup() const
{
    makeDeferredItems();
    return m_group;
}

QList<QAction*> ZSelectAction::actions() const
{
    makeDeferredItems();
    return m_group->actions();
}

void ZSelectAction::addAction(QAction* action)
{
    if (!action)
        return;
    makeDeferredItems();
    action->setCheckable(true);
    action->setParent(m_group);
    m_group->addAction(action);
    m_menu->addAction(action);
}

QAction* ZSelectAction::addAction(const QString& text)
{
    // Before the new entry exists: made with the group as its parent, it joins the group at once.
    makeDeferredItems();
    auto action = new QAction(text, m_group);
    addAction(action);
    return action;
}

QAction* ZSelectAction::removeAction(QAction* action)
{
    makeDeferredItems();
    if (!action || !m_group->actions().contains(action))
        return nullptr;
    m_group->removeAction(action);
    m_menu->removeAction(action);
    action->setParent(nullptr);
    return action;
}

void ZSelectAction::clear()
{
    makeDeferredItems();
    const QList<QAction*> entries = m_group->actions();
    for (QAction* action : entries)
        delete removeAction(action);
}

void ZSelectAction::setItems(const QStringList& items)
{
    clear();
    for (const QString& item : items) {
        QAction* action = addAction(item);
        if (item.isEmpty())
            action->setEnabled(false);
    }
    setEnabled(!items.isEmpty());
}

QStringList ZSelectAction::items() const
{
    makeDeferredItems();
    QStringList texts;
    const QList<QAction*> entries = m_group->actions();
    for (const QAction* action : entries)
        texts << action->text();
    return texts;
}

QAction* ZSelectAction::currentAction() const
{
    makeDeferredItems();
    // Asked of the entries themselves: the group's own record can lag behind an uncheck.
    const QList<QAction*> entries = m_group->actions();
    for (QAction* action : entries) {
        if (action->isChecked())
            return action;
    }
    return nullptr;
}

int ZSelectAction::currentItem() const
{
    makeDeferredItems();
    return m_group->actions().indexOf(currentAction());
}

QString ZSelectAction::currentText() const
{
    const QAction* action = currentAction();
    return action ? action->text() : QString();
}

bool ZSelectAction::setCurrentAction(QAction* action)
{
    makeDeferredItems();
    if (action && m_group->actions().contains(action)) {
        action->setChecked(true);
        return true;
    }
    uncheckAll(m_group);
    return false;
}

void ZSelectAction::uncheckAll(QActionGroup* group)
{
    // An exclusive group refuses to lose its checked entry, and with the rule switched off altogether it
    // would still name the old entry as checked; the optional rule lets the check go and forgets it.
    const QActionGroup::ExclusionPolicy policy = group->exclusionPolicy();
    if (policy == QActionGroup::ExclusionPolicy::Exclusive)
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const QList<QAction*> entries = group->actions();
    for (QAction* action : entries)
        action->setChecked(false);
    group->setExclusionPolicy(policy);
}

bool ZSelectAction::setCurrentItem(int index)
{
    makeDeferredItems();
    const QList<QAction*> entries = m_group->actions();
    return setCurrentAction(index >= 0 && index < entries.size() ? entries.at(index) : nullptr);
}

void ZSelectAction::setToolBarMode(ToolBarMode mode)
{
    m_toolBarMode = mode;
}

void ZSelectAction::setToolButtonPopupMode(QToolButton::ToolButtonPopupMode mode)
{
    m_popupMode = mode;
}

QWidget* ZSelectAction::createWidget(QWidget* parent)
{
    // In a menu the action is a plain entry with its submenu.
    if (qobject_cast<QMenu*>(parent))
        return nullptr;
    makeDeferredItems();
    if (m_toolBarMode == ComboBoxMode) {
        auto combo = new QComboBox(parent);
        combo->addItems(items());
        combo->setCurrentIndex(currentItem());
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
            const QList<QAction*> entries = m_group->actions();
            if (index >= 0 && index < entries.size())
                entries.at(index)->trigger();
        });
        return combo;
    }
    auto button = new QToolButton(parent);
    button->setDefaultAction(this);
    button->setPopupMode(m_popupMode);
    button->setMenu(m_menu);
    return button;
}

void ZSelectAction::slotGroupTriggered(QAction* action)
{
    const int index = m_group->actions().indexOf(action);
    emit triggered(action);
    emit triggered(index);
    emit triggered(action->text());
    emit indexTriggered(index);
    emit textTriggered(action->text());
}
