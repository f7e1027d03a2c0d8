/*
 * Tests text, comment and CDATA nodes: editing by offset, splitting, merging adjacent text,
 * cloning, change events, and the decision whether a text needs a renderer. Edits are checked for
 * their data and error code, and in places for the document's tree version, which must move on a
 * change and stay put on a refusal. Splitting and merging are judged by the resulting list of
 * siblings. The renderer test builds a small render tree by hand, because the answer depends on
 * the parent's and the previous sibling's boxes.
 */
#include "dom_fixture.h"

#include "core/character_data_impl.h"
#include "core/event_impl.h"

#include <QtTest>

using namespace DOM;

namespace {

// A paragraph in a document with the single text "hello". The tree owns both nodes, so the
// pointers last as long as the document.
struct Page {
    Page()
    {
        parent = makeElement(document.get(), QStringLiteral("p"));
        int code = 0;
        document->appendChild(parent, code);
        text = new TextImpl(document.get(), DOMString("hello"));
        parent->appendChild(text, code);
    }
    DocumentHolder document;
    XMLElementImpl* parent;
    TextImpl* text;
};

// Writes the children as name=value pairs, for example "#text=he,#text=llo". An element has no
// value and shows as "b=".
QString joinedChildren(NodeImpl* parent)
{
    QStringList parts;
    for (NodeImpl* child = parent->firstChild(); child; child = child->nextSibling())
        parts << child->nodeName().string() + QLatin1Char('=') + child->nodeValue().string();
    return parts.join(QLatin1Char(','));
}

} // namespace

// The slots with _data supply the rows for the slot of the same name. Each slot builds its own
// document.
class TestCharacterData : public QObject {
    Q_OBJECT

private slots:
    void offsets_data();
    void offsets();
    void readOnlyData();
    void sameStringIsNoChange();
    void characterDataModifiedEvent();
    void splitText_data();
    void splitText();
    void splitKeepsKind();
    void splitKeepsTailWhenInsertionFails();
    void wholeTextAndReplace();
    void kindsAndClones();
    void whiteSpaceRenderers_data();
    void whiteSpaceRenderers();
};

// All rows start from "hello", length 5. An offset of 5 is still valid and 6 is not, while a count
// that runs past the end is cut to what is there.
void TestCharacterData::offsets_data()
{
    QTest::addColumn<QString>("operation");
    // Signed, so that rows can hold negative numbers. The test converts them to unsigned, as the
    // calls take them, which makes -1 the largest 64-bit value.
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("result"); // the data afterwards, or the substring
    QTest::newRow("substring middle") << "substring" << 1ll << 3ll << 0 << "ell";
    QTest::newRow("substring at length") << "substring" << 5ll << 2ll << 0 << "";
    QTest::newRow("substring past length") << "substring" << 6ll << 1ll << 1 << "";
    // After the conversion this is an enormous count, yet it must be refused, while the 100 in the
    // next row is merely cut short.
    QTest::newRow("substring negative count") << "substring" << 0ll << -1ll << 1 << "";
    QTest::newRow("substring long count") << "substring" << 2ll << 100ll << 0 << "llo";
    QTest::newRow("insert start") << "insert" << 0ll << 0ll << 0 << "XYhello";
    QTest::newRow("insert end") << "insert" << 5ll << 0ll << 0 << "helloXY";
    QTest::newRow("insert past end") << "insert" << 6ll << 0ll << 1 << "hello";
    QTest::newRow("delete middle") << "delete" << 1ll << 2ll << 0 << "hlo";
    QTest::newRow("delete past end") << "delete" << 3ll << 99ll << 0 << "hel";
    QTest::newRow("delete negative count") << "delete" << 1ll << -2ll << 1 << "hello";
    // Nothing is left to delete at offset 5, but the call succeeds and, by the version check in
    // the test, still counts as a change.
    QTest::newRow("delete at length") << "delete" << 5ll << 1ll << 0 << "hello";
    QTest::newRow("delete past length") << "delete" << 6ll << 1ll << 1 << "hello";
    QTest::newRow("replace middle") << "replace" << 1ll << 3ll << 0 << "hXYo";
    // Keeps the first 3 characters, drops the other 2 and adds the argument: "hel" and "XY".
    QTest::newRow("replace past end") << "replace" << 3ll << 99ll << 0 << "helXY";
    QTest::newRow("replace negative count") << "replace" << 0ll << -1ll << 1 << "hello";
    // Even a count of 0 does not excuse an offset beyond the end.
    QTest::newRow("replace past length") << "replace" << 7ll << 0ll << 1 << "hello";
    QTest::newRow("append") << "append" << 0ll << 0ll << 0 << "helloXY";
}

