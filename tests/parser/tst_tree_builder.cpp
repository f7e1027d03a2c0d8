/*
 * Feeds markup through the tokenizer and tree builder and compares the resulting document with an
 * expected tree written as a line of text. Most tests are pairs: a _data slot fills a table and
 * the slot of the same name runs once per row, often through parse(), which builds a document,
 * serialises it and releases it. The script tests use tokenizeInto() instead, so that a
 * TestEnvironment can log what runs, and others write through an HTMLDocumentImpl with or without
 * a view. Tests share the private home, which must be set up first, and the global settings, which
 * the ad filter test changes for the slots after it.
 */
#include "token_recorder.h"
#include "tree_serialiser.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "html/html_document_impl.h"
#include "html/html_script_element_impl.h"
#include "parser/html_tokenizer.h"
#include "parser/orvel_parser.h"
#include "part/orvel_part.h"
#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"
#include "tests/common/owning_view.h"
#include "tests/common/shown_page.h"
#include "view/orvel_view.h"

#include "core/nesting_limits.h"
#include <QTemporaryDir>

#include <QtTest>

using namespace DOM;

// Qt Test calls initTestCase before the other slots and then runs the tests in the order they are
// declared here, so the order matters where a test leaves something behind. The filter added by
// adFilteredImagesDropped stays in the shared settings; the markup of the slots declared after it
// holds no image it could match.
class TreeBuilderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void depthLimit_data();
    void depthLimit();
    void corpus_data();
    void corpus();
    void keptContent_data();
    void keptContent();
    void documentStreamKeepsTrailingText_data();
    void documentStreamKeepsTrailingText();
    void parseModes_data();
    void parseModes();
    void formatting_data();
    void formatting();
    // Has no data slot because its two parses depend on each other: the first must run before the
    // filter settings are written, the second after.
    void adFilteredImagesDropped();
    void noscript_data();
    void scriptTypes_data();
    void scriptTypes();
    void noscript();
    void scriptPlacement_data();
    void scriptPlacement();
    void sameTreeWithOrWithoutView_data();
    void sameTreeWithOrWithoutView();

private:
    // Deleted with its contents when the test object goes. The ad filter test writes its settings
    // file below the same path that initTestCase puts into the environment, so the two must agree
    // on the "/config" part.
    QTemporaryDir m_home;
};

void TreeBuilderTest::initTestCase()
{
    // The settings read and write their configuration below a private home.
    QVERIFY(m_home.isValid());
    // These must be set before anything reads the settings. The system-wide directories are
    // replaced as well as the personal ones, since otherwise a configuration installed on the
    // machine could change what the parser keeps. The variables only name paths: the config
    // directory is created later, by the test that needs a file in it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path() + QLatin1String("/config")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_home.path() + QLatin1String("/sysconfig")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + QLatin1String("/data")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_home.path() + QLatin1String("/sysdata")));
}

namespace {

// A part whose answer to jScriptEnabled() is chosen by the test. It gives no script proxy, no
// owner frame element and no event listener even when scripting is on, so a test can see what the
// parser does because scripts are enabled without a script being run through this part.
class SwitchPart : public OrvelPart {
public:
    explicit SwitchPart(bool scripting)
        : m_scripting(scripting)
    {
    }
    ScriptProxy* jScript() override { return nullptr; }
    bool jScriptEnabled() const override { return m_scripting; }
    NodeImpl* ownerFrameElement() const override { return nullptr; }
    EventListener* createHTMLEventListener(const QString&, const QString&, NodeImpl*, bool) override { return nullptr; }

private:
    bool m_scripting;
};

// Hands the flag on to the base, which is instantiated with SwitchPart. Tests keep it on the
// stack, declared before the document that uses it, so that it outlives that document.
class SwitchView : public OwningView<SwitchPart> {
public:
    explicit SwitchView(bool scripting)
        : OwningView(scripting)
    {
    }
};

// The document's children, each as its tree, one after the other.
QString topLevelTrees(const DocumentImpl* document)
{
    QStringList top;
    // Walks the document's own children instead of serialising only the root element, so a comment
    // or doctype in front of html shows up: "<!--c-->x" gives the comment, a space, then the html
    // tree. A document with no children gives an empty string.
    for (const NodeImpl* child = document->firstChild(); child; child = child->nextSibling())
        top << serialiseTree(child);
    return top.join(QLatin1Char(' '));
}

// The default mode, 3, is strict, so a row that does not name a mode is a strict one. Without a
// view the parser has no part to ask about scripting, which the noscript test relies on.
QString parse(const QString& markup, int parseMode = 3, OrvelView* view = nullptr)
{
    DocumentImpl* document = newHTMLTestDocument(parseMode);
    // This reference keeps the document alive through parsing and serialising. The trees are
    // copied into a string before it is given up, because the nodes may not be touched after
    // deref().
    document->ref();
    parseMarkup(document, markup, view);
    const QString trees = topLevelTrees(document);
    document->deref();
    return trees;
}

// Feeds markup to a tokenizer that builds into the document and hands its scripts to the environment.
void tokenizeInto(DocumentImpl* document, TestEnvironment& environment, const QString& markup)
{
    // The cast gives the null pointer the type of a view, so that overload resolution picks a
    // constructor taking a view and a document.
    orvel::HTMLTokenizer tokenizer(new orvel::OrvelParser(static_cast<OrvelView*>(nullptr), document), &environment);
    // Set before begin(), so the environment knows its tokenizer by the time a script is met. The
    // pointer refers to a local and is good only until this function returns; the callers read
    // just the environment's log afterwards.
    environment.tokenizer = &tokenizer;
    tokenizer.begin();
    tokenizer.write(orvel::TokenizerInputString(markup), true);
    tokenizer.finish();
}

// The first script element in tree order, or null.
NodeImpl* firstScript(DocumentImpl* document)
{
    NodeImpl* script = document->firstChild();
    // Goes down into children before moving on to siblings, so a script in the head is found
    // before one in the body. The node returned still belongs to the document and must not be used
    // after the caller's last deref().
    while (script && script->id() != ID_SCRIPT)
        script = script->traverseNextNode();
    return script;
}

} // namespace

