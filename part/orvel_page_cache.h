#ifndef ORVEL_PART_ORVEL_PAGE_CACHE_H
#define ORVEL_PART_ORVEL_PAGE_CACHE_H

// The raw bytes of the last pages loaded in this process, so that going back in history, viewing
// the source or saving a page does not fetch it again.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class PageCacheHolder;

class QDataStream;
class ZCompressionDevice;

// One page: collected in memory while it arrives, written compressed to a private file when the
// transfer ends.
class OrvelPageCacheItem {
public:
    OrvelPageCacheItem(qint64 id, const QString& folder);
    ~OrvelPageCacheItem();
    OrvelPageCacheItem(const OrvelPageCacheItem&) = delete;
    OrvelPageCacheItem& operator=(const OrvelPageCacheItem&) = delete;

    // The chunks are kept as they came (shared, not copied): a page of megabytes would otherwise be
    // copied again each time the buffer grew.
    void append(const QByteArray& data) { m_buffer.append(data); }
    void finish();
    bool isComplete() const { return m_complete; }
    QString fileName() const { return m_fileName; }
    qint64 id() const { return m_id; }

private:
    qint64 m_id;
    bool m_complete = false;
    QList<QByteArray> m_buffer;
    ZCompressionDevice* m_writer = nullptr;
    QString m_fileName;
};

// One pending read of an entry for one receiver; it has a reader of its own, so the entry may be
// dropped meanwhile.
class OrvelPageCacheDelivery : public QObject {
    Q_OBJECT
public:
    OrvelPageCacheDelivery(QObject* receiver, const QString& fileName);
    ~OrvelPageCacheDelivery() override;

    QObject* receiver() const { return m_receiver; }
    ZCompressionDevice* reader() const { return m_reader; }

Q_SIGNALS:
    void emitData(const QByteArray& data);

private:
    QObject* m_receiver;
    ZCompressionDevice* m_reader;
};

class OrvelPageCache : public QObject {
    Q_OBJECT
public:
    // The one cache of the process; null once it was destroyed at exit.
    static OrvelPageCache* instance();
    ~OrvelPageCache() override;

    static const int maxEntries = 12;
    static const int chunkSize = 65536;

    qint64 openEntry();
    void appendData(qint64 id, const QByteArray& data);
    void finishEntry(qint64 id);
    void dropEntry(qint64 id);
    bool hasEntry(qint64 id) const { return m_entries.contains(id); }
    bool entryComplete(qint64 id) const;
    // Delivers a complete entry to the slot of the receiver (a signature as SLOT() makes it) in
    // chunks, then an empty chunk; several deliveries take turns chunk by chunk.
    void deliverData(qint64 id, QObject* receiver, const char* slot);
    void stopDelivery(QObject* receiver);

    // The folder the entries' files live in: private to the user and to this process.
    QString folder() const { return m_folder; }
    // The file of an entry; empty when there is none.
    QString fileNameOf(qint64 id) const;

public Q_SLOTS:
    void saveData(qint64 id, QDataStream* stream);
    void sendData();

private:
    friend class PageCacheHolder;
    OrvelPageCache();
    void destroyEntry(qint64 id);

    qint64 m_nextId = 1;
    bool m_delivering = false;
    QHash<qint64, OrvelPageCacheItem*> m_entries;
    QList<OrvelPageCacheDelivery*> m_deliveries;
    QList<qint64> m_expiryQueue;
    OrvelPageCacheDelivery* m_current = nullptr;
    bool m_currentStopped = false;
    QString m_folder;
};

#endif
