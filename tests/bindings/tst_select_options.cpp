// A select's options collection: its reads, the writes of selectedIndex, length and indices that grow,
// shrink, replace and remove options, and its add and remove methods, driven from the page's script.

#include "bound_page.h"

#include <QTest>

// Each row runs in a page of its own that run() builds, so options added, removed or selected by
// one row are not seen by the next. The data functions hold script code and the text it should
// return; the test functions do little more than choose the markup.
class SelectOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void writes_data();
    void writes();
    void removeCalls_data();
    void removeCalls();
    void addCalls_data();
    void addCalls();
    void optionGroups_data();
    void optionGroups();

private:
    static QString run(const QString& markup, const QString& code);
};

namespace {

// The options have ids in lower case and texts in upper case, so a result shows which of the two
// was read: list() gives "a b c", while the value of the first option is "A".
const char* const s_threeOptions = "<select id=s><option id=a>A<option id=b>B<option id=c>C</select>";

// The options by id (or text, "_" for none), and the error that stopped the code.
const char* const s_prelude
    = "var s = document.getElementById('s'), opts = s.options;"
      "function list() { return Array.prototype.map.call(s.options, function (o) {"
      "  return o.id || (o.firstChild && o.firstChild.data) || '_'; }).join(' '); }"
      "function attempt(f) { try { return f(); } catch (e) {"
      "  return (e.code !== undefined ? 'DOM ' + e.code : e.name + ': ' + e.message) + ' / ' + list(); } }";

} // namespace

// Builds a page from the markup and evaluates the prelude, followed by the row's code as the body
// of a function given to attempt(). The result is what the code returns. If it throws, the result
// is the error followed by " / " and the remaining options, so a row also shows whether a refused
// call changed the list.
QString SelectOptionsTest::run(const QString& markup, const QString& code)
{
    BoundPage page(markup);
    // The placeholder is filled in the short literal before the prelude is joined on, so the
    // prelude's own text is not searched for placeholders.
    return page.evaluate(QLatin1String(s_prelude) + QStringLiteral("attempt(function () { %1 })").arg(code));
}

void SelectOptionsTest::reads_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    const QString three = QString::fromLatin1(s_threeOptions);
    QTest::newRow("class and prototype chain")
        << three
        << "return [String(opts), opts instanceof HTMLCollection, typeof opts.item, opts.namedItem('b').id, "
           "opts.length].join(' ')"
        << "[object HTMLOptionsCollection] true function b 3";
    // The collection object is made anew by each read of s.options, so two reads are not
    // identical, yet both work on the same select.
    QTest::newRow("a new wrapper for every read")
        << three << "return [s.options === s.options, s.options[1].id].join(' ')"
        << "false b";
    // A select with a single choice picks its first option when none is marked. Without a value
    // attribute, the option's text serves as its value.
    QTest::newRow("selectedIndex and value of the default choice")
        << three << "return [opts.selectedIndex, opts.value].join(' ')"
        << "0 A";
    // A multiple select has no default choice, so the index is -1. The brackets make the empty
    // value visible in the result.
    QTest::newRow("nothing selected") << "<select id=s multiple><option value=v>A</select>"
                                      << "return [opts.selectedIndex, '[' + opts.value + ']'].join(' ')"
                                      << "-1 []";
    QTest::newRow("value attribute wins over the text") << "<select id=s><option>A<option value=q selected>B</select>"
                                                        << "return [opts.selectedIndex, opts.value].join(' ')"
                                                        << "1 q";
}

void SelectOptionsTest::reads()
{
    QFETCH(QString, markup);
    QFETCH(QString, code);
    QFETCH(QString, result);
    QCOMPARE(run(markup, code), result);
}

