#pragma once

// Puts data into the page cache as one finished entry and answers its id, as a page that was
// shown and kept would be.

#include "part/orvel_page_cache.h"

#include <QByteArray>

inline qint64 cachedPage(const QByteArray& data)
{
    OrvelPageCache* cache = OrvelPageCache::instance();
    const qint64 id = cache->openEntry();
    cache->appendData(id, data);
    cache->finishEntry(id);
    return id;
}
