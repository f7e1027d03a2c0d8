#ifndef ORVEL_TESTS_HTML_CSS_PARSER_DOUBLE_H
#define ORVEL_TESTS_HTML_CSS_PARSER_DOUBLE_H

#include "css/css_parser_hook.h"

// Stands in for the CSS parser: enough of the value grammar for presentational attributes. Colours take the
// CSS names it knows and #rgb / #rrggbb; lengths take px and % (and bare numbers outside strict parsing);
// every other property takes one keyword. "transparent" is no colour of the color property here, so the
// fallback to black shows.
class CSSParserDouble : public DOM::CSSParserHook {
public:
    CSSParserDouble();
    ~CSSParserDouble() override;

    void parseSheet(DOM::CSSStyleSheetImpl*, const DOM::DOMString&, bool) override { }
    DOM::CSSRuleImpl* parseRule(DOM::StyleBaseImpl*, const DOM::DOMString&, bool) override { return nullptr; }
    bool parseValue(DOM::CSSStyleDeclarationImpl* block, int propertyId, const DOM::DOMString& text, bool important,
        bool strict) override;
    bool parseDeclaration(DOM::CSSStyleDeclarationImpl* block, const DOM::DOMString& text, bool strict) override;
    bool parseMediaQuery(DOM::MediaListImpl*, const DOM::DOMString&, bool) override { return false; }

private:
    DOM::CSSParserHook* m_previous;
};

#endif
