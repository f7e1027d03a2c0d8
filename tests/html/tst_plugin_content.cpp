/*
 * Checks how object, embed and applet elements turn their attributes and param children into a
 * plugin request, an image or fallback content. buildObject() assembles an element and inserts it,
 * which makes it ask the page's part. The part records each request as "url|type" and keeps the
 * parameters of the last one, and its java and acceptObjects switches steer the outcome. Tests
 * compare that record with what the element says about itself. Later attribute changes take effect
 * in recalcStyle(), and childLoadFailed() reports a load that did not work.
 */
#include "element_page.h"

#include "core/document_impl.h"
#include "core/element_mapping_cache.h"
#include "core/local_name_ids.h"
#include "html/html_object_element_impl.h"
#include "platform/vessa/browser_extension.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "style/render_style.h"

#include <QSignalSpy>
#include <QtTest>

using namespace DOM;

namespace {

// name=value items; a value may hold any character but the first "=" ends the name.
void setAll(ElementImpl* element, const QStringList& attributes)
{
    for (const QString& item : attributes) {
        // Each item needs an equals sign. "data=data:image/png;base64,iVBORw0KGgo=" splits after
        // the first "data", and the equals sign at the end stays in the value.
        const int equals = item.indexOf(QLatin1Char('='));
        // The temporary Latin-1 copy lives until the end of the whole call, so the pointer into it
        // is good for that long.
        ElementPage::set(element, item.left(equals).toLatin1().constData(), item.mid(equals + 1));
    }
}

// Built outside the document and then inserted, as the parser hands over a finished element: insertion closes
// it, which requests the content.
HTMLObjectBaseElementImpl* buildObject(ElementPage& page, const QString& tag, const QStringList& attributes,
    const QStringList& params, const QStringList& embed, bool insert = true)
{
    // make() leaves the element without a parent, whereas add() inserts at once; the content must
    // not be requested before the children exist.
    auto* element = static_cast<HTMLObjectBaseElementImpl*>(page.make(tag.toLatin1().constData()));
    setAll(element, attributes);
    for (const QString& param : params) {
        const int equals = param.indexOf(QLatin1Char('='));
        HTMLElementImpl* p = page.add("param", element);
        ElementPage::set(p, "name", param.left(equals));
        ElementPage::set(p, "value", param.mid(equals + 1));
    }
    // The embed comes after all params, so it is the first child only when there are none.
    if (!embed.isEmpty())
        setAll(page.add("embed", element), embed);
    // With insert false the element stays open and the caller inserts it later, as
    // requestWaitsForTheEndTag() does.
    if (insert) {
        int code = 0;
        page.root->appendChild(element, code);
    }
    return element;
}

} // namespace

class PluginContentTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void contentChoice_data();
    void contentChoice();
    void parameterList();
    void requestWaitsForTheEndTag();
    void changesRequestOnceAtTheNextStyleUpdate();
    void javaOffForTheReportedType();
    void embedInsideObject();
    void namedAccess();
    void missingPluginQuestion_data();
    void missingPluginQuestion();
};

