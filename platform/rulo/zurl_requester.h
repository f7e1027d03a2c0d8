#ifndef ORVEL_PLATFORM_RULO_ZURL_REQUESTER_H
#define ORVEL_PLATFORM_RULO_ZURL_REQUESTER_H

#include <QFlags>
#include <QUrl>
#include <QWidget>

#include <functional>

class QToolButton;
class ZLineEdit;

namespace ZFile {
// What a URL requester asks for; the values are what callers pass.
enum Mode { File = 1, Directory = 2, Files = 4, ExistingOnly = 8, LocalOnly = 16 };
Q_DECLARE_FLAGS(Modes, Mode)
} // namespace ZFile
Q_DECLARE_OPERATORS_FOR_FLAGS(ZFile::Modes)

// A line edit for a URL or path with a button that opens a file dialog.
class ZUrlRequester : public QWidget {
    Q_OBJECT
public:
    explicit ZUrlRequester(QWidget* parent = nullptr);
    ~ZUrlRequester() override;

    // The typed text as a URL: an absolute path or "~/..." is a local file, text with a scheme
    // is taken as it is, anything else is relative to the start folder. Empty text: empty URL.
    QUrl url() const;
    void setUrl(const QUrl& url);
    QString text() const;
    void setText(const QString& text);
    void clear();

    void setMode(ZFile::Modes mode) { m_mode = mode; }
    ZFile::Modes mode() const { return m_mode; }

    // Where the file dialog opens and relative text is resolved.
    void setStartDir(const QUrl& startDir) { m_startDir = startDir; }
    QUrl startDir() const { return m_startDir; }
    void setNameFilter(const QString& filter) { m_nameFilter = filter; }

    ZLineEdit* lineEdit() const { return m_lineEdit; }
    QToolButton* button() const { return m_button; }

    // Tests choose the file through this hook instead of a dialog; an empty URL cancels.
    using FileDialogHook = std::function<QUrl(ZUrlRequester* requester)>;
    static void setFileDialogTestHook(const FileDialogHook& hook);

public Q_SLOTS:
    // Opens the file dialog; a chosen file replaces the text and emits urlSelected.
    void openFileDialog();

Q_SIGNALS:
    void textChanged(const QString& text);
    void returnPressed(const QString& text);
    void urlSelected(const QUrl& url);

private:
    ZLineEdit* m_lineEdit;
    QToolButton* m_button;
    QUrl m_startDir;
    QString m_nameFilter;
    ZFile::Modes m_mode = ZFile::File;
};

#endif
