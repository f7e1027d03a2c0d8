#ifndef ORVEL_RENDERING_RENDER_TEXT_H
#define ORVEL_RENDERING_RENDER_TEXT_H

#include "core/dom_string.h"
#include "rendering/render_object.h"
#include "rendering/thai_breaker.h"

#include <limits>
#include <memory>
#include <vector>

namespace orvel {

class InlineTextBox;
class StyleFontData;

struct SharedTextWidthBounds;

// The render object of a text node: the string as rendered (the node's data after white-space
// collapsing and text-transform), its intrinsic widths and white-space flags, and the mapping
// between offsets in the node's data and in the rendered string.
// Line layout gives it one text box per line piece (linked through objectPrevBox/objectNextBox);
// its geometry, caret, hit-test and position answers read those boxes.
class RenderText : public RenderObject {
public:
    RenderText(DOM::NodeImpl* node, const DOM::DOMString& text);
    // Takes the string's body itself: a text node's renderer is made from its data, which would otherwise be
    // wrapped in a handle only to be copied and dropped.
    RenderText(DOM::NodeImpl* node, DOM::DOMStringImpl* text);

    // While one lives, a short text measured for its width bounds takes them from an earlier text
    // of the same characters, font and white-space, if one was measured since it began: a page
    // repeats its short words (code tokens, punctuation, type names) thousands of times, and their
    // walk costs more than finding them again. Fonts must not change or go while it lives; the
    // walk over the whole page before layout holds one.
    class WidthBoundsSharing {
    public:
        WidthBoundsSharing();
        ~WidthBoundsSharing();
        WidthBoundsSharing(const WidthBoundsSharing&) = delete;
        WidthBoundsSharing& operator=(const WidthBoundsSharing&) = delete;

    private:
        bool m_outermost;
    };

    enum TextFlag : quint16 {
        SelectionMarkBits = 7,
        HasBreakOpportunity = 1 << 4,
        HasHardBreak = 1 << 5,
        StartsWithSpace = 1 << 6,
        EndsWithSpace = 1 << 7,
        UsesAdvanceCache = 1 << 8,
        // Found by the width-bounds walk: two spaces in a row, and a line feed or a soft hyphen.
        HasAdjacentSpaces = 1 << 9,
        HasLineFeedOrSoftHyphen = 1 << 10,
        // All Latin-1, measured from the advance cache, without a line feed or a soft hyphen:
        // a line that takes such a text whole learns what it needs from the walk's findings
        // below (see plainTextWidths).
        PlainLatin1 = 1 << 11,
        // Found by the width-bounds walk: a digit, a control or a character beyond ASCII.
        HasDigitOrBeyondAscii = 1 << 12,
    };

    const char* debugClassName() const override { return "RenderText"; }
    int characterCount() const override { return int(m_renderedText.length()); }
    int verticalAlignShift(bool firstLine) override;
    // Inline: the line builder asks it of every text box (by this name, without the virtual call).
    // The first line differs only by a first-line style of the text's own; without one the height
    // kept from the style stands.
    int lineHeight(bool firstLine) const override
    {
        return firstLine && flag(HasFirstLineStyle) ? RenderObject::lineHeight(true) : m_cachedLineHeight;
    }
    int baselinePosition(bool firstLine) const override;
    void computeMinMaxWidths() override;
    void layout() override { }
    InlineBox* makeInlineBox(bool placeholder, bool rootLine) override;
    // makeInlineBox with the document's arena at hand: the line builder asks for a box of every
    // run of text.
    InlineBox* makeInlineBoxIn(RenderArena* arena);
    void forgetInlineBox(InlineBox* box) override;
    void discardInlineBoxes() override;
    // The box of a new run of this text; makeInlineBox links it into the list. SVG text makes
    // boxes of its own kind here.
    virtual InlineTextBox* makeTextBox(RenderArena* arena);
    void markInlineBoxesStale(bool fullLayout, bool rootLine) override;
    void placeFromInlineBox(InlineBox* box, int start, int length, bool rightToLeft) override;
    void detach() override;
    void setStyle(RenderStyle* style) override;
    // The first style of a text of the document: the very style of its parent's renderer, which took it through
    // setStyle().
    void setStyleOfParent(const RenderObject* parentRenderer)
    {
        setStyleHeldBy(parentRenderer->style(), parentRenderer);
    }
    int boxHeight() const override;
    int marginLeft() const override;
    int marginRight() const override;
    int minimumWidth() const override { return m_minTextWidth; }
    int maximumWidth() const override { return m_maxTextWidth; }
    int selectionMark() const override { return m_textFlags & SelectionMarkBits; }
    void assignSelectionMark(int state) override;
    long firstCaretOffset() const override;
    long lastCaretOffset() const override;
    unsigned long lastRenderedCaretOffset() const override;
    InlineBox* inlineBoxForOffset(int offset) const override;
    int inlineLeft() const override;
    int inlineTop() const override;
    int boxWidth() const override;
    QList<QRectF> clientRectList() const override;
    bool locateInDocument(int& x, int& y, bool includeViewportScroll = false) const override;
    bool hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside) override;
    DOM::Position positionAtPoint(int x, int y) const override;
    bool isPointSelected(int x, int y, int selection) const override;
    void caretGeometry(int offset, int flags, int& x, int& y, int& width, int& height) const override;

