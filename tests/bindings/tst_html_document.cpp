// The HTML document's script face: the access check on every read and write, named items and named
// frames before the document's own properties, the names scripts may shadow, write, writeln and open,
// designMode, the colours of the body and of a frameset, and cookie and domain through the document's
// own rules.

#include "bindings/dom_node.h"
#include "bound_page.h"
#include "core/dom_implementation_impl.h"
#include "core/element_mapping_cache.h"
#include "html/html_document_impl.h"
#include "part/child_frame.h"
#include "platform/cookies/zcookie_server.h"
#include "platform/zconfig/zconfig.h"
#include "settings/orvel_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Sarv;

class HTMLDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void documentInNoPart();
    void documentOfAnotherOrigin();
    void namedItems_data();
    void namedItems();
    void namedItemCache();
    void idsAcrossScripts_data();
    void idsAcrossScripts();
    void childFrameByName();
    void writeDuringParsing();
    void openWithThreeArgumentsOnlyOpensAWindow();
    void values_data();
    void values();
    void compatMode();
    void cookieRules();
    void cookieExpiryFromScriptDates();
    void domainRules_data();
    void domainRules();
};

void HTMLDocumentTest::documentInNoPart()
{
    // A document that a script makes answers to that script's origin: its maker reads and changes it.
    BoundPage page(QStringLiteral("<p>x</p>"));
    // The counts at the end show that markup set through innerHTML is parsed into this document:
    // two forms give two child nodes of the body and two entries in d.forms.
    QCOMPARE(page.evaluate(QStringLiteral(
                 "var d = document.implementation.createHTMLDocument('t'); d.foo = 1; d.title = 'changed';"
                 "d.body.innerHTML = '<form></form><form></form>';"
                 "[typeof d.write, typeof d.body, d.title, d.foo, typeof d.createElement, d.body.childNodes.length,"
                 " d.forms.length, String(d)].join(' ')")),
        QStringLiteral("function object changed 1 function 2 2 [object HTMLDocument]"));

    // A page of another origin reads undefined for every name, methods included, and changes nothing; one of
    // the same origin reaches it as its maker does.
    BoundPage other(QStringLiteral("<p>other</p>"), nullptr, QUrl(QStringLiteral("http://b.example.com/")));
    // Only the path differs from the first page's URL; scheme, host and port are equal, so the
    // origin is the same.
    BoundPage same(QStringLiteral("<p>same</p>"), nullptr, QUrl(QStringLiteral("http://a.example.org/other")));
    DOM::NodeImpl* made = nullptr;
    {
        // The document is fetched from the first page's global d and wrapped once for each
        // caller's interpreter, so all three pages work on one DOM document.
        Sarv::EntryScope scope;
        made = Sarv::toNode(page.interpreter()->globalObject()->get(page.exec(), Sarv::Identifier("d")));
        QVERIFY(made);
        for (BoundPage* caller : {&other, &same})
            caller->setGlobal("target", getDOMNode(caller->exec(), made));
    }
    // The title written carries the caller's own host, so reading it back from the first page
    // tells whether a write arrived and whose it was.
    const QString probe = QStringLiteral("target.title = 'taken by ' + location.host;"
                                         "[typeof target.write, typeof target.body, typeof target.forms].join(' ')");
    // The foreign page goes first: the title must still read "changed" before the page of the same
    // origin overwrites it.
    QCOMPARE(other.evaluate(probe), QStringLiteral("undefined undefined undefined"));
    QCOMPARE(page.evaluate(QStringLiteral("d.title")), QStringLiteral("changed"));
    // typeof gives "function" for forms because a collection can be called like one.
    QCOMPARE(same.evaluate(probe), QStringLiteral("function object function"));
    QCOMPARE(page.evaluate(QStringLiteral("d.title")), QStringLiteral("taken by a.example.org"));

    // One that no script made has no origin that any page holds.
    DOM::DocumentImpl* unowned = DOM::DOMImplementationImpl::createHTMLDocumentForView(nullptr);
    // Made from C++ with no view and no script behind it, so not even the page that holds the
    // wrapper may read its members. Conversion to a string still gives the class name.
    QVERIFY(unowned);
    unowned->ref();
    {
        Sarv::EntryScope scope;
        page.setGlobal("unowned", getDOMNode(page.exec(), unowned));
    }
    QCOMPARE(page.evaluate(QStringLiteral("[typeof unowned.body, typeof unowned.write, String(unowned)].join(' ')")),
        QStringLiteral("undefined undefined [object HTMLDocument]"));
    // The script's global is cleared before the test gives up its own reference.
    page.evaluate(QStringLiteral("unowned = null"));
    unowned->deref();
}

