/*
 * Checks anchors, font, br and img elements placed on an ElementPage. The page's part keeps lists
 * of navigations and prefetched hosts, and the tests compare those lists after setting attributes
 * or sending events. A navigation is recorded as one string with bars between URL, mouse button,
 * keyboard modifiers and target. The click helper dispatches a mouse event at a node and reports
 * whether default handling took it. Image tests turn automatic loading off and call notifyFinished
 * themselves, so load events can be followed from the queue to the listener without a transfer.
 */
#include "element_page.h"

#include "core/dom_event.h"
#include "core/event_impl.h"
#include "core/event_listener.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"
#include "core/local_name_ids.h"
#include "forms/html_form_element_impl.h"
#include "html/element_document_services.h"
#include "html/html_anchor_element_impl.h"
#include "html/html_image_element_impl.h"
#include "loader/cached_image.h"
#include "loader/doc_loader.h"
#include "style/render_style.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QtTest>

using namespace DOM;

namespace {

class PreventingListener : public EventListener {
public:
    void handleEvent(Event& event) override { event.preventDefault(); }
};

// Keeps the type of every event in order of arrival, so a test can compare both how many came and
// whether they were load or error.
class CountingListener : public EventListener {
public:
    void handleEvent(Event& event) override { seen << event.type().string(); }
    QStringList seen;
};

// A click as the view makes it: client position, button and the double-click mark; the view
// also hands the input event it came from, which a click a script makes has not.
bool click(NodeImpl* target, unsigned short button, int x = 0, int y = 0, bool doubleClick = false, bool ctrl = false,
    QMouseEvent* input = nullptr)
{
    // The event has to bubble, because some tests click a span or an image and expect the anchor
    // around it to act. It also has to be cancelable, or a listener's preventDefault would have no
    // effect.
    auto* event = new MouseEventImpl(CLICK_EVENT, true, true, nullptr, 1, 0, 0, x, y, x, y, ctrl, false, false, false,
        button, nullptr, input, doubleClick, 0);
    // Holding a reference across the dispatch keeps the event alive until defaultHandled has been
    // read.
    event->ref();
    int code = 0;
    target->dispatchEvent(event, code);
    const bool handled = event->defaultHandled();
    event->deref();
    return handled;
}

} // namespace

class LinksAndImagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linkActivation_data();
    void linkActivation();
    void preventedClickIsStillHandled();
    void onlyRealInputIsRequestedByUser();
    void enterFollowsAFocusedLink();
    void serverSideImageMap();
    void linkStateAndPrefetch();
    void prefetchedHostOfHref_data();
    void prefetchedHostOfHref();
    void prefetchedHostsOfHrefsWithOneStart_data();
    void prefetchedHostsOfHrefsWithOneStart();
    void fontSize_data();
    void fontSize();
    void lineBreakClear_data();
    void lineBreakClear();
    void imageAttributes();
    void imageSizesWithoutRenderer();
    void imageRequestsAndOrigin();
    void loadEventFromTheQueueOnce();
    void imageStaysInItsFormForLife();
};

// The expected string uses Qt's values: the DOM buttons 0 and 1 become 1 and 4, Qt's left and
// middle button, and a held control key becomes 67108864, which is Qt::ControlModifier. The middle
// button also replaces the anchor's own target, frame2, by _blank. A null string stands for no
// navigation at all.
void LinksAndImagesTest::linkActivation_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QString>("navigation");

    QTest::newRow("left") << 0 << false << false << "http://a.test/x|1|0|frame2";
    QTest::newRow("middle opens a new window") << 1 << false << false << "http://a.test/x|4|0|_blank";
    QTest::newRow("right does nothing") << 2 << false << false << QString();
    QTest::newRow("click of a double click") << 0 << true << false << QString();
    QTest::newRow("control held") << 0 << false << true << "http://a.test/x|1|67108864|frame2";
}

