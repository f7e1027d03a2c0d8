// Style recalculation after marks: whatever was marked, and wherever, comes out restyled, whether
// the document could follow its record of marked nodes or had to walk every child.

#include "render_fixture.h"

#include "core/element_impl.h"
#include "html/html_document_impl.h"
#include "rendering/render_object.h"
#include "style/render_style.h"

#include <QtTest>

namespace {

constexpr int paragraphs = 100;

// p0 … p99 in one div, each with a span s0 … s99 inside.
QString page()
{
    QString markup = QStringLiteral("<!DOCTYPE html><style>.y { color: red } .y + p { color: blue }</style><div>");
    for (int i = 0; i < paragraphs; ++i)
        markup += QStringLiteral("<p id=p%1><span id=s%1>t</span></p>").arg(i);
    return markup + QStringLiteral("</div>");
}

} // namespace

class StyleRecalcTest : public QObject {
    Q_OBJECT

private slots:
    void marksComeOutRestyled_data();
    void marksComeOutRestyled();
};

void StyleRecalcTest::marksComeOutRestyled_data()
{
    // Steps: "pN" gives paragraph N the class y, "sN" its span, "-N" takes paragraph N out.
    QTest::addColumn<QString>("steps");

    QTest::newRow("one of many siblings") << "p50";
    QTest::newRow("a span deep down and another paragraph") << "s7 p60";
    QTest::newRow("a paragraph and its own span") << "p5 s5";
    QString many;
    for (int i = 0; i < 80; i += 2)
        many += QStringLiteral("p%1 ").arg(i);
    QTest::newRow("more marks than are recorded") << many.trimmed();
    QTest::newRow("a marked paragraph leaves, others stay marked") << "p10 p20 -20 p30 s40";
    QTest::newRow("the last paragraph and the first") << "p99 p0";
}

void StyleRecalcTest::marksComeOutRestyled()
{
    QFETCH(QString, steps);
    RenderPage page(::page());
    page.root()->layout();

    QVector<bool> classed(paragraphs), spanClassed(paragraphs), gone(paragraphs);
    int code = 0;
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        const int n = step.mid(1).toInt();
        if (step.startsWith(QLatin1Char('-'))) {
            DOM::ElementImpl* p = page.byId(QStringLiteral("p%1").arg(n));
            p->parentNode()->removeChild(p, code);
            gone[n] = true;
            continue;
        }
        const bool span = step.startsWith(QLatin1Char('s'));
        page.byId(QStringLiteral("%1%2").arg(span ? 's' : 'p').arg(n))
            ->setAttribute(DOM::DOMString("class"), DOM::DOMString("y"), code);
        (span ? spanClassed : classed)[n] = true;
    }
    QCOMPARE(code, 0);
    page.document->updateRendering();

    int previous = -1;
    for (int i = 0; i < paragraphs; ++i) {
        if (gone[i])
            continue;
        const QColor paragraph = classed[i]      ? QColor(Qt::red)
            : previous >= 0 && classed[previous] ? QColor(Qt::blue)
                                                 : QColor(Qt::black);
        const QColor span = spanClassed[i] ? QColor(Qt::red) : paragraph;
        QCOMPARE(page.rendererById(QStringLiteral("p%1").arg(i))->style()->color(), paragraph);
        QCOMPARE(page.rendererById(QStringLiteral("s%1").arg(i))->style()->color(), span);
        previous = i;
    }
}

QTEST_MAIN(StyleRecalcTest)
#include "tst_style_recalc.moc"
