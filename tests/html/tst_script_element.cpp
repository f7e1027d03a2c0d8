#include "bindings/script_proxy.h"
#include "core/character_data_impl.h"
#include "core/local_name_ids.h"
#include "dom-api/dom_node.h"
#include "html/html_document_impl.h"
#include "html/html_script_element_impl.h"
#include "loader/cached_script.h"
#include "parser/xml_document_environment.h"
#include "part/orvel_part.h"
#include "tests/common/owning_view.h"
#include "view/orvel_view.h"

#include <QtTest>

using namespace DOM;

namespace {

// Records the scripts handed to the script environment, in order.
class RecordingProxy : public ScriptProxy {
public:
    void finishedWithEvent(const Event&) override { }
    QVariant evaluate(
        const QString& fileName, int baseLine, const QString& code, const DOM::Node& node, Sarv::Completion*) override
    {
        runs << code;
        fileNames << fileName;
        lines << baseLine;
        thisNodes << node.handle();
        return QVariant();
    }
    QStringList runs;
    QStringList fileNames;
    QList<int> lines;
    QList<NodeImpl*> thisNodes;
};

class ScriptPart : public OrvelPart {
public:
    ScriptProxy* jScript() override { return scripting ? &proxy : nullptr; }
    bool jScriptEnabled() const override { return scripting; }
    NodeImpl* ownerFrameElement() const override { return nullptr; }
    EventListener* createHTMLEventListener(const QString& code, const QString& name, NodeImpl*, bool) override
    {
        listeners << name + QLatin1Char('=') + code;
        return nullptr;
    }
    RecordingProxy proxy;
    QStringList listeners;
    bool scripting = true;
};

class ScriptView : public OwningView<ScriptPart> {
public:
    using OwningView::m_part;
};

// Hands out scripts the test made, by URL; unknown URLs are refused. Installed while alive.
class ScriptLoader : public orvel::XMLDocumentEnvironment {
public:
    ScriptLoader() { m_previous = setInstance(this); }
    ~ScriptLoader() override
    {
        setInstance(m_previous);
        qDeleteAll(scripts);
    }
    orvel::CachedScript* requestScript(DocumentImpl* document, const QString& url, const QString&) const override
    {
        const QString full = document->completeURL(url);
        requests << full;
        return scripts.value(full);
    }
    orvel::CachedScript* add(const QString& url, const QString& text, bool loading = false, bool failed = false)
    {
        auto* script = new orvel::CachedScript(DOMString(url), text);
        script->setLoading(loading);
        script->setFailed(failed);
        scripts.insert(url, script);
        return script;
    }
    QHash<QString, orvel::CachedScript*> scripts;
    mutable QStringList requests;

private:
    const XMLDocumentEnvironment* m_previous = nullptr;
};

// An HTML document with an html element to insert into; everything is released on destruction.
struct Page {
    Page()
        : document(new HTMLDocumentImpl(&view))
    {
        document->ref();
        document->setURL(QUrl(QStringLiteral("http://example.test/page.html")));
        html = document->createElement(DOMString("html"));
        int code = 0;
        document->appendChild(html, code);
    }
    ~Page() { document->deref(); }
    HTMLScriptElementImpl* newScript()
    {
        ElementImpl* element = document->createElement(DOMString("script"));
        auto* script = dynamic_cast<HTMLScriptElementImpl*>(element);
        if (!script) {
            element->ref();
            element->deref();
        }
        return script;
    }
    void append(NodeImpl* parent, NodeImpl* child)
    {
        int code = 0;
        parent->appendChild(child, code);
        QCOMPARE(code, 0);
    }
    TextImpl* text(const char* data) { return new TextImpl(document, DOMString(data).implementation()); }
    ScriptView view;
    HTMLDocumentImpl* document;
    ElementImpl* html = nullptr;
};

} // namespace

class TestScriptElement : public QObject {
    Q_OBJECT
private slots:
    void documentMakesScriptElements();
    void acceptance_data();
    void acceptance();
    void textOfChildren();
    void setTextKeepsSingleTextChild();
    void setTextReplacesMixedChildren();
    void insertedInlineTextRunsOnce();
    void firstChildArrivingRunsOnce();
    void inertInlineScript_data();
    void inertInlineScript();
    void withoutScriptEnvironmentStaysUnevaluated();
    void scriptsFromInnerMarkupNeverRun();
    void attributeAccessors();
    void externalScriptRunsWhenLoaded();
    void failedOrRefusedLoadRunsNothing();
    void removalCancelsLoad();
    void srcChangeStartsLoadOnlyWhenActive();
};

void TestScriptElement::documentMakesScriptElements()
{
    Page page;
    HTMLScriptElementImpl* script = page.newScript();
    QVERIFY(script);
    QCOMPARE(script->id(), quint32(ID_SCRIPT));
    QVERIFY(!script->isParserMade());
    QVERIFY(!script->evaluated());
    script->ref();
    script->deref();
}

