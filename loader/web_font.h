#ifndef ORVEL_LOADER_WEB_FONT_H
#define ORVEL_LOADER_WEB_FONT_H

#include <QtGlobal>

namespace orvel {

// Status word low bytes of the WOFF reader.
enum WebFontStatus : quint32 {
    WebFontOk = 0,
    WebFontMalformed = 2,
    WebFontNotWoff = 4,
    WebFontNoData = 6,
    WebFontBufferTooSmall = 8,
};

inline bool webFontFailed(quint32 status)
{
    return (status & 0xff) != WebFontOk;
}

// The size of the sfnt font that a WOFF file unpacks to, from its checked header and table
// directory; 0 when the data is not a well-formed WOFF file (the status word says why). Does
// nothing and answers 0 when status already holds an error. status may be null.
quint32 webFontSfntSize(const char* data, quint32 length, quint32* status);

// Writes the sfnt font (offset table, table records, tables inflated where compressed) of a
// WOFF file into out, which must hold outLength bytes; *written gets the length used. Does
// nothing when status already holds an error.
void decodeWebFont(const char* data, quint32 length, char* out, quint32 outLength, quint32* written, quint32* status);

} // namespace orvel

#endif
