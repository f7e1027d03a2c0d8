// A page that arrives in pieces, laid out after each piece as the component's layout timer does
// while it loads, must end with the layout of the same page parsed at once: the incremental
// relayout may keep only what the new content leaves unchanged. Each page is tried at every split
// into two pieces and written a character at a time.

#include "line_fixture.h"

#include "tests/common/shown_page.h"

#include "parser/tokenizer.h"
#include "rendering/line_breaker.h"
#include "rendering/render_text.h"
#include "style/css_style_selector.h"

#include <QtTest>

namespace {

// A document attached to its own view, fed like the loader feeds a page.
class PiecewisePage {
public:
    PiecewisePage()
        : document((registerTestFont(), new DOM::HTMLDocumentImpl(&view)))
    {
        orvel::CSSStyleSelector::setDataDirectory(qEnvironmentVariable("ORVEL_SOURCE_DIR") + QStringLiteral("/data"));
        document->ref();
        document->setURL(QUrl(QStringLiteral("http://127.0.0.1:1/page.html")));
        document->setHTMLRequested(true);
        document->attach();
        document->open();
        document->resetParseModes();
    }
    ~PiecewisePage()
    {
        orvel::lineLayoutState().reset();
        if (document->attached())
            document->detach();
        document->deref();
        orvel::RenderObject::cleanup();
    }
    PiecewisePage(const PiecewisePage&) = delete;
    PiecewisePage& operator=(const PiecewisePage&) = delete;

    void write(const QString& piece)
    {
        document->tokenizer()->write(orvel::TokenizerInputString(piece), true);
        layOut();
    }
    void finish()
    {
        bool finished = false;
        QObject::connect(document->tokenizer(), &orvel::Tokenizer::finishedParsing, [&finished] { finished = true; });
        document->finishParsing();
        QElapsedTimer timer;
        timer.start();
        while (!finished && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        document->close();
        layOut();
    }
    void layOut()
    {
        document->updateRendering();
        if (orvel::RenderObject* root = document->renderer())
            root->layout();
    }

    RecordingRenderView view;
    DOM::HTMLDocumentImpl* document;
};

void describeLines(const orvel::RenderBlock* block, const QString& indent, QStringList& out)
{
    for (orvel::RootInlineBox* line : linesOf(block)) {
        for (orvel::InlineBox* box : boxesOf(line)) {
            QString text;
            if (box->isTextBox()) {
                auto* textBox = static_cast<orvel::InlineTextBox*>(box);
                text = QStringLiteral(" [%1,%2)").arg(textBox->start()).arg(textBox->length());
            }
            out << QStringLiteral("%1| %2 %3,%4 %5x%6%7")
                       .arg(indent, QString::fromLatin1(box->object()->debugClassName()))
                       .arg(box->x())
                       .arg(box->y())
                       .arg(box->width())
                       .arg(box->height())
                       .arg(text);
        }
    }
}

// The render tree with every object's geometry and intrinsic widths, and every line's boxes;
// with quoteText false the characters of generated quotes are left out.
QString describeLayout(const orvel::RenderObject* object, bool quoteText, int depth = 0)
{
    if (!object)
        return QString();
    QStringList out;
    const QString indent(depth * 2, QLatin1Char(' '));
    QString text;
    if (object->isTextObject() && (quoteText || !object->isQuoteObject()))
        text = QLatin1Char(' ') + static_cast<const orvel::RenderText*>(object)->text().string();
    out << QStringLiteral("%1%2 %3,%4 %5x%6 widths %7..%8%9")
               .arg(indent, QString::fromLatin1(object->debugClassName()))
               .arg(object->xPosition())
               .arg(object->yPosition())
               .arg(object->boxWidth())
               .arg(object->boxHeight())
               .arg(object->minimumWidth())
               .arg(object->maximumWidth())
               .arg(text);
    if (object->isBlockObject())
        describeLines(static_cast<const orvel::RenderBlock*>(object), indent, out);
    for (const orvel::RenderObject* child = object->firstChildRenderer(); child; child = child->nextSibling())
        out << describeLayout(child, quoteText, depth + 1);
    return out.join(QLatin1Char('\n'));
}

QString layoutInPieces(const QStringList& pieces, bool quoteText)
{
    PiecewisePage page;
    for (const QString& piece : pieces)
        page.write(piece);
    page.finish();
    // Bounds that layout did not read are measured for the comparison, as a reader would have them.
    page.document->renderer()->recomputeWidthBounds();
    return describeLayout(page.document->renderer(), quoteText);
}

} // namespace

class ChunkedLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void everySplitGivesTheWholeLayout_data();
    void everySplitGivesTheWholeLayout();
};

