/*
 * Builds small HTML documents for the form tests from markup strings, without the real HTML
 * parser. The ControlPage constructor creates the document, html and body, lets build add the
 * elements of the markup, and only then attaches the tree. Tests afterwards pick elements by id or
 * by tag and index, or read the data a form would submit. The page holds one reference on the
 * document from construction to destruction.
 */
#include "control_doubles.h"

#include "rendering/render_arena.h"

#include "core/character_data_impl.h"

#include "core/local_name_ids.h"
#include "core/node_list_impl.h"
#include "forms/html_form_element_impl.h"
#include "html/html_element_impl.h"

// The renderer is allocated in the arena of the node's document. Without a document or an arena
// the result is null, so callers have to be ready for that.
PlacedRenderer* PlacedRenderer::make(DOM::NodeImpl* node, int x, int y)
{
    orvel::RenderArena* arena = node->document() ? node->document()->renderArena() : nullptr;
    return arena ? new (arena) PlacedRenderer(node, x, y) : nullptr;
}

ControlPage::ControlPage(const QString& markup, const QUrl& url)
    : document(new DOM::HTMLDocumentImpl(&view))
{
    // This reference keeps the document alive for the page's lifetime; the destructor gives it
    // back.
    document->ref();
    document->setURL(url);
    // Renderers of the page's elements live in the arena an attached document would have.
    document->setRenderArena(new orvel::RenderArena());
    int code = 0;
    html = document->createElement(DOM::DOMString("html"));
    document->appendChild(html, code);
    body = static_cast<DOM::HTMLElementImpl*>(document->createElement(DOM::DOMString("body")));
    html->appendChild(body, code);
    // The tree is filled while html is still unattached, so one attach covers all the elements.
    build(markup);
    // The page is shown: every element is attached, in document order.
    html->attach();
}

namespace {

// These tags are never put on the stack of open elements in build. A tag without an end tag that
// is not listed here would become the parent of what follows it.
bool isVoid(const QString& tag)
{
    static const QStringList voids {QStringLiteral("input"), QStringLiteral("isindex"), QStringLiteral("keygen"),
        QStringLiteral("br"), QStringLiteral("img")};
    return voids.contains(tag);
}

// Decodes decimal references only: "&#65;" becomes "A". Named references, and a reference without
// a semicolon, are copied as they stand.
QString decodeReferences(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && text.mid(i, 2) == QLatin1String("&#")) {
            const int end = text.indexOf(QLatin1Char(';'), i);
            if (end > i) {
                out += QChar(text.mid(i + 2, end - i - 2).toInt());
                // i is set to the semicolon, and the loop's own increment then steps past it.
                i = end;
                continue;
            }
        }
        out += text.at(i);
    }
    // A bare attribute has the empty value, which is not a removed one.
    return out.isNull() ? QString(QLatin1String("")) : out;
}

} // namespace

