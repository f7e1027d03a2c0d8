/*
 * Builds a private folder tree and points the XDG variables at it, so configuration and data
 * lookups stay inside; the two empty system folders keep installed files out of the results. The
 * variables are process-wide, so the fixture must exist before the settings under test are read.
 * The tree is deleted with the fixture.
 */
#include "settings_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

SettingsFixture::SettingsFixture()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    QDir(m_dir.path()).mkpath(QStringLiteral("sysconfig"));
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    QDir(m_dir.path()).mkpath(QStringLiteral("sysdata"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configDir()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_dir.path() + QLatin1String("/sysconfig")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataDir()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_dir.path() + QLatin1String("/sysdata")));
    // hostFileName() spells this name with rc added; the two must change together.
    QCoreApplication::setApplicationName(QStringLiteral("orvelhost"));
}

SettingsFixture::~SettingsFixture() = default;

QString SettingsFixture::configDir() const
{
    return m_dir.path() + QLatin1String("/config");
}

QString SettingsFixture::dataDir() const
{
    return m_dir.path() + QLatin1String("/data");
}

QString SettingsFixture::hostFileName() const
{
    return configDir() + QLatin1String("/orvelhostrc");
}

void SettingsFixture::writeFile(const QString& path, const QString& text)
{
    // Removing the file is not the same as leaving an empty one: the reader then finds no file at
    // all.
    if (text.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

void SettingsFixture::writeEngine(const QString& text)
{
    writeFile(configDir() + QLatin1String("/orvelrc"), text);
}

void SettingsFixture::writeHost(const QString& text)
{
    writeFile(hostFileName(), text);
}

void SettingsFixture::writeConfigs(const QString& engine, const QString& host)
{
    writeEngine(engine);
    writeHost(host);
}

QString SettingsFixture::readEngine() const
{
    // A missing file and an empty one both read as an empty string.
    QFile file(configDir() + QLatin1String("/orvelrc"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
