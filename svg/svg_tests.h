#ifndef ORVEL_SVG_SVG_TESTS_H
#define ORVEL_SVG_SVG_TESTS_H

#include "core/dom_string.h"
#include "core/name_id_triple.h"
#include "core/ref_ptr.h"
#include "svg/svg_length.h"

namespace DOM {
class AttributeEntry;
}

namespace Virel {

// The conditional-processing attributes "requiredFeatures", "requiredExtensions" and
// "systemLanguage": an element whose conditions fail is not rendered.
class SVGTests {
public:
    SVGTests();
    virtual ~SVGTests();

    // Each list is made empty on first request; a list that was never given stays absent.
    SVGStringList* featureList();
    SVGStringList* extensionList();
    SVGStringList* languageList();
    const SVGStringList* existingFeatureList() const { return m_features.get(); }
    const SVGStringList* existingExtensionList() const { return m_extensions.get(); }

    // True when the attribute is one of the three; a removed one (null value) is absent again.
    bool handleAttribute(DOM::AttributeEntry* entry);
    static bool ownsAttribute(const DOM::NameIdTriple& name);
    // Every listed feature is one the engine supports and no extension is required; the
    // languages are kept but not consulted.
    bool passesConditions() const;

private:
    VirelBase::RefPtr<SVGStringList> m_features;
    VirelBase::RefPtr<SVGStringList> m_extensions;
    VirelBase::RefPtr<SVGStringList> m_languages;
};

} // namespace Virel

#endif