// The same check for a document that is shown in a page: reads, writes of built-in properties and
// new plain properties are all covered by one probe.
void HTMLDocumentTest::documentOfAnotherOrigin()
{
    BoundPage page(QStringLiteral("<title>mine</title><p id=p>x</p>"));
    BoundPage other(QStringLiteral("<p>other</p>"), nullptr, QUrl(QStringLiteral("http://b.example.com/")));
    BoundPage same(QStringLiteral("<p>same</p>"), nullptr, QUrl(QStringLiteral("http://a.example.org/other")));
    for (BoundPage* caller : {&other, &same}) {
        Sarv::EntryScope scope;
        caller->setGlobal("target", getDOMNode(caller->exec(), page.document()));
    }
    // Three kinds of write: a document property, a colour that lands on the body, and a name the
    // document does not know. Each has to be refused on its own for the foreign caller.
    const QString probe = QStringLiteral("target.title = 'taken'; target.bgColor = 'red'; target.mark = 1;"
                                         "[typeof target.title, typeof target.getElementById, typeof target.body, "
                                         "typeof target.mark].join(' ')");
    QCOMPARE(other.evaluate(probe), QStringLiteral("undefined undefined undefined undefined"));
    // The two spaces are right: bgColor is an empty string between the title and "undefined".
    QCOMPARE(page.evaluate(QStringLiteral("[document.title, document.bgColor, typeof document.mark].join(' ')")),
        QStringLiteral("mine  undefined"));
    QCOMPARE(same.evaluate(probe), QStringLiteral("string function object number"));
    // Read through the owning page, so the values are known to have reached the document and not
    // just the caller's wrapper.
    QCOMPARE(
        page.evaluate(QStringLiteral("[document.title, document.bgColor].join(' ')")), QStringLiteral("taken red"));
}

void HTMLDocumentTest::namedItems_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    QTest::newRow("one image") << "<img name=logo id=i>"
                               << "document.logo.id"
                               << "i";
    // One match gives the element itself, two or more give a collection, so the type of
    // document.logo depends on the markup.
    QTest::newRow("two images") << "<img name=logo id=i><img name=logo id=j>"
                                << "[document.logo.length, document.logo[1].id, String(document.logo)].join(' ')"
                                << "2 j [object HTMLCollection]";
    // The form answers to its id although it also has a name. The image has an id but no name
    // attribute, so document.g finds nothing.
    QTest::newRow("a form by id, an image needs its name") << "<form id=f name=x></form><img id=g>"
                                                           << "[document.f.tagName, typeof document.g].join(' ')"
                                                           << "FORM undefined";
    // Named items come before the built-in properties, so the markup of a page can replace even
    // document.cookie with an element.
    QTest::newRow("a form named cookie hides the cookie") << "<form name=cookie></form>"
                                                          << "document.cookie.tagName"
                                                          << "FORM";
    // The body's colour is red, yet the value stored on the document object wins.
    QTest::newRow("a stored bgColor shadows the colour")
        << "<body bgcolor=red>"
        << "Object.defineProperty(document, 'bgColor', {value: 'mine', configurable: true}); document.bgColor"
        << "mine";
    // The counterpart of the row above: for cookie the stored value is passed over and the real
    // cookie text is returned, which is a string other than 'mine'.
    QTest::newRow("a stored cookie does not")
        << "<p>x</p>"
        << "Object.defineProperty(document, 'cookie', {value: 'mine', configurable: true}); typeof document.cookie + "
           "' ' + (document.cookie !== 'mine')"
        << "string true";
    // Each read of document.images gives a different object, so comparing two reads with === is
    // false even though the contents are the same.
    QTest::newRow("forms and images collections, each read new")
        << "<form name=a></form><img name=b>"
        << "[document.forms.length, document.images.length, document.forms.a.tagName, document.images === "
           "document.images].join(' ')"
        << "1 1 FORM false";
    QTest::newRow("the forms of the common scripts") << "<form name=f><input name=q value=v></form>"
                                                     << "document.forms.f.elements.q.value"
                                                     << "v";
}

