/*
 * Implements a multi-line text control whose value starts as its child text and is kept apart from
 * it once set. With a renderer, the renderer's text is the current value and m_value is a copy
 * refreshed by value(); without one, m_value holds the value. Setting, resetting, restoring and
 * child changes end in applyValue(), which normalises line breaks and updates the renderer. The
 * bits in m_state decide whether child text may still replace the value and whether a change
 * awaits submission.
 */
#include "forms/html_text_area_element_impl.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/node_ref.h"
#include "forms/html_form_element_impl.h"
#include "rendering/render_arena.h"
#include "rendering/render_text_area.h"

namespace DOM {

namespace {

// Joins the empty namespace with a local id, the combined form that getAttribute() and
// setAttributeById() take here. handleAttribute() compares the two parts separately instead.
quint32 htmlAttribute(quint16 localId)
{
    return makeCombinedId(emptyNamespace, localId);
}

bool equalsIgnoringCase(const QString& value, const char* text)
{
    return value.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

} // namespace

HTMLTextAreaElementImpl::HTMLTextAreaElementImpl(DocumentImpl* document, HTMLFormElementImpl* form)
    : HTMLGenericFormElementImpl(document, form)
{
    hearChildrenChanged();
}

HTMLTextAreaElementImpl::~HTMLTextAreaElementImpl() = default;

quint32 HTMLTextAreaElementImpl::id() const
{
    return ID_TEXTAREA;
}

void HTMLTextAreaElementImpl::attach()
{
    createRendererIfNeeded();
    HTMLGenericFormElementImpl::attach();
}

orvel::RenderObject* HTMLTextAreaElementImpl::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return arena ? new (arena) orvel::RenderTextArea(this) : nullptr;
}

orvel::RenderTextArea* HTMLTextAreaElementImpl::textAreaRenderer() const
{
    // Only createRenderer above gives a text area its renderer.
    return static_cast<orvel::RenderTextArea*>(renderer());
}

DOMString HTMLTextAreaElementImpl::defaultValue() const
{
    // Text nodes that are direct children are joined in order; other children are skipped, along
    // with any text inside them.
    QString text;
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        if (child->isTextNode())
            text += static_cast<CharacterDataImpl*>(child)->data().string();
    }
    // CRLF is tested first so that the pair goes as one break. "\r\n\r\nab" becomes "\r\nab": one
    // break is dropped, not all leading ones.
    if (text.startsWith(QLatin1String("\r\n")))
        text.remove(0, 2);
    else if (text.startsWith(QLatin1Char('\r')) || text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    return DOMString(text);
}

void HTMLTextAreaElementImpl::setDefaultValue(const DOMString& text)
{
    // Keeps this element referenced while its children are removed and replaced, as members are
    // still used after those calls.
    NodeRef hold(this);
    // The text nodes are gathered before any is removed, because removing a child during the walk
    // would break the nextSibling() chain. The references keep the nodes usable until their turn.
    QVector<NodeRef> texts;
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        if (child->isTextNode())
            texts.append(NodeRef(child));
    }
    int code = 0;
    for (const NodeRef& child : qAsConst(texts)) {
        // An earlier removal may have led to this node being moved elsewhere, so its parent is
        // checked again.
        if (child.get()->parentNode() == this)
            removeChild(child.get(), code);
    }
    // An error from a removal must not be carried into the insertion. Neither result is reported
    // to the caller.
    code = 0;
    insertBefore(new TextImpl(document(), text), firstChild(), code);
    // Applies the text as given, not defaultValue(), so a leading line break stays in the value:
    // "\nab" shows as "\nab" while defaultValue() returns "ab". A dirty value is left alone.
    if (!(m_state & ValueDirtyBit))
        applyValue(text);
}

DOMString HTMLTextAreaElementImpl::value() const
{
    // A renderer's text takes precedence and refreshes m_value, so the copy is current as of the
    // last read. Without a renderer, the child text is read once and ValueInitialisedBit stops
    // later calls from overwriting m_value.
    if (orvel::RenderTextArea* object = textAreaRenderer()) {
        m_value = object->text();
    } else if (!(m_state & ValueInitialisedBit)) {
        m_value = defaultValue().string();
        m_state |= ValueInitialisedBit;
    }
    // A null string is turned into an empty one, so callers don't get a null value from an
    // untouched control.
    return m_value.isNull() ? DOMString("") : DOMString(m_value);
}

