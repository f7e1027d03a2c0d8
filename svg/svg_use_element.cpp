/*
 * Shows a copy of another element in the place of a use element. rebuildPendingContent drives the
 * work: it resolves the reference, builds a tree of instances mirroring the target and gives up if
 * that tree is cyclic or too large; then it clones the target into a group, pairs clones with
 * instances and attaches renderers. The group is not among the use element's children, so attach,
 * detach and recalcStyle pass their step on to it by hand. An instance lives while it is
 * referenced or has a parent, and a dying parent releases its children.
 */
#include "svg/svg_use_element.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/nesting_limits.h"
#include "rendering/render_object.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"
#include "svg/render_svg_container.h"
#include "svg/svg_document_support.h"
#include "svg/svg_group_elements.h"
#include "svg/svg_names.h"

namespace Virel {

namespace {

bool matches(const DOM::NodeImpl* node, const DOM::NameIdTriple& tag)
{
    return node && node->isElementNode() && node->isSVGElement()
        && static_cast<const SVGElement*>(node)->tagNameRecord() == tag;
}

SVGElement* asSVGElement(DOM::NodeImpl* node)
{
    return node && node->isElementNode() && node->isSVGElement() ? static_cast<SVGElement*>(node) : nullptr;
}

// Counts the ancestors; a node without a parent and a null node both give 0.
int depthInDocument(const DOM::NodeImpl* node)
{
    int depth = 0;
    for (const DOM::NodeImpl* n = node ? node->parentNode() : nullptr; n; n = n->parentNode())
        ++depth;
    return depth;
}

} // namespace

// ---- Element instances ----

SVGElementInstance::SVGElementInstance(SVGUseElement* useElement, SVGElement* element)
    : m_useElement(useElement)
    , m_element(element)
{
    // The instance is registered under its element for as long as it lives; the destructor takes
    // the entry out again.
    if (DOM::DocumentImpl* doc = element ? element->document() : nullptr)
        doc->accessSVGExtensions()->addElementInstance(this, element);
}

SVGElementInstance::~SVGElementInstance()
{
    // Children without outside references die with their parent.
    SVGElementInstance* child = m_first;
    m_first = m_last = nullptr;
    while (child) {
        SVGElementInstance* next = child->m_next;
        // Holds the next sibling while this child may be deleted. The hold is taken back by a
        // plain decrement, and the sibling's own turn in the loop decides whether it dies.
        if (next)
            next->ref();
        child->m_parent = nullptr;
        child->m_previous = child->m_next = nullptr;
        // The pair leaves the count unchanged but runs the test in deref, now that m_parent is
        // null: a child with a count of 0 is deleted, and one held from outside lives on as a
        // root.
        child->ref();
        child->deref();
        if (next)
            next->m_refCount--;
        child = next;
    }
    if (m_element) {
        if (DOM::DocumentImpl* doc = m_element->document()) {
            if (SVGDocumentSupport* support = doc->svgExtensions())
                support->removeElementInstance(this, m_element.get());
        }
    }
}

// A count of 0 is not enough to delete: an instance inside a tree belongs to its parent, whose
// destructor clears m_parent before letting it go.
void SVGElementInstance::deref()
{
    --m_refCount;
    if (m_refCount <= 0 && !m_parent)
        delete this;
}

DOM::NodeImpl* SVGElementInstance::correspondingNode() const
{
    return m_element.get();
}

// Takes no reference, since m_parent alone keeps the child alive. The child must not be linked
// elsewhere: its old neighbours and its own m_next are left as they are.
void SVGElementInstance::appendChild(SVGElementInstance* child)
{
    child->m_parent = this;
    child->m_previous = m_last;
    if (m_last)
        m_last->m_next = child;
    else
        m_first = child;
    m_last = child;
}

// The list is returned with a reference already taken, which the caller has to drop.
SVGElementInstanceList* SVGElementInstance::childList()
{
    auto* list = new SVGElementInstanceList(this);
    list->ref();
    return list;
}

// Brings the copy up to date after its original changed. The cheap way replaces just this clone.
// An "svg" needs the full rebuild because its copy carries the size of the use element, which a
// fresh clone would lack, and a nested use because its reference may lead to other instances.
void SVGElementInstance::refreshShadowCopy()
{
    if (!m_element || !m_useElement)
        return;
    if (matches(m_element.get(), SVGNames::symbolTag) || matches(m_element.get(), SVGNames::svgTag)
        || subtreeContainsUse(m_element.get())) {
        // The rebuild drops the tree this instance belongs to.
        const VirelBase::RefPtr<SVGElementInstance> protect(this);
        m_useElement->rebuildPendingContent();
        return;
    }
    if (!m_shadowElement || !m_shadowElement->parentNode())
        return;
    DOM::NodeImpl* clone = m_element->cloneNode(true);
    if (!clone)
        return;
    int code = 0;
    m_shadowElement->parentNode()->replaceChild(clone, m_shadowElement, code);
    // If the replacement failed, the old copy is still in place and stays the paired one; the new
    // clone then goes with the deref below.
    m_shadowElement = code ? m_shadowElement : asSVGElement(clone);
    clone->deref();
}

bool SVGElementInstance::subtreeContainsUse(DOM::NodeImpl* element)
{
    for (DOM::NodeImpl* node = element; node; node = node->traverseNextNode(element)) {
        if (matches(node, SVGNames::useTag))
            return true;
    }
    return false;
}

SVGElementInstanceList::SVGElementInstanceList(SVGElementInstance* root)
    : m_root(root)
{
}

unsigned SVGElementInstanceList::length() const
{
    unsigned count = 0;
    for (SVGElementInstance* child = m_root ? m_root->firstChild() : nullptr; child; child = child->nextSibling())
        ++count;
    return count;
}

// Walks the siblings from the first child on each call, so item(2) takes two steps. The result
// carries a reference for the caller; an index past the end gives null.
SVGElementInstance* SVGElementInstanceList::item(unsigned index) const
{
    SVGElementInstance* child = m_root ? m_root->firstChild() : nullptr;
    for (unsigned i = 0; child && i < index; ++i)
        child = child->nextSibling();
    if (child)
        child->ref();
    return child;
}

// ---- The use element ----

SVGUseElement::SVGUseElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledTransformableElement(tagName, document)
    , m_x(this, SVGLength::Width)
    , m_y(this, SVGLength::Height)
    , m_width(this, SVGLength::Width)
    , m_height(this, SVGLength::Height)
{
    hearChildrenChanged();
    hearRemovalFromDocument();
}

SVGUseElement::~SVGUseElement()
{
    m_rootInstance = nullptr;
    releaseShadowRoot();
}

orvel::RenderObject* SVGUseElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return arena ? new (arena) RenderSVGTransformableContainer(this) : nullptr;
}

void SVGUseElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    const quint32 id = entry->id();
    const DOM::DOMString value(entry->value());
    if (id == SVGNames::xAttr.id()) {
        setXBaseValue(SVGLength(this, SVGLength::Width, value));
        return;
    }
    if (id == SVGNames::yAttr.id()) {
        setYBaseValue(SVGLength(this, SVGLength::Height, value));
        return;
    }
    if (id == SVGNames::widthAttr.id() || id == SVGNames::heightAttr.id()) {
        const bool isWidth = id == SVGNames::widthAttr.id();
        SVGLength length(this, isWidth ? SVGLength::Width : SVGLength::Height, value);
        if (isWidth)
            setWidthBaseValue(length);
        else
            setHeightBaseValue(length);
        // The value stays as written; the report goes to the support object, which drops it.
        if (length.value() < 0) {
            if (SVGDocumentSupport* support = documentSupport())
                support->reportElementError(isWidth
                        ? QStringLiteral("A negative value for use attribute <width> is not allowed")
                        : QStringLiteral("A negative value for use attribute <height> is not allowed"));
        }
        return;
    }
    // The first handler that recognises the attribute ends the chain, and what none of them takes
    // goes to the base class.
    if (SVGTests::handleAttribute(entry) || SVGLangSpace::handleAttribute(entry)
        || SVGExternalResourcesRequired::handleAttribute(entry) || SVGURIReference::handleAttribute(entry))
        return;
    SVGStyledTransformableElement::parseSVGAttribute(entry);
}

