/*
 * Keeps the entered texts as the items of the combo box, newest at row 0. Return in the field
 * leads through returnPressed to addToHistory(), which also serves setHistoryItems(). Changing the
 * items disturbs the edit text, so these methods save it first and put it back last.
 */
#include "platform/zcompletion/zhistory_combo_box.h"

#include "platform/zcompletion/zline_edit.h"

#include <QSignalBlocker>

ZHistoryComboBox::ZHistoryComboBox(QWidget* parent)
    : ZComboBox(true, parent)
{
    // Qt must not insert on Return itself, since addToHistory() does so and decides the place.
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(false);
    setMaxCount(50);
    connect(this, &ZComboBox::returnPressed, this, &ZHistoryComboBox::addToHistory);
}

ZHistoryComboBox::~ZHistoryComboBox() = default;

void ZHistoryComboBox::setHistoryItems(const QStringList& items)
{
    const QString text = currentText();
    clear();
    // Walked from the back because each call inserts in front: a, b, c is added as c, b, a and
    // ends as a, b, c.
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        addToHistory(*it);
    setEditText(text);
}

QStringList ZHistoryComboBox::historyItems() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void ZHistoryComboBox::addToHistory(const QString& text)
{
    if (text.isEmpty())
        return;
    const QString edited = currentText();
    // The field ends showing what it showed: the steps below empty it and fill it again, which
    // must not read as the user's editing (a search field would start its search over).
    const QSignalBlocker quiet(lineEdit());
    if (!duplicatesEnabled()) {
        // Loops because several copies may remain from a time when duplicates were allowed.
        while (true) {
            const int known = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (known < 0)
                break;
            removeItem(known);
        }
    }
    insertItem(0, text);
    while (count() > maxCount() && count() > 0)
        removeItem(count() - 1);
    // Deselecting empties the field, so it has to come before the text is restored.
    setCurrentIndex(-1);
    setEditText(edited);
}

bool ZHistoryComboBox::removeFromHistory(const QString& text)
{
    bool removed = false;
    // Going backwards, a removal does not shift the rows still to be checked.
    for (int i = count() - 1; i >= 0; --i) {
        if (itemText(i) == text) {
            removeItem(i);
            removed = true;
        }
    }
    return removed;
}

void ZHistoryComboBox::clearHistory()
{
    const QString text = currentText();
    clear();
    setEditText(text);
    emit cleared();
}
