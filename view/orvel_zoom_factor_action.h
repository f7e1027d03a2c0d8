#ifndef ORVEL_VIEW_ORVEL_ZOOM_FACTOR_ACTION_H
#define ORVEL_VIEW_ORVEL_ZOOM_FACTOR_ACTION_H

// The "Enlarge Font" and "Shrink Font" actions.
// FIXME: the menu of font sizes lands with the zoom actions; until then the action only triggers.

#include <QAction>

class OrvelPart;

class OrvelZoomFactorAction : public QAction {
    Q_OBJECT
public:
    OrvelZoomFactorAction(
        OrvelPart* part, bool direction, const QString& iconName, const QString& text, QObject* parent);
    ~OrvelZoomFactorAction() override;

    // True for the action that enlarges.
    bool direction() const { return m_direction; }

private:
    OrvelPart* m_part;
    bool m_direction;
};

#endif