void HTMLDocumentTest::namedItems()
{
    QFETCH(QString, markup);
    QFETCH(QString, code);
    QFETCH(QString, result);
    BoundPage page(markup);
    QCOMPARE(page.evaluate(code), result);
}

void HTMLDocumentTest::namedItemCache()
{
    // A single match is kept in the document's name cache on the first read; a removed image leaves it.
    BoundPage page(QStringLiteral("<img name=logo id=i>"));
    // The record for the name exists as soon as the image is in the document, before any script
    // asks for it.
    DOM::ElementMappingCache::Record* record = page.document()->namedElements().get(QStringLiteral("logo"));
    QVERIFY(record);
    // Emptied by hand, so that a filled pointer afterwards can only come from the script's read.
    record->element = nullptr;
    QCOMPARE(page.evaluate(QStringLiteral("document.logo.id")), QStringLiteral("i"));
    // Looked up again instead of keeping the earlier pointer across a script run.
    record = page.document()->namedElements().get(QStringLiteral("logo"));
    QVERIFY(record);
    QCOMPARE(record->element, page.element("i"));
    QCOMPARE(page.evaluate(QStringLiteral("document.logo === document.getElementById('i')")), QStringLiteral("true"));
    // If the cached element outlived its removal, document.logo would still hand out the detached
    // image.
    QCOMPARE(page.evaluate(QStringLiteral("var i = document.getElementById('i'); i.parentNode.removeChild(i);"
                                          "typeof document.logo")),
        QStringLiteral("undefined"));
}

