/*
 * Implements the input element, one class that serves every input type: the current type selects
 * the renderer, the form entries, the saved state and the reaction to events. Attributes arrive
 * through handleAttribute(), and attach() repeats the work that depends on the type, since the
 * type attribute may come after the others. The value has two layers, m_value and behind it the
 * value attribute, and the checked state has a default and a current flag with a third flag
 * choosing between them. User events pass through defaultEventHandler() to setChecked() or
 * activate(); the latter sets flags that appendFormData() reads while the form collects its
 * entries. The isindex element at the end reuses all this as a text field under its own element
 * id.
 */
#include "forms/html_input_element_impl.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/node_ref.h"
#include "core/restyle_tracker.h"
#include "css/css_name_ids.h"
#include "forms/html_form_element_impl.h"
#include "forms/upload_file_reader.h"
#include "html/html_document_impl.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "rendering/render_arena.h"
#include "rendering/render_file_button.h"
#include "rendering/render_form_buttons.h"
#include "rendering/render_image.h"
#include "rendering/render_line_edit.h"
#include "view/orvel_view.h"

#include <QWidget>

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStandardPaths>

namespace DOM {

// Attributes of HTML elements live in the empty namespace.
inline quint32 attr(quint16 localId)
{
    return makeCombinedId(emptyNamespace, localId);
}

namespace {

struct TypeKeyword {
    HTMLInputElementImpl::Type type;
    const char* keyword;
};

// Searched in both directions, by keyword in typeForKeyword() and by type in keywordOf(), so a
// type without a row here cannot be chosen from markup.
const TypeKeyword s_typeKeywords[] = {
    {HTMLInputElementImpl::TEXT, "text"},
    {HTMLInputElementImpl::PASSWORD, "password"},
    {HTMLInputElementImpl::ISINDEX, "orvel_isindex"},
    {HTMLInputElementImpl::CHECKBOX, "checkbox"},
    {HTMLInputElementImpl::RADIO, "radio"},
    {HTMLInputElementImpl::SUBMIT, "submit"},
    {HTMLInputElementImpl::RESET, "reset"},
    {HTMLInputElementImpl::FILE, "file"},
    {HTMLInputElementImpl::HIDDEN, "hidden"},
    {HTMLInputElementImpl::IMAGE, "image"},
    {HTMLInputElementImpl::BUTTON, "button"},
};

// Gives the keyword that scripts see. The isindex type has a row in the table but is reported as
// an empty string, so the result cannot be turned back into that type.
DOMString keywordOf(HTMLInputElementImpl::Type type)
{
    if (type == HTMLInputElementImpl::ISINDEX)
        return DOMString("");
    for (const TypeKeyword& entry : s_typeKeywords) {
        if (entry.type == type)
            return DOMString(entry.keyword);
    }
    return DOMString("text");
}

// The types whose text is typed into a line edit. FILE is not among them, so a file input is
// neither stripped of control characters nor marked as changed since the last submission.
bool isTextLike(HTMLInputElementImpl::Type type)
{
    return type == HTMLInputElementImpl::TEXT || type == HTMLInputElementImpl::PASSWORD
        || type == HTMLInputElementImpl::ISINDEX;
}

// The Qt key of a key or text event, 0 for any other event or when none can be built.
int qtKeyOf(EventImpl* event)
{
    // This test is what makes the cast below valid: only these two kinds of event are treated as
    // key events.
    if (!event->isKeyboardEvent() && !event->isTextInputEvent())
        return 0;
    QKeyEvent* key = static_cast<KeyEventBaseImpl*>(event)->qKeyEvent();
    return key ? key->key() : 0;
}

} // namespace

HTMLInputElementImpl::HTMLInputElementImpl(DocumentImpl* document, HTMLFormElementImpl* form)
    : HTMLGenericFormElementImpl(document, form)
{
    // Runs only for a form passed to the constructor. A control that joins its form later does not
    // copy the setting here, which is one reason formState() asks the form again.
    if (form)
        setFlag(AutocompleteFlag, form->autoComplete());
}

HTMLInputElementImpl::~HTMLInputElementImpl() = default;

quint32 HTMLInputElementImpl::id() const
{
    return ID_INPUT;
}

// Ignores letter case and falls back to TEXT: "CheckBox" gives CHECKBOX, while an unlisted keyword
// such as "date" gives TEXT.
HTMLInputElementImpl::Type HTMLInputElementImpl::typeForKeyword(const DOMString& keyword)
{
    for (const TypeKeyword& entry : s_typeKeywords) {
        if (!strcasecmp(keyword, entry.keyword))
            return entry.type;
    }
    return TEXT;
}

// Reports the type in effect and not the attribute's text: an input written with type="date"
// answers "text".
DOMString HTMLInputElementImpl::type() const
{
    return keywordOf(inputType());
}

// Writes only the attribute; the switch itself happens in changeType() when handleAttribute()
// receives the new value.
void HTMLInputElementImpl::setType(const DOMString& type)
{
    setAttributeById(attr(ATTR_TYPE), type);
}

// Applies a type keyword to the element. TypeSeenFlag is unset until one type attribute has been
// processed, so the first one may name a file input while a later switch to it is refused.
void HTMLInputElementImpl::changeType(const DOMString& keyword)
{
    const Type newType = typeForKeyword(keyword);
    if (newType != inputType()) {
        // The refusal writes the old keyword back, which re-enters this method. That inner call
        // finds the type unchanged and ends there, so the recursion stops after one step. An empty
        // keyword for isindex would map to TEXT and change the type after all.
        if (testFlag(TypeSeenFlag) && newType == FILE) {
            // An existing input never becomes a file input: the page could pick the file.
            setFlag(TypeSeenFlag, true);
            // The isindex type reports no keyword, but the attribute must keep naming it.
            setAttributeById(
                attr(ATTR_TYPE), inputType() == ISINDEX ? DOMString("orvel_isindex") : keywordOf(inputType()));
            return;
        }
        setInputType(newType);
        // A file input's value comes only from the file widget or from page history, never from
        // what the page wrote while it was another type.
        if (newType == FILE)
            m_value = DOMString();
        // Each type has its own renderer, so an attached element must be rebuilt. The new type has
        // to be stored before this point because createRenderer() reads it during attach().
        if (attached()) {
            detach();
            attach();
        }
    }
    setFlag(TypeSeenFlag, true);
}

bool HTMLInputElementImpl::isTextEntryControl() const
{
    const Type type = inputType();
    return isTextLike(type) || type == FILE;
}

// Null and empty differ here. With value="a" in the markup and m_value null the result is "a";
// after setValue("") it is "", because only a null m_value uncovers the attribute. Check boxes and
// radio buttons ignore m_value, and a file input never falls back to the attribute, so markup
// cannot preset a path.
DOMString HTMLInputElementImpl::value() const
{
    const Type type = inputType();
    if (type == CHECKBOX || type == RADIO) {
        const DOMString attribute = getAttribute(attr(ATTR_VALUE));
        return attribute.isNull() ? DOMString("on") : attribute;
    }
    if (m_value.isNull() && type != FILE)
        return getAttribute(attr(ATTR_VALUE));
    return m_value;
}

// Script access to the value. A file input ignores it, so a page cannot choose which file gets
// uploaded.
void HTMLInputElementImpl::setValue(const DOMString& text)
{
    const Type type = inputType();
    if (type == FILE)
        return;
    m_value = text;
    // value() reads only the attribute for these two types, so without this write the new value
    // would never be seen.
    if (type == CHECKBOX || type == RADIO)
        setAttributeById(attr(ATTR_VALUE), text);
    if (type == TEXT)
        refreshRenderer();
    setChanged();
}

// Stores what the user entered. Null becomes an empty string because a null m_value would make
// value() return the attribute again, and a field the user had cleared would show its default
// text.
void HTMLInputElementImpl::setValueFromWidget(const DOMString& text)
{
    m_value = text.isNull() ? DOMString("") : text;
    if (isTextLike(inputType()))
        setFlag(ChangedSinceSubmitFlag, true);
}

DOMString HTMLInputElementImpl::defaultValue() const
{
    return getAttribute(attr(ATTR_VALUE));
}

// Until a choice is made the control mirrors its default; afterwards CheckedFlag alone counts and
// changes of the default no longer show.
bool HTMLInputElementImpl::checked() const
{
    return testFlag(FollowsDefaultFlag) ? testFlag(DefaultCheckedFlag) : testFlag(CheckedFlag);
}

// Changes the default state when defaultMode is set, otherwise the current one. A current change
// also ends the link to the default: for a box checked by its attribute, setChecked(false) clears
// CheckedFlag and FollowsDefaultFlag but leaves DefaultCheckedFlag set, so a reset checks it
// again.
void HTMLInputElementImpl::setChecked(bool state, bool defaultMode)
{
    // Comes before the early returns, so the rest of the group is unchecked even when this button
    // already has the requested state. A button without a name belongs to no group.
    if (inputType() == RADIO && state && !name().isEmpty())
        uncheckOthersInGroup(defaultMode);
    if (defaultMode) {
        if (state == testFlag(DefaultCheckedFlag))
            return;
        setFlag(DefaultCheckedFlag, state);
        // The default changed behind a state already chosen, so nothing visible has changed.
        if (!testFlag(FollowsDefaultFlag))
            return;
    } else {
        if (state == checked())
            return;
        setFlag(CheckedFlag, state);
        setFlag(FollowsDefaultFlag, false);
    }
    visibleCheckedStateChanged();
}

void HTMLInputElementImpl::setIndeterminate(bool state)
{
    if (state == indeterminate())
        return;
    setFlag(IndeterminateFlag, state);
    visibleCheckedStateChanged();
}

// The checked state can style other elements through selectors such as input:checked + label, so
// dependents are restyled along with the control itself.
void HTMLInputElementImpl::visibleCheckedStateChanged()
{
    if (DocumentImpl* doc = document())
        doc->restyleTracker()->restyleDependents(this, RestyleTracker::FocusAndFormState);
    if (!changed())
        refreshRenderer();
}

void HTMLInputElementImpl::refreshRenderer()
{
    if (renderer())
        renderer()->refreshFromElement();
}

// Unchecks the other buttons of the same name. A form handles its own buttons; the walk below is
// for those without an owner.
void HTMLInputElementImpl::uncheckOthersInGroup(bool defaultMode)
{
    if (HTMLFormElementImpl* owner = form()) {
        owner->uncheckRadioGroup(this, defaultMode);
        return;
    }
    // Radio buttons without a form form one group per name across the document.
    DocumentImpl* doc = document();
    if (!doc)
        return;
    const DOMString groupName = name();
    // Matches are collected before any of them is changed, so the restyling and refreshing started
    // by unchecking does not run in the middle of the tree walk.
    QVector<HTMLInputElementImpl*> candidates;
    for (NodeImpl* n = doc->firstChild(); n; n = n->traverseNextNode()) {
        if (n == this || !n->isElementNode() || n->id() != ID_INPUT)
            continue;
        // Elements made before their class existed (by the tree builder) are generic ones.
        auto* input = dynamic_cast<HTMLInputElementImpl*>(n);
        if (input && !input->form() && input->inputType() == RADIO && input->name() == groupName)
            candidates.append(input);
    }
    for (HTMLInputElementImpl* input : qAsConst(candidates))
        input->uncheckForRadioGroup(defaultMode);
}

// Clears one state and leaves the other alone. If A is checked by default and the user picks B, A
// loses its current state but keeps DefaultCheckedFlag, so a form reset checks A again. It does no
// group search, so unchecking one button never spreads to others.
void HTMLInputElementImpl::uncheckForRadioGroup(bool defaultMode)
{
    if (defaultMode) {
        if (!testFlag(DefaultCheckedFlag))
            return;
        setFlag(DefaultCheckedFlag, false);
        if (!testFlag(FollowsDefaultFlag))
            return;
    } else {
        if (!checked())
            return;
        setFlag(CheckedFlag, false);
        setFlag(FollowsDefaultFlag, false);
    }
    visibleCheckedStateChanged();
}

// Reacts to one attribute being set or removed; a null raw value means it is gone. Because
// attributes come one at a time, a case that tests the type may run before the type is known, and
// attach() makes up for that.
void HTMLInputElementImpl::handleAttribute(AttributeEntry* entry)
{
    // Local ids are unique only within a namespace, so an attribute from another one must not
    // reach the switch.
    if (entry->namespaceId() != emptyNamespace) {
        HTMLGenericFormElementImpl::handleAttribute(entry);
        return;
    }
    DOMStringImpl* raw = entry->value();
    const DOMString value(raw);
    switch (entry->localNameId()) {
    case ATTR_ACCESSKEY:
    case ATTR_USEMAP:
        return;
    case ATTR_ALIGN:
        // With align written before type the element is not yet an image here.
        // setUpOnFirstAttach() reads the attribute again, and this branch serves changes made
        // after that.
        if (inputType() == IMAGE && testFlag(SetUpDoneFlag))
            addAlignAttributeStyle(value);
        return;
    case ATTR_AUTOCOMPLETE:
        // Any text other than "off" turns autocomplete on for the field, yet formState() still
        // needs the form's consent as well.
        setFlag(AutocompleteFlag, strcasecmp(value, "off") != 0);
        return;
    case ATTR_CHECKED:
        // Presence alone counts, so checked="false" checks the control. Only the flag is set here;
        // attach() passes it through setChecked(), which settles the radio group.
        setFlag(DefaultCheckedFlag, raw != nullptr);
        if (testFlag(FollowsDefaultFlag))
            setChanged();
        return;
    case ATTR_HEIGHT:
        if (inputType() == IMAGE)
            addLengthAttributeStyle(CSS_PROP_HEIGHT, value);
        return;
    case ATTR_WIDTH:
        if (inputType() == IMAGE)
            addLengthAttributeStyle(CSS_PROP_WIDTH, value);
        return;
    case ATTR_MAXLENGTH: {
        // Reset first, so a removed or unusable attribute leaves -1. For example " 12 " gives 12,
        // "0" and "-5" give 0, and "abc" or "40000" stay at -1. The upper bound keeps the number
        // within qint16.
        m_maxLength = -1;
        if (raw) {
            bool ok = false;
            const int n = value.trimSpaces().toInt(&ok);
            if (ok && n >= 1 && n <= 32766)
                m_maxLength = qint16(n);
            else if (ok && n < 1)
                m_maxLength = 0;
        }
        setChanged();
        return;
    }
    case ATTR_PLACEHOLDER:
        setChanged();
        return;
    case ATTR_SIZE:
        m_size = raw ? qint16(value.toInt()) : qint16(20);
        return;
    case ATTR_TYPE:
        changeType(value);
        return;
    case ATTR_ALT:
    case ATTR_SRC:
        if (inputType() == IMAGE)
            setChanged();
        return;
    case ATTR_ONCHANGE:
        setEventHandlerAttribute(CHANGE_EVENT, DOMString("onchange"), raw);
        return;
    case ATTR_ONSELECT:
        setEventHandlerAttribute(SELECT_EVENT, DOMString("onselect"), raw);
        return;
    case ATTR_VALUE:
        // Once m_value is set it hides the attribute, so a changed default needs no refresh of the
        // shown text.
        if (m_value.isNull()) {
            setChanged();
            if (inputType() == TEXT)
                refreshRenderer();
        }
        return;
    default:
        HTMLGenericFormElementImpl::handleAttribute(entry);
        return;
    }
}

// Work done once, before the first renderer exists and when the type is known. For a text field
// with the value "a\nb", m_value becomes "ab" while defaultValue() still returns the attribute
// with its line break.
void HTMLInputElementImpl::setUpOnFirstAttach()
{
    // Line breaks and other control characters cannot stand in a single-line field. The value the
    // field shows may still be the attribute's, which keeps its own text.
    const DOMString shown = value();
    if (isTextLike(inputType()) && !shown.isEmpty()) {
        QString text = shown.string();
        if (text.contains(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")))) {
            text.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")));
            m_value = DOMString(text);
        }
    }
    // Read from the attribute again because an earlier button of the group may have cleared the
    // flag. With A and B both marked checked, attaching A clears B's default; this line restores
    // it, and attaching B then clears A's, so B ends up checked.
    setFlag(DefaultCheckedFlag, hasAttribute(DOMString("checked")));
    if (inputType() == IMAGE) {
        const DOMString align = getAttribute(attr(ATTR_ALIGN));
        if (!align.isNull())
            addAlignAttributeStyle(align);
    }
    setFlag(SetUpDoneFlag, true);
}

// Prepares the element before its renderer is made, so that the renderer finds the final value and
// styles. Later attaches skip the one-time set-up and keep the flags as the group left them.
void HTMLInputElementImpl::attach()
{
    if (!testFlag(SetUpDoneFlag))
        setUpOnFirstAttach();
    const Type type = inputType();
    // handleAttribute() passes over width and height while the type is not yet IMAGE, so both are
    // read again here.
    if (type == HIDDEN || type == IMAGE) {
        const DOMString width = getAttribute(attr(ATTR_WIDTH));
        if (!width.isNull())
            addLengthAttributeStyle(CSS_PROP_WIDTH, width);
        const DOMString height = getAttribute(attr(ATTR_HEIGHT));
        if (!height.isNull())
            addLengthAttributeStyle(CSS_PROP_HEIGHT, height);
    }
    // Once the page has loaded, the document asks its forms to fill from the password store.
    if (type == PASSWORD) {
        if (auto* html = dynamic_cast<HTMLDocumentImpl*>(document()))
            html->setHasPasswordField(true);
    }
    if (type != HIDDEN)
        createRendererIfNeeded();
    HTMLGenericFormElementImpl::attach();
    // Among radio buttons attached one after another the last default-checked one keeps its default.
    setChecked(testFlag(DefaultCheckedFlag), true);
}

// Renderers are placed in the arena and not on the ordinary heap. A null result, as for a hidden
// input or a missing arena, means the element has no renderer, which is why the other methods test
// renderer() before use. select() and textLineEdit() rely on this mapping for their casts.
orvel::RenderObject* HTMLInputElementImpl::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle*)
{
    if (!arena)
        return nullptr;
    switch (inputType()) {
    case TEXT:
    case PASSWORD:
    case ISINDEX:
        return new (arena) orvel::RenderLineEdit(this);
    case FILE:
        return new (arena) orvel::RenderFileButton(this);
    case CHECKBOX:
        return new (arena) orvel::RenderCheckBox(this);
    case RADIO:
        return new (arena) orvel::RenderRadioButton(this);
    case SUBMIT:
        return new (arena) orvel::RenderSubmitButton(this);
    case RESET:
        return new (arena) orvel::RenderResetButton(this);
    case BUTTON:
        return new (arena) orvel::RenderPushButton(this);
    case IMAGE:
        return new (arena) orvel::RenderImageButton(this);
    case HIDDEN:
        break;
    }
    return nullptr;
}

// Packs the state into a string for restoreFormState(). Check boxes and radio buttons give "on" or
// "off"; the remaining types, passwords aside, give the value followed by exactly two marker
// characters.
QString HTMLInputElementImpl::formState() const
{
    const Type type = inputType();
    if (type == CHECKBOX || type == RADIO)
        return QLatin1String(checked() ? "on" : "off");
    // A constant, so the password's text never enters the saved state; restoreFormState() ignores
    // it.
    if (type == PASSWORD)
        return QStringLiteral(".");
    const DOMString current = value();
    // Both the field and its form must allow autocomplete; either one can forbid it.
    const bool keepsValue = testFlag(AutocompleteFlag) && (!form() || form()->autoComplete());
    // Only text that differs from the page's own default is offered for completion, since the
    // default was not entered by the user.
    if (type == TEXT && keepsValue && current != getAttribute(attr(ATTR_VALUE))) {
        if (DocumentImpl* doc = document()) {
            if (OrvelView* view = doc->view())
                view->addFormCompletionItem(name().string(), current.string());
        }
    }
    // Values typed into fields that turned autocomplete off (card numbers, one-time codes) stay
    // out of page history; the saved state then stands for "no current value".
    if (!keepsValue)
        return QStringLiteral(".N");
    // The first marker tells whether the user changed the field, the second whether the value is
    // null. A typed "abc" becomes "abcM.", and a field with neither value nor attribute becomes
    // ".N".
    QString state = current.string();
    state += QLatin1Char(testFlag(ChangedSinceSubmitFlag) ? 'M' : '.');
    state += QLatin1Char(current.isNull() ? 'N' : '.');
    return state;
}

// Reverses formState(). "abcM." has five characters: the first three are the value and the M sets
// the changed flag again. ".N" gives a null m_value, so the attribute shows through. Passwords and
// hidden inputs keep what the page gave them.
void HTMLInputElementImpl::restoreFormState(const QString& state)
{
    switch (inputType()) {
    case CHECKBOX:
    case RADIO:
        setChecked(state == QLatin1String("on"));
        return;
    case FILE:
        // Written straight to m_value because setValue() refuses file inputs. qMax keeps the
        // length from going negative for a state shorter than the two markers.
        m_value = DOMString(state.left(qMax(0, state.length() - 2)));
        setChanged();
        return;
    case PASSWORD:
    case HIDDEN:
        return;
    default:
        break;
    }
    if (state.endsWith(QLatin1Char('N')))
        m_value = DOMString();
    else
        m_value = DOMString(state.left(qMax(0, state.length() - 2)));
    if (inputType() == TEXT)
        refreshRenderer();
    setChanged();
    setFlag(ChangedSinceSubmitFlag, state.length() >= 2 && state.at(state.length() - 2) == QLatin1Char('M'));
}

// Returns value and checked state to what the markup says; a file input has no default and simply
// loses its file.
void HTMLInputElementImpl::resetToDefault()
{
    const Type type = inputType();
    if (type == FILE) {
        if (!m_value.isEmpty()) {
            m_value = DOMString();
            setChanged();
        }
    } else {
        m_value = getAttribute(attr(ATTR_VALUE));
        if (type == CHECKBOX || type == RADIO) {
            if (m_value.isNull()) {
                int exceptionCode = 0;
                removeAttributeById(attr(ATTR_VALUE), exceptionCode);
            } else {
                setAttributeById(attr(ATTR_VALUE), m_value);
            }
        }
        if (type == TEXT)
            refreshRenderer();
        setChanged();
    }
    // Both flags matter: the current state takes the default's value, and following the default
    // again lets a later change of the checked attribute show.
    setFlag(CheckedFlag, testFlag(DefaultCheckedFlag));
    setFlag(FollowsDefaultFlag, true);
}

// Takes over value and checked state from another input and does nothing for any other element.
// The cast can fail even for the right id, since some elements with it are generic ones.
void HTMLInputElementImpl::copyStateFrom(ElementImpl* source)
{
    auto* input = source && source->id() == ID_INPUT ? dynamic_cast<HTMLInputElementImpl*>(source) : nullptr;
    if (!input)
        return;
    m_value = input->m_value;
    // Only these four bits are replaced. The others stay this element's own; SetUpDoneFlag, for
    // one, must not be copied or the set-up on first attach would be skipped.
    const quint16 copied = CheckedFlag | DefaultCheckedFlag | FollowsDefaultFlag | IndeterminateFlag;
    m_flags = quint16((m_flags & ~copied) | (input->m_flags & copied));
}

// Works through the renderer, so nothing happens while the element has none.
void HTMLInputElementImpl::select()
{
    const Type type = inputType();
    if (type == TEXT || type == PASSWORD) {
        if (auto* lineEdit = dynamic_cast<orvel::RenderLineEdit*>(renderer()))
            lineEdit->selectAll();
    } else if (type == FILE) {
        if (auto* fileButton = dynamic_cast<orvel::RenderFileButton*>(renderer()))
            fileButton->selectAll();
    }
}

// Plays the end of a mouse click, release first and click second. Check boxes and radio buttons
// change on the release, so click listeners already find the new state.
void HTMLInputElementImpl::click()
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    dispatchMouseEvent(&release, 0, 1);
    dispatchMouseEvent(&release, CLICK_EVENT, 1);
}

