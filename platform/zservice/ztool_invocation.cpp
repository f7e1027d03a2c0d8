/*
 * Starts programs, opens the mail composer and brings running windows to the front. Starting by
 * desktop name finds the file, splits its Exec line into words, puts the URLs in place of the
 * field codes and hands the words to zamoinitExec(). raiseOrStart() tries the session bus first
 * and falls back to that path. Failures to start go through fail(), which logs them and gives the
 * non-zero code.
 */
#include "platform/zservice/ztool_invocation.h"

#include "platform/zservice/zdesktop_file.h"
#include "settings/orvel_logging.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

namespace ZToolInvocation {

const char passwordManagerService[] = "org.zamo.pursomanager";
const char passwordManagerPath[] = "/pursomanager/MainWindow_1";
const char passwordManagerInterface[] = "org.zamo.ZMainWindow";
const char passwordManagerDesktopName[] = "org.zamo.pursomanager";

namespace {

// Returns the error code so that callers can log, report and leave in one statement. The message
// is logged even when the caller passed no place for it.
int fail(QString* error, const QString& message)
{
    qCWarning(orvelLoggingCategory) << message;
    if (error)
        *error = message;
    return 1;
}

// The Exec words with the field codes replaced; false when a code is malformed.
QStringList expandFieldCodes(const QStringList& words, const QStringList& urls)
{
    QStringList result;
    for (const QString& word : words) {
        // Only a word that is exactly %U or %F grows into one argument for each URL; with no URLs
        // it vanishes.
        if (word == QLatin1String("%U") || word == QLatin1String("%F")) {
            result << urls;
            continue;
        }
        QString expanded;
        bool dropped = false;
        for (int i = 0; i < word.size(); ++i) {
            // A percent sign at the very end of a word has no code after it and is kept, so "100%"
            // stays "100%".
            if (word.at(i) != QLatin1Char('%') || i + 1 >= word.size()) {
                expanded += word.at(i);
                continue;
            }
            const QChar code = word.at(++i);
            if (code == QLatin1Char('%'))
                expanded += QLatin1Char('%');
            else if ((code == QLatin1Char('u') || code == QLatin1Char('f')) && !urls.isEmpty())
                expanded += urls.first();
            else
                dropped = true;
        }
        // A word that was only a field code without a value disappears rather than passing "".
        if (!(dropped && expanded.isEmpty()))
            result << expanded;
    }
    return result;
}

} // namespace

// Works through the line one character at a time. For example, app "a b"c gives the two words app
// and a bc, because a closing quote does not end a word.
QStringList splitExecLine(const QString& exec, bool* ok)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                word += exec.at(++i);
            } else {
                word += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            // Set at the opening quote, so that "" still yields an empty word.
            inWord = true;
        } else if (c.isSpace()) {
            // Without this test a run of blanks would add empty words.
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    // A quote left open spoils the whole line: the list comes back empty and ok is false. Without
    // ok, a caller cannot tell this from a blank line.
    if (ok)
        *ok = !quoted;
    return quoted ? QStringList() : words;
}

int zamoinitExec(const QString& program, const QStringList& args, QString* error)
{
    // An absolute path skips the search, so a wrong one is only noticed when the start fails.
    const QString path = QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return fail(error, QStringLiteral("Could not find the program \"%1\".").arg(program));
    if (!QProcess::startDetached(path, args))
        return fail(error, QStringLiteral("Could not start the program \"%1\".").arg(program));
    // Success means that the program was started; its own exit code is never seen here.
    return 0;
}

int startServiceByDesktopName(const QString& desktopName, const QStringList& urls, QString* error)
{
    const QString file = ZDesktopFile::locateApplication(desktopName);
    if (file.isEmpty())
        return fail(error, QStringLiteral("Could not find the service \"%1\".").arg(desktopName));
    const ZDesktopFile desktop(file);
    bool ok = false;
    // The line is split before the URLs go in, so a URL containing blanks or quotes remains one
    // argument.
    const QStringList words = expandFieldCodes(
        splitExecLine(desktop.desktopGroup().readEntry(QStringLiteral("Exec"), QString()), &ok), urls);
    if (!ok || words.isEmpty())
        return fail(error, QStringLiteral("The service \"%1\" has no usable Exec line.").arg(desktopName));
    return zamoinitExec(words.first(), words.mid(1), error);
}

void invokeMailer(const QString& to, const QString& cc, const QString& bcc, const QString& subject, const QString& body,
    const QString& messageFile, const QStringList& attachURLs)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(to);
    QUrlQuery query;
    const auto add = [&query](const char* key, const QString& value) {
        // Empty values leave their key out. Encoding keeps percent signs in the text literal:
        // "%41" is passed as "%2541" and would otherwise be read as the letter A.
        if (!value.isEmpty())
            query.addQueryItem(QLatin1String(key), QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    add("cc", cc);
    add("bcc", bcc);
    add("subject", subject);
    add("body", body);
    add("attach", messageFile);
    // Each attachment adds an "attach" item of its own, after the one for the message file.
    for (const QString& attachment : attachURLs)
        add("attach", attachment);
    url.setQuery(query);
    if (!QDesktopServices::openUrl(url))
        qCWarning(orvelLoggingCategory) << "could not start the mail composer";
}

bool raiseOrStart(
    const QString& busService, const QString& objectPath, const QString& interface, const QString& desktopName)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The connection is tested first because bus.interface() is null without one. An application
    // that is not running goes straight to the start below.
    if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(busService)) {
        QDBusInterface window(busService, objectPath, interface, bus);
        // When the service is there but the window object cannot be reached, control also falls
        // through to the start.
        if (window.isValid()) {
            window.call(QDBus::NoBlock, QStringLiteral("show"));
            window.call(QDBus::NoBlock, QStringLiteral("raise"));
            return true;
        }
    }
    // No URLs and no error pointer are passed, so the reason for a failure is found only in the
    // log.
    return startServiceByDesktopName(desktopName) == 0;
}

bool launchPasswordManager()
{
    return raiseOrStart(QLatin1String(passwordManagerService), QLatin1String(passwordManagerPath),
        QLatin1String(passwordManagerInterface), QLatin1String(passwordManagerDesktopName));
}

} // namespace ZToolInvocation
