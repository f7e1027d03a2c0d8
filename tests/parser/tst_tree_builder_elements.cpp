#include "tree_serialiser.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/tokenizer_input_string.h"
#include "forms/html_button_element_impl.h"
#include "forms/html_field_set_element_impl.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_label_element_impl.h"
#include "forms/html_text_area_element_impl.h"
#include "html/html_canvas_element_impl.h"
#include "html/html_generic_element_impl.h"
#include "html/html_image_element_impl.h"
#include "html/html_script_element_impl.h"
#include "parser/html_tokenizer.h"
#include "parser/orvel_parser.h"

#include <QtTest>

#include <typeinfo>

using namespace DOM;

namespace {

// Owns a parsed document for the length of a test.
struct ParsedDocument {
    explicit ParsedDocument(const QString& markup, const QStringList& restoreState = QStringList())
        : document(newHTMLTestDocument(2))
    {
        document->ref();
        if (!restoreState.isEmpty())
            document->setRestoreState(restoreState);
        parseMarkup(document, markup);
    }
    ~ParsedDocument() { document->deref(); }
    ParsedDocument(const ParsedDocument&) = delete;
    ParsedDocument& operator=(const ParsedDocument&) = delete;

    // The elements with this tag id, in document order.
    QList<ElementImpl*> elements(quint16 tagId) const
    {
        QList<ElementImpl*> found;
        for (NodeImpl* node = document->firstChild(); node; node = node->traverseNextNode()) {
            if (node->isElementNode() && (node->id() & 0xFFFF) == tagId)
                found << static_cast<ElementImpl*>(node);
        }
        return found;
    }
    ElementImpl* first(quint16 tagId) const
    {
        const QList<ElementImpl*> found = elements(tagId);
        return found.isEmpty() ? nullptr : found.first();
    }

    DocumentImpl* document;
};

using ClassTest = bool (*)(const ElementImpl*);

template <class Element> bool isExactly(const ElementImpl* element)
{
    return typeid(*element) == typeid(Element);
}

// Where a control's form owner points: 0 no form, n the nth form of the document.
int formIndex(const ParsedDocument& parsed, const HTMLFormElementImpl* form)
{
    return form ? parsed.elements(ID_FORM).indexOf(const_cast<HTMLFormElementImpl*>(form)) + 1 : 0;
}

} // namespace

Q_DECLARE_METATYPE(ClassTest)

class TreeBuilderElementsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void elementClasses_data();
    void elementClasses();
    void formOwners_data();
    void formOwners();
    void imageFormOwners_data();
    void imageFormOwners();
    void nestedFormDropped();
    void misplacedForms_data();
    void misplacedForms();
    void formScriptedAway();
    void mapScriptedAway();
    void isindexForms_data();
    void isindexForms();
    void savedState_data();
    void savedState();
    void destroyedControlLeavesSavedState();
    void parserMadeScript();
};

void TreeBuilderElementsTest::elementClasses_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("tagId");
    QTest::addColumn<ClassTest>("isExpectedClass");

    // One row per tag with a class of its own; classes that land later add their rows here.
    QTest::newRow("textarea") << "<textarea>t</textarea>" << int(ID_TEXTAREA)
                              << ClassTest(&isExactly<HTMLTextAreaElementImpl>);
    QTest::newRow("button") << "<button>b</button>" << int(ID_BUTTON) << ClassTest(&isExactly<HTMLButtonElementImpl>);
    QTest::newRow("form") << "<form>f</form>" << int(ID_FORM) << ClassTest(&isExactly<HTMLFormElementImpl>);
    QTest::newRow("label") << "<label>l</label>" << int(ID_LABEL) << ClassTest(&isExactly<HTMLLabelElementImpl>);
    QTest::newRow("fieldset") << "<fieldset>x</fieldset>" << int(ID_FIELDSET)
                              << ClassTest(&isExactly<HTMLFieldSetElementImpl>);
    QTest::newRow("legend") << "<fieldset><legend>x</legend></fieldset>" << int(ID_LEGEND)
                            << ClassTest(&isExactly<HTMLLegendElementImpl>);
    QTest::newRow("canvas") << "<canvas></canvas>" << int(ID_CANVAS) << ClassTest(&isExactly<HTMLCanvasElementImpl>);
    QTest::newRow("script") << "<script>var a;</script>" << int(ID_SCRIPT)
                            << ClassTest(&isExactly<HTMLScriptElementImpl>);
    // Tags that never get a class of their own stay generic.
    QTest::newRow("address") << "<address>a</address>" << int(ID_ADDRESS)
                             << ClassTest(&isExactly<HTMLGenericElementImpl>);
    QTest::newRow("center") << "<center>c</center>" << int(ID_CENTER) << ClassTest(&isExactly<HTMLGenericElementImpl>);
    QTest::newRow("unknown tag") << "<blink>x</blink><foo>y</foo>" << -1
                                 << ClassTest(&isExactly<HTMLGenericElementImpl>);
}

