/*
 * Tests the text area element: how its value, its default from the child text and the text in its
 * widget follow one another. The value follows the default until a script or the user changes it,
 * and a reset ties the two together again. Line breaks are kept as LF and submitted as CR LF.
 * Tests that need a widget first give the body a container renderer, then attach the area, and
 * detach both in the reverse order at the end. The rest work on the element alone.
 */
#include "form_test_doubles.h"

#include "core/character_data_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_text_area_element_impl.h"

#include <QTextCodec>
#include <QtTest>

using namespace DOM;

namespace {

// Gives the number of text children, a colon and their joined text, such as "1:new". The number
// shows whether several pieces were replaced by one or merely add up to the same text. Only direct
// children are looked at.
QString childText(const NodeImpl* element)
{
    QString text;
    int texts = 0;
    for (NodeImpl* child = element->firstChild(); child; child = child->nextSibling()) {
        if (child->isTextNode()) {
            text += static_cast<CharacterDataImpl*>(child)->data().string();
            ++texts;
        }
    }
    return QString::number(texts) + QLatin1Char(':') + text;
}

// Joins the entries with '=', so a name and a value come out as "t=a b". This reads well for one
// control only. An area that adds no entry gives an empty array, and contributed tells that case
// from an empty value.
QByteArray formData(HTMLTextAreaElementImpl* area, bool& contributed)
{
    FormDataEntries entries;
    contributed = area->appendFormData(QTextCodec::codecForName("UTF-8"), entries, false);
    return entries.join('=');
}

} // namespace

class TestTextArea : public QObject {
    Q_OBJECT
private slots:
    void defaultValue_data();
    void defaultValue();
    void lineBreaks_data();
    void lineBreaks();
    void contribution();
    void sizeAndWrapAttributes_data();
    void sizeAndWrapAttributes();
    void wrapKeepsPreviousModeForUnknownValues();
    void setDefaultValueReplacesTheText();
    void resetRestoresTheDefault();
    void setValueOutlivesChildTextChanges_data();
    void setValueOutlivesChildTextChanges();
    void widgetValueAndSelection();
    void editsSurviveReattach();
    void savedState();
    void savedStateWithAutocompleteOff_data();
    void savedStateWithAutocompleteOff();
    void selectWithoutRenderer();
};

void TestTextArea::defaultValue_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QStringList {"abc"} << "abc";
    QTest::newRow("leading CR LF removed") << QStringList {"\r\nabc"} << "abc";
    // One leading line break is removed, not all of them: "\n\nabc" keeps its second LF.
    QTest::newRow("two LFs lose one") << QStringList {"\n\nabc"} << "\nabc";
    QTest::newRow("lone CR removed") << QStringList {"\rabc"} << "abc";
    // CR LF counts as a single break, so both of its characters go together and the second pair
    // stays.
    QTest::newRow("CR LF CR LF loses one pair") << QStringList {"\r\n\r\nx"} << "\r\nx";
    // The break is looked for after joining: "\n" and "\nx" give "\n\nx", which loses one LF.
    // Stripping each piece by itself would leave "x".
    QTest::newRow("pieces are joined first") << QStringList {"\n", "\nx"} << "\nx";
}

void TestTextArea::defaultValue()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, expected);
    FormDocument fixture;
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea"));
    // Each piece becomes a text child of its own, added to an area already in the tree, so the
    // value has to keep up with every addition.
    for (const QString& text : texts)
        fixture.addText(area, text);
    // Other children add nothing.
    fixture.add(area, "b");
    QCOMPARE(area->defaultValue().string(), expected);
    // While the text is parsed in, the value follows the default, with line breaks as LF.
    QString normalised = expected;
    // CR LF has to be replaced first. The other way round, its CR would become an LF of its own
    // and "\r\nx" would end up as "\n\nx" instead of "\nx".
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QCOMPARE(area->value().string(), normalised);
}

