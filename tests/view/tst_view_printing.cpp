// Printing: pages printed to PDF and read back with pdftotext (page count, text order, the header
// line, wide pages scaled to fit), the view's state after printing or a cancel, the print
// settings page, the header URL's shortening; and painting slices and viewport rectangles into a
// host's painter.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "rendering/font.h"
#include "rendering/render_canvas.h"
#include "rendering/render_object.h"
#include "settings/orvel_version.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"
#include "tests/common/modal_answer.h"
#include "view/orvel_print_settings.h"
#include "view/orvel_view.h"
#include "view/view_printing.h"
#include "view_test_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the view and its document look like between prints.
struct ViewState {
    // The first six fields are filled from two places: the view (medium, paged mode) and the
    // document with its renderer (device, font sizes, printing, image drawing).
    QString mediaType;
    QPaintDevice* paintDevice = nullptr;
    QList<int> fontSizes;
    bool pagedMode = false;
    bool printing = false;
    bool imageDrawing = true;
    QString printSheetUser;

    // Needs a document that already has a renderer, and treats that renderer as the canvas at the
    // root of the render tree, so the page must still be attached when this is called.
    static ViewState of(ViewTestPage& page)
    {
        ViewState s;
        s.mediaType = page.view.mediaType();
        s.paintDevice = page.document->paintDevice();
        s.fontSizes = page.document->styleSelector()->fontSizes();
        s.pagedMode = page.view.pagedMode();
        auto* root = static_cast<orvel::RenderCanvas*>(page.document->renderer());
        s.printing = root->isPrinting();
        s.imageDrawing = root->imageDrawing();
        return s;
    }
    bool operator==(const ViewState& o) const
    {
        return mediaType == o.mediaType && paintDevice == o.paintDevice && fontSizes == o.fontSizes
            && pagedMode == o.pagedMode && printing == o.printing && imageDrawing == o.imageDrawing;
    }
};

// QCOMPARE picks this overload for its failure message, which makes a mismatch readable field by
// field. QtTest frees the returned text with delete[], so it must come from qstrdup and not point
// into a temporary.
char* toString(const ViewState& s)
{
    QStringList sizes;
    for (int size : s.fontSizes)
        sizes << QString::number(size);
    return qstrdup(QStringLiteral("media %1, device %2, sizes [%3], paged %4, printing %5, images %6")
                       .arg(s.mediaType)
                       .arg(quintptr(s.paintDevice), 0, 16)
                       .arg(sizes.join(QLatin1Char(',')))
                       .arg(s.pagedMode)
                       .arg(s.printing)
                       .arg(s.imageDrawing)
                       .toUtf8()
                       .constData());
}

// A PDF printer that notes what the view looked like when the second page began.
class PdfPrinter : public QPrinter {
public:
    // The paper is fixed here, before a test reads height() or width(), because the tests size
    // their pages from those numbers and then expect an exact page count.
    explicit PdfPrinter(const QString& fileName)
    {
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(fileName);
        setPageSize(QPageSize(QPageSize::A4));
        setPageOrientation(QPageLayout::Portrait);
    }
    // A printer starts its first page by itself and calls this for the later ones, so a test that
    // relies on the hook has to print at least two pages.
    bool newPage() override
    {
        if (onNewPage)
            onNewPage();
        // Dropping the hook after its first run keeps what it recorded at the first page break; a
        // later page cannot overwrite it.
        onNewPage = nullptr;
        return QPrinter::newPage();
    }
    // The header height the view uses on this printer.
    int headerHeight() const
    {
        // Measured against the printer, not the screen, since line spacing in device pixels
        // depends on the resolution. The integer division rounds down: a line spacing of 15 gives
        // 45 / 2 = 22. If this came out smaller than the height the view reserves, a div meant to
        // fill one page exactly would spill onto a second. The const_cast is there because
        // QFontMetrics takes a non-const device.
        QFont font(QStringLiteral("Sans Serif"), 8);
        return 3 * QFontMetrics(font, const_cast<PdfPrinter*>(this)).lineSpacing() / 2;
    }
    std::function<void()> onNewPage;
};

// Empty when the tool is not on the PATH, which the tests that read a PDF back check first in
// order to skip.
QString pdftotext()
{
    return QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
}

