/*
 * Swaps the look of a checkable action from its toggled signal, saving the unchecked look just
 * before the checked item replaces it.
 */
#include "platform/zwidgetsaddons/ztoggle_action.h"

ZToggleAction::ZToggleAction(QObject* parent)
    : ZToggleAction(QIcon(), QString(), parent)
{
}

ZToggleAction::ZToggleAction(const QString& text, QObject* parent)
    : ZToggleAction(QIcon(), text, parent)
{
}

ZToggleAction::ZToggleAction(const QIcon& icon, const QString& text, QObject* parent)
    : QAction(icon, text, parent)
{
    setCheckable(true);
    // The toggled signal also fires when code calls setChecked, whereas triggered would miss that.
    connect(this, &QAction::toggled, this, &ZToggleAction::swapLook);
}

ZToggleAction::~ZToggleAction() = default;

void ZToggleAction::setCheckedState(const ZGuiItem& checkedItem)
{
    if (!m_hasCheckedItem || !isChecked()) {
        m_uncheckedItem = ZGuiItem(text(), QString(), toolTip(), whatsThis());
        // Kept separately because ZGuiItem holds only an icon name, not a QIcon.
        m_uncheckedIcon = icon();
    }
    m_checkedItem = checkedItem;
    m_hasCheckedItem = true;
    if (isChecked())
        swapLook(true);
}

void ZToggleAction::swapLook(bool checked)
{
    // Without a checked item there is no saved look either, and unchecking would blank the text
    // and icon.
    if (!m_hasCheckedItem)
        return;
    if (checked) {
        // Remember the unchecked look as it is now, in case it was changed since.
        m_uncheckedItem = ZGuiItem(text(), QString(), toolTip(), whatsThis());
        m_uncheckedIcon = icon();
        setText(m_checkedItem.text());
        // An item without an icon or tool tip leaves the action's own in place.
        if (m_checkedItem.hasIcon())
            setIcon(m_checkedItem.icon());
        if (!m_checkedItem.toolTip().isEmpty())
            setToolTip(m_checkedItem.toolTip());
    } else {
        setText(m_uncheckedItem.text());
        setIcon(m_uncheckedIcon);
        setToolTip(m_uncheckedItem.toolTip());
    }
}