void TestTextArea::lineBreaks_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("submitted");

    QTest::newRow("CR LF") << "a\r\nb"
                           << "a\nb" << QByteArray("t=a\r\nb");
    QTest::newRow("lone CR") << "a\rb"
                             << "a\nb" << QByteArray("t=a\r\nb");
    QTest::newRow("LF") << "a\nb"
                        << "a\nb" << QByteArray("t=a\r\nb");
    // The end of this row, "4\n\r5", holds an LF and then a lone CR, not a pair. They are two
    // breaks, so "4\n\n5" is stored and "4\r\n\r\n5" submitted.
    QTest::newRow("mixed") << "1\r\n2\r3\n4\n\r5"
                           << "1\n2\n3\n4\n\n5" << QByteArray("t=1\r\n2\r\n3\r\n4\r\n\r\n5");
    // A CR at the very end has no character after it to look at and still has to count as a break.
    QTest::newRow("trailing CR") << "a\r"
                                 << "a\n"
                                 << QByteArray("t=a\r\n");
    QTest::newRow("no break") << "a b"
                              << "a b" << QByteArray("t=a b");
}

void TestTextArea::lineBreaks()
{
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QFETCH(QByteArray, submitted);
    FormDocument fixture;
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea", {"name", "t"}));
    area->setValue(DOMString(value));
    QCOMPARE(area->value().string(), stored);
    // The length is that of the stored text: "a\r\nb" has four characters, but the area reports 3.
    QCOMPARE(area->textLength(), long(stored.size()));
    bool contributed = false;
    QCOMPARE(formData(area, contributed), submitted);
    QVERIFY(contributed);
}

void TestTextArea::contribution()
{
    FormDocument fixture;
    // Without a name the area adds nothing, even though it has text.
    auto* unnamed = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea"));
    fixture.addText(unnamed, QStringLiteral("text"));
    bool contributed = true;
    QCOMPARE(formData(unnamed, contributed), QByteArray());
    QVERIFY(!contributed);

    // The opposite case: a name and no text still submits an entry, "e=".
    auto* empty = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea", {"name", "e"}));
    QCOMPARE(formData(empty, contributed), QByteArray("e="));
    QVERIFY(contributed);
}

void TestTextArea::sizeAndWrapAttributes_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("wrap");

    // Wrap is 0 for off, 1 for soft, virtual or no attribute, and 2 for hard, physical and on. The
    // case of the letters doesn't matter.
    QTest::newRow("defaults") << QStringList() << 2 << 20 << 1;
    QTest::newRow("numbers") << QStringList {"rows", "5", "cols", "40"} << 5 << 40 << 1;
    QTest::newRow("zero gives the defaults") << QStringList {"rows", "0", "cols", "0"} << 2 << 20 << 1;
    QTest::newRow("no number gives the defaults") << QStringList {"rows", "many", "cols", "wide"} << 2 << 20 << 1;
    // Only zero and text that is no number fall back to the default of 20; a negative number
    // passes through unchanged.
    QTest::newRow("negative kept") << QStringList {"cols", "-3"} << 2 << -3 << 1;
    QTest::newRow("OFF in capitals") << QStringList {"wrap", "OFF"} << 2 << 20 << 0;
    QTest::newRow("hard") << QStringList {"wrap", "hard"} << 2 << 20 << 2;
    QTest::newRow("physical") << QStringList {"wrap", "Physical"} << 2 << 20 << 2;
    QTest::newRow("on") << QStringList {"wrap", "on"} << 2 << 20 << 2;
    // The list holds names and values in turn and is applied in order, so the second wrap has to
    // replace the first.
    QTest::newRow("soft after off") << QStringList {"wrap", "off", "wrap", "soft"} << 2 << 20 << 1;
    QTest::newRow("virtual after hard") << QStringList {"wrap", "hard", "wrap", "virtual"} << 2 << 20 << 1;
}

void TestTextArea::sizeAndWrapAttributes()
{
    QFETCH(QStringList, attributes);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, wrap);
    FormDocument fixture;
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea", attributes));
    QCOMPARE(area->rows(), rows);
    QCOMPARE(area->cols(), cols);
    QCOMPARE(area->wrap(), wrap);
}

