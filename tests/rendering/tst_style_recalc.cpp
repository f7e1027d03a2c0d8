// Style recalculation after marks: whatever was marked, and wherever, comes out restyled, whether
// the document could follow its record of marked nodes or had to walk every child.

#include "render_fixture.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/restyle_tracker.h"
#include "html/html_document_impl.h"
#include "rendering/render_frames.h"
#include "rendering/render_object.h"
#include "rendering/render_widget.h"
#include "style/render_style.h"

#include <QtTest>

namespace {

// Sets both the number of paragraphs in the markup and the size of the flag vectors that are
// indexed by paragraph number. The numbers in the steps must stay below it; the highest in use is
// 99.
constexpr int paragraphs = 100;

// p0 … p99 in one div, each with a span s0 … s99 inside.
QString page()
{
    // A class on one paragraph has three effects to follow: the paragraph turns red, the next one
    // turns blue through the sibling rule, and the spans in both inherit the new colour unless
    // they carry the class themselves.
    QString markup = QStringLiteral("<!DOCTYPE html><style>.y { color: red } .y + p { color: blue }</style><div>");
    for (int i = 0; i < paragraphs; ++i)
        markup += QStringLiteral("<p id=p%1><span id=s%1>t</span></p>").arg(i);
    return markup + QStringLiteral("</div>");
}

} // namespace

// All tests lay the page out once before they look at or change anything, so that first styles and
// the tracker's records exist. Those that then make a change call updateRendering() and read the
// result from the renderers' styles; without that call they would be reading the styles from
// before the change.
class StyleRecalcTest : public QObject {
    Q_OBJECT

private slots:
    void marksComeOutRestyled_data();
    void marksComeOutRestyled();
    void placeTestsRecordedWhereTheRestMatches();
    void recordsGoWithTheRenderedTree();
    void ownStatesRestyleTheirElement_data();
    void ownStatesRestyleTheirElement();
    void alikeSiblingsRestyleApart_data();
    void alikeSiblingsRestyleApart();
    void placeTestsFollowChanges_data();
    void placeTestsFollowChanges();
    void targetTestsFollowTheTarget_data();
    void targetTestsFollowTheTarget();
    void widgetHostsFollowTheirStyle_data();
    void widgetHostsFollowTheirStyle();
};

void StyleRecalcTest::marksComeOutRestyled_data()
{
    // Steps: "pN" gives paragraph N the class y, "sN" its span, "-N" takes paragraph N out.
    QTest::addColumn<QString>("steps");

    QTest::newRow("one of many siblings") << "p50";
    QTest::newRow("a span deep down and another paragraph") << "s7 p60";
    QTest::newRow("a paragraph and its own span") << "p5 s5";
    QString many;
    // Gives 40 marks, on paragraphs 0, 2 and so on up to 78. Only even numbers are used, so no two
    // neighbours both get the class. The space left at the end has to be trimmed: splitting would
    // turn it into an empty step, which would be read as paragraph 0.
    for (int i = 0; i < 80; i += 2)
        many += QStringLiteral("p%1 ").arg(i);
    QTest::newRow("more marks than are recorded") << many.trimmed();
    // Paragraph 20 is marked and then removed before any restyling. Paragraph 21 must stay black,
    // as its previous sibling is now 19, which has no class, while 11 and 31 turn blue.
    QTest::newRow("a marked paragraph leaves, others stay marked") << "p10 p20 -20 p30 s40";
    QTest::newRow("the last paragraph and the first") << "p99 p0";
}

