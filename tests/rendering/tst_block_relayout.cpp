// Relaying out a block's children after an edit: the stacking starts again at the first child
// that changed and must give exactly what stacking every child from scratch gives.

#include "line_fixture.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "rendering/render_layer.h"
#include "rendering/render_text.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

using orvel::RenderBlock;
using orvel::RenderObject;

namespace {

// Paragraphs of two or three lines at 100 px wide, with margins that collapse between them.
const QString pageCss = QStringLiteral("body { margin: 0 } #d { width: 300px } "
                                       "p { margin: 8px 0; font-size: 10px; width: 100px }");

void update(RenderPage& page)
{
    page.document->updateRendering();
    layOut(page);
}

// Everything block layout decides for the page, one object per line, after the document's size;
// with widths, each block's width bounds too.
QString geometry(const orvel::RenderCanvas* top, bool widths = false)
{
    QString out = QStringLiteral("document %1x%2\n").arg(top->documentWidth()).arg(top->documentHeight());
    std::function<void(const RenderObject*, int)> walk = [&](const RenderObject* o, int depth) {
        // A text emptied by an edit keeps its object, without boxes; loaded empty, it has none.
        if (widths && o->isTextObject() && static_cast<const orvel::RenderText*>(o)->text().isEmpty())
            return;
        out += QStringLiteral("%1%2 %3,%4 %5x%6")
                   .arg(QString(depth, QLatin1Char(' ')), QLatin1String(o->debugClassName()))
                   .arg(o->xPosition())
                   .arg(o->yPosition())
                   .arg(o->boxWidth())
                   .arg(o->boxHeight());
        if (o->isBlockObject()) {
            out += QStringLiteral(" extents %1 %2 %3 %4 margins %5 %6 %7 %8")
                       .arg(o->overflowExtentLeft())
                       .arg(o->overflowExtentTop())
                       .arg(o->overflowExtentWidth())
                       .arg(o->overflowExtentHeight())
                       .arg(o->collapsedTopMargin(true))
                       .arg(o->collapsedTopMargin(false))
                       .arg(o->collapsedBottomMargin(true))
                       .arg(o->collapsedBottomMargin(false));
            out += QStringLiteral(" reach %1 %2 %3 %4")
                       .arg(o->leftExtent(false))
                       .arg(o->topExtent(false))
                       .arg(o->rightExtent(false))
                       .arg(o->bottomExtent(false));
            if (widths)
                out += QStringLiteral(" widths %1 %2").arg(o->minimumWidth()).arg(o->maximumWidth());
        }
        out += QLatin1Char('\n');
        for (const RenderObject* c = o->firstChildRenderer(); c; c = c->nextSibling())
            walk(c, depth + 1);
    };
    walk(top, 0);
    return out;
}

// Lays the whole page out again as if for the first time and answers the geometry.
QString fullLayoutGeometry(RenderPage& page)
{
    layOutFromScratch(page);
    return geometry(page.root());
}

DOM::TextImpl* textOf(RenderPage& page, const QString& id)
{
    DOM::NodeImpl* node = page.byId(id)->firstChild();
    return node && node->isTextNode() ? static_cast<DOM::TextImpl*>(node) : nullptr;
}

// A new paragraph with the text, before the given child of parent.
void insertParagraph(RenderPage& page, DOM::NodeImpl* parent, DOM::NodeImpl* before, const QString& text)
{
    int code = 0;
    DOM::ElementImpl* p = page.document->createElement(DOM::DOMString(QStringLiteral("p")));
    p->ref();
    if (!text.isEmpty())
        p->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(text)), code);
    parent->insertBefore(p, before, code);
    p->deref();
    QCOMPARE(code, 0);
}

const QString words = QStringLiteral("some words that wrap ");

} // namespace

class BlockRelayoutTest : public QObject {
    Q_OBJECT

private slots:
    void editEqualsFullLayout_data();
    void editEqualsFullLayout();
    void editSequenceEqualsFullLayout_data();
    void editSequenceEqualsFullLayout();
    void typingAtTheEndRestartsAtTheLastChild();
    void childrenBelowMoveAsRuns();
    void linesBesideAGoneFloat_data();
    void linesBesideAGoneFloat();
    void textChangesEqualFreshPage_data();
    void textChangesEqualFreshPage();
};

