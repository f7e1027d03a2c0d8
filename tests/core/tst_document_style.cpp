/*
 * Checks how a document gathers the style sheets of its elements, picks the set that applies, and
 * schedules style and layout updates. Two small notations drive much of it: buildSheets() turns a
 * list of titles into link and style elements, and runTreeScript() plays tree changes on a page;
 * the tests then rebuild the sheet list and compare labels in tree order. Labels given to
 * makeSheet() come back as the sheets' hrefs, so expected results are plain string lists. Many
 * tests start from a RenderedDocument, while others build a document by hand or parse markup. The
 * list of changed documents is static in DocumentImpl and so shared between tests, which is why
 * those that count on it first flush it with updateDocumentsRendering().
 */
#include "document_test_support.h"

#include "core/character_data_impl.h"
#include "core/local_name_ids.h"
#include "core/node_ref.h"
#include "core/xml_document_impl.h"
#include "css/css_style_sheet_impl.h"
#include "html/html_document_impl.h"
#include "parser/processing_instruction_impl.h"
#include "parser/tokenizer.h"
#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"
#include "style/css_style_selector.h"
#include "tests/common/idle_tokenizer.h"

#include <QtTest>

using namespace DOM;

namespace {

// Builds the sheet-bringing elements of a notation: "A" a link titled A, "alt:A" an alternate
// link, "dis:A" a link carrying "disabled", "" an untitled link, "style:A" a style element in
// the head, "body-style:A" and "body-link:A" the same in the body. Untitled sheets are
// labelled u1, u2, ... in order.
void buildSheets(RenderedDocument& page, const QStringList& notation)
{
    // Counts within one call only. A second buildSheets() on the same page starts again at u1, so
    // two sheets can carry the same label.
    int untitled = 0;
    for (const QString& item : notation) {
        QString kind = item.section(QLatin1Char(':'), 0, 0);
        QString title = item.section(QLatin1Char(':'), 1);
        // Without a colon the whole item is the title. section() would have put "A" into kind and
        // left the title empty, so both are set again here.
        if (!item.contains(QLatin1Char(':'))) {
            title = item;
            kind = QString();
        }
        // The label identifies the sheet in the expected lists, while the title decides its set.
        // For {"", "A", ""} the labels are u1, A, u2, and the two untitled sheets get no title
        // attribute.
        const QString label = title.isEmpty() ? QStringLiteral("u%1").arg(++untitled) : title;
        NodeImpl* parent = kind.startsWith(QLatin1String("body")) ? page.body : page.head;
        // Matches "style" as well as "body-style"; whatever is left, including an empty kind,
        // "alt", "dis" and "body-link", becomes a link.
        if (kind.endsWith(QLatin1String("style"))) {
            auto* style = new SheetElement(page.document.get(), ID_STYLE);
            style->makeSheet(label);
            int code = 0;
            parent->appendChild(style, code);
            // An untitled sheet must not get an empty title attribute here, as the title is what
            // puts a sheet into a named set.
            if (!title.isEmpty())
                style->setAttribute(DOMString("title"), DOMString(title), code);
            continue;
        }
        SheetElement* link = page.link(title.isEmpty() ? QString() : title, parent, label);
        // Both flags are set once the link is already in the tree, so the caller has to rebuild
        // the sheet list after buildSheets() for them to count.
        link->alternate = kind == QLatin1String("alt");
        link->disabled = kind == QLatin1String("dis");
    }
}

// Runs a script of tree changes on the page, one step per item: "link PARENT LABEL [TITLE]", "style ...",
// "div PARENT LABEL" append a new node ("none" as PARENT leaves it outside the tree), "before REF KIND LABEL
// [TITLE]" inserts a new node before REF, "divs PARENT N" appends N empty divs, "move LABEL PARENT" and
// "moveBefore LABEL REF" move a node, "replace OLD KIND LABEL" puts a new node in OLD's place and
// "remove LABEL" takes one out. PARENT and REF are head, body, html or the label of a node made earlier.
void runTreeScript(RenderedDocument& page, const QStringList& steps, QHash<QString, NodeRef>& nodes)
{
    // Each step is split at single spaces, so labels and titles can't contain one. The caller's
    // hash keeps a reference to every labelled node, which lets a removed node be put back by a
    // later step.
    DocumentImpl* document = page.document.get();
    // Turns a PARENT or REF word into a node. The three fixed names are tested first, so a node
    // labelled head, body or html could not be reached. The raw pointer stays good because the
    // hash holds a reference.
    auto named = [&](const QString& name) -> NodeImpl* {
        if (name == QLatin1String("head"))
            return page.head;
        if (name == QLatin1String("body"))
            return page.body;
        if (name == QLatin1String("html"))
            return page.html;
        return nodes.value(name).get();
    };
    // Makes a node that is not in the tree yet; placing it is left to the step that asked for it.
    auto make = [&](const QString& kind, const QString& label, const QString& title) -> NodeImpl* {
        NodeImpl* node;
        if (kind == QLatin1String("div")) {
            node = new XMLElementImpl(document, xhtmlNamespace, ID_DIV, emptyPrefix);
        } else {
            auto* element = new SheetElement(document, kind == QLatin1String("style") ? ID_STYLE : ID_LINK);
            element->makeSheet(label);
            node = element;
        }
        // Registered before it is inserted anywhere, so the hash reference keeps alive a node made
        // with "none" as its parent. Using a label twice makes the hash forget the earlier node.
        nodes.insert(label, NodeRef(node));
        int code = 0;
        if (!title.isEmpty())
            static_cast<ElementImpl*>(node)->setAttribute(DOMString("title"), DOMString(title), code);
        return node;
    };
    for (const QString& step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        const QString& op = words[0];
        int code = 0;
        if (op == QLatin1String("link") || op == QLatin1String("style") || op == QLatin1String("div")) {
            // value(3) gives an empty string when the step has no fourth word, and make() then
            // sets no title. "link body a A" yields label a and title A, "link body a" only the
            // label.
            NodeImpl* node = make(op, words[2], words.value(3));
            if (words[1] != QLatin1String("none"))
                named(words[1])->appendChild(node, code);
        } else if (op == QLatin1String("before")) {
            NodeImpl* ref = named(words[1]);
            // In "before b style c" the reference node is b, the kind is style and the new label
            // is c. The parent is taken from the reference node, so the step works in the head,
            // the body or a nested div alike.
            ref->parentNode()->insertBefore(make(words[2], words[3], words.value(4)), ref, code);
        } else if (op == QLatin1String("divs")) {
            // These divs get no label, so later steps can't name them; they only put distance
            // between siblings.
            for (int i = words[2].toInt(); i > 0; --i)
                named(words[1])->appendChild(new XMLElementImpl(document, xhtmlNamespace, ID_DIV, emptyPrefix), code);
        } else if (op == QLatin1String("move")) {
            // The node is appended without being removed first: appendChild() itself takes it from
            // its old parent, as the DOM prescribes.
            named(words[2])->appendChild(named(words[1]), code);
        } else if (op == QLatin1String("moveBefore")) {
            NodeImpl* ref = named(words[2]);
            ref->parentNode()->insertBefore(named(words[1]), ref, code);
        } else if (op == QLatin1String("replace")) {
            NodeImpl* old = named(words[1]);
            old->parentNode()->replaceChild(make(words[2], words[3], words.value(4)), old, code);
        } else if (op == QLatin1String("remove")) {
            // The node leaves the tree but not the hash, so "move" can bring it back. Its
            // destruction needs the test to drop the hash entry as well.
            NodeImpl* node = named(words[1]);
            node->parentNode()->removeChild(node, code);
        } else {
            // QFAIL and QVERIFY2 return from this function only. The failure is recorded and the
            // remaining steps are skipped, but the calling test runs on to its own checks.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        // Checked after each step, so the message names the very step whose DOM call reported an
        // error.
        QVERIFY2(!code, qPrintable(step));
    }
}

// A document of the given kind with one reference, made from markup by its own tokenizer.
template <class Document> Document* parsedDocument(const QString& markup)
{
    auto* document = new Document();
    // The caller owns this reference and has to give it back with deref(). The document has no
    // view and is not attached, so its sheet list is rebuilt with the forcing argument true.
    document->ref();
    document->open(true);
    document->write(markup);
    document->close();
    return document;
}

// Stands in for a parser and counts how often the document tells it to go on, which makes the
// moment of the last sheet's arrival visible to pendingSheetsDeferTheUpdate().
class CountingTokenizer : public IdleTokenizer {
public:
    void resumePendingScripts() override { ++resumed; }
    int resumed = 0;
};

// Records the style recalculations it receives; may mark another node on its first one.
class RecalcElement : public XMLElementImpl {
public:
    RecalcElement(DocumentImpl* document, QStringList* log)
        : XMLElementImpl(document, xhtmlNamespace, ID_DIV, emptyPrefix)
        , m_log(log)
    {
    }
    // Logs first, then does the real work, then marks the other node. Marking comes last so that
    // it happens while the document's walk is still under way but after this element is done.
    void recalcStyle(int change) override
    {
        *m_log << QStringLiteral("recalc:%1").arg(change);
        XMLElementImpl::recalcStyle(change);
        if (markDuringRecalc) {
            // The pointer is cleared before the mark is set, so the marking happens once. If it
            // stayed, every further recalculation of this element would schedule the other node
            // again.
            NodeImpl* node = markDuringRecalc;
            markDuringRecalc = nullptr;
            node->setChanged(true);
        }
    }
    NodeImpl* markDuringRecalc = nullptr;

private:
    // Belongs to the test; several elements may write to the same list, which then shows the
    // number of recalculations across them.
    QStringList* m_log;
};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the test of the same name, which then runs once per row.
class TestDocumentStyle : public QObject {
    Q_OBJECT
private slots:
    void sheetSets_data();
    void sheetSets();
    void htmlSheetsInTheBodyApply();
    void sheetListFollowsTheTree_data();
    void sheetListFollowsTheTree();
    void parsedSheetsInTreeOrder();
    void xmlInstructionsAndXHTMLElements();
    void bodySeenEndsAnUnknownSet_data();
    void bodySeenEndsAnUnknownSet();
    void ownersThatGoLeaveNoTrace();
    void detachedDocumentKeepsItsList();
    void addedSheets();
    void pendingSheetsDeferTheUpdate();
    void unbalancedSheetNoticeKeepsCountAtZero();
    void updateLayoutWithSheetStillLoading();
    void changedDocumentsList();
    void changesDuringRecalculationAreKept();
    void documentMarkedChangedIsUpdated();
    void recalcWithoutRenderTree();
    void attachAndDetach();
    void rootStyle();
};

void TestDocumentStyle::sheetSets_data()
{
    // A row gives the sheets to build, the set selected beforehand, the default-style header if
    // there is one, the labels that must apply, the sets offered, and the selection that must
    // remain afterwards.
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("defaultStyle");
    QTest::addColumn<QStringList>("applied");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QString>("selectedAfter");

    const QString basic = QStringLiteral("Basic Page Style");
    // Only the sheet of the first titled set applies. B is still offered, and the selection stays
    // empty because a preferred set is not a choice of the user.
    QTest::newRow("first titled set is preferred") << QStringList {"A", "B"} << QString() << QString()
                                                   << QStringList {"A"} << QStringList {basic, "A", "B"} << QString();
    QTest::newRow("selected set wins") << QStringList {"A", "B"} << "B" << QString() << QStringList {"B"}
                                       << QStringList {basic, "A", "B"} << "B";
    // An alternate sheet adds its set to those on offer but can't apply without being selected.
    QTest::newRow("alternate left out") << QStringList {"A", "alt:C"} << QString() << QString() << QStringList {"A"}
                                        << QStringList {basic, "A", "C"} << QString();
    // Selecting C also switches A off: sheets of other named sets go, whether alternate or not.
    QTest::newRow("alternate applied when selected")
        << QStringList {"A", "alt:C"} << "C" << QString() << QStringList {"C"} << QStringList {basic, "A", "C"} << "C";
    // The untitled sheets belong to no set and keep their places around A. B is left out because A
    // came first.
    QTest::newRow("untitled always applied in order")
        << QStringList {"", "A", "", "B"} << QString() << QString() << QStringList {"u1", "A", "u2"}
        << QStringList {basic, "A", "B"} << QString();
    // Z names no set of this page, so the selection is emptied and the choice falls back to the
    // first titled sheet.
    QTest::newRow("unknown selection cleared, first titled used")
        << QStringList {"A", "B"} << "Z" << QString() << QStringList {"A"} << QStringList {basic, "A", "B"}
        << QString();
    // With Z dropped, the default style B ranks before the first titled sheet A.
    QTest::newRow("unknown selection cleared, default style used")
        << QStringList {"A", "B"} << "Z"
        << "B" << QStringList {"B"} << QStringList {basic, "A", "B"} << QString();
    // The default style decides what applies without being recorded as the selection, which stays
    // empty.
    QTest::newRow("default style without selection") << QStringList {"A", "B"} << QString() << "B" << QStringList {"B"}
                                                     << QStringList {basic, "A", "B"} << QString();
    // The selection is handed in and kept in the doubled form "A&&B", the same as in the list of
    // sets, while the sheet's own title and label have a single ampersand. The match has to bridge
    // the two forms.
    QTest::newRow("ampersand doubled in the menu, plain in the selection")
        << QStringList {"A&B", "C"} << "A&&B" << QString() << QStringList {"A&B"} << QStringList {basic, "A&&B", "C"}
        << "A&&B";
    // The disabled sheet does not apply, yet its set D stays on offer.
    QTest::newRow("disabled link dropped") << QStringList {"dis:D", ""} << QString() << QString() << QStringList {"u1"}
                                           << QStringList {basic, "D"} << QString();
    // Choosing the set overrides the disabled flag of its link; the untitled sheet applies next to
    // it as before.
    QTest::newRow("disabled link applied when its set is selected")
        << QStringList {"dis:D", ""} << "D" << QString() << QStringList {"D", "u1"} << QStringList {basic, "D"} << "D";
    // A style element can name the preferred set just as a link can. S precedes A in the head, so
    // A is left out.
    QTest::newRow("style element titles a set") << QStringList {"style:S", "A"} << QString() << QString()
                                                << QStringList {"S"} << QStringList {basic, "S", "A"} << QString();
    // The empty titles after the colons make these untitled sheets, numbered u1 to u3 across head
    // and body, so no set is added to the basic entry.
    QTest::newRow("sheets in the body apply") << QStringList {"", "body-style:", "body-link:"} << QString() << QString()
                                              << QStringList {"u1", "u2", "u3"} << QStringList {basic} << QString();
}

void TestDocumentStyle::sheetSets()
{
    QFETCH(QStringList, sheets);
    QFETCH(QString, selected);
    QFETCH(QString, defaultStyle);
    QFETCH(QStringList, applied);
    QFETCH(QStringList, sets);
    QFETCH(QString, selectedAfter);

    RenderedDocument page;
    // Selected before any sheet exists, as with a choice carried over from elsewhere; whether the
    // name is known can only be settled by the rebuild.
    page.part.setSelectedStyleSheetSet(selected);
    buildSheets(page, sheets);
    // The default-style branch has no rebuild of its own: processing the header must bring the
    // list up to date, and the dirty check at the end holds it to that.
    if (!defaultStyle.isEmpty())
        page.document->processHttpEquiv(DOMString("default-style"), DOMString(defaultStyle));
    else
        page.document->rebuildStyleSheetList(false);
    QCOMPARE(page.appliedSheets(), applied);
    QCOMPARE(page.document->availableStyleSheets(), sets);
    QCOMPARE(page.part.selectedStyleSheetSet(), selectedAfter);
    QVERIFY(!page.document->styleSheetListDirty());
}

void TestDocumentStyle::htmlSheetsInTheBodyApply()
{
    // Wired by hand because the document under test is an HTMLDocumentImpl made on a view.
    RecordingPart part;
    RecordingView view(&part);
    auto* document = new HTMLDocumentImpl(&view);
    document->ref();
    document->attach();
    int code = 0;
    auto* html = new XMLElementImpl(document, xhtmlNamespace, ID_HTML, emptyPrefix);
    auto* head = new XMLElementImpl(document, xhtmlNamespace, ID_HEAD, emptyPrefix);
    // The body itself brings a sheet here, without being a link. In tree order an element precedes
    // its children, so "link colours" must come after the head's sheet and before the two sheets
    // inside the body.
    auto* body = new SheetElement(document, ID_BODY);
    body->styleSheetLink = false;
    body->makeSheet(QStringLiteral("link colours"));
    document->appendChild(html, code);
    html->appendChild(head, code);
    html->appendChild(body, code);
    auto addSheet = [document, &code](NodeImpl* parent, quint16 tag, const QString& label) {
        auto* element = new SheetElement(document, tag);
        element->makeSheet(label);
        parent->appendChild(element, code);
    };
    addSheet(head, ID_LINK, QStringLiteral("head link"));
    addSheet(body, ID_STYLE, QStringLiteral("body style"));
    addSheet(body, ID_LINK, QStringLiteral("body link"));
    addSheet(html, ID_STYLE, QStringLiteral("after body"));
    // Real pages put their sheets in the body and after it; all of them apply, in tree order.
    document->rebuildStyleSheetList(false);
    QStringList labels;
    for (StyleSheetImpl* sheet : document->styleSheets()->sheets())
        labels << sheet->href().string();
    QCOMPARE(labels, QStringList({"head link", "link colours", "body style", "body link", "after body"}));
    // Detached while the view and the part, both local to this function, still exist; the deref()
    // then gives back the reference taken at the start.
    document->detach();
    document->deref();
}

void TestDocumentStyle::sheetListFollowsTheTree_data()
{
    // A row holds the steps for runTreeScript(), then the labels expected in tree order and the
    // sets on offer. The order in which the nodes were added must not show in the result.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("applied");
    QTest::addColumn<QStringList>("sets");

    const QString basic = QStringLiteral("Basic Page Style");
    QTest::newRow("head, body and after the body")
        << QStringList {"link head a", "style body b", "link body c", "style html d"}
        << QStringList {"a", "b", "c", "d"} << QStringList {basic};
    // Adding c before a gives c, a, b; adding d before b gives c, a, d, b. The first lands in the
    // head, the second in the body.
    QTest::newRow("inserted before an earlier sheet")
        << QStringList {"link head a", "style body b", "before a style c", "before b link d"}
        << QStringList {"c", "a", "d", "b"} << QStringList {basic};
    // The body's sheet is the oldest of the three but comes last, as the head precedes the body in
    // the tree.
    QTest::newRow("inserted into the head after body sheets") << QStringList {"style body b", "link head a",
        "style head c"} << QStringList {"a", "c", "b"} << QStringList {basic};
    // Runs of 100 plain divs separate the sheets, so their order can't be read off from
    // neighbouring siblings. Sheet d, added last, comes first.
    QTest::newRow("siblings far apart") << QStringList {"style body a", "divs body 100", "style body b",
        "before b style c", "divs body 100", "before a link d"}
                                        << QStringList {"d", "a", "c", "b"} << QStringList {basic};
    QTest::newRow("removed") << QStringList {"link head a", "style body b", "link body c", "remove b"}
                             << QStringList {"a", "c"} << QStringList {basic};
    // The hash keeps a alive while it is out of the tree; appended to the body, it now follows b.
    QTest::newRow("removed and put back") << QStringList {"link head a", "link body b", "remove a", "move a body"}
                                          << QStringList {"b", "a"} << QStringList {basic};
    // Starting from a, b, c, the moves give b, c, a, then a, b, c, and finally b, a, c once b is
    // in the head.
    QTest::newRow("moved forward and back")
        << QStringList {"link head a", "style body b", "link body c", "move a body", "moveBefore a b", "move b head"}
        << QStringList {"b", "a", "c"} << QStringList {basic};
    // The new sheet takes over the exact place of the old one, between a and c, and b is gone.
    QTest::newRow("replaced") << QStringList {"link head a", "link head b", "link head c", "replace b style d"}
                              << QStringList {"a", "d", "c"} << QStringList {basic};
    // The box is filled while it is outside the tree, so b and c are not inserted into the
    // document one by one. They must be found when the box goes in before z, including c, which is
    // one level deeper.
    QTest::newRow("subtree inserted whole") << QStringList {"link head a", "style body z", "div none box",
        "style box b", "div box inner", "link inner c", "moveBefore box z"}
                                            << QStringList {"a", "b", "c", "z"} << QStringList {basic};
    // Only the box is named in the removal, yet the sheets of its descendants b and c have to go
    // with it.
    QTest::newRow("subtree removed whole")
        << QStringList {"link head a", "div body box", "style box b", "link box c", "style body z", "remove box"}
        << QStringList {"a", "z"} << QStringList {basic};
    // The box lands at the end of the head, which takes b from the body to a place right behind a.
    QTest::newRow("subtree moved whole") << QStringList {"link head a", "div body box", "style box b", "style body z",
        "move box head"} << QStringList {"a", "b", "z"}
                                         << QStringList {basic};
    // The first titled sheet in tree order names the preferred set, wherever it was added from.
    QTest::newRow("preferred set by tree order")
        << QStringList {"link body a A", "link head b B", "link body c", "link head d A"} << QStringList {"b", "c"}
        << QStringList {basic, "B", "A"};
    // Once a is in the body, b is the first titled sheet, so B becomes the preferred set and also
    // moves ahead of A among the sets.
    QTest::newRow("preferred set moves with its sheet") << QStringList {"link head a A", "link head b B", "move a body"}
                                                        << QStringList {"b"} << QStringList {basic, "B", "A"};
    // Set A vanishes from the sets on offer together with its only sheet, and B takes over as the
    // preferred one.
    QTest::newRow("preferred set gone with its sheet") << QStringList {"link head a A", "link head b B", "style body c",
        "remove a"} << QStringList {"b", "c"} << QStringList {basic, "B"};
}

// The document finds the sheets of link and style elements wherever DOM calls put them, in tree order.
void TestDocumentStyle::sheetListFollowsTheTree()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, applied);
    QFETCH(QStringList, sets);

