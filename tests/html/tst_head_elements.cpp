/*
 * Loads small pages and checks what the head and body elements do to the document, the window and
 * the style. Most tests write markup, then change attributes or children through the DOM and read
 * the result from the document, the page's part or the body's presentational values. Order matters
 * in several of them: the component's address, the view's margins and the parser hook must be in
 * place before the markup is written, since the elements act while it is parsed. Two helpers show
 * the CSS side, one by listing the body's link rules and one by recording text passed to the
 * parser.
 */
#include "html_page_fixture.h"

#include "core/character_data_impl.h"
#include "core/local_name_ids.h"
#include "core/node_ref.h"
#include "css/css_name_ids.h"
#include "css/css_parser_hook.h"
#include "css/css_rule_impl.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_value_impl.h"
#include "html/html_base_element_impl.h"
#include "html/html_body_element_impl.h"

#include <QtTest>

using namespace DOM;

namespace {

// The rules of the body's link-colour sheet, as CSS text, one per entry.
QStringList linkRules(const HTMLBodyElementImpl* body)
{
    QStringList rules;
    // There may be no sheet, as on a body that was given no usable link colour; the list is then
    // empty.
    CSSStyleSheetImpl* sheet = body->linkSheet();
    if (!sheet)
        return rules;
    for (unsigned i = 0; i < sheet->length(); ++i)
        rules << static_cast<CSSRuleImpl*>(sheet->item(i))->cssText().string();
    return rules;
}

// Gives null when the document has no body or when the body is another kind of element, so callers
// can check the result before using it.
HTMLBodyElementImpl* bodyOf(const Page& page)
{
    return dynamic_cast<HTMLBodyElementImpl*>(page.document->body());
}

// Installed over the real parser for its lifetime: records the text each background-image value is
// given, and hands every call on.
class BackgroundTextRecorder : public CSSParserHook {
public:
    // The current hook is saved before this one takes its place. It is needed both to hand calls
    // on and to restore the former state.
    BackgroundTextRecorder()
        : m_next(cssParserHook())
    {
        setCSSParserHook(this);
    }
    // Puts back the hook found at construction, so nested recorders have to be destroyed in
    // reverse order of their creation.
    ~BackgroundTextRecorder() override { setCSSParserHook(m_next); }

    void parseSheet(CSSStyleSheetImpl* sheet, const DOMString& text, bool strict) override
    {
        m_next->parseSheet(sheet, text, strict);
    }
    CSSRuleImpl* parseRule(StyleBaseImpl* base, const DOMString& text, bool strict) override
    {
        return m_next->parseRule(base, text, strict);
    }
    bool parseValue(CSSStyleDeclarationImpl* block, int id, const DOMString& text, bool important, bool strict) override
    {
        // Only single values set by property id are recorded. Whole sheets, rules and declaration
        // blocks pass through without leaving a text here.
        if (id == CSS_PROP_BACKGROUND_IMAGE)
            texts << text.string();
        return m_next->parseValue(block, id, text, important, strict);
    }
    bool parseDeclaration(CSSStyleDeclarationImpl* block, const DOMString& text, bool strict) override
    {
        return m_next->parseDeclaration(block, text, strict);
    }
    bool parseMediaQuery(MediaListImpl* list, const DOMString& text, bool strict) override
    {
        return m_next->parseMediaQuery(list, text, strict);
    }

    // Texts in the order of the calls, stored before the parser has judged them, so refused values
    // are listed too.
    QStringList texts;

private:
    // Borrowed, not owned: it must stay valid for as long as the recorder is installed.
    CSSParserHook* m_next;
};

// The address a background-image value text names once the CSS parser has read it in a sheet.
QString imageAddressOf(const QString& valueText)
{
    // The sheet has no owner node, so the value is read back apart from the page that produced it.
    auto* sheet = new CSSStyleSheetImpl(static_cast<NodeImpl*>(nullptr));
    sheet->ref();
    sheet->parseString(DOMString(QStringLiteral("p { background-image: ") + valueText + QStringLiteral(" }")), true);
    QString address;
    // Demands exactly one rule. A value that closed the block early and started further rules
    // would change the count and leave the address empty.
    if (sheet->length() == 1) {
        auto* rule = static_cast<CSSStyleRuleImpl*>(sheet->item(0));
        // The cast fails when the property was dropped or is not an image, and the address then
        // stays empty.
        if (auto* value
            = dynamic_cast<CSSImageValueImpl*>(rule->declaration()->getPropertyCSSValue(CSS_PROP_BACKGROUND_IMAGE)))
            address = value->resolvedURL();
    }
    // Releases the reference taken above only after the address has been copied out, since the
    // rule and the value belong to the sheet.
    sheet->deref();
    return address;
}

} // namespace

