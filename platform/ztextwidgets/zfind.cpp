#include "platform/ztextwidgets/zfind.h"

#include "platform/zi18n/zi18n.h"
#include "platform/zwidgetsaddons/zmessage_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isWholeWord(const QString& text, int index, int length)
{
    const bool startsWord = index == 0 || !isWordCharacter(text.at(index - 1));
    const int end = index + length;
    const bool endsWord = end >= text.size() || !isWordCharacter(text.at(end));
    return startsWord && endsWord;
}

// One candidate match, whole words not yet checked. Forwards: the first one starting at or after
// the index. Backwards: the one starting last among those that end at or before the index.
int findCandidate(const QString& text, const QString& pattern, int index, long options, int* length)
{
    const bool backwards = options & ZFind::FindBackwards;
    if (options & ZFind::RegularExpression) {
        QRegularExpression expression(pattern,
            options & ZFind::CaseSensitive ? QRegularExpression::NoPatternOption
                                           : QRegularExpression::CaseInsensitiveOption);
        if (!expression.isValid())
            return -1;
        if (!backwards) {
            for (int from = qMax(0, index); from <= text.size(); ++from) {
                const QRegularExpressionMatch match = expression.match(text, from);
                if (!match.hasMatch())
                    return -1;
                if (match.capturedLength() > 0) {
                    *length = match.capturedLength();
                    return match.capturedStart();
                }
                // An empty match is no find; look again one further on.
                from = match.capturedStart();
            }
            return -1;
        }
        // The text is cut at the end of the region, so that no match reaches into the one found
        // before it.
        const QString region = text.left(qMax(0, index));
        for (int from = region.size() - 1; from >= 0; --from) {
            const QRegularExpressionMatch match = expression.match(
                region, from, QRegularExpression::NormalMatch, QRegularExpression::AnchoredMatchOption);
            if (match.hasMatch() && match.capturedLength() > 0) {
                *length = match.capturedLength();
                return from;
            }
        }
        return -1;
    }
    if (pattern.isEmpty())
        return -1;
    const Qt::CaseSensitivity sensitivity = options & ZFind::CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    *length = pattern.size();
    if (backwards) {
        const int lastStart = qMin(index, text.size()) - pattern.size();
        return lastStart < 0 ? -1 : text.lastIndexOf(pattern, lastStart, sensitivity);
    }
    return text.indexOf(pattern, qMax(0, index), sensitivity);
}

} // namespace

ZFind::ZFind(const QString& pattern, long options, QWidget* parent)
    : ZFind(pattern, options, parent, nullptr)
{
}

ZFind::ZFind(const QString& pattern, long options, QWidget* parent, QWidget* findDialog)
    : QObject(parent)
    , m_pattern(pattern)
    , m_options(options)
    , m_parentWidget(parent)
    , m_findDialog(findDialog)
{
}

ZFind::~ZFind()
{
    delete m_findNextDialog.data();
}

bool ZFind::needData() const
{
    if (!m_haveData)
        return true;
    if (m_options & FindBackwards)
        return m_index <= 0;
    return m_index >= m_text.size();
}

void ZFind::setData(const QString& data, int startPos)
{
    m_text = data;
    m_haveData = true;
    if (startPos >= 0)
        m_index = startPos;
    else
        m_index = m_options & FindBackwards ? data.size() : 0;
}

ZFind::Result ZFind::find()
{
    if (needData())
        return NoMatch;
    const bool backwards = m_options & FindBackwards;
    while (!needData()) {
        int length = 0;
        const int index = find(m_text, m_pattern, m_index, m_options, &length);
        if (index < 0) {
            // This piece is used up; the caller must hand over the next one.
            m_index = backwards ? 0 : m_text.size();
            return NoMatch;
        }
        // Matches do not overlap: the next search begins beyond this one (ends before it).
        m_index = backwards ? index : index + length;
        if (!validateMatch(m_text, index, length))
            continue;
        ++m_matches;
        emit highlight(m_text, index, length);
        return Match;
    }
    return NoMatch;
}

void ZFind::setPattern(const QString& pattern)
{
    m_pattern = pattern;
}

void ZFind::setOptions(long options)
{
    if (options == m_options)
        return;
    m_options = options;
    emit optionsChanged();
}

bool ZFind::validateMatch(const QString& text, int index, int matchedLength)
{
    Q_UNUSED(text);
    Q_UNUSED(index);
    Q_UNUSED(matchedLength);
    return true;
}

int ZFind::find(const QString& text, const QString& pattern, int index, long options, int* matchedLength)
{
    int length = 0;
    const bool backwards = options & FindBackwards;
    int from = index;
    while (true) {
        const int found = findCandidate(text, pattern, from, options, &length);
        if (found < 0) {
            if (matchedLength)
                *matchedLength = 0;
            return -1;
        }
        if (!(options & WholeWordsOnly) || isWholeWord(text, found, length)) {
            if (matchedLength)
                *matchedLength = length;
            return found;
        }
        // Look again for a match that starts later (ends earlier, backwards).
        from = backwards ? found + length - 1 : found + 1;
        if (from <= 0 || from > text.size())
            return -1;
    }
}

bool ZFind::shouldRestart(bool forceAsking, bool showNumMatches) const
{
    if (!forceAsking && !(m_options & FromCursor)) {
        displayFinalDialog();
        return false;
    }
    QString message;
    if (showNumMatches) {
        message = m_matches ? zi18np("1 match found.", "%1 matches found.", m_matches)
                            : zi18n("<qt>No matches found for '<b>%1</b>'.</qt>", m_pattern.toHtmlEscaped());
        message += QLatin1String("<br><br>");
    }
    message += m_options & FindBackwards ? zi18n("Beginning of document reached.<br>Continue from the end?")
                                         : zi18n("End of document reached.<br>Continue from the beginning?");
    const ZMessageBox::ButtonCode answer
        = ZMessageBox::questionTwoActions(m_parentWidget, QStringLiteral("<qt>") + message + QStringLiteral("</qt>"),
            zi18n("Find"), ZGuiItem(zi18n("Continue"), QStringLiteral("arrow-right")),
            ZGuiItem(zi18n("Stop"), QStringLiteral("dialog-cancel")));
    const bool restart = answer == ZMessageBox::PrimaryAction;
    if (restart)
        m_matches = 0;
    return restart;
}

void ZFind::displayFinalDialog() const
{
    const QString message = m_matches ? zi18np("1 match found.", "%1 matches found.", m_matches)
                                      : zi18n("<qt>No matches found for '<b>%1</b>'.</qt>", m_pattern.toHtmlEscaped());
    ZMessageBox::information(m_parentWidget, message, zi18n("Find"));
}

QDialog* ZFind::findNextDialog(bool create)
{
    if (!m_findNextDialog && create && !m_findDialog) {
        auto dialog = new QDialog(m_parentWidget);
        dialog->setWindowTitle(zi18n("Find Next"));
        dialog->setModal(false);
        auto layout = new QVBoxLayout(dialog);
        auto buttons = new QDialogButtonBox(dialog);
        QPushButton* next = buttons->addButton(zi18n("&Find Next"), QDialogButtonBox::ActionRole);
        buttons->addButton(QDialogButtonBox::Close);
        layout->addWidget(buttons);
        connect(next, &QPushButton::clicked, this, &ZFind::findNext);
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        connect(dialog, &QDialog::finished, this, &ZFind::dialogClosed);
        m_findNextDialog = dialog;
    }
    return m_findNextDialog;
}

void ZFind::closeFindNextDialog()
{
    if (m_findNextDialog)
        m_findNextDialog->hide();
}