void BlockRelayoutTest::editEqualsFullLayout_data()
{
    QTest::addColumn<QString>("markup");
    // type: text typed into #t at offset (-1 the end); delete: characters taken from #t at offset;
    // paragraph: a new paragraph before #t (its text is the argument); merge: #t's text goes to the
    // end of the paragraph before it and #t goes; style: #t's style attribute becomes the argument.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("argument");
    // Whether the stacking of #d starts again at a child rather than at the first one.
    QTest::addColumn<bool>("resumes");

    const QString three = QStringLiteral("<div id=d><p id=a>%1</p><p id=t>%1%1</p><p id=c>%1</p></div>").arg(words);
    QTest::newRow("typing at the start of a paragraph") << three << "type" << 0 << words << true;
    QTest::newRow("typing in the middle of a paragraph") << three << "type" << 10 << words << true;
    QTest::newRow("typing at the end of a paragraph") << three << "type" << -1 << words + words << true;
    QTest::newRow("typing into the first paragraph")
        << QStringLiteral("<div id=d><p id=t>%1</p><p>%1</p></div>").arg(words) << "type" << 3 << words << true;
    QTest::newRow("deleting a line's worth") << three << "delete" << 5 << QString::number(30) << true;
    QTest::newRow("a new paragraph") << three << "paragraph" << 0 << words << true;
    QTest::newRow("a new empty paragraph") << three << "paragraph" << 0 << QString() << true;
    QTest::newRow("deletion merging two paragraphs") << three << "merge" << 0 << QString() << true;
    QTest::newRow("a child whose height changes") << three << "style" << 0 << "height: 90px" << true;
    QTest::newRow("a child whose margins change") << three << "style" << 0 << "margin: 25px 0 -4px" << true;

    // Floats and clearance after the edit are stacked again; a float before it keeps the
    // stacking from starting after it.
    QTest::newRow("a float after the edited child")
        << QStringLiteral("<div id=d><p id=t>%1</p><div style='float:left;width:50px;height:45px'></div>"
                          "<p>%1%1</p><p style='clear:left'>%1</p></div>")
               .arg(words)
        << "type" << 0 << words + words << true;
    QTest::newRow("a float before the edited child")
        << QStringLiteral("<div id=d><div style='float:right;width:50px;height:45px'></div><p>%1</p>"
                          "<p id=t>%1</p><p>%1</p></div>")
               .arg(words)
        << "type" << 0 << words << false;
    QTest::newRow("clearance below a float in a child")
        << QStringLiteral("<div id=d><p id=t>%1</p><div><div style='float:left;width:50px;height:80px'></div></div>"
                          "<p style='clear:both'>%1</p></div>")
               .arg(words)
        << "type" << 0 << words + words << true;
    QTest::newRow("a table beside a float")
        << QStringLiteral("<div id=d><p id=t>%1</p><div style='float:left;width:250px;height:30px'></div>"
                          "<table style='width:100px'><tr><td>x</td></tr></table></div>")
               .arg(words)
        << "type" << 0 << words << true;

    // Margins that collapse through an empty child, and through the block's own top and bottom.
    QTest::newRow("collapsing through an empty child")
        << QStringLiteral("<div id=d><p id=t>%1</p><div style='margin:30px 0 12px'></div><p>%1</p></div>").arg(words)
        << "type" << 0 << words << true;
    QTest::newRow("a new paragraph before an empty child")
        << QStringLiteral("<div id=d><p>%1</p><p id=t style='margin:30px 0'></p><p>%1</p></div>").arg(words)
        << "paragraph" << 0 << words << true;
    QTest::newRow("an empty first child before the edit")
        << QStringLiteral("<div style='height:5px'></div><div id=d><div style='margin:20px 0'></div>"
                          "<p style='margin-top:30px'>%1</p><p id=t>%1</p></div>")
               .arg(words)
        << "type" << 0 << words << true;
    QTest::newRow("the first child's margin through the top")
        << QStringLiteral("<div style='height:5px'></div><div id=d><p id=t style='margin-top:40px'>%1</p>"
                          "<p>%1</p></div>")
               .arg(words)
        << "style" << 0 << "margin-top: 3px" << true;
    QTest::newRow("the last child's margin through the bottom")
        << QStringLiteral("<div id=d><p>%1</p><p id=t style='margin-bottom:40px'>%1</p></div><div>x</div>").arg(words)
        << "style" << 0 << "margin-bottom: 2px" << true;
    QTest::newRow("negative margins") << QStringLiteral(
        "<div id=d><p style='margin-bottom:-20px'>%1</p><p id=t style='margin-top:-5px'>%1</p>"
        "<p style='margin-top:-30px'>%1</p></div>")
                                             .arg(words)
                                      << "type" << 0 << words << true;
    // What the children reach beyond their own boxes: a positioned descendant and relative offsets.
    QTest::newRow("a positioned descendant reaching out")
        << QStringLiteral("<div id=d><p id=t>%1</p><p style='position:relative'>%1<span style='position:absolute;"
                          "top:300px;left:450px;width:10px;height:10px'></span></p><p>%1</p></div>")
               .arg(words)
        << "type" << 0 << words << true;
    QTest::newRow("a relatively positioned child moving")
        << QStringLiteral("<div id=d><p>%1</p><p id=t style='position:relative;top:5px'>%1</p><p>%1</p></div>")
               .arg(words)
        << "style" << 0 << "position:relative;top:400px;left:600px" << true;
    QTest::newRow("a positioned descendant moved by its offsets alone")
        << QStringLiteral("<div id=d><p>%1</p><p style='position:relative'>%1<span id=t style='position:absolute;"
                          "top:30px;left:50px;width:10px;height:10px'></span></p><p>%1</p></div>")
               .arg(words)
        << "style" << 0 << "position:absolute;top:300px;left:450px;width:10px;height:10px" << false;
    QTest::newRow("a child taken out of flow without offsets")
        << QStringLiteral("<div id=d style='position:relative'><p>%1</p><p id=t>%1</p><p>%1</p></div>").arg(words)
        << "style" << 0 << "position:absolute" << false;
    QTest::newRow("a child fixed without offsets")
        << QStringLiteral("<div id=d><p>%1</p><p id=t>%1</p><p>%1</p></div>").arg(words) << "style" << 0
        << "position:fixed" << false;
    QTest::newRow("a positioned child back in flow")
        << QStringLiteral("<div id=d style='position:relative'><p>%1</p><p id=t style='position:absolute'>%1</p>"
                          "<p>%1</p></div>")
               .arg(words)
        << "style" << 0 << "" << false;
    QTest::newRow("quirky margins in a quirks document")
        << QStringLiteral("<body><p id=t>%1</p><p>%1</p></body>").arg(words) << "type" << 0 << words << true;
}

