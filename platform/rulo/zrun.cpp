/*
 * Opens URLs with desktop applications, runs commands, and asks the user for an application where
 * none is configured. A ZRun finds the MIME type, picks an application by it and fetches a remote
 * document into a private folder; a local file needs no fetch. Both ways lead to openCopies, which
 * hands the application copies of the files, and on to startProgram, which uses no shell. The
 * object works from the event loop: a timer calls start, job signals carry it on, and setFinished
 * schedules the closing signal. m_job holds the current job.
 */
#include "platform/rulo/zrun.h"

#include "platform/rulo/desktop_entry.h"
#include "platform/rulo/file_copy_job.h"
#include "platform/rulo/stat_job.h"
#include "platform/rulo/transfer_job.h"
#include "platform/zconfig/zconfig.h"
#include "platform/zwidgetsaddons/zmessage_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// A function-local static exists before its first use, whatever the order of static
// initialisation. Until a hook is set it is empty and tests false.
ZRun::OpenWithHook& openWithHook()
{
    static ZRun::OpenWithHook hook;
    return hook;
}

ZRun::HostHandler& hostHandler()
{
    static ZRun::HostHandler handler;
    return handler;
}

// The private folder a run copies a document into; it goes when the application has finished
// with it.
using PrivateFolder = std::shared_ptr<QTemporaryDir>;

// Null when the folder cannot be created, which callers treat as failure. The pointer is shared so
// that the last holder, be it a transfer's callback or a running process, removes the folder.
PrivateFolder makePrivateFolder()
{
    // QTemporaryDir makes the folder readable by the user only.
    auto folder = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zrun-XXXXXX"));
    if (!folder->isValid())
        return nullptr;
    return folder;
}

