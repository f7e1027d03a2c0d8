#ifndef ORVEL_CORE_DOM_STRING_IMPL_H
#define ORVEL_CORE_DOM_STRING_IMPL_H

#include "core/length.h"
#include "core/orvel_export.h"

#include <QChar>
#include <QString>

#include <cstddef>

namespace DOM {

// The shared, reference-counted body of every text value. The count is plain (GUI thread
// only) and a new body starts at 0; the release that finds the count at 0 or 1 destroys it.
// Buffers are allocated with exactly max(length, 1) units and are not zero-terminated.
// A body made by create() carries its units in the same block, right behind it: most
// texts are made once at a known length, and one block instead of two per text is what keeps
// the allocator cheap on large pages. A change of length moves the units to a buffer of their own.
class ORVEL_EXPORT DOMStringImpl {
public:
    // BorrowedUnits: the units are not a buffer of their own (they sit in the body's block, or
    // belong to whoever built a ShallowCopy body) and are never freed on their own.
    enum Flag : unsigned char { Interned = 1, Static = 2, BorrowedUnits = 4 };
    enum ShallowCopyTag { ShallowCopy };

    DOMStringImpl() = default;
    explicit DOMStringImpl(const char* latin1);
    DOMStringImpl(const char* latin1, unsigned length);
    DOMStringImpl(const QChar* units, unsigned length);
    // Wraps a run that someone else owns; for bodies built as local objects (count 1, never deleted).
    DOMStringImpl(ShallowCopyTag, const QChar* units, unsigned length);
    ~DOMStringImpl();

    DOMStringImpl(const DOMStringImpl&) = delete;
    DOMStringImpl& operator=(const DOMStringImpl&) = delete;

    static DOMStringImpl* sharedEmpty();

    // New bodies (count 0) in one block with their units; a null run gives the empty text.
    static DOMStringImpl* create(const QChar* units, unsigned length);
    static DOMStringImpl* create(const char* latin1, unsigned length);
    // The units are left for the caller to fill: all length of them, before anyone reads the body.
    static DOMStringImpl* createUninitialized(unsigned length, QChar*& units);

    // Every body, with its units or without, comes from the engine's pool of small blocks.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    void ref() { ++m_refCount; }
    void deref()
    {
        if (m_refCount <= 1)
            delete this;
        else
            --m_refCount;
    }
    int refCount() const { return m_refCount; }
    bool hasOneRef() const { return m_refCount == 1; }

    QChar* unicode() const { return m_chars; }
    unsigned length() const { return m_length; }
    bool isInterned() const { return m_flags & Interned; }
    bool isStatic() const { return m_flags & Static; }
    void setInterned(bool on) { m_flags = on ? (m_flags | Interned) : (m_flags & ~Interned); }
    unsigned cachedHash() const { return m_hash; }
    // For a caller that has just hashed the very units with computeHash(), as a table looking the text up
    // has: the body need not hash them again.
    void setCachedHash(unsigned hash) const { m_hash = hash; }

    // In place; every handle sharing the body sees the change and the cached hash is kept.
    void append(const DOMStringImpl* other);
    void insert(const DOMStringImpl* other, unsigned position);
    void truncate(int length);
    void remove(unsigned position, int count);
    DOMStringImpl* split(unsigned position);

    // Copying; new bodies start with count 0.
    DOMStringImpl* copy() const;
    DOMStringImpl* substring(unsigned position, unsigned count = 0xFFFFFFFFu) const;
    DOMStringImpl* lower() const;
    DOMStringImpl* upper() const;
    DOMStringImpl* capitalize(bool runOnString) const;
    DOMStringImpl* foldWhiteSpace(bool preserveLineBreaks, bool preserveSpaces);
    DOMStringImpl* escapedForMarkup();

    bool containsOnlyWhitespace() const;
    bool isAllLowerCase() const;
    bool startsWith(const DOMStringImpl* other, bool caseInsensitive = false) const;
    bool endsWith(const DOMStringImpl* other, bool caseInsensitive = false) const;

    QString string() const { return QString(m_chars, int(m_length)); }

    int toInt(bool* ok = nullptr) const;
    float toFloat(bool* ok = nullptr) const;
    static orvel::Length readLength(const QChar* units, unsigned count);
    // Both return arrays owned by the caller (delete[]); readLengthList returns null for a single entry.
    orvel::Length* readCoordinateList(int& count) const;
    orvel::Length* readLengthList(int& count) const;

    unsigned hash() const;
    unsigned hashLowerCase() const;
    unsigned hashUpperCase() const;
    static unsigned computeHash(const QChar* units, unsigned length);

private:
    struct InlineUnitsTag { };
    DOMStringImpl(InlineUnitsTag, unsigned length);

    // The single space that a run of white space alone folds to.
    static DOMStringImpl* foldedSpace();
    void adopt(QChar* buffer, unsigned length);
    // A body made or resized while a page's script calls into the engine counts against that page's
    // memory budget (core/memory_budget.h) until it goes.
    void chargeCurrentBudget();

    int m_refCount = 0;
    QChar* m_chars = nullptr;
    unsigned m_length = 0;
    mutable unsigned m_hash = 0;
    unsigned char m_flags = 0;
    // The id of the budget charged for this body, 0 for none; it fits beside the flags, so a body
    // stays as large as it was.
    unsigned m_budget = 0;
};

// 0 when the two texts are equal ignoring case, 1 otherwise; an absent body equals an empty one.
ORVEL_EXPORT int caseInsensitiveCompare(const DOMStringImpl* a, const DOMStringImpl* b);

} // namespace DOM

#endif
