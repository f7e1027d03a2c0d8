/*
 * Joins a line edit and a button into one widget whose only record of the URL is the edit's text,
 * so url() parses that text anew on each call. The edit's signals are passed on as the widget's
 * own. The dialog starts from the parsed URL, or from the start folder when there is none, and its
 * choice goes through setUrl before urlSelected is emitted, so receivers already find the new
 * text.
 */
#include "platform/rulo/zurl_requester.h"

#include "platform/zcompletion/zline_edit.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

ZUrlRequester::FileDialogHook& fileDialogHook()
{
    // One hook serves all requesters in the process; being a local static, it is built on first
    // use.
    static ZUrlRequester::FileDialogHook hook;
    return hook;
}

} // namespace

ZUrlRequester::ZUrlRequester(QWidget* parent)
    : QWidget(parent)
    , m_lineEdit(new ZLineEdit(this))
    , m_button(new QToolButton(this))
{
    m_button->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(tr("Open file dialog"));
    m_button->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_lineEdit);
    layout->addWidget(m_button);
    setFocusProxy(m_lineEdit);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &ZUrlRequester::textChanged);
    connect(m_lineEdit, &QLineEdit::returnPressed, this, [this] { emit returnPressed(m_lineEdit->text()); });
    connect(m_button, &QToolButton::clicked, this, &ZUrlRequester::openFileDialog);
}

ZUrlRequester::~ZUrlRequester() = default;

QUrl ZUrlRequester::url() const
{
    const QString text = m_lineEdit->text().trimmed();
    if (text.isEmpty())
        return QUrl();
    if (text.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(QDir::cleanPath(text));
    // mid(1) drops the tilde and keeps the slash, so "~/a" becomes the home path plus "/a"; "~bob"
    // does not match and ends up as a relative name.
    if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/")))
        return QUrl::fromLocalFile(QDir::cleanPath(QDir::homePath() + text.mid(1)));
    const QUrl withScheme(text, QUrl::StrictMode);
    if (withScheme.isValid() && withScheme.scheme().size() > 1)
        return withScheme;
    const QString base = m_startDir.isLocalFile() ? m_startDir.toLocalFile() : QDir::currentPath();
    return QUrl::fromLocalFile(QDir::cleanPath(QDir(base).absoluteFilePath(text)));
}

void ZUrlRequester::setUrl(const QUrl& url)
{
    m_lineEdit->setText(url.toDisplayString(QUrl::PreferLocalFile));
}

QString ZUrlRequester::text() const
{
    return m_lineEdit->text();
}

void ZUrlRequester::setText(const QString& text)
{
    m_lineEdit->setText(text);
}

void ZUrlRequester::clear()
{
    m_lineEdit->clear();
}

void ZUrlRequester::setFileDialogTestHook(const FileDialogHook& hook)
{
    fileDialogHook() = hook;
}

void ZUrlRequester::openFileDialog()
{
    QUrl chosen;
    // An installed hook replaces the dialog entirely. Without one, a dialog needs a QApplication;
    // under any other application object nothing is chosen and the slot returns without a signal.
    if (fileDialogHook()) {
        chosen = fileDialogHook()(this);
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QUrl current = url();
        const QUrl start = current.isEmpty() ? m_startDir : current;
        QStringList schemes;
        if (m_mode & ZFile::LocalOnly)
            schemes << QStringLiteral("file");
        // Directory is tested first, so Directory | ExistingOnly (2 + 8 = 10) still opens the
        // folder dialog. With neither flag the save dialog is used, which accepts a name that does
        // not exist yet.
        if (m_mode & ZFile::Directory)
            chosen = QFileDialog::getExistingDirectoryUrl(this, QString(), start, QFileDialog::ShowDirsOnly, schemes);
        else if (m_mode & ZFile::ExistingOnly)
            chosen = QFileDialog::getOpenFileUrl(this, QString(), start, m_nameFilter, nullptr, {}, schemes);
        else
            chosen = QFileDialog::getSaveFileUrl(this, QString(), start, m_nameFilter, nullptr, {}, schemes);
    }
    if (chosen.isEmpty())
        return;
    setUrl(chosen);
    emit urlSelected(chosen);
}
