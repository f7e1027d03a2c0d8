#include "dom_fixture.h"

#include "core/attr_impl.h"
#include "core/character_data_impl.h"
#include "core/named_attr_map_impl.h"
#include "core/tokenizer_input_string.h"
#include "html/html_document_impl.h"
#include "html/html_element_impl.h"
#include "parser/html_tokenizer.h"
#include "parser/token_handler.h"

#include <QtTest>

using namespace DOM;

namespace {

const QChar nbsp(0xA0);

// An HTML document, referenced for the scope.
struct HtmlPage {
    HtmlPage()
        : document(new HTMLDocumentImpl)
    {
        document->ref();
        document->setURL(QUrl(QStringLiteral("http://user:secret@example.org/dir/page.html")));
    }
    ~HtmlPage() { document->deref(); }
    ElementImpl* element(const char* name, NodeImpl* parent = nullptr)
    {
        ElementImpl* e = document->createElement(DOMString(name));
        int code = 0;
        (parent ? parent : static_cast<NodeImpl*>(body()))->appendChild(e, code);
        return e;
    }
    ElementImpl* body()
    {
        if (!m_body) {
            m_body = document->createElement(DOMString("body"));
            int code = 0;
            document->appendChild(m_body, code);
        }
        return m_body;
    }
    HTMLDocumentImpl* document;

private:
    ElementImpl* m_body = nullptr;
};

// Collects the tokens the HTML tokenizer makes of a serialisation: start tags with their
// attribute values, comment texts and text.
class Collector : public orvel::TokenHandler {
public:
    struct Token {
        int id;
        QString text;
        QStringList attributes; // name=value
    };
    void handleToken(orvel::ParserToken* token) override
    {
        Token t {token->id, token->text ? DOMString(token->text).string() : QString(), {}};
        for (unsigned i = 0; token->attributes && i < token->attributes->length(); ++i) {
            const AttributeEntry& a = token->attributes->entryAt(i);
            t.attributes << a.name().string() + QLatin1Char('=') + DOMString(a.value()).string();
        }
        tokens << t;
    }
    void handleDoctype(orvel::DoctypeRecord*) override { }
    bool inBody() const override { return true; }
    bool inlineSeen() const override { return true; }
    bool inSelect() const override { return false; }
    int skipUntil() const override { return 0; }
    NodeImpl* currentScriptElement() const override { return nullptr; }
    bool acceptsScriptType(NodeImpl*) const override { return false; }
    QVector<Token> tokens;
};

QVector<Collector::Token> tokenize(const QString& markup)
{
    auto* collector = new Collector;
    orvel::HTMLTokenizer tokenizer(collector);
    tokenizer.begin();
    tokenizer.write(orvel::TokenizerInputString(markup), true);
    tokenizer.finish();
    return collector->tokens;
}

} // namespace

class TestMarkup : public QObject {
    Q_OBJECT

private slots:
    void elementMarkup_data();
    void elementMarkup();
    void attributeRoundTrip_data();
    void attributeRoundTrip();
    void commentAndCDATACannotCloseEarly_data();
    void commentAndCDATACannotCloseEarly();
    void attributeForms();
    void resolvedURLs();
    void markupUpTo();
    void deepTreeWrittenWhole_data();
    void deepTreeWrittenWhole();
    void rangeMarkup_data();
    void rangeMarkup();
};

