// The keyboard in a shown page, used as a person uses it: keys on the view edit editable content,
// move the caret in caret mode, and move a focus that can be seen.

#include "laid_out_page.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "editing/position.h"
#include "editing/selection.h"
#include "rendering/font.h"
#include "rendering/render_object.h"
#include "style/render_style.h"
#include "tests/common/field_animations.h"
#include "view/orvel_view.h"

#include <QtTest>

namespace {

// "x", "Backspace", "Return", "Ctrl+Z": a click of that key where the keyboard focus is.
void pressKeys(QWidget* fallback, const QStringList& keys)
{
    for (const QString& name : keys) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
        if (name.length() == 1) {
            QTest::keyClick(target, name.at(0).toLatin1());
            continue;
        }
        const QKeySequence sequence(name);
        QVERIFY2(sequence.count() == 1, qPrintable(name));
        const int combined = sequence[0];
        QTest::keyClick(target, Qt::Key(combined & ~Qt::KeyboardModifierMask),
            Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
    }
}

// The element's markup below it, elements with their style attribute only: "ab<span style="...">c</span>".
QString innerMarkup(DOM::NodeImpl* node)
{
    QString markup;
    for (DOM::NodeImpl* child = node->firstChild(); child; child = child->nextSibling()) {
        if (child->isTextNode()) {
            markup += child->nodeValue().string();
            continue;
        }
        const QString name = child->nodeName().string().toLower();
        QString open = QLatin1Char('<') + name;
        const QString style = static_cast<DOM::ElementImpl*>(child)->getAttribute(DOM::DOMString("style")).string();
        if (!style.isEmpty())
            open += QStringLiteral(" style=\"") + style + QLatin1Char('"');
        open += QLatin1Char('>');
        markup
            += child->firstChild() ? open + innerMarkup(child) + QStringLiteral("</") + name + QLatin1Char('>') : open;
    }
    return markup;
}

} // namespace

class ViewKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { letFieldAnimationsEnd(); }
    void keysEditTheBlock_data();
    void keysEditTheBlock();
    void caretModeKeysMoveTheCaret_data();
    void caretModeKeysMoveTheCaret();
    void boldWhereThePersonAsks_data();
    void boldWhereThePersonAsks();
    void focusIsOutlined();
};

void ViewKeyboardTest::keysEditTheBlock_data()
{
    QTest::addColumn<QStringList>("keys");
    // The block's markup after the keys, pressed with the caret at the end of "abc".
    QTest::addColumn<QString>("markup");
    QTest::newRow("typing") << QStringList {"x", "y"} << QStringLiteral("abcxy");
    QTest::newRow("backspace") << QStringList {"x", "y", "Backspace", "Backspace", "Backspace"} << QStringLiteral("ab");
    QTest::newRow("enter") << QStringList {"Return", "z"} << QStringLiteral("abc<br>z<br>");
    QTest::newRow("undo takes the typing back") << QStringList {"x", "y", "Ctrl+Z"} << QStringLiteral("abc");
    QTest::newRow("redo puts it back") << QStringList {"x", "y", "Ctrl+Z", "Ctrl+Shift+Z"} << QStringLiteral("abcxy");
    QTest::newRow("bold for what is typed next")
        << QStringList {"Ctrl+B", "q"} << QStringLiteral("abc<span style=\"font-weight: bold; \">q</span>");
    const QStringList typedSelectedDeleted {"Space", "A", "d", "d", "e", "d", "Shift+Left", "Shift+Left", "Shift+Left",
        "Shift+Left", "Shift+Left", "Delete"};
    // The space before the deleted word stays where it was, in front of the caret.
    QTest::newRow("typing where a deleted word was")
        << (typedSelectedDeleted + QStringList {"S"}) << QStringLiteral("abc S");
    QTest::newRow("bold typing where a deleted word was")
        << (typedSelectedDeleted + QStringList {"Ctrl+B", "S"})
        << QStringLiteral("abc\u00a0<span style=\"font-weight: bold; \">S</span>");
    QTest::newRow("typing where a backspaced letter was")
        << QStringList {"Space", "A", "Backspace", "S"} << QStringLiteral("abc S");
}

