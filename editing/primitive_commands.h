#ifndef ORVEL_EDITING_PRIMITIVE_COMMANDS_H
#define ORVEL_EDITING_PRIMITIVE_COMMANDS_H

#include "core/ref_ptr.h"
#include "editing/edit_command_impl.h"

namespace DOM {
class CSSStyleDeclarationImpl;
class ElementImpl;
class NodeImpl;
class TextImpl;
} // namespace DOM

// The smallest undoable steps of editing: each makes one change to the tree, a text's data, an
// element's attributes or a style declaration, and records what it needs to take it back. A
// step whose DOM change is refused changes nothing and stays a no-op through undo and redo.

namespace orvel {

class InsertNodeBeforeCommandImpl : public EditCommandImpl {
public:
    InsertNodeBeforeCommandImpl(DOM::DocumentImpl* document, DOM::NodeImpl* insertChild, DOM::NodeImpl* refChild);
    void performApply() override;
    void performUnapply() override;
    DOM::NodeImpl* insertChild() const { return m_insertChild.get(); }

private:
    VirelBase::RefPtr<DOM::NodeImpl> m_insertChild;
    VirelBase::RefPtr<DOM::NodeImpl> m_refChild;
};

class AppendNodeCommandImpl : public EditCommandImpl {
public:
    AppendNodeCommandImpl(DOM::DocumentImpl* document, DOM::NodeImpl* parent, DOM::NodeImpl* appendChild);
    void performApply() override;
    void performUnapply() override;

private:
    VirelBase::RefPtr<DOM::NodeImpl> m_parentNode;
    VirelBase::RefPtr<DOM::NodeImpl> m_appendChild;
};

// Removes a node from the parent it has when the command is made.
class RemoveNodeCommandImpl : public EditCommandImpl {
public:
    RemoveNodeCommandImpl(DOM::DocumentImpl* document, DOM::NodeImpl* removeChild);
    void performApply() override;
    void performUnapply() override;

private:
    VirelBase::RefPtr<DOM::NodeImpl> m_parentNode;
    VirelBase::RefPtr<DOM::NodeImpl> m_removeChild;
    VirelBase::RefPtr<DOM::NodeImpl> m_refChild;
};

// Moves the text before the offset into a new text node in front of the split node, which keeps
// the rest. Redo puts the same new node back.
class SplitTextNodeCommandImpl : public EditCommandImpl {
public:
    SplitTextNodeCommandImpl(DOM::DocumentImpl* document, DOM::TextImpl* text, qint64 offset);
    void performApply() override;
    void performUnapply() override;
    DOM::TextImpl* firstText() const { return m_text1.get(); }
    DOM::TextImpl* secondText() const { return m_text2.get(); }

private:
    VirelBase::RefPtr<DOM::TextImpl> m_text1;
    VirelBase::RefPtr<DOM::TextImpl> m_text2;
    qint64 m_offset;
};

// Moves the first text's data to the front of the second and takes the first out of the tree.
class JoinTextNodesCommandImpl : public EditCommandImpl {
public:
    JoinTextNodesCommandImpl(DOM::DocumentImpl* document, DOM::TextImpl* text1, DOM::TextImpl* text2);
    void performApply() override;
    void performUnapply() override;
    qint64 offset() const { return m_offset; }

private:
    VirelBase::RefPtr<DOM::TextImpl> m_text1;
    VirelBase::RefPtr<DOM::TextImpl> m_text2;
    qint64 m_offset = 0;
};

class InsertTextCommandImpl : public EditCommandImpl {
public:
    InsertTextCommandImpl(DOM::DocumentImpl* document, DOM::TextImpl* node, qint64 offset, const DOM::DOMString& text);
    void performApply() override;
    void performUnapply() override;

private:
    VirelBase::RefPtr<DOM::TextImpl> m_node;
    qint64 m_offset;
    DOM::DOMString m_text;
};

class DeleteTextCommandImpl : public EditCommandImpl {
public:
    DeleteTextCommandImpl(DOM::DocumentImpl* document, DOM::TextImpl* node, qint64 offset, qint64 count);
    void performApply() override;
    void performUnapply() override;
    DOM::DOMString deletedText() const { return m_text; }

private:
    VirelBase::RefPtr<DOM::TextImpl> m_node;
    qint64 m_offset;
    qint64 m_count;
    DOM::DOMString m_text;
};

class SetNodeAttributeCommandImpl : public EditCommandImpl {
public:
    SetNodeAttributeCommandImpl(
        DOM::DocumentImpl* document, DOM::ElementImpl* element, quint32 attribute, const DOM::DOMString& value);
    void performApply() override;
    void performUnapply() override;

private:
    VirelBase::RefPtr<DOM::ElementImpl> m_element;
    quint32 m_attribute;
    DOM::DOMString m_value;
    DOM::DOMString m_oldValue;
};

class RemoveNodeAttributeCommandImpl : public EditCommandImpl {
public:
    RemoveNodeAttributeCommandImpl(DOM::DocumentImpl* document, DOM::ElementImpl* element, quint32 attribute);
    void performApply() override;
    void performUnapply() override;

private:
    VirelBase::RefPtr<DOM::ElementImpl> m_element;
    quint32 m_attribute;
    DOM::DOMString m_oldValue;
};

class RemoveCSSPropertyCommandImpl : public EditCommandImpl {
public:
    RemoveCSSPropertyCommandImpl(DOM::DocumentImpl* document, DOM::CSSStyleDeclarationImpl* declaration, int property);
    ~RemoveCSSPropertyCommandImpl() override;
    void performApply() override;
    void performUnapply() override;

private:
    DOM::CSSStyleDeclarationImpl* m_declaration;
    int m_property;
    DOM::DOMString m_oldValue;
    bool m_important = false;
};

// Removes a node, then the empty inline content its removal leaves behind in the same block,
// walking back in document order up to the stop node.
class RemoveNodeAndPruneCommandImpl : public CompositeEditCommandImpl {
public:
    RemoveNodeAndPruneCommandImpl(DOM::DocumentImpl* document, DOM::NodeImpl* removeChild, DOM::NodeImpl* stopNode);
    void performApply() override;

private:
    VirelBase::RefPtr<DOM::NodeImpl> m_removeChild;
    VirelBase::RefPtr<DOM::NodeImpl> m_stopNode;
};

// Moves a node's children, in order, to its place, then removes it.
class RemoveNodePreservingChildrenCommandImpl : public CompositeEditCommandImpl {
public:
    RemoveNodePreservingChildrenCommandImpl(DOM::DocumentImpl* document, DOM::NodeImpl* node);
    void performApply() override;

private:
    VirelBase::RefPtr<DOM::NodeImpl> m_node;
};

} // namespace orvel

#endif
