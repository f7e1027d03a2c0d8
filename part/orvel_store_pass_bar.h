#ifndef ORVEL_PART_ORVEL_STORE_PASS_BAR_H
#define ORVEL_PART_ORVEL_STORE_PASS_BAR_H

// The bar above the page that offers to store the login data of a submitted form, and the
// controller that keeps the offer until one of its buttons answers it.

#include "view/orvel_view_bar.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class OrvelPart;
class QLabel;
class QToolButton;

class StorePassBar : public OrvelViewBarWidget {
    Q_OBJECT
public:
    explicit StorePassBar(QWidget* parent = nullptr);
    ~StorePassBar() override;

    // The question, with the host when there is one.
    void setHost(const QString& host);
    QString text() const;

Q_SIGNALS:
    void storeClicked();
    void neverForThisSiteClicked();
    void doNotStoreClicked();

private:
    QLabel* m_label;
    QToolButton* m_store;
    QToolButton* m_neverForThisSite;
    QToolButton* m_doNotStore;
};

class StorePass : public QObject {
    Q_OBJECT
public:
    explicit StorePass(OrvelPart* part);
    ~StorePass() override;

    // Offers to store the values under the key; a new offer replaces a pending one.
    void saveLoginInformation(const QString& host, const QString& key, const QMap<QString, QString>& values);

    // The bar, made on the first offer (a part may live where no widget can be made).
    StorePassBar* bar() const { return m_bar.data(); }
    QString host() const { return m_host; }
    QString key() const { return m_key; }
    QMap<QString, QString> values() const { return m_values; }

public Q_SLOTS:
    void slotStoreClicked();
    void slotNeverForThisSiteClicked();
    void slotDoNotStoreClicked();

private:
    StorePassBar* ensureBar();

    OrvelPart* m_part;
    // Owned until the view bar adopts it as a child widget; a guard, since the view bar may go first.
    QPointer<StorePassBar> m_bar;
    bool m_barAdded = false;
    QString m_host;
    QString m_key;
    QMap<QString, QString> m_values;
};

#endif