    RenderedDocument page;
    // Declared after the page, so it is destroyed first and lets go of the nodes while the
    // document still exists.
    QHash<QString, NodeRef> nodes;
    runTreeScript(page, steps, nodes);
    page.document->rebuildStyleSheetList(false);
    QCOMPARE(page.appliedSheets(), applied);
    QCOMPARE(page.document->availableStyleSheets(), sets);
    // A second rebuild reads the list as the first one left it.
    page.document->rebuildStyleSheetList(false);
    QCOMPARE(page.appliedSheets(), applied);
}

// What the tree builder makes: style elements in the head, the body, a table (which hands it to the head) and
// after content, each found where it ends up.
void TestDocumentStyle::parsedSheetsInTreeOrder()
{
    // An independent way to the expected list: it walks the whole tree and asks each style element
    // for its sheet. A style element without a sheet adds a null entry, which is why the callers
    // check for nullptr before comparing.
    auto sheetsInTree = [](DocumentImpl* document) {
        QList<StyleSheetImpl*> sheets;
        for (NodeImpl* node = document; node; node = node->traverseNextNode()) {
            if (node->isElementNode() && node->id() == ID_STYLE)
                sheets << static_cast<ElementImpl*>(node)->styleSheetSource()->sheet();
        }
        return sheets;
    };
    // Five style elements, .a to .e. Since the expectation is read from the finished tree, the
    // test need not spell out where the parser put the one inside the table.
    auto* document = parsedDocument<HTMLDocumentImpl>(
        QStringLiteral("<html><head><style>.a{}</style></head><body><p>one</p><style>.b{}</style>"
                       "<table><style>.c{}</style><tr><td>two</td></tr></table>"
                       "<div><p><style>.d{}</style></p></div><style>.e{}</style></body></html>"));
    QList<StyleSheetImpl*> inTree = sheetsInTree(document);
    QCOMPARE(inTree.size(), 5);
    QVERIFY(!inTree.contains(nullptr));
    // Forced, because this document is never attached; detachedDocumentKeepsItsList() shows that
    // an unforced rebuild leaves the list of a detached document as it was.
    document->rebuildStyleSheetList(true);
    QCOMPARE(document->styleSheets()->sheets(), inTree);

    // A style element a script puts at the top of the head comes first.
    ElementImpl* style = document->createElement(DOMString("style"));
    // Holds the new element from its creation until the end of the test, independent of the tree.
    const NodeRef holder(style);
    int code = 0;
    style->appendChild(new TextImpl(document, DOMString(".f{}")), code);
    NodeImpl* head = document->documentElement()->firstChild();
    head->insertBefore(style, head->firstChild(), code);
    QCOMPARE(code, 0);
    document->rebuildStyleSheetList(true);
    // The five parsed sheets and the new one. Its sheet must be the first, as the element went in
    // before the head's first child.
    QCOMPARE(document->styleSheets()->length(), 6u);
    QCOMPARE(document->styleSheets()->sheets().first(), style->styleSheetSource()->sheet());

    // One imported from another document, with its text, counts where it is put.
    auto* other = parsedDocument<HTMLDocumentImpl>(QStringLiteral("<html><head><style>.g{}</style></head></html>"));
    // The path runs from the html element to its first child, the head, and on to the style
    // element in it.
    NodeImpl* foreign = other->documentElement()->firstChild()->firstChild();
    // The true asks for a deep copy: the text child has to come along, as the rules of the sheet
    // are in it.
    NodeImpl* imported = document->importNode(foreign, true, &code);
    const NodeRef importedHolder(imported);
    QVERIFY(imported && !code);
    NodeImpl* body = document->body();
    // Goes in behind the first paragraph, before the body's second child, so the new sheet has to
    // be sorted into the middle of the list and not added at its end.
    body->insertBefore(imported, body->firstChild()->nextSibling(), code);
    QCOMPARE(code, 0);
    document->rebuildStyleSheetList(true);
    inTree = sheetsInTree(document);
    // Five parsed, one created and one imported.
    QCOMPARE(inTree.size(), 7);
    QVERIFY(!inTree.contains(nullptr));
    QCOMPARE(document->styleSheets()->sheets(), inTree);
    // Importing makes a copy, so the other document still has its own sheet.
    QCOMPARE(other->styleSheets()->length(), 1u);
    other->deref();
    document->deref();
}

