#ifndef ORVEL_PLATFORM_VESSA_STATUS_BAR_EXTENSION_H
#define ORVEL_PLATFORM_VESSA_STATUS_BAR_EXTENSION_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStatusBar>

class QWidget;

namespace Vessa {

class ReadOnlyPart;

// Widgets a component puts into the host's status bar. Items added before the host hands over
// a status bar are kept and shown once it does; while the part's GUI is deactivated they are
// hidden, and they leave the bar with the extension.
class StatusBarExtension : public QObject {
    Q_OBJECT
public:
    explicit StatusBarExtension(ReadOnlyPart* parent);
    ~StatusBarExtension() override;

    void addStatusBarItem(QWidget* widget, int stretch, bool permanent);
    // Takes the widget out of the bar; the caller deletes it.
    void removeStatusBarItem(QWidget* widget);

    QStatusBar* statusBar() const { return m_statusBar; }
    void setStatusBar(QStatusBar* statusBar);

    bool eventFilter(QObject* watched, QEvent* event) override;

    static StatusBarExtension* childObject(QObject* object);

private:
    struct Item {
        QPointer<QWidget> widget;
        int stretch = 0;
        bool permanent = false;
        bool shown = false;
    };
    void show(Item& item);
    void hide(Item& item);

    QPointer<QStatusBar> m_statusBar;
    QList<Item> m_items;
    bool m_active = true;
};

} // namespace Vessa

#endif