void LinksAndImagesTest::linkActivation()
{
    QFETCH(int, button);
    QFETCH(bool, doubleClick);
    QFETCH(bool, ctrl);
    QFETCH(QString, navigation);

    ElementPage page;
    HTMLElementImpl* anchor = page.add("a");
    ElementPage::set(anchor, "href", "  http://a.test/x ");
    ElementPage::set(anchor, "target", "frame2");
    HTMLElementImpl* span = page.add("span", anchor);
    // The click goes to the span, so the anchor sees it by bubbling. The blanks around the href
    // must be gone from the recorded URL.
    click(span, quint16(button), 0, 0, doubleClick, ctrl);
    QCOMPARE(page.part.navigations, navigation.isNull() ? QStringList() : QStringList {navigation});
}

void LinksAndImagesTest::onlyRealInputIsRequestedByUser()
{
    ElementPage page;
    HTMLElementImpl* anchor = page.add("a");
    ElementPage::set(anchor, "href", "next.html");
    // Both clicks below report control as held. They differ in this input event alone, so it is
    // what decides whether the navigation counts as requested by the user.
    QMouseEvent input(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    click(anchor, 0, 0, 0, false, true, &input);
    // The same click made by a script: save and new-window modifiers must not count for it.
    click(anchor, 0, 0, 0, false, true);
    QCOMPARE(page.part.navigations.size(), 2);
    QCOMPARE(page.part.requestedByUser, (QList<bool> {true, false}));
}

void LinksAndImagesTest::preventedClickIsStillHandled()
{
    ElementPage page;
    HTMLElementImpl* anchor = page.add("a");
    ElementPage::set(anchor, "href", "next.html");
    auto* listener = new PreventingListener;
    listener->ref();
    anchor->addEventListener(CLICK_EVENT, listener, false);
    click(anchor, 0);
    anchor->removeEventListener(CLICK_EVENT, listener, false);
    listener->deref();
    QVERIFY(page.part.navigations.isEmpty());

    // An anchor without href is no link; a document without component follows nothing.
    HTMLElementImpl* plain = page.add("a");
    QVERIFY(!click(plain, 0));
    // The page made with false has no component to navigate. The click must still be reported as
    // handled, since the anchor has an href, while the plain anchor above leaves its click
    // unhandled.
    ElementPage alone(false);
    HTMLElementImpl* lonely = alone.add("a");
    ElementPage::set(lonely, "href", "next.html");
    QVERIFY(click(lonely, 0));
}

void LinksAndImagesTest::enterFollowsAFocusedLink()
{
    ElementPage page;
    auto* anchor = static_cast<HTMLAnchorElementImpl*>(page.add("a"));
    ElementPage::set(anchor, "href", "next.html");
    QVERIFY(anchor->isFocusable(2));
    // Sets the focus flag directly, so the test needs no real focus change in a view.
    anchor->setFlag(NodeImpl::FocusedFlag, true);

    // Any other key is left unaccepted for the view.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    auto* key = new KeyboardEventImpl(&other, nullptr);
    key->ref();
    // Marks the key as accepted beforehand, so that finding it unaccepted after the dispatch can
    // only be the work of the event handling.
    key->qKeyEvent()->accept();
    int code = 0;
    anchor->dispatchEvent(key, code);
    // Read before the deref, which may destroy the event together with the key event it holds.
    const bool accepted = key->qKeyEvent()->isAccepted();
    key->deref();
    QVERIFY(!accepted);
    QVERIFY(page.part.navigations.isEmpty());

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    auto* enterKey = new KeyboardEventImpl(&enter, nullptr);
    enterKey->ref();
    anchor->dispatchEvent(enterKey, code);
    enterKey->deref();
    // Enter makes a click, and the click follows the link.
    QCOMPARE(page.part.navigations, QStringList {QStringLiteral("next.html|1|0|")});
}

void LinksAndImagesTest::serverSideImageMap()
{
    QStringList log;
    ElementPage page;
    // The scroll offset turns the client position into a page position, and the renderer's
    // position is then taken off. For x that is 80 + 30 - 100 = 10, for y it is 180 + 40 - 200 =
    // 20, so the URL ends in ?10,20.
    page.view.scrollX = 30;
    page.view.scrollY = 40;
    HTMLElementImpl* anchor = page.add("a");
    ElementPage::set(anchor, "href", "map.cgi");
    auto* image = static_cast<HTMLImageElementImpl*>(page.add("img", anchor));
    ElementPage::set(image, "ismap", "");
    // Without a renderer the click is swallowed.
    QVERIFY(click(image, 0, 80, 180));
    QVERIFY(page.part.navigations.isEmpty());

    PageRenderer* renderer = PageRenderer::make(image, "image");
    renderer->absX = 100;
    renderer->absY = 200;
    image->setRenderer(renderer);
    click(image, 0, 80, 180);
    QCOMPARE(page.part.navigations, QStringList {QStringLiteral("map.cgi?10,20|1|0|")});

    // A client-side map takes the click instead.
    ElementPage::set(image, "usemap", "#m");
    // With usemap set, the same click at the same place follows the plain href with no coordinates
    // added, although ismap is still there.
    click(image, 0, 80, 180);
    QCOMPARE(page.part.navigations.last(), QStringLiteral("map.cgi|1|0|"));
    renderer->detach();
}

void LinksAndImagesTest::linkStateAndPrefetch()
{
    ElementPage page;
    page.part.prefetch = true;
    auto* anchor = static_cast<HTMLAnchorElementImpl*>(page.add("a"));
    // Gaining an href turns the anchor into a link, and the tree version must change with it, so
    // that anything relying on the old version can tell it is out of date.
    const quint32 before = page.document->treeVersion(1);
    ElementPage::set(anchor, "href", "relative/page.html");
    QVERIFY(anchor->isLink());
    QVERIFY(page.document->treeVersion(1) != before);
    QVERIFY(page.part.prefetched.isEmpty());
    ElementPage::set(anchor, "href", "http://other.test/page.html");
    QCOMPARE(page.part.prefetched, QStringList {QStringLiteral("other.test")});
    ElementPage::remove(anchor, "href");
    QVERIFY(!anchor->isLink());
    QVERIFY(!anchor->isFocusable(2));

    // With prefetching off in the part, the new host must not be added, so the list stays at the
    // one entry from before.
    page.part.prefetch = false;
    ElementPage::set(anchor, "href", "http://third.test/");
    QCOMPARE(page.part.prefetched.size(), 1);
}

// A null host means that nothing may be prefetched, either because the href names no host or
// because what looks like one is part of a path, query or fragment.
void LinksAndImagesTest::prefetchedHostOfHref_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("host");
    QTest::newRow("fragment") << "#section" << QString();
    QTest::newRow("relative path") << "dir/page.html" << QString();
    QTest::newRow("scheme-relative") << "//cdn.test/lib.js"
                                     << "cdn.test";
    QTest::newRow("host in capitals") << "HTTP://Mixed.Test/"
                                      << "mixed.test";
    // The user name before the at sign and the port after the colon are not part of the host.
    QTest::newRow("user and port") << "http://me@port.test:8080/a"
                                   << "port.test";
    QTest::newRow("mail address") << "mailto:me@mail.test" << QString();
    // Slashes after the fragment or query mark belong to those, not to an authority.
    QTest::newRow("slashes in the fragment") << "#see//frag.test/x" << QString();
    QTest::newRow("slashes in the query") << "page?u=//query.test/" << QString();
    QTest::newRow("fragment mark in the query") << "?q#//frag.test/" << QString();
    QTest::newRow("query right after the host") << "//q.test?u=//other.test/"
                                                << "q.test";
    QTest::newRow("fragment right after the host") << "http://f.test#//other.test/"
                                                   << "f.test";
}

