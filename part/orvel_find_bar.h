#ifndef ORVEL_PART_ORVEL_FIND_BAR_H
#define ORVEL_PART_ORVEL_FIND_BAR_H

// The strip in the bottom view bar of a top-level part while the user searches the page: the
// search field with its history, next and previous buttons, an options menu and a status text.
// It holds no search logic: the part's finder reads its text and options, tells it what to
// enable and what to report, and reacts to its signals.

#include "view/orvel_view_bar.h"

#include <QStringList>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;
class ZHistoryComboBox;
class ZSqueezedTextLabel;

namespace Ui {

// The bar's form: a label, the search field, the buttons and the status text in one row.
class OrvelFindBarBase {
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    ZHistoryComboBox* m_find = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_options = nullptr;
    ZSqueezedTextLabel* m_statusLabel = nullptr;
};

} // namespace Ui

class OrvelFindBar : public OrvelViewBarWidget, public Ui::OrvelFindBarBase {
    Q_OBJECT
public:
    // The option bits the bar offers; links only is the component's own, and FromFindBar marks
    // every search the bar starts (it never asks whether to start again from the beginning).
    enum Option : quint32 {
        WholeWordsOnly = 1,
        FromCursor = 2,
        SelectedText = 4,
        CaseSensitive = 8,
        FindBackwards = 0x10,
        RegularExpression = 0x20,
        FindLinksOnly = 0x10000,
        FromFindBar = 0x20000
    };

    explicit OrvelFindBar(QWidget* parent = nullptr);
    ~OrvelFindBar() override;

    QString pattern() const;
    // The bits of the checked options, with FromFindBar always added.
    long options() const;
    // Checks each option exactly when its bit is set and currently offered.
    void setOptions(long options);
    void setHasSelection(bool hasSelection);
    void setHasCursor(bool hasCursor);
    QStringList historyItems() const;
    void setHistoryItems(const QStringList& items);
    // Puts the newest history entry into the field; false with no history.
    bool restoreLastPattern();
    void setFoundMatch(bool found);
    void setAtEnd(bool atEnd);

    quint32 optionMask() const { return m_optionMask; }
    QMenu* optionsMenu() const { return m_menu; }
    QAction* caseSensitiveAction() const { return m_caseSensitive; }
    QAction* wholeWordsAction() const { return m_wholeWords; }
    QAction* fromCursorAction() const { return m_fromCursor; }
    QAction* selectedTextAction() const { return m_selectedText; }
    QAction* regularExpressionAction() const { return m_regularExpression; }
    QAction* findLinksOnlyAction() const { return m_findLinksOnly; }

    bool event(QEvent* event) override;
    void setVisible(bool visible) override;
    // Swallows the Enter key the search field passes on to its combo box, which would hand it to
    // the field again and press the next button twice.
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void searchChanged();
    void findNextClicked();
    void findPreviousClicked();

public Q_SLOTS:
    void slotSelectedTextToggled(bool on);
    void slotSearchChanged();
    void slotAddPatternToHistory();

private:
    void clearStatus();

    quint32 m_optionMask = 0x1003f;
    QMenu* m_menu = nullptr;
    QAction* m_caseSensitive = nullptr;
    QAction* m_wholeWords = nullptr;
    QAction* m_fromCursor = nullptr;
    QAction* m_selectedText = nullptr;
    QAction* m_regularExpression = nullptr;
    QAction* m_findLinksOnly = nullptr;
    QString m_lastSearch;
    bool m_atEnd = false;
    // The Enter key press the search field is handling; only compared, never read.
    const QEvent* m_enterInField = nullptr;
};

#endif
