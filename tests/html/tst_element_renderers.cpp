#include "element_page.h"

#include "core/local_name_ids.h"
#include "html/html_media_element.h"
#include "html/html_part_container_element_impl.h"
#include "html/media_player.h"
#include "style/render_style.h"

#include <QtTest>

using namespace DOM;

class ElementRenderersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ownRenderObject_data();
    void ownRenderObject();
    void hostedWidgetGoesToTheRenderObject();
};

void ElementRenderersTest::ownRenderObject_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QStringList>("attributes");
    // Display value of the parent's style, not of the tested element; the element's own style
    // comes from its attributes.
    QTest::addColumn<int>("display");
    // An empty name means that the element must end up without a renderer.
    QTest::addColumn<QString>("renderName");
    QTest::addColumn<bool>("updated");

    const int block = orvel::RenderStyle::Block;
    const int none = orvel::RenderStyle::DisplayNone;
    QTest::newRow("br") << QByteArray("br") << QStringList() << block << "RenderBR" << false;
    QTest::newRow("wbr") << QByteArray("wbr") << QStringList() << block << "RenderInline" << false;
    QTest::newRow("img") << QByteArray("img") << QStringList() << block << "RenderImage" << true;
    // The element's style comes from the document's selector, which reads the style attribute.
    QTest::newRow("img with display none")
        << QByteArray("img") << QStringList {"style=display: none"} << block << QString() << false;
    QTest::newRow("frame") << QByteArray("frame") << QStringList() << block << "RenderFrame" << false;
    QTest::newRow("iframe") << QByteArray("iframe") << QStringList() << block << "RenderPartObject" << false;
    // The parent is not displayed here, yet the frameset must still get its renderer.
    QTest::newRow("frameset under display none")
        << QByteArray("frameset") << QStringList() << none << "RenderFrameSet" << false;
    // This row and the next share the tag; the data and type attributes decide between a hosted
    // part and an image.
    QTest::newRow("plug-in object") << QByteArray("object")
                                    << QStringList {"data=a.swf", "type=application/x-shockwave-flash"} << block
                                    << "RenderPartObject" << false;
    QTest::newRow("image object") << QByteArray("object") << QStringList {"data=a.png", "type=image/png"} << block
                                  << "RenderImage" << true;
    QTest::newRow("video") << QByteArray("video") << QStringList() << block << "RenderMedia" << true;
}

void ElementRenderersTest::ownRenderObject()
{
    QFETCH(QByteArray, tag);
    QFETCH(QStringList, attributes);
    QFETCH(int, display);
    QFETCH(QString, renderName);
    QFETCH(bool, updated);

    // With a creator that returns null, the video row runs without a real player. The creator is
    // global, so it is reset at the end of the test.
    orvel::MediaPlayer::setCreator([]() -> orvel::MediaPlayer* { return nullptr; });
    QStringList log;
    PageRendererFactory factory(&log);
    PageStyleRendererFactory styleFactory(&log);
    ElementPage page;
    // Lives on the stack and is destroyed before the page, so the page's root must drop its
    // pointer before the function returns.
    PageRenderer rootRenderer(QStringLiteral("root"), &log);
    auto* style = new orvel::RenderStyle;
    style->setDisplay(display);
    rootRenderer.setStyle(style);
    page.root->setRenderer(&rootRenderer);

    HTMLElementImpl* element = page.make(tag.constData());
    // Splits at the first equals sign and keeps the rest whole: "style=display: none" gives the
    // name "style" and the value "display: none".
    for (const QString& item : attributes)
        ElementPage::set(
            element, item.section(QLatin1Char('='), 0, 0).toLatin1().constData(), item.section(QLatin1Char('='), 1));
    int code = 0;
    page.root->appendChild(element, code);
    element->attach();
    // A missing renderer is turned into an empty string, so one comparison covers both kinds of
    // row.
    QCOMPARE(element->renderer() ? element->renderer()->renderName() : QString(), renderName);
    if (!renderName.isEmpty())
        QCOMPARE(rootRenderer.children.value(0), static_cast<PageRenderer*>(element->renderer()));
    QCOMPARE(log.contains(renderName + QStringLiteral(" updated")), updated);
    // The element's own render object is the only one: the style's is never made beside or over it.
    QVERIFY(!log.contains(QStringLiteral("RenderBlock made")));
    QCOMPARE(rootRenderer.children.size(), renderName.isEmpty() ? 0 : 1);
    element->detach();
    page.root->setRenderer(nullptr);
    orvel::MediaPlayer::setCreator(nullptr);
    // Runs pending events while the page and the log still exist.
    QTest::qWait(0);
}

void ElementRenderersTest::hostedWidgetGoesToTheRenderObject()
{
    QStringList log;
    PageRendererFactory factory(&log);
    ElementPage page;
    PageRenderer rootRenderer(QStringLiteral("root"), &log);
    rootRenderer.setStyle(new orvel::RenderStyle);
    page.root->setRenderer(&rootRenderer);

    auto* iframe = static_cast<HTMLPartContainerElementImpl*>(page.add("iframe"));
    auto* widget = new QWidget;
    // The widget is handed over before attach, so the renderer made there has to pick up a widget
    // that is already waiting.
    iframe->setChildWidget(widget);
    QVERIFY(widget->isHidden());
    iframe->attach();
    auto* renderer = static_cast<PageRenderer*>(iframe->renderer());
    QVERIFY(renderer);
    QCOMPARE(renderer->hosted, widget);

    // Focus goes on to the hosted widget.
    QVERIFY(iframe->isFocusable(2));
    iframe->setFocus(true);
    QVERIFY(iframe->focused());
    iframe->setFocus(false);
    QVERIFY(!iframe->focused());

    // A frame that is not in the document stays unfocusable without render object.
    HTMLElementImpl* loose = page.make("frame");
    QVERIFY(!loose->isFocusable(2));

    // The iframe gives up its renderer first, while the parent renderer is still in place.
    iframe->detach();
    page.root->setRenderer(nullptr);
}

QTEST_MAIN(ElementRenderersTest)
#include "tst_element_renderers.moc"
