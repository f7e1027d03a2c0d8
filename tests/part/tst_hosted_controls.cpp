// Form controls in a shown page, driven as a person drives them: clicks and keys on the view.
// The controls are widgets the page paints into itself; what they hold and what the page shows
// of them must agree, and a page left alone must cost nothing.

#include "laid_out_page.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "dom-api/dom_node.h"
#include "forms/html_input_element_impl.h"
#include "forms/html_select_element_impl.h"
#include "forms/html_text_area_element_impl.h"
#include "rendering/render_object.h"
#include "rendering/render_widget.h"
#include "tests/common/field_animations.h"
#include "view/orvel_view.h"

#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// Counts the update requests that hosted widgets post for themselves, and the paint events of
// the page's contents widget with the rectangles they repaint.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* contents)
        : m_contents(contents)
    {
        qApp->installEventFilter(this);
    }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateLater && watched != m_contents)
            ++updateLaters;
        if (event->type() == QEvent::Paint && watched == m_contents)
            painted |= static_cast<QPaintEvent*>(event)->region();
        return false;
    }

    int updateLaters = 0;
    QRegion painted;

private:
    QWidget* m_contents;
};

// Runs the event loop one round at a time until a round posts no update request, at most the
// given number of rounds; answers whether it came to rest.
bool settle(PaintRecorder& recorder, int rounds = 200)
{
    for (int i = 0; i < rounds; ++i) {
        const int before = recorder.updateLaters;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        if (recorder.updateLaters == before)
            return true;
    }
    return false;
}

// Types the keys where a person's keys go: to the widget that has the keyboard focus.
void typeKeys(QWidget* fallback, const QString& keys)
{
    for (const QChar c : keys) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
        if (c == QLatin1Char('\t'))
            QTest::keyClick(target, Qt::Key_Tab);
        else
            QTest::keyClick(target, c.toLatin1());
    }
}

QString valueOf(DOM::ElementImpl* element)
{
    if (element->localName().string() == QLatin1String("textarea"))
        return static_cast<DOM::HTMLTextAreaElementImpl*>(element)->value().string();
    return static_cast<DOM::HTMLInputElementImpl*>(element)->value().string();
}

// The rectangle of the element's box in the coordinates of the view's contents widget.
QRect boxOnScreen(const LaidOutPage& page, DOM::ElementImpl* element)
{
    orvel::RenderObject* renderer = element->renderer();
    const QPoint corner = page.cornerOf(element);
    OrvelView* view = page.part->view();
    return QRect(
        corner - QPoint(view->contentsX(), view->contentsY()), QSize(renderer->boxWidth(), renderer->boxHeight()));
}

} // namespace

class HostedControlsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { letFieldAnimationsEnd(); }
    void idlePageWithControlsPostsNothing_data();
    void idlePageWithControlsPostsNothing();
    void changedControlIsRepainted_data();
    void changedControlIsRepainted();
    void tabMovesTypingToTheNextField();
    void clickFocusesTheControl_data();
    void clickFocusesTheControl();
    void keysOnAControlWithoutTextStayOutOfThePage_data();
    void keysOnAControlWithoutTextStayOutOfThePage();
    void focusedControlIsOutlined_data();
    void focusedControlIsOutlined();
    void textAreaShowsItsCaret();
    void controlsGoWithTheirPart_data();
    void controlsGoWithTheirPart();
};

void HostedControlsTest::idlePageWithControlsPostsNothing_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("text input") << QStringLiteral("<input id=c>");
    QTest::newRow("check box") << QStringLiteral("<input id=c type=checkbox>");
    QTest::newRow("submit button") << QStringLiteral("<input id=c type=submit>");
    QTest::newRow("select") << QStringLiteral("<select id=c><option>a<option>b</select>");
    QTest::newRow("text area") << QStringLiteral("<textarea id=c></textarea>");
}

void HostedControlsTest::idlePageWithControlsPostsNothing()
{
    QFETCH(QString, control);
    LaidOutPage page(QStringLiteral("<html><body><form>") + control + QStringLiteral("</form></body></html>"));
    QWidget* contents = page.part->view()->QScrollArea::widget();
    PaintRecorder recorder(contents);
    page.part->view()->repaint();
    QTRY_VERIFY(!recorder.painted.isEmpty());
    // A page nobody touches comes to rest: no widget keeps asking for an update.
    QVERIFY(settle(recorder));
    const int atRest = recorder.updateLaters;
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(recorder.updateLaters, atRest);
}

