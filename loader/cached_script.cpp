/*
 * Decodes a script's body once, when the transfer ends, and reports success and failure through
 * the same notification. Partial deliveries are ignored, and a client that arrives after loading
 * is told at once by addClient.
 */
#include "loader/cached_script.h"

#include "loader/cache.h"
#include "loader/cached_css_style_sheet.h"
#include "loader/loader.h"

#include <QBuffer>

namespace orvel {

CachedScript::CachedScript(DocLoader* docLoader, const DOM::DOMString& url, int cachePolicy)
    : CachedObject(url, Script, cachePolicy, 0)
{
    setAccept(QStringLiteral("*/*"));
    Cache::loader()->load(docLoader, this, false, -6);
    setFailed(false);
    setLoading(true);
}

CachedScript::CachedScript(const DOM::DOMString& url, const QString& text)
    : CachedObject(url, Script, 2, text.length())
    , m_script(text)
{
    // Persistent status keeps this object out of the eviction lists even when it has no clients.
    setStatus(Persistent);
    setLoading(false);
    setFailed(false);
}

void CachedScript::dataReceived(QBuffer& buffer, bool atEnd)
{
    if (!atEnd)
        return;
    buffer.close();
    const QByteArray data = buffer.buffer();
    setSize(data.size());
    // A byte-order mark wins over the charset of the transfer or of the requester.
    m_script = DOM::DOMString(decodeCachedText(codecForCachedText(data, m_charset), data));
    setLoading(false);
    forEachClient([this](CachedObjectClient* c) { c->notifyFinished(this); });
}

void CachedScript::loadFailed(int, const char*)
{
    setLoading(false);
    setFailed(true);
    forEachClient([this](CachedObjectClient* c) { c->notifyFinished(this); });
}

void CachedScript::addClient(CachedObjectClient* client)
{
    CachedObject::addClient(client);
    if (!isLoading())
        client->notifyFinished(this);
}

void CachedScript::setCharset(const QString& charset)
{
    // Matters only if set before the last delivery; text already decoded is not decoded again.
    m_charset = charset;
}

} // namespace orvel
