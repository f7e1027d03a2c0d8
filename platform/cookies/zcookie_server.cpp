/*
 * Keeps one set of cookies for page scripts and HTTP requests: both ways of adding end in
 * setCookie, both ways of reading in matching. The Source passed along separates them, since a
 * script neither sees nor replaces an HttpOnly cookie. Expired cookies are dropped at the next
 * lookup for an http or https URL. A change that affects the saved file goes through changed,
 * which starts a timer that ends in save. Cookies without an expiry date live in memory only.
 */
#include "platform/cookies/zcookie_server.h"

#include "platform/rulo/rulo_global.h"
#include "settings/orvel_logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

ZCookieServer* s_instance = nullptr;
const int saveDelayMs = 500;
// First line of the saved file. load ignores a file that starts with anything else, so changing
// this text drops the cookies users have stored.
const char fileHeader[] = "# orvel cookies 1";

// Runs as a Qt post routine when the application object goes away. The destructor writes a pending
// save, and the reset pointer keeps a later instance() from returning the deleted store.
void destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

bool isWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool isSecureScheme(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

QString canonicalHost(const QUrl& url)
{
    // The encoded form spells an international name in ASCII, so hosts can be compared as plain
    // text.
    return url.host(QUrl::FullyEncoded).toLower();
}

bool isIpAddress(const QString& host)
{
    return !QHostAddress(host).isNull();
}

// A domain such as "com" or "co.uk", under which anyone can register names: a cookie for it
// would reach every site below it.
bool isPublicSuffix(const QString& domain)
{
    // topLevelDomain returns the suffix with a leading dot. For "co.uk" it gives ".co.uk", equal
    // to the dot plus the domain, so the domain is a suffix. For "example.co.uk" it also gives
    // ".co.uk", which differs from ".example.co.uk".
    QUrl probe;
    probe.setScheme(QStringLiteral("http"));
    probe.setHost(domain);
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QString suffix = probe.topLevelDomain(QUrl::FullyEncoded);
    QT_WARNING_POP
    return suffix.compare(QLatin1Char('.') + domain, Qt::CaseInsensitive) == 0;
}

bool domainMatches(const QString& host, const QString& domain)
{
    if (host == domain)
        return true;
    return !isIpAddress(host) && host.endsWith(domain) && host.at(host.size() - domain.size() - 1) == QLatin1Char('.');
}

QString requestPath(const QUrl& url)
{
    const QString path = url.path(QUrl::FullyEncoded);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

bool pathMatches(const QString& requestPath, const QString& cookiePath)
{
    if (requestPath == cookiePath)
        return true;
    if (!requestPath.startsWith(cookiePath))
        return false;
    // The path must match up to a whole segment: "/docs" covers "/docs/a" but not "/docsearch".
    // The index is in range because a path that starts with cookiePath without being equal to it
    // is longer.
    return cookiePath.endsWith(QLatin1Char('/')) || requestPath.at(cookiePath.size()) == QLatin1Char('/');
}

QString defaultPath(const QUrl& url)
{
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.startsWith(QLatin1Char('/')))
        return QStringLiteral("/");
    // The directory of the URL, without its final slash: "/docs/page.html" gives "/docs", while
    // "/page" has its only slash at 0 and gives "/".
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

bool hasLineBreak(const QByteArray& text)
{
    return text.contains('\r') || text.contains('\n');
}

} // namespace

ZCookieServer* ZCookieServer::instance()
{
    if (!s_instance) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // Without a data folder the path stays empty, and the store then works in memory only.
        s_instance = new ZCookieServer(dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("cookies")));
        s_instance->load();
        qAddPostRoutine(destroyInstance);
    }
    return s_instance;
}

ZCookieServer::ZCookieServer(const QString& storagePath, QObject* parent)
    : QObject(parent)
    , m_storagePath(storagePath)
{
    m_saveTimer.setSingleShot(true);
    connect(&m_saveTimer, &QTimer::timeout, this, &ZCookieServer::save);
}

ZCookieServer::~ZCookieServer()
{
    // An active timer means that a change has not reached the file yet.
    if (m_saveTimer.isActive())
        save();
}

QString ZCookieServer::findDOMCookies(const QString& url, qlonglong)
{
    QByteArray text;
    for (const Cookie* cookie : matching(QUrl(url), Source::Script)) {
        if (!text.isEmpty())
            text += "; ";
        text += cookie->name + '=' + cookie->value;
    }
    return QString::fromLatin1(text);
}