void PluginContentTest::contentChoice_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QStringList>("embed");
    QTest::addColumn<bool>("java");
    QTest::addColumn<QString>("load"); // "url|type", empty for no load
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("fallback");

    const QStringList none;
    const QString flashId = QStringLiteral("clsid:D27CDB6E-AE6D-11cf-96B8-444553540000");
    // No type is given, so it comes from the table of known class ids.
    QTest::newRow("class id gives the type") << "object" << QStringList {"classid=" + flashId, "data=m.swf"} << none
                                             << none << true << "m.swf|application/x-shockwave-flash" << false << false;
    // Differs from the id above only in "CF" for "cf". The table does not match it, so the address
    // is requested with an empty type.
    QTest::newRow("class id is matched with case")
        << "object" << QStringList {"classid=clsid:D27CDB6E-AE6D-11CF-96B8-444553540000", "data=m.swf"} << none << none
        << true << "m.swf|" << false << false;
    // The generic object type says nothing about the content and gives way to the type found by
    // class id.
    QTest::newRow("ole object type takes the table's")
        << "object" << QStringList {"type=application/x-oleobject", "classid=" + flashId, "data=m.swf"} << none << none
        << true << "m.swf|application/x-shockwave-flash" << false << false;
    // The type is cut at the semicolon and put in lower case.
    QTest::newRow("type parameters are dropped")
        << "object" << QStringList {"type=Application/X-Shockwave-Flash; version=9", "data=f.swf"} << none << none
        << true << "f.swf|application/x-shockwave-flash" << false << false;
    // What follows "java:" becomes the address, and the type is the applet type.
    QTest::newRow("java class id") << "object" << QStringList {"classid=java:Foo.class"} << none << none << true
                                   << "Foo.class|application/x-java-applet" << false << false;
    QTest::newRow("java class id, java off")
        << "object" << QStringList {"classid=java:Foo.class"} << none << none << false << QString() << false << true;
    // An image address is shown by the element itself, so no request reaches the part.
    QTest::newRow("png data address") << "object" << QStringList {"data=data:image/png;base64,iVBORw0KGgo="} << none
                                      << none << true << QString() << true << false;
    // A data address that names no type counts as text/plain, and that is no image, so it goes to
    // the part.
    QTest::newRow("text data address") << "object" << QStringList {"data=data:,text"} << none << none << true
                                       << "data:,text|text/plain" << false << false;
    QTest::newRow("image type") << "embed" << QStringList {"src=a.gif", "type=image/gif"} << none << none << true
                                << QString() << true << false;
    // The object has neither address nor type and takes both from its embed child; contentChoice()
    // also checks the width for this row.
    QTest::newRow("only an embed child") << "object" << none << none
                                         << QStringList {"src=clip.mov", "type=video/quicktime", "width=20",
                                                "height=30"}
                                         << true << "clip.mov|video/quicktime" << false << false;
    // Param names are compared without regard to case, so "MOVIE" supplies the missing address.
    QTest::newRow("movie parameter supplies the address")
        << "object" << QStringList {"type=application/x-shockwave-flash"} << QStringList {"MOVIE=a.swf"} << none << true
        << "a.swf|application/x-shockwave-flash" << false << false;
    QTest::newRow("data wins over the movie parameter")
        << "object" << QStringList {"type=application/x-shockwave-flash", "data=b.swf"} << QStringList {"movie=a.swf"}
        << none << true << "b.swf|application/x-shockwave-flash" << false << false;
    // The param wins over the type attribute, again whatever the case of its name.
    QTest::newRow("type parameter overrides the attribute")
        << "object" << QStringList {"type=video/quicktime", "data=x"} << QStringList {"Type=application/x-foo"} << none
        << true << "x|application/x-foo" << false << false;
    // The address is the code attribute, not the codebase, and a type param cannot change an
    // applet's type.
    QTest::newRow("applet code wins over codebase")
        << "applet" << QStringList {"codebase=http://example.org/classes/", "code=Main.class"}
        << QStringList {"type=text/x-other"} << none << true << "Main.class|application/x-java-applet" << false
        << false;
    QTest::newRow("applet, java off") << "applet" << QStringList {"code=Main.class"} << none << none << false
                                      << QString() << false << true;
    // Every Java type is refused while Java is off, not only the applet type.
    QTest::newRow("java virtual machine type, java off")
        << "embed" << QStringList {"src=a.jar", "type=application/x-java-vm"} << none << none << false << QString()
        << false << true;
    // The counterpart with Java on: the type is passed to the part as written and not changed to
    // the applet type.
    QTest::newRow("java bean type, java on")
        << "embed" << QStringList {"src=a.jar", "type=application/x-java-bean"} << none << none << true
        << "a.jar|application/x-java-bean" << false << false;
    QTest::newRow("neither address nor type") << "object" << none << none << none << true << QString() << false << true;
    // An address is enough for a request even when the type is unknown.
    QTest::newRow("embed with an address")
        << "embed" << QStringList {"src=song.mid"} << none << none << true << "song.mid|" << false << false;
}

void PluginContentTest::contentChoice()
{
    QFETCH(QString, tag);
    QFETCH(QStringList, attributes);
    QFETCH(QStringList, params);
    QFETCH(QStringList, embed);
    QFETCH(bool, java);
    QFETCH(QString, load);
    QFETCH(bool, image);
    QFETCH(bool, fallback);

    ElementPage page;
    // Must be set before buildObject(), because inserting the element requests its content at
    // once.
    page.part.java = java;
    HTMLObjectBaseElementImpl* element = buildObject(page, tag, attributes, params, embed);
    QVERIFY(element->closed());
    // Rows that expect no request hold a null string and are compared with an empty list. The
    // others expect exactly one entry, so a doubled request fails too.
    QCOMPARE(page.part.objectLoads, load.isNull() ? QStringList() : QStringList {load});
    QCOMPARE(element->imageLike(), image);
    QCOMPARE(element->showingFallback(), fallback);
    // The embed's size is copied to the object's own attribute and from there into the parameters,
    // as WIDTH in capitals.
    if (!embed.isEmpty()) {
        QCOMPARE(ElementPage::get(element, "width"), QStringLiteral("20"));
        QVERIFY(page.part.lastParameters.contains(QStringLiteral("WIDTH=\"20\"")));
    }
}