void SVGUseElement::releaseShadowRoot()
{
    if (!m_shadowRoot)
        return;
    // Its renderer hangs below ours: take it down before the node goes.
    if (m_shadowRoot->attached())
        m_shadowRoot->detach();
    m_shadowRoot = nullptr;
}

void SVGUseElement::releaseContent()
{
    m_rootInstance = nullptr;
    releaseShadowRoot();
}

void SVGUseElement::rebuildPendingContent()
{
    // A use element inside a copy is not in the document and builds nothing of its own.
    DOM::DocumentImpl* doc = document();
    if (!doc || !inDocument())
        return;
    const DOM::DOMString id = SVGURIReference::fragmentTarget(href(), doc);
    DOM::ElementImpl* found = id.isEmpty() ? nullptr : doc->getElementById(id);
    if (!found) {
        if (SVGDocumentSupport* support = documentSupport())
            support->notePendingResource(id.string());
        return;
    }
    SVGElement* target = asSVGElement(found);
    // A reference to something other than an SVG element, or to this element itself, shows
    // nothing, so the earlier copy is dropped as well.
    if (!target || target == this) {
        releaseContent();
        return;
    }

    // The instances come before the clone, because building them is what finds cycles and
    // excessive size. The counters start afresh for each rebuild, with the root as instance 1.
    m_rootInstance = new SVGElementInstance(this, target);
    m_problem = false;
    m_instanceCount = 1;
    m_nestedUses = 0;
    m_depth = 0;
    // The copy stands two levels below the use element: its group, then the clone.
    m_baseDepth = depthInDocument(this) + 2;
    if (m_baseDepth > orvel::maxTreeDepth)
        m_problem = true;
    else
        buildInstances(target, m_rootInstance.get());
    if (m_problem) {
        releaseContent();
        return;
    }

    releaseShadowRoot();
    m_shadowRoot = new SVGGElement(SVGNames::gTag, doc);
    SVGGElement* group = m_shadowRoot.get();
    group->setShadowParent(this);
    // The position becomes a transform on the group, which leaves the clone's own attributes
    // alone: x = 10 and y = 20 give "translate(10.000000, 20.000000)".
    if (x().value() != 0 || y().value() != 0) {
        int code = 0;
        group->setAttribute(DOM::DOMString("transform"),
            DOM::DOMString::format("translate(%f, %f)", double(x().value()), double(y().value())), code);
    }
    buildShadowCopy(target);
    // Marked as in the document only now, so that no node of the copy is told of an insertion.
    group->setFlag(InDocumentFlag, true);
    pairInstancesWithCopies(group->firstChild(), m_rootInstance.get());
    // Comes last, since it creates renderers for the finished content of the group.
    attachShadowCopy();
}

// Goes depth first and makes one instance for each SVG child; text and other nodes get none.
// m_depth is the level of the element below the target, and m_problem, once set, stops the whole
// recursion.
void SVGUseElement::buildInstances(SVGElement* element, SVGElementInstance* instance)
{
    if (m_problem)
        return;
    // The sum is the level the children would stand on. An element at the limit is accepted as
    // long as it has no SVG children.
    if (m_baseDepth + m_depth + 1 > orvel::maxTreeDepth) {
        for (DOM::NodeImpl* child = element->firstChild(); child; child = child->nextSibling()) {
            if (asSVGElement(child)) {
                m_problem = true;
                return;
            }
        }
    }
    for (DOM::NodeImpl* child = element->firstChild(); child && !m_problem; child = child->nextSibling()) {
        SVGElement* svgChild = asSVGElement(child);
        if (!svgChild)
            continue;
        if (++m_instanceCount > maxInstances) {
            m_problem = true;
            return;
        }
        auto* childInstance = new SVGElementInstance(this, svgChild);
        instance->appendChild(childInstance);
        // Each nested use is expanded once, by its own call below.
        ++m_depth;
        buildInstances(svgChild, childInstance);
        --m_depth;
    }
    // Done after the element's own children, so that the instance of the referenced element is the
    // last child. pairInstancesWithCopies depends on this order.
    if (!m_problem && matches(element, SVGNames::useTag))
        expandNestedReference(element, instance);
}

