/*
 * Gives core tests a document with a real render tree and records what happens in the view around
 * it. The RenderedDocument constructor first points the view and the part at the document, then
 * builds html, head and body, and attaches last, so that attach() meets the finished tree.
 * Elements and links added afterwards join a document that is already attached.
 */
#include "document_test_support.h"

#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "css/css_style_sheet_impl.h"

void RecordingView::layout()
{
    ++layouts;
    // Noted during the layout because the flag may differ again once it is over.
    if (document)
        ignoringAtLayout << document->ignorePendingSheets();
}

SheetElement::SheetElement(DOM::DocumentImpl* document, quint16 tagId)
    : XMLElementImpl(document, DOM::xhtmlNamespace, tagId, DOM::emptyPrefix)
{
}

SheetElement::~SheetElement()
{
    if (m_sheet)
        m_sheet->deref();
}

void SheetElement::makeSheet(const QString& label)
{
    if (m_sheet)
        m_sheet->deref();
    m_sheet = new DOM::CSSStyleSheetImpl(this, DOM::DOMString(label));
    m_sheet->ref();
}

RenderedDocument::RenderedDocument()
    : view(&part)
    , document(&view)
{
    view.document = document.get();
    part.shownDocument = document.get();
    html = element(QStringLiteral("html"), document.get());
    head = element(QStringLiteral("head"), html);
    body = element(QStringLiteral("body"), html);
    document->attach();
}

RenderedDocument::~RenderedDocument()
{
    // A test may already have detached the document itself.
    if (document->attached())
        document->detach();
}

orvel::RenderCanvas* RenderedDocument::root() const
{
    orvel::RenderObject* root = document->renderer();
    return root && root->isCanvasObject() ? static_cast<orvel::RenderCanvas*>(root) : nullptr;
}

DOM::NodeImpl* RenderedDocument::element(const QString& name, DOM::NodeImpl* parent)
{
    DOM::NameIdTable* names = DOM::nameTable(DOM::NameTableKind::LocalName);
    const quint16 id = names->addName(DOM::DOMString(name), DOM::NameIdTable::Exact);
    DOM::NodeImpl* node = new DOM::XMLElementImpl(document.get(), DOM::xhtmlNamespace, id, DOM::emptyPrefix);
    // Given back only after the element is made, or the name could leave the table while it is
    // still needed.
    names->derefId(id);
    int code = 0;
    parent->appendChild(node, code);
    return node;
}

SheetElement* RenderedDocument::link(const QString& title, DOM::NodeImpl* parent, const QString& label)
{
    auto* link = new SheetElement(document.get(), DOM::ID_LINK);
    // An empty title falls back to untitled as the label; below, only a null title leaves the
    // attribute out, so an empty one is still set.
    link->makeSheet(!label.isEmpty() ? label : title.isEmpty() ? QStringLiteral("untitled") : title);
    int code = 0;
    // In the tree first: a node nobody holds would go with the attribute change's reference.
    (parent ? parent : head)->appendChild(link, code);
    if (!title.isNull())
        link->setAttribute(DOM::DOMString("title"), DOM::DOMString(title), code);
    return link;
}

QStringList RenderedDocument::appliedSheets() const
{
    QStringList labels;
    for (DOM::StyleSheetImpl* sheet : document->styleSheets()->sheets())
        labels << sheet->href().string();
    return labels;
}
