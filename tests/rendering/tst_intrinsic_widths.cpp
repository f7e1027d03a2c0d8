// A block's intrinsic widths: the narrowest it lays out in without overflowing and its width with
// no line broken, from inline content or block children, adjusted by its own style. The test font
// gives every character (the space too) an advance of one em: 10 px here.

#include "line_fixture.h"
#include "table_fixture.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "rendering/render_canvas.h"

#include <QtTest>

namespace {

const QString widthsCss = QStringLiteral("body { margin: 0; font-size: 10px } div { margin: 0 }");

// The class, place and size of the object and of everything below it in tree order, with each
// line's place, width and text: what a box sized from stale bounds, or a line from a stale text,
// shows.
QString layoutOf(const orvel::RenderObject* o)
{
    QString out = QStringLiteral("%1 %2,%3 %4x%5\n")
                      .arg(QLatin1String(o->debugClassName()))
                      .arg(o->xPosition())
                      .arg(o->yPosition())
                      .arg(o->boxWidth())
                      .arg(o->boxHeight());
    if (o->isBlockObject()) {
        for (orvel::RootInlineBox* line : linesOf(static_cast<const orvel::RenderBlock*>(o)))
            out += QStringLiteral("  line %1,%2 %3 '%4'\n")
                       .arg(line->x())
                       .arg(line->y())
                       .arg(line->width())
                       .arg(lineText(line));
    }
    for (const orvel::RenderObject* c = o->firstChildRenderer(); c; c = c->nextSibling())
        out += layoutOf(c);
    return out;
}

// Words of one to nine letters, long enough for the width walk to keep checkpoints in it.
QString longText(int words, const QString& separator = QStringLiteral(" "))
{
    QString text;
    for (int i = 0; i < words; ++i)
        text += QString(1 + (i * 7) % 9, QLatin1Char('a' + i % 26)) + separator;
    return text;
}

} // namespace

class IntrinsicWidthsTest : public QObject {
    Q_OBJECT

private slots:
    void widths_data();
    void widths();
    void percentTableInQuirksMode_data();
    void percentTableInQuirksMode();
    void shrinkToFit();
    void repeatedTextInOtherStyles_data();
    void repeatedTextInOtherStyles();
    void percentTextIndent();
    void percentInlinePadding();
    void editedTextWidths_data();
    void editedTextWidths();
    void insertedContentWidths_data();
    void insertedContentWidths();
    void readersAfterChanges_data();
    void readersAfterChanges();
};

