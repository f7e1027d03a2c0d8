/*
 * Builds real document, declaration and sheet objects and keeps each alive by one reference, taken
 * in the constructor and released in the destructor. The page runs its markup through the HTML
 * tokenizer and parser before its constructor returns, so lookups by id can follow at once.
 */
#include "css_binding_fixture.h"

#include "core/element_impl.h"
#include "core/tokenizer_input_string.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "html/html_document_impl.h"
#include "parser/html_tokenizer.h"
#include "parser/orvel_parser.h"

CSSPage::CSSPage(const QString& markup)
{
    auto* html = new DOM::HTMLDocumentImpl(nullptr);
    m_document = html;
    // Taken before the parser is given the document, so the fixture's own reference covers the
    // whole parse.
    m_document->ref();
    // As the component does for a page served as HTML, before its first text.
    html->setHTMLRequested(true);
    html->resetParseModes();
    orvel::HTMLTokenizer tokenizer(new orvel::OrvelParser(static_cast<OrvelView*>(nullptr), m_document), nullptr);
    tokenizer.begin();
    tokenizer.write(orvel::TokenizerInputString(markup), true);
    tokenizer.finish();
}

CSSPage::~CSSPage()
{
    m_document->deref();
}

DOM::ElementImpl* CSSPage::byId(const QString& id) const
{
    return m_document->getElementById(DOM::DOMString(id));
}

HeldBlock::HeldBlock(const QString& text)
    : block(new DOM::CSSStyleDeclarationImpl(nullptr))
{
    block->ref();
    // Strictness is set before any text is given, since it has to be in force when that text is
    // parsed.
    block->setStrictParsing(true);
    // With the default argument the block is left without any declarations.
    if (!text.isEmpty())
        block->setCssText(DOM::DOMString(text));
}

HeldBlock::~HeldBlock()
{
    block->deref();
}

HeldSheet::HeldSheet(const QString& text)
    : sheet(new DOM::CSSStyleSheetImpl(static_cast<DOM::StyleBaseImpl*>(nullptr)))
{
    sheet->ref();
    sheet->setStrictParsing(true);
    sheet->parseString(DOM::DOMString(text), true);
}

HeldSheet::~HeldSheet()
{
    sheet->deref();
}