void SVGUseElement::expandNestedReference(SVGElement* use, SVGElementInstance* instance)
{
    DOM::DocumentImpl* doc = document();
    if (!doc || m_problem)
        return;
    const DOM::DOMString id = SVGURIReference::fragmentTarget(use->href(), doc);
    SVGElement* target = id.isEmpty() ? nullptr : asSVGElement(doc->getElementById(id));
    // A reference that leads nowhere is no problem: the rest of the copy is still built.
    if (!target)
        return;
    // A problem found once stays: a later clean reference does not make a cycle acceptable.
    if (target == this) {
        m_problem = true;
        return;
    }
    // Looks for a cycle: if an enclosing instance already has the wanted id, its expansion would
    // never end. A use inside the group "g" that refers to "#g" climbs to the instance of "g" and
    // is refused. Elements without an id cannot match, because the id is not empty here.
    for (SVGElementInstance* up = instance->parent(); up; up = up->parent()) {
        DOM::NamedAttrMapImpl* attributes = up->element() ? up->element()->attributes(true) : nullptr;
        const DOM::DOMString upId(attributes ? attributes->getValue(DOM::ATTR_ID) : nullptr);
        if (upId == id) {
            m_problem = true;
            return;
        }
    }
    // The three limits guard different things. m_instanceCount only grows during a rebuild and
    // bounds the total: groups of ten uses, each naming the next group, reach 1000 instances after
    // three levels without any cycle. m_nestedUses counts just the expansions now open, as it is
    // decremented on the way out, and the last test bounds the depth of the tree.
    if (++m_instanceCount > maxInstances || m_nestedUses + 1 > maxNestedUses
        || m_baseDepth + m_depth + 1 > orvel::maxTreeDepth) {
        m_problem = true;
        return;
    }
    auto* targetInstance = new SVGElementInstance(this, target);
    instance->appendChild(targetInstance);
    ++m_nestedUses;
    ++m_depth;
    buildInstances(target, targetInstance);
    --m_depth;
    --m_nestedUses;
}

void SVGUseElement::buildShadowCopy(SVGElement* target)
{
    DOM::NodeImpl* clone
        = m_rootInstance && m_rootInstance->element() ? m_rootInstance->element()->cloneNode(true) : nullptr;
    if (!clone)
        return;
    int code = 0;
    m_shadowRoot->appendChild(clone, code);
    if (!code && matches(target, SVGNames::svgTag) && clone->isElementNode())
        passSizeToSvgCopy(static_cast<DOM::ElementImpl*>(clone));
    // The group holds the clone now, so the reference from cloneNode is given up; if appending
    // failed, this lets the clone go.
    clone->deref();
}

void SVGUseElement::passSizeToSvgCopy(DOM::ElementImpl* copy)
{
    int code = 0;
    // Only attributes written on the use element override the copy: with width="50" alone, the
    // copy gets the width 50 and keeps the height of the original.
    if (hasAttribute(DOM::DOMString("width")))
        copy->setAttribute(DOM::DOMString("width"), DOM::DOMString::number(width().value()), code);
    if (hasAttribute(DOM::DOMString("height")))
        copy->setAttribute(DOM::DOMString("height"), DOM::DOMString::number(height().value()), code);
}

