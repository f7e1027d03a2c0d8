/*
 * Shows the words a BackgroundChecker reports and passes the user's choice back to it. Each report
 * waits in m_word and m_start until a button answers it; the answer sets m_start to -1 and lets
 * the checker go on. Replacements are made in the checker's own text, which buffer() returns.
 * Stop, Cancel and the end of the text all close the window through finish.
 */
#include "platform/grammo/grammo_dialog.h"

#include "platform/grammo/grammo_background_checker.h"
#include "platform/zi18n/zi18n.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Grammo {

Dialog::Dialog(BackgroundChecker* checker, QWidget* parent)
    : QDialog(parent)
    , m_checker(checker)
    , m_wordLabel(new QLabel(this))
    , m_replacement(new QLineEdit(this))
    , m_suggestions(new QListWidget(this))
{
    // Closing deletes the dialog, so it must be created with new and not used after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(zi18n("Check Spelling"));
    auto layout = new QVBoxLayout(this);
    auto form = new QFormLayout();
    form->addRow(zi18n("Unknown word:"), m_wordLabel);
    form->addRow(zi18n("Replace with:"), m_replacement);
    layout->addLayout(form);
    layout->addWidget(m_suggestions);

    auto buttons = new QDialogButtonBox(this);
    const auto add = [this, buttons](const QString& text, const char* name, void (Dialog::*slot)()) {
        QPushButton* button = buttons->addButton(text, QDialogButtonBox::ActionRole);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, slot);
    };
    add(zi18n("&Replace"), "replace", &Dialog::slotReplace);
    add(zi18n("R&eplace All"), "replaceAll", &Dialog::slotReplaceAll);
    add(zi18n("&Skip"), "skip", &Dialog::slotSkip);
    add(zi18n("S&kip All"), "skipAll", &Dialog::slotSkipAll);
    add(zi18n("S&top"), "stop", &Dialog::slotStop);
    QPushButton* cancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    connect(cancelButton, &QPushButton::clicked, this, &Dialog::slotCancel);
    layout->addWidget(buttons);

    // Picking a suggestion copies it into the replacement field, where it can still be edited.
    connect(m_suggestions, &QListWidget::currentTextChanged, m_replacement, &QLineEdit::setText);
    if (m_checker) {
        connect(m_checker, &BackgroundChecker::misspelling, this, &Dialog::slotMisspelling);
        connect(m_checker, &BackgroundChecker::done, this, &Dialog::slotDone);
    }
}

Dialog::~Dialog() = default;

void Dialog::setBuffer(const QString& buffer)
{
    if (m_checker)
        m_checker->setText(buffer);
}

QString Dialog::buffer() const
{
    return m_checker ? m_checker->currentContext() : QString();
}

void Dialog::setReplacement(const QString& word)
{
    m_replacement->setText(word);
}

void Dialog::show()
{
    QDialog::show();
    // The first report arrives from the event loop, after this call has returned. Without a
    // checker there is nothing to wait for, so the dialog reports done with an empty text and
    // closes.
    if (m_checker)
        m_checker->start();
    else
        slotDone();
}

void Dialog::slotMisspelling(const QString& word, int start)
{
    // A word given to Replace All earlier is changed without asking. The lookup is by exact text,
    // so an entry for "teh" does not cover "Teh".
    const auto everywhere = m_replaceAll.constFind(word);
    if (everywhere != m_replaceAll.constEnd()) {
        m_checker->replace(start, word, everywhere.value());
        emit replace(word, start, everywhere.value());
        m_checker->continueChecking();
        return;
    }
    m_word = word;
    m_start = start;
    m_wordLabel->setText(QStringLiteral("<b>%1</b>").arg(word.toHtmlEscaped()));
    m_suggestions->clear();
    m_suggestions->addItems(m_checker->suggest(word));
    // Set last, because clearing a list with a selected entry also empties this field through the
    // connection made in the constructor. Without suggestions the word itself is offered for
    // editing.
    m_replacement->setText(m_suggestions->count() ? m_suggestions->item(0)->text() : word);
    emit misspelling(word, start);
}

void Dialog::slotReplace()
{
    if (!m_checker || m_start < 0)
        return;
    const QString newWord = m_replacement->text();
    m_checker->replace(m_start, m_word, newWord);
    // Sent after the checker has changed its text, so a receiver that calls buffer() sees the new
    // word.
    emit replace(m_word, m_start, newWord);
    // A second click before the next report then does nothing.
    m_start = -1;
    m_checker->continueChecking();
}

void Dialog::slotReplaceAll()
{
    // Stored before slotReplace handles the current occurrence; slotMisspelling applies the entry
    // to the later ones.
    m_replaceAll.insert(m_word, m_replacement->text());
    slotReplace();
}

void Dialog::slotSkip()
{
    if (!m_checker || m_start < 0)
        return;
    m_start = -1;
    m_checker->continueChecking();
}

void Dialog::slotSkipAll()
{
    if (!m_checker || m_start < 0)
        return;
    Speller speller = m_checker->speller();
    speller.addToSession(m_word);
    slotSkip();
}

void Dialog::slotStop()
{
    if (m_checker)
        m_checker->stop();
    emit stop();
    finish();
}

void Dialog::slotCancel()
{
    if (m_checker)
        m_checker->stop();
    emit cancel();
    finish();
}

void Dialog::slotDone()
{
    // The corrected text is handed over before the window closes.
    emit done(buffer());
    finish();
}

void Dialog::finish()
{
    if (m_finished)
        return;
    // Set before close(), so that closeEvent does not emit stop() on top of the signal already
    // sent.
    m_finished = true;
    close();
}

void Dialog::closeEvent(QCloseEvent* event)
{
    // Closing the window counts as stopping.
    if (!m_finished) {
        m_finished = true;
        if (m_checker)
            m_checker->stop();
        emit stop();
    }
    QDialog::closeEvent(event);
}

} // namespace Grammo