// A file name for the copy that cannot leave the private folder.
QString safeFileName(const QString& suggested, const QUrl& url)
{
    // The suggestion is tried first, then the URL's own name. Backslashes become slashes so that
    // fileName() strips Windows-style paths too: ..\..\notes.txt turns into ../../notes.txt and
    // then notes.txt.
    for (QString name : {suggested, url.fileName()}) {
        name = QFileInfo(name.replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        name.remove(QChar(0));
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
            return name;
    }
    return QStringLiteral("download");
}

// The copy is the user's document, not a program: read and write for the owner, nothing else.
void makePlainFile(const QString& path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Words of a desktop file's Exec line: double-quoted words with backslash escapes, or plain
// words. Nothing is interpreted as shell syntax.
QStringList splitExec(const QString& exec)
{
    QStringList words;
    QString current;
    // Kept apart from current so that an empty pair of quotes still counts as a word: viewer "My
    // File" "" gives viewer, My File and an empty argument.
    bool inWord = false;
    bool quoted = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            // Inside quotes a backslash makes the next character literal, whatever it is. Outside
            // quotes it is an ordinary character.
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words.append(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    // An unclosed quote is no error here: what was collected up to the end becomes the last word.
    if (inWord)
        words.append(current);
    return words;
}

// The argument vector for opening the files with the application of the desktop entry.
QStringList execArguments(const DesktopEntry& entry, const QStringList& paths)
{
    QStringList result;
    bool filesPlaced = false;
    const QStringList words = splitExec(entry.value(QStringLiteral("Exec")));
    for (const QString& word : words) {
        // These codes stand for the whole list only as words of their own. Each path becomes a
        // separate argument, so names with spaces stay whole. Inside a longer word the code is
        // dropped by the loop below: --files=%F becomes --files=.
        if (word == QLatin1String("%F") || word == QLatin1String("%U")) {
            for (const QString& path : paths)
                result.append(word == QLatin1String("%F") ? path : QUrl::fromLocalFile(path).toString());
            filesPlaced = true;
            continue;
        }
        // Skipped as a whole word, because the loop below would leave an empty argument in its
        // place.
        if (word == QLatin1String("%i"))
            continue;
        QString expanded;
        for (int i = 0; i < word.size(); ++i) {
            const QChar c = word.at(i);
            // A percent sign at the very end of a word has no code after it and is kept as it is.
            if (c != QLatin1Char('%') || i + 1 >= word.size()) {
                expanded += c;
                continue;
            }
            const QChar code = word.at(++i);
            if (code == QLatin1Char('%')) {
                expanded += QLatin1Char('%');
            } else if (code == QLatin1Char('f') || code == QLatin1Char('u')) {
                // Only the first path is inserted. For an empty list value(0) yields an empty
                // string instead of reading out of range.
                const QString path = paths.value(0);
                expanded += code == QLatin1Char('f') ? path : QUrl::fromLocalFile(path).toString();
                filesPlaced = true;
            } else if (code == QLatin1Char('c')) {
                expanded += entry.value(QStringLiteral("Name"));
            } else if (code == QLatin1Char('k')) {
                expanded += entry.path();
            }
            // Other codes are deprecated or unknown: dropped.
        }
        result.append(expanded);
    }
    // Without a file code the paths go last: viewer --new with /tmp/a.txt becomes viewer --new
    // /tmp/a.txt. An empty result stays empty, since otherwise the first document would be taken
    // for the program.
    if (!filesPlaced && !result.isEmpty())
        result += paths;
    return result;
}

// The command line of the desktop's terminal emulator: the user's choice in the desktop-wide
// settings, else the system's default terminal. Empty when that program is not there.
QStringList terminalCommand()
{
    const ZConfig globals(QStringLiteral("zdeglobals"), ZConfig::NoGlobals);
    QString command = globals.group(QStringLiteral("General")).readEntry(QStringLiteral("TerminalApplication"));
    if (command.trimmed().isEmpty())
        command = QStringLiteral("x-terminal-emulator");
    QStringList words;
    if (!ZRun::splitCommand(command, &words) || words.isEmpty())
        return QStringList();
    const QString program
        = words.first().contains(QLatin1Char('/')) ? words.first() : QStandardPaths::findExecutable(words.first());
    // The check concerns the program alone, but the whole list is returned, so options that the
    // user set along with the terminal are kept.
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        return QStringList();
    return words;
}

// An application whose entry asks for a terminal reads and writes one: started without it, it
// would talk to whatever standard input and output the engine has.
bool needsTerminal(const DesktopEntry& entry)
{
    return entry.boolValue(QStringLiteral("Terminal"));
}

// argv holds the program first and its arguments after it. A bare name is searched for in PATH,
// while one with a slash is used as a path. Arguments reach the program unchanged, spaces and
// special characters included.
bool startProgram(QStringList argv, const PrivateFolder& folder, const QString& workingDirectory = QString())
{
    if (argv.isEmpty())
        return false;
    QString program = argv.takeFirst();
    if (!program.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(program);
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        return false;
    // Not parented: the application outlives the run, and the engine too. The private folder
    // lives until the application has finished.
    auto* process = new QProcess();
    process->setProgram(program);
    process->setArguments(argv);
    if (!workingDirectory.isEmpty())
        process->setWorkingDirectory(workingDirectory);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    // The connection holds a copy of folder, which keeps the files on disk while the program runs.
    // Deleting the process drops the connection and that reference with it.
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
        [process, folder](int, QProcess::ExitStatus) { process->deleteLater(); });
    process->start();
    // Waiting here lets the return value tell whether the program really started. A program that
    // fails to start does not emit finished, so the process is deleted by hand, which also lets go
    // of the folder.
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

// Copies the local files into a private folder and opens the copies with the application.
bool openCopies(
    const DesktopEntry& application, const QList<QUrl>& urls, ZRun::RunFlags flags, const QString& suggestedFileName)
{
    if (!application.isValid())
        return false;
    const QString tryExec = application.value(QStringLiteral("TryExec"));
    // TryExec may be a bare name, found through PATH, or a path. When it is set and neither check
    // finds an executable, the application counts as not installed.
    if (!tryExec.isEmpty() && QStandardPaths::findExecutable(tryExec).isEmpty() && !QFileInfo(tryExec).isExecutable())
        return false;
    PrivateFolder folder = makePrivateFolder();
    if (!folder)
        return false;
    QStringList paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            return false;
        const QString source = url.toLocalFile();
        // A directory is passed on as it is: it is neither copied nor removed, even with
        // DeleteTemporaryFiles.
        if (QFileInfo(source).isDir()) {
            paths.append(source);
            continue;
        }
        // The suggested name describes one document, so it is used for a single URL only. With
        // several, each copy is named after its own URL.
        const QString name = safeFileName(urls.size() == 1 ? suggestedFileName : QString(), url);
        const QString copy = QDir(folder->path()).filePath(name);
        // QFile::copy does not overwrite. A second source whose file name is already taken in the
        // folder ends the call with false, and nothing is started.
        if (!QFile::copy(source, copy))
            return false;
        makePlainFile(copy);
        paths.append(copy);
        // The original goes only after its own copy is in place, so a failed copy leaves it where
        // it was.
        if (flags & ZRun::DeleteTemporaryFiles)
            QFile::remove(source);
    }
    QStringList argv = execArguments(application, paths);
    // The terminal runs what follows -e: viewer /x/a.txt becomes x-terminal-emulator -e viewer
    // /x/a.txt when that is the terminal. An empty argv has to stop here, or the terminal would be
    // started with nothing to run.
    if (needsTerminal(application)) {
        const QStringList terminal = terminalCommand();
        if (terminal.isEmpty() || argv.isEmpty())
            return false;
        argv = terminal + QStringList {QStringLiteral("-e")} + argv;
    }
    return startProgram(argv, folder);
}

// The answer of the open-with dialog: an application's entry name, or a command line to which
// the files are added.
bool openWithAnswer(const QString& answer, const QList<QUrl>& urls, ZRun::RunFlags flags, const QString& suggested)
{
    const QString trimmed = answer.trimmed();
    if (trimmed.isEmpty())
        return false;
    // The answer is tried as an entry name first, so a word that names both an entry and a program
    // opens the entry, with the options of its Exec line.
    const QString entryPath = DesktopEntry::locateApplication(trimmed);
    if (!entryPath.isEmpty())
        return openCopies(DesktopEntry::read(entryPath), urls, flags, suggested);
    QStringList words;
    if (!ZRun::splitCommand(trimmed, &words) || words.isEmpty())
        return false;
    // A command typed by the user becomes a one-off entry whose files go last.
    const QString exec = [&words] {
        QStringList quoted;
        for (QString word : words) {
            // Backslashes are doubled before the quotes are escaped, so that those added for the
            // quotes are not doubled in turn: a"b is written "a\"b". Percent signs are doubled
            // because execArguments takes a single one for the start of a code: 50% is written
            // "50%%".
            word.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
            word.replace(QLatin1Char('%'), QLatin1String("%%"));
            quoted.append(QLatin1Char('"') + word + QLatin1Char('"'));
        }
        return quoted.join(QLatin1Char(' '));
    }();
    // Removes the entry file when this function returns, which is after the entry has been read
    // and openCopies has finished with it.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return false;
    const QString entryFile = QDir(scratch.path()).filePath(QStringLiteral("typed.desktop"));
    QFile file(entryFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("[Desktop Entry]\nExec=" + exec.toUtf8() + "\n");
    // QFile buffers what is written. Closing it puts the text on disk before the entry is read
    // back below.
    file.close();
    return openCopies(DesktopEntry::read(entryFile), urls, flags, suggested);
}

// An application that can be started here: listed, with a command, and with a terminal to run in
// when it needs one.
bool isStartable(const DesktopEntry& entry)
{
    return entry.isValid() && !entry.boolValue(QStringLiteral("Hidden"))
        && !entry.value(QStringLiteral("Exec")).isEmpty() && (!needsTerminal(entry) || !terminalCommand().isEmpty());
}

// Opens the URLs with what the user answered; a named application that cannot be started is said
// so, rather than nothing happening.
bool openWithAnswerOrTell(
    const QString& answer, const QList<QUrl>& urls, ZRun::RunFlags flags, const QString& suggested, QWidget* window)
{
    // An empty answer, as from a cancelled dialog, fails without a message. The message is for an
    // application that was named and did not start.
    if (answer.trimmed().isEmpty())
        return false;
    if (openWithAnswer(answer, urls, flags, suggested))
        return true;
    ZMessageBox::error(window, QObject::tr("The application \"%1\" could not be started.").arg(answer.trimmed()));
    return false;
}

QString askOpenWith(const QList<QUrl>& urls, const QString& mimeType, QWidget* window)
{
    if (openWithHook())
        return openWithHook()(urls, mimeType);
    // Widgets need a QApplication. In a process without one the answer is empty, as if the user
    // had cancelled.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QString();
    QStringList candidates;
    for (const QString& path : DesktopEntry::allApplications()) {
        const DesktopEntry entry = DesktopEntry::read(path);
        if (entry.list(QStringLiteral("MimeType")).contains(mimeType) && isStartable(entry))
            candidates.append(entry.entryName());
    }
    const QString name = urls.value(0).fileName();
    bool ok = false;
    // The argument true makes the box editable, so the user may type an entry name or a command
    // that is not among the candidates. openWithAnswer takes either.
    const QString answer = QInputDialog::getItem(window, QObject::tr("Open With"),
        QObject::tr("Choose the application to open \"%1\" with:").arg(name), candidates, 0, true, &ok);
    return ok ? answer : QString();
}

QStringList mimeAppsFiles()
{
    // The order is the order of precedence, since defaultApplication takes the first usable entry.
    // Configuration folders come before application folders, and within each group Qt lists the
    // user's own folder first.
    QStringList files;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files.append(dir + QStringLiteral("/mimeapps.list"));
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        files.append(dir + QStringLiteral("/mimeapps.list"));
    return files;
}

// The entries listed for the type in a group of a mimeapps.list file.
QStringList associations(const QString& file, const QString& group, const QString& mimeType)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringList();
    QTextStream stream(&f);
    bool inGroup = false;
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other header ends the group, so lines of a group that was not asked for are
            // never matched.
            inGroup = line == header;
            continue;
        }
        if (!inGroup)
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        // The first line for the type is the answer, and later ones are not merged with it. The
        // line text/plain=a.desktop;b.desktop; gives a.desktop and b.desktop, the empty part after
        // the last semicolon being skipped.
        if (equals > 0 && line.left(equals).trimmed() == mimeType)
            return line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return QStringList();
}

QString usableEntry(const QStringList& entries)
{
    for (QString name : entries) {
        name = name.trimmed();
        // Applications are looked up without the suffix, which is eight characters long:
        // viewer.desktop becomes viewer. The name is also returned in this form.
        if (name.endsWith(QLatin1String(".desktop")))
            name.chop(8);
        const QString path = DesktopEntry::locateApplication(name);
        if (path.isEmpty())
            continue;
        // An application that needs a terminal is not offered where there is none to start it in.
        if (isStartable(DesktopEntry::read(path)))
            return name;
    }
    return QString();
}

} // namespace

ZRun::ZRun(const QUrl& url, QWidget* window, bool showProgressInfo, const QByteArray& asn)
    : m_url(url)
    , m_window(window)
{
    Q_UNUSED(showProgressInfo);
    Q_UNUSED(asn);
    // Starting from the event loop gives the creator time to call setters such as setKnownMimeType
    // and to connect signals. The timer is bound to this object, so it does not fire if the run is
    // deleted first.
    QTimer::singleShot(0, this, &ZRun::start);
}

ZRun::~ZRun()
{
    killJob();
}

void ZRun::start()
{
    // Makes a second call do nothing, and also stops a run that was aborted before its timer
    // fired.
    if (m_started || m_finished)
        return;
    m_started = true;
    init();
}

void ZRun::init()
{
    if (!m_url.isValid() || m_url.scheme().isEmpty()) {
        handleInitError(Rulo::ERR_MALFORMED_URL, Rulo::buildErrorString(Rulo::ERR_MALFORMED_URL, m_url.toString()));
        return;
    }
    // A type given beforehand skips the scan. There is no transfer to carry on then, so
    // foundMimeType fetches a remote document with a copy job.
    if (!m_knownMimeType.isEmpty()) {
        foundMimeType(m_knownMimeType);
        return;
    }
    if (m_url.isLocalFile()) {
        const QFileInfo info(m_url.toLocalFile());
        if (!info.exists()) {
            handleInitError(
                Rulo::ERR_DOES_NOT_EXIST, Rulo::buildErrorString(Rulo::ERR_DOES_NOT_EXIST, info.filePath()));
            return;
        }
        foundMimeType(
            info.isDir() ? QStringLiteral("inode/directory") : QMimeDatabase().mimeTypeForFile(info.filePath()).name());
        return;
    }
    scanFile();
}

void ZRun::scanFile()
{
    startScan(Rulo::get(m_url, Rulo::NoReload, Rulo::HideProgressInfo));
}

void ZRun::startScan(Rulo::TransferJob* job)
{
    // The type leads to scanMimeType. A job that ends before the download has begun, for instance
    // because of an error, leads to scanResult.
    connect(job, &Rulo::TransferJob::mimetype, this, &ZRun::scanMimeType);
    connect(job, &ZJob::result, this, &ZRun::scanResult);
    setJob(job);
}

void ZRun::slotStatResult(ZJob* job)
{
    if (job->error()) {
        handleError(static_cast<Rulo::Job*>(job));
        return;
    }
    scanFile();
}

void ZRun::scanMimeType(Rulo::Job* job, const QString& type)
{
    if (job != m_job)
        return;
    // The rest of the body waits until the type has been dealt with.
    job->suspend();
    m_contentDispositionType = job->queryMetaData(QStringLiteral("content-disposition-type"));
    // A name given through setSuggestedFileName wins over the one the server sends.
    if (m_suggestedFileName.isEmpty())
        m_suggestedFileName = job->queryMetaData(QStringLiteral("content-disposition-filename"));
    QString mimeType = type;
    // A missing or generic type says little, so the file name is consulted: report.pdf sent as
    // application/octet-stream becomes application/pdf. When the name tells nothing either, a
    // generic type stays and a missing one becomes generic.
    if (mimeType.isEmpty() || mimeType == QLatin1String("application/octet-stream")) {
        const QString name = safeFileName(m_suggestedFileName, m_url);
        const QMimeType guess = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        if (guess.isValid() && !guess.isDefault())
            mimeType = guess.name();
        else if (mimeType.isEmpty())
            mimeType = QStringLiteral("application/octet-stream");
    }
    m_mimeType = mimeType;
    foundMimeType(mimeType);
}

void ZRun::scanResult(ZJob* job)
{
    // While m_downloading is set, the result belongs to the callback made in foundMimeType.
    if (job != m_job || m_downloading)
        return;
    // Cleared first, so that killJob has no ended job to act on while the error is handled.
    m_job = nullptr;
    if (job->error() && !m_finished)
        handleError(static_cast<Rulo::Job*>(job));
}

void ZRun::foundMimeType(const QString& type)
{
    m_mimeType = type;
    QString application = m_preferredService;
    // A preferred application that cannot be located counts as none, and the choice falls back to
    // the one configured for the type.
    if (application.isEmpty() || DesktopEntry::locateApplication(application).isEmpty())
        application = defaultApplication(type);

    if (m_url.isLocalFile()) {
        bool ok;
        if (!application.isEmpty())
            ok = openCopies(DesktopEntry::read(DesktopEntry::locateApplication(application)), {m_url}, m_flags,
                m_suggestedFileName);
        else
            ok = openWithAnswerOrTell(
                askOpenWith({m_url}, type, m_window), {m_url}, m_flags, m_suggestedFileName, m_window);
        setError(!ok);
        setFinished(true);
        return;
    }

    // A remote document is downloaded into a private file first; the application only ever sees
    // that file. The transfer that revealed the type goes on when it is still waiting.
    PrivateFolder folder = makePrivateFolder();
    if (!folder) {
        setError(true);
        setFinished(true);
        return;
    }
    const QString path = QDir(folder->path()).filePath(safeFileName(m_suggestedFileName, m_url));
    m_downloading = true;
    // Both ways of fetching end here. Capturing folder keeps the private folder alive after this
    // function returns. The application chosen above is stored so that openDownloaded need not
    // choose again; when it is empty, openDownloaded asks the user.
    auto finish = [this, folder, path, application](ZJob* job) {
        m_job = nullptr;
        m_downloading = false;
        if (job->error()) {
            handleError(static_cast<Rulo::Job*>(job));
            return;
        }
        makePlainFile(path);
        m_preferredService = application;
        openDownloaded(path);
    };
    auto* transfer = qobject_cast<Rulo::TransferJob*>(m_job.data());
    // A transfer that scanMimeType suspended is continued, so the document is not requested a
    // second time.
    if (transfer && transfer->isSuspended() && !transfer->isFinished()) {
        auto file = std::make_shared<QFile>(path);
        if (!file->open(QIODevice::WriteOnly)) {
            killJob();
            setError(true);
            setFinished(true);
            return;
        }
        disconnect(transfer, &ZJob::result, this, &ZRun::scanResult);
        connect(transfer, &Rulo::TransferJob::data, this,
            [file](Rulo::Job*, const QByteArray& data) { file->write(data); });
        connect(transfer, &ZJob::result, this, [file, finish](ZJob* job) {
            // Closing flushes buffered data, which must be in the file before finish passes the
            // path on to be copied.
            file->close();
            finish(job);
        });
        // Resumed last, with the file open and both connections made. Earlier, data could arrive
        // with nobody to write it.
        transfer->resume();
        return;
    }
    // With no transfer to continue, as when the type was known beforehand, a remaining job is
    // killed and a copy job writes the document to the same path.
    killJob();
    Rulo::FileCopyJob* copy = Rulo::file_copy(m_url, QUrl::fromLocalFile(path), -1, Rulo::Overwrite);
    connect(copy, &ZJob::result, this, finish);
    setJob(copy);
}

void ZRun::openDownloaded(const QString& path)
{
    const QUrl local = QUrl::fromLocalFile(path);
    const QString entryPath = DesktopEntry::locateApplication(m_preferredService);
    // The downloaded file lies in our private folder already; open it in place, then let the
    // folder go with the copy the opening makes.
    bool ok;
    // DeleteTemporaryFiles is passed whatever m_flags says, because this file is the run's own
    // download. openCopies copies it into the folder tied to the process and removes this one. The
    // question to the user shows m_url, not the temporary path.
    if (!entryPath.isEmpty())
        ok = openCopies(DesktopEntry::read(entryPath), {local}, DeleteTemporaryFiles, m_suggestedFileName);
    else
        ok = openWithAnswerOrTell(
            askOpenWith({m_url}, m_mimeType, m_window), {local}, DeleteTemporaryFiles, m_suggestedFileName, m_window);
    setError(!ok);
    setFinished(true);
}

void ZRun::killJob()
{
    if (m_job) {
        Rulo::Job* job = m_job;
        // Emptied before the kill, so a signal that arrives during it no longer matches the
        // current job and scanMimeType ignores it.
        m_job = nullptr;
        job->kill(ZJob::Quietly);
    }
}

void ZRun::abort()
{
    // An aborted run still gives its closing signal, error(), but shows no message. One that has
    // finished already is left alone.
    if (m_finished)
        return;
    killJob();
    setError(true);
    setFinished(true);
}

void ZRun::handleInitError(int errorCode, const QString& message)
{
    Q_UNUSED(errorCode);
    ZMessageBox::error(m_window, message);
    setError(true);
    setFinished(true);
}

void ZRun::handleError(Rulo::Job* job)
{
    if (job)
        ZMessageBox::error(m_window, job->errorString());
    setError(true);
    setFinished(true);
}

void ZRun::setJob(Rulo::Job* job)
{
    m_job = job;
}

Rulo::Job* ZRun::job() const
{
    return m_job;
}

void ZRun::setFinished(bool finished)
{
    m_finished = finished;
    if (!finished || m_endScheduled)
        return;
    // However often the run is marked as finished, one closing signal is scheduled. It comes from
    // the event loop, never inside the call that ended the run, and m_error is read only then, so
    // callers set both flags together.
    m_endScheduled = true;
    QTimer::singleShot(0, this, &ZRun::emitEnd);
}

void ZRun::emitEnd()
{
    if (m_error)
        emit error();
    else
        emit finished();
    // Deletion is left to the event loop, since this function is still running on the object.
    if (m_autoDelete)
        deleteLater();
}

bool ZRun::runUrl(const QUrl& url, const QString& mimeType, QWidget* window, RunFlags flags,
    const QString& suggestedFileName, const QByteArray& asn)
{
    if (!url.isValid())
        return false;
    // A handler that answers true has dealt with the URL, so no application is started. With
    // DeleteTemporaryFiles a local file is removed as soon as the handler returns, so the handler
    // must have read it by then.
    if (hostHandler() && hostHandler()(url, mimeType, window)) {
        if (url.isLocalFile() && (flags & DeleteTemporaryFiles))
            QFile::remove(url.toLocalFile());
        return true;
    }
    if (url.isLocalFile()) {
        const QString application = defaultApplication(mimeType);
        if (!application.isEmpty())
            return openCopies(
                DesktopEntry::read(DesktopEntry::locateApplication(application)), {url}, flags, suggestedFileName);
        return openWithAnswerOrTell(askOpenWith({url}, mimeType, window), {url}, flags, suggestedFileName, window);
    }
    // For a remote URL, true means that a run was begun, not that the document opened. The setters
    // below take effect because the run starts later, from the event loop.
    auto* run = new ZRun(url, window, true, asn);
    run->setKnownMimeType(mimeType);
    run->setSuggestedFileName(suggestedFileName);
    return true;
}

bool ZRun::runService(const QString& desktopEntryName, const QList<QUrl>& urls, QWidget* window, RunFlags flags,
    const QString& suggestedFileName)
{
    Q_UNUSED(window);
    const QString path = DesktopEntry::locateApplication(desktopEntryName);
    // A name that is not found is a plain failure here: the user is not asked for another
    // application.
    if (path.isEmpty())
        return false;
    return openCopies(DesktopEntry::read(path), urls, flags, suggestedFileName);
}

bool ZRun::runCommand(const QString& command, QWidget* window, const QString& workingDirectory)
{
    Q_UNUSED(window);
    QStringList words;
    // A command with shell syntax is refused as a whole: for viewer a.txt | sort nothing is
    // started.
    if (!splitCommand(command, &words) || words.isEmpty())
        return false;
    return startProgram(words, nullptr, workingDirectory);
}

bool ZRun::displayOpenWithDialog(
    const QList<QUrl>& urls, QWidget* window, bool tempFiles, const QString& suggestedFileName, const QByteArray& asn)
{
    Q_UNUSED(asn);
    if (urls.isEmpty())
        return false;
    // The first URL alone decides which applications are offered. A local file's type may come
    // from its contents, a remote one's from the URL only.
    const QString mimeType = urls.first().isLocalFile()
        ? QMimeDatabase().mimeTypeForFile(urls.first().toLocalFile()).name()
        : QMimeDatabase().mimeTypeForUrl(urls.first()).name();
    const QString answer = askOpenWith(urls, mimeType, window);
    if (answer.trimmed().isEmpty())
        return false;
    bool allLocal = true;
    for (const QUrl& url : urls)
        allLocal = allLocal && url.isLocalFile();
    if (allLocal)
        return openWithAnswerOrTell(
            answer, urls, tempFiles ? DeleteTemporaryFiles : NoFlags, suggestedFileName, window);
    // A remote URL is fetched first, then opened with what the user named.
    auto* run = new ZRun(urls.first(), window);
    run->setKnownMimeType(mimeType);
    run->setSuggestedFileName(suggestedFileName);
    run->setPreferredService(answer.trimmed());
    return true;
}

QString ZRun::defaultApplication(const QString& mimeType)
{
    if (mimeType.isEmpty())
        return QString();
    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForName(mimeType);
    // The types run from the exact one to the more general. An alias is followed by its canonical
    // name and then by the ancestors, so a text editor registered for text/plain can serve
    // text/x-csrc.
    QStringList types {mimeType};
    if (type.isValid()) {
        if (type.name() != mimeType)
            types.append(type.name());
        types += type.allAncestors();
    }
    const QStringList files = mimeAppsFiles();
    // For each type, Default Applications in all files come before Added Associations in any, and
    // the types that the applications themselves declare come last. All three are exhausted before
    // a more general type is tried, so an exact match anywhere beats a default set for an
    // ancestor.
    for (const QString& candidate : types) {
        for (const QString& group : {QStringLiteral("Default Applications"), QStringLiteral("Added Associations")}) {
            for (const QString& file : files) {
                const QString found = usableEntry(associations(file, group, candidate));
                if (!found.isEmpty())
                    return found;
            }
        }
        for (const QString& path : DesktopEntry::allApplications()) {
            const DesktopEntry entry = DesktopEntry::read(path);
            if (entry.list(QStringLiteral("MimeType")).contains(candidate)) {
                // Going through usableEntry applies the same test as above, so hidden entries and
                // those lacking a terminal are passed over here too.
                const QString found = usableEntry({entry.entryName()});
                if (!found.isEmpty())
                    return found;
            }
        }
    }
    return QString();
}

bool ZRun::splitCommand(const QString& command, QStringList* words)
{
    enum State { Plain, Single, Double };
    State state = Plain;
    QString current;
    // Tells an empty quoted word from no word at all: viewer '' gives two words, the second one
    // empty.
    bool inWord = false;
    QStringList result;
    for (int i = 0; i < command.size(); ++i) {
        const QChar c = command.at(i);
        switch (state) {
        case Single:
            if (c == QLatin1Char('\''))
                state = Plain;
            else
                current += c;
            break;
        case Double:
            if (c == QLatin1Char('"')) {
                state = Plain;
            } else if (c == QLatin1Char('\\') && i + 1 < command.size()
                && QStringLiteral("$`\"\\").contains(command.at(i + 1))) {
                // In double quotes a backslash escapes these four characters alone and otherwise
                // stays in the text: "a\$b" gives a$b, while "a\nb" keeps its backslash.
                current += command.at(++i);
            } else if (c == QLatin1Char('$') || c == QLatin1Char('`')) {
                // A shell would expand these; without one they cannot mean what was asked.
                return false;
            } else {
                current += c;
            }
            break;
        case Plain:
            if (c == QLatin1Char('\'')) {
                state = Single;
                inWord = true;
            } else if (c == QLatin1Char('"')) {
                state = Double;
                inWord = true;
            } else if (c == QLatin1Char('\\')) {
                // A backslash at the very end has nothing to escape, so the command is refused as
                // incomplete.
                if (i + 1 >= command.size())
                    return false;
                current += command.at(++i);
                inWord = true;
            } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
                if (inWord)
                    result.append(current);
                current.clear();
                inWord = false;
            } else if (QStringLiteral("|&;<>()$`\n\r*?[]{}~#").contains(c)) {
                // A shell would act on these characters, and passing them on literally would not
                // do what was typed. Quoting makes them plain text: a*b is refused, while 'a*b'
                // gives a*b. A path such as ~/notes.txt is refused as well, since nothing here
                // expands the tilde.
                return false;
            } else {
                current += c;
                inWord = true;
            }
            break;
        }
    }
    // A quote still open at the end means that the command is incomplete.
    if (state != Plain)
        return false;
    if (inWord)
        result.append(current);
    // Written only on success, so a refused command leaves the caller's list as it was. With a
    // null pointer the call is a mere check. An empty command succeeds with no words, which is why
    // callers also test the list for emptiness.
    if (words)
        *words = result;
    return true;
}

void ZRun::setHostHandler(const HostHandler& handler)
{
    // Replaces the handler set before. An empty one switches the handling off, because runUrl
    // tests it before calling.
    hostHandler() = handler;
}

void ZRun::setOpenWithTestHook(const OpenWithHook& hook)
{
    openWithHook() = hook;
}