void TestScriptElement::acceptance_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("forValue");
    QTest::addColumn<bool>("accepted");
    const QString none; // null: the attribute is not set
    QTest::newRow("neither attribute") << none << none << none << true;
    QTest::newRow("text/javascript") << "text/javascript" << none << none << true;
    QTest::newRow("mixed case, spaces around") << "  Text/JavaScript " << none << none << true;
    QTest::newRow("javascript1.5") << "text/javascript1.5" << none << none << true;
    QTest::newRow("jscript") << "text/jscript" << none << none << true;
    QTest::newRow("livescript") << "text/livescript" << none << none << true;
    QTest::newRow("application/x-ecmascript") << "application/x-ecmascript" << none << none << true;
    QTest::newRow("application/javascript") << "APPLICATION/JAVASCRIPT" << none << none << true;
    QTest::newRow("javascript1.6 type") << "text/javascript1.6" << none << none << false;
    QTest::newRow("vbscript type") << "text/vbscript" << none << none << false;
    QTest::newRow("parameters are not stripped") << "text/javascript; charset=utf-8" << none << none << false;
    QTest::newRow("empty type asks language") << ""
                                              << "vbscript" << none << false;
    QTest::newRow("spaces-only type refused") << "   " << none << none << false;
    QTest::newRow("spaces-only type ignores language") << "   "
                                                       << "javascript" << none << false;
    QTest::newRow("type wins over language") << "text/javascript"
                                             << "vbscript" << none << true;
    QTest::newRow("bad type not rescued by language") << "text/tcl"
                                                      << "javascript" << none << false;
    QTest::newRow("language in capitals") << none << "JAVASCRIPT1.2" << none << true;
    QTest::newRow("language ecmascript") << none << "ecmascript" << none << true;
    QTest::newRow("language jscript") << none << "JScript" << none << true;
    QTest::newRow("language not trimmed") << none << " javascript" << none << false;
    QTest::newRow("other language") << none << "vbscript" << none << false;
    QTest::newRow("for blocks") << "text/javascript" << none << "window" << false;
    QTest::newRow("for blocks without type") << none << none << "window" << false;
    QTest::newRow("empty for does not block") << none << none << "" << true;
}

void TestScriptElement::acceptance()
{
    QFETCH(QString, type);
    QFETCH(QString, language);
    QFETCH(QString, forValue);
    QFETCH(bool, accepted);
    Page page;
    HTMLScriptElementImpl* script = page.newScript();
    QVERIFY(script);
    script->ref();
    int code = 0;
    if (!type.isNull())
        script->setAttribute(DOMString("type"), DOMString(type), code);
    if (!language.isNull())
        script->setAttribute(DOMString("language"), DOMString(language), code);
    if (!forValue.isNull())
        script->setAttribute(DOMString("for"), DOMString(forValue), code);
    QCOMPARE(code, 0);
    QCOMPARE(script->acceptsScriptType(), accepted);
    script->deref();
}

void TestScriptElement::textOfChildren()
{
    Page page;
    page.view.m_part.scripting = false;
    HTMLScriptElementImpl* script = page.newScript();
    script->ref();
    QCOMPARE(script->text().string(), QString(""));
    page.append(script, page.text("a"));
    page.append(script, page.document->createComment(DOMString("not code")));
    // HTML documents refuse to make sections, but script text can still hold one moved in.
    page.append(script, new CDATASectionImpl(page.document, DOMString("b").implementation()));
    ElementImpl* b = page.document->createElement(DOMString("b"));
    page.append(script, b);
    page.append(b, page.text("nested"));
    page.append(script, page.text("c"));
    QCOMPARE(script->text().string(), QString("abc"));
    script->deref();
}

void TestScriptElement::setTextKeepsSingleTextChild()
{
    Page page;
    page.view.m_part.scripting = false;
    HTMLScriptElementImpl* script = page.newScript();
    script->ref();
    TextImpl* only = page.text("old");
    page.append(script, only);
    script->setText(DOMString("new"));
    QCOMPARE(script->firstChild(), static_cast<NodeImpl*>(only));
    QVERIFY(!only->nextSibling());
    QCOMPARE(only->nodeValue().string(), QString("new"));
    script->deref();
}

void TestScriptElement::setTextReplacesMixedChildren()
{
    Page page;
    page.view.m_part.scripting = false;
    HTMLScriptElementImpl* script = page.newScript();
    script->ref();
    page.append(script, page.document->createElement(DOMString("b")));
    TextImpl* old = page.text("old");
    old->ref();
    page.append(script, old);
    script->setText(DOMString("new"));
    NodeImpl* child = script->firstChild();
    QVERIFY(child);
    QVERIFY(!child->nextSibling());
    QVERIFY(child != old);
    QCOMPARE(child->nodeType(), quint16(NodeImpl::TEXT_NODE));
    QCOMPARE(child->nodeValue().string(), QString("new"));
    QVERIFY(!old->parentNode());
    old->deref();
    script->deref();
}