// The text of a PDF, one entry per page.
QStringList pdfPages(const QString& file, const QStringList& extra = QStringList())
{
    QProcess process;
    // The dash sends the text to standard output instead of a file beside the PDF. Extra options
    // must come before the file name.
    process.start(pdftotext(), extra + QStringList {file, QStringLiteral("-")});
    // A tool that does not start, takes over 30 seconds or reports an error gives an empty list,
    // so a caller comparing the page count fails there.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    // Three pages give three form feeds and so four entries, the last one empty. Just that one
    // entry is removed below, so a blank page at the end of the document still counts as a page.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The page width and the largest right edge of a word, from pdftotext's box output, in points.
void pdfWordExtent(const QString& file, double& pageWidth, double& rightmost, QStringList& words)
{
    // The words are appended to the caller's list, which should be empty on entry; the two numbers
    // are overwritten.
    QProcess process;
    process.start(pdftotext(), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // This takes the first page's width. Without a match the captured text is empty and converts
    // to 0, which the caller tests for before it trusts the extent.
    pageWidth = QRegularExpression(QStringLiteral("<page width=\"([0-9.]+)\"")).match(out).captured(1).toDouble();
    rightmost = 0;
    QRegularExpressionMatchIterator it
        = QRegularExpression(QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)<"))
              .globalMatch(out);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The maximum runs over the words of the whole output, the header's included, so one word
        // past the edge is enough to show.
        rightmost = qMax(rightmost, m.captured(1).toDouble());
        words << m.captured(2);
    }
}

// The header's date is looked up as this exact text, so both must use the default locale's short
// format.
QString today()
{
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

// Building the colour from the raw pixel value drops the alpha, so the result compares equal to an
// opaque QColor.
QColor pixel(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

} // namespace

class ViewPrintingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void pageCount_data();
    void pageCount();
    void pagesInOrderWithHeader();
    void headerOff();
    void widePageScaledToFit();
    void stateDuringPrint();
    void stateRestoredAfterPrint_data();
    void stateRestoredAfterPrint();
    void nothingPrinted_data();
    void nothingPrinted();
    void settingsPage();
    void headerUrlText_data();
    void headerUrlText();
    void printSheets();
    void paintSlice_data();
    void paintSlice();
    void paintKeepsPainterState();
    void paintZeroWidthDocument();
    void renderViewportRect();
    void renderWithoutDocument();

private:
    // One folder serves all tests and data rows. Rows that reuse a file name write over the
    // earlier PDF, and the folder goes away with the test object.
    QTemporaryDir m_dir;
};

// QtTest runs this before each test function and each data row; a failure here keeps that test
// from running without a folder to print to.
void ViewPrintingTest::init()
{
    QVERIFY(m_dir.isValid());
}

static const char* const skipMessage
    = "pdftotext (Debian package poppler-utils) is not installed; scripts/test installs it";

void ViewPrintingTest::pageCount_data()
{
    // In body heights B (the printable height less the header) plus pixels.
    QTest::addColumn<int>("pages");
    // The extra pixels probe the page boundary from both sides: a body filled exactly must not add
    // an empty page, and a single pixel more must open a new one.
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("expected");
    QTest::newRow("shorter than a page") << 0 << 40 << 1;
    QTest::newRow("exactly a page") << 1 << 0 << 1;
    QTest::newRow("a page and a pixel") << 1 << 1 << 2;
    QTest::newRow("two pages") << 2 << 0 << 2;
    QTest::newRow("two pages and a pixel") << 2 << 1 << 3;
}

void ViewPrintingTest::pageCount()
{
    if (pdftotext().isEmpty())
        QSKIP(skipMessage);
    QFETCH(int, pages);
    QFETCH(int, pixels);
    QFETCH(int, expected);
    const QString file = m_dir.filePath(QStringLiteral("count.pdf"));
    PdfPrinter printer(file);
    // With a printer height of 1000 and a header of 30, the body is 970, and the row "a page and a
    // pixel" asks for a div of 971 pixels and two pages.
    const int body = printer.height() - printer.headerHeight();
    // The page sets a margin; the print sheet takes it away, so the document is the div.
    ViewTestPage page(
        QStringLiteral("<body style='margin:30px'><div style='height:%1px'></div></body>").arg(pages * body + pixels));
    // The second argument asks for a quick print, with no dialog, so no modal answer has to be
    // prepared.
    page.view.print(&printer, true);
    QCOMPARE(pdfPages(file).size(), expected);
}

void ViewPrintingTest::pagesInOrderWithHeader()
{
    if (pdftotext().isEmpty())
        QSKIP(skipMessage);
    const QString file = m_dir.filePath(QStringLiteral("order.pdf"));
    PdfPrinter printer(file);
    const int body = printer.height() - printer.headerHeight();
    // One arg() call replaces all three %1 markers, so each div is exactly one page body high and
    // each text starts its own page.
    ViewTestPage page(QStringLiteral("<body><div style='height:%1px'>Alpha one</div>"
                                     "<div style='height:%1px'>Beta two</div>"
                                     "<div style='height:%1px'>Gamma three</div></body>")
                          .arg(body));
    page.view.print(&printer, true);

    // The layout mode keeps the header line above the body text.
    const QStringList pages = pdfPages(file, {QStringLiteral("-layout")});
    // Checked before the loop, because indexing into a shorter list would abort the program
    // instead of failing the test.
    QCOMPARE(pages.size(), 3);
    const QStringList bodies {QStringLiteral("Alpha one"), QStringLiteral("Beta two"), QStringLiteral("Gamma three")};
    for (int i = 0; i < 3; ++i) {
        // The layout mode spaces words as they stand on the page.
        const QString text = pages.at(i).simplified();
        const int date = text.indexOf(today());
        const int url = text.indexOf(QLatin1String("http://example.org/page.html"));
        const int number = text.indexOf(QStringLiteral("#%1").arg(i + 1));
        const int content = text.indexOf(bodies.at(i));
        // The chain also proves that all four texts were found: indexOf gives -1 for a missing
        // one, the date must be at least 0, and each later position must exceed the one before it.
        QVERIFY2(date >= 0 && url > date && number > url && content > number,
            qPrintable(QStringLiteral("%1 %2 %3 %4 in %5").arg(date).arg(url).arg(number).arg(content).arg(text)));
        // Text found on a neighbouring page as well would mean that the slices overlap.
        for (int j = 0; j < 3; ++j) {
            if (j != i)
                QVERIFY2(!text.contains(bodies.at(j)), qPrintable(text));
        }
    }
    // pdfinfo comes from the same package as pdftotext, so the skip at the top covers it too.
    QProcess info;
    info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {file});
    QVERIFY(info.waitForFinished(30000));
    const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
    // The plus after the space takes up the padding with which pdfinfo aligns its values.
    QVERIFY2(infoText.contains(QRegularExpression(QStringLiteral("Creator: +Zamo 5\\.111\\.0 HTML Library\n"))),
        qPrintable(infoText));
    // The document's title in the PDF is the page's URL, as the page sets no title of its own.
    QVERIFY2(infoText.contains(QRegularExpression(QStringLiteral("Title: +http://example.org/page.html\n"))),
        qPrintable(infoText));
}

