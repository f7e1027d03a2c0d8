#ifndef ORVEL_RENDERING_RENDER_LINE_EDIT_H
#define ORVEL_RENDERING_RENDER_LINE_EDIT_H

#include "platform/zcompletion/zcompletion_box.h"
#include "platform/zcompletion/zline_edit.h"
#include "rendering/render_form.h"
#include "view/orvel_widget.h"

class OrvelView;
class QAction;
class ZActionCollection;

namespace DOM {
class HTMLInputElementImpl;
}

namespace orvel {

// The completion pop-up of a line edit in a page: placed under its field as the page shows it.
class CompletionWidget : public ZCompletionBox {
    Q_OBJECT
public:
    explicit CompletionWidget(QWidget* parent);
    QPoint globalPositionHint() const override;
};

// The field of text, password and isindex inputs: completion from the stored form history, its
// clearing, spell checking and the search shortcut in the context menu.
class LineEditWidget : public ZLineEdit, public OrvelWidget {
    Q_OBJECT
public:
    LineEditWidget(DOM::HTMLInputElementImpl* element, OrvelView* view, QWidget* parent);
    ~LineEditWidget() override;

    QAction* spellingAction() const { return m_spellingAction; }
    // The context menu as it would be shown, for the given event position; the caller deletes it.
    QMenu* buildContextMenu();

public Q_SLOTS:
    void clearHistoryActivated();
    void slotCheckSpelling();
    void slotSpellCheckDone(const QString& text);
    void slotCreateWebShortcut();
    void spellCheckerMisspelling(const QString& word, int pos);
    void spellCheckerCorrected(const QString& old, int pos, const QString& corrected);
    void spellCheckerFinished();

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DOM::HTMLInputElementImpl* m_element;
    OrvelView* m_view;
    ZActionCollection* m_actions;
    QAction* m_spellingAction;
};

// The intrinsic size of a line edit that shows `size` characters (17 below 1), in the font.
QSize lineEditIntrinsicSize(QLineEdit* edit, const QFont& font, int size);
// The style a line of the object is drawn in: its first-line style when asked and present.
const RenderStyle* lineStyleOf(const RenderObject* object, bool firstLine);
// Whether the input keeps what the user types in the page's completion history.
bool inputAllowsAutocompletion(const DOM::HTMLInputElementImpl* input);

// Text, password and isindex inputs: a line edit kept in step with the element both ways.
class RenderLineEdit : public RenderFormElement {
    Q_OBJECT
public:
    explicit RenderLineEdit(DOM::HTMLInputElementImpl* element);
    ~RenderLineEdit() override;

    void setStyle(RenderStyle* style) override;
    void refreshFromElement() override;
    void commitChange() override;
    // The page's focus left the control: its widget, parked out of sight, never had Qt's focus.
    void deactivateOrvelWidget() override { commitChange(); }
    bool acceptsCssBorders() const override { return true; }
    void computeMinMaxWidths() override;
    int baselinePosition(bool firstLine) const override;
    bool canHoldCaret() const override { return true; }

    void selectAll();
    long selectionStart() const;
    long selectionEnd() const;
    void setSelectionStart(long offset);
    void setSelectionEnd(long offset);
    void setSelectionRange(long start, long end);
    // Find in page: selects length characters from start.
    void highlightRange(int length, int start);

    LineEditWidget* lineEdit() const;
    DOM::HTMLInputElementImpl* inputElement() const;

public Q_SLOTS:
    void slotReturnPressed();
    void slotTextChanged(const QString& text);

private:
    bool m_updatingWidget = false;
};

} // namespace orvel

#endif
