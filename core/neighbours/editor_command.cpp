/*
 * Looks editing commands up in one shared table and runs their callbacks on the part of the front
 * end's document. setEditorCommandTable has to come first, as lookups yield null while no table is
 * set. The row found is then handed to the other functions, which test it for null before calling
 * through it.
 */
#include "core/neighbours/editor_command.h"

#include "core/document_impl.h"

namespace DOM {

namespace {

const EditorCommandEntry* s_rows = nullptr;
int s_rowCount = 0;

OrvelPart* componentOf(EditorCommandFrontEnd* frontEnd)
{
    return frontEnd && frontEnd->document() ? frontEnd->document()->part() : nullptr;
}

} // namespace

void setEditorCommandTable(const EditorCommandEntry* rows, int count)
{
    s_rows = rows;
    // A zero count for null rows keeps the lookup loop from reading through s_rows.
    s_rowCount = rows ? count : 0;
}

const EditorCommandEntry* findEditorCommand(EditorCommandFrontEnd*, const DOMString& name)
{
    const QString wanted = name.string().toLower();
    for (int i = 0; i < s_rowCount; ++i) {
        // The first match wins, and the result points into the caller's table, not to a copy.
        if (QString::fromLatin1(s_rows[i].name).toLower() == wanted)
            return &s_rows[i];
    }
    return nullptr;
}

bool runEditorCommand(
    EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command, bool showUI, const DOMString& value)
{
    OrvelPart* part = componentOf(frontEnd);
    if (!command || !part)
        return false;
    // For a disabled command && stops before exec.
    return command->enabled(part) && command->exec(part, showUI, value);
}

bool editorCommandEnabled(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command)
{
    OrvelPart* part = componentOf(frontEnd);
    return command && part && command->enabled(part);
}

bool editorCommandState(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command)
{
    OrvelPart* part = componentOf(frontEnd);
    // Mixed counts as on: state 2 gives true here and in editorCommandIndeterm, state 1 only here.
    return command && part && command->state(part) != 0;
}

bool editorCommandIndeterm(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command)
{
    OrvelPart* part = componentOf(frontEnd);
    return command && part && command->state(part) == 2;
}

bool editorCommandSupported(EditorCommandFrontEnd*, const EditorCommandEntry* command)
{
    return command != nullptr;
}

DOMString editorCommandValue(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command)
{
    OrvelPart* part = componentOf(frontEnd);
    if (!command || !part)
        return DOMString();
    return command->value(part);
}

} // namespace DOM