// Rows: a builder notation and the exact markup. "p[a=1,b=x]" holds attributes, "#t" text,
// "!c" a comment, "?c" a CDATA section; "<", "&" and the rest are written as themselves.
void TestMarkup::elementMarkup_data()
{
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("expected");

    // An empty element closes itself unless it is void, so the markup parses back to it.
    QTest::newRow("empty p") << "p"
                             << "<p></p>";
    QTest::newRow("attributes") << "p[a=1,title=two words]"
                                << "<p a=\"1\" title=\"two words\"></p>";
    QTest::newRow("children") << "div(#x,span(#y))"
                              << "<div>x<span>y</span></div>";
    QTest::newRow("text escaped") << "div(#a<b&c>d" + QString(nbsp) + ")"
                                  << "<div>a&lt;b&amp;c&gt;d&nbsp;</div>";
    QTest::newRow("plain text unchanged") << "div(#plain 'text' \"q\")"
                                          << "<div>plain 'text' \"q\"</div>";
    QTest::newRow("script text raw") << "script(#if (a<b && c) x;)"
                                     << "<script>if (a<b && c) x;</script>";
    QTest::newRow("style text raw") << "style(#a>b{})"
                                    << "<style>a>b{}</style>";
    QTest::newRow("comment") << "div(!note)"
                             << "<div><!--note--></div>";
    QTest::newRow("cdata") << "div(?a<b)"
                           << "<div><![CDATA[a<b]]></div>";
}

namespace {

NodeImpl* build(HtmlPage& page, const QString& notation, int& pos, NodeImpl* parent)
{
    const QChar kind = notation[pos];
    if (kind == QLatin1Char('#') || kind == QLatin1Char('!') || kind == QLatin1Char('?')) {
        int depth = 0;
        int end = pos + 1;
        for (; end < notation.size(); ++end) {
            if (notation[end] == QLatin1Char('('))
                ++depth;
            if (notation[end] == QLatin1Char(')') && depth-- == 0)
                break;
            if (notation[end] == QLatin1Char(',') && depth == 0)
                break;
        }
        const DOMString data(notation.mid(pos + 1, end - pos - 1));
        pos = end;
        NodeImpl* node = kind == QLatin1Char('#') ? static_cast<NodeImpl*>(new TextImpl(page.document, data))
            : kind == QLatin1Char('!')            ? static_cast<NodeImpl*>(page.document->createComment(data))
                                                  : new CDATASectionImpl(page.document, data);
        int code = 0;
        parent->appendChild(node, code);
        return node;
    }
    int start = pos;
    while (pos < notation.size() && !QStringLiteral("([,)").contains(notation[pos]))
        ++pos;
    ElementImpl* element = page.element(notation.mid(start, pos - start).toLatin1().constData(), parent);
    int code = 0;
    if (pos < notation.size() && notation[pos] == QLatin1Char('[')) {
        const int close = notation.indexOf(QLatin1Char(']'), pos);
        for (const QString& pair : notation.mid(pos + 1, close - pos - 1).split(QLatin1Char(','))) {
            const int eq = pair.indexOf(QLatin1Char('='));
            element->setAttribute(DOMString(pair.left(eq)), DOMString(pair.mid(eq + 1)), code);
        }
        pos = close + 1;
    }
    if (pos < notation.size() && notation[pos] == QLatin1Char('(')) {
        ++pos;
        for (;;) {
            build(page, notation, pos, element);
            if (notation[pos++] == QLatin1Char(')'))
                break;
        }
    }
    return element;
}

} // namespace

void TestMarkup::elementMarkup()
{
    QFETCH(QString, build);
    QFETCH(QString, expected);
    HtmlPage page;
    int pos = 0;
    NodeImpl* node = ::build(page, build, pos, page.body());
    QCOMPARE(node->toMarkup().string(), expected);
}

void TestMarkup::deepTreeWrittenWhole_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("three levels") << 3;
    // Far past what a level of recursion each could write without running out of stack.
    QTest::newRow("a hundred thousand levels") << 100000;
}

// Each level holds "a", the next level and "b"; the deepest holds "x". Built from the deepest up, so that
// no insertion has ancestors to check.
void TestMarkup::deepTreeWrittenWhole()
{
    QFETCH(int, depth);
    HtmlPage page;
    ElementImpl* outer = page.document->createElement(DOMString("div"));
    outer->ref();
    int code = 0;
    outer->appendChild(new TextImpl(page.document, DOMString("x")), code);
    for (int level = 1; level < depth; ++level) {
        ElementImpl* parent = page.document->createElement(DOMString("div"));
        parent->ref();
        parent->appendChild(new TextImpl(page.document, DOMString("a")), code);
        parent->appendChild(outer, code);
        parent->appendChild(new TextImpl(page.document, DOMString("b")), code);
        outer->deref();
        outer = parent;
    }
    QCOMPARE(code, 0);
    QString expected;
    for (int level = 1; level < depth; ++level)
        expected += QLatin1String("<div>a");
    expected += QLatin1String("<div>x</div>");
    for (int level = 1; level < depth; ++level)
        expected += QLatin1String("b</div>");
    QCOMPARE(outer->toMarkup().string(), expected);
    auto* html = dynamic_cast<HTMLElementImpl*>(outer);
    QVERIFY(html);
    QCOMPARE(html->innerHTML().string(), expected.mid(5, expected.size() - 11));
    outer->deref();
}