void StyleRecalcTest::marksComeOutRestyled()
{
    QFETCH(QString, steps);
    // The leading :: is needed because the variable is already in scope in its own initializer and
    // hides the function of the same name.
    RenderPage page(::page());
    page.root()->layout();

    // These three vectors are the expected state, kept apart from the document and indexed by
    // paragraph number. All entries start as false.
    QVector<bool> classed(paragraphs), spanClassed(paragraphs), gone(paragraphs);
    int code = 0;
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        const int n = step.mid(1).toInt();
        if (step.startsWith(QLatin1Char('-'))) {
            DOM::ElementImpl* p = page.byId(QStringLiteral("p%1").arg(n));
            // The pointer is not used after the removal, since nothing here holds a reference to
            // the node. From now on the index in gone stands for it.
            p->parentNode()->removeChild(p, code);
            gone[n] = true;
            continue;
        }
        const bool span = step.startsWith(QLatin1Char('s'));
        page.byId(QStringLiteral("%1%2").arg(span ? 's' : 'p').arg(n))
            ->setAttribute(DOM::DOMString("class"), DOM::DOMString("y"), code);
        (span ? spanClassed : classed)[n] = true;
    }
    QCOMPARE(code, 0);
    // All steps share this one update, so their marks pile up and are handled in a single pass. An
    // update after each step would leave the rows with several marks testing one mark at a time.
    page.document->updateRendering();

    // The last paragraph still in the document, not simply i - 1, because the sibling rule looks
    // at the tree as it is after removals. At 21 in the row that removes 20, this is 19.
    int previous = -1;
    for (int i = 0; i < paragraphs; ++i) {
        if (gone[i])
            continue;
        // Red is tried before blue although ".y + p" is the more specific rule. That order is
        // right only as long as no row gives the class to two paragraphs next to each other, so
        // new rows have to respect this.
        const QColor paragraph = classed[i]      ? QColor(Qt::red)
            : previous >= 0 && classed[previous] ? QColor(Qt::blue)
                                                 : QColor(Qt::black);
        // In the row "p5 s5" the span in 5 is red by its own class, while the span in 6 is blue
        // only because it inherits from its paragraph.
        const QColor span = spanClassed[i] ? QColor(Qt::red) : paragraph;
        QCOMPARE(page.rendererById(QStringLiteral("p%1").arg(i))->style()->color(), paragraph);
        QCOMPARE(page.rendererById(QStringLiteral("s%1").arg(i))->style()->color(), span);
        previous = i;
    }
}

// A place among the siblings matters to an element only for a selector whose other parts match:
// "td > p:last-child" ties the paragraphs of a cell to the cell's children, not those of a div.
void StyleRecalcTest::placeTestsRecordedWhereTheRestMatches()
{
    // The div is neither a table cell nor of class x, so both rules fail at their parent part
    // there. The cell passes the parent part of the first rule, whichever of its paragraphs is
    // last.
    RenderPage page(QStringLiteral("<!DOCTYPE html><style>td > p:last-child, .x > p:first-child { color: red }"
                                   "</style><div id=d><p id=a>a</p><p id=b>b</p></div>"
                                   "<table><tr><td id=c><p id=e>e</p><p id=f>f</p></td></tr></table>"));
    page.root()->layout();
    DOM::RestyleTracker* tracker = page.document->restyleTracker();
    QVERIFY(tracker);
    // Returns the ids of the elements recorded under the given parent for one kind of place test.
    // They are sorted, so the order in which the tracker hands them out does not matter.
    const auto dependents = [&](const char* parent, int kind) {
        DOM::RestyleTracker::NodeList list;
        tracker->collectDependents(page.byId(QLatin1String(parent)), kind, list);
        QStringList ids;
        for (DOM::NodeImpl* node : list)
            ids << static_cast<DOM::ElementImpl*>(node)->getAttribute(DOM::DOMString("id")).string();
        ids.sort();
        return ids.join(QLatin1Char(' '));
    };
    QCOMPARE(dependents("d", DOM::RestyleTracker::StructureFromEnd), QString());
    QCOMPARE(dependents("d", DOM::RestyleTracker::StructureFromStart), QString());
    // Both paragraphs are recorded although only f matches now: e has to be restyled too if f goes
    // and e becomes the last child.
    QCOMPARE(dependents("c", DOM::RestyleTracker::StructureFromEnd), QStringLiteral("e f"));
    QCOMPARE(page.rendererById(QStringLiteral("f"))->style()->color(), QColor(Qt::red));
    QCOMPARE(page.rendererById(QStringLiteral("e"))->style()->color(), QColor(Qt::black));
}