void IntrinsicWidthsTest::widths_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("minWidth"); // of the element with id t
    QTest::addColumn<int>("maxWidth");
    QTest::newRow("words") << "<div id=t>aa bbb c</div>" << 30 << 80;
    QTest::newRow("trailing space not counted") << "<div id=t>aa bb </div>" << 20 << 50;
    QTest::newRow("newline between words") << "<div id=t>aa\nbbb</div>" << 30 << 60;
    // A soft hyphen is a break opportunity without width; one that starts the text is part of its word.
    QTest::newRow("soft hyphens end words") << QString::fromUtf8("<div id=t>aa\u00adbbb\u00adc</div>") << 30 << 60;
    QTest::newRow("leading soft hyphen") << QString::fromUtf8("<div id=t>\u00adaa b</div>") << 20 << 40;
    QTest::newRow("beyond Latin-1 inside a word") << QString::fromUtf8("<div id=t>a\u0101\u0101a bb</div>") << 40 << 70;
    QTest::newRow("combining mark inside a word") << QString::fromUtf8("<div id=t>ae\u0301e bb</div>") << 30 << 60;
    // An advance of 255 px or more is measured again each time rather than cached.
    QTest::newRow("glyphs too wide for the cache") << "<div id=t style='font-size: 255px'>aa b</div>" << 510 << 1020;
    QTest::newRow("nowrap") << "<div id=t style='white-space: nowrap'>aa bbb</div>" << 60 << 60;
    QTest::newRow("pre keeps its trailing space") << "<div id=t style='white-space: pre'>aa </div>" << 30 << 30;
    QTest::newRow("fixed width") << "<div id=t style='width: 50px'>aaaaaaaa</div>" << 50 << 50;
    QTest::newRow("fixed width plus padding and border")
        << "<div id=t style='width: 50px; padding: 0 5px; border-left: 3px solid'>aaaaaaaa</div>" << 63 << 63;
    QTest::newRow("border-box width") << "<div id=t style='width: 50px; padding: 0 5px; box-sizing: border-box'>a</div>"
                                      << 50 << 50;
    QTest::newRow("zero width ignored") << "<div id=t style='width: 0'>aa bbb</div>" << 30 << 60;
    QTest::newRow("min-width raises both") << "<div id=t style='min-width: 70px'>aa bbb</div>" << 70 << 70;
    QTest::newRow("max-width below min-width")
        << "<div id=t style='min-width: 80px; max-width: 40px'>aa</div>" << 40 << 40;
    QTest::newRow("text-indent on the first word") << "<div id=t style='text-indent: 20px'>aa bbb</div>" << 40 << 80;
    QTest::newRow("inline edges join the word")
        << "<div id=t>a<span style='padding-left: 10px; padding-right: 5px'>bb</span>c</div>" << 55 << 55;
    QTest::newRow("inline margins and borders")
        << "<div id=t>a <span style='margin-left: 4px; border-right: 2px solid'>bb</span></div>" << 26 << 46;
    QTest::newRow("line break") << "<div id=t>aaa<br>b c</div>" << 30 << 30;
    QTest::newRow("inline edges on both sides of nested inlines")
        << "<div id=t>a<span style='margin-right: 3px; border-left: 2px solid'><span style='padding: 0 4px'>bb</span>"
           "</span>c</div>"
        << 53 << 53;
    QTest::newRow("space ending one text before the next") << "<div id=t><span>aa </span>bbb</div>" << 30 << 60;
    QTest::newRow("last text's trailing space inside an inline") << "<div id=t>aa<span> bbb </span></div>" << 30 << 60;
    // The space at the seam of two texts is counted once, whichever of them holds it.
    QTest::newRow("a text ending with a space before one starting with one")
        << "<div id=t><span>aa </span> bbb</div>" << 30 << 60;
    QTest::newRow("a text of one space between inlines") << "<div id=t><b>aa</b> <b>bbb</b></div>" << 30 << 60;
    QTest::newRow("texts of spaces alone") << "<div id=t><b>aa</b> <b> </b> bbb</div>" << 30 << 60;
    QTest::newRow("letter spacing") << "<div id=t style='letter-spacing: 2px'>aa bbb</div>" << 36 << 72;
    QTest::newRow("word spacing after all but the last word")
        << "<div id=t style='word-spacing: 5px'>aa bbb c</div>" << 30 << 100;
    QTest::newRow("inline-block breaks the word line")
        << "<div id=t>aa<span style='display: inline-block; width: 30px'></span>bbbb</div>" << 40 << 90;
    QTest::newRow("inline-blocks side by side in nowrap")
        << "<div id=t style='white-space: nowrap'><span style='display: inline-block; width: 30px'></span>"
           "<span style='display: inline-block; width: 20px'></span></div>"
        << 50 << 50;
    QTest::newRow("float in a line") << "<div id=t>aa<span style='float: left; width: 40px'></span>bb</div>" << 40
                                     << 80;
    QTest::newRow("block child with a margin")
        << "<div id=t><div style='margin-left: 15px'>aaa</div></div>" << 45 << 45;
    QTest::newRow("widest block child") << "<div id=t><div>aa bb</div><div>cccc</div></div>" << 40 << 50;
    QTest::newRow("two left floats add up")
        << "<div id=t><div style='float: left; width: 30px'></div><div style='float: left; width: 20px'></div>"
           "<div style='float: left; width: 40px'></div></div>"
        << 40 << 90;
    QTest::newRow("clear: left starts a new row")
        << "<div id=t><div style='float: left; width: 30px'></div><div style='float: left; width: 20px'></div>"
           "<div style='float: left; clear: left; width: 40px'></div></div>"
        << 40 << 50;
    QTest::newRow("left and right floats share a row")
        << "<div id=t><div style='float: left; width: 30px'></div><div style='float: right; width: 20px'></div></div>"
        << 30 << 50;
    QTest::newRow("a block ends the float row")
        << "<div id=t><div style='float: left; width: 30px'></div><div>aa</div><div style='float: left; width: 25px'>"
           "</div></div>"
        << 30 << 30;
    QTest::newRow("overflow block beside floats")
        << "<div id=t><div style='float: left; width: 30px'></div><div style='overflow: hidden; width: 40px'></div>"
           "</div>"
        << 40 << 70;
    QTest::newRow("floating block measures its own lines")
        << "<div><div id=t style='float: left'>aa bbb c</div></div>" << 30 << 80;
    const QString cellIn = QStringLiteral(
        "<table style='border-spacing: 0; font-size: 10px'><col style='width: 100px'><tr>%1</tr></table>");
    QTest::newRow("cell takes its column's width") << cellIn.arg("<td id=t style='padding: 0'>aa</td>") << 20 << 100;
    QTest::newRow("column width holds the cell's padding")
        << cellIn.arg("<td id=t style='padding: 0 5px'>aa</td>") << 30 << 100;
    QTest::newRow("cell's own width before its column's")
        << cellIn.arg("<td id=t style='padding: 0; width: 70px'>aa</td>") << 20 << 70;
    QTest::newRow("spanning cell keeps its content width")
        << cellIn.arg("<td id=t colspan=2 style='padding: 0'>aa</td>") << 20 << 20;
    QTest::newRow("positioned child ignored")
        << "<div id=t><div style='position: absolute; width: 500px'></div><div>aa</div></div>" << 20 << 20;
}

