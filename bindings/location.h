#ifndef ORVEL_BINDINGS_LOCATION_H
#define ORVEL_BINDINGS_LOCATION_H

// The window's location, history and external objects. The location reads and changes the address of the
// window's frame and navigates through the window; reads, and every write but "href", from a script of
// another origin give undefined or are dropped, while "href" and "replace" stay usable so that a script may
// navigate a frame it may not read. History moves and reloads never happen inside the running script: the
// window defers them until it has finished. Each object only observes its frame or part and does nothing
// once that is gone.

#include "bindings/dom_object.h"

#include <QPointer>

class OrvelPart;

namespace orvel {
class ChildFrame;
}

namespace Sarv {

class Location : public DOMObject {
public:
    enum {
        Hash = 0,
        Href = 1,
        Hostname = 2,
        Host = 3,
        Pathname = 4,
        Port = 5,
        Protocol = 6,
        Search = 7,
        EqualEqual = 8,
        Assign = 9,
        Replace = 10,
        Reload = 11,
        ToString = 12,
    };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    Location(ExecState* exec, orvel::ChildFrame* frame);
    orvel::ChildFrame* frame() const;

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMObject::put;
    JSValue toPrimitive(ExecState* exec, JSType preferredType = UnspecifiedType) const override;
    UString toString(ExecState* exec) const override;

    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, Location* self, int token, const List& args, int& exceptionCode);

private:
    // Whether the running script may read this location and change it by component.
    bool isAllowed(ExecState* exec) const;
    // The address as "href" gives it.
    QString hrefText() const;

    QPointer<orvel::ChildFrame> m_frame;
};

using LocationFunc = DOMMethod<Location>;

class History : public DOMObject {
public:
    enum { Back = 0, Forward = 1, Go = 2, Length = 3 };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    History(ExecState* exec, OrvelPart* part);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, History* self, int token, const List& args, int& exceptionCode);

private:
    QPointer<OrvelPart> m_part;
};

using HistoryFunc = DOMMethod<History>;

class External : public DOMObject {
public:
    enum { AddFavorite = 0 };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    External(ExecState* exec, OrvelPart* part);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, External* self, int token, const List& args, int& exceptionCode);

private:
    QPointer<OrvelPart> m_part;
};

using ExternalFunc = DOMMethod<External>;

} // namespace Sarv

#endif
