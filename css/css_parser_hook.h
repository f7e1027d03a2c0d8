#ifndef ORVEL_CSS_CSS_PARSER_HOOK_H
#define ORVEL_CSS_CSS_PARSER_HOOK_H

#include "core/dom_string.h"

namespace DOM {

class CSSRuleImpl;
class CSSStyleDeclarationImpl;
class CSSStyleSheetImpl;
class MediaListImpl;
class StyleBaseImpl;

// The one door through which the object model reaches the CSS parser: sheets, rules, media lists
// and declaration blocks that take text call these. The grammar's parser installs itself on first
// use; with none installed (set to null) every parse fails and the objects keep their state.
class CSSParserHook {
public:
    virtual ~CSSParserHook() = default;

    // Appends the rules of the text to the sheet.
    virtual void parseSheet(CSSStyleSheetImpl* sheet, const DOMString& text, bool strict) = 0;
    // One rule, owned by the caller, parented to the style base; null when the text is not one rule.
    virtual CSSRuleImpl* parseRule(StyleBaseImpl* styleBase, const DOMString& text, bool strict) = 0;
    // The value of one property merged into the block (CSSStyleDeclarationImpl::mergeParsedProperty);
    // true when at least one entry was produced.
    virtual bool parseValue(
        CSSStyleDeclarationImpl* block, int propertyId, const DOMString& text, bool important, bool strict)
        = 0;
    // A declaration list merged into the block; true when at least one entry was produced.
    virtual bool parseDeclaration(CSSStyleDeclarationImpl* block, const DOMString& text, bool strict) = 0;
    // One media query appended to the list; an empty text answers true and adds nothing.
    virtual bool parseMediaQuery(MediaListImpl* list, const DOMString& text, bool strict) = 0;
};

// The installed parser, or null. The caller keeps ownership. Until one is set, the first call
// installs the grammar's own parser.
CSSParserHook* cssParserHook();
void setCSSParserHook(CSSParserHook* hook);
// The parser built from the CSS grammar, made on first use.
CSSParserHook* grammarParserHook();

} // namespace DOM

#endif
