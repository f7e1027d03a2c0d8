#ifndef ORVEL_EDITING_DELETE_SELECTION_H
#define ORVEL_EDITING_DELETE_SELECTION_H

#include "editing/edit_command_impl.h"

namespace orvel {

// Removes the white space around the ends of a selection that would collapse when rendered, so
// that later insertions and deletions work on visible characters only.
class DeleteCollapsibleWhitespaceCommandImpl : public CompositeEditCommandImpl {
public:
    // Works on its ending selection when applied.
    explicit DeleteCollapsibleWhitespaceCommandImpl(DOM::DocumentImpl* document);
    DeleteCollapsibleWhitespaceCommandImpl(DOM::DocumentImpl* document, const DOM::Selection& selection);

    void performApply() override;

private:
    // The position that stands for the given one once the run around it is deleted.
    DOM::Position collapseWhitespaceAt(const DOM::Position& position);

    qint64 m_deletedCount = 0;
    DOM::Selection m_targetSelection;
    bool m_hasTargetSelection;
};

// Deletes the content of a range selection and leaves a caret where the range began.
class DeleteSelectionCommandImpl : public CompositeEditCommandImpl {
public:
    explicit DeleteSelectionCommandImpl(DOM::DocumentImpl* document);
    DeleteSelectionCommandImpl(DOM::DocumentImpl* document, const DOM::Selection& selection);

    void performApply() override;

private:
    void deleteContentInsideNode(DOM::NodeImpl* node, qint64 start, qint64 end);
    void keepSpaceBeforeCaretVisible(const DOM::Position& caret);

    DOM::Selection m_targetSelection;
    bool m_hasTargetSelection;
};

} // namespace orvel

#endif
