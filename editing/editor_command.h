#ifndef ORVEL_EDITING_EDITOR_COMMAND_H
#define ORVEL_EDITING_EDITOR_COMMAND_H

#include "core/dom_string.h"

class OrvelPart;

// The named editing commands behind the document's exec and query calls and the editor: one
// fixed table, looked up by name in any letter case or by row, and the small front end every
// call goes through.

namespace DOM {

class DocumentImpl;

// A command's row in the table.
enum EditorCommand {
    CMD_BACK_COLOR = 0,
    CMD_BOLD,
    CMD_COPY,
    CMD_CUT,
    CMD_DELETE,
    CMD_FONT_NAME,
    CMD_FONT_SIZE,
    CMD_FORE_COLOR,
    CMD_INDENT,
    CMD_INSERT_NEWLINE,
    CMD_INSERT_ORDERED_LIST,
    CMD_INSERT_PARAGRAPH,
    CMD_INSERT_TEXT,
    CMD_INSERT_UNORDERED_LIST,
    CMD_ITALIC,
    CMD_JUSTIFY_CENTER,
    CMD_JUSTIFY_FULL,
    CMD_JUSTIFY_LEFT,
    CMD_JUSTIFY_NONE,
    CMD_JUSTIFY_RIGHT,
    CMD_OUTDENT,
    CMD_PASTE,
    CMD_PRINT,
    CMD_REDO,
    CMD_SELECT_ALL,
    CMD_STRIKE_THROUGH,
    CMD_SUBSCRIPT,
    CMD_SUPERSCRIPT,
    CMD_UNDERLINE,
    CMD_UNDO,
    CMD_UNSELECT,
    EditorCommandCount
};

// One row of the command table: the command's name and its four operations on a component.
struct EditorCommandEntry {
    const char* name;
    // The bool is passed on and never read.
    bool (*exec)(OrvelPart* part, bool showUI, const DOMString& value);
    bool (*enabled)(OrvelPart* part);
    int (*state)(OrvelPart* part); // 0 off, 1 on, 2 mixed
    DOMString (*value)(OrvelPart* part);
};

// The document's command front end: holds the document it serves.
class EditorCommandFrontEnd {
public:
    explicit EditorCommandFrontEnd(DocumentImpl* document)
        : m_document(document)
    {
    }
    DocumentImpl* document() const { return m_document; }

private:
    DocumentImpl* m_document;
};

// The row whose name equals the name in any letter case, or null (with a debug line).
const EditorCommandEntry* findEditorCommand(EditorCommandFrontEnd* frontEnd, const DOMString& name);
// The row of that index, or null past the table.
const EditorCommandEntry* editorCommandAt(int command);
// False for a null row or a document without a component; else, with layout brought up to date,
// the row's result when it is enabled.
bool runEditorCommand(
    EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command, bool showUI, const DOMString& value);
bool editorCommandEnabled(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command);
// Whether the state is not off, and whether it is mixed; answered whether or not the command is
// enabled.
bool editorCommandState(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command);
bool editorCommandIndeterm(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command);
bool editorCommandSupported(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command);
// A null string for a null row or without a component.
DOMString editorCommandValue(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command);

// The keyword value id font-size takes for an execCommand size 1 to 7, or 0 when the value is
// set as written.
int fontSizeKeywordFor(const DOMString& value);

} // namespace DOM

#endif
