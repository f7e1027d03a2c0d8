/*
 * Builds a menu of font scales from one table and applies the chosen one to the part. The
 * constructor adds the entries outward from 100%, and slotTriggered finds the scale from the
 * entry's position alone, so both must keep the same order.
 */
#include "view/orvel_zoom_factor_action.h"

#include "part/orvel_part.h"
#include "platform/zi18n/zlocalized_string.h"

#include <QActionGroup>
#include <QIcon>
#include <QToolButton>

const int OrvelZoomFactorAction::scales[OrvelZoomFactorAction::scaleCount] = {20, 50, 75, 90, 100, 120, 150, 200, 300};

OrvelZoomFactorAction::OrvelZoomFactorAction(
    OrvelPart* part, bool direction, const QString& iconName, const QString& text, QObject* parent)
    : ZSelectAction(text, parent)
    , m_direction(direction)
    , m_part(part)
{
    setIcon(QIcon::fromTheme(iconName));
    setToolBarMode(MenuMode);
    setToolButtonPopupMode(QToolButton::DelayedPopup);

    addAction(zi18n("Default Font Size (100%)"));
    // The four steps away from 100 in the action's direction, nearest first.
    const int step = m_direction ? 1 : -1;
    // Step 4 reaches index 8 or 0, the two ends of the table, so the loop bound depends on
    // defaultIndex and scaleCount.
    for (int p = 1; p <= 4; ++p)
        addAction(zi18n("%1%", scales[defaultIndex + step * p]));
    connect(selectableActionGroup(), &QActionGroup::triggered, this, &OrvelZoomFactorAction::slotTriggered);
}

OrvelZoomFactorAction::~OrvelZoomFactorAction() = default;

void OrvelZoomFactorAction::slotTriggered(QAction* action)
{
    const int position = selectableActionGroup()->actions().indexOf(action);
    if (position < 0)
        return;
    // Position 0 gives 100 in both directions; position 2 gives index 6, 150%, when enlarging and
    // index 2, 75%, when shrinking.
    const int index = defaultIndex + (m_direction ? position : -position);
    if (index < 0 || index >= scaleCount)
        return;
    if (m_part)
        m_part->setFontScaleFactor(scales[index]);
    // The menu is a list of steps, not a state: no entry stays checked.
    setCurrentAction(nullptr);
}
