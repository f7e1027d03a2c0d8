
/*
 * Runs a generic HTML element, outside any loaded page except in one test, through attribute
 * changes and reads back what they left behind: presentational style, inline style, flags, tree
 * counters, listeners and editability. Most tests build a Page, change the element through
 * Page::set() or an element method, then read the result through attributeStyle(), inlineStyle()
 * or the element itself. The two style readers look at separate declarations, which lets a test
 * show that a change reached one and not the other. Handler tests add a ListenerView, whose part
 * stands in for the script binding and records the requests it gets.
 */
#include "core/document_impl.h"
#include "core/event_listener.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "css/css_name_ids.h"
#include "css/css_style_declaration_impl.h"
#include "html/html_generic_element_impl.h"
#include "part/orvel_part.h"
#include "tests/common/owning_view.h"
#include "tests/common/shown_page.h"
#include "view/orvel_view.h"

#include <QtTest>

using namespace DOM;

namespace {

// What the script binding hands out for event-handler attributes.
class AttributeListener : public EventListener {
public:
    DOMString eventListenerType() override { return DOMString("_orvel_HTMLEventListener"); }
};

// Stands in for a part with scripting: there is no script proxy or owner frame, but handler
// attributes still get a listener.
class ListenerPart : public OrvelPart {
public:
    ScriptProxy* jScript() override { return nullptr; }
    NodeImpl* ownerFrameElement() const override { return nullptr; }
    // Returns a new object per call, so a test can tell by pointer whether a handler was replaced.
    // The part keeps only the text of the request, not the listener.
    EventListener* createHTMLEventListener(const QString& code, const QString& name, NodeImpl*, bool) override
    {
        // Stored as name=code, for example "onclick=a()", in call order, so one list comparison
        // checks both the arguments and the number of requests.
        requests << name + QLatin1Char('=') + code;
        return new AttributeListener;
    }
    QStringList requests;
};

// The using-declaration sits in the public section so that a test can reach m_part and read its
// recorded requests.
class ListenerView : public OwningView<ListenerPart> {
public:
    using OwningView::m_part;
};

// One document with one element of a tag; the element is referenced for the fixture's lifetime.
struct Page {
    // The document is referenced before the element is built on it. With the default null view
    // there is no part, so handler attributes get no listener.
    explicit Page(quint16 tag = ID_DIV, OrvelView* view = nullptr)
        : document(new DocumentImpl(view))
    {
        document->ref();
        element = new HTMLGenericElementImpl(document, tag);
        element->ref();
    }
    ~Page()
    {
        // Released in reverse order of creation, so the document is still referenced while the
        // element goes away.
        element->deref();
        document->deref();
    }
    // Sets an attribute by its text name, as a parser would, but through the numeric id. A null
    // value becomes a null DOMString, which removes the attribute; an empty string stays a value,
    // and contenteditable="" relies on that difference.
    void set(const char* name, const QString& value)
    {
        const QByteArray n(name);
        NameIdTable* names = nameTable(NameTableKind::LocalName);
        // addName() takes a reference on the name, so the id stays valid during the call that
        // follows; derefId() gives it back afterwards. Without that release each call would leave
        // a count behind.
        const quint16 local = names->addName(DOMString(n.constData()), NameIdTable::LowerCase);
        element->setAttributeById(
            makeCombinedId(emptyNamespace, local), value.isNull() ? DOMString() : DOMString(value));
        names->derefId(local);
    }
    // Reads what attributes declared, not the style attribute. The element may have no such
    // declaration yet, which gives a null string. QString compares null and empty as equal, so an
    // expected QString() matches both a missing declaration and an undeclared property.
    QString attributeStyle(int propertyId) const
    {
        CSSStyleDeclarationImpl* declaration = element->presentationalStyleDecls();
        return declaration ? declaration->getPropertyValue(propertyId).string() : QString();
    }
    QString inlineStyle(int propertyId) const
    {
        // Used without a null check: inlineStyleDecls() is expected to give an object even when no
        // style attribute was set, as attributeDeclarations() also relies on.
        return element->inlineStyleDecls()->getPropertyValue(propertyId).string();
    }
    DocumentImpl* document;
    HTMLGenericElementImpl* element;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot named X_data fills the table over which X
// runs once per row. Renaming one of a pair without the other cuts the test off from its rows.
class HTMLElementTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void attributeDeclarations_data();
    void attributeDeclarations();
    void alignRemovalAndMiddle();
    void presentationalAndStyleAttributeApart();
    void colorAttribute_data();
    void colorAttribute();
    void lengthAttribute_data();
    void lengthAttribute();
    void imageAlignment_data();
    void imageAlignment();
    void tabIndex_data();
    void tabIndex();
    void classFlagAndCounter_data();
    void classFlagAndCounter();
    void idAndNameCounters();
    void eventHandlerAttributes();
    void contentEditable();
    void contentEditableOfAShownPage_data();
    void contentEditableOfAShownPage();
    void inlineByTag_data();
    void inlineByTag();
    void namesAndNamespace();
};

void HTMLElementTest::attributeDeclarations_data()
{
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("property");
    QTest::addColumn<QString>("declared");

    // Capitals in the value check that keywords match whatever their case and are declared in
    // lower case.
    QTest::newRow("dir in capitals") << QByteArray("dir") << "RTL" << int(CSS_PROP_DIRECTION) << "rtl";
    // "middle" is no text-align keyword, so the attribute value is translated to "center" and not
    // copied.
    QTest::newRow("align middle") << QByteArray("align") << "MIDDLE" << int(CSS_PROP_TEXT_ALIGN) << "center";
    QTest::newRow("align justify") << QByteArray("align") << "justify" << int(CSS_PROP_TEXT_ALIGN) << "justify";
    QTest::newRow("contenteditable empty")
        << QByteArray("contenteditable") << "" << int(CSS_PROP_ORVEL_USER_INPUT) << "enabled";
    QTest::newRow("contenteditable TRUE")
        << QByteArray("contenteditable") << "TRUE" << int(CSS_PROP_ORVEL_USER_INPUT) << "enabled";
    // "false" declares "none" explicitly, which can switch editing off inside an editable
    // ancestor. An unknown value such as "maybe" declares nothing and leaves inheritance alone.
    QTest::newRow("contenteditable false")
        << QByteArray("contenteditable") << "false" << int(CSS_PROP_ORVEL_USER_INPUT) << "none";
    QTest::newRow("contenteditable inherit")
        << QByteArray("contenteditable") << "Inherit" << int(CSS_PROP_ORVEL_USER_INPUT) << "inherit";
    QTest::newRow("contenteditable other")
        << QByteArray("contenteditable") << "maybe" << int(CSS_PROP_ORVEL_USER_INPUT) << QString();
    // Checks that an attribute without a presentational meaning leaves no direction behind.
    QTest::newRow("lang is not presentational") << QByteArray("lang") << "en" << int(CSS_PROP_DIRECTION) << QString();
}

void HTMLElementTest::attributeDeclarations()
{
    QFETCH(QByteArray, attribute);
    QFETCH(QString, value);
    QFETCH(int, property);
    QFETCH(QString, declared);
    // A new page per row, so no declaration carries over from the row before.
    Page page;
    page.set(attribute.constData(), value);
    QCOMPARE(page.attributeStyle(property), declared);
    // Presentational attributes never write into the style attribute's declaration.
    QCOMPARE(page.element->inlineStyleDecls()->length(), 0ul);
}

void HTMLElementTest::alignRemovalAndMiddle()
{
    Page page;
    page.set("align", QStringLiteral("right"));
    QCOMPARE(page.attributeStyle(CSS_PROP_TEXT_ALIGN), QStringLiteral("right"));
    // The null string removes the attribute, and the declaration made from it has to go too.
    page.set("align", QString());
    QCOMPARE(page.attributeStyle(CSS_PROP_TEXT_ALIGN), QString());
}

void HTMLElementTest::presentationalAndStyleAttributeApart()
{
    Page page;
    // Called directly, with no width attribute on the element: the declaration alone is under
    // test. The bare number 120 is taken as pixels.
    page.element->addLengthAttributeStyle(CSS_PROP_WIDTH, DOMString("120"));
    page.set("style", QStringLiteral("color: red"));
    QCOMPARE(page.attributeStyle(CSS_PROP_WIDTH), QStringLiteral("120px"));
    QCOMPARE(page.inlineStyle(CSS_PROP_COLOR), QStringLiteral("red"));
    // The crosswise checks matter most here: colour must not show up among the attribute styles,
    // nor width in the inline ones.
    QCOMPARE(page.attributeStyle(CSS_PROP_COLOR), QString());
    QCOMPARE(page.inlineStyle(CSS_PROP_WIDTH), QString());
    // A new style attribute replaces what the old one declared.
    page.set("style", QStringLiteral("width: 5px"));
    QCOMPARE(page.inlineStyle(CSS_PROP_COLOR), QString());
    QCOMPARE(page.inlineStyle(CSS_PROP_WIDTH), QStringLiteral("5px"));
    // Both declarations now hold a width, 5px inline and 120px from the attribute side, and
    // neither overwrites the other.
    QCOMPARE(page.attributeStyle(CSS_PROP_WIDTH), QStringLiteral("120px"));
}

void HTMLElementTest::colorAttribute_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("declared");

