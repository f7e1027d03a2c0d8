/*
 * Fetches a font and turns the finished body into data that clients can install. The constructor
 * starts the transfer itself, and dataReceived acts only on the final delivery: it undoes a
 * transfer compression, converts WOFF to sfnt, then records failure and size and notifies the
 * clients. Both steps leave their result in m_data, which ends up empty when either refuses the
 * body.
 */
#include "loader/cached_font.h"

#include "loader/cache.h"
#include "loader/loader.h"
#include "loader/web_font.h"
#include "platform/zcompression/zcompression_device.h"
#include "settings/orvel_logging.h"

#include <QBuffer>

namespace orvel {

CachedFont::CachedFont(DocLoader* docLoader, const DOM::DOMString& url, int cachePolicy)
    : CachedObject(url, Font, cachePolicy, 0)
{
    setAccept(QStringLiteral("*/*"));
    Cache::loader()->load(docLoader, this, false, -4);
    setLoading(true);
}

QByteArray CachedFont::sfntFromWebFont(const QByteArray& body, bool& ok)
{
    const quint32 length = quint32(body.size());
    quint32 status = 0;
    const quint32 size = woffOutputSize(body.constData(), length, &status);
    if (!size) {
        // Not WOFF: plain font data, unless it claimed to be WOFF and is broken.
        ok = !body.isEmpty() && !body.startsWith("wOFF");
        return ok ? body : QByteArray();
    }
    ok = false;
    // A 1000-byte body may announce at most 64000 bytes, and no body more than the fixed cap. The
    // 64-bit product cannot wrap for a long body.
    if (size > maxSfntSize || quint64(size) > quint64(length) * maxSfntExpansion) {
        qCWarning(orvelLoggingCategory) << "web font refused: it would unpack to" << size << "bytes from" << length;
        return QByteArray();
    }
    QByteArray sfnt(int(size), Qt::Uninitialized);
    if (sfnt.size() != int(size))
        return QByteArray(); // out of memory
    quint32 written = 0;
    status = 0;
    woffToSfnt(body.constData(), length, sfnt.data(), size, &written, &status);
    if (webFontFailed(status))
        return QByteArray();
    // The size asked for above is only an announcement; the bytes really written decide the
    // length.
    sfnt.truncate(int(written));
    ok = true;
    return sfnt;
}

bool CachedFont::unpackCompressed(QBuffer& buffer)
{
    ZCompressionDevice device(&buffer, false, ZCompressionDevice::compressionTypeForMimeType(mimetype()));
    if (!device.open(QIODevice::ReadOnly))
        return true; // not a compressed type: the body is the font
    // A few kilobytes of gzip can unpack to gigabytes: the unpacked font gets the same cap as a WOFF one.
    QByteArray unpacked;
    // Reading stops with the first chunk past the cap, so at most about 64 KB too much is held.
    while (unpacked.size() <= int(maxSfntSize)) {
        const QByteArray chunk = device.read(64 * 1024);
        if (chunk.isEmpty())
            break;
        unpacked += chunk;
    }
    if (unpacked.size() > int(maxSfntSize)) {
        qCWarning(orvelLoggingCategory) << "web font refused: it unpacks to more than" << maxSfntSize << "bytes";
        return false;
    }
    m_data = unpacked;
    return true;
}

void CachedFont::dataReceived(QBuffer& buffer, bool atEnd)
{
    if (!atEnd)
        return;
    buffer.close();
    // Set before unpacking, since unpackCompressed leaves m_data alone when the type names no
    // compression.
    m_data = buffer.buffer();
    bool ok = unpackCompressed(buffer);
    if (ok)
        m_data = sfntFromWebFont(m_data, ok);
    else
        m_data.clear();
    // Flags and size are final before the loop, because a client may test hasFailed() and take the
    // font from inside its notification.
    setFailed(!ok);
    setSize(m_data.size());
    setLoading(false);
    forEachClient([this](CachedObjectClient* c) { c->notifyFinished(this); });
}

void CachedFont::loadFailed(int, const char*)
{
    setLoading(false);
    setFailed(true);
    forEachClient([this](CachedObjectClient* c) { c->notifyFinished(this); });
}

void CachedFont::addClient(CachedObjectClient* client)
{
    CachedObject::addClient(client);
    if (!isLoading())
        client->notifyFinished(this);
}

} // namespace orvel
