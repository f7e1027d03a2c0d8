/*
 * Keeps an editable combo box and the completion object of its ZLineEdit in step. Row insertions,
 * removals and model resets, as well as a switch to editable, lead to syncCompletion(), which
 * hands over the whole item list again. Without a field there is nothing to complete, so the sync
 * does nothing and completionObject() is null.
 */
#include "platform/zcompletion/zcombo_box.h"

#include "platform/zcompletion/zcompletion.h"
#include "platform/zcompletion/zline_edit.h"

ZComboBox::ZComboBox(QWidget* parent)
    : ZComboBox(false, parent)
{
}

ZComboBox::ZComboBox(bool readWrite, QWidget* parent)
    : QComboBox(parent)
{
    setEditable(readWrite);
    // Item changes keep the completion in step with the list.
    connect(model(), &QAbstractItemModel::rowsInserted, this, &ZComboBox::syncCompletion);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &ZComboBox::syncCompletion);
    connect(model(), &QAbstractItemModel::modelReset, this, &ZComboBox::syncCompletion);
}

ZComboBox::~ZComboBox() = default;

void ZComboBox::setEditable(bool editable)
{
    // Returning here keeps the present field, with its completion object and connections, when
    // nothing changes.
    if (editable == isEditable())
        return;
    if (!editable) {
        QComboBox::setEditable(false);
        return;
    }
    // Qt first installs a plain QLineEdit; setLineEdit() then deletes that one and takes ownership
    // of the ZLineEdit.
    QComboBox::setEditable(true);
    auto field = new ZLineEdit(this);
    setLineEdit(field);
    // Qt's own completer would pop up a second list.
    setCompleter(nullptr);
    connect(field, &QLineEdit::returnPressed, this, [this] { emit returnPressed(currentText()); });
    syncCompletion();
}

ZLineEdit* ZComboBox::zLineEdit() const
{
    return qobject_cast<ZLineEdit*>(lineEdit());
}

ZCompletion* ZComboBox::completionObject()
{
    ZLineEdit* field = zLineEdit();
    return field ? field->completionObject() : nullptr;
}

bool ZComboBox::contains(const QString& text) const
{
    return findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

// Replaces the completion's items, so texts added to it by hand are lost. Empty and repeated texts
// are dropped there: "a", "", "a" leaves just "a".
void ZComboBox::syncCompletion()
{
    ZLineEdit* field = zLineEdit();
    if (!field)
        return;
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    field->completionObject()->setItems(items);
}
