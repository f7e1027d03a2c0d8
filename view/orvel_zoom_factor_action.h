#ifndef ORVEL_VIEW_ORVEL_ZOOM_FACTOR_ACTION_H
#define ORVEL_VIEW_ORVEL_ZOOM_FACTOR_ACTION_H

// The "Enlarge Font" and "Shrink Font" actions: tool-bar buttons whose held-down menu lists
// fixed font-scale steps.

#include "platform/zwidgetsaddons/zselect_action.h"

class OrvelPart;

class OrvelZoomFactorAction : public ZSelectAction {
    Q_OBJECT
public:
    OrvelZoomFactorAction(
        OrvelPart* part, bool direction, const QString& iconName, const QString& text, QObject* parent);
    ~OrvelZoomFactorAction() override;

    // True for the action that enlarges.
    bool direction() const { return m_direction; }

    // The font scales the menus step through, in percent; 100 sits at defaultIndex.
    static constexpr int scaleCount = 9;
    static constexpr int defaultIndex = 4;
    static const int scales[scaleCount];

private Q_SLOTS:
    void slotTriggered(QAction* action);

private:
    bool m_direction;
    OrvelPart* m_part;
};

#endif