void ViewPrintingTest::headerOff()
{
    // With the header off through the dialog the body starts at the top: B is the whole height.
    if (pdftotext().isEmpty())
        QSKIP(skipMessage);
    const QString file = m_dir.filePath(QStringLiteral("noheader.pdf"));
    PdfPrinter printer(file);
    // A div as high as the whole printer page fits on one page only if no room is kept for the
    // header, so the page count below tests the freed space as well as the missing text.
    ViewTestPage page(QStringLiteral("<body><div style='height:%1px'>Only page</div></body>").arg(printer.height()));
    // The answer has to be set up before print() is called, because the call does not return until
    // the dialog has closed.
    answerNextModal<QPrintDialog>([](QPrintDialog* dialog) {
        auto* options = dialog->findChild<OrvelPrintSettings*>();
        const QList<QCheckBox*> boxes = options->findChildren<QCheckBox*>();
        // The boxes come in the order friendly mode, images, header, which settingsPage() checks,
        // so index 2 is the header.
        boxes.at(2)->setChecked(false);
        dialog->accept();
    });
    page.view.print(&printer, false);
    const QStringList pages = pdfPages(file);
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages.at(0).contains(QLatin1String("Only page")), qPrintable(pages.at(0)));
    QVERIFY2(!pages.at(0).contains(QLatin1String("#1")), qPrintable(pages.at(0)));
    QVERIFY2(!pages.at(0).contains(QLatin1String("example.org")), qPrintable(pages.at(0)));
}

