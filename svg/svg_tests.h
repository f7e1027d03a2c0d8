#ifndef ORVEL_SVG_SVG_TESTS_H
#define ORVEL_SVG_SVG_TESTS_H

#include "core/dom_string.h"
#include "core/name_id_triple.h"
#include "core/vector.h"

#include <memory>

namespace DOM {
class AttributeEntry;
}

namespace Virel {

// The conditional-processing attributes "requiredFeatures", "requiredExtensions" and
// "systemLanguage": an element whose conditions fail is not rendered.
class SVGTests {
public:
    using StringList = VirelBase::Vector<DOM::DOMString>;

    SVGTests();
    virtual ~SVGTests();

    // Each list is made empty on first request; a list that was never given stays absent.
    StringList* featureList();
    StringList* extensionList();
    StringList* languageList();
    const StringList* existingFeatureList() const { return m_features.get(); }
    const StringList* existingExtensionList() const { return m_extensions.get(); }

    // True when the attribute is one of the three; a removed one (null value) is absent again.
    bool handleAttribute(DOM::AttributeEntry* entry);
    static bool ownsAttribute(const DOM::NameIdTriple& name);
    // Every listed feature is one the engine supports and no extension is required; the
    // languages are kept but not consulted.
    bool passesConditions() const;

    // Fills the list from a text of items separated by white space; a text without items gives
    // one empty item.
    static void readStringList(StringList& list, const DOM::DOMString& text);

private:
    std::unique_ptr<StringList> m_features;
    std::unique_ptr<StringList> m_extensions;
    std::unique_ptr<StringList> m_languages;
};

} // namespace Virel

#endif