void ZCookieServer::addCookies(const QString& url, const QByteArray& cookieHeader, qlonglong)
{
    QByteArray line = cookieHeader;
    if (line.endsWith('\n'))
        line.chop(1);
    if (hasLineBreak(line)) {
        qCWarning(orvelLoggingCategory) << "Refused a cookie line with a line break from a document";
        return;
    }
    // The header name may be in any letter case; a line with another name is ignored. "Set-Cookie:
    // a=b" leaves "a=b" once the 11 bytes of the prefix are cut and the rest is trimmed.
    static const QByteArray prefix("set-cookie:");
    if (!line.toLower().startsWith(prefix))
        return;
    setCookie(QUrl(url), line.mid(prefix.size()).trimmed(), Source::Script);
}

QByteArray ZCookieServer::findCookiesForHttp(const QUrl& url)
{
    QByteArray text;
    for (const Cookie* cookie : matching(url, Source::Http)) {
        if (!text.isEmpty())
            text += "; ";
        text += cookie->name + '=' + cookie->value;
    }
    return text;
}

void ZCookieServer::addHttpCookies(const QUrl& url, const QList<QByteArray>& setCookieValues)
{
    for (const QByteArray& value : setCookieValues) {
        // A value with a line break is skipped on its own; the rest of the list is still stored.
        if (!hasLineBreak(value))
            setCookie(url, value.trimmed(), Source::Http);
    }
}

// Returns pointers into m_cookies, valid only until the list changes, so callers must use them at
// once. For the same reason expired cookies are removed before the first pointer is taken.
QList<ZCookieServer::Cookie*> ZCookieServer::matching(const QUrl& url, Source source)
{
    QList<Cookie*> found;
    if (!isWebScheme(url))
        return found;
    removeExpired();
    const QString host = canonicalHost(url);
    const QString path = requestPath(url);
    const bool secure = isSecureScheme(url);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (Cookie& cookie : m_cookies) {
        // A host-only cookie goes back to its exact host; one set with a Domain attribute also
        // goes to the hosts below that domain.
        if (cookie.hostOnly ? host != cookie.domain : !domainMatches(host, cookie.domain))
            continue;
        if (!pathMatches(path, cookie.path) || (cookie.secure && !secure))
            continue;
        if (cookie.httpOnly && source == Source::Script)
            continue;
        // enforceLimits reads this to choose what to drop. No save is scheduled, because access
        // times are not written to the file.
        cookie.lastAccess = now;
        found.append(&cookie);
    }
    // Longer paths first, then the older cookie.
    std::stable_sort(found.begin(), found.end(), [](const Cookie* a, const Cookie* b) {
        if (a->path.size() != b->path.size())
            return a->path.size() > b->path.size();
        return a->creation < b->creation;
    });
    return found;
}

