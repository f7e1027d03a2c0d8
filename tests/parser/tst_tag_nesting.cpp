/*
 * Pins down the rules that steer how elements nest: priorities, end tag rules, the children a
 * parent accepts, the scoping tags, and the counters for tags forbidden inside a block. Ids from
 * FirstRunTimeTagId on belong to tags without a fixed constant, and the rows check that these get
 * usable answers too. Child rules are tested twice, as single pairs and as the size of whole rows.
 * The counter tests raise and lower one array, so the two calls must balance.
 */
#include "core/local_name_ids.h"
#include "parser/tag_nesting.h"

#include <QtTest>

#include <vector>

using namespace DOM;
using namespace orvel;

class TagNestingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void priority_data();
    void priority();
    void endTagRules_data();
    void endTagRules();
    void childRule_data();
    void childRule();
    void childRuleRowSizes_data();
    void childRuleRowSizes();
    void scopingTags();
    void forbiddenTags_data();
    void forbiddenTags();
    void lowerNeverWraps();
};

void TagNestingTest::priority_data()
{
    QTest::addColumn<uint>("id");
    QTest::addColumn<int>("priority");
    QTest::newRow("br") << uint(ID_BR) << 0;
    QTest::newRow("keygen") << uint(ID_KEYGEN) << 0;
    QTest::newRow("text") << uint(ID_TEXT) << 0;
    QTest::newRow("comment") << uint(ID_COMMENT) << 0;
    QTest::newRow("a") << uint(ID_A) << 1;
    QTest::newRow("colgroup") << uint(ID_COLGROUP) << 1;
    QTest::newRow("title") << uint(ID_TITLE) << 1;
    QTest::newRow("option") << uint(ID_OPTION) << 2;
    QTest::newRow("form") << uint(ID_FORM) << 3;
    QTest::newRow("noscript") << uint(ID_NOSCRIPT) << 3;
    QTest::newRow("p") << uint(ID_P) << 5;
    QTest::newRow("nobr") << uint(ID_NOBR) << 5;
    QTest::newRow("object") << uint(ID_OBJECT) << 5;
    QTest::newRow("select") << uint(ID_SELECT) << 6;
    QTest::newRow("td") << uint(ID_TD) << 6;
    QTest::newRow("tr") << uint(ID_TR) << 7;
    QTest::newRow("thead") << uint(ID_THEAD) << 8;
    QTest::newRow("table") << uint(ID_TABLE) << 9;
    QTest::newRow("noembed") << uint(ID_NOEMBED) << 10;
    QTest::newRow("head") << uint(ID_HEAD) << 10;
    QTest::newRow("html") << uint(ID_HTML) << 11;
    // Run-time ids have no constant, so they are written as numbers. Both must give 1, however
    // large the id is.
    QTest::newRow("run-time tag nests like span") << 111u << 1;
    QTest::newRow("large run-time id") << 0x3FFFu << 1;
}

void TagNestingTest::priority()
{
    QFETCH(uint, id);
    QFETCH(int, priority);
    QCOMPARE(int(tagPriorityOf(id)), priority);
    // Fixed ids are checked against the table as well, so function and table cannot drift apart.
    // The guard keeps run-time ids such as 0x3FFF from being used as an index.
    if (id < FirstRunTimeTagId)
        QCOMPARE(int(tagPriority[id]), priority);
}