void TestCharacterData::offsets()
{
    QFETCH(QString, operation);
    QFETCH(qint64, offset);
    QFETCH(qint64, count);
    QFETCH(int, code);
    QFETCH(QString, result);
    Page page;
    const quint32 versionBefore = page.document->treeVersion(0);
    // Starts at a value no row expects, so a call that forgets to write its code, also on success,
    // is noticed.
    int actual = -1;
    const DOMString arg("XY");
    if (operation == "substring") {
        const DOMString part = page.text->substringData(quint64(offset), quint64(count), actual);
        QCOMPARE(part.string(), result);
        // Reading a part must leave the node's own data as it was.
        QCOMPARE(page.text->data().string(), QStringLiteral("hello"));
    } else {
        if (operation == "insert")
            page.text->insertData(quint64(offset), arg, actual);
        else if (operation == "delete")
            page.text->deleteData(quint64(offset), quint64(count), actual);
        else if (operation == "replace")
            page.text->replaceData(quint64(offset), quint64(count), arg, actual);
        else
            page.text->appendData(arg, actual);
        QCOMPARE(page.text->data().string(), result);
        // A refused operation is no change at all.
        QCOMPARE(page.document->treeVersion(0) != versionBefore, code == 0);
    }
    QCOMPARE(actual, code);
}

// A text below an entity reference is read-only. Each call must report that and leave the data
// alone.
void TestCharacterData::readOnlyData()
{
    DocumentHolder document;
    TestEntityReference* reference = new TestEntityReference(document.get());
    NodeRef keep(reference);
    TextImpl* text = new TextImpl(document.get(), DOMString("abc"));
    // Being a child of the reference is what makes the text read-only; the same calls succeed in
    // an ordinary element.
    reference->addChild(text);
    int code = 0;
    text->appendData(DOMString("d"), code);
    QCOMPARE(code, 7);
    text->substringData(0, 1, code); // even reading reports it
    QCOMPARE(code, 7);
    // Offset 9 lies beyond the 3 characters, so both errors apply, and the 1 shows which of them
    // wins.
    text->substringData(9, 1, code); // the offset is checked first
    QCOMPARE(code, 1);
    text->setData(DOMString("x"), code);
    QCOMPARE(code, 7);
    // Offset 1 is valid in "abc", so only the read-only state can be the reason for the refusal.
    QVERIFY(!text->splitText(1, code));
    QCOMPARE(code, 7);
    QCOMPARE(text->data().string(), QStringLiteral("abc"));
}

// The shortcut for an unchanged value compares string objects, not their text.
void TestCharacterData::sameStringIsNoChange()
{
    Page page;
    const quint32 before = page.document->treeVersion(0);
    int code = 0;
    // data() shares the node's string object, so this hands the node exactly what it already has.
    page.text->setData(page.text->data(), code);
    QCOMPARE(page.document->treeVersion(0), before);
    page.text->setData(DOMString("hello"), code); // equal text, another string: a change
    QVERIFY(page.document->treeVersion(0) != before);
    page.text->setData(DOMString(), code); // null becomes empty
    QVERIFY(!page.text->data().isNull());
    QCOMPARE(page.text->length(), 0ul);
}