    // A keyword is kept as written, while hash colours read back in rgb() form.
    QTest::newRow("name") << "red"
                          << "red";
    QTest::newRow("hash") << "#ff0000"
                          << "rgb(255, 0, 0)";
    // Characters that are not hex digits count as 0, giving f00b00e. Padded to nine places, this
    // splits into f00, b00 and e00, whose first two digits f0, b0 and e0 are 240, 176 and 224.
    QTest::newRow("legacy fooblue") << "fooblue"
                                    << "rgb(240, 176, 224)";
    QTest::newRow("legacy without hash") << "00ff00"
                                         << "rgb(0, 255, 0)";
    // Twelve digits split into 0001, 0002 and 0003. Taking the first two digits of each would give
    // black, so the shared leading zeros have to be dropped first, leaving 1, 2 and 3.
    QTest::newRow("legacy last place only") << "000100020003"
                                            << "rgb(1, 2, 3)";
    // Every colour property takes the keyword, so the parse succeeds before the "transparent" fallback.
    QTest::newRow("transparent is a CSS colour") << "transparent"
                                                 << "transparent";
    // No character is a hex digit; the text is not rejected but ends up as black.
    QTest::newRow("too short") << "xyz"
                               << "black";
}

void HTMLElementTest::colorAttribute()
{
    QFETCH(QString, text);
    QFETCH(QString, declared);
    Page page;
    page.element->addColorAttributeStyle(CSS_PROP_COLOR, DOMString(text));
    QCOMPARE(page.attributeStyle(CSS_PROP_COLOR), declared);
    // An empty value removes what an earlier one set.
    page.element->addColorAttributeStyle(CSS_PROP_COLOR, DOMString(""));
    QCOMPARE(page.attributeStyle(CSS_PROP_COLOR), QString());
}