void BlockRelayoutTest::editEqualsFullLayout()
{
    QFETCH(QString, markup);
    QFETCH(QString, edit);
    QFETCH(int, offset);
    QFETCH(QString, argument);
    QFETCH(bool, resumes);

    const bool standards = !markup.startsWith(QLatin1String("<body>"));
    RenderPage page(standards ? QStringLiteral("<!DOCTYPE html>") + markup : markup, pageCss);
    layOut(page);
    QVERIFY(page.byId(QStringLiteral("t")));
    int code = 0;
    if (edit == QLatin1String("type") || edit == QLatin1String("delete")) {
        DOM::TextImpl* text = textOf(page, QStringLiteral("t"));
        QVERIFY(text);
        const int at = offset < 0 ? int(text->length()) : offset;
        if (edit == QLatin1String("type"))
            text->insertData(at, DOM::DOMString(argument), code);
        else
            text->deleteData(at, argument.toInt(), code);
    } else if (edit == QLatin1String("paragraph")) {
        DOM::ElementImpl* t = page.byId(QStringLiteral("t"));
        insertParagraph(page, t->parentNode(), t, argument);
    } else if (edit == QLatin1String("merge")) {
        DOM::ElementImpl* t = page.byId(QStringLiteral("t"));
        DOM::NodeImpl* before = t->previousSibling();
        static_cast<DOM::TextImpl*>(before->firstChild())->appendData(textOf(page, QStringLiteral("t"))->data(), code);
        t->parentNode()->removeChild(t, code);
    } else {
        page.byId(QStringLiteral("t"))
            ->setAttribute(DOM::DOMString(QStringLiteral("style")), DOM::DOMString(argument), code);
    }
    QCOMPARE(code, 0);
    update(page);

    RenderBlock* d = page.blockById(QStringLiteral("d"));
    if (!d)
        d = static_cast<RenderBlock*>(page.document->body()->renderer());
    QCOMPARE(d->lastStackingResumed(), resumes);
    const QString partial = geometry(page.root());
    const QString full = fullLayoutGeometry(page);
    if (partial != full)
        qWarning().noquote() << "after the edit:\n" << partial << "\nfrom scratch:\n" << full;
    QCOMPARE(partial, full);
}

