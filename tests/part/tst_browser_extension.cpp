// The component's browser extension as a host drives it: clipboard actions that follow the
// focused form widget or the active frame, page copies, printing, history state, scroll
// position and search providers; and the browser-host extension's frames.

#include "core/document_impl.h"
#include "dom-api/dom_document.h"
#include "dom-api/dom_element.h"
#include "dom-api/dom_range.h"
#include "part/orvel_browser_extension.h"
#include "part_fixture.h"
#include "platform/vessa/browser_host_extension.h"
#include "tests/common/modal_answer.h"
#include "tests/platform/rulo/desktop_fixture.h"
#include "view/orvel_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrintDialog>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <map>
#include <memory>

namespace {

// A proxy whose clipboard slots only record that they were reached.
class RecordingExtension : public OrvelPartBrowserExtension {
public:
    // None of the three calls the base class, so the clipboard and the widgets stay untouched and
    // the log alone shows that an action was forwarded here.
    void cut() override { log << QStringLiteral("cut"); }
    void copy() override { log << QStringLiteral("copy"); }
    void paste() override { log << QStringLiteral("paste"); }
    QStringList log;
};

QString states(Vessa::BrowserExtension* extension)
{
    // One digit for each action in the order cut, copy, paste: "110" means cut and copy are
    // enabled and paste is not.
    QString text;
    for (const char* name : {"cut", "copy", "paste"})
        text += extension->isActionEnabled(name) ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

void setClipboardText(const QString& text)
{
    // A null string puts an empty QMimeData on the clipboard, which then offers no format at all;
    // setText would still offer text, even if empty.
    if (text.isNull())
        QApplication::clipboard()->setMimeData(new QMimeData, QClipboard::Clipboard);
    else
        QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

} // namespace

class BrowserExtensionTest : public QObject {
    Q_OBJECT
public:
    explicit BrowserExtensionTest(DesktopFixture* desktop)
        : m_desktop(desktop)
    {
    }

private Q_SLOTS:
    void editActions_data();
    void editActions();
    void proxyReceivesActionsAndFocusNotices();
    void widgetClipboardActions_data();
    void widgetClipboardActions();
    void copyPageSelection_data();
    void copyPageSelection();
    void printReachesTheView();
    void historyStateThroughTheExtension();
    void scrollOffsetsAndDisabledScrolling();
    void searchProvider_data();
    void searchProvider();
    void activeFrameChangeAttachesItsExtension();
    void hostExtensionFrames_data();
    void hostExtensionFrames();
    void hostExtensionOpensInFrame();

private:
    // Borrowed from main, which creates it before the test object and so destroys it later.
    DesktopFixture* m_desktop;
};

// Each step changes the focus, the clipboard, the focused widget's selection or the proxy; the
// states of "cut", "copy" and "paste" are read after the last one.
void BrowserExtensionTest::editActions_data()
{
    // A step is a verb followed by its arguments, separated by spaces. A first word that is not a
    // known verb names a proxy made by an earlier step.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");

    QTest::newRow("line edit with selection") << QStringList {"clip text", "line sel"} << "111";
    QTest::newRow("line edit without selection, empty clipboard") << QStringList {"clip none", "line"} << "000";
    // Cut follows the selection alone and ignores the read-only flag; widgetClipboardActions shows
    // that such a cut then changes nothing. Paste is off here because the clipboard is empty.
    QTest::newRow("read-only line edit with selection") << QStringList {"clip none", "line ro-sel"} << "110";
    QTest::newRow("text edit with selection") << QStringList {"clip text", "text sel"} << "111";
    QTest::newRow("text edit without selection") << QStringList {"clip text", "text"} << "001";
    // A widget that is neither a line edit nor a text edit has no selection to offer, but paste
    // still follows the clipboard.
    QTest::newRow("other widget") << QStringList {"clip text", "label"} << "001";
    QTest::newRow("selection made after focus") << QStringList {"clip none", "line", "select"} << "110";
    QTest::newRow("selection dropped after focus") << QStringList {"clip none", "line sel", "deselect"} << "000";
    QTest::newRow("clipboard filled after focus") << QStringList {"clip none", "line", "clip text"} << "001";
    QTest::newRow("blur, page without selection") << QStringList {"clip text", "line sel", "blur"} << "000";
    // Once the widget has lost the focus, its later selection must not switch anything on again.
    QTest::newRow("blur, then the old widget selects") << QStringList {"clip text", "line", "blur", "select"} << "000";
    // The proxy's states replace those of the focused widget: "111" from the line edit becomes
    // "010".
    QTest::newRow("proxy states copied") << QStringList {"clip text", "line sel", "proxy A 010"} << "010";
    QTest::newRow("proxy change followed") << QStringList {"proxy A 000", "A paste 1"} << "001";
    QTest::newRow("proxy other action ignored") << QStringList {"proxy A 000", "A print 1"} << "000";
    // Proxy A is replaced but still alive, so its signal really is sent and has to be ignored.
    QTest::newRow("replaced proxy no longer followed")
        << QStringList {"proxy A 000", "proxy B 100", "A copy 1"} << "100";
    // After the detach, cut and paste come from the line edit again, while copy stays off until
    // that widget's selection changes. The last row goes on to make such a change and gets copy
    // back.
    QTest::newRow("detach with selected line edit drops copy")
        << QStringList {"clip text", "line sel", "proxy A 000", "detach"} << "101";
    QTest::newRow("detach without widget") << QStringList {"proxy A 111", "detach"} << "000";
    QTest::newRow("detached proxy no longer followed") << QStringList {"proxy A 000", "detach", "A copy 1"} << "000";
    QTest::newRow("after detach the next selection counts")
        << QStringList {"clip none", "line sel", "proxy A 000", "detach", "deselect", "select"} << "110";
}

void BrowserExtensionTest::editActions()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);

    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, QStringLiteral("http://example.org/"), QStringLiteral("<p>page</p>"));
    OrvelPartBrowserExtension* extension = part.browserExtension();
    std::unique_ptr<QWidget> widget;
    // Kept by name so that a replaced or detached proxy lives on and can still send signals.
    // Declared after the part, so the proxies are destroyed before it.
    std::map<QString, std::unique_ptr<RecordingExtension>> proxies;

    for (const QString& step : qAsConst(steps)) {
        const QStringList words = step.split(QLatin1Char(' '));
        const QString verb = words.at(0);
        // value() gives an empty string for a step of one word such as "blur", where at() would be
        // out of range.
        const QString arg = words.value(1);
        if (verb == QLatin1String("clip")) {
            setClipboardText(arg == QLatin1String("text") ? QStringLiteral("clip") : QString());
        } else if (verb == QLatin1String("line")) {
            auto* line = new QLineEdit(QStringLiteral("hello"));
            line->setReadOnly(arg == QLatin1String("ro-sel"));
            // Matches both "sel" and "ro-sel". The selection is made before the focus notice, so
            // the extension has to read it from the widget at that moment; the "select" step
            // covers a change that comes later.
            if (arg.endsWith(QLatin1String("sel")))
                line->setSelection(1, 3);
            widget.reset(line);
            extension->focusEditableWidget(line);
        } else if (verb == QLatin1String("text")) {
            auto* text = new QTextEdit(QStringLiteral("hello"));
            if (arg == QLatin1String("sel")) {
                QTextCursor cursor = text->textCursor();
                // From anchor 1 to position 4 covers "ell", the same text as setSelection(1, 3) in
                // the line edit, where 3 is a length.
                cursor.setPosition(1);
                cursor.setPosition(4, QTextCursor::KeepAnchor);
                text->setTextCursor(cursor);
            }
            widget.reset(text);
            extension->focusEditableWidget(text);
        } else if (verb == QLatin1String("label")) {
            widget.reset(new QLabel(QStringLiteral("hello")));
            extension->focusEditableWidget(widget.get());
        } else if (verb == QLatin1String("select")) {
            // The cast is unchecked, so "select" and "deselect" need an earlier "line" step.
            static_cast<QLineEdit*>(widget.get())->setSelection(0, 2);
        } else if (verb == QLatin1String("deselect")) {
            static_cast<QLineEdit*>(widget.get())->deselect();
        } else if (verb == QLatin1String("blur")) {
            extension->blurEditableWidget(widget.get());
        } else if (verb == QLatin1String("proxy")) {
            auto& proxy = proxies[arg];
            proxy.reset(new RecordingExtension);
            const QString bits = words.at(2);
            // Set before the proxy is attached, so attaching has to copy states that already
            // exist. Changes made after attaching go through the last branch.
            proxy->enableAction("cut", bits.at(0) == QLatin1Char('1'));
            proxy->enableAction("copy", bits.at(1) == QLatin1Char('1'));
            proxy->enableAction("paste", bits.at(2) == QLatin1Char('1'));
            extension->attachProxyExtension(proxy.get());
        } else if (verb == QLatin1String("detach")) {
            extension->attachProxyExtension(nullptr);
        } else {
            // "<proxy> <action> <0|1>": the proxy changes one of its actions.
            emit proxies.at(verb)->enableAction(arg.toLatin1().constData(), words.at(2) == QLatin1String("1"));
        }
    }
    QCOMPARE(states(extension), expected);
}

