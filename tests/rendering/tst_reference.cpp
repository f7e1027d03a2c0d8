// The reference pages of tests/rendering/reference/: each page laid out with the test font must
// give the geometry written beside it (NAME.layout), which was worked out by hand from the CSS
// rules and the font's 10 px boxes. The format is the layout dump's: class, node, x, y, width and
// height per object, indented by depth, with a "box" line for each text box (its characters, then
// x, y, width and height in its block's coordinates). Lines starting with "#" explain the numbers.

#include "line_fixture.h"

#include "rendering/render_text.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QtTest>

using orvel::RenderObject;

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

} // namespace

class ReferenceTest : public QObject {
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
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
    const QDir dir(QStringLiteral(ORVEL_REFERENCE_DIR));
    const QString markup = readFile(dir.filePath(name + QStringLiteral(".html")));
    QString expected;
    for (const QString& line : readFile(dir.filePath(name + QStringLiteral(".layout"))).split(QLatin1Char('\n'))) {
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
    QEXPECT_FAIL("floats", "the root element does not grow to hold its floats", Continue);
    QCOMPARE(actual, expected);
}

QTEST_MAIN(ReferenceTest)
#include "tst_reference.moc"
