/*
 * Builds menus from the clients' XML descriptions, starting afresh at each change. refresh()
 * deletes the menus of the last build, lists the clients depth first, fills menus from each
 * description and puts the non-empty ones on the bar. m_builtMenus records the menus made here,
 * nested ones included, so that clearBuiltMenus() removes these and leaves the host's own. Pruning
 * waits until all clients are read, since a later client may fill a menu that an earlier one left
 * empty.
 */
#include "platform/zxmlgui/zxmlgui_factory.h"

#include "platform/zxmlgui/zaction_collection.h"
#include "platform/zxmlgui/zxmlgui_client.h"
#include "settings/orvel_logging.h"

#include <QAction>
#include <QDomDocument>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// Fills the menu from one client's Menu element; nested menus are found or made by name.
void fillMenu(QMenu* menu, const QDomElement& element, ZXMLGUIClient* client, QList<QPointer<QMenu>>& built)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        const QString name = child.attribute(QStringLiteral("name"));
        if (tag == QLatin1String("Action")) {
            // A name the collection does not hold is skipped, so a description may list actions
            // the client does not offer.
            if (QAction* action = client->actionCollection()->action(name))
                menu->addAction(action);
        } else if (tag == QLatin1String("Separator")) {
            menu->addSeparator();
        } else if (tag == QLatin1String("ActionList")) {
            const QList<QAction*> actions = client->actionList(name);
            for (QAction* action : actions) {
                if (action)
                    menu->addAction(action);
            }
        } else if (tag == QLatin1String("Menu")) {
            // The search covers direct children only, so equal names at different depths stay
            // separate menus. A nameless element gets a menu of its own.
            QMenu* sub = menu->findChild<QMenu*>(name, Qt::FindDirectChildrenOnly);
            if (!sub || name.isEmpty()) {
                sub = new QMenu(menu);
                sub->setObjectName(name);
                built << sub;
                menu->addMenu(sub);
            }
            // A later client's title replaces an earlier one; the name serves only while there is
            // no title.
            const QString title = child.firstChildElement(QStringLiteral("text")).text();
            if (!title.isEmpty())
                sub->setTitle(title);
            else if (sub->title().isEmpty())
                sub->setTitle(name);
            fillMenu(sub, child, client, built);
        }
    }
}

// Takes empty menus out, innermost first; a menu holding only separators counts as empty.
bool pruneEmpty(QMenu* menu)
{
    bool hasEntry = false;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        // Submenus made by fillMenu() have this menu as parent and are pruned. An action whose
        // menu is owned elsewhere counts as an entry, even if that menu is empty.
        if (QMenu* sub = action->menu(); sub && sub->parent() == menu) {
            if (pruneEmpty(sub))
                hasEntry = true;
            else
                menu->removeAction(action);
        } else if (!action->isSeparator()) {
            hasEntry = true;
        }
    }
    return hasEntry;
}

void collectClients(ZXMLGUIClient* client, QList<ZXMLGUIClient*>& out)
{
    // This test ends the recursion if clients form a loop, and lists a client once that is both
    // added itself and a child of another.
    if (!client || out.contains(client))
        return;
    out << client;
    const QList<ZXMLGUIClient*> children = client->childClients();
    for (ZXMLGUIClient* child : children)
        collectClients(child, out);
}

} // namespace

