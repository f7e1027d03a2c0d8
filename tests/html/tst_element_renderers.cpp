#include "element_page.h"

#include "core/local_name_ids.h"
#include "html/html_media_element.h"
#include "html/html_part_container_element_impl.h"
#include "html/media_player.h"
#include "rendering/render_widget.h"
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
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("renderName");

    const int block = orvel::RenderStyle::Block;
    const int none = orvel::RenderStyle::DisplayNone;
    QTest::newRow("br") << QByteArray("br") << QStringList() << block << "RenderBR";
    QTest::newRow("wbr") << QByteArray("wbr") << QStringList() << block << "RenderInline";
    QTest::newRow("img") << QByteArray("img") << QStringList() << block << "RenderImage";
    // The element's style comes from the document's selector, which reads the style attribute.
    QTest::newRow("img with display none")
        << QByteArray("img") << QStringList {"style=display: none"} << block << QString();
    QTest::newRow("frame") << QByteArray("frame") << QStringList() << block << "RenderFrame";
    QTest::newRow("iframe") << QByteArray("iframe") << QStringList() << block << "RenderPartObject";
    QTest::newRow("frameset under display none") << QByteArray("frameset") << QStringList() << none << "RenderFrameSet";
    QTest::newRow("plug-in object") << QByteArray("object")
                                    << QStringList {"data=a.swf", "type=application/x-shockwave-flash"} << block
                                    << "RenderPartObject";
    QTest::newRow("image object") << QByteArray("object") << QStringList {"data=a.png", "type=image/png"} << block
                                  << "RenderImage";
    QTest::newRow("video") << QByteArray("video") << QStringList() << block << "RenderMedia";
}

void ElementRenderersTest::ownRenderObject()
{
    QFETCH(QByteArray, tag);
    QFETCH(QStringList, attributes);
    QFETCH(int, display);
    QFETCH(QString, renderName);

    orvel::MediaPlayer::setCreator([]() -> orvel::MediaPlayer* { return nullptr; });
    ElementPage page;
    PageRenderer* rootRenderer = PageRenderer::make(page.root, "root");
    auto* style = new orvel::RenderStyle;
    style->setDisplay(display);
    rootRenderer->setStyle(style);
    page.root->setRenderer(rootRenderer);

    HTMLElementImpl* element = page.make(tag.constData());
    for (const QString& item : attributes)
        ElementPage::set(
            element, item.section(QLatin1Char('='), 0, 0).toLatin1().constData(), item.section(QLatin1Char('='), 1));
    int code = 0;
    page.root->appendChild(element, code);
    element->attach();
    QCOMPARE(element->renderer() ? QString::fromLatin1(element->renderer()->debugClassName()) : QString(), renderName);
    // The element's own render object is the only one: the style's is never made beside or over it.
    QCOMPARE(rootRenderer->firstChild(), element->renderer());
    QVERIFY(!rootRenderer->firstChild() || !rootRenderer->firstChild()->nextSibling());
    element->detach();
    QVERIFY(!rootRenderer->firstChild());
    rootRenderer->detach();
    QVERIFY(!page.root->renderer());
    orvel::MediaPlayer::setCreator(nullptr);
    QTest::qWait(0);
}

void ElementRenderersTest::hostedWidgetGoesToTheRenderObject()
{
    ElementPage page;
    PageRenderer* rootRenderer = PageRenderer::make(page.root, "root");
    rootRenderer->setStyle(new orvel::RenderStyle);
    page.root->setRenderer(rootRenderer);

    auto* iframe = static_cast<HTMLPartContainerElementImpl*>(page.add("iframe"));
    auto* widget = new QWidget;
    iframe->setChildWidget(widget);
    QVERIFY(widget->isHidden());
    iframe->attach();
    orvel::RenderObject* renderer = iframe->renderer();
    QVERIFY(renderer && renderer->isWidgetObject());
    QCOMPARE(static_cast<orvel::RenderWidget*>(renderer)->widget(), widget);

    // Focus goes on to the hosted widget.
    QVERIFY(iframe->isFocusable(2));
    iframe->setFocus(true);
    QVERIFY(iframe->focused());
    iframe->setFocus(false);
    QVERIFY(!iframe->focused());

    // A frame that is not in the document stays unfocusable without render object.
    HTMLElementImpl* loose = page.make("frame");
    QVERIFY(!loose->isFocusable(2));

    iframe->detach();
    rootRenderer->detach();
}

QTEST_MAIN(ElementRenderersTest)
#include "tst_element_renderers.moc"
