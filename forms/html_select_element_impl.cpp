/*
 * Keeps a flat list of a select's optgroups and options in document order and answers selection,
 * form data and saved state from it. Changes to the children only mark the list dirty; the next
 * reader rebuilds it, and the rebuild also settles which option of a combo box is selected. Two
 * index spaces are in use: option indexes count options alone, list indexes count groups as well.
 * The selection itself lives in the options' flags, so code here writes a flag first and then
 * calls notifyOptionSelected(), which clears the others in a single selection and tells the
 * renderer.
 */
#include "forms/html_select_element_impl.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/ref_ptr.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_opt_group_element_impl.h"
#include "forms/html_option_element_impl.h"
#include "rendering/render_arena.h"
#include "rendering/render_select.h"

#include <QtGlobal>

namespace DOM {

// Attributes of HTML elements live in the empty namespace.
inline quint32 attr(quint16 localId)
{
    return makeCombinedId(emptyNamespace, localId);
}

namespace {

HTMLOptionElementImpl* asOption(NodeImpl* node)
{
    // Null is accepted and answered with null, so callers can pass list items, lookup results and
    // arguments unchecked. The id test comes before the cast, which then runs for option elements
    // only.
    return node && node->isElementNode() && node->id() == ID_OPTION ? dynamic_cast<HTMLOptionElementImpl*>(node)
                                                                    : nullptr;
}

} // namespace

HTMLSelectElementImpl::HTMLSelectElementImpl(DocumentImpl* document, HTMLFormElementImpl* form)
    : HTMLGenericFormElementImpl(document, form)
{
    hearChildrenChanged();
}

HTMLSelectElementImpl::~HTMLSelectElementImpl() = default;

quint32 HTMLSelectElementImpl::id() const
{
    return ID_SELECT;
}

NodeImpl* HTMLSelectElementImpl::insertBefore(NodeImpl* newChild, NodeImpl* refChild, int& exceptionCode)
{
    NodeImpl* result = HTMLGenericFormElementImpl::insertBefore(newChild, refChild, exceptionCode);
    // A failed insertion leaves the children as they were, so the list stays valid. The other
    // overrides that report an exception code follow the same rule.
    if (!exceptionCode)
        markListItemsDirty();
    return result;
}

void HTMLSelectElementImpl::replaceChild(NodeImpl* newChild, NodeImpl* oldChild, int& exceptionCode)
{
    HTMLGenericFormElementImpl::replaceChild(newChild, oldChild, exceptionCode);
    if (!exceptionCode)
        markListItemsDirty();
}

void HTMLSelectElementImpl::removeChild(NodeImpl* oldChild, int& exceptionCode)
{
    HTMLGenericFormElementImpl::removeChild(oldChild, exceptionCode);
    if (!exceptionCode)
        markListItemsDirty();
}

NodeImpl* HTMLSelectElementImpl::appendChild(NodeImpl* newChild, int& exceptionCode)
{
    NodeImpl* result = HTMLGenericFormElementImpl::appendChild(newChild, exceptionCode);
    if (!exceptionCode)
        markListItemsDirty();
    return result;
}

NodeImpl* HTMLSelectElementImpl::addChild(NodeImpl* child)
{
    // The parser's append marks before it appends.
    markListItemsDirty();
    return HTMLGenericFormElementImpl::addChild(child);
}

void HTMLSelectElementImpl::removeChildren()
{
    HTMLGenericFormElementImpl::removeChildren();
    markListItemsDirty();
}

void HTMLSelectElementImpl::childrenChanged()
{
    markListItemsDirty();
    HTMLGenericFormElementImpl::childrenChanged();
}

void HTMLSelectElementImpl::attach()
{
    createRendererIfNeeded();
    HTMLGenericFormElementImpl::attach();
}

orvel::RenderObject* HTMLSelectElementImpl::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle*)
{
    // The renderer is placed in the arena's memory, so without an arena there is none.
    return arena ? new (arena) orvel::RenderSelect(this) : nullptr;
}

orvel::RenderSelect* HTMLSelectElementImpl::selectRenderer() const
{
    // Null when there is no renderer or it is of another class; callers test for it before passing
    // a notice on.
    return dynamic_cast<orvel::RenderSelect*>(renderer());
}