void ViewPrintingTest::widePageScaledToFit()
{
    if (pdftotext().isEmpty())
        QSKIP(skipMessage);
    const QString file = m_dir.filePath(QStringLiteral("wide.pdf"));
    PdfPrinter printer(file);
    // Three times the printer's width leaves the floated words at the div's right edge far off the
    // paper unless the page is scaled down to about a third.
    const int wide = 3 * printer.width();
    ViewTestPage page(QStringLiteral("<body><div style='width:%1px'>Leftmost words"
                                     "<span style='float:right'>Rightmost words</span></div></body>")
                          .arg(wide));
    page.view.print(&printer, true);

    double pageWidth = 0;
    double rightmost = 0;
    QStringList words;
    pdfWordExtent(file, pageWidth, rightmost, words);
    QVERIFY(pageWidth > 0);
    // Finding the page number as well shows that the header is still printed on a scaled page.
    for (const char* word : {"Leftmost", "Rightmost", "#1"})
        QVERIFY2(words.contains(QLatin1String(word)), qPrintable(words.join(QLatin1Char(' '))));
    // Every word lies on the page, the far right one included.
    QVERIFY2(rightmost <= pageWidth, qPrintable(QStringLiteral("%1 > %2").arg(rightmost).arg(pageWidth)));
}

void ViewPrintingTest::stateDuringPrint()
{
    // While the pages print, the view is in paged mode for "print", the printer is the document's
    // device and the friendly sheet has whitened the page's background.
    const QString file = m_dir.filePath(QStringLiteral("during.pdf"));
    PdfPrinter printer(file);
    // Two page bodies give exactly one page break, which is when the hook runs.
    const int body = printer.height() - printer.headerHeight();
    ViewTestPage page(
        QStringLiteral("<body style='background:#c33'><div style='height:%1px'></div></body>").arg(2 * body));
    ViewState during;
    QColor background;
    // The captures by reference are sound because print() calls the hook before it returns. The
    // colour is copied out on the spot, since the style in force during printing is replaced
    // afterwards.
    printer.onNewPage = [&] {
        during = ViewState::of(page);
        background = page.document->body()->renderer()->style()->backgroundColor();
    };
    page.view.print(&printer, true);
    // Had no second page begun, the recorded state would still hold its defaults and the empty
    // medium would fail here.
    QCOMPARE(during.mediaType, QStringLiteral("print"));
    QVERIFY(during.pagedMode);
    QVERIFY(during.printing);
    QCOMPARE(during.paintDevice, static_cast<QPaintDevice*>(&printer));
    QCOMPARE(background, QColor(Qt::white));
    // The page's own #c33 is back once print() has returned, with no layout asked for by the test.
    QCOMPARE(page.document->body()->renderer()->style()->backgroundColor(), QColor(0xcc, 0x33, 0x33));
}

void ViewPrintingTest::stateRestoredAfterPrint_data()
{
    QTest::addColumn<QString>("mediaType");
    QTest::addColumn<bool>("withImages");
    QTest::newRow("screen, quick") << QStringLiteral("screen") << true;
    // A medium other than "screen" shows that the earlier value is put back, not a fixed default.
    QTest::newRow("another medium stays") << QStringLiteral("tv") << true;
    QTest::newRow("printed without images") << QStringLiteral("screen") << false;
}