void BrowserExtensionTest::proxyReceivesActionsAndFocusNotices()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    OrvelPartBrowserExtension* extension = part.browserExtension();
    QLineEdit line(QStringLiteral("hello"));
    // With all the text selected, a cut that wrongly reached the line edit would empty it and fail
    // the text check below.
    line.selectAll();
    extension->focusEditableWidget(&line);

    RecordingExtension proxy;
    extension->attachProxyExtension(&proxy);
    // The spies watch the part's own extension, not the proxy, so they count only notices that are
    // passed on.
    QSignalSpy focused(extension, &OrvelPartBrowserExtension::editableWidgetFocused);
    QSignalSpy blurred(extension, &OrvelPartBrowserExtension::editableWidgetBlurred);
    // The proxy wins over the focused widget of this part.
    extension->cut();
    extension->copy();
    extension->paste();
    QCOMPARE(proxy.log, (QStringList {"cut", "copy", "paste"}));
    QCOMPARE(line.text(), QStringLiteral("hello"));
    emit proxy.editableWidgetFocused();
    emit proxy.editableWidgetBlurred();
    QCOMPARE(focused.count(), 1);
    QCOMPARE(blurred.count(), 1);

    extension->attachProxyExtension(nullptr);
    // The proxy is still alive and sends its notice, but after the detach nothing passes it on, so
    // the count stays at 1.
    emit proxy.editableWidgetFocused();
    QCOMPARE(focused.count(), 1);
    extension->copy();
    // The log still holds the three earlier calls, so this copy did not go to the detached proxy.
    QCOMPARE(proxy.log.size(), 3);

    // A proxy that goes away is forgotten.
    auto* shortLived = new RecordingExtension;
    extension->attachProxyExtension(shortLived);
    // Deleted while attached, without a detach first, so the extension has to drop the pointer by
    // itself.
    delete shortLived;
    QCOMPARE(extension->proxyExtension(), nullptr);
    extension->cut();
    // The cut falls back to the line edit, which is still the focused widget with everything
    // selected, and leaves it empty. QString compares null and empty as equal.
    QCOMPARE(line.text(), QString());
}

