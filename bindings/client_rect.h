#ifndef ORVEL_BINDINGS_CLIENT_RECT_H
#define ORVEL_BINDINGS_CLIENT_RECT_H

// What getBoundingClientRect and getClientRects hand out: snapshots of an element's boxes in viewport
// coordinates. Neither object wraps anything of the core; both are made anew on every call, inherit
// nothing (their prototype is null) and never change once made.

#include "platform/sarv/object.h"

#include <QList>
#include <QRectF>

namespace Sarv {

class ClientRect : public JSObject {
public:
    enum { Top = 0, Right = 1, Bottom = 2, Left = 3, Width = 4, Height = 5 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    ClientRect(float left, float top, float width, float height);
    explicit ClientRect(const QRectF& rectangle);

    // Every coordinate reads in single precision, computed from the double fields first.
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
    // Without a prototype there is no toString to find; the conversion answers the class text itself.
    JSValue defaultValue(ExecState* exec, JSType hint) const override;

    float top() const { return float(m_y); }
    float right() const { return float(m_x + m_width); }
    float bottom() const { return float(m_y + m_height); }
    float left() const { return float(m_x); }
    float width() const { return float(m_width); }
    float height() const { return float(m_height); }

    JSValue getValueProperty(ExecState* exec, int token) const;

private:
    double m_x;
    double m_y;
    double m_width;
    double m_height;
};

// An ordered, fixed list of rectangles: its length and its indices. Anything else it does not have is
// simply absent, so conversions and probes such as `if (list.item)` see undefined.
class ClientRectList : public JSObject {
public:
    enum { Length = 0 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    ClientRectList();
    explicit ClientRectList(const QList<QRectF>& rectangles);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    bool getOwnPropertySlot(ExecState* exec, unsigned index, PropertySlot& slot) override;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;
    // As for the rectangle: String(list) gives the class text.
    JSValue defaultValue(ExecState* exec, JSType hint) const override;

    unsigned length() const { return m_length; }
    // The rectangle at index, or null at or past the length.
    ClientRect* item(unsigned index) const;
    // The list keeps the rectangle alive for as long as it lives itself.
    void append(ClientRect* rectangle);

    JSValue getValueProperty(ExecState* exec, int token) const;

private:
    static Identifier slotName(unsigned index);

    unsigned m_length = 0;
};

} // namespace Sarv

#endif
