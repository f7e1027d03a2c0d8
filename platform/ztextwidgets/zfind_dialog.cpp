#include "platform/ztextwidgets/zfind_dialog.h"

#include "platform/zcompletion/zhistory_combo_box.h"
#include "platform/zi18n/zi18n.h"
#include "platform/ztextwidgets/zfind.h"
#include "platform/zwidgetsaddons/zmessage_box.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

ZFindDialog::ZFindDialog(
    QWidget* parent, long options, const QStringList& findStrings, bool hasSelection, bool replaceDialog)
    : QDialog(parent)
    , m_find(new ZHistoryComboBox(this))
    , m_caseSensitive(new QCheckBox(zi18n("C&ase sensitive"), this))
    , m_wholeWords(new QCheckBox(zi18n("&Whole words only"), this))
    , m_fromCursor(new QCheckBox(zi18n("From c&ursor"), this))
    , m_selectedText(new QCheckBox(zi18n("&Selected text"), this))
    , m_backwards(new QCheckBox(zi18n("Find &backwards"), this))
    , m_regExp(new QCheckBox(zi18n("Regular e&xpression"), this))
{
    Q_UNUSED(replaceDialog);
    setWindowTitle(zi18n("Find Text"));
    auto layout = new QVBoxLayout(this);
    auto label = new QLabel(zi18n("&Text to find:"), this);
    label->setBuddy(m_find);
    layout->addWidget(label);
    layout->addWidget(m_find);

    auto group = new QGroupBox(zi18n("Options"), this);
    auto grid = new QGridLayout(group);
    grid->addWidget(m_caseSensitive, 0, 0);
    grid->addWidget(m_wholeWords, 1, 0);
    grid->addWidget(m_fromCursor, 2, 0);
    grid->addWidget(m_regExp, 0, 1);
    grid->addWidget(m_backwards, 1, 1);
    grid->addWidget(m_selectedText, 2, 1);
    layout->addWidget(group);

    auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(zi18n("&Find"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ZFindDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        emit cancelClicked();
        reject();
    });
    layout->addWidget(buttons);

    for (QCheckBox* check : {m_caseSensitive, m_wholeWords, m_fromCursor, m_selectedText, m_backwards, m_regExp})
        connect(check, &QCheckBox::toggled, this, &ZFindDialog::optionsChanged);

    setFindHistory(findStrings);
    setHasSelection(hasSelection);
    setOptions(options);
}

ZFindDialog::~ZFindDialog() = default;

QString ZFindDialog::pattern() const
{
    return m_find->currentText();
}

void ZFindDialog::setPattern(const QString& pattern)
{
    m_find->setEditText(pattern);
}

QStringList ZFindDialog::findHistory() const
{
    return m_find->historyItems();
}

void ZFindDialog::setFindHistory(const QStringList& history)
{
    m_find->setHistoryItems(history);
    if (!history.isEmpty())
        m_find->setEditText(history.first());
}

QCheckBox* ZFindDialog::box(long option) const
{
    switch (option) {
    case ZFind::CaseSensitive:
        return m_caseSensitive;
    case ZFind::WholeWordsOnly:
        return m_wholeWords;
    case ZFind::FromCursor:
        return m_fromCursor;
    case ZFind::SelectedText:
        return m_selectedText;
    case ZFind::FindBackwards:
        return m_backwards;
    case ZFind::RegularExpression:
        return m_regExp;
    }
    return nullptr;
}

long ZFindDialog::options() const
{
    long result = 0;
    for (long bit = 1; bit <= ZFind::RegularExpression; bit <<= 1) {
        const QCheckBox* check = box(bit);
        if (check && check->isEnabled() && check->isChecked())
            result |= bit;
    }
    return result;
}

void ZFindDialog::setOptions(long options)
{
    for (long bit = 1; bit <= ZFind::RegularExpression; bit <<= 1) {
        if (QCheckBox* check = box(bit))
            check->setChecked(options & bit);
    }
}

void ZFindDialog::setHasSelection(bool hasSelection)
{
    m_selectedText->setEnabled(hasSelection);
    if (!hasSelection)
        m_selectedText->setChecked(false);
}

void ZFindDialog::setHasCursor(bool hasCursor)
{
    m_fromCursor->setEnabled(hasCursor);
    if (!hasCursor)
        m_fromCursor->setChecked(false);
}

void ZFindDialog::setSupportsBackwardsFind(bool supports)
{
    m_backwards->setEnabled(supports);
}

void ZFindDialog::setSupportsCaseSensitiveFind(bool supports)
{
    m_caseSensitive->setEnabled(supports);
}

void ZFindDialog::setSupportsWholeWordsFind(bool supports)
{
    m_wholeWords->setEnabled(supports);
}

void ZFindDialog::setSupportsRegularExpressionFind(bool supports)
{
    m_regExp->setEnabled(supports);
}

void ZFindDialog::accept()
{
    const QString text = pattern();
    // Finding nothing is not a search; the dialog stays open.
    if (text.isEmpty())
        return;
    if (m_regExp->isChecked() && !QRegularExpression(text).isValid()) {
        ZMessageBox::error(this, zi18n("Invalid regular expression."));
        return;
    }
    m_find->addToHistory(text);
    emit okClicked();
    QDialog::accept();
}