void IntrinsicWidthsTest::widths()
{
    QFETCH(QString, markup);
    QFETCH(int, minWidth);
    QFETCH(int, maxWidth);
    RenderPage page(markup, QStringLiteral("body { margin: 0; font-size: 10px } div { margin: 0 }"));
    layOut(page);
    orvel::RenderObject* t = page.rendererById(QStringLiteral("t"));
    // Nothing in layout reads the bounds of a block in normal flow: they are measured when asked for.
    t->recomputeWidthBounds();
    QVERIFY(t->flag(orvel::RenderObject::WidthBoundsValid));
    QCOMPARE(t->minimumWidth(), minWidth);
    QCOMPARE(t->maximumWidth(), maxWidth);
}

void IntrinsicWidthsTest::percentTableInQuirksMode_data()
{
    QTest::addColumn<QString>("doctype");
    QTest::addColumn<bool>("widest");
    QTest::newRow("quirks") << "" << true;
    QTest::newRow("strict") << "<!DOCTYPE html>" << false;
}

void IntrinsicWidthsTest::percentTableInQuirksMode()
{
    QFETCH(QString, doctype);
    QFETCH(bool, widest);
    // The block's rule is under test, not the table's width algorithm: an empty table of no
    // width.
    TestTableLayoutScope layout({0});
    RenderPage page(doctype + QStringLiteral("<div id=t><table style='width: 50%'></table></div>"));
    layOut(page);
    orvel::RenderObject* t = page.rendererById(QStringLiteral("t"));
    t->recomputeWidthBounds();
    QCOMPARE(t->maximumWidth() == 15000, widest);
}

void IntrinsicWidthsTest::shrinkToFit()
{
    // A float is as wide as its content asks (990 px for the second), up to the width there is.
    RenderPage page(QStringLiteral("<div id=t style='float: left'>aa bbb c</div><div id=u style='float: left'>"
                                   "%1</div>")
                        .arg(QStringLiteral("aaaa ").repeated(20).trimmed()),
        QStringLiteral("body { margin: 0; font-size: 10px }"));
    layOut(page);
    QCOMPARE(page.rendererById(QStringLiteral("t"))->boxWidth(), 80);
    QCOMPARE(page.rendererById(QStringLiteral("u"))->boxWidth(), 800);
}

