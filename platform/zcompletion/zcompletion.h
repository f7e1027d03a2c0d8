#ifndef ORVEL_PLATFORM_ZCOMPLETION_ZCOMPLETION_H
#define ORVEL_PLATFORM_ZCOMPLETION_ZCOMPLETION_H

#include <QObject>
#include <QStringList>

// A list of known texts that completes what the user has begun to type: every item that starts
// with the typed text is a match. Items are kept once each, in insertion order or sorted.
class ZCompletion : public QObject {
    Q_OBJECT
public:
    enum CompOrder { Sorted = 0, Insertion = 1 };
    enum CompletionMode {
        CompletionNone = 1,
        CompletionAuto = 2,
        CompletionMan = 3,
        CompletionShell = 4,
        CompletionPopup = 5,
        CompletionPopupAuto = 6
    };

    explicit ZCompletion(QObject* parent = nullptr);
    ~ZCompletion() override;

    QStringList items() const { return m_items; }
    void setItems(const QStringList& items);
    void addItem(const QString& item);
    void removeItem(const QString& item);
    void clear();
    bool isEmpty() const { return m_items.isEmpty(); }

    CompOrder order() const { return m_order; }
    void setOrder(CompOrder order);
    bool ignoreCase() const { return m_ignoreCase; }
    void setIgnoreCase(bool ignoreCase) { m_ignoreCase = ignoreCase; }
    CompletionMode completionMode() const { return m_mode; }
    void setCompletionMode(CompletionMode mode) { m_mode = mode; }

    // The first match (emitting match()), or empty; an empty text matches nothing.
    QString makeCompletion(const QString& text);
    QStringList allMatches(const QString& text) const;

Q_SIGNALS:
    void match(const QString& item);
    void matches(const QStringList& items);

private:
    QStringList m_items;
    CompOrder m_order = Insertion;
    CompletionMode m_mode = CompletionPopup;
    bool m_ignoreCase = false;
};

#endif
