// The read-only tree queries of the node base: traversal, text content, document position,
// namespace lookup, the live element lists, and what editing and scrolling ask of the rendering.
#include "core/attr_impl.h"
#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/document_type_impl.h"
#include "core/element_impl.h"
#include "core/name_id_table.h"
#include "core/named_attr_map_impl.h"
#include "editing/position.h"
#include "editing/selection.h"
#include "core/node_base_impl.h"
#include "core/node_impl.h"
#include "core/node_list_impl.h"
#include "core/qualified_name.h"
#include "part/orvel_part.h"
#include "rendering/render_object.h"

#include <QVector>

namespace DOM {

// Answers questions about a node by following the links of the DOM tree or the renderers attached
// to it, and also replaces text content and merges adjacent text nodes. The leaf searches are
// built by repeating single steps in document order. Document position compares chains of
// containers read from the root down, while namespace lookup climbs from one element to the next.
// The selection and corner queries work through the renderer and return false when there is none.
// The list getters only construct list objects, which do their own matching and caching.
NodeImpl* NodeImpl::traversePreviousNode() const
{
    if (NodeImpl* n = previousSibling()) {
        // The node just before this one in document order is the deepest last descendant of the
        // previous sibling. If A holds B and C and is followed by D, stepping back from D gives C,
        // then B, then A.
        while (n->lastChild())
            n = n->lastChild();
        return n;
    }
    return parentNode();
}

NodeImpl* NodeImpl::nextLeafNode() const
{
    NodeImpl* n = traverseNextNode();
    // Only a node without children ends the loop. When the traversal runs out the result is null,
    // so callers have to test it.
    while (n && n->firstChild())
        n = n->traverseNextNode();
    return n;
}

NodeImpl* NodeImpl::previousLeafNode() const
{
    NodeImpl* n = traversePreviousNode();
    // Stepping backwards also passes through ancestors, which come after their first child in this
    // direction. They have children, so this test skips them.
    while (n && n->firstChild())
        n = n->traversePreviousNode();
    return n;
}

namespace {

// In caret mode every leaf qualifies, editable or not. Without a document or a part, editability
// alone decides.
bool leafIsUsable(const NodeImpl* leaf)
{
    OrvelPart* part = leaf->document() ? leaf->document()->part() : nullptr;
    return (part && part->isCaretMode()) || leaf->isContentEditable();
}

} // namespace

NodeImpl* NodeImpl::nextEditableLeafNode() const
{
    NodeImpl* n = nextLeafNode();
    while (n && !leafIsUsable(n))
        n = n->nextLeafNode();
    return n;
}

NodeImpl* NodeImpl::previousEditableLeafNode() const
{
    NodeImpl* n = previousLeafNode();
    while (n && !leafIsUsable(n))
        n = n->previousLeafNode();
    return n;
}

bool NodeImpl::isSelfOrDescendantOf(const NodeImpl* node) const
{
    // The climb starts at this node, so a node counts as inside itself. A null argument never
    // matches and gives false.
    for (const NodeImpl* n = this; n; n = n->parentNode()) {
        if (n == node)
            return true;
    }
    return false;
}

// Counts the preceding siblings, so a first child has index 0. Nothing is stored, and each call
// costs time in proportion to the position.
int NodeImpl::nodeIndex() const
{
    int index = 0;
    for (NodeImpl* n = previousSibling(); n; n = n->previousSibling())
        ++index;
    return index;
}

DocumentImpl* NodeImpl::ownerDocument() const
{
    return isDocumentNode() ? nullptr : document();
}

DOMString NodeImpl::textContent() const
{
    switch (nodeType()) {
    case ELEMENT_NODE:
    case ATTRIBUTE_NODE:
    case ENTITY_REFERENCE_NODE:
    case ENTITY_NODE:
    case DOCUMENT_FRAGMENT_NODE: {
        QString text;
        for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
            const unsigned short type = child->nodeType();
            // Comments and processing instructions add nothing to their container's text, although
            // asked directly they return their own value. An element holding text "ab", a comment
            // and text "cd" yields "abcd".
            if (type != COMMENT_NODE && type != PROCESSING_INSTRUCTION_NODE)
                text += child->textContent().string();
        }
        return DOMString(text.isNull() ? QString(QLatin1String("")) : text);
    }
    case TEXT_NODE:
    case CDATA_SECTION_NODE:
    case PROCESSING_INSTRUCTION_NODE:
    case COMMENT_NODE:
        return nodeValue();
    default:
        return DOMString();
    }
}