// Parses one Set-Cookie value, then adds, replaces or deletes a cookie. Returns true when the
// store changed, false when the cookie was refused or was already expired with nothing to delete.
// The list is not touched until all checks have passed.
bool ZCookieServer::setCookie(const QUrl& url, const QByteArray& line, Source source)
{
    if (!isWebScheme(url) || url.host().isEmpty())
        return false;
    const QString host = canonicalHost(url);
    const QList<QByteArray> parts = line.split(';');
    const QByteArray pair = parts.first();
    // Only the first equals sign separates, so "a=b=c" is the cookie "a" with the value "b=c".
    const int eq = pair.indexOf('=');
    if (eq < 0)
        return false;
    Cookie cookie;
    cookie.name = pair.left(eq).trimmed();
    cookie.value = pair.mid(eq + 1).trimmed();
    if (cookie.name.isEmpty() || cookie.name.size() + cookie.value.size() > maxCookieSize)
        return false;

    const QDateTime now = QDateTime::currentDateTimeUtc();
    QDateTime expires;
    bool haveMaxAge = false;
    QString domainAttribute;
    QString pathAttribute;
    for (int i = 1; i < parts.size(); ++i) {
        const QByteArray attribute = parts.at(i);
        const int aeq = attribute.indexOf('=');
        const QByteArray name = (aeq < 0 ? attribute : attribute.left(aeq)).trimmed().toLower();
        const QByteArray value = aeq < 0 ? QByteArray() : attribute.mid(aeq + 1).trimmed();
        if (name == "expires") {
            const QDateTime when = Rulo::parseHttpDate(value);
            // Max-Age wins over Expires in either order: a Max-Age seen earlier blocks this
            // assignment, and one seen later overwrites it.
            if (when.isValid() && !haveMaxAge)
                expires = when;
        } else if (name == "max-age") {
            bool ok = false;
            const qint64 seconds = value.toLongLong(&ok);
            // The first character must be a minus or a digit, because toLongLong would also accept
            // a leading plus.
            if (ok && !value.isEmpty() && (value.at(0) == '-' || (value.at(0) >= '0' && value.at(0) <= '9'))) {
                haveMaxAge = true;
                // Zero or a negative age becomes the start of 1970, which is in the past and so
                // deletes a stored cookie.
                expires = seconds <= 0 ? QDateTime::fromSecsSinceEpoch(0, Qt::UTC) : now.addSecs(seconds);
            }
        } else if (name == "domain") {
            QString d = QString::fromLatin1(value).toLower();
            if (d.startsWith(QLatin1Char('.')))
                d.remove(0, 1);
            if (!d.isEmpty())
                domainAttribute = d;
        } else if (name == "path") {
            // A path that does not start with a slash is ignored, which leaves an earlier valid
            // one or the default in force.
            if (value.startsWith('/'))
                pathAttribute = QString::fromLatin1(value);
        } else if (name == "secure") {
            cookie.secure = true;
        } else if (name == "httponly") {
            cookie.httpOnly = true;
        }
    }

    if (!domainAttribute.isEmpty()) {
        if (isPublicSuffix(domainAttribute)) {
            if (domainAttribute != host)
                return false;
            domainAttribute.clear(); // a public suffix that is the host itself: a host-only cookie
        } else if (!domainMatches(host, domainAttribute)) {
            return false;
        }
    }
    if (domainAttribute.isEmpty()) {
        cookie.hostOnly = true;
        cookie.domain = host;
    } else {
        cookie.hostOnly = false;
        cookie.domain = domainAttribute;
    }
    cookie.path = pathAttribute.isEmpty() ? defaultPath(url) : pathAttribute;
    cookie.expiry = expires;

    if (cookie.httpOnly && source == Source::Script)
        return false;
    if (cookie.secure && !isSecureScheme(url))
        return false;

    // Name, domain, path and the host-only flag together identify a cookie. The same name set for
    // a host alone and for its domain makes two cookies.
    auto existing = std::find_if(m_cookies.begin(), m_cookies.end(), [&](const Cookie& c) {
        return c.name == cookie.name && c.domain == cookie.domain && c.path == cookie.path
            && c.hostOnly == cookie.hostOnly;
    });
    if (existing != m_cookies.end()) {
        if (existing->httpOnly && source == Source::Script)
            return false;
        // A plain http response or page cannot replace or delete a cookie that was stored as
        // Secure.
        if (existing->secure && !isSecureScheme(url))
            return false;
    }
    const bool expired = cookie.expiry.isValid() && cookie.expiry <= now;
    if (existing != m_cookies.end()) {
        // Read before the entry is erased or overwritten. A persistent cookie that turns into a
        // session cookie must still cause a save, or the file would bring it back.
        const bool wasPersistent = existing->expiry.isValid();
        if (expired) {
            m_cookies.erase(existing);
            changed(wasPersistent);
            return true;
        }
        // Keeping the creation time keeps the cookie's place among those of equal path length.
        cookie.creation = existing->creation;
        cookie.lastAccess = QDateTime::currentMSecsSinceEpoch();
        *existing = cookie;
        changed(wasPersistent || cookie.expiry.isValid());
        return true;
    }
    if (expired)
        return false;
    // Creation times strictly increase, even within one millisecond or after the clock is set
    // back: a second cookie added at 1000 gets 1001. This keeps the order in matching definite.
    m_lastCreation = qMax(QDateTime::currentMSecsSinceEpoch(), m_lastCreation + 1);
    cookie.creation = m_lastCreation;
    cookie.lastAccess = m_lastCreation;
    m_cookies.append(cookie);
    enforceLimits(cookie.domain);
    changed(cookie.expiry.isValid());
    return true;
}

void ZCookieServer::removeExpired()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto end = std::remove_if(
        m_cookies.begin(), m_cookies.end(), [&](const Cookie& c) { return c.expiry.isValid() && c.expiry <= now; });
    if (end != m_cookies.end()) {
        m_cookies.erase(end, m_cookies.end());
        // Only cookies with an expiry date can be removed here, so the file is affected.
        changed(true);
    }
}

