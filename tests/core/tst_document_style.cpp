#include "document_test_support.h"

#include "core/local_name_ids.h"
#include "css/css_style_sheet_impl.h"
#include "html/html_document_impl.h"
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
    int untitled = 0;
    for (const QString& item : notation) {
        QString kind = item.section(QLatin1Char(':'), 0, 0);
        QString title = item.section(QLatin1Char(':'), 1);
        if (!item.contains(QLatin1Char(':'))) {
            title = item;
            kind = QString();
        }
        const QString label = title.isEmpty() ? QStringLiteral("u%1").arg(++untitled) : title;
        NodeImpl* parent = kind.startsWith(QLatin1String("body")) ? page.body : page.head;
        if (kind.endsWith(QLatin1String("style"))) {
            auto* style = new SheetElement(page.document.get(), ID_STYLE);
            style->makeSheet(label);
            int code = 0;
            parent->appendChild(style, code);
            if (!title.isEmpty())
                style->setAttribute(DOMString("title"), DOMString(title), code);
            continue;
        }
        SheetElement* link = page.link(title.isEmpty() ? QString() : title, parent, label);
        link->alternate = kind == QLatin1String("alt");
        link->disabled = kind == QLatin1String("dis");
    }
}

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
    void recalcStyle(int change) override
    {
        *m_log << QStringLiteral("recalc:%1").arg(change);
        XMLElementImpl::recalcStyle(change);
        if (markDuringRecalc) {
            NodeImpl* node = markDuringRecalc;
            markDuringRecalc = nullptr;
            node->setChanged(true);
        }
    }
    NodeImpl* markDuringRecalc = nullptr;

private:
    QStringList* m_log;
};

} // namespace

class TestDocumentStyle : public QObject {
    Q_OBJECT
private slots:
    void sheetSets_data();
    void sheetSets();
    void htmlSheetsInTheBodyApply();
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
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("defaultStyle");
    QTest::addColumn<QStringList>("applied");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QString>("selectedAfter");

    const QString basic = QStringLiteral("Basic Page Style");
    QTest::newRow("first titled set is preferred") << QStringList {"A", "B"} << QString() << QString()
                                                   << QStringList {"A"} << QStringList {basic, "A", "B"} << QString();
    QTest::newRow("selected set wins") << QStringList {"A", "B"} << "B" << QString() << QStringList {"B"}
                                       << QStringList {basic, "A", "B"} << "B";
    QTest::newRow("alternate left out") << QStringList {"A", "alt:C"} << QString() << QString() << QStringList {"A"}
                                        << QStringList {basic, "A", "C"} << QString();
    QTest::newRow("alternate applied when selected")
        << QStringList {"A", "alt:C"} << "C" << QString() << QStringList {"C"} << QStringList {basic, "A", "C"} << "C";
    QTest::newRow("untitled always applied in order")
        << QStringList {"", "A", "", "B"} << QString() << QString() << QStringList {"u1", "A", "u2"}
        << QStringList {basic, "A", "B"} << QString();
    QTest::newRow("unknown selection cleared, first titled used")
        << QStringList {"A", "B"} << "Z" << QString() << QStringList {"A"} << QStringList {basic, "A", "B"}
        << QString();
    QTest::newRow("unknown selection cleared, default style used")
        << QStringList {"A", "B"} << "Z"
        << "B" << QStringList {"B"} << QStringList {basic, "A", "B"} << QString();
    QTest::newRow("default style without selection") << QStringList {"A", "B"} << QString() << "B" << QStringList {"B"}
                                                     << QStringList {basic, "A", "B"} << QString();
    QTest::newRow("ampersand doubled in the menu, plain in the selection")
        << QStringList {"A&B", "C"} << "A&&B" << QString() << QStringList {"A&B"} << QStringList {basic, "A&&B", "C"}
        << "A&&B";
    QTest::newRow("disabled link dropped") << QStringList {"dis:D", ""} << QString() << QString() << QStringList {"u1"}
                                           << QStringList {basic, "D"} << QString();
    QTest::newRow("disabled link applied when its set is selected")
        << QStringList {"dis:D", ""} << "D" << QString() << QStringList {"D", "u1"} << QStringList {basic, "D"} << "D";
    QTest::newRow("style element titles a set") << QStringList {"style:S", "A"} << QString() << QString()
                                                << QStringList {"S"} << QStringList {basic, "S", "A"} << QString();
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
    page.part.setSelectedStyleSheetSet(selected);
    buildSheets(page, sheets);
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
    RecordingPart part;
    RecordingView view(&part);
    auto* document = new HTMLDocumentImpl(&view);
    document->ref();
    document->attach();
    int code = 0;
    auto* html = new XMLElementImpl(document, xhtmlNamespace, ID_HTML, emptyPrefix);
    auto* head = new XMLElementImpl(document, xhtmlNamespace, ID_HEAD, emptyPrefix);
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
    document->detach();
    document->deref();
}

