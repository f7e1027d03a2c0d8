/*
 * Answers the live element collections of a document, table, form or map by matching nodes below a
 * root against the collection's type. The base list walks the tree and asks nodeMatches about
 * nodes; table rows and form controls replace that walk with their own item and calcLength.
 * Results rest in a cache that validate clears once the document's tree versions have moved on.
 * That cache also holds the cursor of firstItem, nextItem and nextNamedItem, so a walk by name
 * must begin with namedItem. The form collection keeps separate cursors for its walk by name.
 */
#include "html/html_collection_impl.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "forms/html_generic_form_element_impl.h"

namespace DOM {

namespace {

// Handed to the base constructor as the maker of the cache, so that the cache has the name lists
// and the list position used below.
DynamicNodeListImpl::Cache* newCollectionCache()
{
    return new CollectionCache;
}

DOMString attributeOf(const ElementImpl* element, quint16 localNameId)
{
    return element->getAttribute(makeCombinedId(emptyNamespace, localNameId));
}

// Present but empty counts as present: an anchor with href="" is still one of the document's
// links.
bool hasAttributeOf(const ElementImpl* element, quint16 localNameId)
{
    return !attributeOf(element, localNameId).isNull();
}

quint32 tagOf(const NodeImpl* node)
{
    return node->id();
}

bool isElementWithTag(const NodeImpl* node, quint32 tag)
{
    return node && node->isElementNode() && tagOf(node) == tag;
}

bool isTableSection(const NodeImpl* node)
{
    return isElementWithTag(node, ID_THEAD) || isElementWithTag(node, ID_TBODY) || isElementWithTag(node, ID_TFOOT);
}

// The section of the table that holds row number index, in the order rows are counted: the first
// thead, then the tbody sections and any further thead and tfoot sections in child order, then the
// first tfoot. index becomes the row's position within that section.
NodeImpl* sectionHoldingRow(NodeImpl* table, unsigned long& index)
{
    NodeImpl* firstHead = nullptr;
    NodeImpl* firstFoot = nullptr;
    // The first pass only picks the first thead and the first tfoot, which may stand anywhere
    // among the children; the second pass collects the sections between them.
    for (NodeImpl* child = table->firstChild(); child; child = child->nextSibling()) {
        if (!firstHead && isElementWithTag(child, ID_THEAD))
            firstHead = child;
        else if (!firstFoot && isElementWithTag(child, ID_TFOOT))
            firstFoot = child;
    }
    QList<NodeImpl*> order;
    if (firstHead)
        order << firstHead;
    for (NodeImpl* child = table->firstChild(); child; child = child->nextSibling()) {
        if (isTableSection(child) && child != firstHead && child != firstFoot)
            order << child;
    }
    if (firstFoot)
        order << firstFoot;
    // For children tbody (2 rows), tfoot (1 row), thead (1 row), index 2 passes the thead, becomes
    // 1 and names the second row of the tbody. Index 4 runs past the tfoot and gives null.
    for (NodeImpl* section : qAsConst(order)) {
        HTMLCollectionImpl rows(section, HTMLCollectionImpl::SectionRows);
        const unsigned long count = rows.length();
        if (index < count)
            return section;
        // Subtracted only after the test above has shown index to be at least count, so the
        // unsigned value cannot wrap.
        index -= count;
    }
    return nullptr;
}

// Tags whose name attribute counts in checkForNameMatch; an element of another tag is found by its
// id alone.
bool isNamedByAttribute(quint32 tag)
{
    switch (tag) {
    case ID_A:
    case ID_APPLET:
    case ID_BUTTON:
    case ID_EMBED:
    case ID_FORM:
    case ID_FRAME:
    case ID_FRAMESET:
    case ID_IFRAME:
    case ID_IMG:
    case ID_INPUT:
    case ID_MAP:
    case ID_META:
    case ID_OBJECT:
    case ID_SELECT:
    case ID_TEXTAREA:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// CollectionCache

CollectionCache::CollectionCache()
    : Cache(1)
{
}

CollectionCache::~CollectionCache()
{
    qDeleteAll(namedItems);
}

// Called by validate when the tree has changed. The lists are owned through plain pointers and
// qDeleteAll leaves the container filled, so it must be emptied as well or namedItems would find
// deleted lists.
void CollectionCache::clear(DocumentImpl* document)
{
    Cache::clear(document);
    listPosition = 0;
    qDeleteAll(namedItems);
    namedItems.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// HTMLCollectionImpl

HTMLCollectionImpl::HTMLCollectionImpl(NodeImpl* root, int type)
    : DynamicNodeListImpl(root, newCollectionCache, type)
    , m_type(quint8(type))
{
}

// Takes the cache key apart from the type, for collections whose matches depend on more than root
// and type, such as those for one name.
HTMLCollectionImpl::HTMLCollectionImpl(NodeImpl* root, int type, int cacheKey)
    : DynamicNodeListImpl(root, newCollectionCache, cacheKey)
    , m_type(quint8(type))
{
}

HTMLCollectionImpl::~HTMLCollectionImpl() = default;

// Nothing is told of tree changes; the cache is compared with the document when it is next used.
// Code that reads or fills the cache directly calls this first, or it would work on positions and
// name lists of an earlier tree.
void HTMLCollectionImpl::validate() const
{
    Cache* shared = cache();
    DocumentImpl* document = rootNode()->document();
    if (shared->treeVersion != document->treeVersion(0)
        || shared->selectedVersion != document->treeVersion(shared->versionSelector))
        shared->clear(document);
}

unsigned long HTMLCollectionImpl::length() const
{
    return DynamicNodeListImpl::length();
}

unsigned long HTMLCollectionImpl::calcLength(NodeImpl* start) const
{
    if (m_type != TableRows)
        return DynamicNodeListImpl::calcLength(start);
    // Rows directly below the table, outside any section, do not count; nor do rows of nested tables.
    unsigned long count = 0;
    // A temporary SectionRows collection counts below each child, and nodeMatches keeps it out of
    // nested tables. A thead of 1 row and a tbody of 3 give 4.
    for (NodeImpl* child = start->firstChild(); child; child = child->nextSibling()) {
        HTMLCollectionImpl rows(child, SectionRows);
        count += rows.length();
    }
    return count;
}

NodeImpl* HTMLCollectionImpl::item(unsigned long index) const
{
    if (m_type != TableRows)
        return DynamicNodeListImpl::item(index);
    validate();
    NodeImpl* answer = nullptr;
    // A copy, because sectionHoldingRow reduces its argument to a position within the section,
    // while the cache below needs the index within the whole table.
    unsigned long within = index;
    if (NodeImpl* section = sectionHoldingRow(rootNode(), within)) {
        HTMLCollectionImpl rows(section, SectionRows);
        answer = rows.item(within);
    }
    // Stored even when null: a null position is how nextNamedItem sees the end of the rows.
    cache()->position = answer;
    cache()->positionIndex = quint32(index);
    return answer;
}

// The result says whether the node belongs to the collection; descend, when set to false, keeps
// the walk out of its children. The two are independent: a matching row is still descended into,
// and a nested table is neither matched nor entered.
bool HTMLCollectionImpl::nodeMatches(NodeImpl* node, bool& descend) const
{
    if (!node->isElementNode()) {
        descend = false;
        return false;
    }
    const auto* element = static_cast<const ElementImpl*>(node);
    const quint32 tag = tagOf(node);
    switch (m_type) {
    case DocumentImages:
        return tag == ID_IMG;
    case DocumentApplets:
        return tag == ID_OBJECT || tag == ID_APPLET || tag == ID_EMBED;
    case DocumentForms:
        return tag == ID_FORM;
    case DocumentLayers:
        return tag == ID_LAYER || tag == ID_ILAYER;
    case DocumentLinks:
        return (tag == ID_A || tag == ID_AREA) && hasAttributeOf(element, ATTR_HREF);
    case DocumentAnchors:
        return tag == ID_A && (node->flag(NodeImpl::HasIdFlag) || hasAttributeOf(element, ATTR_NAME));
    case DocumentScripts:
        return tag == ID_SCRIPT;
    case TableRows:
    case SectionRows:
        if (tag == ID_TABLE) {
            descend = false;
            return false;
        }
        return tag == ID_TR;
    case TableBodies:
        if (tag == ID_TABLE) {
            descend = false;
            return false;
        }
        return tag == ID_TBODY;
    case RowCells:
        if (tag == ID_TABLE) {
            descend = false;
            return false;
        }
        return tag == ID_TD || tag == ID_TH;
    case SelectOptions:
        return tag == ID_OPTION;
    case MapAreas:
        return tag == ID_AREA;
    case InputsWithoutForm:
        if (tag != ID_INPUT)
            return false;
        // The form owner, not the ancestors: the parser gives misnested inputs the open form.
        if (auto* control = dynamic_cast<const HTMLGenericFormElementImpl*>(node))
            return !control->form();
        return true;
    case AllElements:
        return true;
    case ElementChildren:
        // Matching without descending leaves just the element children of the root.
        descend = false;
        return true;
    // Types without a case match nothing here. FormControls is one: HTMLFormCollectionImpl finds
    // its items in the form's control lists instead.
    default:
        return false;
    }
}

NodeImpl* HTMLCollectionImpl::firstItem() const
{
    return item(0);
}

// The cursor is the index in the cache, so other item calls move it: after item(7) on a table's
// rows, this answers row 8.
NodeImpl* HTMLCollectionImpl::nextItem() const
{
    return item(cache()->positionIndex + 1);
}

NodeImpl* HTMLCollectionImpl::namedItem(const DOMString& name) const
{
    if (name.isEmpty())
        return nullptr;
    // Called for its effect on the cache: it puts the cursor on item 0, where nextNamedItem
    // begins.
    firstItem();
    return nextNamedItem(name);
}

NodeImpl* HTMLCollectionImpl::nextNamedItem(const DOMString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (;;) {
        NodeImpl* candidate = cache()->position;
        if (!candidate)
            return nullptr;
        // The cursor moves on before the candidate is tested, so a returned match is already
        // behind it. With items named a, b, a, the first search for "a" returns item 0 and leaves
        // the cursor on item 1; the next one returns item 2.
        nextItem();
        if (checkForNameMatch(candidate, name))
            return candidate;
    }
}

bool HTMLCollectionImpl::checkForNameMatch(NodeImpl* node, const DOMString& name) const
{
    if (!node->isElementNode())
        return false;
    auto* element = static_cast<ElementImpl*>(node);
    if (attributeOf(element, ATTR_ID) == name)
        return true;
    return isNamedByAttribute(tagOf(node)) && attributeOf(element, ATTR_NAME) == name;
}

QList<ElementImpl*> HTMLCollectionImpl::namedItems(const DOMString& name) const
{
    if (name.isEmpty())
        return {};
    validate();
    CollectionCache* shared = collectionCache();
    const QString key = name.string();
    // A name without matches is remembered too, as an empty list, so this pointer is null only for
    // names not yet looked up in the current tree.
    if (const QList<ElementImpl*>* known = shared->namedItems.value(key))
        return *known;
    auto* found = new QList<ElementImpl*>;
    for (NodeImpl* node = namedItem(name); node; node = nextNamedItem(name))
        found->append(static_cast<ElementImpl*>(node));
    // The walk above validated the same cache, so the memo entry belongs to the current tree.
    delete shared->namedItems.value(key);
    shared->namedItems.insert(key, found);
    return *found;
}

// ---------------------------------------------------------------------------------------------------------------
// HTMLFormCollectionImpl

HTMLFormCollectionImpl::HTMLFormCollectionImpl(NodeImpl* form, const FormControlLists* lists)
    : HTMLCollectionImpl(form, FormControls)
    , m_lists(lists)
{
}

// Skips the same unlisted controls as item does, so that length and indices agree.
unsigned long HTMLFormCollectionImpl::calcLength(NodeImpl*) const
{
    unsigned long count = 0;
    for (int i = 0; i < m_lists->controlCount(); ++i) {
        if (m_lists->isListedControl(i))
            ++count;
    }
    return count;
}

NodeImpl* HTMLFormCollectionImpl::item(unsigned long index) const
{
    validate();
    CollectionCache* shared = collectionCache();
    // Reading on from the item found last walks the list once for increasing indices.
    int position = 0;
    unsigned long skip = index;
    // positionIndex counts listed controls, listPosition counts entries of the list. If entry 1 of
    // four is unlisted, item(1) stops at entry 2; item(2) then starts there with skip 1 and stops
    // at entry 3. A smaller index, or a null position after a miss, starts again from entry 0.
    if (shared->position && index >= shared->positionIndex) {
        position = shared->listPosition;
        skip = index - shared->positionIndex;
    }
    NodeImpl* answer = nullptr;
    for (; position < m_lists->controlCount(); ++position) {
        if (!m_lists->isListedControl(position))
            continue;
        if (!skip) {
            answer = m_lists->control(position);
            break;
        }
        --skip;
    }
    shared->position = answer;
    shared->positionIndex = quint32(index);
    shared->listPosition = answer ? position : 0;
    return answer;
}

// Starts a walk with cursors held in this object rather than in the cache, so item calls made
// between the steps do not disturb it.
NodeImpl* HTMLFormCollectionImpl::namedItem(const DOMString& name) const
{
    m_controlIndex = 0;
    m_imageIndex = 0;
    m_foundInControls = false;
    return nextNamedItem(name);
}

NodeImpl* HTMLFormCollectionImpl::nextNamedItem(const DOMString& name) const
{
    if (name.isEmpty())
        return nullptr;
    auto matches = [&name](ElementImpl* element) {
        return attributeOf(element, ATTR_ID) == name || attributeOf(element, ATTR_NAME) == name;
    };
    while (m_controlIndex < m_lists->controlCount()) {
        // Advanced before the test, so the next call goes on behind a control that is returned.
        const int index = m_controlIndex++;
        if (m_lists->isListedControl(index) && matches(m_lists->control(index))) {
            m_foundInControls = true;
            return m_lists->control(index);
        }
    }
    // Images are a fallback: with an input and an image both named "x", the walk gives the input
    // and then ends.
    if (m_foundInControls)
        return nullptr;
    while (m_imageIndex < m_lists->imageCount()) {
        ElementImpl* image = m_lists->image(m_imageIndex++);
        if (matches(image))
            return image;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// HTMLMappedNameCollectionImpl

HTMLMappedNameCollectionImpl::HTMLMappedNameCollectionImpl(NodeImpl* root, int type, const DOMString& name)
    : HTMLCollectionImpl(root, type, UnsharedCache)
    , m_name(name)
{
}

bool HTMLMappedNameCollectionImpl::nodeMatches(NodeImpl* node, bool& descend) const
{
    if (!node->isElementNode()) {
        descend = false;
        return false;
    }
    return matchesName(static_cast<ElementImpl*>(node), type(), m_name);
}

// For NamedItems, an image with name "a" and id "b" is found under either; without the name
// attribute it is not found under "b", though an embed with that id is.
bool HTMLMappedNameCollectionImpl::matchesName(ElementImpl* element, int type, const DOMString& name)
{
    switch (tagOf(element)) {
    case ID_EMBED:
    case ID_LAYER:
    case ID_OBJECT:
    case ID_APPLET:
        break;
    case ID_FORM:
    case ID_IMG:
        // An image or form known only by its id is no named item of the document.
        if (type == NamedItems && !hasAttributeOf(element, ATTR_NAME))
            return false;
        break;
    default:
        return false;
    }
    if (attributeOf(element, ATTR_NAME) == name)
        return true;
    return attributeOf(element, ATTR_ID) == name;
}

} // namespace DOM