DOMString HTMLSelectElementImpl::type() const
{
    return DOMString(m_multiple ? "select-multiple" : "select-one");
}

long HTMLSelectElementImpl::length() const
{
    ensureListItems();
    // Options only; listItems() can be longer, since it holds the groups too.
    return m_optionCount;
}

const QVector<HTMLGenericFormElementImpl*>& HTMLSelectElementImpl::listItems() const
{
    ensureListItems();
    return m_listItems;
}

// Walks the tree without recursion and refills the list. Though const, it may change the options'
// selection flags, so a flag read before a pending rebuild can differ from the one read after it.
void HTMLSelectElementImpl::rebuildListItems() const
{
    m_listItems.clear();
    m_optionCount = 0;
    HTMLOptionElementImpl* chosen = nullptr;

    NodeImpl* current = firstChild();
    while (current) {
        // Only a group with children is listed and entered. An empty one is passed over, and
        // elements that are neither group nor option are not searched.
        if (current->isElementNode() && current->id() == ID_OPTGROUP && current->firstChild()) {
            if (auto* group = dynamic_cast<HTMLGenericFormElementImpl*>(current))
                m_listItems.append(group);
            current = current->firstChild();
            continue;
        }
        if (HTMLOptionElementImpl* option = asOption(current)) {
            m_listItems.append(option);
            ++m_optionCount;
            // A combo box ends with exactly one selected option: the last one that was selected, else
            // the first; a single-selection list box and a multiple select keep their flags.
            if (!m_multiple) {
                // For a combo box with A unselected and B and C selected, A is chosen first as a
                // stand-by, B takes over and clears A, then C clears B, leaving C alone.
                if (chosen && option->selectedFlag()) {
                    chosen->setSelectedFlag(false);
                    chosen = option;
                } else if (!chosen && m_size <= 1) {
                    option->setSelectedFlag(true);
                    chosen = option;
                }
            }
        }
        // Past the last child of an optgroup the walk goes on after the optgroup.
        while (current != this && !current->nextSibling())
            current = current->parentNode();
        // Climbing as far as the select itself means that no sibling is left at any level, which
        // ends the walk.
        current = current == this ? nullptr : current->nextSibling();
    }
    m_dirty = false;
}

void HTMLSelectElementImpl::markListItemsDirty()
{
    // Nothing is rebuilt here, so a run of insertions costs one rebuild at the next read.
    m_dirty = true;
    if (orvel::RenderSelect* select = selectRenderer())
        select->setOptionsChanged(true);
    setChanged();
}

void HTMLSelectElementImpl::selectionChanged()
{
    if (orvel::RenderSelect* select = selectRenderer())
        select->setSelectionChanged(true);
    setChanged();
}

void HTMLSelectElementImpl::notifyOptionSelected(HTMLOptionElementImpl* option, bool selected)
{
    // The caller has already set the option's own flag. Deselecting picks no replacement, so a
    // single select can be left with nothing selected until a rebuild or another call chooses.
    if (selected && !m_multiple) {
        // A rebuild at this point may prefer a later selected option and clear this one. The loop
        // after it writes every option's flag afresh, so the option named by the caller wins
        // either way.
        ensureListItems();
        for (HTMLGenericFormElementImpl* item : qAsConst(m_listItems)) {
            if (HTMLOptionElementImpl* other = asOption(item))
                other->setSelectedFlag(other == option);
        }
    }
    selectionChanged();
}

// Gives the first selected option's index, even in a multiple select, or -1. In group, A, B with B
// selected the answer is 1, not the list index 2.
long HTMLSelectElementImpl::selectedIndex() const
{
    ensureListItems();
    long optionIndex = 0;
    for (HTMLGenericFormElementImpl* item : qAsConst(m_listItems)) {
        if (HTMLOptionElementImpl* option = asOption(item)) {
            if (option->selectedFlag())
                return optionIndex;
            ++optionIndex;
        }
    }
    return -1;
}