void TreeBuilderElementsTest::elementClasses()
{
    QFETCH(QString, markup);
    QFETCH(int, tagId);
    QFETCH(ClassTest, isExpectedClass);

    ParsedDocument parsed(markup);
    ElementImpl* element = nullptr;
    if (tagId >= 0) {
        element = parsed.first(quint16(tagId));
    } else {
        // The last element of the body: the unknown tag.
        ElementImpl* body = parsed.first(ID_BODY);
        QVERIFY(body);
        element = static_cast<ElementImpl*>(body->lastChild());
    }
    QVERIFY2(element, qPrintable(serialiseTree(parsed.document)));
    QVERIFY2(isExpectedClass(element), typeid(*element).name());
    // The factory the document model uses gives the same class for the tag.
    ElementImpl* made = parsed.document->createHTMLElementById(quint16(element->id() & 0xFFFF));
    made->ref();
    QCOMPARE(QByteArray(typeid(*made).name()), QByteArray(typeid(*element).name()));
    made->deref();
}

void TreeBuilderElementsTest::formOwners_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("tagId");
    // Per control of that tag in document order: 0 no form, n the nth form.
    QTest::addColumn<QList<int>>("owners");

    const struct {
        const char* name;
        int tagId;
        const char* open;
        const char* close;
    } controls[] = {
        {"textarea", ID_TEXTAREA, "<textarea>", "</textarea>"},
        {"button", ID_BUTTON, "<button>", "</button>"},
        {"fieldset", ID_FIELDSET, "<fieldset>", "</fieldset>"},
        {"label", ID_LABEL, "<label>", "</label>"},
    };
    for (const auto& c : controls) {
        const QString control = QLatin1String(c.open) + QLatin1String("x") + QLatin1String(c.close);
        // The form block ends with the div, but the form stays open for the tree builder: a control after it
        // joins it although no form is above it. A label finds its form by the tree only.
        QTest::addRow("%s after a form left open", c.name)
            << QString("<div><form></div>" + control) << c.tagId << QList<int> {c.tagId == ID_LABEL ? 0 : 1};
        QTest::addRow("%s after a closed form", c.name)
            << QString("<form>" + control + "</form><p>" + control) << c.tagId << QList<int> {1, 0};
        // A form met directly inside a table stays there empty; the cells after it still belong to it.
        QTest::addRow("%s in a table after its form", c.name)
            << QString("<table><form><tr><td>" + control + "</td></tr></table>" + control) << c.tagId
            << QList<int> {1, c.tagId == ID_LABEL ? 0 : 1};
        QTest::addRow("%s in a second form", c.name)
            << QString("<form>" + control + "</form><form>" + control + "</form>") << c.tagId << QList<int> {1, 2};
    }
    // Moved out of a misnested formatting element, the control leaves the tree for a moment; it must come
    // back to its form once, not twice.
    QTest::newRow("textarea carried across a misnested b")
        << "<form><b><div><textarea>x</textarea></b></div></form>" << int(ID_TEXTAREA) << QList<int> {1};
}

