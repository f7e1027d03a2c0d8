/*
 * Tests the undoable editing commands, from single DOM steps up to composites that run several
 * steps as one. Most tests follow one pattern: build an EditPage, hold a command, then apply,
 * unapply and reapply it while comparing the subtree as a string. LoggingStep and TestComposite
 * replace real editing with logged steps or a supplied action, so order, selections, notifications
 * and lifetime can be observed. Their static live counters are shared by the tests in this
 * program, so the lifetime checks rely on earlier commands having been freed.
 */
#include "editing_fixture.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "core/named_attr_map_impl.h"
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "editing/primitive_commands.h"
#include "part/editing_context.h"

#include <QtTest>

using namespace orvel;

namespace {

// An attribute id carries the namespace in its upper 16 bits and the local name in its lower 16
// bits.
constexpr quint32 titleAttribute = (quint32(DOM::emptyNamespace) << 16) | DOM::ID_TITLE;

// Holds the creator's reference on a command for the test's lifetime.
template <class Command> struct Held {
    explicit Held(Command* command)
        : command(command)
    {
        command->ref();
    }
    // Drops a reference instead of deleting, because an editor's undo stack may still hold the
    // command.
    ~Held() { command->deref(); }
    Command* operator->() const { return command; }
    Command* command;
};

// Steps that log what runs them; counts the live ones.
class LoggingStep : public EditCommandImpl {
public:
    // The name must be a decimal number, because performApply also uses it as a selection offset.
    // The log is not owned and must outlive the step.
    LoggingStep(DOM::DocumentImpl* document, QStringList* log, const QString& name)
        : EditCommandImpl(document)
        , m_log(log)
        , m_name(name)
    {
        ++live;
    }
    ~LoggingStep() override { --live; }
    void performApply() override
    {
        *m_log << QStringLiteral("apply ") + m_name;
        // Step "2" leaves the caret at offset 2 of the body. Every step so leaves a different
        // ending selection, which shows which step ran last and where the next one began.
        DOM::Selection moved = endingSelection();
        moved.moveTo(DOM::Position(document()->body(), m_name.toInt()));
        setEndingSelection(moved);
    }
    void performUnapply() override { *m_log << QStringLiteral("unapply ") + m_name; }
    static int live;

private:
    QStringList* m_log;
    QString m_name;
};
int LoggingStep::live = 0;

// Runs the given number of logging steps, or the steps of its own kind.
class TestComposite : public CompositeEditCommandImpl {
public:
    TestComposite(DOM::DocumentImpl* document, QStringList* log, int steps)
        : CompositeEditCommandImpl(document)
        , m_log(log)
        , m_steps(steps)
    {
        ++live;
    }
    ~TestComposite() override { --live; }
    void performApply() override
    {
        // Counts real runs, so a test can tell a redo that replays the recorded steps from one
        // that performs the command again.
        ++performApplies;
        for (int i = 1; i <= m_steps; ++i) {
            auto* step = new LoggingStep(document(), m_log, QString::number(i));
            // This reference is not released here. commandTreesAreFreed checks that the steps
            // still die with their composite.
            step->ref();
            runSubCommand(step);
        }
        // Runs after the numbered steps and inside performApply, so it sees the selection they
        // left, and whatever it does through the composite becomes part of the same undoable
        // command.
        if (action)
            action(this);
    }
    std::function<void(TestComposite*)> action;
    int performApplies = 0;
    static int live;