void PluginContentTest::parameterList()
{
    ElementPage page;
    // An embed passes all its attributes; the page's own engine-named entries are dropped.
    HTMLObjectBaseElementImpl* embed = buildObject(page, QStringLiteral("embed"),
        {"src=a.swf", "type=application/x-shockwave-flash", "quality=high", "__orvel__pluginpageurl=http://evil.test/",
            "flashvars=a\"b\\c"},
        {}, {});
    QVERIFY(embed);
    // Copied before the second half of the test, which builds another page with a part of its own.
    const QStringList parameters = page.part.lastParameters;
    QVERIFY(parameters.contains(QStringLiteral("quality=\"high\"")));
    QVERIFY(parameters.contains(QStringLiteral("src=\"a.swf\"")));
    // The value a"b\c arrives as a\"b\\c. Without the added backslashes the quote inside it would
    // end the parameter early.
    QVERIFY(parameters.contains(QStringLiteral("flashvars=\"a\\\"b\\\\c\"")));
    // The page wrote the name in lower case, so the search ignores case; the one entry left must
    // carry the page's real address.
    QCOMPARE(parameters.filter(QStringLiteral("__ORVEL__PLUGINPAGEURL"), Qt::CaseInsensitive),
        QStringList {QStringLiteral("__ORVEL__PLUGINPAGEURL=\"http://example.org/dir/page.html\"")});
    QVERIFY(parameters.contains(QStringLiteral("__ORVEL__PLUGINEMBED=\"YES\"")));
    QVERIFY(parameters.contains(QStringLiteral("__ORVEL__PLUGINBASEURL=\"http://example.org/dir/page.html\"")));
    // A class id entry belongs to objects. The object below has one, although it is empty there.
    QVERIFY(parameters.filter(QStringLiteral("__ORVEL__CLASSID")).isEmpty());

    // An object passes its params, not its attributes, and a page param cannot replace the base address.
    ElementPage other;
    HTMLObjectBaseElementImpl* object
        = buildObject(other, QStringLiteral("object"), {"data=a.swf", "type=application/x-shockwave-flash", "width=10"},
            {"quality=low", "__ORVEL__PLUGINBASEURL=http://evil.test/"}, {});
    QVERIFY(object);
    const QStringList objectParameters = other.part.lastParameters;
    QVERIFY(objectParameters.contains(QStringLiteral("quality=\"low\"")));
    // The address goes to the part with the request and must not turn up among the parameters as
    // well.
    QVERIFY(objectParameters.filter(QStringLiteral("data=")).isEmpty());
    QCOMPARE(objectParameters.filter(QStringLiteral("__ORVEL__PLUGINBASEURL"), Qt::CaseInsensitive),
        QStringList {QStringLiteral("__ORVEL__PLUGINBASEURL=\"http://example.org/dir/page.html\"")});
    QVERIFY(objectParameters.contains(QStringLiteral("__ORVEL__CLASSID=\"\"")));
    // The size is the exception: it is passed on although it is an attribute and not a param.
    QVERIFY(objectParameters.contains(QStringLiteral("WIDTH=\"10\"")));
}

void PluginContentTest::requestWaitsForTheEndTag()
{
    ElementPage page;
    // Left uninserted, so the element does not count as closed yet.
    HTMLObjectBaseElementImpl* object = buildObject(page, QStringLiteral("object"), {"data=a.swf"}, {}, {}, false);
    // Asking early is remembered and not carried out, as the next two checks show.
    object->requestContent();
    QVERIFY(page.part.objectLoads.isEmpty());
    QVERIFY(object->contentPending());
    // The param that follows in the source still counts once the element is closed.
    HTMLElementImpl* param = page.add("param", object);
    ElementPage::set(param, "name", "type");
    ElementPage::set(param, "value", "application/x-shockwave-flash");
    int code = 0;
    page.root->appendChild(object, code);
    // One request that already has the type from the late param. Had the early call gone through,
    // "a.swf|" would come first.
    QCOMPARE(page.part.objectLoads, QStringList {QStringLiteral("a.swf|application/x-shockwave-flash")});
}