namespace {

// Limits the selection interface to TEXT. For a password field, or a text field without a
// renderer, the result is null: the getters then return -1 and the setters do nothing.
orvel::RenderLineEdit* textLineEdit(const HTMLInputElementImpl* input)
{
    return input->inputType() == HTMLInputElementImpl::TEXT ? dynamic_cast<orvel::RenderLineEdit*>(input->renderer())
                                                            : nullptr;
}

} // namespace

long HTMLInputElementImpl::selectionStart() const
{
    orvel::RenderLineEdit* lineEdit = textLineEdit(this);
    return lineEdit ? lineEdit->selectionStart() : -1;
}

long HTMLInputElementImpl::selectionEnd() const
{
    orvel::RenderLineEdit* lineEdit = textLineEdit(this);
    return lineEdit ? lineEdit->selectionEnd() : -1;
}

void HTMLInputElementImpl::setSelectionStart(long offset)
{
    if (orvel::RenderLineEdit* lineEdit = textLineEdit(this))
        lineEdit->setSelectionStart(offset);
}

void HTMLInputElementImpl::setSelectionEnd(long offset)
{
    if (orvel::RenderLineEdit* lineEdit = textLineEdit(this))
        lineEdit->setSelectionEnd(offset);
}

void HTMLInputElementImpl::setSelectionRange(long start, long end)
{
    if (orvel::RenderLineEdit* lineEdit = textLineEdit(this))
        lineEdit->setSelectionRange(start, end);
}

