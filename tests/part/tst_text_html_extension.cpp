// What a host reads of a page through the text and HTML extensions: the selection and the whole
// body as text or HTML, selector queries over the document or the selection, the settings
// properties, and a user style sheet handed over as a URL.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "dom-api/dom_document.h"
#include "dom-api/dom_element.h"
#include "dom-api/dom_exception.h"
#include "dom-api/dom_range.h"
#include "part/orvel_part_extensions.h"
#include "part_fixture.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks the host-facing side of a page: each test builds the objects it needs, takes the text or
// HTML extension that hangs below the part, and compares what the extension answers with the
// document or the part's own getters. Most cases come from data tables whose integer columns are
// cast to the interface's enums, so that numbers outside the supported ones can be passed too. A
// selection is made on the part and then seen through the extension, while settings travel the
// other way, written through the extension and read from the part. Parts are local to a test, so
// no page, selection or setting carries over from one row to the next.
const QString s_page = QStringLiteral("<p id='a' class='x'>one&nbsp;two</p>"
                                      "<div id='d'><p id='b'>three</p><span id='c' lang='en'>four</span></div>");

// The page laid out, so that selections over its blocks keep their ends.
void showPage(OrvelPart& part, const QString& html = s_page)
{
    loadPage(&part, QStringLiteral("http://example.org/"), html);
    // The view gets its size before it is laid out, so the boxes are computed for 600 by 400
    // whatever size the view started with.
    part.view()->resize(600, 400);
    part.view()->layout();
}

// Looks the extension up by type among the part's direct children only. The part stays the owner
// as its QObject parent, so the pointer must not be deleted or used after the part is gone.
template <class Extension> Extension* extensionOf(OrvelPart& part)
{
    Extension* found = part.findChild<Extension*>(QString(), Qt::FindDirectChildrenOnly);
    Q_ASSERT(found);
    return found;
}

// Selects from the start of the first element's text to the end of the last one's; "b-c" names
// both ends, "c" one element.
void selectContents(OrvelPart& part, const QString& ids)
{
    DOM::Document document(part.document());
    // section() with 0, 0 takes the piece before the dash and with -1 the piece after it. "b-c"
    // gives b and c, while "c" has no dash and gives c both times. Each named element must have a
    // text node as its first child: for "c" the range runs from offset 0 to 4, the length of
    // "four".
    const DOM::Node start = document.getElementById(ids.section(QLatin1Char('-'), 0, 0)).firstChild();
    const DOM::Node end = document.getElementById(ids.section(QLatin1Char('-'), -1)).firstChild();
    part.setSelection(DOM::Range(start, 0, end, end.nodeValue().length()));
}

// Turns records into short strings such as "P#b", so that a list of matches, its order included,
// can be compared in one step.
QStringList idsOf(const QList<Vessa::SelectorInterface::Element>& records)
{
    QStringList ids;
    for (const auto& record : records)
        ids << record.tagName() + QLatin1Char('#') + record.attribute(QStringLiteral("id"));
    return ids;
}

} // namespace

// QTest runs these slots by name: initTestCase() once before the tests, and a test with a matching
// _data slot once for each row of that table. A renamed test needs its _data slot renamed with it,
// or its QFETCH calls find no data.
class TextHtmlExtensionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void text_data();
    void text();
    void selectionChangeReachesTheHost();
    void queries_data();
    void queries();
    void queryRecordCarriesCurrentAttributes();
    void selectionQueryWithSyntaxErrorThrows();
    void interfaces();
    void settings_data();
    void settings();
    void settingsWithoutPart();
    void userSheet_data();
    void userSheet();
    void userSheetFromFile();
};

void TextHtmlExtensionTest::initTestCase()
{
    // Sends QStandardPaths to separate test locations, so the run neither reads nor changes the
    // settings and caches of the person who starts it. It has to come before the first part is
    // created.
    QStandardPaths::setTestModeEnabled(true);
}

