// What the view and the component ask the document about its nodes: tab order, access keys,
// node positions in document order, what lies under the mouse, the selection shown in the
// render tree, the saved state of form controls and the title.

#include "core/document_impl.h"

#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_canvas.h"
#include "rendering/render_layer.h"
#include "view/orvel_view.h"
#include "view/orvel_view_mouse_event.h"

namespace DOM {

namespace {

// The value for "no tab index found" in the searches below.
constexpr int noTabIndex = 0x8000;

// Both search directions use this one test, so they agree on which nodes take part. The node a
// search starts from is never tested, so it need not be a candidate itself.
bool isTabCandidate(const NodeImpl* node)
{
    return node->isFocusable(2);
}

// Nodes without an explicit positive index take part with index 0.
int tabIndexOf(const NodeImpl* node)
{
    const int index = node->tabIndex();
    return index > 0 ? index : 0;
}

// Gives a null string for nodes that are not elements, so callers can pass any node without
// checking its kind first.
DOMString attributeValue(NodeImpl* node, quint16 localNameId)
{
    if (!node->isElementNode())
        return DOMString();
    return static_cast<ElementImpl*>(node)->getAttribute(makeCombinedId(emptyNamespace, localNameId));
}

} // namespace

// ---- Tab order ----

NodeImpl* DocumentImpl::nextFocusNode(NodeImpl* from)
{
    auto firstWithIndex = [this](int index) -> NodeImpl* {
        for (NodeImpl* node = this; node; node = node->traverseNextNode()) {
            if (isTabCandidate(node) && tabIndexOf(node) == index)
                return node;
        }
        return nullptr;
    };

    // With no starting node, the lowest positive index comes first, and index 0 is used only if
    // there is none. With candidates indexed 0, 3 and 1 in document order, lowest ends at 1 and
    // the third is returned.
    if (!from) {
        int lowest = noTabIndex;
        for (NodeImpl* node = this; node; node = node->traverseNextNode()) {
            if (isTabCandidate(node) && tabIndexOf(node) > 0 && tabIndexOf(node) < lowest)
                lowest = tabIndexOf(node);
        }
        return firstWithIndex(lowest == noTabIndex ? 0 : lowest);
    }

    const int current = tabIndexOf(from);
    // Index 0 nodes come last in the tab order, in document order, so when none follows the search
    // ends with null and does not wrap round.
    if (current == 0) {
        for (NodeImpl* node = from->traverseNextNode(); node; node = node->traverseNextNode()) {
            if (isTabCandidate(node) && tabIndexOf(node) == 0)
                return node;
        }
        return nullptr;
    }

    int next = noTabIndex;
    bool afterFrom = false;
    for (NodeImpl* node = this; node; node = node->traverseNextNode()) {
        if (node == from) {
            afterFrom = true;
            continue;
        }
        if (!isTabCandidate(node))
            continue;
        const int index = tabIndexOf(node);
        // Nodes sharing the current index follow only if they stand later in the document, while a
        // higher index follows from anywhere. With current 2, a node of index 2 before the
        // starting node is passed over and one of index 3 there is accepted, so next becomes 3.
        const bool follows = afterFrom ? index >= current : index > current;
        if (follows && index < next)
            next = index;
    }
    // No positive index is left, so the order moves on to the index 0 nodes, starting from the top
    // of the document.
    if (next == noTabIndex)
        return firstWithIndex(0);
    for (NodeImpl* node = from->traverseNextNode(); node; node = node->traverseNextNode()) {
        if (isTabCandidate(node) && tabIndexOf(node) == next)
            return node;
    }
    for (NodeImpl* node = this; node && node != from; node = node->traverseNextNode()) {
        if (isTabCandidate(node) && tabIndexOf(node) == next)
            return node;
    }
    return nullptr;
}

NodeImpl* DocumentImpl::previousFocusNode(NodeImpl* from)
{
    // Following last children down from the document gives the final node in document order, where
    // the backward walks begin. It is the document itself when there are no children.
    NodeImpl* last = this;
    while (last->lastChild())
        last = last->lastChild();

    auto lastWithIndex = [last](int index) -> NodeImpl* {
        for (NodeImpl* node = last; node; node = node->traversePreviousNode()) {
            if (isTabCandidate(node) && tabIndexOf(node) == index)
                return node;
        }
        return nullptr;
    };
    auto highestIndex = [this]() {
        int highest = 0;
        for (NodeImpl* node = this; node; node = node->traverseNextNode()) {
            if (isTabCandidate(node) && tabIndexOf(node) > highest)
                highest = tabIndexOf(node);
        }
        return highest;
    };

    // This mirrors the forward order: going backwards, the index 0 nodes are met first, from the
    // end of the document, and then the highest positive index.
    if (!from) {
        if (NodeImpl* node = lastWithIndex(0))
            return node;
        const int highest = highestIndex();
        return highest > 0 ? lastWithIndex(highest) : nullptr;
    }

    const int current = tabIndexOf(from);
    if (current == 0) {
        for (NodeImpl* node = from->traversePreviousNode(); node; node = node->traversePreviousNode()) {
            if (isTabCandidate(node) && tabIndexOf(node) == 0)
                return node;
        }
        // Before the first index 0 node comes the highest positive index. A highest of 0 means
        // there are no positive ones, and the start of the order has been reached.
        const int highest = highestIndex();
        return highest > 0 ? lastWithIndex(highest) : nullptr;
    }

    int previous = 0;
    bool afterFrom = false;
    for (NodeImpl* node = this; node; node = node->traverseNextNode()) {
        if (node == from) {
            afterFrom = true;
            continue;
        }
        if (!isTabCandidate(node))
            continue;
        const int index = tabIndexOf(node);
        if (index <= 0)
            continue;
        // The tie rule is the reverse of the forward one: an equal index precedes only if it
        // stands earlier in the document. With current 2, an index 2 after the starting node is
        // refused, but an index 1 there is accepted.
        const bool precedes = afterFrom ? index < current : index <= current;
        if (precedes && index > previous)
            previous = index;
    }
    if (!previous)
        return nullptr;
    for (NodeImpl* node = from->traversePreviousNode(); node; node = node->traversePreviousNode()) {
        if (isTabCandidate(node) && tabIndexOf(node) == previous)
            return node;
    }
    for (NodeImpl* node = last; node && node != from; node = node->traversePreviousNode()) {
        if (isTabCandidate(node) && tabIndexOf(node) == previous)
            return node;
    }
    return nullptr;
}

ElementImpl* DocumentImpl::findAccessKeyElement(QChar key)
{
    // Both sides are put in upper case, so "a" matches "A". The first match in document order
    // wins, and missing, empty or longer attribute values never match.
    const QChar wanted = key.toUpper();
    for (NodeImpl* node = this; node; node = node->traverseNextNode()) {
        if (!node->isElementNode())
            continue;
        const QString value = attributeValue(node, ATTR_ACCESSKEY).string();
        if (value.length() == 1 && value.at(0).toUpper() == wanted)
            return static_cast<ElementImpl*>(node);
    }
    return nullptr;
}

// Counts backward steps to the document, which has index 0 itself; its first child has 1.
// nodeAtIndexInDocument() reverses this as long as the tree has not changed in between. A null
// node also gives 0.
unsigned DocumentImpl::nodeIndexInDocument(const NodeImpl* node) const
{
    unsigned steps = 0;
    for (const NodeImpl* n = node; n && n != this; ++steps) {
        n = n->traversePreviousNode();
        if (!n)
            break;
    }
    return steps;
}

// Walks forward from the document, so the cost grows with the index. An index past the last node
// gives null.
NodeImpl* DocumentImpl::nodeAtIndexInDocument(unsigned index) const
{
    NodeImpl* node = const_cast<DocumentImpl*>(this);
    for (unsigned i = 0; node && i < index; ++i)
        node = node->traverseNextNode();
    return node;
}

// ---- The mouse, the selection and the title ----

namespace {
// The cast is made only after the renderer says it is a canvas. Callers must expect null, as when
// the document has no renderer.
orvel::RenderCanvas* rootCanvas(const DocumentImpl* document)
{
    orvel::RenderObject* root = document->renderer();
    return root && root->isCanvasObject() ? static_cast<orvel::RenderCanvas*>(root) : nullptr;
}
} // namespace

// Returns whether the layer tree reported a hit. The record's nodes are overwritten even on a
// miss, but its url and target are written only when a link was found.
bool DocumentImpl::prepareMouseEvent(bool readOnly, int x, int y, OrvelView::MouseEvent* record)
{
    orvel::RenderObject* root = renderer();
    if (!root || !record)
        return false;
    orvel::HitTestRecord test;
    test.readOnly = readOnly;
    test.active = record->kind == 0;
    orvel::RenderLayer* layer = root->ownLayer();
    const bool hit = layer && layer->hitTest(test, x, y);
    record->innerNode = test.innerNode;
    record->innerNonSharedNode = test.innerNonSharedNode;
    if (NodeImpl* link = test.urlElement) {
        const DOMString href = attributeValue(link, ATTR_HREF);
        const DOMString url = href.isNull() ? DOMString() : href.trimSpaces();
        const DOMString target = attributeValue(link, ATTR_TARGET);
        // A target is passed on only for a link that has an href; the url is null without one.
        if (!target.isNull() && !url.isNull())
            record->target = target;
        record->url = url;
    }
    // The update comes after the record is filled, so the hit is judged against the rendering as
    // it stood before.
    if (!readOnly)
        updateRendering();
    return hit;
}

// Pulls the selection from the part and shows it in the render tree. If there is no part, no range
// or an end is missing, whatever was shown is cleared.
void DocumentImpl::updateSelection()
{
    orvel::RenderCanvas* root = rootCanvas(this);
    if (!root)
        return;
    OrvelPart* component = part();
    NodeImpl* startNode = nullptr;
    NodeImpl* endNode = nullptr;
    long startOffset = 0;
    long endOffset = 0;
    if (component && component->selectionRange(startNode, startOffset, endNode, endOffset) && startNode && endNode)
        root->setSelection(startNode->renderer(), startOffset, endNode->renderer(), endOffset);
    else
        root->clearSelection();
}

// Changes only what the render tree shows; the part is not told, so a later updateSelection()
// replaces it with the part's own range.
void DocumentImpl::setSelection(NodeImpl* startNode, long startOffset, NodeImpl* endNode, long endOffset)
{
    if (orvel::RenderCanvas* root = rootCanvas(this)) {
        root->setSelection(startNode ? startNode->renderer() : nullptr, startOffset,
            endNode ? endNode->renderer() : nullptr, endOffset);
    }
}

void DocumentImpl::clearSelection()
{
    if (orvel::RenderCanvas* root = rootCanvas(this))
        root->clearSelection();
}

void DocumentImpl::setTitle(const DOMString& title)
{
    // The null check lets the first call through even with a null title, so the caption still gets
    // set from the URL.
    if (!m_title.isNull() && title == m_title)
        return;
    m_title = title;
    QString caption = title.string();
    for (QChar& c : caption) {
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    }
    // Control characters became spaces first, so runs of them collapse here as well: "A", a tab, a
    // line feed and "B" become "A B". m_title keeps the text as given.
    caption = caption.simplified();
    OrvelPart* component = part();
    // Frames never change the window caption.
    if (!component || component->parentPart())
        return;
    if (caption.isEmpty())
        caption = m_url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    component->setWindowCaption(caption);
}

// ---- Saved form state ----

void DocumentImpl::registerMaintainsState(NodeImpl* control)
{
    // The order of registration is the order in which formStateList() writes its groups.
    m_formControls.append(control);
}

void DocumentImpl::deregisterMaintainsState(NodeImpl* control)
{
    m_formControls.remove(control);
}

// Writes four strings for each element: id, name, type and state. nextSavedFormState() reads them
// by position, so both must change together.
QStringList DocumentImpl::formStateList() const
{
    QStringList state;
    m_formControls.forEach([&](NodeImpl* control) {
        if (!control->isElementNode())
            return;
        const DOMString type = attributeValue(control, ATTR_TYPE);
        state << QString::number(control->id()) << attributeValue(control, ATTR_NAME).string() << type.string();
        // History state is kept by the host, often on disk: a password never goes into it.
        if (type.string().compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            state << QString();
        else
            state << control->formState();
    });
    return state;
}

void DocumentImpl::setRestoreState(const QStringList& state)
{
    m_savedFormState = state;
    // Restoring starts again at the first group, whatever was used from an earlier list.
    m_savedFormStateIndex = 0;
}

void DocumentImpl::nextSavedFormState(NodeImpl* control)
{
    // Fewer than four strings left means no whole group remains, which also covers an empty list.
    if (!control || !control->isElementNode() || m_savedFormState.size() - m_savedFormStateIndex < 4)
        return;
    const QString idText = m_savedFormState.at(m_savedFormStateIndex);
    const QString name = m_savedFormState.at(m_savedFormStateIndex + 1);
    const QString type = m_savedFormState.at(m_savedFormStateIndex + 2);
    const QString state = m_savedFormState.at(m_savedFormStateIndex + 3);
    bool ok = false;
    const uint id = idText.toUInt(&ok);
    // A control that does not match leaves the index alone, so the group waits for a later
    // control. If the first group belongs to B and A asks first, A gets nothing and B then takes
    // strings 0 to 3, moving the index to 4.
    if (!ok || id != control->id() || name != attributeValue(control, ATTR_NAME).string()
        || type != attributeValue(control, ATTR_TYPE).string())
        return;
    m_savedFormStateIndex += 4;
    // A null state, as written for passwords, uses up its group but leaves the control untouched.
    if (!state.isNull())
        control->restoreFormState(state);
}

bool DocumentImpl::hasModifiedFormState() const
{
    // The form element test comes first, so other registered nodes are never asked whether they
    // were modified.
    return m_formControls.any(
        [](NodeImpl* control) { return control->isGenericFormElement() && control->formStateModified(); });
}

} // namespace DOM
