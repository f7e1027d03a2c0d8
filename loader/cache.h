#ifndef ORVEL_LOADER_CACHE_H
#define ORVEL_LOADER_CACHE_H

#include <QHash>
#include <QString>

#include <list>

class QPixmap;
class QUrl;

namespace orvel {

class CachedObject;
class DocLoader;
class Loader;

// The process-wide memory cache of fetched resources: one object per absolute URL, shared by
// every document; unused objects wait in twenty least-recently-used lists ordered by cost and
// are evicted from them when their total passes the limit; removed objects stay in a free list
// until nothing refers to them. Static members only; GUI thread only.
class Cache {
public:
    enum { LRUListCount = 20 };

    static void init();
    static void clear();
    static void flush(bool force = false);

    // The object for url, reused or new; never null. accept is used by style sheets only.
    template <typename T> static T* requestObject(DocLoader* docLoader, const QUrl& url, const char* accept = nullptr);

    static void preloadStyleSheet(const QString& url, const QString& text);
    static void preloadScript(const QString& url, const QString& text);

    static void removeObject(CachedObject* object);

    static void insertInLRU(CachedObject* object);
    static void removeFromLRU(CachedObject* object);
    static bool isInLRU(const CachedObject* object);
    // The eviction list an object of this size and access count belongs to.
    static int lruIndex(int size, int accessCount);

    static void setSize(int bytes);
    static int size() { return s_cacheSize; }
    static int totalLRUSize() { return s_totalLRUSize; }
    static CachedObject* lruHead(int index) { return s_lruLists[index].head; }
    static CachedObject* lruTail(int index) { return s_lruLists[index].tail; }

    static void statistics();

    static Loader* loader() { return s_loader; }
    static std::list<DocLoader*>* docLoaders() { return s_docLoaders; }
    static QPixmap* nullPixmap() { return s_nullPixmap; }
    // Made on first use: most pages never show them, and the first icon drawn sets up the font
    // system and the icon theme.
    static QPixmap* brokenPixmap();
    static QPixmap* blockedPixmap();

    // For tests and diagnostics.
    static CachedObject* objectForURL(const QString& url);
    static int objectCount() { return s_cache ? s_cache->size() : 0; }
    static int freeListCount() { return s_freeList ? int(s_freeList->size()) : 0; }

private:
    struct LRUList {
        CachedObject* head;
        CachedObject* tail;
    };

    static void enterObject(const QString& key, CachedObject* object);

    static QHash<QString, CachedObject*>* s_cache;
    static std::list<DocLoader*>* s_docLoaders;
    static std::list<CachedObject*>* s_freeList;
    static QPixmap* s_nullPixmap;
    static QPixmap* s_brokenPixmap;
    static QPixmap* s_blockedPixmap;
    static Loader* s_loader;
    static int s_cacheSize;
    static int s_totalLRUSize;
    static LRUList s_lruLists[LRUListCount];
};

} // namespace orvel

#endif