// Edits one after the other at random places (typing, deleting, new and removed paragraphs, a
// paragraph changing height): the records the stacking starts from must stay right across them.
void BlockRelayoutTest::editSequenceEqualsFullLayout_data()
{
    QTest::addColumn<int>("paragraphs");
    QTest::newRow("a few") << 12;
    // More than the children a block moves as one run, so that whole runs move between edits.
    QTest::newRow("several runs") << 200;
}

void BlockRelayoutTest::editSequenceEqualsFullLayout()
{
    QFETCH(int, paragraphs);
    QString markup = QStringLiteral("<!DOCTYPE html><div id=d>");
    for (int i = 0; i < paragraphs; ++i)
        markup += QStringLiteral("<p>%1 %2</p>").arg(i).arg(words.repeated(1 + i % 3));
    markup += QStringLiteral("</div>");
    RenderPage page(markup, pageCss);
    layOut(page);
    DOM::ElementImpl* d = page.byId(QStringLiteral("d"));
    RenderBlock* block = page.blockById(QStringLiteral("d"));
    QRandomGenerator random(56);
    int resumed = 0;
    for (int edit = 0; edit < 150; ++edit) {
        QList<DOM::NodeImpl*> paragraphs;
        for (DOM::NodeImpl* n = d->firstChild(); n; n = n->nextSibling())
            paragraphs << n;
        DOM::NodeImpl* p = paragraphs.at(int(random.bounded(paragraphs.size())));
        auto* text = static_cast<DOM::TextImpl*>(p->firstChild());
        int code = 0;
        QString what;
        switch (random.bounded(6)) {
        case 0:
        case 1: {
            if (!text)
                continue;
            const int at = int(random.bounded(int(text->length()) + 1));
            text->insertData(at, DOM::DOMString(random.bounded(2) ? QStringLiteral("xx ") : words), code);
            what = QStringLiteral("type at %1").arg(at);
            break;
        }
        case 2: {
            const int length = text ? int(text->length()) : 0;
            if (length < 2)
                continue;
            const int at = int(random.bounded(length - 1));
            text->deleteData(at, qMin(length - at - 1, 1 + int(random.bounded(25))), code);
            what = QStringLiteral("delete at %1").arg(at);
            break;
        }
        case 3:
            insertParagraph(page, d, p, words.repeated(int(random.bounded(3))));
            what = QStringLiteral("new paragraph");
            break;
        case 4:
            if (paragraphs.size() < 3)
                continue;
            d->removeChild(p, code);
            what = QStringLiteral("paragraph removed");
            break;
        default: {
            static const char* const styles[] = {"height: 45px", "margin: 20px 0", "", "margin-top: -6px"};
            const QString style = QString::fromLatin1(styles[random.bounded(4)]);
            static_cast<DOM::ElementImpl*>(p)->setAttribute(
                DOM::DOMString(QStringLiteral("style")), DOM::DOMString(style), code);
            what = QStringLiteral("style '%1'").arg(style);
            break;
        }
        }
        QCOMPARE(code, 0);
        update(page);
        resumed += block->lastStackingResumed() ? 1 : 0;
        const QString partial = geometry(page.root());
        // Laying it all out again leaves records of a full pass; the next edit starts from those,
        // so every few edits the sequence goes on from the partial layouts' records instead.
        if (edit % 4 != 3)
            continue;
        const QString full = fullLayoutGeometry(page);
        if (partial != full)
            qWarning().noquote() << "edit" << edit << what << "\npartial:\n" << partial << "\nfull:\n" << full;
        QCOMPARE(partial, full);
    }
    // Most edits start the stacking at the edited paragraph.
    QVERIFY2(resumed > 100, qPrintable(QString::number(resumed)));
}