void TextHtmlExtensionTest::text_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("complete");

    // complete: a piece of the whole body's text that the format must show.
    QTest::newRow("plain, selection") << "c" << 0 << "four"
                                      << "four";
    // The empty string here is not a null one: it says that nothing is selected while the format
    // is known, so text() goes on to check the whole body's text.
    QTest::newRow("plain, no selection") << "" << 0 << ""
                                         << "three";
    QTest::newRow("html, selection") << "b-c" << 1 << "<span id=\"c\" lang=\"en\">four</span>"
                                     << "<p id=\"b\">three</p>";
    // The null strings mark a format that neither method knows. Something is selected all the
    // same, so a null answer can only come from the format.
    QTest::newRow("unknown format") << "c" << 2 << QString() << QString();
}

void TextHtmlExtensionTest::text()
{
    QFETCH(QString, select);
    QFETCH(int, format);
    QFETCH(QString, selected);
    QFETCH(QString, complete);

    OrvelPart part(static_cast<QWidget*>(nullptr));
    showPage(part);
    if (!select.isEmpty())
        selectContents(part, select);
    auto* extension = extensionOf<OrvelTextExtension>(part);
    QCOMPARE(extension->hasSelection(), !select.isEmpty());
    const auto textFormat = Vessa::TextExtension::Format(format);
    const QString selection = extension->selectedText(textFormat);
    const QString whole = extension->completeText(textFormat);
    // isNull() and not isEmpty(), since the row without a selection expects an empty text and must
    // not end here.
    if (selected.isNull()) {
        QVERIFY(selection.isNull());
        QVERIFY(whole.isNull());
        return;
    }
    // Plain text has to match exactly. For HTML it is enough that the expected element is in
    // there, as the answer may carry further markup around it: the row "b-c" looks only for the
    // span, though the paragraph is selected too.
    QVERIFY2(format == 0 ? selection == selected : selection.contains(selected), qPrintable(selection));
    QVERIFY2(whole.contains(complete), qPrintable(whole));
    // Plain text holds no markup, HTML does.
    QCOMPARE(whole.contains(QLatin1Char('<')), format == 1);
}

void TextHtmlExtensionTest::selectionChangeReachesTheHost()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    showPage(part);
    // The spy is connected after the page is loaded, so signals sent during loading are not
    // counted. One emission by the part has to arrive as exactly one signal of the extension.
    QSignalSpy changed(extensionOf<OrvelTextExtension>(part), &Vessa::TextExtension::selectionChanged);
    part.emitSelectionChanged();
    QCOMPARE(changed.count(), 1);
}

void TextHtmlExtensionTest::queries_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QStringList>("all");

    QTest::newRow("document") << "p" << 1 << "" << QStringList {"P#a", "P#b"};
    // The selected span holds no paragraph, so finding both paragraphs shows that method 1 looks
    // at the document alone.
    QTest::newRow("document, selection ignored") << "p" << 1 << "c" << QStringList {"P#a", "P#b"};
    QTest::newRow("selection, nothing selected") << "p" << 2 << "" << QStringList {};
    // The selection starts in b and ends in c, which leaves out P#a. The matches come in document
    // order.
    QTest::newRow("selection") << "p, span" << 2 << "b-c" << QStringList {"P#b", "SPAN#c"};
    QTest::newRow("selection, no match") << "p" << 2 << "c" << QStringList {};
    // Under method 2 this query and selection would find P#b, so the empty list comes from the
    // method. The same holds for 3, which is 1 and 2 together: a query takes one scope, not a
    // combination.
    QTest::newRow("method 0") << "p" << 0 << "b-c" << QStringList {};
    QTest::newRow("method 3") << "p" << 3 << "b-c" << QStringList {};
    // Over the document a malformed selector counts as no match. Over the selection it throws,
    // which selectionQueryWithSyntaxErrorThrows() covers.
    QTest::newRow("document, syntax error") << "p[" << 1 << "" << QStringList {};
    QTest::newRow("document, attribute selector") << "[lang=en]" << 1 << "" << QStringList {"SPAN#c"};
}

