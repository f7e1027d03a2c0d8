#include "platform/zxmlgui/zxmlgui_client.h"

#include "platform/zxmlgui/zaction_collection.h"

ZXMLGUIClient::ZXMLGUIClient() = default;

ZXMLGUIClient::ZXMLGUIClient(ZXMLGUIClient* parent)
{
    if (parent)
        parent->insertChildClient(this);
}

ZXMLGUIClient::~ZXMLGUIClient()
{
    if (m_parent)
        m_parent->removeChildClient(this);
    const QList<ZXMLGUIClient*> children = m_children;
    for (ZXMLGUIClient* child : children)
        child->m_parent = nullptr;
    delete m_actionCollection;
}

void ZXMLGUIClient::setXMLFile(const QString& file)
{
    m_xmlFile = file;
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
    if (child->m_parent)
        child->m_parent->removeChildClient(child);
    child->m_parent = this;
    m_children.append(child);
}

void ZXMLGUIClient::removeChildClient(ZXMLGUIClient* child)
{
    if (!child || !m_children.removeOne(child))
        return;
    child->m_parent = nullptr;
}

QList<ZXMLGUIClient*> ZXMLGUIClient::childClients() const
{
    return m_children;
}

ZXMLGUIClient* ZXMLGUIClient::parentClient() const
{
    return m_parent;
}