// Each edit must send one event that carries the data before and after it.
void TestCharacterData::characterDataModifiedEvent()
{
    Page page;
    QStringList seen;
    // Records an event as old->new, a colon, the phase, and "b" if it bubbles. In DOM events phase
    // 3 is the bubbling phase.
    RecordingListener* listener = new RecordingListener(nullptr, QString(), [&](Event& event) {
        MutationEventImpl* mutation = static_cast<MutationEventImpl*>(event.handle());
        seen << mutation->prevValue().string() + QLatin1String("->") + mutation->newValue().string() + QLatin1Char(':')
                + QString::number(event.eventPhase()) + (event.bubbles() ? "b" : "");
    });
    // Listening at the parent: the event bubbles up from the text node.
    page.parent->addEventListener(DOMCHARACTERDATAMODIFIED_EVENT, listener, false);
    int code = 0;
    // Two edits in a row: the new value of the first event, "hello!", has to be the previous value
    // of the second.
    page.text->appendData(DOMString("!"), code);
    page.text->deleteData(0, 1, code);
    QCOMPARE(seen, QStringList({QStringLiteral("hello->hello!:3b"), QStringLiteral("hello!->ello!:3b")}));
}

// Expected children after splitting "hello", which is followed by a second text, "tail".
void TestCharacterData::splitText_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("children");
    QTest::newRow("middle") << 2ll << 0 << "#text=he,#text=llo,#text=tail";
    // A split at either end is allowed and leaves an empty text on that side; no node is dropped.
    QTest::newRow("start") << 0ll << 0 << "#text=,#text=hello,#text=tail";
    QTest::newRow("end") << 5ll << 0 << "#text=hello,#text=,#text=tail";
    QTest::newRow("past end") << 6ll << 1 << "#text=hello,#text=tail";
    // Becomes a huge unsigned offset and is therefore refused like any other beyond the end.
    QTest::newRow("negative") << -1ll << 1 << "#text=hello,#text=tail";
}

void TestCharacterData::splitText()
{
    QFETCH(qint64, offset);
    QFETCH(int, code);
    QFETCH(QString, children);
    Page page;
    int result = 0;
    // A following sibling shows where the new node goes: it must land between the two, not at the
    // end of the parent.
    page.parent->appendChild(new TextImpl(page.document.get(), DOMString("tail")), result);
    TextImpl* second = page.text->splitText(quint64(offset), result);
    QCOMPARE(result, code);
    // A node is returned exactly when the split succeeded.
    QCOMPARE(bool(second), code == 0);
    if (second)
        QCOMPARE(second->previousSibling(), static_cast<NodeImpl*>(page.text));
    QCOMPARE(joinedChildren(page.parent), children);
    QCOMPARE(checkTreeIntegrity(page.document.get()), QString());
}

// The second half has the kind of the first for a CDATA section, while an editing text gives off
// an ordinary text.
void TestCharacterData::splitKeepsKind()
{
    DocumentHolder document;
    CDATASectionImpl* section = new CDATASectionImpl(document.get(), DOMString("abcd"));
    NodeRef keepSection(section);
    int code = 0;
    // Without parent the node is split all the same.
    TextImpl* tail = section->splitText(1, code);
    // Without a parent no tree holds the new node, so the test must.
    NodeRef keepTail(tail);
    QCOMPARE(tail->nodeType(), quint16(NodeImpl::CDATA_SECTION_NODE));
    QCOMPARE(tail->data().string(), QStringLiteral("bcd"));
    QCOMPARE(section->data().string(), QStringLiteral("a"));

    EditingTextImpl* editing = new EditingTextImpl(document.get(), DOMString("xy"));
    NodeRef keepEditing(editing);
    TextImpl* plain = editing->splitText(1, code);
    NodeRef keepPlain(plain);
    // Asks for the class itself, because the check of the node name below does not look at it.
    QVERIFY(!dynamic_cast<EditingTextImpl*>(plain));
    QCOMPARE(plain->nodeName().string(), QStringLiteral("#text"));
}

// Covers a split whose new node cannot be inserted. The first node must keep its whole data,
// otherwise " and tail" would be lost.
void TestCharacterData::splitKeepsTailWhenInsertionFails()
{
    // A text node where the tree would refuse another one: the document takes no text child.
    DocumentHolder document;
    TextImpl* text = new TextImpl(document.get(), DOMString("head and tail"));
    // addChild places the text where a regular insertion is refused, which the code 3 below
    // confirms for the second half.
    document->addChild(text);
    int code = 0;
    QVERIFY(!text->splitText(4, code));
    QCOMPARE(code, 3);
    QCOMPARE(text->data().string(), QStringLiteral("head and tail"));
    QCOMPARE(document->childNodeCount(), 1ul);
}