// In an XML document the xml-stylesheet instructions and the XHTML elements made by name count like those of an
// HTML page; an instruction that names an element of the document takes its sheet from that element's text.
void TestDocumentStyle::xmlInstructionsAndXHTMLElements()
{
    // No white space stands between the nodes, so firstChild() is enough to reach the instruction
    // and the parsed style element below.
    auto* document = parsedDocument<XMLDocumentImpl>(
        QStringLiteral("<?xml-stylesheet href=\"#inline\" type=\"text/css\"?>"
                       "<root xmlns:h=\"http://www.w3.org/1999/xhtml\"><h:style>.a{}</h:style>"
                       "<data id=\"inline\">.b{} .c{}</data></root>"));
    auto* instruction = static_cast<ProcessingInstructionImpl*>(document->firstChild());
    QCOMPARE(instruction->nodeType(), NodeImpl::PROCESSING_INSTRUCTION_NODE);
    NodeImpl* root = document->documentElement();
    auto* parsedStyle = static_cast<ElementImpl*>(root->firstChild());
    QVERIFY(parsedStyle->styleSheetSource());

    int code = 0;
    // Made by qualified name with the prefix h, like the parsed one; the namespace is what makes
    // it an XHTML style element.
    ElementImpl* made = document->createElementNS(DOMString(XHTML_NAMESPACE), DOMString("h:style"), &code);
    QVERIFY(made && !code);
    const NodeRef holder(made);
    made->appendChild(new TextImpl(document, DOMString(".d{}")), code);
    root->insertBefore(made, parsedStyle, code);
    // An instruction added after the root element comes last.
    ProcessingInstructionImpl* late = document->createProcessingInstruction(
        DOMString("xml-stylesheet"), DOMString("href=\"#inline\" type=\"text/css\""));
    document->appendChild(late, code);
    QCOMPARE(code, 0);
    // This instruction was made by a DOM call and not by the parser, so the test asks it to look
    // for its sheet itself, once it is in the document whose element it names.
    late->checkStyleSheet();

    document->rebuildStyleSheetList(true);
    QVERIFY(instruction->sheet());
    // The two rules .b and .c from the text of the data element show that the sheet really came
    // from there.
    QCOMPARE(static_cast<CSSStyleSheetImpl*>(instruction->sheet())->length(), 2u);
    // Tree order again: the leading instruction, the created style element that was put before the
    // parsed one, the parsed one, and the instruction behind the root.
    const QList<StyleSheetImpl*> expected {instruction->sheet(), made->styleSheetSource()->sheet(),
        parsedStyle->styleSheetSource()->sheet(), late->sheet()};
    QVERIFY(!expected.contains(nullptr));
    QCOMPARE(document->styleSheets()->sheets(), expected);

    // Taken out, the first instruction brings nothing; the later one still takes its sheet from the element.
    document->removeChild(instruction, code);
    document->rebuildStyleSheetList(true);
    // mid(1) drops the entry of the removed instruction; the remaining pointers are only compared
    // with the new list.
    QCOMPARE(document->styleSheets()->sheets(), expected.mid(1));
    document->deref();
}