void TestScriptElement::insertedInlineTextRunsOnce()
{
    Page page;
    HTMLScriptElementImpl* script = page.newScript();
    script->ref();
    page.append(script, page.text("run()"));
    QVERIFY(page.view.m_part.proxy.runs.isEmpty()); // not in a document yet
    page.append(page.html, script);
    QCOMPARE(page.view.m_part.proxy.runs, QStringList {"run()"});
    QCOMPARE(page.view.m_part.proxy.fileNames, QStringList {"http://example.test/page.html"});
    QCOMPARE(page.view.m_part.proxy.lines, QList<int> {0});
    QCOMPARE(page.view.m_part.proxy.thisNodes, QList<NodeImpl*> {nullptr});
    QVERIFY(script->evaluated());
    // Taken out and put back: the text does not run again.
    int code = 0;
    page.html->removeChild(script, code);
    page.append(page.html, script);
    page.append(script, page.text("more()"));
    QCOMPARE(page.view.m_part.proxy.runs.size(), 1);
    script->deref();
}

void TestScriptElement::firstChildArrivingRunsOnce()
{
    Page page;
    HTMLScriptElementImpl* script = page.newScript();
    script->ref();
    page.append(page.html, script);
    QVERIFY(page.view.m_part.proxy.runs.isEmpty()); // empty: nothing to run
    page.append(script, page.text("first()"));
    page.append(script, page.text("second()"));
    QCOMPARE(page.view.m_part.proxy.runs, QStringList {"first()"});
    script->deref();
}

// Inline text that never runs, whether it comes before or after the element enters the document.
void TestScriptElement::inertInlineScript_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("parserMade");
    QTest::newRow("for attribute") << "for"
                                   << "window" << false;
    QTest::newRow("refused type") << "type"
                                  << "text/tcl" << false;
    QTest::newRow("made by the parser") << QString() << QString() << true;
}

void TestScriptElement::inertInlineScript()
{
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    QFETCH(bool, parserMade);
    Page page;
    HTMLScriptElementImpl* script = page.newScript();
    script->ref();
    int code = 0;
    if (!attribute.isEmpty())
        script->setAttribute(DOMString(attribute), DOMString(value), code);
    if (parserMade)
        script->setParserMade();
    page.append(script, page.text("before()"));
    page.append(page.html, script);
    page.append(script, page.text("after()"));
    QVERIFY(page.view.m_part.proxy.runs.isEmpty());
    // The parser runs its own scripts; for the element they count as done.
    if (!parserMade)
        QVERIFY(!script->evaluated());
    script->deref();
}

void TestScriptElement::withoutScriptEnvironmentStaysUnevaluated()
{
    Page page;
    page.view.m_part.scripting = false;
    HTMLScriptElementImpl* script = page.newScript();
    script->ref();
    page.append(page.html, script);
    page.append(script, page.text("early()"));
    QVERIFY(!script->evaluated());
    page.view.m_part.scripting = true;
    page.append(script, page.text("late()"));
    QCOMPARE(page.view.m_part.proxy.runs, QStringList {"early()late()"});
    QVERIFY(script->evaluated());
    script->deref();
}

// Markup set as inner markup is parsed like a page, so its script elements are parser-made and stay inert.
void TestScriptElement::scriptsFromInnerMarkupNeverRun()
{
    Page page;
    auto* div = static_cast<HTMLElementImpl*>(page.document->createElement(DOMString("div")));
    page.append(page.html, div);
    int code = 0;
    div->setInnerHTML(DOMString("a<script>injected()</script>b"), code);
    QCOMPARE(code, 0);
    auto* script = dynamic_cast<HTMLScriptElementImpl*>(div->firstChild()->nextSibling());
    QVERIFY(script);
    QVERIFY(script->isParserMade());
    QCOMPARE(script->text().string(), QString("injected()"));
    page.append(script, page.text("more()"));
    QVERIFY(page.view.m_part.proxy.runs.isEmpty());
}

