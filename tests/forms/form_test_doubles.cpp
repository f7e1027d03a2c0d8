/*
 * Supplies the documents, controls and render objects that form tests run against, and writes down
 * what happens to them. A FormDocument holds the document and creates elements in it, and
 * buildFormTree fills a parent from a short text notation. The listener, the input and the text
 * area renderer append what they see to string lists that a test can compare afterwards. The
 * renderers made here come from the document's render arena, so the arena must be set before one
 * is asked for.
 */
#include "form_test_doubles.h"

#include "rendering/render_arena.h"

#include "core/character_data_impl.h"
#include "core/dom_event.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_text_area_element_impl.h"
#include "html/html_document_impl.h"
#include "style/render_style.h"

#include <QTextEdit>

using namespace DOM;

void FunctionListener::handleEvent(Event& event)
{
    EventImpl* impl = event.handle();
    if (m_log)
        *m_log << m_label + QLatin1Char(':') + impl->type().string();
    // The log entry comes before the action, so events that the action sets off are logged after
    // this one.
    if (m_action)
        m_action(impl);
}

// m_view is declared before m_document, so it is already constructed when its address is passed
// on.
FormDocument::FormDocument(bool withView)
    : m_document(new HTMLDocumentImpl(withView ? &m_view : nullptr))
{
    m_document->ref();
    m_document->setURL(QUrl(QStringLiteral("http://example.org/dir/page.html")));
    // Renderers of the page's elements live in the arena an attached document would have.
    m_document->setRenderArena(new orvel::RenderArena());
    int code = 0;
    ElementImpl* html = create(QStringLiteral("html"));
    m_document->appendChild(html, code);
    m_body = add(html, QStringLiteral("body"));
}

FormDocument::~FormDocument()
{
    // Members are destroyed after this body, so the view still exists while the document gives up
    // this reference.
    m_document->deref();
}

ElementImpl* FormDocument::create(const QString& tag, const QStringList& attributes) const
{
    ElementImpl* element = m_document->createElement(DOMString(tag));
    // A trailing name without a value is dropped: {"type", "text", "name"} sets just type.
    for (int i = 0; i + 1 < attributes.size(); i += 2)
        setAttribute(element, attributes.at(i), attributes.at(i + 1));
    return element;
}

ElementImpl* FormDocument::add(NodeImpl* parent, const QString& tag, const QStringList& attributes) const
{
    ElementImpl* element = create(tag, attributes);
    int code = 0;
    parent->appendChild(element, code);
    return element;
}

void FormDocument::addText(NodeImpl* parent, const QString& text) const
{
    int code = 0;
    parent->appendChild(new TextImpl(m_document, DOMString(text)), code);
}

// A new element has no references yet; the attribute change takes one of its own for its duration,
// which must not be the last.
void FormDocument::setAttribute(ElementImpl* element, const QString& name, const QString& value) const
{
    int code = 0;
    element->ref();
    element->setAttribute(DOMString(name), DOMString(value), code);
    element->derefWithoutDeleting();
}

void FormDocument::removeAttribute(ElementImpl* element, const QString& name) const
{
    int code = 0;
    element->ref();
    element->removeAttribute(DOMString(name), code);
    element->derefWithoutDeleting();
}

TestInput::TestInput(DocumentImpl* document, int type, HTMLFormElementImpl* form)
    : HTMLGenericFormElementImpl(document, form)
    , m_type(type)
{
}

quint32 TestInput::id() const
{
    return ID_INPUT;
}

bool TestInput::appendFormData(QTextCodec* codec, FormDataEntries& entries, bool multipart)
{
    Q_UNUSED(multipart);
    // A refused control leaves entries untouched. Otherwise two items are added, the encoded name
    // and then the value, so names and values alternate in the list.
    if (name().isEmpty() || m_type == 5 || m_type == 6 || m_type == 9 || m_type == 10)
        return false;
    entries << HTMLFormElementImpl::encodeWithCodec(codec, name().string());
    if (m_type == 7)
        entries << fileContent;
    else
        entries << HTMLFormElementImpl::encodeWithCodec(
            codec, getAttribute(makeCombinedId(emptyNamespace, ATTR_VALUE)).string());
    return true;
}

void TestInput::defaultEventHandler(EventImpl* event)
{
    // Events bubbling up from another target are not logged, and neither is DOMActivate.
    if (event->target() == this && event->id() != DOMACTIVATE_EVENT)
        seen << event->type().string();
    // A submit input submits on its click, as the input element does.
    if (event->target() == this && event->id() == CLICK_EVENT && (m_type == 5 || m_type == 9) && form() && !disabled())
        form()->dispatchSubmit();
    HTMLGenericFormElementImpl::defaultEventHandler(event);
}

