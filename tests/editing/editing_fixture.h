#ifndef ORVEL_TESTS_EDITING_EDITING_FIXTURE_H
#define ORVEL_TESTS_EDITING_EDITING_FIXTURE_H

// Pages parsed from HTML into a rendered document of a component, for the editing tests; an editor
// that records what the commands tell it.

#include "editing/editor.h"
#include "editing/position.h"
#include "html/html_document_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_arena.h"
#include "rendering/render_block.h"
#include "tests/common/owning_view.h"

#include <QStringList>

// A component without scripts that shows the test's document.
class EditTestPart : public OrvelPart {
public:
    ScriptProxy* jScript() override { return nullptr; }
    DOM::NodeImpl* ownerFrameElement() const override { return nullptr; }
    DOM::EventListener* createHTMLEventListener(const QString&, const QString&, DOM::NodeImpl*, bool) override
    {
        return nullptr;
    }
    DOM::DocumentImpl* xmlDocImpl() const override { return shown; }
    DOM::DocumentImpl* shown = nullptr;
    using OrvelPart::internals;
};

class EditTestView : public OwningView<EditTestPart> {
public:
    EditTestPart& testPart() { return m_part; }
    // Commands bring layout up to date between their steps: lay the page out at once.
    void layout() override
    {
        if (m_part.shown && m_part.shown->renderer())
            m_part.shown->renderer()->layout();
    }
};

// Logs "applied", "unapplied" and "reapplied" for each top-level command, and "closeTyping".
class RecordingEditor : public DOM::Editor {
public:
    using Editor::Editor;
    void appliedEditing(orvel::EditCommandImpl*) override { log << QStringLiteral("applied"); }
    void unappliedEditing(orvel::EditCommandImpl*) override { log << QStringLiteral("unapplied"); }
    void reappliedEditing(orvel::EditCommandImpl*) override { log << QStringLiteral("reapplied"); }
    void closeTyping() override { log << QStringLiteral("closeTyping"); }
    QStringList log;
};

// An attached, styled HTML document of a view and its component.
class EditPage {
public:
    explicit EditPage(const QString& markup);
    ~EditPage();
    EditPage(const EditPage&) = delete;
    EditPage& operator=(const EditPage&) = delete;

    EditTestPart& part() { return view.testPart(); }
    // The element whose id attribute is the id.
    DOM::ElementImpl* byId(const QString& id) const;
    // The first text node whose data is the text.
    DOM::NodeImpl* text(const QString& data) const;
    // Installs a recording editor as the component's editor.
    RecordingEditor* recordEditor();

    EditTestView view;
    DOM::HTMLDocumentImpl* document;
};

// A renderer whose caret is at (10, 20), 14 pixels high.
class CaretBox : public orvel::RenderBlock {
public:
    CaretBox()
        : RenderBlock(nullptr)
    {
    }
    void caretGeometry(int, int, int& x, int& y, int& width, int& height) const override
    {
        x = 10;
        y = 20;
        width = 5;
        height = 14;
    }
};

// Puts a caret box in place of an element's renderer for the test's scope.
struct HookedCaretBox {
    explicit HookedCaretBox(DOM::NodeImpl* node)
        : node(node)
        , original(node->renderer())
        , box(new (&arena) CaretBox)
    {
        node->setRenderer(box);
    }
    ~HookedCaretBox()
    {
        node->setRenderer(original);
        delete box;
    }
    DOM::NodeImpl* node;
    orvel::RenderObject* original;
    orvel::RenderArena arena;
    CaretBox* box;
};

// "node:offset", the node as its text's data or its lower-case name; "null" for no node.
QString nameOf(const DOM::Position& position);
// The subtree as "name[attr=value](children)", texts as "#data"; attributes other than id in name order.
QString describe(const DOM::NodeImpl* node);
// Empty when every parent, child and sibling link under root agrees.
QString treeIntegrity(const DOM::NodeImpl* root);

#endif
