/*
 * Checks the canvas element inside a real document: how its size attributes, its single 2D
 * context, PNG export and the origin flag depend on each other. A test builds a Page from markup,
 * then changes attributes as a script would; a size change reaches the context if one exists and
 * resets its bitmap and state. Asking for the context creates it on first use at the element's
 * current size, so whether it exists before an attribute changes matters. Reads go through the
 * context's bitmap, and the last test shows what remains when the element is gone.
 */
#include "canvas_fixture.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "html/canvas_image_data_impl.h"
#include "html/canvas_style_base_impl.h"
#include "html/html_canvas_element_impl.h"
#include "imageload/decoded_image.h"

#include <QtTest>

using namespace DOM;

namespace {

// Compared exactly in this file: the fills are opaque and cover whole pixels, so no blending or
// rounding is involved.
const QRgb red = 0xFFFF0000;

// One canvas element in a page of its own, as its markup gives it.
struct Page {
    // The attributes are pasted directly behind the tag name, so the text has to bring its own
    // leading blank, as in ' width="40"'.
    explicit Page(const QString& attributes = QString())
        : page(QStringLiteral("<canvas%1></canvas>").arg(attributes))
        , canvas(page.firstCanvas())
    {
    }
    // A null value removes the attribute.
    void set(const char* name, const QString& value) { CanvasPage::setAttribute(canvas, name, value); }
    // Creates the context if there is none yet and leaves red as its fill style. A failing
    // QCOMPARE in here records the failure but returns only from this helper; the calling test
    // carries on.
    void fillRed(float x, float y, float w, float h)
    {
        CanvasContext2DImpl* context = canvas->getContext2D();
        context->setFillStyle(CanvasColorImpl::fromString(DOMString("red")));
        int code = 0;
        context->fillRect(x, y, w, h, code);
        QCOMPARE(code, 0);
    }
    // Also creates the context on first use. It converts the whole bitmap for each call, and x and
    // y have to lie inside it.
    QRgb pixel(int x, int y)
    {
        return canvas->getContext2D()->bitmapImage().convertToFormat(QImage::Format_ARGB32).pixel(x, y);
    }
    // A complete picture from another host than the page's.
    HTMLImageElementImpl* foreignImage()
    {
        return page.appendFetchedImage(QStringLiteral("http://elsewhere.example/b.png"), solidImage(2, 2, Qt::blue));
    }

    // Has to stay declared before canvas: members are initialised in this order, and firstCanvas()
    // needs the finished page.
    CanvasPage page;
    // Borrowed from the document without a reference, so it is valid only while the element lives.
    // A test that removes the element sets this to null.
    HTMLCanvasElementImpl* canvas;
};

} // namespace

class TestCanvasElement : public QObject {
    Q_OBJECT

private slots:
    void sizeAttributes_data();
    void sizeAttributes();
    void removedSizeFallsBack();
    void sizeChangeResetsContext();
    void refusedSizeKeepsBitmap_data();
    void refusedSizeKeepsBitmap();
    void contextIds();
    void factoryAndClone();
    void drawingMarksForRestyle();
    void dataUrlRoundTrip();
    void dataUrlRefusedWhenTainted_data();
    void dataUrlRefusedWhenTainted();
    void contextOutlivesElement();
};

void TestCanvasElement::sizeAttributes_data()
{
    QTest::addColumn<QString>("width"); // null: no attribute
    QTest::addColumn<QString>("height");
    QTest::addColumn<int>("expectedWidth");
    QTest::addColumn<int>("expectedHeight");
    QTest::newRow("no attributes") << QString() << QString() << 300 << 150;
    QTest::newRow("both given") << "40"
                                << "20" << 40 << 20;
    QTest::newRow("zero") << "0"
                          << "0" << 300 << 150;
    QTest::newRow("negative") << "-5"
                              << "-1" << 300 << 150;
    QTest::newRow("not a number") << "wide"
                                  << "tall" << 300 << 150;
    // Empty but not null: the attribute is present without a value, unlike the QString() rows,
    // which leave it out altogether.
    QTest::newRow("empty") << ""
                           << "" << 300 << 150;
    // Each side falls back by itself, so a valid width survives a missing height.
    QTest::newRow("only width") << "64" << QString() << 64 << 150;
    QTest::newRow("only height") << QString() << "32" << 300 << 32;
}

