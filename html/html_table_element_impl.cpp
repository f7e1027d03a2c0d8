/*
 * Implements the DOM side of HTML tables: attributes become CSS properties, and row and cell
 * operations work on the live child tree. The table keeps a small cache of its head, foot, first
 * body and caption; its overrides of the child-changing methods update the cache's states, and a
 * lookup searches the children again when a state is stale. Row indexes run through the head, then
 * the other sections in child order, then the foot, and locateRow and rowIndex must agree on that
 * order. Sections and rows share the insert and remove helpers, which work on a list collected
 * anew for the call. Attribute values set before a renderer exists are kept in fields and handed
 * over in attach.
 */
#include "html/html_table_element_impl.h"

#include "core/document_impl.h"
#include "core/dom_string_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "css/css_name_ids.h"
#include "css/css_serialization.h"
#include "rendering/render_table.h"

namespace DOM {

namespace {

// True for a missing attribute as well as for one written with an empty value. A value of blanks
// alone has a length and is not empty here.
bool isEmpty(const DOMStringImpl* value)
{
    return !value || !value->length();
}

// Compares the whole string without trimming, so "LEFT" matches "left" but " left" does not.
bool equalsIgnoringCase(const DOMString& value, const char* text)
{
    return value.string().compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

bool isSectionTag(quint32 id)
{
    return id == ID_THEAD || id == ID_TBODY || id == ID_TFOOT;
}

// url("...") for a background attribute, the address written as a CSS string so that a quote in it
// cannot end the string and add declarations of its own.
QString backgroundImageText(DocumentImpl* document, const QString& value)
{
    // Without a document there is no base to complete the address against, so the value is used as
    // written.
    return serializeCSSURL(document ? document->completeURL(value) : value);
}

// Sets or removes background-image from a background attribute; shared by tables and their parts.
void applyBackground(HTMLElementImpl* element, const DOMString& value)
{
    // Trimming comes first so that a value of blanks alone removes the image instead of becoming
    // the address of one.
    const QString text = value.string().trimmed();
    if (text.isEmpty())
        element->removeCSSProperty(CSS_PROP_BACKGROUND_IMAGE);
    else
        element->addCSSProperty(CSS_PROP_BACKGROUND_IMAGE, DOMString(backgroundImageText(element->document(), text)));
}

// The elements below root that the rows or cells collections count: the tags asked for, without descending
// into nested tables.
std::vector<NodeImpl*> collectBelow(const NodeImpl* root, quint32 tagA, quint32 tagB)
{
    // Walks the tree in document order without recursion: down to the first child if there is one,
    // otherwise to the next sibling of the nearest ancestor that has one. The result is a snapshot
    // of plain pointers; it holds no references and does not follow later changes to the tree.
    std::vector<NodeImpl*> found;
    NodeImpl* node = root->firstChild();
    while (node) {
        // Text and comments get 0 as their tag, so they are passed over without asking them for an
        // element id.
        const quint32 tag = node->isElementNode() ? node->id() : 0;
        if (tag == tagA || tag == tagB)
            found.push_back(node);
        // A nested table is treated as if it had no children, which sends the walk on to what
        // follows it. Its rows and cells belong to that table and would shift the indexes here.
        NodeImpl* next = tag == ID_TABLE ? nullptr : node->firstChild();
        if (!next) {
            // The climb starts at the node itself and stops at root, so the walk cannot leak into
            // root's own siblings. When no ancestor below root has a next sibling, next stays null
            // and the outer loop ends.
            for (NodeImpl* n = node; n && n != root; n = n->parentNode()) {
                if (n->nextSibling()) {
                    next = n->nextSibling();
                    break;
                }
            }
        }
        node = next;
    }
    return found;
}

// Gives a zero-based position among siblings with either tag. Other siblings, such as text, are
// stepped over: a cell after a text node, a td and a th gets 2.
long countPrecedingSiblings(const NodeImpl* node, quint32 tagA, quint32 tagB)
{
    long count = 0;
    for (NodeImpl* n = node->previousSibling(); n; n = n->previousSibling()) {
        if (n->isElementNode() && (n->id() == tagA || n->id() == tagB))
            ++count;
    }
    return count;
}

// Accepts null. The tag is tested first and the cast then confirms the class, because the head or
// foot of a table can be whatever element was passed to the setters, not necessarily a section.
HTMLTableSectionElementImpl* asSection(NodeImpl* node)
{
    return node && node->isElementNode() && isSectionTag(node->id()) ? dynamic_cast<HTMLTableSectionElementImpl*>(node)
                                                                     : nullptr;
}

// Puts a new child made by make() among parent's children at index of items, the rows or cells it counts: -1 or the
// count of items appends, 0 makes it the first child. Out of range, nothing is made and the error is 1.
template <typename Make>
NodeImpl* insertAtItemIndex(
    NodeImpl* parent, const std::vector<NodeImpl*>& items, long index, int& exceptionCode, Make make)
{
    // With three items, -1 and 3 append, 0 goes to the very front, 2 goes before the third item,
    // and 4 or -2 is refused.
    const long n = long(items.size());
    if (index < -1 || index > n) {
        exceptionCode = 1;
        return nullptr;
    }
    // The reference is taken before the insertion, so the new node survives even if the insertion
    // fails or is undone at once.
    NodeRef child(make());
    // The append case is tested before index 0, so index 0 on an empty list appends. For a list
    // with items, 0 places the child ahead of text or other nodes that precede the first item.
    if (index == -1 || index == n)
        parent->appendChild(child, exceptionCode);
    else if (index == 0)
        parent->insertBefore(child, parent->firstChild(), exceptionCode);
    else
        parent->insertBefore(child, items[size_t(index)], exceptionCode);
    // A listener of the insertion may have taken the child away again; unparented, it dies with our
    // reference, so it cannot be handed out.
    return exceptionCode || !child->parentNode() ? nullptr : child.get();
}

// Removes the item at index from parent (-1: the last one); out of range the error is 1.
void removeAtItemIndex(NodeImpl* parent, const std::vector<NodeImpl*>& items, long index, int& exceptionCode)
{
    const long n = long(items.size());
    // For an empty list this leaves index at -1, so the range check below also reports the removal
    // of a last item that does not exist.
    if (index == -1)
        index = n - 1;
    if (index < 0 || index >= n) {
        exceptionCode = 1;
        return;
    }
    parent->removeChild(items[size_t(index)], exceptionCode);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Table

HTMLTableElementImpl::HTMLTableElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

HTMLTableElementImpl::~HTMLTableElementImpl()
{
    for (NodeRef& ref : m_refs)
        ref = nullptr;
}

quint32 HTMLTableElementImpl::id() const
{
    return ID_TABLE;
}

NodeImpl* HTMLTableElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLTableElementImpl>(deep);
}

// Returns the cached child, or searches for the first child with the matching tag. Absent is
// answered without a search, which is correct only as long as added children are reported through
// childAdded or mark the state Stale. A search stores its outcome either way, so the next call is
// cheap; that is why the cache is mutable in a const method.
NodeImpl* HTMLTableElementImpl::reference(Ref which) const
{
    // A known reference is checked as well: a child taken away by a path that bypasses these overrides must
    // not be reported as still here.
    if (m_refStates[which] == Known && m_refs[which] && m_refs[which]->parentNode() == this)
        return m_refs[which];
    if (m_refStates[which] == Absent)
        return nullptr;
    // The order must match the Ref enumeration, which indexes this array, and the numbers returned
    // by refForTag.
    static const quint32 tags[RefCount] = {ID_THEAD, ID_TFOOT, ID_TBODY, ID_CAPTION};
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        // An element already serving as head or foot is skipped, whatever its tag. With a tbody
        // set as the head, the search for the first body moves on to the next tbody.
        if (child->isElementNode() && child->id() == tags[which] && !heldAsOtherSection(which, child)) {
            m_refs[which] = child;
            m_refStates[which] = Known;
            return child;
        }
    }
    m_refs[which] = nullptr;
    m_refStates[which] = Absent;
    return nullptr;
}

namespace {
// Maps a tag to the number of its Ref value, or -1 for a tag the table does not track. Plain
// numbers are used because Ref is private to the class; a change to the enumeration's order has to
// be repeated here.
int refForTag(quint32 tag)
{
    switch (tag) {
    case ID_THEAD:
        return 0;
    case ID_TFOOT:
        return 1;
    case ID_TBODY:
        return 2;
    case ID_CAPTION:
        return 3;
    default:
        return -1;
    }
}
} // namespace

// Updates the cache after a child has arrived. If there was none of its kind, the child must be
// the first and is recorded directly. If one is known, an appended child comes after it and
// changes nothing, while an inserted one may stand before it, so the answer has to be searched
// again.
void HTMLTableElementImpl::childAdded(NodeImpl* child, bool insertedBefore)
{
    if (!child || !child->isElementNode())
        return;
    const int which = refForTag(child->id());
    if (which < 0)
        return;
    if (m_refStates[which] == Absent) {
        m_refs[which] = child;
        m_refStates[which] = Known;
    } else if (insertedBefore && m_refStates[which] == Known) {
        m_refStates[which] = Stale;
    }
}

// Called before a child is removed or replaced, while it can still be matched against the cache.
// Only the state changes: the entry goes on holding the node until a later search or set
// overwrites it. The search then finds the next child of that kind, for example a second thead.
void HTMLTableElementImpl::childLeaving(NodeImpl* child)
{
    for (int which = 0; which < RefCount; ++which) {
        if (m_refStates[which] == Known && m_refs[which] == child)
            m_refStates[which] = Stale;
    }
}

// Appends through the base class and then brings the cache up to date. A failed append leaves the
// cache as it was.
NodeImpl* HTMLTableElementImpl::appendChild(NodeImpl* newChild, int& exceptionCode)
{
    // Keeps the node alive through the base call, because it is examined again afterwards.
    NodeRef keep(newChild);
    NodeImpl* result = HTMLElementImpl::appendChild(newChild, exceptionCode);
    if (result && !exceptionCode) {
        if (newChild->nodeType() == DOCUMENT_FRAGMENT_NODE) {
            // The fragment's children arrived one after the other; take them as if inserted before something.
            for (int which = 0; which < RefCount; ++which)
                m_refStates[which] = Stale;
        } else {
            childAdded(newChild, false);
        }
    }
    return result;
}

// The child is recorded only if it ended up directly under this table; otherwise it must not
// become one of the table's references.
NodeImpl* HTMLTableElementImpl::addChild(NodeImpl* child)
{
    NodeImpl* result = HTMLElementImpl::addChild(child);
    if (result && child->parentNode() == this)
        childAdded(child, false);
    return result;
}

// Works like appendChild, but reports the child as inserted before others, which turns a known
// reference of the same kind stale.
NodeImpl* HTMLTableElementImpl::insertBefore(NodeImpl* newChild, NodeImpl* refChild, int& exceptionCode)
{
    NodeRef keep(newChild);
    // Read before the base call and tested for null here, since nothing has checked newChild yet.
    const bool fragment = newChild && newChild->nodeType() == DOCUMENT_FRAGMENT_NODE;
    NodeImpl* result = HTMLElementImpl::insertBefore(newChild, refChild, exceptionCode);
    if (result && !exceptionCode) {
        if (fragment) {
            // What the fragment contained is not examined, so each of the four references has to
            // be searched again when next asked for.
            for (int which = 0; which < RefCount; ++which)
                m_refStates[which] = Stale;
        } else {
            childAdded(newChild, true);
        }
    }
    return result;
}

// The old child is dropped from the cache before the replacement and the new one is reported after
// it. The new child can take a place ahead of a known one of its own kind, so it is reported as
// inserted before others.
void HTMLTableElementImpl::replaceChild(NodeImpl* newChild, NodeImpl* oldChild, int& exceptionCode)
{
    NodeRef keep(newChild);
    const bool fragment = newChild && newChild->nodeType() == DOCUMENT_FRAGMENT_NODE;
    childLeaving(oldChild);
    HTMLElementImpl::replaceChild(newChild, oldChild, exceptionCode);
    if (!exceptionCode) {
        if (fragment) {
            for (int which = 0; which < RefCount; ++which)
                m_refStates[which] = Stale;
        } else {
            childAdded(newChild, true);
        }
    }
}

// The cache is told first, so the removed child is no longer marked Known while the base class
// takes it out.
void HTMLTableElementImpl::removeChild(NodeImpl* oldChild, int& exceptionCode)
{
    childLeaving(oldChild);
    HTMLElementImpl::removeChild(oldChild, exceptionCode);
}

// With no children left, Absent is the exact answer, and later lookups need no search. The
// references are released as well, so the table does not keep a removed section alive.
void HTMLTableElementImpl::removeChildren()
{
    for (int which = 0; which < RefCount; ++which) {
        m_refs[which] = nullptr;
        m_refStates[which] = Absent;
    }
    HTMLElementImpl::removeChildren();
}

namespace {
// A new foot goes before the first body, else last.
void insertAsFoot(HTMLTableElementImpl* table, NodeImpl* section, int& code)
{
    // firstBody skips a tbody that serves as the head, so a foot is placed relative to a real body
    // section.
    if (NodeImpl* body = table->firstBody())
        table->insertBefore(section, body, code);
    else
        table->appendChild(section, code);
}

// A new head goes before the foot, else where a new foot would go.
void insertAsHead(HTMLTableElementImpl* table, NodeImpl* section, int& code)
{
    // Where the head ends up among the children does not affect row numbering, since locateRow and
    // rowIndex visit it first wherever it stands.
    if (NodeImpl* foot = table->tFoot())
        table->insertBefore(section, foot, code);
    else
        insertAsFoot(table, section, code);
}
} // namespace

// Replaces the present caption or puts the new one in front of the other children. The error code
// stays local: a failed set is not reported to the caller, and remember uses the code to leave the
// cache alone.
void HTMLTableElementImpl::setCaption(NodeImpl* element)
{
    int code = 0;
    if (NodeImpl* old = caption())
        replaceChild(element, old, code);
    else
        insertBefore(element, firstChild(), code);
    remember(CaptionRef, element, code);
}

// Replaces the present head, or inserts one by the placement rule of insertAsHead. The call to
// remember comes last because the child overrides record elements by tag and would not take a
// tbody for the head.
void HTMLTableElementImpl::setTHead(NodeImpl* element)
{
    int code = 0;
    if (NodeImpl* old = tHead())
        replaceChild(element, old, code);
    else
        insertAsHead(this, element, code);
    remember(HeadRef, element, code);
}

// Follows the same steps as setTHead, with the placement rule of insertAsFoot.
void HTMLTableElementImpl::setTFoot(NodeImpl* element)
{
    int code = 0;
    if (NodeImpl* old = tFoot())
        replaceChild(element, old, code);
    else
        insertAsFoot(this, element, code);
    remember(FootRef, element, code);
}

// Keeps one element from filling two roles, which would count its rows twice. Only Known entries
// are compared, as a Stale one may still hold a node that has lost the role. A caption holds no
// rows, so it is exempt.
bool HTMLTableElementImpl::heldAsOtherSection(Ref which, const NodeImpl* child) const
{
    if (which == CaptionRef)
        return false;
    for (Ref other : {HeadRef, FootRef}) {
        if (other != which && m_refStates[other] == Known && m_refs[other] == child)
            return true;
    }
    return false;
}

void HTMLTableElementImpl::remember(Ref which, NodeImpl* element, int code)
{
    // The section set is the one kept, whatever its tag: a tbody set as the head is the head from now on,
    // although a search by tag would never find it there. It stops being the foot or the first body it was,
    // so that no row is counted twice.
    if (code || !element || element->parentNode() != this)
        return;
    // This overrides whatever childAdded recorded during the insertion, so it must run after the
    // tree has changed.
    m_refs[which] = element;
    m_refStates[which] = Known;
    if (which == CaptionRef)
        return;
    // Marking the other role Stale makes its next lookup search again, and heldAsOtherSection
    // keeps that search from returning this element.
    for (Ref other : {HeadRef, FootRef, BodyRef}) {
        if (other != which && m_refStates[other] == Known && m_refs[other] == element)
            m_refStates[other] = Stale;
    }
}

// Returns the existing head if there is one, so repeated calls do not add more. A new section is
// created as implicit and goes through the table's own insertBefore or appendChild, which also
// records it in the cache.
NodeImpl* HTMLTableElementImpl::createTHead()
{
    if (NodeImpl* head = tHead())
        return head;
    int code = 0;
    NodeRef section(new HTMLTableSectionElementImpl(document(), ID_THEAD, true));
    insertAsHead(this, section, code);
    // Success is judged by where the section stands, not by the code: it may have been refused, or
    // taken away again during the insertion. In that case the local reference is the last one here
    // and null is returned.
    return section->parentNode() == this ? section.get() : nullptr;
}

// Returns the existing foot or appends a new one, using the same check of the parent as
// createTHead.
NodeImpl* HTMLTableElementImpl::createTFoot()
{
    if (NodeImpl* foot = tFoot())
        return foot;
    int code = 0;
    NodeRef section(new HTMLTableSectionElementImpl(document(), ID_TFOOT, true));
    // At the end of the table, after the bodies, as a page's own markup has it today: the foot shows below
    // the bodies wherever it stands.
    appendChild(section, code);
    return section->parentNode() == this ? section.get() : nullptr;
}

// Returns the existing caption or makes a new one the first child of the table.
NodeImpl* HTMLTableElementImpl::createCaption()
{
    if (NodeImpl* existing = caption())
        return existing;
    int code = 0;
    NodeRef element(new HTMLTableCaptionElementImpl(document()));
    insertBefore(element, firstChild(), code);
    return element->parentNode() == this ? element.get() : nullptr;
}

// Removes the current head and does nothing if there is none. If another thead remains among the
// children, the next lookup reports that one as the head.
void HTMLTableElementImpl::deleteTHead()
{
    int code = 0;
    if (NodeImpl* head = tHead())
        removeChild(head, code);
}

void HTMLTableElementImpl::deleteTFoot()
{
    int code = 0;
    if (NodeImpl* foot = tFoot())
        removeChild(foot, code);
}

void HTMLTableElementImpl::deleteCaption()
{
    int code = 0;
    if (NodeImpl* existing = caption())
        removeChild(existing, code);
}

// Turns a table-wide index into a section and an index within it by subtracting the row count of
// each section passed. With a head of 1 row, a body of 3 and a foot of 1, index 2 leaves 1 after
// the head and is the body's second row. Past the end, found is false and index holds what is left
// over: 5 gives 0 and 7 gives 2. A negative index matches nothing and is passed through unchanged.
HTMLTableElementImpl::RowLocation HTMLTableElementImpl::locateRow(long index) const
{
    RowLocation location;
    HTMLTableSectionElementImpl* head = asSection(tHead());
    HTMLTableSectionElementImpl* foot = asSection(tFoot());
    long i = index;
    if (head && i >= 0) {
        const long n = head->rowCount();
        if (i < n)
            return {head, i, true};
        i -= n;
    }
    // Remembered even when i is negative, so that a call with -1 still learns which section is the
    // last one.
    HTMLTableSectionElementImpl* lastVisited = nullptr;
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        HTMLTableSectionElementImpl* section = asSection(child);
        // Head and foot are left out here because they are counted before and after this loop,
        // whatever their place among the children.
        if (!section || section == head || section == foot)
            continue;
        lastVisited = section;
        if (i >= 0) {
            const long n = section->rowCount();
            if (i < n)
                return {section, i, true};
            i -= n;
        }
    }
    // The foot comes last in table order, so it is also the section reported when the index is not
    // found, even if it has no rows.
    if (foot) {
        const long n = foot->rowCount();
        if (i >= 0 && i < n)
            return {foot, i, true};
        if (i >= 0)
            i -= n;
        return {foot, i, false};
    }
    // Without a foot the last other section closes the table, or the head if there is nothing
    // else. The section stays null when the table has no sections at all, and insertRow relies on
    // that.
    location.section = lastVisited ? lastVisited : head;
    location.index = i;
    return location;
}

// Inserts before the row now at index, or appends for -1 and for an index equal to the row count.
// Counting the rows first separates the empty table, where no existing row can tell which section
// to use.
HTMLTableRowElementImpl* HTMLTableElementImpl::insertRow(long index, int& exceptionCode)
{
    long rows = 0;
    HTMLTableSectionElementImpl* lastBody = nullptr;
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        if (HTMLTableSectionElementImpl* section = asSection(child)) {
            rows += section->rowCount();
            if (section->id() == ID_TBODY)
                lastBody = section;
        }
    }
    if (!rows) {
        // A table without rows has only the two ends, and the first row goes into a body, not into a head
        // or foot that happens to be there: the last body, or a new one. Checking first keeps a refused
        // call from leaving an empty body behind.
        if (index != 0 && index != -1) {
            exceptionCode = 1;
            return nullptr;
        }
        if (!lastBody) {
            // The error of this append is dropped; the check of the parent below decides whether
            // the body can be used.
            int ignored = 0;
            NodeRef body(new HTMLTableSectionElementImpl(document(), ID_TBODY, true));
            appendChild(body, ignored);
            // The table now holds the body, so the plain pointer stays usable after the local
            // reference ends with this block.
            lastBody = asSection(body.get());
            if (!lastBody || lastBody->parentNode() != this)
                return nullptr;
        }
        return lastBody->insertRow(lastBody->rowCount(), exceptionCode);
    }
    const RowLocation location = locateRow(index);
    if (!location.section) {
        exceptionCode = 1;
        return nullptr;
    }
    // The new row goes into the section of the row it is placed before, so inserting at the first
    // row of a body extends that body and not the section ahead of it.
    if (location.found)
        return location.section->insertRow(location.index, exceptionCode);
    // A leftover of 0 means index equals the number of rows, which appends. With 5 rows, 5 is
    // accepted, while 7 leaves 2 and is refused; -2 comes back as -2 and is refused too.
    if (index != -1 && location.index != 0) {
        exceptionCode = 1;
        return nullptr;
    }
    return location.section->insertRow(location.section->rowCount(), exceptionCode);
}