void TestScriptElement::attributeAccessors()
{
    Page page;
    HTMLScriptElementImpl* script = page.newScript();
    script->ref();
    script->setSrc(DOMString("  lib/a.js \n"));
    QCOMPARE(script->src().string(), QString("http://example.test/lib/a.js"));
    QCOMPARE(script->getAttribute(DOMString("src")).string(), QString("  lib/a.js \n"));
    QVERIFY(!script->defer());
    script->setDefer(true);
    QVERIFY(script->defer());
    QCOMPARE(script->getAttribute(DOMString("defer")).string(), QString(""));
    script->setDefer(false);
    QVERIFY(!script->defer());
    script->setType(DOMString("text/javascript"));
    script->setCharset(DOMString("utf-8"));
    QCOMPARE(script->type().string(), QString("text/javascript"));
    QCOMPARE(script->charset().string(), QString("utf-8"));
    int code = 0;
    script->setAttribute(DOMString("for"), DOMString("window"), code);
    QVERIFY(script->htmlFor().isNull());
    QVERIFY(script->event().isNull());
    script->setAttribute(DOMString("onload"), DOMString("loaded()"), code);
    QCOMPARE(page.view.m_part.listeners, QStringList {"onload=loaded()"});
    script->deref();
}

void TestScriptElement::externalScriptRunsWhenLoaded()
{
    ScriptLoader loader;
    loader.add(QStringLiteral("http://example.test/a.js"), QStringLiteral("fromFile()"));
    Page page;
    HTMLScriptElementImpl* script = page.newScript();
    script->ref();
    int code = 0;
    script->setAttribute(DOMString("src"), DOMString(" a.js "), code);
    page.append(script, page.text("inline()")); // ignored: the file wins
    QVERIFY(loader.requests.isEmpty()); // outside the document nothing is requested
    page.append(page.html, script);
    QCOMPARE(loader.requests, QStringList {"http://example.test/a.js"});
    QCOMPARE(page.view.m_part.proxy.runs, QStringList {"fromFile()"});
    QCOMPARE(page.view.m_part.proxy.fileNames, QStringList {"http://example.test/a.js"});
    QVERIFY(script->evaluated());
    QVERIFY(!script->isLoading());
    // Re-inserted: requested again, but nothing runs twice.
    page.html->removeChild(script, code);
    page.append(page.html, script);
    QCOMPARE(loader.requests.size(), 2);
    QCOMPARE(page.view.m_part.proxy.runs.size(), 1);
    script->deref();
}

void TestScriptElement::failedOrRefusedLoadRunsNothing()
{
    ScriptLoader loader;
    loader.add(QStringLiteral("http://example.test/broken.js"), QStringLiteral("never()"), false, true);
    Page page;
    for (const char* src : {"broken.js", "unknown.js"}) {
        HTMLScriptElementImpl* script = page.newScript();
        script->ref();
        int code = 0;
        script->setAttribute(DOMString("src"), DOMString(src), code);
        page.append(page.html, script);
        QVERIFY(!script->evaluated());
        QVERIFY(!script->isLoading());
        script->deref();
    }
    QCOMPARE(loader.requests.size(), 2);
    QVERIFY(page.view.m_part.proxy.runs.isEmpty());
}

void TestScriptElement::removalCancelsLoad()
{
    ScriptLoader loader;
    orvel::CachedScript* file
        = loader.add(QStringLiteral("http://example.test/slow.js"), QStringLiteral("late()"), true);
    Page page;
    HTMLScriptElementImpl* script = page.newScript();
    script->ref();
    int code = 0;
    script->setAttribute(DOMString("src"), DOMString("slow.js"), code);
    page.append(page.html, script);
    QVERIFY(script->isLoading());
    QVERIFY(file->hasClient(script));
    page.html->removeChild(script, code);
    QVERIFY(!script->isLoading());
    QVERIFY(!file->hasClient(script));
    file->setLoading(false);
    file->finish();
    QVERIFY(page.view.m_part.proxy.runs.isEmpty());
    script->deref();
}

void TestScriptElement::srcChangeStartsLoadOnlyWhenActive()
{
    ScriptLoader loader;
    loader.add(QStringLiteral("http://example.test/b.js"), QStringLiteral("b()"));
    Page page;
    // Parser-made, or already evaluated: a new src requests nothing.
    HTMLScriptElementImpl* parsed = page.newScript();
    parsed->setParserMade();
    page.append(page.html, parsed);
    int code = 0;
    parsed->setAttribute(DOMString("src"), DOMString("b.js"), code);
    HTMLScriptElementImpl* ran = page.newScript();
    ran->ref();
    page.append(ran, page.text("first()"));
    page.append(page.html, ran);
    QVERIFY(ran->evaluated());
    ran->setAttribute(DOMString("src"), DOMString("b.js"), code);
    QVERIFY(loader.requests.isEmpty());
    // An empty element in the document loads once given a src.
    HTMLScriptElementImpl* fresh = page.newScript();
    fresh->ref();
    page.append(page.html, fresh);
    fresh->setAttribute(DOMString("src"), DOMString("b.js"), code);
    QCOMPARE(loader.requests, QStringList {"http://example.test/b.js"});
    QCOMPARE(page.view.m_part.proxy.runs, QStringList({"first()", "b()"}));
    fresh->deref();
    ran->deref();
}

QTEST_MAIN(TestScriptElement)
#include "tst_script_element.moc"