void HTMLSelectElementImpl::setSelectedIndex(long index)
{
    ensureListItems();
    // All selected options are cleared first, also in a multiple select, so at most the one at the
    // index remains. An index of -1 therefore clears the selection.
    for (HTMLGenericFormElementImpl* item : qAsConst(m_listItems)) {
        HTMLOptionElementImpl* option = asOption(item);
        if (option && option->selectedFlag()) {
            option->setSelectedFlag(false);
            if (HTMLSelectElementImpl* select = option->enclosingSelect())
                select->selectionChanged();
        }
    }
    // The range is tested before the cast, as a long may hold more than an int and a cut-off value
    // could hit a real option.
    const int listIndex = index >= 0 && index <= 0x7FFFFFFF ? optionToListIndex(int(index)) : -1;
    if (listIndex != -1) {
        HTMLOptionElementImpl* option = asOption(m_listItems.at(listIndex));
        if (!option->selectedFlag()) {
            option->setSelectedFlag(true);
            notifyOptionSelected(option, true);
        }
    }
    setChanged();
}

HTMLOptionElementImpl* HTMLSelectElementImpl::firstSelectedOption() const
{
    ensureListItems();
    for (HTMLGenericFormElementImpl* item : qAsConst(m_listItems)) {
        HTMLOptionElementImpl* option = asOption(item);
        if (option && option->selectedFlag())
            return option;
    }
    return nullptr;
}

DOMString HTMLSelectElementImpl::value() const
{
    HTMLOptionElementImpl* option = firstSelectedOption();
    // With nothing selected the answer is an empty string rather than a null one.
    return option ? option->value() : DOMString("");
}

void HTMLSelectElementImpl::setValue(const DOMString& text)
{
    ensureListItems();
    for (HTMLGenericFormElementImpl* item : qAsConst(m_listItems)) {
        HTMLOptionElementImpl* option = asOption(item);
        if (!option || option->value() != text)
            continue;
        // The first match wins, and without a match the selection stays. In a multiple select the
        // match joins the options already selected, since the notice clears the others only in a
        // single selection.
        if (!option->selectedFlag()) {
            option->setSelectedFlag(true);
            notifyOptionSelected(option, true);
        }
        return;
    }
}

void HTMLSelectElementImpl::add(NodeImpl* element, NodeImpl* before, int& exceptionCode)
{
    HTMLOptionElementImpl* option = asOption(element);
    // Anything but an option, null included, is ignored without an exception code.
    if (!option)
        return;
    if (before) {
        insertBeforeKeepingItems(option, before, exceptionCode);
        if (!exceptionCode)
            markListItemsDirty();
        return;
    }
    // Must be read before the insertion, because the children notice sets the dirty flag and would
    // hide that the list was current.
    const bool wasUpToDate = !m_dirty;
    insertBeforeKeepingItems(option, nullptr, exceptionCode);
    if (exceptionCode)
        return;
    // An option that arrives selected in a single select has to take the selection from the
    // present one, which the rebuild below does.
    if (wasUpToDate && (m_multiple || !option->selectedFlag())) {
        // Appending to an up-to-date list needs no rebuild; the insertion's own children notice is
        // answered here.
        m_dirty = false;
        m_listItems.append(option);
        ++m_optionCount;
        // Without a rebuild nobody else would choose the first option of a single select, so it is
        // done here.
        if (m_optionCount == 1 && !m_multiple && !option->selectedFlag()) {
            option->setSelectedFlag(true);
            notifyOptionSelected(option, true);
        }
        if (orvel::RenderSelect* select = selectRenderer())
            select->setOptionsChanged(true);
        setChanged();
        return;
    }
    markListItemsDirty();
}

void HTMLSelectElementImpl::insertBeforeKeepingItems(NodeImpl* child, NodeImpl* before, int& exceptionCode)
{
    // Calls the base class directly, as this class's own insertBefore() would mark the list and
    // defeat the short cut in add().
    HTMLGenericFormElementImpl::insertBefore(child, before, exceptionCode);
}

void HTMLSelectElementImpl::remove(long optionIndex)
{
    const int listIndex = optionIndex >= 0 && optionIndex <= 0x7FFFFFFF ? optionToListIndex(int(optionIndex)) : -1;
    if (listIndex == -1)
        return;
    removeListItem(m_listItems.at(listIndex));
}

