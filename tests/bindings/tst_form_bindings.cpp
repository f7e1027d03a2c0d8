// The script face of forms and their controls: the kinds' own properties and methods (names, values,
// the checked state before and after a change, selection ranges, option text, select add, remove and
// item), and form.submit() under the page's pop-up policy with its question.

#include "bound_page.h"
#include "platform/zconfig/zconfig.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "settings/orvel_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A part that keeps the submissions its forms ask for instead of loading them.
class SubmissionRecorder : public OrvelPart {
public:
    // The cast gives the first null the type QWidget*, so the part is built without a parent
    // widget.
    SubmissionRecorder()
        : OrvelPart(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI)
    {
    }
    // Replaces the part's own handling without calling it, so a submission ends here as one line
    // of text and nothing is loaded. The last two arguments are ignored.
    void submitForm(const QString& method, const QString& url, const QByteArray& formData, const QString& target,
        const QString&, const QString&) override
    {
        // The four-argument arg() fills all places in one pass, so a percent sequence inside the
        // URL or the form data is not taken for a placeholder. The brackets keep an empty target
        // visible: "get /find q=1 []".
        submissions.append(QStringLiteral("%1 %2 %3 [%4]").arg(method, url, QString::fromLatin1(formData), target));
    }
    // One line for each submission, in order; an empty list means that no submission reached the
    // part.
    QStringList submissions;
};

// Takes the policy through a real configuration file, so the settings read it as they would a
// user's. It changes the settings of the given part in place, so it must run after the page is
// built and before the script submits. The row names of submission_data() give the numbers: 0
// allow, 1 ask, 2 deny, 3 smart.
void setPopupPolicy(OrvelPart* part, int policy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvelrc"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[Java/JavaScript Settings]\nWindowOpenPolicy=%1\n").arg(policy).toUtf8());
    // Closing flushes the buffered text; without it the configuration below could read an empty
    // file.
    file.close();
    ZConfig config(path, ZConfig::SimpleConfig);
    const_cast<OrvelSettings*>(part->settings())->init(&config, false);
}

// Answers every question with one button and keeps what was asked.
struct QuestionAnswers {
    // The hook keeps a pointer to this object, so the object must stay where it is and outlive
    // every question it should answer. The button is captured by value.
    explicit QuestionAnswers(ZMessageBox::ButtonCode button)
    {
        ZMessageBox::setTestHook([this, button](const ZMessageBox::Request& request) {
            requests.append(request);
            ZMessageBox::Answer answer;
            answer.button = button;
            return answer;
        });
    }
    // Puts an empty hook back, so that no later question calls into a destroyed object.
    ~QuestionAnswers() { ZMessageBox::setTestHook(ZMessageBox::TestHook()); }
    // The requests in the order they were asked; tests read an empty list as "no question".
    QList<ZMessageBox::Request> requests;
};

// Script helper put in front of each property row. It turns a result or an exception into text: a
// normal return gives its string, an exception with a code gives "DOM 8", and any other gives its
// name and message.
const char* const s_attempt = "function attempt(f) { try { return String(f()); } catch (e) {"
                              "  return e.code !== undefined ? 'DOM ' + e.code : e.name + ': ' + e.message; } }";

} // namespace

class FormBindingsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row.
    void properties_data();
    void properties();
    void checkedStateAfterAChange();
    void selectionOfARenderedInput();
    void formReset();
    void submission_data();
    void submission();
    void submissionQuestionEscapesTheAction();
};

