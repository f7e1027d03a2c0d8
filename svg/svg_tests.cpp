#include "svg/svg_tests.h"

#include "core/dom_implementation_impl.h"
#include "core/named_attr_map_impl.h"
#include "svg/svg_names.h"

namespace Virel {

namespace {

bool isWhiteSpace(ushort unit)
{
    return unit == ' ' || unit == '\t' || unit == '\n' || unit == '\r';
}

// Reading with the space as delimiter: every run of white space separates two items, and a text
// that starts with white space has none.
void parseDelimited(SVGTests::StringList& list, const DOM::DOMString& text, ushort delimiter)
{
    list.clear();
    const QChar* units = text.unicode();
    const unsigned length = text.length();
    unsigned cursor = 0;
    while (cursor < length) {
        const unsigned start = cursor;
        while (cursor < length && units[cursor].unicode() != delimiter && !isWhiteSpace(units[cursor].unicode()))
            ++cursor;
        if (cursor == start)
            return;
        list.append(DOM::DOMString(units + start, cursor - start));
        while (cursor < length && isWhiteSpace(units[cursor].unicode()))
            ++cursor;
        if (cursor < length && units[cursor].unicode() == delimiter) {
            ++cursor;
            while (cursor < length && isWhiteSpace(units[cursor].unicode()))
                ++cursor;
        }
    }
}

bool hasFeature(const DOM::DOMString& feature)
{
    // The feature test reads no state of its own; one object serves for the process.
    static const DOM::DOMImplementationImpl* implementation = new DOM::DOMImplementationImpl;
    return implementation->hasFeature(feature, DOM::DOMString());
}

} // namespace

SVGTests::SVGTests() = default;

SVGTests::~SVGTests() = default;

SVGTests::StringList* SVGTests::featureList()
{
    if (!m_features)
        m_features.reset(new StringList);
    return m_features.get();
}

SVGTests::StringList* SVGTests::extensionList()
{
    if (!m_extensions)
        m_extensions.reset(new StringList);
    return m_extensions.get();
}

SVGTests::StringList* SVGTests::languageList()
{
    if (!m_languages)
        m_languages.reset(new StringList);
    return m_languages.get();
}

void SVGTests::readStringList(StringList& list, const DOM::DOMString& text)
{
    parseDelimited(list, text, ' ');
    if (!list.size())
        list.append(DOM::DOMString(""));
}

bool SVGTests::handleAttribute(DOM::AttributeEntry* entry)
{
    std::unique_ptr<StringList>* slot = nullptr;
    const quint32 id = entry->id();
    if (id == SVGNames::requiredFeaturesAttr.id())
        slot = &m_features;
    else if (id == SVGNames::requiredExtensionsAttr.id())
        slot = &m_extensions;
    else if (id == SVGNames::systemLanguageAttr.id())
        slot = &m_languages;
    else
        return false;
    if (!entry->value()) {
        slot->reset();
        return true;
    }
    if (!*slot)
        slot->reset(new StringList);
    readStringList(**slot, DOM::DOMString(entry->value()));
    return true;
}

bool SVGTests::ownsAttribute(const DOM::NameIdTriple& name)
{
    return name == SVGNames::requiredFeaturesAttr || name == SVGNames::requiredExtensionsAttr
        || name == SVGNames::systemLanguageAttr;
}

bool SVGTests::passesConditions() const
{
    if (m_features) {
        for (const DOM::DOMString& feature : *m_features) {
            if (feature.isEmpty() || !hasFeature(feature))
                return false;
        }
    }
    return !(m_extensions && m_extensions->size());
}

} // namespace Virel
