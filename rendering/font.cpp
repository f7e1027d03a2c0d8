#include "rendering/font.h"

#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

namespace orvel {

namespace {

struct FamilyKey {
    QString family;
    int weight;
    bool italic;
    bool operator==(const FamilyKey& o) const { return family == o.family && weight == o.weight && italic == o.italic; }
};

uint qHash(const FamilyKey& key, uint seed = 0)
{
    return ::qHash(key.family, seed) ^ uint(key.weight * 2 + (key.italic ? 1 : 0));
}

// Created on first use and kept for the process's lifetime.
QHash<FamilyKey, FontFamilyEntry*>* s_families = nullptr;
Font* s_defaultFont = nullptr;
// Fonts whose last holder let go, oldest first. A font that found a holder again stays queued
// until its turn comes and is then only taken off.
std::deque<Font*>* s_idleFonts = nullptr;

QHash<FamilyKey, FontFamilyEntry*>& families()
{
    if (!s_families)
        s_families = new QHash<FamilyKey, FontFamilyEntry*>;
    return *s_families;
}

// The entries found last, by the family text itself rather than its characters: a style copies its
// family text from the rule or the parent it takes it from, so nearly every element of a page binds
// one of a few texts, and hashing a long family list each time cost more than the rest of binding.
// Holding the text keeps its characters alive, so no other text can come to stand at its address.
struct RecentFamily {
    QString family;
    int weight = 0;
    bool italic = false;
    FontFamilyEntry* entry = nullptr;
};
const int RecentFamilySlots = 8;
RecentFamily* s_recentFamilies = nullptr;

RecentFamily& recentFamilySlot(const QString& family, int weight, bool italic)
{
    if (!s_recentFamilies)
        s_recentFamilies = new RecentFamily[RecentFamilySlots];
    const quintptr text = quintptr(family.constData());
    return s_recentFamilies[((text >> 4) ^ (text >> 10) ^ uint(weight) ^ (italic ? 1u : 0u)) % RecentFamilySlots];
}

void forgetRecentFamilies()
{
    if (!s_recentFamilies)
        return;
    for (int i = 0; i < RecentFamilySlots; ++i)
        s_recentFamilies[i] = RecentFamily();
}

// Pages may create any number of family texts; entries none of whose fonts is alive any more
// are dropped once the cache grows past its bound.
void evictUnusedFamilies()
{
    QHash<FamilyKey, FontFamilyEntry*>& cache = families();
    if (cache.size() < Font::FamilyCacheBound)
        return;
    forgetRecentFamilies();
    for (auto it = cache.begin(); it != cache.end();) {
        if (it.value()->fontsBySize.isEmpty()) {
            delete it.value();
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

// By face (the family and style the font system resolved a family text to): the pixel size it was
// last measured at.
QHash<QString, int*>* s_faceMeasuredSizes = nullptr;

int* faceMeasuredSize(const QString& resolvedFamily, const QString& styleName)
{
    if (!s_faceMeasuredSizes)
        s_faceMeasuredSizes = new QHash<QString, int*>;
    int*& size = (*s_faceMeasuredSizes)[resolvedFamily + QLatin1Char('\n') + styleName];
    if (!size)
        size = new int(0);
    return size;
}

// The printable ASCII characters any font has measured, one bit each.
quint64 s_measuredAscii[2] = {};

bool isSpaceChar(QChar c)
{
    return c.category() == QChar::Separator_Space;
}

bool isLowerChar(QChar c)
{
    return c.category() == QChar::Letter_Lowercase;
}

int countSpaces(const QChar* chars, int from, int to)
{
    int n = 0;
    for (int i = from; i < to; ++i)
        n += isSpaceChar(chars[i]) ? 1 : 0;
    return n;
}

// Upper-cased character by character, so that indices stay those of the original.
QString upperCased(const QChar* chars, int length)
{
    QString upper(chars, length);
    for (QChar& c : upper)
        c = c.toUpper();
    return upper;
}

int textWidth(const QFontMetrics& metrics, const QChar* chars, int len)
{
    return len > 0 ? metrics.horizontalAdvance(QString::fromRawData(chars, len)) : 0;
}

// The text as the painter is given it: a first character against the run's direction gets an
// override mark in front; a final soft hyphen shows as "-".
QString directedText(int direction, const QString& text)
{
    QString t = text;
    if (!t.isEmpty()) {
        const QChar::Direction first = t.at(0).direction();
        if (direction == 0 && first == QChar::DirR)
            t.prepend(QChar(0x202D));
        else if (direction == 1 && first == QChar::DirL)
            t.prepend(QChar(0x202E));
    }
    if (t.endsWith(QChar(0xAD)))
        t += QLatin1Char('-');
    return t;
}

void drawDirectedText(QPainter* painter, int direction, int x, int y, const QString& t)
{
    const Qt::LayoutDirection saved = painter->layoutDirection();
    painter->setLayoutDirection(direction == 1 ? Qt::RightToLeft : Qt::LeftToRight);
    painter->drawText(QPointF(x, y), t);
    painter->setLayoutDirection(saved);
}

// Shaped texts, by the shared font's serial, the painter's font (the shared font as the painter
// resolved it, or another one), the device's resolution, the direction and the text as drawn.
struct ShapedKey {
    quint64 font;
    int dpi;
    int direction;
    QString text;
    QFont painterFont;
    bool operator==(const ShapedKey& o) const
    {
        return font == o.font && dpi == o.dpi && direction == o.direction && text == o.text
            && painterFont == o.painterFont;
    }
};

uint qHash(const ShapedKey& key, uint seed = 0)
{
    return ::qHash(key.text, seed) ^ uint(key.font * 4 + uint(key.direction)) ^ uint(key.dpi << 16);
}

struct ShapedText {
    // Glyph positions relative to the start of the baseline.
    QList<QGlyphRun> runs;
    // Seen once and drawn as text: shaped when it is drawn again.
    bool shaped = false;
    // The text did not lay out as one line of its own; it is always drawn as text.
    bool asText = false;
};

QHash<ShapedKey, ShapedText>* s_shapedTexts = nullptr;
int s_shapedCharacters = 0;
quint64 s_lastShapingSerial = 0;

QHash<ShapedKey, ShapedText>& shapedTexts()
{
    if (!s_shapedTexts)
        s_shapedTexts = new QHash<ShapedKey, ShapedText>;
    return *s_shapedTexts;
}

// Glyphs placed by the toolkit's layout of the text are those it places when it draws the text,
// as long as the painter rasterises them from its glyph cache (an image, small sizes,
// whole-pixel translations only) and the text has nothing that lays out otherwise in a line than
// when drawn: control and separator characters, objects, tabs and soft hyphens go the old way.
// Other devices (printers, documents, recorders) are handed the text itself.
bool drawsFromShapedGlyphs(QPainter* painter, const QString& text, int pixelSize)
{
    if (pixelSize < 1 || pixelSize >= 64 || painter->pen().style() == Qt::NoPen || !painter->device()
        || !painter->paintEngine() || painter->paintEngine()->type() != QPaintEngine::Raster)
        return false;
    const QTransform& transform = painter->deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx())
        || transform.dy() != std::floor(transform.dy()))
        return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD || u == 0x2028 || u == 0x2029 || u == 0xFFFC)
            return false;
    }
    return true;
}

void shape(ShapedText& entry, QPainter* painter, int direction, const QString& t)
{
    entry.shaped = true;
    QTextLayout layout(t, painter->font(), painter->device());
    QTextOption option;
    option.setTextDirection(direction == 1 ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setNumColumns(t.size());
    layout.endLayout();
    if (layout.lineCount() != 1 || line.textLength() != t.size()) {
        entry.asText = true;
        return;
    }
    // The line stands at the origin: its glyphs sit on the baseline at its ascent.
    const qreal ascent = line.ascent();
    entry.runs = line.glyphRuns();
    for (QGlyphRun& run : entry.runs) {
        QVector<QPointF> positions = run.positions();
        for (QPointF& position : positions)
            position.ry() -= ascent;
        run.setPositions(positions);
    }
}

// Widths of the segments a spaced or justified run is drawn in (words, mostly), by the font's serial
// and the text: measuring one shapes it, and the same words come back on every paint.
struct MeasuredKey {
    quint64 font;
    QString text;
    bool operator==(const MeasuredKey& o) const { return font == o.font && text == o.text; }
};

uint qHash(const MeasuredKey& key, uint seed = 0)
{
    return ::qHash(key.text, seed) ^ uint(key.font);
}

QHash<MeasuredKey, int>* s_measuredWidths = nullptr;
int s_measuredCharacters = 0;

// textWidth with the shared font's metrics, remembered (up to the bound of kept texts).
int drawnSegmentWidth(const Font* shared, const QChar* chars, int len)
{
    if (len <= 0)
        return 0;
    if (!s_measuredWidths)
        s_measuredWidths = new QHash<MeasuredKey, int>;
    // Looked up without a copy; the text is copied only when it is kept.
    const MeasuredKey probe {shared->shapingSerial, QString::fromRawData(chars, len)};
    const auto it = s_measuredWidths->constFind(probe);
    if (it != s_measuredWidths->constEnd())
        return *it;
    const int width = textWidth(shared->metrics, chars, len);
    if (s_measuredCharacters + len > Font::ShapedTextBound) {
        s_measuredWidths->clear();
        s_measuredCharacters = 0;
    }
    s_measuredCharacters += len;
    s_measuredWidths->insert({shared->shapingSerial, QString(chars, len)}, width);
    return width;
}

} // namespace

void FontSpec::setWeight(int weight)
{
    flags = quint16((flags & ~(0xFF << 2) & ~(0xF << SpecifiedWeightShift)) | (std::clamp(weight, 0, 255) << 2));
}

int FontSpec::specifiedWeight() const
{
    if (const int hundreds = (flags >> SpecifiedWeightShift) & 0xF)
        return hundreds * 100;
    // The QFont weights of the nine CSS weights are 0, 12, 25, 50, 57, 63, 75, 81 and 87; each takes the
    // weights up to half way to the next.
    static const int upperBounds[] = {6, 18, 37, 53, 60, 69, 78, 84};
    const int w = weight();
    int hundreds = 1;
    for (const int bound : upperBounds) {
        if (w <= bound)
            break;
        ++hundreds;
    }
    return hundreds * 100;
}

void FontSpec::setSpecifiedWeight(int cssWeight)
{
    const int hundreds = std::clamp(cssWeight / 100, 1, 9);
    flags = quint16((flags & ~(0xF << SpecifiedWeightShift)) | (hundreds << SpecifiedWeightShift));
}

// ---- StyleFontData ----

StyleFontData::StyleFontData()
    : font(Font::defaultFont())
{
    if (font)
        font->ref();
}

StyleFontData::StyleFontData(DefaultFontTag) { }

StyleFontData::StyleFontData(const StyleFontData& o)
    : FontSpec(o)
    , font(o.font)
    , smallCapsFont(o.smallCapsFont ? new QFont(*o.smallCapsFont) : nullptr)
    , letterSpacing(o.letterSpacing)
    , wordSpacing(o.wordSpacing)
{
    if (font)
        font->ref();
}

StyleFontData& StyleFontData::operator=(const StyleFontData& o)
{
    if (this == &o)
        return *this;
    if (o.font)
        o.font->ref();
    if (font)
        font->deref();
    font = o.font;
    QFont* smallCaps = o.smallCapsFont ? new QFont(*o.smallCapsFont) : nullptr;
    delete smallCapsFont;
    smallCapsFont = smallCaps;
    FontSpec::operator=(o);
    letterSpacing = o.letterSpacing;
    wordSpacing = o.wordSpacing;
    return *this;
}

StyleFontData::~StyleFontData()
{
    delete smallCapsFont;
    if (font)
        font->deref();
}

bool StyleFontData::operator==(const StyleFontData& o) const
{
    // The whole flag word: a specified weight or oblique style that matches the same font still reads
    // differently.
    return sameSpec(o) && flags == o.flags && letterSpacing == o.letterSpacing && wordSpacing == o.wordSpacing;
}

Font* StyleFontData::defaultSharedFont()
{
    Font::initDefaultFont();
    return Font::defaultFont();
}

const QFont& StyleFontData::qfont() const
{
    return sharedFont()->qfont;
}

const QFontMetrics& StyleFontData::metrics() const
{
    return sharedFont()->metrics;
}

int StyleFontData::runWidth(const QChar* chars, int stringLength, int pos, int len, bool fast, int runStart, int runEnd,
    int justificationExtra) const
{
    if (!chars || len <= 0 || pos < 0 || pos + len > stringLength)
        return 0;
    Font* shared = sharedFont();
    const QChar* s = chars + pos;
    int width = 0;
    if (smallCaps() && smallCapsFont) {
        const QString upper = upperCased(s, len);
        const QFontMetrics small(*smallCapsFont);
        if (fast) {
            for (int i = 0; i < len; ++i)
                width += isLowerChar(s[i]) ? small.horizontalAdvance(upper[i]) : shared->cachedAdvance(s[i]);
        } else {
            const QString run = QString::fromRawData(s, len);
            for (int i = 0; i < len; ++i)
                width += isLowerChar(s[i]) ? small.charWidth(upper, i) : shared->metrics.charWidth(run, i);
        }
    } else if (fast) {
        width = shared->cachedRunAdvance(s, len);
    } else {
        width = textWidth(shared->metrics, s, len);
    }
    width += len * letterSpacing;
    if (wordSpacing)
        width += wordSpacing * countSpaces(chars, pos, pos + len);

    if (!justificationExtra || runStart == runEnd)
        return width;
    runStart = std::max(runStart, 0);
    runEnd = std::min(runEnd, stringLength);
    int n = countSpaces(chars, runStart, runEnd);
    if (!n || pos + len <= runStart)
        return width;
    int extra = justificationExtra;
    for (int i = runStart; i < pos + len && n > 0; ++i) {
        if (!isSpaceChar(chars[i]))
            continue;
        const int share = extra / n;
        --n;
        extra -= share;
        if (i >= pos)
            width += share;
    }
    return width;
}

int StyleFontData::glyphAdvance(const QChar* chars, int stringLength, int pos, bool fast) const
{
    if (!chars || pos < 0 || pos >= stringLength)
        return 0;
    Font* shared = sharedFont();
    const QChar c = chars[pos];
    int advance;
    if (smallCaps() && smallCapsFont && isLowerChar(c)) {
        const QFontMetrics small(*smallCapsFont);
        if (fast) {
            advance = small.horizontalAdvance(c.toUpper());
        } else {
            QString copy(chars, stringLength);
            copy[pos] = c.toUpper();
            advance = small.charWidth(copy, pos);
        }
    } else if (fast) {
        advance = shared->cachedAdvance(c);
    } else {
        advance = shared->metrics.charWidth(QString::fromRawData(chars, stringLength), pos);
    }
    advance += letterSpacing;
    if (isSpaceChar(c))
        advance += wordSpacing;
    return advance;
}

void StyleFontData::drawRun(QPainter* painter, int x, int baselineY, const QChar* chars, int stringLength, int pos,
    int len, int justificationExtra, int direction, int from, int to, const QColor& background, int top, int height,
    int decorations) const
{
    if (!painter || !chars || stringLength <= 0 || pos < 0 || len <= 0 || pos + len > stringLength)
        return;
    if (!smallCaps() && !letterSpacing && !wordSpacing && !justificationExtra && from == -1) {
        drawText(painter, direction, x, baselineY, QString(chars + pos, len));
        return;
    }
    Font* shared = sharedFont();
    const QFontMetrics& metrics = shared->metrics;
    const bool rtl = direction == 1;
    int n = justificationExtra ? countSpaces(chars, pos, pos + len) : 0;
    if (rtl)
        x += justificationExtra + runWidth(chars, stringLength, pos, len, false, 0, 0, 0);
    const int toPart = to < 0 ? len : std::min(to, len);
    const int fromPart = std::min(std::max(from, 0), toPart);
    const bool smallCapsOn = smallCaps() && smallCapsFont;
    const bool batch = !letterSpacing && !smallCapsOn;

    if (batch && !wordSpacing && justificationExtra <= 0) {
        const int w1 = fromPart ? metrics.horizontalAdvance(QString::fromRawData(chars + pos, len), fromPart) : 0;
        const int w2 = drawnSegmentWidth(shared, chars + pos + fromPart, toPart - fromPart);
        x += rtl ? -(w1 + w2) : w1;
        if (background.isValid())
            painter->fillRect(x, top, w2, height, background);
        drawText(painter, direction, x, baselineY, QString(chars + pos + fromPart, toPart - fromPart));
        if (decorations)
            paintDecorationLines(painter, x, top, baselineY - top, w2 - 1, decorations);
        return;
    }

    const QString full = QString::fromRawData(chars, stringLength);
    const QString upper = smallCapsOn ? upperCased(chars, stringLength) : full;
    const QFontMetrics small = smallCapsOn ? QFontMetrics(*smallCapsFont) : metrics;
    // One advance per character (or per batch, at the batch's first index); a run may be as long
    // as a text, so the table falls back to the heap beyond a small size.
    QVarLengthArray<int, 128> table(toPart + 1);
    std::fill(table.begin(), table.end(), 0);
    int before = 0;
    int drawn = 0;
    int pending = 0;
    bool inPart = fromPart == 0;
    int extra = justificationExtra;
    for (int j = 0; j < toPart; ++j) {
        if (j == fromPart) {
            inPart = true;
            if (batch) {
                const int w = drawnSegmentWidth(shared, chars + pos + pending, fromPart - pending);
                table[pending] = w;
                before += w;
                pending = fromPart;
            }
        }
        const QChar c = chars[pos + j];
        int& sum = inPart ? drawn : before;
        int add = letterSpacing;
        const bool space = isSpaceChar(c);
        if (space && batch) {
            const int w = drawnSegmentWidth(shared, chars + pos + pending, j - pending);
            table[pending] = w;
            sum += w;
            pending = j + 1;
        }
        if (space && (extra || wordSpacing)) {
            const int share = n ? extra / n : 0;
            add += wordSpacing + share;
            extra -= share;
            n = std::max(n - 1, 0);
        }
        if (space || !batch) {
            const int w
                = smallCapsOn && isLowerChar(c) ? small.charWidth(upper, pos + j) : metrics.charWidth(full, pos + j);
            table[j] = w + add;
            sum += w + add;
        }
    }
    if (batch) {
        const int w = drawnSegmentWidth(shared, chars + pos + pending, toPart - pending);
        table[pending] = w;
        drawn += w;
    }

    int xs = x + (rtl ? -before : before);
    const int left = xs - (rtl ? drawn : 0);
    if (background.isValid())
        painter->fillRect(left, top, drawn, height, background);
    int i = fromPart;
    for (int j = fromPart; j < toPart; ++j) {
        const QChar c = chars[pos + j];
        const bool space = isSpaceChar(c);
        if (batch && space) {
            if (j > i) {
                const int w = table[i];
                drawText(painter, direction, rtl ? xs - w : xs, baselineY, QString(chars + pos + i, j - i));
                xs += rtl ? -w : w;
            }
            i = j + 1;
        }
        if (space || !batch) {
            const int w = table[j];
            const bool lower = smallCapsOn && isLowerChar(c);
            if (smallCapsOn)
                painter->setFont(lower ? *smallCapsFont : shared->qfont);
            const QString glyph(lower ? upper[pos + j] : full[pos + j]);
            if (rtl) {
                xs -= w;
                drawText(painter, direction, xs, baselineY, glyph);
            } else {
                drawText(painter, direction, xs, baselineY, glyph);
                xs += w;
            }
        }
    }
    if (batch && i < toPart)
        drawText(painter, direction, rtl ? xs - table[i] : xs, baselineY, QString(chars + pos + i, toPart - i));
    if (decorations)
        paintDecorationLines(painter, left, top, baselineY - top, drawn - 1, decorations);
    if (smallCapsOn)
        painter->setFont(shared->qfont);
}

void StyleFontData::drawText(QPainter* painter, int direction, int x, int y, const QString& text) const
{
    const Font* shared = sharedFont();
    const QFont& painterFont = painter->font();
    if (!drawsFromShapedGlyphs(painter, text, painterFont.pixelSize())) {
        drawTextInDirection(painter, direction, x, y, text);
        return;
    }
    const QString t = directedText(direction, text);
    const ShapedKey key {shared->shapingSerial, painter->device()->logicalDpiY(), direction, t, painterFont};
    QHash<ShapedKey, ShapedText>& cache = shapedTexts();
    auto it = cache.find(key);
    if (it == cache.end()) {
        // A text painted once (a page rendered to an image) costs only its key.
        if (s_shapedCharacters + t.size() > Font::ShapedTextBound)
            Font::forgetShapedTexts();
        s_shapedCharacters += t.size();
        cache.insert(key, ShapedText());
        drawDirectedText(painter, direction, x, y, t);
        return;
    }
    if (!it->shaped)
        shape(*it, painter, direction, t);
    if (it->asText) {
        drawDirectedText(painter, direction, x, y, t);
        return;
    }
    const QPointF origin(x, y);
    for (const QGlyphRun& run : qAsConst(it->runs))
        painter->drawGlyphRun(origin, run);
}

void StyleFontData::paintDecorationLines(
    QPainter* painter, int x, int top, int baselineOffset, int width, int decorations) const
{
    if (!painter)
        return;
    Font* shared = sharedFont();
    const int thickness = shared->height >= 21 ? shared->metrics.lineWidth() - 1 : 0;
    const QBrush brush(painter->pen().color());
    const int right = x + width;
    auto line = [&](int y1) { painter->fillRect(QRect(QPoint(x, y1), QPoint(right, y1 + thickness)), brush); };
    if (decorations & 1) {
        const int mid = (baselineOffset + shared->height) / 2;
        line(top + (mid > baselineOffset ? mid : baselineOffset + 1));
    }
    if (decorations & 2)
        line(top);
    if (decorations & 4)
        line(top + (2 * baselineOffset) / 3);
}

float StyleFontData::glyphRunWidth(
    const QChar* chars, int pos, int len, int ignored, int& consumed, QString& glyphName) const
{
    Q_UNUSED(ignored);
    consumed = len;
    glyphName = QString();
    // The string is only the run itself here, so its length is what the run needs.
    return float(runWidth(chars, pos + len, pos, len, false, 0, 0, 0));
}

float StyleFontData::fractionalWidth(const QChar* chars, int pos, int len) const
{
    if (!chars || len <= 0 || pos < 0)
        return 0;
    return float(QFontMetricsF(qfont()).horizontalAdvance(QString::fromRawData(chars + pos, len)));
}

// ---- Font ----

namespace {

// Layout sums whole-pixel advances of single characters; unhinted text is drawn with fractional
// advances, and kerned pairs closer, so a long run would be painted narrower or wider than the
// room laid out for it and collide with its neighbours. Fully hinted glyphs advance by whole
// pixels, and without kerning each by its own advance, as layout counts them.
void alignGlyphsToPixels(QFont& font)
{
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
}

// The font a family entry's font of one pixel size is made from; at size 0, the family, weight and
// style alone, at the default size.
QFont entryFont(const QString& family, int weight, bool italic, int pixelSize)
{
    QFont font(family, -1, -1, false);
    font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    font.setWeight(weight);
    if (pixelSize > 0) {
        font.setPixelSize(pixelSize);
        alignGlyphsToPixels(font);
    }
    return font;
}

} // namespace

void Font::update(StyleFontData& data, int logicalDpiY)
{
    // Sizes are clamped first, so that snapping never divides by a size of zero or below.
    int px = std::clamp(int(data.pixelSize), 1, 255);
    FontFamilyEntry* entry = familyEntry(data.family, data.weight(), data.italic(), px);
    if (!entry->smoothlyScalable) {
        const float scale = float(std::max(logicalDpiY, 96)) / 72.0f;
        float best = 1.0f;
        int chosen = 0;
        for (int size : entry->smoothSizes) {
            const float d = std::fabs(scale * float(size) - float(px)) / float(px);
            if (d < best) {
                best = d;
                chosen = size;
            }
        }
        if (best < 0.2f && chosen)
            px = std::clamp(int(scale * float(chosen)), 1, 255);
    }
    Font* font = entry->fontForSize(px);
    font->ref();
    if (data.font)
        data.font->deref();
    data.font = font;
    delete data.smallCapsFont;
    data.smallCapsFont = nullptr;
    if (data.smallCaps()) {
        data.smallCapsFont = new QFont(font->qfont);
        data.smallCapsFont->setPixelSize(std::max(1, font->qfont.pixelSize() * 7 / 10));
    }
}

FontFamilyEntry* Font::familyEntry(const QString& family, int weight, bool italic, int pixelSize)
{
    RecentFamily& recent = recentFamilySlot(family, weight, italic);
    if (recent.entry && recent.family.constData() == family.constData() && recent.family.size() == family.size()
        && recent.weight == weight && recent.italic == italic)
        return recent.entry;
    const FamilyKey key {family, weight, italic};
    QHash<FamilyKey, FontFamilyEntry*>& cache = families();
    if (FontFamilyEntry* entry = cache.value(key)) {
        recent = {family, weight, italic, entry};
        return entry;
    }
    evictUnusedFamilies();
    // Which family the font system puts in place of the text is the same at every size. Asked at
    // the size the entry's first font is made at, it loads the face that font then takes from the
    // font system's cache, instead of one at the default size that the page may never use.
    QFont q = entryFont(family, weight, italic, pixelSize);
    const QFontInfo info(q);
    const QString resolved = info.family();
    QFontDatabase database;
    const QString styleName = database.styleString(info);
    auto* entry = new FontFamilyEntry;
    entry->family = family;
    entry->weight = weight;
    entry->italic = italic ? 1 : 0;
    entry->faceMeasuredSize = faceMeasuredSize(resolved, styleName);
    entry->smoothlyScalable = database.isSmoothlyScalable(resolved, styleName);
    if (!entry->smoothlyScalable)
        entry->smoothSizes = database.smoothSizes(resolved, styleName);
    cache.insert(key, entry);
    recentFamilySlot(family, weight, italic) = {family, weight, italic, entry};
    return entry;
}

void Font::initDefaultFont()
{
    if (s_defaultFont)
        return;
    StyleFontData data {StyleFontData::DefaultFontTag()};
    data.family = OrvelGlobal::defaultHTMLSettings()->stdFontName();
    data.pixelSize = 16;
    data.setWeight(50);
    update(data, 96);
    s_defaultFont = data.font;
    // The process keeps one reference; data's own goes with it.
    s_defaultFont->ref();
}

Font* Font::defaultFont()
{
    return s_defaultFont;
}

void Font::reloadFamilies(const QString& name)
{
    if (!s_families)
        return;
    for (FontFamilyEntry* entry : qAsConst(*s_families)) {
        if (!entry->family.contains(name, Qt::CaseInsensitive))
            continue;
        for (Font* font : qAsConst(entry->fontsBySize))
            font->reload();
    }
}

void Font::invalidateCachedFonts()
{
    if (!s_families)
        return;
    for (FontFamilyEntry* entry : qAsConst(*s_families)) {
        for (Font* font : qAsConst(entry->fontsBySize))
            font->reloaded = 0;
    }
}

int Font::familyCount()
{
    return s_families ? s_families->size() : 0;
}

Font::Font(FontFamilyEntry* entry, int size)
    : qfont(entryFont(entry->family, entry->weight, entry->italic != 0, size))
    , metrics(qfont)
    , family(entry)
    , pixelSize(size)
{
    shapingSerial = ++s_lastShapingSerial;
    takeMetrics();
}

Font::~Font()
{
    freePages();
    if (family)
        family->fontsBySize.remove(pixelSize);
}

void Font::deref()
{
    if (refCount > 1) {
        --refCount;
        return;
    }
    refCount = 0;
    if (!s_idleFonts)
        s_idleFonts = new std::deque<Font*>;
    if (!queuedIdle) {
        queuedIdle = true;
        s_idleFonts->push_back(this);
    }
    while (int(s_idleFonts->size()) > IdleFontBound) {
        Font* oldest = s_idleFonts->front();
        s_idleFonts->pop_front();
        oldest->queuedIdle = false;
        if (oldest->refCount <= 0)
            delete oldest;
    }
}

int Font::idleFontCount()
{
    if (!s_idleFonts)
        return 0;
    return int(
        std::count_if(s_idleFonts->begin(), s_idleFonts->end(), [](const Font* font) { return font->refCount <= 0; }));
}

int Font::shapedTextCount()
{
    if (!s_shapedTexts)
        return 0;
    return int(std::count_if(s_shapedTexts->cbegin(), s_shapedTexts->cend(),
        [](const ShapedText& entry) { return entry.shaped && !entry.asText; }));
}

int Font::shapedTextCharacters()
{
    return s_shapedCharacters;
}

void Font::forgetShapedTexts()
{
    if (s_shapedTexts)
        s_shapedTexts->clear();
    s_shapedCharacters = 0;
    if (s_measuredWidths)
        s_measuredWidths->clear();
    s_measuredCharacters = 0;
}

void Font::reload()
{
    QFont fresh(qfont.family(), -1, -1, false);
    fresh.setWeight(qfont.weight());
    fresh.setStyle(qfont.style() != QFont::StyleNormal ? QFont::StyleItalic : QFont::StyleNormal);
    fresh.setPixelSize(pixelSize);
    alignGlyphsToPixels(fresh);
    qfont = fresh;
    reloaded = 1;
    metrics = QFontMetrics(qfont);
    shapingSerial = ++s_lastShapingSerial;
    freePages();
    takeMetrics();
}

int Font::measureAndCache(QChar c)
{
    quint8*& page = widthPages[c.row()];
    if (!page) {
        page = new quint8[256];
        std::memset(page, 255, 256);
    }
    const int advance = metrics.horizontalAdvance(c);
    page[c.cell()] = quint8(std::clamp(advance, 0, 255));
    const ushort u = c.unicode();
    if (u > 0x20 && u < 0x7F)
        s_measuredAscii[u >> 6] |= quint64(1) << (u & 63);
    // The sizes of one face share the font system's instance of it: measuring at another size than
    // the last prepares the face for that size again, which costs as much as measuring a dozen
    // characters, and a page's text switches between sizes all the time. So when the face was last
    // measured at another size, the font measures along, while the face is prepared, the characters
    // the fonts have met so far, which the text in this size is likely to come to as well.
    int* faceSize = family ? family->faceMeasuredSize : nullptr;
    if (!faceSize || *faceSize == pixelSize)
        return advance;
    *faceSize = pixelSize;
    quint8*& latin1 = widthPages[0];
    if (!latin1) {
        latin1 = new quint8[256];
        std::memset(latin1, 255, 256);
    }
    for (ushort a = 0x21; a < 0x7F; ++a) {
        if (latin1[a] == 255 && (s_measuredAscii[a >> 6] >> (a & 63)) & 1)
            latin1[a] = quint8(std::clamp(metrics.horizontalAdvance(QChar(a)), 0, 255));
    }
    return advance;
}

void Font::takeMetrics()
{
    ascent = metrics.ascent();
    descent = metrics.descent();
    height = metrics.height();
    lineSpacing = metrics.lineSpacing();
    leading = metrics.leading();
    xHeight = metrics.xHeight();
    zeroWidth = metrics.inFont(QLatin1Char('0')) ? cachedAdvance(QLatin1Char('0')) : -1;
}

void Font::freePages()
{
    for (quint8*& page : widthPages) {
        delete[] page;
        page = nullptr;
    }
}

Font* FontFamilyEntry::fontForSize(int size)
{
    if (Font* font = fontsBySize.value(size))
        return font;
    auto* font = new Font(this, size);
    fontsBySize.insert(size, font);
    return font;
}

void drawTextInDirection(QPainter* painter, int direction, int x, int y, const QString& text)
{
    if (!painter)
        return;
    drawDirectedText(painter, direction, x, y, directedText(direction, text));
}

} // namespace orvel
