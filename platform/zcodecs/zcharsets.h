#pragma once

#include <QString>

class QTextCodec;

// Character-set lookup by name for the engine: the names that pages, transfer headers, settings and the
// engine's own detection use, mapped onto the codecs Qt provides.
class ZCharsets {
public:
    // Never null: for an unknown or empty name the Latin-1 codec comes back with ok set to false, so
    // callers that cannot handle a failure still decode something readable.
    static QTextCodec* codecForName(const QString& name, bool& ok);
    static QTextCodec* codecForName(const QString& name);

    // The codec every failed lookup falls back to (ISO 8859-1).
    static QTextCodec* fallbackCodec();
};