DOMString HTMLInputElementImpl::placeholder() const
{
    return getAttribute(attr(ATTR_PLACEHOLDER));
}

void HTMLInputElementImpl::setPlaceholder(const DOMString& text)
{
    setAttributeById(attr(ATTR_PLACEHOLDER), text);
}

// The first attribute that is present wins, even an empty one. With alt="" and title="Go" the
// search stops at alt, and the empty text is then replaced by the translated "Submit".
DOMString HTMLInputElementImpl::altText() const
{
    DOMString text;
    for (quint32 attribute : {attr(ATTR_ALT), attr(ID_TITLE), attr(ATTR_VALUE)}) {
        text = getAttribute(attribute);
        if (!text.isNull())
            break;
    }
    return text.isEmpty() ? DOMString(zi18n("Submit")) : text;
}

// The caption, which a submit button also sends as its value. A missing value attribute gives the
// translated default, while value="" gives an empty caption, with which appendFormData() sends
// nothing.
DOMString HTMLInputElementImpl::buttonText() const
{
    const DOMString text = value();
    if (!text.isNull())
        return text;
    if (inputType() == SUBMIT)
        return DOMString(zi18n("Submit"));
    if (inputType() == RESET)
        return DOMString(zi18n("Reset"));
    return DOMString();
}