// Each row is a page, a script and the string that the script's last expression must give. Rows
// join several reads into one string, so one comparison covers them all.
void FormBindingsTest::properties_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    // Shared by most rows. The select holds three options in tree order, A directly and B and C
    // inside the group, so their indexes are 0, 1 and 2. Only B has a value attribute. The last
    // input stands outside the form.
    const QString form = QStringLiteral(
        "<form id=f action=/go><input id=i name=q value=v><select id=s name=sel><option id=a>A<optgroup id=g>"
        "<option id=b value=bv>B<option id=c>C</optgroup></select><textarea id=t name=ta>Hello</textarea>"
        "<button id=bt>go</button><fieldset id=fs><legend id=lg>l</legend></fieldset><label id=lb>x</label>"
        "</form><input id=outside>");

    // The input, the select, the textarea and the button count, the fieldset, legend and label do
    // not: 4. Each read of elements gives a new script object, hence the false.
    QTest::newRow("form elements and length")
        << form
        << "var f = $('f'); [f.elements.length, f.length, f.elements.q.value, f.elements === f.elements].join(' ')"
        << "4 4 v false";
    // Unlike the length above, this covers the option, fieldset, legend and label too: they find
    // their form although they are not all counted in it.
    QTest::newRow("the form of every control") << form
                                               << "var f = $('f'); ['i', 's', 'a', 't', 'bt', 'fs', 'lg', "
                                                  "'lb'].map(function (id) { return $(id).form === f; })"
                                                  ".join(' ') + ' ' + $('outside').form"
                                               << "true true true true true true true true null";
    // The named control is found before the prototype's method, so f.submit is the input element
    // and not a function.
    QTest::newRow("a control named submit hides the method")
        << "<form id=f><input name=submit></form>"
        << "var f = $('f'); [typeof f.submit, f.submit.tagName].join(' ')"
        << "object INPUT";
    // Option A has no value attribute, so its text stands in as the select's value. The length
    // counts options, including those in the group, but not the group itself.
    QTest::newRow("select reads")
        << form << "var s = $('s'); [s.type, s.value, s.selectedIndex, s.length, s.name, s.options.length].join(' ')"
        << "select-one A 0 3 sel 3";
    QTest::newRow("select-multiple") << "<select id=s multiple></select>"
                                     << "$('s').type"
                                     << "select-multiple";
    // Writing 'bv' selects index 1. The index 2.7 is cut to 2, which is C, whose value is its
    // text. The name write shows in the attribute as well.
    QTest::newRow("select writes")
        << form
        << "var s = $('s'); s.value = 'bv'; var a = s.selectedIndex; s.selectedIndex = 2.7; var b = s.value;"
           "s.name = 'n2'; [a, b, s.name, s.getAttribute('name')].join(' ')"
        << "1 C n2 n2";
    // The refused write throws code 1 and changes nothing: the length stays at the 5 set just
    // before.
    QTest::newRow("select length write goes to the options")
        << form << "var s = $('s'); s.length = 5; [attempt(function () { s.length = 10001; }), s.length].join(' ')"
        << "DOM 1 5";
    QTest::newRow("select length grows and shrinks")
        << form << "var s = $('s'); s.length = 5; var a = s.length; s.length = 1; [a, s.length].join(' ')"
        << "5 1";
    // x goes in before A, giving x, A, B, C; a null reference then appends y at index 4. The
    // paragraph is no option and is dropped without an exception, so the length is 5.
    QTest::newRow("select add before an element")
        << form
        << "var s = $('s'); var o = new Option('x'); s.add(o, $('a')); var p = new Option('y'); s.add(p, null);"
           "s.add(document.createElement('p'), null); [s.options[0] === o, s.options[4] === p, s.length].join(' ')"
        << "true true 5";
    // Given an element, remove() wants a direct child of the select. B's parent is the group, so
    // it throws code 8; the next row removes the same option by its index.
    QTest::newRow("select remove of an option in a group") << form << "attempt(function () { $('s').remove($('b')); })"
                                                           << "DOM 8";
    QTest::newRow("select remove by index reaches into the group")
        << form << "var s = $('s'); s.remove(1); [s.length, String($('b'))].join(' ')"
        << "2 null";
    QTest::newRow("select remove of a direct option") << form << "var s = $('s'); s.remove($('a')); s.options[0].id"
                                                      << "b";
    // -1 and NaN both end up as index 0, while an index past the end gives null.
    QTest::newRow("select item")
        << form << "var s = $('s'); [s.item(1).id, s.item(-1).id, s.item(NaN).id, String(s.item(9))].join(' ')"
        << "b a a null";
    QTest::newRow("option reads")
        << form << "var b = $('b'); [b.index, b.selected, b.text, b.value, $('c').value, $('c').index].join(' ')"
        << "1 false B bv C 2";
    // The option has three children: text, the b element, text. Only the first text node's data
    // changes, so three children remain.
    QTest::newRow("option text write replaces the first text child")
        << "<select><option id=o>a<b>bold</b>c</option></select>"
        << "var o = $('o'); o.text = 'z'; [o.firstChild.data, o.childNodes.length].join(' ')"
        << "z 3";
    QTest::newRow("option text write appends when there is no text")
        << "<select><option id=o></option></select>"
        << "var o = $('o'); o.text = 'z'; [o.text, o.childNodes.length].join(' ')"
        << "z 1";
    // The 1 is converted to true, and selecting C moves the select's index to 2.
    QTest::newRow("option selected and value writes")
        << form
        << "var c = $('c'); c.selected = 1; c.value = 'cv'; [$('s').selectedIndex, c.getAttribute('value')].join(' ')"
        << "2 cv";
    // Joined with bars so that the empty placeholder at the end can be seen.
    QTest::newRow("input reads") << form
                                 << "var i = $('i'); [i.value, i.type, i.name, i.checked, i.placeholder].join('|')"
                                 << "v|text|q|false|";
    // The value is read before the type changes, so the row does not depend on what a checkbox
    // answers as its value.
    QTest::newRow("input writes")
        << form
        << "var i = $('i'); i.value = 'w'; i.name = 'r'; i.placeholder = 'p'; var v = i.value; i.type = 'checkbox';"
           "[v, i.name, i.getAttribute('name'), i.placeholder, i.type].join('|')"
        << "w|r|r|p|checkbox";
    // Writing status also turns checked off, but defaultChecked stays true because the attribute
    // is left alone.
    QTest::newRow("checked and status are one state") << "<input id=c type=checkbox checked>"
                                                      << "var c = $('c'); var a = [c.checked, c.status]; c.status = "
                                                         "false; a.concat([c.checked, c.defaultChecked]).join(' ')"
                                                      << "true true false true";
    QTest::newRow("indeterminate is stored")
        << "<input id=c type=checkbox>"
        << "var c = $('c'); var a = c.indeterminate; c.indeterminate = true; var b = c.indeterminate;"
           "c.indeterminate = 0; [a, b, c.indeterminate].join(' ')"
        << "false true false";
    // Without a rendered box the selection writes do nothing and the reads give undefined; neither
    // throws.
    QTest::newRow("selection of an input that is not rendered")
        << "<input id=i value=abc style='display:none'>"
        << "var i = $('i'); i.setSelectionRange(1, 2); i.selectionStart = 1; [typeof i.selectionStart, "
           "typeof i.selectionEnd].join(' ')"
        << "undefined undefined";
    QTest::newRow("textarea reads")
        << form << "var t = $('t'); [t.type, t.name, t.defaultValue, t.value, t.textLength].join(' ')"
        << "textarea ta Hello Hello 5";
    // The length follows the current value, 'abc' with 3 characters, and not the default 'D'.
    QTest::newRow("textarea writes") << form
                                     << "var t = $('t'); t.defaultValue = 'D'; var d = t.defaultValue; t.value = 'abc';"
                                        "t.name = 'u'; [d, t.value, t.textLength, t.name].join(' ')"
                                     << "D abc 3 u";
    // Once the value is set, changes to the child text and to the default no longer show in it.
    // Only the reset drops the set value and takes up the default 'D'.
    QTest::newRow("a textarea value set outlives its text")
        << form
        << "var t = $('t'); t.value = 'kept'; t.firstChild.data = 'x'; var kept = t.value;"
           " t.appendChild(document.createTextNode('y')); t.defaultValue = 'D'; var still = t.value;"
           " t.form.reset(); [kept, still, t.value].join(' ')"
        << "kept kept D";
    QTest::newRow("button type")
        << "<button id=a>a</button><button id=b type=reset>b</button><button id=c type=button>c</button>"
        << "[$('a').type, $('b').type, $('c').type].join(' ')"
        << "submit reset button";
    // The handler has run by the time click() returns, so n is already 1 when it is read.
    QTest::newRow("button click fires a click") << "<button id=b type=button>b</button>"
                                                << "var n = 0; $('b').onclick = function () { ++n; }; $('b').click(); n"
                                                << "1";
    // The script has no attempt() around the writes, so an exception from one of them would fail
    // the row too.
    QTest::newRow("read-only kind properties ignore writes")
        << form
        << "var f = $('f'); f.length = 9; f.elements = 1; $('s').type = 'x'; [f.length, f.elements.length, "
           "$('s').type].join(' ')"
        << "4 4 select-one";
}