void TagNestingTest::endTagRules_data()
{
    QTest::addColumn<uint>("id");
    QTest::addColumn<int>("rule");
    QTest::newRow("p") << uint(ID_P) << int(EndTagOptional);
    QTest::newRow("head") << uint(ID_HEAD) << int(EndTagOptional);
    QTest::newRow("colgroup") << uint(ID_COLGROUP) << int(EndTagOptional);
    QTest::newRow("td") << uint(ID_TD) << int(EndTagOptional);
    QTest::newRow("br") << uint(ID_BR) << int(EndTagForbidden);
    QTest::newRow("wbr") << uint(ID_WBR) << int(EndTagForbidden);
    QTest::newRow("source") << uint(ID_SOURCE) << int(EndTagForbidden);
    QTest::newRow("embed") << uint(ID_EMBED) << int(EndTagRequired);
    // An element can have priority 0 and still need an end tag: keygen does, while br, also 0 in
    // the priority rows, forbids one. Neither property can be derived from the other.
    QTest::newRow("keygen") << uint(ID_KEYGEN) << int(EndTagRequired);
    QTest::newRow("div") << uint(ID_DIV) << int(EndTagRequired);
    QTest::newRow("text") << uint(ID_TEXT) << int(EndTagRequired);
    QTest::newRow("comment") << uint(ID_COMMENT) << int(EndTagRequired);
    // An empty unknown element therefore serialises with its end tag.
    QTest::newRow("run-time tag") << 600u << int(EndTagRequired);
}

void TagNestingTest::endTagRules()
{
    QFETCH(uint, id);
    QFETCH(int, rule);
    QCOMPARE(endTagRuleOf(id), rule);
}