// The document's whole rendered tree goes at once: no element keeps a record, as dependent or as the one depended
// on, nor the mark of a hover test on itself.
void StyleRecalcTest::recordsGoWithTheRenderedTree()
{
    // The three rules produce the three things checked below: records on the cell from the
    // last-child test, records on the div from its hover test, and the flag on each paragraph from
    // the hover test on itself.
    RenderPage page(QStringLiteral("<!DOCTYPE html><style>td > p:last-child, p:hover, div:hover p { color: red }"
                                   "</style><div id=d><p id=a>a</p><p id=b>b</p></div>"
                                   "<table><tr><td id=c><p id=e>e</p><p id=f>f</p></td></tr></table>"));
    page.root()->layout();
    DOM::RestyleTracker* tracker = page.document->restyleTracker();
    const QStringList ids {"d", "a", "b", "c", "e", "f"};
    // These checks come before the detach because the loop below would also pass if nothing had
    // ever been recorded.
    QVERIFY(tracker->hasRecordsFor(page.byId(QStringLiteral("c"))));
    QVERIFY(tracker->hasRecordsFor(page.byId(QStringLiteral("d"))));
    QVERIFY(page.byId(QStringLiteral("a"))->flag(DOM::NodeImpl::SelfDependencyFlag));
    // Detaching takes the renderers away but leaves the nodes in the document, so the ids can
    // still be looked up afterwards.
    page.document->detach();
    for (const QString& id : ids) {
        DOM::ElementImpl* element = page.byId(id);
        QVERIFY2(!tracker->hasRecordsFor(element), qPrintable(id));
        QVERIFY2(!element->flag(DOM::NodeImpl::SelfDependencyFlag), qPrintable(id));
    }
}

void StyleRecalcTest::ownStatesRestyleTheirElement_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("hover") << "hover";
    QTest::newRow("active") << "active";
}

// A rule on the element's own state restyles the element when that state changes, and only on that state.
void StyleRecalcTest::ownStatesRestyleTheirElement()
{
    QFETCH(QString, state);
    RenderPage page(QStringLiteral("<!DOCTYPE html><style>a:%1 { color: red }</style><a id=a href=x>a</a>").arg(state));
    page.root()->layout();
    DOM::ElementImpl* link = page.byId(QStringLiteral("a"));
    // Each change is followed by an update, so red() never reads a style from before the change.
    const auto setState = [&](const QString& which, bool on) {
        if (which == QLatin1String("hover"))
            link->setHovered(on);
        else
            link->setActive(on);
        page.document->updateRendering();
    };
    // Asks the link for its renderer at every call and keeps no pointer to it across updates.
    const auto red = [&] { return link->renderer()->style()->color() == QColor(Qt::red); };
    QVERIFY(!red());
    // The state the rule does not test is switched on first and must leave the link black. It then
    // stays on to the end, so the later checks show that the tested state alone decides the
    // colour.
    setState(state == QLatin1String("hover") ? QStringLiteral("active") : QStringLiteral("hover"), true);
    QVERIFY(!red());
    setState(state, true);
    QVERIFY(red());
    setState(state, false);
    QVERIFY(!red());
}

// Siblings without ids, alike in tag, classes and attributes, are styled from one match; a later change to one of
// them, by script or by the pointer, restyles that one alone and the others keep the rules they had.
void StyleRecalcTest::alikeSiblingsRestyleApart_data()
{
    // Steps, on the items 0 to 5 of a list: "class N b", "id N z", "title N", "hover N", "unhover N"; "append"
    // adds an item alike to the others at the end.
    QTest::addColumn<QString>("steps");

    QTest::newRow("one item takes another class") << "class 2 b";
    QTest::newRow("one item is given an id") << "id 3 z";
    QTest::newRow("one item gains an attribute") << "title 1";
    QTest::newRow("the pointer over one item, then off") << "hover 4, unhover 4";
    QTest::newRow("the pointer over one, then another") << "hover 0, unhover 0, hover 5";
    // Changes add up from step to step. At the end item 2 has both the id and the pointer, so it
    // needs the left margin and the blue colour together, beside item 1 in red and item 3 with its
    // right margin.
    QTest::newRow("changes to neighbours") << "class 1 b, id 2 z, title 3, hover 2";
    // Each new item takes the last-child padding over from the one before it, so an item that was
    // not itself changed has to be restyled as well.
    QTest::newRow("a new last item") << "append, append";
}