void ViewPrintingTest::stateRestoredAfterPrint()
{
    QFETCH(QString, mediaType);
    QFETCH(bool, withImages);
    ViewTestPage page(QStringLiteral("<body><p id='p' style='font-size:medium'>Some text</p></body>"));
    page.view.setMediaType(mediaType);
    // The selector is rebuilt after the medium changes and before the state is noted, so that the
    // comparison starts from a state in which view and styles agree.
    page.document->updateStyleSelector(false);
    page.view.layout();
    const ViewState before = ViewState::of(page);
    const int fontSize = page.byId(QStringLiteral("p"))->renderer()->style()->fontData().qfont().pixelSize();
    const int rootWidth = page.document->renderer()->boxWidth();

    PdfPrinter printer(m_dir.filePath(QStringLiteral("restored.pdf")));
    // Fonts for a 1200 dpi device differ from the screen's, so a size left over would show.
    printer.setResolution(1200);
    if (withImages) {
        page.view.print(&printer, true);
    } else {
        // Images can be turned off only through the settings page, so this row goes through the
        // dialog; index 1 is the image box.
        answerNextModal<QPrintDialog>([](QPrintDialog* dialog) {
            dialog->findChild<OrvelPrintSettings*>()->findChildren<QCheckBox*>().at(1)->setChecked(false);
            dialog->accept();
        });
        page.view.print(&printer, false);
    }
    // Without a printed file the comparison below would hold trivially, as nothing would have
    // changed.
    QVERIFY(QFile::exists(printer.outputFileName()));
    // Compared before the next layout, so the restoring must be the work of print() itself. The
    // layout after it then shows that text size and root width come out as they were.
    QCOMPARE(ViewState::of(page), before);
    page.view.layout();
    QCOMPARE(page.byId(QStringLiteral("p"))->renderer()->style()->fontData().qfont().pixelSize(), fontSize);
    QCOMPARE(page.document->renderer()->boxWidth(), rootWidth);
}

void ViewPrintingTest::nothingPrinted_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("no document") << QStringLiteral("no document");
    QTest::newRow("dialog cancelled") << QStringLiteral("cancel");
    QTest::newRow("dialog destroyed while shown") << QStringLiteral("destroy");
    QTest::newRow("printer cannot start") << QStringLiteral("unwritable");
}

void ViewPrintingTest::nothingPrinted()
{
    QFETCH(QString, how);
    ViewTestPage page(QStringLiteral("<body><p>Text</p></body>"));
    QString file = m_dir.filePath(QStringLiteral("none.pdf"));
    // The PDF engine does not create folders, so a path through missing ones makes the printer
    // fail to start.
    if (how == QLatin1String("unwritable"))
        file = m_dir.filePath(QStringLiteral("missing/folder/none.pdf"));
    PdfPrinter printer(file);
    const ViewState before = ViewState::of(page);
    bool quick = true;
    if (how == QLatin1String("no document")) {
        // The part stops handing out its document, though the page still owns it; it is handed
        // back after the print.
        page.part.shownDocument = nullptr;
    } else if (how == QLatin1String("cancel")) {
        quick = false;
        answerNextModal<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
    } else if (how == QLatin1String("destroy")) {
        quick = false;
        // The print call is still waiting in the dialog when it is deleted, so it must notice on
        // return that the dialog no longer exists and not read its options.
        answerNextModal<QPrintDialog>([](QPrintDialog* dialog) { delete dialog; });
    }
    page.view.print(&printer, quick);
    page.part.shownDocument = page.document;
    QVERIFY(!QFile::exists(file));
    QCOMPARE(ViewState::of(page), before);
    // A dialog left as a child of the view would pile up with each attempt.
    QVERIFY(page.view.findChildren<QPrintDialog*>().isEmpty());
    // An early return must not leave a changed pointer behind.
    QCOMPARE(page.view.viewport()->cursor().shape(), Qt::ArrowCursor);
}

void ViewPrintingTest::settingsPage()
{
    // The dialog carries the page; every print starts with its three options on.
    ViewTestPage page(QStringLiteral("<body><p>Text</p></body>"));
    PdfPrinter printer(m_dir.filePath(QStringLiteral("page.pdf")));
    // The first round clears all three boxes and cancels; the second must find them checked again,
    // so no choice carries over from one dialog to the next.
    for (int round = 0; round < 2; ++round) {
        QStringList seen;
        answerNextModal<QPrintDialog>([&seen](QPrintDialog* dialog) {
            auto* options = dialog->findChild<OrvelPrintSettings*>();
            // A missing page leaves the list empty, which then fails the comparison after the
            // print instead of dereferencing null.
            if (options) {
                seen << options->windowTitle();
                for (QCheckBox* box : options->findChildren<QCheckBox*>()) {
                    seen << box->text() + (box->isChecked() ? QLatin1String(" [x]") : QLatin1String(" [ ]"));
                    QVERIFY(box->whatsThis().startsWith(QLatin1String("<qt><p><strong>'")));
                    box->setChecked(false);
                }
                QVERIFY(!options->friendlyModeChecked() && !options->printImagesChecked()
                    && !options->printHeaderChecked());
            }
            dialog->reject();
        });
        page.view.print(&printer, false);
        QCOMPARE(seen,
            QStringList({QStringLiteral("HTML Settings"),
                QStringLiteral("Printer friendly mode (black text, no background) [x]"),
                QStringLiteral("Print images [x]"), QStringLiteral("Print header [x]")}));
    }
}

