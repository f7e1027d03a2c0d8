// A host that made only a QCoreApplication: documents cannot be made (they need the GUI layer from
// the start), and asking for one says so instead of letting Qt abort the process.

#include "core/document_impl.h"
#include "core/dom_implementation_impl.h"
#include "dom-api/dom_document.h"
#include "dom-api/dom_exception.h"
#include "dom-api/html_element.h"

#include <QtTest>

using namespace DOM;

namespace {

// QTest::ignoreMessage compares a plain string in full, and an expected message that does not
// arrive fails the test. Each use below therefore also checks that the refusal is reported.
const char requirement[] = "Orvel documents need a QGuiApplication (or a QApplication): create one before the "
                           "first document. No document was made.";

} // namespace

class WithoutGuiApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void noDocumentIsMade()
    {
        // Guards the premise: with a GUI application present the refusals below would not occur.
        QVERIFY(!qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
        // One call covers one message, so it is repeated before each attempt to make a document.
        QTest::ignoreMessage(QtCriticalMsg, requirement);
        Document document;
        QVERIFY(document.isNull());
        QTest::ignoreMessage(QtCriticalMsg, requirement);
        HTMLDocument html;
        QVERIFY(html.isNull());
        QTest::ignoreMessage(QtCriticalMsg, requirement);
        QVERIFY(!DOMImplementationImpl::createXMLDocumentForView(nullptr));
    }

    void theHandlesKeepTheirNullRules()
    {
        QTest::ignoreMessage(QtCriticalMsg, requirement);
        HTMLDocument html;
        QVERIFY(html.body().isNull());
        QVERIFY(html.documentElement().isNull());
        try {
            html.createElement("p");
            QFAIL("createElement on a null document did not throw");
        } catch (const DOMException& e) {
            QCOMPARE(int(e.code), int(DOMException::NOT_FOUND_ERR));
        }
    }

    void createDocumentFailsWithNotSupported()
    {
        DOMImplementationImpl* implementation = new DOMImplementationImpl;
        implementation->ref();
        // Starts at 0, so the NOT_SUPPORTED_ERR checked below can only come from the call.
        int code = 0;
        QTest::ignoreMessage(QtCriticalMsg, requirement);
        QVERIFY(!implementation->createDocument(DOMString(""), DOMString(""), nullptr, nullptr, code));
        QCOMPARE(code, int(DOMException::NOT_SUPPORTED_ERR));
        QTest::ignoreMessage(QtCriticalMsg, requirement);
        // This call has no code argument; the null result and the message are the only signs of
        // the refusal.
        QVERIFY(!implementation->createHTMLDocument(DOMString("title")));
        implementation->deref();
    }
};

// The guiless main makes a plain QCoreApplication. QTEST_MAIN would make a GUI one and the first
// check would fail.
QTEST_GUILESS_MAIN(WithoutGuiApplicationTest)

#include "tst_without_gui_application.moc"
