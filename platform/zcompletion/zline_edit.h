#ifndef ORVEL_PLATFORM_ZCOMPLETION_ZLINE_EDIT_H
#define ORVEL_PLATFORM_ZCOMPLETION_ZLINE_EDIT_H

#include <QLineEdit>

class QMenu;

// A single-line text field: a QLineEdit whose clear button can be found by its object name
// "ZLineEditButton" and that announces its context menu before showing it, so that the owner
// can add entries.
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

signals:
    void aboutToShowContextMenu(QMenu* menu);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

#endif