class TestHeadElements : public QObject {
    Q_OBJECT

private slots:
    void baseResolvesAgainstTheComponentURL();
    void removingOneBaseKeepsTheOthers();
    void metaActsWhenBothAttributesAreThere();
    void parsedMetaActsOnInsertion();
    void titleText_data();
    void titleText();
    void titleSetTextKeepsOtherChildren();
    void pageWithoutTitleGetsTheNullTitle();

    void bodyColours_data();
    void bodyColours();
    void bodyBackground();
    void linkColoursAddRules();
    void linkColoursAreParsedNotCopied_data();
    void linkColoursAreParsedNotCopied();
    void bodyMarginsFromTheView();
    void bodyEventAttributesActOnTheWindow();
    void headAndHtmlElements();
};

void TestHeadElements::baseResolvesAgainstTheComponentURL()
{
    // The document and the component get different directories on purpose, so the result shows
    // which of them the href is resolved against.
    Page page(true, QUrl(QStringLiteral("http://127.0.0.1:1/other/doc.html")));
    // Must be set before the write, because the base element acts while the page is parsed.
    page.part().pageUrl = QUrl(QStringLiteral("http://127.0.0.1:1/dir/page.html"));
    page.write(QStringLiteral("<head><base href=' sub/ ' target=frame2></head><body>x"));
    // The blanks around " sub/ " are dropped, and the rest is resolved against /dir/page.html,
    // giving /dir/sub/.
    QCOMPARE(page.document->baseURL().toString(), QStringLiteral("http://127.0.0.1:1/dir/sub/"));
    QCOMPARE(page.document->baseTarget().string(), QStringLiteral("frame2"));
    // The document's own URL stays.
    QCOMPARE(page.document->url().toString(), QStringLiteral("http://127.0.0.1:1/other/doc.html"));
    // An empty href leaves the base alone.
    auto* base = static_cast<HTMLBaseElementImpl*>(page.firstWithTag(ID_BASE));
    // An href of blanks only counts as empty.
    setAttr(base, "href", QStringLiteral("  "));
    QCOMPARE(page.document->baseURL().toString(), QStringLiteral("http://127.0.0.1:1/dir/sub/"));
}

void TestHeadElements::removingOneBaseKeepsTheOthers()
{
    Page page;
    page.write(QStringLiteral("<head><base k=a href=http://127.0.0.1:1/a/ target=ta>"
                              "<base k=b href=http://127.0.0.1:1/b/></head><body>x"));
    // The later href wins, but the second element has no target, so the target of the first stays
    // in force. Each property is settled on its own.
    QCOMPARE(page.document->baseURL().toString(), QStringLiteral("http://127.0.0.1:1/b/"));
    QCOMPARE(page.document->baseTarget().string(), QStringLiteral("ta"));
    ElementImpl* second = page.byKey(QStringLiteral("b"));
    // Holds the element while it is removed, since leaving the tree could otherwise free it during
    // the call.
    NodeRef keep(second);
    int code = 0;
    second->parentNode()->removeChild(second, code);
    // The remaining base element still applies.
    QCOMPARE(page.document->baseURL().toString(), QStringLiteral("http://127.0.0.1:1/a/"));
    QCOMPARE(page.document->baseTarget().string(), QStringLiteral("ta"));
    ElementImpl* first = page.byKey(QStringLiteral("a"));
    first->parentNode()->removeChild(first, code);
    // With the last base element gone, both values return to their unset state instead of keeping
    // the old address.
    QVERIFY(page.document->baseURL().isEmpty());
    QVERIFY(page.document->baseTarget().isNull());
}

