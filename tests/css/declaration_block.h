#ifndef ORVEL_TESTS_CSS_DECLARATION_BLOCK_H
#define ORVEL_TESTS_CSS_DECLARATION_BLOCK_H

#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_text_parser.h"
#include "css/css_value_impl.h"

#include <QStringList>

// A declaration block parented to a free sheet, so that URLs have a style base, with the real
// parser behind set() and add().
struct DeclarationBlock {
    explicit DeclarationBlock(bool strict = true, const char* sheetURL = "http://example.test/a/b.css")
        : sheet(new DOM::CSSStyleSheetImpl(static_cast<DOM::StyleBaseImpl*>(nullptr), DOM::DOMString(sheetURL)))
    {
        sheet->ref();
        sheet->setStrictParsing(strict);
        block = new DOM::CSSStyleDeclarationImpl(sheet);
        block->setStrictParsing(strict);
        block->ref();
    }
    ~DeclarationBlock()
    {
        DOM::StyleBaseImpl::releaseChild(block);
        sheet->deref();
    }
    DeclarationBlock(const DeclarationBlock&) = delete;
    DeclarationBlock& operator=(const DeclarationBlock&) = delete;

    // Replaces the block's declarations with the parsed text.
    bool set(const QString& text)
    {
        block->clear();
        return add(text);
    }
    // Parses the text into the block, keeping what is there.
    bool add(const QString& text)
    {
        DOM::CSSTextParser parser(block->useStrictParsing());
        return parser.parseDeclaration(block, DOM::DOMString(text));
    }
    QString text() const { return block->cssText().string().trimmed(); }
    DOM::CSSValueImpl* value(int id) const { return block->getPropertyCSSValue(id); }
    // Each entry as "name: text", with "(implicit)" for the implicit ones.
    QStringList entries() const
    {
        QStringList out;
        if (const DOM::CSSPropertyList* values = block->values()) {
            for (DOM::CSSProperty* p : *values)
                out << DOM::cssPropertyName(p->id()).string() + QLatin1String(": ") + p->value()->cssText().string()
                        + (p->isImplicit() ? QLatin1String(" (implicit)") : QLatin1String(""));
        }
        return out;
    }

    DOM::CSSStyleSheetImpl* sheet;
    DOM::CSSStyleDeclarationImpl* block;
};

#endif