void NodeImpl::setTextContent(const DOMString& text, int& exceptionCode)
{
    // Tested before anything is removed, so a read-only node keeps its children. Code 7 is the
    // DOM's NO_MODIFICATION_ALLOWED_ERR.
    if (isReadOnly()) {
        exceptionCode = 7;
        return;
    }
    switch (nodeType()) {
    case ELEMENT_NODE:
    case ATTRIBUTE_NODE:
    case ENTITY_REFERENCE_NODE:
    case ENTITY_NODE:
    case DOCUMENT_FRAGMENT_NODE: {
        if (NodeBaseImpl* container = dynamic_cast<NodeBaseImpl*>(this))
            container->removeChildren();
        // The old children are already gone at this point, so empty text leaves the container
        // childless instead of giving it an empty text node.
        if (text.isEmpty())
            return;
        appendChild(new TextImpl(document(), text), exceptionCode);
        return;
    }
    case TEXT_NODE:
    case CDATA_SECTION_NODE:
    case PROCESSING_INSTRUCTION_NODE:
    case COMMENT_NODE:
        setNodeValue(text, exceptionCode);
        return;
    default:
        return;
    }
}

// Merges each run of adjacent text nodes into the first node of the run and recurses into the
// other children. CDATA sections have a node type of their own and are not merged.
void NodeImpl::normalize()
{
    int exceptionCode = 0;
    NodeImpl* child = firstChild();
    while (child) {
        NodeImpl* next = child->nextSibling();
        CharacterDataImpl* text = child->nodeType() == TEXT_NODE ? dynamic_cast<CharacterDataImpl*>(child) : nullptr;
        if (text && next && next->nodeType() == TEXT_NODE) {
            text->appendData(next->nodeValue(), exceptionCode);
            // The data is copied before its source is removed, and an error in between ends the
            // work, so a failed append does not lose the second node's text.
            if (exceptionCode)
                return;
            removeChild(next, exceptionCode);
            if (exceptionCode)
                return;
            // The same child goes round again with a freshly read sibling. Texts "a", "b", "c"
            // become "ab", "c" and then "abc" before the loop moves on.
            continue;
        }
        child->normalize();
        child = next;
    }
}

namespace {

// The node's container for document-position purposes.
NodeImpl* positionContainer(const NodeImpl* node)
{
    if (NodeImpl* parent = node->parentNode())
        return parent;
    // Nodes without a parent may still belong somewhere: entities and notations to the document
    // type, attributes to their owner element. Without these links they would look disconnected
    // from their document.
    switch (node->nodeType()) {
    case NodeImpl::ENTITY_NODE:
    case NodeImpl::NOTATION_NODE: {
        NodeImpl* doctype = node->document()->doctype();
        return doctype != node ? doctype : nullptr;
    }
    case NodeImpl::ATTRIBUTE_NODE:
        return static_cast<const AttrImpl*>(node)->ownerElement();
    default:
        return nullptr;
    }
}

QVector<const NodeImpl*> containerChain(const NodeImpl* node)
{
    QVector<const NodeImpl*> chain;
    // Prepending puts the outermost container first and the node itself last, so two chains can be
    // compared from index 0. The chain always holds at least the node.
    for (const NodeImpl* n = node; n; n = positionContainer(n))
        chain.prepend(n);
    return chain;
}

} // namespace

