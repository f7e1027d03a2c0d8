/*
 * Checks a WOFF font and unpacks it into a plain sfnt font in the caller's buffer. woffOutputSize
 * gives the size to allocate and woffToSfnt fills the buffer; both run checkWoffData first and
 * rely on the bounds it has established. The low byte of status holds the result and the higher
 * bits hold warnings. A status that already holds a failure makes both return early, so calls can
 * be chained and checked once at the end.
 */
#include "loader/web_font.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace orvel {

namespace {

constexpr quint32 headerSize = 44;
constexpr quint32 directoryEntrySize = 20;
constexpr quint32 sfntHeaderSize = 12;
constexpr quint32 sfntEntrySize = 16;
constexpr quint32 checksumMagic = 0xB1B0AFBA;

constexpr quint32 tagValue(const char (&t)[5])
{
    return quint32(uchar(t[0])) << 24 | quint32(uchar(t[1])) << 16 | quint32(uchar(t[2])) << 8 | uchar(t[3]);
}

quint32 read32(const uchar* p)
{
    // The casts come before the shifts: a plain uchar becomes a signed int, which a shift by 24
    // overflows from 0x80 up.
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}
quint16 read16(const uchar* p)
{
    return quint16(p[0] << 8 | p[1]);
}
void write32(uchar* p, quint32 v)
{
    p[0] = uchar(v >> 24);
    p[1] = uchar(v >> 16);
    p[2] = uchar(v >> 8);
    p[3] = uchar(v);
}
void write16(uchar* p, quint16 v)
{
    p[0] = uchar(v >> 8);
    p[1] = uchar(v);
}
// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8. In 64 bits the largest 32-bit lengths
// do not wrap to 0.
quint64 padded(quint64 n)
{
    return (n + 3) & ~quint64(3);
}

const uchar* bytes(const char* data)
{
    return reinterpret_cast<const uchar*>(data);
}

} // namespace

quint32 checkWoffData(const char* data, quint32 length)
{
    if (!data || !length)
        return WebFontBadParameter;
    if (length < headerSize)
        return WebFontMalformed;
    const uchar* p = bytes(data);
    if (read32(p) != tagValue("wOFF"))
        return WebFontNotWoff;
    if (read32(p + 8) != length || read16(p + 14) != 0)
        return WebFontMalformed;
    // A 16-bit count keeps the next sum within 32 bits: 44 + 20 * 65535 is 1310744.
    const quint32 numTables = read16(p + 12);
    if (length < headerSize + directoryEntrySize * numTables)
        return WebFontMalformed;
    quint64 total = 0;
    for (quint32 i = 0; i < numTables; ++i) {
        const uchar* e = p + headerSize + i * directoryEntrySize;
        const quint32 offset = read32(e + 4);
        const quint32 compLength = read32(e + 8);
        const quint32 origLength = read32(e + 12);
        // The order matters: compLength is known to fit in length before it is subtracted, so the
        // subtraction cannot wrap.
        if (compLength > origLength || compLength > length || offset > length - compLength)
            return WebFontMalformed;
        const quint64 size = padded(origLength);
        if (total > 0xFFFFFFFFull - size)
            return WebFontMalformed;
        total += size;
    }
    // Leaves room for the sfnt header and directory, so that the final size fits in 32 bits.
    if (total > 0xFFFFFFF3ull - sfntEntrySize * numTables)
        return WebFontMalformed;
    // The stated size must match exactly: one table of 10 bytes needs 12 + 16 + 12 = 40.
    // woffToSfnt relies on this to stay inside its buffer.
    return sfntHeaderSize + sfntEntrySize * numTables + total == read32(p + 16) ? WebFontOk : WebFontMalformed;
}

quint32 woffOutputSize(const char* data, quint32 length, quint32* status)
{
    if (status && webFontFailed(*status))
        return 0;
    const quint32 result = checkWoffData(data, length);
    // Replaces the result code and keeps the warnings gathered so far.
    if (status)
        *status = (*status & ~0xffu) | result;
    return result == WebFontOk ? read32(bytes(data) + 16) : 0;
}

int compareTableOffsets(const void* a, const void* b)
{
    const quint32 x = static_cast<const WoffTableIndex*>(a)->offset;
    const quint32 y = static_cast<const WoffTableIndex*>(b)->offset;
    // Compared, not subtracted: the difference of two unsigned offsets need not fit in an int.
    return x < y ? -1 : x > y ? 1 : 0;
}