// Each row changes the tree in steps and then lists what every id must resolve to. An entry such
// as "a=" means that no record may be left for that id.
void HTMLDocumentTest::idsAcrossScripts_data()
{
    QTest::addColumn<QStringList>("scripts"); // run one after another, each on its own
    QTest::addColumn<QString>("expected"); // id=name of the element found, or id= for none

    // Every script has make(id, name), which appends a paragraph to the holder; the holder and every
    // paragraph stay reachable from later scripts as made[name].
    QTest::newRow("built over several scripts") << QStringList {"make('a', 'a1'); make('b', 'b1');", "make('c', 'c1');",
        "make('d', 'd1');"} << "a=a1 b=b1 c=c1 d=d1";
    // Taking out must undo the registration that putting in made. Otherwise the second append
    // would raise the count for "a" to 2.
    QTest::newRow("removed and added again") << QStringList {"make('a', 'a1'); make('b', 'b1');",
        "holder.removeChild(made.a1);", "holder.appendChild(made.a1);"}
                                             << "a=a1 b=b1";
    // The script still holds a1 after its removal, so the old element is alive while a2 takes over
    // the id. The lookup must not return the detached one.
    QTest::newRow("removed and another made")
        << QStringList {"make('a', 'a1');", "holder.removeChild(made.a1);", "make('a', 'a2');"} << "a=a2";
    // A new id has to drop the old registration and add the new one: nothing for "a", and a1 under
    // "z".
    QTest::newRow("renamed by property") << QStringList {"make('a', 'a1'); make('b', 'b1');", "made.a1.id = 'z';"}
                                         << "a= b=b1 z=a1";
    // Moving an attached element takes it out and puts it in again. If the move counted "b" twice,
    // the rename would remove only one of the two and leave a record for "b" behind.
    QTest::newRow("renamed by attribute after a move") << QStringList {"make('a', 'a1'); make('b', 'b1');",
        "holder.insertBefore(made.b1, made.a1);", "made.b1.setAttribute('id', 'y');"}
                                                       << "a=a1 b= y=b1";
    // While detached, the element is not registered at all. The id it has when it comes back is
    // the one that counts, so "b" is registered and "a" is not.
    QTest::newRow("renamed while out of the document") << QStringList {"make('a', 'a1');",
        "holder.removeChild(made.a1); made.a1.id = 'b';", "holder.appendChild(made.a1);"}
                                                       << "a= b=a1";
    // Only the holder is removed and inserted, but the ids belong to its children, so both steps
    // must visit the whole subtree.
    QTest::newRow("holder taken out and put back") << QStringList {"make('a', 'a1'); make('b', 'b1');",
        "document.body.removeChild(holder);", "document.body.insertBefore(holder, document.body.firstChild);"}
                                                   << "a=a1 b=b1";
    // The element never leaves the document here; the attribute change alone has to take the id
    // out and put it back.
    QTest::newRow("id removed and set again") << QStringList {"make('a', 'a1');", "made.a1.removeAttribute('id');",
        "made.a1.setAttribute('id', 'a');"} << "a=a1";
    // The old child goes and the new one comes from the parser, so a2 has never passed through
    // make().
    QTest::newRow("replaced through markup")
        << QStringList {"make('a', 'a1');", "holder.innerHTML = '<p id=a name=a2></p>';"} << "a=a2";
}

// However a page's scripts make, move, rename and take out its elements, each id is registered once for
// each element that carries it, so a lookup of an id only one element carries finds it without a walk.
void HTMLDocumentTest::idsAcrossScripts()
{
    QFETCH(QStringList, scripts);
    QFETCH(QString, expected);
    // The globals made here survive between evaluate() calls, which lets later scripts reach
    // elements that are no longer in the document.
    BoundPage page(QStringLiteral("<body><script>var made = {}, holder = document.createElement('div');"
                                  "document.body.appendChild(holder);"
                                  "function make(id, name) { var e = document.createElement('p'); e.id = id;"
                                  " e.setAttribute('name', name); made[name] = e; holder.appendChild(e); }"
                                  "</script></body>"));
    // The trailing 'ran' gives every script the same known result, so one that throws halfway
    // fails here and not later with a puzzling lookup.
    for (const QString& script : scripts)
        QCOMPARE(page.evaluate(script + QStringLiteral("; 'ran'")), QStringLiteral("ran"));
    // "a=a1" splits into the id a and the name a1; "b=" leaves the name empty, which selects the
    // check for a missing record.
    for (const QString& pair : expected.split(QLatin1Char(' '))) {
        const QString id = pair.section(QLatin1Char('='), 0, 0);
        const QString name = pair.section(QLatin1Char('='), 1);
        DOM::ElementMappingCache::Record* record = page.document()->elementsById().get(id);
        if (name.isEmpty()) {
            QVERIFY2(!record, qPrintable(id));
            continue;
        }
        QVERIFY2(record, qPrintable(id));
        // One element carries the id, so any other count means that an insertion or removal was
        // counted wrongly on the way.
        QCOMPARE(record->count, 1);
        // Known before the lookup: the lookup answers from the record and walks nothing.
        QVERIFY2(record->element, qPrintable(id));
        QCOMPARE(record->element->getAttribute(QStringLiteral("name")).string(), name);
        QCOMPARE(page.evaluate(QStringLiteral("document.getElementById('%1').getAttribute('name')").arg(id)), name);
    }
}