void ViewPrintingTest::headerUrlText_data()
{
    // Widths of ten pixels a character.
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("expectedLength");
    // 50 characters take 500 pixels of the 1000, so the name is returned whole.
    QTest::newRow("fits as it is") << 50 << 1000 << 50;
    // The 300 characters would take 3000 pixels; cut to 120 they take exactly 1200, and an exact
    // fit counts as fitting.
    QTest::newRow("long name fits at 120") << 300 << 1200 << 120;
    // 70 characters would take 700 pixels, more than the 650 there are, and 60 take 600, so the
    // result has 60.
    QTest::newRow("shortened in steps of ten") << 300 << 650 << 60;
    QTest::newRow("empty name") << 0 << 150 << 0;
    // The narrowest header still ends, at the shortest step that keeps text beside the marker.
    QTest::newRow("never fits") << 300 << 5 << 10;
}

void ViewPrintingTest::headerUrlText()
{
    QFETCH(int, nameLength);
    QFETCH(int, available);
    QFETCH(int, expectedLength);
    QString name;
    for (int i = 0; i < nameLength; ++i)
        name += QChar(QLatin1Char('a' + i % 26));
    int measured = 0;
    // The function measures through this callback, so the test can fix the width of a character
    // and needs no font, and it can count the calls.
    const QString text = orvel::headerUrlText(name, available, [&measured](const QString& t) {
        ++measured;
        return 10 * t.size();
    });
    QCOMPARE(text.size(), expectedLength);
    // One measurement of the whole name and one for each of the twelve lengths 120, 110 and so on
    // down to 10 make 13, which proves that the shortening ends.
    QVERIFY(measured <= 13);
    // The letters run through the alphabet from a, so this shows that the shortened text keeps the
    // beginning of the name. An empty name has no first letter to test.
    if (nameLength > 0)
        QVERIFY(text.startsWith(QLatin1Char('a')));
}

void ViewPrintingTest::printSheets()
{
    // What the sheets do, checked on a page: the friendly one whitens backgrounds and blackens
    // text; both take the body's and the root's margins away.
    for (bool friendly : {true, false}) {
        // The page sets its styles inline, the hardest case for a user sheet: by the rules of the
        // cascade, only important declarations in it can win over them.
        ViewTestPage page(QStringLiteral("<html style='margin:7px'><body style='margin:9px;background:#c33;color:#3c3'>"
                                         "<p id='p'>Text</p></body></html>"));
        // The sheet has to be set before the selector is rebuilt, and the layout comes last, so
        // that the styles read below are computed with it.
        page.document->setUserStyleSheet(orvel::printStyleSheet(friendly));
        page.document->updateStyleSelector(false);
        page.view.layout();
        const orvel::RenderStyle* body = page.document->body()->renderer()->style();
        QCOMPARE(body->backgroundColor(), friendly ? QColor(Qt::white) : QColor(0xcc, 0x33, 0x33));
        // The paragraph has no colour of its own, so this also follows the body's colour through
        // inheritance when the friendly sheet is off.
        QCOMPARE(page.byId(QStringLiteral("p"))->renderer()->style()->color(),
            friendly ? QColor(Qt::black) : QColor(0x33, 0xcc, 0x33));
        QCOMPARE(body->marginLeft().value(), 0);
        QCOMPARE(page.document->documentElement()->renderer()->style()->marginTop().value(), 0);
    }
}