void BrowserExtensionTest::widgetClipboardActions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    // The last two columns are what the widget and the clipboard hold after the action.
    QTest::addColumn<QString>("clipboard");

    // The widget holds "hello" with "ell" selected; the clipboard holds "XY".
    QTest::newRow("line cut") << "line" << false << "cut"
                              << "ho"
                              << "ell";
    // A cut that may not remove the text must not copy it either, so the clipboard keeps "XY".
    QTest::newRow("line cut, read-only") << "line" << true << "cut"
                                         << "hello"
                                         << "XY";
    QTest::newRow("line copy, read-only") << "line" << true << "copy"
                                          << "hello"
                                          << "ell";
    // Pasting replaces the selection: "h", then "XY" in place of "ell", then "o".
    QTest::newRow("line paste") << "line" << false << "paste"
                                << "hXYo"
                                << "XY";
    QTest::newRow("line paste, read-only") << "line" << true << "paste"
                                           << "hello"
                                           << "XY";
    QTest::newRow("text cut") << "text" << false << "cut"
                              << "ho"
                              << "ell";
    QTest::newRow("text cut, read-only") << "text" << true << "cut"
                                         << "hello"
                                         << "XY";
    QTest::newRow("text copy, read-only") << "text" << true << "copy"
                                          << "hello"
                                          << "ell";
    QTest::newRow("text paste") << "text" << false << "paste"
                                << "hXYo"
                                << "XY";
}

