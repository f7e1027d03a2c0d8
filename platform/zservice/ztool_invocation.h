#ifndef ORVEL_PLATFORM_ZSERVICE_ZTOOL_INVOCATION_H
#define ORVEL_PLATFORM_ZSERVICE_ZTOOL_INVOCATION_H

#include <QString>
#include <QStringList>
#include <QUrl>

// Starts desktop programs. Every program starts detached with an argument vector (QProcess), never
// through a shell, so no text handed in can become a command. The calls return 0 on success, else
// a non-zero code with a message in `error`.
namespace ZToolInvocation {

// Runs the program (a name looked up on the PATH, or a path) with the arguments.
int zamoinitExec(const QString& program, const QStringList& args = QStringList(), QString* error = nullptr);

// Starts the application of the desktop file "<desktopName>.desktop" in the applications folders,
// its Exec line split into words as desktop files quote them, the URLs in place of its field code
// (%u and %f take the first, %U and %F all of them; other field codes are dropped).
int startServiceByDesktopName(
    const QString& desktopName, const QStringList& urls = QStringList(), QString* error = nullptr);

// Opens the mail composer on a mailto: URL built from the arguments (through the desktop's URL
// handler, so a host or a test can take it over with QDesktopServices::setUrlHandler).
void invokeMailer(const QString& to, const QString& cc, const QString& bcc, const QString& subject, const QString& body,
    const QString& messageFile = QString(), const QStringList& attachURLs = QStringList());

// Shows and raises a running application's main window on the session bus ("show", then "raise",
// without waiting for replies); when the window is not on the bus, starts the application by its
// desktop name. True when the window was on the bus or the application started.
bool raiseOrStart(
    const QString& busService, const QString& objectPath, const QString& interface, const QString& desktopName);

// The password manager's bus names and desktop name.
extern const char passwordManagerService[];
extern const char passwordManagerPath[];
extern const char passwordManagerInterface[];
extern const char passwordManagerDesktopName[];

// raiseOrStart for the password manager.
bool launchPasswordManager();

// The words of a desktop file's Exec line: blanks separate them, double quotes group, and inside
// quotes a backslash escapes the next character; "%%" is a literal "%".
QStringList splitExecLine(const QString& exec, bool* ok = nullptr);

} // namespace ZToolInvocation

#endif
