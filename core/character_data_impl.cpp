#include "core/character_data_impl.h"

#include "core/document_impl.h"
#include "core/event_impl.h"
#include "core/node_ref.h"
#include "rendering/render_text.h"
#include "svg/render_svg_inline_text.h"

namespace DOM {

namespace {

constexpr quint64 topBit = quint64(1) << 63;

} // namespace

CharacterDataImpl::CharacterDataImpl(DocumentImpl* document, DOMStringImpl* data)
    : NodeImpl(document)
    , m_data(data ? data : new DOMStringImpl())
{
    m_data->ref();
}

CharacterDataImpl::~CharacterDataImpl()
{
    m_data->deref();
}

DOMStringImpl* CharacterDataImpl::swapData(DOMStringImpl* data)
{
    data->ref();
    DOMStringImpl* old = m_data;
    m_data = data;
    return old;
}

bool CharacterDataImpl::checkOffset(quint64 offset, int& exceptionCode) const
{
    exceptionCode = 0;
    if (offset > m_data->length()) {
        exceptionCode = 1;
        return false;
    }
    if (isReadOnly()) {
        exceptionCode = 7;
        return false;
    }
    return true;
}

void CharacterDataImpl::setData(const DOMString& data, int& exceptionCode)
{
    exceptionCode = 0;
    if (isReadOnly()) {
        exceptionCode = 7;
        return;
    }
    if (data.implementation() == m_data)
        return;
    finishChange(swapData(data.implementation() ? data.implementation() : new DOMStringImpl()));
}

DOMString CharacterDataImpl::substringData(quint64 offset, quint64 count, int& exceptionCode)
{
    exceptionCode = 0;
    if (count & topBit) {
        exceptionCode = 1;
        return DOMString();
    }
    if (!checkOffset(offset, exceptionCode))
        return DOMString();
    const unsigned clamped = unsigned(qMin<quint64>(count, 0xFFFFFFFFu));
    return DOMString(m_data->substring(unsigned(offset), clamped));
}

void CharacterDataImpl::appendData(const DOMString& arg, int& exceptionCode)
{
    exceptionCode = 0;
    if (isReadOnly()) {
        exceptionCode = 7;
        return;
    }
    DOMStringImpl* data = m_data->copy();
    if (arg.implementation())
        data->append(arg.implementation());
    finishChange(swapData(data));
}

void CharacterDataImpl::insertData(quint64 offset, const DOMString& arg, int& exceptionCode)
{
    if (!checkOffset(offset, exceptionCode))
        return;
    DOMStringImpl* data = m_data->copy();
    if (arg.implementation())
        data->insert(arg.implementation(), unsigned(offset));
    finishChange(swapData(data));
}

void CharacterDataImpl::deleteData(quint64 offset, quint64 count, int& exceptionCode)
{
    exceptionCode = 0;
    if (count & topBit) {
        exceptionCode = 1;
        return;
    }
    if (!checkOffset(offset, exceptionCode))
        return;
    DOMStringImpl* data = m_data->copy();
    data->remove(unsigned(offset), int(qMin<quint64>(count, m_data->length() - offset)));
    finishChange(swapData(data));
}

void CharacterDataImpl::replaceData(quint64 offset, quint64 count, const DOMString& arg, int& exceptionCode)
{
    exceptionCode = 0;
    if (count & topBit) {
        exceptionCode = 1;
        return;
    }
    if (!checkOffset(offset, exceptionCode))
        return;
    DOMStringImpl* data = m_data->copy();
    data->remove(unsigned(offset), int(qMin<quint64>(count, m_data->length() - offset)));
    if (arg.implementation())
        data->insert(arg.implementation(), unsigned(offset));
    finishChange(swapData(data));
}

void CharacterDataImpl::finishChange(DOMStringImpl* old)
{
    const NodeRef self(this);
    if (orvel::RenderObject* r = renderer(); r && r->isTextObject())
        static_cast<orvel::RenderText*>(r)->setText(DOMString(m_data));
    setChanged(true);
    notifyDataChanged(old);
    old->deref();
}

void CharacterDataImpl::notifyDataChanged(DOMStringImpl* old)
{
    NodeImpl* parent = parentNode();
    if (parent)
        parent->childrenChanged();
    const bool wasEmpty = !old->length();
    if (parent && wasEmpty != !m_data->length() && parent->isElementNode())
        parent->childAppended();

    DocumentImpl* doc = document();
    if (!doc)
        return;
    if (doc->hasListenerKind(DOMCHARACTERDATAMODIFIED_EVENT)) {
        MutationEventImpl* event = new MutationEventImpl(DOMCHARACTERDATAMODIFIED_EVENT, true, false, nullptr,
            DOMString(old), DOMString(m_data->copy()), DOMString(), 0);
        event->ref();
        int code = 0;
        dispatchEvent(event, code, true);
        event->deref();
    }
    // The subtree-modified notice of a leaf: its parent hears of the change, the tree moved on.
    if (NodeImpl* currentParent = parentNode())
        currentParent->childrenChanged();
    doc->incDOMTreeVersion();
    if (doc->hasListenerKind(DOMSUBTREEMODIFIED_EVENT)) {
        MutationEventImpl* event = new MutationEventImpl(
            DOMSUBTREEMODIFIED_EVENT, true, false, nullptr, DOMString(), DOMString(), DOMString(), 0);
        event->ref();
        int code = 0;
        dispatchEvent(event, code, true);
        event->deref();
    }
}

bool CharacterDataImpl::rendererIsNeeded(orvel::RenderStyle* style)
{
    if (!m_data->length())
        return false;
    return NodeImpl::rendererIsNeeded(style);
}

long CharacterDataImpl::maxOffset() const
{
    return renderer() ? long(m_data->length()) : 0;
}

namespace {
// The text renderer of the node, when its renderer is one.
orvel::RenderText* textRendererOf(const NodeImpl* node)
{
    orvel::RenderObject* renderer = node->renderer();
    return renderer && renderer->isTextObject() ? static_cast<orvel::RenderText*>(renderer) : nullptr;
}

// Where the renderer's own string starts in the data: after a split-off first letter, which is
// rendered by an object of its own.
int fragmentStartOf(const orvel::RenderText* text)
{
    return text->isTextFragment() ? static_cast<const orvel::RenderTextFragment*>(text)->fragmentStart() : 0;
}
} // namespace

// The renderer counts offsets in its own string, where collapsed white space is gone; the caret
// code works in offsets of the data.
long CharacterDataImpl::caretMinOffset() const
{
    const orvel::RenderText* text = textRendererOf(this);
    if (!text || fragmentStartOf(text) > 0)
        return 0;
    return text->domOffsetOf(int(text->firstCaretOffset()));
}

long CharacterDataImpl::caretMaxOffset() const
{
    const orvel::RenderText* text = textRendererOf(this);
    if (!text)
        return long(m_data->length());
    return fragmentStartOf(text) + text->domOffsetOf(int(text->lastCaretOffset()));
}

unsigned long CharacterDataImpl::caretMaxRenderedOffset() const
{
    if (renderer())
        return renderer()->lastRenderedCaretOffset();
    return m_data->length();
}

// TextImpl

NodeImpl* TextImpl::cloneNode(bool)
{
    TextImpl* clone = new TextImpl(document(), dataImpl());
    clone->ref();
    return clone;
}

TextImpl* TextImpl::createSameKind(const DOMString& data)
{
    return new TextImpl(document(), data);
}

orvel::RenderObject* TextImpl::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle*)
{
    if (!arena)
        return nullptr;
    // Only SVG text admits text children, and lays them out as SVG text runs.
    const NodeImpl* parent = parentNode();
    if (parent && parent->isSVGElement())
        return new (arena) Virel::RenderSVGInlineText(this, data());
    return new (arena) orvel::RenderText(this, dataImpl());
}