// Finds the row with locateRow and lets its section remove it. An index past the last row, or
// below -1, ends in error 1 because locateRow reports it as not found.
void HTMLTableElementImpl::deleteRow(long index, int& exceptionCode)
{
    // -1 is the last row in table order. Asking the foot section alone would report an error for a table
    // whose foot is empty while its bodies have rows.
    if (index == -1) {
        long total = 0;
        for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
            if (HTMLTableSectionElementImpl* section = asSection(child))
                total += section->rowCount();
        }
        if (!total) {
            exceptionCode = 1;
            return;
        }
        // For a body of 3 rows and an empty foot, -1 becomes 2, which locateRow finds in the body.
        index = total - 1;
    }
    const RowLocation location = locateRow(index);
    if (!location.found) {
        exceptionCode = 1;
        return;
    }
    location.section->deleteRow(location.index, exceptionCode);
}

// Writes the style of the four sides from the bits of m_frame: a side that is switched off gets
// none, the others solid if a border colour was given and outset if not. It has to run again
// whenever m_frame or m_borderColorGiven changes on an attached table.
void HTMLTableElementImpl::applyFrameBorders()
{
    const int style = m_borderColorGiven ? CSS_VAL_SOLID : CSS_VAL_OUTSET;
    addCSSProperty(CSS_PROP_BORDER_TOP_STYLE, frameTop() ? style : CSS_VAL_NONE);
    addCSSProperty(CSS_PROP_BORDER_BOTTOM_STYLE, frameBottom() ? style : CSS_VAL_NONE);
    addCSSProperty(CSS_PROP_BORDER_LEFT_STYLE, frameLeft() ? style : CSS_VAL_NONE);
    addCSSProperty(CSS_PROP_BORDER_RIGHT_STYLE, frameRight() ? style : CSS_VAL_NONE);
}

