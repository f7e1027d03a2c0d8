/*
 * Builds small DOM trees from a text notation, writes them back as text and checks their links,
 * and supplies nodes, listeners and render objects that log what happens to them. buildTree() and
 * describeTree() share one notation, so a test can build a tree, change it and compare the result
 * as a string. The logging doubles append to a QStringList handed in from outside, which has to
 * outlive them.
 */
#include "dom_fixture.h"

#include "core/name_id_table.h"
#include "core/named_attr_map_impl.h"

// The local-name id of a name; the first use interns it and the table keeps that reference,
// so ids stay stable for the whole test run.
static quint16 localNameIdOf(const QString& name)
{
    DOM::NameIdTable* table = DOM::buildLocalNameTable();
    const quint16 id = table->addName(DOM::DOMString(name), DOM::NameIdTable::Exact);
    // Above two references the one just taken is handed back, so a name used again and again does
    // not pile them up.
    if (table->refCount(id) > 2)
        table->derefId(id);
    return id;
}

#include <QSet>

QStringList* TestElement::defaultActions = nullptr;

bool TestElement::childTypeAllowed(unsigned short type) const
{
    return type != DOCUMENT_NODE && type != DOCUMENT_FRAGMENT_NODE && type != ATTRIBUTE_NODE;
}

DOM::NodeImpl* TestElement::cloneNode(bool deep)
{
    TestElement* copy = new TestElement(document(), m_name);
    // The caller receives this reference and has to release it; the other cloneNode() methods here
    // do the same.
    copy->ref();
    if (deep)
        copyChildrenInto(copy);
    return copy;
}

// Logs name and type, as in a:click, when a test has set the list that all test elements share.
void TestElement::defaultEventHandler(DOM::EventImpl* event)
{
    if (defaultActions)
        *defaultActions << m_name + QLatin1Char(':') + event->type().string();
    if (handlesDefault)
        event->setDefaultHandled();
}

DOM::NodeImpl* TestText::cloneNode(bool)
{
    TestText* copy = new TestText(document(), m_data);
    copy->ref();
    return copy;
}

bool TestFragment::childTypeAllowed(unsigned short type) const
{
    return type != DOCUMENT_NODE && type != DOCUMENT_FRAGMENT_NODE && type != ATTRIBUTE_NODE;
}

DOM::NodeImpl* TestFragment::cloneNode(bool deep)
{
    TestFragment* copy = new TestFragment(document());
    copy->ref();
    if (deep)
        copyChildrenInto(copy);
    return copy;
}

DOM::NodeImpl* TestEntityReference::cloneNode(bool)
{
    TestEntityReference* copy = new TestEntityReference(document());
    copy->ref();
    return copy;
}

void RecordingListener::handleEvent(DOM::Event& event)
{
    // Logged before the action runs, so events the action sets off come later in the log. A click
    // at its target reads as label:click:2.
    if (m_log) {
        *m_log << QStringLiteral("%1:%2:%3").arg(m_label, event.type().string()).arg(event.eventPhase());
    }
    if (m_action)
        m_action(event);
}

DocumentHolder::DocumentHolder(OrvelView* view)
    : m_document(new DOM::DocumentImpl(view))
{
    m_document->ref();
}

DocumentHolder::~DocumentHolder()
{
    m_document->deref();
}

namespace {

// Reads one node and, by calling itself, its children; pos is shared by all levels and ends up
// behind what was read. In a(b,#hi) the outer call reads a, the inner ones read b and the text hi,
// and the outer call steps over the closing bracket. Names and text cannot hold brackets or
// commas, and blanks count as part of them.
DOM::NodeImpl* parseNode(DOM::DocumentImpl* document, const QString& notation, int& pos,
    const ElementMaker& makeElement, const TextMaker& makeText)
{
    int start = pos;
    while (pos < notation.size() && notation[pos] != QLatin1Char('(') && notation[pos] != QLatin1Char(',')
        && notation[pos] != QLatin1Char(')'))
        ++pos;
    const QString name = notation.mid(start, pos - start);
    if (name.startsWith(QLatin1Char('#')))
        return makeText(document, name.mid(1));
    DOM::NodeImpl* element = makeElement(document, name);
    if (pos < notation.size() && notation[pos] == QLatin1Char('(')) {
        ++pos;
        for (;;) {
            DOM::NodeImpl* child = parseNode(document, notation, pos, makeElement, makeText);
            element->addChild(child);
            if (pos < notation.size() && notation[pos] == QLatin1Char(',')) {
                ++pos;
                continue;
            }
            ++pos; // ')'
            break;
        }
    }
    return element;
}

} // namespace

DOM::NodeImpl* buildTreeWith(
    DOM::DocumentImpl* document, const QString& notation, const ElementMaker& makeElement, const TextMaker& makeText)
{
    int pos = 0;
    // Anything after the first node is ignored: a,b gives a alone. The root has no parent, and no
    // reference is taken on it here.
    return parseNode(document, notation, pos, makeElement, makeText);
}

DOM::NodeImpl* buildTree(DOM::DocumentImpl* document, const QString& notation)
{
    return buildTreeWith(
        document, notation,
        [](DOM::DocumentImpl* d, const QString& name) -> DOM::NodeImpl* { return new TestElement(d, name); },
        [](DOM::DocumentImpl* d, const QString& data) -> DOM::NodeImpl* { return new TestText(d, data); });
}

