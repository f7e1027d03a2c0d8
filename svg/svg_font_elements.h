#ifndef ORVEL_SVG_SVG_FONT_ELEMENTS_H
#define ORVEL_SVG_SVG_FONT_ELEMENTS_H

// SVG fonts in markup: "font" with its "glyph" and "hkern" children, and "altGlyph" inside text.
// The font can collect its glyphs and kerning pairs into lookup tables, but text is always laid
// out and drawn with the platform font of the CSS font properties: nothing asks a font element
// for glyphs, so SVG fonts never change what is drawn.

#include "core/ref_counted.h"
#include "core/ref_ptr.h"
#include "core/vector.h"
#include "svg/svg_text_positioning_element.h"
#include "svg/svg_uri_reference.h"
#include "svg/vector_path.h"

#include <QHash>
#include <QStringList>

namespace Virel {

// One "glyph" child with a non-empty "unicode".
struct SVGGlyphRecord {
    enum Orientation { Vertical = 0, Horizontal = 1, Both = 2 };
    enum ArabicForm { NoArabicForm = 0, Isolated = 1, Terminal = 2, Initial = 3, Medial = 4 };

    bool valid = false;
    int orientation = Both;
    int arabicForm = NoArabicForm;
    // The glyph's place among the glyphs added to its font: document order.
    qint32 priority = 0;
    int unicodeLength = 0;
    DOM::DOMString glyphName;
    // +infinity where the attribute is absent or empty: not given.
    float horizontalAdvance = 0;
    float verticalOriginX = 0;
    float verticalOriginY = 0;
    float verticalAdvance = 0;
    VectorPath outline;
    QStringList languages;
};

// One "hkern" child, its texts as written.
struct SVGKerningPair {
    DOM::DOMString u1;
    DOM::DOMString g1;
    DOM::DOMString u2;
    DOM::DOMString g2;
    double k = 0;
};

class SVGFontElement final : public SVGStyledElement, public SVGExternalResourcesRequired {
public:
    SVGFontElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGFontElement() override;

    bool rendererIsNeeded(orvel::RenderStyle* style) override;
    // A child that came or went (a removed one has already left when it hears of it) may have
    // been a kerning pair or a glyph.
    void childrenChanged() override;
    SVGElement* hostElement() const override { return const_cast<SVGFontElement*>(this); }
    ORVEL_SVG_FORWARD_EXTERNAL_RESOURCES_REQUIRED()
    using SVGStyledElement::handleAttribute;
    using SVGStyledElement::ownsAttribute;
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;

    void ensureGlyphTables();
    void dropGlyphTables();
    bool glyphTablesBuilt() const { return m_tablesBuilt; }
    // Every glyph whose "unicode" is a prefix of the text, the earliest "glyph" element first.
    void glyphsForText(const QString& text, QList<SVGGlyphRecord>& result);
    // The first pair in document order whose every non-empty field matches; false when none does.
    bool kerningPairFor(
        const QString& u1, const QString& g1, const QString& u2, const QString& g2, SVGKerningPair& result);
    // A pair's "u1" or "u2" against a text: the field must be single characters separated by single
    // commas, one per code unit of the text.
    static bool matchesCharacterList(const DOM::DOMString& list, const QString& text);

private:
    struct GlyphTrieNode : public VirelBase::RefCounted<GlyphTrieNode> {
        QList<SVGGlyphRecord> glyphs;
        QHash<ushort, VirelBase::RefPtr<GlyphTrieNode>> next;
    };

    void addGlyph(DOM::ElementImpl* glyph);

    VirelBase::Vector<SVGKerningPair> m_kerningPairs;
    QHash<ushort, VirelBase::RefPtr<GlyphTrieNode>> m_glyphMap;
    int m_glyphCount = 0;
    bool m_tablesBuilt = false;
};

// A kerning pair of its parent font.
class SVGHKernElement final : public SVGElement {
public:
    SVGHKernElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);

    void insertedIntoDocument() override;
    void removedFromDocument() override;

private:
    void dropParentTables();
};

// "altGlyph": asks for a glyph by reference; laid out and drawn like a tspan.
class SVGAltGlyphElement final : public SVGTextPositioningElement, public SVGURIReference {
public:
    SVGAltGlyphElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);

    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    // Only text.
    bool childNeedsRenderer(DOM::NodeImpl* child) override;
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    SVGElement* hostElement() const override { return const_cast<SVGAltGlyphElement*>(this); }

    DOM::DOMString href() const override { return SVGURIReference::href(); }
    void setHref(const DOM::DOMString& value) override { SVGURIReference::setHref(value); }
    DOM::DOMString hrefBaseValue() const override { return SVGURIReference::hrefBaseValue(); }
    void setHrefBaseValue(const DOM::DOMString& value) override { SVGURIReference::setHrefBaseValue(value); }
    void saveHrefBaseValue() override { SVGURIReference::saveHrefBaseValue(); }
    void restoreHrefBaseValue() override { SVGURIReference::restoreHrefBaseValue(); }

    using SVGTextPositioningElement::handleAttribute;
    using SVGTextPositioningElement::ownsAttribute;

    // The attribute texts; neither can be set through the element (code 7).
    DOM::DOMString glyphRef() const;
    void setGlyphRef(const DOM::DOMString& value, int& exceptionCode);
    DOM::DOMString format() const;
    void setFormat(const DOM::DOMString& value, int& exceptionCode);
};

} // namespace Virel

#endif