// Adds a frame from C++ under the name "menu" and reads it as a property of the document. The
// result must be the very window that frames[0] gives, and a name without a frame stays undefined.
void HTMLDocumentTest::childFrameByName()
{
    BoundPage page(QStringLiteral("<p>x</p>"));
    OrvelPart frame(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    page.part->addChildFrame(orvel::ChildFrame::KindIFrame, QStringLiteral("menu"), &frame);
    QCOMPARE(page.evaluate(QStringLiteral("[document.menu === frames[0], document.frames === window, "
                                          "typeof document.nomenu].join(' ')")),
        QStringLiteral("true true undefined"));
}

// Text written by a running script goes in right after that script, ahead of the markup still to
// be parsed. The arguments are joined without separators and null becomes text, giving "a1null";
// the empty writeln() adds a newline, the next one "bc" and a newline, and the empty write()
// nothing. The closing bracket then joins the same text node. The opening one comes before the
// script element, so it is not part of lastChild.
void HTMLDocumentTest::writeDuringParsing()
{
    BoundPage page(QStringLiteral("<p id=p>[<script>document.write('a', 1, null); document.writeln();"
                                  "document.writeln('b', 'c'); document.write()</script>]</p>"));
    QCOMPARE(page.evaluate(QStringLiteral("JSON.stringify(document.getElementById('p').lastChild.data)")),
        QStringLiteral("\"a1null\\nbc\\n]\""));
}

void HTMLDocumentTest::openWithThreeArgumentsOnlyOpensAWindow()
{
    // open(url, name, features) is window.open; the page itself is left as it is.
    BoundPage page(QStringLiteral("<p id=p>kept</p>"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvelrc"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Java/JavaScript Settings]\nWindowOpenPolicy=2\n");
    // Closed before the configuration reads the file, so the text has left the write buffer.
    file.close();
    ZConfig config(path, ZConfig::SimpleConfig);
    // The part hands out its settings as const; the cast lets the test load the policy into the
    // settings object the page really uses.
    const_cast<OrvelSettings*>(page.part->settings())->init(&config, false);
    QCOMPARE(page.evaluate(QStringLiteral("String(document.open('page.html', 'w', 'width=100'))")),
        QStringLiteral("undefined"));
    const QList<Window::SuppressedWindow>& kept = Window::retrieveWindow(page.part)->suppressedWindows();
    // With this policy no window opens, but the request is kept in the list with its address
    // already resolved against the page's URL.
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().url, QUrl(QStringLiteral("http://a.example.org/page.html")));
    QCOMPARE(page.evaluate(QStringLiteral("document.getElementById('p').textContent")), QStringLiteral("kept"));
}

void HTMLDocumentTest::values_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    QTest::newRow("URL and body") << "<p>x</p>"
                                  << "[document.URL, document.body.tagName].join(' ')"
                                  << "http://a.example.org/ BODY";
    // The comparison ignores case and the value reads back in lower case: 'ON' gives "on". A word
    // that is neither, like 'yes', switches it off.
    QTest::newRow("designMode in any case")
        << "<p>x</p>"
        << "var r = [document.designMode]; document.designMode = 'ON'; r.push(document.designMode);"
           "document.designMode = 'yes'; r.push(document.designMode); r.join(' ')"
        << "off on off";
    // The colour properties are a view of the body's attributes: fgColor is stored as text,
    // alinkColor as alink. null is stored as the word "null", and the unset vlink reads as an
    // empty string, hence the bar at the end.
    QTest::newRow("body colours")
        << "<body bgcolor=red link=blue>"
        << "document.fgColor = 'green'; document.alinkColor = null; [document.bgColor, document.linkColor, "
           "document.body.getAttribute('text'), document.body.getAttribute('alink'), document.vlinkColor].join('|')"
        << "red|blue|green|null|";
    QTest::newRow("dir") << "<body dir=rtl>"
                         << "var a = document.dir; document.dir = 'ltr'; [a, document.body.dir].join(' ')"
                         << "rtl ltr";
    // Here document.body is the frameset. Its bgcolor can be read, but the writes change nothing:
    // the colour stays red and no dir attribute appears.
    QTest::newRow("colours in a frameset")
        << "<frameset bgcolor=red rows=*><frame></frameset>"
        << "document.bgColor = 'blue'; document.dir = 'rtl'; [document.bgColor, document.body.tagName, "
           "String(document.body.getAttribute('dir'))].join(' ')"
        << "red FRAMESET null";
    // document.all exists, as the in operator shows, yet typeof calls it undefined. Scripts that
    // test for it by typeof therefore take the path for browsers without it.
    QTest::newRow("all and layers hidden")
        << "<p>x</p>"
        << "[typeof document.all, typeof document.layers, 'all' in document].join(' ')"
        << "undefined undefined true";
    // Both assignments are dropped without an exception, so the script runs on. The collection
    // again reports "function" as its type.
    QTest::newRow("read-only names ignore writes")
        << "<p>x</p>"
        << "document.URL = 'x'; document.images = 1; [document.URL, typeof document.images].join(' ')"
        << "http://a.example.org/ function";
    // The assignment puts a property on this document object only; the method on the prototype is
    // untouched and still serves other documents.
    QTest::newRow("a method replaced by a plain property")
        << "<p>x</p>"
        << "document.write = 5; [document.write, typeof HTMLDocument.prototype.write].join(' ')"
        << "5 function";
    QTest::newRow("prototype chain and constructor")
        << "<p>x</p>"
        << "[document instanceof HTMLDocument, document instanceof Document, String(Object.getPrototypeOf(document) "
           "=== HTMLDocument.prototype), typeof document.getElementsByName('x').length].join(' ')"
        << "true true true number";
    // The name attribute counts on every kind of element, so the paragraph is found along with the
    // input.
    QTest::newRow("getElementsByName") << "<input name=n><p name=n></p>"
                                       << "document.getElementsByName('n').length"
                                       << "2";
    // The receiver must be an HTML document. The check comes first, so the plain object is never
    // treated as one.
    QTest::newRow("a method called on another object")
        << "<p>x</p>"
        << "try { HTMLDocument.prototype.write.call({}, 'x'); } catch (e) { e.name + ': ' + e.message }"
        << "TypeError: Attempt at calling a function that expects a HTMLDocument on a Object";
    QTest::newRow("body set to a non-element is ignored") << "<p>x</p>"
                                                          << "document.body = 'x'; document.body.tagName"
                                                          << "BODY";
    // These pages are built without a view, so there is no layout to measure and both sizes are 0,
    // not undefined.
    QTest::newRow("no view: no size") << "<p>x</p>"
                                      << "[document.width, document.height].join(' ')"
                                      << "0 0";
}