// Each anchor asks for its own host, also when an earlier one had the same href.
void LinksAndImagesTest::prefetchedHostOfHref()
{
    QFETCH(QString, href);
    QFETCH(QString, host);
    ElementPage page;
    page.part.prefetch = true;
    // Two anchors get the same href, so two equal entries are expected. Remembering the last href
    // and skipping a repeat would leave one and fail.
    for (int i = 0; i < 2; ++i)
        ElementPage::set(page.add("a"), "href", href);
    const QStringList expected = host.isEmpty() ? QStringList() : QStringList {host, host};
    QCOMPARE(page.part.prefetched, expected);
}

// The second href begins much like the first, so reusing the first host on the strength of a
// matching start has to be correct in each row. Only the text right after the shared part shows
// whether the host is the same.
void LinksAndImagesTest::prefetchedHostsOfHrefsWithOneStart_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("hosts");
    QTest::newRow("other paths") << "https://Site.Test/a/b"
                                 << "https://site.test/c?d#e" << QStringList {"site.test", "site.test"};
    QTest::newRow("no path") << "https://site.test/a"
                             << "https://site.test" << QStringList {"site.test", "site.test"};
    QTest::newRow("user before the host") << "http://a.test/x"
                                          << "http://a.test@b.test/" << QStringList {"a.test", "b.test"};
    QTest::newRow("port") << "http://a.test/x"
                          << "http://a.test:8080/y" << QStringList {"a.test", "a.test"};
    QTest::newRow("longer host") << "http://a.test/x"
                                 << "http://a.test.other/y" << QStringList {"a.test", "a.test.other"};
    // The escape %65 is the letter e, so this host is a.test once decoded.
    QTest::newRow("escaped host") << "http://a.test/x"
                                  << "http://a.t%65st/x" << QStringList {"a.test", "a.test"};
    // A single slash after the scheme begins a path, so the second href names no host and adds no
    // entry.
    QTest::newRow("the same start as a path") << "http://a.test/x"
                                              << "http:/a.test//x" << QStringList {"a.test"};
}