TestTextAreaRenderer::TestTextAreaRenderer(HTMLTextAreaElementImpl* element, QStringList* log)
    : RenderTextArea(element)
    , m_log(log)
{
}

void TestTextAreaRenderer::detach()
{
    *m_log << QStringLiteral("destroyed");
    // The log entry is written first, so nothing of this object is used after the base class has
    // detached it.
    RenderTextArea::detach();
}

bool TestTextAreaRenderer::forwardEvent(EventImpl* event)
{
    *m_log << QStringLiteral("forward:") + event->type().string();
    // The base version is not called, so the event never reaches the widget; the test picks the
    // answer through consumeEvents.
    return consumeEvents;
}

orvel::RenderObject* RecordedTextAreaElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle*)
{
    return arena ? new (arena) TestTextAreaRenderer(this, m_log) : nullptr;
}

void typeIntoTextArea(HTMLTextAreaElementImpl* area, const QString& text)
{
    // The area must already have a renderer, because the pointer is used unchecked.
    auto* object = static_cast<orvel::RenderTextArea*>(area->renderer());
    object->textEdit()->setPlainText(text);
}

TestContainerRenderer::TestContainerRenderer(NodeImpl* node)
    : RenderBlock(node)
{
    auto* style = new orvel::RenderStyle;
    style->setDisplay(orvel::RenderStyle::Block);
    setStyle(style);
}

TestContainerRenderer* TestContainerRenderer::make(NodeImpl* node)
{
    orvel::RenderArena* arena = node->document() ? node->document()->renderArena() : nullptr;
    return arena ? new (arena) TestContainerRenderer(node) : nullptr;
}

QList<orvel::RenderObject*> TestContainerRenderer::childList() const
{
    QList<orvel::RenderObject*> list;
    for (orvel::RenderObject* child = firstChild(); child; child = child->nextSibling())
        list << child;
    return list;
}

namespace {

// Each call reads one list of siblings, and pos is shared by all levels of the recursion. For
// "form#a(div,textarea#t)" the outer call makes the form and steps over the opening parenthesis,
// the inner call appends div and textarea and steps over the closing one, and the outer call then
// finds the end of the text and returns the form.
NodeImpl* buildFrom(const FormDocument& fixture, NodeImpl* parent, const QString& text, int& pos)
{
    NodeImpl* first = nullptr;
    while (pos < text.size()) {
        int start = pos;
        while (pos < text.size() && text.at(pos) != QLatin1Char('(') && text.at(pos) != QLatin1Char(',')
            && text.at(pos) != QLatin1Char(')'))
            ++pos;
        const QString item = text.mid(start, pos - start).trimmed();
        QString tag = item.section(QLatin1Char('#'), 0, 0);
        const QString id = item.section(QLatin1Char('#'), 1);
        ElementImpl* element = nullptr;
        // The prefix is six characters long, so "input:7" gives type 7. A plain "input" goes
        // through the document's factory instead.
        if (tag.startsWith(QLatin1String("input:"))) {
            element = new TestInput(fixture.document(), tag.mid(6).toInt());
        } else {
            element = fixture.create(tag);
        }
        if (!id.isEmpty())
            fixture.setAttribute(element, QStringLiteral("id"), id);
        int code = 0;
        parent->appendChild(element, code);
        if (!first)
            first = element;
        if (pos < text.size() && text.at(pos) == QLatin1Char('(')) {
            ++pos;
            buildFrom(fixture, element, text, pos);
        }
        if (pos < text.size() && text.at(pos) == QLatin1Char(',')) {
            ++pos;
            continue;
        }
        // The closing parenthesis is consumed here, so the caller goes on right behind its
        // children.
        if (pos < text.size() && text.at(pos) == QLatin1Char(')')) {
            ++pos;
            return first;
        }
    }
    return first;
}

} // namespace

NodeImpl* buildFormTree(const FormDocument& fixture, NodeImpl* parent, const QString& notation)
{
    int pos = 0;
    return buildFrom(fixture, parent, notation, pos);
}

ElementImpl* elementById(NodeImpl* root, const QString& id)
{
    // A missing attribute reads as an empty string, so an empty id would match the first element
    // without one.
    if (id.isEmpty())
        return nullptr;
    // The walk starts with root itself and stays inside its subtree; with duplicate ids the first
    // in document order wins.
    for (NodeImpl* node = root; node; node = node->traverseNextNode(root)) {
        if (node->isElementNode() && static_cast<ElementImpl*>(node)->getAttribute(DOMString("id")).string() == id)
            return static_cast<ElementImpl*>(node);
    }
    return nullptr;
}