// The result describes other as seen from this node, as a sum of the DOM's bits: 1 disconnected, 2
// preceding, 4 following, 8 contains, 16 contained by, 32 implementation specific. So 20 is 16 + 4
// for a descendant and 10 is 8 + 2 for an ancestor.
quint16 NodeImpl::compareDocumentPosition(const NodeImpl* other) const
{
    if (other == this)
        return 0;
    const QVector<const NodeImpl*> a = containerChain(this);
    const QVector<const NodeImpl*> b = containerChain(other);
    // Different outermost containers mean separate trees, where no real order exists. Comparing
    // addresses keeps the answer consistent: swapping the two nodes swaps 35 and 37.
    if (a.first() != b.first())
        return quintptr(other) < quintptr(this) ? 35 : 37;
    int common = 0;
    // Stops at the last shared entry. For chains root, x, p and root, x, q it ends with common at
    // 1, the index of x.
    while (common + 1 < a.size() && common + 1 < b.size() && a[common + 1] == b[common + 1])
        ++common;
    const NodeImpl* c = a[common];
    if (c == this)
        return 20;
    if (c == other)
        return 10;
    // Neither node is the common container here, so both chains continue past it and index common
    // + 1 is valid in each.
    const NodeImpl* childA = a[common + 1];
    const NodeImpl* childB = b[common + 1];
    const bool aIsChild = childA->parentNode() != nullptr;
    const bool bIsChild = childB->parentNode() != nullptr;
    if (aIsChild || bIsChild) {
        // An entry without a parent, such as an attribute, is ordered before the real children of
        // the same container.
        if (aIsChild != bIsChild)
            return aIsChild ? 2 : 4;
        // Searching forward from one side is enough: if childB is not among the later siblings, it
        // must be an earlier one.
        for (const NodeImpl* n = childA->nextSibling(); n; n = n->nextSibling()) {
            if (n == childB)
                return 4;
        }
        return 2;
    }
    if (childA->nodeType() != childB->nodeType())
        return childA->nodeType() < childB->nodeType() ? 4 : 2;
    if (childA->nodeType() == ATTRIBUTE_NODE && c->isElementNode()) {
        const ElementImpl* element = static_cast<const ElementImpl*>(c);
        element->synchronizeStyleAttribute();
        NamedAttrMapImpl* map = element->attributes(false);
        // Attributes of one element are ordered by their place in its map, and whichever is met
        // first comes first. Bit 32 is added because that order is not fixed by the document.
        for (unsigned i = 0; map && i < map->length(); ++i) {
            NodeImpl* attr = map->item(i);
            if (attr == childA)
                return 36;
            if (attr == childB)
                return 34;
        }
    }
    return quintptr(other) < quintptr(this) ? 34 : 36;
}