// Links to one site differ in their paths; each still gets the host it names.
void LinksAndImagesTest::prefetchedHostsOfHrefsWithOneStart()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, hosts);
    ElementPage page;
    page.part.prefetch = true;
    ElementPage::set(page.add("a"), "href", first);
    ElementPage::set(page.add("a"), "href", second);
    QCOMPARE(page.part.prefetched, hosts);
}

// Signed sizes count from 3: +1 gives 4, which is large, and +4 gives 7, the largest keyword. -3
// would give 0 and is raised to 1, xx-small. A plain 0 is not raised in that way but gives medium,
// as an empty value does. Leading blanks are skipped, so the last row is 3 + 2 = 5, the same
// keyword as a plain 5.
void LinksAndImagesTest::fontSize_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("keyword");

    QTest::newRow("+1") << "+1"
                        << "large";
    QTest::newRow("-1") << "-1"
                        << "small";
    QTest::newRow("7") << "7"
                       << "-orvel-xxx-large";
    QTest::newRow("+4") << "+4"
                        << "-orvel-xxx-large";
    QTest::newRow("0") << "0"
                       << "medium";
    QTest::newRow("empty") << ""
                           << "medium";
    QTest::newRow("1") << "1"
                       << "xx-small";
    QTest::newRow("5") << "5"
                       << "x-large";
    QTest::newRow("-3") << "-3"
                        << "xx-small";
    QTest::newRow("blank then +2") << " +2"
                                   << "x-large";
}

void LinksAndImagesTest::fontSize()
{
    QFETCH(QString, size);
    QFETCH(QString, keyword);

    ElementPage page;
    HTMLElementImpl* font = page.add("font");
    ElementPage::set(font, "size", size);
    QCOMPARE(ElementPage::style(font, "font-size"), keyword);
    // Removing the attribute keeps the size.
    ElementPage::remove(font, "size");
    QCOMPARE(ElementPage::style(font, "font-size"), keyword);
}

// The value is matched without regard to case. The word all becomes both in CSS, and an empty
// value gives none.
void LinksAndImagesTest::lineBreakClear_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("clear");

    QTest::newRow("ALL") << "ALL"
                         << "both";
    QTest::newRow("empty") << ""
                           << "none";
    QTest::newRow("left") << "Left"
                          << "left";
}

void LinksAndImagesTest::lineBreakClear()
{
    QFETCH(QString, value);
    QFETCH(QString, clear);

    ElementPage page;
    HTMLElementImpl* br = page.add("br");
    ElementPage::set(br, "clear", value);
    QCOMPARE(ElementPage::style(br, "clear"), clear);
}