void HTMLSelectElementImpl::removeFrom(long optionIndex)
{
    ensureListItems();
    if (optionIndex < 0 || optionIndex >= m_optionCount)
        return;
    // Each removal marks the list for a rebuild, and finding an index walks it: one at a time, taking
    // thousands of options off would cost their square.
    QVector<VirelBase::RefPtr<NodeImpl>> doomed;
    doomed.reserve(m_optionCount - int(optionIndex));
    long seen = 0;
    for (HTMLGenericFormElementImpl* item : qAsConst(m_listItems)) {
        // The counter moves only for options, since a group fails the first test. With five
        // options and index 2, the third, fourth and fifth are collected.
        if (asOption(item) && seen++ >= optionIndex)
            doomed.append(VirelBase::RefPtr<NodeImpl>(item));
    }
    // Removes from the end, so the options still waiting keep their positions.
    for (int i = doomed.size() - 1; i >= 0; --i)
        removeListItem(doomed.at(i).get());
}

void HTMLSelectElementImpl::removeListItem(NodeImpl* option)
{
    // An option inside a group is a child of the group: removing it from the select would fail and leave
    // the option in place.
    NodeImpl* parent = option->parentNode();
    int exceptionCode = 0;
    if (parent == this) {
        // The override marks the list itself; the group's removeChild() below is not this class's,
        // so that branch has to mark it. An option that has no parent any more needs nothing.
        removeChild(option, exceptionCode);
    } else if (parent) {
        parent->removeChild(option, exceptionCode);
        markListItemsDirty();
    }
}

// In group, A, B option index 1 becomes list index 2. The result holds only until the list is
// rebuilt.
int HTMLSelectElementImpl::optionToListIndex(int optionIndex) const
{
    ensureListItems();
    if (optionIndex < 0 || optionIndex >= m_optionCount)
        return -1;
    int seen = 0;
    for (int i = 0; i < m_listItems.size(); ++i) {
        if (asOption(m_listItems.at(i))) {
            if (seen == optionIndex)
                return i;
            ++seen;
        }
    }
    return -1;
}

int HTMLSelectElementImpl::listToOptionIndex(int listIndex) const
{
    ensureListItems();
    // A group has no option index, so it gives -1 just like a position outside the list.
    if (listIndex < 0 || listIndex >= m_listItems.size() || !asOption(m_listItems.at(listIndex)))
        return -1;
    int optionIndex = 0;
    for (int i = 0; i < listIndex; ++i) {
        if (asOption(m_listItems.at(i)))
            ++optionIndex;
    }
    return optionIndex;
}

void HTMLSelectElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace) {
        const DOMString value(entry->value());
        switch (entry->localNameId()) {
        case ATTR_MULTIPLE:
            m_multiple = entry->value() != nullptr;
            // The control's widget follows (a list box switches its selection mode).
            setChanged();
            return;
        case ATTR_SIZE: {
            const int size = value.toInt();
            // Sizes past the range of a short make no sense for a list box; they are held at its limit.
            m_size = qBound(1, size, 0x3FFF);
            setChanged();
            return;
        }
        case ATTR_WIDTH:
            // Bounded before the cast, which would otherwise wrap: 70000 is held at 65535 instead
            // of turning into 4464.
            m_width = quint16(qBound(0, value.toInt(), 0xFFFF));
            return;
        case ATTR_ALIGN:
            addAlignAttributeStyle(value);
            return;
        case ATTR_ACCESSKEY:
            // Taken here so that the base class does not handle the key.
            return;
        case ATTR_ONCHANGE:
            setEventHandlerAttribute(CHANGE_EVENT, DOMString("onchange"), entry->value());
            return;
        default:
            break;
        }
    }
    HTMLGenericFormElementImpl::handleAttribute(entry);
}