void HTMLElementTest::lengthAttribute_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("multiLength");
    QTest::addColumn<QString>("declared");

    QTest::newRow("percent") << "50%" << false << "50%";
    // The star unit is asked for with multiLength set to true; the other rows pass false.
    QTest::newRow("multi-length star") << "50*" << true << "50*";
    // The leading blank is skipped and reading stops at the first character that does not belong
    // to the number, so 100 remains.
    QTest::newRow("leading blank and junk") << " 100abc" << false << "100px";
    // Values above the upper limit are cut to 8191 and not dropped.
    QTest::newRow("clamped") << "99999" << false << "8191px";
    QTest::newRow("empty changes nothing") << "" << false << "7px";
    QTest::newRow("no digits change nothing") << "wide" << false << "7px";
}

void HTMLElementTest::lengthAttribute()
{
    QFETCH(QString, text);
    QFETCH(bool, multiLength);
    QFETCH(QString, declared);
    Page page;
    // Gives the property a known value first. Rows that expect 7px thereby prove that the second
    // call left the declaration alone, which is unlike addColorAttributeStyle(), where an empty
    // value removes it.
    page.element->addLengthAttributeStyle(CSS_PROP_WIDTH, DOMString("7"));
    page.element->addLengthAttributeStyle(CSS_PROP_WIDTH, DOMString(text), false, multiLength);
    QCOMPARE(page.attributeStyle(CSS_PROP_WIDTH), declared);
}