void SelectOptionsTest::writes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    // From three options to five adds two, and list() shows them as "_" because they have neither
    // id nor text.
    QTest::newRow("grow") << "opts.length = 5; return list()"
                          << "a b c _ _";
    QTest::newRow("grown options are options without text")
        << "opts.length = 4; var o = opts[3]; return [o.tagName, o.childNodes.length, o.ownerDocument === document]"
           ".join(' ')"
        << "OPTION 0 true";
    QTest::newRow("shrink") << "opts.length = 1; return list()"
                            << "a";
    // The list is empty, so the result starts with the bar; with no option left, selectedIndex is
    // -1.
    QTest::newRow("shrink to nothing") << "opts.length = 0; return list() + '|' + opts.selectedIndex"
                                       << "|-1";
    // The largest length that is accepted; the row for 10001 below covers the other side of the
    // limit.
    QTest::newRow("10000 accepted") << "opts.length = 10000; return opts.length"
                                    << "10000";
    // Taken off one at a time with a rebuild of the list after each, these cost their square (seconds
    // under the sanitizer, past the script limit of a page).
    QTest::newRow("10000 shrunk to one") << "opts.length = 10000; opts.length = 1; return list() + ' ' + s.length"
                                         << "a 1";
    // The selected option c is among those removed. The select falls back to its default choice,
    // the first option, and so the index is 0 and not -1.
    QTest::newRow("shrink past the selected option")
        << "opts[2].selected = true; opts.length = 2; return opts.selectedIndex + ' ' + list()"
        << "0 a b";
    // The listener sits on the select and hears the removals as they bubble up. Going from three
    // to one takes c first and then b.
    QTest::newRow("shrink tells removal listeners, the last first")
        << "var seen = []; s.addEventListener('DOMNodeRemoved', function (e) { seen.push(e.target.id); }, false);"
           "opts.length = 1; return seen.join(' ') + ' / ' + list()"
        << "c b / a";
    // The indices to remove are those of the length before the first removal.
    QTest::newRow("a removal listener that adds an option")
        << "s.addEventListener('DOMNodeRemoved', function (e) {"
           "  if (e.target.id === 'c') s.appendChild(new Option('x')); }, false);"
           "opts.length = 1; return list()"
        << "a x";
    // Fails with DOM code 1, the index size error, before anything is added: the list after the
    // slash is still the original one.
    QTest::newRow("10001 refused") << "opts.length = 10001; return 'no error'"
                                   << "DOM 1 / a b c";
    // This and the next three rows change nothing and raise no error. A string or a boolean is not
    // converted to a number, unlike the argument of remove(), where '1' counts as 1.
    QTest::newRow("negative length ignored") << "opts.length = -1; return list()"
                                             << "a b c";
    QTest::newRow("fractional length ignored") << "opts.length = 2.5; return list()"
                                               << "a b c";
    QTest::newRow("string length ignored") << "opts.length = '2'; return list()"
                                           << "a b c";
    QTest::newRow("boolean length ignored") << "opts.length = true; return list()"
                                            << "a b c";
    // With two options, a write at index 5 first fills indices 2, 3 and 4 with empty options and
    // then puts x at 5, which gives a length of 6. The option stored is the very object that was
    // assigned.
    QTest::newRow("index 5 of two options") << "opts.length = 2; var x = new Option('x'); opts[5] = x; return [list(), "
                                               "opts[5] === x, opts.length].join(' ')"
                                            << "a b _ _ _ x true 6";
    QTest::newRow("replace the first") << "opts[0] = new Option('x'); return list()"
                                       << "x b c";
    QTest::newRow("replace in the middle") << "opts[1] = new Option('x'); return list()"
                                           << "a x c";
    QTest::newRow("replace the last") << "opts[2] = new Option('x'); return list()"
                                      << "a b x";
    // An index equal to the length needs no filler and just appends.
    QTest::newRow("index at the end appends") << "opts[3] = new Option('x'); return list()"
                                              << "a b c x";
    // Null removes the option and the later ones move up, so no gap stays behind. Undefined in the
    // next row does the same.
    QTest::newRow("null at 0 removes") << "opts[0] = null; return list()"
                                       << "b c";
    QTest::newRow("undefined at 1 removes") << "opts[1] = undefined; return list()"
                                            << "a c";
    // The select receives a copy that belongs to the page's document. So opts[1] is not the object
    // assigned, while the original o stays in its own document; the copy keeps the id z.
    QTest::newRow("an option from another document is imported")
        << "var d = document.implementation.createDocument(null, 'r', null);"
           "var o = d.createElementNS('http://www.w3.org/1999/xhtml', 'option'); o.id = 'z';"
           "opts[1] = o; return [list(), opts[1] === o, opts[1].ownerDocument === document, o.ownerDocument === d]"
           ".join(' ')"
        << "a z c false true true";
    // An element of another kind, a string and a plain object are dropped without an error, and
    // the option at that index stays in place.
    QTest::newRow("not an option is ignored")
        << "opts[0] = document.createElement('p'); opts[1] = 'x'; opts[2] = {}; return list()"
        << "a b c";
    // Such writes are swallowed: foo reads back as undefined, value keeps the text of the selected
    // option, and '1x' is not taken for index 1 although it begins with a digit.
    QTest::newRow("names that are not numbers keep nothing")
        << "opts.foo = 1; opts.value = 'q'; opts['1x'] = new Option('x'); return [typeof opts.foo, opts.value, "
           "typeof opts['1x'], list()].join(' ')"
        << "undefined A undefined a b c";
    QTest::newRow("selectedIndex written")
        << "opts.selectedIndex = 2; return [opts.selectedIndex, opts.value].join(' ')"
        << "2 C";
    // An explicit -1 leaves nothing selected. The default choice does not come back, as it does
    // when the selected option is removed.
    QTest::newRow("selectedIndex -1 deselects") << "opts.selectedIndex = -1; return opts.selectedIndex"
                                                << "-1";
    // An index past the end is no error and is not cut down to the last option; it deselects like
    // -1.
    QTest::newRow("selectedIndex past the end deselects") << "opts.selectedIndex = 7; return opts.selectedIndex"
                                                          << "-1";
    // The select takes index writes in the same way as its collection. The first write gives a x
    // c, and null at 2 then removes c.
    QTest::newRow("index written on the select itself") << "s[1] = new Option('x'); s[2] = null; return list()"
                                                        << "a x";
}