void PluginContentTest::changesRequestOnceAtTheNextStyleUpdate()
{
    ElementPage page;
    HTMLObjectBaseElementImpl* object
        = buildObject(page, QStringLiteral("object"), {"data=a.swf", "type=application/x-shockwave-flash"}, {}, {});
    QCOMPARE(page.part.objectLoads.size(), 1);
    // Two changes in a row only mark the content as due; the number of requests stays at 1.
    ElementPage::set(object, "data", "b.swf");
    // A class id that is not in the table leaves the type attribute in force, so the new request
    // below still has its type.
    ElementPage::set(object, "classid", "clsid:nothing");
    QCOMPARE(page.part.objectLoads.size(), 1);
    object->recalcStyle(0);
    // Nothing is due any more, so the second pass must not repeat the request.
    object->recalcStyle(0);
    QCOMPARE(page.part.objectLoads,
        (QStringList {QStringLiteral("a.swf|application/x-shockwave-flash"),
            QStringLiteral("b.swf|application/x-shockwave-flash")}));

    // A component that refuses the load leaves the fallback content.
    page.part.acceptObjects = false;
    ElementPage::set(object, "data", "c.swf");
    object->recalcStyle(0);
    QVERIFY(object->showingFallback());
}

void PluginContentTest::javaOffForTheReportedType()
{
    ElementPage page;
    page.part.java = false;
    // The type is not known yet, so even with Java off the request goes out.
    HTMLObjectBaseElementImpl* object = buildObject(page, QStringLiteral("object"), {"data=applet.cgi"}, {}, {});
    QCOMPARE(page.part.objectLoads, QStringList {QStringLiteral("applet.cgi|")});
    QVERIFY(!object->showingFallback());
    // The server answers with a Java type: the element takes it over and shows its fallback.
    QVERIFY(object->handlesTypeItself(QStringLiteral("application/x-java-vm")));
    QVERIFY(object->showingFallback());
    QVERIFY(!object->imageLike());

    page.part.java = true;
    HTMLObjectBaseElementImpl* allowed = buildObject(page, QStringLiteral("object"), {"data=applet.cgi"}, {}, {});
    // False leaves the type to the part, since Java is on now.
    QVERIFY(!allowed->handlesTypeItself(QStringLiteral("application/x-java-vm")));
    // An image is taken over in any case; the element then shows it itself.
    QVERIFY(allowed->handlesTypeItself(QStringLiteral("image/png")));
    QVERIFY(allowed->imageLike());
    // Lets work that is still queued run while the page exists.
    QTest::qWait(0);
}

void PluginContentTest::embedInsideObject()
{
    ElementPage page;
    // Nothing is laid out in this page, so the root gets a renderer by hand for the elements
    // attached below.
    PageRenderer* rootRenderer = PageRenderer::make(page.root, "root");
    rootRenderer->setStyle(new orvel::RenderStyle);
    page.root->setRenderer(rootRenderer);

    HTMLObjectBaseElementImpl* object = buildObject(
        page, QStringLiteral("object"), {"type=application/x-foo"}, {}, {"src=inner.foo", "type=application/x-bar"});
    // No params were given, so the embed is the first child.
    auto* embed = static_cast<HTMLObjectBaseElementImpl*>(object->firstChild());
    // Address and type both come from the embed, whose type replaces the object's own. There is a
    // single entry, so the embed did not ask for itself.
    QCOMPARE(page.part.objectLoads, QStringList {QStringLiteral("inner.foo|application/x-bar")});

    // The object falls back to its children and renders as its style says; the embed still gets no render
    // object, neither its own nor the style's.
    object->childLoadFailed();
    QVERIFY(object->showingFallback());
    object->attach();
    QVERIFY(object->renderer());
    QCOMPARE(object->renderer()->debugClassName(), "RenderInline");
    QVERIFY(!embed->renderer());
    QCOMPARE(object->renderer()->firstChildRenderer(), nullptr);
    // The elements are detached before the root, so that the parent renderer outlives theirs.
    object->detach();

    HTMLObjectBaseElementImpl* plugin
        = buildObject(page, QStringLiteral("embed"), {"src=x.swf", "type=application/x-shockwave-flash"}, {}, {});
    plugin->attach();
    QVERIFY(plugin->renderer());
    // Its own render object, not the one its style would choose.
    QCOMPARE(plugin->renderer()->debugClassName(), "RenderPartObject");
    plugin->detach();
    rootRenderer->detach();
    QTest::qWait(0);
}

