/*
 * Gives scripts read-only rectangles and an indexed list of them, both without a prototype. Named
 * properties are found in static tables and computed on each read from the stored numbers. The
 * list keeps its rectangles in hidden slots named by position, and m_length says which of those
 * slots count, so append, item and the property lookups all depend on the two staying in step.
 */
#include "bindings/client_rect.h"

#include "bindings/dom_object.h"
#include "platform/sarv/property_slot.h"

#include "client_rect.table.h"
#include "client_rect_list.table.h"

namespace Sarv {

const ClassInfo ClientRect::info = {"ClientRect", nullptr, &ClientRectTable, nullptr};
const ClassInfo ClientRectList::info = {"ClientRectList", nullptr, &ClientRectListTable, nullptr};

// ---- ClientRect ----

ClientRect::ClientRect(float left, float top, float width, float height)
    : JSObject(jsNull())
    , m_x(left)
    , m_y(top)
    , m_width(width)
    , m_height(height)
{
}

ClientRect::ClientRect(const QRectF& rectangle)
    : JSObject(jsNull())
    , m_x(rectangle.x())
    , m_y(rectangle.y())
    , m_width(rectangle.width())
    , m_height(rectangle.height())
{
}

bool ClientRect::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<ClientRect, JSObject>(exec, &ClientRectTable, this, name, slot);
}

JSValue ClientRect::defaultValue(ExecState*, JSType) const
{
    return jsString(UString(QStringLiteral("[object ClientRect]")));
}

// The getters round to float and the result is widened again, so a stored left of 0.1 reads as
// 0.10000000149011612. Right and bottom are summed in double before that rounding: left 10.5 and
// width 20 give 30.5.
JSValue ClientRect::getValueProperty(ExecState*, int token) const
{
    switch (token) {
    case Top:
        return jsNumber(double(top()));
    case Right:
        return jsNumber(double(right()));
    case Bottom:
        return jsNumber(double(bottom()));
    case Left:
        return jsNumber(double(left()));
    case Width:
        return jsNumber(double(width()));
    case Height:
        return jsNumber(double(height()));
    }
    return jsUndefined();
}

// ---- ClientRectList ----

ClientRectList::ClientRectList()
    : JSObject(jsNull())
{
}

// Delegates first so that m_length is 0 before append uses it; the rectangles keep the order of
// the input.
ClientRectList::ClientRectList(const QList<QRectF>& rectangles)
    : ClientRectList()
{
    for (const QRectF& rectangle : rectangles)
        append(new ClientRect(rectangle));
}

// Index 3 gives the hidden name "ClientRectList.item.3". Both append and item build their key
// here, so a change of format reaches both.
Identifier ClientRectList::slotName(unsigned index)
{
    return Identifier::hidden(QByteArray("ClientRectList.item." + QByteArray::number(index)).constData());
}

ClientRect* ClientRectList::item(unsigned index) const
{
    if (index >= m_length)
        return nullptr;
    const JSValue value = getHiddenSlot(slotName(index));
    // The cast relies on append being the one place that fills these slots, and it takes only
    // ClientRect objects.
    return value.isObject() ? static_cast<ClientRect*>(value.getObject()) : nullptr;
}

void ClientRectList::append(ClientRect* rectangle)
{
    // A hidden slot is a reference the collector follows: the rectangle lives while the list does, and one
    // that a script took lives on after it.
    setHiddenSlot(slotName(m_length), JSValue(rectangle));
    // Raised only after the store: the old length is the new rectangle's index, so the first one
    // lands in slot 0.
    ++m_length;
}

bool ClientRectList::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    bool isIndex = false;
    const unsigned index = name.toStrictUInt32(&isIndex);
    // A numeric name is settled by the index lookup alone: "7" on a list of two is reported absent
    // without trying the table or the base class.
    if (isIndex)
        return getOwnPropertySlot(exec, index, slot);
    return getStaticValueSlot<ClientRectList, JSObject>(exec, &ClientRectListTable, this, name, slot);
}

bool ClientRectList::getOwnPropertySlot(ExecState* exec, unsigned index, PropertySlot& slot)
{
    // An index past the end is simply absent, as for an array.
    Q_UNUSED(exec);
    if (ClientRect* rectangle = item(index)) {
        slot.setValueSlot(this, JSValue(rectangle));
        return true;
    }
    return false;
}

// Lists the indices first, in ascending order and whatever the mode, since they are not ordinary
// stored properties that the base class would report.
void ClientRectList::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    for (unsigned i = 0; i < m_length; ++i)
        names.add(Identifier::from(i));
    JSObject::getOwnPropertyNames(exec, names, mode);
}

JSValue ClientRectList::defaultValue(ExecState*, JSType) const
{
    return jsString(UString(QStringLiteral("[object ClientRectList]")));
}

JSValue ClientRectList::getValueProperty(ExecState*, int token) const
{
    return token == Length ? jsNumber(double(m_length)) : jsUndefined();
}

} // namespace Sarv
