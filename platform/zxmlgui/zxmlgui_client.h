#ifndef ORVEL_PLATFORM_ZXMLGUI_ZXMLGUI_CLIENT_H
#define ORVEL_PLATFORM_ZXMLGUI_ZXMLGUI_CLIENT_H

#include <QList>
#include <QString>

class ZActionCollection;

// A piece of a window's GUI: a description file naming where its actions go and the collection
// holding those actions. Clients nest; a parent client's GUI includes its children's.
class ZXMLGUIClient {
public:
    ZXMLGUIClient();
    explicit ZXMLGUIClient(ZXMLGUIClient* parent);
    virtual ~ZXMLGUIClient();

    ZXMLGUIClient(const ZXMLGUIClient&) = delete;
    ZXMLGUIClient& operator=(const ZXMLGUIClient&) = delete;

    void setXMLFile(const QString& file);
    QString xmlFile() const;

    ZActionCollection* actionCollection() const;

    // The child is not owned; it leaves the list again when it is destroyed.
    void insertChildClient(ZXMLGUIClient* child);
    void removeChildClient(ZXMLGUIClient* child);
    QList<ZXMLGUIClient*> childClients() const;
    ZXMLGUIClient* parentClient() const;

private:
    QString m_xmlFile;
    mutable ZActionCollection* m_actionCollection = nullptr;
    QList<ZXMLGUIClient*> m_children;
    ZXMLGUIClient* m_parent = nullptr;
};

#endif