DOMString NodeImpl::lookupNamespaceURI(const DOMString& prefix) const
{
    if (prefix == DOMString("xmlns"))
        return DOMString(XMLNS_NAMESPACE);
    if (prefix == DOMString("xml"))
        return DOMString(XML_NAMESPACE);
    switch (nodeType()) {
    case ELEMENT_NODE: {
        const ElementImpl* element = static_cast<const ElementImpl*>(this);
        const DOMString ns = namespaceURI();
        if (!ns.isNull() && this->prefix() == prefix)
            return ns;
        element->synchronizeStyleAttribute();
        if (hasAttributes()) {
            // Prefix "svg" is looked up as attribute "xmlns:svg", an empty prefix as plain
            // "xmlns". If neither the element's own name nor its attributes answer, the switch is
            // left and the search goes on with the ancestors.
            if (!prefix.isEmpty()) {
                const DOMString value = element->getAttribute(DOMString(QStringLiteral("xmlns:") + prefix.string()));
                if (!value.isNull())
                    return value;
            } else {
                const DOMString value = element->getAttribute(DOMString("xmlns"));
                if (!value.isEmpty())
                    return value;
            }
        }
        break;
    }
    case ATTRIBUTE_NODE: {
        // An attribute is resolved through the element that carries it; without an owner there is
        // no scope, and the result is a null string.
        const ElementImpl* owner = static_cast<const AttrImpl*>(this)->ownerElement();
        return owner ? owner->lookupNamespaceURI(prefix) : DOMString();
    }
    case ENTITY_NODE:
    case NOTATION_NODE:
    case DOCUMENT_TYPE_NODE:
    case DOCUMENT_FRAGMENT_NODE:
        return DOMString();
    case DOCUMENT_NODE: {
        NodeImpl* root = static_cast<const DocumentImpl*>(this)->documentElement();
        return root ? root->lookupNamespaceURI(prefix) : DOMString();
    }
    default:
        break;
    }
    for (NodeImpl* n = parentNode(); n; n = n->parentNode()) {
        // Parents that are not elements are skipped. The nearest element ancestor takes over the
        // whole lookup and continues upwards itself if it has to.
        if (n->nodeType() == ELEMENT_NODE)
            return n->lookupNamespaceURI(prefix);
    }
    return DOMString();
}

namespace {

constexpr quint32 bodyElementId = 14;

bool isBlockFlow(const NodeImpl* node)
{
    return node->renderer() && node->renderer()->isBlockFlowObject();
}

} // namespace

NodeImpl* NodeImpl::enclosingBlockFlowElement() const
{
    if (isBlockFlow(this))
        return const_cast<NodeImpl*>(this);
    for (NodeImpl* n = parentNode(); n; n = n->parentNode()) {
        // The body id is accepted even when that element has no block flow renderer, which keeps
        // the search from climbing past it.
        if (isBlockFlow(n) || n->id() == bodyElementId)
            return n;
    }
    return nullptr;
}

NodeImpl* NodeImpl::rootEditableElement() const
{
    if (!isContentEditable())
        return nullptr;
    NodeImpl* result = isBlockFlow(this) ? const_cast<NodeImpl*>(this) : nullptr;
    // The result is overwritten on the way up, so the outermost block flow in the unbroken run of
    // editable ancestors wins. An ancestor that is not editable ends the climb, and the body
    // element is returned at once.
    for (NodeImpl* n = parentNode(); n && n->isContentEditable(); n = n->parentNode()) {
        if (n->id() == bodyElementId)
            return n;
        if (isBlockFlow(n))
            result = n;
    }
    return result;
}

bool NodeImpl::inSameContainingBlockFlowElement(const NodeImpl* other) const
{
    return other && enclosingBlockFlowElement() == other->enclosingBlockFlowElement();
}

Position NodeImpl::positionForCoordinates(int x, int y) const
{
    return renderer() ? renderer()->positionAtPoint(x, y) : Position();
}

bool NodeImpl::isPointInsideSelection(int x, int y, const Selection& selection) const
{
    if (selection.state() < Selection::Range || !renderer())
        return false;
    const Position position = renderer()->positionAtPoint(x, y);
    NodeImpl* target = position.node();
    if (!target)
        return false;
    const Position& start = selection.start();
    const Position& end = selection.end();
    // Visits the selected nodes in document order until the one under the point turns up. Passing
    // the end node first means the point lies outside.
    for (NodeImpl* n = start.node(); n; n = n->traverseNextNode()) {
        if (n == target) {
            // Offsets matter only in the boundary nodes. With a selection starting at offset 3, a
            // point at offset 2 of the start node is outside, while a node strictly between start
            // and end is inside at any offset.
            const bool outside = (n == start.node() && position.offset() < start.offset())
                || (n == end.node() && end.offset() < position.offset());
            return !outside;
        }
        if (n == end.node())
            return false;
    }
    return false;
}