// Each row gives the answer without and with the strict flag. Strict only takes permissions away:
// no row is refused loosely and allowed strictly. A pair that differs, such as li in body, is a
// child tolerated only in loose mode.
void TagNestingTest::childRule_data()
{
    QTest::addColumn<uint>("parent");
    QTest::addColumn<uint>("child");
    QTest::addColumn<bool>("loose");
    QTest::addColumn<bool>("strict");

    QTest::newRow("table in p") << uint(ID_P) << uint(ID_TABLE) << true << false;
    QTest::newRow("noscript in p") << uint(ID_P) << uint(ID_NOSCRIPT) << true << false;
    QTest::newRow("div in p") << uint(ID_P) << uint(ID_DIV) << false << false;
    QTest::newRow("b in p") << uint(ID_P) << uint(ID_B) << true << true;
    QTest::newRow("li in body") << uint(ID_BODY) << uint(ID_LI) << true << false;
    QTest::newRow("dd in div") << uint(ID_DIV) << uint(ID_DD) << true << false;
    QTest::newRow("li in ul") << uint(ID_UL) << uint(ID_LI) << true << true;
    QTest::newRow("dd in ul") << uint(ID_UL) << uint(ID_DD) << true << false;
    QTest::newRow("li in dl") << uint(ID_DL) << uint(ID_LI) << true << false;
    QTest::newRow("dt in dl") << uint(ID_DL) << uint(ID_DT) << true << true;
    // The loose extras are picked tag by tag: li is accepted in body and dd in div, but dt is
    // refused in body even loosely.
    QTest::newRow("dt in body") << uint(ID_BODY) << uint(ID_DT) << false << false;
    QTest::newRow("dl in dt") << uint(ID_DT) << uint(ID_DL) << false << false;
    QTest::newRow("div in dt") << uint(ID_DT) << uint(ID_DIV) << true << false;
    QTest::newRow("h2 in h1") << uint(ID_H1) << uint(ID_H2) << false << false;
    QTest::newRow("p in h1") << uint(ID_H1) << uint(ID_P) << true << false;
    QTest::newRow("p in address") << uint(ID_ADDRESS) << uint(ID_P) << true << false;
    QTest::newRow("div in label") << uint(ID_LABEL) << uint(ID_DIV) << true << false;
    QTest::newRow("legend in fieldset") << uint(ID_FIELDSET) << uint(ID_LEGEND) << true << true;
    QTest::newRow("li in fieldset") << uint(ID_FIELDSET) << uint(ID_LI) << true << false;
    QTest::newRow("param in object") << uint(ID_OBJECT) << uint(ID_PARAM) << true << true;
    QTest::newRow("param in div") << uint(ID_DIV) << uint(ID_PARAM) << false << false;
    QTest::newRow("source in video") << uint(ID_VIDEO) << uint(ID_SOURCE) << true << true;
    QTest::newRow("area in map") << uint(ID_MAP) << uint(ID_AREA) << true << true;
    QTest::newRow("table in pre") << uint(ID_PRE) << uint(ID_TABLE) << true << true;
    QTest::newRow("col in colgroup") << uint(ID_COLGROUP) << uint(ID_COL) << true << true;
    QTest::newRow("text in colgroup") << uint(ID_COLGROUP) << uint(ID_TEXT) << false << false;
    QTest::newRow("noframes in frameset") << uint(ID_FRAMESET) << uint(ID_NOFRAMES) << true << true;
    QTest::newRow("meta in head") << uint(ID_HEAD) << uint(ID_META) << true << true;
    QTest::newRow("text in head") << uint(ID_HEAD) << uint(ID_TEXT) << false << false;
    QTest::newRow("script in html") << uint(ID_HTML) << uint(ID_SCRIPT) << true << true;
    QTest::newRow("div in html") << uint(ID_HTML) << uint(ID_DIV) << false << false;
    QTest::newRow("text in select") << uint(ID_SELECT) << uint(ID_TEXT) << true << true;
    QTest::newRow("input in select") << uint(ID_SELECT) << uint(ID_INPUT) << false << false;
    QTest::newRow("option in keygen") << uint(ID_KEYGEN) << uint(ID_OPTION) << true << true;
    QTest::newRow("keygen in form") << uint(ID_FORM) << uint(ID_KEYGEN) << true << true;
    QTest::newRow("keygen in p") << uint(ID_P) << uint(ID_KEYGEN) << true << true;
    QTest::newRow("optgroup in optgroup") << uint(ID_OPTGROUP) << uint(ID_OPTGROUP) << false << false;
    QTest::newRow("b in option") << uint(ID_OPTION) << uint(ID_B) << false << false;
    QTest::newRow("text in title") << uint(ID_TITLE) << uint(ID_TEXT) << true << true;
    QTest::newRow("b in textarea") << uint(ID_TEXTAREA) << uint(ID_B) << false << false;
    QTest::newRow("form in table") << uint(ID_TABLE) << uint(ID_FORM) << true << true;
    // A table does not take a row directly: tr is allowed in tbody and th in tr, while td in tbody
    // is refused, so no level can be skipped.
    QTest::newRow("tr in table") << uint(ID_TABLE) << uint(ID_TR) << false << false;
    QTest::newRow("text in table") << uint(ID_TABLE) << uint(ID_TEXT) << false << false;
    QTest::newRow("tr in tbody") << uint(ID_TBODY) << uint(ID_TR) << true << true;
    QTest::newRow("td in tbody") << uint(ID_TBODY) << uint(ID_TD) << false << false;
    QTest::newRow("th in tr") << uint(ID_TR) << uint(ID_TH) << true << true;
    QTest::newRow("div in tr") << uint(ID_TR) << uint(ID_DIV) << false << false;
    QTest::newRow("table in td") << uint(ID_TD) << uint(ID_TABLE) << true << true;
    // A comment is allowed even where text is refused, as in img, and inside another comment.
    QTest::newRow("comment in br") << uint(ID_BR) << uint(ID_COMMENT) << true << true;
    QTest::newRow("comment in img") << uint(ID_IMG) << uint(ID_COMMENT) << true << true;
    QTest::newRow("comment in comment") << uint(ID_COMMENT) << uint(ID_COMMENT) << true << true;
    QTest::newRow("text in img") << uint(ID_IMG) << uint(ID_TEXT) << false << false;
    QTest::newRow("text in noembed") << uint(ID_NOEMBED) << uint(ID_TEXT) << false << false;
    QTest::newRow("text in text") << uint(ID_TEXT) << uint(ID_TEXT) << false << false;
    QTest::newRow("anything in 0") << 0u << uint(ID_TEXT) << false << false;
    // As a child, a run-time tag is accepted in p and ul but not in table. As a parent it answers
    // like span: div in both modes, li only loosely, td in neither.
    QTest::newRow("run-time tag in p") << uint(ID_P) << 700u << true << true;
    QTest::newRow("run-time tag in ul") << uint(ID_UL) << 700u << true << true;
    QTest::newRow("run-time tag in table") << uint(ID_TABLE) << 700u << false << false;
    QTest::newRow("div in run-time tag") << 700u << uint(ID_DIV) << true << true;
    QTest::newRow("li in run-time tag") << 700u << uint(ID_LI) << true << false;
    QTest::newRow("td in run-time tag") << 700u << uint(ID_TD) << false << false;
}