// Built-in reactions to events. A disabled control skips its own but still passes the event to the
// base class, which comes last in either case.
void HTMLInputElementImpl::defaultEventHandler(EventImpl* event)
{
    if (!disabled()) {
        const Type type = inputType();
        const quint16 id = event->id();

        if (event->isMouseEvent() && id == MOUSEUP_EVENT && static_cast<MouseEventImpl*>(event)->detail() >= 1) {
            if (type == CHECKBOX) {
                setChecked(!checked());
                dispatchChangeEvent();
            } else if (type == RADIO) {
                // Remembered before the change because clicking a button that is already checked
                // must not report a change. A check box needs no such test, as each click flips
                // it.
                const bool wasChecked = checked();
                setChecked(true);
                if (!wasChecked)
                    dispatchChangeEvent();
            }
        }

        if (event->isMouseEvent() && id == CLICK_EVENT && type == IMAGE && renderer()) {
            auto* mouse = static_cast<MouseEventImpl*>(event);
            int x = 0;
            int y = 0;
            // Turns the click into a position within the image. The client position is relative to
            // the visible area and the renderer's to the document, so the scroll offset is added:
            // client x 50, image at 120 and a scroll of 100 give 50 - 120 + 100 = 30.
            renderer()->locateInDocument(x, y);
            int clickX = int(mouse->clientX()) - x;
            int clickY = int(mouse->clientY()) - y;
            if (DocumentImpl* doc = document()) {
                if (OrvelView* view = doc->view()) {
                    clickX += view->contentsX();
                    clickY += view->contentsY();
                }
            }
            m_clickX = clickX;
            m_clickY = qint16(clickY);
        }

        const bool boxOrButton = type == CHECKBOX || type == RADIO || type == SUBMIT || type == RESET || type == BUTTON;
        if (boxOrButton && active() && (id == KEYUP_EVENT || id == KEYPRESS_EVENT)
            && (event->isKeyboardEvent() || event->isTextInputEvent())) {
            // Keyboard events carry Enter and space as virtual keys, text events as characters.
            qint64 key = static_cast<KeyEventBaseImpl*>(event)->keyVal();
            // Events without a key value are judged by their Qt key. Return and the keypad's Enter
            // both count as 13.
            if (!key) {
                const int qtKey = qtKeyOf(event);
                key = qtKey == Qt::Key_Space ? 32 : (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) ? 13 : 0;
            }
            const bool isButton = type == SUBMIT || type == RESET || type == BUTTON;
            // Space works for all five types, Enter only for the buttons. click() runs on key-up
            // alone, while key-press is just marked as handled, so one stroke does not click twice
            // here.
            if (key == 32 || (key == 13 && isButton)) {
                if (id == KEYUP_EVENT)
                    click();
                event->setDefaultHandled();
            }
        }

        // Enter does not toggle these two types; it submits the form they belong to.
        if ((type == CHECKBOX || type == RADIO) && id == KEYUP_EVENT && form() && active()) {
            const int key = qtKeyOf(event);
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                form()->submitByEnterKey();
        }

        if (type == SUBMIT || type == RESET || type == IMAGE) {
            bool activates = id == DOMACTIVATE_EVENT;
            if (!activates && id == KEYUP_EVENT && active()) {
                const int key = qtKeyOf(event);
                activates = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
            }
            if (activates)
                activate();
        }
    }
    HTMLGenericFormElementImpl::defaultEventHandler(event);
}

