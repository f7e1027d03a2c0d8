// A computed-style query on a page in a view brings the page's style and layout up to date
// first, so that what it reads from the boxes follows the last change.

#include "view_test_page.h"

#include "core/element_impl.h"
#include "css/css_names.h"
#include "css/render_style_declaration_impl.h"
#include "rendering/render_object.h"

#include <QtTest>

namespace {

QString valueOf(DOM::NodeImpl* node, const char* property)
{
    const int id = DOM::lookupCSSProperty(property, unsigned(qstrlen(property)));
    const orvel::RenderStyleDeclarationImpl declaration(node);
    return declaration.getPropertyValue(id).string();
}

} // namespace

class ViewComputedStyleTest : public QObject {
    Q_OBJECT

private slots:
    void queryLaysTheChangeOut();
};

void ViewComputedStyleTest::queryLaysTheChangeOut()
{
    ViewTestPage page(QStringLiteral("<!DOCTYPE html><body style='margin: 0'><div id=t style='width: 100px'></div>"
                                     "<p id=n style='display: none'></p>"));
    showWithoutBars(page.view, QSize(400, 300));
    page.view.layout();
    DOM::ElementImpl* t = page.byId(QStringLiteral("t"));
    QCOMPARE(valueOf(t, "width"), QStringLiteral("100px"));

    int code = 0;
    t->setAttribute(DOM::DOMString("style"), DOM::DOMString("width: 25%; position: relative; top: 1px"), code);
    QCOMPARE(code, 0);
    QCOMPARE(valueOf(t, "width"), QString::number(page.view.visibleWidth() / 4) + QLatin1String("px"));
    QCOMPARE(valueOf(t, "top"), QStringLiteral("1px"));
    QVERIFY(!page.document->renderer()->needsLayout());

    // A node that gains a box gets its values too.
    DOM::ElementImpl* n = page.byId(QStringLiteral("n"));
    QCOMPARE(valueOf(n, "text-indent"), QString());
    n->setAttribute(DOM::DOMString("style"), DOM::DOMString("text-indent: 7px"), code);
    QCOMPARE(valueOf(n, "text-indent"), QStringLiteral("7px"));
}

QTEST_MAIN(ViewComputedStyleTest)
#include "tst_view_computed_style.moc"