// Markup to tree, strict parse mode (the mode of a document no doctype has changed).
void TreeBuilderTest::corpus_data()
{
    // In the expected trees an element is written as its name, its attributes in square brackets
    // and its children in round ones; text stands in quotes, and an element with neither
    // attributes nor children is its bare name. Two quoted texts side by side are two text nodes,
    // so a row also fixes where text is split. Strings that contain a round bracket followed by a
    // quote need the R"t( form, as the plain raw string would end there.
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("tree");

    // Text alone brings about html and body but no head; a head appears in these trees only where
    // a tag asks for one or an element has to go into it.
    QTest::newRow("text alone") << "hello"
                                << R"(html(body("hello")))";
    QTest::newRow("title alone") << "<title>T</title>"
                                 << R"(html(head(title("T"))))";
    QTest::newRow("explicit skeleton") << "<html><head><title>T</title></head><body><p>a</p></body></html>"
                                       << R"(html(head(title("T")) body(p("a"))))";
    // The meta is moved to a head made for it, in front of the body that is already open. It still
    // interrupts the text, so "a" and "b" stay two nodes.
    QTest::newRow("meta in body goes to the head") << "<body>a<meta name=x>b</body>"
                                                   << R"(html(head(meta[name=x]) body("a" "b")))";
    QTest::newRow("style in body goes to the head with its text") << "<p>a</p><style>p{}</style>"
                                                                  << R"(html(head(style("p{}")) body(p("a"))))";
    QTest::newRow("second title skipped") << "<title>A</title><title>B</title>x"
                                          << R"(html(head(title("A")) body("x")))";
    QTest::newRow("anchors close anchors") << "<a href=1>x<a href=2>y"
                                           << R"(html(body(a[href=1]("x") a[href=2]("y"))))";
    QTest::newRow("div closes p") << "<p>a<div>b</div>"
                                  << R"(html(body(p("a") div("b"))))";
    QTest::newRow("b stays in p") << "<p>a<b>b</b>c</p>"
                                  << R"(html(body(p("a" b("b") "c"))))";
    // With no p open, the end tag is treated as an empty paragraph, not ignored. Compare the stray
    // div end tag further down, which leaves no trace but the split between the texts.
    QTest::newRow("stray p end tag makes an empty p") << "a</p>b"
                                                      << R"(html(body("a" p "b")))";
    QTest::newRow("br end tag in strict mode") << "a<br></br>b"
                                               << R"(html(body("a" br "b")))";
    // While a form is open a second one is dropped, tag only: the input inside it goes to the
    // first form. The one end tag then closes that first form, which leaves x outside.
    QTest::newRow("nested form dropped") << "<form id=1><form id=2><input></form>x"
                                         << R"(html(body(form[id=1](input) "x")))";
    QTest::newRow("li in nested lists") << "<ul><li>a<ul><li>b</ul><li>c</ul>"
                                        << R"(html(body(ul(li("a" ul(li("b"))) li("c")))))";
    QTest::newRow("dt dd dt siblings") << "<dl><dt>a<dd>b<dt>c</dl>"
                                       << R"(html(body(dl(dt("a") dd("b") dt("c")))))";
    QTest::newRow("dt outside dl gets a dl") << "<dt>a"
                                             << R"(html(body(dl(dt("a")))))";
    // Only the element is refused; its text goes into the body. The same markup keeps its li in
    // the other two modes, as the parseModes rows show.
    QTest::newRow("li in body refused when strict") << "<li>a"
                                                    << R"(html(body("a")))";
    QTest::newRow("td closes th") << "<table><tr><th>a<td>b</table>"
                                  << R"(html(body(table(tbody(tr(th("a") td("b")))))))";
    // A new cell closes the open cell of its own table only. The inner td does not reach the outer
    // th, so once the inner table has ended, b still lands in that th.
    QTest::newRow("td in nested table keeps outer th")
        << "<table><tr><th><table><tr><td>a</table>b</th></table>"
        << R"(html(body(table(tbody(tr(th(table(tbody(tr(td("a")))) "b")))))))";
    QTest::newRow("implicit tbody and tr") << "<table><td>a</table>"
                                           << R"(html(body(table(tbody(tr(td("a")))))))";
    QTest::newRow("tr gets a tbody") << "<table><tr><td>a</table>"
                                     << R"(html(body(table(tbody(tr(td("a")))))))";
    // Text that may not stand directly in a table goes in front of it, so the tree order differs
    // from the order in the markup. White space alone is dropped instead, as the next row shows.
    QTest::newRow("text in table moves in front") << "<table>x<tr><td>a</table>"
                                                  << R"(html(body("x" table(tbody(tr(td("a")))))))";
    QTest::newRow("white space in table dropped") << "<table> <tr><td>a</td></tr> </table>"
                                                  << R"(html(body(table(tbody(tr(td("a")))))))";
    // The div leaves the table, but the row stays open behind it: the td that follows goes into
    // the same tr, and no second row is made.
    QTest::newRow("div in tr placed before the table") << "<table><tr><div>x</div><td>a</table>"
                                                       << R"(html(body(div("x") table(tbody(tr(td("a")))))))";
    QTest::newRow("options are siblings") << "<select><option>a<option>b</select>"
                                          << R"(html(body(select(option("a") option("b")))))";
    // A select takes no control: the input ends it and stays in the form.
    QTest::newRow("hidden input ends the select") << "<select><input type=hidden><option>a</select>"
                                                  << R"(html(body(select input[type=hidden] "a")))";
    // The second select tag acts as an end tag and makes no element. The option after it then has
    // no select to go into and is dropped with its text kept, and the last end tag finds nothing
    // to close, so "b" and "c" both end up in the body.
    QTest::newRow("select inside option closes the select") << "<select><option>a<select><option>b</select>c"
                                                            << R"(html(body(select(option("a")) "b" "c")))";
    // The first body wins: bgcolor stays red although the second tag says green, and only the new
    // name, text, is added.
    QTest::newRow("second body merges attributes") << "<body bgcolor=red>a<body text=blue bgcolor=green>b"
                                                   << R"(html(body[bgcolor=red text=blue]("a" "b")))";
    // Here the later tag wins, unlike for body: lang turns from en to de in its old place, and dir
    // is appended.
    QTest::newRow("second html merges attributes") << "<html lang=en>a<html dir=rtl lang=de>"
                                                   << R"(html[lang=de dir=rtl](body("a")))";
    QTest::newRow("frameset after empty implicit body") << "<frameset><frame src=a></frameset>"
                                                        << R"(html(frameset(frame[src=a])))";
    // Whether a frameset is taken depends on what came before it. With nothing in the body it
    // stands in the body's place, as in the row above; once a paragraph exists, the frameset and
    // its frame are dropped.
    QTest::newRow("frameset after body content dropped") << "<p>x</p><frameset><frame src=a></frameset>"
                                                         << R"(html(body(p("x"))))";
    QTest::newRow("noscript kept without scripts") << "<noscript>n</noscript>"
                                                   << R"(html(body(noscript("n"))))";
    // The noframes element itself is kept, but empty: its content is skipped up to the end tag,
    // and x follows as usual.
    QTest::newRow("noframes content skipped") << "<body><noframes>n</noframes>x"
                                              << R"(html(body(noframes "x")))";
    QTest::newRow("comment before anything") << "<!--c-->x"
                                             << R"(<!--c--> html(body("x")))";
    // An isindex is not placed in the head. It is held until the body opens, then becomes a form
    // with a rule, the prompt, the field and another rule, in front of the paragraph that opened
    // the body.
    QTest::newRow("isindex in head appears when the body opens")
        << "<head><isindex prompt=Q></head><p>x"
        << R"(html(head body(form(hr "Q" isindex[name=isindex type=orvel_isindex] hr) p("x"))))";
    QTest::newRow("p does not take a table when strict") << "<p>a<table><tr><td>b</table>"
                                                         << R"(html(body(p("a") table(tbody(tr(td("b")))))))";
    QTest::newRow("object inside pre ends the pre") << "<pre>a<object>b</object></pre>"
                                                    << R"(html(body(pre("a") object("b"))))";
    QTest::newRow("button inside button ends it") << "<button>a<button>b</button>"
                                                  << R"(html(body(button("a") button("b"))))";
    QTest::newRow("unknown tag nests like span") << "<p>a<blink>b</blink>c"
                                                 << R"(html(body(p("a" blink("b") "c"))))";
    // Strict lists refuse a dd: an unmarked item takes its place, and the dd, refused there too, is dropped.
    QTest::newRow("dd in a strict list gets an item") << "<ul><dd>x</ul>"
                                                      << R"(html(body(ul(li("x")))))";
    // The stray div is moved in front of the first table and takes b. The second table tag closes
    // the first table, and the new table becomes its sibling, not a child of the div, though the
    // div was never closed.
    QTest::newRow("table inside stray content closes the table")
        << "<table><tr><td>a</td><div>b<table><tr><td>c</table>"
        << R"(html(body(div("b") table(tbody(tr(td("a")))) table(tbody(tr(td("c")))))))";
    QTest::newRow("caption then rows") << "<table><caption>c<tr><td>a</table>"
                                       << R"(html(body(table(caption("c") tbody(tr(td("a")))))))";
    QTest::newRow("colgroup holds cols") << "<table><colgroup><col><col><tr><td>a</table>"
                                         << R"(html(body(table(colgroup(col col) tbody(tr(td("a")))))))";
    QTest::newRow("link in head stays") << "<head><link rel=a></head>x"
                                        << R"(html(head(link[rel=a]) body("x")))";
    // The area closes the paragraph in order to become a child of the map itself, which leaves the
    // p empty.
    QTest::newRow("area joins the open map") << "<map name=m><p><area href=a></map>"
                                             << R"(html(body(map[name=m](p area[href=a]))))";
    // The h2 end tag does not end the open h1: "b" still goes into it, as a second text node.
    QTest::newRow("heading end tag closes another heading level") << "<h1>a</h2>b"
                                                                  << R"(html(body(h1("a" "b"))))";
    QTest::newRow("label inside label ends the outer") << "<label>a<label>b</label>"
                                                       << R"(html(body(label("a") label("b"))))";
    // The first form cannot be closed, because a div inside it is still open, but the parser no
    // longer counts it as the current form. The second form is therefore not dropped as nested; it
    // goes into the inner div, inside the first form's element.
    QTest::newRow("form end tag forgets a form it cannot close")
        << "<div><form id=1><div>a</form><form id=2>b"
        << R"(html(body(div(form[id=1](div("a" form[id=2]("b")))))))";
    QTest::newRow("nobr closes nobr") << "<nobr>a<nobr>b"
                                      << R"(html(body(nobr("a") nobr("b"))))";
    // An li closes an earlier li only up to the nearest list. The two inner items are siblings in
    // the ol, and after that list ends "c" is back in the outer item.
    QTest::newRow("new li does not cross an open list") << "<ul><li><ol><li>a<li>b</ol>c"
                                                        << R"(html(body(ul(li(ol(li("a") li("b")) "c")))))";
    QTest::newRow("end tag without open element ignored") << "a</div>b"
                                                          << R"(html(body("a" "b")))";
    // A script met before head or body becomes a child of html directly, and no head is made to
    // hold it.
    QTest::newRow("script before anything keeps its text") << "<script>s()</script><p>x"
                                                           << R"t(html(script("s()") body(p("x"))))t";
    QTest::newRow("script after the head stays in html") << "<head><title>t</title></head><script>s()</script><body>x"
                                                         << R"t(html(head(title("t")) script("s()") body("x")))t";
}

