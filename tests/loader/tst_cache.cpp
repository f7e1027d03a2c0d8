/*
 * Tests the cache's eviction lists, its free list and its size limit against one OrvelGlobal that
 * lives for the whole test case. make() builds objects that sit idle in an eviction list; the
 * tests then change what holds them or lower the limit, and TestObject::destroyed tells which were
 * deleted and in what order. The cache is static state shared by the tests, so init() resets the
 * limit and the record, while cleanup() releases what is left and checks that nothing remains.
 * Objects the cache makes itself, through the preload calls, are not in m_made and have to be
 * removed by their test.
 */
#include "loader_test_support.h"

#include "loader/cache.h"
#include "loader/cached_script.h"
#include "loader/loader.h"
#include "settings/orvel_global.h"

#include <QStandardPaths>
#include <QTest>

#include <memory>

using orvel::Cache;
using orvel::CachedObject;

// A slot ending in _data supplies the rows for its namesake, and Qt Test runs init() and cleanup()
// around each row, not just around each function.
class TestCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void lruIndex_data();
    void lruIndex();
    void eligibility_data();
    void eligibility();
    void sameClientTwice();
    void preloadResult_data();
    void preloadResult();
    void lastClientGoesToHeadAfterFlush();
    void setSizeMovesOnlyListedObjects();
    void isExpired_data();
    void isExpired();
    void flushMargin_data();
    void flushMargin();
    void evictionOrder();
    void freeListObjectWithClientSurvives();
    void removeObjectKeepsNewerEntry();
    void preloadsAreNeverEvicted();

private:
    TestObject* make(const QString& url, int size, int accessCount = 1);
    std::unique_ptr<OrvelGlobal> m_global;
    QHash<QString, TestObject*> m_made; // by URL, which stays readable after deletion
};

void TestCache::initTestCase()
{
    // Moves the standard paths to a test location, away from the user's own files, before the
    // global object is created.
    QStandardPaths::setTestModeEnabled(true);
    m_global.reset(new OrvelGlobal);
    QVERIFY(Cache::loader());
}

void TestCache::cleanupTestCase()
{
    // The loader goes away with the global object, which the null check below confirms.
    m_global.reset();
    QVERIFY(!Cache::loader());
    QCOMPARE(Cache::totalLRUSize(), 0);
}

void TestCache::init()
{
    // Tests shrink the limit, some of them to 0, so each row starts again from 2096 * 1024 =
    // 2,146,304 bytes.
    Cache::setSize(2096 * 1024);
    TestObject::destroyed.clear();
}

void TestCache::cleanup()
{
    // Deleted objects are recognised by their URL before the pointer is used, since it dangles by
    // then. release() drops clients and preloads first, because a flush spares whatever is still
    // held.
    for (auto it = m_made.cbegin(); it != m_made.cend(); ++it) {
        if (!TestObject::destroyed.contains(it.key()))
            it.value()->release();
    }
    m_made.clear();
    Cache::flush(true);
    QCOMPARE(Cache::freeListCount(), 0);
    QCOMPARE(Cache::totalLRUSize(), 0);
}

// An eligible object in its eviction list, used accessCount times.
TestObject* TestCache::make(const QString& url, int size, int accessCount)
{
    TestObject* object = new TestObject(url, CachedObject::Script, size);
    // A second object with the same URL would replace the first one here, so a test gives each
    // object its own URL.
    m_made.insert(url, object);
    RecordingClient client;
    // Adding the same client again raises the access count but not the number of clients, so one
    // removeClient leaves the object idle and in its list.
    for (int i = 0; i < accessCount; ++i)
        object->addClient(&client);
    object->removeClient(&client);
    // With no client ever added there is no last client to leave, so the object is entered by
    // hand. Its access count stays 0, which means list 0 whatever its size.
    if (!accessCount)
        Cache::insertInLRU(object);
    return object;
}

