// Every attribute accessor of the typed HTML handles, from the generated table: each getter
// reads its own attribute, each setter writes it, in the way of its kind.

#include "handle_fixture.h"

#include "core/document_impl.h"
#include "dom-api/html_element_handles.h"

#include <QtTest>

using namespace DOM;

namespace {

// Argument for a setter of whatever kind. One struct with a member for each C++ type lets the
// setters in the table share one signature; the row's kind picks the member that is read.
struct Value {
    DOMString text;
    bool flag = false;
    long number = 0;
};

// A null string becomes an invalid variant and an empty one a valid variant. accessor() relies on
// this to tell an absent attribute from an empty one.
QVariant asVariant(const DOMString& text)
{
    return text.isNull() ? QVariant() : QVariant(text.string());
}

QVariant asVariant(bool flag)
{
    return QVariant(flag);
}

// Widened so that the result has the same type as the qlonglong values it is compared with.
QVariant asVariant(long number)
{
    return QVariant(qlonglong(number));
}

// Picked by pasting the kind's name to ORVEL_ARG_, with string and url sharing the text member. A
// new kind needs a line here as well as a branch in accessor().
#define ORVEL_ARG_string(v) (v).text
#define ORVEL_ARG_url(v) (v).text
#define ORVEL_ARG_bool(v) (v).flag
#define ORVEL_ARG_long(v) (v).number

// One table row. The three functions hide the handle class, so a single test body can serve
// accessors of different classes.
struct Accessor {
    QString tag;
    QString attribute;
    QString kind;
    // Binds a handle of the class to the node: false when the handle stays null.
    std::function<bool(const Node&)> bind;
    // Null when the row has no getter or no setter.
    std::function<QVariant(const Node&)> get;
    // Reads the Value member of the row's kind and ignores the others.
    std::function<void(const Node&, const Value&)> set;
};

} // namespace

Q_DECLARE_METATYPE(Accessor)

class HTMLAccessorsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void accessor_data();
    void accessor();

private:
    // Shared by the rows. A row hangs its element into the body and removes it at the end, so the
    // next one finds the body as it was.
    HTMLDocument m_doc;
};

void HTMLAccessorsTest::initTestCase()
{
    // The url rows resolve relative values against this page address, which lies in the directory
    // "dir".
    static_cast<DocumentImpl*>(m_doc.handle())->setURL(QUrl("http://example.test/dir/page.html"));
    m_doc.open();
    m_doc.write("<html><head></head><body></body></html>");
    m_doc.close();
}

