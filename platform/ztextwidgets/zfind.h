#ifndef ORVEL_PLATFORM_ZTEXTWIDGETS_ZFIND_H
#define ORVEL_PLATFORM_ZTEXTWIDGETS_ZFIND_H

#include <QObject>
#include <QPointer>
#include <QString>

class QDialog;
class QWidget;

// The find engine. The caller feeds the text to search in pieces: while needData() is true it
// hands over the next piece with setData(text, start), then calls find(), which reports each
// match in the current piece through highlight(text, index, length) and answers Match, or
// answers NoMatch when the piece holds no further match. Matches never overlap; empty matches of
// a regular expression do not count. Searching backwards walks each piece from its end.
//
// When the caller has no more text, shouldRestart() asks whether to go round again (only for a
// search that began at the cursor, since one from the start has seen everything) and
// displayFinalDialog() says how many matches there were. Both dialogs go through ZMessageBox,
// so its test hook answers them.
class ZFind : public QObject {
    Q_OBJECT
public:
    enum Options {
        WholeWordsOnly = 1,
        FromCursor = 2,
        SelectedText = 4,
        CaseSensitive = 8,
        FindBackwards = 16,
        RegularExpression = 32,
        FindIncremental = 64,
        MinimumUserOption = 65536
    };
    enum Result { NoMatch, Match };

    ZFind(const QString& pattern, long options, QWidget* parent);
    // The find dialog, when one was used, stays open; the find-next dialog is not made then.
    ZFind(const QString& pattern, long options, QWidget* parent, QWidget* findDialog);
    ~ZFind() override;

    bool needData() const;
    // The next piece of text; the search starts at `startPos` (-1: the start, or the end when
    // searching backwards, where only matches ending at or before `startPos` count).
    void setData(const QString& data, int startPos = -1);
    Result find();

    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    long options() const { return m_options; }
    virtual void setOptions(long options);

    int numMatches() const { return m_matches; }
    void resetCounts() { m_matches = 0; }

    // A match is only reported when this agrees; subclasses may refuse matches.
    virtual bool validateMatch(const QString& text, int index, int matchedLength);

    virtual bool shouldRestart(bool forceAsking = false, bool showNumMatches = true) const;
    virtual void displayFinalDialog() const;

    // The small non-modal dialog with a "Find Next" button; null unless made.
    QDialog* findNextDialog(bool create = false);
    void closeFindNextDialog();

    // The index of the first match of the pattern in the text at or after `index` (searching
    // backwards: the last match ending at or before `index`), or -1, with its length in
    // matchedLength.
    static int find(const QString& text, const QString& pattern, int index, long options, int* matchedLength);

Q_SIGNALS:
    void highlight(const QString& text, int matchingIndex, int matchedLength);
    void findNext();
    void optionsChanged();
    void dialogClosed();

private:
    QString m_pattern;
    long m_options;
    QWidget* m_parentWidget;
    QPointer<QWidget> m_findDialog;
    QPointer<QDialog> m_findNextDialog;
    QString m_text;
    int m_index = 0;
    bool m_haveData = false;
    // A restart begins a new count, also from the const question.
    mutable int m_matches = 0;
};

#endif
