/*
 * Drives the reference-counted registry through its static calls and watches what it does to its
 * neighbours. Recording hooks are installed once for the whole run and append a text to a shared
 * list, so a test can compare that list with the expected start-up and tear-down sequences. The
 * list is emptied before a test starts, and after it the registry must be gone and the count zero.
 * A test therefore has to balance the references it takes, whether by ref(), by registering a part
 * or document, or by constructing a registry directly.
 */
#include "settings/orvel_global.h"

#include "core/chunk_pool.h"
#include "core/name_id_table.h"
#include "platform/zcoreaddons/zabout_data.h"
#include "settings/orvel_global_hooks.h"
#include "settings/orvel_settings.h"
#include "settings_fixture.h"

#include <QtTest>

#include <memory>

using orvel::GlobalHook;

namespace {

// Texts recorded by the hooks since the last clear, in call order. It lives at file level because
// the hook lambdas capture nothing and can reach only statics.
QStringList s_calls;
bool s_iconLoaderDuringCacheInit = false;

// Recording doubles of the neighbours' start-up and tear-down functions.
void installRecorders()
{
    orvel::setGlobalHook(GlobalHook::CacheInit, [] {
        s_calls << QStringLiteral("Cache::init");
        // The memory cache loads its broken-image icon while the registry is being built.
        s_iconLoaderDuringCacheInit = OrvelGlobal::iconLoader() != nullptr && OrvelGlobal::self() != nullptr;
    });
    orvel::setGlobalHook(GlobalHook::SvgNameTableInit, [] {
        // The SVG names need the name-id tables, with the empty names in place.
        const bool ready = DOM::namespaceTable && DOM::prefixTable && DOM::localNameTable
            && DOM::emptyLocalNameId.id() == 0 && DOM::emptyPrefixId.id() == 0 && DOM::emptyNamespaceId.id() == 1;
        s_calls << (ready ? QStringLiteral("SVG names") : QStringLiteral("SVG names before the name tables"));
    });
    // The check on avFamilies has something to prove only where the list was built earlier in the
    // test, as refBuildsAndTearsDown() does. The hook also requires self() to be still set while
    // the tear-down runs.
    orvel::setGlobalHook(GlobalHook::StyleSelectorClear, [] {
        // The shared objects are gone before the neighbours are released.
        s_calls << (OrvelGlobal::self() && OrvelSettings::avFamilies == nullptr ? QStringLiteral("style selector")
                                                                                : QStringLiteral("too early"));
    });
    orvel::setGlobalHook(GlobalHook::RenderStyleCleanup, [] { s_calls << QStringLiteral("render style"); });
    orvel::setGlobalHook(GlobalHook::RenderObjectCleanup, [] { s_calls << QStringLiteral("render object"); });
    orvel::setGlobalHook(GlobalHook::PaintBufferPools, [] { s_calls << QStringLiteral("paint buffers"); });
    orvel::setGlobalHook(GlobalHook::MediaFeatureTable, [] { s_calls << QStringLiteral("media features"); });
    orvel::setGlobalHook(GlobalHook::CacheClear, [] { s_calls << QStringLiteral("Cache::clear"); });
    orvel::setGlobalHook(GlobalHook::ThaiBreakerUnload, [] { s_calls << QStringLiteral("Thai breaker"); });
}

// Full sequences for one start-up and one tear-down. Two hooks record a different text when the
// state around them is wrong, so comparing with these lists checks that state as well as the
// order.
const QStringList startUp = {"Cache::init", "SVG names"};
const QStringList tearDown = {"style selector", "render style", "render object", "paint buffers", "media features",
    "Cache::clear", "Thai breaker"};

// Gives a distinct address to stand for a part, with i from 0 to 3. Behind it is a plain int, so
// it may be stored and compared but must not be dereferenced as an OrvelPart.
OrvelPart* part(int i)
{
    static int parts[4];
    return reinterpret_cast<OrvelPart*>(&parts[i]);
}

// Same device as part(), with its own array, so that a document and a part never share an address.
DOM::DocumentImpl* document(int i)
{
    static int documents[4];
    return reinterpret_cast<DOM::DocumentImpl*>(&documents[i]);
}

} // namespace

class TestGlobal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void refBuildsAndTearsDown();
    void registrationCountsOnce();
    void lastDocumentEndsTheRegistry();
    void deregisteringUnknownDoesNothing();
    void unbalancedDerefIsHarmless();
    void sharedObjectsLiveUntilTearDown();
    void settingsWithoutRegistry();
    void directlyConstructedRegistry();
    void aboutData();

private:
    std::unique_ptr<SettingsFixture> m_fixture;
};

void TestGlobal::initTestCase()
{
    m_fixture.reset(new SettingsFixture);
    QVERIFY(m_fixture->isValid());
    installRecorders();
}

