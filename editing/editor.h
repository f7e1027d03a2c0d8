#ifndef ORVEL_EDITING_EDITOR_H
#define ORVEL_EDITING_EDITOR_H

class OrvelPart;

namespace orvel {
class EditCommandImpl;
} // namespace orvel

namespace DOM {

class CSSStyleDeclarationImpl;

// The component's editor as the edit commands and the caret reach it: it hears of every
// top-level apply, unapply and reapply, and holds the typing style.
// FIXME: the undo and redo lists, the open typing command and the named commands come with the
// editor itself; until then the notifications are heard and dropped.
class Editor {
public:
    explicit Editor(OrvelPart* part);
    virtual ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    OrvelPart* part() const { return m_part; }

    virtual void appliedEditing(orvel::EditCommandImpl* command);
    virtual void unappliedEditing(orvel::EditCommandImpl* command);
    virtual void reappliedEditing(orvel::EditCommandImpl* command);

    // The style the next typed text takes; null when there is none.
    CSSStyleDeclarationImpl* typingStyle() const { return m_typingStyle; }
    // Takes a reference on the style.
    void setTypingStyle(CSSStyleDeclarationImpl* style);
    void clearTypingStyle() { setTypingStyle(nullptr); }
    virtual void closeTyping();

private:
    OrvelPart* m_part;
    CSSStyleDeclarationImpl* m_typingStyle = nullptr;
};

} // namespace DOM

#endif
