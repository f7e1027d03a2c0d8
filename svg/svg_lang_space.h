#ifndef ORVEL_SVG_SVG_LANG_SPACE_H
#define ORVEL_SVG_SVG_LANG_SPACE_H

#include "core/dom_string.h"
#include "core/name_id_triple.h"

namespace DOM {
class AttributeEntry;
}

namespace Virel {

// "xml:lang" and "xml:space", kept as interned texts.
class SVGLangSpace {
public:
    SVGLangSpace();
    virtual ~SVGLangSpace();

    bool handleAttribute(DOM::AttributeEntry* entry);
    static bool ownsAttribute(const DOM::NameIdTriple& name);

    DOM::DOMString langText() const { return m_lang; }
    void setLangText(const DOM::DOMString& text) { m_lang = text; }
    // "default" while no space text is set.
    DOM::DOMString spaceText() const;
    void setSpaceText(const DOM::DOMString& text) { m_space = text; }

private:
    DOM::DOMString m_lang;
    DOM::DOMString m_space;
};

} // namespace Virel

#endif
