#include "style_fixture.h"

#include "core/element_impl.h"
#include "css/css_names.h"
#include "css/render_style_declaration_impl.h"
#include "html/html_document_impl.h"
#include "tools/common/page_parsing.h"

#include <QtTest>

namespace {

class QuirksDocument : public DOM::HTMLDocumentImpl {
public:
    explicit QuirksDocument(OrvelView* view)
        : HTMLDocumentImpl(view)
    {
        m_parseMode = 1;
    }
    void chooseParseMode() override
    {
        HTMLDocumentImpl::chooseParseMode();
        m_parseMode = 1;
    }
};

} // namespace

StyledPage::StyledPage(const QString& html, const QString& userSheet, Mode mode, const QUrl& url)
{
    auto* document = mode == Quirks ? new QuirksDocument(&view) : new DOM::HTMLDocumentImpl(&view);
    // Served as text/html, as the component tells a document it makes for such a page; otherwise
    // the document reads as XHTML.
    document->setHTMLRequested(true);
    m_document = document;
    m_document->ref();
    // The markup and parse modes; the document may choose again when it reads the document type.
    m_document->chooseParseMode();
    m_document->setURL(url);
    orvelTools::parseHTMLPage(m_document, html);
    m_styles.reset(new orvelTools::PageStyles(m_document, userSheet));
}

StyledPage::~StyledPage()
{
    m_styles.reset();
    m_document->deref();
}

DOM::ElementImpl* StyledPage::element(const QString& id) const
{
    return m_document->getElementById(DOM::DOMString(id));
}

orvel::RenderStyle* StyledPage::style(const QString& id) const
{
    DOM::ElementImpl* e = element(id);
    orvel::RenderStyle* s = e ? m_styles->styleOf(e) : nullptr;
    if (!s)
        qWarning("no style for #%s", qPrintable(id));
    return s;
}

QString StyledPage::computed(const QString& id, const QString& property) const
{
    orvelTools::PageStyleServices services(m_styles.get());
    const orvel::RenderStyleDeclarationImpl declaration(element(id));
    const QByteArray name = property.toLatin1();
    return declaration.getPropertyValue(DOM::lookupCSSProperty(name.constData(), unsigned(name.size()))).string();
}