void TextHtmlExtensionTest::queries()
{
    QFETCH(QString, query);
    QFETCH(int, method);
    QFETCH(QString, select);
    QFETCH(QStringList, all);

    OrvelPart part(static_cast<QWidget*>(nullptr));
    showPage(part);
    if (!select.isEmpty())
        selectContents(part, select);
    auto* extension = extensionOf<OrvelHtmlExtension>(part);
    const auto queryMethod = Vessa::SelectorInterface::QueryMethod(method);
    QCOMPARE(idsOf(extension->querySelectorAll(query, queryMethod)), all);
    const Vessa::SelectorInterface::Element first = extension->querySelector(query, queryMethod);
    // A null record is how querySelector() says that nothing matched, so it must be null exactly
    // when the list is empty. Otherwise it is the list's first entry: of P#b and SPAN#c it returns
    // P#b.
    QCOMPARE(first.isNull(), all.isEmpty());
    if (!all.isEmpty())
        QCOMPARE(idsOf({first}), all.mid(0, 1));
}

void TextHtmlExtensionTest::queryRecordCarriesCurrentAttributes()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    showPage(part);
    auto* paragraph = part.xmlDocImpl()->getElementById(DOM::DOMString("a"));
    QVERIFY(paragraph);
    // A change of the inline style reaches the record's style attribute.
    paragraph->inlineStyleDecls()->setProperty(DOM::CSS_PROP_COLOR, DOM::DOMString("blue"));

    const Vessa::SelectorInterface::Element record = extensionOf<OrvelHtmlExtension>(part)->querySelector(
        QStringLiteral("#a"), Vessa::SelectorInterface::EntireContent);
    QCOMPARE(record.tagName(), QStringLiteral("P"));
    // The order counts in this comparison: class stands before id although the markup writes id
    // first. The markup has no style attribute, so that name is there only because of the
    // declaration set above.
    QCOMPARE(record.attributeNames(), (QStringList {"class", "id", "style"}));
    QCOMPARE(record.attribute(QStringLiteral("class")), QStringLiteral("x"));
    QVERIFY2(record.attribute(QStringLiteral("style")).contains(QLatin1String("blue")),
        qPrintable(record.attribute(QStringLiteral("style"))));
}

void TextHtmlExtensionTest::selectionQueryWithSyntaxErrorThrows()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    showPage(part);
    selectContents(part, QStringLiteral("b-c"));
    auto* extension = extensionOf<OrvelHtmlExtension>(part);
    // Callers that query the selection have to be ready for a DOMException, from the single query
    // as well as from the list.
    QVERIFY_EXCEPTION_THROWN(
        extension->querySelector(QStringLiteral("p["), Vessa::SelectorInterface::SelectedContent), DOM::DOMException);
    QVERIFY_EXCEPTION_THROWN(
        extension->querySelectorAll(QStringLiteral("p["), Vessa::SelectorInterface::SelectedContent),
        DOM::DOMException);
}

void TextHtmlExtensionTest::interfaces()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, QStringLiteral("http://example.org/dir/page.html"),
        QStringLiteral("<head><base href='http://base.example/b/'></head><body>x</body>"));
    Vessa::HtmlExtension* extension = Vessa::HtmlExtension::childObject(&part);
    QVERIFY(extension);
    // The base element wins over the address the page was loaded from, which has another host and
    // directory.
    QCOMPARE(extension->baseUrl(), QUrl(QStringLiteral("http://base.example/b/")));
    QVERIFY(!extension->hasSelection());
    auto* selector = qobject_cast<Vessa::SelectorInterface*>(extension);
    QVERIFY(selector);
    // The value 3 joins the two scopes that queries() uses, 1 for the document and 2 for the
    // selection.
    QCOMPARE(int(selector->supportedQueryMethods()), 3);
    QVERIFY(qobject_cast<Vessa::HtmlSettingsInterface*>(extension));
    // The interfaces must also be found by name as a string, the way a lookup without the C++ type
    // would ask for them.
    QVERIFY(extension->qt_metacast("Vessa::SelectorInterface"));
    QVERIFY(extension->qt_metacast("Vessa::HtmlSettingsInterface"));
}