// The rows fit the base-2 logarithm of the size, rounded up, divided by the access count, minus 1,
// and held within 0 to 19. 100,000 bytes give 17: used once that is list 16, used twice 17 / 2 = 8
// and so list 7. 1000 bytes used 20 times give 10 / 20 = 0, held at list 0. An exact power does
// not round up, so 2^19 gives 18 while one byte more gives 19.
void TestCache::lruIndex_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("accessCount");
    QTest::addColumn<int>("list");
    QTest::newRow("never used") << 1000000 << 0 << 0;
    QTest::newRow("0 bytes") << 0 << 1 << 0;
    QTest::newRow("1 byte") << 1 << 1 << 0;
    QTest::newRow("2 bytes") << 2 << 1 << 0;
    QTest::newRow("3 bytes") << 3 << 1 << 1;
    QTest::newRow("10,000 once") << 10000 << 1 << 13;
    QTest::newRow("100,000 once") << 100000 << 1 << 16;
    QTest::newRow("100,000 twice") << 100000 << 2 << 7;
    QTest::newRow("2^19 once") << 524288 << 1 << 18;
    QTest::newRow("2^19 + 1 once") << 524289 << 1 << 19;
    QTest::newRow("1 GiB once") << (1 << 30) << 1 << 19;
    QTest::newRow("1000 used 20 times") << 1000 << 20 << 0;
    QTest::newRow("negative size as unsigned") << -1 << 1 << 19;
}

void TestCache::lruIndex()
{
    QFETCH(int, size);
    QFETCH(int, accessCount);
    QFETCH(int, list);
    QCOMPARE(Cache::lruIndex(size, accessCount), list);
}

void TestCache::eligibility_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("inList");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("unused") << "none" << true << true;
    QTest::newRow("with a client") << "client" << false << false;
    QTest::newRow("with a request") << "request" << false << false;
    QTest::newRow("preloaded") << "preload" << false << false;
    // Out of the lists, but unreferenced in the free list: the flush deletes it as such.
    QTest::newRow("in the free list") << "freelist" << false << true;
    QTest::newRow("persistent") << "persistent" << false << false;
}

// Whatever holds an object keeps it out of the eviction lists, so that a forced flush down to
// nothing leaves it alone.
void TestCache::eligibility()
{
    QFETCH(QString, state);
    QFETCH(bool, inList);
    QFETCH(bool, deleted);
    // Starts idle and listed, so that each branch below shows its own hold taking the object out.
    TestObject* object = make(QStringLiteral("http://a.test/x"), 5000);
    QVERIFY(Cache::isInLRU(object));

    RecordingClient client;
    std::unique_ptr<orvel::LoadRequest> request;
    if (state == QLatin1String("client")) {
        object->addClient(&client);
    } else if (state == QLatin1String("request")) {
        request.reset(new orvel::LoadRequest(nullptr, object, false, 0));
        QCOMPARE(object->status(), CachedObject::Pending);
    } else if (state == QLatin1String("preload")) {
        // The client comes and goes because its removal is the moment an idle object gets listed;
        // the preload count has to prevent that.
        object->increasePreloadCount();
        object->addClient(&client);
        object->removeClient(&client);
    } else if (state == QLatin1String("freelist")) {
        // The object enters the free list while it is held and the client leaves afterwards, which
        // must not put it back into an eviction list.
        object->addClient(&client);
        Cache::removeObject(object);
        object->removeClient(&client);
    } else if (state == QLatin1String("persistent")) {
        object->setStatus(CachedObject::Persistent);
        object->addClient(&client);
        object->removeClient(&client);
    }
    QCOMPARE(Cache::isInLRU(object), inList);
    QCOMPARE(object->isEligibleForLRU(), inList);
    QCOMPARE(Cache::totalLRUSize(), inList ? 5000 : 0);

    // A limit of 0 makes setSize evict whatever is listed and delete what is unreferenced in the
    // free list.
    Cache::setSize(0);
    QCOMPARE(TestObject::destroyed.contains(QStringLiteral("http://a.test/x")), deleted);
    // In the deleted rows object dangles here. In the others the client and the request belong to
    // this function and must let go before it returns.
    if (!deleted) {
        object->removeClient(&client);
        request.reset();
    }
}