// Adjacent text and CDATA nodes count as one run. Here c, d and e form it, bounded by the element
// b before and the comment f after.
void TestCharacterData::wholeTextAndReplace()
{
    DocumentHolder document;
    XMLElementImpl* parent = makeElement(document.get(), QStringLiteral("p"));
    NodeRef keep(parent);
    int code = 0;
    parent->appendChild(new TextImpl(document.get(), DOMString("a")), code);
    parent->appendChild(makeElement(document.get(), QStringLiteral("b")), code);
    parent->appendChild(new TextImpl(document.get(), DOMString("c")), code);
    parent->appendChild(new CDATASectionImpl(document.get(), DOMString("d")), code);
    TextImpl* last = new TextImpl(document.get(), DOMString("e"));
    parent->appendChild(last, code);
    parent->appendChild(new CommentImpl(document.get(), DOMString("f")), code);
    // Asked at the last node of the run, so the search has to go backwards as far as c.
    QCOMPARE(last->wholeText().string(), QStringLiteral("cde"));
    QCOMPARE(static_cast<TextImpl*>(parent->firstChild())->wholeText().string(), QStringLiteral("a"));

    // The node it is called on stays and takes the new text, while the others of the run leave the
    // tree. The lone "a" beyond the element is untouched.
    QCOMPARE(last->replaceWholeText(DOMString("new")), last);
    QCOMPARE(joinedChildren(parent), QStringLiteral("#text=a,b=,#text=new,#comment=f"));
    // Empty text removes the whole run, this node included, so null is returned. The test holds no
    // reference to last and must not use it afterwards.
    QVERIFY(!last->replaceWholeText(DOMString("")));
    QCOMPARE(joinedChildren(parent), QStringLiteral("#text=a,b=,#comment=f"));
    QCOMPARE(checkTreeIntegrity(parent), QString());
}

void TestCharacterData::kindsAndClones()
{
    DocumentHolder document;
    CommentImpl* comment = new CommentImpl(document.get(), DOMString("c"));
    NodeRef keepComment(comment);
    QCOMPARE(comment->id(), quint32(110));
    QVERIFY(!comment->isTextNode());
    NodeImpl* clone = comment->cloneNode(false);
    QCOMPARE(clone->nodeName().string(), QStringLiteral("#comment"));
    QCOMPARE(clone->nodeValue().string(), QStringLiteral("c"));
    // The clone is in no tree and in no NodeRef, so it has to be released by hand.
    clone->deref();
    TextImpl* text = new TextImpl(document.get(), DOMString());
    NodeRef keepText(text);
    QCOMPARE(text->id(), quint32(109));
    // A null string given to the constructor is stored as an empty one, so code reading the data
    // need not expect null.
    QVERIFY(text->data().implementation());
    // With empty data, no parent and no style the answer is simply no, and the null style must not
    // be followed.
    QVERIFY(!text->rendererIsNeeded(nullptr));
}

