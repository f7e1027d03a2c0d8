/*
 * Implements the SVG font, kerning and alternate glyph elements. A font gathers its glyph children
 * into a trie keyed by UTF-16 code unit and its hkern children into a list, both on the first
 * lookup. A change among the font's children, or a kerning element entering or leaving the
 * document, drops both tables, and the next lookup builds them again. The alternate glyph element
 * is separate from all this and behaves as a text span with a reference.
 */
#include "svg/svg_font_elements.h"

#include "core/named_attr_map_impl.h"
#include "svg/render_svg_inline.h"
#include "svg/svg_path_builders.h"

#include <algorithm>
#include <limits>

namespace Virel {

namespace {

// No-modification-allowed.
constexpr int noModificationAllowed = 7;

// Reads by namespace and local name; the exception code is required by the call and dropped here.
DOM::DOMString attributeOf(const DOM::ElementImpl* element, const DOM::NameIdTriple& name)
{
    int code = 0;
    return element->getAttributeNS(name.namespaceURI(), name.localName(), code);
}

// Absent or empty: not given, +infinity; otherwise Qt's reading, 0 when not a number.
float glyphMetric(const DOM::ElementImpl* glyph, const DOM::NameIdTriple& name)
{
    const DOM::DOMString text = attributeOf(glyph, name);
    if (text.isEmpty())
        return std::numeric_limits<float>::infinity();
    return text.string().toFloat();
}

// Accepts null, so callers can pass a parent or child unchecked. Only the id is compared, which
// says nothing about the node's C++ class.
bool isElementOfKind(const DOM::NodeImpl* node, const DOM::NameIdTriple& tag)
{
    return node && node->isElementNode() && node->id() == tag.id();
}

} // namespace

// The font element.

SVGFontElement::SVGFontElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledElement(tagName, document)
{
    // Asks for the childrenChanged calls on which dropping the tables depends.
    hearChildrenChanged();
}

SVGFontElement::~SVGFontElement() = default;

// A font is a definition, so it gets no renderer whatever its style says.
bool SVGFontElement::rendererIsNeeded(orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return false;
}

void SVGFontElement::childrenChanged()
{
    dropGlyphTables();
    SVGStyledElement::childrenChanged();
}

void SVGFontElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    // The mix-in looks first; only what it does not claim goes on to the styled base.
    if (SVGExternalResourcesRequired::handleAttribute(entry))
        return;
    SVGStyledElement::parseSVGAttribute(entry);
}

