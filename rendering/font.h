#ifndef ORVEL_RENDERING_FONT_H
#define ORVEL_RENDERING_FONT_H

// Fonts shared by every style, and the text operations all text measuring and drawing goes
// through: run widths and advances with letter spacing, word spacing, small caps and
// justification shares, drawing a run (optionally only a highlighted part of it) and decoration
// lines. Everything here runs on the GUI thread and is shared by all documents without locks.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QString>

class QPainter;

namespace orvel {

class Font;
class FontFamilyEntry;

// The font a style asks for. Two requests are equal when the family texts, the pixel sizes and the
// italic, small-caps and weight bits are.
class FontSpec {
public:
    // Bits 0-9 select the font; bits 10-13 hold the specified weight in hundreds (0: none), bit 14 oblique.
    enum { SpecBits = 0x3FF, SpecifiedWeightShift = 10, ObliqueBit = 1 << 14 };

    bool italic() const { return flags & 1; }
    // Also forgets an oblique style: oblique is asked for after italic.
    void setItalic(bool on) { flags = quint16(on ? (flags | 1) & ~ObliqueBit : flags & ~(1 | ObliqueBit)); }
    // font-style oblique: matched and drawn as italic, and read back as written.
    bool oblique() const { return flags & ObliqueBit; }
    void setOblique(bool on) { flags = quint16(on ? flags | ObliqueBit : flags & ~ObliqueBit); }
    bool smallCaps() const { return flags & 2; }
    void setSmallCaps(bool on) { flags = quint16(on ? flags | 2 : flags & ~2); }
    // QFont weight, 0-99 (25 light, 50 normal, 63 demi-bold, 75 bold, 87 black): what the font is matched
    // with. Setting it forgets a specified weight.
    int weight() const { return (flags >> 2) & 0xFF; }
    void setWeight(int weight);
    // The CSS weight (100 to 900) as specified, which the computed style reports: several of them match the
    // same installed face. Without one set, the CSS weight nearest to the QFont weight.
    int specifiedWeight() const;
    void setSpecifiedWeight(int cssWeight);
    bool sameSpec(const FontSpec& o) const
    {
        return family == o.family && pixelSize == o.pixelSize && (flags & SpecBits) == (o.flags & SpecBits);
    }

    // The font-family values joined by ",", generic families already replaced by the settings'
    // names; handed to QFont unchanged.
    QString family;
    qint16 pixelSize = 0;
    quint16 flags = 50 << 2;
};

// The font member of a computed style: the requested font, the spacings and the shared font it is
// bound to. A new one starts with the default font until Font::update binds its own.
class StyleFontData : public FontSpec {
public:
    StyleFontData();
    StyleFontData(const StyleFontData& o);
    StyleFontData& operator=(const StyleFontData& o);
    ~StyleFontData();
    // The requested font and the spacings; the bound font follows from them.
    bool operator==(const StyleFontData& o) const;
    bool operator!=(const StyleFontData& o) const { return !(*this == o); }

    // The shared font (the default font while none is bound). Asked for by every line height,
    // baseline and width, so the bound case costs no call.
    Font* sharedFont() const { return font ? font : defaultSharedFont(); }
    const QFont& qfont() const;
    const QFontMetrics& metrics() const;

    // Width of chars[pos, pos + len) of a string of stringLength units. fast: the text holds no
    // combining or complex-script character, so cached per-character advances may be summed.
    // justificationExtra is shared among the spaces of chars[runStart, runEnd) in text order;
    // this run gets the shares of its own spaces.
    // Whether a fast run's width, justification aside, is the plain sum of the shared font's cached
    // advances (Font::cachedRunAdvance): no small caps and no spacing to add.
    bool sumsCachedAdvances() const { return !letterSpacing && !wordSpacing && !(smallCaps() && smallCapsFont); }
    int runWidth(const QChar* chars, int stringLength, int pos, int len, bool fast, int runStart, int runEnd,
        int justificationExtra) const;
    // Advance of chars[pos] with letter and word spacing (never a justification share).
    int glyphAdvance(const QChar* chars, int stringLength, int pos, bool fast) const;
    // Draws chars[pos, pos + len) with its baseline at baselineY; x is the run's left end.
    // direction 0 left to right, 1 right to left. from and to delimit the part drawn, relative to
    // pos (-1: from the start, to the end). A valid background fills behind the drawn part from
    // top, height high; decorations (1 underline, 2 overline, 4 line-through) are placed from top.
    void drawRun(QPainter* painter, int x, int baselineY, const QChar* chars, int stringLength, int pos, int len,
        int justificationExtra, int direction, int from, int to, const QColor& background, int top, int height,
        int decorations) const;
    // Lines of width + 1 pixels (width is inclusive) in the painter's pen colour.
    void paintDecorationLines(QPainter* painter, int x, int top, int baselineOffset, int width, int decorations) const;
    // For SVG text: the run width as a float; consumed := len, glyphName := "".
    float glyphRunWidth(const QChar* chars, int pos, int len, int ignored, int& consumed, QString& glyphName) const;
    // Width without spacing or small caps, in fractional pixels.
    float fractionalWidth(const QChar* chars, int pos, int len) const;

