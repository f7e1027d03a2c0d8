// A page's downloadable font reaches the text that names its family once the file has arrived.

#include "render_fixture.h"

#include "core/element_impl.h"
#include "loader/cached_font.h"
#include "loader/doc_loader.h"
#include "style/render_style.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

class WebFontsTest : public QObject {
    Q_OBJECT

private slots:
    void arrivedFontReachesTheText_data();
    void arrivedFontReachesTheText();
};

void WebFontsTest::arrivedFontReachesTheText_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("used");

    QTest::newRow("TrueType") << "url(f.ttf) format('truetype')" << true;
    QTest::newRow("OpenType") << "url(f.ttf) format('opentype')" << true;
    QTest::newRow("no format") << "url(f.ttf)" << true;
    QTest::newRow("a format the engine does not read") << "url(f.ttf) format('svg')" << false;
}

void WebFontsTest::arrivedFontReachesTheText()
{
    QFETCH(QString, source);
    QFETCH(bool, used);
    RenderPage page(QStringLiteral("<!DOCTYPE html><p id=p>text</p><p id=q>other</p>"),
        QStringLiteral("@font-face { font-family: 'Page Face'; src: %1 } #p { font-family: 'Page Face', serif }")
            .arg(source));
    page.root()->layout();
    const QString before = page.rendererById(QStringLiteral("p"))->style()->fontData().family;
    QVERIFY2(!before.contains(QLatin1String("orvel-web-font-")), qPrintable(before));

    // The page asked for the file when its style named the family; it arrives now.
    orvel::CachedFont* font
        = page.document->docLoader()->requestFont(DOM::DOMString(page.document->completeURL(QStringLiteral("f.ttf"))));
    QVERIFY(font);
    QFile file(testFontFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    buffer.write(file.readAll());
    font->dataReceived(buffer, true);
    page.root()->layout();

    // The style names the installed face first and keeps the page's own names after it.
    const QString after = page.rendererById(QStringLiteral("p"))->style()->fontData().family;
    QCOMPARE(after.startsWith(QLatin1String("orvel-web-font-")), used);
    QVERIFY2(after.contains(QLatin1String("Page Face")), qPrintable(after));
    // Text that does not name the family keeps its font.
    QVERIFY(
        !page.rendererById(QStringLiteral("q"))->style()->fontData().family.contains(QLatin1String("orvel-web-font-")));
}

QTEST_MAIN(WebFontsTest)
#include "tst_web_fonts.moc"
