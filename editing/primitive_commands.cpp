/*
 * Implements the smallest undoable edits: each simple command makes one change to the tree, a
 * text, an attribute or a style declaration, and keeps what it needs to reverse it. The node and
 * text commands report a change that could not be made through setRefused, and their
 * performUnapply then does nothing, so undo does not reverse something that did not happen. Undo
 * relies on what the constructor or the latest performApply recorded. The two composite commands
 * at the end are built from the inherited removeNode and insertNodeBefore and define no undo step
 * of their own here.
 */
#include "editing/primitive_commands.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/node_list_impl.h"
#include "css/css_style_declaration_impl.h"
#include "rendering/render_object.h"

namespace orvel {

namespace {

// The attribute's value as the element holds it now; the inline style is written back first,
// so that a changed declaration is what gets recorded.
DOM::DOMString currentAttribute(DOM::ElementImpl* element, quint32 attribute)
{
    if (attribute == DOM::styleAttributeId)
        element->synchronizeStyleAttribute();
    DOM::NamedAttrMapImpl* map = element->attributes(true);
    // Without an attribute map the result is a null string, which restoreAttribute takes to mean
    // that the attribute was absent.
    return map ? DOM::DOMString(map->getValue(attribute)) : DOM::DOMString();
}

void restoreAttribute(DOM::ElementImpl* element, quint32 attribute, const DOM::DOMString& value)
{
    // Null and empty differ: null removes the attribute, while an empty string is written back as
    // an empty value.
    if (value.isNull()) {
        int code = 0;
        element->removeAttributeById(attribute, code);
    } else {
        element->setAttributeById(attribute, value);
    }
}

} // namespace

InsertNodeBeforeCommandImpl::InsertNodeBeforeCommandImpl(
    DOM::DocumentImpl* document, DOM::NodeImpl* insertChild, DOM::NodeImpl* refChild)
    : EditCommandImpl(document)
    , m_insertChild(insertChild)
    , m_refChild(refChild)
{
}

void InsertNodeBeforeCommandImpl::performApply()
{
    DOM::NodeImpl* parent = m_refChild ? m_refChild->parentNode() : nullptr;
    int code = 0;
    if (parent)
        parent->insertBefore(m_insertChild.get(), m_refChild.get(), code);
    // Refused when the reference child is missing or has no parent, or when the insertion reports
    // an error.
    setRefused(!parent || code);
}

void InsertNodeBeforeCommandImpl::performUnapply()
{
    // This must come first: after a refused apply m_refChild may be null, and it is used without a
    // test below.
    if (refused())
        return;
    DOM::NodeImpl* parent = m_refChild->parentNode();
    int code = 0;
    // Removes the child only while it still shares a parent with the reference child; a node that
    // has since moved is left where it is.
    if (parent && m_insertChild->parentNode() == parent)
        parent->removeChild(m_insertChild.get(), code);
}

AppendNodeCommandImpl::AppendNodeCommandImpl(
    DOM::DocumentImpl* document, DOM::NodeImpl* parent, DOM::NodeImpl* appendChild)
    : EditCommandImpl(document)
    , m_parentNode(parent)
    , m_appendChild(appendChild)
{
}

// The parent must not be null; errors from the insertion itself turn into a refusal.
void AppendNodeCommandImpl::performApply()
{
    int code = 0;
    m_parentNode->appendChild(m_appendChild.get(), code);
    setRefused(code);
}

void AppendNodeCommandImpl::performUnapply()
{
    if (refused())
        return;
    int code = 0;
    if (m_appendChild->parentNode() == m_parentNode.get())
        m_parentNode->removeChild(m_appendChild.get(), code);
}

// The node must not be null, since its parent is read at once. Parent and next sibling are
// recorded on construction, not on apply, so the command has to be made while the node stands
// where undo should put it back.
RemoveNodeCommandImpl::RemoveNodeCommandImpl(DOM::DocumentImpl* document, DOM::NodeImpl* removeChild)
    : EditCommandImpl(document)
    , m_parentNode(removeChild->parentNode())
    , m_removeChild(removeChild)
{
    // The next sibling, found from the end of the child list as the live list gives it.
    if (!m_parentNode)
        return;
    DOM::NodeImpl* candidate = nullptr;
    // For children A, B, C and A being removed, the candidate goes from C to B and the loop stops
    // at A, leaving B. For the last child it stays null.
    for (DOM::NodeImpl* child = m_parentNode->lastChild(); child && child != removeChild;
         child = child->previousSibling())
        candidate = child;
    m_refChild = candidate;
}

void RemoveNodeCommandImpl::performApply()
{
    int code = 0;
    if (m_parentNode)
        m_parentNode->removeChild(m_removeChild.get(), code);
    setRefused(!m_parentNode || code);
}

void RemoveNodeCommandImpl::performUnapply()
{
    if (refused())
        return;
    int code = 0;
    // Appending serves a node that was the last child, and also one whose recorded sibling is no
    // longer under the parent.
    if (m_refChild && m_refChild->parentNode() == m_parentNode.get())
        m_parentNode->insertBefore(m_removeChild.get(), m_refChild.get(), code);
    else
        m_parentNode->appendChild(m_removeChild.get(), code);
}

// The given node keeps the text after the offset, and a new node in front of it takes the text
// before. Splitting "hello" at 2 leaves "llo" in m_text2 and puts "he" in m_text1.
SplitTextNodeCommandImpl::SplitTextNodeCommandImpl(DOM::DocumentImpl* document, DOM::TextImpl* text, qint64 offset)
    : EditCommandImpl(document)
    , m_text2(text)
    , m_offset(offset)
{
}

void SplitTextNodeCommandImpl::performApply()
{
    // Checked before anything changes: a split that cannot put the first part back in front of
    // the node would lose those characters.
    DOM::NodeImpl* parent = m_text2->parentNode();
    // An offset equal to the length is allowed and leaves the second node empty.
    if (!parent || m_offset < 0 || quint64(m_offset) > m_text2->length()) {
        setRefused(true);
        return;
    }
    int code = 0;
    // Made once and used again on redo, so other holders of this node still refer to the one in
    // the tree.
    if (!m_text1)
        m_text1 = new DOM::TextImpl(document(), m_text2->substringData(0, quint64(m_offset), code));
    m_text2->deleteData(0, quint64(m_offset), code);
    parent->insertBefore(m_text1.get(), m_text2.get(), code);
    // The characters are already cut from m_text2, so a failed insertion has to give them back.
    if (code) {
        int ignored = 0;
        m_text2->insertData(0, m_text1->data(), ignored);
    }
    setRefused(code);
}

void SplitTextNodeCommandImpl::performUnapply()
{
    if (refused())
        return;
    int code = 0;
    m_text2->insertData(0, m_text1->data(), code);
    if (DOM::NodeImpl* parent = m_text2->parentNode())
        parent->removeChild(m_text1.get(), code);
    // The first node's length may have changed since the split. Taking it now makes a redo cut off
    // exactly the characters just put back.
    m_offset = qint64(m_text1->length());
}

// The second node survives and receives the first one's text at its front. Joining "he" and "llo"
// leaves "hello" in m_text2 and takes m_text1 out of the tree with its own data intact.
JoinTextNodesCommandImpl::JoinTextNodesCommandImpl(
    DOM::DocumentImpl* document, DOM::TextImpl* text1, DOM::TextImpl* text2)
    : EditCommandImpl(document)
    , m_text1(text1)
    , m_text2(text2)
{
}

void JoinTextNodesCommandImpl::performApply()
{
    DOM::NodeImpl* parent = m_text2->parentNode();
    // Only a common parent is checked; that the two nodes are neighbours is up to the caller.
    if (!parent || m_text1->parentNode() != parent) {
        setRefused(true);
        return;
    }
    int code = 0;
    m_text2->insertData(0, m_text1->data(), code);
    // Nothing has been removed yet, so refusing here leaves both nodes in place.
    if (code) {
        setRefused(true);
        return;
    }
    parent->removeChild(m_text1.get(), code);
    // The length of the joined part tells undo how much to cut from the front: 2 for "he" in
    // "hello".
    m_offset = qint64(m_text1->length());
    setRefused(false);
}

void JoinTextNodesCommandImpl::performUnapply()
{
    if (refused())
        return;
    int code = 0;
    m_text2->deleteData(0, quint64(m_offset), code);
    if (DOM::NodeImpl* parent = m_text2->parentNode())
        parent->insertBefore(m_text1.get(), m_text2.get(), code);
}

// Keeps its own copy of the text, because redo inserts it again and undo uses its length.
InsertTextCommandImpl::InsertTextCommandImpl(
    DOM::DocumentImpl* document, DOM::TextImpl* node, qint64 offset, const DOM::DOMString& text)
    : EditCommandImpl(document)
    , m_node(node)
    , m_offset(offset)
    , m_text(text.copy())
{
}

void InsertTextCommandImpl::performApply()
{
    int code = 0;
    // A negative offset has to be caught before the conversion to unsigned, where it would become
    // a huge number. The code set here just marks the command as refused.
    if (m_offset < 0)
        code = 1;
    else
        m_node->insertData(quint64(m_offset), m_text, code);
    setRefused(code);
}

void InsertTextCommandImpl::performUnapply()
{
    if (refused())
        return;
    int code = 0;
    m_node->deleteData(quint64(m_offset), m_text.length(), code);
}

DeleteTextCommandImpl::DeleteTextCommandImpl(
    DOM::DocumentImpl* document, DOM::TextImpl* node, qint64 offset, qint64 count)
    : EditCommandImpl(document)
    , m_node(node)
    , m_offset(offset)
    , m_count(count)
{
}

void DeleteTextCommandImpl::performApply()
{
    int code = 0;
    if (m_offset < 0 || m_count < 0) {
        setRefused(true);
        return;
    }
    // Read before the deletion, as this is what undo puts back. A count past the end yields just
    // the characters there are: offset 3 and count 10 in a text of 5 records 2 characters.
    m_text = m_node->substringData(quint64(m_offset), quint64(m_count), code);
    // If the text could not be read, nothing is deleted, since undo could not restore it.
    if (!code)
        m_node->deleteData(quint64(m_offset), quint64(m_count), code);
    setRefused(code);
}

void DeleteTextCommandImpl::performUnapply()
{
    if (refused())
        return;
    int code = 0;
    m_node->insertData(quint64(m_offset), m_text, code);
}

SetNodeAttributeCommandImpl::SetNodeAttributeCommandImpl(
    DOM::DocumentImpl* document, DOM::ElementImpl* element, quint32 attribute, const DOM::DOMString& value)
    : EditCommandImpl(document)
    , m_element(element)
    , m_attribute(attribute)
    , m_value(value)
{
}

void SetNodeAttributeCommandImpl::performApply()
{
    // Recorded anew on each apply, so undo after a redo returns to the value found at that time.
    m_oldValue = currentAttribute(m_element.get(), m_attribute);
    m_element->setAttributeById(m_attribute, m_value);
}

void SetNodeAttributeCommandImpl::performUnapply()
{
    // If the attribute did not exist before, the recorded value is null and undo removes it again.
    restoreAttribute(m_element.get(), m_attribute, m_oldValue);
}

RemoveNodeAttributeCommandImpl::RemoveNodeAttributeCommandImpl(
    DOM::DocumentImpl* document, DOM::ElementImpl* element, quint32 attribute)
    : EditCommandImpl(document)
    , m_element(element)
    , m_attribute(attribute)
{
}

void RemoveNodeAttributeCommandImpl::performApply()
{
    // Has to precede the removal, after which the value could no longer be read.
    m_oldValue = currentAttribute(m_element.get(), m_attribute);
    int code = 0;
    m_element->removeAttributeById(m_attribute, code);
}

void RemoveNodeAttributeCommandImpl::performUnapply()
{
    restoreAttribute(m_element.get(), m_attribute, m_oldValue);
}

RemoveCSSPropertyCommandImpl::RemoveCSSPropertyCommandImpl(
    DOM::DocumentImpl* document, DOM::CSSStyleDeclarationImpl* declaration, int property)
    : EditCommandImpl(document)
    , m_declaration(declaration)
    , m_property(property)
{
    // The declaration must not be null. This reference, dropped in the destructor, keeps it alive
    // for as long as undo may need it.
    m_declaration->ref();
}

RemoveCSSPropertyCommandImpl::~RemoveCSSPropertyCommandImpl()
{
    m_declaration->deref();
}

void RemoveCSSPropertyCommandImpl::performApply()
{
    // Value and priority are both read before the property goes; without the priority, undo would
    // lose an "!important".
    m_oldValue = m_declaration->getPropertyValue(m_property);
    m_important = m_declaration->getPropertyPriority(m_property);
    m_declaration->removeProperty(m_property);
}

void RemoveCSSPropertyCommandImpl::performUnapply()
{
    // A property the declaration did not have is not invented by undo.
    if (m_oldValue.isEmpty())
        return;
    int code = 0;
    m_declaration->setProperty(m_property, m_oldValue, m_important, code);
}

// Removes a node and then, going backward in document order, the nodes of the same block that hold
// nothing. It ends at the stop node, at the first node with content or at the edge of the block.
RemoveNodeAndPruneCommandImpl::RemoveNodeAndPruneCommandImpl(
    DOM::DocumentImpl* document, DOM::NodeImpl* removeChild, DOM::NodeImpl* stopNode)
    : CompositeEditCommandImpl(document)
    , m_removeChild(removeChild)
    , m_stopNode(stopNode)
{
}

void RemoveNodeAndPruneCommandImpl::performApply()
{
    // A node outside the tree has nothing to prune around it.
    if (!m_removeChild->parentNode())
        return;
    // Block and previous node are looked up while the node is still in the tree, because removal
    // cuts the links both depend on.
    DOM::NodeImpl* block = m_removeChild->enclosingBlockFlowElement();
    VirelBase::RefPtr<DOM::NodeImpl> candidate = m_removeChild->traversePreviousNode();
    removeNode(m_removeChild.get());
    // The stop node itself is kept. Two nulls also compare equal, so the command ends when there
    // is no previous node and no stop node.
    if (candidate == m_stopNode)
        return;
    while (candidate && candidate->enclosingBlockFlowElement() == block) {
        DOM::NodeImpl* node = candidate.get();
        const RenderObject* renderer = node->renderer();
        // These tests apply to rendered nodes; one without a renderer is removed without them.
        if (renderer) {
            // An element with children still holds something, and the editable root has to remain
            // for editing to go on.
            if (node->hasChildNodes() || node->rootEditableElement() == node)
                return;
            // A line break or an image has no children but is content in its own right.
            if (renderer->isLineBreakObject() || renderer->isReplacedObject())
                return;
            if (node->isTextNode()) {
                // With "a" followed by a SPAN whose only text was just removed, an editable SPAN
                // goes next, and the walk then ends here at "a" because its length is 1.
                if (static_cast<DOM::CharacterDataImpl*>(node)->length() != 0)
                    return;
            } else if (!node->isHTMLElement() || node->id() == DOM::ID_BODY || !node->isContentEditable()) {
                return;
            }
        }
        // Fetched before the removal for the same reason as the first candidate, and held by
        // reference across it.
        VirelBase::RefPtr<DOM::NodeImpl> next = node->traversePreviousNode();
        removeNode(node);
        if (next == m_stopNode)
            return;
        candidate = next;
    }
}

RemoveNodePreservingChildrenCommandImpl::RemoveNodePreservingChildrenCommandImpl(
    DOM::DocumentImpl* document, DOM::NodeImpl* node)
    : CompositeEditCommandImpl(document)
    , m_node(node)
{
}

// Children move out one by one to just before the node, which keeps their order. For a, B(b, c), d
// the steps give a, b, B(c), d and then a, b, c, B, d, and last the empty B goes.
void RemoveNodePreservingChildrenCommandImpl::performApply()
{
    // Without a parent the children would be taken out and have no place to go.
    if (!m_node->parentNode())
        return;
    const unsigned long count = m_node->childNodeCount();
    // Bounded by the count taken at the start, so the loop ends even if a child could not be
    // moved.
    for (unsigned long i = 0; i < count; ++i) {
        DOM::NodeImpl* child = m_node->firstChild();
        if (!child)
            break;
        // Keeps the child alive between its removal and its insertion.
        VirelBase::RefPtr<DOM::NodeImpl> keep = child;
        removeNode(child);
        insertNodeBefore(child, m_node.get());
    }
    // Comes last because the node marks the place where its children are inserted.
    removeNode(m_node.get());
}

} // namespace orvel
