#ifndef ORVEL_TESTS_SETTINGS_SETTINGS_FIXTURE_H
#define ORVEL_TESTS_SETTINGS_SETTINGS_FIXTURE_H

#include <QString>
#include <QTemporaryDir>

// Points the configuration and data folders of the standard paths at a private temporary tree,
// so that tests read and write real files without touching the user's own, and writes the
// engine's file "orvelrc" and the host application's file there.
class SettingsFixture {
public:
    SettingsFixture();
    ~SettingsFixture();

    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    QString configDir() const;
    QString dataDir() const;

    // Replaces both files (an empty text removes the file).
    void writeConfigs(const QString& engine, const QString& host);
    void writeEngine(const QString& text);
    void writeHost(const QString& text);
    QString readEngine() const;
    QString hostFileName() const;

    static void writeFile(const QString& path, const QString& text);

private:
    QTemporaryDir m_dir;
};

#endif