void ChunkedLayoutTest::everySplitGivesTheWholeLayout_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("quoteText");
    QTest::newRow("text and inline flows") << "<p>ab <b>cd <i>ef</i></b> gh</p>" << true;
    QTest::newRow("block among inline content") << "<div>ab<p>cd</p>ef<span>gh</span></div>" << true;
    QTest::newRow("floats and breaks") << "<p>a<br>b<img style=float:left width=5 height=5>c<br></p>" << true;
    // More children after a layout than a line mark walks back over: the block lays out afresh.
    QTest::newRow("many appended after a layout")
        << QStringLiteral("<p style=width:200px>a %1<img width=3 height=3> z</p>")
               .arg(QStringLiteral("<b>x</b> ").repeated(36))
        << true;
    // Children linked below parents already marked, the first child of each after a layout, and those whose marks
    // walk to a containing block other than the parent.
    QTest::newRow("nested inline flows") << "<p><span><b><i>a</i>b</b>c</span> d<em><u>e</u>f</em></p>" << true;
    QTest::newRow("positioned children")
        << "<div style=position:relative>ab<span style=position:absolute;left:3px;top:2px>cd<b>e</b></span>f"
           "<b style=position:relative;left:2px>gh</b><i style=position:fixed;top:1px>ij</i>k</div>"
        << true;
    QTest::newRow("table rows and cells")
        << "<table><tr><td>a</td><td>bc</td></tr><tr><td>d<i>e</i></td></tr></table>" << true;
    QTest::newRow("generated content around children")
        << "<style>p::before{content:'<'} p::after{content:'>'}</style><p>ab<b>c</b></p><p></p>" << true;
    QTest::newRow("white space kept") << "<pre>a  b\n<b>c  </b>\td</pre><p style=white-space:pre-line>e  f\ng</p>"
                                      << true;
    // A quote measures itself while the width bounds are walked and changes the text of quotes
    // already walked; those marks must survive the walk. The quotes' characters are left out
    // here: one moved into the continuation of a split inline keeps the nesting level of the
    // place where it was made, a fault of the quote tree of its own.
    // White space ahead of a list item's first paragraph: the marker goes into the paragraph
    // however the item arrives.
    QTest::newRow("list item opening with white space") << "<ul><li>\n<p>ab</p></li></ul>" << true;
    QTest::newRow("quote split by a rule") << "<q><hr>a" << false;
    QTest::newRow("quote split by a centred block") << "<q></b><hr><span><center>" << false;
    QTest::newRow("quote before a definition and a marquee") << "<b><q><wbr><dd><marquee></dd>" << false;
    QTest::newRow("quote before a centred paragraph") << "<q><center><nobr><font><p>" << false;
}

void ChunkedLayoutTest::everySplitGivesTheWholeLayout()
{
    QFETCH(QString, page);
    QFETCH(bool, quoteText);
    const QString whole = layoutInPieces({page}, quoteText);
    QVERIFY(!whole.isEmpty());
    for (int split = 1; split < page.size(); ++split) {
        const QString pieces = layoutInPieces({page.left(split), page.mid(split)}, quoteText);
        if (pieces != whole)
            qWarning("split at %d:\n%s\n--- at once:\n%s", split, qPrintable(pieces), qPrintable(whole));
        QVERIFY2(pieces == whole, qPrintable(QStringLiteral("split at %1").arg(split)));
    }
    QStringList characters;
    for (const QChar c : page)
        characters << QString(c);
    const QString byCharacter = layoutInPieces(characters, quoteText);
    if (byCharacter != whole)
        qWarning("a character at a time:\n%s\n--- at once:\n%s", qPrintable(byCharacter), qPrintable(whole));
    QVERIFY2(byCharacter == whole, "a character at a time");
}

QTEST_MAIN(ChunkedLayoutTest)
#include "tst_chunked_layout.moc"
