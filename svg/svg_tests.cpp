/*
 * Keeps the three conditional-processing attributes as string lists and decides from them whether
 * an element may be rendered. handleAttribute() fills or drops a list as attributes change, and
 * passesConditions() reads the feature and extension lists afterwards. An absent list sets no
 * condition, which is why null and empty are kept apart.
 */
#include "svg/svg_tests.h"

#include "core/dom_implementation_impl.h"
#include "core/named_attr_map_impl.h"
#include "svg/svg_names.h"

namespace Virel {

namespace {

bool hasFeature(const DOM::DOMString& feature)
{
    // The feature test reads no state of its own; one object serves for the process.
    static const DOM::DOMImplementationImpl* implementation = new DOM::DOMImplementationImpl;
    return implementation->hasFeature(feature, DOM::DOMString());
}

} // namespace

SVGTests::SVGTests() = default;

SVGTests::~SVGTests() = default;

namespace {

// The slot is taken by reference: a new list is stored in the member itself, and later calls
// return that same list.
SVGStringList* listFor(VirelBase::RefPtr<SVGStringList>& slot, const DOM::NameIdTriple& name)
{
    if (!slot)
        slot = new SVGStringList(&name);
    return slot.get();
}

} // namespace

SVGStringList* SVGTests::featureList()
{
    return listFor(m_features, SVGNames::requiredFeaturesAttr);
}

SVGStringList* SVGTests::extensionList()
{
    return listFor(m_extensions, SVGNames::requiredExtensionsAttr);
}

SVGStringList* SVGTests::languageList()
{
    return listFor(m_languages, SVGNames::systemLanguageAttr);
}

bool SVGTests::handleAttribute(DOM::AttributeEntry* entry)
{
    // Slot and name are chosen together, so the removal and the refill below serve all three
    // attributes.
    VirelBase::RefPtr<SVGStringList>* slot = nullptr;
    const DOM::NameIdTriple* name = nullptr;
    const quint32 id = entry->id();
    if (id == SVGNames::requiredFeaturesAttr.id()) {
        slot = &m_features;
        name = &SVGNames::requiredFeaturesAttr;
    } else if (id == SVGNames::requiredExtensionsAttr.id()) {
        slot = &m_extensions;
        name = &SVGNames::requiredExtensionsAttr;
    } else if (id == SVGNames::systemLanguageAttr.id()) {
        slot = &m_languages;
        name = &SVGNames::systemLanguageAttr;
    } else {
        return false;
    }
    // Null means that the attribute was removed. An empty text is not null and goes on to the
    // refill.
    if (!entry->value()) {
        *slot = nullptr;
        return true;
    }
    // A text without items gives one empty item, which no feature matches.
    listFor(*slot, *name)->reset(DOM::DOMString(entry->value()));
    return true;
}

bool SVGTests::ownsAttribute(const DOM::NameIdTriple& name)
{
    return name == SVGNames::requiredFeaturesAttr || name == SVGNames::requiredExtensionsAttr
        || name == SVGNames::systemLanguageAttr;
}

bool SVGTests::passesConditions() const
{
    // All features must be supported: with two listed and one unknown, the element fails. An empty
    // item fails without being looked up.
    if (m_features) {
        for (unsigned i = 0; i < m_features->itemCount(); ++i) {
            const DOM::DOMString feature = m_features->itemAt(i);
            if (feature.isEmpty() || !hasFeature(feature))
                return false;
        }
    }
    // One item is enough to fail, whatever its text. A list that extensionList() created on
    // request has no items and still passes.
    return !(m_extensions && m_extensions->itemCount());
}

} // namespace Virel
