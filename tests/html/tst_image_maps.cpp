/*
 * Exercises client-side image maps: hit testing of areas, lookup of maps by name, and the
 * rectangle of an area on the page. Tests build small trees through ElementPage, set attributes as
 * markup would, then ask either the map, which walks its areas, or one area directly. Name lookup
 * goes through the ElementDocumentServices instance, which is shared between tests and keyed by
 * document, so maps must take their entries with them when they move or are destroyed.
 */
#include "element_page.h"

#include "core/local_name_ids.h"
#include "html/element_document_services.h"
#include "html/html_image_element_impl.h"
#include "html/html_map_element_impl.h"

#include <QtTest>

using namespace DOM;

// Only areaHitTest is table-driven; the other slots build their own pages.
class ImageMapsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void areaHitTest_data();
    void areaHitTest();
    void regionFollowsCoordsAndShape();
    void firstAreaInDocumentOrderWins();
    void mapTableKeys();
    void destroyingAMapRemovesOnlyItsEntries();
    void movedMapLeavesItsOldDocument();
    void xhtmlIdKey();
    void pageRectangle();
};

void ImageMapsTest::areaHitTest_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("coords");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("hit");

    // The image is 100 x 100.
    QTest::newRow("default without coords covers nothing") << "default" << QString() << QPoint(5, 5) << false;
    // The coordinates themselves do not matter for "default", but at least one has to be present:
    // the single number 1 makes the area cover the whole image.
    QTest::newRow("default with coords covers the image") << "default"
                                                          << "1" << QPoint(99, 99) << true;
    QTest::newRow("rect inside") << "rect"
                                 << "10,10,50,50" << QPoint(20, 20) << true;
    QTest::newRow("rect outside") << "rect"
                                  << "10,10,50,50" << QPoint(60, 20) << false;
    // The corners are put in order first, so 50,50,10,10 covers the same square as 10,10,50,50.
    // The capitals check that shape names ignore case.
    QTest::newRow("rect corners given backwards") << "RECT"
                                                  << "50,50,10,10" << QPoint(20, 20) << true;
    // Too few numbers for the named shape leave the area empty; it is not reinterpreted as a
    // circle, which three numbers mean when no shape is given.
    QTest::newRow("rect with three numbers") << "rect"
                                             << "10,10,50" << QPoint(20, 20) << false;
    // The point lies 20 above the centre, within the radius of 25. In the next row it is about 57
    // away.
    QTest::newRow("circle inside") << "circle"
                                   << "50,50,25" << QPoint(50, 30) << true;
    QTest::newRow("circle outside") << "circle"
                                    << "50,50,25" << QPoint(10, 10) << false;
    // The slanted side runs along x + y = 100: the point 10,10 sums to 20 and is inside, while
    // 90,90 sums to 180 and is not.
    QTest::newRow("triangle inside") << "poly"
                                     << "0,0,100,0,0,100" << QPoint(10, 10) << true;
    QTest::newRow("triangle outside") << "polygon"
                                      << "0,0,100,0,0,100" << QPoint(90, 90) << false;
    // An odd count leaves a point without its y, and the area stays empty.
    QTest::newRow("polygon of five numbers") << "poly"
                                             << "0,0,100,0,0" << QPoint(10, 2) << false;
    // Without a shape the count of numbers decides: three make a circle, four a rectangle, six a
    // polygon. Five fit none of these and cover nothing.
    QTest::newRow("no shape, five numbers") << QString() << "0,0,100,0,0" << QPoint(10, 2) << false;
    QTest::newRow("no shape, six numbers") << QString() << "0,0,100,0,0,100" << QPoint(10, 10) << true;
    QTest::newRow("no shape, four numbers") << QString() << "10,10,50,50" << QPoint(20, 20) << true;
    QTest::newRow("no shape, three numbers") << QString() << "50,50,25" << QPoint(50, 30) << true;
    // An unrecognised word does not disable the area: its four numbers still act as a rectangle.
    QTest::newRow("unknown shape keeps unknown") << "star"
                                                 << "10,10,50,50" << QPoint(20, 20) << true;
    // Anything that is not part of a number separates, and a run of separators counts once, so
    // this reads as 10,10,50,50.
    QTest::newRow("semicolons, blanks and units") << "rect"
                                                  << "10px; 10  50px;50" << QPoint(20, 20) << true;
    // A percent sign separates like any other character: 50% is 50 pixels.
    QTest::newRow("percent signs are separators") << "rect"
                                                  << "0,0,50%,50%" << QPoint(40, 40) << true;
    QTest::newRow("percent signs are no percentages") << "rect"
                                                      << "0,0,50%,50%" << QPoint(60, 40) << false;
    // The fraction is cut, giving a right edge of 20. That edge is not covered, so x = 20 misses;
    // rounding up to 21 would have made it a hit.
    QTest::newRow("fractions are dropped") << "rect"
                                           << "0,0,20.9,20.9" << QPoint(20, 10) << false;
}