bool HTMLSelectElementImpl::appendFormData(QTextCodec* codec, QList<QByteArray>& entries, bool)
{
    const DOMString controlName = name();
    if (controlName.isEmpty())
        return false;
    ensureListItems();
    const QByteArray encodedName = HTMLFormElementImpl::encodeWithCodec(codec, controlName.string());
    bool appended = false;
    for (HTMLGenericFormElementImpl* item : qAsConst(m_listItems)) {
        HTMLOptionElementImpl* option = asOption(item);
        if (option && option->selectedFlag() && !option->disabled()) {
            // Entries alternate between name and value, so the name is repeated for each selected
            // option.
            entries << encodedName << HTMLFormElementImpl::encodeWithCodec(codec, option->value().string());
            appended = true;
        }
    }
    // A combo box can be without a selected option, for instance after setSelectedIndex(-1). It
    // then submits its first item, unless that is a group or a disabled option.
    if (!appended && isComboBox() && !m_listItems.isEmpty()) {
        HTMLOptionElementImpl* first = asOption(m_listItems.first());
        if (first && !first->disabled()) {
            entries << encodedName << HTMLFormElementImpl::encodeWithCodec(codec, first->value().string());
            appended = true;
        }
    }
    return appended;
}

void HTMLSelectElementImpl::resetToDefault()
{
    ensureListItems();
    bool anyDefault = false;
    HTMLOptionElementImpl* firstOption = nullptr;
    for (HTMLGenericFormElementImpl* item : qAsConst(m_listItems)) {
        HTMLOptionElementImpl* option = asOption(item);
        if (!option)
            continue;
        if (!firstOption)
            firstOption = option;
        const bool isDefault = option->defaultSelected();
        anyDefault = anyDefault || isDefault;
        // In a single select the last default wins: with A and C as defaults, A is selected on its
        // turn and cleared again when C follows.
        option->setSelected(isDefault);
    }
    if (!anyDefault && m_size <= 1 && firstOption && !firstOption->selectedFlag())
        firstOption->setSelected(true);
    selectionChanged();
}

QString HTMLSelectElementImpl::formState() const
{
    ensureListItems();
    if (!m_multiple) {
        HTMLOptionElementImpl* option = firstSelectedOption();
        if (option) {
            const DOMString optionId = option->getAttribute(attr(ATTR_ID));
            // The id finds the option again even if the options have moved. The leading letter
            // tells this form from the other, which consists of X and dots.
            if (!optionId.isNull())
                return QLatin1Char('i') + optionId.string();
        }
    }
    QString state;
    state.reserve(m_listItems.size());
    for (HTMLGenericFormElementImpl* item : qAsConst(m_listItems)) {
        HTMLOptionElementImpl* option = asOption(item);
        // One character per list item, with a dot for groups too, so positions match list indexes:
        // group, A, B with B selected gives "..X".
        state += QLatin1Char(option && option->selectedFlag() ? 'X' : '.');
    }
    return state;
}

void HTMLSelectElementImpl::restoreFormState(const QString& savedState)
{
    // Rebuilds even when the list looks current, so positions and combo box flags are fresh before
    // the state is applied.
    rebuildListItems();
    if (savedState.startsWith(QLatin1Char('i'))) {
        DocumentImpl* doc = document();
        ElementImpl* element = doc ? doc->getElementById(DOMString(savedState.mid(1))) : nullptr;
        HTMLOptionElementImpl* option = asOption(element);
        // The id is looked up in the whole document, so the option found may belong to another
        // select; it counts only when it is in this list.
        if (option && m_listItems.contains(option) && !option->selectedFlag()) {
            option->setSelectedFlag(true);
            notifyOptionSelected(option, true);
        }
        return;
    }
    QString state = savedState;
    // An unmarked state such as "..." becomes "X..", since a combo box should show a choice. The
    // empty string is excluded because it has no first character to write.
    if (!state.isEmpty() && !state.contains(QLatin1Char('X')) && isComboBox()) {
        qWarning("should not happen in restoreState!");
        state[0] = QLatin1Char('X');
    }
    // A different length means the items are not those that were saved, so the positions say
    // nothing and the selection stays. The test also keeps the indexing below in range.
    if (state.length() != m_listItems.size())
        return;
    for (int i = 0; i < m_listItems.size(); ++i) {
        HTMLOptionElementImpl* option = asOption(m_listItems.at(i));
        if (!option)
            continue;
        const bool selected = state.at(i) == QLatin1Char('X');
        // Only differing flags are written, so an unchanged option sends no notice to the
        // renderer.
        if (option->selectedFlag() != selected) {
            option->setSelectedFlag(selected);
            notifyOptionSelected(option, selected);
        }
    }
    setChanged();
}

} // namespace DOM