void BrowserExtensionTest::widgetClipboardActions()
{
    QFETCH(QString, kind);
    QFETCH(bool, readOnly);
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);

    OrvelPart part(static_cast<QWidget*>(nullptr));
    OrvelPartBrowserExtension* extension = part.browserExtension();
    setClipboardText(QStringLiteral("XY"));
    // Both kinds of widget exist in each row, but only the one named by the row is prepared and
    // given to the extension.
    QLineEdit line(QStringLiteral("hello"));
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("hello"));
    if (kind == QLatin1String("line")) {
        line.setReadOnly(readOnly);
        line.setSelection(1, 3);
        extension->focusEditableWidget(&line);
    } else {
        edit.setReadOnly(readOnly);
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(1);
        cursor.setPosition(4, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
        extension->focusEditableWidget(&edit);
    }
    // The action is called by its slot name, so a row naming a slot that does not exist fails
    // here. The direct connection runs it at once, before the results are read.
    QVERIFY(QMetaObject::invokeMethod(extension, action.toLatin1().constData(), Qt::DirectConnection));
    QCOMPARE(kind == QLatin1String("line") ? line.text() : edit.toPlainText(), text);
    QCOMPARE(QApplication::clipboard()->text(QClipboard::Clipboard), clipboard);
}

void BrowserExtensionTest::copyPageSelection_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasHtml");

    // Each no-break space turns into one plain space, so the two in a row stay two.
    QTest::newRow("no-break spaces") << "<p id='p'>a&nbsp;b&nbsp;&nbsp;c</p>" << true << "a b  c" << true;
    // Markup escapes the character as an entity except in raw text, where it reaches the HTML.
    QTest::newRow("no-break space in raw text")
        << QStringLiteral("<xmp id='p'>x\u00A0y</xmp>") << true << "x y" << true;
    QTest::newRow("plain") << "<p id='p'>one <b>two</b></p>" << true << "one two" << true;
    // Copying without a selection still replaces the clipboard: the text "before" put there by the
    // test is gone afterwards.
    QTest::newRow("nothing selected") << "<p id='p'>a&nbsp;b</p>" << false << "" << false;
}

void BrowserExtensionTest::copyPageSelection()
{
    QFETCH(QString, markup);
    QFETCH(bool, select);
    QFETCH(QString, text);
    QFETCH(bool, hasHtml);

    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, QStringLiteral("http://example.org/"), markup);
    if (select) {
        DOM::Document document(part.document());
        DOM::Range range(document);
        // Selects what is inside the element with id "p", so each row's markup must have one if it
        // asks for a selection.
        range.selectNodeContents(document.getElementById(QStringLiteral("p")));
        part.setSelection(range);
        QVERIFY(part.hasSelection());
    }
    // A known text in the clipboard ensures that a copy that does nothing cannot pass by chance.
    setClipboardText(QStringLiteral("before"));
    part.browserExtension()->copy();

    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    QVERIFY(data);
    QCOMPARE(data->text(), text);
    QCOMPARE(data->hasHtml(), hasHtml);
    if (hasHtml) {
        // This looks for the character itself; an entity written out in the markup does not count.
        QVERIFY2(!data->html().contains(QChar(0x00A0)), qPrintable(data->html()));
        // Only the first word is looked for, since tags or entities may separate the words in the
        // HTML: "one two" is searched as "one".
        QVERIFY2(data->html().contains(text.section(QLatin1Char(' '), 0, 0)), qPrintable(data->html()));
    }
    // The engine's own clipboard write leaves the page selection alone.
    QCOMPARE(part.hasSelection(), select);
}

void BrowserExtensionTest::printReachesTheView()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, QStringLiteral("http://example.org/"), QStringLiteral("<p>print me</p>"));
    part.view()->resize(400, 300);
    part.view()->layout();
    bool asked = false;
    // Has to be set up before the print command, because the modal dialog keeps triggerAction from
    // returning until it is closed. Rejecting it ends the test without printing.
    answerNextModal<QPrintDialog>([&asked](QPrintDialog* dialog) {
        asked = true;
        dialog->reject();
    });
    // The editor's print command reaches the extension the same way.
    QVERIFY(part.browserExtension()->triggerAction("print"));
    QVERIFY(asked);
}

