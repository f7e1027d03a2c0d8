/*
 * Finds or creates the shared object for a URL and decides when unused ones go. requestObject
 * looks in the hash, makes an object on a miss and registers it with the document's loader.
 * Eligible objects also sit in one of the eviction lists, whose sizes add up to s_totalLRUSize.
 * removeObject takes an object out of the hash, the lists and the document loaders and parks it in
 * the free list; a later flush deletes it once canDelete agrees. Most entry points call init
 * first, which creates just what is absent.
 */
#include "loader/cache.h"

#include "imageload/placeholder_images.h"

#include "loader/cached_css_style_sheet.h"
#include "loader/cached_font.h"
#include "loader/cached_image.h"
#include "loader/cached_object.h"
#include "loader/cached_script.h"
#include "loader/cached_sound.h"
#include "loader/doc_loader.h"
#include "loader/loader.h"
#include "platform/ziconthemes/zicon_loader.h"
#include "settings/orvel_global.h"
#include "settings/orvel_logging.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

namespace orvel {

QHash<QString, CachedObject*>* Cache::s_cache = nullptr;
std::list<DocLoader*>* Cache::s_docLoaders = nullptr;
std::list<CachedObject*>* Cache::s_freeList = nullptr;
QPixmap* Cache::s_nullPixmap = nullptr;
QPixmap* Cache::s_brokenPixmap = nullptr;
QPixmap* Cache::s_blockedPixmap = nullptr;
Loader* Cache::s_loader = nullptr;
// 2,096 KiB, a little over 2 MiB, as it always was.
int Cache::s_cacheSize = 2096 * 1024;
int Cache::s_totalLRUSize = 0;
Cache::LRUList Cache::s_lruLists[Cache::LRUListCount] = {};

void Cache::init()
{
    if (!s_cache)
        s_cache = new QHash<QString, CachedObject*>;
    if (!s_docLoaders)
        s_docLoaders = new std::list<DocLoader*>;
    if (!s_nullPixmap)
        s_nullPixmap = new QPixmap;
    if (!s_loader)
        s_loader = new Loader;
    if (!s_freeList)
        s_freeList = new std::list<CachedObject*>;
}

// The pixmap stays owned by the cache: clear deletes it and resets the pointer, after which the
// next call makes a new one.
QPixmap* Cache::brokenPixmap()
{
    if (!s_brokenPixmap) {
        s_brokenPixmap = new QPixmap(OrvelGlobal::iconLoader()->loadIcon(QStringLiteral("image-missing"),
            ZIconLoader::Group(0), 16, ZIconLoader::DisabledState, QStringList(), nullptr, false));
    }
    return s_brokenPixmap;
}

QPixmap* Cache::blockedPixmap()
{
    if (!s_blockedPixmap)
        s_blockedPixmap = new QPixmap(QPixmap::fromImage(orvelImLoad::PlaceholderImages::blocked()));
    return s_blockedPixmap;
}

void Cache::clear()
{
    if (!s_cache)
        return;
    // The loader goes first: its requests tell their objects on the way out, so the objects
    // must still be there.
    delete s_loader;
    s_loader = nullptr;
    qDeleteAll(*s_cache);
    delete s_cache;
    s_cache = nullptr;
    delete s_nullPixmap;
    delete s_brokenPixmap;
    delete s_blockedPixmap;
    delete s_docLoaders;
    // Null pointers let init and the two lazy pixmap getters build everything again after a clear.
    s_nullPixmap = s_brokenPixmap = s_blockedPixmap = nullptr;
    s_loader = nullptr;
    s_docLoaders = nullptr;
    if (s_freeList) {
        qDeleteAll(*s_freeList);
        delete s_freeList;
        s_freeList = nullptr;
    }
}

// The list number grows with size and shrinks with use, and flush empties high lists first. A size
// of 30000 has its highest bit at 14 and is no power of two, so log is 15: one access gives list
// 14, three accesses give 15 / 3 = 5 and so list 4. An access count of 0 goes to list 0, which
// also avoids dividing by zero.
int Cache::lruIndex(int size, int accessCount)
{
    if (!accessCount)
        return 0;
    const quint32 s = quint32(size);
    // The ceiling of log2 of the size: the highest set bit's position, plus one unless the size
    // is a power of two.
    int log = 0;
    if (s > 1) {
        int highest = 31;
        while (!(s & (1u << highest)))
            --highest;
        log = s == (1u << highest) ? highest : highest + 1;
    }
    const int index = log / accessCount;
    // Results from 0 to 1 share the first list, and those of 20 or more share the last.
    return qBound(1, index, int(LRUListCount)) - 1;
}

// An object alone in its list has no neighbours, so the list head must be compared as well. That
// list is found from the current size and access count.
bool Cache::isInLRU(const CachedObject* object)
{
    return object->m_lruNext || object->m_lruPrev
        || s_lruLists[lruIndex(object->m_size, object->m_accessCount)].head == object;
}

void Cache::insertInLRU(CachedObject* object)
{
    // Taking the object out first keeps a second insert from linking it twice or counting its size
    // twice. It also leaves m_lruPrev null, as the head needs.
    removeFromLRU(object);
    LRUList& list = s_lruLists[lruIndex(object->m_size, object->m_accessCount)];
    object->m_lruNext = list.head;
    if (list.head)
        list.head->m_lruPrev = object;
    list.head = object;
    if (!object->m_lruNext)
        list.tail = object;
    s_totalLRUSize += object->m_size;
}

// The list and the amount subtracted come from the object's present size and access count. Whoever
// changes either must therefore remove the object first and insert it again afterwards; otherwise
// the wrong list is consulted and the total drifts.
void Cache::removeFromLRU(CachedObject* object)
{
    LRUList& list = s_lruLists[lruIndex(object->m_size, object->m_accessCount)];
    CachedObject* next = object->m_lruNext;
    CachedObject* prev = object->m_lruPrev;
    // No neighbours and not the head means not entered, so the total must not be reduced.
    if (!next && !prev && list.head != object)
        return;
    object->m_lruNext = nullptr;
    object->m_lruPrev = nullptr;
    if (next)
        next->m_lruPrev = prev;
    else if (list.tail == object)
        list.tail = prev;
    if (prev)
        prev->m_lruNext = next;
    else if (list.head == object)
        list.head = next;
    s_totalLRUSize -= object->m_size;
}

void Cache::flush(bool force)
{
    init();
    // Without force, eviction waits until the total is a quarter over the limit, then goes down to
    // the limit itself, so it does not run for each small excess. With the default of 2146304
    // bytes it starts above 2682880.
    const bool over = force ? s_totalLRUSize > s_cacheSize
                            : s_totalLRUSize > s_cacheSize + s_cacheSize / 4 && s_totalLRUSize > s_cacheSize;
    if (over) {
        for (int i = LRUListCount - 1; i >= 0; --i) {
            // Each list gives up its tail first, the entry inserted longest ago. The loop ends
            // because removeObject unlinks that tail and lowers the total.
            while (s_totalLRUSize > s_cacheSize && s_lruLists[i].tail)
                removeObject(s_lruLists[i].tail);
        }
    }
    for (auto it = s_freeList->begin(); it != s_freeList->end();) {
        CachedObject* object = *it;
        // Objects still in use stay for a later flush. This pass runs even when the total is under
        // the limit.
        if (object->canDelete()) {
            it = s_freeList->erase(it);
            delete object;
        } else {
            ++it;
        }
    }
}

void Cache::removeObject(CachedObject* object)
{
    if (s_cache) {
        // Only this object's own entry goes: a stale object must not take the fresh one that
        // replaced it under the same URL out of the cache.
        auto it = s_cache->find(object->url().string());
        if (it != s_cache->end() && it.value() == object)
            s_cache->erase(it);
    }
    removeFromLRU(object);
    if (s_docLoaders) {
        for (DocLoader* docLoader : *s_docLoaders)
            docLoader->removeObject(object);
    }
    // The flag keeps an object from entering the free list twice, which would delete it twice.
    if (!object->m_inFreeList) {
        init();
        s_freeList->push_back(object);
        object->m_inFreeList = true;
    }
}

// The hash must exist already. An entry under the same key is overwritten without being freed, so
// the preload methods pass the old one to removeObject first.
void Cache::enterObject(const QString& key, CachedObject* object)
{
    s_cache->insert(key, object);
    if (object->isEligibleForLRU())
        insertInLRU(object);
}

namespace {
template <typename T> T* makeObject(DocLoader* docLoader, const QString& key, const char*)
{
    return new T(docLoader, DOM::DOMString(key), docLoader->cachePolicy());
}
// Style sheets have their own version because only their constructor takes the accept string.
template <> CachedCSSStyleSheet* makeObject(DocLoader* docLoader, const QString& key, const char* accept)
{
    return new CachedCSSStyleSheet(docLoader, DOM::DOMString(key), docLoader->cachePolicy(), accept);
}
} // namespace

template <typename T> T* Cache::requestObject(DocLoader* docLoader, const QUrl& url, const char* accept)
{
    // Needed before makeObject too: the style sheet constructor starts its load through
    // Cache::loader().
    init();
    const QString key = url.url();
    CachedObject* existing = s_cache->value(key);
    if (existing) {
        // One URL may be asked for as another kind of resource, say first as an image and then as
        // a script. The type check is what makes the static_cast below valid.
        if (existing->type() != T::staticType) {
            removeObject(existing);
            existing = nullptr;
        } else if (docLoader->mustReload(existing, key)) {
            existing = nullptr;
        }
    }
    T* object = static_cast<T*>(existing);
    if (!object) {
        object = makeObject<T>(docLoader, key, accept);
        enterObject(key, object);
    }
    docLoader->insertObject(object);
    return object;
}

// The template body is visible only in this source, so each resource type requested elsewhere
// needs an instantiation here.
template CachedImage* Cache::requestObject<CachedImage>(DocLoader*, const QUrl&, const char*);
template CachedCSSStyleSheet* Cache::requestObject<CachedCSSStyleSheet>(DocLoader*, const QUrl&, const char*);
template CachedScript* Cache::requestObject<CachedScript>(DocLoader*, const QUrl&, const char*);
template CachedSound* Cache::requestObject<CachedSound>(DocLoader*, const QUrl&, const char*);
template CachedFont* Cache::requestObject<CachedFont>(DocLoader*, const QUrl&, const char*);

void Cache::preloadStyleSheet(const QString& url, const QString& text)
{
    init();
    if (CachedObject* existing = s_cache->value(url))
        removeObject(existing);
    enterObject(url, new CachedCSSStyleSheet(DOM::DOMString(url), text));
}

void Cache::preloadScript(const QString& url, const QString& text)
{
    init();
    if (CachedObject* existing = s_cache->value(url))
        removeObject(existing);
    enterObject(url, new CachedScript(DOM::DOMString(url), text));
}

void Cache::setSize(int bytes)
{
    s_cacheSize = bytes;
    // Forced, so that a lower limit takes effect at once, without the quarter of slack.
    flush(true);
}

CachedObject* Cache::objectForURL(const QString& url)
{
    return s_cache ? s_cache->value(url) : nullptr;
}

void Cache::statistics()
{
    init();
    int counts[5] = {};
    qint64 total = 0;
    for (const CachedObject* object : *s_cache) {
        // The bounds test protects the array. A type outside it is left out of the counts, yet its
        // size still enters the total.
        if (object->type() >= 0 && object->type() < 5)
            ++counts[object->type()];
        total += object->size();
    }
    qCDebug(orvelLoggingCategory) << "------------------------- image cache statistics -------------------";
    qCDebug(orvelLoggingCategory) << "Number of items in cache:" << s_cache->count();
    qCDebug(orvelLoggingCategory) << "Number of cached images:" << counts[CachedObject::Image];
    qCDebug(orvelLoggingCategory) << "Number of cached movies:" << 0;
    qCDebug(orvelLoggingCategory) << "Number of cached scripts:" << counts[CachedObject::Script];
    qCDebug(orvelLoggingCategory) << "Number of cached stylesheets:" << counts[CachedObject::CSSStyleSheet];
    qCDebug(orvelLoggingCategory) << "Number of cached sounds:" << counts[CachedObject::Sound];
    qCDebug(orvelLoggingCategory) << "Number of cached fonts:" << counts[CachedObject::Font];
    qCDebug(orvelLoggingCategory) << "pixmaps:   allocated space approx." << total / 1024 << "kB";
    qCDebug(orvelLoggingCategory) << "movies :   allocated space approx." << 0 << "kB";
    qCDebug(orvelLoggingCategory) << "--------------------------------------------------------------------";
}

} // namespace orvel