void ImageMapsTest::areaHitTest()
{
    QFETCH(QString, shape);
    QFETCH(QString, coords);
    QFETCH(QPoint, point);
    QFETCH(bool, hit);

    ElementPage page;
    HTMLElementImpl* map = page.add("map");
    auto* area = static_cast<HTMLAreaElementImpl*>(page.add("area", map));
    // A null column leaves the attribute off altogether, which is not the same as setting it to an
    // empty string.
    if (!shape.isNull())
        ElementPage::set(area, "shape", shape);
    if (!coords.isNull())
        ElementPage::set(area, "coords", coords);
    orvel::HitTestRecord result;
    QCOMPARE(static_cast<HTMLMapElementImpl*>(map)->mapAreaAtPoint(point.x(), point.y(), 100, 100, result), hit);
    // On a miss the record must stay untouched, with a null innerNode. On a hit the area is both
    // the inner node and the link element.
    QCOMPARE(result.innerNode, hit ? static_cast<NodeImpl*>(area) : nullptr);
    QCOMPARE(result.urlElement, result.innerNode);
}

void ImageMapsTest::regionFollowsCoordsAndShape()
{
    ElementPage page;
    auto* area = static_cast<HTMLAreaElementImpl*>(page.add("area", page.add("map")));
    ElementPage::set(area, "shape", "rect");
    ElementPage::set(area, "coords", "0,0,10,10");
    orvel::HitTestRecord result;
    // The area is asked directly, without the walk by the map, so only its own region is under
    // test.
    QVERIFY(area->containsPoint(5, 5, 100, 100, result));
    QVERIFY(!area->containsPoint(50, 50, 100, 100, result));

    // The same image size as before: the cached region must still follow the new attributes.
    ElementPage::set(area, "coords", "40,40,60,60");
    QVERIFY(area->containsPoint(50, 50, 100, 100, result));
    QVERIFY(!area->containsPoint(5, 5, 100, 100, result));
    ElementPage::set(area, "shape", "circle");
    ElementPage::set(area, "coords", "50,50,5");
    // 41,41 lay inside the earlier rectangle but is about 13 from the new centre, beyond the
    // radius of 5; 50,52 is 2 away. The pair shows that the old region is gone.
    QVERIFY(!area->containsPoint(41, 41, 100, 100, result));
    QVERIFY(area->containsPoint(50, 52, 100, 100, result));
    ElementPage::remove(area, "coords");
    // With no coordinates left, the point that hit a moment ago must miss, so removal has to drop
    // the cached region as well.
    QVERIFY(!area->containsPoint(50, 50, 100, 100, result));
}

void ImageMapsTest::firstAreaInDocumentOrderWins()
{
    ElementPage page;
    auto* map = static_cast<HTMLMapElementImpl*>(page.add("map"));
    // The first area sits deeper in the tree than the second; the walk is in document order.
    HTMLElementImpl* wrapper = page.add("div", map);
    HTMLElementImpl* inner = page.add("area", page.add("span", wrapper));
    HTMLElementImpl* outer = page.add("area", map);
    for (HTMLElementImpl* area : {inner, outer}) {
        ElementPage::set(area, "shape", "rect");
        ElementPage::set(area, "coords", "0,0,50,50");
    }
    // Only the later area is widened. Both then cover 10,10, where order decides, while 70,70
    // belongs to this one alone.
    ElementPage::set(outer, "coords", "0,0,100,100");
    orvel::HitTestRecord result;
    QVERIFY(map->mapAreaAtPoint(10, 10, 100, 100, result));
    QCOMPARE(result.innerNode, static_cast<NodeImpl*>(inner));
    // Starts again with an empty record, since the old one still names the inner area and could
    // hide a missing update.
    result = orvel::HitTestRecord();
    QVERIFY(map->mapAreaAtPoint(70, 70, 100, 100, result));
    QCOMPARE(result.innerNode, static_cast<NodeImpl*>(outer));
}

void ImageMapsTest::mapTableKeys()
{
    ElementPage page;
    auto* services = orvel::ElementDocumentServices::instance();
    auto* map = static_cast<HTMLMapElementImpl*>(page.add("map"));
    // The leading "#" is dropped and the rest lower-cased to form the key.
    ElementPage::set(map, "name", "#NavBar");
    QCOMPARE(map->mapName().string(), QStringLiteral("navbar"));

    // An image's usemap with "#" is stored lower-cased, so it finds the map whatever the case.
    auto* image = static_cast<HTMLImageElementImpl*>(page.add("img"));
    ElementPage::set(image, "usemap", "#NAVBAR");
    QCOMPARE(image->useMap().string(), QStringLiteral("#navbar"));
    QVERIFY(image->flag(NodeImpl::LinkFlag));
    // findMap() takes the name with its "#", as an image stores it, or without, as the last check
    // in this test does.
    QCOMPARE(services->findMap(page.document, image->useMap()), map);
    // Without "#" the usemap is an address and finds no map by name.
    ElementPage::set(image, "usemap", "navbar");
    QCOMPARE(image->useMap().string(), QStringLiteral("http://example.org/dir/navbar"));
    QVERIFY(!services->findMap(page.document, image->useMap()));

    // A renamed map stays findable under its old name until it is destroyed.
    ElementPage::set(map, "name", "other");
    QCOMPARE(services->findMap(page.document, DOMString("#navbar")), map);
    QCOMPARE(services->findMap(page.document, DOMString("other")), map);
}