void LinksAndImagesTest::imageAttributes()
{
    ElementPage page;
    auto* image = static_cast<HTMLImageElementImpl*>(page.add("img"));
    ElementPage::set(image, "border", "2");
    QCOMPARE(ElementPage::style(image, "border-left-style"), QStringLiteral("solid"));
    QCOMPARE(ElementPage::style(image, "border-top-width"), QStringLiteral("2px"));
    ElementPage::set(image, "border", "none");
    QCOMPARE(ElementPage::style(image, "border-left-style"), QString());
    // The border is set to 2 again first, so that the 0 has a declaration to remove. Otherwise the
    // empty style would prove nothing, as none had already cleared it.
    ElementPage::set(image, "border", "2");
    ElementPage::set(image, "border", "0");
    QCOMPARE(ElementPage::style(image, "border-top-style"), QString());

    ElementPage::set(image, "title", "A title");
    QCOMPARE(image->altText().string(), QStringLiteral("A title"));
    // An alt that is present but empty counts as given, so it wins over the title, which is used
    // when there is no alt.
    ElementPage::set(image, "alt", "");
    QCOMPARE(image->altText().string(), QString(""));

    ElementPage::set(image, "name", "logo");
    QVERIFY(page.document->namedElements().get(DOMString("logo")));
    ElementPage::set(image, "name", "brand");
    QVERIFY(!page.document->namedElements().get(DOMString("logo")));
    ElementPage::set(image, "id", "pic");
    QVERIFY(page.document->namedElements().get(DOMString("pic")));
    int code = 0;
    // Taking the image out of the tree must remove both of its entries, the one for its name and
    // the one for its id.
    page.root->removeChild(image, code);
    QVERIFY(!page.document->namedElements().get(DOMString("brand")));
    QVERIFY(!page.document->namedElements().get(DOMString("pic")));
}

// With no renderer the sizes come from the attributes: 0 when there is none, and 120 from "120px"
// with the unit ignored. The height setter writes the attribute, so reading height gives back the
// same number.
void LinksAndImagesTest::imageSizesWithoutRenderer()
{
    ElementPage page;
    auto* image = static_cast<HTMLImageElementImpl*>(page.add("img"));
    QCOMPARE(image->width(), 0);
    ElementPage::set(image, "width", "120px");
    QCOMPARE(image->width(), 120);
    image->setHeight(33);
    QCOMPARE(ElementPage::get(image, "height"), QStringLiteral("33"));
    QCOMPARE(image->height(), 33);
    QVERIFY(!image->complete());
    QVERIFY(image->currentImage().isNull());
}

void LinksAndImagesTest::imageRequestsAndOrigin()
{
    ElementPage page;
    // No transfer starts: only the requests and their bookkeeping are looked at.
    page.document->docLoader()->setAutoloadImages(false);
    auto* image = static_cast<HTMLImageElementImpl*>(page.add("img"));
    // An image that has made no request owes no load event, so it starts out as sent. Setting src
    // clears the flag.
    QVERIFY(image->loadEventSent());
    ElementPage::set(image, "src", "pics/a.png");
    orvel::CachedImage* first = image->cachedImage();
    QVERIFY(first);
    QVERIFY(!image->loadEventSent());
    QVERIFY(!image->isCrossOrigin());
    // Once the blanks are trimmed this is the same address, so the image must keep the very same
    // cache entry. The empty src below must not drop that entry either.
    ElementPage::set(image, "src", "  pics/a.png ");
    QCOMPARE(image->cachedImage(), first);
    ElementPage::set(image, "src", "");
    QCOMPARE(image->cachedImage(), first);

    auto* foreign = static_cast<HTMLImageElementImpl*>(page.add("img"));
    ElementPage::set(foreign, "src", "http://elsewhere.test/b.png");
    QVERIFY(foreign->cachedImage());
    QVERIFY(foreign->isCrossOrigin());
}

