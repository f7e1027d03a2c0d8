/*
 * Adds completion, a findable clear button and an announced context menu to QLineEdit. Typing
 * reaches slotTextEdited(), which asks the completion object for matches and fills or hides the
 * box. While the box is visible, keyPressEvent() steers it before QLineEdit sees the key, and a
 * chosen text ends in slotBoxActivated(). Completion object and box are held by guarded pointers
 * and made on demand.
 */
#include "platform/zcompletion/zline_edit.h"

#include "platform/zcompletion/zcompletion.h"
#include "platform/zcompletion/zcompletion_box.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPropertyAnimation>
#include <QToolButton>

namespace {

const char clearButtonName[] = "ZLineEditButton";

} // namespace

ZLineEdit::ZLineEdit(QWidget* parent)
    : ZLineEdit(QString(), parent)
{
}

ZLineEdit::ZLineEdit(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
    // textEdited reports only the user's editing, not setText(), so taking a completion does not
    // open the box again.
    connect(this, &QLineEdit::textEdited, this, &ZLineEdit::slotTextEdited);
}

ZLineEdit::~ZLineEdit() = default;

void ZLineEdit::setClearButtonShown(bool show)
{
    // Has to come first: the button and the action looked up below exist only once Qt has switched
    // the clear button on.
    setClearButtonEnabled(show);
    if (!show)
        return;
    // Qt makes the button as a tool button child; give it the name that hosts look for.
    for (QToolButton* button : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        button->setObjectName(QLatin1String(clearButtonName));
    // Qt clears the field through an action of its own, queued; the signal follows the clearing.
    if (auto* clear = findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"))) {
        // Without this, showing the button a second time would add a second connection and one
        // click would be announced twice.
        disconnect(clear, &QAction::triggered, this, nullptr);
        connect(clear, &QAction::triggered, this, &ZLineEdit::clearButtonClicked, Qt::QueuedConnection);
    }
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

void ZLineEdit::setTextWithoutFade(const QString& text)
{
    // Goes first, since the text change is what starts the fade that is settled below.
    setText(text);
    if (!isClearButtonEnabled())
        return;
    auto* button = findChild<QToolButton*>(QLatin1String(clearButtonName), Qt::FindDirectChildrenOnly);
    if (!button)
        return;
    // An animation of the same property stops the running fade (which then frees itself); one of
    // no length reaches its end value at once.
    QPropertyAnimation settle(button, "opacity");
    settle.setDuration(0);
    settle.setEndValue(text.isEmpty() ? 0.0 : 1.0);
    // With no duration the animation is over when start() returns, so it can live on the stack.
    settle.start();
}

void ZLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    // Receivers must add their entries during the signal, because exec() blocks until the menu
    // closes and the menu is deleted right after.
    emit aboutToShowContextMenu(menu);
    menu->exec(event->globalPos());
    delete menu;
}

void ZLineEdit::setCompletionObject(ZCompletion* completion, bool handleSignals)
{
    // The former completion object is not deleted; one made by this field remains its child until
    // the field goes.
    m_completion = completion;
    m_handleSignals = handleSignals;
}

ZCompletion* ZLineEdit::completionObject(bool create)
{
    if (!m_completion && create)
        m_completion = new ZCompletion(this);
    return m_completion;
}

ZCompletion* ZLineEdit::compObj() const
{
    return m_completion;
}

void ZLineEdit::setCompletionBox(ZCompletionBox* box)
{
    // Setting the same box again must not get as far as the deletion below.
    if (m_box == box)
        return;
    if (m_box) {
        // A box owned elsewhere may live on, and its choices must no longer change this field.
        disconnect(m_box, nullptr, this, nullptr);
        if (m_box->parent() == this)
            m_box->deleteLater();
    }
    m_box = box;
    if (m_box)
        connect(m_box, &ZCompletionBox::activated, this, &ZLineEdit::slotBoxActivated);
}

ZCompletionBox* ZLineEdit::completionBox(bool create)
{
    if (!m_box && create)
        setCompletionBox(new ZCompletionBox(this));
    return m_box;
}

void ZLineEdit::slotTextEdited(const QString& text)
{
    if (!m_handleSignals || !m_completion || m_completion->completionMode() == ZCompletion::CompletionNone)
        return;
    const QStringList matches = m_completion->allMatches(text);
    ZCompletionBox* box = completionBox();
    // A box that would offer only what is typed already is no help.
    if (matches.isEmpty() || (matches.size() == 1 && matches.first() == text)) {
        box->hide();
        return;
    }
    box->setItems(matches);
    box->popup();
}

void ZLineEdit::slotBoxActivated(const QString& text)
{
    setText(text);
    emit completionBoxActivated(text);
}

void ZLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Only a visible box takes keys; otherwise all of them go to QLineEdit.
    if (m_box && m_box->isVisible()) {
        switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
            m_box->moveCurrent(event->key() == Qt::Key_Down ? 1 : -1);
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (QListWidgetItem* item = m_box->currentItem()) {
                m_box->hide();
                // Called directly, so the box's own activated() is not emitted for a choice made
                // by key.
                slotBoxActivated(item->text());
                event->accept();
                return;
            }
            // With no current row, Return closes the box and still reaches QLineEdit, so
            // returnPressed is emitted as usual.
            m_box->hide();
            break;
        case Qt::Key_Escape:
            m_box->hide();
            event->accept();
            return;
        default:
            break;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void ZLineEdit::focusOutEvent(QFocusEvent* event)
{
    // The box is a window of its own and would otherwise stay on the screen after the user has
    // moved on.
    if (m_box)
        m_box->hide();
    QLineEdit::focusOutEvent(event);
}