void TestDocumentStyle::bodySeenEndsAnUnknownSet_data()
{
    QTest::addColumn<bool>("withBody");
    QTest::addColumn<QString>("selectedAfter");
    // Only set A is known so far, but a later sheet in the head could still bring Z, so the
    // selection is kept.
    QTest::newRow("no body yet: the set may still come") << false << "Z";
    QTest::newRow("body seen: all sets are known") << true << QString();
}

// While the page is parsed, a set chosen elsewhere is forgotten only once the body shows that the head, with its
// sets, is complete; a generic element named body counts as well.
void TestDocumentStyle::bodySeenEndsAnUnknownSet()
{
    QFETCH(bool, withBody);
    QFETCH(QString, selectedAfter);

    RecordingPart part;
    RecordingView view(&part);
    auto* document = new HTMLDocumentImpl(&view);
    document->ref();
    // The part and the view are told about the document by hand, since no RenderedDocument does it
    // here.
    part.shownDocument = document;
    view.document = document;
    document->attach();
    // Puts the document in the state of a page still being read, in which the absence of a body
    // means that more sets may follow.
    document->setParsing(true);
    int code = 0;
    auto* html = new XMLElementImpl(document, xhtmlNamespace, ID_HTML, emptyPrefix);
    auto* head = new XMLElementImpl(document, xhtmlNamespace, ID_HEAD, emptyPrefix);
    document->appendChild(html, code);
    html->appendChild(head, code);
    auto* link = new SheetElement(document, ID_LINK);
    link->makeSheet(QStringLiteral("a"));
    head->appendChild(link, code);
    link->setAttribute(DOMString("title"), DOMString("A"), code);
    // The only difference between the two rows. The element carries the body's id but is a plain
    // XMLElementImpl.
    if (withBody)
        html->appendChild(new XMLElementImpl(document, xhtmlNamespace, ID_BODY, emptyPrefix), code);
    // Z matches no sheet, as the only title in the head is A.
    part.setSelectedStyleSheetSet(QStringLiteral("Z"));
    document->rebuildStyleSheetList(false);
    QCOMPARE(part.selectedStyleSheetSet(), selectedAfter);
    document->setParsing(false);
    document->detach();
    document->deref();
}