// Hostile attribute values: serialised, then read back by the HTML tokenizer, each must come
// back as the same single attribute with the same value, and nothing after it may change.
void TestMarkup::attributeRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("serialised");

    QTest::newRow("double quote breaks out") << "x\" onclick=\"alert(1)"
                                             << "x&quot; onclick=&quot;alert(1)";
    QTest::newRow("closes the tag") << "\"><script>alert(1)</script>"
                                    << "&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;";
    QTest::newRow("entity text stays text") << "&amp;&lt;"
                                            << "&amp;amp;&amp;lt;";
    QTest::newRow("no-break space") << QString(nbsp) + "x"
                                    << "&nbsp;x";
    QTest::newRow("single quote untouched") << "it's"
                                            << "it's";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("comment opener") << "<!--"
                                    << "&lt;!--";
}

void TestMarkup::attributeRoundTrip()
{
    QFETCH(QString, value);
    QFETCH(QString, serialised);
    HtmlPage page;
    ElementImpl* p = page.element("p");
    int code = 0;
    p->setAttribute(DOMString("title"), DOMString(value), code);
    ElementImpl* b = page.element("b", p);
    const QString markup = p->toMarkup().string();
    QCOMPARE(markup, QStringLiteral("<p title=\"%1\"><b></b></p>").arg(serialised));
    Q_UNUSED(b);
    const QVector<Collector::Token> tokens = tokenize(markup);
    QVERIFY(!tokens.isEmpty());
    QCOMPARE(tokens[0].attributes, QStringList {QStringLiteral("title=") + value});
    QCOMPARE(tokens.size(), 4); // <p>, <b>, </b>, </p>
    QCOMPARE(tokens[1].attributes, QStringList());
}

// Comment and CDATA data that would end the construct early: the markup keeps one comment
// (or section) and the element after it is still an element.
void TestMarkup::commentAndCDATACannotCloseEarly_data()
{
    QTest::addColumn<bool>("cdata");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("serialised");

    QTest::newRow("comment close inside") << false << "a--><img src=x>"
                                          << "<!--a-- ><img src=x>-->";
    QTest::newRow("comment bang close") << false << "a--!><b>"
                                        << "<!--a--! ><b>-->";
    QTest::newRow("comment abrupt >") << false << "><b>"
                                      << "<!-- ><b>-->";
    QTest::newRow("comment abrupt ->") << false << "-><b>"
                                       << "<!-- -><b>-->";
    QTest::newRow("comment harmless dashes") << false << "a - b -- c"
                                             << "<!--a - b -- c-->";
    QTest::newRow("cdata close inside") << true << "a]]>b"
                                        << "<![CDATA[a]]]]><![CDATA[>b]]>";
}

void TestMarkup::commentAndCDATACannotCloseEarly()
{
    QFETCH(bool, cdata);
    QFETCH(QString, data);
    QFETCH(QString, serialised);
    HtmlPage page;
    ElementImpl* div = page.element("div");
    int code = 0;
    if (cdata)
        div->appendChild(new CDATASectionImpl(page.document, DOMString(data)), code);
    else
        div->appendChild(page.document->createComment(DOMString(data)), code);
    page.element("i", div);
    QCOMPARE(div->toMarkup().string(), QStringLiteral("<div>%1<i></i></div>").arg(serialised));
    if (cdata)
        return; // HTML reads CDATA sections as bogus comments; the split form is for XML readers
    const QVector<Collector::Token> tokens = tokenize(div->toMarkup().string());
    // <div>, one comment with its end, <i>, </i>, </div>: no element leaks out of the comment.
    QCOMPARE(tokens.size(), 6);
    QCOMPARE(tokens[1].id, int(orvel::tokenComment));
    QCOMPARE(tokens[1].text, serialised.mid(4, serialised.size() - 7));
    QCOMPARE(tokens[2].id, int(orvel::tokenComment + orvel::endTagOffset));
    QCOMPARE(tokens[3].id, int(ID_I));
}