void LinksAndImagesTest::loadEventFromTheQueueOnce()
{
    ElementPage page;
    auto* image = static_cast<HTMLImageElementImpl*>(page.add("img"));
    page.document->docLoader()->setAutoloadImages(false);
    ElementPage::set(image, "src", "pics/c.png");
    auto* listener = new CountingListener;
    listener->ref();
    image->addEventListener(LOAD_EVENT, listener, false);
    image->addEventListener(ERROR_EVENT, listener, false);

    // The cache's notice only queues the event; it goes out from the timer, once.
    image->notifyFinished(image->cachedImage());
    // The second notice arrives while the first is still queued and must not add another event.
    // Nothing may reach the listener inside these calls, which is why the list is still empty on
    // the next line.
    image->notifyFinished(image->cachedImage());
    QVERIFY(listener->seen.isEmpty());
    QTRY_COMPARE(listener->seen, QStringList {QStringLiteral("load")});
    // Gives a wrongly queued second event time to arrive before the count is read again.
    QTest::qWait(5);
    QCOMPARE(listener->seen.size(), 1);

    // A destroyed image leaves nothing behind in the queue.
    HTMLElementImpl* gone = page.make("img");
    ElementPage::set(gone, "src", "pics/d.png");
    auto* goneImage = static_cast<HTMLImageElementImpl*>(gone);
    goneImage->notifyFinished(goneImage->cachedImage());
    // Taken off the page's list before the deref, so the list keeps no pointer to the destroyed
    // image. The wait then lets the timer run, which would touch the freed element if its entry
    // were still queued.
    page.made.removeOne(gone);
    gone->deref();
    QTest::qWait(5);

    // Nor does one that moved to another document after it was queued.
    ElementPage other;
    HTMLElementImpl* moved = page.make("img");
    ElementPage::set(moved, "src", "pics/e.png");
    auto* movedImage = static_cast<HTMLImageElementImpl*>(moved);
    movedImage->notifyFinished(movedImage->cachedImage());
    // The notice came while the image belonged to the first document, but at its destruction it
    // names the second. The first document's queue is therefore flushed by hand afterwards, to
    // show that no entry for the image is left there.
    moved->setDocument(other.document);
    page.made.removeOne(moved);
    moved->deref();
    page.document->flushImageLoadEvents();
    QTest::qWait(5);

    image->removeEventListener(LOAD_EVENT, listener, false);
    image->removeEventListener(ERROR_EVENT, listener, false);
    listener->deref();
}

void LinksAndImagesTest::imageStaysInItsFormForLife()
{
    ElementPage page;
    auto* form = static_cast<HTMLFormElementImpl*>(page.add("form"));
    // Passing the form to the constructor is enough to register the image, before it is in any
    // tree. Adding it to the tree and removing it again neither repeats nor ends the registration;
    // destroying the image does.
    auto* image = new HTMLImageElementImpl(page.document, form);
    image->ref();
    QCOMPARE(form->images(), QVector<HTMLImageElementImpl*> {image});
    int code = 0;
    page.root->appendChild(image, code);
    page.root->removeChild(image, code);
    QCOMPARE(form->images().size(), 1);
    image->deref();
    QVERIFY(form->images().isEmpty());

    // An image outliving its form is left with no form.
    auto* late = new HTMLImageElementImpl(page.document, form);
    late->ref();
    page.root->removeChild(form, code);
    // The form is out of the tree and off the page's list by now, so the deref can destroy it
    // while late is still alive. Its form pointer must then be null, not dangling.
    page.made.removeOne(form);
    form->deref();
    QVERIFY(!late->form());
    late->deref();

    // An image inside its own form goes with the tree: neither keeps the other alive.
    auto* owner = static_cast<HTMLFormElementImpl*>(page.add("form"));
    // No reference is taken here, so the form's tree owns the image and both go when the page
    // does. If each held a reference to the other, neither would be freed.
    auto* inner = new HTMLImageElementImpl(page.document, owner);
    owner->appendChild(inner, code);
    QCOMPARE(inner->form(), owner);
}

QTEST_MAIN(LinksAndImagesTest)
#include "tst_links_and_images.moc"
