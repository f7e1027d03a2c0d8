#ifndef ORVEL_PLATFORM_VESSA_HISTORY_PROVIDER_H
#define ORVEL_PLATFORM_VESSA_HISTORY_PROVIDER_H

#include <QObject>
#include <QSet>
#include <QStringList>

namespace Vessa {

// The record of visited addresses that links are styled by. One provider serves the process:
// self() makes a plain in-memory one on first use; a host that keeps its own history constructs
// its subclass first, which then becomes self() until it is deleted.
class HistoryProvider : public QObject {
    Q_OBJECT
public:
    static HistoryProvider* self();
    static bool exists();

    explicit HistoryProvider(QObject* parent = nullptr);
    ~HistoryProvider() override;

    virtual bool contains(const QString& item) const;
    virtual void insert(const QString& item);
    virtual void remove(const QString& item);
    virtual void clear();

    // False only when contains() answers false for every address of the length: for this
    // provider's own set, from the lengths it holds; a subclass may answer from its own record.
    bool mayHoldLength(int length) const;

signals:
    void inserted(const QString& item);
    void removed(const QString& item);
    void cleared();

private:
    static quint64 lengthBit(int length) { return quint64(1) << (length & 63); }

    QSet<QString> m_items;
    // One bit per length, modulo 64, of the items held: a page asks about each of its links, and the
    // history mostly holds a few addresses, so most questions are answered without hashing the address.
    // A removal leaves its bit set; the bit only lets the set be asked.
    quint64 m_lengths = 0;
};

} // namespace Vessa

#endif