void TestGlobal::init()
{
    s_calls.clear();
    s_iconLoaderDuringCacheInit = false;
}

// Runs after every test function. A leftover reference would let the next test find a registry
// already built, and its start-up calls would then be missing from the list.
void TestGlobal::cleanup()
{
    QVERIFY(!OrvelGlobal::self());
    QCOMPARE(OrvelGlobal::refCount(), qint64(0));
}

void TestGlobal::refBuildsAndTearsDown()
{
    OrvelGlobal::ref();
    QVERIFY(OrvelGlobal::self());
    QCOMPARE(OrvelGlobal::refCount(), qint64(1));
    QCOMPARE(s_calls, startUp);
    QVERIFY(s_iconLoaderDuringCacheInit);

    OrvelGlobal::ref();
    QCOMPARE(OrvelGlobal::refCount(), qint64(2));
    QCOMPARE(s_calls, startUp); // nothing built twice

    // Builds the family list, so that the tear-down below has a cache to drop. The following
    // deref() only takes the count from 2 to 1 and must not release anything.
    OrvelSettings::availableFamilies();
    OrvelGlobal::deref();
    QVERIFY(OrvelGlobal::self());
    QCOMPARE(s_calls, startUp);

    {
        // A released pool leaves spare chunks behind; the tear-down frees them.
        orvel::ChunkPool pool;
        pool.allocate(100);
    }
    // Shows that there are spare chunks to free; without this the zero count after the tear-down
    // would prove nothing.
    QVERIFY(orvel::ChunkPool::spareChunkCount() > 0);
    OrvelGlobal::deref();
    QVERIFY(!OrvelGlobal::self());
    QCOMPARE(s_calls, startUp + tearDown);
    QVERIFY(!OrvelSettings::avFamilies);
    QCOMPARE(orvel::ChunkPool::spareChunkCount(), 0u);

    // A later reference builds everything again from scratch.
    s_calls.clear();
    OrvelGlobal::ref();
    QCOMPARE(s_calls, startUp);
    OrvelGlobal::deref();
    QCOMPARE(s_calls, startUp + tearDown);
}

// A part holds at most one reference however often it is registered: part 0 twice gives 1, part 1
// makes it 2, and removing part 0 a second time leaves 1. Removing part 1 then reaches 0 and runs
// the tear-down.
void TestGlobal::registrationCountsOnce()
{
    OrvelGlobal::registerPart(part(0));
    OrvelGlobal::registerPart(part(0));
    QCOMPARE(OrvelGlobal::refCount(), qint64(1));
    OrvelGlobal::registerPart(part(1));
    QCOMPARE(OrvelGlobal::refCount(), qint64(2));

    OrvelGlobal::deregisterPart(part(0));
    QCOMPARE(OrvelGlobal::refCount(), qint64(1));
    OrvelGlobal::deregisterPart(part(0)); // no longer listed
    QCOMPARE(OrvelGlobal::refCount(), qint64(1));
    OrvelGlobal::deregisterPart(part(1));
    QCOMPARE(s_calls, startUp + tearDown);
}

// Parts and documents feed the same count: one part and two documents give 3, and the registry
// goes only when the second document leaves, not when the last part does.
void TestGlobal::lastDocumentEndsTheRegistry()
{
    OrvelGlobal::registerPart(part(0));
    OrvelGlobal::registerDocumentImpl(document(0));
    OrvelGlobal::registerDocumentImpl(document(1));
    OrvelGlobal::deregisterPart(part(0));
    QVERIFY(OrvelGlobal::self());
    OrvelGlobal::deregisterDocumentImpl(document(0));
    QVERIFY(OrvelGlobal::self());
    QCOMPARE(s_calls, startUp);
    OrvelGlobal::deregisterDocumentImpl(document(1));
    QVERIFY(!OrvelGlobal::self());
    QCOMPARE(s_calls, startUp + tearDown);

    // The lists went with the registry: registering again starts afresh.
    s_calls.clear();
    OrvelGlobal::registerDocumentImpl(document(1));
    QCOMPARE(OrvelGlobal::refCount(), qint64(1));
    OrvelGlobal::deregisterDocumentImpl(document(1));
    QCOMPARE(s_calls, startUp + tearDown);
}

void TestGlobal::deregisteringUnknownDoesNothing()
{
    OrvelGlobal::deregisterPart(part(2));
    OrvelGlobal::deregisterDocumentImpl(document(2));
    // An empty list shows that deregistering does not build a registry just to search it.
    QVERIFY(s_calls.isEmpty());

    OrvelGlobal::registerPart(part(0));
    OrvelGlobal::deregisterPart(part(2));
    OrvelGlobal::deregisterDocumentImpl(document(2)); // no documents list at all
    QCOMPARE(OrvelGlobal::refCount(), qint64(1));
    OrvelGlobal::deregisterPart(part(0));
}