bool TextImpl::rendererIsNeeded(orvel::RenderStyle* style)
{
    const DOMStringImpl* text = dataImpl();
    if (!text->length())
        return false;
    // As for any node, but a text is never the document element.
    if (!style || style->display() >= orvel::RenderStyle::DisplayNone)
        return false;
    // Most texts start with a printable ASCII character, which is no white space: they are
    // rendered without a look at the rest.
    const ushort lead = text->unicode()[0].unicode();
    if ((lead > 0x20 && lead <= 0x7F) || !containsOnlyWhitespace())
        return true;

    // White space only: it matters where it would be laid out.
    NodeImpl* parent = parentNode();
    orvel::RenderObject* parentRenderer = parent ? parent->renderer() : nullptr;
    if (!parentRenderer)
        return false;
    if ((parentRenderer->isTableObject() || parentRenderer->isTableSectionObject()
            || parentRenderer->isTableRowObject()))
        return false;
    if (style && style->preservesNewline())
        return true;
    orvel::RenderObject* previous = previousRenderer();
    if (parentRenderer->isInlineFlowObject())
        return !previous || previous->isInlineLevel();
    if (parentRenderer->isBlockFlowObject() && !parentRenderer->holdsInlineChildren()
        && (!previous || !previous->isInlineLevel()))
        return false;
    // A list item's marker is put in place when the item is first measured, which may come before
    // the rest of the item has arrived: white space after it stands where it would stand had the
    // item been parsed at once, before any marker.
    orvel::RenderObject* first = parentRenderer->firstInFlowChild();
    while (first && (first->isListMarkerObject() || first->isFloatOrOutOfFlow()))
        first = first->nextSibling();
    return first && first != nextRenderer();
}