void TreeBuilderTest::corpus()
{
    QFETCH(QString, markup);
    QFETCH(QString, tree);
    // parse() makes a new document for this row, so no row can see what another left in a tree.
    QCOMPARE(parse(markup), tree);
}

// Markup whose content the tree keeps, however broken it is: attribute names, text, the content of raw-text
// elements and what follows them. Strict mode.
void TreeBuilderTest::keptContent_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("tree");

    QTest::newRow("second body keeps attribute prefixes") << "<p>x</p><body xml:lang=fr x:onload=y>"
                                                          << R"(html(body[xml:lang=fr x:onload=y](p("x"))))";
    // Attributes are matched by their full name with prefix. The plain lang is already there and
    // keeps en, while xml:lang counts as another name and is added.
    QTest::newRow("second body adds a prefixed name beside the plain one")
        << "<body lang=en>a<body xml:lang=fr lang=de>"
        << R"(html(body[lang=en xml:lang=fr]("a")))";
    QTest::newRow("second html keeps attribute prefixes") << "<html><p>x<html xml:lang=fr x:dir=rtl>"
                                                          << R"(html[xml:lang=fr x:dir=rtl](body(p("x"))))";
    // The key generator lists its key sizes as options of its own.
    QTest::newRow("keygen stays in its form")
        << "<form><keygen name=k><input name=q></form>x"
        << R"t(html(body(form(keygen[name=k](option("2048 (High Grade)")) input[name=q]) "x")))t";
    QTest::newRow("keygen in a paragraph") << "<p>a<keygen name=k>b</p>"
                                           << R"t(html(body(p("a" keygen[name=k](option("2048 (High Grade)")) "b"))))t";
    QTest::newRow("lone less-than sign") << "<"
                                         << R"(html(body("<")))";
    QTest::newRow("less-than sign at the end") << "<p>a <"
                                               << R"(html(body(p("a <"))))";
    // A less-than sign followed by a digit does not start a tag, so both stay text even when the
    // input ends right there.
    QTest::newRow("less-than sign before a digit at the end") << "a<3"
                                                              << R"(html(body("a<3")))";
    QTest::newRow("unknown reference keeps its semicolon") << "&Foo;"
                                                           << R"(html(body("&Foo;")))";
    QTest::newRow("unknown reference in a URL") << R"(<a href="?a=1&b;">x</a>)"
                                                << R"(html(body(a[href=?a=1&b;]("x"))))";
    // The longest known name is taken from the front: "&ampx;" becomes an ampersand followed by
    // "x;", while in "&amp;" the semicolon belongs to the reference and disappears.
    QTest::newRow("known prefix of an unknown name") << "&ampx; &amp;"
                                                     << R"(html(body("&x; &")))";
    // The comment opened inside the script is never closed, so looking for its end would swallow
    // the rest of the page. The end tag counts after all: the script keeps its text, and BAR is
    // outside it.
    QTest::newRow("script whose comment hides the end tag") << "FOO<script>'<!--'</script>BAR"
                                                            << R"(html(body("FOO" script("'<!--'") "BAR")))";
    QTest::newRow("style whose comment hides the end tag") << "<style><!--</style>X"
                                                           << R"(html(head(style("<!--")) body("X")))";
    QTest::newRow("title whose comment hides the end tag") << "<title><!--</title>X"
                                                           << R"(html(head(title("<!--")) body("X")))";
    QTest::newRow("textarea whose comment hides the end tag") << "<textarea><!--</textarea>X"
                                                              << R"(html(body(textarea("<!--") "X")))";
    // Shows that the first style stops at its own end tag and does not run on to the second one.
    // Both styles end up in the head although a paragraph stood between them.
    QTest::newRow("end tag after the hidden one is markup again")
        << "<style><!--</style><p>a</p><style>b</style>"
        << R"(html(head(style("<!--") style("b")) body(p("a"))))";
    // With no end tag the script takes everything up to the end of the input as its text. The b
    // tag in the string stays characters and makes no element.
    QTest::newRow("script left open keeps its text") << "<p>a<script>var s = '<b>';"
                                                     << R"(html(body(p("a" script("var s = '<b>';")))))";
    QTest::newRow("style left open keeps its text") << "<style>p { color: red }"
                                                    << R"(html(head(style("p { color: red }"))))";
    // An end tag cut off before its closing bracket is not added to the style's text.
    QTest::newRow("style end tag cut by the end") << "<style>p{}</style"
                                                  << R"(html(head(style("p{}"))))";
    // In the corpus a second title right after the first loses its text as well. Here body content
    // has already begun, so only the element is dropped and "B" joins the paragraph as a text node
    // of its own.
    QTest::newRow("second title in the body keeps its text") << "<title>A</title><p>x<title>B</title>"
                                                             << R"(html(head(title("A")) body(p("x" "B"))))";
    // A page of one isindex still gets its body and form.
    QTest::newRow("isindex alone") << R"(<isindex prompt="Search: ">)"
                                   << R"(html(body(form(hr "Search: " isindex[name=isindex type=orvel_isindex] hr))))";
    QTest::newRow("isindex alone in the head")
        << "<head><isindex prompt=Q></head>"
        << R"(html(head body(form(hr "Q" isindex[name=isindex type=orvel_isindex] hr))))";
    // A solidus in a tag separates attributes; the element stays.
    QTest::newRow("solidus after a tag name") << "<b/x>bold</b>"
                                              << R"(html(body(b[x=]("bold"))))";
    QTest::newRow("solidus before an attribute") << "<img/src=a.png>"
                                                 << R"(html(body(img[src=a.png])))";
    QTest::newRow("solidus between attributes") << R"(<p><img src="a.png"/alt="b"/>x)"
                                                << R"(html(body(p(img[src=a.png alt=b] "x"))))";
    QTest::newRow("self-closing br") << "a<br/>b<br />c"
                                     << R"(html(body("a" br "b" br "c")))";
    // Controls after a select left open end it: the form keeps them and the text after them stays out of the
    // last option.
    QTest::newRow("submit after an unclosed select")
        << "<form><select><option>1<option>2<input type=submit>X</form>"
        << R"(html(body(form(select(option("1") option("2")) input[type=submit] "X"))))";
    QTest::newRow("textarea after an unclosed select") << "<select><option>1<textarea>t</textarea>x"
                                                       << R"(html(body(select(option("1")) textarea("t") "x")))";
    QTest::newRow("keygen after an unclosed select")
        << "<select><option>1<keygen name=k>x"
        << R"t(html(body(select(option("1")) keygen[name=k](option("2048 (High Grade)")) "x")))t";
    // The input has already ended the select, so the option that follows is refused and leaves
    // only its text. The select end tag then closes nothing, but it splits "2" from "y".
    QTest::newRow("option after the select a control ended") << "<select><option>1<input><option>2</select>y"
                                                             << R"(html(body(select(option("1")) input "2" "y")))";
    // The blanks on both sides of X must survive: the text now stands in the body between inline
    // content, not in a select.
    QTest::newRow("blanks after a control that ended the select")
        << "<select><option>1<input type=submit> X <b>y</b>"
        << R"(html(body(select(option("1")) input[type=submit] " X " b("y"))))";
    // In strict mode, where only a list takes an item, a new item ends what the previous one left open.
    QTest::newRow("li after an open div") << "<!DOCTYPE html><ul><li><div>a<li>b</ul>"
                                          << R"(<!doctype html> html(body(ul(li(div("a")) li("b")))))";
    QTest::newRow("li after open inline and block elements")
        << "<!DOCTYPE html><ul><li><address><span>a<li>b<li><h3>c<li><pre>d<li>e</ul>"
        << R"(<!doctype html> html(body(ul(li(address(span("a"))) li("b") li(h3("c")) li(pre("d")) li("e")))))";
    // The li with "b" closes the one with "a", but neither leaves the inner ul while that is open.
    // Only after the inner list and the div have ended does the next li close the outer item.
    QTest::newRow("li does not leave a nested list")
        << "<!DOCTYPE html><ul><li><div><ul><li>a<li>b</ul></div><li>c</ul>"
        << R"(<!doctype html> html(body(ul(li(div(ul(li("a") li("b")))) li("c")))))";
    // A head element inside a paragraph closes it, as any block would; the paragraph's end tag then makes
    // an empty one. Nothing is lost.
    QTest::newRow("link inside a paragraph") << R"(<p>a <link href="x">b</p>)"
                                             << R"(html(head(link[href=x]) body(p("a ") "b" p)))";
}