// White space gets a renderer only where it could show. The rows vary the parent's box, the box
// before the text, the pre style and the characters.
void TestCharacterData::whiteSpaceRenderers_data()
{
    QTest::addColumn<QString>("parent"); // block, inline-children, inline-flow, table
    QTest::addColumn<QString>("before"); // none, block, inline: the renderer of the previous sibling
    QTest::addColumn<bool>("pre");
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("needed");
    QTest::newRow("text") << "block"
                          << "block" << false << "x" << true;
    // Empty text needs no renderer even in pre: there is nothing to keep.
    QTest::newRow("empty") << "block"
                           << "none" << true << "" << false;
    QTest::newRow("between blocks") << "block"
                                    << "block" << false << " \n " << false;
    QTest::newRow("between blocks in pre") << "block"
                                           << "block" << true << " \n " << true;
    // Also marked as pre, yet refused: the table part outweighs the style.
    QTest::newRow("in a table") << "table"
                                << "none" << true << " " << false;
    QTest::newRow("inline flow, first") << "inline-flow"
                                        << "none" << false << " " << true;
    // Differs from the row above only in the block before it, after which a space in an inline
    // flow is dropped.
    QTest::newRow("inline flow after a block") << "inline-flow"
                                               << "block" << false << " " << false;
    QTest::newRow("inline flow after inline") << "inline-flow"
                                              << "inline" << false << " " << true;
    QTest::newRow("inline children after inline") << "inline-children"
                                                  << "inline" << false << " " << true;
    // No box before it and a parent without inline children: leading white space in a block is not
    // drawn.
    QTest::newRow("block, first child") << "block"
                                        << "none" << false << " " << false;
    // Whether a text holds anything but white space, told by its first character or by all of them.
    QTest::newRow("lowest printable ASCII") << "block"
                                            << "block" << false << "!" << true;
    // Lies just above the printable ASCII range but still counts as content.
    QTest::newRow("delete character") << "block"
                                      << "block" << false << QStringLiteral("\x7f") << true;
    QTest::newRow("white space before a letter") << "block"
                                                 << "block" << false << " \n x" << true;
    // Counts as white space although it is a control character, so it needs no renderer between
    // blocks.
    QTest::newRow("control character alone") << "block"
                                             << "block" << false << QString(QChar(0x1F)) << false;
    QTest::newRow("em space alone") << "block"
                                    << "block" << false << QString(QChar(0x2003)) << false;
    QTest::newRow("em space before a letter") << "block"
                                              << "block" << false << QString(QChar(0x2003)) + QLatin1Char('x') << true;
    // QChar::isSpace accepts this character, but here it must count as content, so the answer
    // cannot rest on that function alone.
    QTest::newRow("no-break space") << "block"
                                    << "block" << false << QString(QChar(0xA0)) << true;
}

// Builds parent, previous sibling and text both as nodes and, except for the text, as boxes, then
// asks the text whether it needs a box of its own.
void TestCharacterData::whiteSpaceRenderers()
{
    QFETCH(QString, parent);
    QFETCH(QString, before);
    QFETCH(bool, pre);
    QFETCH(QString, data);
    QFETCH(bool, needed);
    QStringList log;
    DocumentHolder document;
    XMLElementImpl* root = makeElement(document.get(), QStringLiteral("root"));
    int code = 0;
    document->appendChild(root, code);
    XMLElementImpl* container = makeElement(document.get(), QStringLiteral("p"));
    root->appendChild(container, code);
    document->setRenderArena(new orvel::RenderArena());
    TestRenderObject* box = TestRenderObject::make(container, &log, QStringLiteral("box"));
    box->tablePart = parent == "table";
    box->inlineFlow = parent == "inline-flow";
    // An inline flow has inline children too, so both flags are set for it. The inline-children
    // row sets just this one.
    box->inlineChildren = parent == "inline-children" || parent == "inline-flow";
    container->setRenderer(box);
    XMLElementImpl* sibling = makeElement(document.get(), QStringLiteral("s"));
    container->appendChild(sibling, code);
    // With "none" the sibling element is still in the tree but has no renderer, so the text must
    // look at the box and not merely at the node.
    if (before != "none") {
        TestRenderObject* siblingBox = TestRenderObject::make(sibling, &log, QStringLiteral("sibling"));
        siblingBox->setInlineLevel(before == "inline");
        // The sibling's box must hang in the parent's box as its node does in the container.
        box->linkChildAtEnd(siblingBox);
        sibling->setRenderer(siblingBox);
    }
    TextImpl* text
        = new TextImpl(document.get(), DOMString(QString(data).replace(QLatin1String("\\n"), QLatin1String("\n"))));
    container->appendChild(text, code);
    orvel::RenderStyle* style = newStyle();
    // Held for the length of the question. The text has no renderer yet, so the style has to be
    // passed in from outside.
    style->ref();
    style->setWhiteSpace(pre ? orvel::RenderStyle::Pre : orvel::RenderStyle::NormalWhiteSpace);
    QCOMPARE(text->rendererIsNeeded(style), needed);
    style->deref();
    // Detaching the parent's box takes the sibling's box with it. Both elements must then have let
    // go of their renderer, or they would keep pointers to dead boxes.
    box->detach();
    QVERIFY(!sibling->renderer());
    QVERIFY(!container->renderer());
}

// As the test class is declared in this .cpp, its moc code is pulled in here and not compiled on
// its own.
QTEST_MAIN(TestCharacterData)
#include "tst_character_data.moc"
