#include "platform/zwidgetsaddons/zaccelerator_manager.h"

#include <QAction>
#include <QMenu>
#include <QSet>

namespace ZAcceleratorManager {

namespace {

// The index of the accelerator marker in the text, or -1; "&&" is a literal ampersand.
int markerIndex(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

void manageMenu(QMenu* menu, QSet<QMenu*>& seen)
{
    if (!menu || seen.contains(menu))
        return;
    seen.insert(menu);
    QSet<QChar> used;
    QList<QAction*> pending;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        QString text = action->text();
        const int marker = markerIndex(text);
        if (marker >= 0) {
            const QChar key = text.at(marker + 1).toLower();
            if (!used.contains(key)) {
                used.insert(key);
                continue;
            }
            text.remove(marker, 1);
            action->setText(text);
        }
        pending << action;
    }
    for (QAction* action : qAsConst(pending)) {
        QString text = action->text();
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('&') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                ++i;
                continue;
            }
            const QChar key = text.at(i).toLower();
            if (!key.isLetterOrNumber() || used.contains(key))
                continue;
            used.insert(key);
            text.insert(i, QLatin1Char('&'));
            action->setText(text);
            break;
        }
    }
    for (QAction* action : actions)
        manageMenu(action->menu(), seen);
}

} // namespace

void manage(QWidget* widget)
{
    if (!widget)
        return;
    QSet<QMenu*> seen;
    if (auto menu = qobject_cast<QMenu*>(widget)) {
        manageMenu(menu, seen);
        return;
    }
    const QList<QMenu*> menus = widget->findChildren<QMenu*>();
    for (QMenu* menu : menus)
        manageMenu(menu, seen);
}

} // namespace ZAcceleratorManager
