#ifndef ORVEL_TESTS_PART_LAID_OUT_PAGE_H
#define ORVEL_TESTS_PART_LAID_OUT_PAGE_H

// A set-up part whose page is parsed, shown in its view and laid out, for the tests of what the
// part does with the mouse and of find in page: points on its text and the part-level mouse
// events the view would send for them.

#include "part/orvel_part.h"

#include <QPoint>
#include <QString>

class QWidget;
namespace DOM {
class ElementImpl;
class NodeImpl;
} // namespace DOM

class LaidOutPage {
public:
    explicit LaidOutPage(const QString& markup, OrvelPart::GUIProfile profile = OrvelPart::DefaultGUI,
        const QString& url = QStringLiteral("http://a.example/dir/page.html"));
    ~LaidOutPage();
    LaidOutPage(const LaidOutPage&) = delete;
    LaidOutPage& operator=(const LaidOutPage&) = delete;

    // Lays the page out again (after a change of its tree).
    void layout();
    // Makes the view's window the active one and paints the view once, as a person's window would be
    // before they type: the widget that takes the view's mouse and key events, or null when the window
    // did not become active.
    QWidget* activateView();
    DOM::ElementImpl* byId(const QString& id) const;
    // The first text node whose data contains the text.
    DOM::NodeImpl* text(const QString& contained) const;
    // A point inside the character at the offset of the text node: right of its caret position
    // and below the line's top.
    QPoint pointAt(DOM::NodeImpl* text, int offset) const;
    // The top-left corner of the element's box in document coordinates.
    QPoint cornerOf(DOM::NodeImpl* node) const;

    enum Kind { Press, DoubleClick, Move, Release };
    // The part-level event the view sends for the point, with the link and node found there.
    void send(Kind kind, const QPoint& point, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier, int clickCount = 2);
    // The selected text as the part gives it.
    QString selected() const { return part->selectedText(); }

    OrvelPart* part;
};

#endif
