/*
 * Exercises the decisions a DocLoader makes around a request: whether an address may be loaded,
 * whether a cached object must be fetched again, and what becomes of objects when preloads are
 * released or the loader is destroyed. Fake parts and documents supply the settings, TestObject
 * stands for cached resources whose state is set by hand, and real loads use data: addresses, so
 * no server is needed. The tests share the static Cache, its free list and its loader. cleanup()
 * empties the cache after each test or table row, which later counts rely on.
 */
#include "loader_test_support.h"

#include "loader/cache.h"
#include "loader/cached_css_style_sheet.h"
#include "loader/cached_image.h"
#include "loader/cached_script.h"
#include "loader/doc_loader.h"
#include "loader/loader.h"
#include "settings/orvel_global.h"

#include <QStandardPaths>
#include <QTest>

#include <memory>

using orvel::Cache;
using orvel::CachedObject;
using orvel::DocLoader;

class TestDocLoader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void checkURL_data();
    void checkURL();
    void requestsAreChecked();
    void mustReload_data();
    void mustReload();
    void preloadRegistration();
    void releasePreloadsDropsUnusedAndFailed();
    void preloadedObjectIsNotReloaded();
    void otherTypeReplacesObject();
    void destructionCancelsAndDeregisters();
    void dates();

private:
    void waitForRequests(DocLoader* docLoader);
    std::unique_ptr<OrvelGlobal> m_global;
    // A member, so that it exists during all the tests that pass a fake document to a DocLoader.
    FakeDocumentAccess m_access;
};

void TestDocLoader::initTestCase()
{
    // Must precede OrvelGlobal, since paths looked up before the switch would point to the user's
    // real directories.
    QStandardPaths::setTestModeEnabled(true);
    m_global.reset(new OrvelGlobal);
}

void TestDocLoader::cleanupTestCase()
{
    // No flush is needed here, because cleanup() has already run after the last test.
    m_global.reset();
}

// Qt Test calls this after each test function and each data row, so no cached object carries over
// to the next.
void TestDocLoader::cleanup()
{
    Cache::flush(true);
    // Objects taken out of the cache can still wait in the free list. The flush has to clear them
    // too, or the count in destructionCancelsAndDeregisters() would start from the wrong number.
    QCOMPARE(Cache::freeListCount(), 0);
}

void TestDocLoader::waitForRequests(DocLoader* docLoader)
{
    // Runs the event loop until the shared loader has no request left for this DocLoader, and
    // fails after five seconds. Requests of other loaders are not counted.
    QTRY_COMPARE_WITH_TIMEOUT(Cache::loader()->numRequests(docLoader), 0, 5000);
}

void TestDocLoader::checkURL_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("page"); // empty: no document
    QTest::addColumn<bool>("hasPart");
    QTest::addColumn<bool>("onlyLocal");
    QTest::addColumn<bool>("forceLocalImages");
    // False stands for a user style sheet, which is exempt from the rule that a page from the
    // network may not refer to local files.
    QTest::addColumn<bool>("checkRedirect");
    QTest::addColumn<bool>("isImage");
    QTest::addColumn<bool>("allowed");

    const QString web = QStringLiteral("http://www.a.test/page.html");
    const QString local = QStringLiteral("file:///srv/page.html");
    QTest::newRow("invalid") << "http://[::1" << web << true << false << false << true << false << false;
    QTest::newRow("web to web") << "http://b.test/s.css" << web << true << false << false << true << false << true;
    QTest::newRow("web to file") << "file:///etc/passwd" << web << true << false << false << true << false << false;
    QTest::newRow("file to file") << "file:///srv/s.css" << local << true << false << false << true << false << true;
    QTest::newRow("web to data") << "data:,x" << web << true << false << false << true << false << true;
    QTest::newRow("no document") << "file:///srv/s.css" << QString() << true << false << false << true << false << true;
    // The rule about network pages and local files depends on the document alone, so it holds
    // without a part as well.
    QTest::newRow("no part, web to file")
        << "file:///srv/s.css" << web << false << false << false << true << false << false;
    // The only-local setting belongs to the part, so it refuses a network address even when there
    // is no document to compare with.
    QTest::newRow("only local: network image")
        << "http://b.test/i.png" << QString() << true << true << false << true << true << false;
    // Both rules must agree. The file passes the only-local test, but the page comes from the
    // network, so the second rule still refuses it.
    QTest::newRow("only local: file then redirect rule")
        << "file:///srv/i.png" << web << true << true << false << true << false << false;
    QTest::newRow("only local: file from file")
        << "file:///srv/i.png" << local << true << true << false << true << true << true;
    QTest::newRow("only local: data") << "data:,x" << web << true << true << false << true << false << true;
    QTest::newRow("user sheet skips the redirect rule")
        << "file:///home/u/user.css" << web << true << false << false << false << false << true;
    // Leaving out the redirect rule does not lift the only-local setting, which is checked
    // separately.
    QTest::newRow("user sheet keeps only-local")
        << "http://b.test/user.css" << web << true << true << false << false << false << false;
    // The forcing setting opens the way for images alone; the next row has the same setting and a
    // script, and is refused.
    QTest::newRow("forced local image") << "file:///srv/i.png" << web << true << false << true << true << true << true;
    QTest::newRow("forced local images, not a script")
        << "file:///srv/s.js" << web << true << false << true << true << false << false;
}