// Sheet owners that leave the tree and are destroyed, or that are still in it when the document goes, are never
// reached again (the sanitizer build reports any read of one).
void TestDocumentStyle::ownersThatGoLeaveNoTrace()
{
    // Lives outside the inner block so that one sheet owner can outlast the page and its document.
    NodeRef kept;
    {
        RenderedDocument page;
        QHash<QString, NodeRef> nodes;
        runTreeScript(page,
            {"link head a", "div body box", "style box b", "link box c", "style body d", "link body e",
                "before a link f"},
            nodes);
        page.document->rebuildStyleSheetList(false);
        QCOMPARE(page.appliedSheets(), QStringList({"f", "a", "b", "c", "d", "e"}));

        // Removed and released: the nodes are destroyed at once.
        int code = 0;
        // Raw pointers are taken before the hash entries go. The tree still holds both nodes, so
        // they stay valid up to the removeChild() calls.
        NodeImpl* box = nodes.value("box").get();
        NodeImpl* a = nodes.value("a").get();
        // With the hash references gone, the tree is the only holder. Had one of them been kept,
        // that node would survive its removal and the test would miss the case it is meant for.
        nodes.remove("box");
        nodes.remove("b");
        nodes.remove("c");
        nodes.remove("a");
        page.body->removeChild(box, code);
        page.head->removeChild(a, code);
        page.document->rebuildStyleSheetList(false);
        // Removing a and the box takes out a, b and c, leaving f from the head and d and e from
        // the body.
        QCOMPARE(page.appliedSheets(), QStringList({"f", "d", "e"}));

        // All children of an element dropped at once, one of them destroyed with it.
        nodes.remove("d");
        // d has lost its hash entry and dies with the removal, while e is still held and must find
        // itself outside the document.
        static_cast<NodeBaseImpl*>(page.body)->removeChildren();
        page.document->rebuildStyleSheetList(false);
        QCOMPARE(page.appliedSheets(), QStringList({"f"}));
        QVERIFY(!nodes.value("e")->inDocument());

        // One owner outlives the document, which goes with the others still in its tree.
        kept = nodes.value("f");
        // From here on f is held by the tree and by kept, nothing else in the test.
        nodes.clear();
        // These sheets are still in the tree when the page is destroyed at the end of the block.
        // Clearing the hash right after leaves them to the document alone.
        runTreeScript(page, {"style head g", "link body h", "div body box", "link box i"}, nodes);
        nodes.clear();
        page.document->rebuildStyleSheetList(false);
        QCOMPARE(page.appliedSheets(), QStringList({"f", "g", "h", "i"}));
    }
    QVERIFY(!kept->parentNode());
    QVERIFY(!kept->inDocument());
    // Releases the last owner after its document is gone, so its destruction must not reach back
    // to that document.
    kept = NodeRef();
}

