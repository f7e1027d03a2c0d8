// Hostile inputs, each with the peak memory its process must stay within under the sanitizer build
// (each row runs in a process of its own). Every row ends with a result or a clear refusal, and keeps
// what of its input is not hostile. No row has a time limit of its own: the time a row takes under
// the sanitizers on a loaded machine says nothing about the engine, so a hang is left to the test
// runner's timeout, and rows about growth count the work done or what was refused.

#include "bindings/script_interpreter.h"
#include "bindings/script_proxy.h"
#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/memory_budget.h"
#include "core/named_attr_map_impl.h"
#include "core/nesting_limits.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_text_parser.h"
#include "css/parsed_selector.h"
#include "fuzz/fuzz_support.h"
#include "part/orvel_browser_extension.h"
#include "part/orvel_part.h"
#include "platform/sarv/collector.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "settings/orvel_settings.h"
#include "svg/svg_paint_server.h"
#include "svg/svg_path_builders.h"
#include "svg/svg_path_seg.h"
#include "svg/svg_point_list.h"
#include "svg/svg_use_element.h"
#include "tests/common/hang_guard.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <sys/resource.h>

#include <functional>

namespace {

struct Limits {
    int megabytes;
};

qint64 peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Elements below the node, their deepest level and the text they hold, walked without recursion.
struct TreeFacts {
    int elements = 0;
    int depth = 0;
    qint64 textLength = 0;
};

TreeFacts factsOf(DOM::NodeImpl* root)
{
    TreeFacts facts;
    QVector<QPair<DOM::NodeImpl*, int>> stack {{root, 0}};
    while (!stack.isEmpty()) {
        const auto [node, depth] = stack.takeLast();
        for (DOM::NodeImpl* child = node->firstChild(); child; child = child->nextSibling()) {
            if (child->isElementNode()) {
                ++facts.elements;
                facts.depth = qMax(facts.depth, depth + 1);
                stack.append({child, depth + 1});
            } else if (child->nodeType() == DOM::NodeImpl::TEXT_NODE) {
                facts.textLength += child->nodeValue().length();
            }
        }
    }
    return facts;
}

QString repeated(const char* piece, int times)
{
    return QString::fromLatin1(piece).repeated(times);
}

DOM::DocumentImpl* htmlPage(const QString& markup, bool styled)
{
    DOM::DocumentImpl* document = orvelFuzz::parseHTMLDocument(markup, 1 << 20);
    if (styled)
        orvelFuzz::styleDocument(document);
    return document;
}

void parseSheet(const QString& text)
{
    auto* sheet = new DOM::CSSStyleSheetImpl(static_cast<DOM::StyleBaseImpl*>(nullptr));
    sheet->ref();
    sheet->parseString(DOM::DOMString(text), true);
    sheet->deref();
}

// A drawing of use elements: groups g1 to gN each use the group before them twice, and chains
// c1 to cM each hold a stack of the given depth with a use of the chain before at the bottom. A use
// of the last of each, and a rect after everything.
QString useDrawing(int fanOutLevels, int chainLevels, int chainDepth)
{
    QString body = QStringLiteral("<g id='g0'><rect width='5' height='5'/></g><g id='c0'><rect/></g>");
    for (int i = 1; i <= fanOutLevels; ++i)
        body += QStringLiteral("<g id='g%1'><use xlink:href='#g%2'/><use xlink:href='#g%2'/></g>").arg(i).arg(i - 1);
    for (int i = 1; i <= chainLevels; ++i) {
        body += QStringLiteral("<g id='c%1'>").arg(i) + repeated("<g>", chainDepth - 1)
            + QStringLiteral("<use xlink:href='#c%1'/>").arg(i - 1) + repeated("</g>", chainDepth);
    }
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>%1"
                          "<use id='fan' xlink:href='#g%2'/><use id='chain' xlink:href='#c%3'/><rect id='after'/>"
                          "</svg>")
        .arg(body)
        .arg(fanOutLevels)
        .arg(chainLevels);
}

// The use element of the id has built no copy, and the rect after it is there.
void checkUseCapped(DOM::DocumentImpl* document, const char* id)
{
    auto* use = dynamic_cast<Virel::SVGUseElement*>(document->getElementById(DOM::DOMString(id)));
    QVERIFY(use);
    QVERIFY(!use->shadowRoot());
    QVERIFY(!use->rootInstance());
    QVERIFY(document->getElementById(DOM::DOMString("after")));
}

// The time limit the table's configuration gives scripts: a fraction of a second, so that a script
// that runs away is asked about at once.
constexpr int kShortScriptLimit = 200;

// Loads the page into a part with scripts on, as a host shows it, answers "stop" whenever the time
// limit asks about a script, and runs the event loop until it has asked `wanted` times; then the
// part must run a script as before, and check what is left of the page. A script
// navigation is followed, as a host does. A page that is never asked about is a failure of its own,
// reported by the guard: its script spins where no timer of the test gets to run.
void stopRunawayScripts(const QString& markup, int wanted, const std::function<void(OrvelPart&)>& check = {})
{
    HangGuard guard(120, QTest::currentDataTag());
    OrvelPart part(static_cast<QWidget*>(nullptr));
    QVERIFY2(part.settings()->scriptTimeLimit() == kShortScriptLimit,
        "the table runs with ScriptTimeLimit=200 in [Java/JavaScript Settings] of its orvelrc");
    int asked = 0;
    bool done = false;
    QEventLoop loop;
    ZMessageBox::setTestHook([&](const ZMessageBox::Request& request) {
        ZMessageBox::Answer answer;
        answer.button = ZMessageBox::SecondaryAction;
        if (request.dontAskAgainName == QLatin1String("sarvcupguard_alarmhandler")) {
            answer.button = ZMessageBox::PrimaryAction;
            if (++asked >= wanted) {
                done = true;
                loop.quit();
            }
        }
        return answer;
    });
    QObject::connect(part.browserExtension(), &Vessa::BrowserExtension::openUrlRequest, &part,
        [&part](const QUrl& target) { QTimer::singleShot(0, &part, [&part, target] { part.openUrl(target); }); });
    // A page that is to be asked nothing is done when it has completed.
    QObject::connect(&part, QOverload<>::of(&OrvelPart::completed), &loop, [&] {
        if (wanted == 0) {
            done = true;
            loop.quit();
        }
    });
    // Opened from a file as a host opens a page: its data arrive from the event loop, and onload runs
    // from a callback of that loop.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("page.html")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(markup.toUtf8()) > 0);
    file.close();
    part.openUrl(QUrl::fromLocalFile(file.fileName()));
    if (!done)
        loop.exec();
    ZMessageBox::setTestHook(ZMessageBox::TestHook());
    QCOMPARE(asked, wanted);
    // Stopped scripts leave the engine as it was.
    QCOMPARE(part.executeScript(QStringLiteral("6 * 7")).toInt(), 42);
    if (check)
        check(part);
}

// Runs the page with its scripts as the script fuzz target does, and answers the page's global "out"
// as a string (empty when the page set none).
QString scriptOutcome(const QString& page, const QString& mimeType = QStringLiteral("text/html"))
{
    orvelFuzz::runScriptPage(page, mimeType);
    return orvelFuzz::scriptingPart()
        ->executeScript(QStringLiteral("typeof out == 'undefined' ? '' : String(out)"))
        .toString();
}