void TreeBuilderElementsTest::formOwners()
{
    QFETCH(QString, markup);
    QFETCH(int, tagId);
    QFETCH(QList<int>, owners);

    ParsedDocument parsed(markup);
    const QList<ElementImpl*> found = parsed.elements(quint16(tagId));
    QCOMPARE(found.size(), owners.size());
    QList<int> actual;
    for (ElementImpl* element : found) {
        QVERIFY(element->isGenericFormElement());
        actual << formIndex(parsed, static_cast<HTMLGenericFormElementImpl*>(element)->form());
    }
    QCOMPARE(actual, owners);

    // Each form lists exactly the controls that name it as their owner, each once.
    for (ElementImpl* formElement : parsed.elements(ID_FORM)) {
        auto* form = static_cast<HTMLFormElementImpl*>(formElement);
        QVector<HTMLGenericFormElementImpl*> expected;
        for (ElementImpl* element : found) {
            auto* control = static_cast<HTMLGenericFormElementImpl*>(element);
            if (control->form() == form)
                expected << control;
        }
        QCOMPARE(form->controls(), expected);
    }
}

void TreeBuilderElementsTest::imageFormOwners_data()
{
    QTest::addColumn<QString>("markup");
    // Per img or image in document order: 0 no form, n the nth form.
    QTest::addColumn<QList<int>>("owners");

    QTest::newRow("img and image inside a form, one after it")
        << "<form><img src=a><image src=b></form><p><img src=c>" << QList<int> {1, 1, 0};
    QTest::newRow("after a form left open") << "<div><form></div><img src=a>" << QList<int> {1};
    QTest::newRow("in a second form") << "<form><img></form><form><img></form>" << QList<int> {1, 2};
}

void TreeBuilderElementsTest::imageFormOwners()
{
    QFETCH(QString, markup);
    QFETCH(QList<int>, owners);

    ParsedDocument parsed(markup);
    // The image tag makes an img element too.
    const QList<ElementImpl*> found = parsed.elements(ID_IMG);
    QList<int> actual;
    for (ElementImpl* element : found) {
        auto* image = dynamic_cast<HTMLImageElementImpl*>(element);
        QVERIFY(image);
        actual << formIndex(parsed, image->form());
    }
    QCOMPARE(actual, owners);

    // Each form lists exactly its own images, each once.
    for (ElementImpl* formElement : parsed.elements(ID_FORM)) {
        auto* form = static_cast<HTMLFormElementImpl*>(formElement);
        QVector<HTMLImageElementImpl*> expected;
        for (ElementImpl* element : found) {
            auto* image = static_cast<HTMLImageElementImpl*>(element);
            if (image->form() == form)
                expected << image;
        }
        QCOMPARE(form->images(), expected);
    }
}

void TreeBuilderElementsTest::nestedFormDropped()
{
    ParsedDocument parsed("<form id=a><textarea>1</textarea><form id=b><textarea>2</textarea></form>"
                          "<textarea>3</textarea>");
    const QList<ElementImpl*> forms = parsed.elements(ID_FORM);
    QCOMPARE(forms.size(), 1);
    QCOMPARE(forms.first()->getAttribute(makeCombinedId(emptyNamespace, ATTR_ID)).string(), QString("a"));
    // The end tag of the dropped form still ends the open form: the third text area has none.
    const QList<ElementImpl*> areas = parsed.elements(ID_TEXTAREA);
    QCOMPARE(areas.size(), 3);
    QList<int> owners;
    for (ElementImpl* area : areas)
        owners << formIndex(parsed, static_cast<HTMLGenericFormElementImpl*>(area)->form());
    QCOMPARE(owners, (QList<int> {1, 1, 0}));
}

void TreeBuilderElementsTest::misplacedForms_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("misplaced");
    QTest::addColumn<int>("ownedControls");

    QTest::newRow("directly in a table") << "<table><form><tr><td><textarea></textarea></td></tr></table>" << true << 1;
    QTest::newRow("directly in a table section")
        << "<table><tbody><form><tr><td><textarea></textarea></td></tr></table>" << true << 1;
    // Pushed out of the row as stray content, then closed by the next cell while still the open form.
    QTest::newRow("closed by a cell while stray")
        << "<table><tr><form><textarea></textarea><td>x</td></tr></table>" << true << 1;
    QTest::newRow("ended by its end tag while stray")
        << "<table><tr><form><textarea></textarea></form><td>x</td></tr></table>" << false << 1;
    QTest::newRow("around a table") << "<form><table><tr><td><textarea></textarea></td></tr></table></form>" << false
                                    << 1;
    QTest::newRow("in a cell") << "<table><tr><td><form><textarea></textarea></td></tr></table>" << false << 1;
    QTest::newRow("in a div") << "<div><form><textarea></textarea></div>" << false << 1;
}

