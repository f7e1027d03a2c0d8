/*
 * Checks the reference counting, growth and ordering rules of the core containers through their
 * public calls. Each test builds its own containers, so the only state shared between tests is the
 * deletion counter, which its one user resets first. Several expectations are exact capacities or
 * table sizes, so a change of growth policy fails here even when the contents stay right. The
 * ordered set is run from a data table and compared with a plain vector after each phase.
 */
#include "core/dom_string.h"
#include "core/hash_map.h"
#include "core/ordered_node_set.h"
#include "core/ref_counted.h"
#include "core/ref_ptr.h"
#include "core/vector.h"

#include <QtTest>

#include <algorithm>
#include <vector>

namespace {

// Counts destructor runs of Value. It outlives a single test, so a test that reads it must set it
// to 0 first.
int g_deleted = 0;

struct Value : VirelBase::RefCounted<Value> {
    ~Value() { ++g_deleted; }
};

} // namespace

class VirelBaseTest : public QObject {
    Q_OBJECT
private slots:
    void refPtrHoldsOneReference()
    {
        g_deleted = 0;
        {
            VirelBase::RefPtr<Value> a(new Value);
            QCOMPARE(a->refCount(), 1);
            VirelBase::RefPtr<Value> b = a;
            QCOMPARE(a->refCount(), 2);
            // At this point a and b share the object and the count is 2. Clearing a next must
            // bring it to 1, which would fail if the self-assignment had leaked or dropped a
            // reference.
            b = b.get(); // self-assignment keeps the object
            a = nullptr;
            QCOMPARE(g_deleted, 0);
            QCOMPARE(b->refCount(), 1);
        }
        QCOMPARE(g_deleted, 1);
    }

    // A growth whose byte size does not fit in size_t is refused instead of allocating a wrapped,
    // too small buffer; the array keeps what it held.
    void vectorRefusesOverflowingGrowth()
    {
        struct Huge {
            char bytes[std::size_t(1) << 61];
        };
        VirelBase::Vector<Huge> huge;
        // With a 64-bit size_t the limit is (2^64 - 1) / 2^61, rounded down to 7. Eight elements
        // would need exactly 2^64 bytes, which wraps to 0.
        QCOMPARE(huge.maxCount(), std::size_t(7));
        QVERIFY(!huge.reserve(8));
        QVERIFY(!huge.reserve(std::size_t(-1) / 2));
        QCOMPARE(huge.capacity(), std::size_t(0));
        QCOMPARE(huge.size(), std::size_t(0));

        VirelBase::Vector<int> ints;
        // For a 4-byte int this asks for 2^62 elements, again 2^64 bytes. The append that follows
        // shows that a refused reserve leaves the vector usable, with a first allocation of 16.
        QVERIFY(!ints.reserve(std::size_t(-1) / sizeof(int) + 1));
        QVERIFY(ints.append(1));
        QCOMPARE(ints.capacity(), std::size_t(16));
    }

    void vectorGrowsAndKeepsInlineStorage()
    {
        VirelBase::Vector<DOM::DOMString, 8> strings;
        QCOMPARE(strings.capacity(), std::size_t(8));
        for (int i = 0; i < 8; ++i)
            strings.append(DOM::DOMString(QString::number(i)));
        QCOMPARE(strings.capacity(), std::size_t(8));
        // The argument refers into the buffer that this append has to replace, so the value must
        // survive the move from 8 to 16 slots.
        strings.append(strings[0]); // an element of the full array itself
        QCOMPARE(strings.capacity(), std::size_t(16));
        QCOMPARE(strings.last().string(), QStringLiteral("0"));
        // From 0,1,...,7,0 the insert gives 0,x,1,...,7,0 and the removal leaves x,1,...,7,0: nine
        // items, one more than the inline storage holds.
        strings.insert(1, DOM::DOMString("x"));
        strings.remove(0);
        QCOMPARE(strings[0].string(), QStringLiteral("x"));
        QCOMPARE(strings[1].string(), QStringLiteral("1"));
        QCOMPARE(strings.size(), std::size_t(9));

        VirelBase::Vector<DOM::DOMString, 8> copy = strings;
        strings.clear();
        QCOMPARE(copy.size(), std::size_t(9));
        VirelBase::Vector<int> plain;
        for (int i = 0; i < 17; ++i)
            plain.append(i);
        // The 17th item overflows the first 16 slots, and the next capacity is 16 + 16/4 + 1 = 21.
        QCOMPARE(plain.capacity(), std::size_t(21));
    }