void PluginContentTest::namedAccess()
{
    ElementPage page;
    HTMLElementImpl* object = page.add("object");
    ElementPage::set(object, "name", "movie");
    ElementPage::set(object, "id", "player");
    // The element can be found under its name and under its id, in two separate entries.
    QVERIFY(page.document->namedElements().get(DOMString("movie")));
    QVERIFY(page.document->namedElements().get(DOMString("player")));
    // A new name has to take the old entry out.
    ElementPage::set(object, "name", "film");
    QVERIFY(!page.document->namedElements().get(DOMString("movie")));
    int code = 0;
    // Removing the element clears both entries; one left behind would point to an element that is
    // no longer in the page.
    page.root->removeChild(object, code);
    QVERIFY(!page.document->namedElements().get(DOMString("film")));
    QVERIFY(!page.document->namedElements().get(DOMString("player")));

    // A param's id names it only in XHTML documents.
    ElementPage html;
    // The second page skips this call, and there the id does name the param.
    html.document->setHTMLMode(1);
    auto* param = static_cast<HTMLParamElementImpl*>(html.add("param"));
    ElementPage::set(param, "id", "quality");
    QCOMPARE(param->name(), QString());
    ElementPage xhtml;
    auto* xparam = static_cast<HTMLParamElementImpl*>(xhtml.add("param"));
    ElementPage::set(xparam, "id", "quality");
    QCOMPARE(xparam->name(), QStringLiteral("quality"));
}

void PluginContentTest::missingPluginQuestion_data()
{
    QTest::addColumn<QString>("pluginPage");
    // The button the test hook presses, whether or not the question ever appears.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("windows");

    QTest::newRow("download") << "http://plugins.example.org/get" << int(ZMessageBox::PrimaryAction) << 1 << 1;
    // The question is asked, but refusing it opens no window.
    QTest::newRow("do not download") << "https://plugins.example.org/get" << int(ZMessageBox::SecondaryAction) << 1
                                     << 0;
    // A page may name any address; only web addresses are offered.
    QTest::newRow("local file") << "file:///usr/bin/tool" << int(ZMessageBox::PrimaryAction) << 0 << 0;
    // The prepared answer would agree to the download, so the two zeros show that the address was
    // turned down before any question.
    QTest::newRow("script address") << "javascript:alert(1)" << int(ZMessageBox::PrimaryAction) << 0 << 0;
}

void PluginContentTest::missingPluginQuestion()
{
    QFETCH(QString, pluginPage);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(int, windows);

    QStringList texts;
    // Answers in place of a real dialog, which would block the test. It holds a reference to
    // texts, so it has to be removed before this function ends.
    ZMessageBox::setTestHook([&texts, answer](const ZMessageBox::Request& request) {
        // Records the key for not asking again along with the text, since that key has to contain
        // the type.
        texts << request.text + QLatin1Char('|') + request.dontAskAgainName;
        ZMessageBox::Answer reply;
        reply.button = ZMessageBox::ButtonCode(answer);
        return reply;
    });
    OrvelPartBrowserExtension extension;
    QSignalSpy spy(&extension, &Vessa::BrowserExtension::createNewWindow);
    ElementPage page;
    page.part.extension = &extension;
    HTMLObjectBaseElementImpl* object = buildObject(page, QStringLiteral("object"), {"type=application/x-foo"}, {},
        {"src=a.foo", "type=application/x-foo", "pluginspage=" + pluginPage});
    // The load fails twice in a row, as it may in a page; just one question may follow.
    object->childLoadFailed();
    object->childLoadFailed();
    // The fallback may appear only once the event loop has run, so the check is repeated until it
    // holds.
    QTRY_VERIFY(object->showingFallback());
    // Gives an unwanted second question or window time to turn up before they are counted.
    QTest::qWait(10);
    ZMessageBox::setTestHook(ZMessageBox::TestHook());

    // Asked once per type and top-level component.
    QCOMPARE(texts.size(), questions);
    // texts is empty in rows without a question, so its first entry may be read only here.
    if (questions)
        QVERIFY(texts[0].endsWith(QLatin1String("|plugin-application/x-foo")));
    QCOMPARE(spy.count(), windows);
    // The first argument of the first signal is the address to open, and it must be the page's own
    // value unchanged.
    if (windows)
        QCOMPARE(spy[0][0].toUrl(), QUrl(pluginPage));
}

QTEST_MAIN(PluginContentTest)
#include "tst_plugin_content.moc"
