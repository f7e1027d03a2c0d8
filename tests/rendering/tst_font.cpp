// Shared fonts and the text operations, measured and drawn with the test font (every glyph a
// full-em box, so at 10 px each character is a 10 px wide box from 8 px above the baseline to 2 px
// below it).

#include "render_fixture.h"

#include "rendering/font.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using orvel::Font;
using orvel::StyleFontData;

namespace {

StyleFontData boundFont(int pixelSize, const QString& family = QString(), bool smallCaps = false)
{
    StyleFontData data;
    data.family = family.isEmpty() ? registerTestFont() : family;
    data.pixelSize = qint16(pixelSize);
    data.setSmallCaps(smallCaps);
    Font::update(data, 96);
    return data;
}

// Columns of a row of the image that are not white, as runs "from-to".
QStringList inkRuns(const QImage& image, int y)
{
    QStringList runs;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        // Edges a glyph only touches are light grey; ink is what is at least half dark.
        const bool ink = x < image.width() && qGray(image.pixel(x, y)) < 128;
        if (ink && start < 0)
            start = x;
        if (!ink && start >= 0) {
            runs << QStringLiteral("%1-%2").arg(start).arg(x - 1);
            start = -1;
        }
    }
    return runs;
}

QImage blankImage()
{
    QImage image(160, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// run drawn by drawRun at (x, 20) in a 300 x 40 image whose painter is moved by offset.
QImage drawnRun(const StyleFontData& data, const QString& text, int direction, const QPoint& offset,
    const QFont* painterFont = nullptr)
{
    QImage image(300, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(offset);
    painter.setFont(painterFont ? *painterFont : data.qfont());
    painter.setPen(Qt::black);
    data.drawRun(
        &painter, 10, 20, text.constData(), text.length(), 0, text.length(), 0, direction, -1, -1, QColor(), -1, -1, 0);
    return image;
}

// The same text drawn straight through the painter, as it was before glyphs were kept.
QImage paintedText(const QFont& font, const QString& text, int direction, const QPoint& offset)
{
    QImage image(300, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(offset);
    painter.setFont(font);
    painter.setPen(Qt::black);
    orvel::drawTextInDirection(&painter, direction, 10, 20, text);
    return image;
}

} // namespace

class FontTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerTestFont();
        Font::initDefaultFont();
    }

    void testFontMetrics()
    {
        const StyleFontData data = boundFont(20);
        const Font* font = data.font;
        QCOMPARE(font->ascent, 16);
        QCOMPARE(font->descent, 4);
        QCOMPARE(font->height, 20);
        QCOMPARE(font->zeroWidth, 20);
        QCOMPARE(data.runWidth(QStringLiteral("abc").constData(), 3, 0, 3, true, 0, 0, 0), 60);
    }

    void testSizeBinding_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("bound");
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -5 << 1;
        QTest::newRow("too large") << 300 << 255;
        QTest::newRow("ordinary") << 20 << 20;
    }
    void testSizeBinding()
    {
        QFETCH(int, requested);
        QFETCH(int, bound);
        const StyleFontData data = boundFont(requested);
        QCOMPARE(data.font->pixelSize, bound);
        QCOMPARE(data.font->qfont.pixelSize(), bound);
        // The style's font data keeps the size that was asked for.
        QCOMPARE(int(data.pixelSize), requested);
    }

    void testBitmapSnapping_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("bound");
        QTest::newRow("15 px snaps to 12 pt") << 15 << 16;
        QTest::newRow("30 px is too far from any size") << 30 << 30;
        QTest::newRow("0 px clamps before snapping") << 0 << 1;
    }
    void testBitmapSnapping()
    {
        QFETCH(int, requested);
        QFETCH(int, bound);
        // A family that offers only 10 pt and 12 pt.
        const QString family = QStringLiteral("Orvel Fake Bitmap");
        orvel::FontFamilyEntry* entry = Font::familyEntry(family, 50, false);
        entry->smoothlyScalable = false;
        entry->smoothSizes = {10, 12};
        const StyleFontData data = boundFont(requested, family);
        QCOMPARE(data.font->pixelSize, bound);
    }

    void testSmallCaps_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("smallSize");
        QTest::newRow("10 px") << 10 << 7;
        QTest::newRow("1 px") << 1 << 1;
    }
    void testSmallCaps()
    {
        QFETCH(int, size);
        QFETCH(int, smallSize);
        const StyleFontData data = boundFont(size, QString(), true);
        QVERIFY(data.smallCapsFont);
        QCOMPARE(data.smallCapsFont->pixelSize(), smallSize);
        if (size == 10) {
            // Lower-case letters are measured upper-cased in the small font, others in the font.
            QCOMPARE(data.runWidth(QStringLiteral("aB").constData(), 2, 0, 2, true, 0, 0, 0), 17);
            QCOMPARE(data.runWidth(QStringLiteral("aB").constData(), 2, 0, 2, false, 0, 0, 0), 17);
            QCOMPARE(data.glyphAdvance(QStringLiteral("aB").constData(), 2, 0, true), 7);
        }
        // Copies own their small-caps font.
        StyleFontData copy = data;
        QVERIFY(copy.smallCapsFont && copy.smallCapsFont != data.smallCapsFont);
    }

    void testFastPathEqualsSlowPath_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("letterSpacing");
        QTest::addColumn<int>("wordSpacing");
        QTest::newRow("plain") << QStringLiteral("hello world") << 0 << 0;
        QTest::newRow("spacing") << QStringLiteral("a b  c") << 2 << 3;
        QTest::newRow("negative spacing") << QStringLiteral("xyz w") << -1 << -4;
    }
    void testFastPathEqualsSlowPath()
    {
        QFETCH(QString, text);
        QFETCH(int, letterSpacing);
        QFETCH(int, wordSpacing);
        StyleFontData data = boundFont(10);
        data.letterSpacing = qint16(letterSpacing);
        data.wordSpacing = qint16(wordSpacing);
        const int length = text.length();
        QCOMPARE(data.runWidth(text.constData(), length, 0, length, true, 0, 0, 0),
            data.runWidth(text.constData(), length, 0, length, false, 0, 0, 0));
        int sum = 0;
        for (int i = 0; i < length; ++i)
            sum += data.glyphAdvance(text.constData(), length, i, true);
        QCOMPARE(sum, data.runWidth(text.constData(), length, 0, length, true, 0, 0, 0));
    }

    // A run's width and the width of every part of it are the sums of their characters' cached
    // advances, wherever the characters that the Latin-1 page does not answer fall: first or
    // second of two, last, or several in a row.
    void testRunWidthSumsAdvances_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one character") << QStringLiteral("x");
        QTest::newRow("odd length") << QStringLiteral("abcde");
        QTest::newRow("beyond Latin-1 first") << QStringLiteral("\u0101bcd");
        QTest::newRow("beyond Latin-1 second") << QStringLiteral("a\u0101cd");
        QTest::newRow("beyond Latin-1 last") << QStringLiteral("abc\u0101");
        QTest::newRow("beyond Latin-1 in a row") << QStringLiteral("ab\u0101\u4e00\u0102cd");
        QTest::newRow("upper half of Latin-1") << QStringLiteral("\u00e9t\u00e9 \u00ff");
    }
    void testRunWidthSumsAdvances()
    {
        QFETCH(QString, text);
        const StyleFontData data = boundFont(10);
        const QChar* chars = text.constData();
        const int length = text.length();
        for (int from = 0; from < length; ++from) {
            int sum = 0;
            for (int to = from; to < length; ++to) {
                sum += data.glyphAdvance(chars, length, to, true);
                QCOMPARE(data.runWidth(chars, length, from, to - from + 1, true, 0, 0, 0), sum);
            }
        }
    }

    // Text is drawn as whole runs and laid out as sums of single advances: with a proportional
    // font the two must agree, or runs overlap or leave gaps beside the next box on the line.
    void testDrawnWidthEqualsLaidOutWidth_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("italic");
        QTest::newRow("sans 13") << QStringLiteral("DejaVu Sans") << 13 << false;
        QTest::newRow("sans 16") << QStringLiteral("DejaVu Sans") << 16 << false;
        QTest::newRow("sans 16 italic") << QStringLiteral("DejaVu Sans") << 16 << true;
        QTest::newRow("serif 23") << QStringLiteral("DejaVu Serif") << 23 << false;
    }
    void testDrawnWidthEqualsLaidOutWidth()
    {
        QFETCH(QString, family);
        QFETCH(int, size);
        QFETCH(bool, italic);
        if (QFontInfo(QFont(family)).family() != family)
            QSKIP("the DejaVu fonts are not installed");
        StyleFontData data;
        data.family = family;
        data.pixelSize = qint16(size);
        data.setItalic(italic);
        Font::update(data, 96);
        const QString text = QStringLiteral("By the way, I use the word attribute for any name following a dot");
        const int length = text.length();
        const int laidOut = data.runWidth(text.constData(), length, 0, length, true, 0, 0, 0);
        QCOMPARE(QFontMetricsF(data.qfont()).horizontalAdvance(text), qreal(laidOut));
    }

    void testJustificationShares()
    {
        const StyleFontData data = boundFont(10);
        const QString text = QStringLiteral("a b c d");
        const QChar* chars = text.constData();
        // 7 extra over 3 spaces: 2, 2 and 3, in text order.
        QCOMPARE(data.runWidth(chars, 7, 1, 1, true, 0, 7, 7), 12);
        QCOMPARE(data.runWidth(chars, 7, 3, 1, true, 0, 7, 7), 12);
        QCOMPARE(data.runWidth(chars, 7, 5, 1, true, 0, 7, 7), 13);
        QCOMPARE(data.runWidth(chars, 7, 0, 7, true, 0, 7, 7), 77);
        // Only the run's own spaces count; a run before the justified range gets nothing.
        QCOMPARE(data.runWidth(chars, 7, 4, 3, true, 0, 7, 7), 33);
        QCOMPARE(data.runWidth(chars, 7, 0, 3, true, 4, 7, 7), 30);

        QImage image = blankImage();
        QPainter painter(&image);
        painter.setFont(data.qfont());
        painter.setPen(Qt::black);
        data.drawRun(&painter, 0, 20, chars, 7, 0, 7, 7, 0, -1, -1, QColor(), 12, 10, 0);
        painter.end();
        QCOMPARE(inkRuns(image, 15), (QStringList {"0-9", "22-31", "44-53", "67-76"}));
    }

    // Word widths measured for drawing are remembered per font: the same words in another font
    // (or the same font after a reload) are measured again.
    void testJustifiedWordsInTwoFonts_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("ink");
        // 7 extra over 3 spaces: 2, 2 and 3 after the words of 1 em each.
        QTest::newRow("10 px") << 10 << QStringList {"0-9", "22-31", "44-53", "67-76"};
        QTest::newRow("15 px") << 15 << QStringList {"0-14", "32-46", "64-78", "97-111"};
    }
    void testJustifiedWordsInTwoFonts()
    {
        QFETCH(int, size);
        QFETCH(QStringList, ink);
        const QString text = QStringLiteral("a b c d");
        // The other size draws first, so that its widths are the ones remembered.
        for (const int first : {25 - size, size}) {
            StyleFontData data = boundFont(first);
            for (int round = 0; round < 2; ++round) {
                QImage image = blankImage();
                QPainter painter(&image);
                painter.setFont(data.qfont());
                painter.setPen(Qt::black);
                data.drawRun(&painter, 0, 20, text.constData(), 7, 0, 7, 7, 0, -1, -1, QColor(), 12, 10, 0);
                painter.end();
                if (first == size)
                    QCOMPARE(inkRuns(image, 15), ink);
                data.font->reload();
            }
        }
    }

    void testDrawRun_data()
    {
        QTest::addColumn<int>("letterSpacing");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("ink");
        QTest::addColumn<QStringList>("background");
        // "ab cd" at x 10: the plain case draws no background even when one is passed.
        QTest::newRow("plain") << 0 << 0 << -1 << -1 << QStringList {"10-29", "40-59"} << QStringList {};
        QTest::newRow("part") << 0 << 0 << 1 << 4 << QStringList {"20-29", "40-49"} << QStringList {"20-49"};
        QTest::newRow("letter spacing") << 2 << 0 << -1 << -1 << QStringList {"10-19", "22-31", "46-55", "58-67"}
                                        << QStringList {"10-69"};
        // Right to left, x is the left end and the run is laid out from its right end.
        QTest::newRow("right to left, part") << 0 << 1 << 0 << 2 << QStringList {"40-59"} << QStringList {"40-59"};
        QTest::newRow("right to left, spacing")
            << 2 << 1 << -1 << -1 << QStringList {"10-19", "22-31", "46-55", "58-67"} << QStringList {"10-69"};
    }
    void testDrawRun()
    {
        QFETCH(int, letterSpacing);
        QFETCH(int, direction);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, ink);
        QFETCH(QStringList, background);
        StyleFontData data = boundFont(10);
        data.letterSpacing = qint16(letterSpacing);
        const QString text = QStringLiteral("ab cd");
        QImage image = blankImage();
        QPainter painter(&image);
        painter.setFont(data.qfont());
        painter.setPen(Qt::black);
        data.drawRun(&painter, 10, 20, text.constData(), 5, 0, 5, 0, direction, from, to, Qt::red, 22, 3, 0);
        painter.end();
        // Row 15 holds the glyphs (rows 12 to 21), row 23 only the background.
        QCOMPARE(inkRuns(image, 15), ink);
        QCOMPARE(inkRuns(image, 23), background);
        for (const QString& run : inkRuns(image, 23))
            QCOMPARE(image.pixel(run.section('-', 0, 0).toInt(), 23), qRgb(255, 0, 0));
    }

    void testDecorationLines_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("decorations");
        QTest::addColumn<QList<int>>("rows");
        // At 20 px the font is 20 high, so the lines are one pixel thick.
        QTest::newRow("underline") << 20 << 1 << QList<int> {18};
        QTest::newRow("overline") << 20 << 2 << QList<int> {0};
        QTest::newRow("line-through") << 20 << 4 << QList<int> {10};
    }
    void testDecorationLines()
    {
        QFETCH(int, size);
        QFETCH(int, decorations);
        QFETCH(QList<int>, rows);
        const StyleFontData data = boundFont(size);
        QImage image = blankImage();
        QPainter painter(&image);
        painter.setPen(Qt::black);
        // Baseline 16 below the top; the width is inclusive.
        data.paintDecorationLines(&painter, 5, 0, 16, 9, decorations);
        painter.end();
        QList<int> found;
        for (int y = 0; y < image.height(); ++y) {
            if (!inkRuns(image, y).isEmpty()) {
                QCOMPARE(inkRuns(image, y), QStringList {"5-14"});
                found << y;
            }
        }
        QCOMPARE(found, rows);
    }

    void testWideAdvancesAreMeasured()
    {
        // Fonts above 255 px exist only when made directly; their advances are never capped.
        orvel::FontFamilyEntry* entry = Font::familyEntry(registerTestFont(), 50, false);
        Font* wide = entry->fontForSize(300);
        QCOMPARE(wide->cachedAdvance(QLatin1Char('a')), 300);
        QCOMPARE(wide->cachedAdvance(QLatin1Char('a')), 300);
        QCOMPARE(int(wide->widthPages[0]['a']), 255);
        QCOMPARE(wide->zeroWidth, 300);
        wide->ref();
        wide->deref();
    }

    void testAdvancesMeasuredAlongAreOfTheirOwnSize()
    {
        // A font whose face was last measured at another size measures along the characters met
        // before; each must be its advance at the font's own size.
        const QString text = QStringLiteral("Kq!z");
        const StyleFontData small = boundFont(9);
        QCOMPARE(small.runWidth(text.constData(), 4, 0, 4, true, 0, 0, 0), 36);
        const StyleFontData large = boundFont(27);
        QCOMPARE(large.font->cachedAdvance(QLatin1Char('m')), 27);
        for (const QChar c : text)
            QCOMPARE(int(large.font->widthPages[0][c.unicode()]), 27);
        QCOMPARE(large.runWidth(text.constData(), 4, 0, 4, true, 0, 0, 0), 108);
        QCOMPARE(small.runWidth(text.constData(), 4, 0, 4, true, 0, 0, 0), 36);
    }

    void testSharingAndRelease()
    {
        StyleFontData a = boundFont(13);
        Font* font = a.font;
        const int before = font->refCount;
        {
            StyleFontData b = boundFont(13);
            QCOMPARE(b.font, font);
            QCOMPARE(font->refCount, before + 1);
        }
        QCOMPARE(font->refCount, before);
        // Rebinding to another size leaves the font idle, and the next request for it takes the same font.
        orvel::FontFamilyEntry* entry = font->family;
        a.pixelSize = 14;
        Font::update(a, 96);
        QCOMPARE(font->refCount, 0);
        QCOMPARE(entry->fontsBySize.value(13), font);
        StyleFontData again = boundFont(13);
        QCOMPARE(again.font, font);
        QCOMPARE(font->refCount, 1);
    }

    void testIdleFontsAreBounded()
    {
        // Fonts let go one after the other: only the last ones are kept, the first is destroyed, and one that
        // found a holder again while it was idle survives its turn in the queue.
        orvel::FontFamilyEntry* entry = Font::familyEntry(registerTestFont(), 50, true);
        Font* revived = entry->fontForSize(101);
        revived->ref();
        revived->deref();
        revived->ref();
        for (int size = 102; size < 102 + Font::IdleFontBound + 10; ++size) {
            Font* font = entry->fontForSize(size);
            font->ref();
            font->deref();
        }
        QVERIFY(Font::idleFontCount() <= Font::IdleFontBound);
        QVERIFY(!entry->fontsBySize.contains(102));
        QVERIFY(entry->fontsBySize.contains(102 + Font::IdleFontBound + 9));
        QCOMPARE(entry->fontsBySize.value(101), revived);
        // Let go again after its turn came, it queues afresh.
        revived->deref();
        QCOMPARE(entry->fontsBySize.value(101), revived);
        QCOMPARE(revived->refCount, 0);
    }

    void testReloadFamilies()
    {
        // The test font is the second entry of the family list.
        const StyleFontData listed = boundFont(11, QStringLiteral("No Such Family,") + registerTestFont());
        const StyleFontData other = boundFont(11, QStringLiteral("Another Family"));
        // Beyond ASCII: a reloaded font measures along the ASCII characters met before as soon as it
        // measures again, which it does when it takes its metrics.
        const QChar accented(0xE9);
        listed.font->cachedAdvance(accented);
        QVERIFY(listed.font->widthPages[0]);
        Font::reloadFamilies(registerTestFont().toUpper());
        QCOMPARE(int(listed.font->reloaded), 1);
        QCOMPARE(int(other.font->reloaded), 0);
        QCOMPARE(int(listed.font->widthPages[0][accented.unicode()]), 255);
        QCOMPARE(listed.font->pixelSize, 11);
        QCOMPARE(listed.font->qfont.pixelSize(), 11);
        Font::invalidateCachedFonts();
        QCOMPARE(int(listed.font->reloaded), 0);
    }

    void testFamilyCacheBound()
    {
        const StyleFontData kept = boundFont(12, QStringLiteral("Kept Family"));
        for (int i = 0; i < Font::FamilyCacheBound + 50; ++i)
            Font::familyEntry(QStringLiteral("Flood %1").arg(i), 50, false);
        QVERIFY(Font::familyCount() <= Font::FamilyCacheBound + 1);
        // An entry whose font is alive stays.
        QCOMPARE(Font::familyEntry(QStringLiteral("Kept Family"), 50, false), kept.font->family);
    }

    // A text drawn again is drawn from the glyphs kept from its second paint on; every paint must
    // put the same pixels where drawing the text through the painter puts them, whatever the
    // direction, the marks and the fonts the toolkit falls back to for characters the font lacks.
    void testKeptGlyphsDrawAsText_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("kept");
        const QString test = registerTestFont();
        const QString sans = QStringLiteral("DejaVu Sans");
        const QString hebrew = QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd");
        QTest::newRow("latin") << sans << QStringLiteral("Ordinary words, with a comma.") << 0 << QPoint() << true;
        QTest::newRow("latin, test font") << test << QStringLiteral("ab cd") << 0 << QPoint() << true;
        QTest::newRow("moved painter") << sans << QStringLiteral("moved text") << 0 << QPoint(3, 5) << true;
        QTest::newRow("right to left") << sans << hebrew << 1 << QPoint() << true;
        QTest::newRow("right to left, trailing space")
            << sans << hebrew + QStringLiteral("  ") << 1 << QPoint() << true;
        QTest::newRow("hebrew in a left-to-right run") << sans << hebrew << 0 << QPoint() << true;
        QTest::newRow("latin in a right-to-left run") << sans << QStringLiteral("abc def") << 1 << QPoint() << true;
        QTest::newRow("mixed") << sans << QStringLiteral("one ") + hebrew + QStringLiteral(" two") << 0 << QPoint()
                               << true;
        QTest::newRow("arabic") << sans << QString::fromUtf8("\u0645\u0631\u062d\u0628\u0627") << 1 << QPoint() << true;
        QTest::newRow("combining marks") << sans << QString::fromUtf8("e\u0301a\u0308o\u0302 n\u0303") << 0 << QPoint()
                                         << true;
        QTest::newRow("fallback fonts") << test << QString::fromUtf8("ab \u4e2d\u6587 \u2603 cd") << 0 << QPoint()
                                        << true;
        // These never keep glyphs: drawn through the painter each time.
        QTest::newRow("tab") << sans << QStringLiteral("a\tb") << 0 << QPoint() << false;
        QTest::newRow("soft hyphen") << sans << QString::fromUtf8("hy\u00adphen\u00ad") << 0 << QPoint() << false;
        QTest::newRow("half-pixel painter") << sans << QStringLiteral("between pixels") << 0 << QPoint() << false;
    }
    void testKeptGlyphsDrawAsText()
    {
        QFETCH(QString, family);
        QFETCH(QString, text);
        QFETCH(int, direction);
        QFETCH(QPoint, offset);
        QFETCH(bool, kept);
        const StyleFontData data = boundFont(15, family);
        Font::forgetShapedTexts();
        if (QByteArray(QTest::currentDataTag()) == "half-pixel painter") {
            QImage image(300, 40, QImage::Format_RGB32);
            QPainter painter(&image);
            painter.translate(0.5, 0);
            painter.setFont(data.qfont());
            for (int i = 0; i < 3; ++i)
                data.drawRun(&painter, 10, 20, text.constData(), text.length(), 0, text.length(), 0, direction, -1, -1,
                    QColor(), -1, -1, 0);
            QCOMPARE(Font::shapedTextCount(), 0);
            return;
        }
        const QImage expected = paintedText(data.qfont(), text, direction, offset);
        QCOMPARE(drawnRun(data, text, direction, offset), expected);
        QCOMPARE(Font::shapedTextCount(), 0);
        QCOMPARE(drawnRun(data, text, direction, offset), expected);
        QCOMPARE(Font::shapedTextCount(), kept ? 1 : 0);
        QCOMPARE(drawnRun(data, text, direction, offset), expected);
        QCOMPARE(Font::shapedTextCount(), kept ? 1 : 0);
    }

    void testKeptGlyphsFollowTextAndFont()
    {
        StyleFontData data = boundFont(15, QStringLiteral("DejaVu Sans"));
        const QString text = QStringLiteral("kept words");
        Font::forgetShapedTexts();
        drawnRun(data, text, 0, QPoint());
        drawnRun(data, text, 0, QPoint());
        QCOMPARE(Font::shapedTextCount(), 1);
        // Another text, or the same in the other direction, is seen anew.
        const QString other = QStringLiteral("kept word");
        drawnRun(data, other, 0, QPoint());
        drawnRun(data, text, 1, QPoint());
        QCOMPARE(Font::shapedTextCount(), 1);
        QCOMPARE(drawnRun(data, other, 0, QPoint()), paintedText(data.qfont(), other, 0, QPoint()));
        QCOMPARE(Font::shapedTextCount(), 2);
        // A painter holding another font draws the text in that font, never with the kept glyphs.
        const QFont larger = boundFont(22, QStringLiteral("DejaVu Sans")).qfont();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(drawnRun(data, text, 0, QPoint(), &larger), paintedText(larger, text, 0, QPoint()));
        // A reloaded font (its faces may have changed) shapes its texts again.
        const int before = Font::shapedTextCount();
        data.font->reload();
        QCOMPARE(drawnRun(data, text, 0, QPoint()), paintedText(data.qfont(), text, 0, QPoint()));
        QCOMPARE(Font::shapedTextCount(), before);
        QCOMPARE(drawnRun(data, text, 0, QPoint()), paintedText(data.qfont(), text, 0, QPoint()));
        QCOMPARE(Font::shapedTextCount(), before + 1);
    }

    void testKeptGlyphsAreBounded()
    {
        const StyleFontData data = boundFont(10);
        Font::forgetShapedTexts();
        QImage image(40, 40, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setFont(data.qfont());
        const QString filler(1000, QLatin1Char('x'));
        int most = 0;
        for (int i = 0; i < Font::ShapedTextBound / 1000 + 50; ++i) {
            const QString text = QString::number(i) + filler;
            data.drawRun(
                &painter, 0, 20, text.constData(), text.length(), 0, text.length(), 0, 0, -1, -1, QColor(), -1, -1, 0);
            most = std::max(most, Font::shapedTextCharacters());
        }
        QVERIFY(most <= Font::ShapedTextBound);
        QVERIFY(Font::shapedTextCharacters() < Font::ShapedTextBound / 2);
        Font::forgetShapedTexts();
    }

    void testDirectedDrawing()
    {
        // Right-to-left text that starts with a left-to-right character gets an override, so the
        // painter lays "ab" out as "ba" in the test font: both boxes still fill 0-19.
        const StyleFontData data = boundFont(10);
        QImage image = blankImage();
        QPainter painter(&image);
        painter.setFont(data.qfont());
        painter.setPen(Qt::black);
        const Qt::LayoutDirection saved = painter.layoutDirection();
        orvel::drawTextInDirection(&painter, 1, 0, 20, QStringLiteral("ab"));
        // A final soft hyphen (itself without advance) is drawn with a hyphen box after it.
        orvel::drawTextInDirection(&painter, 0, 50, 20, QStringLiteral("a\u00AD"));
        QCOMPARE(painter.layoutDirection(), saved);
        painter.end();
        QCOMPARE(inkRuns(image, 15), (QStringList {"0-19", "50-69"}));
    }
};

QTEST_MAIN(FontTest)
#include "tst_font.moc"