// Clients are unique but uses are counted: two adds give one client and an access count of 2, and
// a single remove leaves no client.
void TestCache::sameClientTwice()
{
    TestObject* object = make(QStringLiteral("http://a.test/twice"), 10, 0);
    RecordingClient client;
    object->addClient(&client);
    object->addClient(&client);
    QCOMPARE(object->clients().size(), 1);
    QCOMPARE(object->accessCount(), 2);
    object->removeClient(&client);
    QVERIFY(object->clients().isEmpty());
    QVERIFY(Cache::isInLRU(object));
}

void TestCache::preloadResult_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("preloaded");
    QTest::addColumn<int>("result");
    QTest::newRow("loaded") << false << false << int(CachedObject::FirstUseWhenLoaded);
    QTest::newRow("loaded preload") << false << true << int(CachedObject::FirstUseWhenLoaded);
    QTest::newRow("loading") << true << false << int(CachedObject::FirstUseWhileLoading);
    QTest::newRow("loading preload") << true << true << int(CachedObject::FirstUseOfPreload);
}

void TestCache::preloadResult()
{
    QFETCH(bool, loading);
    QFETCH(bool, preloaded);
    QFETCH(int, result);
    // Made with 0 accesses, because a client added by make() would already be the first use and
    // fix the result before the flags are set.
    TestObject* object = make(QStringLiteral("http://a.test/p"), 10, 0);
    QCOMPARE(object->preloadResult(), CachedObject::Unreferenced);
    object->setLoading(loading);
    object->setPreloaded(preloaded);
    RecordingClient first, second;
    object->addClient(&first);
    QCOMPARE(int(object->preloadResult()), result);
    // Only the first use counts.
    object->setLoading(!loading);
    object->setPreloaded(!preloaded);
    object->addClient(&second);
    QCOMPARE(int(object->preloadResult()), result);
    object->removeClient(&first);
    object->removeClient(&second);
}

void TestCache::lastClientGoesToHeadAfterFlush()
{
    Cache::setSize(1000);
    TestObject* held = make(QStringLiteral("http://a.test/held"), 5000);
    RecordingClient client;
    held->addClient(&client);
    // Above 1.25 times the limit, so the flush at the start of removeClient evicts.
    TestObject* idle = make(QStringLiteral("http://a.test/idle"), 2000);
    QCOMPARE(Cache::totalLRUSize(), 2000);
    // The flush comes before held is listed. The other way round held itself, with 5000 bytes
    // against a limit of 1000, would be up for eviction.
    held->removeClient(&client);
    QCOMPARE(TestObject::destroyed, QStringList {QStringLiteral("http://a.test/idle")});
    QVERIFY(idle);
    // held was used twice, once in make() and once here. 5000 bytes give 13, and 13 / 2 - 1 = 5,
    // so it heads list 5.
    QCOMPARE(Cache::lruHead(Cache::lruIndex(5000, held->accessCount())), held);
    QCOMPARE(Cache::totalLRUSize(), 5000);
}

// A size change touches the lists and the total when the object is listed at that moment. The
// first object goes from list 6 to list 16 and the total from 100 to 100,000. The second is held
// by a client, so it adds nothing until the client leaves, and then it brings its new 5000 bytes
// and not the old 100.
void TestCache::setSizeMovesOnlyListedObjects()
{
    TestObject* listed = make(QStringLiteral("http://a.test/listed"), 100);
    QCOMPARE(Cache::totalLRUSize(), 100);
    listed->setSize(100000);
    QCOMPARE(Cache::totalLRUSize(), 100000);
    QCOMPARE(Cache::lruHead(16), listed);
    QVERIFY(!Cache::lruHead(Cache::lruIndex(100, 1)));

    TestObject* used = make(QStringLiteral("http://a.test/used"), 100);
    RecordingClient client;
    used->addClient(&client);
    used->setSize(5000);
    QCOMPARE(used->size(), 5000);
    QCOMPARE(Cache::totalLRUSize(), 100000);
    used->removeClient(&client);
    QCOMPARE(Cache::totalLRUSize(), 105000);
}