void ViewPrintingTest::paintSlice_data()
{
    // A 200 pixels wide document: red from 0 to 100, blue from 100 to 200, green to 300.
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("top");
    QTest::addColumn<QColor>("upper");
    QTest::addColumn<QColor>("lower");
    QTest::addColumn<bool>("more");
    const QColor red(0xff, 0, 0);
    const QColor blue(0, 0, 0xff);
    const QColor green(0, 0x80, 0);
    const QColor untouched(Qt::white);
    QTest::newRow("first slice") << QRect(0, 0, 200, 100) << 0 << red << red << true;
    // The slice covers 50 to 150 of the document. The samples at a quarter and three quarters of
    // its height fall at 75, which is red, and 125, which is blue; 150 is short of 300, so more
    // remains.
    QTest::newRow("from the middle") << QRect(0, 0, 200, 100) << 50 << red << blue << true;
    // A slice that ends exactly at the document's end, 200 + 100 = 300, reports nothing more.
    QTest::newRow("last slice") << QRect(0, 0, 200, 100) << 200 << green << green << false;
    QTest::newRow("ends with the document") << QRect(0, 0, 200, 200) << 100 << blue << green << false;
    // A scale of 100 / 200 fits 200 document pixels into 100 painted ones, so the samples stand
    // for 50 and 150.
    QTest::newRow("half as wide takes twice as much") << QRect(0, 0, 100, 100) << 0 << red << blue << true;
    QTest::newRow("moved rectangle") << QRect(40, 30, 200, 100) << 100 << blue << blue << true;
    // A start past the document's 300 pixels paints nothing at all, so the image keeps its fill.
    QTest::newRow("beyond the end") << QRect(0, 0, 200, 100) << 400 << untouched << untouched << false;
}

void ViewPrintingTest::paintSlice()
{
    QFETCH(QRect, rect);
    QFETCH(int, top);
    QFETCH(QColor, upper);
    QFETCH(QColor, lower);
    QFETCH(bool, more);
    ViewTestPage page(QStringLiteral("<body style='margin:0'><div style='height:100px;background:#f00'></div>"
                                     "<div style='height:100px;background:#00f'></div>"
                                     "<div style='height:100px;background:#008000'></div></body>"));
    // Without bars the view's full 200 pixels go to the layout, and the document width sets the
    // scale that the rows above count on.
    showWithoutBars(page.view, QSize(200, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&page.view));
    page.view.layout();
    auto* root = static_cast<orvel::RenderCanvas*>(page.document->renderer());
    QCOMPARE(root->computeDocumentWidth(), 200);
    QCOMPARE(root->computeDocumentHeight(), 300);

    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Starting from the opposite of the expected answer makes the test fail if paint() leaves the
    // flag untouched.
    bool hasMore = !more;
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        page.view.paint(&painter, rect, top, &hasMore);
    }
    QCOMPARE(hasMore, more);
    const int x = rect.center().x();
    QCOMPARE(pixel(image, x, rect.top() + rect.height() / 4), upper);
    QCOMPARE(pixel(image, x, rect.top() + 3 * rect.height() / 4), lower);
    // Nothing lands outside the rectangle.
    QCOMPARE(pixel(image, x, rect.bottom() + 5), QColor(Qt::white));
    // QRect's right() and bottom() are the last pixels inside, so 5 more is clearly outside; the
    // 300 pixel image has room for that in every row.
    QCOMPARE(pixel(image, rect.right() + 5, rect.center().y()), QColor(Qt::white));
    QVERIFY(!root->isPrinting());
}

void ViewPrintingTest::paintKeepsPainterState()
{
    ViewTestPage page(QStringLiteral("<body style='margin:0'><div style='height:100px;background:#f00'></div></body>"));
    page.view.layout();
    QImage image(100, 100, QImage::Format_RGB32);
    QPaintDevice* device = page.document->paintDevice();
    for (bool clipped : {false, true}) {
        QPainter painter(&image);
        // A shifted painter tells a restored transform from one that was merely reset to identity.
        painter.translate(3, 4);
        if (clipped)
            painter.setClipRect(0, 0, 50, 50);
        const QTransform transform = painter.worldTransform();
        const QRegion clip = painter.clipRegion();
        // The flag pointer may be null when the caller does not care whether more follows.
        page.view.paint(&painter, QRect(10, 10, 40, 40), 0, nullptr);
        QCOMPARE(painter.worldTransform(), transform);
        // Tested apart from the region, so that a clip switched on by painting shows even where
        // the regions compare equal.
        QCOMPARE(painter.hasClipping(), clipped);
        QCOMPARE(painter.clipRegion(), clip);
        QCOMPARE(page.document->paintDevice(), device);
    }
    // An empty rectangle has no scale to paint at.
    QPainter painter(&image);
    bool more = true;
    page.view.paint(&painter, QRect(10, 10, 0, 40), 0, &more);
    QVERIFY(!more);
}

