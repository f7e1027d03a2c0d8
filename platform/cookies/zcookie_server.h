#ifndef ORVEL_PLATFORM_COOKIES_ZCOOKIE_SERVER_H
#define ORVEL_PLATFORM_COOKIES_ZCOOKIE_SERVER_H

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

// The cookie store of the process, shared by documents (findDOMCookies, addCookies) and by the
// HTTP transport (findCookiesForHttp, addHttpCookies), so both see the same cookies.
// Persistent cookies are kept in a file, rewritten atomically shortly after each change.
class ZCookieServer : public QObject {
    Q_OBJECT
public:
    struct Cookie {
        QByteArray name;
        QByteArray value;
        QString domain; // lower case, no leading dot
        QString path;
        QDateTime expiry; // invalid for a session cookie
        qint64 creation = 0; // ms since 1970, orders cookies of equal path length
        qint64 lastAccess = 0;
        bool hostOnly = true;
        bool secure = false;
        bool httpOnly = false;
    };

    // Limits: a cookie's name and value together, cookies kept per domain, cookies in all.
    static const int maxCookieSize = 4096;
    static const int maxCookiesPerDomain = 50;
    static const int maxCookies = 3000;

    // The store of the process, kept in the user's data folder.
    static ZCookieServer* instance();

    // storagePath empty: nothing is kept on disk.
    explicit ZCookieServer(const QString& storagePath = QString(), QObject* parent = nullptr);
    ~ZCookieServer() override;

    // The "name=value; ..." text a document's script sees for its URL: never HttpOnly cookies,
    // and Secure ones only for https. The window id is accepted for the callers' sake only.
    QString findDOMCookies(const QString& url, qlonglong windowId);
    // Stores the cookie of one "Set-Cookie: ..." line (a final line feed is allowed) coming from
    // a document. Refused: more than one line, a CR or LF inside, HttpOnly cookies, and any
    // change to an existing HttpOnly cookie.
    void addCookies(const QString& url, const QByteArray& cookieHeader, qlonglong windowId);

    // The value of the Cookie request header for a URL; empty when no cookie applies.
    QByteArray findCookiesForHttp(const QUrl& url);
    // Set-Cookie header values (without the header name) of a response from the URL.
    void addHttpCookies(const QUrl& url, const QList<QByteArray>& setCookieValues);

    QList<Cookie> cookies() const { return m_cookies; }
    void clear();
    bool save();
    bool load();

private:
    enum class Source { Http, Script };
    bool setCookie(const QUrl& url, const QByteArray& line, Source source);
    QList<Cookie*> matching(const QUrl& url, Source source);
    void removeExpired();
    void enforceLimits(const QString& domain);
    void changed(bool persistent);

    QString m_storagePath;
    QList<Cookie> m_cookies;
    QTimer m_saveTimer;
    qint64 m_lastCreation = 0;
};

#endif
