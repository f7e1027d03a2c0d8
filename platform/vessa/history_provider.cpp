/*
 * Keeps visited addresses in a set, beside a 64-bit mask of their lengths that can rule out an
 * address without hashing it. A provider constructed while none is registered becomes s_self, and
 * its destructor clears that again, after which self() makes a new default.
 */
#include "platform/vessa/history_provider.h"

#include <memory>
#include <typeinfo>

namespace Vessa {

namespace {

HistoryProvider* s_self = nullptr;

// The provider self() made itself; a host's own provider is owned by the host.
std::unique_ptr<HistoryProvider>& defaultProvider()
{
    static std::unique_ptr<HistoryProvider> provider;
    return provider;
}

} // namespace

HistoryProvider* HistoryProvider::self()
{
    if (!s_self)
        defaultProvider().reset(new HistoryProvider);
    return s_self;
}

bool HistoryProvider::exists()
{
    return s_self != nullptr;
}

HistoryProvider::HistoryProvider(QObject* parent)
    : QObject(parent)
{
    if (!s_self)
        s_self = this;
}

HistoryProvider::~HistoryProvider()
{
    if (s_self == this)
        s_self = nullptr;
    // Deletion is already under way, so the pointer is only released; reset() would delete the
    // object a second time.
    if (defaultProvider().get() == this)
        defaultProvider().release();
}

bool HistoryProvider::contains(const QString& item) const
{
    // Lengths 5 and 69 share bit 5 (69 & 63 = 5), so a set bit still needs the lookup, while a
    // clear bit proves absence.
    return (m_lengths & lengthBit(item.size())) && m_items.contains(item);
}

bool HistoryProvider::mayHoldLength(int length) const
{
    return (m_lengths & lengthBit(length)) || typeid(*this) != typeid(HistoryProvider);
}

void HistoryProvider::insert(const QString& item)
{
    if (item.isEmpty() || m_items.contains(item))
        return;
    m_items.insert(item);
    m_lengths |= lengthBit(item.size());
    emit inserted(item);
}

void HistoryProvider::remove(const QString& item)
{
    if (m_items.remove(item))
        emit removed(item);
}

void HistoryProvider::clear()
{
    m_items.clear();
    m_lengths = 0;
    emit cleared();
}

} // namespace Vessa