void SVGFontElement::addGlyph(DOM::ElementImpl* glyph)
{
    const QString unicode = attributeOf(glyph, SVGNames::unicodeAttr).string();
    // Without text there is no path through the trie to file the glyph under. The return also
    // guarantees that the loop below runs at least once and leaves node set.
    if (unicode.isEmpty())
        return;
    SVGGlyphRecord record;
    record.valid = true;
    // Any other text, or none, keeps the record's default of both orientations.
    const DOM::DOMString orientation = attributeOf(glyph, SVGNames::orientationAttr);
    if (orientation == "h")
        record.orientation = SVGGlyphRecord::Horizontal;
    else if (orientation == "v")
        record.orientation = SVGGlyphRecord::Vertical;
    const DOM::DOMString form = attributeOf(glyph, SVGNames::arabicFormAttr);
    if (form == "isolated")
        record.arabicForm = SVGGlyphRecord::Isolated;
    else if (form == "terminal")
        record.arabicForm = SVGGlyphRecord::Terminal;
    else if (form == "initial")
        record.arabicForm = SVGGlyphRecord::Initial;
    else if (form == "medial")
        record.arabicForm = SVGGlyphRecord::Medial;
    // Counted only for glyphs that are filed, so priorities run 0, 1, 2 without gaps and are
    // unique within the font.
    record.priority = m_glyphCount++;
    record.unicodeLength = unicode.length();
    record.glyphName = attributeOf(glyph, SVGNames::glyphNameAttr);
    record.horizontalAdvance = glyphMetric(glyph, SVGNames::horizAdvXAttr);
    record.verticalOriginX = glyphMetric(glyph, SVGNames::vertOriginXAttr);
    record.verticalOriginY = glyphMetric(glyph, SVGNames::vertOriginYAttr);
    record.verticalAdvance = glyphMetric(glyph, SVGNames::vertAdvYAttr);
    PathBuilder::build(record.outline, attributeOf(glyph, SVGNames::dAttr));
    const QString languages = attributeOf(glyph, SVGNames::langAttr).string();
    if (!languages.isEmpty())
        record.languages = languages.split(QLatin1Char(','));

    // Walks one level per code unit, creating nodes as needed, and files the record at the last
    // one. For "ffi" that is f, then f, then i; a glyph for "ff" sits on the middle node of the
    // same path. A character outside the basic plane takes two levels.
    QHash<ushort, VirelBase::RefPtr<GlyphTrieNode>>* level = &m_glyphMap;
    GlyphTrieNode* node = nullptr;
    for (const QChar unit : unicode) {
        VirelBase::RefPtr<GlyphTrieNode>& slot = (*level)[unit.unicode()];
        if (!slot)
            slot = new GlyphTrieNode;
        node = slot.get();
        // The level lies inside a node held by reference, so it stays in place when the table that
        // points to the node grows.
        level = &node->next;
    }
    node->glyphs.append(record);
}

// Does nothing once built, so every lookup can call it first. Children are visited in document
// order, which gives glyphs their priorities and kerning pairs their precedence.
void SVGFontElement::ensureGlyphTables()
{
    if (m_tablesBuilt)
        return;
    for (DOM::NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        if (isElementOfKind(child, SVGNames::glyphTag)) {
            addGlyph(static_cast<DOM::ElementImpl*>(child));
        } else if (isElementOfKind(child, SVGNames::hkernTag)) {
            const auto* kern = static_cast<const DOM::ElementImpl*>(child);
            SVGKerningPair pair;
            pair.u1 = attributeOf(kern, SVGNames::u1Attr);
            pair.g1 = attributeOf(kern, SVGNames::g1Attr);
            pair.u2 = attributeOf(kern, SVGNames::u2Attr);
            pair.g2 = attributeOf(kern, SVGNames::g2Attr);
            // Absent or unreadable text gives 0.
            pair.k = attributeOf(kern, SVGNames::kAttr).string().toDouble();
            m_kerningPairs.append(pair);
        }
    }
    m_tablesBuilt = true;
}

void SVGFontElement::dropGlyphTables()
{
    if (!m_tablesBuilt)
        return;
    // The counter must restart with the maps, or rebuilt glyphs would not be numbered from 0.
    m_glyphMap.clear();
    m_kerningPairs.clear();
    m_glyphCount = 0;
    m_tablesBuilt = false;
}

// Collects the glyphs of each node passed until the text ends or no branch fits. With "ffi" first
// in the font and "f" second, the text "ffix" meets "f" and then "ffi"; the sort puts "ffi" back
// in front. The list is not emptied first, and anything already in it is sorted along.
void SVGFontElement::glyphsForText(const QString& text, QList<SVGGlyphRecord>& result)
{
    ensureGlyphTables();
    const QHash<ushort, VirelBase::RefPtr<GlyphTrieNode>>* level = &m_glyphMap;
    for (const QChar unit : text) {
        const auto found = level->constFind(unit.unicode());
        if (found == level->constEnd())
            break;
        result.append(found.value()->glyphs);
        level = &found.value()->next;
    }
    std::stable_sort(result.begin(), result.end(),
        [](const SVGGlyphRecord& a, const SVGGlyphRecord& b) { return a.priority < b.priority; });
}