void BrowserExtensionTest::historyStateThroughTheExtension()
{
    QTemporaryDir dir;
    // A real file, because the second part has to load the same address again when its state is
    // restored.
    const QString path = writeFile(dir.path(), QStringLiteral("page.html"), "<p>saved</p>");
    QVERIFY(!path.isEmpty());

    OrvelPart first(static_cast<QWidget*>(nullptr));
    QVERIFY(first.openUrl(QUrl::fromLocalFile(path)));
    // Loading goes on in the event loop, which this wait keeps running. The document is tested
    // first since it may not exist yet.
    QTRY_VERIFY(first.xmlDocImpl() && !first.xmlDocImpl()->parsing());

    QByteArray throughExtension;
    QByteArray direct;
    {
        // The inner scope ends both writing streams before their byte arrays are compared and
        // read.
        QDataStream stream(&throughExtension, QIODevice::WriteOnly);
        first.browserExtension()->saveState(stream);
        QDataStream other(&direct, QIODevice::WriteOnly);
        first.saveState(other);
    }
    QVERIFY(!throughExtension.isEmpty());
    // Equal bytes show that the extension adds nothing of its own to the part's state.
    QCOMPARE(throughExtension, direct);

    OrvelPart second(static_cast<QWidget*>(nullptr));
    QDataStream stream(&throughExtension, QIODevice::ReadOnly);
    // Restoring starts a load by itself; the state holds the address, and no openUrl call is made
    // on this part.
    second.browserExtension()->restoreState(stream);
    QTRY_COMPARE(second.url(), QUrl::fromLocalFile(path));
}

void BrowserExtensionTest::scrollOffsetsAndDisabledScrolling()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    // The content is far larger than the 300 by 200 view below, so both scroll positions lie
    // within range.
    loadPage(&part, QStringLiteral("http://example.org/"),
        QStringLiteral("<body style='margin:0'><div style='width:3000px;height:3000px'></div></body>"));
    OrvelView* view = part.view();
    view->resize(300, 200);
    view->layout();
    view->setContentsPos(120, 450);
    Vessa::BrowserExtension* extension = part.browserExtension();
    QCOMPARE(extension->xOffset(), view->contentsX());
    QCOMPARE(extension->yOffset(), view->contentsY());
    // Without this fixed value, the two checks above would also pass if the view had not moved and
    // everything were 0.
    QCOMPARE(extension->yOffset(), 450);

    QMetaObject::invokeMethod(extension, "disableScrolling", Qt::DirectConnection);
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void BrowserExtensionTest::searchProvider_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QUrl>("opened");

    // The "gg:" inside the query must not be taken for a shortcut, since the text is already a
    // complete address.
    QTest::newRow("complete URL, unfiltered")
        << "https://find.example/?q=gg:x" << QUrl(QStringLiteral("https://find.example/?q=gg:x"));
    // "gg" is the key of the provider installed by the test; the words after the colon go into its
    // query, with the space encoded as %20.
    QTest::newRow("web shortcut") << "gg:orvel engine"
                                  << QUrl(QStringLiteral("https://search.example/?q=orvel%20engine"));
    // No provider has the key "zz", so the text is opened unchanged as an address with the scheme
    // "zz".
    QTest::newRow("unknown shortcut keeps the host-less URL") << "zz:orvel" << QUrl(QStringLiteral("zz:orvel"));
}

void BrowserExtensionTest::searchProvider()
{
    QFETCH(QString, data);
    QFETCH(QUrl, opened);

    // The doubled backslash is C++ escaping; the provider file gets \{@}, the place where the
    // search words are put in.
    m_desktop->installSearchProvider(QStringLiteral("example"),
        {{"Name", "Example Search"}, {"Keys", "gg"}, {"Query", "https://search.example/?q=\\{@}"}});
    RecordingPart part;
    QAction action;
    action.setData(data);
    // The slot takes its text from the action that called it, so it has to be reached through a
    // connected signal and not by a plain call.
    connect(&action, &QAction::triggered, part.browserExtension(), &OrvelPartBrowserExtension::searchProvider);
    action.trigger();
    QCOMPARE(part.hostRequests.size(), 1);
    QCOMPARE(part.hostRequests.at(0).url, opened);
    QCOMPARE(part.hostRequests.at(0).browserArguments.frameName(), QStringLiteral("_blank"));

    // Called other than from an action, it does nothing.
    part.browserExtension()->searchProvider();
    QCOMPARE(part.hostRequests.size(), 1);
}

void BrowserExtensionTest::activeFrameChangeAttachesItsExtension()
{
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://example.org/"));
    RecordingPart* child = addFrame(&top, QStringLiteral("f"), QStringLiteral("http://example.org/f.html"));
    OrvelPartBrowserExtension* extension = top.browserExtension();

    top.slotActiveFrameChanged(child);
    // The cast brings both sides to one pointer type, which QCOMPARE needs.
    QCOMPARE(extension->proxyExtension(), static_cast<Vessa::BrowserExtension*>(child->browserExtension()));
    // A change made in the child after it became active has to show up in the top part's
    // extension.
    emit child->browserExtension()->enableAction("copy", true);
    QVERIFY(extension->isActionEnabled("copy"));

    // Null means that no child frame is active. The proxy goes and copy is off again, as the top
    // part has neither a focused widget nor a selection.
    top.slotActiveFrameChanged(nullptr);
    QCOMPARE(extension->proxyExtension(), nullptr);
    QVERIFY(!extension->isActionEnabled("copy"));
}