void TestDocLoader::checkURL()
{
    QFETCH(QString, url);
    QFETCH(QString, page);
    QFETCH(bool, hasPart);
    QFETCH(bool, onlyLocal);
    QFETCH(bool, forceLocalImages);
    QFETCH(bool, checkRedirect);
    QFETCH(bool, isImage);
    QFETCH(bool, allowed);
    // The braces matter: with round brackets this line would declare a function taking a QUrl
    // instead of creating a document.
    FakeDocument document {QUrl(page)};
    FakePart part;
    part.onlyLocalReferences = onlyLocal;
    part.forcePermitLocalImages = forceLocalImages;
    // Strict parsing does not try to repair the input, so the address with the unclosed bracket
    // stays invalid.
    const QUrl target(url, QUrl::StrictMode);
    // A null part or document is a real case here, not a shortcut: the rules that depend on the
    // missing one are then left out.
    QCOMPARE(DocLoader::checkURL(target, hasPart ? asPart(&part) : nullptr,
                 page.isEmpty() ? nullptr : asDocument(&document), checkRedirect, isImage),
        allowed);
}

void TestDocLoader::requestsAreChecked()
{
    FakeDocument document {QUrl(QStringLiteral("http://www.a.test/dir/page.html"))};
    FakePart part;
    DocLoader docLoader(asPart(&part), asDocument(&document));
    QVERIFY(!docLoader.requestScript(DOM::DOMString("file:///etc/x.js"), QString()));
    QVERIFY(!docLoader.requestSound(DOM::DOMString("file:///etc/x.wav")));
    QVERIFY(!docLoader.requestFont(DOM::DOMString("file:///etc/x.ttf")));
    QVERIFY(!docLoader.requestStyleSheet(DOM::DOMString("file:///etc/x.css"), QString()));
    QVERIFY(!docLoader.isURLAllowed(DOM::DOMString("file:///etc/x.ogg")));
    // A relative name is completed against the page first, giving dir/movie.ogg on the page's own
    // host, which is allowed.
    QVERIFY(docLoader.isURLAllowed(DOM::DOMString("movie.ogg")));
    // Neither a refused request nor a bare isURLAllowed() check may leave an object in the
    // loader's set.
    QVERIFY(docLoader.objects().isEmpty());
    QCOMPARE(Cache::loader()->numRequests(&docLoader), 0);

    // The user sheet is not held to the redirect rule, and the URL is completed against the page.
    orvel::CachedCSSStyleSheet* sheet
        = docLoader.requestStyleSheet(DOM::DOMString("data:text/css,p{}"), QStringLiteral("koi8-r"), "text/css", true);
    QVERIFY(sheet);
    QCOMPARE(sheet->charsetHint(), QStringLiteral("koi8-r"));
    // The type passed to the request comes first, followed by a wildcard of low weight.
    QCOMPARE(sheet->accept(), QStringLiteral("text/css,*/*;q=0.1"));
    QVERIFY(docLoader.objects().contains(sheet));
    // Lets the sheet finish, because the check at the end of this test expects no pending requests
    // at all.
    waitForRequests(&docLoader);

    // A local image in a page from the network: refused, unless the component forces local
    // images, which still does not let a local script through.
    docLoader.setAutoloadImages(false);
    QVERIFY(!docLoader.requestImage(DOM::DOMString("file:///srv/x.png")));
    part.forcePermitLocalImages = true;
    orvel::CachedImage* image = docLoader.requestImage(DOM::DOMString("file:///srv/x.png"));
    QVERIFY(image);
    // With automatic loading off, the image is created and registered but not fetched, so no
    // request is started for it.
    QCOMPARE(image->status(), CachedObject::Unrequested);
    QVERIFY(docLoader.objects().contains(image));
    QVERIFY(!docLoader.requestScript(DOM::DOMString("file:///srv/x.js"), QString()));
    // Now even an image from the page's own host is refused, since only-local goes by where the
    // data lies and not by who asks.
    part.onlyLocalReferences = true;
    QVERIFY(!docLoader.requestImage(DOM::DOMString("http://www.a.test/x.png")));
    QCOMPARE(Cache::loader()->numRequests(&docLoader), 0);
}