void IntrinsicWidthsTest::repeatedTextInOtherStyles_data()
{
    QTest::addColumn<QString>("style"); // of the second float's span
    QTest::addColumn<int>("minWidth");
    QTest::addColumn<int>("maxWidth");
    // The text after the span joins its last word: 'czz' unless the span's text cannot break.
    QTest::newRow("same style") << "" << 30 << 100;
    QTest::newRow("larger font") << "font-size: 20px" << 60 << 180;
    QTest::newRow("letter spacing") << "letter-spacing: 2px" << 36 << 116;
    QTest::newRow("no wrapping") << "white-space: nowrap" << 100 << 100;
    QTest::newRow("preformatted") << "white-space: pre" << 100 << 100;
}

void IntrinsicWidthsTest::repeatedTextInOtherStyles()
{
    // A page's walk measures a short text once for all the texts of the same characters in the
    // same font and white-space; the second float's span holds the first float's text in another
    // style.
    QFETCH(QString, style);
    QFETCH(int, minWidth);
    QFETCH(int, maxWidth);
    RenderPage page(QStringLiteral("<div id=t style='float: left'>aa bbb c</div>"
                                   "<div id=u style='float: left'><span style='%1'>aa bbb c</span>zz</div>")
                        .arg(style),
        widthsCss);
    layOut(page);
    const orvel::RenderObject* t = page.rendererById(QStringLiteral("t"));
    const orvel::RenderObject* u = page.rendererById(QStringLiteral("u"));
    QCOMPARE(t->minimumWidth(), 30);
    QCOMPARE(t->maximumWidth(), 80);
    QCOMPARE(u->minimumWidth(), minWidth);
    QCOMPARE(u->maximumWidth(), maxWidth);
}

void IntrinsicWidthsTest::percentTextIndent()
{
    // The indent is a share of the width the container was last laid out with, 10% of 200 px.
    RenderPage page(QStringLiteral("<div style='width: 200px'><div id=t style='float: left; text-indent: 10%'>"
                                   "aa bbb</div></div>"),
        QStringLiteral("body { margin: 0; font-size: 10px }"));
    layOut(page);
    orvel::RenderObject* t = page.rendererById(QStringLiteral("t"));
    t->invalidateWidthBounds();
    layOut(page);
    QCOMPARE(t->minimumWidth(), 40);
    QCOMPARE(t->maximumWidth(), 80);
}

void IntrinsicWidthsTest::percentInlinePadding()
{
    // A percentage padding counts what layout last made of it: 10% of the float it is in, which
    // the first layout made 30 px wide (when the padding was still nothing).
    RenderPage page(QStringLiteral("<div id=t style='float: left'>a<span style='padding-left: 10%'>bb</span></div>"),
        QStringLiteral("body { margin: 0; font-size: 10px }"));
    layOut(page);
    orvel::RenderObject* t = page.rendererById(QStringLiteral("t"));
    t->invalidateWidthBounds();
    layOut(page);
    QCOMPARE(t->minimumWidth(), 33);
    QCOMPARE(t->maximumWidth(), 33);
}

void IntrinsicWidthsTest::editedTextWidths_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset"); // -1: the end
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");

    const QString text = longText(120);
    const QString longest = QString(15, QLatin1Char('z'));
    QTest::newRow("typing the longest word at the end") << "" << text << -1 << 0 << longest;
    QTest::newRow("typing a space at the end") << "" << text << -1 << 0 << " ";
    QTest::newRow("deleting the space at the end") << "" << text << int(text.length()) - 1 << 1 << "";
    QTest::newRow("typing a space at the start") << "" << text << 0 << 0 << " ";
    QTest::newRow("typing at the start") << "" << text << 0 << 0 << longest;
    QTest::newRow("typing in the middle") << "" << text << 400 << 0 << longest + " ";
    QTest::newRow("deleting back past checkpoints") << "" << text << 100 << 380 << "";
    QTest::newRow("deleting a space joins two words") << "" << text << 361 << 1 << "";
    QTest::newRow("a soft hyphen near the edit")
        << "" << text << 300 << 0 << QStringLiteral("yy\u00adyyyyyyyyyyyyyyyy");
    QTest::newRow("after a non-Latin character")
        << "" << text.left(250) + QStringLiteral("\u0436\u0436 ") + text.mid(250) << -1 << 0 << longest;
    QTest::newRow("before a non-Latin character")
        << "" << text.left(450) + QStringLiteral("\u0436 ") + text.mid(450) << 300 << 0 << longest;
    QTest::newRow("pre lines growing at the end")
        << "white-space: pre" << longText(120, QStringLiteral(" \n")) << -1 << 0 << longest + longest;
    QTest::newRow("pre lines joined in the middle")
        << "white-space: pre" << longText(120, QStringLiteral("\n")) << 301 << 40 << "";
    QTest::newRow("nowrap") << "white-space: nowrap" << text << 500 << 3 << "b";
}

