/*
 * Runs each expression over each document through both the engine and libxml2 and requires the
 * same answer. The type of the libxml2 result decides how the two are compared. Nodes of two
 * separate trees cannot be compared directly, so each node is turned into a path by one of two
 * matching functions, and the lists of paths are compared. Every pair of document and expression
 * is a test row of its own, so one mismatch does not hide the others.
 */
#include "xpath_fixture.h"

#include "core/node_list_impl.h"
#include "xpath/xpath_nodes.h"

#include <QGuiApplication>
#include <QtTest>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cmath>
#include <memory>

namespace {

// Documents without DTD, namespaces, CDATA or white space between tags: there the two data
// models agree node for node. Left out on purpose, where the engine's rules differ from the
// reference's: the following axis of an attribute (here it begins with the owner element's
// content), the namespace axis (always empty here), text() over CDATA sections, id() without a
// DTD, exponents in number(), and string lengths outside the Basic Multilingual Plane.
const char* const documents[] = {
    "<lib><book id='b1' year='1999' lang='en'><title>Alpha</title><price>10.5</price><author>Ann</author>"
    "<author>Bob</author></book><book id='b2' year='2005'><title>Beta</title><price>7</price><author>Cy</author>"
    "</book><!--note--><?pi one?><book id='b3' year='2010'><title>Gamma delta</title><price>x</price></book></lib>",
    "<r xml:lang='en-GB'><a n='1'><a n='2'><a n='3'>deep</a></a>mid</a><b n='4'>  12  </b><b n='5'>3</b>"
    "<c/><c>tail</c></r>",
};

// Every entry runs on both documents, so it must compile and evaluate without error even where it
// selects nothing. Paths outside predicates start at the root, because the libxml2 context gets no
// context node. Some answers worth knowing: "//author[1]" takes the first author of each book but
// "(//author)[1]" only one; "sum(//price[. > 0])" is 17.5 on the first document, as the price "x"
// is NaN and fails the test; "round(-2.5)" is -2 and "-7 mod 3" is -1.
const char* const expressions[] = {
    "/",
    "/*",
    "//book",
    "//book[2]",
    "//book[last()]",
    "(//author)[1]",
    "//book[author]",
    "//book[not(author)]",
    "//book/@year",
    "//@*",
    "//book[@year > 2000]/title",
    "//book[price > 8]",
    "//book[price < 8]",
    "//book[price = 'x']",
    "//title[contains(., 'a')]",
    "//title[starts-with(., 'G')]",
    "//*[self::title or self::price]",
    "//author/..",
    "//author/ancestor::*",
    "//author[1]/ancestor::*[1]",
    "//author/following-sibling::*",
    "//author/preceding-sibling::*[1]",
    "//price/following::*",
    "//price/preceding::*",
    "//book[2]/following::node()",
    "//book/@year/parent::*",
    "//comment()",
    "//processing-instruction()",
    "//processing-instruction('pi')",
    "//node()",
    "//text()",
    "//a",
    "//a/a",
    "//a[@n = 2]//a",
    "//a[a]",
    "//*[@n mod 2 = 1]",
    "//b[. = 12]",
    "//b[number(.) > 5]",
    "//c[string()]",
    "//c[not(node())]",
    "//*[lang('en')]",
    "//*[lang('en-gb')]",
    "//b | //a",
    "(//a | //c)[2]",
    "//a[position() = 2]",
    "//*[count(*) = 2]",
    "count(//book)",
    "count(//author)",
    "count(//@*)",
    "sum(//price[. > 0])",
    "sum(//@n)",
    "floor(10.5)",
    "ceiling(-1.5)",
    "round(2.5)",
    "round(-2.5)",
    "7 mod 3",
    "-7 mod 3",
    "7.5 div 2",
    "1 div 0",
    "-1 div 0",
    "0 div 0",
    "//book[1]/price * 2",
    "string-length(//title[3])",
    "number(//b[1])",
    "number('abc')",
    "boolean(//c)",
    "boolean(//nothing)",
    "//price = 7",
    "//price != 7",
    "//nothing = 'a'",
    "//nothing != 'a'",
    "//nothing = false()",
    "true() = //book",
    "1 < 2 and 3 > 4",
    "1 < 2 or 3 > 4",
    "'a' = 'a'",
    "2 = '2.0'",
    "string(//title)",
    "concat(//title[1], '-', //title[2])",
    "substring('12345', 2, 3)",
    "substring('12345', 0)",
    "substring-before(//title[3], ' ')",
    "substring-after(//title[3], ' ')",
    "translate('banana', 'an', 'AN')",
    "normalize-space(//b[1])",
    "local-name(//*[2])",
    "name(//@year)",
    "string(//book/@year)",
    "//book[title = 'Beta']/@id",
};

// Builds a path of one-based child positions, counting nodes of every kind. In the first document
// the book b3 is "/1/5", because the comment and the processing instruction before it count, and
// the year of book b2 is "/1/2/@year". The document itself gives "/".
QString pathOf(DOM::NodeImpl* node)
{
    QStringList parts;
    while (node && node->nodeType() != DOM::NodeImpl::DOCUMENT_NODE) {
        if (node->nodeType() == DOM::NodeImpl::ATTRIBUTE_NODE) {
            parts.prepend(QLatin1Char('@') + node->localName().string());
            // An attribute is no child of its element, so the step up goes through axisParent().
            // It needs no position, since its name already tells it apart within the element.
            node = orvel::XPath::axisParent(node);
            continue;
        }
        int index = 1;
        for (DOM::NodeImpl* s = node->previousSibling(); s; s = s->previousSibling())
            ++index;
        parts.prepend(QString::number(index));
        node = node->parentNode();
    }
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

// Must follow the same rules as the overload above, or equal nodes would get different paths.
QString pathOf(xmlNodePtr node)
{
    QStringList parts;
    while (node && node->type != XML_DOCUMENT_NODE) {
        if (node->type == XML_ATTRIBUTE_NODE) {
            // libxml2 keeps the prefix out of the name, so xml:lang becomes "@lang".
            parts.prepend(QLatin1Char('@') + QString::fromUtf8(reinterpret_cast<const char*>(node->name)));
            // Here the parent field of an attribute leads straight to its element.
            node = node->parent;
            continue;
        }
        int index = 1;
        for (xmlNodePtr s = node->prev; s; s = s->prev)
            ++index;
        parts.prepend(QString::number(index));
        node = node->parent;
    }
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

// NaN is unequal to itself, so "0 div 0" would fail a plain comparison even when both sides agree.
// Everything else must match exactly, without a tolerance; infinities of the same sign are equal,
// and so are 0 and -0.
bool sameNumber(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

class TestLibxml2Differential : public QObject {
    Q_OBJECT
private slots:
    void sameAnswers_data();
    void sameAnswers();
};

void TestLibxml2Differential::sameAnswers_data()
{
    QTest::addColumn<int>("documentIndex");
    QTest::addColumn<QString>("expression");
    for (int d = 0; d < int(sizeof documents / sizeof documents[0]); ++d) {
        for (const char* e : expressions)
            QTest::addRow("%d: %s", d, e) << d << QString::fromLatin1(e);
    }
}

void TestLibxml2Differential::sameAnswers()
{
    QFETCH(int, documentIndex);
    QFETCH(QString, expression);
    const QByteArray markup(documents[documentIndex]);

    XPathDocument ours(XPathDocument::XML, QString::fromUtf8(markup));
    orvel::XPath::CompiledExpression compiled(DOM::DOMString(expression), nullptr);
    // Compile and evaluation errors are checked separately, so a failing row shows which of the
    // two stages went wrong.
    QCOMPARE(compiled.errorCode(), 0);
    int code = 0;
    orvel::XPath::Value value = compiled.evaluate(ours.get(), code);
    QCOMPARE(code, 0);

    // Destruction runs in reverse order of declaration: the result goes first, then the context,
    // then the tree that both point into. Keep these three declarations in this order.
    const std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> theirs(
        xmlReadMemory(markup.constData(), markup.size(), "fixture.xml", nullptr, XML_PARSE_NONET), xmlFreeDoc);
    QVERIFY(theirs);
    const std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContextPtr)> context(
        xmlXPathNewContext(theirs.get()), xmlXPathFreeContext);
    // The temporary UTF-8 copy lives until the end of this full expression, which covers the whole
    // evaluation.
    const std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObjectPtr)> reference(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.toUtf8().constData()), context.get()),
        xmlXPathFreeObject);
    QVERIFY(reference);