void TagNestingTest::childRule()
{
    QFETCH(uint, parent);
    QFETCH(uint, child);
    QFETCH(bool, loose);
    QFETCH(bool, strict);
    QCOMPARE(isChildAllowed(parent, child, false), loose);
    QCOMPARE(isChildAllowed(parent, child, true), strict);
}

// Counting the children a row takes over all fixed ids catches a tag missing from, or added to, the shared lists.
void TagNestingTest::childRuleRowSizes_data()
{
    QTest::addColumn<uint>("parent");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<int>("count");
    // inline (50, keygen among the form controls) and block (30) share text; the comment is always allowed.
    QTest::newRow("span strict: flow") << uint(ID_SPAN) << true << 79 + 1;
    // With text in both lists, 50 inline and 30 block tags make 50 + 30 - 1 = 79 for the strict
    // row above; dd and li raise it to 81, and the comment makes 82.
    QTest::newRow("span: flow, dd, li") << uint(ID_SPAN) << false << 81 + 1;
    QTest::newRow("p strict: inline") << uint(ID_P) << true << 50 + 1;
    QTest::newRow("p: inline, noscript, table") << uint(ID_P) << false << 52 + 1;
    // The six headings leave the 79 flow children, which gives 73; for dt below just dl goes,
    // which gives 78.
    QTest::newRow("h1: inline and block without headings") << uint(ID_H1) << false << 73 + 1;
    QTest::newRow("dt: inline and block without dl") << uint(ID_DT) << false << 78 + 1;
    QTest::newRow("head") << uint(ID_HEAD) << false << 7 + 1;
    QTest::newRow("html") << uint(ID_HTML) << true << 5 + 1;
    QTest::newRow("table") << uint(ID_TABLE) << false << 8 + 1;
    // hr takes no real children, so the 1 is the comment alone.
    QTest::newRow("hr") << uint(ID_HR) << false << 1;
}

void TagNestingTest::childRuleRowSizes()
{
    QFETCH(uint, parent);
    QFETCH(bool, strict);
    QFETCH(int, count);
    int allowed = 0;
    // The loop stops at the fixed ids because a run-time tag can be accepted too, for instance 700
    // in p, and would swell the count. A change to a shared list touches every row built from it:
    // one more inline tag raises span, p, h1 and dt alike.
    for (unsigned child = 0; child < FirstRunTimeTagId; ++child)
        allowed += isChildAllowed(parent, child, strict) ? 1 : 0;
    QCOMPARE(allowed, count);
}

void TagNestingTest::scopingTags()
{
    std::vector<unsigned> found;
    // Runs past the fixed ids up to 0x3FFF, so it also checks that no run-time tag in that range
    // counts as scoping.
    for (unsigned id = 0; id < 0x4000; ++id) {
        if (isScopingTag(id))
            found.push_back(id);
    }
    // Ids are found in ascending order and the vectors are compared element by element, so a new
    // entry must go where its id falls, not simply at the end.
    const std::vector<unsigned> expected
        = {ID_APPLET, ID_BUTTON, ID_CAPTION, ID_HTML, ID_MARQUEE, ID_OBJECT, ID_TABLE, ID_TD, ID_TH};
    QCOMPARE(found, expected);
}