void FormBindingsTest::properties()
{
    QFETCH(QString, markup);
    QFETCH(QString, code);
    QFETCH(QString, result);
    // A new page for each row, so the writes of one row cannot reach the next.
    BoundPage page(markup);
    QCOMPARE(page.evaluate(QLatin1String(s_attempt)
                 + QStringLiteral("var $ = function (id) { return document.getElementById(id); };") + code),
        result);
}

void FormBindingsTest::checkedStateAfterAChange()
{
    // The attribute decides until the state is first changed; afterwards only changes of the state do.
    BoundPage page(QStringLiteral("<input id=c type=checkbox checked><input id=d type=checkbox>"));
    // d follows its attribute: false, true once it is set, false once it is removed. c is switched
    // off by script, so setting and removing its attribute both leave it false.
    QCOMPARE(page.evaluate(QStringLiteral("var c = document.getElementById('c'), d = document.getElementById('d');"
                                          "var r = [c.checked, d.checked]; d.setAttribute('checked', '');"
                                          "r.push(d.checked); c.checked = false; c.setAttribute('checked', 'checked');"
                                          "r.push(c.checked); d.removeAttribute('checked'); r.push(d.checked);"
                                          "c.removeAttribute('checked'); r.push(c.checked); r.join(' ')")),
        QStringLiteral("true false true false false false"));
}

