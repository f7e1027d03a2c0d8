#include "loader/web_font.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace orvel {

namespace {

constexpr quint32 wOFFSignature = 0x774F4646; // "wOFF"
constexpr quint32 headerSize = 44;
constexpr quint32 directoryEntrySize = 20;
constexpr quint32 sfntHeaderSize = 12;
constexpr quint32 sfntRecordSize = 16;

quint32 read32(const uchar* p)
{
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
quint64 padded(quint64 n)
{
    return (n + 3) & ~quint64(3);
}

struct TableEntry {
    quint32 tag;
    quint32 offset;
    quint32 compLength;
    quint32 origLength;
    quint32 checksum;
};

// Checks the header and the directory; on success fills flavor, tables and the sfnt size.
quint32 check(const char* data, quint32 length, quint32& flavor, std::vector<TableEntry>& tables)
{
    if (!data || !length)
        return WebFontNoData;
    const uchar* p = reinterpret_cast<const uchar*>(data);
    if (length < 4 || read32(p) != wOFFSignature)
        return WebFontNotWoff;
    if (length < headerSize)
        return WebFontMalformed;
    flavor = read32(p + 4);
    const quint32 declaredLength = read32(p + 8);
    const quint16 numTables = read16(p + 12);
    const quint16 reserved = read16(p + 14);
    const quint32 totalSfntSize = read32(p + 16);
    if (declaredLength != length || !numTables || reserved)
        return WebFontMalformed;
    const quint64 directoryEnd = headerSize + quint64(numTables) * directoryEntrySize;
    if (directoryEnd > length)
        return WebFontMalformed;

    quint64 sfntSize = sfntHeaderSize + quint64(numTables) * sfntRecordSize;
    tables.clear();
    tables.reserve(numTables);
    for (quint32 i = 0; i < numTables; ++i) {
        const uchar* e = p + headerSize + i * directoryEntrySize;
        TableEntry t {read32(e), read32(e + 4), read32(e + 8), read32(e + 12), read32(e + 16)};
        if (t.offset < directoryEnd || quint64(t.offset) + t.compLength > length || t.compLength > t.origLength)
            return WebFontMalformed;
        sfntSize += padded(t.origLength);
        tables.push_back(t);
    }
    // The header's total must hold every table; it is what the reader allocates.
    if (sfntSize > totalSfntSize || totalSfntSize > 0xffffffffu)
        return WebFontMalformed;
    return WebFontOk;
}

} // namespace

quint32 webFontSfntSize(const char* data, quint32 length, quint32* status)
{
    if (status && webFontFailed(*status))
        return 0;
    quint32 flavor = 0;
    std::vector<TableEntry> tables;
    const quint32 result = check(data, length, flavor, tables);
    if (status)
        *status = (*status & ~0xffu) | result;
    if (result != WebFontOk)
        return 0;
    return read32(reinterpret_cast<const uchar*>(data) + 16);
}

void decodeWebFont(const char* data, quint32 length, char* out, quint32 outLength, quint32* written, quint32* status)
{
    quint32 local = 0;
    if (!status)
        status = &local;
    if (webFontFailed(*status))
        return;
    auto fail = [&](quint32 code) { *status = (*status & ~0xffu) | code; };

    quint32 flavor = 0;
    std::vector<TableEntry> tables;
    const quint32 result = check(data, length, flavor, tables);
    if (result != WebFontOk)
        return fail(result);

    const quint32 numTables = quint32(tables.size());
    quint64 needed = sfntHeaderSize + quint64(numTables) * sfntRecordSize;
    for (const TableEntry& t : tables)
        needed += padded(t.origLength);
    if (!out || needed > outLength)
        return fail(WebFontBufferTooSmall);

    uchar* o = reinterpret_cast<uchar*>(out);
    std::memset(o, 0, size_t(needed));
    quint16 entrySelector = 0;
    while ((2u << entrySelector) <= numTables)
        ++entrySelector;
    const quint16 searchRange = quint16((1u << entrySelector) * 16);
    write32(o, flavor);
    write16(o + 4, quint16(numTables));
    write16(o + 6, searchRange);
    write16(o + 8, entrySelector);
    write16(o + 10, quint16(numTables * 16 - searchRange));

    const uchar* in = reinterpret_cast<const uchar*>(data);
    quint32 offset = sfntHeaderSize + numTables * sfntRecordSize;
    for (quint32 i = 0; i < numTables; ++i) {
        const TableEntry& t = tables[i];
        uchar* record = o + sfntHeaderSize + i * sfntRecordSize;
        write32(record, t.tag);
        write32(record + 4, t.checksum);
        write32(record + 8, offset);
        write32(record + 12, t.origLength);
        if (t.compLength == t.origLength) {
            std::memcpy(o + offset, in + t.offset, t.origLength);
        } else {
            uLongf destLength = t.origLength;
            if (uncompress(o + offset, &destLength, in + t.offset, t.compLength) != Z_OK || destLength != t.origLength)
                return fail(WebFontMalformed);
        }
        offset += quint32(padded(t.origLength));
    }
    if (written)
        *written = offset;
    *status &= ~0xffu;
}

} // namespace orvel