void HTMLElementTest::imageAlignment_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("verticalAlign");
    QTest::addColumn<QString>("floating");

    QTest::newRow("absmiddle") << "AbsMiddle"
                               << "middle" << QString();
    // "center" and "absmiddle" share the CSS value "middle", while plain "middle" below maps to a
    // separate baseline-based keyword.
    QTest::newRow("center") << "center"
                            << "middle" << QString();
    QTest::newRow("absbottom") << "absbottom"
                               << "bottom" << QString();
    // Side values set two properties: the float and a vertical alignment of "top". The other known
    // values leave float undeclared.
    QTest::newRow("left") << "left"
                          << "top"
                          << "left";
    QTest::newRow("right") << "RIGHT"
                           << "top"
                           << "right";
    QTest::newRow("top") << "top"
                         << "top" << QString();
    QTest::newRow("middle") << "middle"
                            << "-orvel-baseline-middle" << QString();
    // "bottom" means the baseline here; only "absbottom" gives the CSS value "bottom".
    QTest::newRow("bottom") << "bottom"
                            << "baseline" << QString();
    QTest::newRow("texttop") << "texttop"
                             << "text-top" << QString();
    // An unknown value declares neither property, so no default sneaks in.
    QTest::newRow("unknown") << "sideways" << QString() << QString();
}

void HTMLElementTest::imageAlignment()
{
    QFETCH(QString, value);
    QFETCH(QString, verticalAlign);
    QFETCH(QString, floating);
    Page page(ID_IMG);
    page.element->addAlignAttributeStyle(DOMString(value));
    QCOMPARE(page.attributeStyle(CSS_PROP_VERTICAL_ALIGN), verticalAlign);
    QCOMPARE(page.attributeStyle(CSS_PROP_FLOAT), floating);
}

void HTMLElementTest::tabIndex_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("explicitIndex");
    QTest::addColumn<int>("index");

    QTest::newRow("number") << "3" << true << 3;
    QTest::newRow("negative") << "-1" << true << -1;
    // The index is kept in 16 bits: 70000 - 65536 = 4464.
    QTest::newRow("truncated to 16 bits") << "70000" << true << 4464;
    // Text that is no number still counts as an explicit index, with the value 0. Only removal
    // clears the explicit flag, so the index value alone cannot tell the two apart.
    QTest::newRow("not a number") << "x" << true << 0;
    QTest::newRow("removed") << QString() << false << 0;
}

void HTMLElementTest::tabIndex()
{
    QFETCH(QString, value);
    QFETCH(bool, explicitIndex);
    QFETCH(int, index);
    Page page;
    // Starts from 9 so that the "removed" and "not a number" rows show the old index being reset,
    // not merely an untouched default.
    page.set("tabindex", QStringLiteral("9"));
    page.set("tabindex", value);
    QCOMPARE(page.element->hasExplicitTabIndex(), explicitIndex);
    QCOMPARE(int(page.element->tabIndex()), index);
}

void HTMLElementTest::classFlagAndCounter_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("hasClass");

    QTest::newRow("names") << "a b" << true;
    // Blanks alone name no class, so the flag must be off although the attribute is present.
    QTest::newRow("two blanks") << "  " << false;
    // U+00A0 is treated as a blank here too, not as a class name.
    QTest::newRow("no-break space only") << QString(QChar(0xA0)) << false;
    QTest::newRow("removed") << QString() << false;
}

