/*
 * Shows completions in a list window that never takes the focus from its field. The owner fills it
 * with setItems(), calls popup() to size and place it, and moves the current row with
 * moveCurrent(); a click or activation hides it and reports the text.
 */
#include "platform/zcompletion/zcompletion_box.h"

ZCompletionBox::ZCompletionBox(QWidget* parent)
    : QListWidget(parent)
{
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, &ZCompletionBox::slotItemActivated);
    connect(this, &QListWidget::itemActivated, this, &ZCompletionBox::slotItemActivated);
}

ZCompletionBox::~ZCompletionBox() = default;

QStringList ZCompletionBox::items() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    return texts;
}

void ZCompletionBox::setItems(const QStringList& items)
{
    // Clearing also drops the current row, so a refilled box starts with none.
    clear();
    addItems(items);
}

void ZCompletionBox::popup()
{
    if (count() == 0) {
        hide();
        return;
    }
    const QWidget* field = parentWidget();
    const int rows = qMin(count(), 10);
    const int width = field ? field->width() : sizeHintForColumn(0) + 2 * frameWidth();
    // Row 0 gives the height of every row. With 25 items, 18 pixels a row and a frame of 1, the
    // height is 10 * 18 + 2 = 182.
    resize(width, rows * sizeHintForRow(0) + 2 * frameWidth());
    move(globalPositionHint());
    show();
}

QPoint ZCompletionBox::globalPositionHint() const
{
    const QWidget* field = parentWidget();
    if (!field)
        return QPoint();
    return field->mapToGlobal(QPoint(0, field->height()));
}

bool ZCompletionBox::moveCurrent(int rows)
{
    if (count() == 0)
        return false;
    // With five rows and none current, +1 picks row 0 and -1 picks row 4; from row 4, +1 stays at
    // 4.
    const int row = currentRow() < 0 ? (rows > 0 ? 0 : count() - 1) : qBound(0, currentRow() + rows, count() - 1);
    setCurrentRow(row);
    return true;
}

void ZCompletionBox::slotItemActivated(QListWidgetItem* item)
{
    if (!item)
        return;
    hide();
    emit activated(item->text());
}