void TestGlobal::unbalancedDerefIsHarmless()
{
    // Has to come before the deref(), since QtTest matches only messages that arrive later, and it
    // fails the test if the warning does not appear. The count must stay at 0 rather than fall to
    // -1, or the next ref() would not see itself as the first.
    QTest::ignoreMessage(QtWarningMsg, "OrvelGlobal::deref without a reference");
    OrvelGlobal::deref();
    QCOMPARE(OrvelGlobal::refCount(), qint64(0));

    // The next user still gets a working registry.
    OrvelGlobal::ref();
    QVERIFY(OrvelGlobal::self());
    QCOMPARE(s_calls, startUp);
    OrvelGlobal::deref();
}

void TestGlobal::sharedObjectsLiveUntilTearDown()
{
    OrvelGlobal::ref();
    ZAboutData* about = OrvelGlobal::aboutData();
    ZIconLoader* icons = OrvelGlobal::iconLoader();
    OrvelSettings* settings = OrvelGlobal::defaultHTMLSettings();
    QCOMPARE(OrvelGlobal::aboutData(), about);
    QCOMPARE(OrvelGlobal::iconLoader(), icons);
    QCOMPARE(OrvelGlobal::defaultHTMLSettings(), settings);
    QCOMPARE(OrvelGlobal::refCount(), qint64(1)); // the shared objects take no reference

    settings->setStdFontName(QStringLiteral("Changed In Memory"));
    OrvelGlobal::deref();

    // Fresh objects after the tear-down.
    OrvelGlobal::ref();
    // Compares the font name and not the pointer, because a new object may be allocated at the
    // address of the destroyed one.
    QVERIFY(OrvelGlobal::defaultHTMLSettings()->stdFontName() != QStringLiteral("Changed In Memory"));
    OrvelGlobal::deref();
}

void TestGlobal::settingsWithoutRegistry()
{
    OrvelSettings* settings = OrvelGlobal::defaultHTMLSettings();
    QVERIFY(settings);
    QVERIFY(!OrvelGlobal::self());
    QCOMPARE(OrvelGlobal::refCount(), qint64(0));
    // The next registry's tear-down destroys it (LeakSanitizer would report it otherwise).
    OrvelGlobal::ref();
    QCOMPARE(OrvelGlobal::defaultHTMLSettings(), settings);
    OrvelGlobal::deref();
}

void TestGlobal::directlyConstructedRegistry()
{
    auto* first = new OrvelGlobal;
    QCOMPARE(OrvelGlobal::self(), first);
    QCOMPARE(OrvelGlobal::refCount(), qint64(1));
    // The newer object takes over as self() and adds a reference, but the start-up hooks do not
    // run again.
    auto* second = new OrvelGlobal;
    QCOMPARE(OrvelGlobal::self(), second);
    QCOMPARE(OrvelGlobal::refCount(), qint64(2));
    QCOMPARE(s_calls, startUp);

    delete first; // not the registry: drops its reference
    QCOMPARE(OrvelGlobal::refCount(), qint64(1));
    QCOMPARE(OrvelGlobal::self(), second);
    OrvelGlobal::deref(); // the last reference deletes the registry
    QCOMPARE(s_calls, startUp + tearDown);
}

void TestGlobal::aboutData()
{
    OrvelGlobal::ref();
    const ZAboutData* about = OrvelGlobal::aboutData();
    QCOMPARE(about->componentName(), QStringLiteral("orvel"));
    QCOMPARE(about->displayName(), QStringLiteral("Orvel"));
    QCOMPARE(about->version(), QStringLiteral("5.111.0"));
    QCOMPARE(about->shortDescription(), QStringLiteral("Embeddable HTML component"));
    QCOMPARE(int(about->licenseKey()), 2);
    QCOMPARE(about->translationDomain(), QByteArray("orvel5"));
    QVERIFY(about->copyrightStatement().isEmpty());
    QVERIFY(about->otherText().isEmpty());
    QVERIFY(about->homepage().isEmpty());
    QVERIFY(about->bugAddress().contains(QLatin1Char('@')));
    const QList<ZAboutPerson> authors = about->authors();
    QCOMPARE(authors.size(), 9);
    for (const ZAboutPerson& author : authors) {
        QVERIFY(!author.name().isEmpty());
        QVERIFY(author.emailAddress().contains(QLatin1Char('@')));
        QVERIFY(author.task().isEmpty());
    }
    OrvelGlobal::deref();
}

QTEST_MAIN(TestGlobal)
#include "tst_global.moc"
