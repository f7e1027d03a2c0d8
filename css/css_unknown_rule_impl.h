#ifndef ORVEL_CSS_CSS_UNKNOWN_RULE_IMPL_H
#define ORVEL_CSS_CSS_UNKNOWN_RULE_IMPL_H

#include "css/css_rule_impl.h"

namespace DOM {

// A rule of a kind the engine does not know. The parser drops such rules and makes none of
// these; it exists for the exported handle of the unknown-rule type.
class CSSUnknownRuleImpl : public CSSRuleImpl {
public:
    explicit CSSUnknownRuleImpl(StyleBaseImpl* parent)
        : CSSRuleImpl(parent, UNKNOWN_RULE)
    {
    }
    bool isUnknownRule() const override { return true; }
};

} // namespace DOM

#endif
