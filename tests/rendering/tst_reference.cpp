// The reference pages of tests/rendering/reference/: each page laid out with the test font must
// give the geometry written beside it (NAME.layout), which was worked out by hand from the CSS
// rules and the font's 10 px boxes. The format is the layout dump's: class, node, x, y, width and
// height per object, indented by depth, with a "box" line for each text box (its characters, then
// x, y, width and height in its block's coordinates). Lines starting with "#" explain the numbers;
// three of them are read: "#! expected failure: REASON" marks a page whose data the engine does not
// meet yet, "#! pixels" a page of solid colours that is also painted and compared pixel by pixel
// with an image drawn from the data (glyphs, backgrounds and borders as rectangles), and
// "#! expected pixel failure: REASON" one whose painting does not match that image yet.

#include "line_fixture.h"

#include "rendering/render_layer.h"
#include "rendering/render_text.h"
#include "style/render_style.h"
#include "tests/common/line_difference.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>
#include <QtTest>

#include <algorithm>

using orvel::RenderObject;
using orvel::RenderStyle;
using orvel::StyleBorderEdge;

namespace {

QString nodeLabel(const RenderObject* object)
{
    const DOM::NodeImpl* node = object->node();
    if (object->isAnonymous() || !node)
        return QStringLiteral("-");
    if (node->nodeType() == DOM::NodeImpl::ELEMENT_NODE)
        return QLatin1Char('<') + node->nodeName().string().toLower() + QLatin1Char('>');
    if (node->nodeType() == DOM::NodeImpl::TEXT_NODE)
        return QStringLiteral("#text");
    return node->nodeName().string();
}

void printTree(QTextStream& out, const RenderObject* object, int depth)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    out << indent << object->debugClassName() << ' ' << nodeLabel(object) << ' ' << object->xPosition() << ' '
        << object->yPosition() << ' ' << object->boxWidth() << ' ' << object->boxHeight() << '\n';
    if (object->isTextObject() && !object->isLineBreakObject()) {
        const auto* text = static_cast<const orvel::RenderText*>(object);
        for (const orvel::InlineTextBox* box = text->firstTextBox(); box;
             box = static_cast<const orvel::InlineTextBox*>(box->objectNextBox())) {
            out << indent << "  box \"" << text->text().string().mid(box->start(), box->length()) << "\" " << box->x()
                << ' ' << box->y() << ' ' << box->width() << ' ' << box->height() << '\n';
        }
    }
    for (const RenderObject* child = object->firstChildRenderer(); child; child = child->nextSibling())
        printTree(out, child, depth + 1);
}

QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString dataFile(const QString& name, const QString& suffix)
{
    return readFile(QDir(QStringLiteral(ORVEL_REFERENCE_DIR)).filePath(name + suffix));
}

// The value of a "#! key: value" line of the data (the empty string for a bare "#! key"), or a
// null string without one.
QString directive(const QString& data, const QString& key)
{
    const QString prefix = QStringLiteral("#! ") + key;
    for (const QString& line : data.split(QLatin1Char('\n'))) {
        if (line == prefix)
            return QStringLiteral("");
        if (line.startsWith(prefix + QLatin1Char(':')))
            return line.mid(prefix.size() + 1).trimmed();
    }
    return QString();
}

// One line of the data: a render object, or a text box of the text object above it.
struct DataLine {
    int depth = 0;
    bool isBox = false;
    QString text; // the class name, or the box's characters
    QRect rect;
};

QList<DataLine> parseData(const QString& data)
{
    static const QRegularExpression objectLine(
        QStringLiteral("^( *)(\\S+(?: \\([^)]*\\))?) (\\S+) (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)$"));
    static const QRegularExpression boxLine(QStringLiteral("^( *)box \"(.*)\" (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)$"));
    QList<DataLine> lines;
    for (const QString& line : data.split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        DataLine parsed;
        QRegularExpressionMatch m = boxLine.match(line);
        const bool isBox = m.hasMatch();
        if (!isBox)
            m = objectLine.match(line);
        if (!m.hasMatch())
            continue;
        const int n = isBox ? 3 : 4;
        parsed.depth = m.capturedLength(1) / 2;
        parsed.isBox = isBox;
        parsed.text = m.captured(2);
        parsed.rect = QRect(
            m.captured(n).toInt(), m.captured(n + 1).toInt(), m.captured(n + 2).toInt(), m.captured(n + 3).toInt());
        lines << parsed;
    }
    return lines;
}

bool opaque(const QColor& c)
{
    return c.isValid() && c.alpha() == 255;
}

bool isRightToLeftRun(const QString& text)
{
    for (const QChar c : text) {
        if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            return true;
        if (c.direction() == QChar::DirL)
            return false;
    }
    return false;
}