void TestTextArea::wrapKeepsPreviousModeForUnknownValues()
{
    FormDocument fixture;
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea", {"wrap", "hard"}));
    fixture.setAttribute(area, QStringLiteral("wrap"), QStringLiteral("sideways"));
    QCOMPARE(area->wrap(), 2);
    // Taking the attribute away keeps the mode as well: hard stays 2 and does not go back to the 1
    // of an area without the attribute. The cols attribute differs, as its removal restores 20.
    fixture.removeAttribute(area, QStringLiteral("wrap"));
    QCOMPARE(area->wrap(), 2);
    fixture.setAttribute(area, QStringLiteral("cols"), QStringLiteral("30"));
    fixture.removeAttribute(area, QStringLiteral("cols"));
    QCOMPARE(area->cols(), 20);
}

void TestTextArea::setDefaultValueReplacesTheText()
{
    FormDocument fixture;
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea"));
    fixture.addText(area, QStringLiteral("one"));
    fixture.add(area, "b");
    fixture.addText(area, QStringLiteral("two"));
    area->setDefaultValue(DOMString("\nnew"));
    // There were two text children with an element between them. Both texts are replaced by one
    // new child placed first, and the b element stays, which makes two children.
    QCOMPARE(childText(area), QStringLiteral("1:\nnew"));
    QCOMPARE(area->firstChild()->isTextNode(), true);
    QCOMPARE(area->childNodeCount(), 2UL);
    // The value takes the text as given, the default loses its leading break.
    QCOMPARE(area->value().string(), QStringLiteral("\nnew"));
    QCOMPARE(area->defaultValue().string(), QStringLiteral("new"));
}

void TestTextArea::resetRestoresTheDefault()
{
    FormDocument fixture;
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea"));
    fixture.addText(area, QStringLiteral("start"));
    // The edit changes the value but not the child text, which is why the reset can still find
    // "start".
    area->setValue(DOMString("edited"));
    area->resetToDefault();
    QCOMPARE(area->value().string(), QStringLiteral("start"));
}

void TestTextArea::setValueOutlivesChildTextChanges_data()
{
    QTest::addColumn<bool>("rendered");
    // The text in this column picks the steps: the test looks at how it starts and how it ends, so
    // the rows must keep to these words.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("afterChange");
    QTest::newRow("a clean value follows the text") << false << "nothing"
                                                    << "changed";
    QTest::newRow("a clean value follows the text in the widget") << true << "nothing"
                                                                  << "changed";
    QTest::newRow("a value set stays") << false << "setValue"
                                       << "kept";
    QTest::newRow("a value set stays in the widget") << true << "setValue"
                                                     << "kept";
    QTest::newRow("what the user typed stays") << true << "typed"
                                               << "kept";
    // This text starts with "setValue" and ends with "setDefaultValue", so both branches of the
    // test run: the value is set first, then the default is changed below it.
    QTest::newRow("a new default leaves a value set") << false << "setValue then setDefaultValue"
                                                      << "kept";
}

void TestTextArea::setValueOutlivesChildTextChanges()
{
    QFETCH(bool, rendered);
    QFETCH(QString, how);
    QFETCH(QString, afterChange);
    FormDocument fixture;
    // The area's renderer needs a parent, so the body gets one before attach() is called, in every
    // row, rendered or not.
    TestContainerRenderer& parentRenderer = *TestContainerRenderer::make(fixture.body());
    fixture.body()->setRenderer(&parentRenderer);
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea"));
    fixture.addText(area, QStringLiteral("start"));
    if (rendered)
        area->attach();
    if (how.startsWith(QLatin1String("setValue")))
        area->setValue(DOMString("kept"));
    else if (how == QLatin1String("typed"))
        typeIntoTextArea(area, QStringLiteral("kept"));
    int code = 0;
    // Plain "setValue" doesn't end this way, so that row changes the text child directly, as do
    // "typed" and "nothing". Both ways give the default "changed", and only the value may differ.
    if (how.endsWith(QLatin1String("setDefaultValue")))
        area->setDefaultValue(DOMString("changed"));
    else
        static_cast<CharacterDataImpl*>(area->firstChild())->setData(DOMString("changed"), code);
    QCOMPARE(code, 0);
    QCOMPARE(area->value().string(), afterChange);
    QCOMPARE(area->defaultValue().string(), QStringLiteral("changed"));
    if (rendered)
        QCOMPARE(static_cast<orvel::RenderTextArea*>(area->renderer())->text(), afterChange);
    // A reset brings the default back, and the text sets the value again from then on.
    area->resetToDefault();
    QCOMPARE(area->value().string(), QStringLiteral("changed"));
    // The first child is a text in every row, as setDefaultValue() puts its new text child first.
    static_cast<CharacterDataImpl*>(area->firstChild())->setData(DOMString("again"), code);
    QCOMPARE(area->value().string(), QStringLiteral("again"));
    if (rendered)
        area->detach();
    parentRenderer.detach();
}