void TextHtmlExtensionTest::settings_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("value");
    QTest::addColumn<QVariant>("read");
    QTest::addColumn<bool>("written");

    // Both values are written for each type, so whichever one the part starts with, one of the two
    // rows has to change it.
    for (int type = 0; type <= 5; ++type) {
        for (const bool value : {true, false})
            QTest::addRow("type %d, %s", type, value ? "on" : "off") << type << value << QVariant(value) << true;
    }
    // For these types the write is refused and the read gives an invalid QVariant, which a host
    // can tell from QVariant(false), a setting that is off.
    QTest::newRow("type 6") << 6 << true << QVariant() << false;
    QTest::newRow("type 7") << 7 << true << QVariant() << false;
    QTest::newRow("type 9") << 9 << true << QVariant() << false;
    QTest::newRow("type 42") << 42 << true << QVariant() << false;
}

void TextHtmlExtensionTest::settings()
{
    QFETCH(int, type);
    QFETCH(bool, value);
    QFETCH(QVariant, read);
    QFETCH(bool, written);

    // Scripts need an environment and image loading a document before the part reports them.
    ProxyFactoryScope proxies;
    // Declared after the proxies, so the part is destroyed first, while they are still in place.
    OrvelPart part(static_cast<QWidget*>(nullptr));
    showPage(part);
    auto* settings = qobject_cast<Vessa::HtmlSettingsInterface*>(extensionOf<OrvelHtmlExtension>(part));
    const auto settingsType = Vessa::HtmlSettingsInterface::HtmlSettingsType(type);
    // The position in this array is the number of the property type: index 3 is jScriptEnabled(),
    // so type 3 must change that entry. The array read after the write has to keep the same order.
    const bool before[] = {part.autoloadImages(), part.dnsPrefetch() == OrvelPart::PrefetchAlways, part.javaEnabled(),
        part.jScriptEnabled(), part.metaRefreshEnabled(), part.pluginsEnabled()};

    QCOMPARE(settings->setHtmlSettingsProperty(settingsType, value), written);
    QCOMPARE(settings->htmlSettingsProperty(settingsType), read);
    // The part itself took the value, and nothing else changed.
    const bool after[] = {part.autoloadImages(), part.dnsPrefetch() == OrvelPart::PrefetchAlways, part.javaEnabled(),
        part.jScriptEnabled(), part.metaRefreshEnabled(), part.pluginsEnabled()};
    // For type 3 only entry 3 may differ from before. A refused type such as 42 equals no index,
    // so all six entries must be unchanged.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(after[i], i == type ? value : before[i]);
    // The arrays only tell PrefetchAlways from the rest. This makes sure that switching off stores
    // PrefetchNever and not one of the modes in between.
    if (type == 1)
        QCOMPARE(part.dnsPrefetch(), value ? OrvelPart::PrefetchAlways : OrvelPart::PrefetchNever);
}