// Walks clones and instances in step, skipping nodes that have no instance: the children text,
// rect, text, circle meet the instances rect, circle. The instance of a nested reference has no
// clone; being the last child, it is left over when the clones run out and disturbs no other pair.
void SVGUseElement::pairInstancesWithCopies(DOM::NodeImpl* node, SVGElementInstance* instance)
{
    if (!node || !instance)
        return;
    instance->setShadowElement(asSVGElement(node));
    DOM::NodeImpl* child = node->firstChild();
    SVGElementInstance* childInstance = instance->firstChild();
    while (child && childInstance) {
        if (!asSVGElement(child)) {
            child = child->nextSibling();
            continue;
        }
        pairInstancesWithCopies(child, childInstance);
        child = child->nextSibling();
        childInstance = childInstance->nextSibling();
    }
}

// Searches in document order without recursion: down to the first child, else to the next sibling,
// else up until an ancestor has one. Climbing past the root ends the search with null. The node
// must not be null, since an unpaired instance holds no copy to compare.
SVGElementInstance* SVGUseElement::instanceForCopy(DOM::NodeImpl* node) const
{
    SVGElementInstance* instance = m_rootInstance.get();
    while (instance) {
        if (instance->shadowElement() == node)
            return instance;
        if (instance->firstChild()) {
            instance = instance->firstChild();
            continue;
        }
        while (instance && !instance->nextSibling())
            instance = instance->parent();
        if (instance)
            instance = instance->nextSibling();
    }
    return nullptr;
}

void SVGUseElement::attachShadowCopy()
{
    SVGGElement* group = m_shadowRoot.get();
    orvel::RenderObject* own = renderer();
    // Both attach and rebuildPendingContent call this, in either order. Until the use element has
    // a renderer the call does nothing, and once the group is attached another call changes
    // nothing.
    if (!group || group->attached() || !attached() || !own || !own->acceptsChildren() || !childNeedsRenderer(group))
        return;
    DOM::DocumentImpl* doc = document();
    orvel::CSSStyleSelector* selector = doc ? doc->styleSelector() : nullptr;
    // The copy inherits from the use element, as content standing in its place would.
    orvel::RenderStyle* style = selector ? selector->computeElementStyle(group, own->style()) : nullptr;
    // Held while the renderer is created and given the style, and released at the end whether or
    // not a renderer was made.
    if (style)
        style->ref();
    if (group->rendererIsNeeded(style)) {
        if (orvel::RenderObject* object = group->createRenderer(doc->renderArena(), style)) {
            group->setRenderer(object);
            object->setStyle(style);
            own->addChild(object, group->nextRenderer());
            group->setFlag(AttachedFlag, true);
        }
    }
    if (style)
        style->deref();
    for (DOM::NodeImpl* child = group->firstChild(); child; child = child->nextSibling())
        child->attach();
}

void SVGUseElement::attach()
{
    // The base class goes first, because the copy's renderer is added below the one of this
    // element.
    SVGStyledTransformableElement::attach();
    attachShadowCopy();
}

void SVGUseElement::detach()
{
    // The reverse of attach: the copy's renderers go before the one they hang below.
    if (m_shadowRoot && m_shadowRoot->attached())
        m_shadowRoot->detach();
    SVGStyledTransformableElement::detach();
}

void SVGUseElement::insertedIntoDocument()
{
    // rebuildPendingContent returns early unless inDocument() holds, so the base class has its
    // turn first.
    SVGStyledTransformableElement::insertedIntoDocument();
    rebuildPendingContent();
}

void SVGUseElement::removedFromDocument()
{
    releaseContent();
    SVGStyledTransformableElement::removedFromDocument();
}