void SelectOptionsTest::writes()
{
    QFETCH(QString, code);
    QFETCH(QString, result);
    QCOMPARE(run(QString::fromLatin1(s_threeOptions), code), result);
}

// Each code is a single call expression, since the test puts it on the right of an assignment to
// look at its return value.
void SelectOptionsTest::removeCalls_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    // Out of range, missing or not a number removes nothing: the first option is not a fallback.
    QTest::newRow("first") << "opts.remove(0)"
                           << "b c";
    QTest::newRow("last") << "opts.remove(2)"
                          << "a b";
    // The argument is converted to a number and cut towards zero, so 1.9 removes index 1, which is
    // b.
    QTest::newRow("truncated") << "opts.remove(1.9)"
                               << "a c";
    QTest::newRow("numeric string") << "opts.remove('1')"
                                    << "a c";
    QTest::newRow("out of range") << "opts.remove(99)"
                                  << "a b c";
    // A missing argument is not read as 0, while null further down does convert to 0 and removes
    // a.
    QTest::newRow("no argument") << "opts.remove()"
                                 << "a b c";
    QTest::newRow("not a number") << "opts.remove('x')"
                                  << "a b c";
    QTest::newRow("NaN") << "opts.remove(NaN)"
                         << "a b c";
    QTest::newRow("negative") << "opts.remove(-1)"
                              << "a b c";
    QTest::newRow("null is 0") << "opts.remove(null)"
                               << "b c";
}

void SelectOptionsTest::removeCalls()
{
    QFETCH(QString, code);
    QFETCH(QString, result);
    // Puts the returned value before the list. remove() is expected to return undefined in every
    // row, so that word is added to the expected text here and not in the table.
    QCOMPARE(run(QString::fromLatin1(s_threeOptions),
                 QStringLiteral("var r = %1; return String(r) + ' ' + list()").arg(code)),
        QStringLiteral("undefined ") + result);
}

