#ifndef ORVEL_SVG_SVG_TEXT_CONTENT_ELEMENT_H
#define ORVEL_SVG_SVG_TEXT_CONTENT_ELEMENT_H

#include "svg/svg_external_resources_required.h"
#include "svg/svg_lang_space.h"
#include "svg/svg_length.h"
#include "svg/svg_styled_element.h"
#include "svg/svg_tests.h"

#include <initializer_list>
#include <limits>

namespace Virel {

class SVGInlineTextBox;
struct SVGCharacterPlacement;

// The walker object of one character query: what is asked and what was found so far.
struct SVGInlineTextBoxQueryWalker {
    enum Mode : quint32 {
        NumberOfCharacters = 0,
        TextLength = 1,
        SubstringLength = 2,
        StartPosition = 3,
        EndPosition = 4,
        Extent = 5,
        Rotation = 6,
        CharacterAtPoint = 7
    };

    const SVGElement* referenceElement = nullptr;
    quint32 mode = NumberOfCharacters;
    qint64 startPosition = 0;
    qint64 length = 0;
    FloatPoint point;
    qint64 integerResult = 0;
    float floatResult = 0;
    FloatPoint pointResult;
    FloatRect rectResult;
    bool stop = true;
    qint64 counter = 0;
    // Of the start-position family: the character was found, later portions leave the result.
    bool found = false;
    // Of the character-at-point query: the distance of the nearest glyph centre seen so far.
    float bestDistance = std::numeric_limits<float>::max();

    // One range of a chunk: the placements [first, end) of the box's characters from startOffset.
    void queryPortion(SVGInlineTextBox* box, int startOffset, const AffineMatrix& chunkMatrix,
        const SVGCharacterPlacement* first, const SVGCharacterPlacement* end);
};

// The common base of text, tspan, altGlyph and textPath: "textLength" and "lengthAdjust", the
// mapping of "xml:space" onto "white-space", and the character queries over the laid-out text.
class SVGTextContentElement : public SVGStyledElement,
                              public SVGTests,
                              public SVGLangSpace,
                              public SVGExternalResourcesRequired {
public:
    enum LengthAdjust { LengthAdjustSpacing = 1, LengthAdjustSpacingAndGlyphs = 2 };

    SVGTextContentElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGTextContentElement() override = 0;

    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    bool isTextContentKind() const override { return true; }
    bool passesConditions() const override { return SVGTests::passesConditions(); }
    SVGElement* hostElement() const override { return const_cast<SVGTextContentElement*>(this); }
    ORVEL_SVG_FORWARD_EXTERNAL_RESOURCES_REQUIRED()

    using SVGStyledElement::handleAttribute;
    bool ownsAttribute(const DOM::NameIdTriple& name) const;

    ORVEL_SVG_ANIMATED_PROPERTY(
        SVGTextContentElement, SVGLength, TextLength, textLength, m_textLength, SVGNames::textLengthAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(
        SVGTextContentElement, int, LengthAdjust, lengthAdjust, m_lengthAdjust, SVGNames::lengthAdjustAttr, this)

    // The character queries. They read the last layout of the text that holds the element and
    // count the element's own characters, those of the text nodes inside it. Index errors set
    // the exception code to 1 and answer the initial value.
    qint64 countCharacters() const;
    float measureTextLength() const;
    float measureSubstring(qint64 first, qint64 count, int& exceptionCode) const;
    FloatPoint startPointOfCharacter(qint64 character, int& exceptionCode) const;
    FloatPoint endPointOfCharacter(qint64 character, int& exceptionCode) const;
    FloatRect extentOfCharacter(qint64 character, int& exceptionCode) const;
    float rotationOfCharacter(qint64 character, int& exceptionCode) const;
    // The character whose glyph centre lies nearest the point, over every chunk; 0 without any
    // visible character.
    qint64 characterAtPoint(const FloatPoint& point) const;
    // Checks the range; no selection is made.
    void selectCharacters(qint64 first, qint64 count, int& exceptionCode) const;

    static SVGInlineTextBoxQueryWalker runTextQuery(
        const SVGTextContentElement* element, quint32 mode, qint64 startPosition, qint64 length, FloatPoint point);

private:
    // The start-position family (modes 3 to 6) after the index check.
    SVGInlineTextBoxQueryWalker characterQuery(quint32 mode, qint64 character, int& exceptionCode) const;

    SVGLength m_textLength;
    int m_lengthAdjust = LengthAdjustSpacing;
};

// Whether SVG text lays the child out: a text node, or an element of one of the kinds (by
// namespace and local name).
bool isTextChildOfKind(const DOM::NodeImpl* child, std::initializer_list<const DOM::NameIdTriple*> kinds);

} // namespace Virel

#endif
