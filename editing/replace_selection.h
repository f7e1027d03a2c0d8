#ifndef ORVEL_EDITING_REPLACE_SELECTION_H
#define ORVEL_EDITING_REPLACE_SELECTION_H

#include "editing/edit_command_impl.h"

namespace DOM {
class DocumentFragmentImpl;
} // namespace DOM

namespace orvel {

// Puts the children of a fragment in place of the selection.
class ReplaceSelectionCommandImpl : public CompositeEditCommandImpl {
public:
    // The caller keeps the fragment alive while the command is applied.
    ReplaceSelectionCommandImpl(DOM::DocumentImpl* document, DOM::DocumentFragmentImpl* fragment, bool selectInserted);

    void performApply() override;

private:
    DOM::DocumentFragmentImpl* m_fragment;
    bool m_selectInserted;
};

// Deletes the selection and puts a fragment at another position.
class MoveSelectionCommandImpl : public CompositeEditCommandImpl {
public:
    MoveSelectionCommandImpl(
        DOM::DocumentImpl* document, DOM::DocumentFragmentImpl* fragment, const DOM::Position& target);

    void performApply() override;

private:
    DOM::DocumentFragmentImpl* m_fragment;
    DOM::Position m_target;
};

} // namespace orvel

#endif
