#ifndef ORVEL_PLATFORM_ZCOMPLETION_ZHISTORY_COMBO_BOX_H
#define ORVEL_PLATFORM_ZCOMPLETION_ZHISTORY_COMBO_BOX_H

#include "platform/zcompletion/zcombo_box.h"

// An editable combo box that remembers what was entered: the newest entry first, at most
// maxCount() entries, each once unless duplicates are allowed.
class ZHistoryComboBox : public ZComboBox {
    Q_OBJECT
public:
    explicit ZHistoryComboBox(QWidget* parent = nullptr);
    ~ZHistoryComboBox() override;

    void setHistoryItems(const QStringList& items);
    QStringList historyItems() const;
    // Puts the text in front (moving it there when it is known and duplicates are off).
    void addToHistory(const QString& text);
    bool removeFromHistory(const QString& text);
    void clearHistory();

Q_SIGNALS:
    void cleared();
};

#endif
