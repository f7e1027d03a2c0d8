#ifndef ORVEL_PLATFORM_RULO_RULO_GLOBAL_H
#define ORVEL_PLATFORM_RULO_RULO_GLOBAL_H

#include <QByteArray>
#include <QDateTime>
#include <QFlags>
#include <QString>

class QUrl;

namespace Rulo {

// How a transfer may use the HTTP cache; sent to a job as the "cache" metadata in the text form
// of getCacheControlString.
enum CacheControl {
    CC_CacheOnly = 0, // "cacheonly": only the cache; an uncached URL fails
    CC_Cache = 1, // "cache": any cached copy, fresh or not
    CC_Verify = 2, // "verify": a fresh cached copy, else ask the server (conditional request)
    CC_Refresh = 3, // "refresh": always ask the server whether the cached copy is still good
    CC_Reload = 4 // "reload": always fetch anew
};

QString getCacheControlString(CacheControl cacheControl);
// Unknown texts give CC_Verify.
CacheControl parseCacheControl(const QString& text);

enum LoadType { Reload = 0, NoReload = 1 };

enum JobFlag { DefaultFlags = 0, HideProgressInfo = 1, Resume = 2, Overwrite = 4 };
Q_DECLARE_FLAGS(JobFlags, JobFlag)

// Job error codes (ZJob::error); 0 is success and 1 a killed job.
enum Error {
    ERR_CANNOT_OPEN_FOR_READING = 101,
    ERR_CANNOT_OPEN_FOR_WRITING = 102,
    ERR_INTERNAL = 104,
    ERR_MALFORMED_URL = 105,
    ERR_UNSUPPORTED_PROTOCOL = 106,
    ERR_UNSUPPORTED_ACTION = 108,
    ERR_IS_DIRECTORY = 109,
    ERR_IS_FILE = 110,
    ERR_DOES_NOT_EXIST = 111,
    ERR_FILE_ALREADY_EXIST = 112,
    ERR_UNKNOWN_HOST = 114,
    ERR_ACCESS_DENIED = 115,
    ERR_CANNOT_CONNECT = 123,
    ERR_CONNECTION_BROKEN = 124,
    ERR_CANNOT_READ = 128,
    ERR_CANNOT_WRITE = 129,
    ERR_INTERNAL_SERVER = 148,
    ERR_SERVER_TIMEOUT = 149,
    ERR_UNKNOWN = 151,
    ERR_NO_CONTENT = 160,
    ERR_DOES_NOT_EXIST_IN_CACHE = 170,
    ERR_TOO_MANY_REDIRECTS = 171,
    ERR_SSL_FAILED = 172
};

// One-line message for a job error code and its text (usually the URL, host or path concerned).
QString buildErrorString(int errorCode, const QString& errorText);

// Long description of an error, as a QDataStream of: error name (QString), technical reason
// (QString, null when none), description (QString), causes (QStringList), solutions (QStringList).
QByteArray rawErrorDetail(int errorCode, const QString& errorText, const QUrl* requestUrl = nullptr);

// A byte count for people: "512 B", "1.5 KiB", "3.0 MiB" ...
QString convertSize(quint64 size);

// An HTTP or cookie date in any of the forms servers send (RFC 1123, RFC 850, asctime and the
// lenient cookie-date grammar); an invalid QDateTime when the text holds none. Always UTC.
QDateTime parseHttpDate(const QByteArray& text);
// RFC 1123 form, "Sun, 06 Nov 1994 08:49:37 GMT".
QByteArray formatHttpDate(const QDateTime& date);

} // namespace Rulo

Q_DECLARE_OPERATORS_FOR_FLAGS(Rulo::JobFlags)

#endif
