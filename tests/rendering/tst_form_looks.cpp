// How form controls look on the page: on the default sheet every framed control shows the frame
// its widget draws; CSS borders replace that frame; without borders and background a control is
// flat and shows the page through it. The painted pixels at the control's left edge tell.

#include "render_fixture.h"

#include "rendering/inline_box.h"
#include "rendering/render_flow.h"
#include "rendering/render_form.h"
#include "rendering/render_layer.h"
#include "style/render_style.h"
#include "tests/common/field_animations.h"

#include <QPainter>
#include <QtTest>

using orvel::RenderFormElement;

namespace {

enum Look { Framed, CssBordered, Flat };

const QColor pageColour(0, 160, 0);
const QColor borderColour(255, 0, 0);

QImage paintPage(RenderPage& page)
{
    page.root()->layout();
    QImage image(400, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page.root()->ownLayer()->paint(&painter, image.rect(), false);
    painter.end();
    return image;
}

} // namespace

class FormLooksTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { letFieldAnimationsEnd(); }
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void looks_data();
    void looks();
    void baselineOnTheLine_data();
    void baselineOnTheLine();
    void inlineBlockTextOnTheLine_data();
    void inlineBlockTextOnTheLine();
};

void FormLooksTest::looks_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("css");
    QTest::addColumn<bool>("nativeLook");
    QTest::addColumn<int>("look");

    const struct {
        const char* name;
        const char* markup;
    } controls[] = {
        {"text field", "<input id=c>"},
        {"password field", "<input id=c type=password>"},
        {"select", "<select id=c><option>One</select>"},
        {"list box", "<select id=c size=3><option>A<option>B</select>"},
        {"text area", "<textarea id=c></textarea>"},
        {"file button", "<input id=c type=file>"},
        {"submit button", "<input id=c type=submit>"},
    };
    const QString solid = QStringLiteral("border: 1px solid rgb(255, 0, 0)");
    for (const auto& control : controls) {
        const QString name = QLatin1String(control.name);
        const QString markup = QLatin1String(control.markup);
        // A file field takes no CSS borders: it keeps its own frame whatever the page says.
        const bool file = name == QLatin1String("file button");
        QTest::newRow(qPrintable(name + ", default sheet")) << markup << QString() << true << int(Framed);
        QTest::newRow(qPrintable(name + ", solid border"))
            << markup << solid << file << int(file ? Framed : CssBordered);
        if (!file) {
            QTest::newRow(qPrintable(name + ", no border, no background"))
                << markup << QStringLiteral("border: none; background: none") << false << int(Flat);
        }
    }
}

void FormLooksTest::looks()
{
    QFETCH(QString, markup);
    QFETCH(QString, css);
    QFETCH(bool, nativeLook);
    QFETCH(int, look);
    // A standards-mode page: in quirks mode a control without a background colour keeps the
    // application's one instead of showing the page.
    RenderPage page(QStringLiteral("<!DOCTYPE html><style>body { margin: 0; background: rgb(0, 160, 0) }"
                                   " p { margin: 10px } #c { %1 }</style><p>%2")
                        .arg(css, markup));
    auto* control = dynamic_cast<RenderFormElement*>(page.rendererById(QStringLiteral("c")));
    QVERIFY(control);
    const QImage image = paintPage(page);
    QCOMPARE(control->isNativeLook(), nativeLook);

    const QRect box(documentPosition(control), QSize(control->boxWidth(), control->boxHeight()));
    QVERIFY(QRect(image.rect()).contains(box));
    const int y = box.center().y();
    const QColor edge = image.pixelColor(box.left(), y);
    const QColor inside = image.pixelColor(box.left() + 1, y);
    switch (look) {
    case Framed:
        // The widget's frame, not the page, at the edge.
        QVERIFY2(edge != pageColour, qPrintable(edge.name()));
        break;
    case CssBordered:
        // The page's border, and within it the page's background in place of the widget's frame.
        QCOMPARE(edge, borderColour);
        QCOMPARE(inside, control->style()->backgroundColor());
        break;
    case Flat:
        QCOMPARE(edge, pageColour);
        QCOMPARE(inside, pageColour);
        break;
    }
}

void FormLooksTest::baselineOnTheLine_data()
{
    QTest::addColumn<QString>("markup");
    QTest::newRow("text field") << "<input id=c value=Text>";
    QTest::newRow("select") << "<select id=c><option>One</select>";
    QTest::newRow("file button") << "<input id=c type=file>";
    QTest::newRow("submit button") << "<input id=c type=submit>";
    QTest::newRow("check box") << "<input id=c type=checkbox>";
}

void FormLooksTest::baselineOnTheLine()
{
    // On the default sheet a control's baseline (for a field, the baseline of its text) sits on
    // the baseline of the line, as the label's text does; the image's bottom marks that baseline.
    QFETCH(QString, markup);
    RenderPage page(QStringLiteral("<p>Label <img id=i width=1 height=1> ") + markup + QStringLiteral(" after"));
    page.root()->layout();
    orvel::RenderObject* control = page.rendererById(QStringLiteral("c"));
    orvel::RenderObject* image = page.rendererById(QStringLiteral("i"));
    QVERIFY(control);
    QVERIFY(image);
    QCOMPARE(documentPosition(control).y() + control->baselinePosition(false), documentPosition(image).y() + 1);
}

void FormLooksTest::inlineBlockTextOnTheLine_data()
{
    QTest::addColumn<QString>("markup");
    QTest::newRow("button element") << "<button id=c>Button</button>";
    QTest::newRow("framed inline block")
        << "<span id=c style='display: inline-block; border: 3px solid; padding: 5px'>Box</span>";
    QTest::newRow("two lines, the last one counts")
        << "<span id=c style='display: inline-block; width: 3em; padding-top: 4px'>One two three</span>";
    QTest::newRow("larger font inside") << "<button id=c style='font-size: 30px'>Big</button>";
}

void FormLooksTest::inlineBlockTextOnTheLine()
{
    // The text of an inline block (a button element is one) sits on the baseline of the line around it: its
    // last line's baseline, counted inside the block's borders and paddings, meets the image's bottom.
    QFETCH(QString, markup);
    RenderPage page(QStringLiteral("<p>Label <img id=i width=1 height=1> ") + markup + QStringLiteral(" after"));
    page.root()->layout();
    auto* block = dynamic_cast<orvel::RenderFlow*>(page.rendererById(QStringLiteral("c")));
    orvel::RenderObject* image = page.rendererById(QStringLiteral("i"));
    QVERIFY(block);
    QVERIFY(image);
    const orvel::InlineFlowBox* line = block->lastLineBox();
    QVERIFY(line);
    QCOMPARE(documentPosition(block).y() + line->y() + line->baseline(), documentPosition(image).y() + 1);
}

QTEST_MAIN(FormLooksTest)
#include "tst_form_looks.moc"
