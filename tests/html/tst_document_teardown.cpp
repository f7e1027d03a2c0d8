#include "html_page_fixture.h"

#include "core/element_mapping_cache.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_input_element_impl.h"

#include <QtTest>

using namespace DOM;

// A parsed document that goes as a whole while something outside holds one of its nodes.
class TestDocumentTeardown : public QObject {
    Q_OBJECT

private slots:
    void heldNodeOutlivesItsDocument_data();
    void heldNodeOutlivesItsDocument();
};

void TestDocumentTeardown::heldNodeOutlivesItsDocument_data()
{
    QTest::addColumn<QString>("markup");
    // Empty: the document element.
    QTest::addColumn<QString>("heldId");
    // Ids and names of the held subtree that the document must have forgotten.
    QTest::addColumn<QStringList>("forgottenIds");
    QTest::addColumn<QStringList>("forgottenNames");
    // The node held is the first child of the one found.
    QTest::addColumn<bool>("firstChild");

    QTest::newRow("element deep in the page") << "<div><p><span id=held>t<b id=inner>x</b></span></p></div><p>after</p>"
                                              << "held" << QStringList {"held", "inner"} << QStringList {} << false;
    QTest::newRow("control of a form that goes") << "<form name=f><p><input id=held name=q value=v></p></form>"
                                                 << "held" << QStringList {"held"} << QStringList {"f"} << false;
    QTest::newRow("form that keeps its control")
        << "<div><form id=held name=f><input id=inner name=q></form></div>"
        << "held" << QStringList {"held", "inner"} << QStringList {"f"} << false;
    QTest::newRow("named image of a form that goes") << "<form><img id=held name=pic src=x></form><img name=other>"
                                                     << "held" << QStringList {"held"} << QStringList {"pic"} << false;
    QTest::newRow("style element") << "<style id=held>p { color: red }</style><p id=inner>x</p>"
                                   << "held" << QStringList {"held", "inner"} << QStringList {} << false;
    QTest::newRow("document element") << "<form name=f><input id=inner name=q></form>"
                                      << "" << QStringList {"inner"} << QStringList {"f"} << false;
    QTest::newRow("text of an element that goes") << "<p id=held>text</p>"
                                                  << "held" << QStringList {"held"} << QStringList {} << true;
    QTest::newRow("control of a form that is not its ancestor")
        << "<div><form name=f></div><input id=held name=q>"
        << "held" << QStringList {"held"} << QStringList {"f"} << false;
    QTest::newRow("form whose control is not its descendant")
        << "<div><form id=held name=f></div><input id=inner name=q>"
        << "held" << QStringList {"held", "inner"} << QStringList {"f"} << false;
}

// The node held from outside ends up as it would after being removed: parentless, out of the document with
// everything below it, its ids and names forgotten; a control has left its form and still works.
void TestDocumentTeardown::heldNodeOutlivesItsDocument()
{
    QFETCH(QString, markup);
    QFETCH(QString, heldId);
    QFETCH(QStringList, forgottenIds);
    QFETCH(QStringList, forgottenNames);
    QFETCH(bool, firstChild);

    auto* document = new HTMLDocumentImpl(nullptr);
    document->ref();
    writePage(document, QStringLiteral("<!DOCTYPE html><html><body>") + markup);
    NodeImpl* held = heldId.isEmpty() ? document->documentElement() : document->getElementById(DOMString(heldId));
    if (held && firstChild)
        held = held->firstChild();
    QVERIFY(held && held->inDocument());
    held->ref();
    const QString before = held->toMarkup().string();
    for (const QString& name : forgottenNames)
        QVERIFY2(document->namedElements().get(DOMString(name)), qPrintable(name));
    // Every page here has one control, in its form: what the teardown must undo.
    for (NodeImpl* node = held; node; node = node->traverseNextNode(held)) {
        if (node->id() == ID_FORM)
            QCOMPARE(static_cast<HTMLFormElementImpl*>(node)->length(), 1L);
        if (node->id() == ID_INPUT)
            QVERIFY(static_cast<HTMLInputElementImpl*>(node)->form());
    }

    document->deref();

    QCOMPARE(held->document(), static_cast<DocumentImpl*>(document));
    QVERIFY(!document->firstChild());
    QVERIFY(!held->parentNode() && !held->previousSibling() && !held->nextSibling());
    // The subtree stays whole under the held node, and all of it has left the document.
    QCOMPARE(held->toMarkup().string(), before);
    for (NodeImpl* node = held; node; node = node->traverseNextNode(held))
        QVERIFY2(!node->inDocument(), qPrintable(node->nodeName().string()));
    for (const QString& id : forgottenIds)
        QVERIFY2(!document->getElementById(DOMString(id)), qPrintable(id));
    for (const QString& name : forgottenNames)
        QVERIFY2(!document->namedElements().get(DOMString(name)), qPrintable(name));
    for (NodeImpl* node = held; node; node = node->traverseNextNode(held)) {
        if (node->id() == ID_FORM)
            QCOMPARE(static_cast<HTMLFormElementImpl*>(node)->length(), 0L);
        if (node->id() != ID_INPUT)
            continue;
        auto* input = static_cast<HTMLInputElementImpl*>(node);
        QVERIFY(!input->form());
        input->setValue(DOMString("typed"));
        QCOMPARE(input->value().string(), QString("typed"));
    }
    held->deref();
}

QTEST_MAIN(TestDocumentTeardown)
#include "tst_document_teardown.moc"