void HostedControlsTest::changedControlIsRepainted_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("value");
    // Clicked first, then the keys typed; the value is what the element then holds.
    QTest::newRow("typed text") << QStringLiteral("<input id=c>") << QStringLiteral("xy") << QStringLiteral("xy");
    QTest::newRow("tick") << QStringLiteral("<input id=c type=checkbox>") << QString() << QStringLiteral("checked");
    QTest::newRow("radio choice") << QStringLiteral("<input id=c type=radio name=r>") << QString()
                                  << QStringLiteral("checked");
    QTest::newRow("typed text in a text area")
        << QStringLiteral("<textarea id=c></textarea>") << QStringLiteral("ab") << QStringLiteral("ab");
}

void HostedControlsTest::changedControlIsRepainted()
{
    QFETCH(QString, control);
    QFETCH(QString, keys);
    QFETCH(QString, value);
    LaidOutPage page(
        QStringLiteral("<html><body style='margin:20px'><form>") + control + QStringLiteral("</form></body></html>"));
    OrvelView* view = page.part->view();
    QApplication::setActiveWindow(view->window());
    QVERIFY(QTest::qWaitForWindowActive(view->window()));
    QWidget* contents = view->QScrollArea::widget();
    auto* element = page.byId(QStringLiteral("c"));
    QVERIFY(element && element->renderer());
    PaintRecorder recorder(contents);
    view->repaint();
    QVERIFY(settle(recorder));
    const QRect box = boxOnScreen(page, element);
    QVERIFY(!box.isEmpty());

    QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, box.center());
    typeKeys(contents, keys);
    if (value == QLatin1String("checked"))
        QVERIFY(static_cast<DOM::HTMLInputElementImpl*>(element)->checked());
    else
        QCOMPARE(valueOf(element), value);

    // What the control now holds reaches the screen: the page repaints the control's box, with
    // no resize or expose needed.
    recorder.painted = QRegion();
    QVERIFY(settle(recorder));
    QTRY_VERIFY(recorder.painted.intersects(box));
    QVERIFY(settle(recorder));
}

void HostedControlsTest::tabMovesTypingToTheNextField()
{
    LaidOutPage page(QStringLiteral("<html><body><form>"
                                    "<input id=name name=name><input id=pw name=pw type=password>"
                                    "<textarea id=comments name=comments></textarea><input id=last>"
                                    "</form></body></html>"));
    QWidget* contents = page.activateView();
    QVERIFY(contents);

    QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, boxOnScreen(page, page.byId("name")).center());
    // Each Tab moves on: what follows it goes to the next field, and only there.
    typeKeys(contents, QStringLiteral("a\tb\tc\td"));
    QCOMPARE(valueOf(page.byId("name")), QStringLiteral("a"));
    QCOMPARE(valueOf(page.byId("pw")), QStringLiteral("b"));
    QCOMPARE(valueOf(page.byId("comments")), QStringLiteral("c"));
    QCOMPARE(valueOf(page.byId("last")), QStringLiteral("d"));
    QCOMPARE(page.part->xmlDocImpl()->focusNode(), static_cast<DOM::NodeImpl*>(page.byId("last")));

    // Backwards as well.
    // Shift+Tab comes as a back-tab key, as from a keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    typeKeys(contents, QStringLiteral("e"));
    QCOMPARE(valueOf(page.byId("comments")), QStringLiteral("ce"));
    QCOMPARE(valueOf(page.byId("last")), QStringLiteral("d"));
}

void HostedControlsTest::clickFocusesTheControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("text input") << QStringLiteral("<input id=c>");
    QTest::newRow("password") << QStringLiteral("<input id=c type=password>");
    QTest::newRow("text area") << QStringLiteral("<textarea id=c></textarea>");
    QTest::newRow("text area with text") << QStringLiteral("<textarea id=c>ab</textarea>");
}

void HostedControlsTest::clickFocusesTheControl()
{
    QFETCH(QString, control);
    // A field elsewhere holds the focus first: the click must take it from there.
    LaidOutPage page(
        QStringLiteral("<html><body><form><input id=other><br>") + control + QStringLiteral("</form></body></html>"));
    QWidget* contents = page.activateView();
    QVERIFY(contents);
    DOM::ElementImpl* element = page.byId("c");
    const QString before = valueOf(element);

    QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, boxOnScreen(page, page.byId("other")).center());
    typeKeys(contents, QStringLiteral("o"));
    QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, boxOnScreen(page, element).center());
    QCOMPARE(page.part->xmlDocImpl()->focusNode(), static_cast<DOM::NodeImpl*>(element));
    typeKeys(contents, QStringLiteral("xy"));
    QVERIFY2(valueOf(element).contains(QLatin1String("xy")), qPrintable(valueOf(element)));
    QCOMPARE(valueOf(element).length(), before.length() + 2);
    QCOMPARE(valueOf(page.byId("other")), QStringLiteral("o"));
}