void SelectOptionsTest::addCalls_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    QTest::newRow("append without a position") << "opts.add(new Option('x')); return list()"
                                               << "a b c x";
    // An undefined position counts as missing and appends. It does not become 0, as other values
    // that are not numbers do below.
    QTest::newRow("undefined position appends") << "opts.add(new Option('x'), undefined); return list()"
                                                << "a b c x";
    QTest::newRow("position at the count appends") << "opts.add(new Option('x'), 3); return list()"
                                                   << "a b c x";
    QTest::newRow("position past the count appends") << "opts.add(new Option('x'), 50); return list()"
                                                     << "a b c x";
    QTest::newRow("inserted before the position") << "opts.add(new Option('x'), 1); return list()"
                                                  << "a x b c";
    QTest::newRow("truncated position") << "opts.add(new Option('x'), 0.9); return list()"
                                        << "x a b c";
    // A string that is no number becomes 0 here and inserts in front, whereas the same string
    // passed to remove() does nothing.
    QTest::newRow("NaN position is 0") << "opts.add(new Option('x'), 'x'); return list()"
                                       << "x a b c";
    // The option is taken from its old place when it is inserted, so the list still has three
    // entries and c is not doubled.
    QTest::newRow("an existing option moves") << "opts.add(opts[2], 0); return list()"
                                              << "c a b";
    QTest::newRow("not an option") << "opts.add(document.createElement('p')); return 'added'"
                                   << "Error: Invalid argument to HTMLOptionsCollection::add / a b c";
    QTest::newRow("no argument") << "opts.add(); return 'added'"
                                 << "Error: Invalid argument to HTMLOptionsCollection::add / a b c";
    // A negative position is refused with an error and not treated as an append. The list after
    // the slash shows that the new option was not inserted.
    QTest::newRow("negative position") << "opts.add(new Option('x'), -1); return 'added'"
                                       << "Error: Invalid index argument to HTMLOptionsCollection::add / a b c";
    // The method is borrowed for the parent's children, a plain HTMLCollection. It checks the
    // object it is called on and throws a TypeError before it looks at the option.
    QTest::newRow("called on another collection")
        << "opts.add.call(s.parentNode.children, new Option('x')); return 'added'"
        << "TypeError: Attempt at calling a function that expects a HTMLOptionsCollection on a HTMLCollection / a b c";
}

void SelectOptionsTest::addCalls()
{
    QFETCH(QString, code);
    QFETCH(QString, result);
    QCOMPARE(run(QString::fromLatin1(s_threeOptions), code), result);
}

// Two ways of counting meet here. The position given to add() counts the select's list entries, in
// which the group is one: a 0, g 1, b 2, c 3. Index writes, remove() and length count options
// alone: a 0, b 1, c 2.
void SelectOptionsTest::optionGroups_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    // The list entries are a, the group g, b and c; b and c sit in g.
    QTest::newRow("before the group") << "opts.add(new Option('x'), 1); return list() + ' ' + opts[1].parentNode.id"
                                      << "a x b c s";
    // List entry 2 is b, so x goes in front of b and becomes a child of g. Position 1 in the row
    // before is the group itself, and there x becomes a child of the select.
    QTest::newRow("before an option in the group")
        << "opts.add(new Option('x'), 2); return list() + ' ' + opts[1].parentNode.id"
        << "a x b c g";
    // Option index 1 is b. Counted by list entries it would have been the group.
    QTest::newRow("remove an option in the group") << "opts.remove(1); return list() + ' ' + opts.length"
                                                   << "a c 2";
    QTest::newRow("null removes an option in the group") << "opts[2] = null; return list() + ' ' + opts.length"
                                                         << "a b 2";
    // Both options in the group are removed, but the emptied group itself stays in the document.
    QTest::newRow("shrink into the group")
        << "opts.length = 1; return list() + ' ' + document.getElementById('g').childNodes.length"
        << "a 0";
    // Three options are present, so a length of 4 adds one. Had the group been counted, there
    // would be nothing to add.
    QTest::newRow("length counts options only") << "opts.length = 4; return list() + ' ' + opts.length"
                                                << "a b c _ 4";
    QTest::newRow("replace an option in the group")
        << "opts[1] = new Option('x'); return list() + ' ' + opts[1].parentNode.id"
        << "a x c g";
}

void SelectOptionsTest::optionGroups()
{
    QFETCH(QString, code);
    QFETCH(QString, result);
    // The markup has no spaces between its tags, so the childNodes count of the group is not
    // raised by blank text nodes.
    QCOMPARE(run(QStringLiteral("<select id=s><option id=a>A<optgroup id=g><option id=b>B<option id=c>C</optgroup>"
                                "</select>"),
                 code),
        result);
}

QTEST_MAIN(SelectOptionsTest)

#include "tst_select_options.moc"