void FormBindingsTest::selectionOfARenderedInput()
{
    BoundPage page(QStringLiteral("<input id=i value=abcdef><textarea id=t>abcdef</textarea>"
                                  "<textarea id=h style='display:none'>abc</textarea>"));
    // The selection of an input needs its rendered box, so layout must come before the script;
    // compare the row for an input that is not rendered.
    page.document()->updateLayout();
    // Fractions are cut and NaN counts as 0: 1.9 becomes 1 and 3.9 becomes 3. A hidden textarea
    // answers 0 where a hidden input answers undefined.
    QCOMPARE(page.evaluate(QStringLiteral("var i = document.getElementById('i'), t = document.getElementById('t');"
                                          "i.setSelectionRange(1.9, 4); t.setSelectionRange(NaN, 3.9);"
                                          "var h = document.getElementById('h');"
                                          "[typeof i.selectionStart, i.selectionEnd, t.selectionStart, t.selectionEnd, "
                                          "h.selectionStart].join(' ')")),
        QStringLiteral("number 4 0 3 0"));
    // The global i from the script above is still there, since both run in the same page. The
    // first script checked only the type of the start; this checks its number.
    QCOMPARE(page.evaluate(QStringLiteral("i.selectionStart")), QStringLiteral("1"));
}

// reset() fires the reset event once, returns undefined and brings both controls back to the
// values in the markup.
void FormBindingsTest::formReset()
{
    BoundPage page(QStringLiteral("<form id=f><input id=i value=a><textarea id=t>b</textarea></form>"));
    QCOMPARE(
        page.evaluate(QStringLiteral("var f = document.getElementById('f'), n = 0; f.onreset = function () { ++n; };"
                                     "var i = document.getElementById('i'), t = document.getElementById('t');"
                                     "i.value = 'x'; t.value = 'y'; var r = f.reset();"
                                     "[String(r), n, i.value, t.value].join(' ')")),
        QStringLiteral("undefined 1 a b"));
}

// The outcome lists what must be seen, "asked", "submitted", both or, when empty, neither. The
// answer matters only where a question is expected; in the deny rows it is yes, or the outcome
// shows no question, so an unexpected question shows up as "asked".
void FormBindingsTest::submission_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("gesture");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("outcome");
    const int yes = int(ZMessageBox::PrimaryAction);
    const int no = int(ZMessageBox::SecondaryAction);
    QTest::newRow("allow, new window, timer") << 0 << "_blank" << false << no << "submitted";
    QTest::newRow("ask, new window, allowed") << 1 << "_blank" << false << yes << "asked submitted";
    QTest::newRow("ask, new window, refused") << 1 << "_blank" << true << no << "asked";
    // A null target leaves the attribute out, so the form loads in its own window and no policy
    // applies.
    QTest::newRow("ask, no target") << 1 << QString() << false << no << "submitted";
    QTest::newRow("ask, _self in capitals") << 1 << "_SELF" << false << no << "submitted";
    QTest::newRow("deny, new window, gesture") << 2 << "_blank" << true << yes << "";
    QTest::newRow("deny, no target") << 2 << QString() << false << yes << "submitted";
    // submission() adds a child frame named "menu", so this target opens no new window. The next
    // row names no frame and counts as a new window.
    QTest::newRow("deny, existing frame") << 2 << "menu" << false << no << "submitted";
    QTest::newRow("deny, a frame that does not exist") << 2 << "nowhere" << true << yes << "";
    // Under this policy the gesture alone decides about a new window: allowed here, dropped
    // without a question when a timer submits.
    QTest::newRow("smart, new window, gesture") << 3 << "_blank" << true << no << "submitted";
    QTest::newRow("smart, new window, timer") << 3 << "_blank" << false << yes << "";
    QTest::newRow("smart, no target, timer") << 3 << QString() << false << no << "submitted";
}