    void hashMapGrowsAndShrinks()
    {
        VirelBase::HashMap<int, int> map;
        QCOMPARE(map.tableSize(), 0u);
        for (int i = 1; i <= 31; ++i)
            QVERIFY(map.add(i, i * 10).second);
        QCOMPARE(map.tableSize(), 64u);
        // Adding a present key reports false and must keep the old value: the loop below still
        // expects 50 for key 5.
        QVERIFY(!map.add(5, 0).second);
        map.add(32, 320);
        // The 32nd key fills half of the 64 slots, and that is where the table doubles.
        QCOMPARE(map.tableSize(), 128u);
        for (int i = 1; i <= 32; ++i)
            QCOMPARE(map.get(i), i * 10);
        for (int i = 1; i <= 30; ++i)
            QVERIFY(map.remove(i));
        QCOMPARE(map.tableSize(), 64u);
        QVERIFY(!map.find(3));
        QCOMPARE(map.get(31), 310);

        VirelBase::HashMap<const void*, int> pointers;
        int anchor[3];
        pointers.set(&anchor[1], 7);
        pointers.set(&anchor[1], 8);
        QCOMPARE(pointers.get(&anchor[1]), 8);
        QCOMPARE(pointers.size(), 1u);
    }

    // A table crowded with deleted slots is rebuilt at its own size once the live keys are fewer
    // than a third of it: the deleted slots go, the table does not double.
    void hashMapPurgesDeletedSlotsAtTheSameSize()
    {
        VirelBase::HashMap<int, int> map;
        for (int i = 1; i <= 31; ++i)
            map.add(i, i);
        for (int i = 1; i <= 28; ++i)
            map.remove(i);
        QCOMPARE(map.tableSize(), 64u);
        QCOMPARE(map.deletedCount(), 28u);
        int key = 1000;
        // The loop makes no assumption about how many adds bring on the rebuild. The bound of 1100
        // ends it if the deleted slots never go away.
        while (map.deletedCount() && key < 1100) {
            map.add(key, key);
            ++key;
            QCOMPARE(map.tableSize(), 64u);
        }
        QCOMPARE(map.deletedCount(), 0u);
        QVERIFY(map.size() * 3 < 64);
        for (int i = 1; i <= 31; ++i)
            QCOMPARE(map.contains(i), i > 28);
        for (int k = 1000; k < key; ++k)
            QCOMPARE(map.get(k), k);
    }

    void orderedSetAcrossSizes_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("removeEvery");
        // The rows remove 3 of 5, 9 of 17, 200 of 200 and 29 of 200 items, since removal starts at
        // index 0.
        QTest::newRow("few, every second removed") << 5 << 2;
        QTest::newRow("holes squeezed out") << 17 << 2;
        QTest::newRow("many, all removed") << 200 << 1;
        QTest::newRow("many, every seventh removed: holes kept") << 200 << 7;
    }

    // Insertion order, membership and the last item stay right across removals, the squeezing out of holes and
    // items put back.
    void orderedSetAcrossSizes()
    {
        QFETCH(int, count);
        QFETCH(int, removeEvery);
        // The set holds addresses, so the storage gets its full size here and is never resized; a
        // reallocation would invalidate every pointer in the set and the model.
        std::vector<int> storage(std::size_t(count), 0);
        DOM::OrderedPtrSet<int> set;
        std::vector<int*> model;
        auto check = [&]() {
            std::vector<int*> seen;
            set.forEach([&seen](int* item) { seen.push_back(item); });
            QCOMPARE(seen, model);
            QCOMPARE(set.size(), unsigned(model.size()));
            QCOMPARE(set.last(), model.empty() ? nullptr : model.back());
            for (int& item : storage)
                QCOMPARE(set.contains(&item), std::find(model.begin(), model.end(), &item) != model.end());
        };
        for (int& item : storage) {
            QVERIFY(set.append(&item));
            model.push_back(&item);
        }
        // A duplicate and a null are both refused, and the check after them proves that neither
        // changed the order or the size.
        QVERIFY(!set.append(&storage.front()));
        QVERIFY(!set.append(nullptr));
        check();
        std::vector<int*> removed;
        for (int i = 0; i < count; i += removeEvery) {
            QVERIFY(set.remove(&storage[std::size_t(i)]));
            QVERIFY(!set.remove(&storage[std::size_t(i)]));
            removed.push_back(&storage[std::size_t(i)]);
            model.erase(std::find(model.begin(), model.end(), &storage[std::size_t(i)]));
        }
        check();
        // Put back, they come after the others.
        for (int* item : removed) {
            QVERIFY(set.append(item));
            model.push_back(item);
        }
        check();
        set.clear();
        model.clear();
        check();
        QVERIFY(set.append(&storage.back()));
        model.push_back(&storage.back());
        check();
    }
};

// The tests need no GUI, so a core application is enough. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(VirelBaseTest)
#include "tst_virel_base.moc"