    virtual bool isTextFragment() const { return false; }
    // The string the text was made from: the node's data, null for an anonymous text.
    virtual DOM::DOMString sourceText() const;
    // The offset under (x, y) with the text at (tx, ty): 0 above a box, 1 without boxes, 2 on a
    // box, 4 below the boxes (offset their end).
    virtual int offsetAtPoint(int x, int y, int tx, int ty, DOM::NodeImpl*& node, int& offset) const;
    virtual int textWidth(int from, int len, const StyleFontData* font) const;
    virtual int textWidthForLine(int from, int len, bool firstLine) const;
    virtual QFont textQFont() const;
    virtual void replaceText(const DOM::DOMString& text);

    // The rendered string.
    // By reference: the line walks read it once per character.
    const DOM::DOMString& text() const { return m_renderedText; }
    // The source again (what a forced re-derivation starts from).
    DOM::DOMString originalText() const { return sourceText(); }
    // Replaces the text when forced or when it is another string body.
    void setText(const DOM::DOMString& text, bool force = false);
    // Rendered offsets from offsets in the node's data and back; offsets inside collapsed white
    // space map to the rendered offset of the white space kept.
    int renderedOffsetOf(int domOffset) const;
    int domOffsetOf(int renderedOffset) const;
    // Inline: the line breaker asks it of every text it passes, nearly always for the text's own font.
    const StyleFontData* fontForLine(bool firstLine) const
    {
        if (firstLine && flag(HasFirstLineStyle))
            return firstLineFont();
        return style() ? &style()->fontData() : nullptr;
    }
    // The box showing a rendered offset and the offset relative to its start; null without boxes.
    InlineTextBox* textBoxForOffset(int renderedOffset, int& relative) const;
    void collectWidthInfo(int& firstWordWidth, bool& startsWithSpace, int& lastWordWidth, bool& endsWithSpace,
        bool& hasBreakOpportunity, bool& hasHardBreak, int& firstLineWidth, int& lastLineWidth, int& minWidth,
        int& maxWidth, bool& stripLeadingSpace);
    // The key under which the Thai breaker caches this text's breaks.
    ThaiTextKey breakKey() const { return {this, m_generation}; }

    bool textFlag(TextFlag f) const { return m_textFlags & f; }
    // Whether the width bounds stand and found the text PlainLatin1.
    bool plainTextWidths() const { return flag(WidthBoundsValid) && textFlag(PlainLatin1); }
    // Whether the width bounds stand and found the text ASCII letters, spaces and punctuation
    // alone: left-to-right letters and neutrals, of which only the last letter and what follows
    // it tell the direction at the end.
    bool asciiLettersAndPunctuation() const { return plainTextWidths() && !textFlag(HasDigitOrBeyondAscii); }
    // Where the last run of spaces starts (-1 without spaces) and the width of the text before it,
    // as the width-bounds walk summed it.
    int lastSpaceRunStart() const { return m_lastSpaceRunStart; }
    int widthBeforeLastSpaceRun() const { return m_widthBeforeLastSpaceRun; }
    // A space of the text and the width of the text before it.
    struct SpaceWidth {
        qint32 offset;
        qint32 widthBefore;
    };
    // Every space of a long text in normal white space, in text order, as the width-bounds walk
    // found it (when it summed cached advances without spacing): the line breaker finds how much
    // of a text that spans lines fits on one among them. Null for other texts; stands while the
    // width bounds do.
    const std::vector<SpaceWidth>* spaceWidths() const
    {
        return m_widthCheckpoints && !m_widthCheckpoints->spaces.empty() ? &m_widthCheckpoints->spaces : nullptr;
    }
    int firstWordWidth() const { return m_firstWordWidth; }
    int lastWordWidth() const { return m_lastWordWidth; }
    int cachedLineHeight() const { return m_cachedLineHeight; }
    InlineTextBox* firstTextBox() const { return m_firstTextBox; }
    // The first character boundary of the box whose left end passes x (block coordinates).
    static int boundaryNear(const InlineTextBox* box, int x);
    InlineTextBox* lastTextBox() const { return m_lastTextBox; }
    // The text is laid out from scratch: no edit of it says any more where its boxes changed.
    void forgetUnchangedPrefix() { m_unchangedPrefix = std::numeric_limits<qint32>::max(); }

protected:
    void setTextFlag(TextFlag f, bool on) { m_textFlags = quint16(on ? m_textFlags | f : m_textFlags & ~f); }

private:
    // setStyle(), with the object whose style it is when that is known to be the parent's.
    void setStyleHeldBy(RenderStyle* newStyle, const RenderObject* holder);
    bool continuesWord() const;
    // fontForLine() on a first line with a style of its own.
    const StyleFontData* firstLineFont() const;
    // textWidthForLine() of a part of the text or in another font than its own.
    int partWidthForLine(int from, int len, bool firstLine) const;
    // The width of the text before offset, from the widths before its spaces (spaceWidths) and the
    // characters after the last space before offset.
    int widthBefore(int offset, const std::vector<SpaceWidth>& spaces) const;
    // The width-bounds walk from the checkpoint at or before the first changed character on;
    // answers whether it could start later than at the first character.
    bool walkWidthBounds(bool resume);
    // The bounds found for an earlier text of the same characters, font and white-space while a
    // WidthBoundsSharing lives, taken over; false when there are none, with where to keep the
    // bounds about to be measured (null when this text's are not shared).
    bool takeSharedWidthBounds(SharedTextWidthBounds*& keep);
    void shareWidthBounds(SharedTextWidthBounds& keep) const;
#ifndef QT_NO_DEBUG
    // What the width-bounds walk found, for checking one walk against another.
    auto walkedBounds() const;
#endif