void TestTextArea::widgetValueAndSelection()
{
    FormDocument fixture;
    TestContainerRenderer& parentRenderer = *TestContainerRenderer::make(fixture.body());
    fixture.body()->setRenderer(&parentRenderer);
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea", {"name", "t"}));
    fixture.addText(area, QStringLiteral("abc"));
    area->attach();
    auto* widget = dynamic_cast<orvel::RenderTextArea*>(area->renderer());
    // Stops here if the area got no renderer or one of another class, since the widget is used
    // from now on.
    QVERIFY(widget);
    QCOMPARE(widget->text(), QStringLiteral("abc"));

    // What the widget holds (a hard-wrapping widget ends every visual line with LF) is the value.
    typeIntoTextArea(area, QStringLiteral("typed\nline"));
    QCOMPARE(area->value().string(), QStringLiteral("typed\nline"));
    // Typing sets both marks: one says that there is a change not yet submitted, the other that
    // the text was changed in the widget.
    QVERIFY(area->hasUnsubmittedChange());
    QVERIFY(area->stateBits() & HTMLTextAreaElementImpl::WidgetChangedBit);
    bool contributed = false;
    QCOMPARE(formData(area, contributed), QByteArray("t=typed\r\nline"));

    // The script's text reaches the widget with its line breaks already turned into LF.
    area->setValue(DOMString("x\r\ny"));
    QCOMPARE(widget->text(), QStringLiteral("x\ny"));

    // The end is exclusive, counted in characters of the widget's text "x\ny": the range from 1 to
    // 2 covers just the line break, and 0 to 3 covers everything.
    area->setSelectionRange(1, 2);
    QCOMPARE(area->selectionStart(), 1L);
    QCOMPARE(area->selectionEnd(), 2L);
    // The two ends can also be moved one at a time; moving the start to 0 first keeps it before
    // the end.
    area->setSelectionStart(0);
    area->setSelectionEnd(3);
    QCOMPARE(area->selectionEnd(), 3L);
    QStringList log;
    area->addEventListener(SELECT_EVENT, new FunctionListener(&log, "area"), false);
    area->select();
    QCOMPARE(area->selectionStart(), 0L);
    QCOMPARE(area->selectionEnd(), 3L);
    // One entry in the log: select() fires the event once, and the range calls above, made before
    // the listener was added, are not part of it.
    QCOMPARE(log, QStringList {"area:select"});

    // rows and cols changes ask the renderer for new widths and a new layout.
    orvel::RenderObject* box = area->renderer();
    // Both marks are brought to rest first: no layout pending and the widths computed. What is
    // seen after the attribute change can then come only from that change.
    box->markNeedsLayout(false);
    box->computeMinMaxWidths();
    fixture.setAttribute(area, QStringLiteral("rows"), QStringLiteral("4"));
    QVERIFY(box->flag(orvel::RenderObject::SelfLayoutPending));
    QVERIFY(!box->flag(orvel::RenderObject::WidthBoundsValid));
    area->detach();
    parentRenderer.detach();
}

void TestTextArea::editsSurviveReattach()
{
    FormDocument fixture;
    TestContainerRenderer& parentRenderer = *TestContainerRenderer::make(fixture.body());
    fixture.body()->setRenderer(&parentRenderer);
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea"));
    fixture.addText(area, QStringLiteral("abc"));
    area->attach();
    typeIntoTextArea(area, QStringLiteral("user text"));
    area->detach();
    // The widget is gone at this point, so the typed text must have been copied into the element
    // before its renderer went away.
    QCOMPARE(area->renderer(), nullptr);
    QCOMPARE(area->value().string(), QStringLiteral("user text"));
    area->attach();
    // The new widget is filled from the element's value, not from the child text, which is still
    // "abc".
    QCOMPARE(static_cast<orvel::RenderTextArea*>(area->renderer())->text(), QStringLiteral("user text"));
    area->detach();
    parentRenderer.detach();
}

