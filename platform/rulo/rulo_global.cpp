/*
 * Holds the shared helpers of the transfer code: cache policy names, error texts, readable sizes
 * and HTTP dates. Both error functions look codes up in one constant table, and differ in how they
 * treat a code it lacks. Date parsing cuts the text into tokens and lets each fill the first field
 * it fits, so the order of the tests matters. Nothing here keeps changing state between calls.
 */
#include "platform/rulo/rulo_global.h"

#include <QDataStream>
#include <QIODevice>
#include <QLocale>
#include <QStringList>
#include <QUrl>

namespace Rulo {

// The inverse of parseCacheControl: each of the five texts parses back to the value it came from,
// so a new policy has to be added to both.
QString getCacheControlString(CacheControl cacheControl)
{
    switch (cacheControl) {
    case CC_CacheOnly:
        return QStringLiteral("cacheonly");
    case CC_Cache:
        return QStringLiteral("cache");
    case CC_Verify:
        return QStringLiteral("verify");
    case CC_Refresh:
        return QStringLiteral("refresh");
    case CC_Reload:
        return QStringLiteral("reload");
    }
    // Reached only by a value outside the enumeration. With no default label in the switch,
    // compilers can still warn about an enumerator that has no case.
    return QStringLiteral("verify");
}

CacheControl parseCacheControl(const QString& text)
{
    // Surrounding blanks and letter case don't count, so " Reload " gives CC_Reload.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("cacheonly"))
        return CC_CacheOnly;
    if (t == QLatin1String("cache"))
        return CC_Cache;
    if (t == QLatin1String("refresh"))
        return CC_Refresh;
    if (t == QLatin1String("reload"))
        return CC_Reload;
    // "verify" itself has no test above; it ends up here together with empty and unknown texts.
    return CC_Verify;
}

namespace {

struct ErrorInfo {
    int code;
    const char* name; // short name of the error
    const char* message; // one-line message, %1 = error text
    const char* description;
    const char* cause;
    const char* solution;
};

// Every value of the Error enumeration has an entry, plus 1 for a killed job, which has no
// enumerator. The ERR_UNKNOWN entry must stay, because rawErrorDetail uses it without a null
// check. Texts are read as Latin-1, so keep them within that character set.
const ErrorInfo errorTable[] = {
    {1, "Operation cancelled", "The operation was cancelled.", "The transfer was stopped before it completed.",
        "The request was cancelled by the program or the user.", "Retry the request."},
    {ERR_CANNOT_OPEN_FOR_READING, "Cannot open resource for reading", "Could not read %1.",
        "The contents of the requested resource could not be read.", "You may not have permission to read it.",
        "Check your access rights to the resource."},
    {ERR_CANNOT_OPEN_FOR_WRITING, "Cannot open resource for writing", "Could not write to %1.",
        "The requested file could not be opened for writing.", "You may not have permission to write to it.",
        "Check your access rights to the destination."},
    {ERR_INTERNAL, "Internal error", "Internal error: %1", "The transfer framework reported an internal error.",
        "This is probably a defect of the program.", "Retry the request."},
    {ERR_MALFORMED_URL, "Malformed URL", "Malformed URL %1.", "The address is not written correctly.",
        "The address has a syntax error.", "Check the address and try again."},
    {ERR_UNSUPPORTED_PROTOCOL, "Unsupported protocol", "The protocol %1 is not supported.",
        "The protocol of the address is not supported.", "The protocol may be misspelled or is not available.",
        "Check the address."},
    {ERR_UNSUPPORTED_ACTION, "Unsupported action", "The action is not supported: %1",
        "The requested action is not supported for this resource.", "The protocol cannot perform this action.",
        "Use another way to reach the resource."},
    {ERR_IS_DIRECTORY, "File expected", "%1 is a folder, but a file was expected.",
        "The request expected a file, but found a folder.", "The address names a folder.", "Open the folder instead."},
    {ERR_IS_FILE, "Folder expected", "%1 is a file, but a folder was expected.",
        "The request expected a folder, but found a file.", "The address names a file.", "Open the file instead."},
    {ERR_DOES_NOT_EXIST, "File or folder does not exist", "The file or folder %1 does not exist.",
        "The requested resource does not exist.", "It may have been moved, renamed or deleted.",
        "Check the address and try again."},
    {ERR_FILE_ALREADY_EXIST, "File already exists", "A file named %1 already exists.",
        "The destination already exists.", "A file of that name is already there.",
        "Choose another name or allow overwriting."},
    {ERR_UNKNOWN_HOST, "Unknown host", "Unknown host %1.", "The host name could not be found.",
        "The name may be misspelled, or the network connection is down.", "Check the host name and your network."},
    {ERR_ACCESS_DENIED, "Access denied", "Access denied to %1.", "Access to the requested resource was refused.",
        "You may not be allowed to reach it from here.", "Contact the owner of the resource."},
    {ERR_CANNOT_CONNECT, "Could not connect", "Could not connect to host %1.",
        "A connection to the server could not be established.", "The server may be down or refuse connections.",
        "Try again later."},
    {ERR_CONNECTION_BROKEN, "Connection broken", "Connection to host %1 is broken.",
        "The connection was closed before the transfer completed.", "The server or the network dropped it.",
        "Try again."},
    {ERR_CANNOT_READ, "Could not read", "Could not read %1.", "Reading the resource failed.",
        "The source may be damaged or unreachable.", "Try again."},
    {ERR_CANNOT_WRITE, "Could not write", "Could not write %1.", "Writing the destination failed.",
        "The disk may be full or the destination read-only.", "Check the destination."},
    {ERR_INTERNAL_SERVER, "Internal error in server", "Internal error in server %1.",
        "The server reported an internal error.", "The server has a problem.", "Try again later."},
    {ERR_SERVER_TIMEOUT, "Timeout error", "Timeout on server %1.", "The server took too long to answer.",
        "The network or the server is overloaded.", "Try again later."},
    {ERR_UNKNOWN, "Unknown error", "Unknown error: %1", "An unknown error occurred.", "", "Try again."},
    {ERR_NO_CONTENT, "No content", "No content.", "The server sent no content.", "", ""},
    {ERR_DOES_NOT_EXIST_IN_CACHE, "Not in cache", "%1 is not in the cache.",
        "The resource was requested from the cache only, and it is not there.", "It was never loaded.",
        "Load it with network access."},
    {ERR_TOO_MANY_REDIRECTS, "Too many redirections", "Too many redirections for %1.",
        "The server redirected the request too many times.", "The server is in a redirection loop.",
        "Contact the site's administrator."},
    {ERR_SSL_FAILED, "Secure connection failed", "The secure connection to %1 failed.",
        "The encrypted connection could not be established or its certificate was not accepted.",
        "The certificate may be invalid, expired or issued for another host.", "Do not continue to this site."},
};

// Returns a pointer into the static table, which callers may keep but not free, or null for a code
// without an entry, such as 0.
const ErrorInfo* findError(int code)
{
    for (const ErrorInfo& info : errorTable) {
        if (info.code == code)
            return &info;
    }
    return nullptr;
}

} // namespace

QString buildErrorString(int errorCode, const QString& errorText)
{
    const ErrorInfo* info = findError(errorCode);
    // A code without an entry still shows its number and the caller's text, on two lines.
    if (!info)
        return QStringLiteral("Unknown error code %1\n%2").arg(errorCode).arg(errorText);
    const QString message = QString::fromLatin1(info->message);
    // Some messages, such as the one for ERR_NO_CONTENT, have no place for the text. QString::arg
    // would print a warning for those, so they are returned as they are and the text is dropped.
    return message.contains(QLatin1String("%1")) ? message.arg(errorText) : message;
}

QByteArray rawErrorDetail(int errorCode, const QString& errorText, const QUrl* requestUrl)
{
    const ErrorInfo* info = findError(errorCode);
    // Name, description, causes and solutions then come from the ERR_UNKNOWN entry, while the
    // technical reason below still uses the original code and so keeps its number.
    if (!info)
        info = findError(ERR_UNKNOWN);
    // Stays a null string when there is no error text, which tells the reader that no technical
    // reason is given.
    QString techName;
    if (!errorText.isEmpty())
        techName = buildErrorString(errorCode, errorText);
    QString description = QString::fromLatin1(info->description);
    if (requestUrl && requestUrl->isValid())
        description += QLatin1Char(' ') + requestUrl->toDisplayString();
    QStringList causes;
    // An empty cause gives an empty list, not a list holding one empty string; solutions work the
    // same way.
    if (*info->cause)
        causes << QString::fromLatin1(info->cause);
    QStringList solutions;
    if (*info->solution)
        solutions << QString::fromLatin1(info->solution);

    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    // Readers must extract the five values in exactly this order and with these types, since the
    // stream carries no field names.
    stream << QString::fromLatin1(info->name) << techName << description << causes << solutions;
    return out;
}

QString convertSize(quint64 size)
{
    static const char* const units[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB"};
    // Small counts are printed as whole numbers, without a decimal place: 1023 gives "1023 B".
    if (size < 1024)
        return QStringLiteral("%1 B").arg(size);
    double value = double(size);
    int unit = 0;
    // The limit of 5 is the last index of units, so larger sizes stay in PiB. For example, 3145728
    // becomes 3072, then 3.0 with unit 2, which prints "3.0 MiB".
    while (value >= 1024.0 && unit < 5) {
        value /= 1024.0;
        ++unit;
    }
    // The C locale keeps the decimal separator a dot whatever the user's language.
    return QStringLiteral("%1 %2").arg(QLocale::c().toString(value, 'f', 1), QLatin1String(units[unit]));
}

namespace {

// The colon (0x3A) lies between two of the ranges and is no delimiter, so "08:49:37" stays one
// token. The hyphen is one, so "06-Nov-94" splits into three. Bytes from 0x7F up count as token
// characters.
bool isDateDelimiter(char c)
{
    const uchar u = uchar(c);
    return u == 0x09 || (u >= 0x20 && u <= 0x2F) || (u >= 0x3B && u <= 0x40) || (u >= 0x5B && u <= 0x60)
        || (u >= 0x7B && u <= 0x7E);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Leading run of 'min'..'max' digits not followed by another digit; -1 when the token does not
// start so. 'length' receives the number of digits.
int leadingNumber(const QByteArray& token, int from, int minDigits, int maxDigits, int* length)
{
    int i = from;
    int value = 0;
    // Stopping at maxDigits also bounds the value: the callers ask for at most four digits, so the
    // int cannot overflow.
    while (i < token.size() && isDigit(token.at(i)) && i - from < maxDigits) {
        value = value * 10 + (token.at(i) - '0');
        ++i;
    }
    const int digits = i - from;
    // A further digit means the number is too long, not that it ends here: "1994" read with a
    // maximum of 2 gives -1 instead of 19. Other trailing characters are accepted, so "6th" gives
    // 6.
    if (digits < minDigits || (i < token.size() && isDigit(token.at(i))))
        return -1;
    *length = digits;
    return value;
}

// Reads three numbers of one or two digits with colons between them, as in "8:49:37". The outputs
// are written only on success, so a failed try leaves the caller's values alone. Ranges are not
// checked here; parseHttpDate does that at the end.
bool parseTime(const QByteArray& token, int* h, int* m, int* s)
{
    int len = 0;
    int pos = 0;
    int values[3];
    for (int part = 0; part < 3; ++part) {
        values[part] = leadingNumber(token, pos, 1, 2, &len);
        if (values[part] < 0)
            return false;
        pos += len;
        if (part < 2) {
            if (pos >= token.size() || token.at(pos) != ':')
                return false;
            ++pos;
        }
    }
    *h = values[0];
    *m = values[1];
    *s = values[2];
    return true;
}

} // namespace

// The lenient date grammar cookies use; it also reads every date form of HTTP headers.
QDateTime parseHttpDate(const QByteArray& text)
{
    // Lower case, to match the lowered token prefix; the index plus one is the month number.
    static const char* const months[]
        = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    bool foundTime = false, foundDay = false, foundMonth = false, foundYear = false;
    int hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;

    int i = 0;
    // In "Sun, 06 Nov 1994 08:49:37 GMT", "Sun" fits nothing, "06" is the day, "Nov" the month,
    // "1994" the year, and "GMT" is ignored. A field once found is not replaced by a later token.
    while (i < text.size()) {
        while (i < text.size() && isDateDelimiter(text.at(i)))
            ++i;
        int start = i;
        while (i < text.size() && !isDateDelimiter(text.at(i)))
            ++i;
        // Only delimiters were left at the end of the text, so the outer loop stops next.
        if (start == i)
            continue;
        const QByteArray token = text.mid(start, i - start);
        int len = 0;
        // Must come before the day test, which would accept "08:49:37" as day 8.
        if (!foundTime && parseTime(token, &hour, &minute, &second)) {
            foundTime = true;
            continue;
        }
        // Tried before the year, so the first number of one or two digits is the day. In
        // "06-Nov-94" the 94 therefore reaches the year test, and a leading "1994" is too long for
        // a day and gets there as well.
        if (!foundDay) {
            const int v = leadingNumber(token, 0, 1, 2, &len);
            if (v >= 0) {
                day = v;
                foundDay = true;
                continue;
            }
        }
        if (!foundMonth && token.size() >= 3) {
            // Three letters are enough, so "November" matches too.
            const QByteArray prefix = token.left(3).toLower();
            for (int m = 0; m < 12; ++m) {
                if (prefix == months[m]) {
                    month = m + 1;
                    foundMonth = true;
                    break;
                }
            }
            if (foundMonth)
                continue;
        }
        if (!foundYear) {
            const int v = leadingNumber(token, 0, 2, 4, &len);
            if (v >= 0) {
                year = v;
                foundYear = true;
                continue;
            }
        }
    }
    // A date lacking any of the four parts is rejected as a whole; there are no defaults.
    if (!foundTime || !foundDay || !foundMonth || !foundYear)
        return QDateTime();
    // Two-digit years fall between 1970 and 2069: 94 becomes 1994 and 37 becomes 2037. Years from
    // 100 up are kept, and the next check drops those before 1601.
    if (year >= 70 && year <= 99)
        year += 1900;
    else if (year >= 0 && year <= 69)
        year += 2000;
    if (day < 1 || day > 31 || year < 1601 || hour > 23 || minute > 59 || second > 59)
        return QDateTime();
    const QDate date(year, month, day);
    // Catches days that pass the range check but don't exist in their month, such as 30 February.
    if (!date.isValid())
        return QDateTime();
    // A zone name in the text was skipped as an unknown token, so the time is taken as UTC
    // whatever the zone said.
    return QDateTime(date, QTime(hour, minute, second), Qt::UTC);
}

QByteArray formatHttpDate(const QDateTime& date)
{
    // GMT is literal text in the pattern, so the conversion to UTC must come first. The C locale
    // gives the English day and month names HTTP requires.
    return QLocale::c().toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
}

} // namespace Rulo
