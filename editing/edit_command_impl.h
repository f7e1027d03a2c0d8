#ifndef ORVEL_EDITING_EDIT_COMMAND_IMPL_H
#define ORVEL_EDITING_EDIT_COMMAND_IMPL_H

#include "core/dom_string.h"
#include "core/shared.h"
#include "editing/selection.h"

#include <QList>

namespace DOM {
class CSSStyleDeclarationImpl;
class DocumentImpl;
class ElementImpl;
class NodeImpl;
class TextImpl;
} // namespace DOM

namespace orvel {

class SharedCommandImpl : public Shared<SharedCommandImpl> {
public:
    virtual ~SharedCommandImpl() = default;
};

// One undoable change of editable content: applied once, then unapplied and reapplied any number
// of times. A command keeps the selection before and after it; what a sub-command does to them
// reaches every enclosing command at once.
class EditCommandImpl : public SharedCommandImpl {
public:
    // The document must be shown in a component: the starting selection is its caret.
    explicit EditCommandImpl(DOM::DocumentImpl* document);
    ~EditCommandImpl() override;

    virtual bool isSubCommand() const { return m_parent; }
    virtual void apply();
    virtual void unapply();
    virtual void reapply();
    virtual DOM::DocumentImpl* document() const { return m_document; }
    virtual DOM::Selection startingSelection() const { return m_startingSelection; }
    virtual DOM::Selection endingSelection() const { return m_endingSelection; }
    virtual void setStartingSelection(const DOM::Selection& selection);
    virtual void setEndingSelection(const DOM::Selection& selection);
    // The composite that runs this command as a step. The link does not own the parent: a
    // composite owns its steps, and a step must not keep the composite alive, or no command tree
    // would ever be freed.
    virtual EditCommandImpl* parent() const { return m_parent; }
    virtual void setParent(EditCommandImpl* parent) { m_parent = parent; }
    virtual void performApply() = 0;
    virtual void performUnapply() = 0;
    virtual void performReapply();
    virtual bool isTyping() const { return false; }
    virtual bool isTextInput() const { return false; }

    // 0 not applied, 1 applied.
    int state() const { return m_state; }

protected:
    // Applied without telling the editor, for a command that reports itself once it has changed
    // something.
    void markApplied() { m_state = 1; }
    // Set by a primitive command whose DOM change was refused: it changed nothing, so its undo
    // and redo must not touch the document either.
    void setRefused(bool refused) { m_refused = refused; }
    bool refused() const { return m_refused; }

private:
    DOM::DocumentImpl* m_document;
    int m_state = 0;
    DOM::Selection m_startingSelection;
    DOM::Selection m_endingSelection;
    EditCommandImpl* m_parent = nullptr;
    bool m_refused = false;
};

// A command carried out as an ordered list of sub-commands; undo and redo replay those steps.
class CompositeEditCommandImpl : public EditCommandImpl {
public:
    explicit CompositeEditCommandImpl(DOM::DocumentImpl* document);
    ~CompositeEditCommandImpl() override;

    void performUnapply() override;
    void performReapply() override;

    const QList<EditCommandImpl*>& commands() const { return m_commands; }

protected:
    // Runs the command as the next step; the list takes the caller's reference.
    void runSubCommand(EditCommandImpl* command);
    void insertNodeBefore(DOM::NodeImpl* insertChild, DOM::NodeImpl* refChild);
    void appendNode(DOM::NodeImpl* parent, DOM::NodeImpl* appendChild);
    void insertNodeAfter(DOM::NodeImpl* insertChild, DOM::NodeImpl* refChild);
    void insertNodeAt(DOM::NodeImpl* insertChild, DOM::NodeImpl* refChild, qint64 offset);
    void splitTextNode(DOM::TextImpl* text, qint64 offset);
    void joinTextNodes(DOM::TextImpl* text1, DOM::TextImpl* text2);
    void removeNode(DOM::NodeImpl* removeChild);
    void removeNodeAndPrune(DOM::NodeImpl* removeChild, DOM::NodeImpl* stopNode = nullptr);
    void removeNodePreservingChildren(DOM::NodeImpl* node);
    void insertText(DOM::TextImpl* text, qint64 offset, const DOM::DOMString& value);
    void deleteText(DOM::TextImpl* text, qint64 offset, qint64 count);
    void replaceText(DOM::TextImpl* text, qint64 offset, qint64 count, const DOM::DOMString& replacement);
    void removeCSSProperty(DOM::CSSStyleDeclarationImpl* declaration, int property);
    void removeNodeAttribute(DOM::ElementImpl* element, quint32 attribute);
    void setNodeAttribute(DOM::ElementImpl* element, quint32 attribute, const DOM::DOMString& value);
    // A span carrying the editor's typing style, not yet in the tree. Only called while the
    // editor has a typing style.
    DOM::ElementImpl* createTypingStyleSpan();
    // A text input step handed the text.
    void runTextInput(const DOM::DOMString& text);
    // Deletes the ending selection, or the given one, when it is a range.
    void deleteSelection();
    void deleteSelection(const DOM::Selection& selection);
    void deleteCollapsibleWhitespace();
    void deleteCollapsibleWhitespace(const DOM::Selection& selection);

private:
    QList<EditCommandImpl*> m_commands;
};

} // namespace orvel

#endif
