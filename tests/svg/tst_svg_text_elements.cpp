/*
 * Checks the SVG text, link and font elements one feature at a time, each test on its own small
 * document built from markup. A test finds its elements by id, changes or reads them through their
 * DOM classes, and compares the result with a literal expectation, often taken from a row of the
 * matching data function. Tests that need style, renderers or line boxes load the markup as a laid
 * out text page; the others only wrap it in an svg root. The sole state shared between tests is
 * the static message list of the debug capture, which each capture empties when it starts.
 */
#include "svg_text_fixture.h"

#include "core/local_name_ids.h"
#include "core/node_ref.h"
#include "rendering/render_object.h"
#include "style/render_style.h"
#include "svg/render_svg_inline.h"
#include "svg/svg_a_element.h"
#include "svg/svg_font_elements.h"
#include "svg/svg_text_path_element.h"
#include "svg/svg_text_positioning_element.h"

#include <QtTest>

using namespace Virel;

namespace {

// Declares the SVG and xlink namespaces on the root, so that the body can use plain element names
// and attributes such as xlink:href. The markup uses single quotes throughout, which keeps it free
// of escapes inside the C++ strings.
QString drawing(const QString& body)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                          "id='root'>%1</svg>")
        .arg(body);
}

// A failed cast gives null, and callers here use the result without checking it, so the id and the
// class asked for must agree with the markup of the test.
template <class T> T* element(const SVGPage& page, const char* id)
{
    return dynamic_cast<T*>(page.byId(QString::fromLatin1(id)));
}

// Fails the test when the DOM reports an error code. QCOMPARE returns only from this helper: the
// failure is recorded, but the calling test goes on with its next line.
void setAttribute(DOM::ElementImpl* element, const QString& name, const QString& value)
{
    int code = 0;
    element->setAttribute(DOM::DOMString(name), DOM::DOMString(value), code);
    QCOMPARE(code, 0);
}

// The debug messages of the engine while it lives, with the engine's debug output switched on.
class DebugCapture {
public:
    DebugCapture()
    {
        // The list is static and outlives the object, so it is emptied here; otherwise the
        // messages of one data row would still be there for the next. For the same reason two
        // captures must not overlap: the second would wipe what the first had collected.
        s_messages.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("fenwa.orvel.debug=true"));
        m_previous = qInstallMessageHandler(&DebugCapture::handle);
    }
    ~DebugCapture()
    {
        // Undoes both global changes, also when a failed check leaves the test early, since the
        // capture is a local object. Clearing the rules drops any that were set through
        // setFilterRules before the capture, as they are not saved.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QStringList messages() { return s_messages; }

private:
    // Static, because Qt takes a plain function pointer with no object to go with it. Nothing is
    // handed on to the previous handler: debug messages are stored, and messages of other types
    // raised during the capture are neither stored nor printed.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtDebugMsg)
            s_messages << message;
    }
    static QStringList s_messages;
    QtMessageHandler m_previous;
};

QStringList DebugCapture::s_messages;