void TagNestingTest::forbiddenTags_data()
{
    QTest::addColumn<uint>("block");
    QTest::addColumn<QList<uint>>("forbidden");
    QTest::newRow("pre") << uint(ID_PRE) << QList<uint> {ID_APPLET, ID_BASEFONT, ID_EMBED, ID_OBJECT};
    QTest::newRow("xmp") << uint(ID_XMP) << QList<uint> {ID_APPLET, ID_BASEFONT, ID_EMBED, ID_OBJECT};
    // nobr forbids the four tags of pre plus listing and pre itself, which is why lowerNeverWraps
    // can use it to watch the counter of pre.
    QTest::newRow("nobr") << uint(ID_NOBR)
                          << QList<uint> {ID_APPLET, ID_BASEFONT, ID_EMBED, ID_LISTING, ID_OBJECT, ID_PRE};
    QTest::newRow("label") << uint(ID_LABEL) << QList<uint> {ID_LABEL};
    QTest::newRow("button") << uint(ID_BUTTON)
                            << QList<uint> {ID_A, ID_BUTTON, ID_FIELDSET, ID_FORM, ID_IFRAME, ID_INPUT, ID_ISINDEX,
                                   ID_KEYGEN, ID_LABEL, ID_SELECT, ID_TEXTAREA};
    QTest::newRow("div") << uint(ID_DIV) << QList<uint> {};
    QTest::newRow("run-time tag") << 300u << QList<uint> {};
}

void TagNestingTest::forbiddenTags()
{
    QFETCH(uint, block);
    QFETCH(QList<uint>, forbidden);
    std::vector<unsigned short> counters(ForbiddenTagCounterCount, 0);
    raiseForbiddenTags(block, counters.data());
    // Raised twice, as when two such blocks are open inside each other: a counter must reach 2
    // instead of acting as a flag, or the first block to close would lift the ban for the one
    // still open.
    raiseForbiddenTags(block, counters.data());
    QList<uint> raised;
    for (unsigned id = 0; id < ForbiddenTagCounterCount; ++id) {
        if (counters[id] != 0) {
            QCOMPARE(int(counters[id]), 2);
            raised << id;
        }
    }
    // raised is gathered by ascending id, so the expected list is sorted to match, whatever order
    // a row uses. An empty row checks that nothing is raised.
    std::sort(forbidden.begin(), forbidden.end());
    QCOMPARE(raised, forbidden);
    // As many lowerings as raisings must bring every counter back to 0, and those never raised
    // must stay there.
    lowerForbiddenTags(block, counters.data());
    lowerForbiddenTags(block, counters.data());
    for (unsigned id = 0; id < ForbiddenTagCounterCount; ++id)
        QCOMPARE(int(counters[id]), 0);
}

void TagNestingTest::lowerNeverWraps()
{
    // Lowering a block's counters more often than they were raised must leave them at 0: a counter at 0xFFFF
    // would make every later pre close all open blocks.
    std::vector<unsigned short> counters(ForbiddenTagCounterCount, 0);
    raiseForbiddenTags(ID_NOBR, counters.data());
    lowerForbiddenTags(ID_NOBR, counters.data());
    // This lowering has no matching raise; an unsigned short going below 0 would turn into 0xFFFF.
    lowerForbiddenTags(ID_NOBR, counters.data());
    QCOMPARE(int(counters[ID_PRE]), 0);
    // One more raise must give exactly 1, which shows that the surplus lowering left no debt
    // behind for the next block.
    raiseForbiddenTags(ID_NOBR, counters.data());
    QCOMPARE(int(counters[ID_PRE]), 1);
}

QTEST_GUILESS_MAIN(TagNestingTest)
#include "tst_tag_nesting.moc"
