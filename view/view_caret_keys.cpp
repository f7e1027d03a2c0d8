// Caret navigation keys: in caret mode and in editable content the arrows, Home and End move the
// component's caret, or extend its selection with Shift. Scrolling the caret into view is the
// component's business once it hears of the change.

#include "editing/position.h"
#include "editing/selection.h"
#include "part/editing_context.h"
#include "part/orvel_part.h"
#include "view/orvel_view.h"

#include <QKeyEvent>

bool OrvelView::caretKeyPressEvent(QKeyEvent* event)
{
    OrvelPart* component = part();
    if (!component)
        return false;
    EditingContext* context = component->editorContext();
    DOM::Selection& selection = context->caretSelection;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int key = event->key();

    const DOM::Position caret = selection.extentSide();
    DOM::Position target = caret;
    switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End:
        // Ctrl+Home and Ctrl+End are taken and do nothing here.
        if (!control) {
            DOM::Selection line(caret);
            line.expand(DOM::Selection::Line);
            target = key == Qt::Key_Home ? line.start() : line.end();
        }
        break;
    case Qt::Key_Left:
        target = control ? caret.previousWordStop() : caret.previousCaretStop();
        break;
    case Qt::Key_Right:
        target = control ? caret.nextWordStop() : caret.nextCaretStop();
        break;
    case Qt::Key_Up:
        target = caret.lineAboveAt(selection.verticalMoveX(DOM::Selection::ExtentEnd, false));
        break;
    case Qt::Key_Down:
        target = caret.lineBelowAt(selection.verticalMoveX(DOM::Selection::ExtentEnd, false));
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        break;
    default:
        return false;
    }

    // No place to go (the start or end of the document): the key is still taken.
    if (target.node() && !(target == caret)) {
        component->clearCaretRectIfNeeded();
        if (shift)
            selection.moveTo(selection.baseIsStart() ? selection.start() : selection.end(), target);
        else
            selection.moveTo(target, target);
        const int x = selection.verticalMoveX(DOM::Selection::ExtentSide, false);
        component->selectionLayoutChanged();
        component->emitCaretPositionChanged(target);
        component->notifySelectionChanged(true);
        // A run of Up and Down keeps the column it started in, even across shorter lines. Every
        // selection change forgets the column, the announcement above included, so it is stored
        // back after that.
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            context->verticalMoveX = x;
    }
    event->accept();
    return true;
}
