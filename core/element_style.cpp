// What ties an element to style, focus and rendering: its inline and presentational
// declarations, the side record of rarely used data, focusability, the default handling of key
// and wheel events, and the element's attach, detach and style recalculation.

#include "core/element_impl.h"

#include "core/document_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/restyle_tracker.h"
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "parser/tag_nesting.h"
#include "part/orvel_part.h"
#include "rendering/render_block.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"
#include "view/orvel_view.h"

#include <QHash>

#include <memory>

namespace DOM {

// The declarations of an element once it has presentational style: the inline one (or null)
// and the one presentational attributes fill.
struct ElementImpl::StyleRecord {
    CSSInlineStyleDeclarationImpl* inlineStyle = nullptr;
    CSSStyleDeclarationImpl* presentational = nullptr;
};

namespace {

using ExtraDataMap = QHash<const ElementImpl*, ElementExtraData*>;

ExtraDataMap* extraDataMap()
{
    static ExtraDataMap* map = new ExtraDataMap;
    return map;
}

quint16 contentModelId(const NodeImpl* node)
{
    if (node->isTextNode())
        return ID_TEXT;
    if (node->nodeType() == NodeImpl::COMMENT_NODE)
        return ID_COMMENT;
    return node->isElementNode() ? localNamePart(node->id()) : 0;
}

// The element sheet is the declarations' parent for resolving URLs, not their owner: the
// element's reference is the one that keeps them.
void releaseDeclaration(CSSStyleDeclarationImpl* declaration)
{
    declaration->setOwnerElement(nullptr);
    declaration->setParent(nullptr);
    declaration->deref();
}

bool scrollableBox(const orvel::RenderObject* renderer)
{
    if (!renderer || !renderer->clipsOverflow() || !renderer->style())
        return false;
    const orvel::RenderStyle* style = renderer->style();
    auto scrolls = [](orvel::RenderStyle::Overflow o) {
        return o == orvel::RenderStyle::OverflowScroll || o == orvel::RenderStyle::OverflowAuto;
    };
    return scrolls(style->overflowX()) || scrolls(style->overflowY());
}

} // namespace

// ---- Extra data ----

ElementExtraData* ElementImpl::extraData() const
{
    return flag(HasExtraDataFlag) ? extraDataMap()->value(this) : nullptr;
}

ElementExtraData* ElementImpl::ensureExtraData()
{
    if (ElementExtraData* data = extraData())
        return data;
    auto* data = new ElementExtraData;
    extraDataMap()->insert(this, data);
    setFlag(HasExtraDataFlag, true);
    return data;
}

void ElementImpl::removeExtraData()
{
    if (!flag(HasExtraDataFlag))
        return;
    ExtraDataMap* map = extraDataMap();
    if (ElementExtraData* data = map->take(this)) {
        if (data->computedStyle)
            data->computedStyle->deref();
        delete data;
    }
    setFlag(HasExtraDataFlag, false);
    if (map->capacity() > 64 && map->size() * 6 < map->capacity())
        map->squeeze();
}

void ElementImpl::releaseComputedStyle()
{
    ElementExtraData* data = extraData();
    if (data && data->computedStyle) {
        orvel::RenderStyle* style = data->computedStyle;
        data->computedStyle = nullptr;
        style->deref();
    }
}

// ---- Declarations ----

CSSInlineStyleDeclarationImpl* ElementImpl::existingInlineStyleDecls() const
{
    if (m_styleIsRecord)
        return static_cast<StyleRecord*>(m_style)->inlineStyle;
    return static_cast<CSSInlineStyleDeclarationImpl*>(m_style);
}

CSSInlineStyleDeclarationImpl* ElementImpl::inlineStyleDecls()
{
    if (!existingInlineStyleDecls())
        createInlineStyleDecl();
    return existingInlineStyleDecls();
}

void ElementImpl::createInlineStyleDecl()
{
    DocumentImpl* doc = document();
    auto* declaration = new CSSInlineStyleDeclarationImpl(doc ? doc->elementSheet() : nullptr);
    declaration->ref();
    declaration->setOwnerElement(this);
    declaration->setStrictParsing(!doc || doc->parseMode() != 1);
    CSSInlineStyleDeclarationImpl*& slot = m_styleIsRecord ? static_cast<StyleRecord*>(m_style)->inlineStyle
                                                           : reinterpret_cast<CSSInlineStyleDeclarationImpl*&>(m_style);
    if (slot)
        releaseDeclaration(slot);
    slot = declaration;
}

CSSStyleDeclarationImpl* ElementImpl::presentationalStyleDecls() const
{
    return m_styleIsRecord ? static_cast<StyleRecord*>(m_style)->presentational : nullptr;
}

void ElementImpl::createPresentationalStyleDecl()
{
    if (m_styleIsRecord)
        return;
    DocumentImpl* doc = document();
    auto* record = new StyleRecord;
    record->inlineStyle = static_cast<CSSInlineStyleDeclarationImpl*>(m_style);
    record->presentational = new CSSStyleDeclarationImpl(doc ? doc->elementSheet() : nullptr);
    record->presentational->ref();
    record->presentational->setOwnerElement(this);
    record->presentational->setStrictParsing(false);
    m_style = record;
    m_styleIsRecord = true;
    setFlag(HasPresentationalStyleFlag, true);
}

void ElementImpl::setEditableStyle(bool editable)
{
    createPresentationalStyleDecl();
    presentationalStyleDecls()->setProperty(CSS_PROP_ORVEL_USER_INPUT, DOMString(editable ? "enabled" : "none"), false);
    setChanged(true);
}

void ElementImpl::releaseStyleDecls()
{
    CSSInlineStyleDeclarationImpl* inlineStyle = existingInlineStyleDecls();
    CSSStyleDeclarationImpl* presentational = presentationalStyleDecls();
    if (m_styleIsRecord)
        delete static_cast<StyleRecord*>(m_style);
    m_style = nullptr;
    m_styleIsRecord = false;
    for (CSSStyleDeclarationImpl* declaration : {static_cast<CSSStyleDeclarationImpl*>(inlineStyle), presentational}) {
        if (declaration)
            releaseDeclaration(declaration);
    }
}

void ElementImpl::synchronizeStyleAttribute() const
{
    if (!flag(InlineStyleStaleFlag))
        return;
    auto* self = const_cast<ElementImpl*>(this);
    // Cleared first: nothing below may come back here.
    self->setFlag(InlineStyleStaleFlag, false);
    // Without a declaration of its own there is nothing to write back (an element class that
    // keeps the declaration elsewhere writes its own).
    CSSInlineStyleDeclarationImpl* declaration = existingInlineStyleDecls();
    if (!declaration)
        return;
    DOMString text = declaration->cssText();
    if (text.isNull())
        text = DOMString("");
    createAttributeMap()->setValueSilently(styleAttributeId, text.implementation());
}

void ElementImpl::copyStyleInto(ElementImpl* target) const
{
    if (!m_style)
        return;
    if (m_styleIsRecord) {
        target->createPresentationalStyleDecl();
        if (CSSInlineStyleDeclarationImpl* source = existingInlineStyleDecls())
            target->inlineStyleDecls()->copyFrom(*source);
        target->presentationalStyleDecls()->copyFrom(*presentationalStyleDecls());
    } else {
        target->inlineStyleDecls()->copyFrom(*existingInlineStyleDecls());
    }
}

// ---- Tab index and focus ----

short ElementImpl::tabIndex() const
{
    ElementExtraData* data = extraData();
    return data ? data->tabIndex : 0;
}

void ElementImpl::setTabIndex(short index)
{
    ElementExtraData* data = ensureExtraData();
    data->tabIndex = index;
    data->tabIndexSet = true;
}

void ElementImpl::clearTabIndex()
{
    if (ElementExtraData* data = extraData())
        data->tabIndexSet = false;
}

bool ElementImpl::hasExplicitTabIndex() const
{
    ElementExtraData* data = extraData();
    return data && data->tabIndexSet;
}

void ElementImpl::focus()
{
    if (DocumentImpl* doc = document())
        doc->setFocusNode(this);
}

void ElementImpl::blur()
{
    DocumentImpl* doc = document();
    if (doc && doc->focusNode() == this)
        doc->setFocusNode(nullptr);
}

bool ElementImpl::isFocusable(int kind) const
{
    if (scrollableBox(renderer()))
        return true;
    if (hasExplicitTabIndex())
        return kind != 2 || tabIndex() >= 0;
    if (!isContentEditable())
        return false;
    return !parentNode() || !parentNode()->isContentEditable();
}

bool ElementImpl::isContentEditable() const
{
    DocumentImpl* doc = document();
    OrvelPart* component = doc ? doc->part() : nullptr;
    if (component && component->isEditable())
        return true;
    if (renderer())
        return renderer()->style() && renderer()->style()->userInput() == orvel::RenderStyle::UserInputEnabled;
    return parentNode() && parentNode()->isContentEditable();
}

void ElementImpl::defaultEventHandler(EventImpl* event)
{
    DocumentImpl* doc = document();
    OrvelPart* component = doc ? doc->part() : nullptr;
    if (event->id() == KEYPRESS_EVENT && (event->isKeyboardEvent() || event->isTextInputEvent())
        && !event->defaultHandled() && component) {
        // A focused form control is content-editable through the default sheet, but what is typed
        // into it belongs to its widget: a check box or button that takes no text drops the keys
        // rather than have the page's editor write them into the document beside it.
        const bool edited = component->isEditable() || (focused() && isContentEditable() && !isGenericFormElement());
        if (edited || component->isCaretMode()) {
            auto* keyEvent = static_cast<KeyEventBaseImpl*>(event);
            QKeyEvent* qt = keyEvent->qKeyEvent();
            OrvelView* view = doc->view();
            if (view && qt && view->caretKeyPressEvent(qt)) {
                event->setDefaultHandled();
                return;
            }
            if (edited && qt && component->editorHandleKeyEvent(qt)) {
                event->setDefaultHandled();
                return;
            }
        }
    }
    orvel::RenderObject* box = renderer();
    if (!scrollableBox(box))
        return;
    const quint16 id = event->id();
    const bool keyEvent = id >= KEYDOWN_EVENT && id <= KEYPRESS_EVENT;
    if ((keyEvent && focused() && event->target() == this) || id == MOUSESCROLL_EVENT) {
        if (box->handleDomEvent(event))
            event->setDefaultHandled();
    }
}

// ---- Attribute changes and child notices ----

void ElementImpl::attributeIdChanged(quint32 id)
{
    if (RestatedAttributeScope::take(this, id))
        return;
    DocumentImpl* doc = document();
    if (doc)
        doc->noteStyleInputChange();
    if (!doc || !doc->renderer())
        return;
    RestyleTracker* tracker = doc->restyleTracker();
    if (!tracker)
        return;
    // An element the parser has just made, its attributes set before it is put into the tree: with no box the
    // marks below would only count a change of the style input, counted above, and with no parent there is no
    // sibling to tell. The flag stays, as the element may yet meet a recalculation before it is attached.
    if (!attached() && !parentNode()) {
        if (tracker->isAttributeUsed(id, RestyleTracker::Ancestor))
            setFlag(ChangedAscendentAttributeFlag, true);
        return;
    }
    if (tracker->isAttributeUsed(id, RestyleTracker::Subject))
        setChanged(true);
    if (tracker->isAttributeUsed(id, RestyleTracker::Ancestor)) {
        setFlag(ChangedAscendentAttributeFlag, true);
        // The flag is read only by a recalculation that reaches this element: the mark takes it
        // there, or a rule like ".x > p" would never restyle the children of an element that
        // gained the class.
        setChanged(true);
    }
    if (tracker->isAttributeUsed(id, RestyleTracker::Sibling)) {
        if (NodeImpl* parent = parentNode())
            parent->childListChanged();
    }
}

void ElementImpl::childListChanged()
{
    DocumentImpl* doc = document();
    if (!doc || !doc->renderer())
        return;
    doc->restyleDependentsOf(this, 0);
    doc->restyleDependentsOf(this, 1);
}

void ElementImpl::childAppended()
{
    DocumentImpl* doc = document();
    if (doc && doc->renderer())
        doc->restyleDependentsOf(this, 1);
}

void ElementImpl::close()
{
    NodeBaseImpl::close();
    if (attached())
        childAppended();
}

bool ElementImpl::childAllowed(NodeImpl* newChild) const
{
    if (!newChild || !childTypeAllowed(newChild->nodeType()))
        return false;
    if (isGenericXMLElement() || newChild->isGenericXMLElement())
        return true;
    // The HTML nesting rules are HTML's: an element of another namespace (SVG written inline in a page served
    // as XHTML) takes whatever is written inside it, as it does in an XML document.
    if (namespacePart(id()) != xhtmlNamespace)
        return true;
    DocumentImpl* doc = document();
    const bool strict = doc && doc->parseMode() == 3;
    return orvel::isChildAllowed(contentModelId(this), contentModelId(newChild), strict);
}

// ---- Style and rendering ----

void ElementImpl::recalcStyle(int change)
{
    if (change > 0 || changed())
        releaseComputedStyle();

    NodeImpl* parent = parentNode();
    if (parent && parent->attached()) {
        if (change > 1 || changed() || (change == 1 && dependsOnInheritedStyle())) {
            orvel::RenderStyle* newStyle = styleForRenderer(parent->renderer());
            if (newStyle)
                newStyle->ref();
            orvel::RenderStyle* oldStyle = renderer() ? renderer()->style() : nullptr;
            const int level = styleChangeKind(oldStyle, newStyle);
            if (level == 3) {
                if (newStyle)
                    newStyle->deref();
                if (attached())
                    detach();
                attach();
                setFlag(ChangedFlag, false);
                setFlag(HasChangedChildFlag, false);
                setFlag(ChangedAscendentAttributeFlag, false);
                return;
            }
            if ((level == 1 || level == 2) && renderer())
                renderer()->setStyle(newStyle);
            if (newStyle)
                newStyle->deref();
            if (change != 4)
                change = level;
        }
    }

    if (flag(ChangedAscendentAttributeFlag)) {
        setFlag(ChangedAscendentAttributeFlag, false);
        change = 4;
    }

    // The marks go before the children are walked: a child marked again while the walk runs
    // marks this element again and is recalculated by the next update, not forgotten.
    setFlag(ChangedFlag, false);
    setFlag(HasChangedChildFlag, false);
    if (change == 0 && recalcChangedChildren())
        return;
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        if (change > 1 || child->changed() || child->hasChangedChild()
            || (change == 1 && (child->isTextNode() || child->dependsOnInheritedStyle())))
            child->recalcStyle(change);
    }
}