QString describeTree(const DOM::NodeImpl* root)
{
    QString text = root->isTextNode() ? QLatin1Char('#') + root->nodeValue().string() : root->nodeName().string();
    if (root->firstChild()) {
        QStringList children;
        for (const DOM::NodeImpl* child = root->firstChild(); child; child = child->nextSibling())
            children << describeTree(child);
        text += QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return text;
}

// Returns the first mismatch met in a depth-first walk, or an empty string when parent, sibling
// and last-child links agree.
QString checkTreeIntegrity(const DOM::NodeImpl* root)
{
    QSet<const DOM::NodeImpl*> seen;
    std::function<QString(const DOM::NodeImpl*)> check = [&](const DOM::NodeImpl* node) -> QString {
        // A node met twice ends the walk, which might otherwise never finish on links that form a
        // ring.
        if (seen.contains(node))
            return QStringLiteral("cycle at %1").arg(node->nodeName().string());
        seen.insert(node);
        const DOM::NodeImpl* previous = nullptr;
        const DOM::NodeImpl* child = node->firstChild();
        if (child && child->previousSibling())
            return QStringLiteral("first child of %1 has a previous sibling").arg(node->nodeName().string());
        for (; child; child = child->nextSibling()) {
            if (child->parentNode() != node)
                return QStringLiteral("%1 has the wrong parent").arg(child->nodeName().string());
            if (child->previousSibling() != previous)
                return QStringLiteral("%1 has the wrong previous sibling").arg(child->nodeName().string());
            const QString inner = check(child);
            if (!inner.isEmpty())
                return inner;
            previous = child;
        }
        // Without children previous is still null, so lastChild() has to be null too.
        if (node->lastChild() != previous)
            return QStringLiteral("last child of %1 is wrong").arg(node->nodeName().string());
        return QString();
    };
    return check(root);
}

DOM::NodeImpl* findNode(DOM::NodeImpl* root, const QString& name)
{
    // Starts with root itself and goes in document order; passing root keeps the walk inside its
    // subtree.
    for (DOM::NodeImpl* n = root; n; n = n->traverseNextNode(root)) {
        if (n->nodeName().string() == name)
            return n;
    }
    return nullptr;
}

DOM::NodeImpl* textNode(DOM::NodeImpl* root, const QString& data)
{
    for (DOM::NodeImpl* n = root; n; n = n->traverseNextNode(root)) {
        if (n->isTextNode() && n->nodeValue().string() == data)
            return n;
    }
    return nullptr;
}

orvel::RenderStyle* newStyle(int display, int position)
{
    orvel::RenderStyle* style = new orvel::RenderStyle;
    style->setDisplay(display);
    style->setPosition(position);
    return style;
}

TestRenderObject* TestRenderObject::make(DOM::NodeImpl* node, QStringList* log, const QString& name)
{
    // A document node stands for itself here instead of being asked for its document. Without an
    // arena there is nowhere to place the box, and the result is null.
    DOM::DocumentImpl* document = node->isDocumentNode() ? static_cast<DOM::DocumentImpl*>(node) : node->document();
    orvel::RenderArena* arena = document ? document->renderArena() : nullptr;
    return arena ? new (arena) TestRenderObject(node, log, name) : nullptr;
}

// Logs first, since the box may be gone when the base class returns.
void TestRenderObject::detach()
{
    *m_log << m_name + QStringLiteral(" destroyed");
    RenderBlock::detach();
}

void TestRenderObject::addChild(RenderObject* child, RenderObject* before)
{
    // The cast is made only when the class name allows it; another kind of box is logged by its
    // class name. A full line reads like: a got b before c.
    auto nameOf = [](RenderObject* object) {
        return QString::fromLatin1(object->debugClassName()) == QLatin1String("TestRenderObject")
            ? static_cast<TestRenderObject*>(object)->m_name
            : QString::fromLatin1(object->debugClassName());
    };
    *m_log << m_name + QStringLiteral(" got ") + nameOf(child)
            + (before ? QStringLiteral(" before ") + nameOf(before) : QString());
    RenderBlock::addChild(child, before);
}

LoggingElement::LoggingElement(DOM::DocumentImpl* document, const QString& name, QStringList* log)
    : XMLElementImpl(document, DOM::emptyNamespace, localNameIdOf(name), DOM::emptyPrefix)
    , m_log(log)
{
}

// The base class acts first. A null value is written as null, which keeps attr:title=null apart
// from attr:title= for an empty value.
void LoggingElement::handleAttribute(DOM::AttributeEntry* entry)
{
    XMLElementImpl::handleAttribute(entry);
    const DOM::DOMString value(entry->value());
    *m_log << QStringLiteral("attr:%1=%2")
                  .arg(entry->name().string(), value.isNull() ? QStringLiteral("null") : value.string());
}

// The id is written in hex without a prefix: 26 gives changed:1a.
void LoggingElement::attributeIdChanged(quint32 id)
{
    *m_log << QStringLiteral("changed:%1").arg(id, 0, 16);
}

void LoggingElement::addIdToDocument(const DOM::DOMString& value)
{
    XMLElementImpl::addIdToDocument(value);
    *m_log << QStringLiteral("addId:") + value.string();
}

void LoggingElement::removeIdFromDocument(const DOM::DOMString& value)
{
    XMLElementImpl::removeIdFromDocument(value);
    *m_log << QStringLiteral("removeId:") + value.string();
}

DOM::XMLElementImpl* makeElement(DOM::DocumentImpl* document, const QString& name)
{
    return new DOM::XMLElementImpl(document, DOM::emptyNamespace, localNameIdOf(name), DOM::emptyPrefix);
}

// Takes the name's id from the same table as makeElement() and LoggingElement, so equal names give
// equal ids.
quint32 attributeId(const QString& localName)
{
    return DOM::makeCombinedId(DOM::emptyNamespace, localNameIdOf(localName));
}
