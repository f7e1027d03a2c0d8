#ifndef ORVEL_STYLE_CSS_STYLE_SELECTOR_H
#define ORVEL_STYLE_CSS_STYLE_SELECTOR_H

namespace DOM {
class NodeImpl;
}

namespace orvel {

class RenderStyle;

// The style selector of one document: turns the document's style sheets into the computed
// styles of its elements.
// FIXME: so far only the adjustment that finishes a computed style; the sheets, rule lists,
// medium matcher and font tables join with the selector's set-up.
class CSSStyleSelector {
public:
    // A selector without sheets for a document in standards (strict) or quirks mode.
    explicit CSSStyleSelector(bool strict);
    CSSStyleSelector(const CSSStyleSelector&) = delete;
    CSSStyleSelector& operator=(const CSSStyleSelector&) = delete;

    bool strictParsing() const { return m_strict; }

    // Corrects the value combinations the render tree cannot use as they stand, after every
    // declaration has been applied. Pseudo-element styles come without an element.
    void fixUpStyle(RenderStyle* style, DOM::NodeImpl* element) const;

private:
    bool m_strict;
};

} // namespace orvel

#endif