namespace {
// Marks the cells below node as changed, along with the sections and rows that contain any, and
// returns whether a cell was found. It stops at a cell and does not look inside, so tables nested
// in cells are not touched.
bool markCells(NodeImpl* node)
{
    if (!node->isElementNode())
        return false;
    const quint32 tag = node->id();
    if (tag == ID_TD || tag == ID_TH) {
        node->setChanged(true);
        return true;
    }
    if (isSectionTag(tag) || tag == ID_TR) {
        bool any = false;
        for (NodeImpl* child = node->firstChild(); child; child = child->nextSibling())
            any = markCells(child) || any;
        if (any)
            node->setChanged(true);
        return any;
    }
    return false;
}
} // namespace

void HTMLTableElementImpl::markCellsForStyleUpdate()
{
    if (NodeImpl* body = firstBody()) {
        if (markCells(body))
            setChanged(true);
    }
}

// Translates the table's attributes into CSS properties and the frame, rules and padding fields.
// Attributes in a namespace, and names not listed, go to the base class. A null value means the
// attribute is missing, and for most properties that removes what an earlier value had set.
void HTMLTableElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
    DOMStringImpl* valueImpl = entry->value();
    const DOMString value(valueImpl);
    switch (entry->localNameId()) {
    case ATTR_ALIGN:
        setChanged(true);
        return;
    case ATTR_BGCOLOR:
        if (isEmpty(valueImpl))
            removeCSSProperty(CSS_PROP_BACKGROUND_COLOR);
        else
            addColorAttributeStyle(CSS_PROP_BACKGROUND_COLOR, value);
        return;
    case ATTR_BORDER: {
        // A missing border attribute stays at 0, which clears frame and rules below. "3" gives 3,
        // while "" and "2px" give 1.
        int n = 0;
        if (valueImpl) {
            // Only a whole integer counts: "2px" is taken as 1, like an empty value.
            bool ok = false;
            n = DOMString(valueImpl).string().trimmed().toInt(&ok);
            if (!ok)
                n = 1;
            // The attribute reads back as the number it was taken as.
            entry->setValueSilently(
                new DOMStringImpl(QString::number(n).unicode(), unsigned(QString::number(n).size())));
        }
        addLengthAttributeStyle(CSS_PROP_BORDER_WIDTH, DOMString(QString::number(n)));
        // 15 sets the four bits, so a border turns on every side and every kind of rule. Both
        // fields are overwritten, so between border and a frame or rules attribute the one handled
        // later decides.
        m_frame = n ? 15 : 0;
        m_rules = n ? 15 : 0;
        // Before attachment there is nothing to refresh; attach applies the frame itself.
        if (attached()) {
            applyFrameBorders();
            markCellsForStyleUpdate();
        }
        return;
    }
    case ATTR_BORDERCOLOR:
        if (!isEmpty(valueImpl)) {
            addColorAttributeStyle(CSS_PROP_BORDER_COLOR, value);
            // Set before applyFrameBorders runs below, which then picks solid instead of outset.
            m_borderColorGiven = true;
        }
        if (attached())
            applyFrameBorders();
        return;
    case ATTR_CELLPADDING: {
        int padding = 1;
        // The bounds keep the number within the 16-bit field: -5 becomes 0 and 70000 becomes
        // 65535. An empty or missing value goes back to the default of 1.
        if (!isEmpty(valueImpl))
            padding = qBound(0, value.toInt(), 0xFFFF);
        m_cellPadding = quint16(padding);
        if (orvel::RenderObject* r = renderer()) {
            // The renderer of a table element need not be a table, so the type is checked before
            // the cast.
            if (r->isTableObject()) {
                static_cast<orvel::RenderTable*>(r)->setCellPadding(m_cellPadding);
                // A renderer already waiting for layout will pick up the new padding then and is
                // not marked a second time.
                if (!r->needsLayout())
                    r->markNeedsLayout(true, true);
            }
        }
        return;
    }
    case ATTR_CELLSPACING:
        if (isEmpty(valueImpl))
            removeCSSProperty(CSS_PROP_BORDER_SPACING);
        else
            addLengthAttributeStyle(CSS_PROP_BORDER_SPACING, value, true);
        return;
    case ATTR_COLS:
    case ATTR_NOSAVE:
        return;
    case ATTR_HEIGHT:
        if (isEmpty(valueImpl))
            removeCSSProperty(CSS_PROP_HEIGHT);
        else
            addLengthAttributeStyle(CSS_PROP_HEIGHT, value);
        return;
    case ATTR_WIDTH:
        if (isEmpty(valueImpl))
            removeCSSProperty(CSS_PROP_WIDTH);
        else
            addLengthAttributeStyle(CSS_PROP_WIDTH, value);
        return;
    case ATTR_RULES:
        // The bits are those described at rules(): "groups" gives 3, "rows" gives 5 (row groups
        // and rows) and "cols" gives 10 (column groups and columns). An unknown word leaves the
        // current rules as they are.
        if (equalsIgnoringCase(value, "none"))
            m_rules = 0;
        else if (equalsIgnoringCase(value, "groups"))
            m_rules = 1 | 2;
        else if (equalsIgnoringCase(value, "rows"))
            m_rules = 1 | 4;
        else if (equalsIgnoringCase(value, "cols"))
            m_rules = 2 | 8;
        else if (equalsIgnoringCase(value, "all"))
            m_rules = 15;
        if (attached())
            markCellsForStyleUpdate();
        return;
    case ATTR_VALIGN:
        if (isEmpty(valueImpl))
            removeCSSProperty(CSS_PROP_VERTICAL_ALIGN);
        else
            addCSSProperty(CSS_PROP_VERTICAL_ALIGN, value.lower());
        return;
    case ATTR_BACKGROUND:
        applyBackground(this, value);
        return;
    case ID_FRAME: // the attribute shares the tag's name id
        // The bits are top 1, bottom 2, left 4 and right 8, so "hsides" gives 3 and "vsides" gives
        // 12. An unknown word leaves the current frame as it is.
        if (equalsIgnoringCase(value, "void"))
            m_frame = 0;
        else if (equalsIgnoringCase(value, "border") || equalsIgnoringCase(value, "box"))
            m_frame = 15;
        else if (equalsIgnoringCase(value, "hsides"))
            m_frame = 1 | 2;
        else if (equalsIgnoringCase(value, "vsides"))
            m_frame = 4 | 8;
        else if (equalsIgnoringCase(value, "above"))
            m_frame = 1;
        else if (equalsIgnoringCase(value, "below"))
            m_frame = 2;
        else if (equalsIgnoringCase(value, "lhs"))
            m_frame = 4;
        else if (equalsIgnoringCase(value, "rhs"))
            m_frame = 8;
        if (attached())
            applyFrameBorders();
        return;
    default:
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
}