// The image the data describes. The render objects only lend their colours and the widths of
// their borders and paddings, which are the page's own CSS values; every place and size comes from
// the data. Glyphs of the test font are 10 px squares.
class DataPainter {
public:
    explicit DataPainter(QImage& image)
        : m_painter(&image)
        , m_area(image.rect())
    {
    }

    // The whole tree: the boxes in the flow first, then the positioned ones above them, in tree
    // order (none of the pages gives a z-index).
    bool paintTree(const RenderObject* root, const QList<DataLine>& lines)
    {
        int index = 0;
        if (!paint(root, lines, index, QPoint()))
            return false;
        for (int i = 0; i < m_positioned.size(); ++i) {
            const Deferred job = m_positioned[i];
            int at = job.index;
            if (!paint(job.object, lines, at, job.block, true))
                return false;
        }
        return true;
    }

private:
    struct Deferred {
        const RenderObject* object;
        int index;
        QPoint block;
    };

    // Walks the object and its data lines (from index on) together; false when they part.
    bool paint(const RenderObject* object, const QList<DataLine>& lines, int& index, QPoint block, bool now = false)
    {
        if (index >= lines.size() || lines[index].isBox
            || lines[index].text != QString::fromLatin1(object->debugClassName()))
            return false;
        const RenderStyle* s = object->style();
        if (!now && s && s->position() != RenderStyle::StaticPosition) {
            m_positioned << Deferred {object, index, block};
            const int depth = lines[index].depth;
            for (++index; index < lines.size() && lines[index].depth > depth;)
                ++index;
            return true;
        }
        const DataLine& line = lines[index++];
        QPoint origin = block;
        if (!object->isInlineObject() && !object->isTextObject()) {
            origin += line.rect.topLeft();
            if (s && s->position() == RenderStyle::RelativePosition) {
                origin
                    += QPoint(s->left().isFixed() ? s->left().value() : 0, s->top().isFixed() ? s->top().value() : 0);
            }
            paintBlockDecorations(object, QRect(origin, line.rect.size()));
        }
        if (object->isTextObject()) {
            while (index < lines.size() && lines[index].isBox)
                paintGlyphs(lines[index++], block, s ? s->color() : QColor(Qt::black));
            return true;
        }
        if (object->isInlineFlowObject() && object->isInlineObject()) {
            int end = index;
            while (end < lines.size() && lines[end].depth > line.depth)
                ++end;
            paintInlinePieces(object, lines.mid(index, end - index), block);
        }
        const QPoint childBlock = object->isInlineObject() ? block : origin;
        for (const RenderObject* child = object->firstChildRenderer(); child; child = child->nextSibling()) {
            if (!paint(child, lines, index, childBlock))
                return false;
        }
        return true;
    }

    void paintBlockDecorations(const RenderObject* object, const QRect& box)
    {
        const RenderStyle* s = object->style();
        if (!s)
            return;
        // The root's and the body's backgrounds are the canvas's.
        const bool canvasBackground = object->isRoot() || object->isBodyObject();
        if (opaque(s->backgroundColor()))
            m_painter.fillRect(canvasBackground ? m_area : box, s->backgroundColor());
        paintBorders(object, box, true, true);
    }

    void paintBorders(const RenderObject* object, const QRect& box, bool left, bool right)
    {
        const RenderStyle* s = object->style();
        const auto side = [&](RenderStyle::Side which, const QRect& r) {
            const QColor c = s->border(which).color.isValid() ? s->border(which).color : s->color();
            if (s->border(which).style() == StyleBorderEdge::Solid && r.width() > 0 && r.height() > 0)
                m_painter.fillRect(r, c);
        };
        const int bl = left ? object->borderLeftWidth() : 0;
        const int br = right ? object->borderRightWidth() : 0;
        side(RenderStyle::TopSide, QRect(box.x(), box.y(), box.width(), object->borderTopWidth()));
        side(RenderStyle::BottomSide,
            QRect(box.x(), box.bottom() + 1 - object->borderBottomWidth(), box.width(), object->borderBottomWidth()));
        side(RenderStyle::LeftSide, QRect(box.x(), box.y(), bl, box.height()));
        side(RenderStyle::RightSide, QRect(box.right() + 1 - br, box.y(), br, box.height()));
    }