void TestHeadElements::metaActsWhenBothAttributesAreThere()
{
    Page page;
    page.write(QStringLiteral("<head><meta k=m></head><body>x"));
    ElementImpl* meta = page.byKey(QStringLiteral("m"));
    // Content alone has no meaning yet, so the language must stay null until http-equiv arrives.
    setAttr(meta, "content", QStringLiteral("de"));
    QVERIFY(page.document->contentLanguage().isNull());
    // The element acts on whichever attribute completes the pair, here using the content that was
    // set earlier.
    setAttr(meta, "http-equiv", QStringLiteral("Content-Language"));
    QCOMPARE(page.document->contentLanguage().string(), QStringLiteral("de"));
    // Once the pair is complete, each new content value applies at once.
    setAttr(meta, "content", QStringLiteral("fr"));
    QCOMPARE(page.document->contentLanguage().string(), QStringLiteral("fr"));
    // Leaving the document undoes nothing, and an element outside it does not act.
    NodeRef keep(meta);
    int code = 0;
    meta->parentNode()->removeChild(meta, code);
    setAttr(meta, "content", QStringLiteral("it"));
    // Still "fr": removal did not reset the language, and the "it" set outside the document was
    // ignored.
    QCOMPARE(page.document->contentLanguage().string(), QStringLiteral("fr"));
}

void TestHeadElements::parsedMetaActsOnInsertion()
{
    Page page;
    // Both attributes are there before the element enters the tree, so insertion, not an attribute
    // change, has to trigger the action.
    page.write(QStringLiteral("<head><meta http-equiv=default-style content=Dark></head><body>x"));
    QCOMPARE(page.document->preferredSheetSet().string(), QStringLiteral("Dark"));
}

void TestHeadElements::titleText_data()
{
    QTest::addColumn<QString>("markup");
    // Entries are separated by blanks, so the text of one child cannot contain a blank.
    QTest::addColumn<QString>("children"); // "t:TEXT" text node, "c:TEXT" comment, "e" element
    QTest::addColumn<QString>("title"); // document title after the children are set; "null" for none

    QTest::newRow("one text") << ""
                              << "t:Hello"
                              << "Hello";
    QTest::newRow("two texts concatenated") << ""
                                            << "t:Hel t:lo"
                                            << "Hello";
    // A comment is not title text. The title must stay null, which is different from being set to
    // an empty string.
    QTest::newRow("comment only") << ""
                                  << "c:hidden"
                                  << "null";
    // The comment's "b" is skipped and the texts on both sides are joined to "ac".
    QTest::newRow("comment between texts") << ""
                                           << "t:a c:b t:c"
                                           << "ac";
}

void TestHeadElements::titleText()
{
    QFETCH(QString, children);
    QFETCH(QString, title);
    Page page;
    page.write(QStringLiteral("<head></head><body>x"));
    // Resets the title to null, so that whatever is read at the end comes from the children added
    // below.
    page.document->setTitle(DOMString());
    ElementImpl* head = page.firstWithTag(ID_HEAD);
    ElementImpl* element = page.document->createElement(DOMString("title"));
    int code = 0;
    // The element enters the head while empty, so the title has to follow each child appended
    // afterwards.
    head->appendChild(element, code);
    for (const QString& child : children.split(QLatin1Char(' '))) {
        // The two-character prefix picks the node type and is cut off; "t:Hel" becomes a text node
        // holding "Hel".
        NodeImpl* node = child.startsWith(QLatin1String("c:"))
            ? static_cast<NodeImpl*>(page.document->createComment(DOMString(child.mid(2))))
            : new TextImpl(page.document, DOMString(child.mid(2)));
        element->appendChild(node, code);
    }
    // Null needs a check of its own, because a comparison of strings would not tell it from an
    // empty title.
    if (title == QLatin1String("null"))
        QVERIFY(page.document->title().isNull());
    else
        QCOMPARE(page.document->title().string(), title);
}