    // The state of the width-bounds walk before one character, for texts long enough to be
    // worth starting that walk again near an edit instead of at the first character.
    struct WidthCheckpoint {
        qint32 offset = 0;
        qint32 minWidth = 0;
        qint32 maxWidth = 0;
        qint32 lineWidth = 0;
        qint32 firstWordWidth = 0;
        qint32 lastWordWidth = 0;
        qint32 lastSpaceRunStart = -1;
        qint32 widthBeforeLastSpaceRun = 0;
        quint16 textFlags = 0;
        bool firstWord = true;
        bool firstLine = true;
    };
    struct WidthCheckpoints {
        // The font the widths were measured with.
        const void* font = nullptr;
        std::vector<WidthCheckpoint> entries;
        std::vector<SpaceWidth> spaces;
    };

    DOM::DOMString m_renderedText;
    qint16 m_cachedLineHeight = 0;
    qint32 m_minTextWidth = 0;
    qint32 m_maxTextWidth = 0;
    qint32 m_firstWordWidth = 0;
    qint32 m_lastWordWidth = 0;
    qint32 m_lastSpaceRunStart = -1;
    qint32 m_widthBeforeLastSpaceRun = 0;
    quint16 m_textFlags = 0;
    // Changes with every new rendered string (see ThaiTextKey).
    quint32 m_generation = 0;
    InlineTextBox* m_firstTextBox = nullptr;
    InlineTextBox* m_lastTextBox = nullptr;
    // How many leading characters the text changes since its boxes were last marked for a
    // relayout have left as they were; none recorded is the largest value, and any change but
    // one of the text itself (a new style) counts as changing everything.
    qint32 m_unchangedPrefix = std::numeric_limits<qint32>::max();
    // The same since the width bounds were last worked out.
    qint32 m_widthsUnchangedPrefix = 0;
    std::unique_ptr<WidthCheckpoints> m_widthCheckpoints;
};

// A part of a node's text (what follows a split-off first letter), or a text without a node of
// its own (generated content).
class RenderTextFragment : public RenderText {
public:
    RenderTextFragment(DOM::NodeImpl* node, const DOM::DOMString& text, int start, int length);
    RenderTextFragment(DOM::NodeImpl* node, const DOM::DOMString& text);

    const char* debugClassName() const override { return "RenderTextFragment"; }
    bool isTextFragment() const override { return true; }
    DOM::DOMString sourceText() const override;
    void replaceText(const DOM::DOMString& text) override;
    void detach() override;

    int fragmentStart() const { return m_fragmentStart; }
    int fragmentLength() const { return m_fragmentLength; }
    RenderObject* firstLetterObject() const { return m_firstLetterObject; }
    void setFirstLetterObject(RenderObject* object) { m_firstLetterObject = object; }

private:
    // Destroys the letter and the first-letter object holding it.
    void destroyFirstLetter();

    qint32 m_fragmentStart = 0;
    qint32 m_fragmentLength = 0;
    DOM::DOMString m_generatedText;
    RenderObject* m_firstLetterObject = nullptr;
};

} // namespace orvel

#endif