    using CompositeEditCommandImpl::createTypingStyleSpan;
    using CompositeEditCommandImpl::insertNodeAt;
    using CompositeEditCommandImpl::removeNodeAndPrune;
    using CompositeEditCommandImpl::removeNodePreservingChildren;
    using CompositeEditCommandImpl::replaceText;

private:
    QStringList* m_log;
    int m_steps;
};
int TestComposite::live = 0;

// The cast is unchecked: the caller must know that the node is a text. Null stays null.
DOM::TextImpl* textOf(DOM::NodeImpl* node)
{
    return static_cast<DOM::TextImpl*>(node);
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls a slot with the _data suffix
// first, to fill the table its partner fetches from.
class TestEditCommands : public QObject {
    Q_OBJECT
private slots:
    void primitiveRoundTrip_data();
    void primitiveRoundTrip();
    void refusedStepIsNoOp_data();
    void refusedStepIsNoOp();
    void removedNodeReturnsBeforeFormerSibling();
    void splitRedoReusesTheNewNode();
    void joinRecordsFirstLength();
    void styleAttributeRecordsCurrentStyle();
    void compositeUndoAndRedoOrder();
    void emptyCompositeChangesNothing();
    void selectionsReachTheTopCommand();
    void editorHearsTopLevelCommandsOnly();
    void commandTreesAreFreed();
    void referencesBackAfterTearDown();
    void insertNodeAt_data();
    void insertNodeAt();
    void removeNodeAndPrune_data();
    void removeNodeAndPrune();
    void removeNodePreservingChildren();
    void typingStyleSpan();
};

// Each primitive on <p id=p><b id=b>B</b><i id=i title=t>abcdef</i></p>: applied, unapplied and
// reapplied, with the tree checked after every step.
void TestEditCommands::primitiveRoundTrip_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("applied");
    const QString before = QStringLiteral("p(b(#B),i[title=t](#abcdef))");
    QTest::newRow("insert before") << "insertBefore"
                                   << "p(u,b(#B),i[title=t](#abcdef))";
    QTest::newRow("append") << "append"
                            << "p(b(#B),i[title=t](#abcdef),u)";
    QTest::newRow("remove") << "remove"
                            << "p(i[title=t](#abcdef))";
    QTest::newRow("split") << "split"
                           << "p(b(#B),i[title=t](#ab,#cdef))";
    // The first text is moved into the italic element before the join, which is why the bold
    // element is already empty here.
    QTest::newRow("join") << "join"
                          << "p(b,i[title=t](#Babcdef))";
    QTest::newRow("insert text") << "insertText"
                                 << "p(b(#B),i[title=t](#abXYcdef))";
    // Deletes three characters from offset 1: "abcdef" loses "bcd" and "aef" remains.
    QTest::newRow("delete text") << "deleteText"
                                 << "p(b(#B),i[title=t](#aef))";
    QTest::newRow("set new attribute") << "setNew"
                                       << "p(b[title=n](#B),i[title=t](#abcdef))";
    QTest::newRow("set existing attribute") << "setOld"
                                            << "p(b(#B),i[title=n](#abcdef))";
    QTest::newRow("remove attribute") << "removeAttr"
                                      << "p(b(#B),i(#abcdef))";
    // Removing an attribute that is not there must still count as applied, so the expected tree is
    // the unchanged one.
    QTest::newRow("remove missing attribute") << "removeMissing" << before;
}

void TestEditCommands::primitiveRoundTrip()
{
    QFETCH(QString, command);
    QFETCH(QString, applied);
    EditPage page(QStringLiteral("<p id=p><b id=b>B</b><i id=i title=t>abcdef</i></p>"));
    DOM::DocumentImpl* document = page.document;
    DOM::ElementImpl* p = page.byId(QStringLiteral("p"));
    DOM::ElementImpl* b = page.byId(QStringLiteral("b"));
    DOM::ElementImpl* i = page.byId(QStringLiteral("i"));
    DOM::TextImpl* text = textOf(i->firstChild());
    const QString before = describe(p);
    DOM::ElementImpl* u = document->createHTMLElement(DOM::DOMString("u"), true);
    // The test's own reference keeps the element alive in the rows that never insert it and after
    // an undo has taken it out of the tree.
    u->ref();

    EditCommandImpl* made = nullptr;
    if (command == QLatin1String("insertBefore"))
        made = new InsertNodeBeforeCommandImpl(document, u, b);
    else if (command == QLatin1String("append"))
        made = new AppendNodeCommandImpl(document, p, u);
    else if (command == QLatin1String("remove"))
        made = new RemoveNodeCommandImpl(document, b);
    else if (command == QLatin1String("split"))
        made = new SplitTextNodeCommandImpl(document, text, 2);
    else if (command == QLatin1String("join"))
        made = new JoinTextNodesCommandImpl(document, textOf(b->firstChild()), text);
    else if (command == QLatin1String("insertText"))
        made = new InsertTextCommandImpl(document, text, 2, DOM::DOMString("XY"));
    else if (command == QLatin1String("deleteText"))
        made = new DeleteTextCommandImpl(document, text, 1, 3);
    else if (command == QLatin1String("setNew"))
        made = new SetNodeAttributeCommandImpl(document, b, titleAttribute, DOM::DOMString("n"));
    else if (command == QLatin1String("setOld"))
        made = new SetNodeAttributeCommandImpl(document, i, titleAttribute, DOM::DOMString("n"));
    else if (command == QLatin1String("removeAttr"))
        made = new RemoveNodeAttributeCommandImpl(document, i, titleAttribute);
    else
        made = new RemoveNodeAttributeCommandImpl(document, b, titleAttribute);
    QVERIFY(made);
    Held<EditCommandImpl> held(made);

    // Join works across parents here only when both texts share one: move the first beside it.
    if (command == QLatin1String("join")) {
        // The command already holds both text pointers; moving the first text now is enough, since
        // the tree only matters once the command is applied.
        int code = 0;
        i->insertBefore(b->firstChild(), text, code);
        QCOMPARE(code, 0);
    }
    const QString start = command == QLatin1String("join") ? QStringLiteral("p(b,i[title=t](#B,#abcdef))") : before;
    QCOMPARE(describe(p), start);

    // The first round applies and the second reapplies. Undoing twice also shows that a redo
    // leaves the command with everything its next undo needs.
    for (int round = 0; round < 2; ++round) {
        round ? held->reapply() : held->apply();
        // State 1 stands for applied and 0 for unapplied, also in the row where the tree does not
        // change.
        QCOMPARE(held->state(), 1);
        QCOMPARE(describe(p), applied);
        // The string comparison reads only forward links, so a wrong parent or previous-sibling
        // link would show up only here.
        QCOMPARE(treeIntegrity(document), QString());
        held->unapply();
        QCOMPARE(held->state(), 0);
        QCOMPARE(describe(p), start);
        QCOMPARE(treeIntegrity(document), QString());
    }
    u->deref();
}

// A step the DOM refuses changes nothing, and neither its undo nor its redo touches the tree.
void TestEditCommands::refusedStepIsNoOp_data()
{
    QTest::addColumn<QString>("command");
    // The text is "abc", three characters long, so the offsets 5, 9 and 7 used by the first three
    // rows all lie beyond its end.
    QTest::newRow("delete past the end") << "deleteText";
    QTest::newRow("insert text past the end") << "insertText";
    QTest::newRow("split past the end") << "split";
    QTest::newRow("split a text without parent") << "splitOrphan";
    // The paragraph would go before its own descendant, and in the next row be appended to it.
    // Either would make a cycle.
    QTest::newRow("insert an ancestor") << "insertAncestor";
    QTest::newRow("append into itself") << "appendSelf";
    QTest::newRow("remove a node moved elsewhere") << "removeMoved";
    QTest::newRow("join texts of different parents") << "join";
}

void TestEditCommands::refusedStepIsNoOp()
{
    QFETCH(QString, command);
    EditPage page(QStringLiteral("<div id=d><p id=p><b id=b>B</b><i id=i>abc</i></p><p id=q>q</p></div>"));
    DOM::DocumentImpl* document = page.document;
    DOM::ElementImpl* d = page.byId(QStringLiteral("d"));
    DOM::ElementImpl* p = page.byId(QStringLiteral("p"));
    DOM::ElementImpl* q = page.byId(QStringLiteral("q"));
    DOM::ElementImpl* b = page.byId(QStringLiteral("b"));
    DOM::TextImpl* text = textOf(page.byId(QStringLiteral("i"))->firstChild());
    auto* orphan = new DOM::TextImpl(document, DOM::DOMString("orphan"));
    // No parent holds this text, so the test's reference is what keeps it alive until the end.
    orphan->ref();

    EditCommandImpl* made = nullptr;
    if (command == QLatin1String("deleteText"))
        made = new DeleteTextCommandImpl(document, text, 5, 1);
    else if (command == QLatin1String("insertText"))
        made = new InsertTextCommandImpl(document, text, 9, DOM::DOMString("xyz"));
    else if (command == QLatin1String("split"))
        made = new SplitTextNodeCommandImpl(document, text, 7);
    else if (command == QLatin1String("splitOrphan"))
        made = new SplitTextNodeCommandImpl(document, orphan, 2);
    else if (command == QLatin1String("insertAncestor"))
        made = new InsertNodeBeforeCommandImpl(document, p, b);
    else if (command == QLatin1String("appendSelf"))
        made = new AppendNodeCommandImpl(document, b, p);
    else if (command == QLatin1String("removeMoved"))
        made = new RemoveNodeCommandImpl(document, b);
    else
        made = new JoinTextNodesCommandImpl(document, textOf(q->firstChild()), text);
    Held<EditCommandImpl> held(made);
    if (command == QLatin1String("removeMoved")) {
        // Someone else moved the node before the step ran; undo must not pull it back.
        int code = 0;
        // The bold element now sits in the second paragraph, no longer under the parent it had
        // when the command was made.
        q->appendChild(b, code);
        QCOMPARE(code, 0);
    }
    // Taken after the move, so the moved place is what must survive all three calls.
    const QString before = describe(d);

    held->apply();
    QCOMPARE(describe(d), before);
    // The orphan lies outside the described subtree, so a split that shortened it would be missed
    // without its own check.
    QCOMPARE(describe(orphan), QStringLiteral("#orphan"));
    held->unapply();
    QCOMPARE(describe(d), before);
    // The redo must be refused as well: a step that did nothing the first time may not act on a
    // later run.
    held->reapply();
    QCOMPARE(describe(d), before);
    QCOMPARE(describe(orphan), QStringLiteral("#orphan"));
    QCOMPARE(treeIntegrity(document), QString());
    orphan->deref();
}

void TestEditCommands::removedNodeReturnsBeforeFormerSibling()
{
    EditPage page(QStringLiteral("<p id=p><b>1</b><i id=m>2</i><u id=n>3</u></p>"));
    DOM::ElementImpl* p = page.byId(QStringLiteral("p"));
    DOM::ElementImpl* m = page.byId(QStringLiteral("m"));
    Held<RemoveNodeCommandImpl> removal(new RemoveNodeCommandImpl(page.document, m));
    removal->apply();
    QCOMPARE(describe(p), QStringLiteral("p(b(#1),u(#3))"));
    // Content added in between does not move the node's place.
    int code = 0;
    // The new element goes directly before the underlined one, which followed the removed node.
    // Undo inserts before that same sibling, so the removed node lands after the new element, not
    // at its old index.
    p->insertBefore(page.document->createHTMLElement(DOM::DOMString("s"), true), page.byId(QStringLiteral("n")), code);
    removal->unapply();
    QCOMPARE(describe(p), QStringLiteral("p(b(#1),s,i(#2),u(#3))"));

    // The underlined element is the last child, so there is no following sibling to return before.
    // Undo appends it, and it ends up after the element added in between.
    Held<RemoveNodeCommandImpl> last(new RemoveNodeCommandImpl(page.document, page.byId(QStringLiteral("n"))));
    last->apply();
    p->appendChild(page.document->createHTMLElement(DOM::DOMString("s"), true), code);
    last->unapply();
    QCOMPARE(describe(p), QStringLiteral("p(b(#1),s,i(#2),s,u(#3))"));
}

void TestEditCommands::splitRedoReusesTheNewNode()
{
    EditPage page(QStringLiteral("<p id=p>abcdef</p>"));
    DOM::ElementImpl* p = page.byId(QStringLiteral("p"));
    DOM::NodeImpl* original = p->firstChild();
    Held<SplitTextNodeCommandImpl> split(new SplitTextNodeCommandImpl(page.document, textOf(original), 2));
    split->apply();
    // The new node takes the head "ab" and goes first, while the original keeps the tail "cdef".
    // Pointers to the original stay in the tree but now mean the second half.
    DOM::NodeImpl* first = split->firstText();
    QCOMPARE(p->firstChild(), first);
    QCOMPARE(p->lastChild(), original);
    split->unapply();
    QCOMPARE(describe(p), QStringLiteral("p(#abcdef)"));
    QCOMPARE(p->firstChild(), original);
    split->reapply();
    // Compares identity, not only content: a later step may hold a pointer to this node, and a
    // fresh one on redo would leave that step working on a node outside the tree.
    QCOMPARE(p->firstChild(), first);
    QCOMPARE(describe(p), QStringLiteral("p(#ab,#cdef)"));
}

void TestEditCommands::joinRecordsFirstLength()
{
    EditPage page(QStringLiteral("<p id=p>ab</p>"));
    DOM::ElementImpl* p = page.byId(QStringLiteral("p"));
    auto* second = new DOM::TextImpl(page.document, DOM::DOMString("cd"));
    int code = 0;
    p->appendChild(second, code);
    DOM::NodeImpl* first = p->firstChild();
    Held<JoinTextNodesCommandImpl> join(new JoinTextNodesCommandImpl(page.document, textOf(first), second));
    join->apply();
    // The length of "ab" is 2. It marks where the joined "abcd" must be cut again on undo.
    QCOMPARE(join->offset(), qint64(2));
    QCOMPARE(describe(p), QStringLiteral("p(#abcd)"));
    // The second text survives and takes in the data, while the first leaves the tree. The command
    // must keep it alive, since undo brings back the same node.
    QVERIFY(!first->parentNode());
    join->unapply();
    QCOMPARE(describe(p), QStringLiteral("p(#ab,#cd)"));
    QCOMPARE(p->firstChild(), first);
}

// The inline style was changed after the attribute was last written: the removal records (and undo
// restores) the current style text, not the stale attribute.
void TestEditCommands::styleAttributeRecordsCurrentStyle()
{
    EditPage page(QStringLiteral("<p id=p style='color: red'>x</p>"));
    DOM::ElementImpl* p = page.byId(QStringLiteral("p"));
    // Changes the declaration directly, not through the attribute, so the attribute text written
    // by the parser still says red.
    p->inlineStyleDecls()->setProperty(DOM::CSS_PROP_COLOR, DOM::DOMString("blue"));
    Held<RemoveNodeAttributeCommandImpl> removal(
        new RemoveNodeAttributeCommandImpl(page.document, p, DOM::styleAttributeId));
    removal->apply();
    QVERIFY(p->getAttribute(DOM::DOMString("style")).isNull());
    removal->unapply();
    QCOMPARE(p->getAttribute(DOM::DOMString("style")).string().trimmed(), QStringLiteral("color: blue;"));

    // Made while the colour is blue, but applied after it has turned green. Undo must give green,
    // so the value has to be recorded when the command is applied, not when it is constructed.
    Held<RemoveCSSPropertyCommandImpl> property(
        new RemoveCSSPropertyCommandImpl(page.document, p->inlineStyleDecls(), DOM::CSS_PROP_COLOR));
    // The last argument makes the property important, and undo has to restore that along with the
    // value.
    p->inlineStyleDecls()->setProperty(DOM::CSS_PROP_COLOR, DOM::DOMString("green"), true);
    property->apply();
    QVERIFY(p->inlineStyleDecls()->getPropertyValue(DOM::CSS_PROP_COLOR).isEmpty());
    property->unapply();
    QCOMPARE(p->inlineStyleDecls()->getPropertyValue(DOM::CSS_PROP_COLOR).string(), QStringLiteral("green"));
    QVERIFY(p->inlineStyleDecls()->getPropertyPriority(DOM::CSS_PROP_COLOR));
}

void TestEditCommands::compositeUndoAndRedoOrder()
{
    EditPage page(QStringLiteral("<p>x</p>"));
    QStringList log;
    Held<TestComposite> composite(new TestComposite(page.document, &log, 3));
    composite->apply();
    QCOMPARE(log, QStringList({"apply 1", "apply 2", "apply 3"}));
    QCOMPARE(composite->commands().size(), 3);
    log.clear();
    composite->unapply();
    // Undo runs from the last step to the first, because each step expects the tree as it stood
    // right after it was applied.
    QCOMPARE(log, QStringList({"unapply 3", "unapply 2", "unapply 1"}));
    QCOMPARE(composite->state(), 0);
    log.clear();
    composite->reapply();
    QCOMPARE(log, QStringList({"apply 1", "apply 2", "apply 3"}));
    // Still 1 after the redo: reapply went through the three recorded steps and did not call
    // performApply again, which would have added new ones.
    QCOMPARE(composite->performApplies, 1);
    QCOMPARE(composite->state(), 1);
}

void TestEditCommands::emptyCompositeChangesNothing()
{
    EditPage page(QStringLiteral("<p id=p>x</p>"));
    QStringList log;
    // No numbered steps and no action, so performApply runs without recording anything.
    Held<TestComposite> composite(new TestComposite(page.document, &log, 0));
    const QString before = describe(page.document->body());
    composite->apply();
    composite->unapply();
    composite->reapply();
    QVERIFY(composite->commands().isEmpty());
    QCOMPARE(describe(page.document->body()), before);
}

// Each step starts from the ending selection the one before it left, and its own ending
// selection is at once the top-level command's; the starting selection stays the caret.
void TestEditCommands::selectionsReachTheTopCommand()
{
    EditPage page(QStringLiteral("<p id=p>x</p>"));
    DOM::NodeImpl* body = page.document->body();
    // The caret is set before the command is constructed, so that the command can start from it;
    // the starting selection is checked against offset 0 below.
    page.part().setCaret(DOM::Selection(DOM::Position(body, 0)));
    QStringList log;
    Held<TestComposite> composite(new TestComposite(page.document, &log, 2));
    QList<qint64> seen;
    // Reads the top-level command's selection while it is still being applied. With two steps done
    // it must already be 2, not updated only once apply returns.
    composite->action = [&](TestComposite* self) { seen << self->endingSelection().start().offset(); };
    composite->apply();
    QCOMPARE(seen, QList<qint64>({2}));
    QCOMPARE(composite->endingSelection().start(), DOM::Position(body, 2));
    QCOMPARE(composite->startingSelection().start(), DOM::Position(body, 0));
    // Index 1 is the second step. It starts at offset 1, where the first step left the caret, not
    // at the composite's own start, 0.
    QCOMPARE(composite->commands().at(1)->startingSelection().start(), DOM::Position(body, 1));
}

void TestEditCommands::editorHearsTopLevelCommandsOnly()
{
    EditPage page(QStringLiteral("<p>x</p>"));
    // Installed before the first apply so that no notification is missed.
    RecordingEditor* editor = page.recordEditor();
    QStringList log;
    Held<TestComposite> composite(new TestComposite(page.document, &log, 3));
    composite->apply();
    composite->unapply();
    composite->reapply();
    // Three steps through three calls make nine step runs, yet the log holds three entries.
    QCOMPARE(editor->log, QStringList({"applied", "unapplied", "reapplied"}));
    for (EditCommandImpl* step : composite->commands()) {
        QVERIFY(step->isSubCommand());
        // The raw pointer inside the holder is compared, since the parent link must name the very
        // composite that ran the step.
        QCOMPARE(step->parent(), composite.command);
    }
}

// The step's link to its composite does not own it: dropping the last outside reference frees
// the whole tree, and a step someone still holds no longer points at the freed composite.
void TestEditCommands::commandTreesAreFreed()
{
    EditPage page(QStringLiteral("<p>x</p>"));
    // The component's own editor keeps applied commands for undo: this looks at the tree alone.
    page.recordEditor();
    QStringList log;
    auto* composite = new TestComposite(page.document, &log, 2);
    composite->ref();
    composite->apply();
    QCOMPARE(LoggingStep::live, 2);
    // The extra reference lets one step outlive its composite, which tells a cleared parent link
    // from one left pointing at freed memory.
    EditCommandImpl* kept = composite->commands().first();
    kept->ref();
    composite->deref();
    QCOMPARE(TestComposite::live, 0);
    // The kept step is the one left of two; the other was freed together with the composite.
    QCOMPARE(LoggingStep::live, 1);
    QVERIFY(!kept->parent());
    QVERIFY(!kept->isSubCommand());
    kept->deref();
    QCOMPARE(LoggingStep::live, 0);
}

void TestEditCommands::referencesBackAfterTearDown()
{
    EditPage page(QStringLiteral("<p id=p><b id=b>ab</b><i id=i>cdef</i></p>"));
    // Without the undo stacks of the component's own editor, which hold the command.
    page.recordEditor();
    DOM::ElementImpl* b = page.byId(QStringLiteral("b"));
    DOM::ElementImpl* i = page.byId(QStringLiteral("i"));
    DOM::NodeImpl* text = i->firstChild();
    // The counts are the baseline, taken after the lookups and the editor change but before a
    // command exists, so any difference at the end comes from the command.
    const int bRefs = b->refCount();
    const int textRefs = text->refCount();
    const int documentRefs = page.document->refCount();
    const unsigned documentNodeRefs = page.document->ownNodeRefCount();
    {
        // The inner scope ends the holder's life, and with it the command, before the counts are
        // compared.
        QStringList log;
        Held<TestComposite> composite(new TestComposite(page.document, &log, 0));
        composite->action = [&](TestComposite* self) {
            self->replaceText(textOf(text), 1, 2, DOM::DOMString("XY"));
            self->removeNodePreservingChildren(b);
            // Inserting at offset 2 inside a text splits it, so the command also comes to hold a
            // text node that was not on the page before.
            self->insertNodeAt(page.document->createHTMLElement(DOM::DOMString("u"), true), text, 2);
        };
        composite->apply();
        composite->unapply();
        composite->reapply();
        // Ends unapplied, so the nodes are back under their first parents. In the applied state
        // the removed bold element would have a different count for that reason alone.
        composite->unapply();
        QCOMPARE(describe(page.byId(QStringLiteral("p"))), QStringLiteral("p(b(#ab),i(#cdef))"));
    }
    // A higher count would mean that the freed command kept a reference, a lower one that it
    // released more than it took.
    QCOMPARE(b->refCount(), bRefs);
    QCOMPARE(text->refCount(), textRefs);
    QCOMPARE(page.document->refCount(), documentRefs);
    QCOMPARE(page.document->ownNodeRefCount(), documentNodeRefs);
}

// insertNodeAt into <p id=p><b>B</b><i>I</i>abcd</p>.
void TestEditCommands::insertNodeAt_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("result");
    // For a container the offset counts children: 1 is the place before the italic element. In the
    // next row 9 exceeds the three children, so the node is appended.
    QTest::newRow("container, child index") << "p" << 1 << "p(b(#B),u,i(#I),#abcd)";
    QTest::newRow("container, past the children") << "p" << 9 << "p(b(#B),i(#I),#abcd,u)";
    // At either end of a text the node goes beside it without a split: offset 0 puts it before,
    // and 4, the length of "abcd", after. Offset 2 cuts the text in two around it.
    QTest::newRow("text at its start") << "abcd" << 0 << "p(b(#B),i(#I),u,#abcd)";
    QTest::newRow("text inside") << "abcd" << 2 << "p(b(#B),i(#I),#ab,u,#cd)";
    QTest::newRow("text at its end") << "abcd" << 4 << "p(b(#B),i(#I),#abcd,u)";
}