void TestDocumentStyle::detachedDocumentKeepsItsList()
{
    RenderedDocument page;
    buildSheets(page, {"", "A"});
    page.document->rebuildStyleSheetList(false);
    QCOMPARE(page.appliedSheets(), QStringList({"u1", "A"}));
    page.document->detach();
    // The new sheet is labelled u1 again, so the unchanged list of two entries below is what shows
    // that it has not been taken in.
    buildSheets(page, {""});
    page.document->rebuildStyleSheetList(false);
    // The unforced rebuild refuses to work without a render tree, but it leaves the list marked
    // dirty so the new sheet isn't forgotten.
    QVERIFY(page.document->styleSheetListDirty());
    QCOMPARE(page.appliedSheets(), QStringList({"u1", "A"}));
    // Reading the list as the object model does brings it up to date, forced.
    QCOMPARE(page.document->styleSheets()->length(), 3u);
    QVERIFY(!page.document->styleSheetListDirty());
}

void TestDocumentStyle::addedSheets()
{
    RenderedDocument page;
    auto* sheet = new CSSStyleSheetImpl(page.document.get(), DOMString("added"));
    // The test's own reference. The count of 1 checked twice below shows that the document gives
    // back whatever references it takes.
    sheet->ref();
    // Starts at a value that neither outcome uses, so the checks show that the call itself wrote
    // the code.
    int code = -1;
    // Removing a sheet that was never added reports 8 and must leave its reference count alone.
    page.document->removeStyleSheet(sheet, code);
    QCOMPARE(code, 8);
    QCOMPARE(sheet->refCount(), 1);

    page.document->addStyleSheet(sheet, code);
    QCOMPARE(code, 0);
    // Adding the same sheet twice keeps a single entry, so one removal is enough later. No rebuild
    // is called here: adding brings the applied list up to date by itself.
    page.document->addStyleSheet(sheet, code);
    QCOMPARE(page.document->addedStyleSheets()->sheets().size(), 1);
    QCOMPARE(page.appliedSheets(), QStringList({"added"}));

    sheet->setDisabled(true);
    // Unlike adding and removing, changing the disabled flag is followed by an explicit rebuild
    // here before the list is read.
    page.document->rebuildStyleSheetList(false);
    QVERIFY(page.appliedSheets().isEmpty());
    // Enabled again, so that a rebuild which still found the sheet would apply it.
    sheet->setDisabled(false);

    page.document->removeStyleSheet(sheet, code);
    QCOMPARE(code, 0);
    // With its last sheet gone the list of added sheets is dropped altogether, not kept as an
    // empty one.
    QVERIFY(!page.document->addedStyleSheets());
    QVERIFY(page.appliedSheets().isEmpty());
    QCOMPARE(sheet->refCount(), 1);
    page.document->removeStyleSheet(sheet, code);
    QCOMPARE(code, 8);
    sheet->deref();
}