void TestDocumentStyle::detachedDocumentKeepsItsList()
{
    RenderedDocument page;
    buildSheets(page, {"", "A"});
    page.document->rebuildStyleSheetList(false);
    QCOMPARE(page.appliedSheets(), QStringList({"u1", "A"}));
    page.document->detach();
    buildSheets(page, {""});
    page.document->rebuildStyleSheetList(false);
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
    sheet->ref();
    int code = -1;
    page.document->removeStyleSheet(sheet, code);
    QCOMPARE(code, 8);
    QCOMPARE(sheet->refCount(), 1);

    page.document->addStyleSheet(sheet, code);
    QCOMPARE(code, 0);
    page.document->addStyleSheet(sheet, code);
    QCOMPARE(page.document->addedStyleSheets()->sheets().size(), 1);
    QCOMPARE(page.appliedSheets(), QStringList({"added"}));

    sheet->setDisabled(true);
    page.document->rebuildStyleSheetList(false);
    QVERIFY(page.appliedSheets().isEmpty());
    sheet->setDisabled(false);

    page.document->removeStyleSheet(sheet, code);
    QCOMPARE(code, 0);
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
    const DocumentImpl::TokenizerMaker previous = DocumentImpl::setTokenizerMaker(
        [](DocumentImpl*, OrvelView*) -> orvel::Tokenizer* { return tokenizer = new CountingTokenizer; });
    page.document->open(false);
    DocumentImpl::setTokenizerMaker(previous);
    QVERIFY(tokenizer && page.document->tokenizer() == tokenizer);
    page.html = page.element(QStringLiteral("html"), page.document.get());
    page.head = page.element(QStringLiteral("head"), page.html);
    page.body = page.element(QStringLiteral("body"), page.html);
    orvel::RenderCanvas* root = page.root();
    QVERIFY(root);
    orvel::CSSStyleSelector* firstSelector = page.document->styleSelector();
    root->markNeedsLayout(false);
    root->computeMinMaxWidths();

    page.document->addPendingSheet();
    page.document->addPendingSheet();
    QCOMPARE(page.document->pendingSheetCount(), 2);
    buildSheets(page, {"A"});
    page.document->setUserStyleSheet(QStringLiteral("p { color: red }"));
    QVERIFY(page.document->styleSheetListDirty());
    QCOMPARE(page.document->styleSelector(), firstSelector);
    QVERIFY(!root->flag(orvel::RenderObject::SelfLayoutPending));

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
    page.document->styleSheetLoaded();
    QCOMPARE(page.document->pendingSheetCount(), 0);
    buildSheets(page, {"A"});
    page.document->updateStyleSelector();
    QCOMPARE(page.appliedSheets(), QStringList({"A"}));
}