void TreeBuilderTest::keptContent()
{
    QFETCH(QString, markup);
    QFETCH(QString, tree);
    QCOMPARE(parse(markup), tree);
}

// A page written through the document: close ends the input, and the text after the last tag reaches the
// tree as it does when the tokenizer is told to finish.
void TreeBuilderTest::documentStreamKeepsTrailingText_data()
{
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QString>("tree");

    QTest::newRow("text after the last tag") << QStringList {"<p>one</p>tail"} << R"(html(body(p("one") "tail")))";
    QTest::newRow("text only") << QStringList {"text only"} << R"(html(body("text only")))";
    // Text is gathered across the boundary between writes: the result is one node "ab", not "a"
    // and "b".
    QTest::newRow("text over two writes") << QStringList {"<b>a", "b"} << R"(html(body(b("ab"))))";
    QTest::newRow("less-than sign last") << QStringList {"x<"} << R"(html(body("x<")))";
}

void TreeBuilderTest::documentStreamKeepsTrailingText()
{
    QFETCH(QStringList, writes);
    QFETCH(QString, tree);
    // No view is passed, so this covers the document's own open, write and close calls without any
    // rendering.
    auto* document = new HTMLDocumentImpl(nullptr);
    document->ref();
    document->open();
    for (const QString& text : writes)
        document->write(text);
    document->close();
    // Closing must have ended the input and given up the tokenizer. If one were still there, text
    // could still be waiting in it and the tree below would be read too early.
    QVERIFY(!document->tokenizer());
    // A page that produced no root element is compared as an empty string, so the row fails with a
    // readable difference instead of a null access.
    QCOMPARE(document->documentElement() ? serialiseTree(document->documentElement()) : QString(), tree);
    document->deref();
}

