/*
 * Fills, reads and drops entries of the process's single page cache and checks ids, eviction,
 * delivery and the files on disk. An entry is opened, given data in pieces and finished; after
 * that its bytes can be saved to a stream at once or delivered in chunks to a slot while the event
 * loop runs, with an empty chunk as the end marker. The tests share one cache and run in the order
 * they are declared, so each must drop the entries it opened, or the counts in later tests would
 * be off.
 */
#include "part/orvel_page_cache.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Collects what a delivery hands over, in order, with the end markers as empty entries.
class Receiver : public QObject {
    Q_OBJECT
public:
    QList<QByteArray> chunks;
    // Optional log shared by several receivers. Each adds itself once per chunk, end marker
    // included, so the list shows whose turn came when.
    QList<Receiver*>* order = nullptr;
    // False while nothing has arrived, so waiting on it covers both the start and the end of a
    // delivery.
    bool ended() const { return !chunks.isEmpty() && chunks.last().isEmpty(); }
    QByteArray joined() const
    {
        QByteArray all;
        for (const QByteArray& chunk : chunks)
            all += chunk;
        return all;
    }
public Q_SLOTS:
    void take(const QByteArray& data)
    {
        chunks.append(data);
        if (order)
            order->append(this);
    }
};

// Appending in two halves makes each entry pass through more than one appendData() call. For "x"
// the split is at 1 / 2 = 0, so the first piece is empty and the second holds everything. The
// caller has to drop the entry.
qint64 completeEntry(OrvelPageCache* cache, const QByteArray& data)
{
    const qint64 id = cache->openEntry();
    cache->appendData(id, data.left(data.size() / 2));
    cache->appendData(id, data.mid(data.size() / 2));
    cache->finishEntry(id);
    return id;
}

// A page of megabytes: text that varies, so that it does not compress to nothing.
QByteArray largePage()
{
    QByteArray page;
    page.reserve(6 << 20);
    quint32 seed = 77;
    while (page.size() < (6 << 20)) {
        // A fixed seed and unsigned arithmetic, which wraps at 32 bits, give the same page in each
        // run.
        seed = seed * 1103515245u + 12345u;
        page += "<p class=c" + QByteArray::number(seed >> 20) + ">row " + QByteArray::number(seed % 9973) + "</p>\n";
    }
    return page;
}

// Returns the permission bits alone, without the file type, or -1 if the path cannot be examined,
// which equals no real mode.
int modeOf(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

} // namespace

class PageCacheTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void idsStartAtOneAndGrow();
    void thirteenthEntryDropsTheOldest();
    void deliveringCountsAsUse();
    void savedDataRoundTrips();
    void readRightAfterFinishing_data();
    void readRightAfterFinishing();
    void concurrentDeliveriesAlternate();
    void incompleteEntryIsNotDelivered();
    void stopDeliveryEndsOnlyThatReceiver();
    void unknownIdsAreIgnored();
    void filesArePrivate();

private:
    OrvelPageCache* cache = nullptr;
};

