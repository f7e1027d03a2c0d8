/*
 * Implements a DOM range: two boundary points, each a referenced container plus an offset, within
 * one document. The setters validate a point, store it and collapse the range onto it when the
 * ends are out of order or in separate trees; comparePoints supplies that order. Deleting,
 * extracting and cloning share transferContents, and insertNode and surroundContents change the
 * tree at the range's place. After detach the containers are null, so entry points test m_detached
 * first. Failures are reported through exceptionCode, which should arrive as 0 because many steps
 * read it to decide whether to go on.
 */
#include "core/range_impl.h"

#include "core/character_data_impl.h"
#include "core/document_fragment_impl.h"
#include "core/document_impl.h"
#include "core/node_impl.h"

namespace DOM {

namespace {

// Comments are included here, so the contents operations cut a comment by characters. toString and
// insertNode ask isTextOrCDATA instead, which leaves comments out.
bool isCharacterData(const NodeImpl* node)
{
    const unsigned short type = node->nodeType();
    return type == NodeImpl::TEXT_NODE || type == NodeImpl::CDATA_SECTION_NODE || type == NodeImpl::COMMENT_NODE;
}

bool isTextOrCDATA(const NodeImpl* node)
{
    const unsigned short type = node->nodeType();
    return type == NodeImpl::TEXT_NODE || type == NodeImpl::CDATA_SECTION_NODE;
}

// Two nodes lie in the same tree exactly when this returns the same node for both. The argument
// must not be null.
NodeImpl* topOf(NodeImpl* node)
{
    while (node->parentNode())
        node = node->parentNode();
    return node;
}

// With includeSelf false the search begins at the parent: selectNode may select a doctype itself
// but nothing beneath one, while selectNodeContents refuses the doctype too.
bool chainHasType(const NodeImpl* node, std::initializer_list<unsigned short> types, bool includeSelf)
{
    for (const NodeImpl* n = includeSelf ? node : node->parentNode(); n; n = n->parentNode()) {
        for (unsigned short type : types) {
            if (n->nodeType() == type)
                return true;
        }
    }
    return false;
}

// One read-only ancestor is enough to make the whole position read-only.
bool chainReadOnly(const NodeImpl* node)
{
    for (const NodeImpl* n = node; n; n = n->parentNode()) {
        if (n->isReadOnly())
            return true;
    }
    return false;
}

// The child of ancestor that holds node (node itself when it is a child of ancestor).
NodeImpl* childHolding(NodeImpl* ancestor, NodeImpl* node)
{
    // The climb ends in null when ancestor is not above node, so callers establish the ancestry
    // before they use the result.
    NodeImpl* n = node;
    while (n && n->parentNode() != ancestor)
        n = n->parentNode();
    return n;
}

// The first node a boundary point covers, as the removability check walks.
NodeImpl* pointNode(NodeImpl* container, long offset)
{
    const unsigned short type = container->nodeType();
    if (isCharacterData(container) || type == NodeImpl::PROCESSING_INSTRUCTION_NODE)
        return container;
    if (NodeImpl* child = container->childNode(static_cast<unsigned long>(offset)))
        return child;
    if (NodeImpl* last = container->lastChild())
        return last->traverseNextNode();
    // With neither a child at offset nor a last child the container is empty, and it stands for
    // the point itself.
    return container;
}

void deleteCharacters(NodeImpl* node, long offset, long count, int& exceptionCode)
{
    // The numbers become unsigned below, so a negative count would turn into a huge one if it got
    // past this test.
    if (count <= 0)
        return;
    if (CharacterDataImpl* data = dynamic_cast<CharacterDataImpl*>(node)) {
        // The separate code keeps an earlier failure in exceptionCode when this deletion succeeds.
        // A node that is not a CharacterDataImpl is left unchanged without an error.
        int code = 0;
        data->deleteData(quint64(offset), quint64(count), code);
        if (code)
            exceptionCode = code;
    }
}

// Takes over the reference a clone came with once the node is in its new parent.
void adopt(NodeImpl* parent, NodeImpl* child, NodeImpl* before, int& exceptionCode)
{
    // No reference is dropped here: callers that pass a clone deref it themselves after the call.
    // The separate code keeps a success from wiping out an earlier failure.
    int code = 0;
    parent->insertBefore(child, before, code);
    if (code)
        exceptionCode = code;
}

} // namespace

RangeImpl::RangeImpl(DocumentImpl* document)
    : RangeImpl(document, document, 0, document, 0)
{
}

// Takes one reference per end even when both containers are the same node, so that each end can
// later be moved or released by itself. The points are not validated here; cloneRange passes those
// of an existing range.
RangeImpl::RangeImpl(
    DocumentImpl* document, NodeImpl* startContainer, long startOffset, NodeImpl* endContainer, long endOffset)
    : m_document(document)
    , m_startContainer(startContainer)
    , m_startOffset(startOffset)
    , m_endContainer(endContainer)
    , m_endOffset(endOffset)
{
    m_document->nodeRef();
    m_startContainer->ref();
    m_endContainer->ref();
}

RangeImpl::~RangeImpl()
{
    // detach has already released the containers, but it keeps the document's reference, which is
    // therefore dropped on both paths.
    if (!m_detached) {
        m_startContainer->deref();
        m_endContainer->deref();
        m_detached = true;
    }
    m_document->nodeDeref();
}

// Gives the largest valid offset in node: an element with 3 children accepts 0 to 3, where 3 is
// the point after the last child.
long RangeImpl::nodeLength(const NodeImpl* node)
{
    if (node->offsetInCharacters())
        return node->maxCharacterOffset();
    if (node->nodeType() == NodeImpl::PROCESSING_INSTRUCTION_NODE)
        return long(node->nodeValue().length());
    return long(node->childNodeCount());
}

void RangeImpl::setStartContainer(NodeImpl* node)
{
    if (node == m_startContainer)
        return;
    // The new node is referenced before the old one is released, in case the old container's end
    // would take the new one with it. The offset is left to the caller, which must set one that
    // fits the new container.
    node->ref();
    m_startContainer->deref();
    m_startContainer = node;
}

void RangeImpl::setEndContainer(NodeImpl* node)
{
    if (node == m_endContainer)
        return;
    node->ref();
    m_endContainer->deref();
    m_endContainer = node;
}

// Expects an exceptionCode in scope and leaves the function with result, or with nothing when the
// argument is empty. It is a complete statement, so its uses carry no semicolon. It has to come
// before any use of the containers.
#define RANGE_CHECK_DETACHED(result)                                                                                   \
    if (m_detached) {                                                                                                  \
        exceptionCode = 11;                                                                                            \
        return result;                                                                                                 \
    }

NodeImpl* RangeImpl::startContainer(int& exceptionCode) const
{
    RANGE_CHECK_DETACHED(nullptr)
    return m_startContainer;
}

long RangeImpl::startOffset(int& exceptionCode) const
{
    RANGE_CHECK_DETACHED(0)
    return m_startOffset;
}

NodeImpl* RangeImpl::endContainer(int& exceptionCode) const
{
    RANGE_CHECK_DETACHED(nullptr)
    return m_endContainer;
}

long RangeImpl::endOffset(int& exceptionCode) const
{
    RANGE_CHECK_DETACHED(0)
    return m_endOffset;
}

bool RangeImpl::collapsed(int& exceptionCode) const
{
    RANGE_CHECK_DETACHED(false)
    return m_startContainer == m_endContainer && m_startOffset == m_endOffset;
}

// Climbs from the start container, so the first node that is or contains the end container is the
// deepest common one.
NodeImpl* RangeImpl::commonAncestorContainer(int& exceptionCode) const
{
    RANGE_CHECK_DETACHED(nullptr)
    for (NodeImpl* n = m_startContainer; n; n = n->parentNode()) {
        if (n == m_endContainer || n->isAncestorOf(m_endContainer))
            return n;
    }
    // The climb ran off the top: the two ends lie in separate trees.
    exceptionCode = 4;
    return nullptr;
}

bool RangeImpl::boundaryPointsValid() const
{
    // The detached test must come first, because comparePoints dereferences both containers.
    return !m_detached && comparePoints(m_startContainer, m_startOffset, m_endContainer, m_endOffset) <= 0;
}

void RangeImpl::checkNodeWOffset(NodeImpl* node, long offset, int& exceptionCode) const
{
    // This code can be replaced below: a node type that cannot hold a boundary is reported in
    // preference to a bad offset. The function sets exceptionCode but never clears it.
    if (offset < 0)
        exceptionCode = 1;
    switch (node->nodeType()) {
    case NodeImpl::ENTITY_NODE:
    case NodeImpl::DOCUMENT_TYPE_NODE:
    case NodeImpl::NOTATION_NODE:
        exceptionCode = 2002;
        return;
    default:
        if (offset > nodeLength(node))
            exceptionCode = 1;
    }
}

// A boundary point must be a node of this range's document with an offset that fits it.
bool RangeImpl::acceptsBoundary(NodeImpl* node, long offset, int& exceptionCode) const
{
    if (!node) {
        exceptionCode = 8;
        return false;
    }
    if (node->document() != m_document) {
        exceptionCode = 4;
        return false;
    }
    checkNodeWOffset(node, offset, exceptionCode);
    // A code already present on entry also counts as a refusal.
    return !exceptionCode;
}

void RangeImpl::setStart(NodeImpl* node, long offset, int& exceptionCode)
{
    RANGE_CHECK_DETACHED()
    if (!acceptsBoundary(node, offset, exceptionCode))
        return;
    setStartContainer(node);
    m_startOffset = offset;
    // An end that now lies before the new start, or in another tree, is pulled onto it: with
    // offsets 1 to 3 in one container, a new start of 5 gives 5 to 5. The roots are compared first
    // because comparePoints cannot order points of separate trees.
    if (topOf(m_startContainer) != topOf(m_endContainer)
        || comparePoints(m_startContainer, m_startOffset, m_endContainer, m_endOffset) > 0)
        collapse(true, exceptionCode);
}

void RangeImpl::setEnd(NodeImpl* node, long offset, int& exceptionCode)
{
    RANGE_CHECK_DETACHED()
    if (!acceptsBoundary(node, offset, exceptionCode))
        return;
    setEndContainer(node);
    m_endOffset = offset;
    // Mirror of setStart, with the start giving way: offsets 2 to 4 and a new end of 1 give 1 to
    // 1.
    if (topOf(m_startContainer) != topOf(m_endContainer)
        || comparePoints(m_startContainer, m_startOffset, m_endContainer, m_endOffset) > 0)
        collapse(false, exceptionCode);
}

void RangeImpl::checkNodeBA(NodeImpl* node, int& exceptionCode) const
{
    if (!node) {
        exceptionCode = 8;
        return;
    }
    if (node->document() != m_document) {
        exceptionCode = 4;
        return;
    }
    // Together with the switch below this guarantees a parent: the root must be an attribute,
    // document or fragment, and node itself may be none of these. The before and after setters can
    // therefore use parentNode unchecked.
    const unsigned short rootType = topOf(node)->nodeType();
    if (rootType != NodeImpl::ATTRIBUTE_NODE && rootType != NodeImpl::DOCUMENT_NODE
        && rootType != NodeImpl::DOCUMENT_FRAGMENT_NODE) {
        exceptionCode = 2002;
        return;
    }
    switch (node->nodeType()) {
    case NodeImpl::DOCUMENT_NODE:
    case NodeImpl::DOCUMENT_FRAGMENT_NODE:
    case NodeImpl::ATTRIBUTE_NODE:
    case NodeImpl::ENTITY_NODE:
    case NodeImpl::NOTATION_NODE:
        exceptionCode = 2002;
        return;
    default:
        break;
    }
}

void RangeImpl::setStartBefore(NodeImpl* node, int& exceptionCode)
{
    RANGE_CHECK_DETACHED()
    checkNodeBA(node, exceptionCode);
    if (!exceptionCode)
        setStart(node->parentNode(), node->nodeIndex(), exceptionCode);
}

void RangeImpl::setStartAfter(NodeImpl* node, int& exceptionCode)
{
    RANGE_CHECK_DETACHED()
    checkNodeBA(node, exceptionCode);
    // Offsets count the gaps between children, so the point after child 2 is offset 3.
    if (!exceptionCode)
        setStart(node->parentNode(), node->nodeIndex() + 1, exceptionCode);
}

void RangeImpl::setEndBefore(NodeImpl* node, int& exceptionCode)
{
    RANGE_CHECK_DETACHED()
    checkNodeBA(node, exceptionCode);
    if (!exceptionCode)
        setEnd(node->parentNode(), node->nodeIndex(), exceptionCode);
}

void RangeImpl::setEndAfter(NodeImpl* node, int& exceptionCode)
{
    RANGE_CHECK_DETACHED()
    checkNodeBA(node, exceptionCode);
    if (!exceptionCode)
        setEnd(node->parentNode(), node->nodeIndex() + 1, exceptionCode);
}

// Moves one end onto the other without touching the tree. The setters use it to restore the order
// of the ends, and transferContents to leave an empty range where content was removed.
void RangeImpl::collapse(bool toStart, int& exceptionCode)
{
    RANGE_CHECK_DETACHED()
    if (toStart) {
        setEndContainer(m_startContainer);
        m_endOffset = m_startOffset;
    } else {
        setStartContainer(m_endContainer);
        m_startOffset = m_endOffset;
    }
}

void RangeImpl::selectNode(NodeImpl* node, int& exceptionCode)
{
    RANGE_CHECK_DETACHED()
    if (!node) {
        exceptionCode = 8;
        return;
    }
    if (chainHasType(node, {NodeImpl::ENTITY_NODE, NodeImpl::NOTATION_NODE, NodeImpl::DOCUMENT_TYPE_NODE}, false)) {
        exceptionCode = 2002;
        return;
    }
    switch (node->nodeType()) {
    case NodeImpl::DOCUMENT_NODE:
    case NodeImpl::DOCUMENT_FRAGMENT_NODE:
    case NodeImpl::ATTRIBUTE_NODE:
    case NodeImpl::ENTITY_NODE:
    case NodeImpl::NOTATION_NODE:
        exceptionCode = 2002;
        return;
    default:
        break;
    }
    // The first call may collapse the range onto the new start; the second then moves the end past
    // node, so child 2 ends up selected as offsets 2 to 3.
    setStartBefore(node, exceptionCode);
    if (!exceptionCode)
        setEndAfter(node, exceptionCode);
}

void RangeImpl::selectNodeContents(NodeImpl* node, int& exceptionCode)
{
    RANGE_CHECK_DETACHED()
    if (!node) {
        exceptionCode = 8;
        return;
    }
    if (chainHasType(node, {NodeImpl::ENTITY_NODE, NodeImpl::NOTATION_NODE, NodeImpl::DOCUMENT_TYPE_NODE}, true)) {
        exceptionCode = 2002;
        return;
    }
    // A range never holds containers of another document.
    if (node->document() != m_document) {
        exceptionCode = 4;
        return;
    }
    // The ends need no comparison here: they share one container, and 0 cannot exceed its length.
    setStartContainer(node);
    m_startOffset = 0;
    setEndContainer(node);
    m_endOffset = nodeLength(node);
}

// Returns -1, 0 or 1 as point A lies before, at or after point B. It handles one shared container,
// then either container enclosing the other, then separate branches below the deepest common
// ancestor.
short RangeImpl::comparePoints(NodeImpl* containerA, long offsetA, NodeImpl* containerB, long offsetB)
{
    if (containerA == containerB)
        return offsetA == offsetB ? 0 : (offsetA < offsetB ? -1 : 1);
    if (containerA->isAncestorOf(containerB)) {
        NodeImpl* child = childHolding(containerA, containerB);
        // Suppose B sits inside child 1 of A's container. Offset 1 lies before that child, so the
        // test fails and the result is -1; offset 2 lies after it and gives 1.
        return child->nodeIndex() < offsetA ? 1 : -1;
    }
    if (containerB->isAncestorOf(containerA)) {
        NodeImpl* child = childHolding(containerB, containerA);
        return child->nodeIndex() < offsetB ? -1 : 1;
    }
    // Neither container encloses the other here, so the offsets no longer matter: the order is
    // that of the two children of common that hold them.
    for (NodeImpl* common = containerA->parentNode(); common; common = common->parentNode()) {
        if (!common->isAncestorOf(containerB))
            continue;
        NodeImpl* childA = childHolding(common, containerA);
        NodeImpl* childB = childHolding(common, containerB);
        if (childA == childB)
            return 0;
        // Scanning forward from A's branch meets B's branch only when A comes first.
        for (NodeImpl* n = childA->nextSibling(); n; n = n->nextSibling()) {
            if (n == childB)
                return -1;
        }
        return 1;
    }
    // Without a common ancestor the points have no real order and -1 is just a fixed answer, which
    // is why setStart, setEnd and compareBoundaryPoints compare the roots beforehand.
    return -1;
}

short RangeImpl::compareBoundaryPoints(int how, const RangeImpl* source, int& exceptionCode) const
{
    RANGE_CHECK_DETACHED(0)
    if (!source) {
        exceptionCode = 8;
        return 0;
    }
    // Called for its check as well as its result: it fails when this range's own ends lie in
    // separate trees.
    NodeImpl* thisCommon = commonAncestorContainer(exceptionCode);
    if (exceptionCode)
        return 0;
    if (source->isDetached()) {
        exceptionCode = 11;
        return 0;
    }
    NodeImpl* sourceCommon = source->commonAncestorContainer(exceptionCode);
    if (exceptionCode)
        return 0;
    if (thisCommon->document() != sourceCommon->document() || topOf(thisCommon) != topOf(sourceCommon)) {
        exceptionCode = 4;
        return 0;
    }
    // In each name the first half picks the source's point and the second half this range's, so
    // StartToEnd compares this range's end with the source's start. The result places this range's
    // point relative to the source's.
    switch (how) {
    case StartToStart:
        return comparePoints(m_startContainer, m_startOffset, source->m_startContainer, source->m_startOffset);
    case StartToEnd:
        return comparePoints(m_endContainer, m_endOffset, source->m_startContainer, source->m_startOffset);
    case EndToEnd:
        return comparePoints(m_endContainer, m_endOffset, source->m_endContainer, source->m_endOffset);
    case EndToStart:
        return comparePoints(m_startContainer, m_startOffset, source->m_endContainer, source->m_endOffset);
    default:
        exceptionCode = 12;
        return 0;
    }
}

// Walks the tree in document order from the start and joins the text and CDATA it meets, cutting
// the first and last node at the offsets. Comments add nothing.
DOMString RangeImpl::toString(int& exceptionCode) const
{
    RANGE_CHECK_DETACHED(DOMString())
    QString text = QLatin1String("");
    if (m_startContainer == m_endContainer && m_startOffset >= m_endOffset)
        return DOMString(text);
    NodeImpl* n = m_startContainer;
    if (n->firstChild()) {
        // Past the last child the walk starts after the container's subtree.
        NodeImpl* child = n->childNode(static_cast<unsigned long>(m_startOffset));
        // No child at the offset means the start lies after the last child. Descending to the
        // deepest last node before stepping on makes the walk leave the subtree instead of
        // entering the last child.
        if (!child) {
            NodeImpl* last = n->lastChild();
            while (last->lastChild())
                last = last->lastChild();
            child = last->traverseNextNode();
            if (!child)
                return DOMString(text);
        }
        n = child;
    }
    // The first node may already be past the end: a start after the last child of p and an end
    // right after p in its parent have nothing between them.
    if (n->parentNode() == m_endContainer && n->nodeIndex() >= m_endOffset)
        return DOMString(text);
    while (n) {
        // Nothing of the end container is covered at offset 0. Without this stop an empty element
        // as end container would be left through its next sibling, beyond the end.
        if (n == m_endContainer && m_endOffset == 0)
            break;
        if (isTextOrCDATA(n)) {
            QString data = n->nodeValue().string();
            // The tail is cut before the head because both offsets count from the original
            // beginning: "abcdef" with 2 and 4 becomes "abcd", then "cd".
            if (n == m_endContainer)
                data.truncate(int(m_endOffset));
            if (n == m_startContainer)
                data.remove(0, int(m_startOffset));
            text += data;
            if (n == m_endContainer)
                break;
        }
        NodeImpl* next = n->firstChild();
        if (!next) {
            next = n->nextSibling();
            NodeImpl* climb = n;
            while (!next) {
                climb = climb->parentNode();
                // Climbing back to the end container means its covered children are used up;
                // running out of parents means the tree is.
                if (!climb || climb == m_endContainer)
                    return DOMString(text);
                next = climb->nextSibling();
            }
        }
        // An end at offset 2 stops the walk before the end container's third child. Testing direct
        // children is enough, since deeper nodes are reached through them.
        if (next->parentNode() == m_endContainer && next->nodeIndex() >= m_endOffset)
            break;
        n = next;
    }
    return DOMString(text);
}

RangeImpl* RangeImpl::cloneRange(int& exceptionCode) const
{
    RANGE_CHECK_DETACHED(nullptr)
    return new RangeImpl(m_document, m_startContainer, m_startOffset, m_endContainer, m_endOffset);
}

// The document's reference stays until destruction. A second call fails in the check, so the
// containers are released once.
void RangeImpl::detach(int& exceptionCode)
{
    RANGE_CHECK_DETACHED()
    m_startContainer->deref();
    m_endContainer->deref();
    m_startContainer = nullptr;
    m_endContainer = nullptr;
    m_detached = true;
}

// Looks at the nodes from the start point up to, but not including, the node at the end point. It
// runs before the first change, so a refusal leaves the tree as it was.
void RangeImpl::checkContentsRemovable(int& exceptionCode) const
{
    NodeImpl* first = pointNode(m_startContainer, m_startOffset);
    NodeImpl* pastEnd = pointNode(m_endContainer, m_endOffset);
    bool found = false;
    for (NodeImpl* n = first; n && n != pastEnd; n = n->traverseNextNode()) {
        found = true;
        if (n->isReadOnly()) {
            exceptionCode = 7;
            return;
        }
        if (n->nodeType() == NodeImpl::DOCUMENT_TYPE_NODE) {
            exceptionCode = 3;
            return;
        }
    }
    // An empty walk, as when both ends are in one text node, has tested nothing; the containers
    // and their ancestors decide instead.
    if (!found && (chainReadOnly(m_startContainer) || chainReadOnly(m_endContainer)))
        exceptionCode = 7;
}

void RangeImpl::deleteContents(int& exceptionCode)
{
    RANGE_CHECK_DETACHED()
    checkContentsRemovable(exceptionCode);
    if (exceptionCode)
        return;
    transferContents(Delete, exceptionCode);
}

DocumentFragmentImpl* RangeImpl::extractContents(int& exceptionCode)
{
    RANGE_CHECK_DETACHED(nullptr)
    checkContentsRemovable(exceptionCode);
    if (exceptionCode)
        return nullptr;
    return transferContents(Extract, exceptionCode);
}

// Copying takes nothing out of the source tree, so there is no removability check.
DocumentFragmentImpl* RangeImpl::cloneContents(int& exceptionCode)
{
    RANGE_CHECK_DETACHED(nullptr)
    return transferContents(Clone, exceptionCode);
}

// Splits the work at the common root into a partly covered left branch, whole nodes in the middle
// and a partly covered right branch. Take a div holding p with "ab", an img and q with "cd", and a
// range from offset 1 in "ab" to offset 1 in "cd". Clone returns p with "b", the img and q with
// "c". Extract returns the same and leaves p with "a" and q with "d", with the range collapsed to
// offset 1 of the div. Delete returns null.
DocumentFragmentImpl* RangeImpl::transferContents(int action, int& exceptionCode)
{
    const bool copying = action != Delete;
    const bool removing = action != Clone;
    if (m_detached) {
        exceptionCode = 11;
        return copying ? new DocumentFragmentImpl(m_document) : nullptr;
    }
    // A collapsed range still yields a fragment, an empty one, when copying. surroundContents
    // depends on that, because it gives up on null.
    if (exceptionCode || (m_startContainer == m_endContainer && m_startOffset == m_endOffset))
        return copying ? new DocumentFragmentImpl(m_document) : nullptr;

    NodeImpl* commonRoot = nullptr;
    for (NodeImpl* n = m_startContainer; n && !commonRoot; n = n->parentNode()) {
        if (n == m_endContainer || n->isAncestorOf(m_endContainer))
            commonRoot = n;
    }
    if (!commonRoot) {
        exceptionCode = 4;
        return nullptr;
    }
    // Null means the container is the common root itself, so on that side whole children are
    // chosen by offset and no branch is split.
    NodeImpl* partialStart = m_startContainer == commonRoot ? nullptr : childHolding(commonRoot, m_startContainer);
    NodeImpl* partialEnd = m_endContainer == commonRoot ? nullptr : childHolding(commonRoot, m_endContainer);
    // Both may go while the tree changes; keep them until the range is collapsed.
    NodeImpl* keepAlive[2] = {partialStart, partialEnd};
    for (NodeImpl* n : keepAlive) {
        if (n)
            n->ref();
    }
    // As a destructor this runs on each return below, so the two holds cannot outlive the call.
    struct Release {
        NodeImpl** nodes;
        ~Release()
        {
            for (int i = 0; i < 2; ++i) {
                if (nodes[i])
                    nodes[i]->deref();
            }
        }
    } release {keepAlive};

    DocumentFragmentImpl* fragment = copying ? new DocumentFragmentImpl(m_document) : nullptr;
    // Held while it fills (an insertion releases its parent's protecting reference), then
    // handed back with count 0.
    if (fragment)
        fragment->ref();
    // Lowers the count without freeing the fragment, on the early return too. The caller takes the
    // first lasting reference, as surroundContents does.
    struct Handback {
        DocumentFragmentImpl* fragment;
        ~Handback()
        {
            if (fragment)
                fragment->derefWithoutDeleting();
        }
    } handback {fragment};
    // collapse reports here, which keeps its result apart from the errors gathered in
    // exceptionCode.
    int code = 0;

    // Moves, copies or removes child into target before `before`.
    auto transfer = [&](NodeImpl* child, NodeImpl* target, NodeImpl* before) {
        if (action == Extract) {
            adopt(target, child, before, exceptionCode);
        } else if (action == Clone) {
            NodeImpl* copy = child->cloneNode(true);
            adopt(target, copy, before, exceptionCode);
            // Releases the clone's own reference; from here on the target's tree is what keeps the
            // copy.
            copy->deref();
        } else {
            int removeCode = 0;
            child->parentNode()->removeChild(child, removeCode);
            if (removeCode)
                exceptionCode = removeCode;
        }
    };

    if (m_startContainer == m_endContainer) {
        if (isCharacterData(m_startContainer)) {
            if (copying) {
                NodeImpl* copy = m_startContainer->cloneNode(true);
                // The tail goes first so that the start offset still fits: "abcdef" with 2 and 4
                // loses "ef", then "ab", and keeps "cd". The source is cut only after it has been
                // copied, and there "abef" remains.
                deleteCharacters(copy, m_endOffset, nodeLength(copy) - m_endOffset, exceptionCode);
                deleteCharacters(copy, 0, m_startOffset, exceptionCode);
                adopt(fragment, copy, nullptr, exceptionCode);
                copy->deref();
            }
            if (removing)
                deleteCharacters(m_startContainer, m_startOffset, m_endOffset - m_startOffset, exceptionCode);
        } else if (m_startContainer->nodeType() != NodeImpl::PROCESSING_INSTRUCTION_NODE) {
            NodeImpl* child = m_startContainer->childNode(static_cast<unsigned long>(m_startOffset));
            // Here i only counts: offsets 1 to 3 take children 1 and 2. The next sibling is read
            // before the transfer, which may take child out of this list.
            for (long i = m_startOffset; child && i < m_endOffset; ++i) {
                NodeImpl* next = child->nextSibling();
                transfer(child, fragment, nullptr);
                child = next;
            }
        }
        if (removing)
            collapse(true, code);
        return fragment;
    }

    NodeImpl* leftPart = nullptr;
    // leftPart grows from the inside out: first the covered rest of the start container, then one
    // shallow copy of each ancestor up to partialStart. When deleting it stays null, and transfer
    // ignores its target.
    if (partialStart) {
        if (isCharacterData(m_startContainer)) {
            if (copying) {
                leftPart = m_startContainer->cloneNode(true);
                deleteCharacters(leftPart, 0, m_startOffset, exceptionCode);
            }
            if (removing)
                deleteCharacters(
                    m_startContainer, m_startOffset, nodeLength(m_startContainer) - m_startOffset, exceptionCode);
        } else if (m_startContainer->nodeType() != NodeImpl::PROCESSING_INSTRUCTION_NODE) {
            if (copying)
                leftPart = m_startContainer->cloneNode(false);
            NodeImpl* child = m_startContainer->childNode(static_cast<unsigned long>(m_startOffset));
            while (child) {
                NodeImpl* next = child->nextSibling();
                transfer(child, leftPart, nullptr);
                child = next;
            }
        }
        // Each round wraps what has been gathered in a copy of the parent, then adds the siblings
        // after n, all of which lie inside the range. It stops at partialStart, whose own
        // following siblings are handled as the middle.
        for (NodeImpl* n = m_startContainer; n != partialStart; n = n->parentNode()) {
            NodeImpl* parent = n->parentNode();
            if (copying) {
                NodeImpl* wrapper = parent->cloneNode(false);
                if (leftPart) {
                    adopt(wrapper, leftPart, nullptr, exceptionCode);
                    leftPart->deref();
                }
                leftPart = wrapper;
            }
            NodeImpl* sibling = n->nextSibling();
            while (sibling) {
                NodeImpl* next = sibling->nextSibling();
                transfer(sibling, leftPart, nullptr);
                sibling = next;
            }
        }
    }

    NodeImpl* rightPart = nullptr;
    // The right branch mirrors the left: it keeps what lies before the end point, from the end
    // container up to partialEnd.
    if (partialEnd) {
        if (isCharacterData(m_endContainer)) {
            if (copying) {
                rightPart = m_endContainer->cloneNode(true);
                deleteCharacters(rightPart, m_endOffset, nodeLength(rightPart) - m_endOffset, exceptionCode);
            }
            if (removing)
                deleteCharacters(m_endContainer, 0, m_endOffset, exceptionCode);
        } else if (m_endContainer->nodeType() != NodeImpl::PROCESSING_INSTRUCTION_NODE) {
            if (copying)
                rightPart = m_endContainer->cloneNode(false);
            // The last covered child has index m_endOffset - 1. The walk goes backwards and puts
            // each node at the front, so for children x and y, y goes in first and x before it,
            // which keeps their order.
            NodeImpl* child = m_endContainer->childNode(static_cast<unsigned long>(m_endOffset - 1));
            if (!child && m_endOffset > 0)
                child = m_endContainer->lastChild();
            while (child) {
                NodeImpl* previous = child->previousSibling();
                transfer(child, rightPart, rightPart ? rightPart->firstChild() : nullptr);
                child = previous;
            }
        }
        for (NodeImpl* n = m_endContainer; n != partialEnd; n = n->parentNode()) {
            NodeImpl* parent = n->parentNode();
            if (copying) {
                NodeImpl* wrapper = parent->cloneNode(false);
                // The inner part goes into the empty wrapper first; the siblings before n are then
                // inserted ahead of it.
                if (rightPart) {
                    adopt(wrapper, rightPart, nullptr, exceptionCode);
                    rightPart->deref();
                }
                rightPart = wrapper;
            }
            NodeImpl* sibling = n->previousSibling();
            while (sibling) {
                NodeImpl* previous = sibling->previousSibling();
                transfer(sibling, rightPart, rightPart ? rightPart->firstChild() : nullptr);
                sibling = previous;
            }
        }
    }

    // The side passes work inside partialStart and partialEnd, not on the common root's own child
    // list, so both offsets can still be used as indexes here.
    NodeImpl* middle
        = partialStart ? partialStart->nextSibling() : commonRoot->childNode(static_cast<unsigned long>(m_startOffset));
    // The stop is kept as a node, because indexes shift once middle nodes are taken out. Null lets
    // the loop run to the last child.
    NodeImpl* stop = partialEnd ? partialEnd : commonRoot->childNode(static_cast<unsigned long>(m_endOffset));
    // Appending the left part, then the middle nodes, then the right part gives the fragment
    // document order.
    if (copying && leftPart) {
        adopt(fragment, leftPart, nullptr, exceptionCode);
        leftPart->deref();
    }
    while (middle && middle != stop) {
        NodeImpl* next = middle->nextSibling();
        transfer(middle, fragment, nullptr);
        middle = next;
    }
    if (copying && rightPart) {
        adopt(fragment, rightPart, nullptr, exceptionCode);
        rightPart->deref();
    }

    if (removing) {
        if (!partialStart && !partialEnd) {
            collapse(true, code);
        } else if (partialStart) {
            // The gap lies just after the branch that was cut at its end: with partialStart as
            // child 0 the range collapses to offset 1.
            setStartContainer(partialStart->parentNode());
            m_startOffset = partialStart->nodeIndex() + 1;
            collapse(true, code);
        } else {
            // Here the start was in the common root, so the gap lies just before partialEnd. Its
            // index is read after the middle has gone: with a start offset of 1 and partialEnd
            // once child 3, removing children 1 and 2 gives offset 1 again.
            setStartContainer(partialEnd->parentNode());
            m_startOffset = partialEnd->nodeIndex();
            collapse(true, code);
        }
    }
    return fragment;
}

// Puts node at the start point, splitting the text there if necessary, and adjusts the end when
// both ends share a container so that the range covers what was inserted. All type and ancestry
// checks come before the first change.
void RangeImpl::insertNode(NodeImpl* node, int& exceptionCode)
{
    RANGE_CHECK_DETACHED()
    if (!node) {
        exceptionCode = 8;
        return;
    }
    if (chainReadOnly(m_startContainer) || chainReadOnly(m_endContainer)) {
        exceptionCode = 7;
        return;
    }
    if (node->document() != m_startContainer->document()) {
        exceptionCode = 4;
        return;
    }
    const bool startIsText = m_startContainer->nodeType() == NodeImpl::TEXT_NODE;
    if (startIsText && !m_startContainer->parentNode()) {
        exceptionCode = 3;
        return;
    }
    // A text node cannot take children, so the node will go beside it and the parent's rules
    // apply.
    NodeImpl* insertionParent = startIsText ? m_startContainer->parentNode() : m_startContainer;
    if (node->nodeType() == NodeImpl::DOCUMENT_FRAGMENT_NODE) {
        // Inserting a fragment inserts its children in its place, so each child has to be allowed
        // rather than the fragment.
        for (NodeImpl* child = node->firstChild(); child; child = child->nextSibling()) {
            if (!insertionParent->childTypeAllowed(child->nodeType())) {
                exceptionCode = 3;
                return;
            }
        }
    } else if (!insertionParent->childTypeAllowed(node->nodeType())) {
        exceptionCode = 3;
        return;
    }
    // Inserting a node into itself or into its own descendant would make a cycle.
    if (node == m_startContainer || node->isAncestorOf(m_startContainer)) {
        exceptionCode = 3;
        return;
    }
    switch (node->nodeType()) {
    case NodeImpl::ATTRIBUTE_NODE:
    case NodeImpl::ENTITY_NODE:
    case NodeImpl::NOTATION_NODE:
    case NodeImpl::DOCUMENT_NODE:
        exceptionCode = 2002;
        return;
    default:
        break;
    }

    if (isTextOrCDATA(m_startContainer)) {
        TextImpl* text = dynamic_cast<TextImpl*>(m_startContainer);
        if (!text) {
            exceptionCode = 3;
            return;
        }
        TextImpl* secondHalf = text->splitText(quint64(m_startOffset), exceptionCode);
        if (exceptionCode)
            return;
        // The end moves to the second half with its offset recounted: for "hello" with 2 and 4,
        // the split leaves "he" and "llo", and the end becomes offset 2 in "llo".
        if (m_endContainer == m_startContainer) {
            setEndContainer(secondHalf);
            m_endOffset -= m_startOffset;
        }
        m_startContainer->parentNode()->insertBefore(node, secondHalf, exceptionCode);
        return;
    }
    // Counted before the insertion, which empties a fragment. An empty range at offset 1 that
    // receives a fragment of 3 children then ends at 4.
    const long inserted = node->nodeType() == NodeImpl::DOCUMENT_FRAGMENT_NODE ? long(node->childNodeCount()) : 1;
    m_startContainer->insertBefore(
        node, m_startContainer->childNode(static_cast<unsigned long>(m_startOffset)), exceptionCode);
    if (!exceptionCode && m_startContainer == m_endContainer)
        m_endOffset += inserted;
}

// Extracts the contents, inserts newParent at the gap, moves the contents into it and finally
// selects it. The checks on types, ownership and partial selection come before newParent is
// emptied, so those refusals change nothing.
void RangeImpl::surroundContents(NodeImpl* newParent, int& exceptionCode)
{
    RANGE_CHECK_DETACHED()
    if (!newParent) {
        exceptionCode = 8;
        return;
    }
    switch (newParent->nodeType()) {
    case NodeImpl::ATTRIBUTE_NODE:
    case NodeImpl::ENTITY_NODE:
    case NodeImpl::NOTATION_NODE:
    case NodeImpl::DOCUMENT_TYPE_NODE:
    case NodeImpl::DOCUMENT_NODE:
    case NodeImpl::DOCUMENT_FRAGMENT_NODE:
        exceptionCode = 2002;
        return;
    default:
        break;
    }
    if (chainReadOnly(m_startContainer) || chainReadOnly(m_endContainer)) {
        exceptionCode = 7;
        return;
    }
    if (newParent->document() != m_startContainer->document()) {
        exceptionCode = 4;
        return;
    }
    // For a container measured in characters the new element goes beside it, so the parent has to
    // allow the type.
    NodeImpl* insertionParent
        = m_startContainer->offsetInCharacters() ? m_startContainer->parentNode() : m_startContainer;
    if (!insertionParent || !insertionParent->childTypeAllowed(newParent->nodeType())) {
        exceptionCode = 3;
        return;
    }
    if (newParent == m_startContainer || newParent->isAncestorOf(m_startContainer)) {
        exceptionCode = 3;
        return;
    }
    // Only a range that partly selects a node other than text is refused: a boundary inside
    // an element's child list is fine as long as both ends share that element's side.
    NodeImpl* common = commonAncestorContainer(exceptionCode);
    if (exceptionCode)
        return;
    // Climbs from a container up to, but not including, the common ancestor. A start in text
    // inside b with an end in text after b finds b on the way and is refused, while a container
    // that is the common ancestor passes at once.
    auto partlySelectsNonText = [common](NodeImpl* container) {
        for (NodeImpl* n = container; n && n != common; n = n->parentNode()) {
            if (!isTextOrCDATA(n))
                return true;
        }
        return false;
    };
    if (partlySelectsNonText(m_startContainer) || partlySelectsNonText(m_endContainer)) {
        exceptionCode = 2001;
        return;
    }
    // Old children would otherwise end up mixed with the surrounded contents. A failure after this
    // point does not put them back.
    while (NodeImpl* child = newParent->firstChild()) {
        newParent->removeChild(child, exceptionCode);
        if (exceptionCode)
            return;
    }
    checkContentsRemovable(exceptionCode);
    if (exceptionCode)
        return;
    DocumentFragmentImpl* fragment = extractContents(exceptionCode);
    if (!fragment)
        return;
    // The fragment arrives without a lasting reference, so one is held across the two insertions
    // and dropped afterwards. A fragment can come back together with an error, which is why
    // exceptionCode is tested again before each step.
    fragment->ref();
    if (!exceptionCode)
        insertNode(newParent, exceptionCode);
    if (!exceptionCode)
        newParent->appendChild(fragment, exceptionCode);
    fragment->deref();
    // The range was left around the gap; this sets it to cover exactly newParent, for example
    // offsets 2 to 3 when it became child 2.
    if (!exceptionCode)
        selectNode(newParent, exceptionCode);
}

} // namespace DOM