void HostedControlsTest::keysOnAControlWithoutTextStayOutOfThePage_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("pressed");
    // What Space does to the clicked control: the element's checked state, or "clicks" for a
    // button whose click, or the submission it starts, the page counts.
    QTest::newRow("check box") << QStringLiteral("<input id=c type=checkbox>") << QStringLiteral("checked");
    QTest::newRow("radio button") << QStringLiteral("<input id=c type=radio name=r>") << QStringLiteral("checked");
    QTest::newRow("input button") << QStringLiteral("<input id=c type=button value=Go onclick='++window.clicks'>")
                                  << QStringLiteral("clicks");
    QTest::newRow("button element") << QStringLiteral("<button id=c type=submit>Go</button>")
                                    << QStringLiteral("clicks");
    QTest::newRow("reset button") << QStringLiteral("<input id=c type=reset onclick='++window.clicks'>")
                                  << QStringLiteral("clicks");
}

void HostedControlsTest::keysOnAControlWithoutTextStayOutOfThePage()
{
    QFETCH(QString, control);
    QFETCH(QString, pressed);
    LaidOutPage page(QStringLiteral("<html><body><p>Before</p><form onsubmit='++window.clicks; return false'>")
        + control + QStringLiteral("</form><p>After</p><script>window.clicks = 0;</script></body></html>"));
    QWidget* contents = page.activateView();
    QVERIFY(contents);
    DOM::DocumentImpl* document = page.part->xmlDocImpl();
    DOM::ElementImpl* element = page.byId("c");
    const QString text = document->body()->textContent().string();

    QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, boxOnScreen(page, element).center());
    QCOMPARE(document->focusNode(), static_cast<DOM::NodeImpl*>(element));
    auto* input = element->id() == DOM::ID_INPUT ? static_cast<DOM::HTMLInputElementImpl*>(element) : nullptr;
    const bool checkedAfterClick = input && input->checked();
    const int clicksAfterClick = page.part->executeScript(DOM::Node(), QStringLiteral("window.clicks")).toInt();

    // Typed letters have nowhere to go: the page's text stays as it was.
    typeKeys(contents, QStringLiteral("xyz"));
    QCOMPARE(document->body()->textContent().string(), text);
    QCOMPARE(document->focusNode(), static_cast<DOM::NodeImpl*>(element));

    // Space still works the control.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : contents, Qt::Key_Space);
    if (pressed == QLatin1String("checked")) {
        // A radio button stays on; a check box turns off again.
        QCOMPARE(input->checked(), element->getAttribute(DOM::ATTR_TYPE).string() == QLatin1String("radio"));
        QVERIFY(checkedAfterClick);
    } else {
        QCOMPARE(page.part->executeScript(DOM::Node(), QStringLiteral("window.clicks")).toInt(), clicksAfterClick + 1);
    }
    QCOMPARE(document->body()->textContent().string(), text);
}

void HostedControlsTest::focusedControlIsOutlined_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("text area") << QStringLiteral("<textarea id=c></textarea>");
    QTest::newRow("text input") << QStringLiteral("<input id=c>");
    QTest::newRow("check box") << QStringLiteral("<input id=c type=checkbox>");
    QTest::newRow("radio button") << QStringLiteral("<input id=c type=radio name=r>");
    QTest::newRow("push button") << QStringLiteral("<input id=c type=button value=Go>");
    QTest::newRow("button element") << QStringLiteral("<button id=c type=button>Go</button>");
}

void HostedControlsTest::focusedControlIsOutlined()
{
    QFETCH(QString, control);
    LaidOutPage page(QStringLiteral("<html><body style='margin:20px; background:white'><p id=away>x</p><form>")
        + control + QStringLiteral("</form><div style='height:40px'></div></body></html>"));
    QWidget* contents = page.activateView();
    QVERIFY(contents);
    DOM::ElementImpl* element = page.byId("c");
    const QRect box = boxOnScreen(page, element);
    // The pixels of the line just outside the box, all round it.
    const auto ring = [&] {
        const QImage image = contents->grab().toImage();
        QVector<QRgb> pixels;
        const QRect around = box.adjusted(-1, -1, 1, 1);
        for (int x = around.left(); x <= around.right(); ++x)
            pixels << image.pixel(x, around.top()) << image.pixel(x, around.bottom());
        for (int y = around.top() + 1; y < around.bottom(); ++y)
            pixels << image.pixel(around.left(), y) << image.pixel(around.right(), y);
        return pixels;
    };
    const auto changedFrom = [](const QVector<QRgb>& a, const QVector<QRgb>& b) {
        int changed = 0;
        for (int i = 0; i < a.size(); ++i)
            changed += a.at(i) != b.at(i);
        return changed;
    };
    const QVector<QRgb> unfocused = ring();

    QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, box.center());
    QCOMPARE(page.part->xmlDocImpl()->focusNode(), static_cast<DOM::NodeImpl*>(element));
    QCoreApplication::processEvents();
    // The focus ring goes all round the control.
    QVERIFY2(changedFrom(unfocused, ring()) > unfocused.size() * 3 / 4,
        qPrintable(QString::number(changedFrom(unfocused, ring()))));

    // And goes with the focus.
    page.part->xmlDocImpl()->setFocusNode(nullptr);
    QCoreApplication::processEvents();
    QCOMPARE(changedFrom(unfocused, ring()), 0);
}