void TestHeadElements::titleSetTextKeepsOtherChildren()
{
    Page page;
    page.write(QStringLiteral("<head></head><body>x"));
    ElementImpl* head = page.firstWithTag(ID_HEAD);
    auto* title = static_cast<HTMLTitleElementImpl*>(page.document->createElement(DOMString("title")));
    int code = 0;
    head->appendChild(title, code);
    QCOMPARE(title->text().string(), QString(""));
    ElementImpl* span = page.document->createElement(DOMString("span"));
    // The span goes in first, so the text node that setText has to find is not the first child.
    title->appendChild(span, code);
    auto* text = new TextImpl(page.document, DOMString("old"));
    title->appendChild(text, code);
    title->setText(DOMString("new"));
    QVERIFY(title->firstChild() == span);
    // The existing text node was rewritten in place, and the span before it was left alone.
    QCOMPARE(text->nodeValue().string(), QStringLiteral("new"));
    QCOMPARE(title->text().string(), QString("")); // the first child is no text
    // The document's title gathers the text children, so it shows "new" although text() looks at
    // the first child only.
    QCOMPARE(page.document->title().string(), QStringLiteral("new"));

    // This title has no children and is in no document, so setText has to create the text node
    // itself.
    auto* empty = static_cast<HTMLTitleElementImpl*>(page.document->createElement(DOMString("title")));
    NodeRef keep(empty);
    empty->setText(DOMString("made"));
    QCOMPARE(empty->text().string(), QStringLiteral("made"));
}

void TestHeadElements::pageWithoutTitleGetsTheNullTitle()
{
    // A page without a title still sets the null title once, which shows the page address.
    Page page;
    page.write(QStringLiteral("<p>no title"));
    QVERIFY(page.document->title().isNull());
    // Comparing the whole list also proves that the caption was set only once.
    QCOMPARE(page.part().captions, QStringList {QStringLiteral("http://127.0.0.1:1/dir/page.html")});

    Page titled;
    titled.write(QStringLiteral("<title> Here\n  and there </title><p>x"));
    // The document keeps the line break from the markup; only the caption shown by the component
    // is folded.
    QVERIFY(titled.document->title().string().contains(QLatin1String("Here\n")));
    // The caption is one line.
    QCOMPARE(titled.part().captions, QStringList {QStringLiteral("Here and there")});
}

// ---------------------------------------------------------------------------------------------------------------
// body

void TestHeadElements::bodyColours_data()
{
    QTest::addColumn<QString>("attributes");
    // A dash in this column or the next stands for no presentational value at all.
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("background");
    // The body names no text colour, yet it gets black, so that text stays readable on the page's
    // own background.
    QTest::newRow("background without text is black on it") << "bgcolor=white"
                                                            << "black"
                                                            << "white";
    QTest::newRow("text colour wins") << "bgcolor=white text=red"
                                      << "red"
                                      << "white";
    QTest::newRow("text alone") << "text=blue"
                                << "blue"
                                << "-";
    QTest::newRow("nothing") << ""
                             << "-"
                             << "-";
    // Blanks only are no address, so there is no image and therefore no black text either.
    QTest::newRow("white-space background is none") << "background='  '"
                                                    << "-"
                                                    << "-";
}

void TestHeadElements::bodyColours()
{
    QFETCH(QString, attributes);
    QFETCH(QString, color);
    QFETCH(QString, background);
    Page page;
    page.write(QStringLiteral("<body %1>x</body>").arg(attributes));
    HTMLBodyElementImpl* body = bodyOf(page);
    // Stops here if there is no body element, before the checks below would use a null pointer.
    QVERIFY(body);
    QCOMPARE(presentational(body, CSS_PROP_COLOR), color);
    QCOMPARE(presentational(body, CSS_PROP_BACKGROUND_COLOR), background);
}

