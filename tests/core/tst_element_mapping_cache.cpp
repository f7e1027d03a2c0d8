#include "core/element_mapping_cache.h"

#include <QtTest>

#include <map>
#include <random>

using DOM::DOMString;
using DOM::ElementImpl;
using DOM::ElementMappingCache;

namespace {

// The cache never reads an element, so stand-ins do.
ElementImpl* elementAt(int i)
{
    return reinterpret_cast<ElementImpl*>(uintptr_t(0x1000 + i * 16));
}

DOMString idAt(int i)
{
    return DOMString(QStringLiteral("c%1").arg(i));
}

struct Expected {
    int count;
    ElementImpl* element;
};

} // namespace

// A document's id and name table: counts and the known element through additions and removals, across
// growth, shrinking and the moves a removal makes in a run of entries.
class ElementMappingCacheTest : public QObject {
    Q_OBJECT

private slots:
    void sharedKeysForgetTheElement();
    void keysAreCopies();
    void randomSequencesAgreeWithAnOracle_data();
    void randomSequencesAgreeWithAnOracle();
};

void ElementMappingCacheTest::sharedKeysForgetTheElement()
{
    ElementMappingCache cache;
    cache.add(idAt(1), elementAt(1));
    QCOMPARE(cache.get(idAt(1))->element, elementAt(1));
    // A second carrier: which one comes first is the document's to say.
    cache.add(idAt(1), elementAt(2));
    QCOMPARE(cache.get(idAt(1))->count, 2);
    QVERIFY(!cache.get(idAt(1))->element);
    cache.set(idAt(1), elementAt(2));
    cache.remove(idAt(1), elementAt(2));
    QCOMPARE(cache.get(idAt(1))->count, 1);
    QVERIFY(!cache.get(idAt(1))->element);
    cache.remove(idAt(1), elementAt(1));
    QVERIFY(!cache.get(idAt(1)));
    QCOMPARE(cache.size(), 0);
    // Empty keys are never entered, and a key never entered is not removed.
    cache.add(DOMString(""), elementAt(3));
    cache.add(DOMString(), elementAt(3));
    cache.remove(idAt(9), elementAt(3));
    QCOMPARE(cache.size(), 0);
    QVERIFY(!cache.get(DOMString("")));
}

void ElementMappingCacheTest::keysAreCopies()
{
    ElementMappingCache cache;
    DOMString value("abc");
    cache.add(value, elementAt(1));
    // The attribute value a key came from changes in place; the entry keeps the text it was made with.
    value.implementation()->append(DOMString("d").implementation());
    QCOMPARE(cache.get(DOMString("abc"))->element, elementAt(1));
    QVERIFY(!cache.get(DOMString("abcd")));
    cache.clear();
    QVERIFY(!cache.get(DOMString("abc")));
    cache.add(DOMString("abc"), elementAt(2));
    QCOMPARE(cache.get(DOMString("abc"))->element, elementAt(2));
}

void ElementMappingCacheTest::randomSequencesAgreeWithAnOracle_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("keySpace");
    // Up to 24 keys in the smallest table: long runs that wrap past its end.
    QTest::newRow("smallest table") << 3u << 24;
    QTest::newRow("around the shrink point") << 7u << 200;
    QTest::newRow("large") << 42u << 6000;
}

void ElementMappingCacheTest::randomSequencesAgreeWithAnOracle()
{
    QFETCH(unsigned, seed);
    QFETCH(int, keySpace);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> keys(0, keySpace - 1);
    std::uniform_int_distribution<int> action(0, 9);
    std::uniform_int_distribution<int> elements(0, 3);
    ElementMappingCache cache;
    std::map<int, Expected> oracle;
    for (int step = 0; step < 30000; ++step) {
        const int i = keys(random);
        const int what = action(random);
        ElementImpl* element = elementAt(i * 4 + elements(random));
        auto expected = oracle.find(i);
        if (what < 5) {
            cache.add(idAt(i), element);
            if (expected == oracle.end())
                oracle[i] = Expected {1, element};
            else
                expected->second = Expected {expected->second.count + 1, nullptr};
        } else if (what < 8) {
            cache.remove(idAt(i), element);
            if (expected != oracle.end()) {
                if (expected->second.element == element)
                    expected->second.element = nullptr;
                if (--expected->second.count == 0)
                    oracle.erase(expected);
            }
        } else if (expected != oracle.end()) {
            cache.set(idAt(i), element);
            expected->second.element = element;
        }
        QCOMPARE(cache.size(), int(oracle.size()));
    }
    for (int i = 0; i < keySpace; ++i) {
        const ElementMappingCache::Record* record = cache.get(idAt(i));
        const auto expected = oracle.find(i);
        if (expected == oracle.end()) {
            QVERIFY2(!record, qPrintable(idAt(i).string()));
            continue;
        }
        QVERIFY2(record, qPrintable(idAt(i).string()));
        QCOMPARE(record->count, expected->second.count);
        QCOMPARE(record->element, expected->second.element);
    }
}

QTEST_MAIN(ElementMappingCacheTest)

#include "tst_element_mapping_cache.moc"
