#include "bindings/dom_object_map.h"

#include <QtTest>

#include <random>
#include <unordered_map>

using Sarv::DOMObject;
using Sarv::DOMObjectMap;

namespace {

// Keys shaped like heap pointers: aligned, close together, so that a weak hash would cluster them.
uint64_t keyAt(int i)
{
    return 0x7f3a12340000ull + uint64_t(i) * 16;
}

DOMObject* valueAt(int i)
{
    return reinterpret_cast<DOMObject*>(uintptr_t(0x1000 + i * 8));
}

} // namespace

// The wrapper cache's table: growth and shrink points, deleted buckets, and agreement with a plain map.
class DOMObjectMapTest : public QObject {
    Q_OBJECT

private slots:
    void growsAtHalfFull();
    void shrinksWhenMostlyEmpty();
    void reusesDeletedBuckets();
    void addReportsExistingKeys();
    void reservedKeysAreRefused();
    void randomSequencesAgreeWithAnOracle_data();
    void randomSequencesAgreeWithAnOracle();
};

void DOMObjectMapTest::growsAtHalfFull()
{
    DOMObjectMap map;
    QCOMPARE(map.tableSize(), 0);
    QVERIFY(!map.find(keyAt(0)));
    for (int i = 0; i < 31; ++i)
        QVERIFY(map.add(keyAt(i), valueAt(i)).isNew);
    QCOMPARE(map.tableSize(), 64);
    // 64 buckets <= 2 x 32 keys: the 32nd insertion rebuilds at twice the size.
    const DOMObjectMap::AddResult added = map.add(keyAt(31), valueAt(31));
    QVERIFY(added.isNew);
    QCOMPARE(map.tableSize(), 128);
    // The bucket answered is the one in the new table.
    QCOMPARE(added.bucket->key, keyAt(31));
    QCOMPARE(added.bucket->value, valueAt(31));
    for (int i = 0; i < 32; ++i)
        QCOMPARE(map.find(keyAt(i)), valueAt(i));
    QCOMPARE(map.keyCount(), 32);
}

void DOMObjectMapTest::shrinksWhenMostlyEmpty()
{
    DOMObjectMap map;
    for (int i = 0; i < 40; ++i)
        map.add(keyAt(i), valueAt(i));
    QCOMPARE(map.tableSize(), 128);
    // Six times the key count must drop below 128: 22 keys keep the size, 21 halve it.
    for (int i = 0; i < 18; ++i)
        QVERIFY(map.remove(keyAt(i)));
    QCOMPARE(map.keyCount(), 22);
    QCOMPARE(map.tableSize(), 128);
    QVERIFY(map.remove(keyAt(18)));
    QCOMPARE(map.keyCount(), 21);
    QCOMPARE(map.tableSize(), 64);
    QCOMPARE(map.deletedCount(), 0);
    for (int i = 19; i < 40; ++i)
        QCOMPARE(map.find(keyAt(i)), valueAt(i));
    // Never below the minimum.
    for (int i = 19; i < 40; ++i)
        map.remove(keyAt(i));
    QCOMPARE(map.tableSize(), 64);
    QCOMPARE(map.keyCount(), 0);
}

void DOMObjectMapTest::reusesDeletedBuckets()
{
    DOMObjectMap map;
    for (int i = 0; i < 20; ++i)
        map.add(keyAt(i), valueAt(i));
    for (int i = 0; i < 10; ++i)
        map.remove(keyAt(i));
    QCOMPARE(map.deletedCount(), 10);
    QVERIFY(!map.find(keyAt(3)));
    // Keys past deleted buckets are still found, and a new key takes a deleted bucket first.
    for (int i = 10; i < 20; ++i)
        QCOMPARE(map.find(keyAt(i)), valueAt(i));
    map.add(keyAt(3), valueAt(103));
    QCOMPARE(map.find(keyAt(3)), valueAt(103));
    // Churn on one key never fills the table with deleted buckets.
    for (int round = 0; round < 1000; ++round) {
        map.add(keyAt(500 + round), valueAt(round));
        map.remove(keyAt(500 + round));
    }
    QCOMPARE(map.tableSize(), 64);
    QVERIFY(2 * (map.keyCount() + map.deletedCount()) < map.tableSize());
    for (int i = 10; i < 20; ++i)
        QCOMPARE(map.find(keyAt(i)), valueAt(i));
}

void DOMObjectMapTest::addReportsExistingKeys()
{
    DOMObjectMap map;
    map.add(keyAt(1), valueAt(1));
    DOMObjectMap::AddResult again = map.add(keyAt(1), valueAt(2));
    QVERIFY(!again.isNew);
    // The caller decides: the value stays until it overwrites it.
    QCOMPARE(map.find(keyAt(1)), valueAt(1));
    again.bucket->value = valueAt(2);
    QCOMPARE(map.find(keyAt(1)), valueAt(2));
    QCOMPARE(map.keyCount(), 1);
    map.clear();
    QCOMPARE(map.tableSize(), 0);
    QVERIFY(!map.find(keyAt(1)));
}

void DOMObjectMapTest::reservedKeysAreRefused()
{
    DOMObjectMap map;
    QVERIFY(!map.add(DOMObjectMap::emptyKey, valueAt(1)).bucket);
    QVERIFY(!map.add(DOMObjectMap::deletedKey, valueAt(1)).bucket);
    map.add(keyAt(1), valueAt(1));
    map.remove(keyAt(1));
    QVERIFY(!map.find(DOMObjectMap::deletedKey));
    QCOMPARE(map.keyCount(), 0);
}

void DOMObjectMapTest::randomSequencesAgreeWithAnOracle_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("keySpace");
    QTest::newRow("few keys, much churn") << 1u << 40;
    QTest::newRow("around the shrink point") << 7u << 150;
    QTest::newRow("large") << 42u << 5000;
}

void DOMObjectMapTest::randomSequencesAgreeWithAnOracle()
{
    QFETCH(unsigned, seed);
    QFETCH(int, keySpace);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> keys(0, keySpace - 1);
    std::uniform_int_distribution<int> action(0, 9);
    DOMObjectMap map;
    std::unordered_map<uint64_t, DOMObject*> oracle;
    for (int step = 0; step < 20000; ++step) {
        const int i = keys(random);
        const uint64_t key = keyAt(i);
        const int what = action(random);
        if (what < 5) {
            const DOMObjectMap::AddResult added = map.add(key, valueAt(step));
            QCOMPARE(added.isNew, oracle.find(key) == oracle.end());
            added.bucket->value = valueAt(step);
            oracle[key] = valueAt(step);
        } else if (what < 8) {
            QCOMPARE(map.remove(key), oracle.erase(key) == 1);
        } else {
            const auto expected = oracle.find(key);
            QCOMPARE(map.find(key), expected == oracle.end() ? nullptr : expected->second);
        }
        QCOMPARE(map.keyCount(), int(oracle.size()));
        // The table stays below half full, so every probe ends at an empty bucket.
        QVERIFY(2 * (map.keyCount() + map.deletedCount()) < map.tableSize() || map.tableSize() == 0);
    }
    int live = 0;
    map.forEach([&](uint64_t key, DOMObject* value) {
        ++live;
        QCOMPARE(oracle.at(key), value);
    });
    QCOMPARE(live, int(oracle.size()));
}

QTEST_APPLESS_MAIN(DOMObjectMapTest)

#include "tst_dom_object_map.moc"
