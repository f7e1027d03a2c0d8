#ifndef ORVEL_PART_EDITING_CONTEXT_H
#define ORVEL_PART_EDITING_CONTEXT_H

#include "editing/selection.h"

#include <climits>
#include <memory>

namespace DOM {
class Editor;
} // namespace DOM

// What a component keeps for editing: its selection (the caret when collapsed), the drag caret,
// the caret's blink timer and flags, the column vertical caret moves keep, and the editor.
struct EditingContext {
    enum CaretFlag : quint8 {
        SelectionVisible = 1 << 0,
        CaretBlinks = 1 << 1,
        CaretOn = 1 << 2,
        // Kept by the mouse handling.
        MouseFlag = 1 << 3,
    };
    static constexpr quint8 initialCaretFlags = SelectionVisible | CaretBlinks | CaretOn;
    // The remembered x when there is none.
    static constexpr int noVerticalMoveX = INT_MIN;

    EditingContext();
    ~EditingContext();
    // Back to a fresh context for the next document: no selections, no timer, no editor.
    void reset();

    DOM::Selection caretSelection;
    DOM::Selection dragCaret;
    int caretTimerId = -1;
    quint8 caretFlags = initialCaretFlags;
    int verticalMoveX = noVerticalMoveX;
    std::unique_ptr<DOM::Editor> editor;
};

#endif
