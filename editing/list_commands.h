#ifndef ORVEL_EDITING_LIST_COMMANDS_H
#define ORVEL_EDITING_LIST_COMMANDS_H

#include "editing/edit_command_impl.h"

namespace orvel {

// Turns the current block into a list of one item, or takes a list item out of its list.
class InsertListCommandImpl : public CompositeEditCommandImpl {
public:
    // 0 ordered, anything else unordered.
    InsertListCommandImpl(DOM::DocumentImpl* document, int listType);

    // Made and applied as a top-level command.
    static void applyListCommand(DOM::DocumentImpl* document, int listType);

    void performApply() override;

private:
    int m_listType;
};

// Nests list items one level deeper or shallower, or wraps a block in a BLOCKQUOTE and unwraps it.
class IndentOutdentCommandImpl : public CompositeEditCommandImpl {
public:
    // 0 indent, anything else outdent.
    IndentOutdentCommandImpl(DOM::DocumentImpl* document, int direction);

    void performApply() override;

private:
    void indentBlocks();
    void outdentBlocks();

    int m_direction;
};

} // namespace orvel

#endif