void HTMLTableElementImpl::attach()
{
    // The border styles are written before the base class attaches the element, so they are in
    // place for it. The padding can only follow afterwards, when there is a renderer to take it; a
    // cellpadding handled earlier was merely stored in the field.
    applyFrameBorders();
    HTMLElementImpl::attach();
    if (orvel::RenderObject* r = renderer()) {
        if (r->isTableObject())
            static_cast<orvel::RenderTable*>(r)->setCellPadding(m_cellPadding);
    }
}

// Closes a first body that is still open before the table itself, so the parts are finished before
// the whole.
void HTMLTableElementImpl::close()
{
    NodeImpl* body = firstBody();
    if (body && !body->closed())
        body->close();
    HTMLElementImpl::close();
}

// ---------------------------------------------------------------------------------------------------------------
// Parts

void HTMLTablePartElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
    DOMStringImpl* valueImpl = entry->value();
    const DOMString value(valueImpl);
    switch (entry->localNameId()) {
    case ATTR_ALIGN:
        // "center" and "middle" map to the engine's own centring value, while "absmiddle" maps to
        // the standard CSS one. Words not listed, such as "justify", are passed on as the
        // property's value.
        if (equalsIgnoringCase(value, "middle") || equalsIgnoringCase(value, "center"))
            addCSSProperty(CSS_PROP_TEXT_ALIGN, CSS_VAL_ORVEL_CENTER);
        else if (equalsIgnoringCase(value, "absmiddle"))
            addCSSProperty(CSS_PROP_TEXT_ALIGN, CSS_VAL_CENTER);
        else if (equalsIgnoringCase(value, "left"))
            addCSSProperty(CSS_PROP_TEXT_ALIGN, CSS_VAL_ORVEL_LEFT);
        else if (equalsIgnoringCase(value, "right"))
            addCSSProperty(CSS_PROP_TEXT_ALIGN, CSS_VAL_ORVEL_RIGHT);
        else
            addCSSProperty(CSS_PROP_TEXT_ALIGN, value);
        return;
    case ATTR_BGCOLOR:
        if (!valueImpl)
            removeCSSProperty(CSS_PROP_BACKGROUND_COLOR);
        else
            addColorAttributeStyle(CSS_PROP_BACKGROUND_COLOR, value);
        return;
    case ATTR_BORDERCOLOR:
        if (!isEmpty(valueImpl)) {
            addColorAttributeStyle(CSS_PROP_BORDER_COLOR, value);
            // The styles are set along with the colour because a CSS border has the style none by
            // default and would not show with a colour alone.
            addCSSProperty(CSS_PROP_BORDER_TOP_STYLE, CSS_VAL_SOLID);
            addCSSProperty(CSS_PROP_BORDER_RIGHT_STYLE, CSS_VAL_SOLID);
            addCSSProperty(CSS_PROP_BORDER_BOTTOM_STYLE, CSS_VAL_SOLID);
            addCSSProperty(CSS_PROP_BORDER_LEFT_STYLE, CSS_VAL_SOLID);
        }
        return;
    case ATTR_HEIGHT:
        if (isEmpty(valueImpl))
            removeCSSProperty(CSS_PROP_HEIGHT);
        else
            addLengthAttributeStyle(CSS_PROP_HEIGHT, value);
        return;
    case ATTR_VALIGN:
        if (isEmpty(valueImpl))
            removeCSSProperty(CSS_PROP_VERTICAL_ALIGN);
        else
            addCSSProperty(CSS_PROP_VERTICAL_ALIGN, value.lower());
        return;
    case ATTR_BACKGROUND:
        applyBackground(this, value);
        return;
    case ATTR_NOSAVE:
        return;
    default:
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
}