void PageCacheTest::initTestCase()
{
    // The pages a crashed process left behind (its pid is gone) are deleted when the next
    // process makes its cache.
    const QString base = QDir::tempPath() + QStringLiteral("/orvel-pagecache-%1").arg(uint(getuid()));
    QVERIFY(QDir().mkpath(base));
    QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The directory name stands for a process id, one above the largest that Linux hands out, so
    // no running process can own it.
    const QString leftover = base + QStringLiteral("/999999999");
    QVERIFY(QDir().mkpath(leftover));
    QFile page(leftover + QStringLiteral("/orvelcacheAAAAAA.tmp"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();

    // The leftover must exist before this call, because the first instance() is what creates the
    // cache and clears such directories.
    cache = OrvelPageCache::instance();
    QVERIFY(!QFileInfo::exists(leftover));
    QVERIFY(cache);
    QCOMPARE(OrvelPageCache::instance(), cache);
    QVERIFY(!cache->folder().isEmpty());
}

void PageCacheTest::idsStartAtOneAndGrow()
{
    // This runs first: nothing opened an entry before.
    const qint64 first = cache->openEntry();
    QCOMPARE(first, qint64(1));
    QCOMPARE(cache->openEntry(), qint64(2));
    cache->dropEntry(1);
    cache->dropEntry(2);
    // Dropping entries does not free their numbers: with 1 and 2 gone the next is still 3, so an
    // old id cannot come to mean a newer page.
    QCOMPARE(cache->openEntry(), qint64(3));
    cache->dropEntry(3);
}

void PageCacheTest::thirteenthEntryDropsTheOldest()
{
    QList<qint64> ids;
    for (int i = 0; i < OrvelPageCache::maxEntries; ++i)
        ids.append(completeEntry(cache, QByteArray("page ") + QByteArray::number(i)));
    // The name is kept now because an id the cache no longer knows has no file name to ask for.
    const QString firstFile = cache->fileNameOf(ids.first());
    QVERIFY(QFileInfo::exists(firstFile));

    // Opening alone pushes the oldest entry out; no data has to arrive first.
    const qint64 thirteenth = cache->openEntry();
    QVERIFY(!cache->hasEntry(ids.first()));
    QVERIFY(!QFileInfo::exists(firstFile));
    for (int i = 1; i < ids.size(); ++i)
        QVERIFY(cache->entryComplete(ids[i]));
    QVERIFY(cache->hasEntry(thirteenth));
    QVERIFY(!cache->entryComplete(thirteenth));

    // The dropped entry's late data is ignored.
    cache->appendData(ids.first(), "late");
    cache->finishEntry(ids.first());
    QVERIFY(!cache->hasEntry(ids.first()));

    // The first id is already gone here, and dropping it again does nothing.
    for (qint64 id : ids)
        cache->dropEntry(id);
    cache->dropEntry(thirteenth);
}

void PageCacheTest::deliveringCountsAsUse()
{
    QList<qint64> ids;
    for (int i = 0; i < OrvelPageCache::maxEntries; ++i)
        ids.append(completeEntry(cache, "x"));
    Receiver receiver;
    // The delivery makes the oldest entry the most recently used, so the second one becomes the
    // oldest and is dropped by the next openEntry().
    cache->deliverData(ids.first(), &receiver, SLOT(take(QByteArray)));
    const qint64 extra = cache->openEntry();
    QVERIFY(cache->hasEntry(ids.first()));
    QVERIFY(!cache->hasEntry(ids[1]));
    QTRY_VERIFY(receiver.ended());
    QCOMPARE(receiver.joined(), QByteArray("x"));
    for (qint64 id : ids)
        cache->dropEntry(id);
    cache->dropEntry(extra);
}

void PageCacheTest::savedDataRoundTrips()
{
    QByteArray page;
    for (int i = 0; i < 20000; ++i)
        page += QByteArray::number(i) + ' ';
    const qint64 id = completeEntry(cache, page);
    QByteArray saved;
    QDataStream stream(&saved, QIODevice::WriteOnly);
    cache->saveData(id, &stream);
    // Equality also shows that the bytes are written raw; streaming a QByteArray the usual way
    // would put its length in front.
    QCOMPARE(saved, page);

    // The file holds the page in a gzip stream, not as it arrived.
    QFile file(cache->fileNameOf(id));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(2), QByteArray("\x1f\x8b"));
    QVERIFY(file.size() > page.size());
    cache->dropEntry(id);
}

void PageCacheTest::readRightAfterFinishing_data()
{
    QTest::addColumn<QString>("read");
    QTest::newRow("saved") << QStringLiteral("save");
    QTest::newRow("delivered") << QStringLiteral("deliver");
    QTest::newRow("delivered, then dropped") << QStringLiteral("deliver-drop");
    QTest::newRow("file size") << QStringLiteral("size");
    QTest::newRow("dropped") << QStringLiteral("drop");
    QTest::newRow("pushed out by newer entries") << QStringLiteral("expire");
}

// A large entry is whole the moment it is finished, whichever way it is read or removed next.
void PageCacheTest::readRightAfterFinishing()
{
    QFETCH(QString, read);
    // Static, so the megabytes are generated once and shared by all rows.
    static const QByteArray page = largePage();
    const qint64 id = completeEntry(cache, page);
    QVERIFY(cache->entryComplete(id));
    if (read == QLatin1String("save")) {
        QByteArray saved;
        QDataStream stream(&saved, QIODevice::WriteOnly);
        cache->saveData(id, &stream);
        // The sizes are compared first for a readable failure message; the contents go through
        // QVERIFY, which does not try to print them.
        QCOMPARE(saved.size(), page.size());
        QVERIFY(saved == page);
    } else if (read.startsWith(QLatin1String("deliver"))) {
        Receiver receiver;
        cache->deliverData(id, &receiver, SLOT(take(QByteArray)));
        // Dropped before the event loop has run, the entry must still reach the receiver complete.
        if (read == QLatin1String("deliver-drop"))
            cache->dropEntry(id);
        QTRY_VERIFY_WITH_TIMEOUT(receiver.ended(), 20000);
        QCOMPARE(receiver.joined().size(), page.size());
        QVERIFY(receiver.joined() == page);
    } else if (read == QLatin1String("size")) {
        const QString file = cache->fileNameOf(id);
        const qint64 size = QFileInfo(file).size();
        QVERIFY(size > 0);
        // A second look at the size would differ if data were still being written after
        // fileNameOf() returned.
        QCOMPARE(QFileInfo(file).size(), size);
    } else if (read == QLatin1String("drop")) {
        const QStringList before = QDir(cache->folder()).entryList(QDir::Files);
        cache->dropEntry(id);
        QVERIFY(!cache->hasEntry(id));
        // One file fewer right after the call: the removal is not left for later.
        QCOMPARE(QDir(cache->folder()).entryList(QDir::Files).size(), before.size() - 1);
    } else if (read == QLatin1String("expire")) {
        QList<qint64> newer;
        for (int i = 0; i < OrvelPageCache::maxEntries; ++i)
            newer.append(cache->openEntry());
        QVERIFY(!cache->hasEntry(id));
        // An entry has its file from the moment it is opened, so the count equals the new entries
        // alone and the large page's file is gone.
        QCOMPARE(QDir(cache->folder()).entryList(QDir::Files).size(), newer.size());
        for (qint64 entry : newer)
            cache->dropEntry(entry);
    }
    // For the rows that already removed the entry this is a harmless repeat; for the others it
    // leaves the folder empty as checked next.
    cache->dropEntry(id);
    QVERIFY(QDir(cache->folder()).entryList(QDir::Files).isEmpty());
}

void PageCacheTest::concurrentDeliveriesAlternate()
{
    // Random bytes do not compress, so the reader hands out full chunks.
    QByteArray big(3 * OrvelPageCache::chunkSize + 100, Qt::Uninitialized);
    quint32 seed = 12345;
    for (char& c : big) {
        seed = seed * 1103515245u + 12345u;
        // The top byte is used because the low bits of such a generator repeat after short
        // periods.
        c = char(seed >> 24);
    }
    const qint64 first = completeEntry(cache, big);
    const qint64 second = completeEntry(cache, big);
    QList<Receiver*> order;
    Receiver one;
    Receiver two;
    one.order = &order;
    two.order = &order;
    // Both deliveries are requested before the event loop runs, so neither has a head start beyond
    // being first in line.
    cache->deliverData(first, &one, SLOT(take(QByteArray)));
    cache->deliverData(second, &two, SLOT(take(QByteArray)));
    QTRY_VERIFY(one.ended() && two.ended());
    QCOMPARE(one.joined(), big);
    QCOMPARE(two.joined(), big);
    for (const QByteArray& chunk : one.chunks)
        QVERIFY(chunk.size() <= OrvelPageCache::chunkSize);
    // Exactly one empty chunk: an empty one in the middle would look like the end to a receiver.
    QCOMPARE(one.chunks.count(QByteArray()), 1);
    // The two take turns chunk by chunk while both have data.
    QVERIFY(order.size() >= 4);
    // The data is longer than three chunks, so both receivers still have some to come during these
    // first four turns.
    QCOMPARE(order[0], &one);
    QCOMPARE(order[1], &two);
    QCOMPARE(order[2], &one);
    QCOMPARE(order[3], &two);
    cache->dropEntry(first);
    cache->dropEntry(second);
}

void PageCacheTest::incompleteEntryIsNotDelivered()
{
    const qint64 id = cache->openEntry();
    cache->appendData(id, "still arriving");
    Receiver receiver;
    cache->deliverData(id, &receiver, SLOT(take(QByteArray)));
    // Gives a wrongly started delivery time to show up. Not even an end marker may arrive for an
    // unfinished entry.
    QTest::qWait(100);
    QVERIFY(receiver.chunks.isEmpty());
    QVERIFY(!cache->entryComplete(id));
    QByteArray saved;
    QDataStream stream(&saved, QIODevice::WriteOnly);
    cache->saveData(id, &stream);
    QVERIFY(saved.isEmpty());
    cache->dropEntry(id);
}

void PageCacheTest::stopDeliveryEndsOnlyThatReceiver()
{
    const qint64 id = completeEntry(cache, "page");
    Receiver stopped;
    Receiver kept;
    // Stopping a receiver that has no delivery is allowed and does not block the one requested
    // next.
    cache->stopDelivery(&stopped);
    cache->deliverData(id, &stopped, SLOT(take(QByteArray)));
    cache->deliverData(id, &kept, SLOT(take(QByteArray)));
    // Both deliveries are of the same entry, so this shows that they are told apart by receiver.
    cache->stopDelivery(&stopped);
    QTRY_VERIFY(kept.ended());
    // The other delivery has ended by now; the extra wait would reveal a chunk that still came
    // through for the stopped one.
    QTest::qWait(50);
    QVERIFY(stopped.chunks.isEmpty());
    // The delivery has its own reader: dropping the entry meanwhile does not cut it short.
    Receiver late;
    cache->deliverData(id, &late, SLOT(take(QByteArray)));
    cache->dropEntry(id);
    QTRY_VERIFY(late.ended());
    QCOMPARE(late.joined(), QByteArray("page"));
}

void PageCacheTest::unknownIdsAreIgnored()
{
    // Far above any id the tests reach. The cast comes before the shift because 1 << 40 does not
    // fit an int.
    const qint64 unknown = qint64(1) << 40;
    cache->appendData(unknown, "x");
    cache->finishEntry(unknown);
    cache->dropEntry(unknown);
    QVERIFY(!cache->hasEntry(unknown));
    QVERIFY(!cache->entryComplete(unknown));
    QVERIFY(cache->fileNameOf(unknown).isEmpty());
}

void PageCacheTest::filesArePrivate()
{
    const qint64 id = completeEntry(cache, "secret page");
    const QString file = cache->fileNameOf(id);
    QVERIFY(file.startsWith(cache->folder() + QLatin1Char('/')));
    QVERIFY(QFileInfo(file).fileName().startsWith(QLatin1String("orvelcache")));
    QVERIFY(file.endsWith(QLatin1String(".tmp")));
    QCOMPARE(modeOf(file), 0600);
    QCOMPARE(modeOf(cache->folder()), 0700);
    // The parent directory is closed to other users too, so they cannot even list the cache
    // folders in it.
    QCOMPARE(modeOf(QFileInfo(cache->folder()).absolutePath()), 0700);
    cache->dropEntry(id);
    QVERIFY(!QFileInfo::exists(file));
}

// Deliveries need an event loop but no windows, so a core application is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(PageCacheTest)

#include "tst_page_cache.moc"
