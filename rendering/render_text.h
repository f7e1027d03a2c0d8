#ifndef ORVEL_RENDERING_RENDER_TEXT_H
#define ORVEL_RENDERING_RENDER_TEXT_H

#include "core/dom_string.h"
#include "rendering/render_object.h"

namespace orvel {

// The text of a text node or of generated content.
// FIXME: text boxes, measuring and the white-space and transform rules land with text layout.
class RenderText : public RenderObject {
public:
    RenderText(DOM::NodeImpl* node, const DOM::DOMString& text);

    const char* debugClassName() const override { return "RenderText"; }
    int characterCount() const override { return int(m_text.length()); }
    int verticalAlignShift(bool firstLine) override;
    void layout() override { markNeedsLayout(false); }
    long firstCaretOffset() const override { return 0; }
    long lastCaretOffset() const override { return long(m_text.length()); }
    unsigned long lastRenderedCaretOffset() const override { return m_text.length(); }

    const DOM::DOMString& text() const { return m_text; }
    // The string as the node gave it, before any transform.
    const DOM::DOMString& originalText() const { return m_original; }
    // Replaces the text when forced or when it differs.
    void setText(const DOM::DOMString& text, bool force = false);

private:
    DOM::DOMString m_text;
    DOM::DOMString m_original;
};

// A line break.
class RenderBR : public RenderText {
public:
    explicit RenderBR(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderBR"; }
    bool isLineBreakObject() const override { return true; }
    long lastCaretOffset() const override { return 1; }
    unsigned long lastRenderedCaretOffset() const override { return 1; }
};

} // namespace orvel

#endif