void TextHtmlExtensionTest::settingsWithoutPart()
{
    // With no part behind them the extensions still have to answer: an invalid setting, a refused
    // write, a null record, no selection and an empty text.
    OrvelHtmlExtension extension(nullptr);
    QCOMPARE(extension.htmlSettingsProperty(Vessa::HtmlSettingsInterface::AutoLoadImages), QVariant());
    QVERIFY(!extension.setHtmlSettingsProperty(Vessa::HtmlSettingsInterface::AutoLoadImages, true));
    QVERIFY(extension.querySelector(QStringLiteral("p"), Vessa::SelectorInterface::EntireContent).isNull());
    OrvelTextExtension text(nullptr);
    QVERIFY(!text.hasSelection());
    QCOMPARE(text.completeText(Vessa::TextExtension::PlainText), QString());

    // A part whose dns prefetch is neither on nor off reads as off.
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.setDNSPrefetch(OrvelPart::PrefetchWwwAndSecondLevel);
    // Reading loses the difference between this mode and PrefetchNever, so a host that writes the
    // value back switches prefetching off altogether.
    QCOMPARE(
        extensionOf<OrvelHtmlExtension>(part)->htmlSettingsProperty(Vessa::HtmlSettingsInterface::DnsPrefetchEnabled),
        QVariant(false));
}

void TextHtmlExtensionTest::userSheet_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("sheet");

    QTest::newRow("base64") << "data:text/css;base64,cCB7IGNvbG9yOiByZWQgfQ=="
                            << "p { color: red }";
    // The decoded bytes are read as UTF-8, where the accented letter takes two bytes. Read one
    // byte per character, it would come out as two wrong ones.
    QTest::newRow("UTF-8 text") << "data:text/css;base64,cDpiZWZvcmUgeyBjb250ZW50OiAiw6kiIH0="
                                << QStringLiteral("p:before { content: \"\u00E9\" }");
    // No marker of the encoding is looked for: what is not Base64 is decoded all the same.
    QTest::newRow("text, decoded anyway") << "data:text/css,aGk="
                                          << "hi";
    // Without a comma no data part is found. The sheet is still set, to an empty one, and so
    // replaces the old one, unlike in the next row.
    QTest::newRow("no comma, no data") << "data:cCB7fQ=="
                                       << "";
    QTest::newRow("empty path keeps the sheet") << "data:"
                                                << "old {}";
}

void TextHtmlExtensionTest::userSheet()
{
    QFETCH(QString, url);
    QFETCH(QString, sheet);

    OrvelPart part(static_cast<QWidget*>(nullptr));
    showPage(part);
    // A known sheet is in place first, so that a sheet replaced by an empty one can be told from a
    // sheet left alone.
    part.setUserStyleSheet(QStringLiteral("old {}"));
    auto* settings = qobject_cast<Vessa::HtmlSettingsInterface*>(extensionOf<OrvelHtmlExtension>(part));
    // The write reports success in each row, even where the empty path leaves the old sheet
    // standing, so true does not mean that the sheet changed.
    QVERIFY(settings->setHtmlSettingsProperty(Vessa::HtmlSettingsInterface::UserDefinedStyleSheetURL, QUrl(url)));
    QCOMPARE(part.xmlDocImpl()->userStyleSheet(), sheet);
    // The property can only be written: even after a successful write it reads as an invalid
    // QVariant.
    QCOMPARE(settings->htmlSettingsProperty(Vessa::HtmlSettingsInterface::UserDefinedStyleSheetURL), QVariant());
}

void TextHtmlExtensionTest::userSheetFromFile()
{
    // Declared before the part, so the directory and the file in it outlast the part that loads
    // from them.
    QTemporaryDir dir;
    const QString path = writeFile(dir.path(), QStringLiteral("user.css"), "b { color: green }");
    QVERIFY(!path.isEmpty());

    OrvelPart part(static_cast<QWidget*>(nullptr));
    showPage(part);
    QVERIFY(extensionOf<OrvelHtmlExtension>(part)->setHtmlSettingsProperty(
        Vessa::HtmlSettingsInterface::UserDefinedStyleSheetURL, QUrl::fromLocalFile(path)));
    // A file may arrive after the call has returned, so this keeps the event loop running until
    // the sheet is there or the time is up. The data URLs in userSheet() are compared at once.
    QTRY_COMPARE(part.xmlDocImpl()->userStyleSheet(), QStringLiteral("b { color: green }"));
}

QTEST_MAIN(TextHtmlExtensionTest)

#include "tst_text_html_extension.moc"
