/*
 * Reads a local file into memory for a form upload by copying it to a temporary file first. read()
 * runs each step in turn and stops at the first failure, whose reason errorText() then puts into a
 * message.
 */
#include "forms/upload_file_reader.h"

#include "platform/rulo/file_copy_job.h"
#include "platform/rulo/stat_job.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zjobwidgets/zjob_widgets.h"

#include <QTemporaryFile>

namespace orvel {

UploadFileReader::UploadFileReader(const QUrl& url, QWidget* window)
    : m_url(url)
    , m_window(window)
{
}

// Returns false so that read() can fail in one statement, and clears the contents so that none
// from an earlier read remain.
bool UploadFileReader::fail(const QString& reason)
{
    m_contents.clear();
    m_reason = reason;
    return false;
}

bool UploadFileReader::read()
{
    if (!m_url.isValid() || !m_url.isLocalFile())
        return fail(zi18n("Only files on this computer can be uploaded."));

    Rulo::StatJob* stat = Rulo::stat(m_url, Rulo::HideProgressInfo);
    ZJobWidgets::setWindow(stat, m_window);
    if (!stat->exec())
        return fail(stat->errorString());
    // Checked before the copy, so a directory is refused here.
    if (!stat->statResult().isFile())
        return fail(zi18n("It is not a regular file."));

    QTemporaryFile temporary;
    if (!temporary.open())
        return fail(zi18n("No temporary file could be created."));
    // Overwrite is needed because open() has already created the temporary file.
    Rulo::FileCopyJob* copy = Rulo::file_copy(
        m_url, QUrl::fromLocalFile(temporary.fileName()), -1, Rulo::JobFlags(Rulo::Overwrite | Rulo::HideProgressInfo));
    ZJobWidgets::setWindow(copy, m_window);
    if (!copy->exec())
        return fail(copy->errorString());
    // The copy wrote the file in place, so the open handle reads the new contents.
    temporary.seek(0);
    m_contents = temporary.readAll();
    return true;
}

QString UploadFileReader::errorText(const QString& shownName) const
{
    // Only meaningful after read() returned false, since success does not reset m_reason.
    return zi18n("The file %1 could not be read, so the form was not submitted: %2", shownName, m_reason);
}

} // namespace orvel