void TestEditCommands::insertNodeAt()
{
    QFETCH(QString, reference);
    QFETCH(int, offset);
    QFETCH(QString, result);
    EditPage page(QStringLiteral("<p id=p><b>B</b><i>I</i>abcd</p>"));
    DOM::ElementImpl* p = page.byId(QStringLiteral("p"));
    // The paragraph is found by id; any other reference is the data of a text node.
    DOM::NodeImpl* ref = reference == QLatin1String("p") ? static_cast<DOM::NodeImpl*>(p) : page.text(reference);
    QVERIFY(ref);
    QStringList log;
    Held<TestComposite> composite(new TestComposite(page.document, &log, 0));
    composite->action = [&](TestComposite* self) {
        self->insertNodeAt(page.document->createHTMLElement(DOM::DOMString("u"), true), ref, offset);
    };
    composite->apply();
    QCOMPARE(describe(p), result);
    composite->unapply();
    // For the inside row this also shows the two halves joined again, since an unjoined split
    // would read "#ab,#cd".
    QCOMPARE(describe(p), QStringLiteral("p(b(#B),i(#I),#abcd)"));
    QCOMPARE(treeIntegrity(page.document), QString());
}

void TestEditCommands::removeNodeAndPrune_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("result");
    // Taking out "x" empties the bold element, which goes too; the paragraph still holds "y" and
    // ends the pruning.
    QTest::newRow("emptied inline pruned, paragraph kept") << "<p id=p><b id=b>x</b>y</p><p id=q>z</p>"
                                                           << "x"
                                                           << ""
                                                           << "div(p(#y),p(#z))";
    QTest::newRow("emptied paragraph pruned too") << "<p id=q>z</p><p id=p><b id=b>x</b></p>"
                                                  << "x"
                                                  << ""
                                                  << "div(p(#z))";
    // The stop node stays although it is now empty, so its parents are not considered either.
    QTest::newRow("stop node kept") << "<p id=p><b id=b>x</b>y</p>"
                                    << "x"
                                    << "b"
                                    << "div(p(b,#y))";
    // The bold element goes, but the line break and the text before it keep the paragraph.
    QTest::newRow("line break stops the walk") << "<p id=p>a<br><b id=b>x</b></p>"
                                               << "x"
                                               << ""
                                               << "div(p(#a,br))";
}

