/*
 * Applies a CSS style to the selected range as an undoable editing command. performApply picks one
 * of two paths: a style with text-align goes to the enclosing block, and the rest goes to runs of
 * inline content. The inline path first strips competing markup, then splits the texts at the two
 * edges, then wraps each run that needs it in a SPAN. The ending selection is the state these
 * steps share: the split helpers write moved positions to it and applyInlineStyle reads them back,
 * so their order matters. Tree changes go through the inherited composite steps, while style
 * values are set directly on elements.
 */
#include "editing/apply_style.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_value_impl.h"
#include "css/render_style_declaration_impl.h"
#include "rendering/render_object.h"
#include "settings/orvel_logging.h"

namespace orvel {

namespace {

constexpr int textAlignProperty = DOM::CSS_PROP_TEXT_ALIGN;

// A node without a renderer is never a leaf here, so unrendered text neither starts a run nor gets
// moved into a span.
bool isInlineLeaf(const DOM::NodeImpl* node)
{
    return !node->firstChild() && node->renderer() && node->renderer()->isInlineLevel();
}

// The value texts of a declaration's properties against a computed style: whether one differs.
bool differsFromComputed(const DOM::CSSPropertyList& properties, DOM::NodeImpl* node, bool stopAtFirst,
    const std::function<void(const DOM::CSSProperty*)>& onDifferent = {})
{
    // The computed style is a temporary owned by this ref and the deref at the end. The loop
    // leaves with break, not return, so that the deref is always reached.
    auto* computed = new RenderStyleDeclarationImpl(node);
    computed->ref();
    bool differs = false;
    for (const DOM::CSSProperty* property : properties) {
        const DOM::DOMString computedValue = computed->getPropertyValue(property->id());
        qCDebug(orvelLoggingCategory) << "[new value]:" << property->cssText().string()
                                      << "[computedValue]:" << computedValue.string();
        // The comparison is on text and ignores case: BOLD equals bold, but two spellings of one
        // colour, such as a name and a hex code, count as different.
        if (DOM::strcasecmp(property->value()->cssText(), computedValue) == 0)
            continue;
        differs = true;
        if (onDifferent)
            onDifferent(property);
        if (stopAtFirst)
            break;
    }
    computed->deref();
    return differs;
}

} // namespace

// The style is shared, not copied, and held by a reference until the destructor runs. It must not
// be null, because it is dereferenced at once.
ApplyStyleCommandImpl::ApplyStyleCommandImpl(DOM::DocumentImpl* document, DOM::CSSStyleDeclarationImpl* style)
    : CompositeEditCommandImpl(document)
    , m_style(style)
{
    m_style->ref();
}

ApplyStyleCommandImpl::~ApplyStyleCommandImpl()
{
    m_style->deref();
}

bool ApplyStyleCommandImpl::hasProperty(int id) const
{
    if (const DOM::CSSPropertyList* values = m_style->values()) {
        for (const DOM::CSSProperty* property : *values) {
            if (property->id() == id)
                return true;
        }
    }
    return false;
}

void ApplyStyleCommandImpl::performApply()
{
    const DOM::Selection selection = endingSelection();
    // A caret or an empty selection leaves the document untouched.
    if (selection.state() != DOM::Selection::Range)
        return;
    const DOM::Position start = selection.start().forwardEquivalent().rangeBoundary();
    const DOM::Position end = selection.end().backwardEquivalent();
    qCDebug(orvelLoggingCategory) << "[APPLY STYLE]" << start << end;
    if (!start.node() || !end.node())
        return;
    // One text-align property sends the whole declaration down the block path, including any
    // inline properties that come with it.
    if (hasProperty(textAlignProperty))
        applyBlockStyle(start, end);
    else
        applyInlineStyle(start, end);
}

void ApplyStyleCommandImpl::applyBlockStyle(const DOM::Position& start, const DOM::Position& end)
{
    qCDebug(orvelLoggingCategory) << "[APPLY BLOCK LEVEL STYLE]";
    DOM::NodeImpl* startBlock = start.node()->enclosingBlockFlowElement();
    DOM::NodeImpl* endBlock = end.node()->enclosingBlockFlowElement();
    // Only a selection that lies within a single block is styled. One that spans two blocks
    // changes nothing.
    if (!startBlock || startBlock != endBlock || !startBlock->isElementNode())
        return;
    qCDebug(orvelLoggingCategory) << startBlock->nodeName().string();
    if (start.node()->rootEditableElement() == startBlock) {
        // The editable root keeps its own style: its content moves into a styled DIV.
        DOM::ElementImpl* div = document()->createHTMLElement(DOM::DOMString("DIV"), true);
        qCDebug(orvelLoggingCategory) << "[Create DIV with Style:]" << m_style->cssText().string();
        // The new element has no owner yet, so this reference holds it during setAttribute.
        // derefWithoutDeleting then gives the reference back but keeps the element alive for the
        // insertion below.
        div->ref();
        int code = 0;
        div->setAttribute(DOM::DOMString("style"), m_style->cssText(), code);
        div->derefWithoutDeleting();
        // Each removal makes the next sibling the first child, so the loop ends when the block is
        // empty. The DIV must be appended only afterwards: inside the block, it would itself be
        // picked up as a child.
        while (DOM::NodeImpl* child = startBlock->firstChild()) {
            qCDebug(orvelLoggingCategory) << "[reparent node]" << child->nodeName().string();
            removeNode(child);
            appendNode(div, child);
        }
        appendNode(startBlock, div);
        return;
    }
    applyStyleToElement(static_cast<DOM::ElementImpl*>(startBlock), m_style);
}

void ApplyStyleCommandImpl::applyInlineStyle(DOM::Position start, DOM::Position end)
{
    for (DOM::NodeImpl* node = start.node(); node;) {
        // Taken before any change, because the element may be removed below. Its children stay in
        // the tree, so the walk still goes through them.
        DOM::NodeImpl* next = node->traverseNextNode();
        const bool last = node == end.node();
        if (node->isHTMLElement() && endsInsideSelection(node)) {
            auto* element = static_cast<DOM::ElementImpl*>(node);
            if (isStyleElementFor(element))
                removeNodePreservingChildren(element);
            else
                removeStyleFrom(element);
        }
        if (last)
            break;
        node = next;
    }

    // The start is split first, since that shifts the offsets of an end in the same text. The end
    // split must work with the updated positions.
    if (splitTextAtStart(start, end)) {
        start = endingSelection().start();
        end = endingSelection().end();
    }
    splitTextAtEnd(start, end);
    start = endingSelection().start();
    end = endingSelection().end();
    qCDebug(orvelLoggingCategory) << "[start;end]" << start << end;
    if (!start.node() || !end.node())
        return;
    if (start.node() == end.node()) {
        applyStyleToRun(start.node(), start.node());
        return;
    }
    for (DOM::NodeImpl* node = start.node(); node;) {
        if (isInlineLeaf(node)) {
            DOM::NodeImpl* runEnd = node;
            for (;;) {
                // The test follows the step, so the node that stops a run is passed on as its last
                // node. For a text followed by a B with children, the run is text to B;
                // applyStyleToRun leaves the B in place because it is no leaf, and the walk then
                // continues inside it.
                if (runEnd == end.node() || runEnd->isHTMLElement()
                    || (runEnd->renderer() && !runEnd->renderer()->isInlineLevel())
                    || runEnd->parentNode() != node->parentNode())
                    break;
                DOM::NodeImpl* next = runEnd->traverseNextNode();
                if (!next)
                    break;
                runEnd = next;
            }
            applyStyleToRun(node, runEnd);
            node = runEnd;
        }
        if (node == end.node())
            break;
        node = node->traverseNextNode();
    }
}

bool ApplyStyleCommandImpl::endsInsideSelection(DOM::NodeImpl* element) const
{
    const DOM::Position end = endingSelection().end().backwardEquivalent();
    if (!end.node())
        return false;
    if (end.node() == element)
        return end.offset() >= element->caretMaxOffset();
    DOM::NodeImpl* node = element;
    // Follows the last children down from the element. If that reaches the end node, the element
    // finishes there and the offset decides: with a B around a text of 5 characters, an end at 5
    // passes and an end at 3 does not.
    while (node && node != end.node())
        node = node->lastChild();
    if (node)
        return end.offset() >= node->caretMaxOffset();
    return !end.node()->isAncestorOf(element);
}

// Only the property counts, not its value: a font-weight of normal matches a B just as bold does.
bool ApplyStyleCommandImpl::isStyleElementFor(const DOM::ElementImpl* element) const
{
    if (const DOM::CSSPropertyList* values = m_style->values()) {
        for (const DOM::CSSProperty* property : *values) {
            if (property->id() == DOM::CSS_PROP_FONT_STYLE && element->id() == DOM::ID_I)
                return true;
            if (property->id() == DOM::CSS_PROP_FONT_WEIGHT && element->id() == DOM::ID_B)
                return true;
        }
    }
    return false;
}

void ApplyStyleCommandImpl::removeStyleFrom(DOM::ElementImpl* element)
{
    DOM::CSSStyleDeclarationImpl* declaration = element->existingInlineStyleDecls();
    if (!declaration)
        return;
    if (const DOM::CSSPropertyList* values = m_style->values()) {
        for (const DOM::CSSProperty* property : *values) {
            if (!declaration->getPropertyValue(property->id()).isEmpty())
                removeCSSProperty(declaration, property->id());
        }
    }
    if (element->id() != DOM::ID_SPAN)
        return;
    // The style attribute must reflect the removals above before the attributes are counted and
    // read.
    element->synchronizeStyleAttribute();
    DOM::NamedAttrMapImpl* attributes = element->createAttributeMap();
    const unsigned count = attributes->length();
    // With one attribute left, the class test below makes sure that it is the class. With two, the
    // other must be an empty style. A span with, say, an id as well is kept.
    const bool onlyClassLeft = count == 1 || (count == 2 && element->getAttribute(DOM::DOMString("style")).isEmpty());
    if (onlyClassLeft && element->getAttribute(DOM::DOMString("class")) == DOM::DOMString("orvel-style-span"))
        removeNodePreservingChildren(element);
}

bool ApplyStyleCommandImpl::splitTextAtStart(const DOM::Position& start, const DOM::Position& end)
{
    DOM::NodeImpl* node = start.node();
    // Both comparisons are strict, so a position at either edge of the text needs no split and no
    // empty text arises.
    if (!node->isTextNode() || !(node->caretMinOffset() < start.offset() && start.offset() < node->caretMaxOffset()))
        return false;
    qCDebug(orvelLoggingCategory) << "[split start]" << start.offset() << node->caretMinOffset()
                                  << node->caretMaxOffset();
    splitTextNode(static_cast<DOM::TextImpl*>(node), start.offset());
    // The original node keeps the text after the split point. For abcdefgh selected from 2 to 5,
    // it becomes cdefgh, the start becomes 0 and the end 5 - 2 = 3.
    const DOM::Position movedEnd = end.node() == node ? DOM::Position(node, end.offset() - start.offset()) : end;
    setEndingSelection(DOM::Selection(DOM::Position(node, 0), movedEnd));
    return true;
}

void ApplyStyleCommandImpl::splitTextAtEnd(const DOM::Position& start, const DOM::Position& end)
{
    DOM::NodeImpl* node = end.node();
    if (!node->isTextNode() || !(node->caretMinOffset() < end.offset() && end.offset() < node->caretMaxOffset()))
        return;
    qCDebug(orvelLoggingCategory) << "[split end]" << end.offset() << node->caretMinOffset() << node->caretMaxOffset();
    auto* text = static_cast<DOM::TextImpl*>(node);
    splitTextNode(text, end.offset());
    // The new node in front holds the selected part.
    DOM::NodeImpl* head = text->previousSibling();
    if (!head)
        return;
    // A start in the same text moves to the front node with its offset unchanged. Continuing with
    // cdefgh and an end at 3, the front node is cde, selected from 0 to 3.
    const DOM::Position movedStart = start.node() == node ? DOM::Position(head, start.offset()) : start;
    setEndingSelection(DOM::Selection(movedStart, DOM::Position(head, head->caretMaxOffset())));
}

void ApplyStyleCommandImpl::applyStyleToRun(DOM::NodeImpl* first, DOM::NodeImpl* last)
{
    DOM::ElementImpl* target = DOM::Position(first, 0).nearestElement();
    qCDebug(orvelLoggingCategory) << "[check styling]" << (target ? target->nodeName().string() : QString());
    const DOM::CSSPropertyList* values = m_style->values();
    // One differing property is enough to go on. If the computed style already matches all of
    // them, no span is made.
    if (!target || !values || !differsFromComputed(*values, target, true))
        return;
    DOM::ElementImpl* span = nullptr;
    // A SPAN whose whole content is this run takes the style itself, which avoids nesting another
    // span in it.
    if (target->id() == DOM::ID_SPAN && target->firstChild() == first && target->lastChild() == last) {
        span = target;
    } else {
        span = document()->createHTMLElement(DOM::DOMString("SPAN"), true);
        span->ref();
        int code = 0;
        span->setAttribute(DOM::DOMString("class"), DOM::DOMString("orvel-style-span"), code);
        span->derefWithoutDeleting();
        // Inserted while the first node is still in place to mark the spot. The leaves then move
        // into the span in document order.
        insertNodeBefore(span, first);
        for (DOM::NodeImpl* node = first; node;) {
            // Read before the move, since a traversal from the moved node would start inside the
            // span.
            DOM::NodeImpl* next = node->traverseNextNode();
            const bool atLast = node == last;
            if (isInlineLeaf(node)) {
                removeNode(node);
                appendNode(span, node);
            }
            if (atLast)
                break;
            node = next;
        }
    }
    applyStyleToElement(span, m_style);
}

void ApplyStyleCommandImpl::applyStyleToElement(DOM::ElementImpl* element, DOM::CSSStyleDeclarationImpl* style)
{
    qCDebug(orvelLoggingCategory) << "[change style]" << element->nodeName().string();
    const DOM::CSSPropertyList* values = style->values();
    if (!values)
        return;
    // Set directly, not as steps: the values live on the element, which undo takes away when the
    // command made it.
    differsFromComputed(*values, element, false, [element](const DOM::CSSProperty* property) {
        element->inlineStyleDecls()->setProperty(property->id(), property->value()->cssText(), false);
    });
}

} // namespace orvel
