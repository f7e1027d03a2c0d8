#include "platform/zcompletion/zline_edit.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QToolButton>

namespace {

const char clearButtonName[] = "ZLineEditButton";

} // namespace

ZLineEdit::ZLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

ZLineEdit::ZLineEdit(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
}

ZLineEdit::~ZLineEdit() = default;

void ZLineEdit::setClearButtonShown(bool show)
{
    setClearButtonEnabled(show);
    if (!show)
        return;
    // Qt makes the button as a tool button child; give it the name that hosts look for.
    for (QToolButton* button : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        button->setObjectName(QLatin1String(clearButtonName));
}

bool ZLineEdit::isClearButtonShown() const
{
    return isClearButtonEnabled();
}

QSize ZLineEdit::clearButtonUsedSize() const
{
    if (!isClearButtonEnabled())
        return QSize();
    const auto* button = findChild<QToolButton*>(QLatin1String(clearButtonName), Qt::FindDirectChildrenOnly);
    if (!button)
        return QSize();
    const QSize hint = button->sizeHint();
    return QSize(qMax(hint.width(), button->width()), qMax(hint.height(), button->height()));
}

void ZLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    emit aboutToShowContextMenu(menu);
    menu->exec(event->globalPos());
    delete menu;
}
