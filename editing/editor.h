#ifndef ORVEL_EDITING_EDITOR_H
#define ORVEL_EDITING_EDITOR_H

#include "core/dom_string.h"
#include "editing/editor_command.h"

#include <QObject>

#include <memory>

class OrvelPart;
class QKeyEvent;

namespace orvel {
class EditCommandImpl;
} // namespace orvel

namespace DOM {

class CSSStyleDeclarationImpl;
class NodeImpl;
class EditorInternals;

// The editing front end of one component: runs and queries the named commands, keeps the undo
// and redo stacks, holds the style the next typed text takes, answers style questions about the
// selection and turns editing key presses into typing commands.
class Editor : public QObject {
    Q_OBJECT
public:
    explicit Editor(OrvelPart* part);
    ~Editor() override;

    OrvelPart* part() const { return m_part; }

    bool execCommand(const DOMString& command, bool userInterface, const DOMString& value);
    bool queryCommandEnabled(const DOMString& command);
    bool queryCommandIndeterm(const DOMString& command);
    bool queryCommandState(const DOMString& command);
    bool queryCommandSupported(const DOMString& command);
    DOMString queryCommandValue(const DOMString& command);

    bool execCommand(EditorCommand command, bool userInterface, const DOMString& value);
    bool queryCommandEnabled(EditorCommand command);
    bool queryCommandIndeterm(EditorCommand command);
    bool queryCommandState(EditorCommand command);
    bool queryCommandSupported(EditorCommand command);
    DOMString queryCommandValue(EditorCommand command);

    void copy();
    void cut();
    void paste() { }
    bool canPaste() const { return false; }
    void print();

    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;

    // A new reference, or null.
    orvel::EditCommandImpl* lastEditCommand() const;

    // Heard from every top-level command once it has been applied, unapplied or reapplied.
    virtual void appliedEditing(orvel::EditCommandImpl* command);
    virtual void unappliedEditing(orvel::EditCommandImpl* command);
    virtual void reappliedEditing(orvel::EditCommandImpl* command);

    // The style the next typed text takes; null when there is none (no new reference).
    CSSStyleDeclarationImpl* typingStyle() const { return m_typingStyle; }
    // Takes a reference on the style.
    void setTypingStyle(CSSStyleDeclarationImpl* style);
    void clearTypingStyle() { setTypingStyle(nullptr); }
    // Ends the open typing run, so that the next key press starts a new undo step.
    virtual void closeTyping();

    void applyStyle(CSSStyleDeclarationImpl* style);
    // The computed style at the selection start, owned by the caller; null without a selection.
    // With a typing style a temporary span holds it: the caller removes the span set in `node`.
    CSSStyleDeclarationImpl* selectionComputedStyle(NodeImpl*& node) const;
    // 0 none, 1 all, 2 mixed.
    int selectionHasStyle(CSSStyleDeclarationImpl* style) const;
    bool selectionStartHasStyle(CSSStyleDeclarationImpl* style) const;
    DOMString selectionStartStylePropertyValue(int property) const;

    void indent();
    void outdent();

    bool handleKeyEvent(QKeyEvent* event);

    // The most commands each stack keeps; the oldest goes first.
    static constexpr int maximumStackDepth = 1000;

private:
    std::unique_ptr<EditorInternals> d;
    CSSStyleDeclarationImpl* m_typingStyle = nullptr;
    OrvelPart* m_part;
};

} // namespace DOM

#endif
