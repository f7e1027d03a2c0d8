/*
 * Builds a live page for the editing tests and turns positions and subtrees into short strings
 * that a test can compare. The constructor ties view, component and document together, parses the
 * markup and lays it out; the destructor undoes this in a fixed order, selections first and shared
 * rendering state last. The string from describe follows first-child and next-sibling links, and
 * treeIntegrity checks the backward links that such a string cannot show.
 */
#include "editing_fixture.h"

#include "core/element_impl.h"
#include "core/named_attr_map_impl.h"
#include "part/editing_context.h"
#include "rendering/line_breaker.h"
#include "rendering/render_object.h"
#include "tests/common/shown_page.h"

#include <functional>

EditPage::EditPage(const QString& markup)
    : document(new DOM::HTMLDocumentImpl(&view))
{
    document->ref();
    // The view's layout() does nothing while shown is null, so the document is set before the
    // markup goes in.
    part().shown = document;
    document->setURL(QUrl(QStringLiteral("http://127.0.0.1:1/page.html")));
    showPage(document, markup);
    // Editing reads the lines and text boxes of the current layout.
    if (orvel::RenderObject* root = document->renderer())
        root->layout();
}

EditPage::~EditPage()
{
    // The component's selections hold nodes of the page.
    part().editorContext()->reset();
    // From here a layout request to the view finds no document, so none runs while the renderers
    // go.
    part().shown = nullptr;
    orvel::lineLayoutState().reset();
    if (document->attached())
        document->detach();
    document->deref();
    orvel::RenderObject::cleanup();
}

DOM::ElementImpl* EditPage::byId(const QString& id) const
{
    return elementById(document, id);
}

DOM::NodeImpl* EditPage::text(const QString& data) const
{
    // Walks in document order and compares the whole data: for "ab", a text "abc" does not match.
    for (DOM::NodeImpl* node = document->firstChild(); node; node = node->traverseNextNode()) {
        if (node->isTextNode() && node->nodeValue().string() == data)
            return node;
    }
    return nullptr;
}

RecordingEditor* EditPage::recordEditor()
{
    auto* editor = new RecordingEditor(&part());
    // The context's smart pointer takes the editor over and drops the previous one; the caller
    // must not delete the returned pointer.
    part().editorContext()->editor.reset(editor);
    return editor;
}

QString nameOf(const DOM::Position& position)
{
    const DOM::NodeImpl* node = position.node();
    if (!node)
        return QStringLiteral("null");
    const QString name = node->isTextNode() ? node->nodeValue().string() : node->nodeName().string().toLower();
    // Offset 2 in a text "abc" gives "abc:2"; offset 1 in a paragraph gives "p:1".
    return name + QLatin1Char(':') + QString::number(position.offset());
}

QString describe(const DOM::NodeImpl* node)
{
    if (!node)
        return QStringLiteral("null");
    if (node->isTextNode())
        return QLatin1Char('#') + node->nodeValue().string();
    QString text = node->nodeName().string().toLower();
    if (node->isElementNode()) {
        const auto* element = static_cast<const DOM::ElementImpl*>(node);
        QStringList attributes;
        if (const DOM::NamedAttrMapImpl* map = element->attributes(true)) {
            for (unsigned i = 0; i < map->length(); ++i) {
                const QString name = map->entryAt(i).name().string();
                // The id is left out so that markup can carry ids for byId without repeating them
                // in expected strings.
                if (name != QLatin1String("id"))
                    attributes << name + QLatin1Char('=') + DOM::DOMString(map->valueAt(i)).string();
            }
        }
        // Sorting keeps the result the same when an undo puts an attribute back at another place
        // in the map.
        attributes.sort();
        if (!attributes.isEmpty())
            text += QLatin1Char('[') + attributes.join(QLatin1Char(' ')) + QLatin1Char(']');
    }
    // A childless node gets no parentheses, so an emptied bold element reads "b", not "b()".
    if (node->firstChild()) {
        QStringList children;
        for (const DOM::NodeImpl* child = node->firstChild(); child; child = child->nextSibling())
            children << describe(child);
        text += QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return text;
}

QString treeIntegrity(const DOM::NodeImpl* root)
{
    // Held in a std::function so that the lambda can call itself; the first mismatch found ends
    // the walk.
    std::function<QString(const DOM::NodeImpl*)> check = [&](const DOM::NodeImpl* node) -> QString {
        const DOM::NodeImpl* previous = nullptr;
        for (const DOM::NodeImpl* child = node->firstChild(); child; child = child->nextSibling()) {
            if (child->parentNode() != node || child->previousSibling() != previous)
                return QStringLiteral("links of %1 under %2").arg(describe(child), node->nodeName().string());
            const QString inner = check(child);
            if (!inner.isEmpty())
                return inner;
            previous = child;
        }
        // After the loop previous is the last child reached, or null for a childless node, whose
        // lastChild() must then be null too.
        return node->lastChild() == previous ? QString() : QStringLiteral("last child of %1").arg(describe(node));
    };
    return check(root);
}