// Rows that differ between the compatibility (1), transitional (2) and strict (3) modes.
void TreeBuilderTest::parseModes_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("tree");

    // Compatibility mode turns the br end tag into a second br; the other two modes ignore it.
    QTest::newRow("br end tag, compatibility") << "a<br></br>b" << 1 << R"(html(body("a" br br "b")))";
    QTest::newRow("br end tag, transitional") << "a<br></br>b" << 2 << R"(html(body("a" br "b")))";
    QTest::newRow("li in body, compatibility") << "<li>a" << 1 << R"(html(body(li("a"))))";
    QTest::newRow("li in body, transitional") << "<li>a" << 2 << R"(html(body(li("a"))))";
    // The same markup nests the table in the paragraph here, while strict mode closes the
    // paragraph first and makes the two siblings.
    QTest::newRow("table in p, transitional")
        << "<p>a<table><tr><td>b</table>" << 2 << R"(html(body(p("a" table(tbody(tr(td("b"))))))))";
    QTest::newRow("table in p, strict") << "<p>a<table><tr><td>b</table>" << 3
                                        << R"(html(body(p("a") table(tbody(tr(td("b")))))))";
    // Outside strict mode an li may stand in a div, so the new item is simply placed where the
    // parser is and nests inside the open div. Strict mode refuses it there, closes the div and
    // the first item, and makes a sibling.
    QTest::newRow("li after an open div, transitional")
        << "<ul><li><div>a<li>b</ul>" << 2 << R"(html(body(ul(li(div("a" li("b")))))))";
    QTest::newRow("li after an open div, strict")
        << "<ul><li><div>a<li>b</ul>" << 3 << R"(html(body(ul(li(div("a")) li("b")))))";
    QTest::newRow("dd in a list, compatibility") << "<ul><dd>x</ul>" << 1 << R"(html(body(ul(dd("x")))))";
    // Only the first doctype becomes a node, in front of html; the second is ignored.
    QTest::newRow("doctype before anything")
        << "<!DOCTYPE html><!DOCTYPE other>x" << 1 << R"(<!doctype html> html(body("x")))";
}

