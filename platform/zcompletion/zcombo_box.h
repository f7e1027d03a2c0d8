#ifndef ORVEL_PLATFORM_ZCOMPLETION_ZCOMBO_BOX_H
#define ORVEL_PLATFORM_ZCOMPLETION_ZCOMBO_BOX_H

#include <QComboBox>

class ZCompletion;
class ZLineEdit;

// A combo box whose editable form uses a ZLineEdit, so that it completes from a completion
// object that by default knows the box's items.
class ZComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ZComboBox(QWidget* parent = nullptr);
    ZComboBox(bool readWrite, QWidget* parent = nullptr);
    ~ZComboBox() override;

    void setEditable(bool editable);
    // The field of an editable box, else null.
    ZLineEdit* zLineEdit() const;
    ZCompletion* completionObject();

    bool contains(const QString& text) const;

Q_SIGNALS:
    void returnPressed(const QString& text);

private:
    void syncCompletion();
};

#endif