// The rows spell out the policies: 0 and 1 accept an expired object, 2 replaces it only once
// expired, 3 replaces an existing object whatever its date, and 4 asks for a reload even when
// nothing is cached. A preloaded object, or an address this loader has already reloaded, is left
// alone under each policy tried.
void TestDocLoader::mustReload_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<QString>("expiry"); // "none", "past", "future"; "absent": no existing object
    QTest::addColumn<bool>("preloaded");
    QTest::addColumn<bool>("reloadedBefore");
    QTest::addColumn<bool>("reload");

    QTest::newRow("verify, no expiry") << 2 << "none" << false << false << false;
    QTest::newRow("verify, future") << 2 << "future" << false << false << false;
    QTest::newRow("verify, past") << 2 << "past" << false << false << true;
    QTest::newRow("verify, past, preloaded") << 2 << "past" << true << false << false;
    QTest::newRow("verify, past, already fetched") << 2 << "past" << false << true << false;
    QTest::newRow("verify, nothing cached") << 2 << "absent" << false << false << false;
    QTest::newRow("refresh, no expiry") << 3 << "none" << false << false << true;
    QTest::newRow("refresh, future") << 3 << "future" << false << false << true;
    QTest::newRow("refresh, preloaded") << 3 << "future" << true << false << false;
    QTest::newRow("refresh, already fetched") << 3 << "none" << false << true << false;
    QTest::newRow("reload, past") << 4 << "past" << false << false << true;
    QTest::newRow("reload, nothing cached") << 4 << "absent" << false << false << true;
    QTest::newRow("reload, already fetched") << 4 << "past" << false << true << false;
    QTest::newRow("cache, past") << 1 << "past" << false << false << false;
    QTest::newRow("cache only, past") << 0 << "past" << false << false << false;
}

void TestDocLoader::mustReload()
{
    QFETCH(int, policy);
    QFETCH(QString, expiry);
    QFETCH(bool, preloaded);
    QFETCH(bool, reloadedBefore);
    QFETCH(bool, reload);
    const QString url = QStringLiteral("http://a.test/r.js");
    DocLoader docLoader(nullptr, nullptr);
    if (reloadedBefore) {
        docLoader.setCachePolicy(4);
        // Called for its side effect: under policy 4 it notes the address as reloaded, which is
        // the state the row needs before its own policy is set.
        QVERIFY(docLoader.mustReload(nullptr, url));
    }
    docLoader.setCachePolicy(policy);

    TestObject* existing = nullptr;
    if (expiry != QLatin1String("absent")) {
        existing = new TestObject(url, CachedObject::Script, 10, policy);
        // The dates lie well away from the present, 10 seconds back or an hour ahead, so the time
        // the test takes cannot change the outcome.
        if (expiry == QLatin1String("past"))
            existing->setExpireDate(QDateTime::currentDateTime().addSecs(-10));
        else if (expiry == QLatin1String("future"))
            existing->setExpireDate(QDateTime::currentDateTime().addSecs(3600));
        if (preloaded)
            existing->increasePreloadCount();
        // Puts the object into the loader's set, so that the later check can see whether a reload
        // takes it out again.
        docLoader.insertObject(existing);
    }
    QCOMPARE(docLoader.mustReload(existing, url), reload);
    // The address is on record if this call or the preparatory one asked for a reload. A row
    // marked as already fetched thus expects true here although no new reload is due.
    QCOMPARE(docLoader.reloadedURLs().contains(url), reload || reloadedBefore);
    if (existing) {
        // A reload takes the old object out of the cache and out of every loader's set.
        QCOMPARE(existing->isInFreeList(), reload);
        QCOMPARE(docLoader.objects().contains(existing), !reload);
        // Gives up the test's hold on the object and must stay its last use.
        existing->release();
    }
}