void TestTextArea::savedState()
{
    FormDocument fixture;
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea"));
    fixture.addText(area, QStringLiteral("default"));
    QVERIFY(area->maintainsFormState());
    // The state is the value plus one character at the end: M if there is a change not yet
    // submitted, a full stop if not.
    QCOMPARE(area->formState(), QStringLiteral("default."));
    // Reports a change as a widget would, though there is none here. The setValue() call after it
    // must not clear that mark, so the state ends in M.
    area->widgetTextChanged(QStringLiteral("typed"));
    area->setValue(DOMString("typed"));
    QCOMPARE(area->formState(), QStringLiteral("typedM"));

    auto* restored = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea"));
    fixture.addText(restored, QStringLiteral("parsed"));
    // The last character is cut off and read as the mark; the rest, line break included, is the
    // text. It replaces the parsed child text, so a later reset would give the restored text.
    restored->restoreFormState(QStringLiteral("line1\nline2M"));
    QCOMPARE(childText(restored), QStringLiteral("1:line1\nline2"));
    QCOMPARE(restored->value().string(), QStringLiteral("line1\nline2"));
    QVERIFY(restored->hasUnsubmittedChange());
    // A full stop at the end clears the mark that the state before had set.
    restored->restoreFormState(QStringLiteral("plain."));
    QCOMPARE(restored->value().string(), QStringLiteral("plain"));
    QVERIFY(!restored->hasUnsubmittedChange());
    // An empty state is no state at all.
    restored->restoreFormState(QString(""));
    QCOMPARE(restored->value().string(), QStringLiteral("plain"));
}

void TestTextArea::savedStateWithAutocompleteOff_data()
{
    QTest::addColumn<QStringList>("formAttributes");
    QTest::addColumn<QStringList>("areaAttributes");
    QTest::addColumn<bool>("saved");

    QTest::newRow("both on") << QStringList() << QStringList() << true;
    // The setting of the form counts for an area that has none of its own.
    QTest::newRow("form off") << QStringList {"autocomplete", "off"} << QStringList() << false;
    QTest::newRow("text area OFF") << QStringList() << QStringList {"autocomplete", "OFF"} << false;
    QTest::newRow("text area on") << QStringList() << QStringList {"autocomplete", "on"} << true;
}

void TestTextArea::savedStateWithAutocompleteOff()
{
    QFETCH(QStringList, formAttributes);
    QFETCH(QStringList, areaAttributes);
    QFETCH(bool, saved);
    FormDocument fixture;
    auto* form = fixture.add(fixture.body(), "form", formAttributes);
    // The area is added inside the form, not the body, so that it can find the form's attribute.
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.add(form, "textarea", areaAttributes));
    fixture.addText(area, QStringLiteral("secret"));
    // Nothing to save is told by a null string. An empty area would still give one character, its
    // mark, so the two can't be mixed up.
    QCOMPARE(area->formState().isNull(), !saved);
    if (saved)
        QCOMPARE(area->formState(), QStringLiteral("secret."));
}

void TestTextArea::selectWithoutRenderer()
{
    FormDocument fixture;
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea"));
    fixture.addText(area, QStringLiteral("abc"));
    // The range lives in the widget. Without one the call has no effect, and both ends read 0.
    area->setSelectionRange(1, 2);
    QCOMPARE(area->selectionStart(), 0L);
    QCOMPARE(area->selectionEnd(), 0L);
    QStringList log;
    // The event is sent even without a widget. The checks run inside the listener while select()
    // is at work, and the log entry compared below proves that the listener was reached.
    area->addEventListener(SELECT_EVENT,
        new FunctionListener(&log, "area",
            [](EventImpl* e) {
                QVERIFY(e->bubbles());
                QVERIFY(!e->cancelable());
            }),
        false);
    area->select();
    QCOMPARE(log, QStringList {"area:select"});
    QCOMPARE(area->type().string(), QStringLiteral("textarea"));
}

QTEST_MAIN(TestTextArea)
#include "tst_text_area.moc"
