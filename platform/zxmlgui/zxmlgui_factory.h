#ifndef ORVEL_PLATFORM_ZXMLGUI_ZXMLGUI_FACTORY_H
#define ORVEL_PLATFORM_ZXMLGUI_ZXMLGUI_FACTORY_H

#include <QList>
#include <QObject>
#include <QPointer>

class QMenu;
class QMenuBar;
class QWidget;
class ZXMLGUIClient;

// Builds a host window's menu bar from the descriptions of its GUI clients and their child
// clients, with the plugged action lists in place. Menus of the same name from several clients
// become one menu, in the order the clients were added; menus left without an entry are not
// shown. Any change of a client (description, plugged lists, children) rebuilds the menus the
// factory made; menus the host made itself stay in front of them, untouched.
class ZXMLGUIFactory : public QObject {
    Q_OBJECT
public:
    // The host is a QMainWindow (its menu bar is used) or a QMenuBar.
    explicit ZXMLGUIFactory(QWidget* host, QObject* parent = nullptr);
    ~ZXMLGUIFactory() override;

    void addClient(ZXMLGUIClient* client);
    void removeClient(ZXMLGUIClient* client);
    QList<ZXMLGUIClient*> clients() const { return m_clients; }

    QMenuBar* menuBar() const;
    // The built menu of that name (submenus included), or null; valid until the next rebuild.
    QMenu* container(const QString& name) const;

    // Rebuilds the menus; clients call it when they change.
    void refresh();
    // Clears the factory of a client and its descendants, without a rebuild.
    void forgetClient(ZXMLGUIClient* client);

Q_SIGNALS:
    void clientAdded(ZXMLGUIClient* client);
    void clientRemoved(ZXMLGUIClient* client);

private:
    void clearBuiltMenus();

    QPointer<QWidget> m_host;
    QList<ZXMLGUIClient*> m_clients;
    QList<QPointer<QMenu>> m_builtMenus;
};

#endif
