#ifndef ORVEL_RENDERING_THAI_BREAKER_H
#define ORVEL_RENDERING_THAI_BREAKER_H

// Line breaks inside Thai text, through the word breaker of libthai, loaded at run time on the
// first Thai character that needs a decision. Without the library every Thai character allows a
// break. The breaks of the last text asked about are cached.

#include <QChar>
#include <QString>

namespace orvel {

// Identifies the text whose breaks are asked for: its owner (a text object) and the generation of
// its contents, which changes whenever the text does. A null owner makes the cache compare the
// characters themselves.
struct ThaiTextKey {
    const void* owner = nullptr;
    quint32 generation = 0;
};

// May a line break before text[index]? text is the whole text of length code units.
bool thaiBreakAllowed(const QChar* text, int index, int length, ThaiTextKey key = ThaiTextKey());

// Frees the cache and unloads the library (at the registry's tear-down).
void releaseThaiBreaker();

// The library loaded: its soname, searched in the system's library directories. Tests name a
// missing one; setting a name also forgets an earlier failure, so the next Thai text tries again.
void setThaiLibraryName(const QString& soname);

} // namespace orvel

#endif