void StyleRecalcTest::alikeSiblingsRestyleApart()
{
    QFETCH(QString, steps);
    constexpr int items = 6;
    // Apart from the two colour rules, each rule sets a property of its own, so the values on an
    // item tell which rules it got. The items are written exactly alike and without ids, which is
    // the case this test is about.
    RenderPage page(QStringLiteral("<!DOCTYPE html><style>.a { text-indent: 1px } li.b { color: red }"
                                   " li:hover { color: blue } #z { margin-left: 4px } li[title] { margin-right: 2px }"
                                   " li:last-child { padding-left: 3px }</style><ul id=u>")
        + QStringLiteral("<li class=a>x</li>").repeated(items) + QStringLiteral("</ul>"));
    page.root()->layout();
    QVector<DOM::ElementImpl*> item;
    // The items are collected by walking the list because they have no ids to look them up by, and
    // giving them ids would make them differ.
    for (DOM::NodeImpl* child = page.byId(QStringLiteral("u"))->firstChild(); child; child = child->nextSibling()) {
        if (child->isElementNode())
            item << static_cast<DOM::ElementImpl*>(child);
    }
    QCOMPARE(item.size(), items);

    // The expected state of each item, at the same index as in item.
    QVector<bool> classB(items), idZ(items), title(items), hovered(items);
    int code = 0;
    for (const QString& step : steps.split(QStringLiteral(", "))) {
        const QStringList parts = step.split(QLatin1Char(' '));
        // value() gives an empty string where there is no second part, as in "append"; at(1) would
        // be out of range there. The resulting 0 is not used by that branch.
        const int n = parts.value(1).toInt();
        if (parts.at(0) == QLatin1String("append")) {
            // Held while it has no parent: a node nobody holds goes at its first release.
            DOM::ElementImpl* added = page.document->createElement(DOM::DOMString("li"), &code);
            added->ref();
            added->setAttribute(DOM::DOMString("class"), DOM::DOMString("a"), code);
            page.byId(QStringLiteral("u"))->appendChild(added, code);
            // The list is the node's parent by now and holds it, so giving up this reference
            // leaves the pointer stored in item valid.
            added->deref();
            item << added;
            // All four vectors must grow along with item, or the checks below would index past
            // their end.
            for (QVector<bool>* flags : {&classB, &idZ, &title, &hovered})
                flags->append(false);
        } else if (parts.at(0) == QLatin1String("class")) {
            item[n]->setAttribute(DOM::DOMString("class"), DOM::DOMString(parts.at(2)), code);
            classB[n] = true;
        } else if (parts.at(0) == QLatin1String("id")) {
            item[n]->setAttribute(DOM::DOMString("id"), DOM::DOMString(parts.at(2)), code);
            idZ[n] = true;
        } else if (parts.at(0) == QLatin1String("title")) {
            item[n]->setAttribute(DOM::DOMString("title"), DOM::DOMString("t"), code);
            title[n] = true;
        } else {
            // Both "hover" and "unhover" arrive here, and the comparison turns them into true and
            // false.
            hovered[n] = parts.at(0) == QLatin1String("hover");
            item[n]->setHovered(hovered[n]);
        }
        QCOMPARE(code, 0);
        // The update and the full check run after every step, so a neighbour that wrongly changed,
        // or failed to change, shows up at the step that caused it and not only at the end.
        page.document->updateRendering();

        for (int i = 0; i < item.size(); ++i) {
            const orvel::RenderStyle* style = item[i]->renderer()->style();
            // Hover is tried before the class because "li.b" and "li:hover" are equally specific,
            // and the hover rule wins by standing later in the style sheet.
            const QColor color = hovered[i] ? QColor(Qt::blue) : classB[i] ? QColor(Qt::red) : QColor(Qt::black);
            QVERIFY2(style->color() == color, qPrintable(step + QStringLiteral(": item %1").arg(i)));
            // The step "class N b" replaces the value a, so the item loses the indent of 1 that
            // came with the old class.
            QVERIFY2(style->textIndent().value() == (classB[i] ? 0 : 1), qPrintable(step));
            QVERIFY2(style->marginLeft().value() == (idZ[i] ? 4 : 0), qPrintable(step));
            QVERIFY2(style->marginRight().value() == (title[i] ? 2 : 0), qPrintable(step));
            // Only the item at the end has the padding. After one append there are 7 items: index
            // 6 has 3 and index 5 is back to 0.
            QVERIFY2(style->paddingLeft().value() == (i + 1 == item.size() ? 3 : 0), qPrintable(step));
        }
    }
}

