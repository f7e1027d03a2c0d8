#ifndef ORVEL_PLATFORM_ZTEXTWIDGETS_ZFIND_DIALOG_H
#define ORVEL_PLATFORM_ZTEXTWIDGETS_ZFIND_DIALOG_H

#include <QDialog>

class QCheckBox;
class ZHistoryComboBox;

// The find dialog: the text to find (with its history) and the ZFind options as check boxes.
// Accepting it with a non-empty text emits okClicked() and puts the text in front of the history.
class ZFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit ZFindDialog(QWidget* parent = nullptr, long options = 0, const QStringList& findStrings = QStringList(),
        bool hasSelection = false, bool replaceDialog = false);
    ~ZFindDialog() override;

    QString pattern() const;
    void setPattern(const QString& pattern);
    QStringList findHistory() const;
    void setFindHistory(const QStringList& history);

    // The ZFind option bits that the check boxes stand for.
    long options() const;
    void setOptions(long options);

    void setHasSelection(bool hasSelection);
    void setHasCursor(bool hasCursor);
    void setSupportsBackwardsFind(bool supports);
    void setSupportsCaseSensitiveFind(bool supports);
    void setSupportsWholeWordsFind(bool supports);
    void setSupportsRegularExpressionFind(bool supports);

public Q_SLOTS:
    void accept() override;

Q_SIGNALS:
    void okClicked();
    void cancelClicked();
    void optionsChanged();

private:
    QCheckBox* box(long option) const;

    ZHistoryComboBox* m_find;
    QCheckBox* m_caseSensitive;
    QCheckBox* m_wholeWords;
    QCheckBox* m_fromCursor;
    QCheckBox* m_selectedText;
    QCheckBox* m_backwards;
    QCheckBox* m_regExp;
};

#endif