    // An inline flow's piece on each line: from its text boxes out by its paddings and borders,
    // the left ones on its first line and the right ones on its last.
    void paintInlinePieces(const RenderObject* flow, const QList<DataLine>& inside, QPoint block)
    {
        QMap<int, QRect> pieces;
        for (const DataLine& line : inside) {
            if (line.isBox)
                pieces[line.rect.y()] = pieces.value(line.rect.y()) | line.rect;
        }
        const RenderStyle* s = flow->style();
        if (pieces.isEmpty() || !s)
            return;
        const int top = flow->borderTopWidth() + flow->paddingTop();
        const int bottom = flow->borderBottomWidth() + flow->paddingBottom();
        const int firstY = pieces.firstKey();
        const int lastY = pieces.lastKey();
        for (auto it = pieces.cbegin(); it != pieces.cend(); ++it) {
            const bool first = it.key() == firstY;
            const bool last = it.key() == lastY;
            const QRect& r = it.value();
            const int left = first ? flow->borderLeftWidth() + flow->paddingLeft() : 0;
            const int right = last ? flow->borderRightWidth() + flow->paddingRight() : 0;
            const QRect piece = r.adjusted(-left, -top, right, bottom).translated(block);
            if (opaque(s->backgroundColor()))
                m_painter.fillRect(piece, s->backgroundColor());
            paintBorders(flow, piece, first, last);
        }
    }

    void paintGlyphs(const DataLine& box, QPoint block, const QColor& colour)
    {
        const bool rightToLeft = isRightToLeftRun(box.text);
        for (int i = 0; i < box.text.size(); ++i) {
            if (box.text[i].isSpace())
                continue;
            const int x = rightToLeft ? box.rect.right() + 1 - 10 * (i + 1) : box.rect.x() + 10 * i;
            const QRect glyph = QRect(x, box.rect.y(), 10, 10).translated(block);
            m_painter.fillRect(glyph, colour);
        }
    }

    QPainter m_painter;
    const QRect m_area;
    QList<Deferred> m_positioned;
};

} // namespace

class ReferenceTest : public QObject {
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void pixels_data();
    void pixels();
};

void ReferenceTest::geometry_data()
{
    QTest::addColumn<QString>("name");
    const QDir dir(QStringLiteral(ORVEL_REFERENCE_DIR));
    const QStringList pages = dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    QVERIFY(!pages.isEmpty());
    for (const QString& page : pages) {
        const QString name = page.chopped(5);
        QTest::newRow(qPrintable(name)) << name;
    }
}

void ReferenceTest::geometry()
{
    QFETCH(QString, name);
    const QString markup = dataFile(name, QStringLiteral(".html"));
    const QString data = dataFile(name, QStringLiteral(".layout"));
    QString expected;
    for (const QString& line : data.split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            expected += line + QLatin1Char('\n');
    }
    QVERIFY(!markup.isEmpty());
    QVERIFY(!expected.isEmpty());
    RenderPage page(markup);
    layOut(page);
    QString actual;
    QTextStream out(&actual);
    printTree(out, page.root(), 0);
    out.flush();
    // Disagreements between the hand-made data and the engine, each a layout fault to look at.
    const QString failure = directive(data, QStringLiteral("expected failure"));
    if (!failure.isNull())
        QEXPECT_FAIL("", qPrintable(failure), Continue);
    QVERIFY2(actual == expected, qPrintable(firstLineApart(actual, expected)));
}

void ReferenceTest::pixels_data()
{
    QTest::addColumn<QString>("name");
    const QDir dir(QStringLiteral(ORVEL_REFERENCE_DIR));
    for (const QString& page : dir.entryList({QStringLiteral("*.layout")}, QDir::Files, QDir::Name)) {
        const QString name = page.chopped(7);
        if (!directive(dataFile(name, QStringLiteral(".layout")), QStringLiteral("pixels")).isNull())
            QTest::newRow(qPrintable(name)) << name;
    }
}

// Every pixel of the page, glyphs included: the test font's glyphs are drawn on the whole pixels
// layout gives them.
void ReferenceTest::pixels()
{
    QFETCH(QString, name);
    RenderPage page(dataFile(name, QStringLiteral(".html")));
    layOut(page);
    const QSize size(800, 600);
    QImage painted(size, QImage::Format_RGB32);
    painted.fill(Qt::white);
    {
        QPainter painter(&painted);
        page.root()->ownLayer()->paint(&painter, QRect(QPoint(0, 0), size), false);
    }
    QImage drawn(size, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        DataPainter painter(drawn);
        QVERIFY2(painter.paintTree(page.root(), parseData(dataFile(name, QStringLiteral(".layout")))),
            "the render tree differs from the data");
    }
    QString difference;
    for (int y = 0; y < size.height() && difference.isEmpty(); ++y) {
        for (int x = 0; x < size.width() && difference.isEmpty(); ++x) {
            if (painted.pixel(x, y) != drawn.pixel(x, y))
                difference = QStringLiteral("%1,%2: painted %3, drawn %4")
                                 .arg(x)
                                 .arg(y)
                                 .arg(QColor(painted.pixel(x, y)).name(), QColor(drawn.pixel(x, y)).name());
        }
    }
    const QString failure
        = directive(dataFile(name, QStringLiteral(".layout")), QStringLiteral("expected pixel failure"));
    if (!failure.isNull())
        QEXPECT_FAIL("", qPrintable(failure), Continue);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(ReferenceTest)
#include "tst_reference.moc"