QString scriptPage(const char* script)
{
    return QStringLiteral("<!DOCTYPE html><html><body><div id=a><p id=p>text</p></div>"
                          "<div id=store style=display:none>stored</div><script>%1</script>"
                          "<p id=after>after</p></body></html>")
        .arg(QLatin1String(script));
}

// The page's memory budget set to limit, on the part's own interpreter.
void limitPageMemory(quint64 limit)
{
    scriptOutcome(scriptPage(""));
    orvelFuzz::scriptingPart()->jScript()->interpreter()->memoryBudget()->setLimit(limit);
}

// A script that makes a text of 2^20 characters (2 MB as a DOM text) and then, at most 100 times,
// copies it into the page the way copy does (into store, an element that is not shown, so that the
// row is about the copies and not the layout of their text); out is the number of copies made, then
// the name of the error that stopped it or "none".
QString copiesOfLargeText(const char* copy)
{
    return scriptPage("var s = 'x'; while (s.length < 1048576) s += s; var made = 0, error = 'none';"
                      "var store = document.getElementById('store');"
                      "try { for (var i = 0; i < 100; ++i) { %1; ++made; } } catch (e) { error = e.name; }"
                      "var out = made + ' ' + error;")
        .arg(QLatin1String(copy));
}

constexpr quint64 pageMemoryForCopies = 32 * 1024 * 1024;
constexpr quint64 largeTextBytes = 2 * 1024 * 1024;

void checkCopiesRefused(const QString& outcome)
{
    // 16 copies fill the budget; the ones that fit are kept and the next is refused.
    const QStringList parts = outcome.split(QLatin1Char(' '));
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts[1], QStringLiteral("RangeError"));
    QVERIFY2(parts[0].toInt() >= 8 && parts[0].toInt() <= 16, qPrintable(outcome));
    // The text a call passes in is weighed before the call; what the DOM builds from it counts as it
    // is made, so the page may end one copy past its limit, never more.
    const quint64 used = orvelFuzz::scriptingPart()->jScript()->interpreter()->memoryBudget()->used();
    QVERIFY2(used <= pageMemoryForCopies + largeTextBytes + 4096, qPrintable(QString::number(used)));
}

} // namespace

Q_DECLARE_METATYPE(Limits)
Q_DECLARE_METATYPE(std::function<void()>)

class TestHostileInput : public QObject {
    Q_OBJECT
private slots:
    // Widgets: the rows that lay out build form controls.
    void initTestCase() { orvelFuzz::ensureEnvironment(true); }
    void hostileInput_data();
    void hostileInput();
};

