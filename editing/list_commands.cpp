/*
 * Carries out the list, indent and outdent commands by moving nodes around the blocks that hold
 * the two ends of the ending selection. Each command first gets those blocks from selectionBlocks
 * and leaves the tree alone when they do not fit a supported case. Changes go through the
 * inherited helpers such as removeNode and insertNodeBefore, not through calls on the nodes
 * themselves. A node that is about to move often marks the place where something else goes, so the
 * order of insertions and removals matters throughout.
 */
#include "editing/list_commands.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "settings/orvel_logging.h"

namespace orvel {

namespace {

bool isListItem(const DOM::NodeImpl* node)
{
    return node && node->id() == DOM::ID_LI;
}

// Accepts null because outdentBlocks passes in the parent of a list, which may not exist.
bool isList(const DOM::NodeImpl* node)
{
    return node && (node->id() == DOM::ID_OL || node->id() == DOM::ID_UL);
}

// The blocks of the ending selection's ends.
void selectionBlocks(const DOM::Selection& selection, DOM::NodeImpl*& startBlock, DOM::NodeImpl*& endBlock)
{
    // A selection end without a node gives a null block, so callers have to test both results
    // before using them.
    startBlock = selection.start().node() ? selection.start().node()->enclosingBlockFlowElement() : nullptr;
    endBlock = selection.end().node() ? selection.end().node()->enclosingBlockFlowElement() : nullptr;
}

QString nameOf(const DOM::NodeImpl* node)
{
    return node ? node->nodeName().string() : QStringLiteral("(none)");
}

} // namespace

// --- lists ---

InsertListCommandImpl::InsertListCommandImpl(DOM::DocumentImpl* document, int listType)
    : CompositeEditCommandImpl(document)
    , m_listType(listType)
{
}

void InsertListCommandImpl::applyListCommand(DOM::DocumentImpl* document, int listType)
{
    auto* command = new InsertListCommandImpl(document, listType);
    // Holds the command through apply(); after deref() it lives on only if something else has
    // taken a reference.
    command->ref();
    command->apply();
    command->deref();
}

void InsertListCommandImpl::performApply()
{
    const DOM::Selection selection = endingSelection();
    qCDebug(orvelLoggingCategory) << "[make current selection/paragraph a list]" << selection;
    DOM::NodeImpl* startBlock;
    DOM::NodeImpl* endBlock;
    selectionBlocks(selection, startBlock, endBlock);
    qCDebug(orvelLoggingCategory) << "[start:end blocks]" << nameOf(startBlock) << nameOf(endBlock);
    // This also covers a missing end block, since null differs from a valid start block.
    if (!startBlock || startBlock != endBlock) {
        qCDebug(orvelLoggingCategory) << "[different blocks are not supported yet]";
        return;
    }
    DOM::NodeImpl* item = startBlock;
    DOM::NodeImpl* list = item->parentNode();
    // An item is taken out whichever list type was asked for. A list item without a parent falls
    // through and gets a new list built inside it.
    if (isListItem(item) && list) {
        qCDebug(orvelLoggingCategory) << "[remove list item]";
        // Siblings of any kind count here, so a whitespace text node beside a lone item leads to
        // one of the later branches.
        if (!item->previousSibling() && !item->nextSibling()) {
            qCDebug(orvelLoggingCategory) << "[remove list completely]";
            // The list goes first, which leaves the item in its place, and then the item is
            // unwrapped: UL(LI(a, b)) becomes LI(a, b) and then a, b.
            removeNodePreservingChildren(list);
            removeNodePreservingChildren(item);
        } else if (!item->previousSibling()) {
            // First item: its content moves out in front of the list. Each child lands directly
            // before the list and so after the one moved earlier, which keeps their order.
            while (DOM::NodeImpl* child = item->firstChild()) {
                removeNode(child);
                insertNodeBefore(child, list);
            }
            removeNode(item);
        } else if (item->nextSibling()) {
            // Middle item: the list is split around it. The shallow clone has the same element
            // type but no children; with items 1, 2, 3 and the selection in 2, the result is a
            // list of 1, the content of 2, and a list of 3.
            DOM::NodeImpl* secondList = list->cloneNode(false);
            if (!secondList)
                return;
            insertNodeAfter(secondList, list);
            // The reference that came with the clone is given up only after the clone has been
            // placed.
            secondList->deref();
            while (DOM::NodeImpl* sibling = item->nextSibling()) {
                removeNode(sibling);
                appendNode(secondList, sibling);
            }
            // The second list is already in place, so inserting before it puts the content between
            // the two lists.
            while (DOM::NodeImpl* child = item->firstChild()) {
                removeNode(child);
                insertNodeBefore(child, secondList);
            }
            removeNode(item);
        } else {
            // Last item: children are taken from the end and each is put directly after the list.
            // For a, b the b goes out first and a then lands in front of it, so the order holds.
            while (DOM::NodeImpl* child = item->lastChild()) {
                removeNode(child);
                insertNodeAfter(child, list);
            }
            removeNode(item);
        }
        return;
    }

    DOM::ElementImpl* newList = document()->createHTMLElement(DOM::DOMString(m_listType ? "UL" : "OL"), true);
    DOM::ElementImpl* newItem = document()->createHTMLElement(DOM::DOMString("LI"), true);
    appendNode(newList, newItem);
    // The block is emptied before the new list goes in. With the list already inside, this loop
    // would reach it as a child and try to move it into its own item. P(a, b) ends as P(UL(LI(a,
    // b))).
    while (DOM::NodeImpl* child = startBlock->firstChild()) {
        qCDebug(orvelLoggingCategory) << "[reattach node]" << nameOf(child);
        removeNode(child);
        appendNode(newItem, child);
    }
    appendNode(startBlock, newList);
}

// --- indentation ---

IndentOutdentCommandImpl::IndentOutdentCommandImpl(DOM::DocumentImpl* document, int direction)
    : CompositeEditCommandImpl(document)
    , m_direction(direction)
{
}

void IndentOutdentCommandImpl::performApply()
{
    if (m_direction == 0)
        indentBlocks();
    else
        outdentBlocks();
}

void IndentOutdentCommandImpl::indentBlocks()
{
    const DOM::Selection selection = endingSelection();
    qCDebug(orvelLoggingCategory) << "[indent selection]" << selection;
    DOM::NodeImpl* startBlock;
    DOM::NodeImpl* endBlock;
    selectionBlocks(selection, startBlock, endBlock);
    if (!startBlock || !endBlock)
        return;
    if (startBlock == endBlock) {
        DOM::NodeImpl* block = startBlock;
        // An item with neighbours gets a nested list of the same type in its place: indenting 2 in
        // UL(1, 2, 3) gives UL(1, UL(2), 3). The nested list is inserted while the item still
        // marks the spot.
        if (isListItem(block) && block->parentNode() && (block->previousSibling() || block->nextSibling())) {
            qCDebug(orvelLoggingCategory) << "[modify list]";
            DOM::NodeImpl* nested = block->parentNode()->cloneNode(false);
            if (!nested)
                return;
            insertNodeAfter(nested, block);
            nested->deref();
            removeNode(block);
            appendNode(nested, block);
            return;
        }
        DOM::ElementImpl* quote = document()->createHTMLElement(DOM::DOMString("blockquote"), true);
        // For the lone item of a list the whole list is quoted, because a BLOCKQUOTE around the LI
        // would separate it from its list.
        DOM::NodeImpl* wrapped = isListItem(block) && block->parentNode() ? block->parentNode() : block;
        if (!wrapped->parentNode())
            return;
        insertNodeAfter(quote, wrapped);
        removeNode(wrapped);
        appendNode(quote, wrapped);
        return;
    }
    if (isListItem(startBlock) && isListItem(endBlock) && startBlock->parentNode()
        && startBlock->parentNode() == endBlock->parentNode()) {
        qCDebug(orvelLoggingCategory) << "[indent some items inside list]";
        DOM::NodeImpl* nested = startBlock->parentNode()->cloneNode(false);
        if (!nested)
            return;
        // Placed before the first selected item, then filled in order: items 2 and 3 of UL(1, 2,
        // 3, 4) give UL(1, UL(2, 3), 4).
        insertNodeBefore(nested, startBlock);
        nested->deref();
        for (DOM::NodeImpl* item = startBlock; item;) {
            // Read before the removal, which cuts the item's sibling links. Text nodes between the
            // selected items move along with them.
            DOM::NodeImpl* next = item->nextSibling();
            const bool last = item == endBlock;
            removeNode(item);
            appendNode(nested, item);
            if (last)
                break;
            item = next;
        }
        return;
    }
    qCDebug(orvelLoggingCategory) << "[blocks not from one list are not supported yet]";
}

void IndentOutdentCommandImpl::outdentBlocks()
{
    const DOM::Selection selection = endingSelection();
    qCDebug(orvelLoggingCategory) << "[indent selection]" << selection;
    DOM::NodeImpl* startBlock;
    DOM::NodeImpl* endBlock;
    selectionBlocks(selection, startBlock, endBlock);
    if (!startBlock || !endBlock)
        return;
    DOM::NodeImpl* list = startBlock->parentNode();
    if (isListItem(startBlock) && isListItem(endBlock) && list && list == endBlock->parentNode()) {
        qCDebug(orvelLoggingCategory) << "[list items selected]";
        bool first = true;
        // Only list items count, so whitespace text before the first LI does not stop it from
        // being first.
        for (DOM::NodeImpl* n = startBlock->previousSibling(); n; n = n->previousSibling())
            first = first && !isListItem(n);
        bool last = true;
        for (DOM::NodeImpl* n = endBlock->nextSibling(); n; n = n->nextSibling())
            last = last && !isListItem(n);
        qCDebug(orvelLoggingCategory) << "[first/last item selected]" << (first ? "true" : "false")
                                      << (last ? "true" : "false");
        // True only when the list is a direct child of another OL or UL; the items then land in
        // that outer list and can stay LI elements.
        const bool nested = isList(list->parentNode());
        bool forwards = true;
        if (!first && !last) {
            // The items before the selection go into a list of their own in front, so the
            // selected ones start the list.
            DOM::NodeImpl* front = list->cloneNode(false);
            if (!front)
                return;
            // Afterwards the selected items open the list, so the forward walk below serves this
            // case as well.
            while (list->firstChild() && list->firstChild() != startBlock) {
                DOM::NodeImpl* child = list->firstChild();
                removeNode(child);
                appendNode(front, child);
            }
            insertNodeBefore(front, list);
            front->deref();
        } else if (!first) {
            // The selection reaches the end of the list, so items go out from the last to the
            // first, each directly after the list. Taking 2 and 3 out of UL(1, 2, 3) gives UL(1,
            // 2), 3 and then UL(1), 2, 3.
            forwards = false;
        }
        DOM::NodeImpl* item = forwards ? startBlock : endBlock;
        DOM::NodeImpl* stop = forwards ? endBlock : startBlock;
        while (item) {
            DOM::NodeImpl* following = forwards ? item->nextSibling() : item->previousSibling();
            // Decided before the item is moved and perhaps unwrapped below.
            const bool atStop = item == stop;
            removeNode(item);
            if (forwards)
                insertNodeBefore(item, list);
            else
                insertNodeAfter(item, list);
            // Outside a list an LI has no place, so its content is left bare. The BR keeps it
            // apart from what follows and is inserted while the item still marks the position.
            if (!nested && isListItem(item)) {
                insertNodeAfter(document()->createHTMLElement(DOM::DOMString("BR"), true), item);
                removeNodePreservingChildren(item);
            }
            if (atStop)
                break;
            item = following;
        }
        // With no LI before or after the selection, the list has no items left.
        if (first && last)
            removeNode(list);
        return;
    }
    if (startBlock == endBlock) {
        // The enclosing block itself must be the BLOCKQUOTE; any other block gets just the debug
        // line.
        if (startBlock->id() == DOM::ID_BLOCKQUOTE)
            removeNodePreservingChildren(startBlock);
        else
            qCDebug(orvelLoggingCategory) << "[not the list or blockquote]";
        return;
    }
    qCDebug(orvelLoggingCategory) << "[blocks not from one list are not supported yet]";
}

} // namespace orvel