void TestCanvasElement::sizeAttributes()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(int, expectedWidth);
    QFETCH(int, expectedHeight);
    // As the markup gives them, and once more as a script sets them on a canvas that has none.
    QString attributes;
    // Tests for null and not for emptiness, as the row with empty text must still write the
    // attribute.
    if (!width.isNull())
        attributes += QStringLiteral(" width=\"%1\"").arg(width);
    if (!height.isNull())
        attributes += QStringLiteral(" height=\"%1\"").arg(height);
    Page parsed(attributes);
    QCOMPARE(parsed.canvas->canvasWidth(), expectedWidth);
    QCOMPARE(parsed.canvas->canvasHeight(), expectedHeight);
    Page page;
    if (!width.isNull())
        page.set("width", width);
    // Each attribute takes effect at once. For the row 40 by 20 the canvas is 40 by 150 until this
    // second call.
    if (!height.isNull())
        page.set("height", height);
    QCOMPARE(page.canvas->canvasWidth(), expectedWidth);
    QCOMPARE(page.canvas->canvasHeight(), expectedHeight);
    // The context made afterwards takes the element's size.
    QCOMPARE(page.canvas->getContext2D()->bitmapSize(), QSize(expectedWidth, expectedHeight));
}

void TestCanvasElement::removedSizeFallsBack()
{
    Page page;
    page.set("width", QStringLiteral("20"));
    page.set("height", QStringLiteral("10"));
    // Made before the height is removed, so the checks cover the resize of a living context and
    // not just the size of a new one.
    CanvasContext2DImpl* context = page.canvas->getContext2D();
    QCOMPARE(context->bitmapSize(), QSize(20, 10));
    page.set("height", QString());
    QCOMPARE(page.canvas->canvasHeight(), 150);
    QCOMPARE(page.canvas->canvasWidth(), 20);
    QCOMPARE(context->bitmapSize(), QSize(20, 150));
}

void TestCanvasElement::sizeChangeResetsContext()
{
    Page page;
    page.set("width", QStringLiteral("10"));
    page.set("height", QStringLiteral("10"));
    page.fillRed(0, 0, 10, 10);
    CanvasContext2DImpl* context = page.canvas->getContext2D();
    // Together with the alpha this leaves depth 2 and a changed value, so the reset has both to
    // undo.
    context->save();
    context->setGlobalAlpha(0.5f);
    QCOMPARE(page.pixel(5, 5), red);

    // The same value again still clears the drawing and the state.
    page.set("width", QStringLiteral("10"));
    // The reset happens in place. A reference that a script already holds stays the element's
    // context.
    QCOMPARE(page.canvas->getContext2D(), context);
    QCOMPARE(page.pixel(5, 5), QRgb(0));
    QCOMPARE(context->stateDepth(), 1);
    QCOMPARE(context->globalAlpha(), 1.0f);
}

void TestCanvasElement::refusedSizeKeepsBitmap_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("withContext");
    QTest::newRow("too wide, drawn on") << "width"
                                        << "100000" << true;
    // The largest signed 32-bit value is a valid number, so this row tests the size limit and not
    // the parsing.
    QTest::newRow("too tall, drawn on") << "height"
                                        << "2147483647" << true;
    // 16384 * 8000 = 131072000 pixels, refused for the area alone.
    QTest::newRow("too many pixels, drawn on") << "width"
                                               << "16384" << true;
    // Without a context there is no bitmap that could refuse the size, so the element has to apply
    // the limits itself.
    QTest::newRow("too wide, no context yet") << "width"
                                              << "100000" << false;
}