void TestCache::isExpired_data()
{
    QTest::addColumn<QDateTime>("expiry");
    QTest::addColumn<bool>("expired");
    // An invalid date means no expiry. The epoch in the last row is a valid date long past, so the
    // two must not be confused.
    QTest::newRow("no date") << QDateTime() << false;
    QTest::newRow("in an hour") << QDateTime::currentDateTime().addSecs(3600) << false;
    QTest::newRow("a second ago") << QDateTime::currentDateTime().addSecs(-1) << true;
    QTest::newRow("1970") << QDateTime::fromSecsSinceEpoch(0, Qt::UTC) << true;
}

void TestCache::isExpired()
{
    QFETCH(QDateTime, expiry);
    QFETCH(bool, expired);
    TestObject* object = make(QStringLiteral("http://a.test/e"), 1);
    object->setExpireDate(expiry);
    QCOMPARE(object->isExpired(), expired);
}

// An unforced flush does nothing up to and including 1.25 times the limit. Once beyond that it
// evicts down to the limit itself, not just to the margin. A forced flush ignores the margin.
void TestCache::flushMargin_data()
{
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("left");
    // Limit 1000; objects of 100 bytes each, all in one list.
    QTest::newRow("unforced, within the margin") << false << 1200 << 1200;
    QTest::newRow("unforced, at 1.25 times") << false << 1250 << 1250;
    QTest::newRow("unforced, beyond the margin") << false << 1300 << 1000;
    QTest::newRow("forced, at the limit") << true << 1000 << 1000;
    QTest::newRow("forced, above the limit") << true << 1100 << 1000;
}

void TestCache::flushMargin()
{
    QFETCH(bool, force);
    QFETCH(int, total);
    QFETCH(int, left);
    // The objects made below have 50 bytes each and access count 0, so they all share list 0. A
    // total of 1300 means 26 objects; getting down to 1000 evicts (1300 - 1000) / 50 = 6 of them,
    // and destroyed then holds 7 names, the removed object included.
    Cache::setSize(1000);
    // Entered directly, without the flush that removing a client runs.
    for (int i = 0; i < total / 50; ++i)
        make(QStringLiteral("http://a.test/%1").arg(i), 50, 0);
    QCOMPARE(Cache::totalLRUSize(), total);
    // An unreferenced removed object goes whether or not anything is evicted.
    TestObject* removed = new TestObject(QStringLiteral("http://a.test/removed"), CachedObject::Script, 10);
    Cache::removeObject(removed);
    QCOMPARE(Cache::freeListCount(), 1);

    Cache::flush(force);
    QCOMPARE(Cache::totalLRUSize(), left);
    QCOMPARE(Cache::freeListCount(), 0);
    QVERIFY(TestObject::destroyed.contains(QStringLiteral("http://a.test/removed")));
    // Oldest first: the first ones made are the ones evicted.
    const int evicted = (total - left) / 50;
    QCOMPARE(TestObject::destroyed.size(), evicted + 1);
    for (int i = 0; i < total / 50; ++i)
        QCOMPARE(TestObject::destroyed.contains(QStringLiteral("http://a.test/%1").arg(i)), i < evicted);
}