void HTMLDocumentTest::values()
{
    QFETCH(QString, markup);
    QFETCH(QString, code);
    QFETCH(QString, result);
    BoundPage page(markup);
    QCOMPARE(page.evaluate(code), result);
}

void HTMLDocumentTest::compatMode()
{
    BoundPage page(QStringLiteral("<!DOCTYPE html><p>x</p>"));
    auto* document = static_cast<DOM::HTMLDocumentImpl*>(page.document());
    // The mode is set directly, so the result does not depend on how the doctype was parsed. The
    // second call shows that compatMode follows the present mode and is not fixed at the first
    // read.
    document->changeModes(3, 1);
    QCOMPARE(page.evaluate(QStringLiteral("document.compatMode")), QStringLiteral("CSS1Compat"));
    document->changeModes(1, 1);
    QCOMPARE(page.evaluate(QStringLiteral("document.compatMode")), QStringLiteral("BackCompat"));
}

void HTMLDocumentTest::cookieRules()
{
    ZCookieServer* store = ZCookieServer::instance();
    QVERIFY(store);
    // Cookies left by an earlier test would otherwise appear in the exact comparisons below.
    store->clear();
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, QUrl(QStringLiteral("http://cookies.example.org/")));
    store->addHttpCookies(QUrl(QStringLiteral("http://cookies.example.org/")), {QByteArray("h=secret; HttpOnly")});
    // Proves that the HttpOnly cookie was stored. Without this, its absence from document.cookie
    // would show nothing.
    QVERIFY(!store->cookies().isEmpty());
    // Of the four assignments only a=1 comes back. The others hold a line break that would begin
    // another header, a character beyond Latin-1, and a NUL. The doubled backslashes leave the
    // escapes to the script engine, so the script itself produces these characters.
    const QString read = page.evaluate(QStringLiteral(
        "document.cookie = 'a=1'; document.cookie = 'b=2\\r\\nSet-Cookie: c=3'; document.cookie = 'd=\\u0100';"
        "document.cookie = 'e=5\\u0000x'; document.cookie"));
    QStringList cookies = read.split(QStringLiteral("; "));
    // Sorted so that a failing run lists the cookies in a fixed order, whatever order the store
    // returned.
    cookies.sort();
    QCOMPARE(cookies, QStringList({QStringLiteral("a=1")}));
    store->clear();
}