// The benchmark's case: typing into the last of many paragraphs stacks only that one again.
void BlockRelayoutTest::typingAtTheEndRestartsAtTheLastChild()
{
    QString markup = QStringLiteral("<!DOCTYPE html><div id=d>");
    for (int i = 0; i < 50; ++i)
        markup += QStringLiteral("<p>%1</p>").arg(words);
    markup += QStringLiteral("<p id=t>end</p></div>");
    RenderPage page(markup, pageCss);
    layOut(page);
    RenderBlock* block = page.blockById(QStringLiteral("d"));
    DOM::TextImpl* text = textOf(page, QStringLiteral("t"));
    RenderObject* last = page.rendererById(QStringLiteral("t"));
    const int y = last->yPosition();
    int code = 0;
    for (int i = 0; i < 30; ++i) {
        text->appendData(DOM::DOMString(i % 5 == 4 ? QStringLiteral(" ") : QStringLiteral("a")), code);
        update(page);
        QVERIFY(block->lastStackingResumed());
        QCOMPARE(last->yPosition(), y);
        // The last paragraph's bottom margin collapses through the block's bottom.
        QCOMPARE(block->boxHeight(), y + last->boxHeight());
    }
}

// Below a paragraph that changes height, hundreds of paragraphs move a run at a time: they are
// where a fresh layout puts them, and hit tests and the paint find them there; a paragraph that
// comes or goes among them afterwards starts the stacking again from there.
void BlockRelayoutTest::childrenBelowMoveAsRuns()
{
    QString markup = QStringLiteral("<!DOCTYPE html><div id=d><p id=t>one</p>");
    for (int i = 0; i < 400; ++i)
        markup += QStringLiteral("<p>%1 %2</p>").arg(i).arg(words.repeated(1 + i % 2));
    markup += QStringLiteral("<p id=last>last</p></div>");
    RenderPage page(markup, pageCss);
    layOut(page);
    auto* last = static_cast<orvel::RenderBox*>(page.rendererById(QStringLiteral("last")));
    DOM::TextImpl* text = textOf(page, QStringLiteral("t"));
    const int y = last->yPosition();
    int code = 0;
    for (const QString& t : {words.repeated(4), QStringLiteral("one"), words.repeated(3)}) {
        text->setData(DOM::DOMString(t), code);
        update(page);
        QCOMPARE(code, 0);
    }
    // The last paragraph moved with its run, not by a write of its own.
    QVERIFY(last->positionShift());
    QCOMPARE(last->positionShift()->delta, last->yPosition() - y);
    QVERIFY(last->yPosition() > y);
    const QString partial = geometry(page.root());

    int pageX = 0;
    int pageY = 0;
    QVERIFY(last->locateInDocument(pageX, pageY));
    orvel::HitTestRecord record;
    record.readOnly = true;
    page.root()->ownLayer()->hitTest(record, pageX + 5, pageY + 2);
    QVERIFY(record.innerNode);
    QCOMPARE(record.innerNode->parentNode(), static_cast<DOM::NodeImpl*>(page.byId(QStringLiteral("last"))));
    // The paint of the page's bottom has the last paragraph's text where its box now is.
    QImage painted(300, 40, QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        QPainter painter(&painted);
        painter.translate(0, -pageY);
        page.root()->ownLayer()->paint(&painter, QRect(0, pageY, 300, 40));
    }
    bool inked = false;
    for (int x = 0; x < 60 && !inked; ++x) {
        for (int row = 0; row < last->boxHeight() && !inked; ++row)
            inked = painted.pixel(x, row) != qRgb(255, 255, 255);
    }
    QVERIFY(inked);

    QCOMPARE(partial, fullLayoutGeometry(page));
    // A paragraph that goes from the middle of the moved runs, and one that comes in their place.
    DOM::ElementImpl* d = page.byId(QStringLiteral("d"));
    DOM::NodeImpl* middle = d->firstChild();
    for (int i = 0; i < 200; ++i)
        middle = middle->nextSibling();
    DOM::NodeImpl* next = middle->nextSibling();
    d->removeChild(middle, code);
    update(page);
    QCOMPARE(geometry(page.root()), fullLayoutGeometry(page));
    text->setData(DOM::DOMString(QStringLiteral("one")), code);
    update(page);
    insertParagraph(page, d, next, words.repeated(5));
    update(page);
    text->setData(DOM::DOMString(words.repeated(2)), code);
    update(page);
    QCOMPARE(geometry(page.root()), fullLayoutGeometry(page));
}

