#include "view/orvel_zoom_factor_action.h"

#include <QIcon>

OrvelZoomFactorAction::OrvelZoomFactorAction(
    OrvelPart* part, bool direction, const QString& iconName, const QString& text, QObject* parent)
    : QAction(QIcon::fromTheme(iconName), text, parent)
    , m_part(part)
    , m_direction(direction)
{
}

OrvelZoomFactorAction::~OrvelZoomFactorAction() = default;