// The included table consists of calls to the macros below, so they must be defined before the
// include. Each call adds one row.
void HTMLAccessorsTest::accessor_data()
{
    QTest::addColumn<Accessor>("accessor");

// The handle is created null and then assigned, because it is the assignment from a node that
// checks the tag.
#define ORVEL_BIND(Class)                                                                                              \
    [](const Node& n) {                                                                                                \
        Class h;                                                                                                       \
        h = n;                                                                                                         \
        return !h.isNull();                                                                                            \
    }
// The getter's return type selects the asVariant overload, so the row need not name a C++ type.
#define ORVEL_GETTER(Class, getter)                                                                                    \
    [](const Node& n) {                                                                                                \
        Class h;                                                                                                       \
        h = n;                                                                                                         \
        return asVariant(h.getter());                                                                                  \
    }
#define ORVEL_SETTER(Class, kind, setter)                                                                              \
    [](const Node& n, const Value& v) {                                                                                \
        Class h;                                                                                                       \
        h = n;                                                                                                         \
        h.setter(ORVEL_ARG_##kind(v));                                                                                 \
    }
// The kind is used twice: as a string, which selects the branch in accessor(), and as a token,
// which selects the Value member for the setter.
#define ORVEL_ACCESSOR_GET_SET(Class, tag, kind, getter, setter, attribute)                                            \
    QTest::newRow(#Class "::" #getter "/" #setter) << Accessor {                                                       \
        tag, attribute, #kind, ORVEL_BIND(Class), ORVEL_GETTER(Class, getter), ORVEL_SETTER(Class, kind, setter)};
// The nullptr gives an empty function, which accessor() tests before use.
#define ORVEL_ACCESSOR_GET(Class, tag, kind, getter, attribute)                                                        \
    QTest::newRow(#Class "::" #getter) << Accessor {                                                                   \
        tag, attribute, #kind, ORVEL_BIND(Class), ORVEL_GETTER(Class, getter), nullptr};
#define ORVEL_ACCESSOR_SET(Class, tag, kind, setter, attribute)                                                        \
    QTest::newRow(#Class "::" #setter) << Accessor {                                                                   \
        tag, attribute, #kind, ORVEL_BIND(Class), nullptr, ORVEL_SETTER(Class, kind, setter)};

#include "html_accessor_cases.inc"
}

void HTMLAccessorsTest::accessor()
{
    QFETCH(Accessor, accessor);

    // A fresh element for the row, so its attribute is absent when the checks begin.
    Element element = m_doc.createElement(DOMString(accessor.tag));
    m_doc.body().appendChild(element);
    const DOMString attribute(accessor.attribute);

    // The handle takes its own tag and refuses another; a null handle answers null and
    // ignores writes.
    QVERIFY(accessor.bind(element));
    // A row whose class accepted a span would fail here, so the table cannot hold one.
    QVERIFY(!accessor.bind(m_doc.createElement("span")));
    QVERIFY(!accessor.bind(Node()));
    if (accessor.get) {
        // The null answer depends on the kind: false, 0, or a null string, which arrives as an
        // invalid variant.
        const QVariant nullAnswer = accessor.get(Node());
        if (accessor.kind == QLatin1String("bool"))
            QCOMPARE(nullAnswer, QVariant(false));
        else if (accessor.kind == QLatin1String("long"))
            QCOMPARE(nullAnswer, QVariant(qlonglong(0)));
        else
            QVERIFY(!nullAnswer.isValid());
    }
    if (accessor.set)
        accessor.set(Node(), Value {DOMString("x"), true, 1});

    // Asks the element anew at each call. It may be used only where the row has a getter, because
    // calling an empty std::function throws.
    auto read = [&] { return accessor.get(element); };
    auto stored = [&] { return element.getAttribute(attribute); };
    Value value;

    if (accessor.kind == QLatin1String("string")) {
        if (accessor.get) {
            QVERIFY(!read().isValid());
            // The value as the element stored it (a table keeps its own form of the border).
            element.setAttribute(attribute, "first value");
            QCOMPARE(read(), QVariant(stored().string()));
            // An attribute that is present but empty must give a valid, empty answer, not the null
            // of an absent one.
            element.setAttribute(attribute, "");
            QCOMPARE(read(), QVariant(stored().string()));
            QVERIFY(read().isValid());
        }
        if (accessor.set) {
            // What setting the attribute by name stores (a table keeps its own form of the border).
            Element twin = m_doc.createElement(DOMString(accessor.tag));
            // The twin is written by attribute name, so whatever change the element makes to the
            // value applies to both sides of the comparison.
            twin.setAttribute(attribute, " set by handle ");
            value.text = DOMString(" set by handle ");
            accessor.set(element, value);
            QCOMPARE(stored(), twin.getAttribute(attribute));
            // A null string removes the attribute instead of storing an empty value.
            value.text = DOMString();
            accessor.set(element, value);
            QVERIFY(!element.hasAttribute(attribute));
        }
    } else if (accessor.kind == QLatin1String("url")) {
        if (accessor.get) {
            QVERIFY(!read().isValid());
            element.setAttribute(attribute, "  sub/file.html ");
            // The blanks around the value are dropped and the rest is resolved against the page's
            // directory.
            QCOMPARE(read(), QVariant(QStringLiteral("http://example.test/dir/sub/file.html")));
        }
        if (accessor.set) {
            // Stored as given, not resolved.
            value.text = DOMString(" other.html");
            accessor.set(element, value);
            // The leading blank survives, so trimming belongs to reading and not to writing.
            QCOMPARE(stored().string(), QStringLiteral(" other.html"));
        }
    } else if (accessor.kind == QLatin1String("bool")) {
        if (accessor.get) {
            QCOMPARE(read(), QVariant(false));
            element.setAttribute(attribute, "");
            QCOMPARE(read(), QVariant(true));
            // Presence decides, not the text: even "no" reads as true.
            element.setAttribute(attribute, "no");
            QCOMPARE(read(), QVariant(true));
            // Clears the attribute so that the setter checks start without it.
            element.removeAttribute(attribute);
        }
        if (accessor.set) {
            value.flag = true;
            accessor.set(element, value);
            QVERIFY(element.hasAttribute(attribute));
            QCOMPARE(stored().string(), QString(""));
            // Needs the attribute that the step before has set; otherwise its absence would prove
            // nothing.
            value.flag = false;
            accessor.set(element, value);
            QVERIFY(!element.hasAttribute(attribute));
        }
    } else if (accessor.kind == QLatin1String("long")) {
        if (accessor.get) {
            QCOMPARE(read(), QVariant(qlonglong(0)));
            // Leading blanks are skipped and reading stops at the first non-digit, so " 42px"
            // gives 42. Without digits, as in "px", the answer is 0, the same as for an absent
            // attribute.
            element.setAttribute(attribute, " 42px");
            QCOMPARE(read(), QVariant(qlonglong(42)));
            element.setAttribute(attribute, "px");
            QCOMPARE(read(), QVariant(qlonglong(0)));
        }
        if (accessor.set) {
            value.number = -37;
            accessor.set(element, value);
            QCOMPARE(stored().string(), QStringLiteral("-37"));
        }
    } else {
        // Reports a kind that the table uses but this function has no branch for.
        QFAIL("unknown accessor kind");
    }
    m_doc.body().removeChild(element);
}

QTEST_MAIN(HTMLAccessorsTest)
#include "tst_html_accessors.moc"
