#ifndef ORVEL_FORMS_UPLOAD_FILE_READER_H
#define ORVEL_FORMS_UPLOAD_FILE_READER_H

#include <QByteArray>
#include <QString>
#include <QUrl>

class QWidget;

namespace orvel {

// Reads the file a file input uploads through the transfer framework: a stat job tells whether
// the URL names a regular file, a copy job brings it into a temporary file, whose bytes are the
// contents. Both jobs run to completion in nested event loops, with window as their window.
// Only local files are read.
class UploadFileReader {
public:
    UploadFileReader(const QUrl& url, QWidget* window);

    // False when the file is not local, cannot be found, is no regular file or cannot be copied.
    bool read();
    QByteArray contents() const { return m_contents; }
    // The message for the user after a failed read; shownName is the file as the input shows it.
    QString errorText(const QString& shownName) const;

private:
    bool fail(const QString& reason);

    QUrl m_url;
    QWidget* m_window;
    QByteArray m_contents;
    QString m_reason;
};

} // namespace orvel

#endif