void TestMarkup::attributeForms()
{
    HtmlPage page;
    ElementImpl* p = page.element("p");
    int code = 0;
    p->setAttribute(DOMString("value"), DOMString(""), code);
    p->setAttribute(DOMString("node"), DOMString(""), code);
    p->setAttribute(DOMString("q"), DOMString("a\"b"), code);
    AttrImpl* node = p->getAttributeNode(DOMString("node"));
    AttrImpl* q = p->getAttributeNode(DOMString("q"));
    QVERIFY(node && q);
    // Value form with an empty value: name=""; node form: the name alone; both escape values.
    QCOMPARE(p->toMarkup().string(), QStringLiteral("<p value=\"\" node q=\"a&quot;b\"></p>"));
    QCOMPARE(q->toMarkup().string(), QStringLiteral("q=\"a&quot;b\""));
}

void TestMarkup::resolvedURLs()
{
    HtmlPage page;
    ElementImpl* a = page.element("a");
    int code = 0;
    a->setAttribute(DOMString("href"), DOMString("other.html?a=1&b=\"2\""), code);
    a->setAttribute(DOMString("title"), DOMString("t&t"), code);
    QCOMPARE(a->openTagMarkup(false).string(),
        QStringLiteral("<a href=\"other.html?a=1&amp;b=&quot;2&quot;\" title=\"t&amp;t\""));
    const QString resolved = a->openTagMarkup(true).string();
    QVERIFY2(resolved.startsWith(QStringLiteral("<a href=\"http://user@example.org/dir/other.html?a=1&amp;b=")),
        qPrintable(resolved));
    QVERIFY(!resolved.contains(QLatin1String("secret")));
    QVERIFY(!resolved.contains(QLatin1Char('"') + QLatin1String("2")));
    QVERIFY(resolved.endsWith(QStringLiteral(" title=\"t&amp;t\"")));
}

void TestMarkup::markupUpTo()
{
    HtmlPage page;
    int pos = 0;
    NodeImpl* div = build(page, QStringLiteral("div(p(#a,b(#end),#after),i)"), pos, page.body());
    NodeImpl* end = div->firstChild()->firstChild()->nextSibling()->firstChild();
    QCOMPARE(end->nodeValue().string(), QStringLiteral("end"));
    bool found = false;
    QCOMPARE(div->toMarkupUpTo(end, found).string(), QStringLiteral("<div><p>a<b>end</b></p></div>"));
    QVERIFY(found);
    found = false;
    QCOMPARE(div->toMarkupUpTo(nullptr, found).string(), div->toMarkup().string());
    QVERIFY(!found);
}

void TestMarkup::rangeMarkup_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole") << "div" << 0 << -1 << "a&lt;b&amp;c";
    QTest::newRow("from start, cut") << "div" << -3 << 3 << "a&lt;b";
    QTest::newRow("middle") << "div" << 1 << 4 << "&lt;b&amp;";
    QTest::newRow("tail") << "div" << 4 << -1 << "c";
    QTest::newRow("raw in script") << "script" << 1 << 4 << "<b&";
}

void TestMarkup::rangeMarkup()
{
    QFETCH(QString, parent);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, expected);
    HtmlPage page;
    ElementImpl* container = page.element(parent.toLatin1().constData());
    auto* text = new TextImpl(page.document, DOMString("a<b&c"));
    int code = 0;
    container->appendChild(text, code);
    QCOMPARE(text->rangeMarkup(start, end).string(), expected);
}

QTEST_MAIN(TestMarkup)
#include "tst_markup.moc"
