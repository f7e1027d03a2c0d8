#ifndef ORVEL_TESTS_PLATFORM_RULO_DESKTOP_FIXTURE_H
#define ORVEL_TESTS_PLATFORM_RULO_DESKTOP_FIXTURE_H

#include <QMap>
#include <QString>
#include <QStringList>

// A private desktop for the run tests: the XDG folders point into a temporary tree, so that
// only the applications, associations and search providers a test installs exist.
// Construct it before the application object, since some locations are read only once.
class DesktopFixture {
public:
    DesktopFixture();
    ~DesktopFixture();

    QString root() const { return m_root; }
    QString path(const QString& relative) const;

    // An application that writes, for every argument, the argument, its permission bits and
    // its contents into recordPath(name), and nothing else. record() decodes the contents.
    void installRecorder(const QString& name, const QStringList& mimeTypes = QStringList());
    QString recordPath(const QString& name) const;
    // A program, with no desktop entry, that writes its arguments one a line into
    // recordPath(name); returns its path.
    QString installArgumentRecorder(const QString& name);
    // Marks the installed application as one that needs a terminal.
    void setNeedsTerminal(const QString& name);
    // The record as key/value pairs, in order ("arg", "mode", "content" per argument).
    QList<QPair<QString, QString>> record(const QString& name) const;
    void setDefaultApplication(const QString& mimeType, const QString& name);

    // A search-provider file in the user's data folder.
    void installSearchProvider(const QString& entryName, const QMap<QString, QString>& keys);
    void writeConfig(const QString& fileName, const QString& text);

private:
    QString m_root;
};

#endif