// A script's date text is read back by the store: a past expiry removes the cookie, a future one is kept.
void HTMLDocumentTest::cookieExpiryFromScriptDates()
{
    ZCookieServer* store = ZCookieServer::instance();
    QVERIFY(store);
    store->clear();
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, QUrl(QStringLiteral("http://cookies.example.org/")));
    // Date(1000) is one second after the start of 1970, so the second assignment removes the
    // cookie set by the first. 864e5 milliseconds are 86,400 seconds, one day ahead. The two rows
    // of date text come from toUTCString() and toGMTString(), and the store must parse both.
    const QString read = page.evaluate(QStringLiteral(
        "document.cookie = 'gone=1'; document.cookie = 'gone=1; expires=' + new Date(1000).toUTCString();"
        "document.cookie = 'kept=2; expires=' + new Date(Date.now() + 864e5).toGMTString(); document.cookie"));
    QCOMPARE(read, QStringLiteral("kept=2"));
    const QList<ZCookieServer::Cookie> cookies = store->cookies();
    QCOMPARE(cookies.size(), 1);
    // A date the store could not parse would leave the cookie without an expiry, and
    // document.cookie alone would not show that.
    QVERIFY(cookies.first().expiry.isValid());
    // The real expiry is about a day away; one hour as the limit leaves room for a slow run.
    QVERIFY(cookies.first().expiry > QDateTime::currentDateTimeUtc().addSecs(3600));
    store->clear();
}

void HTMLDocumentTest::domainRules_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("result");
    // A host may widen its domain to a parent. The case of the request does not matter, and the
    // value reads back in lower case.
    QTest::newRow("a parent domain") << "http://a.b.example.org/"
                                     << "Example.ORG"
                                     << "example.org";
    // "org" is also a suffix of the host, but it is shared by unrelated sites, so the assignment
    // is ignored and the domain stays as it was.
    QTest::newRow("a public suffix") << "http://a.b.example.org/"
                                     << "org"
                                     << "a.b.example.org";
    QTest::newRow("another site") << "http://a.b.example.org/"
                                  << "example.com"
                                  << "a.b.example.org";
    // "0.1" follows a dot at the end of the address and would pass a plain suffix test. Numeric
    // addresses have no parent domains, so the value must not change.
    QTest::newRow("part of an address") << "http://192.168.0.1/"
                                        << "0.1"
                                        << "192.168.0.1";
}

void HTMLDocumentTest::domainRules()
{
    QFETCH(QString, url);
    QFETCH(QString, domain);
    QFETCH(QString, result);
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, QUrl(url));
    // Passed as a global instead of being pasted into the script, so the text needs no quoting.
    page.setGlobal("wanted", jsString(UString(domain)));
    QCOMPARE(page.evaluate(QStringLiteral("document.domain = wanted; document.domain")), result);
}

QTEST_MAIN(HTMLDocumentTest)

#include "tst_html_document.moc"