void TestCanvasElement::refusedSizeKeepsBitmap()
{
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    QFETCH(bool, withContext);
    Page page;
    page.set("width", QStringLiteral("16"));
    // With a height of 8000, 16384 columns pass the per-side limit but not the pixel count.
    page.set("height", QStringLiteral("8000"));
    if (withContext)
        page.fillRed(0, 0, 4, 4);
    page.set(attribute.toLatin1().constData(), value);
    QCOMPARE(page.canvas->canvasWidth(), 16);
    QCOMPARE(page.canvas->canvasHeight(), 8000);
    // In the row without a context this call creates it, from the size the element kept and not
    // from the refused attribute.
    CanvasContext2DImpl* context = page.canvas->getContext2D();
    QCOMPARE(context->bitmapSize(), QSize(16, 8000));
    if (withContext)
        QCOMPARE(page.pixel(1, 1), red);
    // A later allowed size applies as usual.
    page.set("height", QStringLiteral("8"));
    // In the row with 16384, that width would now fit, as 16384 * 8 is just 131072 pixels, yet it
    // stays 16. A refused value is not tried again when the other attribute changes.
    QCOMPARE(context->bitmapSize(), QSize(16, 8));
}

void TestCanvasElement::contextIds()
{
    Page page;
    CanvasContext2DImpl* context = page.canvas->getContext(DOMString("2d"));
    QVERIFY(context);
    QCOMPARE(page.canvas->getContext(DOMString("2d")), context);
    QCOMPARE(page.canvas->getContext2D(), context);
    QCOMPARE(page.canvas->canvasContext2D(), context);
    // The context knows its element through the interface type, so the element's pointer is
    // converted before the two are compared.
    QCOMPARE(context->canvas(), static_cast<CanvasElementInterface*>(page.canvas));
    // The same object and not a copy: whoever paints the element sees what the context draws.
    QCOMPARE(page.canvas->canvasImage(), context->bitmap());
    // The id is matched exactly, including its case. Unknown ids give null even though the element
    // already has a context.
    for (const char* id : {"3d", "2D", "webgl", ""})
        QVERIFY2(!page.canvas->getContext(DOMString(id)), id);
    QVERIFY(!page.canvas->getContext(DOMString()));
}

void TestCanvasElement::factoryAndClone()
{
    Page page;
    // The parser's lookup: by tag id, case-insensitively.
    Held<ElementImpl> made(page.page.document()->createHTMLElement(DOMString("CANVAS"), true));
    // The cast proves that the factory chose the canvas class. The pointer is borrowed from made,
    // which holds the reference.
    auto* canvas = dynamic_cast<HTMLCanvasElementImpl*>(made.get());
    QVERIFY(canvas);
    QCOMPARE(canvas->id(), quint32(ID_CANVAS));
    QCOMPARE(canvas->localName().string(), QStringLiteral("canvas"));
    int code = 0;
    canvas->setAttribute(DOMString("width"), DOMString("12"), code);
    canvas->setAttribute(DOMString("height"), DOMString("7"), code);
    QCOMPARE(canvas->canvasWidth(), 12);

    NodeImpl* copy = canvas->cloneNode(false);
    auto* clone = dynamic_cast<HTMLCanvasElementImpl*>(copy);
    // The sizes are copied out so that the clone can be released before any comparison: a failing
    // QCOMPARE returns at once and would skip the deref(). A clone of the wrong class shows as -1.
    const int width = clone ? clone->canvasWidth() : -1;
    const int height = clone ? clone->canvasHeight() : -1;
    if (copy)
        copy->deref();
    QCOMPARE(width, 12);
    QCOMPARE(height, 7);
}

void TestCanvasElement::drawingMarksForRestyle()
{
    Page page;
    page.canvas->attach();
    page.canvas->setChanged(false);
    page.fillRed(0, 0, 5, 5);
    QVERIFY(page.canvas->changed());
    // Cleared again, so that the next check answers for the size change alone and not for the
    // earlier drawing.
    page.canvas->setChanged(false);
    page.set("width", QStringLiteral("30"));
    QVERIFY(page.canvas->changed());
    page.canvas->detach();
}