bool ElementImpl::recalcChangedChildren()
{
    DocumentImpl* doc = document();
    if (!doc || !doc->changedNodesKnown())
        return false;
    // Only marked children are recalculated when nothing is passed on, and each marked child is
    // on the path to a recorded node. The count is read afresh: what a child's recalculation
    // marks further on is taken up in this walk, as the walk over all children would.
    QVarLengthArray<NodeImpl*, 8> visited;
    for (int i = 0; i < doc->changedNodeCount(); ++i) {
        if (!doc->changedNodesKnown())
            break;
        NodeImpl* child = doc->changedNode(i);
        while (child && child->parentNode() != this)
            child = child->parentNode();
        if (!child || visited.contains(child))
            continue;
        visited.append(child);
        if (child->changed() || child->hasChangedChild())
            child->recalcStyle(0);
    }
    if (!doc->changedNodesKnown()) {
        // A node left the tree meanwhile: the remaining marks are found the long way.
        for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
            if (child->changed() || child->hasChangedChild())
                child->recalcStyle(0);
        }
    }
    return true;
}

orvel::RenderStyle* ElementImpl::styleForRenderer(orvel::RenderObject* parentRenderer)
{
    DocumentImpl* doc = document();
    orvel::CSSStyleSelector* selector = doc ? doc->styleSelector() : nullptr;
    if (!selector)
        return NodeBaseImpl::styleForRenderer(parentRenderer);
    return selector->computeElementStyle(this, parentRenderer ? parentRenderer->style() : nullptr);
}