void woffToSfnt(const char* data, quint32 length, char* out, quint32 bufferSize, quint32* outLength, quint32* status)
{
    if (status && webFontFailed(*status))
        return;
    quint32 warnings = status ? *status & ~0xffu : 0;
    WoffTableIndex* index = nullptr;
    // Each exit after this point goes through here, so the index is freed and both results are
    // set. After a failure the length is 0, though part of the output may have been written.
    auto finish = [&](quint32 code) {
        std::free(index);
        if (outLength)
            *outLength = code == WebFontOk ? read32(bytes(data) + 16) : 0;
        if (status)
            *status = warnings | code;
    };

    const quint32 checked = checkWoffData(data, length);
    if (checked != WebFontOk)
        return finish(checked);
    const uchar* in = bytes(data);
    const quint32 totalSfntSize = read32(in + 16);
    if (!out)
        return finish(WebFontBadParameter);
    if (bufferSize < totalSfntSize)
        return finish(WebFontBufferTooSmall);

    const quint32 flavor = read32(in + 4);
    // An unknown flavor is only a warning; the conversion goes on and copies it as it is.
    if (flavor != 0x00010000 && flavor != tagValue("OTTO") && flavor != tagValue("true"))
        warnings |= WebFontUnknownFlavor;

    uchar* o = reinterpret_cast<uchar*>(out);
    const quint32 numTables = read16(in + 12);
    quint32 power = 1;
    quint16 entrySelector = 0;
    // Finds the largest power of two not above numTables. Three tables give power 2, entrySelector
    // 1, searchRange 32 and a last field of 48 - 32 = 16.
    while (power * 2 <= numTables) {
        power *= 2;
        ++entrySelector;
    }
    const quint32 searchRange = numTables ? 16 * power : 0;
    if (!numTables)
        entrySelector = 0;
    write32(o, flavor);
    write16(o + 4, quint16(numTables));
    write16(o + 6, quint16(searchRange));
    write16(o + 8, entrySelector);
    write16(o + 10, quint16(16 * numTables - searchRange));
    // The header alone is the whole font here. Going on would call malloc with 0, which may return
    // null and look like a lack of memory.
    if (!numTables)
        return finish(WebFontOk);

    index = static_cast<WoffTableIndex*>(std::malloc(sizeof(WoffTableIndex) * numTables));
    if (!index)
        return finish(WebFontOutOfMemory);
    for (quint32 i = 0; i < numTables; ++i)
        index[i] = {read32(in + headerSize + i * directoryEntrySize + 4), i};
    // Table data is written in the order of its offsets in the input, while directory entries keep
    // their places. With two tables at offsets 200 and 100, the second one's data comes first, at
    // 12 + 32 = 44, but its entry stays second.
    std::qsort(index, numTables, sizeof(WoffTableIndex), compareTableOffsets);

    const quint32 directoryEnd = sfntHeaderSize + sfntEntrySize * numTables;
    quint32 position = directoryEnd;
    quint32 sum = 0;
    uchar* head = nullptr;
    quint32 headLength = 0;
    for (quint32 i = 0; i < numTables; ++i) {
        const uchar* e = in + headerSize + index[i].position * directoryEntrySize;
        const quint32 tag = read32(e);
        const quint32 offset = read32(e + 4);
        const quint32 compLength = read32(e + 8);
        const quint32 origLength = read32(e + 12);
        const quint32 origChecksum = read32(e + 16);
        uchar* entry = o + sfntHeaderSize + index[i].position * sfntEntrySize;
        write32(entry, tag);
        write32(entry + 4, origChecksum);
        write32(entry + 8, position);
        write32(entry + 12, origLength);
        // Equal lengths mean the table is stored uncompressed. A compressed one must inflate to
        // exactly origLength, which is also the limit given to zlib.
        if (compLength < origLength) {
            uLongf inflated = origLength;
            if (uncompress(o + position, &inflated, in + offset, compLength) != Z_OK || inflated != origLength)
                return finish(WebFontDecompressionFailed);
        } else {
            std::memcpy(o + position, in + offset, origLength);
        }
        if (tag == tagValue("head") || tag == tagValue("bhed")) {
            head = o + position;
            headLength = origLength;
        }
        // Zeros fill the table up to a multiple of four, so the next one starts aligned.
        quint32 end = position + origLength;
        while (end < totalSfntSize && end % 4)
            o[end++] = 0;
        // Adds the checksum stated in the font, not one computed from the data; sums wrap at 32
        // bits.
        sum += origChecksum;
        position = end;
    }

    if (head) {
        // Guards the reads and writes at offset 8 of the table.
        if (headLength < 54)
            return finish(WebFontMalformed);
        const quint32 saved = read32(head + 8);
        write32(head + 8, 0);
        // The new directory is part of the font's checksum, so its words are added once all its
        // entries are written.
        for (quint32 at = 0; at < directoryEnd; at += 4)
            sum += read32(o + at);
        write32(head + 8, checksumMagic - sum);
        // The field has been rewritten for this output in either case; a different old value only
        // adds a warning.
        if (saved + sum != checksumMagic)
            warnings |= WebFontChecksumMismatch;
    }
    finish(WebFontOk);
}

} // namespace orvel
