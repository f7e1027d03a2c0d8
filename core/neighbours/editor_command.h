#ifndef ORVEL_CORE_NEIGHBOURS_EDITOR_COMMAND_H
#define ORVEL_CORE_NEIGHBOURS_EDITOR_COMMAND_H

#include "core/dom_string.h"

class OrvelPart;

// The named editing commands as the document reaches them: one row per command and the small front
// end every exec or query goes through. The editing subsystem owns the command table and these
// operations; until it lands this stand-in knows the rows it is given and no others.

namespace DOM {

class DocumentImpl;

// One row of the command table: the command's name and its four operations on a component.
struct EditorCommandEntry {
    const char* name;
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

// The row whose name equals the name in any letter case, or null.
const EditorCommandEntry* findEditorCommand(EditorCommandFrontEnd* frontEnd, const DOMString& name);
// False for a null row or a document without a component; else the row's result when it is enabled.
bool runEditorCommand(
    EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command, bool showUI, const DOMString& value);
bool editorCommandEnabled(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command);
// Whether the state is not off, and whether it is mixed.
bool editorCommandState(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command);
bool editorCommandIndeterm(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command);
bool editorCommandSupported(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command);
// A null string for a null row or without a component.
DOMString editorCommandValue(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command);

// The rows the lookup knows (the caller keeps them alive); none until the editing code sets its table.
void setEditorCommandTable(const EditorCommandEntry* rows, int count);

} // namespace DOM

#endif