void TestDocumentStyle::pendingSheetsDeferTheUpdate()
{
    RenderedDocument page;
    // The document opened for input owns its tokenizer; this one counts the notices.
    static CountingTokenizer* tokenizer = nullptr;
    // The lambda has to be usable as a plain maker function and so can't capture anything; the
    // static pointer is how it hands the tokenizer out. The previous maker is kept to be restored
    // right after open().
    const DocumentImpl::TokenizerMaker previous = DocumentImpl::setTokenizerMaker(
        [](DocumentImpl*, OrvelView*) -> orvel::Tokenizer* { return tokenizer = new CountingTokenizer; });
    page.document->open(false);
    DocumentImpl::setTokenizerMaker(previous);
    QVERIFY(tokenizer && page.document->tokenizer() == tokenizer);
    // Opening starts the document afresh, so the page gets new elements; buildSheets() appends to
    // page.head and page.body and needs them current.
    page.html = page.element(QStringLiteral("html"), page.document.get());
    page.head = page.element(QStringLiteral("head"), page.html);
    page.body = page.element(QStringLiteral("body"), page.html);
    orvel::RenderCanvas* root = page.root();
    QVERIFY(root);
    orvel::CSSStyleSelector* firstSelector = page.document->styleSelector();
    // Sets a known starting point: no layout pending and the width bounds valid. Only then do the
    // flags checked below tell whether the update has run.
    root->markNeedsLayout(false);
    root->computeMinMaxWidths();

    // Two sheets are outstanding, so the count goes 2, 1, 0 and there is an arrival that must not
    // trigger the update yet.
    page.document->addPendingSheet();
    page.document->addPendingSheet();
    QCOMPARE(page.document->pendingSheetCount(), 2);
    buildSheets(page, {"A"});
    page.document->setUserStyleSheet(QStringLiteral("p { color: red }"));
    QVERIFY(page.document->styleSheetListDirty());
    // Both a new sheet and a new user sheet ask for an update, but the selector is still the same
    // object and the list is only marked dirty.
    QCOMPARE(page.document->styleSelector(), firstSelector);
    QVERIFY(!root->flag(orvel::RenderObject::SelfLayoutPending));

    // From 2 to 1: still waiting, so neither the layout flag nor the tokenizer may move.
    page.document->styleSheetLoaded();
    QCOMPARE(page.document->pendingSheetCount(), 1);
    QVERIFY(page.document->styleSheetListDirty());
    QVERIFY(!root->flag(orvel::RenderObject::SelfLayoutPending));
    QCOMPARE(tokenizer->resumed, 0);

    // The last arrival performs the deferred update and then lets the tokenizer go on.
    page.document->styleSheetLoaded();
    QCOMPARE(page.document->pendingSheetCount(), 0);
    QVERIFY(!page.document->styleSheetListDirty());
    QCOMPARE(page.appliedSheets(), QStringList({"A"}));
    QVERIFY(root->flag(orvel::RenderObject::SelfLayoutPending));
    QVERIFY(!root->flag(orvel::RenderObject::WidthBoundsValid));
    QCOMPARE(tokenizer->resumed, 1);
}

void TestDocumentStyle::unbalancedSheetNoticeKeepsCountAtZero()
{
    RenderedDocument page;
    // A notice without a matching addPendingSheet(). If the count fell to -1, the next sheet to
    // start loading would bring it to 0 and the document would take itself to be complete.
    page.document->styleSheetLoaded();
    QCOMPARE(page.document->pendingSheetCount(), 0);
    buildSheets(page, {"A"});
    // With nothing outstanding the update runs at once, which is what the applied list shows.
    page.document->updateStyleSelector();
    QCOMPARE(page.appliedSheets(), QStringList({"A"}));
}

void TestDocumentStyle::updateLayoutWithSheetStillLoading()
{
    RenderedDocument page;
    // Stays outstanding during the whole layout; the matching styleSheetLoaded() at the end evens
    // the count out.
    page.document->addPendingSheet();
    page.root()->markNeedsLayout(true);
    page.body->setChanged(true);
    // Reset so that only the layout made by updateLayout() is counted.
    page.view.layouts = 0;
    page.document->updateLayout();
    QCOMPARE(page.view.layouts, 1);
    // The view notes at each layout whether pending sheets were being ignored. They are during
    // this one, and the state is back to false afterwards, so the exception lasts for the forced
    // layout only.
    QCOMPARE(page.view.ignoringAtLayout, QList<bool>({true}));
    QVERIFY(!page.document->ignorePendingSheets());
    // The forced layout does not count as the deferred update: the list stays dirty and the
    // document is not ready for a normal layout until the sheet arrives.
    QVERIFY(page.document->styleSheetListDirty());
    QVERIFY(!page.document->isReadyForLayout());
    page.document->styleSheetLoaded();
}

void TestDocumentStyle::changedDocumentsList()
{
    RenderedDocument page;
    // Flushes what building the page has marked, so the counts below start from nothing.
    DocumentImpl::updateDocumentsRendering();
    // Marked twice on purpose: the document may stand in the list once only, or a single removal
    // would leave an entry behind.
    page.document->setDocumentChanged(true);
    page.document->setDocumentChanged(true);
    QCOMPARE(DocumentImpl::changedDocuments().count(page.document.get()), 1);
    // Nothing marked: the update does nothing, not even leave the list.
    page.document->updateRendering();
    QVERIFY(page.document->inChangedList());
    page.document->setDocumentChanged(false);
    QCOMPARE(DocumentImpl::changedDocuments().count(page.document.get()), 0);
    QVERIFY(!page.document->inChangedList());

    // A document taken out of the list can be scheduled again.
    page.body->setChanged(true);
    // Marking a node below the document is enough to put the document in the list.
    QVERIFY(page.document->inChangedList());
    DocumentImpl::updateDocumentsRendering();
    QVERIFY(!page.document->inChangedList());
    QVERIFY(!page.body->changed() && !page.document->hasChangedChild());
    page.body->setChanged(true);
    QVERIFY(page.document->inChangedList());
    DocumentImpl::updateDocumentsRendering();
    QVERIFY(DocumentImpl::changedDocuments().isEmpty());
}

