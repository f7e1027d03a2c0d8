#ifndef ORVEL_SVG_SVG_RESOURCE_H
#define ORVEL_SVG_SVG_RESOURCE_H

#include "core/hash_map.h"
#include "core/ref_counted.h"
#include "core/vector.h"
#include "svg/float_geometry.h"
#include "svg/vector_path.h"

class QPainter;

namespace DOM {
class DocumentImpl;
class DOMString;
} // namespace DOM

namespace Virel {

class SVGStyledElement;

// Something one element defines and others use through a URL reference to its id: a clip path
// or a paint server. The users register as clients, so that a change of the resource lays each
// of them out and repaints it again. A client holds at most one resource of each type; the
// process-wide registry keeps, for every client, which one.
class SVGResource : public VirelBase::RefCounted<SVGResource> {
public:
    enum Type { ClipperType = 0, PaintServerType = 5 };
    static constexpr int typeCount = 6;

    SVGResource();
    virtual ~SVGResource();

    // Marks the renderer of every client for layout, its ancestors included.
    virtual void invalidate();
    virtual int resourceType() const = 0;

    // Makes the element a client; it stops being a client of the resource of the same type it
    // had before.
    void addClient(SVGStyledElement* element);
    bool hasClient(SVGStyledElement* element) const;
    int clientCount() const { return int(m_clients.size()); }

    // The element leaves every resource it is a client of, and the registry forgets it. Called
    // when the element loses its renderer or goes away, so that no resource keeps a dead client.
    static void removeClientFromAll(SVGStyledElement* element);
    // The resource of the given type the element is a client of, or null.
    static SVGResource* resourceOfClient(SVGStyledElement* element, int type);

    // The resource of the styled SVG element with that id in the document, or null.
    static SVGResource* resourceById(DOM::DocumentImpl* document, const DOM::DOMString& id);

private:
    VirelBase::HashMap<SVGStyledElement*, bool> m_clients;
};

// One shape of a clip path, in the clip path's units.
struct ClipDataRecord {
    VectorPath path;
    // 0 nonzero, 1 evenodd: the "clip-rule" of the shape.
    int windRule = 0;
    bool boundingBoxUnits = false;
};

// The clip-path resource: the clip path's shapes made into one clip of the painter.
class SVGResourceClipper : public SVGResource {
public:
    SVGResourceClipper() = default;

    int resourceType() const override { return ClipperType; }

    void resetClipData();
    void addClipData(const VectorPath& path, int windRule, bool boundingBoxUnits);
    const VirelBase::Vector<ClipDataRecord>& clipData() const { return m_clipData; }

    // Intersects the painter's clip with the clip path; bounding-box units are mapped into the
    // given box. A clip path without shapes leaves the painter as it was. The caller has saved the
    // painter, so the clip ends with its restore.
    void applyClip(QPainter* painter, const FloatRect& boundingBox) const;

    static SVGResourceClipper* clipperById(DOM::DocumentImpl* document, const DOM::DOMString& id);

private:
    VirelBase::Vector<ClipDataRecord> m_clipData;
};

} // namespace Virel

#endif