// A long text edited near one place measures exactly as the same text measured from scratch.
void IntrinsicWidthsTest::editedTextWidths()
{
    QFETCH(QString, style);
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, removed);
    QFETCH(QString, inserted);

    auto markup = [&](const QString& content) {
        return QStringLiteral("<div id=t style='float: left; %1'>%2</div>").arg(style, content);
    };
    RenderPage page(markup(text), widthsCss);
    layOut(page);
    auto* node = static_cast<DOM::TextImpl*>(page.byId(QStringLiteral("t"))->firstChild());
    const int at = offset < 0 ? int(node->length()) : offset;
    int code = 0;
    if (removed)
        node->deleteData(at, removed, code);
    if (!inserted.isEmpty())
        node->insertData(at, DOM::DOMString(inserted), code);
    QCOMPARE(code, 0);
    page.document->updateRendering();
    layOut(page);

    RenderPage fresh(markup(node->data().string()), widthsCss);
    layOut(fresh);
    for (const RenderPage* p : {&page, &fresh})
        QVERIFY(p->rendererById(QStringLiteral("t"))->flag(orvel::RenderObject::WidthBoundsValid));
    const orvel::RenderObject* edited = page.rendererById(QStringLiteral("t"));
    const orvel::RenderObject* expected = fresh.rendererById(QStringLiteral("t"));
    QCOMPARE(edited->minimumWidth(), expected->minimumWidth());
    QCOMPARE(edited->maximumWidth(), expected->maximumWidth());
    QCOMPARE(edited->boxWidth(), expected->boxWidth());
    QCOMPARE(edited->boxHeight(), expected->boxHeight());
}

void IntrinsicWidthsTest::insertedContentWidths_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("parentId");
    QTest::addColumn<int>("before"); // the index of the child the span goes before; -1: appended
    QTest::addColumn<QString>("spanText");
    QTest::addColumn<QString>("result"); // the content with the span in place, for the fresh page

    const QString words = longText(40);
    const QString z = QString(15, QLatin1Char('z'));
    const QString span = "<span>" + z + "</span>";
    QTest::newRow("appended after the text") << words << "t" << -1 << z << words + span;
    QTest::newRow("before the first child") << words << "t" << 0 << z << span + words;
    const QString two = "<span>" + words + "</span>";
    QTest::newRow("between two inlines") << two + two << "t" << 1 << z << two + span + two;
    QTest::newRow("into an inline nested two deep")
        << "a <span><span id=in>" + words + "</span></span> b"
        << "in" << -1 << z << "a <span><span id=in>" + words + span + "</span></span> b";
    QTest::newRow("into an inline beside a block")
        << "<span id=in>" + words + "</span><div>" + words + "</div>"
        << "in" << 0 << z << "<span id=in>" + span + words + "</span><div>" + words + "</div>";
    QTest::newRow("a short word changes nothing") << words << "t" << -1 << "a" << words + "<span>a</span>";
}