void TreeBuilderTest::parseModes()
{
    QFETCH(QString, markup);
    QFETCH(int, mode);
    QFETCH(QString, tree);
    QCOMPARE(parse(markup, mode), tree);
}

// Misnested formatting elements are closed and opened again.
void TreeBuilderTest::formatting_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("tree");

    // A block does not stay inside a formatting element that ends within it. The b is closed after
    // "1", the div becomes its sibling, and a new b inside the div covers "2"; "3" comes after the
    // end tag and is plain.
    QTest::newRow("b across div") << "<b>1<div>2</b>3</div>"
                                  << R"(html(body(b("1") div(b("2") "3"))))";
    // Only b is ended inside the div, so only b is moved into it. The i is still open at that
    // point and is made again around the div.
    QTest::newRow("b and i across div") << "<b><i>1<div>2</b>"
                                        << R"(html(body(b(i("1")) i(div(b("2"))))))";
    QTest::newRow("b outside p stays open") << "<b>1<p>2</p>3"
                                            << R"(html(body(b("1" p("2") "3"))))";
    // The end of the div closes the b inside it, but the b was never ended in the markup, so it is
    // opened again for "2" after the div.
    QTest::newRow("div end reopens b") << "<div><b>1</div>2"
                                       << R"(html(body(div(b("1")) b("2"))))";
    // An end tag in a cell does not reach a formatting element outside the table. The b stays
    // around the whole table, and the tag only splits the cell's text in two.
    QTest::newRow("b end across table has no effect") << "<b><table><tr><td>1</b>2</table>"
                                                      << R"(html(body(b(table(tbody(tr(td("1" "2"))))))))";
    // Both the div and the b reopened after it stand in front of the table, in the order of the
    // markup. The table itself is left with nothing but an empty tbody.
    QTest::newRow("reopened b in front of the table") << "<table><div><b>1</div>2</table>"
                                                      << R"(html(body(div(b("1")) b("2") table(tbody))))";
    // Moving a pre out of the formatting elements around it must not count its forbidden tags down twice:
    // the counters would wrap and every later object would close all open blocks.
    QTest::newRow("counters after a moved pre") << "<b><i>1<pre>2</b>3</pre><div><object>x</object>y</div>"
                                                << R"(html(body(b(i("1")) i(pre(b("2") "3") div(object("x") "y")))))";
}

void TreeBuilderTest::formatting()
{
    QFETCH(QString, markup);
    QFETCH(QString, tree);
    QCOMPARE(parse(markup), tree);
}

