/*
 * Answers whether a line may break before a given character of Thai text, using a libthai loaded
 * at run time. The first query looks up the codec and loads the library; the breaks of one text at
 * a time are then kept as flags, so repeated queries on it are array reads. All state lives in
 * file-level statics without a lock, so calls must not overlap.
 */
#include "rendering/thai_breaker.h"

#include <QLibrary>
#include <QTextCodec>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orvel {

namespace {

using ThBrk = int (*)(const unsigned char* text, int* positions, size_t capacity);

const int initialCapacity = 1024;

struct ThaiBreakCache {
    // Whose breaks these are: owner and generation, or a copy of the characters without owner.
    const void* owner = nullptr;
    quint32 generation = 0;
    QString contents;
    // -1 matches no real length, so a new cache is filled at its first query.
    int cachedLength = -1;
    int* positions = nullptr;
    int* flags = nullptr;
    int positionsCapacity = initialCapacity;
    int positionsFound = 0;
    int flagsCapacity = initialCapacity;
    QLibrary* library = nullptr;
};

QString s_libraryName = QStringLiteral("libthai.so.0");
bool s_codecLooked = false;
QTextCodec* s_codec = nullptr;
ThBrk s_thBrk = nullptr;
QLibrary* s_library = nullptr;
ThaiBreakCache* s_cache = nullptr;

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Loads th_brk once; a failure drops the codec, so that no later text tries again.
void loadLibrary()
{
    say("Try to load libthai dynamically...");
    if (!s_library)
        s_library = new QLibrary;
    // The soname alone: the dynamic loader searches only the system's library directories for it,
    // never the working directory.
    s_library->setFileName(s_libraryName);
    if (s_library->load())
        s_thBrk = reinterpret_cast<ThBrk>(s_library->resolve("th_brk"));
    if (!s_thBrk) {
        say("Error, can't load libthai...");
        s_codec = nullptr;
        if (s_library->isLoaded())
            s_library->unload();
    }
}

// With an owner the characters are not compared: the same owner, length and generation count as
// the same text, so the generation must change whenever the characters do. Without one the copy is
// compared, and the length test above keeps memcmp inside it.
bool holds(const ThaiBreakCache& cache, const QChar* text, int length, ThaiTextKey key)
{
    if (cache.cachedLength != length || cache.owner != key.owner)
        return false;
    if (key.owner)
        return cache.generation == key.generation;
    return std::memcmp(cache.contents.constData(), text, size_t(length) * sizeof(QChar)) == 0;
}

void fill(ThaiBreakCache& cache, const QChar* text, int length, ThaiTextKey key)
{
    QByteArray bytes = s_codec->fromUnicode(text, length);
    // One byte a character is what makes byte offsets character offsets; a codec that says
    // otherwise leaves no breaks rather than misplaced ones.
    const bool aligned = bytes.size() == length;
    // th_brk is given no length and stops at the terminator. It is added after the size check,
    // which must count the characters alone.
    bytes.append('\0');
    int n = 0;
    if (aligned) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        n = s_thBrk(data, cache.positions, size_t(cache.positionsCapacity));
        if (n > cache.positionsCapacity) {
            cache.positions = static_cast<int*>(std::realloc(cache.positions, size_t(n) * sizeof(int)));
            cache.positionsCapacity = n;
            n = s_thBrk(data, cache.positions, size_t(cache.positionsCapacity));
        }
    }
    if (cache.flagsCapacity < length) {
        cache.flags = static_cast<int*>(std::realloc(cache.flags, size_t(length) * sizeof(int)));
        cache.flagsCapacity = length;
    }
    // The buffer is reused between texts, so old flags are cleared first. Positions 3 and 7 in a
    // text of 10 then set flags[3] and flags[7]; a position equal to the length has no character
    // and is dropped.
    std::memset(cache.flags, 0, size_t(length) * sizeof(int));
    cache.positionsFound = 0;
    for (int i = 0; i < n && i < cache.positionsCapacity; ++i) {
        const int p = cache.positions[i];
        if (p >= 0 && p < length)
            cache.flags[p] = 1;
        ++cache.positionsFound;
    }
    cache.owner = key.owner;
    cache.generation = key.generation;
    cache.contents = key.owner ? QString() : QString(text, length);
    cache.cachedLength = length;
}

} // namespace

bool thaiBreakAllowed(const QChar* text, int index, int length, ThaiTextKey key)
{
    // The lookup may find no codec, so a separate flag records that it was made.
    if (!s_codecLooked) {
        s_codecLooked = true;
        s_codec = QTextCodec::codecForMib(2259);
    }
    if (!s_thBrk && s_codec)
        loadLibrary();
    // Without the library or codec every position allows a break, even for arguments that are
    // refused below.
    if (!s_thBrk)
        return true;
    if (!text || index < 0 || index >= length)
        return false;
    if (!s_cache) {
        s_cache = new ThaiBreakCache;
        s_cache->positions = static_cast<int*>(std::malloc(initialCapacity * sizeof(int)));
        s_cache->flags = static_cast<int*>(std::malloc(initialCapacity * sizeof(int)));
        // The handle passes to the cache, and clearing s_library keeps the release from deleting
        // it twice.
        s_cache->library = s_library;
        s_library = nullptr;
    }
    if (!holds(*s_cache, text, length, key))
        fill(*s_cache, text, length, key);
    return index < s_cache->cachedLength && s_cache->flags[index] != 0;
}

// The function pointer leads into the unloaded library, so it is cleared as well. The next query
// loads again if the codec is still set; after a failed load it is not.
void releaseThaiBreaker()
{
    if (s_cache) {
        std::free(s_cache->positions);
        std::free(s_cache->flags);
        if (s_cache->library) {
            s_cache->library->unload();
            delete s_cache->library;
        }
        delete s_cache;
        s_cache = nullptr;
    }
    // A handle that never reached a cache (the load failed) goes too.
    delete s_library;
    s_library = nullptr;
    s_thBrk = nullptr;
}

// Releasing first drops breaks and a function that came from the previous library. Resetting the
// codec lookup permits a new attempt even after a failed load.
void setThaiLibraryName(const QString& soname)
{
    releaseThaiBreaker();
    s_libraryName = soname;
    s_codecLooked = false;
    s_codec = nullptr;
}

} // namespace orvel
