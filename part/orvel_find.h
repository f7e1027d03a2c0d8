#ifndef ORVEL_PART_ORVEL_FIND_H
#define ORVEL_PART_ORVEL_FIND_H

// Find in page for one part: feeds the find engine the rendered text of the document one line at
// a time (text fields and text areas included, password fields never), remembers which node each
// piece of text came from, turns a reported match back into a selection and scrolls to it, and
// carries the search into child frames. The finder of a child part knows its parent's finder;
// only the top-level finder owns a find bar, which the child finders borrow.

#include "core/node_ref.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class OrvelFindBar;
class OrvelPart;
class QWidget;
class ZFind;
class ZFindDialog;

namespace orvel {
class RenderObject;
}

class OrvelFind : public QObject {
    Q_OBJECT
public:
    // The component's own option bits, beside those of the find engine.
    enum Option : long { FindLinksOnly = 0x10000, FromFindBar = 0x20000 };

    OrvelFind(OrvelPart* part, OrvelFind* parentFinder);
    ~OrvelFind() override;

    OrvelPart* part() const { return m_part; }
    OrvelFind* parentFinder() const { return m_parentFinder; }
    ZFind* engine() const;
    // The bar in use: the top-level finder's own, which child finders borrow.
    OrvelFindBar* findBar() const;

    void findText(const QString& pattern, long options, QWidget* parent, ZFindDialog* dialog);
    // Selects the next match; false when there is none (or no document).
    bool findTextNext(bool reverse);
    // Sets up the searched range; false when the document has nothing to search.
    bool initFindNode(bool selectionOnly, bool reverse, bool fromCursor);
    // Forgets the search: no range, no engine.
    void resetFindState();

public Q_SLOTS:
    void activate();
    void deactivate();
    void slotFindDestroyed();
    void slotSelectionChanged();
    void slotHighlight(const QString& text, int index, int length);
    void slotSearchChanged();
    void slotFindNext();
    void slotFindPrevious();

private:
    // One piece of the text last handed to the engine: where it starts in that text, the node it
    // came from and the offset in the node's text at which the piece begins.
    struct Piece {
        int index;
        DOM::NodeRef node;
        int nodeOffset;
    };
    // Collects one line of text from the current node on; true when a child frame found a match
    // on the way (the collection then stops at its element).
    bool collectLine(bool backward, bool reverse, QString& text, DOM::NodeImpl*& reached);
    // The text an object adds to the line, or a null string for none; childMatch is set when the
    // object shows a child frame whose search found a match.
    QString pieceOf(orvel::RenderObject* object, bool reverse, bool& childMatch) const;
    const Piece* pieceAt(int index) const;
    void scrollToMatch(orvel::RenderObject* renderer, int offset);
    bool topLevel() const { return !m_parentFinder; }

    OrvelPart* m_part;
    QList<Piece> m_pieces;
    QPointer<ZFind> m_engine;
    QPointer<OrvelFind> m_parentFinder;
    QPointer<OrvelFindBar> m_findBar;
    QStringList m_history;
    long m_lastOptions = 0;
    // -1 before the first search of a bar, else 1 for backward and 0 for forward.
    int m_lastDirection = -1;
    DOM::NodeRef m_currentNode;
    DOM::NodeRef m_endNode;
    DOM::NodeRef m_startNode;
    DOM::NodeRef m_previousNode;
    // The last match this finder's engine reported in the text it still holds; -1 when the engine
    // has moved on (new text, a new engine, a match in a child frame).
    QString m_matchText;
    int m_matchIndex = -1;
    int m_matchLength = 0;
    int m_currentOffset = -1;
    int m_endOffset = -1;
    int m_startOffset = -1;
};

#endif