void TestHeadElements::bodyBackground()
{
    Page page;
    // Installed before the write, because the background value is passed to the parser while the
    // page is read. It is declared after the page and so removes itself first.
    BackgroundTextRecorder recorder;
    page.write(QStringLiteral("<body background=\"img/a'b.png\" bgproperties=FIXED>x</body>"));
    HTMLBodyElementImpl* body = bodyOf(page);
    // The quote in the address is escaped in the url() text, so that the parser reads the whole
    // address back and nothing after the quote becomes CSS.
    QCOMPARE(recorder.texts.size(), 1);
    // The recorded text is read back by a fresh parse, which shows that the address survives with
    // its quote and is already absolute.
    QCOMPARE(imageAddressOf(recorder.texts.value(0)), QStringLiteral("http://127.0.0.1:1/dir/img/a'b.png"));
    // The keyword is matched without regard to case, as FIXED in the markup shows.
    QCOMPARE(presentational(body, CSS_PROP_BACKGROUND_ATTACHMENT), QStringLiteral("fixed"));
    // A background image counts as a background: black text unless the page names a colour.
    QCOMPARE(presentational(body, CSS_PROP_COLOR), QStringLiteral("black"));

    Page blank;
    blank.write(QStringLiteral("<body background='  ' bgproperties=scroll>x</body>"));
    HTMLBodyElementImpl* blankBody = bodyOf(blank);
    QCOMPARE(presentational(blankBody, CSS_PROP_BACKGROUND_IMAGE), QStringLiteral("-"));
    // A bgproperties value other than "fixed" sets nothing.
    QCOMPARE(presentational(blankBody, CSS_PROP_BACKGROUND_ATTACHMENT), QStringLiteral("-"));
    QCOMPARE(presentational(blankBody, CSS_PROP_COLOR), QStringLiteral("-"));
}

void TestHeadElements::linkColoursAddRules()
{
    Page page;
    page.write(QStringLiteral("<body link=red vlink=#00ff00>x</body>"));
    HTMLBodyElementImpl* body = bodyOf(page);
    // One rule for each colour given, in the order of link before vlink.
    QCOMPARE(linkRules(body).size(), 2);
    QVERIFY(linkRules(body).at(0).startsWith(QLatin1String("a:link")));
    QVERIFY(linkRules(body).at(1).startsWith(QLatin1String("a:visited")));
    // A changed colour adds a rule behind; the later one wins by order.
    setAttr(body, "link", QStringLiteral("blue"));
    // Taken after the change: the old red rule is still at index 0, and the new blue one follows
    // at index 2.
    const QStringList rules = linkRules(body);
    QCOMPARE(rules.size(), 3);
    QVERIFY(rules.at(2).startsWith(QLatin1String("a:link")));
    // Accepts both ways of writing the colour as text, by name or by its three components.
    QVERIFY(rules.at(2).contains(QLatin1String("blue")) || rules.at(2).contains(QLatin1String("0, 0, 255")));
    // A removed colour adds nothing, so the last one stays in force.
    removeAttr(body, "link");
    QCOMPARE(linkRules(body).size(), 3);
    QCOMPARE(body->link().isNull(), true);
    body->setALink(DOMString("white"));
    QCOMPARE(body->aLink().string(), QStringLiteral("white"));
    // A colour set through the DOM method goes the same way as an attribute and adds a fourth
    // rule.
    QCOMPARE(linkRules(body).size(), 4);
}

void TestHeadElements::linkColoursAreParsedNotCopied_data()
{
    QTest::addColumn<QString>("value");
    // An empty string means that the sheet must hold no rule at all.
    QTest::addColumn<QString>("rule"); // the rules of the link sheet afterwards, joined by "|"
    const QString red = QStringLiteral("a:active { color: red; }");
    QTest::newRow("plain") << "red" << red;
    // The parser reads the leading colour; the rest never reaches the sheet.
    QTest::newRow("closing brace") << "red} * { background: url(http://127.0.0.1:1/x) } a { color: red" << red;
    // Unlike the closing brace, a semicolon makes the whole value fail, so not even the leading
    // red is kept.
    QTest::newRow("semicolon") << "red; background-image: url(http://127.0.0.1:1/x)" << QString();
    QTest::newRow("comment opener") << "red /* x" << red;
    // A word that is no colour must not produce an empty rule.
    QTest::newRow("no colour") << "notacolour" << QString();
}

