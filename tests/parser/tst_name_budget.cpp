#include "token_recorder.h"
#include "tree_serialiser.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/name_budget.h"
#include "core/name_id_table.h"
#include "parser/html_tokenizer.h"

#include <QtTest>

using namespace DOM;

namespace {

// A page of count elements, each with a tag and an attribute name no other page uses.
QString namesPage(const QString& stem, int count)
{
    QString markup = QStringLiteral("<body>");
    for (int i = 0; i < count; ++i)
        markup += QStringLiteral("<%1-t%2 %1-a%2=v></%1-t%2>").arg(stem).arg(i);
    return markup;
}

struct ParsedPage {
    explicit ParsedPage(const QString& markup)
        : document(newHTMLTestDocument())
    {
        document->ref();
        parseMarkup(document, markup);
    }
    ~ParsedPage() { document->deref(); }
    ParsedPage(const ParsedPage&) = delete;
    ParsedPage& operator=(const ParsedPage&) = delete;

    // The body's contents as the tree serialiser writes them.
    QString body() const
    {
        const NodeImpl* html = document->firstChild();
        while (html && !html->isElementNode())
            html = html->nextSibling();
        const NodeImpl* body = html ? html->lastChild() : nullptr;
        return body ? serialiseTree(body) : QString();
    }

    DocumentImpl* document;
};

// The token stream of the markup with new names charged to a budget of the given size.
QString tokenizeWithBudget(const QString& markup, int limit)
{
    NameBudget budget(limit);
    TestEnvironment environment;
    auto* recorder = new TokenRecorder;
    recorder->budget = &budget;
    orvel::HTMLTokenizer tokenizer(recorder, &environment);
    environment.tokenizer = &tokenizer;
    tokenizer.begin();
    tokenizer.write(orvel::TokenizerInputString(markup), true);
    tokenizer.finish();
    return recorder->stream();
}

int countElements(const NodeImpl* root)
{
    int count = 0;
    for (const NodeImpl* n = root; n; n = n->traverseNextNode(root))
        count += n->isElementNode();
    return count;
}

} // namespace

// Each document may bring only so many new names into the tables all documents share: one page
// full of distinct names cannot take the names of another.
class NameBudgetTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void budgetCountsDistinctNewNames();
    void refusedNamesLeaveTheRestOfThePage();
    void floodingPageLeavesOtherDocumentsTheirNames();
    void namesHeldElsewhereCostNothing();
    void namesComeBackWhenTheFloodingPageGoes();
};

void NameBudgetTest::budgetCountsDistinctNewNames()
{
    NameIdTable* names = nameTable(NameTableKind::LocalName);
    NameBudget budget(3);
    NameBudget::Scope scope(&budget);
    // The same name three times, released in between so the table recycles its id: one charge.
    for (int i = 0; i < 3; ++i)
        names->derefId(names->addName(DOMString("budget-once"), NameIdTable::LowerCase));
    QCOMPARE(budget.used(), 1);
    // Case folding happens before the charge: one more name, not two.
    names->derefId(names->addName(DOMString("Budget-Two"), NameIdTable::LowerCase));
    names->derefId(names->addName(DOMString("budget-two"), NameIdTable::LowerCase));
    QCOMPARE(budget.used(), 2);
    // A fixed name costs nothing.
    names->derefId(names->addName(DOMString("div"), NameIdTable::LowerCase));
    QCOMPARE(budget.used(), 2);

    const quint16 third = names->addName(DOMString("budget-three"), NameIdTable::LowerCase);
    QVERIFY(third != NameIdTable::noId);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than 3 new .* names"));
    QCOMPARE(names->addName(DOMString("budget-four"), NameIdTable::LowerCase), NameIdTable::noId);
    // One warning per budget, however many names it refuses after.
    QCOMPARE(names->addName(DOMString("budget-five"), NameIdTable::LowerCase), NameIdTable::noId);
    QVERIFY(budget.exhausted());
    // Names the budget already paid for stay available.
    const quint16 again = names->addName(DOMString("budget-once"), NameIdTable::LowerCase);
    QVERIFY(again != NameIdTable::noId);
    names->derefId(again);
    names->derefId(third);

    // Without a budget in force nothing is charged or refused.
    NameBudget::Scope none(nullptr);
    const quint16 free = names->addName(DOMString("budget-four"), NameIdTable::LowerCase);
    QVERIFY(free != NameIdTable::noId);
    names->derefId(free);
}

void NameBudgetTest::refusedNamesLeaveTheRestOfThePage()
{
    // The first element and its attribute fit; the second's names do not (a tag's attributes are
    // named before the tag). Its tags are left out, its text and everything after stay.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than 2 new .* names"));
    QCOMPARE(tokenizeWithBudget(
                 QStringLiteral("<body><rn-one rn-a=1>x</rn-one><rn-two rn-b=2>y</rn-two><p title=t>kept</p>"), 2),
        QStringLiteral("<body>\n<rn-one rn-a=\"1\">\n\"x\"\n</rn-one>\n<#unnamed>\n\"y\"\n<#unnamed>\n"
                       "<p title=\"t\">\n\"kept\"\n</p>"));
}

void NameBudgetTest::floodingPageLeavesOtherDocumentsTheirNames()
{
    const int flood = NameBudget::defaultLimit; // tag and attribute names: twice the budget
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than \\d+ new .* names"));
    ParsedPage flooding(namesPage(QStringLiteral("flood"), flood) + QStringLiteral("<p>kept text</p>"));
    QVERIFY(flooding.document->nameBudget().exhausted());
    QCOMPARE(flooding.document->nameBudget().used(), NameBudget::defaultLimit);
    // What follows the refused names is still there: known elements and text are never lost.
    QVERIFY(flooding.body().endsWith(QStringLiteral("p(\"kept text\"))")));
    QVERIFY(countElements(flooding.document) > NameBudget::defaultLimit / 2);

    // Another document, parsed while the flooding one lives, keeps its own new names.
    ParsedPage other(QStringLiteral("<body><my-widget my-setting=on>x</my-widget>"));
    QVERIFY(!other.document->nameBudget().exhausted());
    QCOMPARE(other.body(), QStringLiteral("body(my-widget[my-setting=on](\"x\"))"));
}

void NameBudgetTest::namesHeldElsewhereCostNothing()
{
    ParsedPage first(QStringLiteral("<body><shared-tag shared-attr=1></shared-tag>"));
    QCOMPARE(first.document->nameBudget().used(), 2);
    ParsedPage second(QStringLiteral("<body><shared-tag shared-attr=2></shared-tag>"));
    QCOMPARE(second.document->nameBudget().used(), 0);
    QCOMPARE(second.body(), QStringLiteral("body(shared-tag[shared-attr=2])"));
}

void NameBudgetTest::namesComeBackWhenTheFloodingPageGoes()
{
    NameIdTable* names = nameTable(NameTableKind::LocalName);
    const unsigned before = names->entryCount();
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than \\d+ new .* names"));
        ParsedPage flooding(namesPage(QStringLiteral("gone"), NameBudget::defaultLimit));
    }
    // The ids the page took are free again: the next names reuse them instead of growing the table.
    const unsigned grown = names->entryCount();
    QVERIFY(grown <= before + unsigned(NameBudget::defaultLimit));
    ParsedPage next(namesPage(QStringLiteral("next"), NameBudget::defaultLimit / 4));
    QCOMPARE(names->entryCount(), grown);
}

QTEST_MAIN(NameBudgetTest)
#include "tst_name_budget.moc"