void StyleRecalcTest::placeTestsFollowChanges_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("change"); // "append", "prepend", "remove last" or "class x"
    QTest::addColumn<QString>("red"); // the paragraphs in red afterwards

    QTest::newRow("a new last child") << "div > p:last-child"
                                      << "append"
                                      << "n";
    // Paragraph b is not touched itself, but it becomes the last child when z leaves and has to
    // turn red.
    QTest::newRow("the last child goes") << "div > p:last-child"
                                         << "remove last"
                                         << "b";
    QTest::newRow("a new first child") << "div > p:first-child"
                                       << "prepend"
                                       << "n";
    // In this row and the three after it the rule matches nothing at first. The only change is the
    // class on the parent, and the children must be restyled because of it.
    QTest::newRow("the parent gains the class of a child rule") << ".x > p"
                                                                << "class x"
                                                                << "a b z";
    QTest::newRow("the parent comes to match") << ".x > p:first-child"
                                               << "class x"
                                               << "a";
    // Counted from the end of a, b and z, the second child is b.
    QTest::newRow("the parent comes to match, nth-last") << ".x > p:nth-last-child(2)"
                                                         << "class x"
                                                         << "b";
    QTest::newRow("an empty paragraph under a matching parent") << ".x > p:empty"
                                                                << "class x"
                                                                << "z";
}

void StyleRecalcTest::placeTestsFollowChanges()
{
    QFETCH(QString, css);
    QFETCH(QString, change);
    QFETCH(QString, red);
    RenderPage page(QStringLiteral("<!DOCTYPE html><style>%1 { color: red }</style>"
                                   "<div id=d><p id=a>a</p><p id=b>b</p><p id=z></p></div>")
                        .arg(css));
    page.root()->layout();
    DOM::ElementImpl* div = page.byId(QStringLiteral("d"));
    int code = 0;
    if (change == QLatin1String("class x")) {
        div->setAttribute(DOM::DOMString("class"), DOM::DOMString("x"), code);
    } else if (change == QLatin1String("remove last")) {
        // The paragraph z stands last in the markup, so removing it is what "remove last" means.
        div->removeChild(page.byId(QStringLiteral("z")), code);
    } else {
        // Held while it has no parent: a node nobody holds goes at its first release.
        DOM::ElementImpl* added = page.document->createElement(DOM::DOMString("p"), &code);
        added->ref();
        // The id makes the new paragraph show up as n in the list of red ones.
        added->setAttribute(DOM::DOMString("id"), DOM::DOMString("n"), code);
        if (change == QLatin1String("append"))
            div->appendChild(added, code);
        else
            div->insertBefore(added, div->firstChild(), code);
        added->deref();
    }
    QCOMPARE(code, 0);
    page.document->updateRendering();
    QStringList seen;
    // Walks the children as they now stand, so the ids come in document order and include an added
    // paragraph. Comparing the whole list also catches a paragraph that stayed red when it should
    // have lost the colour.
    for (DOM::NodeImpl* p = div->firstChild(); p; p = p->nextSibling()) {
        if (p->renderer() && p->renderer()->style()->color() == QColor(Qt::red))
            seen << static_cast<DOM::ElementImpl*>(p)->getAttribute(DOM::DOMString("id")).string();
    }
    QCOMPARE(seen.join(QLatin1Char(' ')), red);
}

void StyleRecalcTest::targetTestsFollowTheTarget_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("first"); // the target set first, then the second
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("redFirst"); // the paragraphs in red after each
    QTest::addColumn<QString>("redSecond");

    QTest::newRow("subject") << ":target"
                             << "a"
                             << "c"
                             << "a"
                             << "c";
    QTest::newRow("parent") << "div:target > p"
                            << "d"
                            << "e"
                            << "a b"
                            << "c";
    // The empty second target stands for no target at all, after which nothing may stay red.
    QTest::newRow("ancestor, then none") << "body div:target p"
                                         << "e"
                                         << ""
                                         << "c"
                                         << "";
    // With a as target its next sibling b is red. With b as target nothing is, because b is the
    // last child of its div and c lives in another one.
    QTest::newRow("previous sibling") << "p:target + p"
                                      << "a"
                                      << "b"
                                      << "b"
                                      << "";
}

