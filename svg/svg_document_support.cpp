/*
 * Links a document's SVG elements to the component's script listeners and to a map from an element
 * to the set of its instances.
 */
#include "svg/svg_document_support.h"

#include "core/document_impl.h"
#include "part/orvel_part.h"
#include "settings/orvel_logging.h"

namespace Virel {

SVGDocumentSupport::SVGDocumentSupport(DOM::DocumentImpl* document)
    : m_document(document)
{
}

SVGDocumentSupport::~SVGDocumentSupport()
{
    // The map owns its sets, but not the instances in them.
    m_elementInstances.forEach([](DOM::ElementImpl*, InstanceSet* set) { delete set; });
}

DOM::EventListener* SVGDocumentSupport::createEventListener(
    const QString& name, const QString& code, DOM::NodeImpl* node)
{
    OrvelPart* component = m_document ? m_document->part() : nullptr;
    // The component takes the code before the name, the reverse of this method's order; both are
    // strings, so a mix-up would still compile.
    return component ? component->createHTMLEventListener(code, name, node, true) : nullptr;
}

void SVGDocumentSupport::reportElementError(const QString& message)
{
    // Nothing a reader of the page sees: the debug output only, off by default.
    qCDebug(orvelLoggingCategory).noquote() << message;
}

void SVGDocumentSupport::notePendingResource(const QString& id)
{
    Q_UNUSED(id);
}

void SVGDocumentSupport::registerRootElement(DOM::ElementImpl* element)
{
    Q_UNUSED(element);
}

void SVGDocumentSupport::unregisterRootElement(DOM::ElementImpl* element)
{
    Q_UNUSED(element);
}

void SVGDocumentSupport::addElementInstance(SVGElementInstance* instance, DOM::ElementImpl* element)
{
    if (!instance || !element)
        return;
    // A reference to the map's own slot, so that the set made below is stored in the map by the
    // assignment.
    InstanceSet*& set = *m_elementInstances.add(element, nullptr).first;
    if (!set)
        set = new InstanceSet;
    // The map serves as a set: the bool means nothing, and adding an instance twice leaves one
    // entry.
    set->set(instance, true);
}

void SVGDocumentSupport::removeElementInstance(SVGElementInstance* instance, DOM::ElementImpl* element)
{
    if (!instance || !element)
        return;
    if (InstanceSet** set = m_elementInstances.find(element))
        (*set)->remove(instance);
}

// Null means that no instance was ever added for the element; once they are all removed, the
// result is an empty set. The set stays owned by the map.
SVGDocumentSupport::InstanceSet* SVGDocumentSupport::elementInstances(DOM::ElementImpl* element)
{
    InstanceSet** set = element ? m_elementInstances.find(element) : nullptr;
    return set ? *set : nullptr;
}

} // namespace Virel