void BrowserExtensionTest::hostExtensionFrames_data()
{
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("holder");

    QTest::newRow("own frame") << "top"
                               << "left"
                               << "top";
    // The result is the extension of the part that directly holds the frame, here "left", and not
    // that of the part where the search began.
    QTest::newRow("frame of a frame") << "top"
                                      << "inner"
                                      << "left";
    // An empty holder means that the search must return null.
    QTest::newRow("no such frame") << "top"
                                   << "nowhere"
                                   << "";
    // The stranger's page comes from other.example and the frame's from example.org, so the
    // origins differ.
    QTest::newRow("stranger may not navigate the frame") << "stranger"
                                                         << "left"
                                                         << "";
    // The host's search does not test the caller's origin against the holder first, so an
    // empty frame, which anyone may navigate, is found for a stranger too.
    QTest::newRow("stranger finds an empty frame") << "stranger"
                                                   << "empty"
                                                   << "top";
}

void BrowserExtensionTest::hostExtensionFrames()
{
    QFETCH(QString, caller);
    QFETCH(QString, frame);
    QFETCH(QString, holder);

    RecordingPart top;
    loadPage(&top, QStringLiteral("http://example.org/"));
    RecordingPart* left = addFrame(&top, QStringLiteral("left"), QStringLiteral("http://example.org/l.html"));
    addFrame(&top, QStringLiteral("right"), QStringLiteral("http://example.org/r.html"));
    addFrame(left, QStringLiteral("inner"), QStringLiteral("http://example.org/i.html"));
    // A frame with no part in it. It can be found by name, but the list of names below leaves it
    // out.
    top.addChildFrame(orvel::ChildFrame::KindFrame, QStringLiteral("empty"), nullptr);
    RecordingPart stranger;
    loadPage(&stranger, QStringLiteral("http://other.example/"));

    Vessa::BrowserHostExtension* host = top.browserHostExtension();
    // Only direct children that have a part are listed, so "inner" is missing as well as "empty".
    QCOMPARE(host->frameNames(), (QStringList {"left", "right"}));
    QCOMPARE(host->frames().size(), 2);
    QVERIFY(host->frames().contains(left));

    // Holds the parts that the rows name as caller or holder; at() throws for another name, so a
    // new row may need a new entry here.
    const std::map<QString, OrvelPart*> parts {{"top", &top}, {"left", left}, {"stranger", &stranger}};
    Vessa::BrowserHostExtension* expected = holder.isEmpty() ? nullptr : parts.at(holder)->browserHostExtension();
    QCOMPARE(host->findFrameParent(parts.at(caller), frame), expected);
}

void BrowserExtensionTest::hostExtensionOpensInFrame()
{
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://example.org/"));
    addFrame(&top, QStringLiteral("left"), QStringLiteral("http://example.org/l.html"));
    Vessa::BrowserArguments browserArguments;
    browserArguments.setFrameName(QStringLiteral("left"));
    // Asked of the top part's host extension, with the target frame given only by its name in the
    // browser arguments.
    QVERIFY(top.browserHostExtension()->openUrlInFrame(
        QUrl(QStringLiteral("http://example.org/next.html")), Vessa::OpenUrlArguments(), browserArguments));
    // Each record is the frame name and the address joined by a bar. The last one is read because
    // adding the frame may have recorded a load of its own.
    QCOMPARE(top.frameLoads.last(), QStringLiteral("left|http://example.org/next.html"));
}

int main(int argc, char** argv)
{
    // Read before the fixture is made, because the fixture puts its own folders into this
    // variable.
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    // Declared first so that it outlives the application and the test, which keeps a pointer to
    // it.
    DesktopFixture desktop;
    // The private desktop holds the search providers; the engine's own data stays reachable.
    qputenv("XDG_DATA_DIRS", qgetenv("XDG_DATA_DIRS") + ':' + dataDirs);
    // Created after the environment is complete, so the application already sees both sets of data
    // folders, with the private ones searched first.
    QApplication app(argc, argv);
    BrowserExtensionTest test(&desktop);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browser_extension.moc"
