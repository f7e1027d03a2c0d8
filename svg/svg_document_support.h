#ifndef ORVEL_SVG_SVG_DOCUMENT_SUPPORT_H
#define ORVEL_SVG_SVG_DOCUMENT_SUPPORT_H

#include "core/hash_map.h"
#include "svg/svg_base_value_store.h"

#include <QString>

namespace DOM {
class DocumentImpl;
class ElementImpl;
class EventListener;
class NodeImpl;
} // namespace DOM

namespace Virel {

class SVGElementInstance;

// What the SVG code keeps per document, HTML or SVG alike: the listener factory of event-handler
// attributes, the sinks of element errors and missing resources, the element instances that
// use elements make, and the way to the base-value stores. The document makes it on first request
// and destroys it with itself.
class SVGDocumentSupport {
public:
    using InstanceSet = VirelBase::HashMap<SVGElementInstance*, bool>;

    explicit SVGDocumentSupport(DOM::DocumentImpl* document);
    virtual ~SVGDocumentSupport();
    SVGDocumentSupport(const SVGDocumentSupport&) = delete;
    SVGDocumentSupport& operator=(const SVGDocumentSupport&) = delete;

    DOM::DocumentImpl* document() const { return m_document; }

    // A lazily compiled script listener from the component, which gives none while scripts are
    // off for the host; null without a component.
    DOM::EventListener* createEventListener(const QString& name, const QString& code, DOM::NodeImpl* node);

    // Bad attribute values and missing references do not stop a document: they are dropped.
    void reportElementError(const QString& message);
    void notePendingResource(const QString& id);
    void registerRootElement(DOM::ElementImpl* element);
    void unregisterRootElement(DOM::ElementImpl* element);

    void addElementInstance(SVGElementInstance* instance, DOM::ElementImpl* element);
    // An emptied set stays until the support object goes.
    void removeElementInstance(SVGElementInstance* instance, DOM::ElementImpl* element);
    InstanceSet* elementInstances(DOM::ElementImpl* element);

    // The base-value stores are process-wide; the support object is only the way to them.
    template <class T> bool hasStoredBaseValue(const DOM::ElementImpl* element, const DOM::NameIdTriple& name) const
    {
        return SVGBaseValueStore<T>::has(element, attributeKey(name));
    }
    template <class T> T storedBaseValue(const DOM::ElementImpl* element, const DOM::NameIdTriple& name) const
    {
        return SVGBaseValueStore<T>::get(element, attributeKey(name));
    }
    template <class T>
    void storeBaseValue(const DOM::ElementImpl* element, const DOM::NameIdTriple& name, const T& value)
    {
        SVGBaseValueStore<T>::store(element, attributeKey(name), value);
    }
    template <class T> void dropStoredBaseValue(const DOM::ElementImpl* element, const DOM::NameIdTriple& name)
    {
        SVGBaseValueStore<T>::drop(element, attributeKey(name));
    }

private:
    DOM::DocumentImpl* m_document;
    VirelBase::HashMap<DOM::ElementImpl*, InstanceSet*> m_elementInstances;
};

} // namespace Virel

#endif