    Font* font = nullptr; // holds a reference
    QFont* smallCapsFont = nullptr; // owned; present only with small caps
    qint16 letterSpacing = 0;
    qint16 wordSpacing = 0;

private:
    friend class Font;
    struct DefaultFontTag { };
    explicit StyleFontData(DefaultFontTag);
    static Font* defaultSharedFont();
    // drawTextInDirection, through the shaped-text cache when the painter draws with this font.
    void drawText(QPainter* painter, int direction, int x, int y, const QString& text) const;
};

// One shared font: a family entry at one pixel size, with copies of its metrics and a cache of
// per-character advances in lazily allocated pages of 256 bytes.
class Font {
public:
    // Binds the requested font to a shared font and rebuilds the small-caps font. logicalDpiY is
    // the document's vertical resolution (0 counts as 96); it matters only for bitmap families.
    static void update(StyleFontData& data, int logicalDpiY);
    // The entry of a family text, weight and italic; made on the first call, which loads the face
    // at pixelSize (the default size when it is 0).
    static FontFamilyEntry* familyEntry(const QString& family, int weight, bool italic, int pixelSize = 0);
    // Builds the process-wide default font once (the standard family at 16 px, normal weight).
    static void initDefaultFont();
    static Font* defaultFont();
    // Rebuilds every font whose family text contains name (case-insensitively).
    static void reloadFamilies(const QString& name);
    static void invalidateCachedFonts();
    // Family entries at present (for tests of the cache bound).
    static int familyCount();
    // Entries beyond this many are evicted when no font of theirs is alive.
    static const int FamilyCacheBound = 256;

    Font(FontFamilyEntry* entry, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    void ref() { ++refCount; }
    // When this was its last holder the font is kept idle for a while, for the next style that
    // asks for it: making a font (loading its face, taking its metrics) costs far more than
    // styling an element. The oldest idle fonts beyond a bound are destroyed.
    void deref();
    // Fonts kept for reuse after their last holder let go, at most this many.
    static const int IdleFontBound = 256;
    static int idleFontCount();
    void reload();

    // Text drawn with a font is shaped (its glyphs chosen and placed) again on every paint unless
    // kept: a text drawn a second time keeps its glyphs for the paints after it, up to this many
    // characters of text in all fonts; then all are let go.
    static const int ShapedTextBound = 1 << 18;
    // Texts whose glyphs are kept at present, and the characters of all texts seen (for tests).
    // forgetShapedTexts lets them go, and the widths of the segments of spaced runs with them.
    static int shapedTextCount();
    static int shapedTextCharacters();
    static void forgetShapedTexts();

    // The advance of c through the cache.
    int cachedAdvance(QChar c)
    {
        const quint8* page = widthPages[c.row()];
        if (page && page[c.cell()] != 255)
            return page[c.cell()];
        return measureAndCache(c);
    }
    // The summed cached advances of s[0, len). Latin-1, most of nearly every page's text, is read
    // from its page directly, two characters a step while both are known there; the page is
    // looked up again after a character was measured, which may have made it.
    int cachedRunAdvance(const QChar* s, int len)
    {
        int width = 0;
        const QChar* const end = s + len;
        while (s < end) {
            if (const quint8* latin1 = widthPages[0]) {
                for (; end - s >= 2; s += 2) {
                    const ushort u0 = s[0].unicode();
                    const ushort u1 = s[1].unicode();
                    if ((u0 | u1) >= 0x100)
                        break;
                    const int a0 = latin1[u0];
                    const int a1 = latin1[u1];
                    if (a0 == 255 || a1 == 255)
                        break;
                    width += a0 + a1;
                }
                for (; s < end; ++s) {
                    const ushort u = s->unicode();
                    if (u >= 0x100 || latin1[u] == 255)
                        break;
                    width += latin1[u];
                }
                if (s == end)
                    break;
            }
            width += cachedAdvance(*s++);
        }
        return width;
    }
    // Measures c and caches it; an advance of 255 px or more is returned as measured and cached
    // as 255, which means "measure again".
    int measureAndCache(QChar c);

    qint32 refCount = 0;
    QFont qfont;
    QFontMetrics metrics;
    qint32 ascent = 0;
    qint32 descent = 0;
    qint32 height = 0;
    qint32 lineSpacing = 0;
    qint32 leading = 0;
    qint32 xHeight = 0;
    qint32 zeroWidth = -1; // -1 when the font has no glyph for "0"
    quint8 reloaded = 0;
    // Whether the font stands in the queue of idle fonts (it may have found a holder since).
    bool queuedIdle = false;
    quint8* widthPages[256] = {};
    FontFamilyEntry* family = nullptr;
    qint32 pixelSize = 0;
    // Names this font's shaped texts; a new one after a reload, so that texts shaped with the
    // faces before it are never drawn again.
    quint64 shapingSerial = 0;

private:
    void takeMetrics();
    void freePages();
};

// The fonts of one family text, weight and italic, by pixel size.
class FontFamilyEntry {
public:
    Font* fontForSize(int pixelSize);

    QString family;
    qint32 weight = 50;
    quint8 italic = 0;
    bool smoothlyScalable = true;
    QList<int> smoothSizes; // point sizes, only for bitmap families
    QHash<int, Font*> fontsBySize;
    // The pixel size the face the font system put in place of the family was last measured at, shared by
    // all entries that resolved to that face (see Font::measureAndCache).
    int* faceMeasuredSize = nullptr;
};

// Draws text in a direction at (x, y), y the baseline. A first character against the run's
// direction gets an override mark in front; a final soft hyphen shows as "-".
void drawTextInDirection(QPainter* painter, int direction, int x, int y, const QString& text);

} // namespace orvel

#endif