// Carries out the button's effect on its form: reset for RESET, submission for the others. Without
// a form there is nothing to do.
void HTMLInputElementImpl::activate()
{
    HTMLFormElementImpl* owner = form();
    if (!owner)
        return;
    // Listeners and the nested loops of a submission may drop the last reference to either.
    NodeRef keepSelf(this);
    NodeRef keepForm(owner);
    // Tells appendFormData() that an image button was used; that method clears the flag after
    // writing the coordinates.
    setFlag(ActivatedFlag, true);
    if (inputType() == RESET) {
        owner->reset();
        return;
    }
    // Set only while dispatchSubmit() runs, so that of several submit buttons only the one pressed
    // contributes its name. Left set, it would add this button to later submissions started
    // elsewhere.
    setFlag(IsSubmitterFlag, true);
    if (!owner->dispatchSubmit()) {
        m_clickX = 0;
        m_clickY = 0;
    }
    setFlag(IsSubmitterFlag, false);
}

// Adds the control's entries as a flat sequence in which each name is directly followed by its
// value, so every branch must append in pairs. Unchecked boxes, unused buttons and controls
// without a name add nothing.
bool HTMLInputElementImpl::appendFormData(QTextCodec* codec, FormDataEntries& entries, bool multipart)
{
    m_uploadFailed = false;
    const Type type = inputType();
    const QString controlName = name().string();
    // Image buttons are exempt because their x and y entries make sense without a name.
    if (controlName.isEmpty() && type != IMAGE)
        return false;
    auto encode = [codec](const QString& text) { return HTMLFormElementImpl::encodeWithCodec(codec, text); };

    switch (type) {
    case TEXT:
    case PASSWORD:
    case ISINDEX:
    case HIDDEN:
        entries << encode(controlName) << encode(value().string());
        return true;
    case CHECKBOX:
    case RADIO:
        if (!checked())
            return false;
        entries << encode(controlName) << encode(value().string());
        return true;
    case SUBMIT: {
        const DOMString caption = buttonText();
        if (!testFlag(IsSubmitterFlag) || caption.isEmpty())
            return false;
        entries << encode(controlName) << encode(caption.string());
        return true;
    }
    case RESET:
    case BUTTON:
        return false;
    case FILE:
        // Without multipart only the path's text is sent, not the file.
        if (!multipart) {
            entries << encode(controlName) << encode(value().string());
            return true;
        }
        // The name goes in first and appendFileContents() adds its partner. If reading fails the
        // name stands alone, so the list must not be sent; m_uploadFailed records this.
        entries << encode(controlName);
        return appendFileContents(codec, entries);
    case IMAGE: {
        if (!testFlag(ActivatedFlag))
            return false;
        // A button named "map" clicked at 30,12 sends map.x=30 and map.y=12; without a name the
        // entries are x and y. Negative positions are raised to 0.
        const QString prefix = controlName.isEmpty() ? QString() : controlName + QLatin1Char('.');
        entries << encode(prefix + QLatin1Char('x')) << encode(QString::number(qMax(0, m_clickX)));
        entries << encode(prefix + QLatin1Char('y')) << encode(QString::number(qMax(0, int(m_clickY))));
        const DOMString current = value();
        if (!current.isEmpty())
            entries << encode(controlName) << encode(current.string());
        setFlag(ActivatedFlag, false);
        return true;
    }
    }
    return false;
}