namespace {

using orvel::RenderObject;

// A renderer that stands for real content on a line: a replaced box, or text with something to show.
bool marksContent(const RenderObject* o)
{
    return o->isReplacedObject() || (o->isTextObject() && o->lastRenderedCaretOffset() > 0);
}

// The same walk backwards: last children first, then preceding siblings of it and its ancestors.
RenderObject* previousInRenderTree(const RenderObject* o)
{
    if (RenderObject* child = o->lastChildRenderer())
        return child;
    for (; o; o = o->parent()) {
        if (RenderObject* previous = o->previousSibling())
            return previous;
    }
    return nullptr;
}

// Where a content renderer sits: its containing block's absolute position plus its own offset.
bool contentPosition(const RenderObject* o, int& x, int& y)
{
    const RenderObject* block = o->containingBlock();
    int blockX = 0;
    int blockY = 0;
    // x and y are written only once the containing block has been located, so a failure leaves the
    // caller's values as they were.
    if (!block || !block->locateInDocument(blockX, blockY))
        return false;
    x = blockX + o->xPosition();
    y = blockY + o->yPosition();
    return true;
}

} // namespace

bool NodeBaseImpl::upperLeftCorner(int& x, int& y) const
{
    const RenderObject* o = renderer();
    if (!o)
        return false;
    if (!o->isInlineLevel() || o->isReplacedObject())
        return o->locateInDocument(x, y);
    // An inline box has no position of its own: the first piece of content inside or after it does.
    for (o = o->nextInTreeOrder(); o; o = o->nextInTreeOrder()) {
        if (marksContent(o))
            return contentPosition(o, x, y);
    }
    return false;
}

bool NodeBaseImpl::lowerRightCorner(int& x, int& y) const
{
    const RenderObject* o = renderer();
    if (!o)
        return false;
    if (!o->isInlineLevel() || o->isReplacedObject()) {
        if (!o->locateInDocument(x, y))
            return false;
        x += o->boxWidth();
        y += o->boxHeight() + o->cellExtraTop() + o->cellExtraBottom();
        return true;
    }
    // The backward walk enters the last child first, so the last content inside the inline box is
    // found before anything that precedes the box.
    for (o = previousInRenderTree(o); o; o = previousInRenderTree(o)) {
        if (marksContent(o)) {
            if (!contentPosition(o, x, y))
                return false;
            // Moves from the content's upper left to its lower right: a piece at 40, 10 that is 30
            // wide and 12 high gives 70, 22.
            x += o->boxWidth();
            y += o->boxHeight();
            return true;
        }
    }
    return false;
}

NodeListImpl* NodeImpl::childNodes()
{
    return new ChildNodeListImpl(this);
}

NodeListImpl* NodeImpl::getElementsByTagName(const DOMString& name)
{
    // The wildcard bypasses the name tables; with anyName as local name the list accepts every
    // element whatever its prefix.
    if (name == DOMString("*"))
        return new TagNodeListImpl(this, TagNodeListImpl::anyName, TagNodeListImpl::anyName, emptyPrefix);
    quint16 prefixId = emptyPrefix;
    nameTable(NameTableKind::Prefix)->refId(prefixId);
    quint16 localNameId = NameIdTable::noId;
    splitPrefixLocalName(name, prefixId, localNameId, flag(HTMLNamesFlag));
    NodeListImpl* list = new TagNodeListImpl(this, TagNodeListImpl::anyName, localNameId, prefixId);
    // The list takes its own references to the ids in its constructor, so the local ones may be
    // dropped only after it has been built.
    nameTable(NameTableKind::Prefix)->derefId(prefixId);
    nameTable(NameTableKind::LocalName)->derefId(localNameId);
    return list;
}

NodeListImpl* NodeImpl::getElementsByTagNameNS(const DOMString& namespaceURI, const DOMString& localName)
{
    return new TagNodeListImpl(this, namespaceURI, localName);
}

NodeListImpl* NodeImpl::getElementsByClassName(const DOMString& names)
{
    return new ClassNodeListImpl(this, names);
}

} // namespace DOM