// The component makes the fragment's anchor the document's target after the page was styled; the
// rules that test it restyle what they style, wherever in the selector the test stands.
void StyleRecalcTest::targetTestsFollowTheTarget()
{
    QFETCH(QString, css);
    RenderPage page(QStringLiteral("<!DOCTYPE html><style>%1 { color: red }</style>"
                                   "<div id=d><p id=a>a</p><p id=b>b</p></div><div id=e><p id=c>c</p></div>")
                        .arg(css));
    page.root()->layout();
    const auto red = [&page]() {
        QStringList seen;
        for (const char* id : {"a", "b", "c"}) {
            DOM::ElementImpl* p = page.byId(QLatin1String(id));
            if (p->renderer() && p->renderer()->style()->color() == QColor(Qt::red))
                seen << QLatin1String(id);
        }
        return seen.join(QLatin1Char(' '));
    };
    QFETCH(QString, first);
    QFETCH(QString, second);
    // Nothing is red before a target is set, so whatever turns red later comes from
    // setTargetNode().
    QCOMPARE(red(), QString());
    page.document->setTargetNode(page.byId(first));
    page.document->updateRendering();
    QTEST(red(), "redFirst");
    // Moving the target has to work in both directions: what depended on the old one loses the
    // colour and what depends on the new one gains it. A null pointer clears the target.
    page.document->setTargetNode(second.isEmpty() ? nullptr : page.byId(second));
    page.document->updateRendering();
    QTEST(red(), "redSecond");
}

void StyleRecalcTest::widgetHostsFollowTheirStyle_data()
{
    // The element's hosted widget takes its text colour from the style once the style is
    // recalculated, whether the element itself or an ancestor changed. (A form control has a
    // colour of its own from the default sheet: it inherits none.)
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("classed");
    QTest::newRow("form control") << "i"
                                  << "self";
    QTest::newRow("media") << "v"
                           << "self";
    QTest::newRow("media, ancestor changed") << "v"
                                             << "ancestor";
    QTest::newRow("embedded part") << "f"
                                   << "self";
    QTest::newRow("embedded part, ancestor changed") << "f"
                                                     << "ancestor";
}

void StyleRecalcTest::widgetHostsFollowTheirStyle()
{
    QFETCH(QString, host);
    QFETCH(QString, classed);
    RenderPage page(QStringLiteral("<!DOCTYPE html><style>.y { color: rgb(255, 0, 0) }</style>"
                                   "<div id=d><input id=i><video id=v controls></video><iframe id=f></iframe></div>"));
    page.root()->layout();
    auto* widgetHost = dynamic_cast<orvel::RenderWidget*>(page.rendererById(host));
    QVERIFY(widgetHost);
    QWidget plain;
    // An embedded part is handed a plain widget to host, while the input and the video are tested
    // with the widget they already have. This must come before widget() is read below.
    if (auto* part = dynamic_cast<orvel::RenderPartObject*>(widgetHost))
        part->setPartWidget(&plain);
    QWidget* widget = widgetHost->widget();
    QVERIFY(widget);
    // The text must not be red at the start, or the last comparison would prove nothing.
    QVERIFY(widget->palette().color(QPalette::Active, QPalette::Text) != QColor(255, 0, 0));

    int code = 0;
    // For "ancestor" the class goes on the surrounding div, and the host gets its colour only by
    // inheritance.
    page.byId(classed == QLatin1String("self") ? host : QStringLiteral("d"))
        ->setAttribute(DOM::DOMString("class"), DOM::DOMString("y"), code);
    page.document->updateRendering();
    // Checking the style before the palette tells two failures apart: a style that was not
    // recalculated, and a widget that was not told about the new one.
    QCOMPARE(widgetHost->style()->color(), QColor(255, 0, 0));
    QCOMPARE(widget->palette().color(QPalette::Active, QPalette::Text), QColor(255, 0, 0));
    // The local widget is declared after the page and so is destroyed before it. Taking it back
    // here keeps the renderer from holding a pointer to a destroyed widget while the page is torn
    // down.
    if (auto* part = dynamic_cast<orvel::RenderPartObject*>(widgetHost))
        part->setPartWidget(nullptr);
}

QTEST_MAIN(StyleRecalcTest)
#include "tst_style_recalc.moc"