void HTMLElementTest::classFlagAndCounter()
{
    QFETCH(QString, value);
    QFETCH(bool, hasClass);
    Page page;
    // Gives each row an earlier class to replace or remove. The counter is read after this step,
    // so only the change under test is measured.
    page.set("class", QStringLiteral("x"));
    const quint32 before = page.document->treeVersion(2);
    page.set("class", value);
    QCOMPARE(page.element->flag(NodeImpl::HasClassFlag), hasClass);
    // Exactly one step for one change, also when the class is removed or holds only blanks.
    QCOMPARE(page.document->treeVersion(2), before + 1);
}

void HTMLElementTest::idAndNameCounters()
{
    Page page;
    // id and name advance the same counter, index 1, by one step each, hence the 2 below. Class
    // changes are counted under index 2.
    const quint32 before = page.document->treeVersion(1);
    page.set("id", QStringLiteral("main"));
    QVERIFY(page.element->flag(NodeImpl::HasIdFlag));
    page.set("name", QStringLiteral("n"));
    QCOMPARE(page.document->treeVersion(1), before + 2);
}

void HTMLElementTest::eventHandlerAttributes()
{
    // Declared before the page and therefore destroyed after it, so the document does not outlive
    // the view it was given.
    ListenerView view;
    Page page(ID_DIV, &view);
    page.set("onclick", QStringLiteral("a()"));
    EventListener* first = page.element->htmlEventListener(quint16(ATTR_CLICK_EVENT));
    QVERIFY(first);
    // A click handler from an attribute is filed under ATTR_CLICK_EVENT, so a lookup under the
    // plain CLICK_EVENT must come back empty.
    QVERIFY(!page.element->htmlEventListener(quint16(CLICK_EVENT)));
    page.set("onclick", QStringLiteral("b()"));
    QVERIFY(page.element->htmlEventListener(quint16(ATTR_CLICK_EVENT)) != first);
    // One entry after two assignments: the new handler replaces the old one instead of joining it.
    QCOMPARE(page.element->listenerList()->size(), 1);
    QCOMPARE(view.m_part.requests, QStringList({"onclick=a()", "onclick=b()"}));

    // Unlike click, mouseover has no separate attribute id here: its handler is found under
    // MOUSEOVER_EVENT itself. Removing the attribute removes the listener.
    page.set("onmouseover", QStringLiteral("c()"));
    QVERIFY(page.element->htmlEventListener(quint16(MOUSEOVER_EVENT)));
    page.set("onmouseover", QString());
    QVERIFY(!page.element->htmlEventListener(quint16(MOUSEOVER_EVENT)));

    // Without a component there is no listener to install.
    Page detached;
    detached.set("onclick", QStringLiteral("a()"));
    QVERIFY(!detached.element->htmlEventListener(quint16(ATTR_CLICK_EVENT)));
}

void HTMLElementTest::contentEditable()
{
    Page page;
    QCOMPARE(page.element->contentEditable().string(), QStringLiteral("false"));
    // The setter writes "true" for an empty string, whereas the attribute itself may be empty and
    // still declare "enabled".
    page.element->setContentEditable(DOMString(""));
    const quint32 attribute = makeCombinedId(emptyNamespace, ATTR_CONTENTEDITABLE);
    QCOMPARE(page.element->getAttribute(attribute).string(), QStringLiteral("true"));
    QCOMPARE(page.attributeStyle(CSS_PROP_ORVEL_USER_INPUT), QStringLiteral("enabled"));
    page.element->setContentEditable(DOMString("false"));
    QCOMPARE(page.element->getAttribute(attribute).string(), QStringLiteral("false"));
    // Here "inherit" removes the attribute. Written directly as an attribute value, the same word
    // stays and declares "inherit", as the data rows show.
    page.element->setContentEditable(DOMString("inherit"));
    QVERIFY(page.element->getAttribute(attribute).isNull());
}