HTMLTableSectionElementImpl::HTMLTableSectionElementImpl(DocumentImpl* document, quint16 tagId, bool implicit)
    : HTMLTablePartElementImpl(document)
    , m_tagId(tagId)
{
    // Distinguishes sections the table makes for itself, as in createTHead or insertRow, from
    // those created with the default of false.
    setFlag(ImplicitFlag, implicit);
}

// The tag is handed on because one class stands for three elements; without it the copy could not
// know which it is.
NodeImpl* HTMLTableSectionElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLTableSectionElementImpl>(deep, m_tagId);
}

// The list is built anew on each call, and rowCount builds it too, so the count is current but
// costs a walk over the section. Loops should keep the result instead of asking again.
std::vector<NodeImpl*> HTMLTableSectionElementImpl::rows() const
{
    return collectBelow(this, ID_TR, ID_TR);
}

HTMLTableRowElementImpl* HTMLTableSectionElementImpl::insertRow(long index, int& exceptionCode)
{
    // The callback runs only after the index has been accepted, so a refused call creates no row.
    NodeImpl* row = insertAtItemIndex(
        this, rows(), index, exceptionCode, [this] { return new HTMLTableRowElementImpl(document()); });
    // The cast holds because the callback makes nothing but rows; null passes through it
    // unchanged.
    return static_cast<HTMLTableRowElementImpl*>(row);
}