void TestDocLoader::preloadRegistration()
{
    DocLoader docLoader(nullptr, nullptr);
    docLoader.registerPreload(nullptr);
    // It is not loading, so registering it has no effect; a finished object has nothing left to
    // preload.
    TestObject loaded(QStringLiteral("http://a.test/done.css"), CachedObject::CSSStyleSheet, 10);
    docLoader.registerPreload(&loaded);
    QVERIFY(docLoader.preloads().isEmpty());

    TestObject* loading = new TestObject(QStringLiteral("http://a.test/l.css"), CachedObject::CSSStyleSheet, 10);
    loading->setLoading(true);
    docLoader.registerPreload(loading);
    // The second registration by the same loader must not count again, or its single release would
    // leave the count above zero.
    docLoader.registerPreload(loading);
    QCOMPARE(loading->preloadCount(), 1);
    QVERIFY(loading->isPreloaded());
    DocLoader other(nullptr, nullptr);
    other.registerPreload(loading);
    // The count is per loader: one for docLoader and one for other. Each releasePreloads() below
    // takes back one, so it ends at 0.
    QCOMPARE(loading->preloadCount(), 2);
    RecordingClient client;
    loading->addClient(&client);
    // Adding a client is what marks the preload as used, and this state later keeps the object in
    // the cache.
    QCOMPARE(loading->preloadResult(), CachedObject::FirstUseOfPreload);
    docLoader.releasePreloads();
    other.releasePreloads();
    QCOMPARE(loading->preloadCount(), 0);
    QVERIFY(!loading->isInFreeList()); // it was used
    loading->removeClient(&client);
    loading->release();
}

void TestDocLoader::releasePreloadsDropsUnusedAndFailed()
{
    DocLoader docLoader(nullptr, nullptr);
    TestObject* unused = new TestObject(QStringLiteral("http://a.test/u.js"), CachedObject::Script, 10);
    TestObject* failed = new TestObject(QStringLiteral("http://a.test/f.js"), CachedObject::Script, 10);
    TestObject* used = new TestObject(QStringLiteral("http://a.test/ok.js"), CachedObject::Script, 10);
    for (TestObject* o : {unused, failed, used}) {
        // Has to come before registerPreload(), which passes over objects that are not loading.
        o->setLoading(true);
        docLoader.registerPreload(o);
    }
    RecordingClient client;
    // The failed object also gets a client, so that its removal can be put down to the failure and
    // not to lack of use.
    failed->addClient(&client);
    failed->setFailed(true);
    used->addClient(&client);
    docLoader.releasePreloads();
    QVERIFY(docLoader.preloads().isEmpty());
    QVERIFY(unused->isInFreeList());
    QVERIFY(failed->isInFreeList());
    QVERIFY(!used->isInFreeList());
    // Not put back into an eviction list here.
    QVERIFY(!Cache::isInLRU(unused));
    // The failed object has left the cache but still has this client, which must be taken off
    // before it goes out of scope.
    failed->removeClient(&client);
    used->removeClient(&client);
    // Only the object that stayed is released by hand; the two in the free list are left to the
    // flush in cleanup().
    used->release();
}

