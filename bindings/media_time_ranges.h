#ifndef ORVEL_BINDINGS_MEDIA_TIME_RANGES_H
#define ORVEL_BINDINGS_MEDIA_TIME_RANGES_H

// The small objects a media element hands out: time-range lists (buffered, played, seekable) and its
// media error, each wrapped once per interpreter for as long as the wrapper lives.

#include "bindings/dom_wrapper_object.h"
#include "html/html_media_element.h"

namespace orvel {

class JSTimeRanges : public Sarv::DOMWrapperObject<TimeRanges> {
public:
    enum { Length = 0, Start = 1, End = 2 };

    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    JSTimeRanges(Sarv::ExecState* exec, TimeRanges* ranges);

    bool getOwnPropertySlot(Sarv::ExecState* exec, const Sarv::Identifier& name, Sarv::PropertySlot& slot) override;
    using Sarv::DOMObject::getOwnPropertySlot;
    // The table's names, and the constants seen through the prototype, never change.
    void put(Sarv::ExecState* exec, const Sarv::Identifier& name, const Sarv::JSValue& value,
        int attr = Sarv::None) override;
    using Sarv::DOMObject::put;
    void putValueProperty(Sarv::ExecState*, int, const Sarv::JSValue&, int) { }

    Sarv::JSValue getValueProperty(Sarv::ExecState* exec, int token) const;
};

class JSTimeRangesPrototype : public Sarv::DOMObject {
public:
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    explicit JSTimeRangesPrototype(Sarv::ExecState* exec);
    static Sarv::JSObject* self(Sarv::ExecState* exec);

    bool getOwnPropertySlot(Sarv::ExecState* exec, const Sarv::Identifier& name, Sarv::PropertySlot& slot) override;
    using Sarv::DOMObject::getOwnPropertySlot;
};

// start and end; another this-object gets a bare type error.
class JSTimeRangesPrototypeFunction : public Sarv::DOMFunction {
public:
    JSTimeRangesPrototypeFunction(Sarv::ExecState* exec, const Sarv::Identifier& name, int token, int params)
        : DOMFunction(exec, name, token, params)
    {
    }
    Sarv::JSValue callAsFunction(Sarv::ExecState* exec, Sarv::JSObject* thisObj, const Sarv::List& args) override;
};

class JSMediaError : public Sarv::DOMWrapperObject<MediaError> {
public:
    enum { Code = 0, Constructor = 1 };

    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    JSMediaError(Sarv::ExecState* exec, MediaError* error);

    bool getOwnPropertySlot(Sarv::ExecState* exec, const Sarv::Identifier& name, Sarv::PropertySlot& slot) override;
    using Sarv::DOMObject::getOwnPropertySlot;
    // The table's names, and the constants seen through the prototype, never change.
    void put(Sarv::ExecState* exec, const Sarv::Identifier& name, const Sarv::JSValue& value,
        int attr = Sarv::None) override;
    using Sarv::DOMObject::put;
    void putValueProperty(Sarv::ExecState*, int, const Sarv::JSValue&, int) { }

    Sarv::JSValue getValueProperty(Sarv::ExecState* exec, int token) const;
};

class JSMediaErrorPrototype : public Sarv::DOMConstantTableObject {
public:
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    explicit JSMediaErrorPrototype(Sarv::ExecState* exec);
    static Sarv::JSObject* self(Sarv::ExecState* exec);
};

// Reached only through an error's "constructor"; the window has no name for it.
class JSMediaErrorConstructor : public Sarv::DOMConstantTableObject {
public:
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    explicit JSMediaErrorConstructor(Sarv::ExecState* exec);
    static Sarv::JSObject* self(Sarv::ExecState* exec);

    bool implementsHasInstance() const override { return true; }
};

// The script values of a list or an error; null for none. The records come unreferenced from the element,
// and the wrapper's reference is the one that keeps them.
Sarv::JSValue getJSTimeRanges(Sarv::ExecState* exec, TimeRanges* ranges);
Sarv::JSValue getJSMediaError(Sarv::ExecState* exec, MediaError* error);

} // namespace orvel

#endif
