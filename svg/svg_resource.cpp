/*
 * Links resources with the elements that use them, in both directions: each resource has its set
 * of clients, and a registry has one slot per resource type for each element. Both sides hold
 * plain pointers, so addClient, removeClientFromAll and the destructor update them together. The
 * clipper builds on this by collecting shapes as records, which applyClip joins into a single
 * clip.
 */
#include "svg/svg_resource.h"

#include "core/document_impl.h"
#include "rendering/render_object.h"
#include "svg/svg_styled_element.h"

#include <QPainter>
#include <QPainterPath>

namespace Virel {

namespace {

// Indexed by the resource type; a null slot means the element uses no resource of that type.
struct ClientSlots {
    SVGResource* slot[SVGResource::typeCount] = {};
};

// Which resource of each type every client element uses; made on first use and kept for the
// process. Entries go with their element (removeClientFromAll).
VirelBase::HashMap<SVGStyledElement*, ClientSlots*>& clientRegistry()
{
    static auto* registry = new VirelBase::HashMap<SVGStyledElement*, ClientSlots*>;
    return *registry;
}

} // namespace

SVGResource::SVGResource() = default;

SVGResource::~SVGResource()
{
    // The type is no longer known here: every slot that names this resource is cleared.
    m_clients.forEach([this](SVGStyledElement* element, bool) {
        // Just the slot is cleared. The entry stays, since its other slots may still name live
        // resources; removeClientFromAll frees it.
        if (ClientSlots* entry = clientRegistry().get(element)) {
            for (SVGResource*& slot : entry->slot) {
                if (slot == this)
                    slot = nullptr;
            }
        }
    });
}

void SVGResource::invalidate()
{
    m_clients.forEach([](SVGStyledElement* element, bool) {
        // A client without a renderer has nothing to lay out and is passed over.
        if (orvel::RenderObject* renderer = element->renderer())
            renderer->markNeedsLayout(true, true);
    });
}

bool SVGResource::hasClient(SVGStyledElement* element) const
{
    bool found = false;
    m_clients.forEach([&found, element](SVGStyledElement* client, bool) { found = found || client == element; });
    return found;
}

void SVGResource::addClient(SVGStyledElement* element)
{
    // An element already in the set needs no more work: its slot names this resource, because the
    // two change together.
    if (!element || m_clients.contains(element))
        return;
    m_clients.add(element, true);
    auto& registry = clientRegistry();
    ClientSlots* entry = registry.get(element);
    if (!entry) {
        entry = new ClientSlots;
        registry.add(element, entry);
    }
    const int type = resourceType();
    // An element that goes from one clipper to another leaves the first one's set here, and slot 0
    // then names the second. Its paint server in slot 5 is untouched.
    if (SVGResource* previous = entry->slot[type]; previous && previous != this)
        previous->m_clients.remove(element);
    entry->slot[type] = this;
}

void SVGResource::removeClientFromAll(SVGStyledElement* element)
{
    auto& registry = clientRegistry();
    ClientSlots* entry = registry.get(element);
    if (!entry)
        return;
    // The sets are cleared before the entry is deleted, as the entry is what tells which resources
    // to visit. A second call finds no entry and does nothing, so detach and the destructor of an
    // element may both call this.
    for (SVGResource* resource : entry->slot) {
        if (resource)
            resource->m_clients.remove(element);
    }
    registry.remove(element);
    delete entry;
}

SVGResource* SVGResource::resourceOfClient(SVGStyledElement* element, int type)
{
    if (type < 0 || type >= typeCount)
        return nullptr;
    ClientSlots* entry = clientRegistry().get(element);
    return entry ? entry->slot[type] : nullptr;
}

SVGResource* SVGResource::resourceById(DOM::DocumentImpl* document, const DOM::DOMString& id)
{
    if (!document || id.isEmpty())
        return nullptr;
    DOM::ElementImpl* element = document->getElementById(id);
    // The downcasts below hold only for a styled SVG element, so both kinds are tested first; an
    // id on another element gives null.
    if (!element || !element->isSVGElement() || !static_cast<SVGElement*>(element)->isStyledKind())
        return nullptr;
    return static_cast<SVGStyledElement*>(static_cast<SVGElement*>(element))->resource();
}

void SVGResourceClipper::resetClipData()
{
    m_clipData.clear();
}

// The order of the calls matters, because applyClip takes the fill rule from the first record,
// even when the path of that record is empty.
void SVGResourceClipper::addClipData(const VectorPath& path, int windRule, bool boundingBoxUnits)
{
    ClipDataRecord record;
    record.path = path;
    record.windRule = windRule;
    record.boundingBoxUnits = boundingBoxUnits;
    m_clipData.append(record);
}

void SVGResourceClipper::applyClip(QPainter* painter, const FloatRect& boundingBox) const
{
    // The return also guarantees the first record that the fill rule is read from below. Records
    // whose paths are all empty get past it and set an empty clip.
    if (!painter || m_clipData.isEmpty())
        return;
    QPainterPath clip;
    for (const ClipDataRecord& record : m_clipData) {
        if (record.path.isEmpty())
            continue;
        if (!clip.isEmpty())
            clip.closeSubpath();
        QTransform matrix;
        if (record.boundingBoxUnits) {
            // QTransform applies the later call first, so points are scaled and then moved. In a
            // box at 10,20 of size 100 by 50, the point 0.5,0.5 lands on 60,45.
            matrix.translate(boundingBox.x(), boundingBox.y());
            matrix.scale(boundingBox.width(), boundingBox.height());
        }
        clip.addPath(matrix.map(record.path.qpath()));
    }
    // The first shape's rule is the rule of the whole clip path.
    clip.setFillRule(m_clipData[0].windRule == 1 ? Qt::OddEvenFill : Qt::WindingFill);
    // Intersected, not replaced: the clips of the containers above and of the page's layers stay.
    painter->setClipPath(clip, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

SVGResourceClipper* SVGResourceClipper::clipperById(DOM::DocumentImpl* document, const DOM::DOMString& id)
{
    SVGResource* resource = SVGResource::resourceById(document, id);
    // An id can lead to a resource of another type, such as a paint server, so the type is tested
    // before the cast.
    return resource && resource->resourceType() == ClipperType ? static_cast<SVGResourceClipper*>(resource) : nullptr;
}

} // namespace Virel
