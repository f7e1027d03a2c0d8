/*
 * Builds a private desktop environment below the temporary directory and points the XDG variables
 * at it, so that lookups of applications, defaults and search providers meet only what a test has
 * installed. Installed applications are small shell scripts that write what they were started with
 * to a record file, which the test reads back afterwards. The fixture has to exist before the code
 * under test first reads those variables.
 */
#include "desktop_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <unistd.h>

namespace {

void writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
}

} // namespace

// The process number keeps parallel test programs apart, as in "/tmp/orvel-desktop-4711". Two
// fixtures in one process would share the directory and delete each other's files, so only one may
// exist at a time.
DesktopFixture::DesktopFixture()
    : m_root(QDir::tempPath() + QStringLiteral("/orvel-desktop-") + QString::number(::getpid()))
{
    QDir(m_root).removeRecursively();
    for (const char* dir : {"data/applications", "config", "sysdata", "sysconfig", "bin", "records"})
        QDir().mkpath(path(QString::fromLatin1(dir)));
    // The MIME database is the system's; applications and providers are only the test's.
    QFile::link(QStringLiteral("/usr/share/mime"), path(QStringLiteral("sysdata/mime")));
    qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", path(QStringLiteral("sysdata")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", path(QStringLiteral("sysconfig")).toLocal8Bit());
}

DesktopFixture::~DesktopFixture()
{
    // The link to the MIME database is removed as a link and not followed, so the system's files
    // stay.
    QDir(m_root).removeRecursively();
}

QString DesktopFixture::path(const QString& relative) const
{
    return m_root + QLatin1Char('/') + relative;
}

QString DesktopFixture::recordPath(const QString& name) const
{
    return path(QStringLiteral("records/") + name);
}

// The script writes to a ".tmp" file and renames it, so a test that polls for the record never
// sees half of it. Base64 without line breaks keeps any content on one line: a file holding "hi"
// with mode 600 gives "mode=600" and "content=aGk=".
void DesktopFixture::installRecorder(const QString& name, const QStringList& mimeTypes)
{
    const QString script = path(QStringLiteral("bin/") + name + QStringLiteral(".sh"));
    const QString record = recordPath(name);
    const QByteArray text = "#!/bin/sh\n"
                            "{\n"
                            "for a in \"$@\"; do\n"
                            "  printf 'arg=%s\\n' \"$a\"\n"
                            "  printf 'mode=%s\\n' \"$(stat -c %a \"$a\")\"\n"
                            "  printf 'content=%s\\n' \"$(base64 -w0 \"$a\")\"\n"
                            "done\n"
                            "} > '"
        + record.toLocal8Bit() + ".tmp'\nmv '" + record.toLocal8Bit() + ".tmp' '" + record.toLocal8Bit() + "'\n";
    writeFile(script, text);
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QByteArray entry
        = "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=\"" + script.toUtf8() + "\" %f\n";
    if (!mimeTypes.isEmpty())
        entry += "MimeType=" + mimeTypes.join(QLatin1Char(';')).toUtf8() + ";\n";
    writeFile(path(QStringLiteral("data/applications/") + name + QStringLiteral(".desktop")), entry);
}

// Installs no desktop entry; the caller starts the returned path itself. Arguments are written
// bare, one to a line, so they are read from recordPath(): record() would drop "--new" and split
// "a=b".
QString DesktopFixture::installArgumentRecorder(const QString& name)
{
    const QString script = path(QStringLiteral("bin/") + name + QStringLiteral(".sh"));
    const QByteArray record = recordPath(name).toLocal8Bit();
    writeFile(
        script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + ".tmp'\nmv '" + record + ".tmp' '" + record + "'\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script;
}

// Call it after installRecorder(), which rewrites the entry. Appending works because that entry
// has a single group and ends with a line break.
void DesktopFixture::setNeedsTerminal(const QString& name)
{
    QFile entry(path(QStringLiteral("data/applications/") + name + QStringLiteral(".desktop")));
    if (entry.open(QIODevice::Append))
        entry.write("Terminal=true\n");
}

QList<QPair<QString, QString>> DesktopFixture::record(const QString& name) const
{
    QList<QPair<QString, QString>> result;
    QFile file(recordPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Only the first equals sign separates, so the padding in "content=aGk=" stays with the
        // value. Lines without a key, such as the empty one after the last line break, are
        // dropped.
        const int equals = line.indexOf('=');
        if (equals > 0) {
            const QString key = QString::fromUtf8(line.left(equals));
            QByteArray value = line.mid(equals + 1);
            if (key == QLatin1String("content"))
                value = QByteArray::fromBase64(value);
            result.append(qMakePair(key, QString::fromUtf8(value)));
        }
    }
    return result;
}

void DesktopFixture::setDefaultApplication(const QString& mimeType, const QString& name)
{
    const QString file = path(QStringLiteral("config/mimeapps.list"));
    QFile existing(file);
    QByteArray text = existing.open(QIODevice::ReadOnly) ? existing.readAll() : QByteArray();
    existing.close();
    // The group header is added once and later calls append below it, so that group has to stay
    // the last one in the file.
    if (!text.contains("[Default Applications]"))
        text += "[Default Applications]\n";
    text += mimeType.toUtf8() + '=' + name.toUtf8() + ".desktop;\n";
    writeFile(file, text);
}

void DesktopFixture::installSearchProvider(const QString& entryName, const QMap<QString, QString>& keys)
{
    QByteArray text = "[Desktop Entry]\nType=Service\n";
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
        text += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
    writeFile(path(QStringLiteral("data/zservices5/searchproviders/") + entryName + QStringLiteral(".desktop")), text);
}

void DesktopFixture::writeConfig(const QString& fileName, const QString& text)
{
    writeFile(path(QStringLiteral("config/") + fileName), text.toUtf8());
}