void SVGUseElement::recalcStyle(int change)
{
    SVGStyledTransformableElement::recalcStyle(change);
    SVGGElement* group = m_shadowRoot.get();
    if (!group || !group->attached())
        return;
    // The group's own style is worked out again only if the use element changed by 2 or more or
    // the group itself is marked; otherwise the recalculation just passes through to its children.
    if (change >= 2 || group->changed()) {
        DOM::DocumentImpl* doc = document();
        orvel::CSSStyleSelector* selector = doc ? doc->styleSelector() : nullptr;
        orvel::RenderStyle* parentStyle = renderer() ? renderer()->style() : nullptr;
        orvel::RenderStyle* newStyle = selector ? selector->computeElementStyle(group, parentStyle) : nullptr;
        if (newStyle)
            newStyle->ref();
        orvel::RenderStyle* oldStyle = group->renderer() ? group->renderer()->style() : nullptr;
        const int level = styleChangeKind(oldStyle, newStyle);
        // At this level the renderers are made anew. attachShadowCopy computes the styles again on
        // the way, so the marks are cleared and no further recalculation follows.
        if (level == 3) {
            group->detach();
            attachShadowCopy();
            group->setChanged(false);
            group->setFlag(HasChangedChildFlag, false);
            if (newStyle)
                newStyle->deref();
            return;
        }
        // The group has no parent to hand it a new style: a changed use element restyles it here.
        if ((level == 1 || level == 2) && group->renderer())
            group->renderer()->setStyle(newStyle);
        if (newStyle)
            newStyle->deref();
        // The stronger of the two changes is handed down: with a change of 0 and a level of 2, the
        // children are recalculated with 2.
        if (level > change)
            change = level;
    }
    group->recalcStyle(change);
}

void SVGUseElement::markShadowRootChanged()
{
    SVGGElement* group = m_shadowRoot.get();
    if (!group)
        return;
    group->setChanged(true);
    // The group hangs off no parent: the style recalculation reaches it through the use element.
    if (group->changed())
        setChanged(true);
}

void SVGUseElement::handleSVGAttributeChange(const DOM::NameIdTriple& name)
{
    SVGStyledTransformableElement::handleSVGAttributeChange(name);
    if (!attached())
        return;
    // Position and size were written into the group and the "svg" copy when they were built, so a
    // new value reaches them only through a rebuild.
    if (name == SVGNames::xAttr || name == SVGNames::yAttr || name == SVGNames::widthAttr
        || name == SVGNames::heightAttr || SVGTests::ownsAttribute(name) || SVGLangSpace::ownsAttribute(name)
        || SVGExternalResourcesRequired::ownsAttribute(name) || SVGURIReference::ownsAttribute(name)
        || ownsAttribute(name)) {
        rebuildPendingContent();
        // Must follow the rebuild, which may have put a new group in place of the one to be
        // marked.
        markShadowRootChanged();
    }
}

void SVGUseElement::childrenChanged()
{
    SVGStyledTransformableElement::childrenChanged();
    if (!attached())
        return;
    rebuildPendingContent();
    markShadowRootChanged();
}

VectorPath SVGUseElement::clipShapePath() const
{
    // A clip path can be asked for before the copy exists, so it is built on demand, in spite of
    // the const. If there is still no copy afterwards, the path is empty.
    if (!m_shadowRoot)
        const_cast<SVGUseElement*>(this)->rebuildPendingContent();
    if (!m_shadowRoot)
        return VectorPath();
    DOM::NodeImpl* first = m_shadowRoot->firstChild();
    SVGElement* copy = asSVGElement(first);
    if (!copy || !copy->isTransformableKind())
        return VectorPath();
    // The reference must lead directly to one of these elements. A group or a further use is
    // reported and gives an empty path.
    for (const DOM::NameIdTriple* tag : {&SVGNames::pathTag, &SVGNames::rectTag, &SVGNames::circleTag,
             &SVGNames::ellipseTag, &SVGNames::polygonTag, &SVGNames::polylineTag, &SVGNames::textTag}) {
        if (copy->tagNameRecord() == *tag) {
            auto* shape = dynamic_cast<SVGStyledTransformableElement*>(copy);
            return shape ? shape->clipShapePath() : VectorPath();
        }
    }
    if (SVGDocumentSupport* support = documentSupport())
        support->reportElementError(QStringLiteral("Not allowed to use indirect reference in <clip-path>"));
    return VectorPath();
}

} // namespace Virel
