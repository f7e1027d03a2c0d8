#ifndef TESTS_BINDINGS_CSS_BINDING_FIXTURE_H
#define TESTS_BINDINGS_CSS_BINDING_FIXTURE_H

// Real CSS objects for the CSS binding tests: an HTML page parsed as the component parses one, and free
// declaration blocks and sheets in strict mode, each held for the test's whole run.

#include <QString>

namespace DOM {
class CSSStyleDeclarationImpl;
class CSSStyleSheetImpl;
class DocumentImpl;
class ElementImpl;
} // namespace DOM

class CSSPage {
public:
    explicit CSSPage(const QString& markup);
    ~CSSPage();
    CSSPage(const CSSPage&) = delete;
    CSSPage& operator=(const CSSPage&) = delete;

    DOM::DocumentImpl* document() const { return m_document; }
    DOM::ElementImpl* byId(const QString& id) const;

private:
    DOM::DocumentImpl* m_document;
};

// A declaration block of no element, parsed strictly, holding the text.
class HeldBlock {
public:
    explicit HeldBlock(const QString& text = QString());
    ~HeldBlock();
    HeldBlock(const HeldBlock&) = delete;
    HeldBlock& operator=(const HeldBlock&) = delete;
    DOM::CSSStyleDeclarationImpl* const block;
};

// A free CSS sheet, parsed strictly from the text.
class HeldSheet {
public:
    explicit HeldSheet(const QString& text);
    ~HeldSheet();
    HeldSheet(const HeldSheet&) = delete;
    HeldSheet& operator=(const HeldSheet&) = delete;
    DOM::CSSStyleSheetImpl* const sheet;
};

#endif