// Lines built beside a float are built again when the float goes, though the paragraph's own
// float list is then empty and its width has not changed.
void BlockRelayoutTest::linesBesideAGoneFloat_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("argument");
    QTest::newRow("the float removed") << "remove" << QString();
    QTest::newRow("the float hidden") << "style"
                                      << "display: none";
    QTest::newRow("the float no longer floating") << "style"
                                                  << "width: 80px; height: 0";
    QTest::newRow("the float made short") << "style"
                                          << "float: left; width: 80px; height: 1px";
}

void BlockRelayoutTest::linesBesideAGoneFloat()
{
    QFETCH(QString, edit);
    QFETCH(QString, argument);
    RenderPage page(QStringLiteral("<!DOCTYPE html><div id=d><div id=f style='float: left; width: 80px; height: "
                                   "200px'></div><p id=t style='width: 200px; margin-top: 0'>%1%1%1%1</p></div>")
                        .arg(words),
        pageCss);
    layOut(page);
    RenderBlock* paragraph = page.blockById(QStringLiteral("t"));
    QVERIFY(paragraph);
    const QList<orvel::RootInlineBox*> before = linesOf(paragraph);
    QVERIFY(before.size() > 2);
    QCOMPARE(before.last()->x(), 80);

    int code = 0;
    DOM::ElementImpl* floating = page.byId(QStringLiteral("f"));
    if (edit == QLatin1String("remove"))
        floating->parentNode()->removeChild(floating, code);
    else
        floating->setAttribute(DOM::DOMString(QStringLiteral("style")), DOM::DOMString(argument), code);
    QCOMPARE(code, 0);
    update(page);

    const QString partial = lineGeometry(paragraph);
    QCOMPARE(linesOf(paragraph).last()->x(), 0);
    fullLayoutGeometry(page);
    QCOMPARE(partial, lineGeometry(paragraph));
}