void TreeBuilderTest::adFilteredImagesDropped()
{
    // The first address has blanks around it and the image input spells its type in capitals. Both
    // must still be filtered, so the check has to ignore surrounding blanks and the case of the
    // type. The second image matches no filter, and the text input is no image; both must stay.
    const QString markup = QStringLiteral("<img src=\" http://ads.example/b.png \"><img src=http://x/a.png>"
                                          "<input type=IMAGE src=http://ads.example/c.png><input type=text>");
    const QString all = QStringLiteral("html(body(img[src= http://ads.example/b.png ] img[src=http://x/a.png] "
                                       "input[type=IMAGE src=http://ads.example/c.png] input[type=text]))");
    // Nothing is dropped while ad hiding is off.
    QCOMPARE(parse(markup), all);

    // The file must be written and closed before init() reads it, otherwise the filter stays off.
    // Enabled turns filtering on and Shrink has the matching elements left out of the tree.
    QDir().mkpath(m_home.path() + QLatin1String("/config"));
    QFile rc(m_home.path() + QLatin1String("/config/orvelrc"));
    QVERIFY(rc.open(QIODevice::WriteOnly));
    rc.write("[Filter Settings]\nEnabled=true\nShrink=true\n");
    rc.close();
    OrvelSettings* settings = OrvelGlobal::defaultHTMLSettings();
    settings->init();
    settings->addAdFilter(QStringLiteral("http://ads.example/*"));
    // Checks the filter by itself first, so that a wrong tree below points to the parser and not
    // to settings that were never loaded.
    QVERIFY(settings->isAdFiltered(QStringLiteral("http://ads.example/b.png")));
    QCOMPARE(parse(markup), QStringLiteral("html(body(img[src=http://x/a.png] input[type=text]))"));
}

// The tree builder keeps noscript content only for a component that runs no scripts.
void TreeBuilderTest::noscript_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("scripting");
    QTest::addColumn<QString>("tree");

    const QString plain = QStringLiteral("a<noscript>n<b>bold</b></noscript>z");
    QTest::newRow("scripts off keeps content") << plain << false << R"(html(body("a" noscript("n" b("bold")) "z")))";
    QTest::newRow("scripts on drops content") << plain << true << R"(html(body("a" noscript "z")))";
    // A noscript does not stay in the head: it closes the head and opens the body in both cases.
    // Only its content depends on scripting.
    const QString head = QStringLiteral("<head><noscript>x</noscript></head><p>y");
    QTest::newRow("in head, scripts off") << head << false << R"(html(head body(noscript("x") p("y"))))";
    QTest::newRow("in head, scripts on") << head << true << R"(html(head body(noscript p("y"))))";
    // With no end tag the skipping runs to the end of the input, so "rest" is lost and the empty
    // element remains.
    QTest::newRow("unclosed, scripts on") << QStringLiteral("a<noscript>rest") << true << R"(html(body("a" noscript)))";
    // The self-closing form makes no element and skips nothing after it.
    const QString empty = QStringLiteral("a<noscript/>b<p>c</p>");
    QTest::newRow("self-closing, scripts on") << empty << true << R"(html(body("a" "b" p("c"))))";
    QTest::newRow("self-closing, scripts off") << empty << false << R"(html(body("a" "b" p("c"))))";
    QTest::newRow("self-closing noframes")
        << QStringLiteral("<body>a<noframes/>b<noembed/>c") << true << R"(html(body("a" "b" "c")))";
}

void TreeBuilderTest::noscript()
{
    QFETCH(QString, markup);
    QFETCH(bool, scripting);
    QFETCH(QString, tree);
    // The view lives on the stack for the whole test, longer than the document that parse() makes
    // and releases inside the call.
    SwitchView view(scripting);
    QCOMPARE(parse(markup, 3, &view), tree);
    // Without a view the component cannot ask for scripts, so the content stays.
    if (!scripting)
        QCOMPARE(parse(markup), tree);
}

// The tokenizer runs a parsed script only when its element accepts the type and language.
void TreeBuilderTest::scriptTypes_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<bool>("runs");
    QTest::newRow("plain") << "" << true;
    // The type is compared without surrounding blanks and without regard to case.
    QTest::newRow("javascript type") << " type=\" TEXT/JavaScript \"" << true;
    QTest::newRow("other type") << " type=text/vbscript" << false;
    // A type that is present decides even when it is blank: the language attribute beside it would
    // be accepted on its own but is not asked.
    QTest::newRow("blank type") << " type=\"  \" language=javascript" << false;
    QTest::newRow("javascript language") << " language=JavaScript1.2" << true;
    QTest::newRow("other language") << " language=tcl" << false;
    // A script meant for another object's event is not run while parsing. An empty for attribute,
    // in the next row, counts as if it were absent.
    QTest::newRow("for") << " for=window event=onload" << false;
    QTest::newRow("empty for") << " for=\"\"" << true;
}

void TreeBuilderTest::scriptTypes()
{
    QFETCH(QString, attributes);
    QFETCH(bool, runs);
    DocumentImpl* document = newHTMLTestDocument();
    document->ref();
    TestEnvironment environment;
    tokenizeInto(document, environment, QStringLiteral("<body>x<script%1>code()</script>after").arg(attributes));
    // The environment logs a script when the tokenizer hands it over, so one entry means it ran
    // and none means it was refused.
    QCOMPARE(environment.log.size(), runs ? 1 : 0);
    NodeImpl* script = firstScript(document);
    // The cast gives null both when no script was found and when the node has another class, so
    // the check below covers both.
    auto* element = dynamic_cast<HTMLScriptElementImpl*>(script);
    QVERIFY(element);
    QVERIFY(element->isParserMade());
    QVERIFY(!element->evaluated()); // the tokenizer ran it, not the element
    // A refused script keeps its text just like one that ran; only running it depends on the
    // attributes.
    QCOMPARE(element->text().string(), QString("code()"));
    document->deref();
}

// Scripts keep their text and run once wherever the recovery places them.
void TreeBuilderTest::scriptPlacement_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("parent");
    QTest::newRow("before anything") << "<script>code()</script>x"
                                     << "html";
    QTest::newRow("directly in html") << "<html><script>code()</script>x"
                                      << "html";
    QTest::newRow("after the head") << "<html><head></head><script>code()</script>x"
                                    << "html";
    QTest::newRow("in the head") << "<head><script>code()</script></head>x"
                                 << "head";
    QTest::newRow("in the body") << "<body>x<script>code()</script>"
                                 << "body";
}

