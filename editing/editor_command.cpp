#include "editing/editor_command.h"

#include "core/document_impl.h"
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "editing/editor.h"
#include "editing/list_commands.h"
#include "editing/typing_command.h"
#include "part/orvel_part.h"
#include "settings/orvel_logging.h"

#include <QHash>

namespace DOM {

namespace {

OrvelPart* componentOf(EditorCommandFrontEnd* frontEnd)
{
    return frontEnd && frontEnd->document() ? frontEnd->document()->part() : nullptr;
}

DocumentImpl* documentOf(OrvelPart* part)
{
    return part->xmlDocImpl();
}

// --- shared operations of the rows ---

// A one-property declaration without parent; the caller releases it.
CSSStyleDeclarationImpl* declarationOf(int property, const DOMString& value)
{
    auto* style = new CSSStyleDeclarationImpl(nullptr);
    style->ref();
    style->setProperty(property, value, false);
    return style;
}

void applyStyleDeclaration(OrvelPart* part, CSSStyleDeclarationImpl* style)
{
    part->editor()->applyStyle(style);
    style->deref();
}

void applyStyleProperty(OrvelPart* part, int property, const DOMString& value)
{
    applyStyleDeclaration(part, declarationOf(property, value));
}

bool startHasStyleProperty(OrvelPart* part, int property, const DOMString& value)
{
    CSSStyleDeclarationImpl* style = declarationOf(property, value);
    const bool has = part->editor()->selectionStartHasStyle(style);
    style->deref();
    return has;
}

int selectionHasStyleProperty(OrvelPart* part, int property, const DOMString& value)
{
    CSSStyleDeclarationImpl* style = declarationOf(property, value);
    const int has = part->editor()->selectionHasStyle(style);
    style->deref();
    return has;
}

// The test looks at the selection start only, while the row's state looks at the whole selection.
bool toggle(OrvelPart* part, int property, const char* on, const char* off)
{
    const DOMString onText(on);
    applyStyleProperty(part, property, startHasStyleProperty(part, property, onText) ? DOMString(off) : onText);
    return true;
}

DOMString startValue(OrvelPart* part, int property)
{
    return part->editor()->selectionStartStylePropertyValue(property);
}

// --- enabled tests ---

bool always(OrvelPart*)
{
    return true;
}

bool selectionPresent(OrvelPart* part)
{
    const int state = part->caret().state();
    return state == Selection::Caret || state == Selection::Range;
}

bool rangePresent(OrvelPart* part)
{
    return part->caret().state() == Selection::Range;
}

bool canPaste(OrvelPart* part)
{
    return part->editor()->canPaste();
}

bool canRedo(OrvelPart* part)
{
    return part->editor()->canRedo();
}

bool canUndo(OrvelPart* part)
{
    return part->editor()->canUndo();
}

// --- states and values ---

int stateOff(OrvelPart*)
{
    return 0;
}

DOMString noValue(OrvelPart*)
{
    return DOMString();
}

// --- runs ---

bool execBackColor(OrvelPart* part, bool, const DOMString& value)
{
    applyStyleProperty(part, CSS_PROP_BACKGROUND_COLOR, value);
    return true;
}

bool execBold(OrvelPart* part, bool, const DOMString&)
{
    // The start is bold when it shows bold, not only when its weight reads "bold": a b element's
    // "bolder" over normal text computes to 600, and the toggle would make such a word bold again
    // instead of taking the bold away.
    const QString weight = startValue(part, CSS_PROP_FONT_WEIGHT).string();
    const bool bold
        = weight == QLatin1String("bold") || weight == QLatin1String("600") || weight == QLatin1String("900");
    applyStyleProperty(part, CSS_PROP_FONT_WEIGHT, DOMString(bold ? "normal" : "bold"));
    return true;
}

bool execCopy(OrvelPart* part, bool, const DOMString&)
{
    part->editor()->copy();
    return true;
}

bool execCut(OrvelPart* part, bool, const DOMString&)
{
    part->editor()->cut();
    return true;
}

bool execDelete(OrvelPart* part, bool, const DOMString&)
{
    orvel::TypingCommandImpl::deleteBackward(documentOf(part));
    return true;
}

bool execFontName(OrvelPart* part, bool, const DOMString& value)
{
    applyStyleProperty(part, CSS_PROP_FONT_FAMILY, value);
    return true;
}

bool execFontSize(OrvelPart* part, bool, const DOMString& value)
{
    const int keyword = fontSizeKeywordFor(value);
    if (!keyword) {
        applyStyleProperty(part, CSS_PROP_FONT_SIZE, value);
        return true;
    }
    auto* style = new CSSStyleDeclarationImpl(nullptr);
    style->ref();
    style->setProperty(CSS_PROP_FONT_SIZE, keyword, false);
    applyStyleDeclaration(part, style);
    return true;
}

bool execForeColor(OrvelPart* part, bool, const DOMString& value)
{
    applyStyleProperty(part, CSS_PROP_COLOR, value);
    return true;
}

bool execIndent(OrvelPart* part, bool, const DOMString&)
{
    part->editor()->indent();
    return true;
}

bool execInsertNewline(OrvelPart* part, bool, const DOMString&)
{
    orvel::TypingCommandImpl::insertNewline(documentOf(part));
    return true;
}

bool execInsertOrderedList(OrvelPart* part, bool, const DOMString&)
{
    orvel::InsertListCommandImpl::applyListCommand(documentOf(part), 0);
    return true;
}

bool execInsertParagraph(OrvelPart*, bool, const DOMString&)
{
    return false;
}

bool execInsertText(OrvelPart* part, bool, const DOMString& value)
{
    orvel::TypingCommandImpl::insertText(documentOf(part), value);
    return true;
}

bool execInsertUnorderedList(OrvelPart* part, bool, const DOMString&)
{
    orvel::InsertListCommandImpl::applyListCommand(documentOf(part), 1);
    return true;
}

bool execItalic(OrvelPart* part, bool, const DOMString&)
{
    return toggle(part, CSS_PROP_FONT_STYLE, "italic", "normal");
}

bool execJustifyCenter(OrvelPart* part, bool, const DOMString&)
{
    applyStyleProperty(part, CSS_PROP_TEXT_ALIGN, DOMString("center"));
    return true;
}

bool execJustifyFull(OrvelPart* part, bool, const DOMString&)
{
    applyStyleProperty(part, CSS_PROP_TEXT_ALIGN, DOMString("justify"));
    return true;
}

// "justifyNone" shares this run: both set left.
bool execJustifyLeft(OrvelPart* part, bool, const DOMString&)
{
    applyStyleProperty(part, CSS_PROP_TEXT_ALIGN, DOMString("left"));
    return true;
}

bool execJustifyRight(OrvelPart* part, bool, const DOMString&)
{
    applyStyleProperty(part, CSS_PROP_TEXT_ALIGN, DOMString("right"));
    return true;
}

bool execOutdent(OrvelPart* part, bool, const DOMString&)
{
    part->editor()->outdent();
    return true;
}

bool execPaste(OrvelPart* part, bool, const DOMString&)
{
    part->editor()->paste();
    return true;
}

bool execPrint(OrvelPart* part, bool, const DOMString&)
{
    part->editor()->print();
    return true;
}

bool execRedo(OrvelPart* part, bool, const DOMString&)
{
    part->editor()->redo();
    return true;
}

bool execSelectAll(OrvelPart* part, bool, const DOMString&)
{
    part->selectAll();
    return true;
}

bool execStrikeThrough(OrvelPart* part, bool, const DOMString&)
{
    return toggle(part, CSS_PROP_TEXT_DECORATION, "line-through", "none");
}

bool execSubscript(OrvelPart* part, bool, const DOMString&)
{
    applyStyleProperty(part, CSS_PROP_VERTICAL_ALIGN, DOMString("sub"));
    return true;
}

bool execSuperscript(OrvelPart* part, bool, const DOMString&)
{
    applyStyleProperty(part, CSS_PROP_VERTICAL_ALIGN, DOMString("super"));
    return true;
}

bool execUnderline(OrvelPart* part, bool, const DOMString&)
{
    return toggle(part, CSS_PROP_TEXT_DECORATION, "underline", "none");
}

bool execUndo(OrvelPart* part, bool, const DOMString&)
{
    part->editor()->undo();
    return true;
}

bool execUnselect(OrvelPart* part, bool, const DOMString&)
{
    part->clearSelection();
    return true;
}

const EditorCommandEntry s_commands[EditorCommandCount] = {
    {"backColor", execBackColor, always, stateOff,
        [](OrvelPart* part) { return startValue(part, CSS_PROP_BACKGROUND_COLOR); }},
    {"bold", execBold, selectionPresent,
        [](OrvelPart* part) { return selectionHasStyleProperty(part, CSS_PROP_FONT_WEIGHT, DOMString("bold")); },
        noValue},
    {"copy", execCopy, rangePresent, stateOff, noValue},
    {"cut", execCut, rangePresent, stateOff, noValue},
    {"delete", execDelete, selectionPresent, stateOff, noValue},
    {"fontName", execFontName, selectionPresent, stateOff,
        [](OrvelPart* part) { return startValue(part, CSS_PROP_FONT_FAMILY); }},
    {"fontSize", execFontSize, selectionPresent, stateOff,
        [](OrvelPart* part) { return startValue(part, CSS_PROP_FONT_SIZE); }},
    {"foreColor", execForeColor, selectionPresent, stateOff,
        [](OrvelPart* part) { return startValue(part, CSS_PROP_COLOR); }},
    {"indent", execIndent, selectionPresent, stateOff, noValue},
    {"insertNewline", execInsertNewline, selectionPresent, stateOff, noValue},
    {"insertOrderedList", execInsertOrderedList, selectionPresent, stateOff, noValue},
    {"insertParagraph", execInsertParagraph, selectionPresent, stateOff, noValue},
    {"insertText", execInsertText, selectionPresent, stateOff, noValue},
    {"insertUnorderedList", execInsertUnorderedList, selectionPresent, stateOff, noValue},
    {"italic", execItalic, selectionPresent,
        [](OrvelPart* part) { return selectionHasStyleProperty(part, CSS_PROP_FONT_STYLE, DOMString("italic")); },
        noValue},
    {"justifyCenter", execJustifyCenter, selectionPresent, stateOff, noValue},
    {"justifyFull", execJustifyFull, selectionPresent, stateOff, noValue},
    {"justifyLeft", execJustifyLeft, selectionPresent, stateOff, noValue},
    {"justifyNone", execJustifyLeft, selectionPresent, stateOff, noValue},
    {"justifyRight", execJustifyRight, selectionPresent, stateOff, noValue},
    {"outdent", execOutdent, selectionPresent, stateOff, noValue},
    {"paste", execPaste, canPaste, stateOff, noValue},
    {"print", execPrint, always, stateOff, noValue},
    {"redo", execRedo, canRedo, stateOff, noValue},
    {"selectAll", execSelectAll, always, stateOff, noValue},
    {"StrikeThrough", execStrikeThrough, always,
        [](OrvelPart* part) {
            return selectionHasStyleProperty(part, CSS_PROP_TEXT_DECORATION, DOMString("line-through"));
        },
        noValue},
    {"subscript", execSubscript, selectionPresent,
        [](OrvelPart* part) { return selectionHasStyleProperty(part, CSS_PROP_VERTICAL_ALIGN, DOMString("sub")); },
        noValue},
    {"superscript", execSuperscript, selectionPresent,
        [](OrvelPart* part) { return selectionHasStyleProperty(part, CSS_PROP_VERTICAL_ALIGN, DOMString("super")); },
        noValue},
    {"underline", execUnderline, selectionPresent,
        [](OrvelPart* part) {
            return selectionHasStyleProperty(part, CSS_PROP_TEXT_DECORATION, DOMString("underline"));
        },
        noValue},
    {"undo", execUndo, canUndo, stateOff, noValue},
    {"unselect", execUnselect, selectionPresent, stateOff, noValue},
};

// Lower-cased name to row, built on the first lookup by name.
const QHash<QString, const EditorCommandEntry*>& nameIndex()
{
    static const QHash<QString, const EditorCommandEntry*> index = [] {
        QHash<QString, const EditorCommandEntry*> built;
        for (const EditorCommandEntry& entry : s_commands)
            built.insert(QString::fromLatin1(entry.name).toLower(), &entry);
        return built;
    }();
    return index;
}

// The component of a front end for a row, with layout brought up to date; null when the row or
// the component is missing.
OrvelPart* preparedComponent(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command)
{
    OrvelPart* part = componentOf(frontEnd);
    if (!command || !part)
        return nullptr;
    frontEnd->document()->updateLayout();
    return part;
}

} // namespace

const EditorCommandEntry* findEditorCommand(EditorCommandFrontEnd*, const DOMString& name)
{
    const EditorCommandEntry* entry = nameIndex().value(name.string().toLower());
    if (!entry)
        qCDebug(orvelLoggingCategory) << "[Command is not supported yet]" << name.string();
    return entry;
}

const EditorCommandEntry* editorCommandAt(int command)
{
    return command >= 0 && command < EditorCommandCount ? &s_commands[command] : nullptr;
}

bool runEditorCommand(
    EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command, bool showUI, const DOMString& value)
{
    OrvelPart* part = preparedComponent(frontEnd, command);
    return part && command->enabled(part) && command->exec(part, showUI, value);
}

bool editorCommandEnabled(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command)
{
    OrvelPart* part = preparedComponent(frontEnd, command);
    return part && command->enabled(part);
}

bool editorCommandState(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command)
{
    OrvelPart* part = preparedComponent(frontEnd, command);
    return part && command->state(part) != 0;
}

bool editorCommandIndeterm(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command)
{
    OrvelPart* part = preparedComponent(frontEnd, command);
    return part && command->state(part) == 2;
}

bool editorCommandSupported(EditorCommandFrontEnd*, const EditorCommandEntry* command)
{
    return command != nullptr;
}

DOMString editorCommandValue(EditorCommandFrontEnd* frontEnd, const EditorCommandEntry* command)
{
    OrvelPart* part = preparedComponent(frontEnd, command);
    return part ? command->value(part) : DOMString();
}

int fontSizeKeywordFor(const DOMString& value)
{
    static const int keywords[] = {CSS_VAL_XX_SMALL, CSS_VAL_SMALL, CSS_VAL_MEDIUM, CSS_VAL_LARGE, CSS_VAL_X_LARGE,
        CSS_VAL_XX_LARGE, CSS_VAL_ORVEL_XXX_LARGE};
    bool isNumber = false;
    const int size = value.string().toInt(&isNumber);
    if (!isNumber || size < 1 || size > 7)
        return 0;
    return keywords[size - 1];
}

} // namespace DOM