orvel::RenderObject* ElementImpl::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    DocumentImpl* doc = document();
    // The root always has a box, whatever its display.
    if (doc && doc->documentElement() == this && style && style->isDisplayNone())
        return arena ? new (arena) orvel::RenderBlock(this) : nullptr;
    return orvel::RenderObject::createForStyle(this, style);
}

orvel::RenderStyle* ElementImpl::resolvedStyle()
{
    if (renderer() && renderer()->style())
        return renderer()->style();
    if (!attached())
        return nullptr;
    ElementExtraData* data = ensureExtraData();
    if (!data->computedStyle) {
        DocumentImpl* doc = document();
        orvel::CSSStyleSelector* selector = doc ? doc->styleSelector() : nullptr;
        if (!selector)
            return nullptr;
        NodeImpl* parent = parentNode();
        orvel::RenderStyle* parentStyle = parent ? parent->resolvedStyle() : nullptr;
        data->computedStyle = selector->computeElementStyle(this, parentStyle);
        if (data->computedStyle)
            data->computedStyle->ref();
    }
    return data->computedStyle;
}

void ElementImpl::attach()
{
    // An attribute change before the element had a style is in the style it gets now, and in its
    // children's: a mark left from then would have the next recalculation that passes here style the
    // whole subtree again.
    setFlag(ChangedAscendentAttributeFlag, false);
    createRendererIfNeeded();
    NodeBaseImpl::attach();
}

void ElementImpl::detach()
{
    if (DocumentImpl* doc = document()) {
        // Asked here, inline, as every element of a torn down tree comes by.
        RestyleTracker* tracker = doc->restyleTracker();
        if (tracker && !tracker->isEmpty()) {
            tracker->purge(this);
        } else if (tracker) {
            setFlag(SelfDependencyFlag, false);
            setFlag(SelfActiveDependencyFlag, false);
        }
    }
    releaseComputedStyle();
    NodeBaseImpl::detach();
}

} // namespace DOM