void HTMLElementTest::contentEditableOfAShownPage_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("answer");

    QTest::newRow("editable") << "e"
                              << "true";
    QTest::newRow("inside an editable element") << "inner"
                                                << "true";
    // Its own contenteditable=false beats the editable parent; "inner" has no attribute and
    // inherits.
    QTest::newRow("switched off inside") << "off"
                                         << "false";
    QTest::newRow("plain element") << "plain"
                                   << "false";
    // The element carries contenteditable but is display:none, so the attribute alone does not
    // make the answer "true".
    QTest::newRow("not rendered") << "hidden"
                                  << "false";
}

// Once shown, the answer is the element's computed user-input state, inherited from its ancestors.
void HTMLElementTest::contentEditableOfAShownPage()
{
    QFETCH(QString, id);
    ListenerView view;
    auto* document = new HTMLDocumentImpl(&view);
    document->ref();
    document->setURL(QUrl(QStringLiteral("http://127.0.0.1:1/page.html")));
    showPage(document,
        QStringLiteral("<div id=e contenteditable><p id=inner>x</p><p id=off contenteditable=false>y</p></div>"
                       "<p id=plain>z</p><p id=hidden style='display:none' contenteditable>w</p>"));
    ElementImpl* element = elementById(document, id);
    QVERIFY(element);
    // QTEST fetches the "answer" column itself, which is why it has no QFETCH above. The cast
    // holds because the ids in this page sit on div and p elements.
    QTEST(static_cast<HTMLElementImpl*>(element)->contentEditable().string(), "answer");
    // Detached while the view still exists, and before the reference is given up.
    document->detach();
    document->deref();
}

void HTMLElementTest::inlineByTag_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("isInline");
    QTest::newRow("span") << int(ID_SPAN) << true;
    QTest::newRow("nobr") << int(ID_NOBR) << true;
    QTest::newRow("h1") << int(ID_H1) << false;
    // Page builds the generic class for whatever tag it gets, so this row records that class's
    // answer for the tag, not the one of the dedicated image class.
    QTest::newRow("img") << int(ID_IMG) << false;
}

void HTMLElementTest::inlineByTag()
{
    QFETCH(int, tag);
    QFETCH(bool, isInline);
    // Test columns hold int, while the constructor takes quint16; the explicit cast keeps the
    // braces from rejecting a narrowing conversion.
    Page page {quint16(tag)};
    QCOMPARE(page.element->isInline(), isInline);
}

void HTMLElementTest::namesAndNamespace()
{
    Page page(ID_BLOCKQUOTE);
    QCOMPARE(page.element->id(), quint32(ID_BLOCKQUOTE));
    QCOMPARE(page.element->namespaceURI().string(), QStringLiteral("http://www.w3.org/1999/xhtml"));
    // A new document is in XHTML mode: names keep their case.
    QVERIFY(!page.element->flag(NodeImpl::HTMLNamesFlag));

    // A generic element of a tag met at run time keeps its name alive while it exists.
    NameIdTable* names = nameTable(NameTableKind::LocalName);
    const quint16 id = names->addName(DOMString("orvel-test-tag"), NameIdTable::LowerCase);
    auto* element = new HTMLGenericElementImpl(page.document, id);
    element->ref();
    // Drops the reference from addName(), so the count of 1 below can only be the element's own.
    names->derefId(id);
    QCOMPARE(names->refCount(id), 1);
    NodeImpl* clone = element->cloneNode(false);
    QCOMPARE(clone->id(), quint32(id));
    clone->deref();
    element->deref();
    // Zero only once both clone and element are gone: each has to return the references it took on
    // the name.
    QCOMPARE(names->refCount(id), 0);
}

// Q_OBJECT is used in a class defined in this .cpp, so the generated .moc has to be included after
// the class for its meta-object code to be built.
QTEST_MAIN(HTMLElementTest)
#include "tst_html_element.moc"