    switch (reference->type) {
    case XPATH_NODESET: {
        QVERIFY(value.isNodeSet());
        QStringList expected;
        // libxml2 may report an empty result with a null set, in which case the expected list
        // stays empty.
        if (reference->nodesetval) {
            // libxml2 does not promise document order for a node set, so it is sorted first. The
            // engine's list is taken as it comes, which makes its order part of the comparison.
            xmlXPathNodeSetSort(reference->nodesetval);
            for (int i = 0; i < reference->nodesetval->nodeNr; ++i)
                expected << pathOf(reference->nodesetval->nodeTab[i]);
        }
        QStringList actual;
        const DOM::StaticNodeListImpl* list = value.asNodeSet();
        for (unsigned long i = 0; i < list->length(); ++i)
            actual << pathOf(list->item(i));
        QCOMPARE(actual, expected);
        break;
    }
    case XPATH_BOOLEAN:
        QVERIFY(value.isBoolean());
        QCOMPARE(value.asBoolean(), bool(reference->boolval));
        break;
    case XPATH_NUMBER:
        QVERIFY(value.isNumber());
        QVERIFY2(sameNumber(value.asNumber(), reference->floatval),
            qPrintable(QStringLiteral("%1 against %2").arg(value.asNumber()).arg(reference->floatval)));
        break;
    case XPATH_STRING:
        QVERIFY(value.isString());
        QCOMPARE(value.asString().string(), QString::fromUtf8(reinterpret_cast<const char*>(reference->stringval)));
        break;
    default:
        QFAIL("unexpected result kind");
    }
}

// A hand-written main lets the libxml2 setup and cleanup enclose the whole run. The cleanup has to
// come after the last document is freed, and the row's smart pointers have done that by the time
// qExec() returns.
int main(int argc, char** argv)
{
    xmlInitParser();
    QGuiApplication app(argc, argv);
    TestLibxml2Differential test;
    const int result = QTest::qExec(&test, argc, argv);
    xmlCleanupParser();
    return result;
}

#include "tst_libxml2_differential.moc"