// Content inserted into a laid-out block measures as the same content measured from scratch: each new object is
// dirty to the block its lines are in, at whatever depth of inline flows it goes.
void IntrinsicWidthsTest::insertedContentWidths()
{
    QFETCH(QString, content);
    QFETCH(QString, parentId);
    QFETCH(int, before);
    QFETCH(QString, spanText);
    QFETCH(QString, result);

    auto markup
        = [](const QString& inner) { return QStringLiteral("<div id=t style='float: left'>%1</div>").arg(inner); };
    RenderPage page(markup(content), widthsCss);
    layOut(page);
    DOM::ElementImpl* parent = page.byId(parentId);
    QVERIFY(parent);
    DOM::NodeImpl* next = parent->firstChild();
    for (int i = 0; i < before && next; ++i)
        next = next->nextSibling();
    int code = 0;
    DOM::ElementImpl* span = page.document->createElement(DOM::DOMString(QStringLiteral("span")));
    QVERIFY(span);
    parent->insertBefore(span, before < 0 ? nullptr : next, code);
    QCOMPARE(code, 0);
    span->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(spanText)), code);
    QCOMPARE(code, 0);
    page.document->updateRendering();
    layOut(page);

    RenderPage fresh(markup(result), widthsCss);
    layOut(fresh);
    const orvel::RenderObject* edited = page.rendererById(QStringLiteral("t"));
    const orvel::RenderObject* expected = fresh.rendererById(QStringLiteral("t"));
    QVERIFY(edited->flag(orvel::RenderObject::WidthBoundsValid));
    QCOMPARE(edited->minimumWidth(), expected->minimumWidth());
    QCOMPARE(edited->maximumWidth(), expected->maximumWidth());
    QCOMPARE(edited->boxWidth(), expected->boxWidth());
    QCOMPARE(edited->boxHeight(), expected->boxHeight());
}

void IntrinsicWidthsTest::readersAfterChanges_data()
{
    // The page, what is done to it after a first layout ("text": the first child of #s takes
    // arg; "style": #s takes the style attribute arg; "append": #s moves to the end of #r;
    // "print": the page is printed), and the page that gives the same layout from scratch.
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("result");

    const QString nested = QStringLiteral("<div><div>aa bbb</div><div><div>cccccc dd</div></div></div>");
    const QString inFloat = QStringLiteral("<div><div style='float: left'><div><div id=s>%1</div></div></div></div>x");
    QTest::newRow("text in blocks in a float") << inFloat.arg("aa") << "text"
                                               << "aa bbbbbbbbb" << inFloat.arg("aa bbbbbbbbb");
    const QString inlineBlock
        = QStringLiteral("<div><span style='display: inline-block'><div><div id=s>%1</div></div></span>x</div>");
    QTest::newRow("text in blocks in an inline-block") << inlineBlock.arg("aa") << "text"
                                                       << "aa bbbbbbbbb" << inlineBlock.arg("aa bbbbbbbbb");
    const QString inCell
        = QStringLiteral("<div><table><tr><td><div><div id=s>%1</div></div></td><td>x</td></tr></table></div>");
    QTest::newRow("text in blocks in a table cell") << inCell.arg("aa") << "text"
                                                    << "aa bbbbbbbbb" << inCell.arg("aa bbbbbbbbb");
    const QString positioned = QStringLiteral(
        "<div style='position: relative'><div style='position: absolute'><div><div id=s>%1</div></div></div></div>");
    QTest::newRow("text in blocks in a positioned box") << positioned.arg("aa") << "text"
                                                        << "aa bbbbbbbbb" << positioned.arg("aa bbbbbbbbb");
    // Bounds left unmeasured below a block that starts to size to its content.
    const QString becomes = QStringLiteral("<div><div id=s%1>%2</div>x</div>");
    for (const QString& style : {QStringLiteral("float: left"), QStringLiteral("display: inline-block"),
             QStringLiteral("position: absolute"), QStringLiteral("display: table-cell")}) {
        QTest::newRow(qPrintable("block of blocks takes " + style))
            << becomes.arg(QString(), nested) << "style" << style << becomes.arg(" style='" + style + "'", nested);
    }
    // Nothing below the block marked, and no walk through its parent: the box itself measures
    // what it now sizes to when laid out again.
    const QString besideBlock = QStringLiteral("<div><div id=s%1>%2</div><div>y</div></div>");
    for (const QString& style : {QStringLiteral("float: left"), QStringLiteral("position: absolute")}) {
        QTest::newRow(qPrintable("block of blocks beside a block takes " + style))
            << besideBlock.arg(QString(), nested) << "style" << style
            << besideBlock.arg(" style='" + style + "'", nested);
    }
    const QString list = QStringLiteral("<ul id=s%1><li>aa bbb<li><div>cccccc dd</div></ul>");
    QTest::newRow("list takes float: left") << list.arg(QString()) << "style"
                                            << "float: left" << list.arg(" style='float: left'");
    const QString legend
        = QStringLiteral("<div><fieldset><legend><div><div id=s>%1</div></div></legend>x</fieldset></div>");
    QTest::newRow("text in blocks in a legend") << legend.arg("aa") << "text"
                                                << "aa bbbbbbbbb" << legend.arg("aa bbbbbbbbb");
    QTest::newRow("blocks moved into a float")
        << "<div id=r style='float: left'>x</div><div id=s>" + nested + "</div>"
        << "append" << QString() << "<div id=r style='float: left'>x<div id=s>" + nested + "</div></div>";
    // Generated text is made while its text is measured, in blocks whose bounds nothing reads too.
    const QString counters = QStringLiteral(
        "<style>p { counter-increment: c 9 } p::before { content: counter(c) \". \" }</style>"
        "<div><div><p>a</p><div><p id=s>%1</p></div></div></div>");
    QTest::newRow("counter in blocks") << counters.arg("b") << "text" << "bbb" << counters.arg("bbb");
    QTest::newRow("printed after a screen layout")
        << "<div><div style='float: left'>" + nested + QString(70, QLatin1Char('w')) + "</div></div>"
        << "print" << QString()
        << "<div><div style='float: left'>" + nested + QString(70, QLatin1Char('w')) + "</div></div>";
}

