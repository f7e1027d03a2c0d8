#ifndef ORVEL_TESTS_COMMON_INSTALLED_SHEETS_H
#define ORVEL_TESTS_COMMON_INSTALLED_SHEETS_H

// Real style sheets for tests that hold two readings of CSS to each other: the ones the packages of
// scripts/test-data-packages.txt install.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

inline QStringList installedSheetPaths()
{
    QStringList paths;
    for (const char* directory : {"/usr/share/nodejs/bootstrap/dist/css", "/usr/share/javascript/jquery-ui/themes",
             "/usr/share/doc/python3.11", "/usr/share/doc/rust-doc"}) {
        QDirIterator it(
            QString::fromLatin1(directory), {QStringLiteral("*.css")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
    }
    return paths;
}

// The sheet's text, cut at 200,000 characters so that a test over every sheet stays short.
inline QString installedSheetText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).left(200000);
}

#endif
