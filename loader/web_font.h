#ifndef ORVEL_LOADER_WEB_FONT_H
#define ORVEL_LOADER_WEB_FONT_H

#include <QtGlobal>

namespace orvel {

// Status word of the WOFF reader: the low byte is the error, the bits above are warnings that do
// not make a decode fail.
enum WebFontStatus : quint32 {
    WebFontOk = 0,
    WebFontOutOfMemory = 1,
    WebFontMalformed = 2,
    WebFontDecompressionFailed = 3,
    WebFontNotWoff = 4,
    WebFontBufferTooSmall = 5,
    WebFontBadParameter = 6,
    WebFontUnknownFlavor = 0x100,
    WebFontChecksumMismatch = 0x200,
};

inline bool webFontFailed(quint32 status)
{
    return (status & 0xff) != WebFontOk;
}

// One table of a WOFF file while it is decoded: where its data lies in the WOFF file and which
// directory entry it is.
struct WoffTableIndex {
    quint32 offset;
    quint32 position;
};

// Checks the WOFF header and table directory; answers the status low byte.
quint32 checkWoffData(const char* data, quint32 length);

// The size of the sfnt font that a WOFF file decodes to (its checked totalSfntSize), or 0 when the
// check fails; the check's result goes into status. Does nothing and answers 0 when status already
// holds an error. status may be null.
quint32 woffOutputSize(const char* data, quint32 length, quint32* status);

// Decodes a WOFF file into out, which holds bufferSize bytes: sfnt header, directory in WOFF
// order, tables in the order of their data, each inflated in place and padded to 4 bytes, and the
// head table's checkSumAdjustment recomputed. *outLength gets the font's length, 0 on failure.
// Does nothing when status already holds an error. outLength and status may be null.
void woffToSfnt(const char* data, quint32 length, char* out, quint32 bufferSize, quint32* outLength, quint32* status);

// Orders two WoffTableIndex records by their WOFF data offset (a qsort comparator).
int compareTableOffsets(const void* a, const void* b);

} // namespace orvel

#endif