QUrl HTMLInputElementImpl::uploadFileUrl() const
{
    const QString path = value().string().trimmed();
    if (path.isEmpty())
        return QUrl();
    if (QDir::isRelativePath(path)) {
        const QString inDocuments
            = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') + path;
        if (QFileInfo::exists(inDocuments))
            return QUrl::fromLocalFile(inDocuments);
    }
    if (QDir::isAbsolutePath(path))
        return QUrl::fromLocalFile(path);
    // Only local files upload: a page must not turn the user's access to other servers into an
    // upload of what they hold.
    const QUrl url(path, QUrl::TolerantMode);
    return url.isLocalFile() ? url : QUrl();
}

QString HTMLInputElementImpl::uploadFilePath() const
{
    return value().string();
}

// Adds the file's bytes as they were read. The codec applies to text and is therefore unused.
bool HTMLInputElementImpl::appendFileContents(QTextCodec*, FormDataEntries& entries)
{
    // No file chosen: the part is sent empty, as a user who picked nothing expects.
    if (value().string().trimmed().isEmpty()) {
        entries << QByteArray();
        return true;
    }
    // The jobs belong to the top-level window that shows the page; without a view they have none.
    DocumentImpl* doc = document();
    QWidget* window = doc && doc->view() ? doc->view()->widget()->window() : nullptr;
    orvel::UploadFileReader reader(uploadFileUrl(), window);
    if (!reader.read()) {
        // An empty part in place of a file the user chose to send would be a failure reported as
        // success: the submission stops and says why.
        ZMessageBox::error(nullptr, reader.errorText(value().string()), zi18n("Submit Confirmation"));
        m_uploadFailed = true;
        return false;
    }
    entries << reader.contents();
    return true;
}