void FormBindingsTest::submission()
{
    QFETCH(int, policy);
    QFETCH(QString, target);
    QFETCH(bool, gesture);
    QFETCH(int, answer);
    QFETCH(QString, outcome);
    auto* recorder = new SubmissionRecorder;
    const QString targetAttribute = target.isNull() ? QString() : QStringLiteral(" target=%1").arg(target);
    BoundPage page(
        QStringLiteral("<form id=f action=/find%1><input name=q value=1></form>").arg(targetAttribute), recorder);
    setPopupPolicy(page.part, policy);
    OrvelPart frame(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    page.part->addChildFrame(orvel::ChildFrame::KindIFrame, QStringLiteral("menu"), &frame);
    // Must be in place before the script runs, and it lives to the end of the function because the
    // checks below read its requests.
    QuestionAnswers answers {ZMessageBox::ButtonCode(answer)};
    // The two flags are set as opposites, so the script runs either as inline code, which counts
    // as a gesture, or as a timer's action.
    page.interpreter()->setEvaluatingInlineCode(gesture);
    page.interpreter()->setRunningTimerAction(!gesture);
    const QString result = page.evaluate(QStringLiteral("String(document.getElementById('f').submit())"));
    // Both flags are cleared before the first check, because a failing check returns from the
    // function at once.
    page.interpreter()->setEvaluatingInlineCode(false);
    page.interpreter()->setRunningTimerAction(false);

    // submit() returns undefined whether the form was sent, refused or dropped.
    QCOMPARE(result, QStringLiteral("undefined"));
    QStringList seen;
    if (!answers.requests.isEmpty())
        seen.append(QStringLiteral("asked"));
    if (!recorder->submissions.isEmpty()) {
        seen.append(QStringLiteral("submitted"));
        // Comparing the whole list also proves that the form was submitted only once.
        QCOMPARE(recorder->submissions, QStringList(QStringLiteral("get /find q=1 [%1]").arg(target)));
    }
    QCOMPARE(seen.join(' '), outcome);
    if (!answers.requests.isEmpty()) {
        const ZMessageBox::Request& question = answers.requests.first();
        QCOMPARE(question.title, QStringLiteral("a.example.org - Confirmation: JavaScript Popup"));
        QCOMPARE(question.primary.text(), QStringLiteral("Allow"));
        QCOMPARE(question.secondary.text(), QStringLiteral("Do Not Allow"));
        QCOMPARE(question.text,
            QStringLiteral("<qt>This site is submitting a form which will open <p>/find</p> in a "
                           "new browser window via JavaScript.<br />Do you want to allow the form "
                           "to be submitted?</qt>"));
    }
}

void FormBindingsTest::submissionQuestionEscapesTheAction()
{
    // The action is page text: shortened, then escaped, so its markup shows as text in the question.
    auto* recorder = new SubmissionRecorder;
    // 137 characters in all, long enough to be shortened, with markup at the start and an
    // ampersand near the end so that both kept ends show the escaping.
    const QString action = QStringLiteral("/x<b>bold</b>") + QString(120, QLatin1Char('a')) + QStringLiteral("&end");
    BoundPage page(QStringLiteral("<form id=f target=_blank></form><form id=e target=_blank></form>"), recorder);
    setPopupPolicy(page.part, 1);
    QuestionAnswers answers {ZMessageBox::SecondaryAction};
    // Handed over as a script value, so the text needs no quoting inside the script.
    page.setGlobal("action", Sarv::jsString(Sarv::UString(action)));
    page.evaluate(QStringLiteral("var f = document.getElementById('f'); f.action = action; f.submit();"
                                 "document.getElementById('e').submit();"));
    // Both forms open a new window under the ask policy, so there are two questions, in the order
    // of the submit() calls; both are refused.
    QCOMPARE(answers.requests.size(), 2);
    QVERIFY(recorder->submissions.isEmpty());
    const QString text = answers.requests.at(0).text;
    // Cuts out what stands between the first paragraph tags. The action's own markup is escaped,
    // so it cannot end the cut early.
    const QString shown = text.section(QStringLiteral("<p>"), 1).section(QStringLiteral("</p>"), 0, 0);
    QVERIFY2(shown.startsWith(QStringLiteral("/x&lt;b&gt;bold&lt;/b&gt;aaa")), qPrintable(shown));
    // The whole "&amp;" shows that the escaping came after the shortening and was not cut through.
    QVERIFY2(shown.endsWith(QStringLiteral("aaa&amp;end")), qPrintable(shown));
    // Either form of ellipsis is accepted as the sign that the middle was left out.
    QVERIFY(shown.contains(QStringLiteral("...")) || shown.contains(QChar(0x2026)));
    QVERIFY(!text.contains(QStringLiteral("<b>")));
    // Without an action the plain question is asked.
    QCOMPARE(answers.requests.at(1).text,
        QStringLiteral("This site is submitting a form which will open up a new browser window via JavaScript.\n"
                       "Do you want to allow the form to be submitted?"));
}

QTEST_MAIN(FormBindingsTest)

#include "tst_form_bindings.moc"