void TestEditCommands::removeNodeAndPrune()
{
    QFETCH(QString, markup);
    QFETCH(QString, removed);
    QFETCH(QString, stop);
    QFETCH(QString, result);
    // The editable wrapper gives the pruning an editable root to work in, and the expected results
    // start from it.
    EditPage page(QStringLiteral("<div id=root contenteditable=true>") + markup + QStringLiteral("</div>"));
    DOM::ElementImpl* root = page.byId(QStringLiteral("root"));
    const QString before = describe(root);
    // An empty cell in the table means that there is no stop node.
    DOM::NodeImpl* stopNode = stop.isEmpty() ? nullptr : page.byId(stop);
    QStringList log;
    Held<TestComposite> composite(new TestComposite(page.document, &log, 0));
    composite->action = [&](TestComposite* self) { self->removeNodeAndPrune(page.text(removed), stopNode); };
    composite->apply();
    QString described = describe(root);
    // The wrapper's own attribute is cut out to match the table. The earlier snapshot keeps it, so
    // the comparison after undo uses the uncut string.
    described.remove(QStringLiteral("[contenteditable=true]"));
    QCOMPARE(described, result);
    composite->unapply();
    QCOMPARE(describe(root), before);
    composite->reapply();
    described = describe(root);
    described.remove(QStringLiteral("[contenteditable=true]"));
    QCOMPARE(described, result);
    QCOMPARE(treeIntegrity(page.document), QString());
}