void TestHostileInput::hostileInput_data()
{
    QTest::addColumn<Limits>("limits");
    QTest::addColumn<std::function<void()>>("run");

    QTest::newRow("nested_div") << Limits {1500} << std::function<void()>([] {
        DOM::DocumentImpl* document = htmlPage(repeated("<div>", 100000) + QStringLiteral("end"), true);
        const TreeFacts facts = factsOf(document);
        QVERIFY(facts.elements >= 100000); // every div is kept
        QVERIFY(facts.depth <= orvel::maxTreeDepth + 3);
        QCOMPARE(facts.textLength, qint64(3));
        document->deref();
    });
    QTest::newRow("misnested_formatting") << Limits {1500} << std::function<void()>([] {
        DOM::DocumentImpl* document = htmlPage(repeated("<b><i>", 100000) + QStringLiteral("x"), false);
        QVERIFY(factsOf(document).depth <= orvel::maxTreeDepth + 3);
        document->deref();
    });
    QTest::newRow("misnested_anchor_paragraph") << Limits {1500} << std::function<void()>([] {
        DOM::DocumentImpl* document = htmlPage(repeated("<a href=x><p>", 100000) + QStringLiteral("x"), false);
        QVERIFY(factsOf(document).depth <= orvel::maxTreeDepth + 3);
        document->deref();
    });
    QTest::newRow("unclosed_table") << Limits {2000} << std::function<void()>([] {
        DOM::DocumentImpl* document = htmlPage(repeated("<table><tr><td>", 200000) + QStringLiteral("x"), false);
        QVERIFY(factsOf(document).depth <= orvel::maxTreeDepth + 8);
        document->deref();
    });
    QTest::newRow("huge_attribute") << Limits {2500} << std::function<void()>([] {
        const int length = 50 * 1024 * 1024;
        DOM::DocumentImpl* document = htmlPage(
            QStringLiteral("<p id=p title=\"") + QString(length, QLatin1Char('a')) + QStringLiteral("\">x</p>"), false);
        DOM::ElementImpl* p = document->getElementById(DOM::DOMString("p"));
        QVERIFY(p);
        QCOMPARE(p->getAttribute(DOM::DOMString("title")).length(), unsigned(length));
        document->deref();
    });
    QTest::newRow("many_attributes") << Limits {2500} << std::function<void()>([] {
        QString markup = QStringLiteral("<p id=p");
        for (int i = 0; i < 1000000; ++i)
            markup += QStringLiteral(" a%1=1").arg(i);
        markup += QStringLiteral(">text</p>");
        DOM::DocumentImpl* document = htmlPage(markup, false);
        DOM::ElementImpl* p = document->getElementById(DOM::DOMString("p"));
        QVERIFY(p);
        QVERIFY(p->attributes(true)->length() > 0);
        QCOMPARE(p->textContent().string(), QStringLiteral("text"));
        document->deref();
    });
    QTest::newRow("distinct_names") << Limits {2000} << std::function<void()>([] {
        // Every document shares the name tables: a page of 200,000 new tag and attribute names keeps
        // only its budget of them, and a page parsed while it lives keeps all of its own.
        QString markup = QStringLiteral("<body>");
        for (int i = 0; i < 200000; ++i)
            markup += QStringLiteral("<t%1 a%1=v></t%1>").arg(i);
        markup += QStringLiteral("<p id=kept>kept text</p>");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than \\d+ new .* names"));
        DOM::DocumentImpl* flooding = htmlPage(markup, false);
        DOM::ElementImpl* kept = flooding->getElementById(DOM::DOMString("kept"));
        QVERIFY(kept);
        QCOMPARE(kept->textContent().string(), QStringLiteral("kept text"));

        DOM::DocumentImpl* other = htmlPage(QStringLiteral("<my-widget id=w my-setting=on>x</my-widget>"), false);
        DOM::ElementImpl* widget = other->getElementById(DOM::DOMString("w"));
        QVERIFY(widget);
        QCOMPARE(widget->nodeName().string(), QStringLiteral("MY-WIDGET"));
        QCOMPARE(widget->getAttribute(DOM::DOMString("my-setting")).string(), QStringLiteral("on"));
        other->deref();
        flooding->deref();
    });
    QTest::newRow("xml_distinct_names") << Limits {2000} << std::function<void()>([] {
        QString text = QStringLiteral("<r>");
        for (int i = 0; i < 100000; ++i)
            text += QStringLiteral("<e%1 a%1='v'/>").arg(i);
        // A name every document knows, with attribute names nobody has used.
        text += QStringLiteral("<p late-one='1' late-two='2'>kept text</p></r>");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than \\d+ new .* names"));
        DOM::DocumentImpl* flooding = orvelFuzz::parseXMLDocument(text, 1 << 20);
        QVERIFY(flooding->documentElement());
        // Elements past the budget are left out, their content kept in the element around them.
        const QString markup = flooding->toMarkup().string();
        QVERIFY2(markup.endsWith(QStringLiteral("<p>kept text</p></r>")), qPrintable(markup.right(200)));
        QVERIFY(!markup.contains(QLatin1String("<>")) && !markup.contains(QLatin1String("< ")));
        // Attributes with refused names go too: none lands under a name it does not have.
        DOM::DocumentImpl* other
            = orvelFuzz::parseXMLDocument(QStringLiteral("<my-root><my-child>x</my-child></my-root>"), 1 << 20);
        QCOMPARE(other->toMarkup().string(), QStringLiteral("<my-root><my-child>x</my-child></my-root>"));
        other->deref();
        flooding->deref();
    });
    QTest::newRow("character_references") << Limits {1500} << std::function<void()>([] {
        DOM::DocumentImpl* document = htmlPage(QStringLiteral("<p>") + repeated("&amp;&#x41;&lt;", 800000), false);
        QCOMPARE(factsOf(document).textLength, qint64(3 * 800000));
        document->deref();
    });
    for (const char* tag : {"comment", "script", "style", "textarea"}) {
        const QString open = QLatin1String(tag) == QLatin1String("comment")
            ? QStringLiteral("<!--")
            : QStringLiteral("<%1>").arg(QLatin1String(tag));
        QTest::newRow(qPrintable(QStringLiteral("unterminated_%1").arg(QLatin1String(tag))))
            << Limits {2500} << std::function<void()>([open] {
                   DOM::DocumentImpl* document = htmlPage(
                       QStringLiteral("<p>before</p>") + open + QString(20 * 1024 * 1024, QLatin1Char('x')), false);
                   QVERIFY(factsOf(document).textLength >= 6);
                   document->deref();
               });
    }
    QTest::newRow("nul_and_invalid_utf8") << Limits {1000} << std::function<void()>([] {
        QByteArray bytes;
        for (int i = 0; i < 100000; ++i)
            bytes += QByteArray("<p a\0b=\"\xff\xfe\0\">x\xc3\x28\0y</p\0>", 22);
        DOM::DocumentImpl* document = htmlPage(orvelFuzz::decodedText(bytes), true);
        QVERIFY(factsOf(document).elements > 0);
        document->deref();
    });
    QTest::newRow("invalid_utf16") << Limits {1000} << std::function<void()>([] {
        QString text = QStringLiteral("<p>");
        for (int i = 0; i < 100000; ++i)
            text += QChar(0xD800 + i % 1024) + QStringLiteral("<b x=") + QChar(0xDC00) + QStringLiteral(">y</b>");
        DOM::DocumentImpl* document = htmlPage(text, true);
        QVERIFY(factsOf(document).elements > 0);
        document->deref();
    });
    QTest::newRow("charset_switch_to_utf16") << Limits {1000} << std::function<void()>([] {
        const QByteArray bytes = QByteArray("<html><head><title>t</title>") + QByteArray(2000, ' ')
            + QByteArray("<meta charset=utf-16><p>abc</p>") + QByteArray(100000, 'z');
        DOM::DocumentImpl* document = htmlPage(orvelFuzz::decodedText(bytes), true);
        QVERIFY(factsOf(document).elements > 0);
        document->deref();
    });
    QTest::newRow("css_nested_blocks") << Limits {1500} << std::function<void()>([] {
        parseSheet(QStringLiteral("p{color:red}") + repeated("{", 100000) + QStringLiteral("q{color:blue}"));
    });
    QTest::newRow("css_nested_parentheses") << Limits {1500} << std::function<void()>([] {
        parseSheet(QStringLiteral("p{width:") + repeated("(", 100000) + QStringLiteral("1px}"));
        parseSheet(QStringLiteral("p{width:") + repeated("calc(", 100000) + QStringLiteral("1px}"));
    });
    QTest::newRow("css_huge_selector_list") << Limits {2500} << std::function<void()>([] {
        QString selectors;
        for (int i = 0; selectors.size() < 10 * 1024 * 1024; ++i)
            selectors += QStringLiteral("div.c%1 > p, ").arg(i);
        parseSheet(selectors + QStringLiteral("a { color: red }"));
    });
    QTest::newRow("css_long_compound_selector") << Limits {1500} << std::function<void()>([] {
        QString compound = QStringLiteral("p");
        for (int i = 0; i < 250000; ++i)
            compound += QStringLiteral(".c%1").arg(i % 100);
        parseSheet(compound + QStringLiteral(" { color: red }"));
    });
    QTest::newRow("css_million_declarations") << Limits {2500} << std::function<void()>([] {
        DOM::DocumentImpl* document = htmlPage(
            QStringLiteral("<p id=p style=\"") + repeated("color: red; ", 1000000) + QStringLiteral("\">x</p>"), true);
        QVERIFY(document->getElementById(DOM::DOMString("p")));
        document->deref();
    });
    QTest::newRow("css_nested_not") << Limits {1500} << std::function<void()>([] {
        parseSheet(repeated(":not(", 100000) + QStringLiteral("p") + repeated(")", 100000) + QStringLiteral("{}"));
        DOM::CSSTextParser parser;
        qDeleteAll(parser.parseSelector(nullptr, DOM::DOMString(repeated(":not(", 100000) + QStringLiteral("p"))));
    });
    QTest::newRow("css_huge_numbers") << Limits {1000} << std::function<void()>([] {
        DOM::DocumentImpl* document = htmlPage(
            QStringLiteral("<style>p { width: 1e308px; height: 99999999999999999999999999999px; margin: -1e400em; "
                           "font-size: 340282366920938463463374607431768211456px; z-index: 99999999999999999 } "
                           "div { line-height: 1e-400; border-width: 4294967296px }</style><p>x</p><div>y</div>"),
            true);
        QVERIFY(factsOf(document).elements >= 5); // html, head, style, body, p, div
        document->deref();
    });
    QTest::newRow("xml_entity_expansion") << Limits {1500} << std::function<void()>([] {
        QString dtd = QStringLiteral("<!DOCTYPE lolz [<!ENTITY lol \"lol\">");
        dtd += QStringLiteral("<!ENTITY lol1 \"") + repeated("&lol;", 10) + QStringLiteral("\">");
        for (int i = 2; i <= 9; ++i)
            dtd += QStringLiteral("<!ENTITY lol%1 \"").arg(i)
                + QString(QStringLiteral("&lol%1;").arg(i - 1)).repeated(10) + QStringLiteral("\">");
        DOM::DocumentImpl* document
            = orvelFuzz::parseXMLDocument(dtd + QStringLiteral("]><lolz>&lol9;</lolz>"), 1 << 20);
        QVERIFY(factsOf(document).textLength < 100 * 1024 * 1024);
        document->deref();
    });
    QTest::newRow("xml_repeated_entity") << Limits {2000} << std::function<void()>([] {
        const QString text = QStringLiteral("<!DOCTYPE r [<!ENTITY e \"") + QString(50000, QLatin1Char('x'))
            + QStringLiteral("\">]><r>") + repeated("&e;", 50000) + QStringLiteral("</r>");
        DOM::DocumentImpl* document = orvelFuzz::parseXMLDocument(text, 1 << 20);
        // Refused with the error page, well before the 2.5 GB the references would make.
        QVERIFY(factsOf(document).textLength < 200 * 1024 * 1024);
        document->deref();
    });
    QTest::newRow("xml_external_entities") << Limits {1000} << std::function<void()>([] {
        QTemporaryFile secret;
        QVERIFY(secret.open());
        secret.write("SECRET-CONTENT");
        secret.flush();
        const QString url = QUrl::fromLocalFile(secret.fileName()).toString();
        const QString text
            = QStringLiteral("<!DOCTYPE r [<!ENTITY ext SYSTEM \"%1\"><!ENTITY % p SYSTEM \"%1\">%p;]>"
                             "<r>&ext;<x:include xmlns:x=\"http://www.w3.org/2001/XInclude\" href=\"%1\"/></r>")
                  .arg(url);
        DOM::DocumentImpl* document = orvelFuzz::parseXMLDocument(text, 1 << 20);
        QVERIFY(!document->toMarkup().string().contains(QLatin1String("SECRET")));
        document->deref();
    });
    QTest::newRow("xml_deep") << Limits {1500} << std::function<void()>([] {
        DOM::DocumentImpl* document
            = orvelFuzz::parseXMLDocument(repeated("<a>", 100000) + repeated("</a>", 100000), 1 << 20);
        // Refused past the depth limit: the error page, not a crash in the reader.
        QVERIFY(factsOf(document).depth <= orvel::maxTreeDepth + 1);
        document->deref();
    });
    // SVG path data and points lists of 50 MB, as one attribute holds them: each reader stops at
    // its cap as at an error and keeps what it read before it.
    QTest::newRow("svg_path_data") << Limits {2500} << std::function<void()>([] {
        const int length = 50 * 1024 * 1024;
        QString data = QStringLiteral("M0 0");
        data.reserve(length);
        while (data.size() < length)
            data += QStringLiteral(" L1 2 3 4");
        const DOM::DOMString text(data);
        data.clear();
        VirelBase::RefPtr<Virel::SVGPathSegList> segments(new Virel::SVGPathSegList);
        QVERIFY(!Virel::SVGPathSegListBuilder::build(segments.get(), text, true));
        QCOMPARE(segments->itemCount(), unsigned(Virel::SVGPathParser::maxBuilderCalls));
        QCOMPARE(segments->itemAt(segments->itemCount() - 1)->text().string(), QStringLiteral("L 1 2"));
        segments = nullptr;
        Virel::VectorPath path;
        QVERIFY(!Virel::PathBuilder::build(path, text));
        QCOMPARE(path.qpath().elementCount(), Virel::SVGPathParser::maxBuilderCalls);
        QVERIFY(path.totalLength() > 0);
    });
    QTest::newRow("svg_points") << Limits {2500} << std::function<void()>([] {
        const int length = 50 * 1024 * 1024;
        QString data;
        data.reserve(length);
        while (data.size() < length)
            data += QStringLiteral("1,2 3.5,-4 ");
        const DOM::DOMString text(data);
        data.clear();
        VirelBase::RefPtr<Virel::SVGPointList> points(new Virel::SVGPointList);
        QVERIFY(!Virel::readPointList(points.get(), text));
        QCOMPARE(points->itemCount(), Virel::SVGPointList::maxPoints);
        QCOMPARE(points->valueAt(1), Virel::FloatPoint(3.5, -4));
    });
    // Use elements that would expand into 2^24 instances, and into a chain of copies deeper than
    // the parsers build trees: each stops at its cap, as at a cycle, with no copy.
    QTest::newRow("svg_use_fan_out") << Limits {1500} << std::function<void()>([] {
        DOM::DocumentImpl* document = orvelFuzz::parseXMLDocument(useDrawing(24, 0, 1), 1 << 20);
        checkUseCapped(document, "fan");
        document->deref();
    });
    QTest::newRow("svg_use_deep_chain") << Limits {1500} << std::function<void()>([] {
        DOM::DocumentImpl* document = orvelFuzz::parseXMLDocument(useDrawing(0, 30, 100), 1 << 20);
        checkUseCapped(document, "chain");
        document->deref();
    });
    // 8,000 sub-paths a pixel long stroked 1,000 pixels wide with round caps: Qt rasterised their
    // overlapping strokes as one outline, in time that grew far faster than the sub-paths (a
    // minute and more for this row). Each is stroked on its own now, its cost its own area within
    // the picture; the picture is the same, a translucent stroke laid on once where they overlap.
    QTest::newRow("svg_wide_stroke_sub_paths") << Limits {1500} << std::function<void()>([] {
        QPainterPath path;
        for (int i = 0; i < 8000; ++i) {
            path.moveTo((i % 80) * 12.5, (i / 80) * 10);
            path.lineTo((i % 80) * 12.5 + 1, (i / 80) * 10);
        }
        for (const QColor colour : {QColor(0, 0, 0), QColor(0, 0, 0, 128)}) {
            QPen pen(colour, 1000);
            pen.setCapStyle(Qt::RoundCap);
            QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            Virel::SVGPaintServer::strokeWithPen(&painter, path, pen);
            painter.end();
            QCOMPARE(qRed(image.pixel(500, 500)), colour.alpha() == 255 ? 0 : 127);
            QCOMPARE(qRed(image.pixel(999, 999)), qRed(image.pixel(500, 500)));
        }
    });
    // Layout and painting, as the render tool takes a page: each row names the path that was
    // super-linear in it.
    QTest::newRow("layout_many_breaks") << Limits {1500} << std::function<void()>([] {
        // Every line a break ends asked whether it was the block's first by walking the children.
        orvelFuzz::layOutAndPaint(QStringLiteral("<p>") + repeated("<br>", 40000) + QStringLiteral("x</p>"));
    });
    QTest::newRow("layout_nested_spans") << Limits {1500} << std::function<void()>([] {
        // Each new node marked its ancestors' width bounds stale all the way up, and each mark of
        // an inline flow climbed to its block again.
        orvelFuzz::layOutAndPaint(repeated("<span>", 20000) + QStringLiteral("x"));
    });
    QTest::newRow("layout_many_floats") << Limits {1500} << std::function<void()>([] {
        // Every line and every float placed walked the block's whole float list for its edges.
        QString markup = QStringLiteral("<p>");
        for (int i = 0; i < 10000; ++i) {
            markup += QStringLiteral("<span style=\"float:%1;width:%2px;height:%3px\">f</span>words of text ")
                          .arg(QLatin1String(i % 3 ? "left" : "right"))
                          .arg(40 + i % 7 * 10)
                          .arg(10 + i % 5 * 4);
        }
        orvelFuzz::layOutAndPaint(markup + QStringLiteral("</p>"));
    });
    QTest::newRow("layout_many_spans") << Limits {1500} << std::function<void()>([] {
        // Laid out once while it is short, as while a page loads: each span added after that
        // looked back over every span added since for the line to mark.
        const QString markup = QStringLiteral("<p>") + repeated("<span>w </span>", 100000) + QStringLiteral("</p>");
        orvelFuzz::layOutAndPaint(markup, {int(qstrlen("<p><span>w </span>"))});
    });
    QTest::newRow("layout_nested_divs") << Limits {1500} << std::function<void()>([] {
        // An empty block asked whether it collapses through by walking its whole subtree, once
        // for every ancestor and child that asked.
        orvelFuzz::layOutAndPaint(repeated("<div>", 40000));
    });
    QTest::newRow("layout_nested_overflow_clips") << Limits {1500} << std::function<void()>([] {
        // Each layer's clip climbed its ancestors and took every clipping one's offset by another
        // climb to the root.
        orvelFuzz::layOutAndPaint(repeated("<div style=overflow:hidden>", 8000) + QStringLiteral("x"));
    });
    QTest::newRow("layout_many_text_shadows") << Limits {1500} << std::function<void()>([] {
        // Every shadow of every text box drew, weighed and spread the run again, though the
        // shadows differ only in their offsets.
        QString shadows;
        for (int i = 0; i < 200; ++i)
            shadows += QStringLiteral("%1%2px %3px 6px %4")
                           .arg(QLatin1String(i ? ", " : ""))
                           .arg(i % 9)
                           .arg(i % 7)
                           .arg(QLatin1String(i % 2 ? "red" : "#203040"));
        orvelFuzz::layOutAndPaint(QStringLiteral("<p style=\"width:300px;text-shadow:%1\">").arg(shadows)
            + repeated("shadowed words of text ", 200) + QStringLiteral("</p>"));
    });
    QTest::newRow("layout_long_shadow_list") << Limits {1500} << std::function<void()>([] {
        // The list was appended to by walking it for each entry, and copied and freed recursively.
        orvelFuzz::layOutAndPaint(QStringLiteral("<p style=\"text-shadow:") + repeated("1px 1px red, ", 100000)
            + QStringLiteral("1px 1px 2px blue\">x<b>y</b></p>"));
    });
    QTest::newRow("layout_nested_translucent") << Limits {1500} << std::function<void()>([] {
        // Each translucent layer worked out what its whole subtree covers, each layer of it
        // climbing to the root for its offset, and held a buffer of the page while the ones
        // inside it painted.
        orvelFuzz::layOutAndPaint(repeated("<div style=\"position:relative;opacity:0.9\">x", 20000));
    });
    QTest::newRow("layout_nested_scrollers") << Limits {1500} << std::function<void()>([] {
        // Each scroll bar was drawn into a pixmap of its whole length, kept for every box, and
        // each layer's clips walked all its ancestors again.
        orvelFuzz::layOutAndPaint(repeated("<div style=overflow:scroll>x", 20000));
    });
    QTest::newRow("layout_nested_marquees") << Limits {1500} << std::function<void()>([] {
        // Each box appended after the first layout walked back over all the others appended since,
        // none of which had a line box yet.
        orvelFuzz::layOutAndPaint(repeated("<marquee>x", 20000));
    });
    QTest::newRow("layout_nested_counter_scopes") << Limits {1500} << std::function<void()>([] {
        // A counters() text put each enclosing level in front of the text so far, copying it
        // once per level.
        orvelFuzz::layOutAndPaint(
            QStringLiteral("<style>div{counter-reset:c}div:before{content:counters(c,\".\")}</style>")
            + repeated("<div>x", 4000));
    });
    QTest::newRow("layout_nested_bidi") << Limits {1500} << std::function<void()>([] {
        // About 16 s in the sanitizer build on an idle machine, 2.5 s in a release build: the climbs
        // over the nest that are left (an inline box's line, the children-changed notice, the style
        // selector's ancestor filter) are each linear in the depth.
        // Past the depth limit the elements stand side by side in the deepest inline, all on one
        // line: each mark of a new one climbed the whole nest to its block, and each box of the
        // first line worked its vertical shift out from every inline above it.
        orvelFuzz::layOutAndPaint(repeated("<bdo dir=rtl>x<span style=\"unicode-bidi:embed;direction:ltr\">y", 50000));
    });
    QTest::newRow("layout_unterminated_textarea") << Limits {2500} << std::function<void()>([] {
        // A text area's editor measured the rest of an overlong word again for every line it
        // filled, and stalled in its own layout once the text grew taller than 2^23 pixels.
        orvelFuzz::layOutAndPaint(
            QStringLiteral("<p>before</p><textarea>") + QString(20 * 1024 * 1024, QLatin1Char('x')));
    });
    QTest::newRow("layout_unclosed_cells") << Limits {1500} << std::function<void()>([] {
        // Each cell placed in the row summed the spans of every column before it.
        orvelFuzz::layOutAndPaint(QStringLiteral("<table><tr>") + repeated("<td>x", 100000));
    });
    // The parsing rows above, through layout and painting as well.
    QTest::newRow("layout_unterminated_style") << Limits {2500} << std::function<void()>([] {
        orvelFuzz::layOutAndPaint(
            QStringLiteral("<p>before</p><style>p{color:red}") + QString(20 * 1024 * 1024, QLatin1Char('x')));
    });
    QTest::newRow("layout_nul_and_invalid_utf8") << Limits {1000} << std::function<void()>([] {
        QByteArray bytes;
        for (int i = 0; i < 100000; ++i)
            bytes += QByteArray("<p a\0b=\"\xff\xfe\0\">x\xc3\x28\0y</p\0>", 22);
        orvelFuzz::layOutAndPaint(orvelFuzz::decodedText(bytes));
    });
    QTest::newRow("layout_unclosed_table") << Limits {1500} << std::function<void()>([] {
        orvelFuzz::layOutAndPaint(repeated("<table><tr><td>", 50000) + QStringLiteral("x"));
    });
    // Pages whose scripts pull the page apart under the engine's feet, shown as a host shows them.
    QTest::newRow("script_rows_after_last_section") << Limits {1500} << std::function<void()>([] {
        // The rows added once the table's only section had gone were grown against no columns; the
        // next refresh of the sections gave the table one, which painting then took from each row.
        const bool kept = orvelFuzz::showScriptedPage(
            QStringLiteral("<table id=t border=1><tbody id=s><tr><td>x</td></tr></tbody></table><script>"
                           "var t = document.getElementById('t'); document.body.offsetHeight;"
                           "t.removeChild(document.getElementById('s')); document.body.offsetHeight;"
                           "t.insertRow(-1); t.insertRow(-1); document.body.offsetHeight; t.deleteRow(0);"
                           "document.title = t.rows.length;</script>"),
            [](OrvelPart* part) { QCOMPARE(part->xmlDocImpl()->title().string(), QStringLiteral("1")); });
        QVERIFY(kept);
    });
    QTest::newRow("script_walker_filter_mutations") << Limits {1500} << std::function<void()>([] {
        // Each filter takes away a node the walk still stands on: the node it is asked about once
        // accepted or skipped, an ancestor the walk climbs through, or (by moving the walker) the
        // detached current node the walk starts from. The wrapper a filter got went with its call,
        // and the node with it, before the walk went on from there. A walk may ask about a node
        // again once it is out of the tree, so cutting it twice does nothing.
        const QString page = QStringLiteral(
            "<div id=box></div><script>"
            "var box = document.getElementById('box'), out = [];"
            "function tree() { box.innerHTML = '<div id=r><p id=a><b id=a1></b></p><p id=b></p></div>';"
            "  return document.getElementById('r'); }"
            "function cut(n) { if (n.parentNode) n.parentNode.removeChild(n); }"
            "function name(n) { return n ? n.id : 'null'; }"
            "function walk(root, filter) {"
            "  return document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT, filter, false); }"
            "var w = walk(tree(), function (n) { if (n.id == 'a') cut(n); return 1; });"
            "out.push(name(w.nextNode()), name(w.nextNode()));"
            "w = walk(tree(), function (n) { if (n.id == 'a') { cut(n); return 3; } return 1; });"
            "out.push(name(w.firstChild()));"
            "w = walk(tree(), function (n) { if (n.id == 'a') { cut(n); return 2; } return 1; });"
            "out.push(name(w.firstChild()));"
            "w = walk(tree(), function (n) { if (n.id == 'a') { cut(n); return 3; } return 1; });"
            "w.currentNode = document.getElementById('a1');"
            "out.push(name(w.parentNode()), name(w.previousNode()));"
            "var e = document.createElement('i'); e.id = 'e'; e.appendChild(document.createElement('u')).id = 'u';"
            "w = walk(tree(), function (n) { w.currentNode = box; return 1; });"
            "w.currentNode = e; e = null;"
            "out.push(name(w.firstChild()), name(w.nextNode()));"
            "document.title = out.join(' ');</script>");
        const bool kept = orvelFuzz::showScriptedPage(page, [](OrvelPart* part) {
            QCOMPARE(part->xmlDocImpl()->title().string(), QStringLiteral("a a1 a1 null null null u null"));
        });
        QVERIFY(kept);
    });
    QTest::newRow("script_url_replaces_running_page") << Limits {1500} << std::function<void()>([] {
        // The text a script URL gives replaces the document at once, while the script that asked for
        // it still runs in the tokenizer of the document it replaces; the rest of that page is dropped.
        const bool kept = orvelFuzz::showScriptedPage(
            QStringLiteral("<p id=before>before</p><script>var t = document.title;"
                           "location.href = 'javascript:\"<title>replaced</title><p id=new>new</p>\"';"
                           "document.title = document.getElementById('new') ? 'seen' : 'unseen';"
                           "</script><p id=after>after</p><script>document.title = 'old page ran on';</script>"),
            [](OrvelPart* part) {
                DOM::DocumentImpl* document = part->xmlDocImpl();
                QVERIFY(document->getElementById(DOM::DOMString("new")));
                QVERIFY(!document->getElementById(DOM::DOMString("before")));
                QVERIFY(!document->getElementById(DOM::DOMString("after")));
                QCOMPARE(document->title().string(), QStringLiteral("seen"));
            });
        QVERIFY(kept);
    });
    QTest::newRow("script_url_replaces_page_from_listener") << Limits {1500} << std::function<void()>([] {
        // The same from a load listener, which goes on with a node of the old page: the new page's
        // environment retired the realm the listener was called in, and the global that cached
        // the node's prototype was cleared, while the listener still ran.
        const bool kept = orvelFuzz::showScriptedPage(
            QStringLiteral("<body onload=\"var p = document.getElementById('old');"
                           "location.href = 'javascript:\\'<p id=new>new</p>\\'';"
                           "document.title = p.nodeName + ' ' + typeof p.appendChild + ' ' + p.textContent\">"
                           "<p id=old>old</p></body>"),
            [](OrvelPart* part) {
                DOM::DocumentImpl* document = part->xmlDocImpl();
                QVERIFY(document->getElementById(DOM::DOMString("new")));
                QCOMPARE(document->title().string(), QStringLiteral("P function old"));
            });
        QVERIFY(kept);
    });
    QTest::newRow("script_many_frames_teardown") << Limits {2000} << std::function<void()>([] {
        // Each frame's script environment, as it went, collected the whole script heap that all the
        // frames share: a page's teardown grew with the square of its frames. Counted in collections.
        const auto collectionsOfTeardown = [](int frames) {
            const QString page = repeated("<iframe></iframe>", frames)
                + QStringLiteral("<script>for (var i = 0; i < frames.length; ++i) frames[i].name = 'f' + i;"
                                 "document.title = frames.length;</script>");
            unsigned long long before = 0;
            const bool kept = orvelFuzz::showScriptedPage(page, [&](OrvelPart* part) {
                QCOMPARE(part->xmlDocImpl()->title().string(), QString::number(frames));
                before = Sarv::Collector::collections();
            });
            return kept ? Sarv::Collector::collections() - before : 0;
        };
        const unsigned long long few = collectionsOfTeardown(10);
        const unsigned long long many = collectionsOfTeardown(80);
        QVERIFY(few > 0);
        QVERIFY2(
            many <= few + 2, qPrintable(QStringLiteral("%1 collections for 10 frames, %2 for 80").arg(few).arg(many)));
    });
    QTest::newRow("script_nested_dispatch_to_stack_limit") << Limits {1500} << std::function<void()>([] {
        // Each insertion's listener inserts again, until the native stack runs out: the wrapper of the
        // deepest event was released where the engine had no room left to run its finalizer, which
        // it then never ran again (the process's leak check sees what stays).
        const bool kept = orvelFuzz::showScriptedPage(
            QStringLiteral("<div id=d></div><script>var d = document.getElementById('d'), depth = 0;"
                           "d.addEventListener('DOMNodeInserted', function () {"
                           "  ++depth; d.appendChild(document.createElement('b')); }, false);"
                           "try { d.appendChild(document.createElement('b')); } catch (x) {}"
                           "document.title = depth > 10 ? 'deep' : 'shallow ' + depth;</script>"),
            [](OrvelPart* part) { QCOMPARE(part->xmlDocImpl()->title().string(), QStringLiteral("deep")); });
        QVERIFY(kept);
    });
    // Scripts that never end, wherever they run: each is asked about within the limit and stopped.
    QTest::newRow("script_endless_onload") << Limits {1500} << std::function<void()>([] {
        stopRunawayScripts(QStringLiteral("<body onload='for (;;) {}'><p id=after>x</p>"), 1);
    });
    QTest::newRow("script_endless_content_loaded") << Limits {1500} << std::function<void()>([] {
        stopRunawayScripts(QStringLiteral("<script>document.addEventListener('DOMContentLoaded', function () {"
                                          " for (;;) {} })</script><p id=after>x</p>"),
            1);
    });
    QTest::newRow("script_endless_timeout") << Limits {1500} << std::function<void()>([] {
        stopRunawayScripts(QStringLiteral("<script>setTimeout(function () { for (;;) {} }, 0)</script>"), 1);
    });
    QTest::newRow("script_endless_interval") << Limits {1500} << std::function<void()>([] {
        // Each run of the interval is a call of its own and is asked about anew.
        stopRunawayScripts(
            QStringLiteral("<script>var n = 0; setInterval(function () { if (++n < 3) for (;;) {} }, 1)</script>"), 2);
    });
    QTest::newRow("script_endless_written_from_onload") << Limits {1500} << std::function<void()>([] {
        // The written script is stopped, and the handler that wrote it is not asked about for its time.
        stopRunawayScripts(QStringLiteral("<body onload=\"document.write('<script>for (;;) {}<\\/script>')\">x"), 1);
    });
    QTest::newRow("script_endless_after_navigation") << Limits {1500} << std::function<void()>([] {
        stopRunawayScripts(
            QStringLiteral("<script>location.href = 'data:text/html,<body onload=\"for (;;) {}\">next'</script>"), 1,
            [](OrvelPart& part) {
                QVERIFY(part.xmlDocImpl());
                QCOMPARE(part.xmlDocImpl()->documentElement()->textContent().string(), QStringLiteral("next"));
            });
    });
    QTest::newRow("script_endless_error_text") << Limits {1500} << std::function<void()>([] {
        // The text of an uncaught error is read by running its toString: script like any other.
        stopRunawayScripts(QStringLiteral("<script>var e = new Error('x'); e.toString = function () { for (;;) {} };"
                                          " throw e</script><p id=after>x</p>"),
            1);
    });
    // One built-in call that runs long is asked about as a loop is, and what comes after it in the page
    // still runs. A stop thrown from inside a built-in cannot be caught to go on.
    const auto afterBuiltin = [](OrvelPart& part) {
        QCOMPARE(part.executeScript(QStringLiteral("String(window.result)")).toString(), QStringLiteral("undefined"));
        QCOMPARE(part.executeScript(QStringLiteral("document.getElementById('after').textContent")).toString(),
            QStringLiteral("after"));
    };
    const QVector<QPair<const char*, const char*>> builtins {{"replace", "'x'.repeat(3e7).replace(/x/g, 'xx')"},
        {"replace_function", "'x'.repeat(1e7).replace(/x/g, function () { return 'yy' })"},
        {"join", "new Array(1e8).join('x')"}, {"backtracking", "/^(a+)+$/.test('a'.repeat(40) + '!')"},
        {"split", "'ab'.repeat(3e7).split('b')"}, {"split_characters", "'x'.repeat(3e7).split('')"},
        {"match", "'x'.repeat(3e7).match(/x/g)"},
        // Array built-ins walk every index of a sparse array, holes included.
        {"index_of", "new Array(1e8).indexOf(1)"}, {"last_index_of", "new Array(1e8).lastIndexOf(1)"},
        {"reverse", "new Array(3e7).reverse()"}, {"slice", "new Array(1e8).slice(0)"},
        {"concat", "new Array(3e7).concat([1])"}, {"for_each", "new Array(1e9).forEach(function () {})"},
        {"reduce", "new Array(1e9).reduce(function (a) { return a }, 0)"}, {"splice", "new Array(1e8).splice(0, 1e8)"},
        {"json", "JSON.stringify(new Array(3e7))"}};
    for (const auto& [name, call] : builtins) {
        QTest::newRow(qPrintable(QStringLiteral("script_builtin_%1").arg(QLatin1String(name))))
            << Limits {2500} << std::function<void()>([call = call, afterBuiltin] {
                   stopRunawayScripts(QStringLiteral("<script>try { window.result = %1 } catch (e) { for (;;) {} }"
                                                     "</script><p id=after>after</p><script>"
                                                     "document.getElementById('after').textContent = 'after'</script>")
                                          .arg(QLatin1String(call)),
                       1, afterBuiltin);
               });
    }
    QTest::newRow("script_eval_nested") << Limits {1500} << std::function<void()>([] {
        // Nesting is bounded by the compiler's and the native stack's depth limits, long before the time
        // limit: a RangeError at once.
        stopRunawayScripts(QStringLiteral("<script>var depth = 10000; try { eval('eval('.repeat(depth) + '1' +"
                                          " ')'.repeat(depth)) } catch (e) { window.first = e.name }"
                                          " try { (function f(n) { return n ? eval('f(' + (n - 1) + ')') : 0 })(depth)"
                                          " } catch (e) { window.second = e.name }</script>"),
            0, [](OrvelPart& part) {
                QCOMPARE(part.executeScript(QStringLiteral("first + ' ' + second")).toString(),
                    QStringLiteral("RangeError RangeError"));
            });
    });
    // Scripts that copy one large string into the page: the page's memory budget refuses the copy past
    // it with a RangeError, where the process used to grow until it died.
    QTest::newRow("script_text_copies") << Limits {700} << std::function<void()>([] {
        limitPageMemory(pageMemoryForCopies);
        checkCopiesRefused(scriptOutcome(copiesOfLargeText("store.appendChild(document.createTextNode(s))")));
    });
    QTest::newRow("script_attribute_copies") << Limits {700} << std::function<void()>([] {
        limitPageMemory(pageMemoryForCopies);
        checkCopiesRefused(scriptOutcome(copiesOfLargeText(
            "var e = document.createElement('b'); e.setAttribute('title', s); store.appendChild(e)")));
    });
    QTest::newRow("script_markup_copies") << Limits {700} << std::function<void()>([] {
        limitPageMemory(pageMemoryForCopies);
        checkCopiesRefused(scriptOutcome(
            copiesOfLargeText("store.appendChild(document.createElement('div')).innerHTML = '<p>' + s + '</p>'")));
    });
    QTest::newRow("script_growing_text") << Limits {700} << std::function<void()>([] {
        limitPageMemory(pageMemoryForCopies);
        checkCopiesRefused(scriptOutcome(copiesOfLargeText("store.firstChild.appendData(s)")));
    });
    // A page that keeps replacing one text holds one copy at a time, and is never refused.
    QTest::newRow("script_replaced_text") << Limits {700} << std::function<void()>([] {
        limitPageMemory(pageMemoryForCopies);
        QCOMPARE(scriptOutcome(copiesOfLargeText("store.textContent = s + i")), QStringLiteral("100 none"));
    });
    // Recursion in script, and through the engine: a listener that dispatches again on its own
    // target, each dispatch a C++ frame below the script that asked. Each is stopped with an error
    // the page can catch, and the page goes on.
    QTest::newRow("script_deep_recursion") << Limits {1000} << std::function<void()>([] {
        QCOMPARE(scriptOutcome(scriptPage("function f(n) { return f(n + 1) + 1; }"
                                          "var out; try { f(0); out = 'none'; } catch (e) { out = e.name; }")),
            QStringLiteral("RangeError"));
    });
    QTest::newRow("script_recursive_dispatch") << Limits {1000} << std::function<void()>([] {
        const QString outcome = scriptOutcome(scriptPage(
            "var p = document.getElementById('p'), depth = 0, out = 'unstopped';"
            "p.addEventListener('x', function () { ++depth; var e = document.createEvent('Events');"
            "  e.initEvent('x', false, false); p.dispatchEvent(e); }, false);"
            "try { var e = document.createEvent('Events'); e.initEvent('x', false, false); p.dispatchEvent(e); }"
            "catch (error) { out = 'stopped'; }"
            "out += ' ' + (depth > 10);"));
        // Either the engine's own depth limit stops it with an error, or the listener's errors are
        // reported and the nest unwinds; either way deeper than a few levels, and the page lives.
        QVERIFY2(outcome.endsWith(QLatin1String(" true")), qPrintable(outcome));
        QVERIFY(orvelFuzz::scriptingPart()->xmlDocImpl()->getElementById(DOM::DOMString("after")));
    });
    // A script that never ends is stopped at the time limit, and the next script of the page runs.
    QTest::newRow("script_endless_loop") << Limits {1000} << std::function<void()>([] {
        QCOMPARE(scriptOutcome(QStringLiteral("<body><script>var out = 'first'; for (;;) {}</script>"
                                              "<script>out += ' second';</script></body>")),
            QStringLiteral("first second"));
    });
    // Listeners that take the tree apart under the dispatch that runs them: the target's parent and
    // the target removed, later listeners removed and added, the whole body replaced, and mutation
    // listeners that remove what was just inserted.
    QTest::newRow("script_dom_changes_during_dispatch") << Limits {1000} << std::function<void()>([] {
        const QString outcome = scriptOutcome(scriptPage(
            "var a = document.getElementById('a'), p = document.getElementById('p'), log = [];"
            "function later() { log.push('later'); }"
            "a.addEventListener('click', function () { log.push('capture'); a.parentNode.removeChild(a); }, true);"
            "p.addEventListener('click', function () { log.push('target'); p.removeEventListener('click', later, "
            "false);"
            "  p.parentNode && p.parentNode.removeChild(p); document.body.innerHTML = '<i>new</i>'; }, false);"
            "p.addEventListener('click', later, false);"
            "document.addEventListener('click', function () { log.push('bubble'); }, false);"
            "document.addEventListener('DOMNodeInserted', function (e) {"
            "  if (e.target.parentNode && e.target.nodeName == 'B') e.target.parentNode.removeChild(e.target); }, "
            "false);"
            "var e = document.createEvent('MouseEvents');"
            "e.initMouseEvent('click', true, true, window, 1, 0, 0, 0, 0, false, false, false, false, 0, null);"
            "p.dispatchEvent(e);"
            "for (var i = 0; i < 100; ++i) document.body.appendChild(document.createElement('b'));"
            "var out = log.join() + ' ' + document.getElementsByTagName('b').length;"));
        QCOMPARE(outcome, QStringLiteral("capture,target,bubble 0"));
    });
    // Drawings, laid out and painted as a page of their own: svg nested as deep as the parsers build
    // trees, each a new viewport of its own, use and paint-server references that lead back to themselves, and numbers
    // at the ends of the floating-point range.
    QTest::newRow("svg_nested_drawings") << Limits {1500} << std::function<void()>([] {
        const QString drawing = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>")
            + repeated("<svg x='1' y='1' width='99%' height='99%' viewBox='0 0 100 100'><rect width='50' height='50'/>",
                orvel::maxTreeDepth - 2)
            + repeated("</svg>", orvel::maxTreeDepth - 1);
        scriptOutcome(drawing, QStringLiteral("image/svg+xml"));
        DOM::DocumentImpl* document = orvelFuzz::scriptingPart()->xmlDocImpl();
        QVERIFY(document);
        QCOMPARE(factsOf(document).depth, orvel::maxTreeDepth);
    });
    QTest::newRow("svg_reference_cycles") << Limits {1500} << std::function<void()>([] {
        const QString drawing = QStringLiteral(
            "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
            "<defs><linearGradient id='l1' xlink:href='#l2'/><linearGradient id='l2' xlink:href='#l1'/>"
            "<radialGradient id='r1' xlink:href='#r1'/><pattern id='p1' xlink:href='#p2' width='5' height='5'>"
            "<rect width='5' height='5' fill='url(#p1)'/></pattern><pattern id='p2' xlink:href='#p1'/></defs>"
            "<g id='g1'><use xlink:href='#g1'/><use xlink:href='#g2'/></g><g id='g2'><use xlink:href='#g1'/></g>"
            "<use id='self' xlink:href='#self'/>"
            "<rect width='10' height='10' fill='url(#l1)' stroke='url(#r1)'/><rect width='10' height='10' "
            "fill='url(#p1)'/><rect id='after' width='1' height='1'/></svg>");
        scriptOutcome(drawing, QStringLiteral("image/svg+xml"));
        DOM::DocumentImpl* document = orvelFuzz::scriptingPart()->xmlDocImpl();
        QVERIFY(document && document->getElementById(DOM::DOMString("after")));
        checkUseCapped(document, "self");
    });
    QTest::newRow("svg_extreme_numbers") << Limits {1500} << std::function<void()>([] {
        QString shapes;
        for (const char* number : {"1e308", "-1e308", "1e-308", "3.4e38", "-3.4e38", "NaN", "Infinity", "1e39",
                 "99999999999999999999999", "-0", "4294967296"}) {
            shapes
                += QStringLiteral("<rect x='%1' y='1' width='%1' height='10' stroke-width='%1' rx='%1'/>"
                                  "<circle r='%1' cx='5' cy='%1'/><path d='M%1 0L0 %1A%1 %1 %1 1 1 %1 %1Z'"
                                  " transform='scale(%1) rotate(%1) translate(%1 1)' stroke='black'/>"
                                  "<text x='%1' font-size='%1'>t</text>"
                                  "<svg width='%1' height='10' viewBox='0 0 %1 %1'><rect width='5' height='5'/></svg>")
                       .arg(QLatin1String(number));
        }
        scriptOutcome(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>%1"
                                     "<rect id='after' width='1' height='1'/></svg>")
                          .arg(shapes),
            QStringLiteral("image/svg+xml"));
        QVERIFY(orvelFuzz::scriptingPart()->xmlDocImpl()->getElementById(DOM::DOMString("after")));
    });
    // A path of a million segments drawn, and a script that builds use chains and changes their
    // references while the drawing is laid out.
    QTest::newRow("svg_huge_path_painted") << Limits {1500} << std::function<void()>([] {
        scriptOutcome(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                                     "<path stroke='red' stroke-width='3' d='M0 0")
                + repeated(" l1 1 -1 1", 500000) + QStringLiteral("'/><rect id='after'/></svg>"),
            QStringLiteral("image/svg+xml"));
        QVERIFY(orvelFuzz::scriptingPart()->xmlDocImpl()->getElementById(DOM::DOMString("after")));
    });
    QTest::newRow("script_svg_reference_changes") << Limits {1500} << std::function<void()>([] {
        const QString outcome = scriptOutcome(
            QStringLiteral(
                "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
                "<g id='g0'><rect width='2' height='2'/></g><script><![CDATA["
                "var ns = 'http://www.w3.org/2000/svg', xl = 'http://www.w3.org/1999/xlink', root = "
                "document.documentElement;"
                "for (var i = 1; i < 200; ++i) { var g = document.createElementNS(ns, 'g'); g.setAttribute('id', 'g' + "
                "i);"
                "  var u = document.createElementNS(ns, 'use'); u.setAttributeNS(xl, 'xlink:href', '#g' + (i - 1));"
                "  g.appendChild(u); u = document.createElementNS(ns, 'use'); u.setAttributeNS(xl, 'xlink:href', '#g' "
                "+ (i - 1));"
                "  g.appendChild(u); root.appendChild(g); }"
                "var uses = document.getElementsByTagNameNS(ns, 'use');"
                "for (var i = 0; i < uses.length; i += 7) uses[i].setAttributeNS(xl, 'xlink:href', '#g199');"
                "document.getElementById('g0').appendChild(uses[uses.length - 1].cloneNode(true));"
                "var out = uses.length;"
                "]]></script></svg>"),
            QStringLiteral("image/svg+xml"));
        QCOMPARE(outcome, QStringLiteral("399"));
    });
    QTest::newRow("data_urls") << Limits {1000} << std::function<void()>([] {
        QString markup;
        for (const char* url : {"data:,", "data:text/html,<p>x", "data:;base64,", "data:text/plain;base64,!!!!",
                 "data:image/png;base64,iVBORw0KGgo=", "data:text/css;charset=utf-16,p{}", "data:%%%", "data:,%ZZ",
                 "data:text/html;base64,PHNjcmlwdD4=", "data:application/octet-stream;x=y;base64,AAAA"}) {
            markup += QStringLiteral("<img src=\"%1\"><link rel=stylesheet href=\"%1\"><iframe src=\"%1\"></iframe>"
                                     "<a href=\"%1\">a</a>")
                          .arg(QLatin1String(url));
        }
        markup += QStringLiteral("<img src=\"data:image/gif;base64,") + QString(1024 * 1024, QLatin1Char('A'))
            + QStringLiteral("\">");
        DOM::DocumentImpl* document = htmlPage(markup, true);
        QVERIFY(factsOf(document).elements > 30);
        document->deref();
    });
}

void TestHostileInput::hostileInput()
{
    QFETCH(Limits, limits);
    QFETCH(std::function<void()>, run);
    run();
    if (QTest::currentTestFailed())
        return;
    const qint64 peak = peakMegabytes();
    QVERIFY2(peak <= limits.megabytes,
        qPrintable(QStringLiteral("peak memory %1 MB, the limit is %2 MB").arg(peak).arg(limits.megabytes)));
}

QTEST_APPLESS_MAIN(TestHostileInput)
#include "tst_hostile_input.moc"
