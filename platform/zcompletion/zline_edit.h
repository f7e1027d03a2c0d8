#ifndef ORVEL_PLATFORM_ZCOMPLETION_ZLINE_EDIT_H
#define ORVEL_PLATFORM_ZCOMPLETION_ZLINE_EDIT_H

#include <QLineEdit>
#include <QPointer>

class QMenu;
class ZCompletion;
class ZCompletionBox;

// A single-line text field: a QLineEdit whose clear button can be found by its object name
// "ZLineEditButton" and that announces its context menu before showing it, so that the owner
// can add entries.
//
// With a completion object, typing pops up a completion box with the items that start with the
// text; Up and Down move in the box, Return takes the current item (the field emits
// completionBoxActivated and no returnPressed for that key), Escape closes the box.
class ZLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ZLineEdit(QWidget* parent = nullptr);
    explicit ZLineEdit(const QString& text, QWidget* parent = nullptr);
    ~ZLineEdit() override;

    void setClearButtonShown(bool show);
    bool isClearButtonShown() const;
    // The room the clear button takes at the end of the field; empty when it is off.
    QSize clearButtonUsedSize() const;
    // Text the program sets rather than the user types: the clear button takes at once the
    // look the text gives it. The fade Qt runs for typing has no owner, so one still running when
    // the program ends is never freed.
    void setTextWithoutFade(const QString& text);

    // A completion object set here is not owned; it is held by a guarded pointer, so deleting it
    // elsewhere is safe. Without handleSignals the field does not pop up the box by itself.
    void setCompletionObject(ZCompletion* completion, bool handleSignals = true);
    // Made on first use when create is set (then owned by the field).
    ZCompletion* completionObject(bool create = true);
    ZCompletion* compObj() const;
    // The box is owned by the field when it is its child (a box made here always is).
    void setCompletionBox(ZCompletionBox* box);
    ZCompletionBox* completionBox(bool create = true);

signals:
    // The user emptied the field with its clear button.
    void clearButtonClicked();
    void aboutToShowContextMenu(QMenu* menu);
    void completionBoxActivated(const QString& text);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void slotTextEdited(const QString& text);
    void slotBoxActivated(const QString& text);

    QPointer<ZCompletion> m_completion;
    QPointer<ZCompletionBox> m_box;
    bool m_handleSignals = true;
};

#endif