void HTMLTextAreaElementImpl::setValue(const DOMString& text)
{
    // Marked before the value is applied, so child changes from here on no longer replace it. Only
    // resetToDefault() and restoreFormState() clear the mark.
    m_state |= ValueDirtyBit;
    applyValue(text);
}

void HTMLTextAreaElementImpl::applyValue(const DOMString& text)
{
    QString normalised = text.string();
    // CRLF pairs must be replaced before lone CRs. In the other order "a\r\nb" would become
    // "a\n\nb", with two breaks instead of one.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_value = normalised;
    m_state |= ValueInitialisedBit;
    if (orvel::RenderTextArea* object = textAreaRenderer()) {
        // The earlier flag is saved and put back rather than cleared, so a nested call leaves the
        // outer one still marked as showing. m_value is already stored at this point, so a notice
        // carrying the same text counts as no change in widgetTextChanged().
        const bool showing = m_showingValue;
        m_showingValue = true;
        object->setText(m_value);
        m_showingValue = showing;
    }
    setChanged();
}

void HTMLTextAreaElementImpl::widgetTextChanged(const QString& widgetText)
{
    // Set for every notice, even when the text matches m_value; the other two bits need a real
    // difference. m_value itself is not updated here, since value() fetches the widget's text when
    // asked.
    m_state |= WidgetChangedBit;
    if (widgetText != m_value) {
        m_state |= ChangedSinceSubmitBit;
        // What the user typed is kept like a value a script set.
        if (!m_showingValue)
            m_state |= ValueDirtyBit;
    }
}

void HTMLTextAreaElementImpl::select()
{
    if (orvel::RenderTextArea* object = textAreaRenderer())
        object->selectAll();
    // The event is sent even when there is no renderer and so nothing to highlight.
    dispatchHTMLEvent(SELECT_EVENT, true, false);
}

long HTMLTextAreaElementImpl::selectionStart() const
{
    // Without a renderer there is no selection: both getters give 0 and the setters below do
    // nothing.
    orvel::RenderTextArea* object = textAreaRenderer();
    return object ? object->selectionStart() : 0;
}

long HTMLTextAreaElementImpl::selectionEnd() const
{
    orvel::RenderTextArea* object = textAreaRenderer();
    return object ? object->selectionEnd() : 0;
}

void HTMLTextAreaElementImpl::setSelectionStart(long offset)
{
    if (orvel::RenderTextArea* object = textAreaRenderer())
        object->setSelectionStart(offset);
}

void HTMLTextAreaElementImpl::setSelectionEnd(long offset)
{
    if (orvel::RenderTextArea* object = textAreaRenderer())
        object->setSelectionEnd(offset);
}

void HTMLTextAreaElementImpl::setSelectionRange(long start, long end)
{
    if (orvel::RenderTextArea* object = textAreaRenderer())
        object->setSelectionRange(start, end);
}

DOMString HTMLTextAreaElementImpl::placeholder() const
{
    return getAttribute(htmlAttribute(ATTR_PLACEHOLDER));
}

void HTMLTextAreaElementImpl::setPlaceholder(const DOMString& text)
{
    setAttributeById(htmlAttribute(ATTR_PLACEHOLDER), text);
}

void HTMLTextAreaElementImpl::childrenChanged()
{
    // Deliberately not passed on: the parser's text changes the default, and with it the value unless the
    // value was set since.
    if (!(m_state & ValueDirtyBit))
        applyValue(defaultValue());
}

void HTMLTextAreaElementImpl::resetToDefault()
{
    // With the mark cleared, later changes to the child text set the value again through
    // childrenChanged().
    m_state &= quint8(~ValueDirtyBit);
    applyValue(defaultValue());
}

void HTMLTextAreaElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLGenericFormElementImpl::handleAttribute(entry);
        return;
    }
    const DOMString value(entry->value());
    switch (entry->localNameId()) {
    case ATTR_ACCESSKEY:
    case ATTR_ALIGN:
        return;
    case ATTR_COLS:
    case ATTR_ROWS: {
        const bool isCols = entry->localNameId() == ATTR_COLS;
        const int fallback = isCols ? 20 : 2;
        // A missing attribute and a result of zero both give the default. For example, cols="0"
        // gives 20 and a removed rows attribute gives 2.
        int number = value.isNull() ? fallback : value.toInt();
        if (number == 0)
            number = fallback;
        (isCols ? m_cols : m_rows) = number;
        // The new count affects the control's size, so an existing renderer has its width bounds
        // dropped before layout is requested.
        if (orvel::RenderObject* object = renderer()) {
            object->invalidateWidthBounds();
            object->markNeedsLayout(true, true);
        }
        return;
    }
    case ATTR_WRAP: {
        if (value.isNull())
            return;
        // The words are matched without regard to case, and an unrecognised one leaves m_wrap as
        // it was.
        const QString mode = value.string();
        if (equalsIgnoringCase(mode, "virtual") || equalsIgnoringCase(mode, "soft"))
            m_wrap = WrapSoft;
        else if (equalsIgnoringCase(mode, "physical") || equalsIgnoringCase(mode, "hard")
            || equalsIgnoringCase(mode, "on"))
            m_wrap = WrapHard;
        else if (equalsIgnoringCase(mode, "off"))
            m_wrap = WrapOff;
        return;
    }
    case ATTR_PLACEHOLDER:
        setChanged();
        return;
    case ATTR_ONCHANGE:
        setEventHandlerAttribute(CHANGE_EVENT, DOMString("onchange"), entry->value());
        return;
    case ATTR_ONSELECT:
        setEventHandlerAttribute(SELECT_EVENT, DOMString("onselect"), entry->value());
        return;
    default:
        HTMLGenericFormElementImpl::handleAttribute(entry);
        return;
    }
}

bool HTMLTextAreaElementImpl::appendFormData(QTextCodec* codec, FormDataEntries& entries, bool multipart)
{
    Q_UNUSED(multipart);
    const DOMString controlName = name();
    // A control without a name contributes nothing, and false is returned before entries is
    // touched. Otherwise exactly two entries are added, the name and then the value.
    if (controlName.isEmpty())
        return false;
    entries << HTMLFormElementImpl::encodeWithCodec(codec, controlName.string());
    const QString text = value().string();
    if (!text.contains(QLatin1Char('\n'))) {
        entries << HTMLFormElementImpl::encodeWithCodec(codec, text);
        return true;
    }
    QString submitted;
    // Each LF grows by one character, so "a\nb" needs 3 + 1 = 4.
    submitted.reserve(text.size() + text.count(QLatin1Char('\n')));
    for (const QChar c : text) {
        // A CR is dropped because the LF branch writes its own; otherwise an existing CRLF would
        // come out as CR CR LF.
        if (c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char('\n'))
            submitted += QLatin1String("\r\n");
        else
            submitted += c;
    }
    entries << HTMLFormElementImpl::encodeWithCodec(codec, submitted);
    return true;
}

QString HTMLTextAreaElementImpl::formState() const
{
    // What the user typed into a field that asks not to be remembered stays out of page history.
    const DOMString autocomplete = getAttribute(htmlAttribute(ATTR_AUTOCOMPLETE));
    if (equalsIgnoringCase(autocomplete.string(), "off") || (form() && !form()->autoComplete()))
        return QString();
    // The last character records the unsubmitted-change bit: "abc" after an edit is saved as
    // "abcM", and an untouched empty control as ".". A saved state is therefore never empty, which
    // lets restoreFormState() treat an empty string as nothing saved.
    return value().string() + QLatin1Char((m_state & ChangedSinceSubmitBit) ? 'M' : '.');
}

void HTMLTextAreaElementImpl::restoreFormState(const QString& state)
{
    if (state.isEmpty())
        return;
    // The saved text is the control's default and its value alike.
    m_state &= quint8(~ValueDirtyBit);
    // Cuts off the trailing mark, so "abcM" restores "abc". The change bit is set afterwards
    // because showing the text may itself reach widgetTextChanged() and alter it.
    setDefaultValue(DOMString(state.left(state.size() - 1)));
    if (state.endsWith(QLatin1Char('M')))
        m_state |= ChangedSinceSubmitBit;
    else
        m_state &= quint8(~ChangedSinceSubmitBit);
}

} // namespace DOM