void ImageMapsTest::destroyingAMapRemovesOnlyItsEntries()
{
    ElementPage page;
    auto* services = orvel::ElementDocumentServices::instance();
    // Created directly, with the only reference held here, so that deref() below destroys it at a
    // known point.
    auto* first = new HTMLMapElementImpl(page.document);
    first->ref();
    ElementPage::set(first, "name", "shared");
    // The first map now owns two keys, "shared" and "firstonly".
    ElementPage::set(first, "name", "firstonly");
    HTMLElementImpl* second = page.make("map");
    ElementPage::set(second, "name", "shared");
    // The map named last takes over a key that both have used.
    QCOMPARE(services->findMap(page.document, DOMString("shared")), static_cast<HTMLMapElementImpl*>(second));

    // The other live map keeps its entry; no entry may be left pointing at the destroyed map.
    first->deref();
    // Cleanup has to go by the map an entry points to, not by its name: removing "shared" because
    // the first map once used it would lose the second map.
    QCOMPARE(services->findMap(page.document, DOMString("shared")), static_cast<HTMLMapElementImpl*>(second));
    QVERIFY(!services->findMap(page.document, DOMString("firstonly")));
}

void ImageMapsTest::movedMapLeavesItsOldDocument()
{
    auto* services = orvel::ElementDocumentServices::instance();
    ElementPage first;
    ElementPage second;
    // Both pages are declared earlier and so outlive the map, which is not in either tree.
    auto* map = new HTMLMapElementImpl(first.document);
    map->ref();
    ElementPage::set(map, "name", "m");
    QCOMPARE(services->findMap(first.document, DOMString("m")), map);

    map->setDocument(second.document);
    // Naming the map after the move must file it under the new document, and the key "m" must be
    // gone from the old one. The last check then shows that destruction clears the new document's
    // entry.
    ElementPage::set(map, "name", "n");
    QVERIFY(!services->findMap(first.document, DOMString("m")));
    QCOMPARE(services->findMap(second.document, DOMString("n")), map);
    map->deref();
    QVERIFY(!services->findMap(second.document, DOMString("n")));
}

void ImageMapsTest::xhtmlIdKey()
{
    ElementPage page;
    // The mode has to be set before the id, since it decides whether an id also serves as a map
    // name.
    page.document->setHTMLMode(2);
    auto* services = orvel::ElementDocumentServices::instance();
    HTMLElementImpl* map = page.add("map");
    ElementPage::set(map, "id", "Pic");
    // In XHTML the id names the map, and its completed address is a key too.
    QCOMPARE(services->findMap(page.document, DOMString("pic")), static_cast<HTMLMapElementImpl*>(map));
    // The plain key is lower-cased, but the completed address keeps the capital of "Pic".
    QCOMPARE(services->findMap(page.document, DOMString("http://example.org/dir/Pic")),
        static_cast<HTMLMapElementImpl*>(map));

    ElementPage html;
    // The same steps in HTML mode: the id must not make the map findable, because only a name does
    // so there.
    html.document->setHTMLMode(1);
    HTMLElementImpl* htmlMap = html.add("map");
    ElementPage::set(htmlMap, "id", "pic");
    QVERIFY(!services->findMap(html.document, DOMString("pic")));
}

void ImageMapsTest::pageRectangle()
{
    ElementPage page;
    HTMLElementImpl* map = page.add("map");
    auto* area = static_cast<HTMLAreaElementImpl*>(page.add("area", map));
    ElementPage::set(area, "shape", "rect");
    ElementPage::set(area, "coords", "10,20,30,60");
    // No renderer on the map yet, so there is no page position to offset by and the rectangle is
    // null.
    QVERIFY(area->getRect().isNull());

    PageRenderer* parentRenderer = PageRenderer::make(map, "map");
    parentRenderer->absX = 100;
    parentRenderer->absY = 200;
    map->setRenderer(parentRenderer);
    // The position comes from the map's renderer, not from one on the area: 100 + 10 = 110 and 200
    // + 20 = 220. The size is 30 - 10 = 20 by 60 - 20 = 40.
    QCOMPARE(area->getRect(), QRect(110, 220, 20, 40));
    // Detaching must also clear the map's pointer, so the element is not left holding a renderer
    // that is gone.
    parentRenderer->detach();
    QVERIFY(!map->renderer());
}

QTEST_MAIN(ImageMapsTest)
#include "tst_image_maps.moc"
