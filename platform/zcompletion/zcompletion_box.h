#ifndef ORVEL_PLATFORM_ZCOMPLETION_ZCOMPLETION_BOX_H
#define ORVEL_PLATFORM_ZCOMPLETION_ZCOMPLETION_BOX_H

#include <QListWidget>

// The pop-up list of completions under a text field. The field stays focused: the box takes
// Up, Down, Return and Escape through the field (see ZLineEdit) and reports the chosen item.
class ZCompletionBox : public QListWidget {
    Q_OBJECT
public:
    // The parent is the field the box belongs to; the box itself is a pop-up window.
    explicit ZCompletionBox(QWidget* parent);
    ~ZCompletionBox() override;

    QStringList items() const;
    void setItems(const QStringList& items);
    // Shows the box at globalPositionHint() when it holds items, hides it otherwise.
    void popup();
    // Where the box's top left corner goes on the screen: below the parent by default.
    virtual QPoint globalPositionHint() const;

    // Moves the current row by `rows`, within the list; true when there is a current row then.
    bool moveCurrent(int rows);

Q_SIGNALS:
    void activated(const QString& text);

private:
    void slotItemActivated(QListWidgetItem* item);
};

#endif