// Sets the type directly, without a type attribute appearing on the element.
HTMLIsIndexElementImpl::HTMLIsIndexElementImpl(DocumentImpl* document, HTMLFormElementImpl* form)
    : HTMLInputElementImpl(document, form)
{
    setInputType(TEXT);
    // Setting an attribute holds a reference for a moment, which must not be the last one.
    ref();
    setName(DOMString("isindex"));
    // A plain deref() that reached zero would delete the element inside its own constructor; this
    // brings the count back without that.
    derefWithoutDeleting();
}

// Differs from the input id, so code that tests for ID_INPUT, such as the radio group walk and
// copyStateFrom(), passes this element over.
quint32 HTMLIsIndexElementImpl::id() const
{
    return ID_ISINDEX;
}

void HTMLIsIndexElementImpl::handleAttribute(AttributeEntry* entry)
{
    handleControlAttribute(entry);
}

// The prompt is not stored here: it is the text node directly before the element, or an empty
// string when there is none.
DOMString HTMLIsIndexElementImpl::prompt() const
{
    NodeImpl* before = previousSibling();
    return before && before->isTextNode() ? static_cast<CharacterDataImpl*>(before)->data() : DOMString("");
}

// Changes an existing text node only. Without one directly before the element the call has no
// effect, and an error from setData() is not passed on.
void HTMLIsIndexElementImpl::setPrompt(const DOMString& text)
{
    NodeImpl* before = previousSibling();
    if (before && before->isTextNode()) {
        int exceptionCode = 0;
        static_cast<CharacterDataImpl*>(before)->setData(text, exceptionCode);
    }
}

} // namespace DOM