// What reads the bounds of blocks that layout leaves unmeasured (shrink-to-fit boxes, tables,
// printing) finds them as a page laid out from scratch has them, after a change by script.
void IntrinsicWidthsTest::readersAfterChanges()
{
    QFETCH(QString, markup);
    QFETCH(QString, change);
    QFETCH(QString, arg);
    QFETCH(QString, result);

    const QString doctype = QStringLiteral("<!DOCTYPE html>");
    RenderPage page(doctype + markup, widthsCss);
    layOut(page);
    DOM::ElementImpl* s = page.byId(QStringLiteral("s"));
    QVERIFY(s || change == QLatin1String("print"));
    int code = 0;
    if (change == QLatin1String("text")) {
        static_cast<DOM::TextImpl*>(s->firstChild())->setData(DOM::DOMString(arg), code);
    } else if (change == QLatin1String("style")) {
        s->setAttribute(DOM::DOMString("style"), DOM::DOMString(arg), code);
    } else if (change == QLatin1String("append")) {
        DOM::ElementImpl* r = page.byId(QStringLiteral("r"));
        QVERIFY(r);
        r->appendChild(s, code);
    }
    QCOMPARE(code, 0);
    page.document->updateRendering();
    QString edited;
    QString expected;
    if (change == QLatin1String("print")) {
        RenderPage fresh(doctype + result, widthsCss);
        layOutForPrinting(page);
        layOutForPrinting(fresh);
        edited = layoutOf(page.root());
        expected = layoutOf(fresh.root());
    } else {
        // At the same width only what the change marked is laid out again; at another width every
        // box is, whatever marks the change left.
        const int width = page.view.width;
        layOut(page);
        RenderPage fresh(doctype + result, widthsCss);
        layOut(fresh);
        const QString sameWidth = layoutOf(page.rendererById(QStringLiteral("s")));
        const QString sameWidthExpected = layoutOf(fresh.rendererById(QStringLiteral("s")));
        if (sameWidth != sameWidthExpected)
            qWarning().noquote() << "after the change, at" << width << "px:\n"
                                 << sameWidth << "\nfrom scratch:\n"
                                 << sameWidthExpected;
        QCOMPARE(sameWidth, sameWidthExpected);
        page.view.width = 700;
        layOut(page);
        RenderPage wider(doctype + result, widthsCss, 700);
        layOut(wider);
        edited = layoutOf(page.rendererById(QStringLiteral("s")));
        expected = layoutOf(wider.rendererById(QStringLiteral("s")));
    }
    if (edited != expected)
        qWarning().noquote() << "after the change:\n" << edited << "\nfrom scratch:\n" << expected;
    QCOMPARE(edited, expected);
}

QTEST_MAIN(IntrinsicWidthsTest)
#include "tst_intrinsic_widths.moc"