void HostedControlsTest::textAreaShowsItsCaret()
{
    // A steady caret: what a blinking one shows depends on when the page is painted.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    LaidOutPage page(QStringLiteral("<html><body style='margin:20px; background:white'><form>"
                                    "<textarea id=c style='color:black; background:white'></textarea><input id=other>"
                                    "</form></body></html>"));
    QWidget* contents = page.activateView();
    QVERIFY(contents);
    DOM::ElementImpl* element = page.byId("c");
    auto* edit = qobject_cast<QTextEdit*>(static_cast<orvel::RenderWidget*>(element->renderer())->widget());
    QVERIFY(edit);
    const QRect box = boxOnScreen(page, element);
    // The dark pixels of the caret's column on the page, where the text cursor is.
    const auto caretPixels = [&] {
        const QRect cursor = edit->cursorRect().translated(box.topLeft() + edit->viewport()->mapTo(edit, QPoint()));
        const QImage image = contents->grab().toImage();
        int dark = 0;
        for (int y = cursor.top(); y <= cursor.bottom(); ++y)
            dark += qGray(image.pixel(cursor.left(), y)) < 128;
        return dark;
    };
    QCOMPARE(caretPixels(), 0);

    QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, box.center());
    QCOMPARE(page.part->xmlDocImpl()->focusNode(), static_cast<DOM::NodeImpl*>(element));
    QCoreApplication::processEvents();
    const int height = edit->cursorRect().height();
    QVERIFY(height > 2);
    QCOMPARE(caretPixels(), height);

    // It follows the typing, and leaves nothing behind.
    typeKeys(contents, QStringLiteral("ab"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("ab"));
    QCoreApplication::processEvents();
    QCOMPARE(caretPixels(), edit->cursorRect().height());

    // Gone once the focus is in the next field.
    QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, boxOnScreen(page, page.byId("other")).center());
    QCoreApplication::processEvents();
    QCOMPARE(caretPixels(), 0);
    QApplication::setCursorFlashTime(flashTime);
}

// A part that goes takes the widgets of its page with it, its controls and its boxes' scroll bars;
// a host that keeps the view gets it back empty once its event loop has run. ASan checks that
// nothing is touched after it went.
void HostedControlsTest::controlsGoWithTheirPart_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("hostKeepsView");
    const QString controls = QStringLiteral(
        "<form><p>a <input type=checkbox checked> <input type=radio name=r> <input type=submit> <button>b</button>"
        "</p><p><input value=v> <textarea>t</textarea> <select><option>a<option>b</select>"
        " <select multiple><option>c</select></p></form>");
    const QString scrolled = QStringLiteral("<div style='overflow: scroll; width: 60px; height: 30px'>aaaa bbbb cccc"
                                            "<div style='overflow: auto; height: 10px'>dddd eeee ffff</div></div>");
    QTest::newRow("controls") << controls << false;
    QTest::newRow("scrolled boxes") << scrolled << false;
    QTest::newRow("controls in a scrolled box")
        << QStringLiteral("<div style='overflow: auto; height: 40px'>") + controls + QStringLiteral("</div>") << false;
    QTest::newRow("controls, view kept by the host") << controls + scrolled << true;
}

void HostedControlsTest::controlsGoWithTheirPart()
{
    QFETCH(QString, markup);
    QFETCH(bool, hostKeepsView);
    auto page
        = std::make_unique<LaidOutPage>(QStringLiteral("<html><body>") + markup + QStringLiteral("</body></html>"));
    QPointer<OrvelView> view = page->part->view();
    QWidget* contents = view->QScrollArea::widget();
    // A box's scroll bar becomes a widget when it is first needed: painted here.
    view->grab();
    QList<QPointer<QWidget>> hosted;
    for (QWidget* widget : contents->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        hosted << widget;
    QVERIFY(hosted.size() >= 2);
    std::unique_ptr<QWidget> kept;
    if (hostKeepsView) {
        page->part->setAutoDeleteWidget(false);
        kept.reset(page->part->widget());
    }
    page.reset();
    if (hostKeepsView) {
        QVERIFY(view);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
        QVERIFY(!view);
    }
    for (const QPointer<QWidget>& widget : hosted)
        QVERIFY(!widget);
}

QTEST_MAIN(HostedControlsTest)
#include "tst_hosted_controls.moc"
