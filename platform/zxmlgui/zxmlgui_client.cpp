/*
 * Holds one client's share of a menu bar: its description text, plugged action lists, actions and
 * place in the tree of clients. No menu is built here: a change to the description, lists or
 * children is stored first, then the factory, if set, is told to refresh() and reads it all back.
 * The factory sets that pointer during its rebuild; changes made earlier wait for it. Parent and
 * child clients hold plain pointers to each other, which the destructor undoes.
 */
#include "platform/zxmlgui/zxmlgui_client.h"

#include "platform/zxmlgui/zaction_collection.h"
#include "platform/zxmlgui/zxmlgui_factory.h"
#include "settings/orvel_logging.h"

#include <QAction>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QStandardPaths>

ZXMLGUIClient::ZXMLGUIClient() = default;

ZXMLGUIClient::ZXMLGUIClient(ZXMLGUIClient* parent)
{
    if (parent)
        parent->insertChildClient(this);
}

ZXMLGUIClient::~ZXMLGUIClient()
{
    // Leave the parent first, so that the factory's rebuild no longer meets this client.
    if (m_parent)
        m_parent->removeChildClient(this);
    if (m_factory)
        m_factory->removeClient(this);
    // The children live on without a parent; their pointer back would otherwise dangle.
    const QList<ZXMLGUIClient*> children = m_children;
    for (ZXMLGUIClient* child : children)
        child->m_parent = nullptr;
    delete m_actionCollection;
}

void ZXMLGUIClient::setXMLFile(const QString& file, bool merge, bool setXMLDoc)
{
    m_xmlFile = file;
    if (!setXMLDoc)
        return;
    // A missing file leaves this empty. Without merge that clears the description; with merge,
    // setXML() cannot parse it and keeps what was there.
    QString document;
    const QString path = findXMLFile(file);
    QFile input(path);
    if (!path.isEmpty() && input.open(QIODevice::ReadOnly))
        document = QString::fromUtf8(input.readAll());
    else
        qCWarning(orvelLoggingCategory) << "GUI description not found:" << file;
    setXML(document, merge);
}

void ZXMLGUIClient::setXML(const QString& document, bool merge)
{
    if (!merge || m_xmlDocument.isEmpty()) {
        m_xmlDocument = document;
    } else {
        // Merging appends the new description's menu bar entries to the old one's.
        QDomDocument old;
        QDomDocument added;
        // If either text does not parse, the old description stays as it was.
        if (old.setContent(m_xmlDocument) && added.setContent(document)) {
            QDomElement oldBar = old.documentElement().firstChildElement(QStringLiteral("MenuBar"));
            if (oldBar.isNull())
                oldBar = old.documentElement().appendChild(old.createElement(QStringLiteral("MenuBar"))).toElement();
            const QDomElement addedBar = added.documentElement().firstChildElement(QStringLiteral("MenuBar"));
            // A node belongs to its document, so each entry is imported as a deep copy. Copying
            // also leaves the sibling chain that the loop follows intact.
            for (QDomElement menu = addedBar.firstChildElement(); !menu.isNull(); menu = menu.nextSiblingElement())
                oldBar.appendChild(old.importNode(menu, true));
            m_xmlDocument = old.toString(-1);
        }
    }
    if (m_factory)
        m_factory->refresh();
}

QString ZXMLGUIClient::xmlDescription() const
{
    return m_xmlDocument;
}

QString ZXMLGUIClient::findXMLFile(const QString& file)
{
    if (file.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(file) || file.startsWith(QLatin1Char(':')))
        return QFile::exists(file) ? file : QString();
    const QString compiledIn = QStringLiteral(":/zxmlgui5/") + file;
    if (QFile::exists(compiledIn))
        return compiledIn;
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("zxmlgui5/") + file);
}

// Only pointers are stored, and each refresh() hands them to the menus again, so a list has to be
// unplugged before its actions are deleted.
void ZXMLGUIClient::plugActionList(const QString& name, const QList<QAction*>& actionList)
{
    m_actionLists.insert(name, actionList);
    if (m_factory)
        m_factory->refresh();
}

void ZXMLGUIClient::unplugActionList(const QString& name)
{
    if (!m_actionLists.remove(name))
        return;
    if (m_factory)
        m_factory->refresh();
}

QList<QAction*> ZXMLGUIClient::actionList(const QString& name) const
{
    return m_actionLists.value(name);
}

QStringList ZXMLGUIClient::actionListNames() const
{
    return m_actionLists.keys();
}

QString ZXMLGUIClient::xmlFile() const
{
    return m_xmlFile;
}

ZActionCollection* ZXMLGUIClient::actionCollection() const
{
    // Made on first use so that clients without actions cost nothing.
    if (!m_actionCollection)
        m_actionCollection = new ZActionCollection();
    return m_actionCollection;
}

void ZXMLGUIClient::insertChildClient(ZXMLGUIClient* child)
{
    if (!child || child == this || m_children.contains(child))
        return;
    // Leaving the old parent first keeps the client in one child list and lets that parent's
    // factory forget it.
    if (child->m_parent)
        child->m_parent->removeChildClient(child);
    child->m_parent = this;
    m_children.append(child);
    if (m_factory)
        m_factory->refresh();
}

void ZXMLGUIClient::removeChildClient(ZXMLGUIClient* child)
{
    if (!child || !m_children.removeOne(child))
        return;
    child->m_parent = nullptr;
    if (m_factory) {
        // refresh() sets the factory of the clients it reaches but clears no others, so the
        // removed branch is cleared first.
        m_factory->forgetClient(child);
        m_factory->refresh();
    }
}

QList<ZXMLGUIClient*> ZXMLGUIClient::childClients() const
{
    return m_children;
}

ZXMLGUIClient* ZXMLGUIClient::parentClient() const
{
    return m_parent;
}
