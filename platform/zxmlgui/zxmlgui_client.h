#ifndef ORVEL_PLATFORM_ZXMLGUI_ZXMLGUI_CLIENT_H
#define ORVEL_PLATFORM_ZXMLGUI_ZXMLGUI_CLIENT_H

#include "core/orvel_export.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QAction;
class ZActionCollection;
class ZXMLGUIFactory;

// A piece of a window's GUI: a description file naming where its actions go and the collection
// holding those actions. Clients nest; a parent client's GUI includes its children's.
//
// Descriptions are XML: a "gui" root whose "MenuBar" holds "Menu" elements (name attribute, an
// optional "text" child for the title), which hold "Action" (by collection name), "Separator",
// "ActionList" (a place for actions plugged at run time) and nested "Menu" elements. A relative
// description file name is looked up among the descriptions compiled into the library
// (":/zxmlgui5/<name>"), then in "zxmlgui5" under the generic data folders.
class ORVEL_EXPORT ZXMLGUIClient {
public:
    ZXMLGUIClient();
    explicit ZXMLGUIClient(ZXMLGUIClient* parent);
    virtual ~ZXMLGUIClient();

    ZXMLGUIClient(const ZXMLGUIClient&) = delete;
    ZXMLGUIClient& operator=(const ZXMLGUIClient&) = delete;

    // Names the description and loads it (an unreadable file gives an empty description). With
    // merge, the file's menus are added to the description already set instead of replacing it.
    void setXMLFile(const QString& file, bool merge = false, bool setXMLDoc = true);
    QString xmlFile() const;
    // Sets the description text itself.
    void setXML(const QString& document, bool merge = false);
    QString xmlDescription() const;
    // The description file's path as found, or empty.
    static QString findXMLFile(const QString& file);

    // Puts the actions in the description's ActionList of that name, replacing what was plugged
    // there; the actions are not owned. The menus built from this client follow at once.
    void plugActionList(const QString& name, const QList<QAction*>& actionList);
    void unplugActionList(const QString& name);
    QList<QAction*> actionList(const QString& name) const;
    QStringList actionListNames() const;

    // The factory that shows this client, or null; set by the factory.
    ZXMLGUIFactory* factory() const { return m_factory; }
    void setFactory(ZXMLGUIFactory* factory) { m_factory = factory; }

    ZActionCollection* actionCollection() const;

    // The child is not owned; it leaves the list again when it is destroyed.
    void insertChildClient(ZXMLGUIClient* child);
    void removeChildClient(ZXMLGUIClient* child);
    QList<ZXMLGUIClient*> childClients() const;
    ZXMLGUIClient* parentClient() const;

private:
    QString m_xmlFile;
    QString m_xmlDocument;
    QMap<QString, QList<QAction*>> m_actionLists;
    ZXMLGUIFactory* m_factory = nullptr;
    mutable ZActionCollection* m_actionCollection = nullptr;
    QList<ZXMLGUIClient*> m_children;
    ZXMLGUIClient* m_parent = nullptr;
};

#endif
