#include "core/class_name_list.h"

#include "core/intern_table.h"

namespace DOM {

namespace {

bool isClassSeparator(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\f' || u == '\r';
}

} // namespace

void ClassNameList::parse(ClassNameList*& field, const DOMString& value, bool lowerCase)
{
    if (!field)
        field = new ClassNameList;
    field->assign(value, lowerCase);
}

void ClassNameList::assign(const DOMString& value, bool lowerCase)
{
    clear();
    if (value.isEmpty())
        return;
    const DOMString text = lowerCase ? value.lower() : value;
    const QChar* units = text.unicode();
    const unsigned length = text.length();
    unsigned i = 0;
    while (i < length) {
        while (i < length && isClassSeparator(units[i]))
            ++i;
        const unsigned start = i;
        while (i < length && !isClassSeparator(units[i]))
            ++i;
        if (i > start)
            m_names.append(DOMString(internString(units + start, i - start)));
    }
}

bool ClassNameList::contains(const DOMString& name) const
{
    for (const DOMString& entry : m_names) {
        if (entry == name)
            return true;
    }
    return false;
}

} // namespace DOM