// For example "a,b" has length 3, so it holds 2 characters and matches the text "ab" but neither
// "a" nor "ba". An empty list has even length and is refused, which is why callers test for an
// empty field before asking.
bool SVGFontElement::matchesCharacterList(const DOM::DOMString& list, const QString& text)
{
    const QString characters = list.string();
    // Characters at the even places, single commas between them.
    if (characters.length() % 2 == 0)
        return false;
    for (int i = 1; i < characters.length(); i += 2) {
        if (characters[i] != QLatin1Char(','))
            return false;
    }
    const int count = (characters.length() + 1) / 2;
    if (text.length() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        if (text[i] != characters[2 * i])
            return false;
    }
    return true;
}

bool SVGFontElement::kerningPairFor(
    const QString& u1, const QString& g1, const QString& u2, const QString& g2, SVGKerningPair& result)
{
    ensureGlyphTables();
    // An empty field sets no condition. Glyph names are compared whole, while the u1 and u2 fields
    // go through the character list.
    for (const SVGKerningPair& pair : m_kerningPairs) {
        if (!pair.g1.isEmpty() && pair.g1.string() != g1)
            continue;
        if (!pair.g2.isEmpty() && pair.g2.string() != g2)
            continue;
        if (!pair.u1.isEmpty() && !matchesCharacterList(pair.u1, u1))
            continue;
        if (!pair.u2.isEmpty() && !matchesCharacterList(pair.u2, u2))
            continue;
        // The result is written only on a match; on false it keeps what the caller put there.
        result = pair;
        return true;
    }
    return false;
}

// The kerning element.

SVGHKernElement::SVGHKernElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGElement(tagName, document)
{
    // Asks to be told of removal from the document, the counterpart of insertedIntoDocument.
    hearRemovalFromDocument();
}

void SVGHKernElement::dropParentTables()
{
    DOM::NodeImpl* parent = parentNode();
    // The id alone does not justify the cast, as "font" shares its id with the HTML tag; the
    // second test rules out elements that are not SVG.
    if (isElementOfKind(parent, SVGNames::fontTag) && parent->isSVGElement())
        static_cast<SVGFontElement*>(parent)->dropGlyphTables();
}

void SVGHKernElement::insertedIntoDocument()
{
    dropParentTables();
    SVGElement::insertedIntoDocument();
}

// If the element has already left its parent there is no font to reach from here, and the font's
// own childrenChanged drops the tables instead.
void SVGHKernElement::removedFromDocument()
{
    dropParentTables();
    SVGElement::removedFromDocument();
}

// The alternate glyph element.

SVGAltGlyphElement::SVGAltGlyphElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGTextPositioningElement(tagName, document)
{
}

orvel::RenderObject* SVGAltGlyphElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    // The renderer is placed in the arena, so without one there is nothing to return.
    return arena ? new (arena) RenderSVGTSpan(this) : nullptr;
}

bool SVGAltGlyphElement::childNeedsRenderer(DOM::NodeImpl* child)
{
    return child && child->isTextNode();
}

void SVGAltGlyphElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    // The link attributes are tried first; the rest goes to the text positioning base.
    if (SVGURIReference::handleAttribute(entry))
        return;
    SVGTextPositioningElement::parseSVGAttribute(entry);
}

DOM::DOMString SVGAltGlyphElement::glyphRef() const
{
    return getAttribute(SVGNames::glyphRefAttr);
}

// Ignores the value and reports the failure through the code, leaving the attribute as it was.
void SVGAltGlyphElement::setGlyphRef(const DOM::DOMString& value, int& exceptionCode)
{
    Q_UNUSED(value);
    exceptionCode = noModificationAllowed;
}

DOM::DOMString SVGAltGlyphElement::format() const
{
    return getAttribute(SVGNames::formatAttr);
}

void SVGAltGlyphElement::setFormat(const DOM::DOMString& value, int& exceptionCode)
{
    Q_UNUSED(value);
    exceptionCode = noModificationAllowed;
}

} // namespace Virel