void TreeBuilderElementsTest::misplacedForms()
{
    QFETCH(QString, markup);
    QFETCH(bool, misplaced);
    QFETCH(int, ownedControls);

    ParsedDocument parsed(markup);
    const QList<ElementImpl*> forms = parsed.elements(ID_FORM);
    QCOMPARE(forms.size(), 1);
    auto* form = static_cast<HTMLFormElementImpl*>(forms.first());
    QVERIFY2(form->isMisplaced() == misplaced, qPrintable(serialiseTree(parsed.document)));
    QCOMPARE(form->controls().size(), ownedControls);
    auto* area = static_cast<HTMLGenericFormElementImpl*>(parsed.first(ID_TEXTAREA));
    QCOMPARE(area->form(), form);
}

void TreeBuilderElementsTest::formScriptedAway()
{
    // A script may take the open form out of the tree, and free it, while the tree builder still hands it
    // to the controls that follow.
    DocumentImpl* document = newHTMLTestDocument(2);
    document->ref();
    {
        orvel::HTMLTokenizer tokenizer(new orvel::OrvelParser(static_cast<OrvelView*>(nullptr), document), nullptr);
        tokenizer.begin();
        tokenizer.write(orvel::TokenizerInputString(QStringLiteral("<div><form id=f></div>")), true);
        ElementImpl* body = document->body();
        QVERIFY(body);
        NodeImpl* form = body->lastChild() ? body->lastChild()->firstChild() : nullptr;
        QVERIFY(form && (form->id() & 0xFFFF) == ID_FORM);
        int code = 0;
        form->parentNode()->removeChild(form, code);
        QCOMPARE(code, 0);
        tokenizer.write(orvel::TokenizerInputString(QStringLiteral("<textarea>x</textarea>")), true);
        tokenizer.finish();
        // The control joined the form the tree builder kept alive, which is out of the document now.
        auto* area = static_cast<HTMLGenericFormElementImpl*>(body->lastChild());
        QCOMPARE(area->id() & 0xFFFF, quint32(ID_TEXTAREA));
        QVERIFY(area->form());
        QVERIFY(!area->form()->parentNode());
    }
    document->deref();
}

void TreeBuilderElementsTest::mapScriptedAway()
{
    // The same for an open map and the areas that follow it.
    DocumentImpl* document = newHTMLTestDocument(2);
    document->ref();
    {
        orvel::HTMLTokenizer tokenizer(new orvel::OrvelParser(static_cast<OrvelView*>(nullptr), document), nullptr);
        tokenizer.begin();
        tokenizer.write(orvel::TokenizerInputString(QStringLiteral("<div><map name=m></div>")), true);
        ElementImpl* body = document->body();
        QVERIFY(body);
        NodeImpl* map = body->lastChild() ? body->lastChild()->firstChild() : nullptr;
        QVERIFY(map && (map->id() & 0xFFFF) == ID_MAP);
        map->ref();
        int code = 0;
        map->parentNode()->removeChild(map, code);
        QCOMPARE(code, 0);
        map->deref();
        tokenizer.write(orvel::TokenizerInputString(QStringLiteral("<area href=a.html>")), true);
        tokenizer.finish();
        QVERIFY(!body->lastChild() || (body->lastChild()->id() & 0xFFFF) != ID_AREA);
    }
    document->deref();
}

void TreeBuilderElementsTest::isindexForms_data()
{
    QTest::addColumn<QString>("markup");
    // Per form in document order: made implicitly for an isindex.
    QTest::addColumn<QList<bool>>("implicit");
    // The form owner of the text area that follows.
    QTest::addColumn<int>("areaOwner");

    // Outside any form the isindex brings its own, which does not become the open form.
    QTest::newRow("outside a form") << "<p>a<isindex prompt=q><textarea>x</textarea>" << QList<bool> {true} << 0;
    QTest::newRow("inside a form") << "<form><isindex><textarea>x</textarea></form>" << QList<bool> {false} << 1;
    QTest::newRow("in the head") << "<head><isindex></head><body><textarea>x</textarea>" << QList<bool> {true} << 0;
}

