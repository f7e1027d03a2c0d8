/*
 * Loads a style sheet, decodes it once all bytes are in and hands the text to its clients. The
 * charset is settled in dataReceived, from the sheet's own rule, a name set earlier, a byte order
 * mark or a hint, in that order, with Latin-1 last. Clients present during the load hear through
 * checkNotify or loadFailed, later ones straight from addClient. The free functions choose codecs
 * and decide whether a response may be parsed as CSS.
 */
#include "loader/cached_css_style_sheet.h"

#include "core/page_origin.h"
#include "loader/cache.h"
#include "loader/loader.h"
#include "platform/zcodecs/zcharsets.h"
#include "settings/orvel_logging.h"

#include <QBuffer>
#include <QTextCodec>
#include <QUrl>

namespace orvel {

namespace {
constexpr int mibLatin1 = 4;
constexpr int mibUtf8 = 106;
constexpr int mibUtf16 = 1000;
constexpr int mibHebrewVisual = 11;
} // namespace

QTextCodec* codecForCharsetName(const QString& charset)
{
    QTextCodec* codec = ZCharsets::codecForName(charset);
    // Hebrew pages name the visual charset but are written in logical order.
    if (codec && codec->mibEnum() == mibHebrewVisual) {
        if (QTextCodec* logical = QTextCodec::codecForName("iso8859-8-i"))
            codec = logical;
    }
    // An unknown charset name falls back to Latin-1.
    return codec ? codec : QTextCodec::codecForMib(mibLatin1);
}

// A byte order mark wins over the charset passed in. The size tests come before the bytes are
// read, so empty or one-byte data goes on to the charset.
QTextCodec* codecForCachedText(const QByteArray& data, const QString& charset)
{
    const uchar* p = reinterpret_cast<const uchar*>(data.constData());
    if (data.size() >= 3 && p[0] == 0xEF) {
        if (p[1] == 0xBB && p[2] == 0xBF)
            return QTextCodec::codecForMib(mibUtf8);
    } else if (data.size() >= 2 && ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0xFF && p[1] == 0xFE))) {
        return QTextCodec::codecForMib(mibUtf16);
    }
    if (charset.isEmpty())
        return QTextCodec::codecForMib(mibLatin1);
    return codecForCharsetName(charset);
}

QString decodeCachedText(QTextCodec* codec, const QByteArray& data)
{
    QString text = codec->toUnicode(data.constData(), data.size());
    // A mark left in the text would become part of the sheet's first token.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool isCSSMimeType(const DOM::DOMString& type)
{
    const QString t = type.string();
    return t.isEmpty() || t == QLatin1String("text/css") || t == QLatin1String("application/x-unknown-content-type");
}

// A CSS type passes from any origin. Another type needs quirks mode and a known page origin, and
// then either a local file on a local page or an origin allowed to read the URL.
bool mayParseAsStyleSheet(
    const DOM::DOMString& mimeType, bool quirks, const DOM::PageOrigin* pageOrigin, const QUrl& finalUrl)
{
    if (isCSSMimeType(mimeType))
        return true;
    if (!quirks || !pageOrigin)
        return false;
    // A local page kept reading local sheets of any type in quirks mode; only the network's
    // origins are held apart here.
    if (pageOrigin->scheme() == QLatin1String("file") && finalUrl.isLocalFile())
        return true;
    return pageOrigin->mayReadResource(finalUrl);
}

CachedCSSStyleSheet::CachedCSSStyleSheet(
    DocLoader* docLoader, const DOM::DOMString& url, int cachePolicy, const char* accept)
    : CachedObject(url, CSSStyleSheet, cachePolicy, 0)
{
    QString text = QString::fromLatin1(accept);
    if (!text.isEmpty())
        text += QLatin1Char(',');
    text += QLatin1String("*/*;q=0.1");
    setAccept(text);
    setFailed(false);
    setBlocked(false);
    Cache::loader()->load(docLoader, this, false, -8);
    setLoading(true);
}

// For text already at hand: no load is started, and clients get the sheet as soon as they are
// added.
CachedCSSStyleSheet::CachedCSSStyleSheet(const DOM::DOMString& url, const QString& text)
    : CachedObject(url, CSSStyleSheet, 2, text.length())
    , m_sheet(text)
{
    setStatus(Persistent);
    setLoading(false);
}

void CachedCSSStyleSheet::dataReceived(QBuffer& buffer, bool atEnd)
{
    // Partial data is ignored, since the charset rule and multi-byte characters need the whole
    // buffer.
    if (!atEnd)
        return;
    buffer.close();
    const QByteArray data = buffer.buffer();
    setSize(data.size());

    static const char charsetRule[] = "@charset \"";
    constexpr int ruleLength = sizeof(charsetRule) - 1;
    if (data.size() > 12 && data.startsWith(charsetRule)) {
        const int end = data.indexOf('"', ruleLength);
        // In @charset "utf-8"; the name starts at 10 and the closing quote is at 15, giving five
        // characters. Without a closing quote indexOf returns -1 and m_charset keeps its value.
        if (end > 0)
            m_charset = QString::fromLatin1(data.constData() + ruleLength, end - ruleLength);
    }

    QTextCodec* codec;
    if (!m_charset.isEmpty()) {
        codec = codecForCharsetName(m_charset);
    } else {
        codec = codecForCachedText(data, m_charsetHint);
        // Stored so that clients are told the charset that was really used.
        m_charset = QString::fromLatin1(codec->name());
    }
    m_sheet = DOM::DOMString(decodeCachedText(codec, data));
    // Must precede checkNotify, which returns early while the object is loading.
    setLoading(false);
    checkNotify();
}

void CachedCSSStyleSheet::checkNotify()
{
    if (isLoading() || hasFailed())
        return;
    qCDebug(orvelLoggingCategory) << "finishedLoading" << Loader::urlForLog(url().string());
    const DOM::DOMString charset(m_charset);
    const DOM::DOMString mimetype(this->mimetype());
    forEachClient([&](CachedObjectClient* c) { c->setStyleSheet(url(), m_sheet, charset, mimetype); });
}

void CachedCSSStyleSheet::addClient(CachedObjectClient* client)
{
    CachedObject::addClient(client);
    if (isLoading())
        return;
    if (hasFailed())
        client->error(m_errorCode, m_errorText);
    else
        client->setStyleSheet(url(), m_sheet, DOM::DOMString(m_charset), DOM::DOMString(mimetype()));
}

void CachedCSSStyleSheet::loadFailed(int code, const char* text)
{
    setFailed(true);
    // Kept for clients added after the failure, to whom addClient repeats the same error.
    m_errorCode = code;
    m_errorText = QString::fromUtf8(text);
    setLoading(false);
    forEachClient([&](CachedObjectClient* c) { c->error(m_errorCode, m_errorText); });
}

// Affects only a decode still to come; text already in m_sheet is not decoded again.
void CachedCSSStyleSheet::setCharset(const QString& charset)
{
    m_charset = charset;
}

} // namespace orvel