void ViewKeyboardTest::keysEditTheBlock()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, markup);
    LaidOutPage page(QStringLiteral("<html><body style='margin:20px'>"
                                    "<div id=e contenteditable=true style='width:300px'>abc</div>"
                                    "</body></html>"));
    OrvelView* view = page.part->view();
    QWidget* contents = page.activateView();
    QVERIFY(contents);
    DOM::ElementImpl* block = page.byId(QStringLiteral("e"));
    DOM::NodeImpl* text = page.text(QStringLiteral("abc"));
    QVERIFY(block && text && text->renderer());

    // Right of the last letter, on its line: the caret goes to the end of the text.
    const QPoint end = page.pointAt(text, 3) + QPoint(20, 0);
    QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, end - QPoint(view->contentsX(), view->contentsY()));
    QCOMPARE(page.part->xmlDocImpl()->focusNode(), static_cast<DOM::NodeImpl*>(block));
    pressKeys(contents, keys);
    QCOMPARE(innerMarkup(block), markup);
}

void ViewKeyboardTest::caretModeKeysMoveTheCaret_data()
{
    QTest::addColumn<QStringList>("keys");
    // Where the caret end then is ("text:offset", or the text alone) and what is selected.
    QTest::addColumn<QString>("caret");
    QTest::addColumn<QString>("selected");
    QTest::newRow("right") << QStringList {"Right", "Right"} << QStringLiteral("abcdef:2") << QString();
    // The column is the caret's x: which letter of the next line lies below it depends on the font.
    QTest::newRow("down") << QStringList {"Right", "Down"} << QStringLiteral("ghijkl") << QString();
    QTest::newRow("shift+right selects") << QStringList {"Shift+Right", "Shift+Right", "Shift+Right"}
                                         << QStringLiteral("abcdef:3") << QStringLiteral("abc");
    QTest::newRow("end, then shift+left")
        << QStringList {"Right", "End", "Shift+Left"} << QStringLiteral("abcdef:5") << QStringLiteral("f");
}

void ViewKeyboardTest::caretModeKeysMoveTheCaret()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, caret);
    QFETCH(QString, selected);
    // Tall enough to scroll: an arrow that scrolls instead of moving the caret shows.
    LaidOutPage page(QStringLiteral("<html><body style='margin:20px'><p>abcdef</p><p>ghijkl</p>"
                                    "<div style='height:3000px'></div></body></html>"));
    OrvelView* view = page.part->view();
    QWidget* contents = page.activateView();
    QVERIFY(contents);
    QVERIFY(view->contentsHeight() > view->visibleHeight());
    page.part->setCaretMode(true);
    // The caret starts at the top of the body.
    QCOMPARE(page.part->caret().start().node(), static_cast<DOM::NodeImpl*>(page.part->xmlDocImpl()->body()));

    pressKeys(contents, keys);
    const DOM::Selection& selection = page.part->caret();
    const DOM::Position end = selection.extentSide();
    QVERIFY(end.node());
    if (caret.contains(QLatin1Char(':')))
        QCOMPARE(end.node()->nodeValue().string() + QLatin1Char(':') + QString::number(end.offset()), caret);
    else
        QCOMPARE(end.node()->nodeValue().string(), caret);
    QCOMPARE(page.selected(), selected);
    QCOMPARE(view->contentsY(), 0);
    QCOMPARE(view->contentsX(), 0);
}

void ViewKeyboardTest::boldWhereThePersonAsks_data()
{
    QTest::addColumn<QString>("markup");
    // "text:offset": a click into the character at that offset of the text; "text": a double
    // click on that word.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("keys");
    // The block's text after the keys, and the letters that show in bold in it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bold");
    QTest::newRow("typing at the end of a text before an italic word")
        << QStringLiteral("abc<i>def</i> ghi") << QStringLiteral("abc:2") << QStringList {"Right", "Ctrl+B", "S"}
        << QStringLiteral("abcSdef ghi") << QStringLiteral("S");
    QTest::newRow("bold off for a bold word") << QStringLiteral("abc <b>def</b> ghi") << QStringLiteral("def")
                                              << QStringList {"Ctrl+B"} << QStringLiteral("abc def ghi") << QString();
    QTest::newRow("bold on for a plain word")
        << QStringLiteral("abc def ghi") << QStringLiteral("def") << QStringList {"Ctrl+B"}
        << QStringLiteral("abc def ghi") << QStringLiteral("def");
    QTest::newRow("bold on and off again")
        << QStringLiteral("abc def ghi") << QStringLiteral("def") << QStringList {"Ctrl+B", "Ctrl+B"}
        << QStringLiteral("abc def ghi") << QString();
}