void TextImpl::attach()
{
    createRendererIfNeeded();
    NodeImpl::attach();
}

void TextImpl::recalcStyle(int change)
{
    if (changed() && !renderer())
        createRendererIfNeeded();
    if (change && parentNode() && renderer() && parentNode()->renderer())
        renderer()->setStyle(parentNode()->renderer()->style());
    setChanged(false);
}

TextImpl* TextImpl::splitText(quint64 offset, int& exceptionCode)
{
    exceptionCode = 0;
    if ((offset & topBit) || offset > dataImpl()->length()) {
        exceptionCode = 1;
        return nullptr;
    }
    if (isReadOnly()) {
        exceptionCode = 7;
        return nullptr;
    }
    const NodeRef self(this);
    TextImpl* tail = createSameKind(DOMString(dataImpl()->substring(unsigned(offset))));
    // The new node goes into the tree before this node is cut: if the insertion is refused,
    // nothing has changed and no text is lost.
    if (NodeImpl* parent = parentNode()) {
        tail->ref();
        parent->insertBefore(tail, nextSibling(), exceptionCode);
        const bool placed = !exceptionCode && tail->parentNode();
        // Frees the new node unless the tree (or a listener) kept it.
        tail->deref();
        if (!placed)
            return nullptr;
    }
    DOMStringImpl* head = dataImpl()->copy();
    head->truncate(int(offset));
    DOMStringImpl* old = swapData(head);
    setChanged(true);
    notifyDataChanged(old);
    old->deref();
    return tail;
}

DOMString TextImpl::wholeText() const
{
    const NodeImpl* first = this;
    for (const NodeImpl* n = previousSibling();
         n && (n->nodeType() == TEXT_NODE || n->nodeType() == CDATA_SECTION_NODE); n = n->previousSibling())
        first = n;
    DOMString result("");
    for (const NodeImpl* n = first; n && (n->nodeType() == TEXT_NODE || n->nodeType() == CDATA_SECTION_NODE);
         n = n->nextSibling()) {
        if (n->isTextNode())
            result += static_cast<const TextImpl*>(n)->data();
    }
    return result;
}

TextImpl* TextImpl::replaceWholeText(const DOMString& text)
{
    const NodeRef self(this);
    NodeImpl* parent = parentNode();
    auto isAdjacentText = [parent](NodeImpl* n) {
        return n && n->parentNode() == parent && (n->nodeType() == TEXT_NODE || n->nodeType() == CDATA_SECTION_NODE)
            && n->isTextNode();
    };
    if (parent) {
        int code = 0;
        while (isAdjacentText(previousSibling()))
            parent->removeChild(previousSibling(), code);
        while (isAdjacentText(nextSibling()))
            parent->removeChild(nextSibling(), code);
    }
    if (text.isEmpty()) {
        int code = 0;
        if (NodeImpl* currentParent = parentNode())
            currentParent->removeChild(this, code);
        return nullptr;
    }
    int code = 0;
    setData(text, code);
    return this;
}

DOMString TextImpl::renderedText() const
{
    // The renderer's string differs from the data after text transforms.
    const orvel::RenderText* text = textRendererOf(this);
    return text ? text->text() : data();
}

NodeImpl* CDATASectionImpl::cloneNode(bool)
{
    CDATASectionImpl* clone = new CDATASectionImpl(document(), dataImpl());
    clone->ref();
    return clone;
}

TextImpl* CDATASectionImpl::createSameKind(const DOMString& data)
{
    return new CDATASectionImpl(document(), data);
}

NodeImpl* EditingTextImpl::cloneNode(bool)
{
    TextImpl* clone = new TextImpl(document(), dataImpl());
    clone->ref();
    return clone;
}

NodeImpl* CommentImpl::cloneNode(bool)
{
    CommentImpl* clone = new CommentImpl(document(), dataImpl());
    clone->ref();
    return clone;
}

} // namespace DOM