void TestCache::evictionOrder()
{
    // High enough that making the objects evicts nothing, which leaves the whole work to the
    // second setSize. The total is then 610,200: without big it is 10,200, without mid 200, and
    // without old-small 100, which fits in 150, so new-small stays.
    Cache::setSize(1 << 30);
    TestObject* oldSmall = make(QStringLiteral("http://a.test/old-small"), 100); // list 6
    TestObject* newSmall = make(QStringLiteral("http://a.test/new-small"), 100);
    TestObject* big = make(QStringLiteral("http://a.test/big"), 600000); // list 19
    TestObject* mid = make(QStringLiteral("http://a.test/mid"), 10000); // list 13
    Q_UNUSED(oldSmall);
    Q_UNUSED(newSmall);
    Q_UNUSED(big);
    Q_UNUSED(mid);
    // Down to 150 bytes: list 19, then 13, then the oldest of list 6, and no further.
    Cache::setSize(150);
    QCOMPARE(TestObject::destroyed,
        (QStringList {QStringLiteral("http://a.test/big"), QStringLiteral("http://a.test/mid"),
            QStringLiteral("http://a.test/old-small")}));
    QCOMPARE(Cache::totalLRUSize(), 100);
}

void TestCache::freeListObjectWithClientSurvives()
{
    TestObject* object = make(QStringLiteral("http://a.test/kept"), 10);
    RecordingClient client;
    object->addClient(&client);
    Cache::removeObject(object);
    QVERIFY(object->isInFreeList());
    // Neither a forced flush nor a limit of 0 may delete an object that a client still uses, or
    // the client would be left with a dangling pointer.
    Cache::flush(true);
    Cache::setSize(0);
    QVERIFY(TestObject::destroyed.isEmpty());
    object->removeClient(&client);
    QVERIFY(TestObject::destroyed.isEmpty()); // the flush inside removeClient ran before
    // An unforced flush also clears unreferenced objects from the free list, however small the
    // total is.
    Cache::flush(false);
    QCOMPARE(TestObject::destroyed, QStringList {QStringLiteral("http://a.test/kept")});
}

// A stale object handed to removeObject again must not take the object that replaced it under
// the same URL out of the cache.
void TestCache::removeObjectKeepsNewerEntry()
{
    const QString url = QStringLiteral("http://a.test/script.js");
    Cache::preloadScript(url, QStringLiteral("old()"));
    CachedObject* stale = Cache::objectForURL(url);
    RecordingClient client;
    // This client keeps the old script alive in the free list once the second preload has replaced
    // it under the same URL.
    stale->addClient(&client);
    Cache::preloadScript(url, QStringLiteral("fresh()"));
    CachedObject* fresh = Cache::objectForURL(url);
    QVERIFY(fresh && fresh != stale);
    QVERIFY(stale->isInFreeList());
    QCOMPARE(Cache::freeListCount(), 1);

    // The URL now belongs to fresh, so removal has to look at the object and not just at its URL.
    // The free list count must stay at 1, as the same object listed twice could be deleted twice.
    Cache::removeObject(stale);
    QCOMPARE(Cache::objectForURL(url), fresh);
    QCOMPARE(Cache::freeListCount(), 1);
    QCOMPARE(static_cast<orvel::CachedScript*>(stale)->script().string(), QStringLiteral("old()"));
    stale->removeClient(&client);
    Cache::flush(false);
    QCOMPARE(Cache::freeListCount(), 0);
    Cache::removeObject(fresh);
}

void TestCache::preloadsAreNeverEvicted()
{
    Cache::preloadStyleSheet(QStringLiteral("http://a.test/user.css"), QStringLiteral("p { color: red }"));
    CachedObject* sheet = Cache::objectForURL(QStringLiteral("http://a.test/user.css"));
    QVERIFY(sheet);
    QCOMPARE(sheet->status(), CachedObject::Persistent);
    // The length of the style sheet text above, 16 characters.
    QCOMPARE(sheet->size(), 16);
    QVERIFY(!Cache::isInLRU(sheet));
    // A persistent object is in no eviction list, so even a limit of 0 does not reach it.
    Cache::setSize(0);
    QCOMPARE(Cache::objectForURL(QStringLiteral("http://a.test/user.css")), sheet);
    Cache::removeObject(sheet);
}

QTEST_MAIN(TestCache)
#include "tst_cache.moc"
