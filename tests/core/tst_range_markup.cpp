/*
 * Builds small HTML documents from a bracket notation, marks a range in each by two "label:offset"
 * strings and compares the range's markup with expected text. Each data row names a tree, both
 * range ends and the markup; toHTML() feeds them to a fresh Page, whose build() must run before
 * html() can find the labelled nodes. Errors from setting the ends come back as text and so show
 * up in the same comparison.
 */
#include "dom_fixture.h"

#include "core/character_data_impl.h"
#include "html/html_document_impl.h"
#include "core/range_impl.h"

#include <QtTest>

using namespace DOM;

namespace {

// toHTML() puts this in front of each row's expected text, so the rows hold just what follows the
// doctype.
const QString doctype
    = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"DTD/xhtml1-strict.dtd\">\n");

// An HTML document built from "html(body(p(#hello)))"; names become HTML elements.
struct Page {
    Page()
        : document(new HTMLDocumentImpl)
    {
        // Given back in the destructor, so the document outlasts the ranges that html() makes.
        document->ref();
    }
    ~Page() { document->deref(); }

    NodeImpl* build(const QString& notation)
    {
        int pos = 0;
        NodeImpl* root = build(notation, pos);
        int code = 0;
        document->appendChild(root, code);
        return root;
    }
    // Walks from the document in tree order and returns the first match, or null. A text node is
    // matched by '#' plus its whole text, and case is ignored, so "ul" also finds a node named UL.
    NodeImpl* find(const QString& label)
    {
        for (NodeImpl* n = document; n; n = n->traverseNextNode()) {
            const QString name = n->isTextNode() ? QLatin1Char('#') + n->nodeValue().string() : n->nodeName().string();
            if (name.compare(label, Qt::CaseInsensitive) == 0)
                return n;
        }
        return nullptr;
    }
    // Splits each end at the colon: "#hello:1" gives the label "#hello" and offset 1, while "doc"
    // picks the document node itself. A label must therefore hold no colon.
    QString html(const QString& start, const QString& end)
    {
        const QStringList s = start.split(QLatin1Char(':'));
        const QStringList e = end.split(QLatin1Char(':'));
        RangeImpl* range = new RangeImpl(document);
        range->ref();
        int code = 0;
        range->setStart(s[0] == QLatin1String("doc") ? document : find(s[0]), s[1].toLong(), code);
        range->setEnd(e[0] == QLatin1String("doc") ? document : find(e[0]), e[1].toLong(), code);
        // A nonzero code from the setters is returned as text such as "code 1", so the failing
        // comparison shows it.
        const QString out = code ? QStringLiteral("code %1").arg(code) : range->toHTML(code).string();
        range->deref();
        return out;
    }

    HTMLDocumentImpl* document;

private:
    // Recursive descent over the notation. The shared pos is left on the delimiter behind the node
    // just read, or at the end of the string.
    NodeImpl* build(const QString& notation, int& pos)
    {
        const int start = pos;
        while (pos < notation.size() && !QStringLiteral("(),").contains(notation[pos]))
            ++pos;
        const QString name = notation.mid(start, pos - start);
        if (name.startsWith(QLatin1Char('#')))
            return new TextImpl(document, DOMString(name.mid(1)));
        NodeImpl* element = document->createElement(DOMString(name));
        if (pos < notation.size() && notation[pos] == QLatin1Char('(')) {
            ++pos;
            for (;;) {
                element->addChild(build(notation, pos));
                // A comma leads on to the next sibling, a closing bracket ends the list. Brackets
                // in the notation must balance, as a delimiter is taken for granted here.
                if (notation[pos++] == QLatin1Char(')'))
                    break;
            }
        }
        return element;
    }
};

} // namespace

class TestRangeMarkup : public QObject {
    Q_OBJECT

private slots:
    void toHTML_data();
    void toHTML();
    void detachedAndCollapsed();
};

void TestRangeMarkup::toHTML_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("expected");

    const QString header
        = QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
                         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n"
                         "<meta name=\"Generator\" content=\"Orvel, the Zamo Web Page Viewer\" />\n</head>\n");

    // Offsets 1 and 4 cut "ell" out of "hello"; the body is written around it, the paragraph is
    // not.
    QTest::newRow("inside one text") << "html(body(p(#hello)))"
                                     << "#hello:1"
                                     << "#hello:4"
                                     << "<body>ell</body>";
    // Offsets count the raw characters, so 5 covers all of "a<b&c" although the escaped output is
    // longer.
    QTest::newRow("escaped text") << "html(body(p(#a<b&c)))"
                                  << "#a<b&c:0"
                                  << "#a<b&c:5"
                                  << "<body>a&lt;b&amp;c</body>";
    QTest::newRow("bold closed and reopened") << "html(body(p(b(#bold),#after)))"
                                              << "#bold:1"
                                              << "#after:2"
                                              << "<body><b>old</b>af</body>";
    // Both ends lie inside items, yet the list around them is expected too, so that no li stands
    // without its ul.
    QTest::newRow("two list items wrapped in the list") << "html(body(ul(li(#one),li(#two))))"
                                                        << "#one:1"
                                                        << "#two:2"
                                                        << "<body><ul><li>ne</li><li>tw</li></ul></body>";
    QTest::newRow("row wrapped in section and table")
        << "html(body(table(tbody(tr(td(#cell))))))"
        << "tr:0"
        << "#cell:2"
        << "<body><table><tbody><tr><td>ce</td></tr></tbody></table></body>";
    QTest::newRow("inside formatting context") << "html(body(i(#italic)))"
                                               << "#italic:0"
                                               << "#italic:2"
                                               << "<body><i>it</i></body>";
    // The empty h2 leaves no trace, while the empty p is kept in its short form.
    QTest::newRow("empty heading and empty paragraph") << "html(body(div(h2,p)))"
                                                       << "div:0"
                                                       << "div:2"
                                                       << "<body><div><p/></div></body>";
    QTest::newRow("walk stays inside the end container") << "html(body(div(p(#a),p(#b)),#out))"
                                                         << "div:0"
                                                         << "div:2"
                                                         << "<body><div><p>a</p><p>b</p></div></body>";
    // The sole row that expects the generated head: here the range starts in the body itself, and
    // the html element is supplied around it.
    QTest::newRow("body written without html") << "html(body(#x))"
                                               << "body:0"
                                               << "body:1" << header + "<body>x</body></html>";
    QTest::newRow("whole document") << "html(body(#x))"
                                    << "doc:0"
                                    << "doc:1"
                                    << "<html><body>x</body></html>";
}

void TestRangeMarkup::toHTML()
{
    QFETCH(QString, tree);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, expected);
    Page page;
    page.build(tree);
    QCOMPARE(page.html(start, end), doctype + expected);
}

void TestRangeMarkup::detachedAndCollapsed()
{
    Page page;
    page.build(QStringLiteral("html(body(p(#hello)))"));
    // Equal ends give an empty result, without even the doctype.
    QCOMPARE(page.html(QStringLiteral("#hello:2"), QStringLiteral("#hello:2")), QString());
    RangeImpl* range = new RangeImpl(page.document);
    range->ref();
    int code = 0;
    QVERIFY(range->toHTML(code).isEmpty());
    range->detach(code);
    // After detach() the string is null and not merely empty, and the code reports the refused
    // call.
    QVERIFY(range->toHTML(code).isNull());
    QCOMPARE(code, 11);
    range->deref();
}

QTEST_MAIN(TestRangeMarkup)
#include "tst_range_markup.moc"
