// The members of the typed HTML handles that do more than read or write one attribute.

#include "dom-api/html_element_handles.h"

#include "core/local_name_ids.h"
#include "core/style_sheet_source.h"
#include "dom-api/css_style_sheet.h"
#include "dom-api/dom_handle_support.h"
#include "dom-api/html_element_handles_impl.h"
#include "html/html_collection_impl.h"

namespace DOM {

namespace {

// Casts in two steps, from the node to HTMLElementImpl and then down to Impl. Nothing is verified
// at run time, so Impl must fit the class of the handle it is used on. A null handle gives a null
// pointer, which is why callers that dereference the result test impl first.
template <class Impl> Impl* implOf(const Node& handle)
{
    return static_cast<Impl*>(static_cast<HTMLElementImpl*>(handle.handle()));
}

StyleSheet sheetOf(NodeImpl* element)
{
    // dynamic_cast answers null both for a null element and for one that is not a
    // StyleSheetSource, so the sheet() members can pass impl without testing it.
    auto* source = dynamic_cast<StyleSheetSource*>(element);
    return StyleSheet(source ? source->sheet() : nullptr);
}

// The form the control implementation records for the control.
HTMLFormElement formOf(const Node& control)
{
    // A null handle passes through both casts as null and ends as a null form, so callers need no
    // test of their own.
    auto* element = static_cast<HTMLElementImpl*>(control.handle());
    auto* generic = dynamic_cast<HTMLGenericFormElementImpl*>(element);
    HTMLFormElement form;
    // A control outside any form is also answered with a null handle, just like an element that is
    // not a form control at all.
    if (generic && generic->form())
        form = Node(generic->form());
    return form;
}

// Used for rows, cells and table parts that the implementation returns by a general node type. The
// isHTMLElement() test is what makes the cast valid, and a null pointer becomes a null handle
// instead of a crash.
HTMLElement wrap(NodeImpl* element)
{
    return HTMLElement(element && element->isHTMLElement() ? static_cast<HTMLElementImpl*>(element) : nullptr);
}

// Shared by the setters of values that follow from the tree, such as a row's index. They call it
// without looking at impl, so they throw even on a null handle.
[[noreturn]] void throwReadOnly()
{
    throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
}

} // namespace

// ---- head and document structure

StyleSheet HTMLLinkElement::sheet() const
{
    // impl may be null here; sheetOf() then returns a null sheet.
    return sheetOf(impl);
}

StyleSheet HTMLStyleElement::sheet() const
{
    return sheetOf(impl);
}

DOMString HTMLScriptElement::text() const
{
    return impl ? implOf<HTMLScriptElementImpl>(*this)->text() : DOMString();
}

void HTMLScriptElement::setText(const DOMString& text)
{
    // Goes to the implementation's setText() and not to an attribute, because a script's text is
    // its content.
    if (impl)
        implOf<HTMLScriptElementImpl>(*this)->setText(text);
}

// The script element keeps no "for" or "event" of its own.
DOMString HTMLScriptElement::htmlFor() const
{
    return DOMString();
}

// The value is dropped, so htmlFor() goes on answering null after this call.
void HTMLScriptElement::setHtmlFor(const DOMString&) { }

DOMString HTMLScriptElement::event() const
{
    return DOMString();
}

// Ignored in the same way as setHtmlFor(), without an exception to tell the caller.
void HTMLScriptElement::setEvent(const DOMString&) { }

DOMString HTMLTitleElement::text() const
{
    return impl ? implOf<HTMLTitleElementImpl>(*this)->text() : DOMString();
}

void HTMLTitleElement::setText(const DOMString& text)
{
    if (impl)
        implOf<HTMLTitleElementImpl>(*this)->setText(text);
}

Document HTMLFrameElement::contentDocument() const
{
    // A null handle shows no document either: it answers a null handle, not a new document.
    return Document(impl ? implOf<HTMLFrameElementImpl>(*this)->contentDocument() : nullptr);
}

Document HTMLIFrameElement::contentDocument() const
{
    // A null handle shows no document either: it answers a null handle, not a new document.
    return Document(impl ? implOf<HTMLIFrameElementImpl>(*this)->contentDocument() : nullptr);
}

// ---- block elements

HTMLPreElement& HTMLPreElement::operator=(const Node& other)
{
    // A handle holding a listing or xmp element accepts only that tag.
    assignOther(other, impl ? int(impl->id()) : int(ID_PRE));
    // A rejected node leaves the handle null, which resets the tag it accepts. For example, a
    // handle holding an xmp element that is assigned a div becomes null, and assigning the xmp
    // element again then fails too, because the comparison is now with ID_PRE.
    return *this;
}

HTMLCollection HTMLLayerElement::layers() const
{
    // Uses the document's layer type but with this element as the base, so the collection is
    // rooted here and not at the document.
    return impl ? HTMLCollection(impl, HTMLCollectionImpl::DocumentLayers) : HTMLCollection();
}

// ---- text-level elements

void HTMLAnchorElement::blur()
{
    if (impl)
        htmlElement()->blur();
}

void HTMLAnchorElement::focus()
{
    if (impl)
        htmlElement()->focus();
}

// ---- images, maps and objects

long HTMLImageElement::height() const
{
    // Asks the image implementation for the number instead of parsing the attribute in the handle.
    // A null handle's 0 looks the same as an image of height 0.
    return impl ? implOf<HTMLImageElementImpl>(*this)->height() : 0;
}

void HTMLImageElement::setHeight(long value)
{
    // Narrowed from long to int, so where long is wider only values in the range of int arrive
    // unchanged.
    if (impl)
        implOf<HTMLImageElementImpl>(*this)->setHeight(int(value));
}

long HTMLImageElement::width() const
{
    return impl ? implOf<HTMLImageElementImpl>(*this)->width() : 0;
}

void HTMLImageElement::setWidth(long value)
{
    // The same narrowing to int as in setHeight() applies.
    if (impl)
        implOf<HTMLImageElementImpl>(*this)->setWidth(int(value));
}

long HTMLImageElement::x() const
{
    return impl ? implOf<HTMLImageElementImpl>(*this)->x() : 0;
}

long HTMLImageElement::y() const
{
    return impl ? implOf<HTMLImageElementImpl>(*this)->y() : 0;
}

HTMLCollection HTMLMapElement::areas() const
{
    // Wraps a collection obtained from the map element, where layers() above creates one from a
    // base node and a type.
    return impl ? HTMLCollection(implOf<HTMLMapElementImpl>(*this)->areas()) : HTMLCollection();
}

// Objects report no form.
HTMLFormElement HTMLObjectElement::form() const
{
    return HTMLFormElement();
}

Document HTMLObjectElement::contentDocument() const
{
    // A null handle shows no document either: it answers a null handle, not a new document.
    return Document(impl ? implOf<HTMLObjectElementImpl>(*this)->contentDocument() : nullptr);
}

// ---- forms

HTMLCollection HTMLFormElement::elements() const
{
    // HTMLFormCollection's constructor calls elements() on the form straight away, so the null
    // test has to be made here. The result is then copied into a plain HTMLCollection; nothing is
    // lost, as the derived class adds no data members.
    return impl ? HTMLFormCollection(impl) : HTMLCollection();
}

long HTMLFormElement::length() const
{
    // Asks the form directly, so no collection handle is created just to count the controls.
    return impl ? implOf<HTMLFormElementImpl>(*this)->length() : 0;
}

DOMString HTMLFormElement::action() const
{
    return impl ? implOf<HTMLFormElementImpl>(*this)->action() : DOMString();
}

DOMString HTMLFormElement::target() const
{
    return impl ? implOf<HTMLFormElementImpl>(*this)->target() : DOMString();
}

void HTMLFormElement::submit()
{
    // Nothing is returned or thrown from here, so a caller cannot tell from this call whether the
    // form was really submitted.
    if (impl)
        implOf<HTMLFormElementImpl>(*this)->submit();
}

void HTMLFormElement::reset()
{
    if (impl)
        implOf<HTMLFormElementImpl>(*this)->reset();
}

// The members every control shares.
#define ORVEL_CONTROL_COMMON(Class)                                                                                    \
    HTMLFormElement Class::form() const                                                                                \
    {                                                                                                                  \
        return formOf(*this);                                                                                          \
    }                                                                                                                  \
    long Class::tabIndex() const                                                                                       \
    {                                                                                                                  \
        return impl ? htmlElement()->tabIndex() : 0;                                                                   \
    }                                                                                                                  \
    void Class::setTabIndex(long index)                                                                                \
    {                                                                                                                  \
        if (impl)                                                                                                      \
            htmlElement()->setTabIndex(short(index));                                                                  \
    }                                                                                                                  \
    void Class::blur()                                                                                                 \
    {                                                                                                                  \
        if (impl)                                                                                                      \
            htmlElement()->blur();                                                                                     \
    }                                                                                                                  \
    void Class::focus()                                                                                                \
    {                                                                                                                  \
        if (impl)                                                                                                      \
            htmlElement()->focus();                                                                                    \
    }

// Kept apart from the common members because HTMLButtonElement takes those but not these. The name
// goes through HTMLGenericFormElementImpl, the base the listed controls share, so one expansion
// fits each of them.
#define ORVEL_CONTROL_NAME(Class)                                                                                      \
    DOMString Class::name() const                                                                                      \
    {                                                                                                                  \
        return impl ? implOf<HTMLGenericFormElementImpl>(*this)->name() : DOMString();                                 \
    }                                                                                                                  \
    void Class::setName(const DOMString& name)                                                                         \
    {                                                                                                                  \
        if (impl)                                                                                                      \
            implOf<HTMLGenericFormElementImpl>(*this)->setName(name);                                                  \
    }

// The tab index is narrowed to a short on its way in, so with 16-bit shorts only -32768 to 32767
// arrive unchanged. On a null handle tabIndex() answers 0 and the other actions do nothing.
ORVEL_CONTROL_COMMON(HTMLInputElement)
ORVEL_CONTROL_COMMON(HTMLTextAreaElement)
ORVEL_CONTROL_COMMON(HTMLSelectElement)
ORVEL_CONTROL_COMMON(HTMLButtonElement)
ORVEL_CONTROL_NAME(HTMLInputElement)
ORVEL_CONTROL_NAME(HTMLTextAreaElement)
ORVEL_CONTROL_NAME(HTMLSelectElement)

#undef ORVEL_CONTROL_COMMON
#undef ORVEL_CONTROL_NAME

HTMLFormElement HTMLOptionElement::form() const
{
    // formOf() does the null test and the type test, so an option that is null or has no recorded
    // form gives a null form handle.
    return formOf(*this);
}

HTMLFormElement HTMLFieldSetElement::form() const
{
    return formOf(*this);
}

HTMLFormElement HTMLLegendElement::form() const
{
    return formOf(*this);
}

HTMLFormElement HTMLIsIndexElement::form() const
{
    return formOf(*this);
}

DOMString HTMLInputElement::defaultValue() const
{
    // Three results are possible: null for a null handle, the empty string for a missing
    // attribute, and otherwise the attribute's text. The early return keeps the first two apart.
    if (!impl)
        return DOMString();
    const DOMString value = stringAttribute(ATTR_VALUE);
    return value.isNull() ? DOMString("") : value;
}

bool HTMLInputElement::checked() const
{
    // Asks the implementation for the state, so this need not agree with whether the checked
    // attribute is present.
    return impl && implOf<HTMLInputElementImpl>(*this)->checked();
}

void HTMLInputElement::setChecked(bool checked)
{
    if (impl)
        implOf<HTMLInputElementImpl>(*this)->setChecked(checked, false);
}

bool HTMLInputElement::indeterminate() const
{
    return impl && implOf<HTMLInputElementImpl>(*this)->indeterminate();
}

void HTMLInputElement::setIndeterminate(bool indeterminate)
{
    if (impl)
        implOf<HTMLInputElementImpl>(*this)->setIndeterminate(indeterminate);
}

DOMString HTMLInputElement::type() const
{
    return impl ? implOf<HTMLInputElementImpl>(*this)->type() : DOMString();
}

void HTMLInputElement::setType(const DOMString& type)
{
    // The new type is handed to the implementation's own setType() and not written as an attribute
    // here, so any reaction to the change belongs there.
    if (impl)
        implOf<HTMLInputElementImpl>(*this)->setType(type);
}

DOMString HTMLInputElement::value() const
{
    // This is the control's value as the implementation has it; defaultValue() above reads the
    // attribute instead, and the two can differ.
    return impl ? implOf<HTMLInputElementImpl>(*this)->value() : DOMString();
}

void HTMLInputElement::setValue(const DOMString& value)
{
    // The control is given a copy, so it does not share its text with the string the caller goes
    // on using.
    if (impl)
        implOf<HTMLInputElementImpl>(*this)->setValue(value.copy());
}

void HTMLInputElement::select()
{
    if (impl)
        implOf<HTMLInputElementImpl>(*this)->select();
}

void HTMLInputElement::click()
{
    if (impl)
        implOf<HTMLInputElementImpl>(*this)->click();
}

long HTMLInputElement::selectionStart()
{
    // A null handle answers -1, which cannot be a position in the text, so it is not mistaken for
    // a cursor at the start.
    return impl ? implOf<HTMLInputElementImpl>(*this)->selectionStart() : -1;
}

long HTMLInputElement::selectionEnd()
{
    return impl ? implOf<HTMLInputElementImpl>(*this)->selectionEnd() : -1;
}

void HTMLInputElement::setSelectionStart(long offset)
{
    // The offset is passed on as it is; bounds are left to the implementation, and no error comes
    // back to the caller.
    if (impl)
        implOf<HTMLInputElementImpl>(*this)->setSelectionStart(offset);
}

void HTMLInputElement::setSelectionEnd(long offset)
{
    if (impl)
        implOf<HTMLInputElementImpl>(*this)->setSelectionEnd(offset);
}

void HTMLInputElement::setSelectionRange(long start, long end)
{
    // Both ends go down in one call, so the implementation sees the wanted range as a whole and
    // not a start paired with the old end.
    if (impl)
        implOf<HTMLInputElementImpl>(*this)->setSelectionRange(start, end);
}

DOMString HTMLTextAreaElement::defaultValue() const
{
    // Unlike the input element's version, this asks the implementation and reads no value
    // attribute: a text area's default is its content.
    return impl ? implOf<HTMLTextAreaElementImpl>(*this)->defaultValue() : DOMString();
}

void HTMLTextAreaElement::setDefaultValue(const DOMString& value)
{
    // Copied for the same reason as in HTMLInputElement::setValue(): the element and the caller
    // should not share one string.
    if (impl)
        implOf<HTMLTextAreaElementImpl>(*this)->setDefaultValue(value.copy());
}

DOMString HTMLTextAreaElement::type() const
{
    return impl ? implOf<HTMLTextAreaElementImpl>(*this)->type() : DOMString();
}

DOMString HTMLTextAreaElement::value() const
{
    return impl ? implOf<HTMLTextAreaElementImpl>(*this)->value() : DOMString();
}

void HTMLTextAreaElement::setValue(const DOMString& value)
{
    if (impl)
        implOf<HTMLTextAreaElementImpl>(*this)->setValue(value.copy());
}

void HTMLTextAreaElement::select()
{
    if (impl)
        implOf<HTMLTextAreaElementImpl>(*this)->select();
}

long HTMLTextAreaElement::selectionStart()
{
    // A null handle answers 0 here, not the -1 of the input element, so callers must use isNull()
    // to tell it from a cursor at the start.
    return impl ? implOf<HTMLTextAreaElementImpl>(*this)->selectionStart() : 0;
}

long HTMLTextAreaElement::selectionEnd()
{
    return impl ? implOf<HTMLTextAreaElementImpl>(*this)->selectionEnd() : 0;
}

long HTMLTextAreaElement::textLength()
{
    return impl ? implOf<HTMLTextAreaElementImpl>(*this)->textLength() : 0;
}

void HTMLTextAreaElement::setSelectionStart(long offset)
{
    if (impl)
        implOf<HTMLTextAreaElementImpl>(*this)->setSelectionStart(offset);
}

void HTMLTextAreaElement::setSelectionEnd(long offset)
{
    if (impl)
        implOf<HTMLTextAreaElementImpl>(*this)->setSelectionEnd(offset);
}

void HTMLTextAreaElement::setSelectionRange(long start, long end)
{
    // Neither the order of start and end nor their limits are checked in the handle.
    if (impl)
        implOf<HTMLTextAreaElementImpl>(*this)->setSelectionRange(start, end);
}

DOMString HTMLSelectElement::type() const
{
    return impl ? implOf<HTMLSelectElementImpl>(*this)->type() : DOMString();
}

long HTMLSelectElement::selectedIndex() const
{
    // 0 is also the index of the first option, so a null handle looks like a select with its first
    // option chosen unless isNull() is asked.
    return impl ? implOf<HTMLSelectElementImpl>(*this)->selectedIndex() : 0;
}

void HTMLSelectElement::setSelectedIndex(long index)
{
    if (impl)
        implOf<HTMLSelectElementImpl>(*this)->setSelectedIndex(index);
}

DOMString HTMLSelectElement::value() const
{
    return impl ? implOf<HTMLSelectElementImpl>(*this)->value() : DOMString();
}

void HTMLSelectElement::setValue(const DOMString& value)
{
    // A null string is ignored and leaves the selection as it was, while an empty string is passed
    // on, since an option may have an empty value.
    if (impl && !value.isNull())
        implOf<HTMLSelectElementImpl>(*this)->setValue(value);
}

long HTMLSelectElement::length() const
{
    return impl ? implOf<HTMLSelectElementImpl>(*this)->length() : 0;
}

HTMLCollection HTMLSelectElement::options() const
{
    // The collection comes from the select element itself; a null handle gives a null collection,
    // whose length() is 0.
    return impl ? HTMLCollection(implOf<HTMLSelectElementImpl>(*this)->options()) : HTMLCollection();
}

void HTMLSelectElement::add(const HTMLElement& element, const HTMLElement& before)
{
    // Adding to a null select throws, although remove() below ignores a null handle, so the two
    // need different care from callers.
    if (!impl)
        throwDOMException(DOMException::NOT_FOUND_ERR);
    int exceptionCode = 0;
    // Null handles become null pointers here. For before this is a meaningful argument: in the DOM
    // interface it asks for the new element to go at the end.
    implOf<HTMLSelectElementImpl>(*this)->add(element.handle(), before.handle(), exceptionCode);
    throwIfFailed(exceptionCode);
}

void HTMLSelectElement::remove(long index)
{
    // No code is passed down, so an index that matches no option cannot be reported to the caller.
    if (impl)
        implOf<HTMLSelectElementImpl>(*this)->remove(index);
}

void HTMLOptionElement::setDefaultSelected(bool selected)
{
    if (impl)
        implOf<HTMLOptionElementImpl>(*this)->setDefaultSelected(selected);
}

DOMString HTMLOptionElement::text() const
{
    return impl ? implOf<HTMLOptionElementImpl>(*this)->text() : DOMString();
}

long HTMLOptionElement::index() const
{
    // For a null handle the 0 cannot be told from the index of a first option.
    return impl ? implOf<HTMLOptionElementImpl>(*this)->index() : 0;
}

// An option's index follows from its place in the select; to change it, remove the option and add
// it elsewhere.
void HTMLOptionElement::setIndex(long)
{
    throwReadOnly();
}

bool HTMLOptionElement::selected() const
{
    // Reports the state held by the implementation, which setDefaultSelected() above addresses
    // through a separate method.
    return impl && implOf<HTMLOptionElementImpl>(*this)->selected();
}

void HTMLOptionElement::setSelected(bool selected)
{
    if (impl)
        implOf<HTMLOptionElementImpl>(*this)->setSelected(selected);
}

DOMString HTMLOptionElement::value() const
{
    // Left to the implementation and not read from the attribute here, so an option without a
    // value attribute is handled there.
    return impl ? implOf<HTMLOptionElementImpl>(*this)->value() : DOMString();
}

void HTMLOptionElement::setValue(const DOMString& value)
{
    if (impl)
        implOf<HTMLOptionElementImpl>(*this)->setValue(value);
}

DOMString HTMLButtonElement::type() const
{
    return impl ? implOf<HTMLButtonElementImpl>(*this)->type() : DOMString();
}

DOMString HTMLButtonElement::value() const
{
    // Same three-way answer as HTMLInputElement::defaultValue(): null handle, missing attribute
    // and present text stay distinct.
    if (!impl)
        return DOMString();
    const DOMString value = stringAttribute(ATTR_VALUE);
    return value.isNull() ? DOMString("") : value;
}

DOMString HTMLIsIndexElement::prompt() const
{
    return impl ? implOf<HTMLIsIndexElementImpl>(*this)->prompt() : DOMString();
}

void HTMLIsIndexElement::setPrompt(const DOMString& prompt)
{
    if (impl)
        implOf<HTMLIsIndexElementImpl>(*this)->setPrompt(prompt);
}

// ---- tables

HTMLTableCaptionElement HTMLTableElement::caption() const
{
    // The implementation returns the caption by a more general type, and the cast trusts it to be
    // a caption element. A table without one gives a null handle.
    return HTMLTableCaptionElement(
        impl ? static_cast<HTMLTableCaptionElementImpl*>(implOf<HTMLTableElementImpl>(*this)->caption()) : nullptr);
}

void HTMLTableElement::setCaption(const HTMLTableCaptionElement& caption)
{
    // A null caption handle is passed down as a null pointer and is not filtered out here.
    if (impl)
        implOf<HTMLTableElementImpl>(*this)->setCaption(caption.handle());
}

HTMLTableSectionElement HTMLTableElement::tHead() const
{
    // Head and foot share one handle class, so the returned handle does not show which of the two
    // it came from.
    return HTMLTableSectionElement(
        impl ? static_cast<HTMLTableSectionElementImpl*>(implOf<HTMLTableElementImpl>(*this)->tHead()) : nullptr);
}

void HTMLTableElement::setTHead(const HTMLTableSectionElement& section)
{
    if (impl)
        implOf<HTMLTableElementImpl>(*this)->setTHead(section.handle());
}

HTMLTableSectionElement HTMLTableElement::tFoot() const
{
    return HTMLTableSectionElement(
        impl ? static_cast<HTMLTableSectionElementImpl*>(implOf<HTMLTableElementImpl>(*this)->tFoot()) : nullptr);
}

void HTMLTableElement::setTFoot(const HTMLTableSectionElement& section)
{
    if (impl)
        implOf<HTMLTableElementImpl>(*this)->setTFoot(section.handle());
}

HTMLCollection HTMLTableElement::rows() const
{
    // Creates a new collection with the table as its base on each call; keep the handle when
    // stepping with firstItem() and nextItem(), or the cursor is lost.
    return impl ? HTMLCollection(impl, HTMLCollectionImpl::TableRows) : HTMLCollection();
}

HTMLCollection HTMLTableElement::tBodies() const
{
    return impl ? HTMLCollection(impl, HTMLCollectionImpl::TableBodies) : HTMLCollection();
}

HTMLElement HTMLTableElement::createTHead()
{
    // The result is typed only as HTMLElement, so a caller that wants the section's own members
    // must assign it to an HTMLTableSectionElement.
    return impl ? wrap(implOf<HTMLTableElementImpl>(*this)->createTHead()) : HTMLElement();
}

void HTMLTableElement::deleteTHead()
{
    // Without a code to check, a table that has no head gives the caller no error.
    if (impl)
        implOf<HTMLTableElementImpl>(*this)->deleteTHead();
}

HTMLElement HTMLTableElement::createTFoot()
{
    return impl ? wrap(implOf<HTMLTableElementImpl>(*this)->createTFoot()) : HTMLElement();
}

void HTMLTableElement::deleteTFoot()
{
    if (impl)
        implOf<HTMLTableElementImpl>(*this)->deleteTFoot();
}

HTMLElement HTMLTableElement::createCaption()
{
    // As with createTHead(), wrap() turns a null result into a null handle.
    return impl ? wrap(implOf<HTMLTableElementImpl>(*this)->createCaption()) : HTMLElement();
}

void HTMLTableElement::deleteCaption()
{
    if (impl)
        implOf<HTMLTableElementImpl>(*this)->deleteCaption();
}

HTMLElement HTMLTableElement::insertRow(long index)
{
    if (!impl)
        return HTMLElement();
    int exceptionCode = 0;
    // The result is wrapped before the code is checked. That order works because wrap() accepts
    // the null pointer a failed insertion may return, and the next line then throws so that the
    // caller never receives that handle.
    HTMLElement row = wrap(implOf<HTMLTableElementImpl>(*this)->insertRow(index, exceptionCode));
    throwIfFailed(exceptionCode);
    return row;
}

void HTMLTableElement::deleteRow(long index)
{
    // A null table is skipped quietly, but an index the implementation refuses ends in an
    // exception.
    if (!impl)
        return;
    int exceptionCode = 0;
    implOf<HTMLTableElementImpl>(*this)->deleteRow(index, exceptionCode);
    throwIfFailed(exceptionCode);
}

HTMLCollection HTMLTableSectionElement::rows() const
{
    // The base is this section and the type differs from the table's, so rows in other sections
    // stay out.
    return impl ? HTMLCollection(impl, HTMLCollectionImpl::SectionRows) : HTMLCollection();
}

HTMLElement HTMLTableSectionElement::insertRow(long index)
{
    if (!impl)
        return HTMLElement();
    int exceptionCode = 0;
    // Here index counts within this section, not within the whole table as in
    // HTMLTableElement::insertRow().
    HTMLElement row = wrap(implOf<HTMLTableSectionElementImpl>(*this)->insertRow(index, exceptionCode));
    throwIfFailed(exceptionCode);
    return row;
}

void HTMLTableSectionElement::deleteRow(long index)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    // The index is relative to the section as well, so a row's sectionRowIndex() is the number to
    // pass, not its rowIndex().
    implOf<HTMLTableSectionElementImpl>(*this)->deleteRow(index, exceptionCode);
    throwIfFailed(exceptionCode);
}