void ViewKeyboardTest::boldWhereThePersonAsks()
{
    QFETCH(QString, markup);
    QFETCH(QString, where);
    QFETCH(QStringList, keys);
    QFETCH(QString, text);
    QFETCH(QString, bold);
    LaidOutPage page(QStringLiteral("<html><body style='margin:20px'><div id=e contenteditable=true "
                                    "style='width:300px'>")
        + markup + QStringLiteral("</div></body></html>"));
    OrvelView* view = page.part->view();
    QWidget* contents = page.activateView();
    QVERIFY(contents);
    DOM::ElementImpl* block = page.byId(QStringLiteral("e"));
    const QString word = where.section(QLatin1Char(':'), 0, 0);
    DOM::NodeImpl* target = page.text(word);
    QVERIFY(target && target->renderer());
    const int offset = where.contains(QLatin1Char(':')) ? where.section(QLatin1Char(':'), 1).toInt()
                                                        : target->nodeValue().string().indexOf(word) + 1;
    const QPoint at = page.pointAt(target, offset) - QPoint(view->contentsX(), view->contentsY());
    if (where.contains(QLatin1Char(':'))) {
        // Into the left part of the character: the caret goes in front of it.
        QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, at - QPoint(2, 0));
    } else {
        QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent doubleClick(
            QEvent::MouseButtonDblClick, at, contents->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(contents, &doubleClick);
        QTest::mouseRelease(contents, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(page.selected(), word);
    }
    pressKeys(contents, keys);
    page.layout();

    QCOMPARE(block->textContent().string(), text);
    QString shownBold;
    for (DOM::NodeImpl* node = block->firstChild(); node; node = node->traverseNextNode(block)) {
        if (node->isTextNode() && node->renderer() && node->renderer()->style()->fontData().weight() > 50)
            shownBold += node->nodeValue().string();
    }
    QCOMPARE(shownBold, bold);
}

void ViewKeyboardTest::focusIsOutlined()
{
    LaidOutPage page(QStringLiteral("<html><body style='margin:20px; background:white'>"
                                    "<div id=f tabindex=0 style='width:60px; height:20px'></div>"
                                    "</body></html>"));
    OrvelView* view = page.part->view();
    QWidget* contents = page.activateView();
    QVERIFY(contents);
    DOM::ElementImpl* box = page.byId(QStringLiteral("f"));
    const QRect rect(page.cornerOf(box) - QPoint(view->contentsX(), view->contentsY()), QSize(60, 20));
    // Just outside the box's left and top edges, and inside it.
    const QPoint left(rect.left() - 1, rect.center().y());
    const QPoint top(rect.center().x(), rect.top() - 1);
    const QPoint inside = rect.center();
    const auto pixel = [contents](const QPoint& point) { return contents->grab().toImage().pixelColor(point); };
    QCOMPARE(pixel(left), QColor(Qt::white));

    // The first Tab stops at the top of the page, the second on the box.
    pressKeys(contents, {"Tab", "Tab"});
    QCOMPARE(page.part->xmlDocImpl()->focusNode(), static_cast<DOM::NodeImpl*>(box));
    QCoreApplication::processEvents();
    QVERIFY(pixel(left) != QColor(Qt::white));
    QVERIFY(pixel(top) != QColor(Qt::white));
    QCOMPARE(pixel(inside), QColor(Qt::white));

    // Gone again with the focus.
    page.part->xmlDocImpl()->setFocusNode(nullptr);
    QCoreApplication::processEvents();
    QCOMPARE(pixel(left), QColor(Qt::white));
}

QTEST_MAIN(ViewKeyboardTest)
#include "tst_view_keyboard.moc"
