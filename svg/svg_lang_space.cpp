/*
 * Stores the xml:lang and xml:space values of an element: handleAttribute takes the entries it
 * knows and reports whether it did, and ownsAttribute answers the same question from a name alone.
 */
#include "svg/svg_lang_space.h"

#include "core/intern_table.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"

namespace Virel {

namespace {

// The namespace fills the upper 16 bits and the local name the lower, so one comparison checks
// both.
constexpr quint32 xmlLangId = (quint32(DOM::xmlNamespace) << 16) | DOM::ATTR_LANG;
constexpr quint32 xmlSpaceId = (quint32(DOM::xmlNamespace) << 16) | DOM::XMLATTR_SPACE;

} // namespace

SVGLangSpace::SVGLangSpace() = default;

SVGLangSpace::~SVGLangSpace() = default;

bool SVGLangSpace::handleAttribute(DOM::AttributeEntry* entry)
{
    const quint32 id = entry->id();
    if (id != xmlLangId && id != xmlSpaceId)
        return false;
    const DOM::DOMString text(DOM::internString(entry->value()));
    if (id == xmlLangId)
        m_lang = text;
    else
        m_space = text;
    return true;
}

bool SVGLangSpace::ownsAttribute(const DOM::NameIdTriple& name)
{
    return name.id() == xmlLangId || name.id() == xmlSpaceId;
}

DOM::DOMString SVGLangSpace::spaceText() const
{
    // An empty text that is not null counts as set and is returned.
    if (!m_space.isNull())
        return m_space;
    static const DOM::DOMString defaultText(DOM::internString("default"));
    return defaultText;
}

} // namespace Virel