void TestDocumentStyle::changesDuringRecalculationAreKept()
{
    RenderedDocument page;
    QStringList log;
    // The order of insertion matters: first precedes second, so a walk through the tree has passed
    // it when second is recalculated.
    auto* first = new RecalcElement(page.document.get(), &log);
    auto* second = new RecalcElement(page.document.get(), &log);
    int code = 0;
    page.body->appendChild(first, code);
    page.body->appendChild(second, code);
    // Handles the marks left by inserting the two elements; the log is then emptied so that it
    // holds only what follows.
    DocumentImpl::updateDocumentsRendering();
    log.clear();

    // The first element's recalculation marks the second after the walk passed it by.
    second->markDuringRecalc = first;
    // Only second is marked. Its recalculation marks first, which the walk has already gone by
    // unchanged, so one walk can't deal with both.
    second->setChanged(true);
    DocumentImpl::updateDocumentsRendering();
    // One entry from second and one from first, both within a single call. The new mark must
    // neither be lost nor stay in the list for a later call.
    QCOMPARE(log, QStringList({"recalc:0", "recalc:0"}));
    QVERIFY(!first->changed());
    QVERIFY(DocumentImpl::changedDocuments().isEmpty());
    QVERIFY(!page.document->inChangedList());
}

void TestDocumentStyle::documentMarkedChangedIsUpdated()
{
    RenderedDocument page;
    DocumentImpl::updateDocumentsRendering();
    // Layouts made while the page was built don't count.
    page.view.layouts = 0;
    // Marks the document node itself and not an element in it; it has to schedule the document
    // just the same.
    page.document->setChanged(true);
    QVERIFY(page.document->inChangedList());
    DocumentImpl::updateDocumentsRendering();
    QVERIFY(!page.document->changed());
    QCOMPARE(page.view.layouts, 1);
    // Once handled, the document can be scheduled a second time. The last call empties the shared
    // list again before the page goes.
    page.document->setChanged(true);
    QVERIFY(page.document->inChangedList());
    DocumentImpl::updateDocumentsRendering();
}

void TestDocumentStyle::recalcWithoutRenderTree()
{
    DocumentHolder document;
    int code = 0;
    document->appendChild(new XMLElementImpl(document.get(), xhtmlNamespace, ID_HTML, emptyPrefix), code);
    // Flags and list membership are set directly, which gives a document that waits for an update
    // without having been attached.
    document->setFlag(NodeImpl::HasChangedChildFlag, true);
    document->setFlag(NodeImpl::ChangedFlag, true);
    document->setDocumentChanged(true);
    // Called with the value that rootStyle() uses for a forced recalculation. Though there is no
    // renderer to style, the marks must be cleared and the document must leave the shared list.
    document->recalcStyle(4);
    QVERIFY(!document->changed() && !document->hasChangedChild());
    QVERIFY(!document->inChangedList());
    QVERIFY(!document->renderer());
}

void TestDocumentStyle::attachAndDetach()
{
    {
        DocumentHolder document;
        QImage device(10, 10, QImage::Format_RGB32);
        // There is no view to take the resolution from, so the device has to be set before
        // attach(), where the selector is made with its font sizes.
        document->setPaintDevice(&device);
        document->attach();
        QVERIFY(document->renderArena());
        QVERIFY(document->styleSelector());
        QVERIFY(document->renderer() && document->renderer()->isCanvasObject());
        QCOMPARE(document->paintDevice(), &device);
        // Filled in by fontSizeTable() but not looked at; the comparison is about the table,
        // worked out from the default settings, the image's vertical resolution and a zoom of 100.
        int minimum = 0;
        QCOMPARE(document->styleSelector()->fontSizes(),
            orvel::CSSStyleSelector::fontSizeTable(OrvelGlobal::defaultHTMLSettings()->mediumFontSize(),
                OrvelGlobal::defaultHTMLSettings()->minFontSize(), device.logicalDpiY(), 100, &minimum));
        document->detach();
        QVERIFY(!document->renderer() && !document->renderArena());
    }
    {
        // Children that exist at attach time get their renderers under the root.
        RenderedDocument page;
        // The default sheet hides the head: it is attached without a renderer.
        QVERIFY(page.head->attached() && !page.head->renderer());
        orvel::RenderCanvas* root = page.root();
        QVERIFY(root);
        // The html element's renderer is the first and only child of the canvas, and the body's
        // hangs below it.
        QCOMPARE(root->firstChild(), page.html->renderer());
        QVERIFY(!root->firstChild()->nextSibling());
        QVERIFY(page.html->renderer()->isRoot());
        QCOMPARE(page.body->renderer()->parent(), page.html->renderer());
        QVERIFY(page.body->renderer() && page.body->attached() && page.document->attached());
        // Detaching cuts the tie to the view and takes the renderers of the elements down, while
        // the elements themselves stay.
        page.document->detach();
        QVERIFY(!page.document->view());
        QVERIFY(!page.body->renderer());
    }
}

void TestDocumentStyle::rootStyle()
{
    RenderedDocument page;
    orvel::RenderStyle* style = page.document->renderer()->style();
    QVERIFY(style);
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(style->display(), int(orvel::RenderStyle::Block));
    QVERIFY(!style->visuallyOrdered());
    QVERIFY(!style->quirksDocument());
    QCOMPARE(style->fontData().family, OrvelGlobal::defaultHTMLSettings()->stdFontName());
    // The root's font size is the fourth entry of the selector's table, so it follows the settings
    // instead of a fixed number.
    QCOMPARE(int(style->fontData().pixelSize), page.document->styleSelector()->fontSizes().value(3));
    QCOMPARE(style->fontData().weight(), 50);
    page.document->markVisuallyOrdered();
    // The style is read from the renderer again, as the pointer taken above need not be its
    // current style any more.
    QVERIFY(page.document->renderer()->style()->visuallyOrdered());
    // A forced recalculation keeps the flag.
    page.document->recalcStyle(4);
    QVERIFY(page.document->renderer()->style()->visuallyOrdered());
}

QTEST_MAIN(TestDocumentStyle)
#include "tst_document_style.moc"
