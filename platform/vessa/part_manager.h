#ifndef ORVEL_PLATFORM_VESSA_PART_MANAGER_H
#define ORVEL_PLATFORM_VESSA_PART_MANAGER_H

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace Vessa {

class Part;

// Keeps the parts of one window and which of them is active. The active part follows the
// keyboard focus and mouse presses among the parts' widgets; activating a part sends the old
// one a deactivating and the new one an activating GUIActivateEvent.
class PartManager : public QObject {
    Q_OBJECT
public:
    // Watches the widgets under `parent` (normally the host's top-level window).
    explicit PartManager(QWidget* parent, QObject* objectParent = nullptr);
    ~PartManager() override;

    // With nested parts allowed, the innermost part under the focus becomes active; otherwise
    // the outermost managed part that contains it.
    void setAllowNestedParts(bool allow) { m_allowNestedParts = allow; }
    bool allowNestedParts() const { return m_allowNestedParts; }

    void addPart(Part* part, bool setActive = true);
    // Removing the active part leaves no part active.
    void removePart(Part* part);
    void replacePart(Part* oldPart, Part* newPart, bool setActive = true);

    virtual void setActivePart(Part* part, QWidget* widget = nullptr);
    Part* activePart() const { return m_activePart; }
    QWidget* activeWidget() const { return m_activeWidget; }
    QList<Part*> parts() const { return m_parts; }
    QWidget* topLevelWidget() const { return m_topLevel; }

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void partAdded(Vessa::Part* part);
    void partRemoved(Vessa::Part* part);
    void activePartChanged(Vessa::Part* newPart);

private:
    Part* partForWidget(QWidget* widget) const;
    void forgetPart(QObject* part);

    QPointer<QWidget> m_topLevel;
    QList<Part*> m_parts;
    Part* m_activePart = nullptr;
    QPointer<QWidget> m_activeWidget;
    bool m_allowNestedParts = false;
};

} // namespace Vessa

#endif