void TestDocumentStyle::updateLayoutWithSheetStillLoading()
{
    RenderedDocument page;
    page.document->addPendingSheet();
    page.root()->markNeedsLayout(true);
    page.body->setChanged(true);
    page.view.layouts = 0;
    page.document->updateLayout();
    QCOMPARE(page.view.layouts, 1);
    QCOMPARE(page.view.ignoringAtLayout, QList<bool>({true}));
    QVERIFY(!page.document->ignorePendingSheets());
    QVERIFY(page.document->styleSheetListDirty());
    QVERIFY(!page.document->isReadyForLayout());
    page.document->styleSheetLoaded();
}

void TestDocumentStyle::changedDocumentsList()
{
    RenderedDocument page;
    DocumentImpl::updateDocumentsRendering();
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
    auto* first = new RecalcElement(page.document.get(), &log);
    auto* second = new RecalcElement(page.document.get(), &log);
    int code = 0;
    page.body->appendChild(first, code);
    page.body->appendChild(second, code);
    DocumentImpl::updateDocumentsRendering();
    log.clear();

    // The first element's recalculation marks the second after the walk passed it by.
    second->markDuringRecalc = first;
    second->setChanged(true);
    DocumentImpl::updateDocumentsRendering();
    QCOMPARE(log, QStringList({"recalc:0", "recalc:0"}));
    QVERIFY(!first->changed());
    QVERIFY(DocumentImpl::changedDocuments().isEmpty());
    QVERIFY(!page.document->inChangedList());
}

void TestDocumentStyle::documentMarkedChangedIsUpdated()
{
    RenderedDocument page;
    DocumentImpl::updateDocumentsRendering();
    page.view.layouts = 0;
    page.document->setChanged(true);
    QVERIFY(page.document->inChangedList());
    DocumentImpl::updateDocumentsRendering();
    QVERIFY(!page.document->changed());
    QCOMPARE(page.view.layouts, 1);
    page.document->setChanged(true);
    QVERIFY(page.document->inChangedList());
    DocumentImpl::updateDocumentsRendering();
}

void TestDocumentStyle::recalcWithoutRenderTree()
{
    DocumentHolder document;
    int code = 0;
    document->appendChild(new XMLElementImpl(document.get(), xhtmlNamespace, ID_HTML, emptyPrefix), code);
    document->setFlag(NodeImpl::HasChangedChildFlag, true);
    document->setFlag(NodeImpl::ChangedFlag, true);
    document->setDocumentChanged(true);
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
        document->setPaintDevice(&device);
        document->attach();
        QVERIFY(document->renderArena());
        QVERIFY(document->styleSelector());
        QVERIFY(document->renderer() && document->renderer()->isCanvasObject());
        QCOMPARE(document->paintDevice(), &device);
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
        QCOMPARE(root->firstChild(), page.html->renderer());
        QVERIFY(!root->firstChild()->nextSibling());
        QVERIFY(page.html->renderer()->isRoot());
        QCOMPARE(page.body->renderer()->parent(), page.html->renderer());
        QVERIFY(page.body->renderer() && page.body->attached() && page.document->attached());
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
    QCOMPARE(style->display(), int(orvel::RenderStyle::Block));
    QVERIFY(!style->visuallyOrdered());
    QVERIFY(!style->quirksDocument());
    QCOMPARE(style->fontData().family, OrvelGlobal::defaultHTMLSettings()->stdFontName());
    QCOMPARE(int(style->fontData().pixelSize), page.document->styleSelector()->fontSizes().value(3));
    QCOMPARE(style->fontData().weight(), 50);
    page.document->markVisuallyOrdered();
    QVERIFY(page.document->renderer()->style()->visuallyOrdered());
    // A forced recalculation keeps the flag.
    page.document->recalcStyle(4);
    QVERIFY(page.document->renderer()->style()->visuallyOrdered());
}

QTEST_MAIN(TestDocumentStyle)
#include "tst_document_style.moc"