void HTMLTableSectionElementImpl::deleteRow(long index, int& exceptionCode)
{
    removeAtItemIndex(this, rows(), index, exceptionCode);
}

quint32 HTMLTableRowElementImpl::id() const
{
    return ID_TR;
}

NodeImpl* HTMLTableRowElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLTableRowElementImpl>(deep);
}

// Counts td and th alike, in document order, so header and data cells share one numbering.
std::vector<NodeImpl*> HTMLTableRowElementImpl::cells() const
{
    return collectBelow(this, ID_TD, ID_TH);
}

// Gives the row's zero-based place in the whole table, in the order locateRow uses: head, other
// sections, foot. For the second row of a body below a head with 1 row, the result is 2. It is -1
// if the row's grandparent is not a table, which includes a row standing directly under the table.
long HTMLTableRowElementImpl::rowIndex() const
{
    NodeImpl* section = parentNode();
    NodeImpl* tableNode = section ? section->parentNode() : nullptr;
    if (!tableNode || !tableNode->isElementNode() || tableNode->id() != ID_TABLE)
        return -1;
    auto* table = static_cast<HTMLTableElementImpl*>(tableNode);
    long count = 0;
    // Adds the rows of one section to count and returns true on reaching this row. The row is
    // tested before it is counted, which makes the result zero-based; count carries over from
    // section to section.
    auto countIn = [this, &count](NodeImpl* s) -> bool {
        for (NodeImpl* child = s->firstChild(); child; child = child->nextSibling()) {
            if (child == this)
                return true;
            if (child->isElementNode() && child->id() == ID_TR)
                ++count;
        }
        return false;
    };
    NodeImpl* head = table->tHead();
    NodeImpl* foot = table->tFoot();
    if (head && countIn(head))
        return count;
    for (NodeImpl* child = table->firstChild(); child; child = child->nextSibling()) {
        // Head and foot are skipped by identity, not by tag, so a second thead counts in child
        // order like a body.
        if (child == head || child == foot || !child->isElementNode() || !isSectionTag(child->id()))
            continue;
        if (countIn(child))
            return count;
    }
    if (foot && countIn(foot))
        return count;
    return -1;
}

