#ifndef ORVEL_BINDINGS_HTML_SELECT_COLLECTION_H
#define ORVEL_BINDINGS_HTML_SELECT_COLLECTION_H

// A select's "options": the collection wrapper over the select's options that also knows the select, so
// it reads selectedIndex and value and takes writes of selectedIndex, length and indices (growing,
// shrinking, replacing and removing options), with add and remove on its prototype. Every read of a
// select's options gives a new wrapper over the same options.

#include "bindings/html_collection.h"

namespace DOM {
class HTMLSelectElementImpl;
}

namespace Sarv {

class HTMLSelectCollection : public HTMLCollection {
public:
    enum { Add = 0, Remove = 1 };
    // No select takes more options than this through a length write.
    static constexpr unsigned MaxLength = 10000;

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    HTMLSelectCollection(ExecState* exec, DOM::HTMLCollectionImpl* collection, DOM::HTMLSelectElementImpl* select);
    ~HTMLSelectCollection() override;

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using HTMLCollection::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using HTMLCollection::put;

    DOM::HTMLSelectElementImpl* select() const { return m_select; }

    static JSValue callMethod(
        ExecState* exec, HTMLSelectCollection* self, int token, const List& args, int& exceptionCode);

private:
    void putLength(ExecState* exec, const JSValue& value);
    void putIndex(ExecState* exec, unsigned index, const JSValue& value);

    DOM::HTMLSelectElementImpl* m_select;
};

class HTMLSelectCollectionProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit HTMLSelectCollectionProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

using HTMLSelectCollectionProtoFunc = DOMMethod<HTMLSelectCollection>;

// The options wrapper of select over collection (a new options collection of that select); null for none.
JSValue getSelectHTMLCollection(
    ExecState* exec, DOM::HTMLCollectionImpl* collection, DOM::HTMLSelectElementImpl* select);

} // namespace Sarv

#endif