void TreeBuilderElementsTest::isindexForms()
{
    QFETCH(QString, markup);
    QFETCH(QList<bool>, implicit);
    QFETCH(int, areaOwner);

    ParsedDocument parsed(markup);
    QList<bool> actual;
    for (ElementImpl* form : parsed.elements(ID_FORM)) {
        QVERIFY(dynamic_cast<HTMLFormElementImpl*>(form));
        actual << form->flag(NodeImpl::ImplicitFlag);
    }
    QVERIFY2(actual == implicit, qPrintable(serialiseTree(parsed.document)));
    QCOMPARE(parsed.elements(ID_ISINDEX).size(), 1);
    auto* area = static_cast<HTMLGenericFormElementImpl*>(parsed.first(ID_TEXTAREA));
    QCOMPARE(formIndex(parsed, area->form()), areaOwner);
}

void TreeBuilderElementsTest::savedState_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QStringList>("state");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("restored in parse order")
        << "<textarea name=a>1</textarea><textarea name=b>2</textarea>"
        << QStringList {"96", "a", QString(), "one.", "96", "b", QString(), "twoM"} << QStringList {"one", "two"};
    // A control added since the state was saved takes nothing; the next one still matches from the same place.
    QTest::newRow("unmatched control keeps the cursor")
        << "<textarea name=new>n</textarea><textarea name=a>1</textarea>" << QStringList {"96", "a", QString(), "one."}
        << QStringList {"n", "one"};
    QTest::newRow("null state restores nothing")
        << "<textarea name=a>1</textarea><textarea name=b>2</textarea>"
        << QStringList {"96", "a", QString(), QString(), "96", "b", QString(), "two."} << QStringList {"1", "two"};
    // A text area pushed out of a table as stray content is completed like any other.
    QTest::newRow("stray text area") << "<table><tr><textarea name=a>1</textarea><td>x</table>"
                                     << QStringList {"96", "a", QString(), "one."} << QStringList {"one"};
}

void TreeBuilderElementsTest::savedState()
{
    QFETCH(QString, markup);
    QFETCH(QStringList, state);
    QFETCH(QStringList, values);

    ParsedDocument parsed(markup, state);
    QStringList actual;
    for (ElementImpl* element : parsed.elements(ID_TEXTAREA))
        actual << static_cast<HTMLTextAreaElementImpl*>(element)->value().string();
    QCOMPARE(actual, values);
}

// A control taken out and destroyed is no longer asked for its state when the page is left.
void TreeBuilderElementsTest::destroyedControlLeavesSavedState()
{
    ParsedDocument parsed("<form><textarea name=a>one</textarea><textarea name=b>two</textarea></form>");
    const QList<ElementImpl*> areas = parsed.elements(ID_TEXTAREA);
    QCOMPARE(areas.size(), 2);
    NodeImpl* first = areas.first();
    first->ref();
    int code = 0;
    first->parentNode()->removeChild(first, code);
    QCOMPARE(code, 0);
    first->deref();
    const QStringList state = parsed.document->formStateList();
    QCOMPARE(state.size(), 4);
    QCOMPARE(state.at(1), QString("b"));
}

void TreeBuilderElementsTest::parserMadeScript()
{
    ParsedDocument parsed("<p>a<script>document.write('b')</script>c");
    auto* script = dynamic_cast<HTMLScriptElementImpl*>(parsed.first(ID_SCRIPT));
    QVERIFY(script);
    QVERIFY(script->isParserMade());
    QVERIFY(!script->evaluated());
    // Moving it within the document does not run it either.
    int code = 0;
    script->ref();
    script->parentNode()->removeChild(script, code);
    parsed.first(ID_BODY)->appendChild(script, code);
    script->deref();
    QCOMPARE(code, 0);
    QVERIFY(!script->evaluated());
}

QTEST_MAIN(TreeBuilderElementsTest)

#include "tst_tree_builder_elements.moc"