void TestHeadElements::linkColoursAreParsedNotCopied()
{
    QFETCH(QString, value);
    QFETCH(QString, rule);
    Page page;
    page.write(QStringLiteral("<body>x</body>"));
    HTMLBodyElementImpl* body = bodyOf(page);
    // Set on a body already in the document, so the rule comes from the attribute change alone.
    setAttr(body, "alink", value);
    // The rule is built from the colour as the CSS parser read it, so attribute text never becomes CSS.
    const QStringList rules = linkRules(body);
    // Joining makes extra rules visible: a second one would add a "|" and more text, and the
    // comparison would fail.
    QCOMPARE(rules.join(QLatin1Char('|')), rule);
}

void TestHeadElements::bodyMarginsFromTheView()
{
    Page framed;
    // Only the width is set, so left and right get a margin while top must stay without one.
    framed.view.m_marginWidth = 5;
    framed.write(QStringLiteral("<body leftmargin=20>x</body>"));
    HTMLBodyElementImpl* body = bodyOf(framed);
    // The frame's margins are applied at insertion, over the body's own leftmargin.
    QCOMPARE(presentational(body, CSS_PROP_MARGIN_LEFT), QStringLiteral("5px"));
    QCOMPARE(presentational(body, CSS_PROP_MARGIN_RIGHT), QStringLiteral("5px"));
    QCOMPARE(presentational(body, CSS_PROP_MARGIN_TOP), QStringLiteral("-"));

    Page own;
    // Both frame margins are set here, so that the body has something to override in each
    // direction.
    own.view.m_marginWidth = 5;
    own.view.m_marginHeight = 7;
    own.write(QStringLiteral("<body marginwidth=12 marginheight=3>x</body>"));
    // The body's own margins tell the view to drop the frame's.
    QCOMPARE(own.view.m_marginWidth, -1);
    QCOMPARE(own.view.m_marginHeight, -1);
    HTMLBodyElementImpl* ownBody = bodyOf(own);
    QCOMPARE(presentational(ownBody, CSS_PROP_MARGIN_LEFT), QStringLiteral("12px"));
    QCOMPARE(presentational(ownBody, CSS_PROP_MARGIN_BOTTOM), QStringLiteral("3px"));
}

void TestHeadElements::bodyEventAttributesActOnTheWindow()
{
    Page page;
    page.write(QStringLiteral("<body onfocus=\"f()\" onload=\"l()\" onclick=\"c()\">x</body>"));
    QVERIFY(page.document->windowEventListener(FOCUS_EVENT));
    QVERIFY(page.document->windowEventListener(LOAD_EVENT));
    // A click belongs to the body itself, so it must not show up among the window's listeners.
    QVERIFY(!page.document->windowEventListener(ATTR_CLICK_EVENT));
    QVERIFY(page.part().listeners.contains(QStringLiteral("onfocus=f()")));
    // The component still built a listener for the click; only the place where it is attached
    // differs.
    QVERIFY(page.part().listeners.contains(QStringLiteral("onclick=c()")));
    removeAttr(bodyOf(page), "onfocus");
    // Removing the attribute must also take the listener off the window, not just off the body.
    QVERIFY(!page.document->windowEventListener(FOCUS_EVENT));
}

void TestHeadElements::headAndHtmlElements()
{
    Page page;
    // The markup has no html or body tag, so the parser has to supply both elements itself.
    page.write(QStringLiteral("<head><title>t</title></head><p>x"));
    // The casts check the concrete class, since an element with the right tag id could still be of
    // a more general type.
    QVERIFY(dynamic_cast<HTMLHtmlElementImpl*>(page.firstWithTag(ID_HTML)));
    QVERIFY(dynamic_cast<HTMLHeadElementImpl*>(page.firstWithTag(ID_HEAD)));
    QVERIFY(dynamic_cast<HTMLBodyElementImpl*>(page.firstWithTag(ID_BODY)));
}

QTEST_MAIN(TestHeadElements)
#include "tst_head_elements.moc"