void TestDocLoader::preloadedObjectIsNotReloaded()
{
    DocLoader docLoader(nullptr, nullptr);
    docLoader.setCachePolicy(4);
    orvel::CachedScript* script = docLoader.requestScript(DOM::DOMString("data:text/javascript,a()"), QString());
    QVERIFY(script);
    // The event loop has not run since the request, so the script is still loading and the
    // registration takes effect.
    docLoader.registerPreload(script);
    DocLoader reloading(nullptr, nullptr);
    reloading.setCachePolicy(4);
    // Policy 4 would normally fetch again, but getting the same pointer back shows that the
    // preload takes precedence, even for a loader that did not register it.
    QCOMPARE(reloading.requestScript(DOM::DOMString("data:text/javascript,a()"), QString()), script);
    waitForRequests(&docLoader);
    docLoader.releasePreloads();
    // Nobody used it: it leaves the cache; the next reload fetches afresh.
    QVERIFY(script->isInFreeList());
}

void TestDocLoader::otherTypeReplacesObject()
{
    const QString url = QStringLiteral("data:text/plain,body");
    Cache::preloadScript(url, QStringLiteral("x()"));
    CachedObject* script = Cache::objectForURL(url);
    RecordingClient client;
    // The client keeps the old script in use while another object takes over its address.
    script->addClient(&client);
    DocLoader docLoader(nullptr, nullptr);
    orvel::CachedCSSStyleSheet* sheet = docLoader.requestStyleSheet(DOM::DOMString(url), QString());
    QVERIFY(sheet);
    // The cache holds one object per address, so a request for another type replaces the entry
    // instead of returning a script as a sheet.
    QCOMPARE(Cache::objectForURL(url), sheet);
    QVERIFY(script->isInFreeList());
    // Leaving the cache does not destroy an object that still has a client, so its text can still
    // be read.
    QCOMPARE(static_cast<orvel::CachedScript*>(script)->script().string(), QStringLiteral("x()"));
    waitForRequests(&docLoader);
    // Comes last, since the script is out of the cache and this client is what the test holds it
    // by.
    script->removeClient(&client);
}

void TestDocLoader::destructionCancelsAndDeregisters()
{
    orvel::CachedScript* script;
    {
        DocLoader docLoader(nullptr, nullptr);
        // The constructor adds the loader to the shared list, and the destructor must take it out
        // again, or the list would keep a dangling pointer.
        QCOMPARE(Cache::docLoaders()->back(), &docLoader);
        script = docLoader.requestScript(DOM::DOMString("data:text/javascript,later()"), QString());
        // The load must still be running when the block ends, otherwise there would be nothing to
        // cancel.
        QVERIFY(script && script->isLoading());
        QCOMPARE(Cache::loader()->numRequests(&docLoader), 1);
    }
    QVERIFY(Cache::docLoaders()->empty());
    // A cancelled script must not stay findable, or the next request for this address would get an
    // object that never finishes loading.
    QVERIFY(!Cache::objectForURL(QStringLiteral("data:text/javascript,later()")));
    // The object is out of the cache but not yet destroyed; it waits in the free list until
    // cleanup() flushes it. The exact count relies on the list having been empty before.
    QCOMPARE(Cache::freeListCount(), 1);
    // The killed job stays quiet.
    QTest::qWait(50);
}

void TestDocLoader::dates()
{
    DocLoader docLoader(nullptr, nullptr);
    QVERIFY(!docLoader.expireDate().isValid());
    // Without a date set, creation counts as now; five seconds of slack cover a slow run.
    QVERIFY(qAbs(docLoader.creationDate().secsTo(QDateTime::currentDateTime())) < 5);
    const QDateTime when(QDate(2020, 5, 1), QTime(12, 0), Qt::UTC);
    docLoader.setCreationDate(when);
    docLoader.setExpireAfter(60);
    // The lifetime is counted in seconds from the creation date: 12:00:00 plus 60 gives 12:01:00
    // UTC.
    QCOMPARE(docLoader.expireDate(), when.addSecs(60));
    // An invalid date is not stored as such but stands for the present moment.
    docLoader.setCreationDate(QDateTime());
    QVERIFY(qAbs(docLoader.creationDate().secsTo(QDateTime::currentDateTime())) < 5);
    // A new loader starts with policy 2, the one that replaces a cached object only after it has
    // expired.
    QCOMPARE(docLoader.cachePolicy(), 2);
    QVERIFY(docLoader.autoloadImages());
    QCOMPARE(docLoader.showAnimations(), 2);
}

QTEST_MAIN(TestDocLoader)
#include "tst_doc_loader.moc"