// Turns a length list into plain numbers, each length already resolved by value(), so an inch
// arrives as 96. A null list gives the same empty result as a list without items.
QList<float> lengthValues(const SVGTextPositioningElement::LengthListRef& list)
{
    QList<float> values;
    for (unsigned i = 0; list && i < list->itemCount(); ++i)
        values << list->valueAt(i).value();
    return values;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not run as one: it
// fills the table for the slot of the same name, which then runs once per row.
class SVGTextElementsTest : public QObject {
    Q_OBJECT
private slots:
    void factory_data()
    {
        // The row names are part of the test: factory() picks the expected class from the current
        // row's name. Renaming a row therefore changes what it is checked against.
        QTest::addColumn<QString>("markup");
        QTest::newRow("text") << "<text id='e'/>";
        QTest::newRow("tspan") << "<tspan id='e'/>";
        QTest::newRow("textPath") << "<textPath id='e'/>";
        QTest::newRow("a") << "<a id='e'/>";
        QTest::newRow("font") << "<font id='e'/>";
        QTest::newRow("altGlyph") << "<altGlyph id='e'/>";
        QTest::newRow("hkern") << "<hkern id='e'/>";
    }
    void factory()
    {
        QFETCH(QString, markup);
        SVGPage page(drawing(markup));
        DOM::ElementImpl* made = page.byId(QStringLiteral("e"));
        // The null check comes first, so an element that was not found fails here instead of
        // crashing in the call.
        QVERIFY(made && made->isSVGElement());
        // The last branch below takes every name not listed before it, which today is hkern alone.
        // A new row needs a branch of its own, or it will be checked against the hkern class.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        // Each name has its own class.
        if (name == "text")
            QVERIFY(dynamic_cast<SVGTextElement*>(made));
        else if (name == "tspan")
            QVERIFY(dynamic_cast<SVGTSpanElement*>(made));
        else if (name == "textPath")
            QVERIFY(dynamic_cast<SVGTextPathElement*>(made));
        else if (name == "a")
            QVERIFY(dynamic_cast<SVGAElement*>(made));
        else if (name == "font")
            QVERIFY(dynamic_cast<SVGFontElement*>(made));
        else if (name == "altGlyph")
            QVERIFY(dynamic_cast<SVGAltGlyphElement*>(made));
        else
            QVERIFY(dynamic_cast<SVGHKernElement*>(made));
    }

    // Values in order; an unknown keyword leaves the one before.
    void lengthAdjust_data()
    {
        // The values are set one after the other on the same element. The rows fix the numbers: 1
        // for spacing, which is also the value when nothing was set, and 2 for spacingAndGlyphs.
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("adjust");
        QTest::newRow("never set") << QStringList() << 1;
        QTest::newRow("spacingAndGlyphs") << QStringList {"spacingAndGlyphs"} << 2;
        QTest::newRow("back to spacing") << QStringList {"spacingAndGlyphs", "spacing"} << 1;
        QTest::newRow("stretch ignored") << QStringList {"stretch"} << 1;
        // Tells "ignored" from "reset to the default": after spacingAndGlyphs the unknown keyword
        // must leave 2, where a reset would give 1. The row before it cannot show this, as both
        // would give 1 there.
        QTest::newRow("stretch keeps the earlier value") << QStringList {"spacingAndGlyphs", "stretch"} << 2;
        QTest::newRow("case matters") << QStringList {"SpacingAndGlyphs"} << 1;
    }
    void lengthAdjust()
    {
        QFETCH(QStringList, values);
        SVGPage page(drawing(QStringLiteral("<text id='t'/>")));
        auto* text = element<SVGTextElement>(page, "t");
        for (const QString& value : values)
            setAttribute(text, QStringLiteral("lengthAdjust"), value);
        QTEST(text->lengthAdjust(), "adjust");
    }

    void textLength_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<float>("length");
        QTest::addColumn<bool>("reported");
        // A negative length is reported yet stored as it is, so code reading textLength has to
        // cope with values below zero. Text that is no length gives 0 without this message.
        QTest::newRow("positive") << "12" << 12.f << false;
        QTest::newRow("negative, kept") << "-5" << -5.f << true;
        QTest::newRow("unreadable") << "abc" << 0.f << false;
    }
    void textLength()
    {
        QFETCH(QString, value);
        SVGPage page(drawing(QStringLiteral("<tspan id='t'/>")));
        auto* tspan = element<SVGTSpanElement>(page, "t");
        // Has to exist before the attribute is set, because the message is raised while the value
        // is parsed. Starting it after the page is loaded keeps messages from loading out of the
        // list.
        DebugCapture capture;
        setAttribute(tspan, QStringLiteral("textLength"), value);
        QTEST(tspan->textLength().value(), "length");
        // contains() on a string list compares whole entries, so the engine's message must match
        // this text to the letter; a reworded message shows up as a failure of the negative row.
        const bool reported = DebugCapture::messages().contains(
            QStringLiteral("A negative value for text attribute <textLength> is not allowed"));
        QTEST(reported, "reported");
    }

    // xml:space sets white-space in the presentational declaration, below the author's rules.
    void xmlSpace_data()
    {
        // Three outcomes have to stay apart: preserve gives Pre, any other value present gives
        // NoWrap, and only a missing attribute leaves the normal white-space.
        QTest::addColumn<QString>("markup");
        QTest::addColumn<int>("whiteSpace");
        QTest::newRow("preserve") << "<text id='t' xml:space='preserve'/>" << int(orvel::RenderStyle::Pre);
        QTest::newRow("default") << "<text id='t' xml:space='default'/>" << int(orvel::RenderStyle::NoWrap);
        QTest::newRow("any other value") << "<text id='t' xml:space='keep'/>" << int(orvel::RenderStyle::NoWrap);
        QTest::newRow("absent") << "<text id='t'/>" << int(orvel::RenderStyle::NormalWhiteSpace);
        // A style attribute that says nothing about white-space must not push out the declaration
        // that xml:space made; the next row shows that one which does say something wins.
        QTest::newRow("kept with a style attribute")
            << "<text id='t' xml:space='preserve' style='fill: red'/>" << int(orvel::RenderStyle::Pre);
        QTest::newRow("under the style attribute") << "<text id='t' xml:space='preserve' style='white-space: normal'/>"
                                                   << int(orvel::RenderStyle::NormalWhiteSpace);
    }
    void xmlSpace()
    {
        QFETCH(QString, markup);
        SVGTextPage page(markup);
        // The style is read from the renderer, so the test sees the outcome of the whole cascade
        // and not just the declaration the attribute produced.
        orvel::RenderObject* text = page.rendererById(QStringLiteral("t"));
        QVERIFY(text && text->style());
        QTEST(int(text->style()->whiteSpace()), "whiteSpace");
    }

    void positionLists_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<float>>("values");
        QTest::newRow("x, spaces and a comma") << "x"
                                               << "10 20,30" << QList<float> {10, 20, 30};
        // Items read before the unreadable one are kept and those after it are dropped, so 30 is
        // lost although it is a valid number. The transform attribute behaves differently: there
        // one bad part discards everything.
        QTest::newRow("x, reading stops at abc") << "x"
                                                 << "10 abc 30" << QList<float> {10};
        // CSS counts 96 user units to the inch.
        QTest::newRow("y in inches") << "y"
                                     << "1in" << QList<float> {96};
        QTest::newRow("dx") << "dx"
                            << "1 -2" << QList<float> {1, -2};
        QTest::newRow("dy empty") << "dy"
                                  << "" << QList<float>();
    }
    void positionLists()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, value);
        SVGPage page(drawing(QStringLiteral("<text id='t'/>")));
        auto* text = element<SVGTextElement>(page, "t");
        // Filled in place: what holds the list sees the new values.
        const SVGTextPositioningElement::LengthListRef before = attribute == "x" ? text->x()
            : attribute == "y"                                                   ? text->y()
            : attribute == "dx"                                                  ? text->dx()
                                                                                 : text->dy();
        setAttribute(text, attribute, value);
        // The handle was taken before the attribute was set. Had the setter put a new list in
        // place of the old one, this handle would still show the old, empty list and the rows with
        // values would fail.
        QTEST(lengthValues(before), "values");
    }

    // The angles are plain numbers, not lengths, hence the other list type. Separators may be
    // mixed here too: "0 45, 90" is three items.
    void rotateList()
    {
        SVGPage page(drawing(QStringLiteral("<tspan id='t' rotate='0 45, 90'/>")));
        const SVGTextPositioningElement::NumberListRef rotate = element<SVGTSpanElement>(page, "t")->rotate();
        QCOMPARE(rotate->itemCount(), 3u);
        QCOMPARE(rotate->itemAt(1), 45.f);
    }

    void textTransform_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("e");
        QTest::addColumn<double>("f");
        // The offsets of a translation land in e and f of the matrix, so 10 and 5 come back
        // unchanged.
        QTest::newRow("translate") << "translate(10 5)" << 10.0 << 5.0;
        // The valid translate(10) in front does not survive the bad tail: e would be 10 if it did,
        // and must be 0.
        QTest::newRow("bad tail: no transform at all") << "translate(10) foo" << 0.0 << 0.0;
    }
    void textTransform()
    {
        QFETCH(QString, value);
        SVGPage page(drawing(QStringLiteral("<text id='t'/>")));
        auto* text = element<SVGTextElement>(page, "t");
        setAttribute(text, QStringLiteral("transform"), value);
        QTEST(text->ownTransform().e(), "e");
        QTEST(text->ownTransform().f(), "f");
        // The extra matrix follows the list.
        text->extraTransform()->scale(2);
        // Holds for both rows: a translation and the identity both have 1 in a, and the extra
        // scale of 2 makes it 2. It also shows that a change made through the pointer is seen by
        // ownTransform() without any attribute being set.
        QCOMPARE(text->ownTransform().a(), 2.0);
    }

    // Which changes lay the text out again.
    void layoutMarks_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("marks");
        QTest::newRow("text x") << "t"
                                << "x"
                                << "5" << true;
        QTest::newRow("text rotate") << "t"
                                     << "rotate"
                                     << "5" << true;
        QTest::newRow("text textLength") << "t"
                                         << "textLength"
                                         << "5" << true;
        // spacing is already the value in force when the attribute was never set, and the text is
        // still marked. Setting the attribute is what counts here, not whether its value differs.
        QTest::newRow("text lengthAdjust") << "t"
                                           << "lengthAdjust"
                                           << "spacing" << true;
        QTest::newRow("text transform") << "t"
                                        << "transform"
                                        << "scale(2)" << true;
        // The list cannot be parsed, so there is no new transform and nothing to lay out again.
        QTest::newRow("text bad transform") << "t"
                                            << "transform"
                                            << "scale(" << false;
        QTest::newRow("text fill") << "t"
                                   << "fill"
                                   << "red" << true;
        QTest::newRow("text unknown") << "t"
                                      << "bogus"
                                      << "1" << false;
        // The same attribute marks the text when set on the text itself, but not when set on a
        // tspan inside it.
        QTest::newRow("tspan x: styled handling only") << "s"
                                                       << "x"
                                                       << "5" << false;
        QTest::newRow("a transform") << "a"
                                     << "transform"
                                     << "scale(2)" << false;
    }
    void layoutMarks()
    {
        QFETCH(QString, id);
        QFETCH(QString, attribute);
        QFETCH(QString, value);
        SVGTextPage page(QStringLiteral("<text id='t'>a<tspan id='s'>b</tspan><a id='a'>c</a></text>"));
        // Layout has to be finished first. A text still waiting for its first layout would carry
        // the mark already, and the rows expecting true would pass whatever the attribute did.
        page.settle();
        orvel::RenderObject* text = page.rendererById(QStringLiteral("t"));
        QVERIFY(text && !text->needsLayout());
        // The change may go to the tspan or the link, but the mark is read from the text's
        // renderer in every row. No layout runs in between, as that would clear the mark.
        setAttribute(page.byId(id), attribute, value);
        QTEST(text->needsLayout(), "marks");
    }

    // What gets a renderer inside SVG text, and which.
    void childRenderers_data()
    {
        // An empty renderer name stands for "no renderer". With firstChild set, the row is about
        // the text node inside the element with the id, not about the element.
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("firstChild");
        QTest::addColumn<QString>("renderer");
        QTest::newRow("text node in text") << "<text id='x'>a</text>"
                                           << "x" << true << "RenderSVGInlineText";
        QTest::newRow("tspan in text") << "<text><tspan id='x'>a</tspan></text>"
                                       << "x" << false << "RenderSVGTSpan";
        QTest::newRow("tspan in tspan") << "<text><tspan><tspan id='x'>a</tspan></tspan></text>"
                                        << "x" << false << "RenderSVGTSpan";
        QTest::newRow("a in text") << "<text><a id='x'>a</a></text>"
                                   << "x" << false << "RenderSVGInline";
        // A link gets a renderer directly inside a text but not inside a tspan, another link or a
        // textPath, so the parent decides and not the element alone. The row after next shows that
        // a tspan inside such a link is still rendered.
        QTest::newRow("a in tspan") << "<text><tspan><a id='x'>a</a></tspan></text>"
                                    << "x" << false << "";
        QTest::newRow("a in a") << "<text><a><a id='x'>a</a></a></text>"
                                << "x" << false << "";
        QTest::newRow("tspan in a in text") << "<text><a><tspan id='x'>a</tspan></a></text>"
                                            << "x" << false << "RenderSVGTSpan";
        QTest::newRow("rect in text") << "<text><rect id='x' width='5' height='5'/></text>"
                                      << "x" << false << "";
        QTest::newRow("textPath in text") << "<text><textPath id='x'>a</textPath></text>"
                                          << "x" << false << "RenderSVGTextPath";
        QTest::newRow("a in textPath") << "<text><textPath><a id='x'>a</a></textPath></text>"
                                       << "x" << false << "";
        QTest::newRow("altGlyph in text") << "<text><altGlyph id='x'>a</altGlyph></text>"
                                          << "x" << false << "RenderSVGTSpan";
        QTest::newRow("text node in altGlyph") << "<text><altGlyph id='x'>a</altGlyph></text>"
                                               << "x" << true << "RenderSVGInlineText";
        // An altGlyph takes character data only: its text node gets a renderer, a tspan in it does
        // not.
        QTest::newRow("tspan in altGlyph") << "<text><altGlyph><tspan id='x'>a</tspan></altGlyph></text>"
                                           << "x" << false << "";
        // The required extension is not a supported one, so the conditions fail and the text
        // itself is left without a renderer.
        QTest::newRow("text with failing conditions") << "<text id='x' requiredExtensions='e'>a</text>"
                                                      << "x" << false << "";
    }
    void childRenderers()
    {
        QFETCH(QString, markup);
        QFETCH(QString, id);
        QFETCH(bool, firstChild);
        SVGTextPage page(markup);
        // Held as a plain node because the next step may move from the element to a text node.
        DOM::NodeImpl* node = page.byId(id);
        QVERIFY(node);
        if (firstChild)
            node = node->firstChild();
        // Having no renderer is a valid result here, so a null pointer is turned into the empty
        // name instead of failing the test.
        orvel::RenderObject* object = node->renderer();
        QTEST(QString::fromLatin1(object ? object->debugClassName() : ""), "renderer");
    }

    void textPathAttributes_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<float>("fraction");
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("spacing");
        // The numbers used when the attributes are absent: 1 for method and 2 for spacing. The
        // later rows give 2 for method stretch and 1 for spacing auto.
        QTest::newRow("defaults") << "" << 0.f << 1 << 2;
        QTest::newRow("half as a percentage") << "startOffset='50%'" << 0.5f << 1 << 2;
        // Only a percentage is divided by 100. A plain number is passed on as written, so despite
        // its name startOffsetFraction() can return values far above 1, and layout has to tell the
        // two apart.
        QTest::newRow("plain 20") << "startOffset='20'" << 20.f << 1 << 2;
        QTest::newRow("stretch and auto") << "method='stretch' spacing='auto'" << 0.f << 2 << 1;
        // Keywords are matched exactly: neither the misspelt stretch nor auto with a capital
        // letter is taken, and both attributes keep their defaults.
        QTest::newRow("misspelt keywords") << "method='strech' spacing='Auto'" << 0.f << 1 << 2;
    }
    void textPathAttributes()
    {
        QFETCH(QString, attributes);
        SVGTextPage page(QStringLiteral("<text><textPath id='p' %1>a</textPath></text>").arg(attributes));
        auto* path = dynamic_cast<SVGTextPathElement*>(page.byId(QStringLiteral("p")));
        QTEST(path->method(), "method");
        QTEST(path->spacing(), "spacing");
        // The offset is read from the renderer, which is why this test needs a laid out page,
        // while method and spacing come from the element.
        auto* object = dynamic_cast<RenderSVGTextPath*>(path->renderer());
        QVERIFY(object);
        QTEST(object->startOffsetFraction(), "fraction");
    }

    // The path of a textPath is the referenced path element's, through its transform; anything
    // else gives none.
    void pathForLayout_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QRectF>("bounds");
        // The line runs from (0, 0) to (100, 0); moved by the path's own translate(20 10) it
        // covers x 20 to 120 at y 10, with no height.
        QTest::newRow("a path") << "#line" << QRectF(20, 10, 100, 0);
        QTest::newRow("a rect") << "#box" << QRectF();
        QTest::newRow("nothing by that id") << "#none" << QRectF();
        // The id exists in this document, so the row fails if only the part after the # is looked
        // at.
        QTest::newRow("another document") << "other.svg#line" << QRectF();
    }
    void pathForLayout()
    {
        QFETCH(QString, href);
        QFETCH(QRectF, bounds);
        SVGTextPage page(QStringLiteral("<path id='line' d='M0 0 H100' transform='translate(20 10)'/>"
                                        "<rect id='box' width='10' height='10'/>"
                                        "<text><textPath id='p' xlink:href='%1'>a</textPath></text>")
                             .arg(href));
        auto* object = dynamic_cast<RenderSVGTextPath*>(page.rendererById(QStringLiteral("p")));
        QVERIFY(object);
        const VectorPath path = object->pathForLayout();
        QCOMPARE(path.isEmpty(), bounds.isNull());
        if (!bounds.isNull())
            QCOMPARE(path.qpath().boundingRect(), bounds);
    }

    void linkData()
    {
        SVGPage page(drawing(QStringLiteral("<a id='with' target='_blank' xlink:href='#x' xlink:title='Go'/>"
                                            "<a id='without'/>")));
        auto* with = element<SVGAElement>(page, "with");
        QCOMPARE(with->target().string(), QStringLiteral("_blank"));
        QCOMPARE(with->href().string(), QStringLiteral("#x"));
        QCOMPARE(with->linkTitle().string(), QStringLiteral("Go"));
        auto* without = element<SVGAElement>(page, "without");
        // An absent attribute must come back as a null string, which callers can tell from one
        // that is present but empty.
        QVERIFY(without->linkTitle().isNull());
        QVERIFY(without->target().isNull());
    }

    // Kinds: 0 any focus, 1 a mouse press, 2 tab navigation. SVG reads no "tabindex": the
    // element's own index is set directly.
    void linkFocus_data()
    {
        // When indexed is false the index is never set, and the tabIndex column is ignored. That
        // case differs from an index of 0, which makes the link focusable.
        QTest::addColumn<bool>("indexed");
        QTest::addColumn<int>("tabIndex");
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("focusable");
        QTest::newRow("tab index, any") << true << 0 << "" << 0 << true;
        QTest::newRow("tab index, tab key") << true << 0 << "" << 2 << true;
        // A link that may take focus in general still refuses it from a mouse press.
        QTest::newRow("tab index, mouse press") << true << 0 << "" << 1 << false;
        // A negative index takes the link out of tab navigation only; the next row shows that the
        // same link may still receive focus otherwise.
        QTest::newRow("negative tab index, tab key") << true << -1 << "" << 2 << false;
        QTest::newRow("negative tab index, any") << true << -1 << "" << 0 << true;
        QTest::newRow("no tab index") << false << 0 << "" << 0 << false;
        QTest::newRow("hidden") << true << 0 << "visibility: hidden" << 0 << false;
        QTest::newRow("hidden text around it") << true << 0 << "visibility: inherit" << 2 << false;
    }
    void linkFocus()
    {
        QFETCH(bool, indexed);
        QFETCH(int, tabIndex);
        QFETCH(QString, style);
        QFETCH(int, kind);
        // The style "visibility: inherit" doubles as a switch: in that row the surrounding text is
        // hidden, so the link becomes hidden by inheritance alone.
        const QString textStyle = style == "visibility: inherit" ? QStringLiteral("visibility: hidden") : QString();
        SVGTextPage page(QStringLiteral("<text style='%1'><a id='a' style='%2'>link</a></text>").arg(textStyle, style));
        auto* link = dynamic_cast<SVGAElement*>(page.byId(QStringLiteral("a")));
        // Rules out the other reason for a refusal: a false result below then comes from
        // visibility, the index or the kind of focus, not from a missing renderer.
        QVERIFY(link->renderer());
        if (indexed)
            link->setTabIndex(short(tabIndex));
        QTEST(link->isFocusable(kind), "focusable");
    }

    // The link has no tab index and so refuses focus at first. While a style sheet is pending the
    // answer must be yes, because visibility and renderers are not settled yet.
    void linkFocusWhileSheetsLoad()
    {
        SVGTextPage page(QStringLiteral("<text><a id='a'>link</a></text>"));
        auto* link = dynamic_cast<SVGAElement*>(page.byId(QStringLiteral("a")));
        QVERIFY(!link->canTakeFocus());
        page.page.document->setPendingSheetCount(1);
        QVERIFY(link->canTakeFocus());
        // Puts the count back, so that the page is torn down with no sheet outstanding.
        page.page.document->setPendingSheetCount(0);
    }

    // Glyphs are found by every prefix of the text, the earliest glyph element first.
    void glyphLookup()
    {
        SVGPage page(drawing(QStringLiteral("<font id='f'><glyph unicode='ff' glyph-name='double'/>"
                                            "<glyph unicode='f' glyph-name='single' horiz-adv-x='12.5'/>"
                                            "<glyph glyph-name='no unicode'/><glyph unicode='' glyph-name='empty'/>"
                                            "<glyph unicode='i' glyph-name='i'/></font>")));
        auto* font = element<SVGFontElement>(page, "f");
        // A font element only supplies data and is not drawn, so the lookups below must work
        // without a renderer.
        QVERIFY(!font->renderer());
        QList<SVGGlyphRecord> glyphs;
        // The prefixes of "ffi" are "f", "ff" and "ffi". Two of them have a glyph; the glyph for
        // "i" is not a hit, because "i" is not at the start of the text.
        font->glyphsForText(QStringLiteral("ffi"), glyphs);
        QCOMPARE(glyphs.size(), 2);
        QCOMPARE(glyphs[0].glyphName.string(), QStringLiteral("double"));
        // Priority is the position among the usable glyph elements. The ligature comes first
        // because its element does, not because it matches more characters.
        QCOMPARE(glyphs[0].priority, 0);
        QCOMPARE(glyphs[0].unicodeLength, 2);
        // Positive infinity marks a glyph without horiz-adv-x, so it cannot be mistaken for an
        // advance of 0. Code that adds up advances must test for it first.
        QVERIFY(std::isinf(glyphs[0].horizontalAdvance) && glyphs[0].horizontalAdvance > 0);
        QCOMPARE(glyphs[1].glyphName.string(), QStringLiteral("single"));
        QCOMPARE(glyphs[1].horizontalAdvance, 12.5f);
        // The glyphs without unicode were not counted.
        glyphs.clear();
        font->glyphsForText(QStringLiteral("i"), glyphs);
        QCOMPARE(glyphs.size(), 1);
        // The usable glyphs are numbered 0, 1 and 2. Counting the two elements without unicode as
        // well would give 4 here.
        QCOMPARE(glyphs[0].priority, 2);
        glyphs.clear();
        font->glyphsForText(QStringLiteral("x"), glyphs);
        QVERIFY(glyphs.isEmpty());
    }

    void kerningPairs_data()
    {
        // The rows set the rule for u1: it is split at commas, and item n has to equal character n
        // of the text, with as many items as characters. So "a,b" matches "ab" but not "a" alone.
        QTest::addColumn<QString>("u1");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("a,b against ab") << "a,b"
                                        << "ab" << true;
        QTest::newRow("a,b against a") << "a,b"
                                       << "a" << false;
        QTest::newRow("a,b against abc") << "a,b"
                                         << "abc" << false;
        QTest::newRow("a,b against ba") << "a,b"
                                        << "ba" << false;
        // Without a comma this is a single item of two characters, which no single character can
        // equal.
        QTest::newRow("ab without a comma") << "ab"
                                            << "ab" << false;
        QTest::newRow("one character") << "a"
                                       << "a" << true;
        // The trailing comma opens a second, empty item, so the count no longer fits a text of one
        // character.
        QTest::newRow("a trailing comma") << "a,"
                                          << "a" << false;
    }
    void kerningPairs()
    {
        QFETCH(QString, u1);
        QFETCH(QString, text);
        SVGPage page(drawing(QStringLiteral("<font id='f'><hkern u1='%1' k='-3.5'/></font>").arg(u1)));
        SVGKerningPair pair;
        const bool found
            = element<SVGFontElement>(page, "f")->kerningPairFor(text, QString(), QString(), QString(), pair);
        QTEST(found, "found");
        // The pair is compared only after a hit, as the rows without a match have no kerning value
        // to expect.
        if (found)
            QCOMPARE(pair.k, -3.5);
    }

    void kerningByGlyphNames()
    {
        SVGPage page(drawing(QStringLiteral("<font id='f'><hkern g1='x' g2='y' k='2'/><hkern u2='z' k='4'/></font>")));
        auto* font = element<SVGFontElement>(page, "f");
        SVGKerningPair pair;
        // The arguments are text and glyph name of the first glyph, then text and glyph name of
        // the second. "q" is in no u1, so the match comes from the names alone.
        QVERIFY(font->kerningPairFor(QStringLiteral("q"), QStringLiteral("x"), QString(), QStringLiteral("y"), pair));
        QCOMPARE(pair.k, 2.0);
        // Found through the second element, which names only the right-hand side and so accepts
        // any first glyph. The first element fails here, as it wants y as the second glyph's name.
        QVERIFY(font->kerningPairFor(QString(), QStringLiteral("x"), QStringLiteral("z"), QString(), pair));
        QCOMPARE(pair.k, 4.0);
        // "y" is passed as text here, while the element lists it as a glyph name; the two are not
        // interchangeable.
        QVERIFY(!font->kerningPairFor(QString(), QStringLiteral("w"), QStringLiteral("y"), QString(), pair));
    }

    // The tables are built at the first lookup and dropped when a kerning pair comes or goes.
    void tablesFollowKerningChildren()
    {
        SVGPage page(drawing(QStringLiteral("<font id='f'><hkern id='k' u1='a' k='1'/></font>")));
        auto* font = element<SVGFontElement>(page, "f");
        SVGKerningPair pair;
        // This lookup is what builds the tables. Without it the check after the removal would hold
        // even if removing the child did nothing.
        QVERIFY(font->kerningPairFor(QStringLiteral("a"), QString(), QString(), QString(), pair));
        QVERIFY(font->glyphTablesBuilt());
        int code = 0;
        font->removeChild(page.byId(QStringLiteral("k")), code);
        QVERIFY(!font->glyphTablesBuilt());
        QVERIFY(!font->kerningPairFor(QStringLiteral("a"), QString(), QString(), QString(), pair));

        DOM::ElementImpl* kern = page.document->createElementNS(
            DOM::DOMString("http://www.w3.org/2000/svg"), DOM::DOMString("hkern"), &code);
        QVERIFY(kern);
        const DOM::NodeRef keep(kern);
        // Set before the element is inserted, so that the tables built at the next lookup already
        // find u1.
        setAttribute(kern, QStringLiteral("u1"), QStringLiteral("b"));
        font->appendChild(kern, code);
        QCOMPARE(code, 0);
        // The unsuccessful lookup above has built the tables again, so finding them gone shows
        // that the insertion dropped them.
        QVERIFY(!font->glyphTablesBuilt());
        QVERIFY(font->kerningPairFor(QStringLiteral("b"), QString(), QString(), QString(), pair));
    }

    void altGlyphAttributes()
    {
        SVGPage page(drawing(QStringLiteral("<text><altGlyph id='g' glyphRef='ref' format='svg' x='3'/></text>")));
        auto* glyph = element<SVGAltGlyphElement>(page, "g");
        QCOMPARE(glyph->glyphRef().string(), QStringLiteral("ref"));
        QCOMPARE(glyph->format().string(), QStringLiteral("svg"));
        QCOMPARE(lengthValues(glyph->x()), QList<float> {3});
        int code = 0;
        glyph->setGlyphRef(DOM::DOMString("other"), code);
        QCOMPARE(code, 7);
        // Reset, so that the second setter has to report the code itself and cannot pass on what
        // the first one left.
        code = 0;
        glyph->setFormat(DOM::DOMString("other"), code);
        QCOMPARE(code, 7);
        // The refused call must also leave the old value in place, not merely report an error.
        QCOMPARE(glyph->glyphRef().string(), QStringLiteral("ref"));
    }

    // A text in a family an SVG font defines is laid out with the platform font: as wide as
    // without the font, not by the glyph's advance.
    void svgFontFamilyUsesPlatformFont()
    {
        const QString text = QStringLiteral("<text id='t' style='font-family: Drawn; font-size: 20px'>aa</text>");
        SVGTextPage withFont(QStringLiteral("<font><font-face font-family='Drawn'/>"
                                            "<glyph unicode='a' horiz-adv-x='900'/></font>")
            + text);
        SVGTextPage withoutFont(text);
        // value(0) gives null when the line has no text box, so a missing box fails in the check
        // below instead of reading past the end of the list.
        SVGInlineTextBox* drawn = svgTextBoxesOf(svgLineOf(withFont.byId(QStringLiteral("t")))).value(0);
        SVGInlineTextBox* plain = svgTextBoxesOf(svgLineOf(withoutFont.byId(QStringLiteral("t")))).value(0);
        QVERIFY(drawn && plain);
        // Without this, two boxes of width 0 would count as equal and the comparison would prove
        // nothing.
        QVERIFY(plain->width() > 0);
        QCOMPARE(drawn->width(), plain->width());
    }
};

// Supplies main(). The moc output has to be included after it because the Q_OBJECT class is
// defined in a source file and not in a header.
QTEST_MAIN(SVGTextElementsTest)
#include "tst_svg_text_elements.moc"
