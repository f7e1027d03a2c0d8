#include "editing/editor.h"

#include "css/css_style_declaration_impl.h"

namespace DOM {

Editor::Editor(OrvelPart* part)
    : m_part(part)
{
}

Editor::~Editor()
{
    setTypingStyle(nullptr);
}

void Editor::appliedEditing(orvel::EditCommandImpl*) { }

void Editor::unappliedEditing(orvel::EditCommandImpl*) { }

void Editor::reappliedEditing(orvel::EditCommandImpl*) { }

void Editor::setTypingStyle(CSSStyleDeclarationImpl* style)
{
    if (style)
        style->ref();
    CSSStyleDeclarationImpl* old = m_typingStyle;
    m_typingStyle = style;
    if (old)
        old->deref();
}

void Editor::closeTyping() { }

} // namespace DOM