void ViewPrintingTest::paintZeroWidthDocument()
{
    // A view with no width inside a shown window lays an empty page out 0 pixels wide. The
    // window outlives the page, whose view leaves it on destruction.
    QWidget window;
    window.resize(100, 100);
    ViewTestPage page(QStringLiteral("<body style='margin:0'></body>"));
    page.view.setParent(&window);
    page.view.setGeometry(0, 0, 0, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page.view.layout();
    // Confirms the setup: with a document 0 pixels wide, the scale 50 / 0 does not exist, and
    // painting has to stop before it divides.
    QCOMPARE(static_cast<orvel::RenderCanvas*>(page.document->renderer())->computeDocumentWidth(), 0);
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage blank = image;
    bool more = true;
    {
        QPainter painter(&image);
        page.view.paint(&painter, QRect(0, 0, 50, 50), 0, &more);
    }
    QVERIFY(!more);
    // The whole image is compared, so a single stray pixel would fail.
    QCOMPARE(image, blank);
}

void ViewPrintingTest::renderViewportRect()
{
    // What the viewport shows at (0, 0, 50, 50), scrolled down 150: the blue block, drawn at the
    // offset and nowhere else.
    ViewTestPage page(QStringLiteral("<body style='margin:0'><div style='height:100px;background:#f00'></div>"
                                     "<div style='height:100px;background:#00f'></div>"
                                     "<div style='height:900px;background:#008000'></div></body>"));
    showWithoutBars(page.view, QSize(200, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&page.view));
    page.view.layout();
    page.view.setContentsPos(0, 150);
    // The document is 1100 pixels high and the view 100, so 150 is within range and must not be
    // clamped.
    QCOMPARE(page.view.contentsY(), 150);
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The rectangle is 60 high: viewport rows 0 to 49 show document rows 150 to 199, which are
        // blue, and rows 50 to 59 the green from 200 on.
        page.view.render(&painter, QRect(0, 0, 50, 60), QPoint(20, 30));
        QVERIFY(!painter.hasClipping());
        QVERIFY(painter.worldTransform().isIdentity());
    }
    // Less the offset (20, 30) this is viewport point (10, 5), document row 155. The next sample
    // is viewport row 55, document row 205, just inside the green.
    QCOMPARE(pixel(image, 30, 35), QColor(0, 0, 0xff));
    QCOMPARE(pixel(image, 30, 85), QColor(0, 0x80, 0));
    // The last two samples lie left of the offset and below the 60 painted rows, which end at
    // image row 89.
    QCOMPARE(pixel(image, 10, 35), QColor(Qt::white));
    QCOMPARE(pixel(image, 30, 100), QColor(Qt::white));
}

void ViewPrintingTest::renderWithoutDocument()
{
    OrvelView view;
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        // With no document there is nothing to draw, yet the rectangle is still filled: 20 pixels
        // from (10, 10) cover 10 to 29 both ways, which is why 29 is tested inside and 31 outside.
        view.render(&painter, QRect(0, 0, 20, 20), QPoint(10, 10));
    }
    // The colour group is named, so the expected value does not depend on whether the view, which
    // is not shown here, counts as active.
    const QColor base = view.palette().color(QPalette::Active, QPalette::Base);
    QCOMPARE(pixel(image, 15, 15), base);
    QCOMPARE(pixel(image, 29, 29), base);
    QCOMPARE(pixel(image, 5, 5), QColor(Qt::red));
    QCOMPARE(pixel(image, 31, 31), QColor(Qt::red));
}

// This main() creates a QApplication, which the widgets, dialogs and printers above need.
QTEST_MAIN(ViewPrintingTest)
#include "tst_view_printing.moc"