void ZCookieServer::enforceLimits(const QString& domain)
{
    // Over a limit, the cookie used least recently goes first.
    auto evictOldest = [this](auto predicate) {
        auto oldest = m_cookies.end();
        for (auto it = m_cookies.begin(); it != m_cookies.end(); ++it) {
            if (predicate(*it) && (oldest == m_cookies.end() || it->lastAccess < oldest->lastAccess))
                oldest = it;
        }
        if (oldest != m_cookies.end())
            m_cookies.erase(oldest);
    };
    // Counts again after each eviction until the domain is within its limit; with 51 cookies one
    // pass removes one. The overall limit comes second, so a crowded domain gives up its own
    // cookies first.
    for (;;) {
        const int inDomain = int(
            std::count_if(m_cookies.begin(), m_cookies.end(), [&](const Cookie& c) { return c.domain == domain; }));
        if (inDomain <= maxCookiesPerDomain)
            break;
        evictOldest([&](const Cookie& c) { return c.domain == domain; });
    }
    while (m_cookies.size() > maxCookies)
        evictOldest([](const Cookie&) { return true; });
}

void ZCookieServer::changed(bool persistent)
{
    // Starting a running timer restarts it, so a burst of changes ends in one write, 500 ms after
    // the last.
    if (persistent && !m_storagePath.isEmpty())
        m_saveTimer.start(saveDelayMs);
}

void ZCookieServer::clear()
{
    const bool hadAny = !m_cookies.isEmpty();
    m_cookies.clear();
    changed(hadAny);
}

bool ZCookieServer::save()
{
    m_saveTimer.stop();
    if (m_storagePath.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(m_storagePath).absolutePath());
    // QSaveFile writes to a temporary file and replaces the real one only in commit(). Each early
    // return below therefore leaves the previous file as it was.
    QSaveFile file(m_storagePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Cookies are credentials: only the user may read them.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray out(fileHeader);
    out += '\n';
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Cookie& c : qAsConst(m_cookies)) {
        if (!c.expiry.isValid() || c.expiry <= now)
            continue; // session cookies end with the session
        QList<QByteArray> fields;
        // load reads these nine fields by position, so order and number must stay in step.
        // Percent-encoding escapes tabs and line feeds inside path, name and value, which keeps
        // the separators unambiguous.
        fields << c.domain.toLatin1() << QByteArray::number(c.hostOnly) << c.path.toLatin1().toPercentEncoding("/")
               << QByteArray::number(c.secure) << QByteArray::number(c.httpOnly)
               << QByteArray::number(c.expiry.toSecsSinceEpoch()) << QByteArray::number(c.creation)
               << c.name.toPercentEncoding() << c.value.toPercentEncoding();
        out += fields.join('\t') + '\n';
    }
    if (file.write(out) != out.size())
        return false;
    return file.commit();
}

// Appends to the cookies already held without looking for duplicates. A damaged or expired line is
// skipped and does not stop the rest.
bool ZCookieServer::load()
{
    if (m_storagePath.isEmpty())
        return false;
    QFile file(m_storagePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != fileHeader) {
        qCWarning(orvelLoggingCategory) << "Ignoring cookie file of unknown format:" << m_storagePath;
        return false;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines.at(i).split('\t');
        // This also passes over the empty piece after the final line feed.
        if (f.size() != 9)
            continue;
        Cookie c;
        c.domain = QString::fromLatin1(f.at(0)).toLower();
        c.hostOnly = f.at(1) == "1";
        c.path = QString::fromLatin1(QByteArray::fromPercentEncoding(f.at(2)));
        c.secure = f.at(3) == "1";
        c.httpOnly = f.at(4) == "1";
        bool ok = false;
        c.expiry = QDateTime::fromSecsSinceEpoch(f.at(5).toLongLong(&ok), Qt::UTC);
        c.creation = f.at(6).toLongLong();
        // The file holds no access time, so the creation time stands in until the cookie is next
        // used.
        c.lastAccess = c.creation;
        c.name = QByteArray::fromPercentEncoding(f.at(7));
        c.value = QByteArray::fromPercentEncoding(f.at(8));
        if (!ok || c.expiry <= now || c.domain.isEmpty() || c.name.isEmpty() || !c.path.startsWith(QLatin1Char('/')))
            continue;
        // Cookies added later must sort after the loaded ones, even if the clock now reads
        // earlier.
        m_lastCreation = qMax(m_lastCreation, c.creation);
        m_cookies.append(c);
    }
    return true;
}
