#ifndef ORVEL_LOADER_CACHED_CSS_STYLE_SHEET_H
#define ORVEL_LOADER_CACHED_CSS_STYLE_SHEET_H

#include "loader/cached_object.h"

class QTextCodec;

namespace DOM {
class PageOrigin;
}

namespace orvel {

class DocLoader;

// A style sheet: the whole body, decoded once, handed to every client with setStyleSheet (or
// error when the load failed).
class CachedCSSStyleSheet : public CachedObject {
public:
    static constexpr Type staticType = CSSStyleSheet;

    CachedCSSStyleSheet(DocLoader* docLoader, const DOM::DOMString& url, int cachePolicy, const char* accept);
    // A persistent sheet from text supplied by the component; never fetched.
    CachedCSSStyleSheet(const DOM::DOMString& url, const QString& text);

    void dataReceived(QBuffer& buffer, bool atEnd) override;
    void loadFailed(int code, const char* text) override;
    void addClient(CachedObjectClient* client) override;
    void setCharset(const QString& charset) override;

    const DOM::DOMString& sheet() const { return m_sheet; }
    QString charset() const { return m_charset; }
    void setCharsetHint(const QString& hint) { m_charsetHint = hint; }
    QString charsetHint() const { return m_charsetHint; }
    int errorCode() const { return m_errorCode; }
    QString errorText() const { return m_errorText; }

private:
    void checkNotify();

    DOM::DOMString m_sheet;
    QString m_charset;
    QString m_charsetHint;
    int m_errorCode = 0;
    QString m_errorText;
};

// The codec for fetched text: a byte-order mark first, then the named charset, ISO 8859-1 when
// none is named.
QTextCodec* codecForCachedText(const QByteArray& data, const QString& charset);
// The codec for a charset name, with ISO 8859-8 read in logical order.
QTextCodec* codecForCharsetName(const QString& charset);
// The text of data; a leading byte-order mark does not survive.
QString decodeCachedText(QTextCodec* codec, const QByteArray& data);

// Whether a loaded sheet of this MIME type is used as CSS.
bool isCSSMimeType(const DOM::DOMString& type);
// Whether a sheet's text may be parsed as CSS. A response served as CSS always may; quirks mode
// forgives a wrong type only for data that finally came from the page's own origin, since
// parsing another origin's HTML or JSON would hand its content to the page through the rules.
bool mayParseAsStyleSheet(
    const DOM::DOMString& mimeType, bool quirks, const DOM::PageOrigin* pageOrigin, const QUrl& finalUrl);

} // namespace orvel

#endif