void TestEditCommands::removeNodePreservingChildren()
{
    EditPage page(QStringLiteral("<p id=p>0<span id=s>a<b>b</b>c</span>1</p>"));
    DOM::ElementImpl* p = page.byId(QStringLiteral("p"));
    QStringList log;
    Held<TestComposite> composite(new TestComposite(page.document, &log, 0));
    composite->action
        = [&](TestComposite* self) { self->removeNodePreservingChildren(page.byId(QStringLiteral("s"))); };
    composite->apply();
    // The three children take the span's place in order, between "0" and "1". Undo must gather
    // exactly these under the span again, leaving its neighbours outside.
    QCOMPARE(describe(p), QStringLiteral("p(#0,#a,b(#b),#c,#1)"));
    composite->unapply();
    QCOMPARE(describe(p), QStringLiteral("p(#0,span(#a,b(#b),#c),#1)"));
    composite->reapply();
    QCOMPARE(describe(p), QStringLiteral("p(#0,#a,b(#b),#c,#1)"));
    QCOMPARE(treeIntegrity(page.document), QString());
}

void TestEditCommands::typingStyleSpan()
{
    EditPage page(QStringLiteral("<p id=p>x</p>"));
    auto* style = new DOM::CSSStyleDeclarationImpl(nullptr);
    style->setProperty(DOM::CSS_PROP_COLOR, DOM::DOMString("red"));
    // Set on the component's own editor, which this test leaves in place, as that is where the
    // composite finds the typing style.
    page.part().editor()->setTypingStyle(style);
    QStringList log;
    Held<TestComposite> composite(new TestComposite(page.document, &log, 0));
    // Called without applying the composite: the span is only made, not inserted, as the missing
    // parent confirms.
    DOM::ElementImpl* span = composite->createTypingStyleSpan();
    // Nothing in the tree holds the span, so the test takes a reference before reading from it.
    span->ref();
    QVERIFY(!span->parentNode());
    // The strings are copied out so that the span can be released before the comparisons, each of
    // which returns from the test when it fails.
    const QString styleText = span->getAttribute(DOM::DOMString("style")).string().trimmed();
    const QString kind = span->getAttribute(DOM::DOMString("class")).string();
    const QString name = span->nodeName().string().toLower();
    span->deref();
    QCOMPARE(name, QStringLiteral("span"));
    QCOMPARE(styleText, QStringLiteral("color: red;"));
    QCOMPARE(kind, QStringLiteral("orvel-style-span"));
}

// Makes a GUI application before the tests run, which documents need in order to be created.
QTEST_MAIN(TestEditCommands)
#include "tst_edit_commands.moc"