ZXMLGUIFactory::ZXMLGUIFactory(QWidget* host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{
}

ZXMLGUIFactory::~ZXMLGUIFactory()
{
    // Clients are not owned. Their pointers to this factory are cleared so that a later change
    // does not call it.
    const QList<ZXMLGUIClient*> clients = m_clients;
    for (ZXMLGUIClient* client : clients)
        forgetClient(client);
    clearBuiltMenus();
}

QMenuBar* ZXMLGUIFactory::menuBar() const
{
    if (auto window = qobject_cast<QMainWindow*>(m_host.data()))
        return window->menuBar();
    return qobject_cast<QMenuBar*>(m_host.data());
}

void ZXMLGUIFactory::addClient(ZXMLGUIClient* client)
{
    if (!client || m_clients.contains(client))
        return;
    if (client->factory() && client->factory() != this)
        client->factory()->removeClient(client);
    m_clients << client;
    refresh();
    emit clientAdded(client);
}

void ZXMLGUIFactory::removeClient(ZXMLGUIClient* client)
{
    if (!client)
        return;
    // A child client is not in m_clients: if its parent is still shown, refresh() reaches it again
    // and sets its factory anew, and no signal is sent.
    const bool topLevel = m_clients.removeOne(client);
    forgetClient(client);
    refresh();
    if (topLevel)
        emit clientRemoved(client);
}

void ZXMLGUIFactory::forgetClient(ZXMLGUIClient* client)
{
    QList<ZXMLGUIClient*> all;
    collectClients(client, all);
    for (ZXMLGUIClient* each : qAsConst(all)) {
        if (each->factory() == this)
            each->setFactory(nullptr);
    }
}

QMenu* ZXMLGUIFactory::container(const QString& name) const
{
    for (const QPointer<QMenu>& menu : m_builtMenus) {
        if (menu && menu->objectName() == name)
            return menu;
    }
    return nullptr;
}

void ZXMLGUIFactory::clearBuiltMenus()
{
    QMenuBar* bar = menuBar();
    for (const QPointer<QMenu>& menu : qAsConst(m_builtMenus)) {
        if (!menu)
            continue;
        if (bar && menu->parent() == bar)
            bar->removeAction(menu->menuAction());
        // Nested menus are deleted by their parent menu. That turns their guarded pointers null,
        // and the loop skips them.
        if (!qobject_cast<QMenu*>(menu->parent()))
            delete menu.data();
    }
    m_builtMenus.clear();
}

void ZXMLGUIFactory::refresh()
{
    clearBuiltMenus();
    QMenuBar* bar = menuBar();
    if (!bar)
        return;
    QList<ZXMLGUIClient*> all;
    for (ZXMLGUIClient* client : qAsConst(m_clients))
        collectClients(client, all);

    QList<QMenu*> topMenus;
    for (ZXMLGUIClient* client : qAsConst(all)) {
        // Set before the text is looked at, so a client with an empty or bad description still
        // triggers a rebuild when it gets a new one.
        client->setFactory(this);
        QDomDocument document;
        const QString text = client->xmlDescription();
        if (text.isEmpty())
            continue;
        QString error;
        if (!document.setContent(text, &error)) {
            qCWarning(orvelLoggingCategory) << "bad GUI description" << client->xmlFile() << error;
            continue;
        }
        const QDomElement menuBar = document.documentElement().firstChildElement(QStringLiteral("MenuBar"));
        for (QDomElement element = menuBar.firstChildElement(QStringLiteral("Menu")); !element.isNull();
             element = element.nextSiblingElement(QStringLiteral("Menu"))) {
            const QString name = element.attribute(QStringLiteral("name"));
            QMenu* menu = nullptr;
            for (QMenu* existing : qAsConst(topMenus)) {
                if (!name.isEmpty() && existing->objectName() == name)
                    menu = existing;
            }
            if (!menu) {
                menu = new QMenu(bar);
                menu->setObjectName(name);
                topMenus << menu;
                m_builtMenus << menu;
            }
            const QString title = element.firstChildElement(QStringLiteral("text")).text();
            if (!title.isEmpty())
                menu->setTitle(title);
            else if (menu->title().isEmpty())
                menu->setTitle(name);
            fillMenu(menu, element, client, m_builtMenus);
        }
    }
    for (QMenu* menu : qAsConst(topMenus)) {
        // A menu left off the bar lives until the next rebuild, so container() still finds it.
        if (pruneEmpty(menu))
            bar->addMenu(menu);
    }
}