// Markup of the tests as a page author writes it (unquoted and bare attributes, options without end
// tags), built with the document's element factory, as scripts and the tree builder make elements.
void ControlPage::build(const QString& markup)
{
    // A stack of open elements whose last entry is the parent of the next node. Body stays at
    // index 0, because the search for an end tag stops above it.
    QList<DOM::NodeImpl*> open {body};
    int code = 0;
    int i = 0;
    const int n = markup.size();
    auto skipBlanks = [&]() {
        while (i < n && markup.at(i).isSpace())
            ++i;
    };
    auto readName = [&]() {
        const int start = i;
        while (i < n && !markup.at(i).isSpace() && markup.at(i) != QLatin1Char('>') && markup.at(i) != QLatin1Char('=')
            && markup.at(i) != QLatin1Char('/'))
            ++i;
        return markup.mid(start, i - start).toLower();
    };
    auto topName = [&]() { return open.last()->nodeName().string().toLower(); };
    while (i < n) {
        if (markup.at(i) != QLatin1Char('<')) {
            const int end = markup.indexOf(QLatin1Char('<'), i);
            // A text runs up to the next tag. With no tag left, the length -1 makes mid take the
            // rest.
            const QString text = markup.mid(i, end < 0 ? -1 : end - i);
            i = end < 0 ? n : end;
            open.last()->appendChild(new DOM::TextImpl(document, DOM::DOMString(decodeReferences(text))), code);
            continue;
        }
        ++i;
        if (i < n && markup.at(i) == QLatin1Char('/')) {
            ++i;
            const QString name = readName();
            i = markup.indexOf(QLatin1Char('>'), i) + 1;
            // An end tag closes the nearest open element of that name and whatever is still open
            // inside it, such as an option left open at the end of its select. One that matches
            // nothing is ignored.
            for (int k = open.size() - 1; k > 0; --k) {
                if (open.at(k)->nodeName().string().toLower() == name) {
                    open.erase(open.begin() + k, open.end());
                    break;
                }
            }
            continue;
        }
        const QString tag = readName();
        DOM::ElementImpl* element = document->createElement(DOM::DOMString(tag));
        // New elements have no reference; attribute changes hold one for a moment.
        element->ref();
        while (i < n && markup.at(i) != QLatin1Char('>')) {
            skipBlanks();
            if (markup.at(i) == QLatin1Char('>') || markup.at(i) == QLatin1Char('/')) {
                // A slash is skipped and does not close the element, so whether an element stays
                // open depends on isVoid alone.
                if (markup.at(i) == QLatin1Char('/'))
                    ++i;
                continue;
            }
            const QString name = readName();
            QString value;
            if (i < n && markup.at(i) == QLatin1Char('=')) {
                ++i;
                const QChar quote = markup.at(i);
                // A quoted value ends at the same quote character and may contain blanks or ">".
                // An unquoted one ends at a blank or ">", so slashes are part of it, as in
                // action=/a/b.
                if (quote == QLatin1Char('\'') || quote == QLatin1Char('"')) {
                    const int end = markup.indexOf(quote, i + 1);
                    value = markup.mid(i + 1, end - i - 1);
                    i = end + 1;
                } else {
                    const int start = i;
                    while (i < n && !markup.at(i).isSpace() && markup.at(i) != QLatin1Char('>'))
                        ++i;
                    value = markup.mid(start, i - start);
                }
            }
            element->setAttribute(DOM::DOMString(name), DOM::DOMString(decodeReferences(value)), code);
        }
        ++i;
        if (tag == QLatin1String("option") || tag == QLatin1String("optgroup")) {
            // The open option has to go first, as it may hide the optgroup that the next check
            // looks for.
            if (topName() == QLatin1String("option"))
                open.removeLast();
            if (tag == QLatin1String("optgroup") && topName() == QLatin1String("optgroup"))
                open.removeLast();
        }
        // The element enters the tree with its attributes already set.
        open.last()->appendChild(element, code);
        Q_ASSERT(!code);
        // Released only after the append, when the parent keeps the element alive.
        element->deref();
        if (!isVoid(tag))
            open.append(element);
    }
}

ControlPage::~ControlPage()
{
    document->deref();
}

DOM::ElementImpl* ControlPage::byId(const char* id) const
{
    return document->getElementById(DOM::DOMString(id));
}

DOM::ElementImpl* ControlPage::nth(const char* tag, int index) const
{
    const DOM::DOMString name(tag);
    for (DOM::NodeImpl* n = document->firstChild(); n; n = n->traverseNextNode()) {
        // The index counts down only on a matching tag, since && stops earlier otherwise. With
        // index 1 the first match lowers it to 0 and the second is returned.
        if (n->isElementNode() && !strcasecmp(n->nodeName(), name) && index-- == 0)
            return static_cast<DOM::ElementImpl*>(n);
    }
    return nullptr;
}

DOM::HTMLFormElementImpl* ControlPage::form(int index) const
{
    return static_cast<DOM::HTMLFormElementImpl*>(nth("form", index));
}

QByteArray ControlPage::formData(int formIndex, bool* ok) const
{
    bool built = false;
    // The form at this index must exist, because the result of form is used unchecked.
    const QByteArray data = form(formIndex)->buildFormData(built);
    if (ok)
        *ok = built;
    return data;
}
