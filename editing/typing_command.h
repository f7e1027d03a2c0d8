#ifndef ORVEL_EDITING_TYPING_COMMAND_H
#define ORVEL_EDITING_TYPING_COMMAND_H

#include "editing/edit_command_impl.h"

namespace orvel {

// Whether a character collapses when rendered: the ASCII spaces and controls U+0009 to U+000D,
// U+0085 and the other spaces from U+0080 up, but never the no-break space.
bool isCollapsibleWhitespace(QChar c);

// The undo step of a run of typing: text and line breaks typed one after the other join one open
// command, so one undo takes the whole run back. A backward deletion always starts a new one.
class TypingCommandImpl : public CompositeEditCommandImpl {
public:
    explicit TypingCommandImpl(DOM::DocumentImpl* document);

    // The entry points of the editor's keys and the command table.
    static void insertText(DOM::DocumentImpl* document, const DOM::DOMString& text);
    static void insertNewline(DOM::DocumentImpl* document);
    static void deleteBackward(DOM::DocumentImpl* document);

    void insertText(const DOM::DOMString& text);
    void insertNewline();
    void deleteBackward();

    bool isTyping() const override { return true; }
    void performApply() override { }

    bool acceptsTyping() const { return m_acceptsTyping; }
    void setAcceptsTyping(bool accepts) { m_acceptsTyping = accepts; }

private:
    // The editor's open typing command of the document, or null; a new reference.
    static TypingCommandImpl* openTypingCommand(DOM::DocumentImpl* document);
    // Applied, but told to the editor only once one of its steps has run: a key that changes
    // nothing must not leave an empty undo step.
    static TypingCommandImpl* startTypingCommand(DOM::DocumentImpl* document);
    void typingChanged();

    bool m_acceptsTyping = true;
};

// Text typed at the caret, with the engine's white-space rules.
class InputTextCommandImpl : public CompositeEditCommandImpl {
public:
    explicit InputTextCommandImpl(DOM::DocumentImpl* document);

    void addText(const DOM::DOMString& text);

    bool isTextInput() const override { return true; }
    void performApply() override { }
    qint64 insertedLength() const { return m_insertedLength; }

private:
    DOM::Position prepareForTextInsertion(bool adjustDownstream);
    void insertTypedSpace(DOM::TextImpl* text, qint64 offset);

    qint64 m_insertedLength = 0;
};

// A line break at the caret, or a new list item inside a list item.
class InputNewlineCommandImpl : public CompositeEditCommandImpl {
public:
    explicit InputNewlineCommandImpl(DOM::DocumentImpl* document);

    void performApply() override;

private:
    void placeAfterPosition(DOM::NodeImpl* node, const DOM::Position& position);
    void placeBeforePosition(DOM::NodeImpl* node, const DOM::Position& position);
    // Splits the forward-equivalent text node at its own offset: the characters before it go into
    // a new text node in front. Returns the new node (held by the tree).
    DOM::TextImpl* splitOffHead(DOM::TextImpl* text, qint64 offset);
};

} // namespace orvel

#endif
