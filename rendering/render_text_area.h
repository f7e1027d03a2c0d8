#ifndef ORVEL_RENDERING_RENDER_TEXT_AREA_H
#define ORVEL_RENDERING_RENDER_TEXT_AREA_H

#include "platform/ztextwidgets/ztext_edit.h"
#include "rendering/render_form.h"
#include "view/orvel_widget.h"

#include <QBasicTimer>

class QTextEdit;

namespace DOM {
class HTMLTextAreaElementImpl;
}

namespace orvel {

// The plain-text editor of a text area.
class TextAreaWidget : public ZTextEdit, public OrvelWidget {
    Q_OBJECT
public:
    explicit TextAreaWidget(QWidget* parent);
    ~TextAreaWidget() override;

    // Tab and Backtab go to the page (focus moves) instead of into the text.
    void setTabChangesFocus(bool on) { m_tabChangesFocus = on; }
    bool tabChangesFocus() const { return m_tabChangesFocus; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The caret as this widget draws it: one pixel wide at the text cursor.
    QRect caretRect() const;
    // Shows the caret (again) and restarts its blinking while the text area has the focus.
    void restartCaret();
    void updateCaret();

    bool m_tabChangesFocus = true;
    bool m_hasCaretFocus = false;
    bool m_caretOn = false;
    QRect m_paintedCaret;
    QBasicTimer m_caretBlink;
};

// The text of an editor with a line feed at the end of every visual line, as a hard-wrapping text
// area submits it.
QString hardWrappedText(QTextEdit* edit);
// The document position of an offset into hardWrappedText: every visual line boundary before it
// stands for one line feed that the document does not hold.
int documentPositionForWrappedOffset(QTextEdit* edit, int offset);
// How much of the start of value an editor whose lines are lineSpacing pixels apart is given
// to show: all of it, unless the editor could not lay that many lines out.
int displayableLength(const QString& value, int lineSpacing);
// Replaces the editor's text by value, rewriting only what follows the common prefix, so that the
// scroll positions stay and nothing before the first difference is touched.
void replaceTextKeepingPrefix(QTextEdit* edit, const QString& oldText, const QString& value);

// A textarea element: a plain-text editor that keeps the element's value, its change bits and
// its selection, with the hard-wrap value and the offsets that go with it. A value longer than the
// editor can lay out is shown up to that length and kept whole.
class RenderTextArea : public RenderFormElement {
    Q_OBJECT
public:
    explicit RenderTextArea(DOM::HTMLTextAreaElementImpl* element);
    ~RenderTextArea() override;

    void setStyle(RenderStyle* style) override;
    void detach() override;
    void layout() override;
    void refreshFromElement() override;
    void commitChange() override;
    // The page's focus left the control: its widget, parked out of sight, never had Qt's focus.
    void deactivateOrvelWidget() override { commitChange(); }
    bool acceptsCssBorders() const override { return true; }
    void computeMinMaxWidths() override;
    bool canHoldCaret() const override { return true; }
    int scrollHeight() const override;

    // The element's value from the widget: hard wrapped when the element says so.
    QString text() const;
    // The minimal update of the widget text from the element.
    void setText(const QString& value);
    void selectAll();
    long selectionStart() const;
    long selectionEnd() const;
    void setSelectionStart(long offset);
    void setSelectionEnd(long offset);
    void setSelectionRange(long start, long end);
    // Find in page: selects length characters from start.
    void highlightWord(int length, int start);

    TextAreaWidget* textEdit() const;
    DOM::HTMLTextAreaElementImpl* textAreaElement() const;

private Q_SLOTS:
    void slotTextChanged();

private:
    int mappedOffset(long offset) const;
    // Gives the editor as much of value as it can show and keeps the rest beside it.
    void showValue(const QString& value, int lineSpacing);
    // The same for the value as it stands, keeping the cursor and the selection where they can be.
    void fitDisplay(int lineSpacing);

    int m_alignment = 0;
    // The end of the value past what the editor can lay out; empty for any text of real size.
    QString m_undisplayed;
    // The line spacing the editor's share of the value was last fitted to.
    int m_displayLineSpacing = 0;
};

} // namespace orvel

#endif