long HTMLTableRowElement::rowIndex() const
{
    // Position in the whole table; sectionRowIndex() below gives the position in the row's own
    // section. With two rows in the head, the first body row has rowIndex 2 and sectionRowIndex 0.
    return impl ? implOf<HTMLTableRowElementImpl>(*this)->rowIndex() : 0;
}

void HTMLTableRowElement::setRowIndex(long)
{
    throwReadOnly();
}

long HTMLTableRowElement::sectionRowIndex() const
{
    return impl ? implOf<HTMLTableRowElementImpl>(*this)->sectionRowIndex() : 0;
}

void HTMLTableRowElement::setSectionRowIndex(long)
{
    throwReadOnly();
}

HTMLCollection HTMLTableRowElement::cells() const
{
    // The type limits the collection to this row's cells; a null row gives a null collection.
    return impl ? HTMLCollection(impl, HTMLCollectionImpl::RowCells) : HTMLCollection();
}

// The collection is only a view of the row's children, so it cannot be replaced; cells are changed
// with insertCell() and deleteCell().
void HTMLTableRowElement::setCells(const HTMLCollection&)
{
    throwReadOnly();
}

HTMLElement HTMLTableRowElement::insertCell(long index)
{
    if (!impl)
        return HTMLElement();
    int exceptionCode = 0;
    // Follows the same order as insertRow(): wrap first, since a null cell is harmless there, then
    // throw if a code was set.
    HTMLElement cell = wrap(implOf<HTMLTableRowElementImpl>(*this)->insertCell(index, exceptionCode));
    throwIfFailed(exceptionCode);
    return cell;
}

void HTMLTableRowElement::deleteCell(long index)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    // The code must be checked after the call, as it is the only sign that the index was refused.
    implOf<HTMLTableRowElementImpl>(*this)->deleteCell(index, exceptionCode);
    throwIfFailed(exceptionCode);
}

long HTMLTableCellElement::cellIndex() const
{
    // 0 is also the answer for the first cell of a row, so test isNull() where the difference
    // matters.
    return impl ? implOf<HTMLTableCellElementImpl>(*this)->cellIndex() : 0;
}

void HTMLTableCellElement::setCellIndex(long)
{
    throwReadOnly();
}

} // namespace DOM