long HTMLTableRowElementImpl::sectionRowIndex() const
{
    // A row outside any section (detached, or under some other element) has no place in one.
    const NodeImpl* parent = parentNode();
    if (!parent || !parent->isElementNode() || !(isSectionTag(parent->id()) || parent->id() == ID_TABLE))
        return -1;
    // A row directly under the table passes the check as well and is numbered among its sibling
    // rows.
    return countPrecedingSiblings(this, ID_TR, ID_TR);
}

// New cells are td elements, but index counts th cells too: in a row of one th and one td, index 1
// inserts between them.
NodeImpl* HTMLTableRowElementImpl::insertCell(long index, int& exceptionCode)
{
    return insertAtItemIndex(
        this, cells(), index, exceptionCode, [this] { return new HTMLTableCellElementImpl(document(), ID_TD); });
}

void HTMLTableRowElementImpl::deleteCell(long index, int& exceptionCode)
{
    removeAtItemIndex(this, cells(), index, exceptionCode);
}

HTMLTableCellElementImpl::HTMLTableCellElementImpl(DocumentImpl* document, quint16 tagId)
    : HTMLTablePartElementImpl(document)
    , m_tagId(tagId)
{
}

NodeImpl* HTMLTableCellElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLTableCellElementImpl>(deep, m_tagId);
}

