#ifndef ORVEL_PLATFORM_GRAMMO_GRAMMO_DIALOG_H
#define ORVEL_PLATFORM_GRAMMO_GRAMMO_DIALOG_H

#include <QDialog>
#include <QHash>
#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;

namespace Grammo {

class BackgroundChecker;

// The spell-check dialog: shows each misspelt word of the buffer with suggestions and lets the
// user replace it (once or everywhere), skip it (once or for the session), or stop. Replacements
// are announced as they are made; at the end of the buffer done() hands over the corrected text.
// The dialog deletes itself when closed; the checker is not owned.
class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(BackgroundChecker* checker, QWidget* parent = nullptr);
    ~Dialog() override;

    void setBuffer(const QString& buffer);
    QString buffer() const;
    // The misspelt word shown now, and the replacement field.
    QString currentWord() const { return m_word; }
    void setReplacement(const QString& word);

public Q_SLOTS:
    void show();
    void slotReplace();
    void slotReplaceAll();
    void slotSkip();
    void slotSkipAll();
    void slotStop();
    void slotCancel();

Q_SIGNALS:
    void replace(const QString& oldWord, int start, const QString& newWord);
    void misspelling(const QString& word, int start);
    void done(const QString& newBuffer);
    void stop();
    void cancel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void slotMisspelling(const QString& word, int start);
    void slotDone();
    void finish();

    QPointer<BackgroundChecker> m_checker;
    QString m_word;
    int m_start = -1;
    QHash<QString, QString> m_replaceAll;
    bool m_finished = false;
    QLabel* m_wordLabel;
    QLineEdit* m_replacement;
    QListWidget* m_suggestions;
};

} // namespace Grammo

#endif
