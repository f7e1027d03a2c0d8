#include "core/class_name_list.h"

#include "core/intern_table.h"

#include <cstring>

namespace DOM {

namespace {

bool isClassSeparator(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\f' || u == '\r';
}

// The class texts assigned last and the names they gave. Elements near each other often share their
// class (the items of a list, the cells of a table, the tokens of highlighted code): the names are then
// taken over, a reference each, where each would be looked up in the intern table again. Like that table,
// they serve the thread the documents live on; they are never destroyed, so no name leaves the table
// during exit.
struct AssignedText {
    DOMString text;
    bool lowerCase = false;
    QVarLengthArray<DOMString, 4> names;
};

struct RecentlyAssigned {
    static constexpr int size = 8;
    AssignedText entries[size];
    int next = 0; // the entry the next new text replaces
};

RecentlyAssigned& recentlyAssigned()
{
    static auto* recent = new RecentlyAssigned;
    return *recent;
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
    RecentlyAssigned& recent = recentlyAssigned();
    // Newest first, as the text repeated is most often the last one; a text is kept once, so the order
    // finds the same entry. Most texts differ in length from most entries, which is asked first.
    const unsigned valueLength = value.length();
    for (int k = 1; k <= RecentlyAssigned::size; ++k) {
        const AssignedText& entry = recent.entries[(recent.next + RecentlyAssigned::size - k) % RecentlyAssigned::size];
        if (entry.text.length() == valueLength && entry.lowerCase == lowerCase
            && std::memcmp(entry.text.unicode(), value.unicode(), valueLength * sizeof(QChar)) == 0) {
            for (const DOMString& name : entry.names)
                m_names.append(name);
            return;
        }
    }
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
    AssignedText& entry = recent.entries[recent.next];
    recent.next = (recent.next + 1) % RecentlyAssigned::size;
    // A copy of the text: the value's own body may yet be changed in place.
    entry.text = DOMString(value.unicode(), value.length());
    entry.lowerCase = lowerCase;
    entry.names.clear();
    for (const DOMString& name : m_names)
        entry.names.append(name);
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