// Needs no parent: a detached cell has no siblings and reports 0.
long HTMLTableCellElementImpl::cellIndex() const
{
    return countPrecedingSiblings(this, ID_TD, ID_TH);
}

// Reads a colspan or rowspan. Missing, unreadable, negative or oversized values fall back to 1 and
// are not clamped: 1024 is kept, 1025 becomes 1. Callers must be ready for 0, which is returned
// unless the document's parse mode is 1.
int HTMLTableCellElementImpl::spanFromAttribute(DOMStringImpl* value) const
{
    if (!value)
        return 1;
    bool ok = false;
    const int span = value->toInt(&ok);
    if (!ok || span < 0 || span > 1024)
        return 1;
    if (span == 0 && document() && document()->parseMode() == 1)
        return 1;
    return span;
}

void HTMLTableCellElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLTablePartElementImpl::handleAttribute(entry);
        return;
    }
    DOMStringImpl* valueImpl = entry->value();
    switch (entry->localNameId()) {
    case ATTR_COLSPAN:
    case ATTR_ROWSPAN:
        (entry->localNameId() == ATTR_COLSPAN ? m_colSpan : m_rowSpan) = spanFromAttribute(valueImpl);
        // The field is assigned first, so a renderer that reads the element during the refresh
        // sees the new span. Without a renderer the field alone keeps the value.
        if (orvel::RenderObject* r = renderer())
            r->refreshFromElement();
        return;
    case ATTR_NOWRAP:
        // Presence is what counts: nowrap with an empty value still sets the property, and only a
        // missing attribute removes it.
        if (valueImpl)
            addCSSProperty(CSS_PROP_WHITE_SPACE, CSS_VAL_ORVEL_NOWRAP);
        else
            removeCSSProperty(CSS_PROP_WHITE_SPACE);
        return;
    case ATTR_WIDTH:
        if (isEmpty(valueImpl))
            removeCSSProperty(CSS_PROP_WIDTH);
        else
            addLengthAttributeStyle(CSS_PROP_WIDTH, DOMString(valueImpl));
        return;
    // Listed so that a border attribute on a cell ends here and has no effect, instead of going on
    // to the shared handler.
    case ATTR_BORDER:
    case ATTR_NOSAVE:
        return;
    default:
        HTMLTablePartElementImpl::handleAttribute(entry);
        return;
    }
}

HTMLTableColElementImpl::HTMLTableColElementImpl(DocumentImpl* document, quint16 tagId)
    : HTMLTablePartElementImpl(document)
    , m_tagId(tagId)
{
}

NodeImpl* HTMLTableColElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLTableColElementImpl>(deep, m_tagId);
}

// Handles width, vertical alignment and span for columns and leaves the rest, such as bgcolor, to
// the handler shared by the table parts.
void HTMLTableColElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLTablePartElementImpl::handleAttribute(entry);
        return;
    }
    DOMStringImpl* valueImpl = entry->value();
    switch (entry->localNameId()) {
    case ATTR_WIDTH:
        if (isEmpty(valueImpl))
            removeCSSProperty(CSS_PROP_WIDTH);
        else
            addLengthAttributeStyle(CSS_PROP_WIDTH, DOMString(valueImpl), false, true);
        return;
    case ATTR_VALIGN:
        if (isEmpty(valueImpl))
            removeCSSProperty(CSS_PROP_VERTICAL_ALIGN);
        else
            addCSSProperty(CSS_PROP_VERTICAL_ALIGN, DOMString(valueImpl).lower());
        return;
    case ID_SPAN: // the attribute shares the tag's name id
        // A column spans at least one column, so "0" and "-2" both give 1. Unlike a cell's span,
        // there is no upper limit here.
        m_span = valueImpl ? qMax(1, valueImpl->toInt()) : 1;
        if (orvel::RenderObject* r = renderer())
            r->refreshFromElement();
        return;
    default:
        HTMLTablePartElementImpl::handleAttribute(entry);
        return;
    }
}

quint32 HTMLTableCaptionElementImpl::id() const
{
    return ID_CAPTION;
}

NodeImpl* HTMLTableCaptionElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLTableCaptionElementImpl>(deep);
}

// On a caption, align chooses the side of the table it stands on, not the alignment of its text.
// Other attributes go straight to HTMLElementImpl, past the shared handler for table parts, so
// that handler's treatment of bgcolor or height does not apply to captions.
void HTMLTableCaptionElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace && entry->localNameId() == ATTR_ALIGN) {
        DOMStringImpl* valueImpl = entry->value();
        if (isEmpty(valueImpl))
            removeCSSProperty(CSS_PROP_CAPTION_SIDE);
        else
            addCSSProperty(CSS_PROP_CAPTION_SIDE, DOMString(valueImpl).lower());
        return;
    }
    HTMLElementImpl::handleAttribute(entry);
}

} // namespace DOM
