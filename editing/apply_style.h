#ifndef ORVEL_EDITING_APPLY_STYLE_H
#define ORVEL_EDITING_APPLY_STYLE_H

#include "editing/edit_command_impl.h"

namespace orvel {

// Applies a declaration to the content of a range selection: text-align styles the enclosing
// block; every other style is first taken off the selected elements, then put on spans of class
// "orvel-style-span" wrapped around the runs of inline content.
class ApplyStyleCommandImpl : public CompositeEditCommandImpl {
public:
    // Takes a reference on the declaration.
    ApplyStyleCommandImpl(DOM::DocumentImpl* document, DOM::CSSStyleDeclarationImpl* style);
    ~ApplyStyleCommandImpl() override;

    void performApply() override;

private:
    void applyBlockStyle(const DOM::Position& start, const DOM::Position& end);
    void applyInlineStyle(DOM::Position start, DOM::Position end);
    void applyStyleToElement(DOM::ElementImpl* element, DOM::CSSStyleDeclarationImpl* style);
    void applyStyleToRun(DOM::NodeImpl* first, DOM::NodeImpl* last);
    bool splitTextAtStart(const DOM::Position& start, const DOM::Position& end);
    void splitTextAtEnd(const DOM::Position& start, const DOM::Position& end);
    void removeStyleFrom(DOM::ElementImpl* element);
    bool isStyleElementFor(const DOM::ElementImpl* element) const;
    bool endsInsideSelection(DOM::NodeImpl* element) const;
    bool hasProperty(int id) const;

    DOM::CSSStyleDeclarationImpl* m_style;
};

} // namespace orvel

#endif