void TestCanvasElement::dataUrlRoundTrip()
{
    Page page;
    page.set("width", QStringLiteral("6"));
    page.set("height", QStringLiteral("4"));
    page.fillRed(0, 0, 3, 4);
    // Starts at -1, so the 0 checked afterwards must have been written by toDataURL itself.
    int code = -1;
    const QString url = page.canvas->toDataURL(code).string();
    QCOMPARE(code, 0);
    const QString prefix = QStringLiteral("data:image/png;base64,");
    QVERIFY(url.startsWith(prefix));
    const QByteArray png = QByteArray::fromBase64(url.mid(prefix.size()).toLatin1());
    QImage decoded;
    QVERIFY(decoded.loadFromData(png, "PNG"));
    decoded = decoded.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(decoded.size(), QSize(6, 4));
    QCOMPARE(decoded.pixel(1, 2), red);
    // Columns 3 to 5 were never painted. Reading 0 there shows that transparency survives the PNG
    // encoding.
    QCOMPARE(decoded.pixel(4, 2), QRgb(0));
}

void TestCanvasElement::dataUrlRefusedWhenTainted_data()
{
    QTest::addColumn<bool>("throughPattern");
    QTest::newRow("image drawn") << false;
    QTest::newRow("pattern as fill style") << true;
}

void TestCanvasElement::dataUrlRefusedWhenTainted()
{
    QFETCH(bool, throughPattern);
    Page page;
    CanvasContext2DImpl* context = page.canvas->getContext2D();
    HTMLImageElementImpl* image = page.foreignImage();
    int code = 0;
    if (throughPattern) {
        Held<CanvasPatternImpl> pattern(context->createPattern(image, DOMString("repeat"), code));
        QCOMPARE(code, 0);
        QVERIFY(pattern);
        // Setting the pattern as style is enough: the flag is checked below before anything has
        // been painted with it.
        context->setFillStyle(pattern.get());
    } else {
        context->drawImage(image, 0, 0, code);
        QCOMPARE(code, 0);
    }
    QVERIFY(page.canvas->isOriginUnclean());

    QCOMPARE(page.canvas->toDataURL(code).string(), QString());
    QCOMPARE(code, 15);
    // Neither clearing the drawing nor a new size makes the canvas clean again.
    page.set("width", QStringLiteral("20"));
    // Put back to 0, so that the second 15 must come from the second call.
    code = 0;
    QCOMPARE(page.canvas->toDataURL(code).string(), QString());
    QCOMPARE(code, 15);
}

void TestCanvasElement::contextOutlivesElement()
{
    Page page;
    page.set("width", QStringLiteral("8"));
    page.set("height", QStringLiteral("8"));
    // This reference keeps the context alive after the element has gone.
    Held<CanvasContext2DImpl> context(page.canvas->getContext2D());
    // Checked while the element still exists, so that the later change of the flag can be put down
    // to its loss.
    QVERIFY(!context->isOriginUnclean());
    // The page's script takes the canvas out of the document and lets go of it.
    int code = 0;
    page.page.body()->removeChild(page.canvas, code);
    QCOMPARE(code, 0);
    // The removal may have destroyed the element, so the pointer must not be used again. The
    // helpers of Page that go through it are off limits from here on.
    page.canvas = nullptr;

    // The context no longer reaches the element, and counts as unclean since nothing can record
    // what it draws from now on.
    QVERIFY(!context->canvas());
    QVERIFY(context->isOriginUnclean());
    context->setFillStyle(CanvasColorImpl::fromString(DOMString("red")));
    context->fillRect(0, 0, 4, 4, code);
    QCOMPARE(code, 0);
    context->drawImage(page.foreignImage(), 0, 0, code);
    QCOMPARE(code, 0);
    // Read from the context directly, as Page::pixel() would go through the element. The point (6,
    // 6) lies outside both the 4 by 4 fill and the 2 by 2 picture.
    QCOMPARE(context->bitmapImage().convertToFormat(QImage::Format_ARGB32).pixel(6, 6), QRgb(0));
    // Reading pixels back is refused with an error and a null result, while drawing went on
    // working above.
    Held<CanvasImageDataImpl> data(context->getImageData(0, 0, 2, 2, code));
    QCOMPARE(code, 15);
    QVERIFY(!data);
    // A reset needs no element either; the context takes the new size by itself.
    context->reset(4, 4);
    context->flush();
    QCOMPARE(context->bitmapSize(), QSize(4, 4));
}

QTEST_MAIN(TestCanvasElement)

#include "tst_canvas_element.moc"