void BlockRelayoutTest::textChangesEqualFreshPage_data()
{
    // The page, with %1 standing for #t's text; the texts #t gets one after the other, each laid out.
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QStringList>("texts");

    // Many paragraphs after the one that changes, so that those below it move.
    QString after;
    for (int i = 0; i < 20; ++i)
        after += QStringLiteral("<p>%1 %2</p>").arg(i).arg(words.repeated(1 + i % 3));
    // {w} is a paragraph's worth of words, {after} the paragraphs above.
    auto page = [&](const char* markup, const QString& following) {
        return QString::fromLatin1(markup)
            .replace(QLatin1String("{w}"), words)
            .replace(QLatin1String("{after}"), following);
    };
    const QString plain = page("<div id=d><p>{w}</p><p id=t>%1</p>{after}</div><p>below</p>", after);
    const QString one = QStringLiteral("one");
    const QString two = QStringLiteral("two");
    const QString tall = words.repeated(4);
    const QString mid = words.repeated(2);

    QTest::newRow("same height") << plain << QStringList {two, one, two};
    QTest::newRow("taller") << plain << QStringList {mid, tall};
    QTest::newRow("shorter") << plain << QStringList {tall, mid, one};
    QTest::newRow("taller, then back") << plain << QStringList {tall, one, tall, one};
    QTest::newRow("in a nested block") << page(
        "<div id=d><p>{w}</p><div style='margin:10px 0'><p>{w}</p><div><p id=t>%1</p>{after}</div>"
        "<p>{w}</p></div>{after}</div>",
        after) << QStringList {tall, one, mid};
    QTest::newRow("with a float beside") << page(
        "<div id=d><div style='float:left;width:60px;height:150px'></div><p>{w}</p><p id=t>%1</p>{after}"
        "</div>",
        after) << QStringList {tall, one, mid};
    QTest::newRow("with a float after") << page(
        "<div id=d><p id=t>%1</p><p>{w}</p><div style='float:right;width:60px;height:50px'></div>{after}"
        "<p style='clear:both'>{w}</p></div>",
        after) << QStringList {tall, one, mid};
    QTest::newRow("margins collapsing through an emptied paragraph") << page(
        "<div id=d><p style='margin:20px 0'>{w}</p><p id=t style='margin:30px 0 40px'>%1</p>"
        "<p style='margin-top:-5px'>{w}</p>{after}</div>",
        after) << QStringList {QString(), mid, QString(), one, QString()};
    QTest::newRow("an emptied last paragraph, through the block's bottom")
        << page("<div id=d>{after}<p id=t style='margin:25px 0'>%1</p></div><p>below</p>", after)
        << QStringList {QString(), tall, QString()};
    // The widths of a block that shrinks to fit its paragraphs follow the one that changes,
    // widest or not.
    QTest::newRow("the widest paragraph of a float narrowing")
        << page("<div style='float:left'><p style='width:auto'>{w}</p><p id=t style='width:auto'>%1</p>{after}</div>",
               QString(after).replace(QStringLiteral("<p>"), QStringLiteral("<p style='width:40px'>")))
        << QStringList {mid, one, tall, QString(), mid};
    QTest::newRow("a child of a table cell") << page(
        "<table><tr><td><p>{w}</p><p id=t style='width:auto'>%1</p>{after}</td>"
        "<td>cell</td></tr></table>",
        after) << QStringList {tall, one, mid, one};
    // More paragraphs below than the block moves as one run: whole runs move.
    QString many;
    for (int i = 0; i < 300; ++i)
        many += QStringLiteral("<p>%1 %2</p>").arg(i).arg(words.repeated(1 + i % 3));
    const QString manyBelow = page("<div id=d><p>{w}</p><p id=t>%1</p>{after}</div><p>below</p>", many);
    QTest::newRow("runs below, taller then back") << manyBelow << QStringList {tall, one, tall, mid, one};
    QTest::newRow("runs below, in a nested block") << page(
        "<div id=d><p>{w}</p><div style='margin:10px 0'><div><p id=t>%1</p>{after}</div><p>{w}</p></div></div>", many)
                                                   << QStringList {tall, one, mid};
    // Children below that reach up past their tops or out of their boxes, and one with a layer.
    QString reaching = many;
    reaching.replace(QStringLiteral("<p>1 "), QStringLiteral("<p style='margin-top:-30px'>1 "))
        .replace(QStringLiteral("<p>150 "), QStringLiteral("<p style='position:relative;top:-400px'>150 "))
        .replace(QStringLiteral("<p>200 "),
            QStringLiteral("<p><span style='display:block;height:900px;width:20px'></span>200 </p><p>"));
    QTest::newRow("runs below that reach out")
        << page("<div id=d><p id=t>%1</p>{after}</div>", reaching) << QStringList {tall, one, tall, one};
    QTest::newRow("runs below a paragraph that grows from nothing")
        << page("<div id=d><p id=t style='margin:0'>%1</p>{after}</div>", many)
        << QStringList {QString(), tall, QString(), mid};
    QTest::newRow("beside a float in a float that does not wrap") << page(
        "<div style='float:left;white-space:nowrap'><p>{w}</p><p id=t style='width:auto'>%1</p><div "
        "style='float:left'>{w}{w}</div><p>{w}</p></div>",
        after) << QStringList {tall, one, mid};
}

// Text changes in one paragraph, each laid out, leave the page as a page loaded with the last
// text: the children after the paragraph only move, and the widths follow the one child.
void BlockRelayoutTest::textChangesEqualFreshPage()
{
    QFETCH(QString, markup);
    QFETCH(QStringList, texts);

    const QString doctype = QStringLiteral("<!DOCTYPE html>");
    RenderPage page(doctype + markup.arg(words), pageCss);
    layOut(page);
    DOM::TextImpl* text = textOf(page, QStringLiteral("t"));
    QVERIFY(text);
    for (const QString& t : texts) {
        int code = 0;
        text->setData(DOM::DOMString(t), code);
        QCOMPARE(code, 0);
        update(page);
    }
    // Bounds that layout did not read are measured as a reader would find them.
    page.root()->recomputeWidthBounds();
    const QString edited = geometry(page.root(), true);

    RenderPage fresh(doctype + markup.arg(texts.last()), pageCss);
    layOut(fresh);
    fresh.root()->recomputeWidthBounds();
    const QString loaded = geometry(fresh.root(), true);
    if (edited != loaded)
        qWarning().noquote() << "after the changes:\n" << edited << "\nloaded:\n" << loaded;
    QCOMPARE(edited, loaded);
}

QTEST_MAIN(BlockRelayoutTest)
#include "tst_block_relayout.moc"