void TreeBuilderTest::scriptPlacement()
{
    QFETCH(QString, markup);
    QFETCH(QString, parent);
    DocumentImpl* document = newHTMLTestDocument();
    document->ref();
    TestEnvironment environment;
    tokenizeInto(document, environment, markup);
    // Exactly one entry: moving a script to another place in the tree must neither lose its run
    // nor cause a second one.
    QCOMPARE(environment.log.size(), 1);
    NodeImpl* script = firstScript(document);
    QVERIFY(script);
    // Lower-cased before comparing, so the expected parent can be written in small letters
    // whatever case the node name is reported in.
    QCOMPARE(script->parentNode()->nodeName().string().toLower(), parent);
    QCOMPARE(script->textContent().string(), QString("code()"));
    // The page after the script is not lost.
    QVERIFY(serialiseTree(document).contains(QLatin1String("body(")));
    document->deref();
}

// A page parsed for a view, its renderers made as the nodes are placed, and the same page parsed with no view:
// one tree. Elements without an inline tag that render inline (tags met at run time, SVG written into HTML)
// are where the two could part.
void TreeBuilderTest::sameTreeWithOrWithoutView_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("tree");

    // The datalist refuses the option, but its text stays inside the datalist. The element must
    // not be closed over the refusal, with or without a renderer.
    QTest::newRow("option in a datalist") << "<p><datalist><option>Apple</datalist>x</p>"
                                          << R"(html(body(p(datalist("Apple") "x"))))";
    QTest::newRow("rows in a template") << "<template><tr><td>a</td></tr></template>b"
                                        << R"(html(body(template("a") "b")))";
    QTest::newRow("cell in svg") << "<p><svg><td>x</td><rect/></svg>y"
                                 << R"(html(body(p(svg("x" rect) "y"))))";
    QTest::newRow("list item in an unknown element") << "<!DOCTYPE html><p><x-card><li>a</li></x-card>b"
                                                     << R"(<!doctype html> html(body(p(x-card("a") "b"))))";
    // An element of an inline tag closes for content it refuses, on both roads.
    QTest::newRow("inline tag") << "<p><b><option>a</b>c"
                                << R"(html(body(p(b) "a" "c")))";
}

void TreeBuilderTest::sameTreeWithOrWithoutView()
{
    QFETCH(QString, markup);
    QFETCH(QString, tree);
    SwitchView view(false);
    auto* shown = new HTMLDocumentImpl(&view);
    shown->ref();
    shown->setURL(QUrl(QStringLiteral("http://127.0.0.1:1/page.html")));
    showPage(shown, markup);
    // Makes sure the page really has renderers. Without them this half would take the same road as
    // the second document and the comparison would prove nothing.
    QVERIFY(shown->documentElement() && shown->documentElement()->renderer());
    const QString withView = topLevelTrees(shown);
    // The tree is already copied into a string. The renderers are taken down while the view still
    // exists, and only then is the document released.
    shown->detach();
    shown->deref();

    auto* plain = new HTMLDocumentImpl(nullptr);
    plain->ref();
    plain->open();
    plain->write(markup);
    plain->close();
    const QString withoutView = topLevelTrees(plain);
    plain->deref();

    // Both results are compared with the written tree, not with each other, so two documents that
    // are wrong in the same way still fail.
    QCOMPARE(withView, tree);
    QCOMPARE(withoutView, tree);
}

void TreeBuilderTest::depthLimit_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<int>("count");
    QTest::newRow("divs") << "<div>" << 600;
    QTest::newRow("inline elements") << "<span>" << 600;
    // One round opens three elements and implies a tbody as a fourth, so 300 rounds ask for 1200
    // nested levels.
    QTest::newRow("tables") << "<table><tr><td>" << 300;
}

void TreeBuilderTest::depthLimit()
{
    QFETCH(QString, open);
    QFETCH(int, count);
    DocumentImpl* document = newHTMLTestDocument(3);
    document->ref();
    // No tag is ever closed, so the word comes last, at the deepest place the parser is still in.
    // It shows that text past the limit is not thrown away.
    parseMarkup(document, open.repeated(count) + QStringLiteral("end"));
    // Past the limit elements stay siblings at that depth: every element is kept, and the text.
    int elements = 0;
    int deepest = 0;
    QString text;
    // An explicit stack is used so that the walk needs no recursion on a very deep tree. Depth
    // counts from the document at 0, which puts html at 1, body at 2 and the first opened element
    // at 3.
    QVector<QPair<NodeImpl*, int>> stack {{document, 0}};
    while (!stack.isEmpty()) {
        const auto [node, depth] = stack.takeLast();
        for (NodeImpl* child = node->firstChild(); child; child = child->nextSibling()) {
            if (child->isElementNode()) {
                ++elements;
                deepest = qMax(deepest, depth + 1);
                stack.append({child, depth + 1});
            } else if (child->nodeType() == NodeImpl::TEXT_NODE) {
                // The walk does not follow document order, because a node's children are all
                // looked at before any of them is entered. That does not matter here: "end" is the
                // only text in the page.
                text += child->nodeValue().string();
            }
        }
    }
    QVERIFY(deepest <= orvel::maxTreeDepth + 3);
    // A lower bound only: html and body are counted too, and a table round adds several elements.
    QVERIFY(elements >= count);
    QCOMPARE(text, QStringLiteral("end"));
    document->deref();
}

// Creates a full application object, which the tests that make views need. The generated moc file
// is included below it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TreeBuilderTest)
#include "tst_tree_builder.moc"
